#!/usr/bin/env python3
"""The installed README shows its pictures: installs the build into a scratch prefix and
checks that every picture of the installed README.md names a file installed beside it.
(Its link to LICENSE is left out: the Debian layout keeps the licence in copyright.)

    installed_readme_test.py --build BUILD_FOLDER
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

PICTURE = re.compile(r"!\[[^\]]*\]\(([^)\s]+)\)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as prefix:
        result = subprocess.run(["cmake", "--install", args.build, "--prefix", prefix],
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            print("FAIL: cmake --install: %s" % result.stderr.strip())
            return 1
        readmes = [os.path.join(folder, "README.md") for folder, _, files in os.walk(prefix)
                   if "README.md" in files]
        if len(readmes) != 1:
            print("FAIL: %d installed README.md files: %r" % (len(readmes), readmes))
            return 1
        readme = readmes[0]
        with open(readme, encoding="utf-8") as f:
            text = f.read()
        pictures = PICTURE.findall(text)
        missing = [target for target in pictures
                   if not os.path.isfile(os.path.join(os.path.dirname(readme), target))]
        print("installed %s: %d pictures" % (os.path.relpath(readme, prefix), len(pictures)))
        if not pictures:
            print("FAIL: no picture found in the README (has its markup changed?)")
            return 1
        if missing:
            print("FAIL: not installed beside it: %s" % ", ".join(missing))
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
