"""Facts the tests compare against, each written once: the programs of the build, the
palettes' face colours, the date stamp, the line-end rule and the fixture files."""

import json
import math
import os
import re

from korvex_tests.display import fail

# --- the programs -------------------------------------------------------------------------

PROGRAMS_ENV = "KORVEX_PROGRAMS_JSON"


def programs(path=None):
    """The build's programs in their order, from the programs.json that configure writes
    from the one CMake list (ctest passes its path in KORVEX_PROGRAMS_JSON): a list of
    dicts with name, caption, window_class, desktop_file, icon, palette, summary and, when
    the build made it, path."""
    path = path or os.environ.get(PROGRAMS_ENV)
    if not path:
        fail("no programs list: set %s to the build's programs.json" % PROGRAMS_ENV)
    try:
        with open(path, encoding="utf-8") as f:
            listed = json.load(f)["programs"]
    except (OSError, ValueError, KeyError) as error:
        fail("programs list %s: %s" % (path, error))
    if not listed:
        fail("programs list %s names no program" % path)
    return listed


def program(name, path=None):
    for entry in programs(path):
        if entry["name"] == name:
            return entry
    fail("%s is not one of the build's programs" % name)


# --- colours ------------------------------------------------------------------------------


def channel(value):
    """The bytes a float colour channel may become: either rounding of value * 255."""
    return {math.floor(value * 255), math.ceil(value * 255)}


class Colour:
    def __init__(self, name, r, g, b):
        self.name = name
        self.rgb = (r, g, b)
        self.channels = (channel(r), channel(g), channel(b))

    def matches(self, rgb):
        return all(v in allowed for v, allowed in zip(rgb, self.channels))


# The expected values, written down apart from model/palette.cpp on purpose: a test that
# read them from the program could not catch a wrong colour.
BACKGROUND = Colour("background grey 0.1", 0.1, 0.1, 0.1)
LIGHT_GREY = Colour("light grey caps", 0.9, 0.9, 0.9)
GREEN = Colour("green caps", 0.0, 0.9, 0.0)
AMBER = Colour("amber sides", 1.0, 0.72, 0.13)
RED = Colour("red side", 1.0, 0.0, 0.0)
PINK = Colour("pink side", 1.0, 0.5, 0.7)
YELLOW = Colour("yellow side", 1.0, 1.0, 0.0)
BLUE = Colour("blue side", 0.0, 0.0, 0.8)
DARK_GREY = Colour("dark grey cut faces", 0.3, 0.3, 0.3)

PALETTE_COLOURS = {
    1: [LIGHT_GREY, GREEN, AMBER],
    2: [LIGHT_GREY, GREEN, RED, PINK, YELLOW, BLUE, DARK_GREY],
}
ALL_COLOURS = [BACKGROUND, LIGHT_GREY, GREEN, AMBER, RED, PINK, YELLOW, BLUE, DARK_GREY]


def classify(picture, colours=ALL_COLOURS):
    """Pixel count per named colour, and the count of pixels of none of them."""
    counts = {c.name: 0 for c in colours}
    unknown = 0
    for key, n in picture.count_colours().items():
        rgb = (key >> 16, (key >> 8) & 255, key & 255)
        for colour in colours:
            if colour.matches(rgb):
                counts[colour.name] += n
                break
        else:
            unknown += n
    return counts, unknown


# --- console text -------------------------------------------------------------------------

# The date stamp line the programs print after the shapes: it follows the clock.
DATE_STAMP = re.compile(r"^\d{4}/\d{2}/\d{2} \([1-7]\) \d{2}:\d{2}:\d{2}$", re.M)


def unix_lines(text):
    """The one line-end rule: Windows writes CR LF where the others write LF; nothing else
    may differ."""
    return text.replace("\r\n", "\n")


def read_fixture(folder, name):
    """A committed expected text, byte for byte (ASCII, line ends as committed)."""
    path = os.path.join(folder, name)
    try:
        with open(path, encoding="ascii", newline="") as f:
            text = f.read()
    except OSError as error:
        fail("fixture %s: %s" % (path, error))
    if not text:
        fail("fixture %s is empty" % path)
    return text
