#!/usr/bin/env python3
"""The real program's answers to its command line, with no display at all: an unknown
option is refused before any window is opened, and --help or --version that cannot be
written out (a full device, a closed standard output) end with status 1.

    options_test.py --program PATH
"""

import argparse
import os
import subprocess
import sys

from korvex_tests.checks import Tally


def run(argv, stdout=subprocess.PIPE, close_stdout=False):
    env = dict(os.environ)
    env.pop("DISPLAY", None)  # GLUT, if it were reached, could not open a window
    env.pop("WAYLAND_DISPLAY", None)
    result = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                            stderr=subprocess.PIPE, timeout=60,
                            preexec_fn=(lambda: os.close(1)) if close_stdout else None)
    out = result.stdout.decode(errors="replace") if result.stdout is not None else ""
    return result.returncode, out, result.stderr.decode(errors="replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    program = args.program
    name = os.path.basename(program)
    if name.endswith(".exe"):
        name = name[:-4]
    tally = Tally()
    check = tally.check

    # Refused: the first unknown option, named on one line, status 2, nothing on stdout.
    for argv, bad in ((["--bogus"], "--bogus"),
                      (["-iconic", "-help"], "-help"),
                      (["-geometry", "800x600", "-"], "-"),
                      (["--bogus", "--help"], "--bogus")):
        status, out, err = run([program] + argv)
        expected = "%s: unknown option '%s' (see %s --help)\n" % (name, bad, name)
        check(status == 2 and out == "" and err == expected,
              "%s: status %d, stdout %r, stderr %r" % (" ".join(argv), status, out, err))

    # GLUT's own options are not refused: they reach GLUT, which names the missing display.
    for argv in (["-iconic", "-gldebug"], ["-display", "--bogus"], ["-geometry", "10x10"]):
        status, out, err = run([program] + argv)
        check(status == 1 and "unknown option" not in err and "display" in err,
              "%s goes to GLUT: status %d, stderr %r" % (" ".join(argv), status, err.strip()))

    # Answers written out, or status 1 and a line that says why.
    for option, first_line in (("--help", "Usage: %s " % name),
                               ("--version", "%s (Korvex) " % name)):
        status, out, err = run([program, option])
        check(status == 0 and out.startswith(first_line) and err == "",
              "%s to a pipe: status %d, %r" % (option, status, out.split("\n")[0]))
        with open("/dev/full", "wb") as full:
            status, out, err = run([program, option], stdout=full)
        check(status == 1 and err == "%s: write error: No space left on device\n" % name,
              "%s to /dev/full: status %d, stderr %r" % (option, status, err))
        status, out, err = run([program, option], stdout=None, close_stdout=True)
        check(status == 1 and err == "%s: write error: Bad file descriptor\n" % name,
              "%s with standard output closed: status %d, stderr %r" % (option, status, err))

    return tally.status()


if __name__ == "__main__":
    sys.exit(main())
