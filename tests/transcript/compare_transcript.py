#!/usr/bin/env python3
"""Runs the transcript program of a build and compares its output with the committed one.

    compare_transcript.py --expected tests/fixtures/transcript.txt.xz
                          --help-text tests/fixtures/help_text.txt --program PATH
                          [--run-with COMMAND...]

The transcript (tests/transcript) plays the built-in script and auto-mode runs from fixed
seeds with every message and trace on, and prints the bits of every corner and turn
factor. The expected text was recorded once from the Linux build; every platform compares
itself with it, so equal transcripts mean the same moves and the same numbers as there.
The transcript begins with the help text; the fixture holds what follows it, so that the
help text is written down once (help_text.txt).
The masking rules (tests/fixtures/README.md) are applied to the output: line ends (CR LF
on Windows) become LF and date stamps, which follow the clock, become "<date stamp>".
--run-with names the emulator that runs a cross-built program (Wine, node).
Exit status 0 when equal, 1 with the first difference when not.
"""

import argparse
import lzma
import os
import re
import subprocess
import sys
import tempfile

from korvex_tests.facts import DATE_STAMP, read_fixture, unix_lines

TIMEOUT = 900


def masked(text):
    return DATE_STAMP.sub("<date stamp>", unix_lines(text))


def run(argv):
    # Wine programs need no display; a DISPLAY would only make Wine open a desktop.
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    # Into a file, not a pipe: node ends a program without waiting for a slow pipe to
    # take the rest of its output, and writes to a file at once.
    with tempfile.TemporaryFile() as out:
        result = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.PIPE, timeout=TIMEOUT)
        out.seek(0)
        text = out.read().decode("latin-1")
    if result.returncode != 0:
        print("FAIL: %s ended with status %d: %s" % (
            " ".join(argv), result.returncode, result.stderr.decode(errors="replace")[-2000:]))
        sys.exit(1)
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--expected", required=True)
    parser.add_argument("--help-text", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--run-with", nargs=argparse.REMAINDER, default=[])
    args = parser.parse_args()
    help_text = read_fixture(*os.path.split(args.help_text))
    with lzma.open(args.expected, "rt", encoding="latin-1", newline="") as f:
        expected = help_text + f.read()

    moves = len(re.findall(r"^Action: ", expected, re.M))
    corners = len(re.findall(r"^\[\d\]\[\d\]\.\d ", expected, re.M))
    if moves < 100 or corners < 7 * 112:
        print("FAIL: the expected transcript is too short to tell anything (%d moves, %d "
              "corner lines)" % (moves, corners))
        return 1
    got = masked(run(args.run_with + [args.program]))
    if got != expected:
        a, b = expected.split("\n"), got.split("\n")
        for i, (x, y) in enumerate(zip(a, b)):
            if x != y:
                print("FAIL: the transcript differs first at line %d:\n  expected: %r\n  "
                      "got:      %r" % (i + 1, x, y))
                break
        else:
            print("FAIL: one transcript is a prefix of the other (%d and %d lines expected "
                  "and got)" % (len(a), len(b)))
        return 1
    print("the committed transcript: %d lines, %d move reports, %d corner lines (bits), %d "
          "date stamps" % (expected.count("\n"), moves, corners, expected.count("<date stamp>")))
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
