#!/usr/bin/env python3
"""The Windows build's window test: one program under Wine, in a private Xvfb display.

    wine_window_test.py --wine-run PATH --prefix DIR --program PROGRAM.exe --palette 1|2

The window opens at 800 x 600; the help text is the first output (Windows ends its lines
with CR LF, so lines are compared after turning CR LF into LF); screenshots show every
colour of the program's palette and nothing else; Esc ends the program with status 0
and nothing more printed. The X server comes from the Linux window tests'
korvex_tests.display.Session, and so do the expected colours; the program is started through
wine_run, with a Wine prefix of this test's own so that Wine's desktop process belongs
to this test's display. Exit status 0 when it passes, 1 with a message when not.
"""

import argparse
import os
import stat
import subprocess
import sys
import tempfile

from korvex_tests import checks
from korvex_tests.display import DisplayTestError, Session, fail
from korvex_tests.facts import read_fixture, unix_lines

# The help text may come a little after the window: Wine's desktop process starts first.
WINDOW_TIMEOUT = 120


def write_launcher(directory, wine_run, prefix, program):
    """Session starts a program by its path alone: this one starts the .exe under Wine."""
    path = os.path.join(directory, "launch")
    with open(path, "w") as launcher:
        launcher.write("#!/bin/sh\nexec '%s' '%s' '%s' \"$@\"\n" % (wine_run, prefix, program))
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def make_prefix(wine_run, prefix):
    """Makes the Wine prefix (wine_run does on first use) before the window is awaited,
    so that the launcher's start-up time is the program's alone."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    result = subprocess.run([wine_run, prefix, "cmd", "/c", "exit"], env=env, timeout=400,
                            stdin=subprocess.DEVNULL, capture_output=True)
    if result.returncode != 0:
        fail("could not make the Wine prefix %s: %s" % (
            prefix, result.stderr.decode(errors="replace")[-2000:]))
    # That run's server and service processes, started without a display, outlive it by a
    # few seconds; a program started meanwhile joins them instead of starting its own with
    # the display (freeglut then says "CreateDC failed" and the run may end killed). Wait
    # for them to end.
    waited = subprocess.run(["wineserver", "-w"], env=dict(env, WINEPREFIX=prefix), timeout=120,
                            stdin=subprocess.DEVNULL, capture_output=True)
    if waited.returncode != 0:
        fail("wineserver -w for %s: status %d: %s" % (
            prefix, waited.returncode, waited.stderr.decode(errors="replace")[-2000:]))


def stop_wineserver(prefix):
    env = dict(os.environ, WINEPREFIX=prefix)
    subprocess.run(["wineserver", "-k"], env=env, timeout=60, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def check_window(session, palette, help_text):
    width, height, state = session.geometry()
    if (width, height, state) != (800, 600, "IsViewable"):
        fail("window is %dx%d %s, expected 800x600 IsViewable" % (width, height, state))

    seen = {}

    def palette_shown():
        seen["shots"], seen["best"] = checks.watch_palette_colours(session, palette,
                                                                   shots_at_least=5)

    raw = checks.help_first_then_escape(session, help_text, meanwhile=palette_shown,
                                        timeout=WINDOW_TIMEOUT)
    text = unix_lines(raw)
    if text != help_text:
        fail("with messages off the output must be the help text alone; after it came %r"
             % text[len(help_text):][:2000])
    shots, best = seen["shots"], seen["best"]
    return shots, best, "CR LF" if "\r\n" in raw else "LF"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--palette", type=int, choices=(1, 2), required=True)
    parser.add_argument("--fixtures", required=True, help="the tests/fixtures folder")
    args = parser.parse_args()
    help_text = read_fixture(args.fixtures, "help_text.txt")
    name = os.path.basename(args.program)
    try:
        with tempfile.TemporaryDirectory() as directory:
            launcher = write_launcher(directory, os.path.abspath(args.wine_run),
                                      os.path.abspath(args.prefix),
                                      os.path.abspath(args.program))
            make_prefix(os.path.abspath(args.wine_run), os.path.abspath(args.prefix))
            try:
                with Session(launcher) as session:
                    shots, best, line_ends = check_window(session, args.palette, help_text)
            finally:
                stop_wineserver(os.path.abspath(args.prefix))
    except DisplayTestError as error:
        print("FAIL %s under Wine: %s" % (name, error))
        return 1
    print("window 800x600, help text first (%d bytes, %s line ends), %d screenshots with "
          "every palette colour (%s), Esc: status 0" % (
              len(help_text), line_ends, shots, ", ".join("%s %d" % kv for kv in best.items())))
    print("PASS %s under Wine" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
