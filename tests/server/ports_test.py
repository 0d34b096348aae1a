#!/usr/bin/env python3
"""The tests' reserved ports (korvex_tests.ports): outside the kernel's ephemeral range, so
that no bind to port 0 takes one; never handed to two holders at once; never one that
something else listens on.

    ports_test.py
"""

import os
import socket
import sys
import tempfile

from korvex_tests.checks import Tally
from korvex_tests.ports import PortError, ephemeral_range, pool, reserved_port

TALLY = Tally()
check = TALLY.check


def check_pools():
    cases = (
        ((32768, 60999), range(32256, 32768)),  # Linux's default: just below
        ((10000, 65000), range(9488, 10000)),
        ((1024, 60999), range(61000, 61512)),  # no room below: just above
        ((1200, 65535), None),  # no room on either side
    )
    for ephemeral, expected in cases:
        try:
            got = pool(ephemeral)
        except PortError:
            got = None
        check(got == expected, "pool for the ephemeral range %s: %s" % (ephemeral, got))


def check_bind_zero_avoids(port, low, high):
    """Many binds to port 0 while the port is held: all within the ephemeral range, none
    on the held port (the race that once gave the driver's port to a page server)."""
    got = set()
    for _ in range(2000):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            got.add(probe.getsockname()[1])
    outside = sorted(p for p in got if not low <= p <= high)
    check(port not in got and not outside,
          "2000 binds to port 0 got %d ports, none of them %d, none outside %d-%d: %s"
          % (len(got), port, low, high, outside[:5]))


def check_holders(port, folder):
    """With a private lock folder and a pool of one reserved port: the first holder gets
    it, a second holder is refused while the first holds it, gets it once it is given
    back, and a port that another program listens on is never handed out."""
    with reserved_port([port], folder) as first:
        check(first == port, "the one port of the pool to the first holder: %d" % first)
        try:
            with reserved_port([port], folder) as second:
                check(False, "the held port %d handed out a second time" % second)
        except PortError as error:
            check(True, "a second holder refused while it is held: %s" % error)
    with reserved_port([port], folder) as again:
        check(again == port, "handed out again once given back: %d" % again)
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(1)
    try:
        with reserved_port([port], folder) as taken:
            check(False, "port %d handed out although something listens on it" % taken)
    except PortError as error:
        check(True, "a port something listens on is not handed out: %s" % error)
    finally:
        listener.close()


def main():
    check_pools()
    low, high = ephemeral_range()
    with reserved_port() as port:
        check(port in pool((low, high)), "a reserved port from the shared pool: %d (ephemeral "
              "range %d-%d)" % (port, low, high))
        check_bind_zero_avoids(port, low, high)
        # The held port is free of other tests: the private folder's checks can use it.
        with tempfile.TemporaryDirectory() as folder:
            check_holders(port, folder)
            check(os.listdir(folder) == ["korvex-port-%d.lock" % port],
                  "one lock file per port: %s" % os.listdir(folder))
    return TALLY.status()


if __name__ == "__main__":
    sys.exit(main())
