"""The page's Hint and Solve, cases of web_tests.py (web.PROGRAM.hint_and_solve).

Per program: scrambles the puzzle with keys, asks for a hint, checks that Solve is refused
while a move runs, solves, and reads the dump of key o: each layer must hold only blocks of
its own set in the start's shape (blocks of one set may have traded places). With --solve,
the hint's count of moves must also be korvex-solve's distance for the same keys.
"""

import json
import re
import subprocess

from korvex_tests.browser import PageSession
from korvex_tests.display import fail, wait_until

# Legal from the start: every revolve finds the cut free.
SCRAMBLE = "134443222553"
# Its distance in keys, recorded from korvex-solve --keys 134443222553 (with --shape for
# vantrel-b, whose page solves the shape); --solve asks korvex-solve again.
RECORDED_LEFT = {"vantrel": 12, "vantrel-b": 3}
# The first question for vantrel builds the search's tables in the worker: well under a
# second; the timeout leaves room for a loaded machine.
TABLE_TIMEOUT = 60.0


def status(page):
    return page.js("return document.getElementById('solver-status').textContent")


def click(page, name):
    page.js("document.getElementById('solver-' + arguments[0]).click()", name)


def wait_rest(page):
    wait_until("the puzzle at rest", lambda: not page.js("return window.korvex.moving()"))


def play(page, keys):
    for key in keys:
        wait_rest(page)
        page.hook_press(key)
    wait_rest(page)


def dump(page):
    """The level lists of key o: [(NoAll, Level, Type)...] in the order printed."""
    start = len(page.output())
    page.hook_press("o")
    page.wait_text("DumpCubeInfo: \n", start)
    end = page.wait_text("[Type]", start)
    text = page.output()[start:]
    text = text[:text.index("\n", end - start) + 1]
    rows = {}
    for line in text.splitlines():
        m = re.match(r"PrintNumLists: \[(No\(All\)| Level |Type)\](.*)", line)
        if m:
            rows[m.group(1).strip()] = [int(v) for v in m.group(2).replace("|", " ").split()]
    if sorted(rows) != ["Level", "No(All)", "Type"]:
        fail("the dump's lists were not found:\n%s" % text)
    return list(zip(rows["No(All)"], rows["Level"], rows["Type"])), text


def check_home(page, program):
    entries, text = dump(page)
    for level in (0, 1):
        layer = [e for e in entries if e[1] == level]
        own = [e[0] for e in layer if (e[0] < 8) == (level == 0)]
        kinds = [e[2] for e in layer]
        if program == "vantrel" and len(own) != len(layer):
            fail("layer %d holds blocks of the other set after the solve:\n%s" % (level, text))
        if kinds != [1, 2] * 4:
            fail("layer %d is not in the start's shape after the solve:\n%s" % (level, text))


def case_hint_and_solve(ctx, program):
    page = PageSession(ctx.browser, ctx.address, program)
    page.hook_press("s")  # script, auto, demo and spins off
    wait_rest(page)
    page.hook_press("i")  # the starting position
    page.hook_press("j")  # messages on, for the dump
    page.hook_press("m")  # the fastest speed
    play(page, SCRAMBLE)

    click(page, "hint")
    timeout = TABLE_TIMEOUT if program == "vantrel" else 30
    hint = wait_until("the hint", lambda: re.search(r"(\d+) moves? left", status(page)),
                      timeout=timeout)
    left = int(hint.group(1))
    text = status(page)
    if program == "vantrel-b" and "shape" not in text:
        fail("vantrel-b's hint does not speak of the shape: %r" % text)
    if program == "vantrel" and not re.search(r"Built the search tables in [\d.]+ s", text):
        fail("the first hint does not say how long its tables took: %r" % text)
    if left != RECORDED_LEFT[program]:
        fail("the hint says %d moves left, recorded %d" % (left, RECORDED_LEFT[program]))
    if ctx.args.solve:
        args = [ctx.args.solve, "--json", "--keys", SCRAMBLE]
        if program == "vantrel-b":
            args.insert(1, "--shape")
        expected = json.loads(subprocess.run(args, check=True, capture_output=True,
                                             text=True).stdout)["distance"]
        if left != expected:
            fail("the hint says %d moves left, korvex-solve %d" % (left, expected))

    # Refused while a move runs: at the slowest speed a turn lasts fifteen frames.
    page.hook_press("b")
    page.js("window.korvex.press('1'); document.getElementById('solver-solve').click()")
    if "Refused: a move is running" not in status(page):
        fail("Solve during a move was not refused: %r" % status(page))
    wait_rest(page)
    page.hook_press("2")  # undo the turn
    wait_rest(page)
    page.hook_press("m")

    click(page, "solve")
    done = wait_until("the solve", lambda: re.search(r"after (\d+) moves?\.", status(page)),
                      timeout=60)
    if int(done.group(1)) != left:
        fail("Solve played %s moves, the hint said %d" % (done.group(1), left))
    wait_rest(page)
    check_home(page, program)
    click(page, "hint")
    wait_until("the hint at home", lambda: "home." in status(page))
    searched = re.search(r"Built the search tables in [\d.]+ s", text)
    return "%d moves; %s%s" % (left, status(page), " " + searched.group(0) if searched else "")


CASES = {"hint_and_solve": case_hint_and_solve}
