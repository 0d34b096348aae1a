#!/usr/bin/env python3
"""The Windows installer and uninstaller as a user clicks through them, under Wine on a
private Xvfb: every page of the installer taken with its default button, and the last
page's "Start Korvex", left ticked, starts the first program; the uninstaller, opened
while that program runs, shows a message before any page and removes nothing; once the
program has ended, the uninstaller removes everything.

    wine_installer_pages_test.py --setup PATH --wine-run PATH --prefix DIR

The prefix is made afresh for every run. Exit status 0 when it passes, 1 with a message.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

from korvex_tests import facts
from korvex_tests.display import DisplayTestError, fail, private_display, wait_until
from wine_window_test import make_prefix, stop_wineserver

FIRST = facts.programs()[0]
FOLDER = "Program Files/Korvex"
# The installer's window: MUI adds a blank to its name on some pages.
SETUP_TITLE = "^Korvex Setup ?$"
# The installer's pages before the files are copied (welcome, licence, folder, Start
# menu), then the finish page: at most this many presses of the default button.
MOST_PAGES = 8
PAGE_SECONDS = 4
WINDOW_TIMEOUT = 120


def x_env(display, prefix):
    return dict(os.environ, DISPLAY=display, WINEPREFIX=prefix)


def windows_named(display, name, pattern=None):
    """The visible X windows whose name is exactly `name` (or matches `pattern`)."""
    pattern = pattern or "^%s$" % re.escape(name)
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                            env=dict(os.environ, DISPLAY=display), capture_output=True,
                            text=True, timeout=30)
    return result.stdout.split()


def visible_names(display):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".",
                             "getwindowname", "%@"], env=dict(os.environ, DISPLAY=display),
                            capture_output=True, text=True, timeout=30)
    return [name for name in result.stdout.splitlines() if name != "Default IME"]


def window_height(display, window):
    result = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                            env=dict(os.environ, DISPLAY=display), capture_output=True,
                            text=True, timeout=30)
    found = re.search(r"^HEIGHT=(\d+)$", result.stdout, re.M)
    return int(found.group(1)) if found else 0


def press(display, window, key):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, timeout=30,
                   capture_output=True)
    subprocess.run(["xdotool", "key", "--window", window, key], env=env, timeout=30,
                   capture_output=True, check=True)


def click_through_setup(display, wine_run, prefix, setup):
    """Runs the installer with its pages and takes each page's default button until the
    program's window comes; returns the number of presses."""
    proc = subprocess.Popen([wine_run, prefix, setup], env=x_env(display, prefix),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    wait_until("the installer's window", lambda: windows_named(display, None, SETUP_TITLE),
               timeout=WINDOW_TIMEOUT)
    presses = 0
    while not windows_named(display, FIRST["caption"]):
        setup_windows = windows_named(display, None, SETUP_TITLE)
        if not setup_windows:
            if proc.poll() is not None:
                break
            time.sleep(1)  # between two pages
            continue
        if presses == MOST_PAGES:
            fail("%d pages and no %r window; showing %r"
                 % (presses, FIRST["caption"], visible_names(display)))
        press(display, setup_windows[0], "Return")
        presses += 1
        time.sleep(PAGE_SECONDS)
    status = proc.wait(timeout=WINDOW_TIMEOUT)
    if status != 0:
        fail("the installer ended with status %d" % status)
    wait_until("the %r window, started by the finish page" % FIRST["caption"],
               lambda: windows_named(display, FIRST["caption"]), timeout=WINDOW_TIMEOUT)
    return presses


def files_under(root):
    found = set()
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for option in ("--setup", "--wine-run", "--prefix"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    prefix = os.path.abspath(args.prefix)
    wine_run = os.path.abspath(args.wine_run)
    installed = os.path.join(prefix, "drive_c", FOLDER)
    uninstaller = os.path.join(installed, "Uninstall.exe")
    try:
        if os.path.exists(prefix):
            shutil.rmtree(prefix)
        make_prefix(wine_run, prefix)
        with private_display() as display:
            try:
                presses = click_through_setup(display, wine_run, prefix, args.setup)
                files = files_under(installed)
                if "%s.exe" % FIRST["name"] not in files:
                    fail("the installer's pages installed %r" % sorted(files))

                # While the program runs: a message before any page, nothing removed.
                before = set(visible_names(display))
                proc = subprocess.Popen([wine_run, prefix, uninstaller],
                                        env=x_env(display, prefix), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                wait_until("the uninstaller's message",
                           lambda: set(visible_names(display)) - before, timeout=WINDOW_TIMEOUT)
                message = sorted(set(visible_names(display)) - before)
                if not all("Uninstall" in name for name in message):
                    fail("the uninstaller showed %r, not its message" % message)
                # A message box, not the uninstaller's first page (which is as big as the
                # installer's pages, over 350 px high).
                shown = windows_named(display, message[0])
                heights = [window_height(display, window) for window in shown]
                if not heights or max(heights) >= 300:
                    fail("the uninstaller showed a window %r px high, not a message" % heights)
                for window in shown:
                    press(display, window, "Escape")  # Cancel
                wait_until("the uninstaller to give up",
                           lambda: not (set(visible_names(display)) - before),
                           timeout=WINDOW_TIMEOUT)
                proc.wait(timeout=WINDOW_TIMEOUT)
                time.sleep(PAGE_SECONDS)  # NSIS's copy in Temp is the one that asked
                if files_under(installed) != files:
                    fail("the refused uninstaller removed %r" % sorted(files - files_under(installed)))
                if not windows_named(display, FIRST["caption"]):
                    fail("the program ended while the uninstaller refused")

                # The program ended (Esc in its window): the uninstaller removes it all.
                press(display, windows_named(display, FIRST["caption"])[0], "Escape")
                wait_until("the program to end",
                           lambda: not windows_named(display, FIRST["caption"]),
                           timeout=WINDOW_TIMEOUT)
            finally:
                stop_wineserver(prefix)
        result = subprocess.run([wine_run, prefix, uninstaller, "/S"], timeout=300,
                                env=dict(os.environ, WINEPREFIX=prefix), capture_output=True,
                                stdin=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=dict(os.environ, WINEPREFIX=prefix),
                       timeout=120, capture_output=True)
        if result.returncode != 0 or os.path.exists(installed):
            fail("after the program ended, the uninstaller (status %d) left %r"
                 % (result.returncode, sorted(files_under(installed))
                    if os.path.exists(installed) else []))
    except DisplayTestError as error:
        print("FAIL the installer's pages under Wine: %s" % error)
        return 1
    except subprocess.TimeoutExpired as error:
        print("FAIL the installer's pages under Wine: %s timed out" % " ".join(error.cmd))
        return 1
    print("installer: %d presses of the default button, and the finish page started %s.exe "
          "(window %r); the uninstaller, opened while it ran, showed a message %r (%r px "
          "high) and removed nothing; after Esc it removed everything"
          % (presses, FIRST["name"], FIRST["caption"], message, heights))
    print("PASS the installer's pages under Wine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
