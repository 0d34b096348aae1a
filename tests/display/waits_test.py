#!/usr/bin/env python3
"""The tests' waits on a loaded machine (korvex_tests.display): a limit runs out later,
by the load over the cores, only where the machine is loaded and only once; a wait that
follows progress lasts while it moves and fails when it stands still; the window search
is made again only for a window that went away while xdotool looked at it.

    waits_test.py
"""

import sys
import time

from korvex_tests.checks import Tally
from korvex_tests.display import DisplayTestError, is_vanished_window, load_stretch
from korvex_tests.display import wait_following, wait_until

TALLY = Tally()


def check_stretch():
    # (one-minute load, cores, stretch)
    for load, cores, expected in [(3.0, 15, 1.0), (15.0, 15, 1.0), (30.0, 15, 2.0),
                                  (300.0, 15, 4.0), (5.0, 2, 2.5), (0.0, 1, 1.0)]:
        got = load_stretch(load, cores)
        TALLY.check(abs(got - expected) < 1e-9, "load %.0f on %d cores stretches by %.2f"
                    " (expected %.2f)" % (load, cores, got, expected))


def elapsed_failing(**kwargs):
    """Seconds until wait_until fails, or None when it returned."""
    began = time.monotonic()
    try:
        wait_until("nothing", lambda: False, interval=0.01, **kwargs)
    except DisplayTestError:
        return time.monotonic() - began
    return None


def check_wait_until():
    quiet = elapsed_failing(timeout=0.2, stretch=lambda: 1.0)
    TALLY.check(quiet is not None and quiet >= 0.2, "quiet: fails after its limit (%s s)" % quiet)
    calls = []

    def loaded():
        calls.append(1)
        return 3.0

    slow = elapsed_failing(timeout=0.2, stretch=loaded)
    TALLY.check(slow is not None and slow >= 0.6,
                "loaded 3 times over: fails only after 3 times its limit (%s s)" % slow)
    TALLY.check(len(calls) == 1, "the limit is lengthened once, not again (%d)" % len(calls))
    ready_at = time.monotonic() + 0.35
    value = wait_until("late", lambda: time.monotonic() >= ready_at and "done", timeout=0.2,
                       interval=0.01, stretch=lambda: 2.0)
    TALLY.check(value == "done", "a condition met within the lengthened limit is returned")


def check_wait_following():
    ticks = []
    value = wait_following("the tenth tick", lambda: len(ticks) >= 10 and len(ticks),
                           lambda: ticks.append(1) or len(ticks), stall=0.5, interval=0.01)
    TALLY.check(value == 10, "moving progress waits to the end (%r)" % value)
    began = time.monotonic()
    try:
        wait_following("a stuck thing", lambda: False, lambda: 7, stall=0.2, interval=0.01)
        TALLY.check(False, "progress standing still is not noticed")
    except DisplayTestError as error:
        TALLY.check("no progress" in str(error) and time.monotonic() - began >= 0.2,
                    "progress standing still fails: %s" % error)
    try:
        wait_following("an endless thing", lambda: False, lambda: time.monotonic(), stall=1.0,
                       limit=0.3, interval=0.01)
        TALLY.check(False, "the limit in all is not kept")
    except DisplayTestError as error:
        TALLY.check("within" in str(error), "the limit in all is kept: %s" % error)


# What xdotool printed when Wine destroyed a window during the search, as a loaded test
# run met it, and errors that must fail the search at once.
VANISHED = ("X Error of failed request:  BadWindow (invalid Window parameter)\n"
            "  Major opcode of failed request:  15 (X_QueryTree)\n"
            "  Resource id in failed request:  0xa00023")


def check_window_search_errors():
    for errors, expected in [(VANISHED, True),
                             ("X Error of failed request:  BadAccess (attempt to access "
                              "private resource denied)", False),
                             ("Error: Can't open display: :9", False),
                             ("", False),
                             ("warning: BadWindow mentioned later\n" + VANISHED, False)]:
        TALLY.check(is_vanished_window(errors) == expected, "search again after %r: %s"
                    % (errors[:50], expected))


def main():
    check_stretch()
    check_window_search_errors()
    check_wait_until()
    check_wait_following()
    return TALLY.status()


if __name__ == "__main__":
    sys.exit(main())
