#!/usr/bin/env python3
"""Runs the transcript on Linux and under Wine and compares the two, line for line.

    compare_transcripts.py --linux PATH --windows PATH.exe --wine-run PATH --prefix DIR

The transcript (tests/transcript) plays the built-in script and auto-mode runs from fixed
seeds with every message and trace on, and prints the bits of every corner and turn
factor. Equal transcripts mean the same moves and the same numbers. Two things are
allowed to differ: line ends (CR LF on Windows) and the date stamps, which follow the
clock. Exit status 0 when equal, 1 with the first difference when not.
"""

import argparse
import os
import re
import subprocess
import sys

STAMP = re.compile(r"^\d{4}/\d{2}/\d{2} \([1-7]\) \d{2}:\d{2}:\d{2}$", re.M)
TIMEOUT = 600


def run(argv, env=None):
    result = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                            timeout=TIMEOUT)
    if result.returncode != 0:
        print("FAIL: %s ended with status %d: %s" % (
            " ".join(argv), result.returncode, result.stderr.decode(errors="replace")[-2000:]))
        sys.exit(1)
    return result.stdout.decode("latin-1")


def normalised(text):
    return STAMP.sub("<date stamp>", text.replace("\r\n", "\n"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True)
    args = parser.parse_args()
    if not os.access(args.linux, os.X_OK):
        print("FAIL: no Linux transcript program at %r (scripts/windows test builds it)"
              % args.linux)
        return 1

    linux = normalised(run([args.linux]))
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    windows = normalised(run([args.wine_run, args.prefix, args.windows], env=env))

    moves = len(re.findall(r"^Action: ", linux, re.M))
    corners = len(re.findall(r"^\[\d\]\[\d\]\.\d ", linux, re.M))
    if moves < 100 or corners < 7 * 112:
        print("FAIL: the Linux transcript is too short to tell anything (%d moves, %d corner "
              "lines)" % (moves, corners))
        return 1
    if linux != windows:
        a, b = linux.split("\n"), windows.split("\n")
        for i, (x, y) in enumerate(zip(a, b)):
            if x != y:
                print("FAIL: the transcripts differ first at line %d:\n  Linux:   %r\n  "
                      "Windows: %r" % (i + 1, x, y))
                break
        else:
            print("FAIL: one transcript is a prefix of the other (%d and %d lines)"
                  % (len(a), len(b)))
        return 1
    print("same transcript on Linux and under Wine: %d lines, %d move reports, %d corner "
          "lines (bits), %d date stamps" % (linux.count("\n"), moves, corners,
                                             linux.count("<date stamp>")))
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
