"""Checks the installed programs as a user meets them: the menu entries and the metainfo
that lists them, the programs on their installed path without a display (--help,
--version, the error without one), and a real run of each in a window on a private Xvfb
display (help text first, the window's title and class, Esc ends it with status 0).

    python3 check_installed.py --prefix /usr --games-dir /usr/games --version 1.0.0
        --help-text tests/fixtures/help_text.txt

Python standard library only; the display comes from korvex_tests.display, the programs
from the build's programs.json (--programs, else KORVEX_PROGRAMS_JSON).
"""

import argparse
import configparser
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from korvex_tests import checks, facts
from korvex_tests.display import DisplayTestError, Session

# program: (desktop entry, its menu name, the window class), from the build's list.
PROGRAMS = {}

TALLY = checks.Tally()
check = TALLY.check


def read_entry(path):
    parser = configparser.RawConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def check_menu(prefix, games_dir):
    """What a menu built from the XDG data folders shows for each program."""
    for program, (entry_name, menu_name, window_class) in PROGRAMS.items():
        entry = read_entry(os.path.join(prefix, "share", "applications", entry_name))
        exec_path = entry.get("Exec", "")
        icon = entry.get("Icon", "")
        icon_file = os.path.join(prefix, "share", "icons", "hicolor", "256x256", "apps",
                                 icon + ".png")
        print("menu entry %s: Name=%s | Comment=%s | Categories=%s | Icon=%s | Exec=%s"
              % (entry_name, entry.get("Name"), entry.get("Comment"), entry.get("Categories"),
                 icon, exec_path))
        check(entry.get("Name") == menu_name, "%s is named %r in the menu" % (program, menu_name))
        check("Game" in entry.get("Categories", "").split(";")
              and "LogicGame" in entry.get("Categories", "").split(";"),
              "%s is listed under Game and LogicGame" % program)
        check(exec_path == os.path.join(games_dir, program) and os.access(exec_path, os.X_OK),
              "%s starts the installed %s" % (entry_name, os.path.join(games_dir, program)))
        check(os.path.isfile(icon_file), "the icon %s is installed in hicolor" % icon)
        check(entry.get("StartupWMClass") == window_class,
              "%s names the window class %s" % (entry_name, window_class))


def check_metainfo(prefix, version):
    """The software centre's view: the launchables name the installed menu entries."""
    path = os.path.join(prefix, "share", "metainfo", "org.korvex.korvex.metainfo.xml")
    component = ElementTree.parse(path).getroot()
    launchables = sorted(l.text for l in component.findall("launchable"))
    check(launchables == sorted(entry for entry, _, _ in PROGRAMS.values()),
          "the metainfo launches %s" % ", ".join(launchables))
    for entry in launchables:
        check(os.path.isfile(os.path.join(prefix, "share", "applications", entry)),
              "launchable %s is installed" % entry)
    releases = [r.get("version") for r in component.iter("release")]
    check(releases[:1] == [version], "the newest release in the metainfo is %s" % releases[:1])


def run_without_display(argv):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return subprocess.run(argv, env=env, capture_output=True, text=True, timeout=60)


def check_command_line(games_dir, version):
    for program in PROGRAMS:
        path = os.path.join(games_dir, program)
        result = run_without_display([path, "--version"])
        check(result.returncode == 0 and result.stderr == ""
              and result.stdout.split("\n")[0] == "%s (Korvex) %s" % (program, version),
              "%s --version without a display: status %d, %r"
              % (program, result.returncode, result.stdout.split("\n")[0]))
        result = run_without_display([path, "--help"])
        check(result.returncode == 0 and result.stderr == ""
              and result.stdout.startswith("Usage: %s " % program),
              "%s --help without a display: status %d, %r"
              % (program, result.returncode, result.stdout.split("\n")[0]))
        # Anything else still goes to GLUT, which names the missing display.
        result = run_without_display([path])
        check(result.returncode == 1 and "failed to open display" in result.stderr,
              "%s without a display ends with GLUT's message: status %d, %r"
              % (program, result.returncode, result.stderr.strip()))


def check_window(games_dir, help_text):
    for program, (_, menu_name, window_class) in PROGRAMS.items():
        path = os.path.join(games_dir, program)
        with Session(path) as session:
            def title_and_class():
                props = session.x(["xprop", "-id", session.window, "WM_NAME", "WM_CLASS"]).stdout
                print(props.strip())
                check('WM_NAME(STRING) = "%s"' % menu_name in props,
                      "%s's window is titled %r" % (program, menu_name))
                check('WM_CLASS(STRING) = "%s", "%s"' % (program, window_class) in props,
                      "%s's window class is %s, as its menu entry says" % (program, window_class))
            try:
                checks.help_first_then_escape(session, help_text, meanwhile=title_and_class)
            except DisplayTestError as error:
                check(False, "%s: %s" % (program, error))
            else:
                check(True, "%s prints the help text first (%d bytes); Esc ends it with status 0"
                      % (program, len(help_text)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--games-dir", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--help-text", required=True)
    parser.add_argument("--programs", help="the build's programs.json")
    args = parser.parse_args()
    for entry in facts.programs(args.programs):
        PROGRAMS[entry["name"]] = (entry["desktop_file"], entry["caption"], entry["window_class"])
    with open(args.help_text, "rb") as f:
        help_text = f.read().decode("latin-1")

    check_menu(args.prefix, args.games_dir)
    check_metainfo(args.prefix, args.version)
    check_command_line(args.games_dir, args.version)
    check_window(args.games_dir, help_text)
    return TALLY.status()


if __name__ == "__main__":
    sys.exit(main())
