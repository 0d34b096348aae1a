#!/usr/bin/env python3
"""The README keeps its word: every command it names resolves in this source tree (a
script and the sub-command or option it is given, a CMake preset of the right kind, a
cache variable, a test label, a build folder and what it names in there), every path it
names is there, "Where things are" lists every folder and every CMake file, and it says
how each program looks solved, in the colours the program's own description gives.

    readme_test.py --source DIR

The programs come from the build's programs.json (KORVEX_PROGRAMS_JSON). Commands of
other projects (apt-get, vcpkg, pacman, brew, glxinfo) are theirs to keep; korvex-solve's
examples are run by the program tests.
"""

import argparse
import json
import os
import re
import subprocess
import sys

from korvex_tests import facts
from korvex_tests.checks import Tally

TALLY = Tally()
check = TALLY.check

# The words a command of this project begins with.
OWN_COMMANDS = ("scripts/", "cmake", "ctest", "cpack")
# Build outputs the README may name by their folder (the presets' and the site's).
SITE_FOLDER = "build-web"


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def readme_commands(readme):
    """Our commands: lines of code blocks and inline spans, without sudo and comments."""
    found = []
    for line in readme.splitlines():
        if line.startswith("    "):
            found.append(line.split("  #", 1)[0].strip())
    found += re.findall(r"`([^`\n]+)`", readme)
    commands = []
    for text in found:
        text = re.sub(r"^sudo ", "", text.strip())
        if text.startswith(OWN_COMMANDS) and not text.startswith("cmake/") \
                and text != "scripts/":
            commands.append(text)
    return commands


def presets(source):
    data = json.loads(read(os.path.join(source, "CMakePresets.json")))
    kinds = {}
    for kind in ("configurePresets", "buildPresets", "testPresets", "workflowPresets"):
        kinds[kind] = {p["name"] for p in data.get(kind, [])}
    folders = {p["binaryDir"].replace("${sourceDir}/", "")
               for p in data["configurePresets"] if "binaryDir" in p}
    return kinds, folders


def source_files(source):
    """The tree's files: git's list, or, outside a git checkout, every file but those of
    the build folders and hidden ones."""
    try:
        listed = subprocess.run(["git", "-C", source, "ls-files"], capture_output=True,
                                text=True, check=True).stdout.split("\n")
        return [path for path in listed if path]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, dirs, files in os.walk(source):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            found += [os.path.relpath(os.path.join(folder, f), source) for f in files]
        return found


def cmake_sources(source):
    listed = source_files(source)
    return listed, "\n".join(read(os.path.join(source, path)) for path in listed
                             if path.endswith((".cmake", "CMakeLists.txt")))


def script_handles(script_text, word):
    """A script takes `word` when it names it as a case label or an option it tests."""
    return re.search(r"(^|[\s(|])%s(\)|\|)" % re.escape(word), script_text, re.M) is not None \
        or ('"%s"' % word) in script_text or ("%s)" % word) in script_text


def check_command(command, source, kinds, folders, cmake_text, targets):
    words = command.split()
    first = words[0]
    if first.startswith("scripts/"):
        path = os.path.join(source, first)
        ok = os.path.isfile(path) and os.access(path, os.X_OK)
        check(ok, "%r: %s is an executable script" % (command, first))
        if ok and len(words) > 1 and re.fullmatch(r"--?[a-z-]+|[a-z][a-z-]*", words[1]):
            check(words[1] in targets or script_handles(read(path), words[1]),
                  "%r: %s takes %r" % (command, first, words[1]))
        return
    if first in ("cmake", "ctest", "cpack"):
        kind = {"cmake": "configurePresets", "ctest": "testPresets"}.get(first)
        for k, word in enumerate(words):
            value = words[k + 1] if k + 1 < len(words) else ""
            if word == "--preset":
                wanted = "workflowPresets" if "--workflow" in words else (
                    "buildPresets" if "--build" in words else kind)
                check(value in kinds[wanted], "%r: %s is a preset of %s"
                      % (command, value, wanted))
            elif word.startswith("-DKORVEX_"):
                name = word[2:].split("=", 1)[0]
                check(re.search(r"(option|set)\(\s*%s\b" % name, cmake_text) is not None,
                      "%r: the build declares %s" % (command, name))
            elif word in ("-L", "-LE"):
                label = r"\b(LABELS|labels)\b[^)\n]*\b%s\b" % re.escape(value)
                check(re.search(label, cmake_text) is not None,
                      "%r: some test has the label %s" % (command, value))
            elif word in ("-B", "--test-dir", "--build", "--install") and value:
                check_build_path(command, value, folders)
            elif word == "--config" and first == "cpack":
                check_build_path(command, value, folders)
        return
    if re.match(r"build(-[a-z]+)?/", first):
        check_build_path(command, first, folders, targets)


def check_build_path(command, path, folders, targets=None):
    """A path into a build folder: the folder is one that the presets, the site or a
    command of the README (-B) makes; with `targets`, the path is a program the build
    makes."""
    path = path[2:] if path.startswith("./") else path
    top, _, rest = path.partition("/")
    check(top in folders, "%r: %s/ is a build folder of the presets or the README" % (command, top))
    if targets is not None:
        check(rest in targets, "%r: %s is a program the build makes" % (command, rest))


def build_paths(readme):
    """Paths into build folders named in the README, as spans or words of commands."""
    spans = re.findall(r"`([^`\n]+)`", readme) + [
        line.strip() for line in readme.splitlines() if line.startswith("    ")]
    found = set()
    for span in spans:
        for word in span.split():
            word = word[2:] if word.startswith("./") else word
            if re.fullmatch(r"build(-[a-z]+)?/[\w./-]*", word):
                found.add(word.rstrip(",;:"))
    return sorted(found)


def source_paths(readme, top_folders):
    """Paths into the source tree named in the README: spans and link targets that begin
    with one of its folders, and the files at its top."""
    spans = re.findall(r"`([^`\n\s]+)`", readme) + re.findall(r"\]\(([^)\s#]+)\)", readme)
    found = set()
    for span in spans:
        span = span.rstrip(",;:")
        if span.split("/", 1)[0] in top_folders and "/" in span and "<" not in span:
            found.add(span)
        elif span in ("CMakeLists.txt", "CMakePresets.json", "LICENSE", ".clang-format"):
            found.add(span)
    return sorted(found)


def section(readme, title):
    start = readme.index("\n## %s\n" % title)
    end = readme.find("\n## ", start + 1)
    return readme[start:end if end >= 0 else len(readme)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    source = args.source
    readme = read(os.path.join(source, "README.md"))
    kinds, folders = presets(source)
    listed, cmake_text = cmake_sources(source)
    programs = facts.programs()
    targets = {p["name"] for p in programs} | {"korvex-solve"}
    top_folders = sorted({path.split("/", 1)[0] for path in listed
                          if "/" in path and not path.startswith(".")})

    commands = readme_commands(readme)
    folders |= {SITE_FOLDER} | {m for c in commands for m in re.findall(r"-B (\S+)", c)
                                if "/" not in m}
    check(len(commands) > 20, "the README names %d commands of this project" % len(commands))
    for command in commands:
        check_command(command, source, kinds, folders, cmake_text, targets)
    for path in build_paths(readme):
        check_build_path("`%s`" % path, path, folders)
    for path in source_paths(readme, top_folders):
        check(os.path.exists(os.path.join(source, path)), "the README's %s is there" % path)

    # Where things are: a row per top folder; every folder below it and every CMake file
    # named in the section.
    where = section(readme, "Where things are")
    rows = set(re.findall(r"^\| `([^`]+)/` \|", where, re.M))
    for folder in top_folders:
        check(folder in rows, "\"Where things are\" has a row for %s/" % folder)
    for folder in sorted({"/".join(path.split("/")[:2]) for path in listed
                          if path.count("/") >= 2 and not path.startswith(".")}):
        parent, child = folder.split("/")
        row = re.search(r"^\| `%s/` \|.*$" % re.escape(parent), where, re.M)
        named = row is not None and re.search(r"`(%s/)?%s/`" % (re.escape(parent),
                                                                 re.escape(child)), row.group(0))
        check(bool(named), "\"Where things are\" names %s/ in the row of %s/" % (folder, parent))
    for path in listed:
        if path.endswith(".cmake") or path in ("CMakeLists.txt", "CMakePresets.json"):
            name = os.path.basename(path)
            check(("`%s`" % path) in where or ("`%s`" % name) in where,
                  "\"Where things are\" names %s" % path)

    # How each program looks solved, in the words of its own description.
    for entry in programs:
        sentence = re.search(r"[^.]*[Ss]olved, `%s` [^.]*\." % re.escape(entry["name"]), readme)
        said = " ".join(sentence.group(0).split()) if sentence else ""
        check(sentence is not None and entry["summary"] in said
              and "white" in said and "green" in said,
              "the README says how `%s` looks solved (%s, a white top, a green bottom): %r"
              % (entry["name"], entry["summary"], sentence.group(0) if sentence else None))

    return TALLY.status()


if __name__ == "__main__":
    sys.exit(main())
