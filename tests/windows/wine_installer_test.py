#!/usr/bin/env python3
"""The Windows download under Wine: the zip and the installer that CPack makes from the
MinGW build, the installer run silently in a Wine prefix of its own, both programs and
korvex-solve started from where it put them, the uninstaller refused while a program
runs, then run silently once it has ended, and nothing of Korvex's left.

    wine_installer_test.py --cpack PATH --config CPackConfig.cmake --out DIR --version X.Y.Z
                           --docs DIR --icons DIR --wine-run PATH --prefix DIR --fixtures DIR

The prefix is made afresh for every run, so "nothing left" compares with a prefix that
never saw Korvex. Exit status 0 when it passes, 1 with a message when not.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

from korvex_tests import checks, facts
from korvex_tests.display import DisplayTestError, Session, fail
from korvex_tests.facts import read_fixture, unix_lines
from wine_window_test import make_prefix, stop_wineserver, write_launcher

PROGRAMS = tuple(entry["name"] for entry in facts.programs())
# The Start-menu shortcuts: the programs under the names of the Linux menu entries, the
# two texts, and the uninstaller.
SHORTCUTS = {entry["caption"] + ".lnk" for entry in facts.programs()} | {
    "Korvex README.lnk", "Reading the console.lnk", "Uninstall.lnk"}
# NSIS's uninstaller runs from a copy of itself in the user's Temp folder, so that it can
# delete the original; the copy is marked to be deleted at the next restart of Windows,
# which never comes to a Wine prefix. Only that copy may stay.
UNINSTALLER_COPY = re.compile(r"^users/[^/]+/Temp/~nsu[^/]*\.tmp(/[^/]+\.exe)?$")
WINDOW_TIMEOUT = 120


def run(argv, what, timeout=600, env=None):
    result = subprocess.run(argv, capture_output=True, text=True, timeout=timeout,
                            stdin=subprocess.DEVNULL, env=env)
    if result.returncode != 0:
        fail("%s failed (status %d): %s" % (what, result.returncode,
                                             (result.stdout + result.stderr)[-3000:]))
    return result


def make_packages(args):
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    run([args.cpack, "--config", args.config, "-B", args.out], "cpack")
    stem = "korvex-%s-windows-x64" % args.version
    zip_path = os.path.join(args.out, stem + ".zip")
    setup_path = os.path.join(args.out, stem + "-setup.exe")
    for path in (zip_path, setup_path):
        if not os.path.isfile(path):
            fail("cpack did not make %s; it made %r" % (os.path.basename(path),
                                                      sorted(os.listdir(args.out))))
    return stem, zip_path, setup_path


def expected_files(docs):
    files = {"%s.exe" % p for p in PROGRAMS + ("korvex-solve",)}
    files |= {"README.md", "README.txt", "LICENSE.txt", "CONSOLE.txt"}
    return files | {"docs/" + name for name in os.listdir(docs) if name.endswith((".png", ".svg"))}


def readme_pictures(text):
    return re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", text)


def check_zip(zip_path, stem, docs, icons):
    with zipfile.ZipFile(zip_path) as archive:
        names = {info.filename for info in archive.infolist() if not info.is_dir()}
        top = {name.split("/", 1)[0] for name in names}
        if top != {stem}:
            fail("the zip's top folders are %r, expected only %s/" % (sorted(top), stem))
        inside = {name[len(stem) + 1:] for name in names}
        want = expected_files(docs)
        if inside != want:
            fail("the zip holds %r; missing %r, unexpected %r"
                 % (sorted(inside), sorted(want - inside), sorted(inside - want)))
        readme = archive.read(stem + "/README.md").decode("utf-8")
        pictures = readme_pictures(readme)
        if not pictures or not set(pictures) <= inside:
            fail("the zip's README shows %r, not all in the zip" % pictures)
        for program in PROGRAMS + ("korvex-solve",):
            if archive.read("%s/%s.exe" % (stem, program))[:2] != b"MZ":
                fail("%s.exe in the zip is not a Windows program" % program)
        for entry in facts.programs():
            check_icon_inside(archive.read("%s/%s.exe" % (stem, entry["name"])),
                              os.path.join(icons, entry["icon"] + ".ico"),
                              entry["name"] + ".exe")
        console = archive.read(stem + "/CONSOLE.txt").decode("utf-8")
        if "What the console says" not in console or "README.md" not in console:
            fail("CONSOLE.txt does not point to the README's console section")
        check_windows_readme(archive.read(stem + "/README.txt"))
    return len(names)


def check_windows_readme(data):
    """The Start menu's README: plain text with Windows's line ends, naming every program
    file and how to start and remove Korvex."""
    text = data.decode("utf-8")
    if "\n" in text.replace("\r\n", "") or "\r\n" not in text:
        fail("README.txt does not end its lines with CR LF")
    for word in ["%s.exe" % p for p in PROGRAMS] + ["korvex-solve.exe", "Start menu",
                                                    "Uninstall", "Command Prompt"]:
        if word not in text:
            fail("README.txt does not name %r" % word)


def icon_images(path):
    """The images of an .ico file, as stored (the resource compiler copies them as they are)."""
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count == 0:
        fail("%s is not an icon file" % path)
    images = []
    for k in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * k + 8)
        images.append(data[offset:offset + size])
    return images


def check_icon_inside(exe, icon_path, program):
    missing = [k for k, image in enumerate(icon_images(icon_path)) if image not in exe]
    if missing:
        fail("%s does not hold image(s) %r of %s" % (program, missing, icon_path))


def files_under(root):
    found = set()
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def registry_lines_naming_korvex(prefix):
    lines = []
    for name in ("system.reg", "user.reg", "userdef.reg"):
        path = os.path.join(prefix, name)
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                lines += ["%s: %s" % (name, line.strip()) for line in f
                          if "korvex" in line.lower()]
    return lines


def wine_env(prefix):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["WINEPREFIX"] = prefix
    return env


def wait_for_wine(prefix):
    """Waits for every Wine process of the prefix to end (the uninstaller's copy included)
    and for the registry to be written out."""
    run(["wineserver", "-w"], "wineserver -w", timeout=120, env=wine_env(prefix))


def run_installed(wine_run, prefix, program_path, help_text, meanwhile=None):
    """The installed program in a window: the help text first, meanwhile() while it runs,
    then Esc ends it with status 0 and nothing else printed."""
    with tempfile.TemporaryDirectory() as directory:
        launcher = write_launcher(directory, wine_run, prefix, program_path)
        try:
            with Session(launcher) as session:
                width, height, state = session.geometry()
                if (width, height, state) != (800, 600, "IsViewable"):
                    fail("window is %dx%d %s" % (width, height, state))
                text = unix_lines(checks.help_first_then_escape(
                    session, help_text, meanwhile=meanwhile, timeout=WINDOW_TIMEOUT))
        finally:
            stop_wineserver(prefix)
    if text != help_text:
        fail("%s printed more than the help text: %r" % (program_path,
                                                         text[len(help_text):][:500]))


def refused_while_running(wine_run, prefix, drive, folder, program, installed):
    """The uninstaller, run while the program runs: it must end with status 2 and remove
    nothing. It runs in place (_?=), so that its status is its own and not that of the
    copy NSIS would otherwise start in Temp; _?= must stand unquoted at the end of the
    command line, which only a batch file writes as it is."""
    windows_folder = "C:\\" + folder.replace("/", "\\")
    with tempfile.TemporaryDirectory() as directory:
        batch = os.path.join(directory, "uninstall.bat")
        with open(batch, "w", newline="") as f:
            f.write('@"%s\\Uninstall.exe" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n'
                    % (windows_folder, windows_folder))
        result = subprocess.run([wine_run, prefix, "cmd", "/c",
                                 "Z:" + batch.replace("/", "\\")], capture_output=True,
                                text=True, timeout=300, stdin=subprocess.DEVNULL,
                                env=wine_env(prefix))
    if result.returncode != 2:
        fail("the uninstaller while %s runs: status %d, expected 2 (refused)"
             % (program, result.returncode))
    gone = sorted(installed - files_under(drive))
    if gone:
        fail("the refused uninstaller removed %r" % gone)
    return result.returncode


def uninstall_display_icon(prefix):
    """The DisplayIcon value of Korvex's uninstall entry, as the registry file writes it."""
    with open(os.path.join(prefix, "system.reg"), encoding="utf-8", errors="replace") as f:
        text = f.read()
    entry = re.search(r"\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall"
                      r"\\\\Korvex\][^\[]*", text)
    if not entry:
        fail("no uninstall entry for Korvex in system.reg")
    value = re.search(r'^"DisplayIcon"="(.*)"$', entry.group(0), re.M)
    return value.group(1).replace("\\\\", "\\") if value else None


def run_solver(wine_run, prefix, path):
    result = subprocess.run([wine_run, prefix, path, "--keys", "13444"], capture_output=True,
                            timeout=300, stdin=subprocess.DEVNULL, env=wine_env(prefix))
    out = result.stdout.decode(errors="replace").replace("\r\n", "\n")
    if result.returncode != 0 or "\ndistance: 5 keys (what vantrel shows)\n" not in out:
        fail("installed korvex-solve.exe --keys 13444: status %d, %r"
             % (result.returncode, out[-500:]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for option in ("--cpack", "--config", "--out", "--version", "--docs", "--icons",
                   "--wine-run", "--prefix", "--fixtures"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    help_text = read_fixture(args.fixtures, "help_text.txt")
    prefix = os.path.abspath(args.prefix)
    wine_run = os.path.abspath(args.wine_run)
    try:
        began = time.monotonic()
        stem, zip_path, setup_path = make_packages(args)
        made = time.monotonic() - began
        zip_files = check_zip(zip_path, stem, args.docs, args.icons)
        with open(setup_path, "rb") as f:
            check_icon_inside(f.read(), os.path.join(args.icons, facts.programs()[0]["icon"]
                                                     + ".ico"), "the installer")

        if os.path.exists(prefix):
            shutil.rmtree(prefix)
        make_prefix(wine_run, prefix)
        wait_for_wine(prefix)
        drive = os.path.join(prefix, "drive_c")
        before = files_under(drive)
        if registry_lines_naming_korvex(prefix):
            fail("the fresh prefix already names Korvex")

        began = time.monotonic()
        run([wine_run, prefix, setup_path, "/S"], "the installer /S", env=wine_env(prefix))
        wait_for_wine(prefix)
        installed_in = time.monotonic() - began
        added = files_under(drive) - before
        folder = "Program Files/Korvex"
        want = {folder + "/" + name for name in expected_files(args.docs)}
        want |= {folder + "/Uninstall.exe", folder + "/docs", folder}
        if not want <= added:
            fail("not installed: %r" % sorted(want - added))
        menu_root = "ProgramData/Microsoft/Windows/Start Menu/Programs/"
        menu = {path[len(menu_root):] for path in added if path.startswith(menu_root)}
        menu_folders = {path for path in menu if "/" not in path}
        if len(menu_folders) != 1:
            fail("expected one Start-menu folder, found %r" % sorted(menu))
        menu_folder = menu_folders.pop()
        shortcuts = {path.split("/", 1)[1] for path in menu if "/" in path}
        if shortcuts != SHORTCUTS:
            fail("Start menu %r holds %r, expected %r" % (menu_folder, sorted(shortcuts),
                                                          sorted(SHORTCUTS)))
        stray = sorted(added - want - {menu_root + menu_folder}
                       - {menu_root + menu_folder + "/" + s for s in SHORTCUTS})
        if stray:
            fail("the installer also wrote %r" % stray)
        registered = registry_lines_naming_korvex(prefix)
        if not any("CurrentVersion\\\\Uninstall\\\\Korvex" in line for line in registered):
            fail("the uninstaller is not registered with Windows: %r" % registered)

        icon = uninstall_display_icon(prefix)
        want_icon = "C:\\Program Files\\Korvex\\%s.exe" % PROGRAMS[0]
        if icon != want_icon:
            fail("the uninstall entry's icon is %r, expected %r" % (icon, want_icon))
        readme_link = os.path.join(drive, menu_root, menu_folder, "Korvex README.lnk")
        with open(readme_link, "rb") as f:
            link = f.read()
        if b"README.txt" not in link and "README.txt".encode("utf-16-le") not in link:
            fail("the Start menu's README does not open README.txt")

        run_solver(wine_run, prefix, os.path.join(drive, folder, "korvex-solve.exe"))
        refused = []
        for program in PROGRAMS:
            meanwhile = None
            if not refused:
                meanwhile = lambda: refused.append(refused_while_running(
                    wine_run, prefix, drive, folder, program, want))
            run_installed(wine_run, prefix, os.path.join(drive, folder, program + ".exe"),
                          help_text, meanwhile=meanwhile)

        began = time.monotonic()
        run([wine_run, prefix, os.path.join(drive, folder, "Uninstall.exe"), "/S"],
            "the uninstaller /S", env=wine_env(prefix))
        wait_for_wine(prefix)
        uninstalled_in = time.monotonic() - began
        left = sorted(path for path in files_under(drive) - before
                      if not UNINSTALLER_COPY.match(path))
        if left:
            fail("left after uninstalling: %r" % left)
        registry_left = registry_lines_naming_korvex(prefix)
        if registry_left:
            fail("left in the registry after uninstalling: %r" % registry_left[:10])
    except DisplayTestError as error:
        print("FAIL the Windows download under Wine: %s" % error)
        return 1
    except subprocess.TimeoutExpired as error:
        print("FAIL the Windows download under Wine: %s timed out" % " ".join(error.cmd))
        return 1
    print("packages made in %.1f s: %s (%d bytes, %d files), %s (%d bytes)"
          % (made, os.path.basename(zip_path), os.path.getsize(zip_path), zip_files,
             os.path.basename(setup_path), os.path.getsize(setup_path)))
    print("installed silently in %.1f s into C:\\%s, Start menu %r with %d shortcuts; both "
          "programs ran from there (help text first, Esc: status 0); uninstalled in %.1f s, "
          "nothing left in drive_c or the registry"
          % (installed_in, folder.replace("/", "\\"), menu_folder, len(SHORTCUTS),
             uninstalled_in))
    print("korvex-solve.exe answered from there; the uninstall entry's icon is %s; the "
          "uninstaller refused (status %d, nothing removed) while %s.exe ran"
          % (icon, refused[0], PROGRAMS[0]))
    print("PASS the Windows download under Wine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
