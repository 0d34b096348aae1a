#!/usr/bin/env python3
"""The soak's verdict (korvex_tests.soak) on resident sizes recorded from real runs of the
demo (tests/fixtures/soak_series.txt), as they were and with a leak or a step laid over
them: one lasting step passes, a steady rise fails, in the release build's flat level and
in the sanitizer build's wandering one, each by its own bound.

    soak_verdict_test.py
"""

import os
import sys

from korvex_tests.checks import Tally
from korvex_tests.soak import SANITIZER_SLOPE_BOUND_KIB_PER_S, SLOPE_BOUND_KIB_PER_S, judge

TALLY = Tally()
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures",
                       "soak_series.txt")


def load_series(path=FIXTURE):
    """{name: (times in s, KiB)}."""
    series = {}
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, interval, *kib = line.split()
            series[name] = ([i * float(interval) for i in range(len(kib))],
                            [int(v) for v in kib])
    return series


def leak(kib_per_s):
    return lambda t, i: kib_per_s * t


def step(kib, at_s):
    return lambda t, i: kib if t >= at_s else 0


def both(*overlays):
    return lambda t, i: sum(overlay(t, i) for overlay in overlays)


# (series, what is laid over it, judged a leak?, why the case is here). Series whose name
# begins with "asan" come from the sanitizer build and are judged by its bound.
CASES = (
    ("issue_step", None, False, "one step of 2512 KiB at the fourth sample, then flat"),
    ("release", None, False, "the release build as shipped: one step of 444 KiB"),
    ("release_step", None, False, "a planted step of 4 MiB beside steps of the program's own"),
    ("release_leak", None, True, "a planted leak of 16 KiB/s, taken every frame"),
    ("release_fall", None, False, "a step up, and later half a MiB given back"),
    ("release_leak_fall", None, True, "a planted leak beside a step up and a fall"),
    ("release_seesaw", None, False, "the release build's level up and down by half a MiB "
     "to a MiB, twice"),
    ("release_seesaw", leak(16), True, "the planted leak's rate over that see-saw"),
    ("asan", None, False, "the sanitizer build as shipped: the level wanders by a MiB"),
    ("asan_step", None, False, "a planted step of 4 MiB in the wandering level"),
    ("asan_step_quiet", None, False, "a planted step of 4 MiB where the level wanders less "
     "and falls by a MiB twice"),
    ("asan_drift", None, False, "the sanitizer build's steepest drift with no leak (a "
     "planted step of 4 MiB)"),
    ("release", step(4096, 2), False, "4 MiB more from the third sample on"),
    ("release", step(4096, 99), False, "4 MiB more at the last sample"),
    ("release", both(step(2048, 20), step(2048, 70)), False, "two steps of 2 MiB"),
    ("release", step(12288, 50), True, "one jump of 12 MiB: more than an arena"),
    ("release", both(*[step(1536, 10 * k) for k in range(1, 9)]), True,
     "a staircase of eight steps of 1.5 MiB: 12 MiB in all"),
    ("release", step(-4096, 50), False, "4 MiB given back"),
    ("release", leak(12), True, "a leak of 12 KiB/s"),
    ("release_step", leak(16), True, "a leak beside three steps"),
    ("issue_step", leak(16), True, "a leak over 5-second samples"),
    ("asan", step(4096, 50), False, "4 MiB more half-way, in the wandering level"),
    ("asan", step(4096, 90), False, "4 MiB more near the end, in the wandering level"),
    ("asan_step_quiet", leak(48), True, "the sanitizer build's planted leak of 48 KiB/s, "
     "beside a step, on a level drifting down"),
    ("asan_drift", leak(48), True, "the planted leak of 48 KiB/s on the steepest drift"),
)


def check_cases(series):
    for name, overlay, expected, why in CASES:
        times, kib = series[name]
        if overlay is not None:
            kib = [round(v + overlay(t, i)) for i, (t, v) in enumerate(zip(times, kib))]
        verdict = judge(times, kib, SANITIZER_SLOPE_BOUND_KIB_PER_S if name.startswith("asan")
                        else SLOPE_BOUND_KIB_PER_S)
        TALLY.check(verdict.leak == expected, "%s (%s): %s; %s" % (
            why, name, "a leak" if verdict.leak else "no leak", verdict.describe(times)))


def check_too_short():
    try:
        judge([0.0, 1.0, 2.0], [100, 100, 100])
    except ValueError as error:
        TALLY.check("at least" in str(error), "three samples refused: %s" % error)
    else:
        TALLY.check(False, "three samples judged as if they were a soak")


def main():
    check_cases(load_series())
    check_too_short()
    return TALLY.status()


if __name__ == "__main__":
    sys.exit(main())
