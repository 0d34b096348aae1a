"""Port numbers for the servers that must be told their port rather than bind port 0: the
browser driver, and serve.py run with a port on its command line.

Asking the kernel for a free port (bind port 0, read the number, close) and handing the
number on is a race: until the new owner binds it, any other bind to port 0 on the
machine may be given the same number. With many tests serving side by side that
happened: the browser library's session request reached another test's page server. So a
port handed on comes from below the kernel's ephemeral range, which no bind to port 0 and
no outgoing connection ever takes, and is held under a lock file of its own for as long
as it is in use. The lock files live in one machine-wide folder, so every test run on the
machine (several clones at once too) sees the others' ports; a lock dies with its
process, so a crashed test leaves nothing held. Before it is handed on, a port is also
checked to be free, in case a program that is not ours listens there.

    with reserved_port() as port:
        ...start the server on port; the port stays ours until the block ends
"""

import contextlib
import errno
import fcntl
import os
import random
import socket
import tempfile

# How many ports just below the ephemeral range the tests share; far more than the
# browsers and servers that several full test runs start at once.
POOL_SIZE = 512
LOWEST_PORT = 1024  # the ones below need privileges

RANGE_FILE = "/proc/sys/net/ipv4/ip_local_port_range"


class PortError(AssertionError):
    pass


def ephemeral_range(path=RANGE_FILE):
    """(lowest, highest) of the ports the kernel hands out for port 0."""
    try:
        with open(path) as f:
            low, high = (int(field) for field in f.read().split())
    except (OSError, ValueError) as error:
        raise PortError("cannot read the ephemeral port range from %s: %s" % (path, error))
    return low, high


def pool(ephemeral):
    """The shared ports: the POOL_SIZE just below the ephemeral range, or, when that range
    starts too low to leave them, those just above it."""
    low, high = ephemeral
    if low - POOL_SIZE >= LOWEST_PORT:
        return range(low - POOL_SIZE, low)
    if high + POOL_SIZE <= 65535:
        return range(high + 1, high + 1 + POOL_SIZE)
    raise PortError("the ephemeral port range %d-%d leaves no %d ports outside it for the "
                    "tests' servers" % (low, high, POOL_SIZE))


def lock_folder():
    """The machine-wide lock folder (world-writable and sticky, so another user's run can
    add its own locks), or the temporary folder where there is none."""
    for folder in ("/run/lock", "/var/lock"):
        if os.path.isdir(folder) and os.access(folder, os.W_OK | os.X_OK):
            return folder
    return tempfile.gettempdir()


def try_lock(path):
    """An open descriptor holding an exclusive lock on path, or None when another holds it.
    Only opened for reading and never written: a lock file made by another user (or a link
    planted in its place) can be locked but not harmed."""
    fd = os.open(path, os.O_RDONLY | os.O_CREAT | os.O_NOFOLLOW | os.O_CLOEXEC, 0o644)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError as error:
        os.close(fd)
        if error.errno in (errno.EWOULDBLOCK, errno.EACCES):
            return None
        raise
    return fd


def is_free(port):
    """True when nothing is bound to port on the loopback addresses that a local server
    listens on. No SO_REUSEADDR: a port with connections still in TIME_WAIT counts as
    taken, since a server without that option could not bind it either."""
    for family, address in ((socket.AF_INET, "127.0.0.1"), (socket.AF_INET6, "::1")):
        try:
            probe = socket.socket(family, socket.SOCK_STREAM)
        except OSError:
            continue  # no IPv6 on this machine: nothing can listen there either
        try:
            probe.bind((address, port))
        except OSError as error:
            if error.errno == errno.EADDRNOTAVAIL:
                continue  # the family exists but the address does not
            return False
        finally:
            probe.close()
    return True


@contextlib.contextmanager
def reserved_port(ports=None, folder=None):
    """Yields a free port from ports (the shared pool unless given), held for this test
    until the block ends; folder holds the lock files (the machine-wide one unless
    given)."""
    ports = list(ports if ports is not None else pool(ephemeral_range()))
    folder = folder or lock_folder()
    # From a random place in the pool: runs that start together do not all queue for the
    # same first port, and a port just given back (its connections in TIME_WAIT) is seldom
    # the next one tried.
    start = random.randrange(len(ports))
    for port in ports[start:] + ports[:start]:
        fd = try_lock(os.path.join(folder, "korvex-port-%d.lock" % port))
        if fd is None:
            continue
        try:
            if not is_free(port):
                continue
            yield port
            return
        finally:
            os.close(fd)
    raise PortError("no free port among %d-%d: every one is locked by another test or in use"
                    % (ports[0], ports[-1]))
