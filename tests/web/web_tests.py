#!/usr/bin/env python3
"""Tests of the browser build in a real headless Chromium, against the output recorded from
the native programs (tests/fixtures/page_keys_*.txt) and, with --native, the native programs
themselves in a real window under Xvfb.

    web_tests.py --site build-web [--native DIR] [--program NAME] [--case NAME]
                 [--pictures FOLDER]
    web_tests.py --record --native DIR    records the fixtures again from the native programs

Serves the site folder on 127.0.0.1 for the run and stops the server at the end. Every case
runs for both programs unless --program names one. Prints one line per case and closes with
"N passed, N failed"; the exit status is 0 only when every case passed.
"""

import argparse
import difflib
import os
import re
import sys
import time
import traceback

from korvex_tests import checks, facts
from korvex_tests.browser import Browser, PageSession
from korvex_tests.display import DisplayTestError, Session, fail, wait_until
from korvex_tests.site import serve_folder

import algokeys_cases  # the algorithm box and the player's own keys
import notation_cases  # the notation, against the table korvex-solve is held to
import page_cases  # the page around the program, beside this file
import practice_cases  # the practice panel
import solver_cases  # the solver's Hint and Solve in the page
import swipe_cases  # turning the puzzle by a swipe on it

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
PROGRAMS = [entry["name"] for entry in facts.programs()]
HELP = facts.read_fixture(FIXTURES, "help_text.txt")

# --- the key sequence at rest, played alike on both builds ------------------------------------

# The script's last step: the terminator read with all 60 moves issued.
SCRIPT_END = "CommandCube: Count 60 0 \n"
# The script steps that messages must show at least: j comes early in the script.
SCRIPT_STEPS_SEEN = 20
# Seed 0 and ten auto steps: twenty numbers drawn.
AUTO_STEPS_SEEN = "Action: Randome Seed 0 Count 20\n"

# (key, what to wait for after it). Each move key waits for its move to end, so that the
# next key finds the cube at rest and no key is dropped on one build but not the other.
AT_REST_KEYS = [
    ("b", "Keyboard: 'b'\n"),          # back to the slowest speed for the traces
    ("s", "Keyboard: 's'\n"),          # script, auto, demo and spins off
    ("i", "Keyboard: 'i'\n"),          # the starting position
    ("p", "Keyboard: 'p'\n"),          # traces on
    ("1", "Rotate End"),
    ("3", "Revolve End"),              # the cut is free: the right half revolves
    ("2", "Rotate End"),
    ("3", "Revolve End"),
    ("4", "Rotate End"),
    ("3", "CanRevolveCube : Number of Cube = 7 ( 8 Expected )\n"),  # refused
    ("5", "Rotate End"),
    ("o", "DumpCubeInfo: \n"),
    ("u", "MarkCubeBlock 0|"),
    ("l", "Seed Changed: Seed = 0\n"),
]


# The script's length is counted in frames, not seconds: on a loaded machine the page's
# frames came so slowly that it took more than two minutes. So the wait lasts as long as
# the script keeps stepping, up to 300 s.
SCRIPT_STALL = 60.0
SCRIPT_LIMIT = 300.0


def wait_script_end(output):
    began = time.monotonic()
    steps, stepped_at = -1, began
    while True:
        text = output()
        if SCRIPT_END in text:
            return
        now = time.monotonic()
        if text.count("CommandCube: Count ") != steps:
            steps, stepped_at = text.count("CommandCube: Count "), now
        elif now - stepped_at > SCRIPT_STALL:
            fail("no step of the script in %.0f s (%d steps seen), waiting for %r"
                 % (SCRIPT_STALL, steps, SCRIPT_END))
        if now - began > SCRIPT_LIMIT:
            fail("the script did not end within %.0f s (%d steps seen)" % (SCRIPT_LIMIT, steps))
        time.sleep(0.2)


def play_sequence(press, wait_text, output, quiet):
    """Plays the sequence through press(key) and wait_text(needle, start); returns the
    output once the cube has come to rest after the final s.

    The start-up script runs to its end before s stops it: the moves it issued number the
    later "Action" lines, so a stop in mid-script would number them by the frame rate.
    Messages go on during the script so that its end can be seen."""
    wait_text(HELP, 0, 60)
    press("n")  # the middle speed: the start-up script ends sooner, and prints the same
    press("j")  # messages on, from somewhere in the script on
    wait_script_end(output)
    for key, marker in AT_REST_KEYS:
        start = len(output())
        press(key)
        wait_text(marker, start, 30)
    start = len(output())
    press("a")
    wait_text(AUTO_STEPS_SEEN, start, 120)
    press("s")
    wait_text("Keyboard: 's'\n", start, 30)
    quiet()
    return output()


# --- comparing the two transcripts ----------------------------------------------------------

F_COUNTER = re.compile(r"\(F +-?\d+\)")


def mask(text):
    """Frame counters and date stamps differ by build and by clock: masked."""
    return facts.DATE_STAMP.sub("<date and time>", F_COUNTER.sub("(F #)", text))


def show_difference(a, b, a_name, b_name, limit=30):
    lines = list(difflib.unified_diff(a.splitlines(True), b.splitlines(True), a_name, b_name,
                                      n=2))
    return "".join(lines[:limit]) + ("...\n" if len(lines) > limit else "")


def compare_transcripts(native, web):
    """The same text, but for what depends on when a key lands in the frame sequence.

    The key j lands somewhere in the start-up script, so each build shows the script's
    messages from another step on: up to the script's end, one text must end the other.
    The final s lands somewhere in the random play: without its echo, one text must begin
    the other (each stops after the move under way when s came). Everything between, from
    the script's end to the start of the random play, must be equal."""
    native, web = mask(native), mask(web)
    for name, text in (("native", native), ("web", web)):
        if not text.startswith(HELP):
            fail("the %s output does not begin with the help text" % name)
        if text.count(SCRIPT_END) != 1:
            fail("the %s output holds %d script ends" % (name, text.count(SCRIPT_END)))
    native_head, native_tail = native[len(HELP):].split(SCRIPT_END)
    web_head, web_tail = web[len(HELP):].split(SCRIPT_END)
    shorter, longer = sorted((native_head, web_head), key=len)
    if not shorter.startswith("CommandCube: Count ") or not longer.endswith(shorter):
        fail("the script's messages differ:\n" + show_difference(native_head, web_head,
                                                                 "native", "web"))
    # Both must show a good part of the script with what its steps print, not only the
    # step counter: j comes right after the help text, early in the script.
    steps = len(re.findall(r"^CommandCube: Count ", shorter, re.M))
    others = len(re.findall(r"^(?!CommandCube: Count )", shorter, re.M))
    if steps < SCRIPT_STEPS_SEEN or others < steps:
        fail("the script's messages hold only %d steps and %d other lines" % (steps, others))
    auto_echo = "Keyboard: 'a'\n"
    native_rest, native_auto = native_tail.split(auto_echo, 1)
    web_rest, web_auto = web_tail.split(auto_echo, 1)
    if native_rest != web_rest:
        fail("the keys at rest give other output:\n" + show_difference(native_rest, web_rest,
                                                                        "native", "web"))
    stop_echo = "Keyboard: 's'\n"
    native_auto = native_auto.replace(stop_echo, "", 1)
    web_auto = web_auto.replace(stop_echo, "", 1)
    shorter, longer = sorted((native_auto, web_auto), key=len)
    if AUTO_STEPS_SEEN not in shorter or not longer.startswith(shorter):
        fail("the random play differs:\n" + show_difference(native_auto, web_auto, "native",
                                                            "web"))
    return len(native_rest), len(shorter)


# --- the cases ----------------------------------------------------------------------------


class Context:
    def __init__(self, args, browser, address):
        self.args = args
        self.browser = browser
        self.address = address

    def page(self, program):
        return PageSession(self.browser, self.address, program)

    def native_program(self, program):
        return os.path.join(self.args.native, program)


def case_help(ctx, program):
    """The help text is the first output, exactly once, byte for byte; the canvas has the
    keyboard focus."""
    page = ctx.page(program)
    page.wait_text(HELP, 0, 60)
    # A few more frames: the script runs, messages are off, nothing else may appear.
    steps = page.frame_steps()
    wait_until("30 more frame steps", lambda: page.frame_steps() >= steps + 30)
    text = page.output()
    if text != HELP:
        fail("expected exactly the help text, got %d bytes:\n%s"
             % (len(text), show_difference(HELP, text, "help", "page")))
    if page.active_element_id() != "canvas":
        fail("the focus is on %r, not the canvas" % page.active_element_id())
    # Everything the page loaded came from the folder it was served from.
    loaded = page.js("return performance.getEntriesByType('resource').map(e => e.name)")
    foreign = [url for url in loaded if not url.startswith(ctx.address)]
    if foreign:
        fail("the page loaded from elsewhere: %r" % foreign)
    return "%d bytes, canvas focused, %d files all from the site" % (len(HELP), len(loaded))


def native_transcript(program_path):
    """The key sequence played on a native program in a window: what the fixture holds."""
    with Session(program_path) as s:
        def native_quiet():
            # At rest and with the script and auto mode off nothing more is printed.
            last = [s.output()]

            def still():
                time.sleep(1.0)
                now = s.output()
                same = now == last[0]
                last[0] = now
                return same
            wait_until("the native program's output to stop", still, timeout=30, interval=0)

        return play_sequence(s.keys, s.wait_text, s.output, native_quiet)


def transcript_fixture(program):
    return "page_keys_%s.txt" % program


def case_transcript(ctx, program):
    """The key sequence gives the output recorded from the native program (the committed
    fixture), and, with --native, what the native program prints now."""
    page = ctx.page(program)

    def page_quiet():
        steps = page.frame_steps()
        wait_until("the page's frames to go on", lambda: page.frame_steps() >= steps + 200,
                   timeout=60)

    web = play_sequence(page.keys, page.wait_text, page.output, page_quiet)
    # The fixture holds what follows the help text, which help_text.txt holds once.
    recorded = HELP + facts.read_fixture(FIXTURES, transcript_fixture(program))
    if ctx.args.pictures:  # kept for a look when the comparison fails
        with open(os.path.join(ctx.args.pictures, "web-%s.txt" % program), "w",
                  encoding="latin-1", newline="") as f:
            f.write(web)
    at_rest, auto = compare_transcripts(recorded, web)
    detail = "recorded and web agree: %d bytes at rest, %d bytes of random play" % (at_rest, auto)
    if ctx.args.native:
        native = native_transcript(ctx.native_program(program))
        at_rest, auto = compare_transcripts(native, web)
        detail += "; native now: %d and %d bytes" % (at_rest, auto)
    return detail


def case_colours(ctx, program):
    """Screenshots of the spinning, turning puzzle show the background and every colour of
    the program's palette, and nothing else."""
    page = ctx.page(program)
    colours = [facts.BACKGROUND] + facts.PALETTE_COLOURS[facts.program(program)["palette"]]
    best = {colour.name: 0 for colour in colours}
    shots = [0]

    def all_seen():
        picture = page.canvas_picture()
        shots[0] += 1
        if (picture.width, picture.height) != (800, 600):
            fail("the canvas shows %dx%d pixels" % (picture.width, picture.height))
        counts, unknown = facts.classify(picture, colours)
        if unknown:
            fail("%d pixels of no colour of %s in shot %d" % (unknown, program, shots[0]))
        background = counts[facts.BACKGROUND.name]
        if background < picture.width * picture.height // 2:
            fail("the background covers only %d pixels" % background)
        for name in best:
            best[name] = max(best[name], counts[name])
        return shots[0] >= 5 and all(n >= 200 for n in best.values())

    wait_until("every colour of the palette (best so far: %r)" % best, all_seen, timeout=90,
               interval=0.1)
    if ctx.args.pictures:
        page.save_page(os.path.join(ctx.args.pictures, "page-%s.png" % program))
    return "%d shots; %s" % (shots[0], ", ".join("%s %d" % kv for kv in best.items()))


# The help text's groups and keys, as the page must offer them.
HELP_GROUPS = []
for _line in HELP.splitlines():
    _heading = re.match(r"^  > (.*): $", _line)
    _key = re.match(r"^  (\S): ", _line)
    if _heading:
        HELP_GROUPS.append((_heading.group(1), []))
    elif _key and HELP_GROUPS:
        HELP_GROUPS[-1][1].append(_key.group(1))


def case_buttons(ctx, program):
    """Every key of the help text has a button in a group headed as in the help, and a
    button gives the same output as its key."""
    page = ctx.page(program)
    shown = dict((heading, keys) for heading, keys in page.button_groups())
    for heading, keys in HELP_GROUPS:
        if shown.get(heading) != keys:
            fail("group %r: the help has keys %r, the page's buttons %r"
                 % (heading, keys, shown.get(heading)))
    page.wait_text(HELP, 0, 60)
    page.keys("s", "i", "j", "l")  # at rest, messages on
    page.wait_text("Keyboard: 'l'\n", 0)
    # Keys whose output depends only on the state, which they leave as it was (o, h) or
    # set to the same value again (l, b, c).
    compared = []
    for key in ["o", "h", "l", "b", "c"]:
        start = len(page.output())
        page.click_button(key)
        # A key's whole output is printed within its callback, before the page reads it.
        page.wait_text("Keyboard: '%s'\n" % key, start)
        by_button = page.output()[start:]
        start = len(page.output())
        page.keys(key)
        page.wait_text("Keyboard: '%s'\n" % key, start)
        by_key = page.output()[start:]
        if by_button != by_key:
            fail("button %s and key %s differ:\n%s" % (key, key, show_difference(
                by_button, by_key, "button", "key")))
        if page.active_element_id() != "canvas":
            fail("after button %s the focus is on %r" % (key, page.active_element_id()))
        compared.append("%s %d bytes" % (key, len(by_key)))
    # Shift+1 types '!', which does nothing; Caps Lock's 'A' is no key either.
    start = len(page.output())
    page.keys("!", "A", "o")
    end = page.wait_text("DumpCubeInfo", start)
    if not page.output()[start:end].startswith("Keyboard: 'o'\n"):
        fail("'!' or 'A' printed something: %r" % page.output()[start:end])
    return "all %d help groups; same output for %s" % (len(HELP_GROUPS), ", ".join(compared))


def case_touch(ctx, program):
    """On a touch screen a tap on an on-screen key acts as the key, as on a phone."""
    driver = ctx.browser.driver
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 1})
    try:
        page = ctx.page(program)
        if not page.js("return 'ontouchstart' in document.documentElement"):
            fail("the page does not see a touch screen")
        page.wait_text(HELP, 0, 60)
        page.keys("s", "j")  # script off, messages on

        def tap(key):
            # Scrolled into view first: the keys may lie below the fold.
            page.js("document.querySelector('button[data-key=\"' + arguments[0] + '\"]')"
                    ".scrollIntoView({block: 'center'})", key)
            box = page.js("const r = document.querySelector('button[data-key=\"' + arguments[0]"
                          " + '\"]').getBoundingClientRect(); return [r.x + r.width / 2,"
                          " r.y + r.height / 2];", key)
            point = {"x": box[0], "y": box[1]}
            driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                   {"type": "touchStart", "touchPoints": [point]})
            driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                   {"type": "touchEnd", "touchPoints": []})

        start = len(page.output())
        tap("o")
        page.wait_text("Keyboard: 'o'\n\nDumpCubeInfo: \n", start, 10)
    finally:
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    return "a tap on o gave its dump"


def case_escape(ctx, program):
    """Esc ends the frame loop with exit status 0: no more frame steps, no more output, the
    page says so and starts the program again on request."""
    page = ctx.page(program)

    def running():
        page.keys("s", "j", "a")  # the script off, messages on, random play: output every step
        page.wait_text("Action: Randome Seed", 0)
        if page.exit_status() is not None:
            fail("exitStatus is %r while the program runs" % page.exit_status())
    checks.help_first_then_escape(page, HELP, meanwhile=running)
    steps, text = page.frame_steps(), page.output()
    time.sleep(1.0)
    if page.frame_steps() != steps:
        fail("%d frame steps after Esc" % (page.frame_steps() - steps))
    if page.output() != text:
        fail("output after Esc: %r" % page.output()[len(text):][:200])
    ended = page.js("return document.getElementById('ended').hidden ? null : "
                    "document.getElementById('ended-text').textContent")
    if not ended or "ended with status 0" not in ended:
        fail("the page does not say that the program has ended: %r" % ended)
    page.js("document.getElementById('restart').click()")
    wait_until("the help text of the new run", lambda: page.output() == HELP, timeout=60)
    wait_until("frames of the new run", lambda: page.frame_steps() > 10)
    if page.exit_status() is not None:
        fail("exitStatus %r after the restart" % page.exit_status())
    return "stopped after %d frame steps; restarted" % steps


def case_stamp_2040(ctx, program):
    """The date stamp after 2038: the browser's clock says 29 February 2040, a Wednesday."""
    added = ctx.browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        (function () {
          const RealDate = Date;
          const fixed = new RealDate(2040, 1, 29, 12, 34, 56).getTime();
          window.Date = class extends RealDate {
            constructor(...args) { if (args.length) super(...args); else super(fixed); }
            static now() { return fixed; }
          };
        })();"""})
    try:
        page = ctx.page(program)
        page.wait_text(HELP, 0, 60)
        page.keys("s", "i", "j", "v")  # the script from its first entry, on a Square
        end = page.wait_text("Recognize: [ Square | Square ]\n", 0)
        stamp = page.output()[end:end + 24]
        if stamp != "2040/02/29 (4) 12:34:56\n":
            fail("the stamp after the shapes is %r" % stamp)
    finally:
        ctx.browser.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                           {"identifier": added["identifier"]})
    return "2040/02/29 (4) 12:34:56"


def case_console(ctx, program):
    """With traces on the panel keeps only the last lines on screen, exactly as printed,
    and the download button gives the whole text."""
    page = ctx.page(program)
    page.wait_text(HELP, 0, 60)
    page.keys("s", "j", "p", "m", "l", "a")  # random play at the top speed, traces on
    wait_until("more than 5000 lines", lambda: page.output().count("\n") > 5000, timeout=90)
    page.keys("s")
    page.wait_text("Keyboard: 's'\n", 0, 30)
    steps = page.frame_steps()
    wait_until("the panel to catch up", lambda: page.frame_steps() > steps + 60)
    text = page.output()
    shown = page.js("return document.getElementById('console').textContent")
    limit = page.js("return document.getElementById('console-note').textContent")
    lines = shown.count("\n")
    if not 1000 <= lines <= 2000:
        fail("the panel shows %d lines, expected the last 2000 at most" % lines)
    if not text.endswith(shown):
        fail("the panel's text is not the end of the output")
    if "of %d lines" % text.count("\n") not in limit:
        fail("the panel's note %r does not give the whole count %d" % (limit, text.count("\n")))

    folder = os.path.join(ctx.args.pictures or "/tmp", "downloads-%s" % program)
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "%s-stdout.txt" % program)
    if os.path.exists(target):
        os.remove(target)
    ctx.browser.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                       {"behavior": "allow", "downloadPath": folder})
    page.js("document.getElementById('download').click()")
    wait_until("the download %s" % target, lambda: os.path.exists(target)
               and not os.path.exists(target + ".crdownload"))
    wait_until("the whole download", lambda: os.path.getsize(target) >= len(text))
    with open(target, encoding="latin-1", newline="") as f:
        downloaded = f.read()
    if downloaded != page.output():
        fail("the download (%d bytes) is not the output (%d bytes)"
             % (len(downloaded), len(page.output())))
    return "%d of %d lines on screen; download of %d bytes" % (lines, text.count("\n"),
                                                               len(downloaded))


CASES = {
    "help": case_help,
    "console": case_console,
    "buttons": case_buttons,
    "colours": case_colours,
    "touch": case_touch,
    "escape": case_escape,
    "stamp": case_stamp_2040,
    "transcript": case_transcript,
}
CASES.update(page_cases.CASES)  # the page around the program
CASES.update(solver_cases.CASES)  # the solver's panel
CASES.update(notation_cases.CASES)  # the notation read and written by the program
CASES.update(practice_cases.CASES)  # the practice panel
CASES.update(swipe_cases.CASES)  # swipes on the puzzle
CASES.update(algokeys_cases.CASES)  # the algorithm box and the player's own keys


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", required=True, help="the built page folder (build-web)")
    parser.add_argument("--native", help="folder of the native programs, for the live check")
    parser.add_argument("--record", action="store_true",
                        help="record the native programs' transcripts into tests/fixtures")
    parser.add_argument("--program", choices=PROGRAMS, action="append")
    parser.add_argument("--case", choices=sorted(CASES), action="append")
    parser.add_argument("--pictures", help="folder for screenshots, transcripts, downloads")
    parser.add_argument("--solve", help="korvex-solve, to ask the hint's distance again")
    args = parser.parse_args()
    if args.pictures:
        os.makedirs(args.pictures, exist_ok=True)
    if args.record:
        for program in args.program or PROGRAMS:
            text = mask(native_transcript(os.path.join(args.native, program)))
            if not text.startswith(HELP):
                sys.exit("web_tests: %s does not begin with the help text" % program)
            text = text[len(HELP):]
            path = os.path.join(FIXTURES, transcript_fixture(program))
            with open(path, "w", encoding="ascii", newline="") as f:
                f.write(text)
            print("recorded %s: %d bytes" % (path, len(text)))
        return 0
    for name in ["index.html"] + ["%s.%s" % (p, e) for p in PROGRAMS for e in ("js", "wasm")]:
        if not os.path.isfile(os.path.join(args.site, name)):
            sys.exit("web_tests: %s is missing in %s (build it with scripts/web)"
                     % (name, args.site))

    passed = failed = 0
    server, address = serve_folder(args.site)
    print("serving %s at %s" % (args.site, address))
    try:
        with Browser() as browser:
            print("Chromium %s" % browser.version())
            ctx = Context(args, browser, address)
            for case in args.case or list(CASES):
                for program in args.program or PROGRAMS:
                    name = "web.%s.%s" % (program, case)
                    started = time.monotonic()
                    try:
                        detail = CASES[case](ctx, program)
                    except (DisplayTestError, Exception) as e:  # every failure is reported
                        failed += 1
                        print("FAIL %s (%.1f s): %s" % (name, time.monotonic() - started, e))
                        if not isinstance(e, DisplayTestError):
                            traceback.print_exc()
                    else:
                        passed += 1
                        print("ok   %s (%.1f s): %s" % (name, time.monotonic() - started,
                                                        detail))
                    sys.stdout.flush()
    finally:
        server.shutdown()
        server.server_close()
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
