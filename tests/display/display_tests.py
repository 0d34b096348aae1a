#!/usr/bin/env python3
"""Tests of the real programs in a real window: real key presses through XTEST, real
screenshots, the real console output.

    display_tests.py CASE --program PATH --palette 1|2 [--xwindow-helper PATH]

Each case starts its own X server and program (korvex_tests.display.Session) and stops both.
Exit status 0 when the case passes, 1 with a message when it fails.
"""

import argparse
import math
import os
import re
import signal
import sys
import time

from korvex_tests import checks
from korvex_tests.display import STEP_TIMEOUT, DisplayTestError, Session, fail, load_stretch, wait_until
from korvex_tests.facts import BACKGROUND, Colour, DATE_STAMP, GREEN, LIGHT_GREY, classify, read_fixture
from korvex_tests.soak import SANITIZER_SLOPE_BOUND_KIB_PER_S, SLOPE_BOUND_KIB_PER_S
from korvex_tests.soak import judge as judge_soak

# --- expected console text ----------------------------------------------------------------

# The texts that the logic tests check too, from tests/fixtures (the folder is given by the
# build, --fixtures): the help text, the level lists and shapes of the starting position,
# and the dump of key o once the built-in script has ended. Loaded by load_fixtures().
HELP = START_LISTS = START_SHAPES = START_DUMP = SCRIPT_END_DUMP = None



def load_fixtures(folder):
    global HELP, START_LISTS, START_SHAPES, START_DUMP, SCRIPT_END_DUMP
    HELP = read_fixture(folder, "help_text.txt")
    # Wedge and kite alternating from slot 0 on both layers, the upper layer holding
    # blocks 0..7 and the bottom one 8..15; a square on each.
    START_LISTS = read_fixture(folder, "start_lists.txt")
    START_SHAPES = read_fixture(folder, "start_shapes.txt")
    START_DUMP = "\nDumpCubeInfo: \n\n" + START_LISTS + START_SHAPES + "\n"
    SCRIPT_END_DUMP = read_fixture(folder, "script_end_dump.txt")


# Any dump: heading, five list lines, up to three shape lines, empty line.
DUMP_PATTERN = re.compile(
    r"Keyboard: 'o'\n\nDumpCubeInfo: \n\n"
    r"(PrintNumLists: [^\n]*\n){5}(Recognize: \[[^\n]*\]\n){0,3}\n")

# --- pictures -----------------------------------------------------------------------------


def foreground(picture):
    return picture.mask(lambda r, g, b: not BACKGROUND.matches((r, g, b)))


def bounding_box(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def turn(point, centre, degrees):
    """A point turned counter-clockwise on the screen (image y grows downwards), rounded
    to the nearest pixel."""
    c = math.cos(math.radians(degrees))
    s = math.sin(math.radians(degrees))
    dx, dy = point[0] - centre[0], point[1] - centre[1]
    return round(centre[0] + dx * c + dy * s), round(centre[1] - dx * s + dy * c)


def covered(points, others, centre, degrees):
    """Share of points that land in others when turned by degrees."""
    return sum(1 for p in points if turn(p, centre, degrees) in others) / len(points)


# Two pictures of a still scene may differ in edge pixels: the model bobs by 0.001 units
# from frame to frame, about a seventh of a pixel, which flips up to a few hundred pixels
# along the outline. Any real motion (a 2-degree spin step, a layer turn) changes many
# thousands.
STILL_TOLERANCE = 1000
CHANGED = 5000

# --- helpers shared by the cases ---------------------------------------------------------


def press_and_wait_echo(session, key, start=0):
    """With messages on: presses key and waits for its echo; returns the offset past it."""
    session.keys(key)
    return session.wait_text("Keyboard: '%s'\n" % key, start)


def replay_script(session, start):
    """With messages on: keys i and v, the script again from the starting position. Waits
    for its first step; returns the offset where that step's output begins and the move
    count it reports."""
    start = press_and_wait_echo(session, "i", start)
    start = press_and_wait_echo(session, "v", start)
    first_step = re.compile(r"CommandCube: Count (\d+) 3 \n")
    head = session.wait_output("the first scripted step", lambda t: first_step.match(t, start))
    return start, int(head.group(1))


def require_helper(args):
    if not args.xwindow_helper:
        fail("the Xlib helper was not built: install the Debian package libx11-dev and "
             "configure again")


def start_position_still(session):
    """Script and spins stopped, cube reset, camera looking straight down the axis onto
    the upper layer; returns the still picture."""
    session.keys("s", "i", "c")
    return session.stable_picture(tolerance=STILL_TOLERANCE)


# --- the cases ----------------------------------------------------------------------------


def case_startup(args):
    """800 x 600 window, the help text first and once, then silence; Esc ends at once
    with status 0 and prints nothing."""
    with Session(args.program) as s:
        width, height, state = s.geometry()
        if (width, height, state) != (800, 600, "IsViewable"):
            fail("window is %dx%d %s, expected 800x600 IsViewable" % (width, height, state))
        # The first frame flushes the help text; the Y spin then changes the picture.
        def picture_changes():
            first = s.screenshot()
            wait_until("the picture to change (the spin)",
                       lambda: s.screenshot().differing_pixels(first) > CHANGED)
        text = checks.help_first_then_escape(s, HELP, meanwhile=picture_changes)
    if text != HELP:
        fail("with messages off the output must be the help text alone; after it came %r"
             % text[len(HELP):][:2000])
    print("window 800x600, help text once (%d bytes), Esc: status 0, no other output" % len(HELP))


def case_escape(args):
    """Esc in the middle of a running demo with messages on: exit 0 at once, nothing
    printed by the key itself."""
    with Session(args.program) as s:
        s.keys("j", "d")
        s.wait_text("Keyboard: 'd'\n")
        s.wait_output("a demo progress line",
                      lambda t: re.search(r"^DemoUpdate: Frame \d{5,} \( \d+ - \d{4} \) Seed 0$",
                                          t, re.M))
        end = press_and_wait_echo(s, "s")
        # Stopped: no more frame output. Whatever follows must come from Esc.
        s.keys("Escape")
        started = time.monotonic()
        status = s.wait_exit()
        took = time.monotonic() - started
        text = s.output()
    if status != 0:
        fail("exit status %d after Esc" % status)
    checks.assert_help_first_once(text, HELP)
    if len(text) != end:
        fail("output after the last echo: %r" % text[end:])
    print("Esc during the demo: status 0 after %.2f s, nothing printed" % took)


def case_colours(args):
    """Flat colours as the puzzle spins and the script turns it: the background and every
    colour of this program's palette, and no colour of the other palette."""
    with Session(args.program) as s:
        shots, best = checks.watch_palette_colours(s, args.palette, shots_at_least=10,
                                            corners_background=True)
    print("%d screenshots; largest pixel count per colour: %s" % (
        shots, ", ".join("%s %d" % kv for kv in best.items())))


def case_dump(args):
    """Key o with messages on: after s and i, the starting position's dump exactly; then,
    once the script replayed from there has ended, the dump the logic tests record for
    the script's end, byte for byte."""
    with Session(args.program) as s:
        s.keys("j")
        start = press_and_wait_echo(s, "s")
        press_and_wait_echo(s, "i", start)
        end = press_and_wait_echo(s, "o", start)
        s.wait_text(START_DUMP, end)
        at_start = s.output()[start - len("Keyboard: 's'\n"):end + len(START_DUMP)]

        replayed, count = replay_script(s, end + len(START_DUMP))
        end_line = "CommandCube: Count %d 0 \n" % (count + 60)
        s.wait_text(end_line, replayed, timeout=180)
        script_end = s.output().index(end_line, replayed) + len(end_line)
        dump_at = press_and_wait_echo(s, "o", script_end)
        s.wait_text(SCRIPT_END_DUMP, dump_at)
        s.keys("Escape")
        status = s.wait_exit()
        text = s.output()
    if status != 0:
        fail("exit status %d" % status)
    checks.assert_help_first_once(text, HELP)
    expected = "Keyboard: 's'\nKeyboard: 'i'\nKeyboard: 'o'\n" + START_DUMP
    if at_start != expected:
        fail("after s, i, o expected exactly\n%r\ngot\n%r" % (expected, at_start))
    got = text[dump_at:]
    if got != SCRIPT_END_DUMP:
        fail("after the script, key o printed\n%r\nexpected\n%r" % (got, SCRIPT_END_DUMP))
    print("dumps of the starting position and after the script match (%d and %d bytes)"
          % (len(START_DUMP), len(SCRIPT_END_DUMP)))


def case_replay(args):
    """Key v after i replays the script from its first entry: the first step reads and
    reports the starting position and revolves; the whole script issues 60 moves."""
    with Session(args.program) as s:
        s.keys("j")
        stop = press_and_wait_echo(s, "s")
        before = s.output()[:stop]
        seen = re.findall(r"^Action: (\d+) : ", before, re.M)
        start, count = replay_script(s, stop)
        if seen and count != int(seen[-1]):
            fail("replay starts at count %d, but the last move announced was %s"
                 % (count, seen[-1]))
        if not 0 <= count <= 60:
            fail("count %d before the replay: the start-up script issues at most 60" % count)
        first_step_end = "Action: %d : Revolve \n" % (count + 1)
        s.wait_text(first_step_end, start)
        # The script's end: entry 60, the 0, reports the layers and issues nothing.
        s.wait_text("CommandCube: Count %d 0 \n" % (count + 60), start, timeout=180)
        s.keys("Escape")
        status = s.wait_exit()
        text = s.output()
    if status != 0:
        fail("exit status %d" % status)
    lines = text[start:].splitlines(keepends=True)
    expected = [
        "CommandCube: Count %d 3 \n" % count,
        *START_LISTS.splitlines(keepends=True),
        *START_SHAPES.splitlines(keepends=True),
        None,  # the date-and-time stamp
        "Command: Count %d\n" % count,
        "Action: %d : Revolve \n" % (count + 1),
        # The next entry, code 4, once the revolve has come to rest.
        "CommandCube: Count %d 4 \n" % (count + 1),
    ]
    for i, want in enumerate(expected):
        got = lines[i] if i < len(lines) else "<end of output>"
        if want is None:
            if not DATE_STAMP.match(got.rstrip("\n")) or not got.endswith("\n"):
                fail("line %d of the replay: expected a date-and-time stamp, got %r" % (i, got))
        elif got != want:
            fail("line %d of the replay: expected %r, got %r" % (i, want, got))
    moves = re.findall(r"^Action: (\d+) : ", text[start:], re.M)
    if [int(n) for n in moves] != list(range(count + 1, count + 61)):
        fail("the replay announced moves %r, expected %d to %d" % (moves, count + 1, count + 60))
    print("replay from count %d: first step exact, 60 moves announced in order" % count)


def case_camera(args):
    """Key c stops the spin and looks straight down onto the upper layer; key 1 then turns
    the upper layer's outline counter-clockwise by 30 degrees and the picture settles."""
    with Session(args.program) as s:
        s.keys("s", "i", "y")  # the starting position, spinning about Y again
        first = s.screenshot()
        wait_until("the spin after y",
                   lambda: s.screenshot().differing_pixels(first) > CHANGED)
        s.keys("c")
        top = s.stable_picture(tolerance=STILL_TOLERANCE)
        counts, _ = classify(top)
        fg = foreground(top)
        grey_share = counts[LIGHT_GREY.name] / len(fg)
        if grey_share < 0.9:
            fail("top view: light grey is only %.1f%% of the puzzle (%r)" % (100 * grey_share,
                                                                            counts))
        if counts[GREEN.name]:
            fail("top view shows %d green pixels: the bottom must be hidden" % counts[GREEN.name])
        grey_before = top.mask(lambda r, g, b: LIGHT_GREY.matches((r, g, b)))
        x0, y0, x1, y1 = bounding_box(grey_before)
        # Four-fold symmetry about the axis: the centre of the picture of the caps.
        centre = (sum(p[0] for p in grey_before) / len(grey_before),
                  sum(p[1] for p in grey_before) / len(grey_before))

        s.keys("1")
        wait_until("the picture to change after key 1",
                   lambda: s.screenshot().differing_pixels(top) > CHANGED)
        turned = s.stable_picture(tolerance=STILL_TOLERANCE)
        grey_after = turned.mask(lambda r, g, b: LIGHT_GREY.matches((r, g, b)))
    # The caps turned by 30 degrees must lie on caps of the new picture, and the new
    # picture's caps turned back on the old ones. The second share is lower: a turned
    # upper layer uncovers corners of the bottom layer, whose upper faces are grey too.
    scores = {angle: (covered(grey_before, grey_after, centre, angle),
                      covered(grey_after, grey_before, centre, -angle))
              for angle in (-30, 0, 30)}
    print("top view: puzzle %dx%d px centred at (%.1f, %.1f), light grey %.1f%% of it"
          % (x1 - x0 + 1, y1 - y0 + 1, centre[0], centre[1], 100 * grey_share))
    for angle, (forward, back) in sorted(scores.items()):
        print("  caps turned by %+d degrees: %.3f on the new caps, %.3f of them turned back"
              % (angle, forward, back))
    forward, back = scores[30]
    if forward < 0.98 or back < 0.9:
        fail("after key 1 the caps are not the first outline turned 30 degrees "
             "counter-clockwise: %r" % scores)
    for angle in (-30, 0):
        if min(scores[angle]) > 0.9:
            fail("the picture after key 1 fits the caps turned by %d degrees too: %r"
                 % (angle, scores))


def case_resize(args):
    """Resizing: the vertical field of view is fixed, so the puzzle keeps its size in
    pixels in a narrower window; a window of one pixel shows the middle line of the view;
    the X server refuses a size of zero; back at 800 x 600 the picture is what it was."""
    require_helper(args)
    with Session(args.program) as s:
        wide = start_position_still(s)
        wide_fg = foreground(wide)
        wide_box = bounding_box(wide_fg)

        def resize_to(width, height):
            s.resize(width, height)
            wait_until("window size %dx%d" % (width, height),
                       lambda: s.geometry()[:2] == (width, height))
            picture = s.stable_picture(tolerance=STILL_TOLERANCE)
            if (picture.width, picture.height) != (width, height):
                fail("screenshot is %dx%d in a %dx%d window"
                     % (picture.width, picture.height, width, height))
            return picture

        narrow = resize_to(400, 600)
        narrow_box = bounding_box(foreground(narrow))

        # A zero size never reaches the program: the X protocol forbids it.
        refusals = []
        for width, height in ((0, 600), (400, 0)):
            result = s.x([args.xwindow_helper, "resize", s.window, str(width), str(height)],
                         check=False)
            if result.returncode != 3:
                fail("resize to %dx%d: helper status %d, expected a refusal (%s)"
                     % (width, height, result.returncode, result.stdout.strip()))
            refusals.append("%dx%d %s" % (width, height, result.stdout.strip()))
            s.assert_running()

        # One pixel wide: the projection squeezes the whole view into the column through
        # the middle, which the 800-wide picture has at x = 399 and 400.
        column = resize_to(1, 600)
        column_rows = {y for x, y in foreground(column)}
        # One pixel high: the 40-degree field fills the one row and the width spreads the
        # view across nearly 180 degrees, so the puzzle shrinks below a pixel. What is left
        # is the cleared background: the frame was drawn at that size.
        row = resize_to(400, 1)
        row_bg = sum(1 for rgb in row.pixels() if BACKGROUND.matches(rgb))

        back = resize_to(800, 600)
        differing = back.differing_pixels(wide)
        # Still drawing and taking keys after all that.
        s.keys("1")
        wait_until("the picture to change after key 1",
                   lambda: s.screenshot().differing_pixels(back) > CHANGED)
        s.keys("Escape")
        status = s.wait_exit()

    def size(box):
        return box[2] - box[0] + 1, box[3] - box[1] + 1

    (ww, wh), (nw, nh) = size(wide_box), size(narrow_box)
    middle_rows = [{y for x, y in wide_fg if x == column_x} for column_x in (399, 400)]
    print("puzzle %dx%d px in 800x600, %dx%d px in 400x600; %s" % (
        ww, wh, nw, nh, "; ".join(refusals)))
    print("1x600: %d puzzle rows (the 800-wide middle columns: %d, %d); 400x1: %d of 400 "
          "pixels background; back at 800x600: %d pixels differ"
          % (len(column_rows), len(middle_rows[0]), len(middle_rows[1]), row_bg, differing))
    if abs(nh - wh) > 2 or abs(nw - ww) > 2:
        fail("the puzzle changed size with the window width: %dx%d -> %dx%d" % (ww, wh, nw, nh))
    centre_x = (narrow_box[0] + narrow_box[2]) / 2
    if abs(centre_x - 199.5) > 3:
        fail("in the 400-wide window the puzzle is centred at x = %.1f" % centre_x)
    if min(len(column_rows ^ rows) for rows in middle_rows) > 4:
        fail("the 1-pixel-wide window does not show the middle column of the view")
    if row_bg != 400:
        fail("the 1-pixel-high window is background in only %d of 400 pixels" % row_bg)
    if differing > STILL_TOLERANCE:
        fail("back at 800x600 the picture differs from before in %d pixels" % differing)
    if status != 0:
        fail("exit status %d" % status)


def case_close(args):
    """The window system closes the window (WM_DELETE_WINDOW): the program ends with
    status 0 and everything it printed has reached the pipe."""
    require_helper(args)
    with Session(args.program) as s:
        s.keys("j")
        start = press_and_wait_echo(s, "s")
        # No waiting for the output of these keys: it must be complete when the program
        # has gone, however it went.
        s.keys("i", "o")
        s.x([args.xwindow_helper, "close", s.window])
        status = s.wait_exit()
        text = s.output()
    if status != 0:
        fail("exit status %d after WM_DELETE_WINDOW" % status)
    expected = "Keyboard: 'i'\nKeyboard: 'o'\n" + START_DUMP
    if text[start:] != expected:
        fail("output after the window was closed: expected\n%r\ngot\n%r"
             % (expected, text[start:]))
    print("closed by WM_DELETE_WINDOW: status 0, dump complete")


def case_closed_streams(args):
    """Started with standard input, output or error closed, or all three: the program
    still draws and takes keys, and Esc ends it with status 0. Whatever stream is open
    still gets its text: the help on standard output, nothing on standard error."""
    results = []
    for closed in ((1,), (0,), (2,), (0, 1, 2)):
        with Session(args.program, closed_fds=closed) as s:
            first = s.screenshot()
            wait_until("the picture to change (the spin) with fds %r closed" % (closed,),
                       lambda: s.screenshot().differing_pixels(first) > CHANGED)
            if 1 not in closed:
                s.wait_text(HELP)
            # Key 1 turns the upper layer: the keys reach the program over its X connection.
            s.keys("s", "c")
            still = s.stable_picture(tolerance=STILL_TOLERANCE)
            s.keys("1")
            wait_until("the picture to change after key 1 with fds %r closed" % (closed,),
                       lambda: s.screenshot().differing_pixels(still) > CHANGED)
            s.keys("Escape")
            status = s.wait_exit()
            out, err = s.output(), s.err.text()
        if status != 0:
            fail("fds %r closed: exit status %d after Esc" % (closed, status))
        if 1 not in closed and out != HELP:
            fail("fds %r closed: standard output is %r, not the help text alone"
                 % (closed, out[:300]))
        if 2 not in closed and err != "":
            fail("fds %r closed: standard error says %r" % (closed, err[:300]))
        results.append("%s closed: status 0" % "+".join(str(fd) for fd in closed))
    print("; ".join(results))


def case_huge_window(args):
    """A window larger than the GL can present: asked for on the command line and then by
    the window system, it is brought down to what the GL can show; the program keeps
    drawing and taking keys, and Esc ends it with status 0."""
    require_helper(args)
    with Session(args.program, args=["-geometry", "32767x32767"]) as s:
        started = s.geometry()
        s.wait_text(HELP)
        s.resize(32767, 32767)
        wait_until("the window brought within the 1024x768 screen",
                   lambda: s.geometry()[0] <= 1024 and s.geometry()[1] <= 768)
        s.assert_running()
        fitted = s.geometry()
        picture = s.screenshot()
        if (picture.width, picture.height) != fitted[:2]:
            fail("screenshot %dx%d of a %dx%d window"
                 % (picture.width, picture.height, fitted[0], fitted[1]))
        wait_until("the picture to change (the spin) in the fitted window",
                   lambda: s.screenshot().differing_pixels(picture) > CHANGED)
        counts, unknown = classify(s.screenshot())
        if counts[BACKGROUND.name] == 0 or unknown:
            fail("the fitted window shows %d background and %d unknown pixels"
                 % (counts[BACKGROUND.name], unknown))
        s.keys("Escape")
        status = s.wait_exit()
    if status != 0:
        fail("exit status %d after Esc" % status)
    print("-geometry 32767x32767: window %dx%d; resized to 32767x32767: %dx%d %s; Esc: "
          "status 0" % (started[0], started[1], fitted[0], fitted[1], fitted[2]))


# The soak: two minutes of the demo, the resident size sampled every second after a
# warm-up. The verdict (korvex_tests.soak) tells a leak, a steady rise, from one lasting
# allocation, a step.
SOAK_WARM_UP, SOAK_RUN, SOAK_INTERVAL = 20.0, 100.0, 1.0
# A progress line comes every 60 demo frames; none for this long means frames stopped. On
# a machine that runs more than its cores, 60 frames take longer: the limit is lengthened
# by the load, as every other wait is, so that a slow machine is not taken for a hang.
SOAK_STALL = 5.0
# What the soak's own tests plant (tests/display/planted_memory.cpp): one step of 4 MiB,
# taken half-way through the samples, and a leak of --planted-leak KiB a second (the
# build's choice: 16, twice the release build's bound on the trend; 48 in the sanitizer
# build, whose bound is 20).
PLANTED_STEP_KIB = 4096


def run_soak(args, env_extra=None, halfway=None):
    """Runs the demo, samples it and returns (verdict, exit status). halfway(session) is
    called once, half-way through the samples."""
    progress = re.compile(r"^DemoUpdate: Frame (\d+) \( (\d+) - (\d{4}) \) Seed 0$", re.M)
    with Session(args.program, env_extra=env_extra) as s:
        s.keys("j", "d")
        s.wait_output("the first demo progress line", progress.search)
        began = time.monotonic()
        # Warm-up: every phase of the demo once (each spin and speed combination draws
        # through paths of its own in the GL library, whose first use costs pages), and
        # at least SOAK_WARM_UP seconds.
        s.wait_output("a whole demo cycle", lambda t: "DemoUpdate Case 8400 \n" in t,
                      timeout=240)
        time.sleep(max(0.0, SOAK_WARM_UP - (time.monotonic() - began)))
        warm_up = time.monotonic() - began
        samples = []  # (time, VmRSS KiB, progress lines, last FrameCount, DemoCycle)
        began = time.monotonic()
        while True:
            s.assert_running()
            text = s.output()
            lines = progress.findall(text)
            samples.append((time.monotonic(), s.vm_rss_kib(), len(lines), int(lines[-1][0]),
                            int(lines[-1][1])))
            stall = SOAK_STALL * load_stretch()
            earlier = [sample for sample in samples if sample[0] <= samples[-1][0] - stall]
            if earlier and earlier[-1][2] == samples[-1][2]:
                fail("no demo progress line in %.1f s (the limit at this load is %.0f s): "
                     "frames stopped at FrameCount %d"
                     % (samples[-1][0] - earlier[-1][0], stall, samples[-1][3]))
            if halfway is not None and samples[-1][0] - began >= SOAK_RUN / 2:
                halfway(s)
                halfway = None
            if samples[-1][0] - began >= SOAK_RUN:
                break
            time.sleep(max(0.0, began + len(samples) * SOAK_INTERVAL - time.monotonic()))
        s.keys("Escape")
        status = s.wait_exit()
    times = [sample[0] for sample in samples]
    rss = [sample[1] for sample in samples]
    elapsed = times[-1] - times[0]
    frames = samples[-1][3] - samples[0][3]
    verdict = judge_soak(times, rss, SANITIZER_SLOPE_BOUND_KIB_PER_S if args.sanitizers
                         else SLOPE_BOUND_KIB_PER_S)
    print("soak: %d samples over %.0f s after %.0f s warm-up; VmRSS first %d KiB, min %d, "
          "max %d, last %d" % (len(samples), elapsed, warm_up, rss[0], min(rss), max(rss),
                               rss[-1]))
    print("soak: %s" % verdict.describe(times))
    print("VmRSS KiB every %.0f s: %s" % (SOAK_INTERVAL, " ".join(str(kib) for kib in rss)))
    print("frame rate: %d frames in %.1f s = %.0f frames/s (%d demo cycles)"
          % (frames, elapsed, frames / elapsed, samples[-1][4] - samples[0][4]))
    return verdict, status


def case_soak(args):
    """The demo for about two minutes: memory has no trend (lasting allocations, steps,
    are allowed) and frames keep coming. Memory is sampled after a warm-up, so what is
    measured is growth, not first use."""
    verdict, status = run_soak(args)
    if verdict.leak:
        fail("VmRSS during the demo: %s" % "; ".join(verdict.reasons))
    if status != 0:
        fail("exit status %d" % status)


def planted(args, **settings):
    """The environment that loads the planted memory into the program."""
    if not args.planted_memory:
        fail("this case needs --planted-memory (tests/display/planted_memory.cpp)")
    env = {"LD_PRELOAD": args.planted_memory}
    env.update({name: str(value) for name, value in settings.items()})
    # The sanitizers' runtime wants to come first among the libraries; the planted
    # library comes before it and calls nothing it checks.
    env["ASAN_OPTIONS"] = ":".join(
        option for option in (os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0")
        if option)
    return env


def case_soak_planted_leak(args):
    """The soak fails a leak: the program with a planted leak (16 KiB a second in the
    release build, 48 in the sanitizer build), taken a little every frame, is judged a
    leak."""
    verdict, status = run_soak(args, planted(args, KORVEX_PLANTED_LEAK_KIB_PER_S=
                                              args.planted_leak))
    if not verdict.leak:
        fail("a planted leak of %d KiB/s was not judged a leak" % args.planted_leak)
    print("judged a leak, as planted: %s" % "; ".join(verdict.reasons))
    if status != 0:
        fail("exit status %d" % status)


def case_soak_planted_step(args):
    """The soak passes one lasting allocation: a planted step of 4 MiB half-way through
    the samples is found as a step and judged no leak."""
    verdict, status = run_soak(args, planted(args, KORVEX_PLANTED_STEP_KIB=PLANTED_STEP_KIB),
                               halfway=lambda s: s.proc.send_signal(signal.SIGUSR1))
    if verdict.leak:
        fail("a single planted step of %d KiB was judged a leak: %s"
             % (PLANTED_STEP_KIB, "; ".join(verdict.reasons)))
    # Without the step in the series this case would prove nothing.
    if verdict.largest_step_kib() < 0.75 * PLANTED_STEP_KIB:
        fail("the planted step of %d KiB is not in the series" % PLANTED_STEP_KIB)
    if status != 0:
        fail("exit status %d" % status)


BLACK = Colour("black mark", 0.0, 0.0, 0.0)

# Seen from above (all camera angles 0, looking down onto the upper layer): key 1 turns the
# upper layer anticlockwise, key 2 clockwise, 30 degrees each. Signed angles on the screen,
# anticlockwise positive.
UPPER_TURNS = [("1", +30), ("2", -30), ("2", -30), ("1", +30)]


def centroid(points):
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))


def screen_angle(point, centre):
    """Bearing of point about centre in degrees, anticlockwise on the screen (image y grows
    downwards, so it is negated)."""
    return math.degrees(math.atan2(centre[1] - point[1], point[0] - centre[0]))


def black_mark(picture, what):
    points = picture.mask(lambda r, g, b: BLACK.matches((r, g, b)))
    if len(points) < 200:
        fail("%s: only %d black pixels, the marked block is not in sight" % (what, len(points)))
    return points


# Seen from below the same turns go the other way: key 4 turns the bottom layer anticlockwise
# seen from above, so clockwise on a screen that looks up at it; key 5 the other way.
BOTTOM_TURNS = [("4", -30), ("5", +30), ("5", +30), ("4", -30)]


def measure_turns(session, turns, centre, what):
    """Presses each key of turns, waits for the move to end and measures the black mark's
    move about centre on the screen; returns (key, expected, degrees, from, to) for each."""
    before = session.stable_picture(tolerance=STILL_TOLERANCE)
    mark = centroid(black_mark(before, what))
    measured = []
    for key, expected in turns:
        session.keys(key)
        wait_until("the picture to change after key %s" % key,
                   lambda: session.screenshot().differing_pixels(before) > CHANGED)
        after = session.stable_picture(tolerance=STILL_TOLERANCE)
        moved = centroid(black_mark(after, "%s, after key %s" % (what, key)))
        angle = (screen_angle(moved, centre) - screen_angle(mark, centre) + 180) % 360 - 180
        measured.append((key, expected, angle, mark, moved))
        before, mark = after, moved
    return measured


# The spin advances by frames, not by seconds: under the sanitizers on a loaded machine a
# half turn of the camera can take far longer than any fixed wait. So a wait on the spin
# fails only when the picture stops changing (the program is stuck or the spin is off), or
# after SPIN_LIMIT seconds in all, well within the test's own time-out.
SPIN_LIMIT = 150.0


def wait_while_moving(what, session, condition):
    """Polls screenshots until condition(picture) holds while each one differs from the one
    before; fails when the picture stands still for STEP_TIMEOUT seconds, or after
    SPIN_LIMIT seconds."""
    start = time.monotonic()
    last = session.screenshot()
    last_change = start
    while not condition(last):
        now = time.monotonic()
        if now - last_change >= STEP_TIMEOUT:
            fail("the picture stood still for %.0f s waiting for %s" % (STEP_TIMEOUT, what))
        if now - start >= SPIN_LIMIT:
            fail("timed out after %.0f s waiting for %s" % (SPIN_LIMIT, what))
        picture = session.screenshot()
        if picture.differing_pixels(last) > 0:
            last_change = time.monotonic()
        last = picture
    return last


def look_from_below(session):
    """Spins the camera about X until it looks up at the bottom layer: a coarse spin until
    green caps are in sight, then short nudges of the spin (x twice), reversing it (X) when
    a nudge loses green, until the green caps fill nearly all of the picture and no light
    grey cap is in sight. Returns the still picture and its share of green."""
    session.keys("x")
    # The spin goes on while a picture is taken and read, so each look lands at a chance
    # point of the turn, and the bottom is in sight for a small part of it. Reading every
    # pixel in Python took seconds on a loaded machine, so few looks were made; a sparse
    # grid of pixels tells a share above one half as well and is read many times as fast.
    wait_while_moving("the bottom caps in sight", session,
                      lambda picture: green_share(picture, every=4) > 0.5)
    session.keys("x")
    time.sleep(0.2)
    share = green_share(session.screenshot())
    for _ in range(150):
        if share > 0.9:
            picture = session.stable_picture(tolerance=STILL_TOLERANCE)
            counts, _ = classify(picture)
            share = green_share(picture)
            if share > 0.9 and counts[LIGHT_GREY.name] == 0:
                return picture, share
        session.keys("x", "x")
        time.sleep(0.2)
        nudged = green_share(session.screenshot())
        if nudged < share:
            session.keys("X")
        share = nudged
    fail("could not stop the X spin looking up at the bottom layer: green share %.2f" % share)


def green_share(picture, every=1):
    """Share of green among the foreground pixels, read on a grid of every `every`-th
    pixel across and down."""
    greens = others = 0
    for y in range(0, picture.height, every):
        for x in range(0, picture.width, every):
            colour = picture.pixel(x, y)
            if BACKGROUND.matches(colour):
                continue
            if GREEN.matches(colour):
                greens += 1
            else:
                others += 1
    return greens / max(1, greens + others)


def case_turn_directions(args):
    """From above, a marked block of the upper layer goes round the puzzle's centre by 30
    degrees anticlockwise on key 1 and clockwise on key 2; from below, a marked block of
    the bottom layer goes clockwise on key 4 and anticlockwise on key 5. Measured on the
    black mark's centroid in the pictures before and after each move."""
    with Session(args.program) as s:
        top = start_position_still(s)
        top_centre = centroid(foreground(top))
        s.keys("u")  # the first block of the walk: a wedge of the upper layer
        upper = measure_turns(s, UPPER_TURNS, top_centre, "upper mark")
        # Eight more steps of the walk: block 8, a wedge of the bottom layer.
        s.keys(*["u"] * 8)
        below, share = look_from_below(s)
        bottom_centre = centroid(foreground(below))
        bottom = measure_turns(s, BOTTOM_TURNS, bottom_centre, "bottom mark")
    results = [("from above", top_centre, upper), ("from below (green %.2f of the picture)"
                                                   % share, bottom_centre, bottom)]
    for view, centre, measured in results:
        print("%s, centre (%.1f, %.1f)" % (view, *centre))
        for key, expected, angle, start, end in measured:
            print("  key %s: mark (%.1f, %.1f) -> (%.1f, %.1f), %+.1f degrees (expected %+d)"
                  % (key, *start, *end, angle, expected))
    for view, _, measured in results:
        for key, expected, angle, _, _ in measured:
            if angle * expected <= 0 or not 20 <= abs(angle) <= 40:
                fail("key %s moved the mark by %+.1f degrees on the screen, seen %s; expected "
                     "about %+d (%s)" % (key, angle, view.split(" (")[0], expected,
                     "anticlockwise" if expected > 0 else "clockwise"))


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--program", required=True)
    parser.add_argument("--palette", type=int, choices=(1, 2), required=True)
    parser.add_argument("--xwindow-helper", default="")
    parser.add_argument("--planted-memory", default="",
                        help="the preload library of the soak's own tests")
    parser.add_argument("--planted-leak", type=int, default=16,
                        help="KiB a second that the planted leak takes")
    parser.add_argument("--sanitizers", action="store_true",
                        help="the program is the sanitizer build: the soak's bound is its own")
    parser.add_argument("--fixtures", required=True, help="the tests/fixtures folder")
    args = parser.parse_args()
    try:
        load_fixtures(args.fixtures)
        CASES[args.case](args)
    except DisplayTestError as error:
        print("FAIL %s (%s): %s" % (args.case, args.program, error))
        return 1
    print("PASS %s (%s)" % (args.case, args.program))
    return 0


if __name__ == "__main__":
    sys.exit(main())
