"""The practice panel in headless Chromium, cases of web_tests.py (web.PROGRAM.practice_*).

The panel's clock is the test's: window.korvex.practiceClock.now reads window.testClock,
which the test sets before each step, so times and penalties are exact.

- practice_solve: for each penalty rule, Scramble (a random-state one from the solver's
  worker, played with the canvas hidden), space or a tap, inspection for a set time (the
  calls at 8 s and 12 s seen on the way, a tone for each only with the sound ticked), then
  the scramble's keys taken back one by one (once with an undo and a redo) until the timer
  stops at home (for vantrel-b home in four colours, which may come before the last
  layer turns: the scramble starts by turning the whole puzzle): one solve recorded with
  the time, the moves as played, the scramble and the penalty, and the solver's figures
  for the scramble said; the solver's Solve during an inspection abandons the attempt.
- practice_session: a session of known times imported through the file control gives the
  averages of a table worked out by hand (DNF and +2 included), a list with the newest solve
  on top and a plot whose description and axes are those of the times, each time drawn
  between the ticks around it and the DNF above them; it survives a reload; its
  JSON and CSV exports imported into a fresh profile give the same solves; a corrupt file
  is refused and changes nothing;
  two tabs change one session and both changes stay.
- practice_offline: the panel and its session open with the server stopped.
- practice_access: labels, the keyboard (the focus always in sight, never under the move
  pad), contrast, reduced motion.
- practice_no_storage: with storage refused or full the page says so and keeps the
  session in memory; the trainer's records of before are shown and left in localStorage.
- practice_trainer: the shape trainer's set-ups have the shape asked for, read off the
  position text with a reader of this file's own: numbered cases (their numbers as the
  README documents them) and each parity asked for, and each recognised name, which the
  program's dump (key o) names too; what is not a case is refused; a trained solve is the
  session's, marked with its case, counted in the case's statistics and not in the
  session's, and outlasts a reload; the list is labelled, and arrows and Tab choose and set
  up a case.
- practice_phone: at 390 x 844 the inspection brings the puzzle and its pad into sight,
  the time is shown in a corner while the panel's area is out of sight, and the panel
  with a session listed is no wider than the screen.
- practice_drilled: trained solves as the session's: the trainer's records of before are
  moved into a session of their own; two trained solves listed with their case, a penalty
  changed in the list and a solve deleted change the case's statistics; the JSON and CSV
  exports imported into a fresh profile give the same solves and statistics back.
- practice_hint: a Hint shown during a solve marks the solve hinted (the area, the result,
  the list, solves(), both exports and their import); the hinted solve, faster than the
  other, is neither the best single nor in the mean nor in the plot.
"""

import json
import os
import re
import shutil
import tempfile

from korvex_tests.browser import Browser, PageSession
from korvex_tests.display import fail, wait_until
from korvex_tests.site import serve_folder
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import page_cases

INVERSE = {"1": "2", "2": "1", "3": "3", "4": "5", "5": "4"}
SOLVE_MS = 23456  # the time on the test's clock from the first move to home


def open_practice(page):
    """Opens the panel by its summary, as a player would, and waits until it is ready."""
    page.js("window.testClock = 1000000;")
    page.driver.find_element(By.CSS_SELECTOR, "#practice > summary").click()
    wait_until("the practice panel", lambda: page.js(
        "return !!(window.korvex.timer && document.getElementById('practice-session')"
        " && document.getElementById('practice-session').options.length)"), timeout=30)
    page.js("window.korvex.practiceClock.now = function () { return window.testClock; };")


def timer(page):
    return page.js("return window.korvex.timer()")


def text(page, element_id):
    return page.js("return document.getElementById(arguments[0]).textContent", element_id)


def wait_rest(page):
    wait_until("the puzzle at rest", lambda: not page.js("return window.korvex.moving()"))


def start_inspection(page, by):
    """Space on the pad (which has the focus after a scramble), space with the canvas
    focused, or a finger's tap on the pad."""
    driver = page.driver
    if by == "space on the canvas":
        page.js("document.getElementById('canvas').focus()")
    if by == "tap":
        page.js("document.getElementById('practice-pad').scrollIntoView({block: 'center'})")
        box = page.js("const r = document.getElementById('practice-pad').getBoundingClientRect();"
                      " return [r.left + r.width / 2, r.top + r.height / 2]")
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                               {"enabled": True, "maxTouchPoints": 1})
        try:
            page_cases.tap(driver, box[0], box[1])
        finally:
            driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    else:
        ActionChains(driver).send_keys(" ").perform()


def show_hint(page):
    """The solver's Hint, once the worker has answered what the panel asked of the
    scramble (a question for another position would start the worker again), and its
    answer shown."""
    page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        " window.korvex.ask({position: window.korvex.position()}).then(() => done(true));")
    page.js("document.getElementById('solver-hint').click()")
    wait_until("the hint", lambda: text(page, "solver-status").startswith("Next move"),
               timeout=120)


def one_solve(page, program, inspection_ms, penalty, by, undo, sound, hint=False,
              solve_ms=SOLVE_MS):
    before = page.js("return window.korvex.solves().length")
    # The canvas's visibility as it changes: hidden while the scramble plays, then shown.
    page.js("""window.testVisibility = [];
        const canvas = document.getElementById('canvas');
        if (window.testCanvasWatch) window.testCanvasWatch.disconnect();
        window.testCanvasWatch = new MutationObserver(function () {
          window.testVisibility.push(canvas.style.visibility);
        });
        window.testCanvasWatch.observe(canvas, {attributes: true, attributeFilter: ['style']});""")
    page.js("document.getElementById('practice-scramble').click()")
    wait_until("the scramble played", lambda: timer(page)["scrambled"], timeout=60)
    scramble = timer(page)["scramble"]
    if len(scramble) < 10 or scramble.count("3") < 3:
        fail("the scramble %r is too short for a random-state one" % scramble)
    seen = page.js("return window.testVisibility")
    if seen != ["hidden", ""]:
        fail("the canvas during the scramble: %r, expected hidden, then shown" % seen)
    if page.js("return window.korvex.moveLog()") != page.js(
            "return document.getElementById('practice-scramble-text').textContent"):
        fail("the scramble shown differs from the move log")
    if page.active_element_id() != "practice-pad":
        fail("after the scramble the focus is on %r" % page.active_element_id())
    # Tones counted as they are made; the box is ticked only for the solves with sound.
    page.js("window.testTones = 0; const box = document.getElementById('practice-sound');"
            " if (box.checked !== arguments[0]) box.click();", sound)
    start = 1000000
    page.js("window.testClock = arguments[0];", start)
    start_inspection(page, by)
    wait_until("the inspection started by %s" % by, lambda: timer(page)["state"] == "inspection")
    calls = []
    for at, heard in ((8500, "8 s"), (12500, "12 s")):
        if at < inspection_ms:
            page.js("window.testClock = arguments[0];", start + at)
            wait_until("the call %s" % heard, lambda: text(page, "practice-call") == heard)
            calls.append(heard)
    page.js("window.testClock = arguments[0];", start + inspection_ms)
    tones = page.js("return window.testTones")
    if tones != (len(calls) if sound else 0):
        fail("%d tones for the calls %r with the sound %s" % (tones, calls,
                                                            "on" if sound else "off"))
    first = start + inspection_ms
    # The scramble taken back: it never passes the home shape, so the timer stops at the
    # last key and not before.
    back = [INVERSE[k] for k in reversed(scramble)]
    played = ""
    for i, key in enumerate(back):
        if i == 0:
            page.js("window.testClock = arguments[0]; window.korvex.press(arguments[1]);"
                    " window.testClock = arguments[0] + arguments[2];", first, key, solve_ms)
        else:
            page.hook_press(key)
        played += key
        wait_rest(page)  # the timer stops in the frame step that ends the move
        if hint and i == 0:
            show_hint(page)
            if not timer(page)["hinted"] or "Hinted" not in text(page, "practice-pad-note"):
                fail("a hint during the solve: the timer says %r, the area %r" % (
                    timer(page), text(page, "practice-pad-note")))
        if undo and i == 0:  # undo and redo count as moves: the key back, and again
            for step in ("undo", "redo"):
                if not page.js("return window.korvex.%s()" % step):
                    fail("the %s during the solve was refused" % step)
                wait_rest(page)
            played += INVERSE[key] + key
        if timer(page)["state"] == "done":
            break
    expected_moves = back[0] + (INVERSE[back[0]] + back[0] if undo else "") + "".join(back[1:])
    # Home may come before the last keys back only for vantrel-b, within the whole-puzzle
    # turn that the scramble begins with: layer turns, no revolve.
    rest = expected_moves[len(played):]
    if not expected_moves.startswith(played) or timer(page)["state"] != "done" or \
            (rest and (program != "vantrel-b" or "3" in rest)):
        fail("the timer is %r after %d of the %d keys back" % (timer(page), len(played),
                                                             len(expected_moves)))
    solves = page.js("return window.korvex.solves()")
    if len(solves) != before + 1:
        fail("%d solves recorded, expected %d" % (len(solves), before + 1))
    solve = solves[-1]
    expected = {"ms": solve_ms, "penalty": penalty, "moves": played, "scramble": scramble,
                "program": program, "hinted": hint}
    got = {field: solve[field] for field in expected}
    if got != expected:
        fail("the solve recorded is %r, expected %r" % (got, expected))
    shown = text(page, "practice-result")
    shown_ms = "%.2f" % ((solve_ms + (2000 if penalty == "+2" else 0)) / 1000)
    result = {"": shown_ms, "+2": shown_ms + " (+2)", "DNF": "DNF (%s)" % shown_ms}[penalty] + \
        (", hinted (kept, in no statistic):" if hint else ":")
    if not shown.startswith(result) or "%d keys" % len(played) not in shown or \
            "keys/s in the key metric" not in shown or "twists/s in the twist metric" not in shown:
        fail("the result says %r" % shown)
    knows = (r"%d keys; the fewest is \d+\.$" if program == "vantrel" else
             r"%d keys; the solver found \d+(, the fewest|, none is shorter than \d+)\.$")
    wait_until("the solver's figures of the scramble", lambda: re.search(
        knows % len(played), text(page, "practice-result")), timeout=10)
    shown = text(page, "practice-result")
    return "%s after %d ms of inspection started by %s (calls %s, %d tones): %d keys%s%s" % (
        penalty or "no penalty", inspection_ms, by, ", ".join(calls) or "none", tones,
        len(played), " with an undo and a redo" if undo else "", ", hinted" if hint else "")


def case_practice_solve(ctx, program):
    page = PageSession(ctx.browser, ctx.address, program)
    page.hook_press("s")
    wait_rest(page)
    page.hook_press("m")  # the taking back at the top speed
    open_practice(page)
    page.js("const make = AudioContext.prototype.createOscillator;"
            " AudioContext.prototype.createOscillator = function () {"
            " window.testTones++; return make.call(this); };")
    recorded = page.js("return window.korvex.solves().length")
    details = []
    for inspection_ms, penalty, by, undo, sound in (
            (10000, "", "space on the pad", True, False),
            (16000, "+2", "tap", False, True),
            (18000, "DNF", "space on the canvas", False, False)):
        details.append(one_solve(page, program, inspection_ms, penalty, by, undo, sound))
    # A move before the inspection drops the scramble.
    page.js("document.getElementById('practice-scramble').click()")
    wait_until("the scramble played", lambda: timer(page)["scrambled"], timeout=60)
    if timer(page)["moves"] != "":
        fail("a new scramble keeps the solve before's moves: %r" % timer(page))
    page.hook_press("1")
    wait_until("the scramble dropped", lambda: not timer(page)["scrambled"])
    if "scramble again" not in text(page, "practice-result"):
        fail("a move before the inspection says %r" % text(page, "practice-result"))
    if page.js("return window.korvex.solves().length") != recorded + 3:
        fail("the dropped scramble recorded a solve")
    # The solver's Solve during the inspection plays the solution: not the player's solve.
    page.js("document.getElementById('practice-scramble').click()")
    wait_until("the scramble played", lambda: timer(page)["scrambled"], timeout=60)
    start_inspection(page, "space on the pad")
    wait_until("the inspection", lambda: timer(page)["state"] == "inspection")
    page.js("document.getElementById('solver-solve').click()")
    wait_until("the attempt abandoned by Solve", lambda: "solver's Solve" in text(
        page, "practice-result"), timeout=120)
    if timer(page)["state"] != "idle" or page.js(
            "return window.korvex.solves().length") != recorded + 3:
        fail("Solve's moves were timed: %r, %r" % (timer(page), text(page, "practice-result")))
    wait_until("the solver's playback ended", lambda: not page.js(
        "return window.korvex.solverBusy()"), timeout=120)
    wait_rest(page)
    if page.js("return window.korvex.solves().length") != recorded + 3:
        fail("the solver's solve was recorded")
    return "; ".join(details) + "; Solve abandons the attempt"


# Twelve solves: a DNF and a +2 among them. Worked out by hand, the results are
#  12000 10500 DNF 9000 13000 (11000 +2) 13000 8000 15000 9500 10000 12500 14000:
#  best 8000; mean of the 11 that are not DNF: 126500 / 11 = 11500;
#  ao5 of the last five (15000 9500 10000 12500 14000): 9500 and 15000 dropped -> 12167;
#  ao12: 8000 and the DNF dropped -> 118500 / 10 = 11850, the only run of twelve;
#  bestAo5 over the eight runs of five: 11833 12167 11667 11667 11833 10833 10667 12167
#  (the DNF dropped as the worst in the first three) -> 10667.
SESSION_TIMES = [(12000, ""), (10500, ""), (7000, "DNF"), (9000, ""), (11000, "+2"),
                 (13000, ""), (8000, ""), (15000, ""), (9500, ""), (10000, ""), (12500, ""),
                 (14000, "")]
EXPECTED = {"best": 8000, "mean": 11500, "ao5": 12167, "ao12": 11850, "ao100": None,
            "bestAo5": 10667, "bestAo12": 11850}
SHOWN = {"best": "8.00", "mean": "11.50", "ao5": "12.17", "ao12": "11.85", "ao100": "–",
         "bestAo5": "10.67", "bestAo12": "11.85"}


def session_file(folder, program, name):
    """A session file of SESSION_TIMES, all of one date: their order is the file's."""
    solves = [{"date": "2026-12-20T10:00:00.000Z", "program": program, "ms": ms,
               "penalty": penalty, "moves": "2334", "scramble": "4533"}
              for ms, penalty in SESSION_TIMES]
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"format": "korvex practice session", "version": 1, "session": "x",
                   "solves": solves}, f)
    return path, solves


def import_file(page, path):
    page.driver.find_element(By.ID, "practice-import").send_keys(path)
    return wait_until("the import's note", lambda: text(page, "practice-file-note"))


def shown_averages(page):
    return page.js("""return Object.fromEntries(Array.from(
        document.querySelectorAll('#practice-averages td')).map(td => [td.dataset.field,
        td.textContent]))""")


def check_session(page, solves, when):
    averages = page.js("return window.korvex.averages()")
    if averages != EXPECTED:
        fail("%s: the averages are %r, expected %r" % (when, averages, EXPECTED))
    if shown_averages(page) != SHOWN:
        fail("%s: the page shows %r, expected %r" % (when, shown_averages(page), SHOWN))
    got = [{k: s[k] for k in solves[0]} for s in page.js("return window.korvex.solves()")]
    if got != solves:
        fail("%s: the solves are %r" % (when, got[:2]))


def list_rows(page):
    """The list's rows as shown, top first: [number, time]."""
    return page.js("return Array.from(document.querySelectorAll('#practice-list tr[data-id]'))"
                   ".map(r => [r.cells[0].textContent, r.cells[1].textContent])")


def check_list_order(page, top, bottom, when):
    """The newest solve on top, numbered from the oldest, which is at the bottom."""
    rows = list_rows(page)
    numbers = [int(n) for n, _ in rows]
    if not rows or rows[0] != top or rows[-1] != bottom or \
            numbers != list(range(len(rows), 0, -1)):
        fail("%s: the list shows %r, expected %r on top and %r at the bottom" % (
            when, rows, top, bottom))


def check_plot(page, description, time_ticks, solve_ticks, results):
    """The plot's description and axes; its points (solve by solve, None a DNF) where the
    ticks say: a time between the ticks around it, a DNF above every time."""
    plot = page.js("""const plot = document.getElementById('practice-plot');
        const texts = axis => Array.from(plot.querySelectorAll('text[data-axis=' + axis + ']'));
        return {label: plot.getAttribute('aria-label'),
                time: texts('time').map(t => [t.textContent, t.dataset.ms]),
                solve: texts('solve').map(t => t.textContent),
                grid: Array.from(plot.querySelectorAll('line[data-ms]')).map(
                    l => [Number(l.dataset.ms), Number(l.getAttribute('y1'))]),
                points: Array.from(plot.querySelectorAll('circle')).map(
                    c => [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))])};""")
    if plot["label"] != description:
        fail("the plot says %r, expected %r" % (plot["label"], description))
    labels = [text for text, _ in plot["time"]]
    dnf = None in results
    if labels != time_ticks + (["DNF"] if dnf else []) or plot["solve"] != solve_ticks:
        fail("the plot's axes: times %r, solves %r; expected %r and %r" % (
            labels, plot["solve"], time_ticks, solve_ticks))
    points = [y for _, y in sorted(plot["points"])]
    if len(points) != len(results):
        fail("the plot shows %d points for %d solves" % (len(points), len(results)))
    grid = sorted(plot["grid"])
    times = [y for r, y in zip(results, points) if r is not None]
    for result, y in zip(results, points):
        if result is None:
            if not all(y < t for t in times):
                fail("a DNF at %r is not above the times %r" % (y, times))
            continue
        below = [gy for ms, gy in grid if ms <= result][-1]
        above = [gy for ms, gy in grid if ms >= result][0]
        if not above - 0.01 <= y <= below + 0.01:
            fail("the time %d at %r lies outside its ticks %r" % (result, y, grid))


def session_names(page):
    return page.js("return Array.from(document.getElementById('practice-session').options)"
                   ".map(o => o.textContent)")


def download(page, folder, name):
    """Both exports of the chosen session, named name: {kind: path}."""
    page.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow",
                                                               "downloadPath": folder})
    exports = {}
    for kind in ("json", "csv"):
        exports[kind] = os.path.join(folder, "%s.%s" % (name, kind))
        page.js("document.getElementById('practice-export-' + arguments[0]).click()", kind)
        wait_until("the %s export" % kind, lambda: os.path.exists(exports[kind])
                   and not os.path.exists(exports[kind] + ".crdownload"))
    return exports


def case_practice_hint(ctx, program):
    """A Hint shown during a solve: the solve is kept, marked hinted in the result, the
    list, solves() and both exports (and read back so), and counts in no statistic."""
    folder = tempfile.mkdtemp(prefix="korvex-practice-")
    try:
        page = PageSession(ctx.browser, ctx.address, program)
        page.hook_press("s")
        wait_rest(page)
        page.hook_press("m")
        open_practice(page)
        page.js("document.getElementById('practice-name').value = 'hints';"
                " document.getElementById('practice-new-session').click()")
        wait_until("the session hints", lambda: "hints" in session_names(page))
        plain = one_solve(page, program, 10000, "", "space on the pad", False, False)
        # Faster than the first: counted, it would be the best single and move the mean.
        hinted = one_solve(page, program, 5000, "", "space on the pad", False, False,
                           hint=True, solve_ms=5000)
        marks = [s["hinted"] for s in page.js("return window.korvex.solves()")]
        if marks != [False, True]:
            fail("solves() marks the solves hinted %r" % marks)
        check_list_order(page, ["2", "5.00 hinted"], ["1", "23.46"], "a hinted solve")
        expected = {"best": SOLVE_MS, "mean": SOLVE_MS, "ao5": None, "ao12": None,
                    "ao100": None, "bestAo5": None, "bestAo12": None}
        if page.js("return window.korvex.averages()") != expected or \
                shown_averages(page)["best"] != "23.46":
            fail("with a hinted solve the averages are %r, shown %r" % (
                page.js("return window.korvex.averages()"), shown_averages(page)))
        check_plot(page, "Times of 1 solve, 23.46 s; solve 1; 1 hinted solve left out",
                   ["22 s", "24 s"], ["solve 1"], [SOLVE_MS])
        exports = download(page, folder, "hints")
        with open(exports["json"], encoding="utf-8") as f:
            in_json = [s["hinted"] for s in json.load(f)["solves"]]
        with open(exports["csv"], encoding="utf-8") as f:
            rows = f.read().splitlines()
        column = rows[0].split(",").index("hinted")
        in_csv = [row.split(",")[column] for row in rows[1:]]
        if in_json != [False, True] or in_csv != ["false", "true"]:
            fail("the exports mark the solves %r (JSON) and %r (CSV)" % (in_json, in_csv))
        for kind, path in exports.items():
            import_file(page, path)
            again = [s["hinted"] for s in page.js("return window.korvex.solves()")]
            if again != [False, True] or page.js("return window.korvex.averages()") != expected:
                fail("the %s export read back: hinted %r, averages %r" % (
                    kind, again, page.js("return window.korvex.averages()")))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return "%s; %s; the hinted solve marked in the list, solves() and both exports, and " \
        "counted in no statistic" % (plain, hinted)


def case_practice_session(ctx, program):
    folder = tempfile.mkdtemp(prefix="korvex-practice-")
    driver = ctx.browser.driver
    page = PageSession(ctx.browser, ctx.address, program)
    open_practice(page)
    if page.js("return window.korvex.practiceStore()") != "indexeddb":
        fail("the store is %r" % page.js("return window.korvex.practiceStore()"))
    path, solves = session_file(folder, program, "evening %s.json" % program)
    note = import_file(page, path)
    if "12 solves imported" not in note or "evening %s" % program not in session_names(page):
        fail("the import says %r; sessions %r" % (note, session_names(page)))
    check_session(page, solves, "imported")
    check_list_order(page, ["12", "14.00"], ["1", "12.00"], "imported")
    check_plot(page, "Times of 12 solves, from 8.00 s to 15.00 s, 1 DNF; solves 1 to 12,"
               " the oldest left", ["8 s", "10 s", "12 s", "14 s", "16 s"], ["solve 1", "5", "12"],
               [result for result in (ms + (2000 if p == "+2" else 0) if p != "DNF" else None
                                      for ms, p in SESSION_TIMES)])

    # Named sessions: the imported one renamed, a new one by the name typed, then back.
    named, drills = "named " + program, "drills " + program
    for button, name in (("rename", named), ("new-session", drills)):
        page.js("document.getElementById('practice-name').value = arguments[0];"
                " document.getElementById('practice-' + arguments[1]).click()", name, button)
        wait_until("the session %r" % name, lambda: name in session_names(page))
    if page.js("return window.korvex.solves().length") != 0:
        fail("the new session %r has solves" % drills)
    page.js("const s = document.getElementById('practice-session');"
            " s.value = Array.from(s.options).find(o => o.textContent === arguments[0]).value;"
            " s.dispatchEvent(new Event('change'));", named)

    page = PageSession(ctx.browser, ctx.address, program)  # a reload
    open_practice(page)
    check_session(page, solves, "after a reload")
    if "evening %s" % program in session_names(page) or drills not in session_names(page):
        fail("after the reload the sessions are %r" % session_names(page))

    # The export gives the same solves back; a corrupt file changes nothing.
    exports = download(page, folder, named)
    exported = exports["json"]
    # Both exports, imported into a fresh profile, give the same list and averages.
    with Browser() as fresh:
        again = PageSession(fresh, ctx.address, program)
        open_practice(again)
        for kind, path in exports.items():
            import_file(again, path)
            check_session(again, solves, "the %s export in a fresh profile" % kind)
    names = session_names(page)
    bad = os.path.join(folder, "corrupt.json")
    with open(bad, "w", encoding="utf-8") as f:
        f.write(open(exported, encoding="utf-8").read().replace('"ms": 9500', '"ms": "9.5 s"'))
    note = import_file(page, bad)
    if "not imported" not in note or "solve 9" not in note or "Nothing was changed" not in note:
        fail("the corrupt file says %r" % note)
    if session_names(page) != names:
        fail("the corrupt file changed the sessions: %r" % session_names(page))
    check_session(page, solves, "after the corrupt file")

    # Two tabs on one session: a penalty set in the second and a delete in the first both
    # stay, and each tab shows the other's change.
    first = driver.current_window_handle
    driver.switch_to.new_window("tab")
    second = driver.current_window_handle
    other = PageSession(ctx.browser, ctx.address, program)
    open_practice(other)
    penalty_of = "return window.korvex.solves().map(s => s.penalty).join(',')"
    other.js("const s = document.querySelector('select[aria-label=\"penalty of solve 1\"]');"
             " s.value = 'DNF'; s.dispatchEvent(new Event('change'));")
    driver.switch_to.window(first)
    wait_until("the first tab to show the second's DNF",
               lambda: page.js(penalty_of).startswith("DNF,"))
    page.js("document.querySelector('button[aria-label=\"delete solve 12\"]').click()")
    driver.switch_to.window(second)
    both = [dict(solves[0], penalty="DNF")] + solves[1:11]
    expected = ",".join(s["penalty"] for s in both)
    wait_until("the second tab to show the first's delete",
               lambda: other.js(penalty_of) == expected)
    driver.close()
    driver.switch_to.window(first)
    page = PageSession(ctx.browser, ctx.address, program)
    open_practice(page)
    kept = [{k: s[k] for k in solves[0]} for s in page.js("return window.korvex.solves()")]
    if kept != both:
        fail("after changes in two tabs the session holds %r" % kept)
    return "imported %d solves, averages as the table, kept over a reload; JSON and CSV " \
        "exports equal in a fresh profile; two tabs' changes both kept; %r" % (len(solves), note)


def case_practice_offline(ctx, program):
    """After one visit with the panel opened, the page, the panel and its session open with
    the server stopped."""
    folder = tempfile.mkdtemp(prefix="korvex-practice-")
    try:
        site = os.path.join(folder, "site")
        shutil.copytree(ctx.args.site, site)
        server, address = serve_folder(site)
        with Browser() as browser:
            driver = browser.driver
            try:
                page = PageSession(browser, address, program)
                open_practice(page)
                path, solves = session_file(folder, program, "offline.json")
                import_file(page, path)
                wait_until("the worker and the panel's files kept", lambda:
                           driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    if (!navigator.serviceWorker.controller) return done(false);
                    Promise.all(['practice.js', 'korvex_practice.js', 'korvex_practice.wasm',
                                 arguments[0] + '.wasm'].map(f => caches.match(f)))
                      .then(r => done(r.every(Boolean)), () => done(false));""", program),
                           timeout=30)
            finally:
                server.shutdown()
                server.server_close()
            page = PageSession(browser, address, program)
            open_practice(page)
            check_session(page, solves, "offline")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return "the panel and %d solves opened with the server stopped" % len(solves)


class OpenPanel:
    """A context whose page() is the page already open with the practice panel, for the
    page's own contrast check."""

    def __init__(self, ctx, page):
        self.args, self.browser, self.address = ctx.args, ctx.browser, ctx.address
        self._page = page

    def page(self, program):
        return self._page


def unnamed_controls(page):
    return page.js("""
        return Array.from(document.querySelectorAll(
            '#practice button, #practice select, #practice input, #practice summary'))
          .filter(e => !(e.getAttribute('aria-label') || e.textContent.trim() ||
                         (e.id && document.querySelector('label[for="' + e.id + '"]'))))
          .map(e => e.outerHTML.slice(0, 80));""")


def case_practice_access(ctx, program):
    """With the panel open and a solve in its list: every control has a name and is reached
    with the keyboard (Tab from the summary), every text has its contrast, and with reduced
    motion the running time shows whole seconds only."""
    folder = tempfile.mkdtemp(prefix="korvex-practice-")
    page = PageSession(ctx.browser, ctx.address, program)
    open_practice(page)
    import_file(page, session_file(folder, program, "access.json")[0])
    unnamed = unnamed_controls(page)
    if unnamed:
        fail("controls without a name: %r" % unnamed)
    # Tab walks every control of the panel (none is left out of the order, none traps), in
    # a window of a laptop's height, where the move pad's box takes half the side column.
    page_cases.set_viewport(page.driver, 1280, 660, False)
    page.js("document.querySelector('#practice > summary').focus()")
    # A group of radio buttons (the trainer's cases) is one stop of Tab, its chosen one;
    # the arrows move within it (practice_trainer).
    controls = page.js("return Array.from(document.querySelectorAll("
                       "'#practice button:not(:disabled), #practice select,"
                       " #practice input:not([type=radio]), #practice input[type=radio]:checked'))"
                       ".map(e => e.outerHTML.slice(0, 60))")
    reached, hidden = set(), []
    for _ in range(len(controls) + 5):
        ActionChains(page.driver).send_keys(Keys.TAB).perform()
        reached.add(page.js("const e = document.activeElement;"
                            " return e.closest('#practice') ? e.outerHTML.slice(0, 60) : null"))
        # What is focused is in sight: not under the move pad's box, which stays at the
        # top of the side column while the panel scrolls under it, nor under anything of
        # the panel's (the trainer's hidden radio buttons outside their scrolled list).
        covered = page.js("""
            const e = document.activeElement, r = e.getBoundingClientRect();
            const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            const mine = e.closest('label') || e;
            return hit && (mine.contains(hit) || hit.contains(e)) ? null :
                [e.outerHTML.slice(0, 60), hit && (hit.id || hit.tagName)];""")
        if covered:
            hidden.append(covered)
    page_cases.clear_viewport(page.driver)
    missed = [c for c in controls if c not in reached]
    if missed:
        fail("Tab does not reach %r" % missed)
    if hidden:
        fail("Tab leaves the focus out of sight: %r" % hidden)
    contrast = page_cases.case_contrast(OpenPanel(ctx, page), program)
    ctx.browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
        "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
    try:
        page.js("document.getElementById('practice-scramble').click()")
        wait_until("the scramble played", lambda: timer(page)["scrambled"], timeout=60)
        page.js("document.getElementById('practice-pad').click()")
        page.js("window.korvex.press(window.korvex.timer().scramble.slice(-1));"
                " window.testClock += 12345;")
        wait_until("whole seconds", lambda: text(page, "practice-time") == "12 s")
    finally:
        ctx.browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
    return "%d controls named and reached by Tab; %s; reduced motion: 12 s" % (
        len(controls), contrast)


def case_practice_no_storage(ctx, program):
    """Where IndexedDB refuses (a private window), or fills up, the page says so and keeps
    the session in memory."""
    driver = ctx.browser.driver
    added = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        Object.defineProperty(window, 'indexedDB', {get: function () {
          throw new DOMException('refused', 'SecurityError'); }});"""})
    folder = tempfile.mkdtemp(prefix="korvex-practice-")
    old = json.dumps([{"case": 9, "program": program, "ms": 5000, "penalty": "",
                       "date": "2026-12-20T10:00:00.000Z", "moves": "1", "setup": "2"}])
    try:
        page = PageSession(ctx.browser, ctx.address, program)
        # The trainer's records of before: shown in their session, and, kept in this tab's
        # memory only, left where they are for a visit that can keep them.
        page.js("localStorage.setItem('korvex-trainer-solves', arguments[0])", old)
        open_practice(page)
        note = text(page, "practice-store")
        if "kept in this tab only" not in note or page.js(
                "return window.korvex.practiceStore()") != "memory":
            fail("with no storage the page says %r" % note)
        wait_until("the records of before in a session",
                   lambda: "Drilled cases, kept before" in session_names(page))
        if page.js("return localStorage.getItem('korvex-trainer-solves')") != old:
            fail("records of before kept in memory only were taken from localStorage")
        path, solves = session_file(folder, program, "memory.json")
        import_file(page, path)
        check_session(page, solves, "in memory")
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                               {"identifier": added["identifier"]})
    # Storage that fills up: the change is kept in memory, and the page says so.
    page = PageSession(ctx.browser, ctx.address, program)
    open_practice(page)
    import_file(page, session_file(folder, program, "full.json")[0])
    page.js("IDBObjectStore.prototype.put = function () {"
            " throw new DOMException('full', 'QuotaExceededError'); };"
            "const s = document.querySelector('select[aria-label=\"penalty of solve 1\"]');"
            " s.value = '+2'; s.dispatchEvent(new Event('change'));")
    full = wait_until("the note on full storage", lambda: "storage is full" in text(
        page, "practice-store") and text(page, "practice-store"))
    if page.js("return window.korvex.solves()[0].penalty") != "+2" or \
            page.js("return window.korvex.practiceStore()") != "memory":
        fail("with the storage full the change was lost: %r" % page.js(
            "return window.korvex.solves()[0]"))
    return "%s | %s" % (note, full)


# Cases by number as the README lists them: (upper cycle, bottom cycle), each the least
# rotation of its kinds in the programs' digits, 1 a wedge and 2 a kite.
TRAINER_CASES = {1: ("1111111122", "222222"), 5: ("1111211112", "222222"),
                 6: ("111111222", "1122222"), 135: ("12121212", "12121212"),
                 170: ("222222", "1111211112")}
NAMED_CYCLES = {"Square": "12121212", "Star": "222222", "Eye": "1111211112"}


def read_position(text):
    """The position text as [(layer, slot, width)] in block-table order (wedges, kites)."""
    if len(text) != 64:
        fail("the position text %r is not sixteen blocks" % text)
    return [(int(text[i]), ord(text[i + 1]) - ord("a"), int(text[i + 2]))
            for i in range(0, 64, 4)]


def layer_cycles(blocks):
    cycles = []
    for layer in (0, 1):
        kinds = "".join(str(w) for _, _, w in sorted(b for b in blocks if b[0] == layer))
        cycles.append(min(kinds[i:] + kinds[:i] for i in range(len(kinds))))
    return tuple(cycles)


def block_parity(blocks):
    """Of the wedges' and the kites' orders, read upper layer first, each by slot."""
    order = sorted(range(16), key=lambda b: blocks[b][:2])
    parity = 0
    for kind in (range(8), range(8, 16)):
        names = [b for b in order if b in kind]
        parity ^= sum(1 for i in range(8) for j in range(i + 1, 8) if names[i] > names[j]) % 2
    return parity


def train(page, which):
    """window.korvex.train(which), waited for; the cycles of the position it set up."""
    page.js("window.testTrained = null; window.korvex.train(arguments[0]).then("
            "function () { window.testTrained = 'played'; },"
            " function (e) { window.testTrained = 'failed: ' + e.message; });", which)
    wait_until("the set-up of %r" % which, lambda: page.js("return window.testTrained"), timeout=60)
    if page.js("return window.testTrained") != "played" or not timer(page)["scrambled"]:
        fail("train(%r): %s, timer %r" % (which, page.js("return window.testTrained"), timer(page)))
    blocks = read_position(page.js("return window.korvex.position()"))
    home = read_position(page.js("return window.testHomeText"))
    if sorted(blocks) == sorted(home):  # the timer would have nothing to time
        fail("train(%r) set up the home shape" % which)
    return blocks


def trained_solve(page, number, inspection_ms):
    """Sets up the case, inspects for inspection_ms on the test's clock and takes the set-up
    back key by key until the timer stops at the home shape, SOLVE_MS after the first key.
    Returns the set-up's keys."""
    train(page, number)
    start = 2000000
    page.js("window.testClock = arguments[0];", start)
    start_inspection(page, "space on the pad")
    wait_until("the inspection", lambda: timer(page)["state"] == "inspection")
    setup = timer(page)["scramble"]
    back = [INVERSE[k] for k in reversed(setup)]
    page.js("window.testClock = arguments[0]; window.korvex.press(arguments[1]);"
            " window.testClock = arguments[0] + arguments[2];", start + inspection_ms, back[0],
            SOLVE_MS)
    wait_rest(page)
    for key in back[1:]:
        if timer(page)["state"] == "done":
            break
        page.hook_press(key)
        wait_rest(page)
    if timer(page)["state"] != "done":
        fail("the trained solve did not stop at the home shape: %r" % timer(page))
    shape = layer_cycles(read_position(page.js("return window.korvex.position()")))
    if shape != ("12121212", "12121212"):
        fail("the trained solve stopped at %r" % (shape,))
    return setup


def case_row(page, number):
    return page.js("const r = document.querySelector("
                   "'#practice-trainer-stats tr[data-case=\"' + arguments[0] + '\"]');"
                   " return r && Array.from(r.cells).map(c => c.textContent)", number)


def check_case_stats(page, number, expected, shown, when):
    """trainerStats(number) and the count, best and mean of its row in the panel."""
    stats = page.js("return window.korvex.trainerStats(arguments[0])", number)
    if stats != expected:
        fail("%s: case %d's statistics are %r, expected %r" % (when, number, stats, expected))
    row = case_row(page, number)
    if not row or row[1:4] != shown:
        fail("%s: case %d's row shows %r, expected %r" % (when, number, row, shown))


def trainer_page(ctx, program):
    """A page at rest at the start, playing at the top speed, with the start's position
    text kept in window.testHomeText."""
    page = PageSession(ctx.browser, ctx.address, program)
    page.hook_press("s")
    wait_rest(page)
    page.hook_press("m")  # set-ups and the taking back at the top speed
    page.js("window.testHomeText = window.korvex.position();")
    return page


def case_practice_trainer(ctx, program):
    page = trainer_page(ctx, program)
    open_practice(page)
    wait_until("the trainer's list", lambda: page.js(
        "return document.querySelectorAll('#practice-cases input[type=radio]').length") == 170)
    details = []
    parity = page.driver.find_element(By.ID, "practice-parity")
    for number, asked in ((1, "-1"), (135, "0"), (170, "1"), (6, "0")):
        page.js("const s = document.getElementById('practice-parity'); s.value = arguments[0];",
                asked)
        blocks = train(page, number)
        if layer_cycles(blocks) != TRAINER_CASES[number]:
            fail("case %d set up layers %r, expected %r" % (number, layer_cycles(blocks),
                                                           TRAINER_CASES[number]))
        if asked != "-1" and block_parity(blocks) != int(asked):
            fail("case %d asked for parity %s set up %d" % (number, asked, block_parity(blocks)))
        details.append("case %d %s" % (number, "/".join(layer_cycles(blocks))))
    parity.find_element(By.CSS_SELECTOR, "option[value='-1']").click()
    # Each name: a layer of that cycle, and the program's own dump says so.
    page.hook_press("j")
    for name, cycle in NAMED_CYCLES.items():
        blocks = train(page, name)
        if cycle not in layer_cycles(blocks):
            fail("train(%r) set up layers %r" % (name, layer_cycles(blocks)))
        start = len(page.output())
        page.hook_press("o")
        page.wait_text("DumpCubeInfo:", start)
        wait_until("the dump's shape lines", lambda: "Recognize: [ %s ]" % name in
                   page.output()[start:] or None, timeout=10)
        details.append("%s: %s" % (name, "/".join(layer_cycles(blocks))))
    page.hook_press("j")
    # A set-up abandoned while it plays (key i resets the puzzle): train() says so, and the
    # puzzle is in sight again, rather than a Promise that never settles.
    page.js("window.testTrained = null; window.korvex.train(6).then("
            "function () { window.testTrained = 'played'; },"
            " function (e) { window.testTrained = 'failed: ' + e.message; });")
    wait_until("the set-up playing", lambda: "the scramble" in page.js(
        "return window.korvex.running()") or page.js("return window.testTrained"))
    page.hook_press("i")
    outcome = wait_until("the abandoned set-up's answer", lambda: page.js(
        "return window.testTrained"), timeout=60)
    if "abandoned" not in outcome:
        fail("a set-up reset while it played gave %r" % outcome)
    wait_rest(page)
    page.hook_press("i")
    wait_rest(page)
    # A trained solve: case 5, timed to the home shape, the session's solve marked with its
    # case, in the case's statistics and not in the session's.
    averages_before = page.js("return window.korvex.averages()")
    session_before = page.js("return window.korvex.solves().length")
    trained_solve(page, 5, 5000)
    check_case_stats(page, 5, {"count": 1, "best": SOLVE_MS, "mean": SOLVE_MS, "ao5": None,
                               "ao12": None}, ["1", "23.46", "23.46"], "the trained solve")
    solves = page.js("return window.korvex.solves()")
    if len(solves) != session_before + 1 or solves[-1]["case"] != 5:
        fail("the trained solve is not the session's: %r" % solves[-1:])
    if page.js("return window.korvex.averages()") != averages_before:
        fail("the trained solve changed the session's averages: %r" % page.js(
            "return window.korvex.averages()"))
    # Not a case: refused with the reason, and nothing is played.
    for wrong in (0, 171, "Circle", 2.5):
        page.js("window.testTrained = null; window.korvex.train(arguments[0]).then("
                "function () { window.testTrained = 'played'; },"
                " function (e) { window.testTrained = 'failed: ' + e.message; });", wrong)
        said = wait_until("train(%r) refused" % wrong, lambda: page.js(
            "return window.testTrained"), timeout=30)
        if not said.startswith("failed: No trainer case"):
            fail("train(%r): %s" % (wrong, said))
    # The case's statistics outlast a reload: the solve is kept with the session's.
    page = PageSession(ctx.browser, ctx.address, program)
    open_practice(page)
    wait_until("the trainer after a reload", lambda: page.js(
        "return !!document.querySelector('#practice-trainer-stats tr[data-case=\"5\"]')"))
    if page.js("return window.korvex.trainerStats(5).count") != 1:
        fail("after a reload case 5 has %r" % page.js("return window.korvex.trainerStats(5)"))
    # The list: named, and from the keyboard an arrow chooses the next case, Tab reaches
    # the parity and the set-up button, Enter sets it up.
    label = page.js("return document.getElementById('practice-cases').getAttribute('aria-label')")
    labels = page.js("return Array.from(document.querySelectorAll('#practice-cases input'))"
                     ".map(e => e.getAttribute('aria-label'))")
    if not label or any(not l.startswith("case %d: " % (i + 1)) for i, l in enumerate(labels)):
        fail("the list %r has unlabelled cases: %r" % (label, labels[:3]))
    page.js("document.getElementById('practice-case-5').focus()")
    ActionChains(page.driver).send_keys(Keys.ARROW_RIGHT).perform()
    if page.active_element_id() != "practice-case-6" or not page.js(
            "return document.getElementById('practice-case-6').checked"):
        fail("the arrow moved to %r" % page.active_element_id())
    ActionChains(page.driver).send_keys(Keys.TAB).perform()
    ActionChains(page.driver).send_keys(Keys.TAB).perform()
    if page.active_element_id() != "practice-train":
        fail("Tab from the list reaches %r" % page.active_element_id())
    ActionChains(page.driver).send_keys(Keys.ENTER).perform()
    wait_until("the keyboard's set-up", lambda: timer(page)["scrambled"], timeout=60)
    blocks = read_position(page.js("return window.korvex.position()"))
    if layer_cycles(blocks) != TRAINER_CASES[6]:
        fail("Enter set up %r" % (layer_cycles(blocks),))
    return "; ".join(details) + "; a trained solve of case 5 in its statistics; keyboard: case 6"


def drilled(page):
    """The session's solves as the test compares them: each case's, in the order solved."""
    return [{k: s[k] for k in ("program", "ms", "penalty", "moves", "scramble", "case")}
            for s in page.js("return window.korvex.solves()")]


def choose_session(page, name):
    page.js("const s = document.getElementById('practice-session');"
            " s.value = Array.from(s.options).find(o => o.textContent === arguments[0]).value;"
            " s.dispatchEvent(new Event('change'));", name)


def case_practice_drilled(ctx, program):
    page = trainer_page(ctx, program)
    # What the trainer kept in localStorage before its solves were the sessions': one of
    # each program, moved whole into a session of its own beside the chosen one.
    old = [{"case": 7, "program": program, "ms": 4321, "penalty": "+2",
            "date": "2026-12-20T10:00:00.000Z", "moves": "1234", "setup": "5432"},
           {"case": 170, "program": "vantrel" if program == "vantrel-b" else "vantrel-b",
            "ms": 999, "penalty": "", "date": "2026-12-20T10:01:00.000Z", "moves": "3",
            "setup": "3"}]
    page.js("localStorage.setItem('korvex-trainer-solves', arguments[0])", json.dumps(old))
    open_practice(page)
    kept = "Drilled cases, kept before"
    wait_until("the records of before in a session", lambda: kept in session_names(page))
    if page.js("return localStorage.getItem('korvex-trainer-solves')") is not None:
        fail("the records of before are still in localStorage")
    chosen = page.js("const s = document.getElementById('practice-session');"
                     " return s.options[s.selectedIndex].textContent")
    if chosen == kept:
        fail("moving the records of before chose their session")
    choose_session(page, kept)
    if drilled(page) != [{"program": program, "ms": 4321, "penalty": "+2", "moves": "1234",
                          "scramble": "5432", "case": 7}]:
        fail("the records of before became %r" % drilled(page))
    check_case_stats(page, 7, {"count": 1, "best": 6321, "mean": 6321, "ao5": None,
                               "ao12": None}, ["1", "6.32", "6.32"], "the records of before")

    # Two trained solves of case 5 in a session of their own: the second inspected for 16 s,
    # so +2. Listed with their case; the session's averages know nothing of them.
    page.js("document.getElementById('practice-name').value = 'drills';"
            " document.getElementById('practice-new-session').click()")
    wait_until("the session drills", lambda: "drills" in session_names(page))
    setups = [trained_solve(page, 5, 5000), trained_solve(page, 5, 16000)]
    expected = [{"program": program, "ms": SOLVE_MS, "penalty": penalty, "scramble": setup,
                 "case": 5} for setup, penalty in zip(setups, ("", "+2"))]
    got = [{k: s[k] for k in expected[0]} for s in drilled(page)]
    if got != expected:
        fail("the trained solves are %r, expected %r" % (got, expected))
    if any(v is not None for v in page.js("return window.korvex.averages()").values()):
        fail("trained solves counted in the session's averages: %r" % page.js(
            "return window.korvex.averages()"))
    rows = page.js("return Array.from(document.querySelectorAll('#practice-list tr[data-id]'))"
                   ".map(r => r.cells[3].textContent)")
    sequences = page.js("return Array.from(document.querySelectorAll('#practice-list"
                        " tr.sequences')).map(r => r.textContent)")
    if rows != ["5", "5"] or not all("set-up of case 5: " in t for t in sequences):
        fail("the list shows the cases %r and %r" % (rows, sequences))
    check_case_stats(page, 5, {"count": 2, "best": SOLVE_MS, "mean": SOLVE_MS + 1000,
                               "ao5": None, "ao12": None}, ["2", "23.46", "24.46"],
                     "two trained solves")

    # A penalty changed in the list: the first becomes a DNF.
    page.js("const s = document.querySelector('select[aria-label=\"penalty of solve 1\"]');"
            " s.value = 'DNF'; s.dispatchEvent(new Event('change'));")
    wait_until("the DNF in the case's statistics", lambda: page.js(
        "return window.korvex.trainerStats(5).best") == SOLVE_MS + 2000)
    check_case_stats(page, 5, {"count": 2, "best": SOLVE_MS + 2000, "mean": SOLVE_MS + 2000,
                               "ao5": None, "ao12": None}, ["2", "25.46", "25.46"],
                     "a DNF set in the list")
    expected[0]["penalty"] = "DNF"

    # Exported and imported into a fresh profile, in JSON and in CSV: the same solves and
    # the same statistics of the case.
    folder = tempfile.mkdtemp(prefix="korvex-practice-")
    try:
        page.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {
            "behavior": "allow", "downloadPath": folder})
        exports = []
        for kind in ("json", "csv"):
            path = os.path.join(folder, "drills.%s" % kind)
            page.js("document.getElementById('practice-export-' + arguments[0]).click()", kind)
            wait_until("the %s export" % kind, lambda: os.path.exists(path)
                       and not os.path.exists(path + ".crdownload"))
            exports.append(path)
        with Browser() as fresh:
            again = PageSession(fresh, ctx.address, program)
            open_practice(again)
            for path in exports:
                note = import_file(again, path)
                if "2 solves imported" not in note:
                    fail("the import of %s says %r" % (os.path.basename(path), note))
                got = [{k: s[k] for k in expected[0]} for s in drilled(again)]
                if got != expected:
                    fail("%s imported gives %r" % (os.path.basename(path), got))
                check_case_stats(again, 5, {"count": 2, "best": SOLVE_MS + 2000,
                                            "mean": SOLVE_MS + 2000, "ao5": None, "ao12": None},
                                 ["2", "25.46", "25.46"], os.path.basename(path) + " imported")
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    # Deleted from the list: the case keeps the DNF alone, over a reload too.
    page.js("document.querySelector('button[aria-label=\"delete solve 2\"]').click()")
    wait_until("the delete", lambda: len(drilled(page)) == 1)
    page = PageSession(ctx.browser, ctx.address, program)
    open_practice(page)
    wait_until("the trainer after a reload", lambda: case_row(page, 5))
    check_case_stats(page, 5, {"count": 1, "best": "DNF", "mean": "DNF", "ao5": None,
                               "ao12": None}, ["1", "DNF", "DNF"], "after a delete and a reload")
    return "records of before moved; two trained solves of case 5 listed, a DNF set, " \
        "exported and imported in JSON and CSV, one deleted"


def case_practice_phone(ctx, program):
    """At 390 x 844 with touch the panel lies under the puzzle: a tap on the area starts the
    inspection with the puzzle and its pad in sight, and the time is shown in a corner while
    the area is out of sight; the panel, with a session listed, is no wider than the
    screen."""
    driver = ctx.browser.driver
    page_cases.set_viewport(driver, page_cases.PHONE[0], page_cases.PHONE[1], True)
    folder = tempfile.mkdtemp(prefix="korvex-practice-")
    try:
        page = PageSession(ctx.browser, ctx.address, program)
        page.hook_press("s")
        wait_rest(page)
        open_practice(page)
        path, solves = session_file(folder, program, "phone.json")
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        data["solves"][0]["case"] = 135  # a drilled one too, its case in its own column
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f)
        import_file(page, path)
        wide = page.js("""
            const width = document.documentElement.clientWidth;
            return Array.from(document.querySelectorAll('#practice *'))
              .filter(e => { const r = e.getBoundingClientRect();
                             return r.width > 0 && (r.left < -0.5 || r.right > width + 0.5); })
              .map(e => e.tagName + '#' + e.id + ' ' + e.className).slice(0, 5)
              .concat(document.documentElement.scrollWidth > width ? ['the page'] : []);""")
        if wide:
            fail("phone: wider than the screen: %r" % wide)

        def mini():
            return page.js("const m = document.getElementById('practice-mini');"
                           " const r = m.getBoundingClientRect();"
                           " return m.hidden ? null : [m.textContent, r.top >= 0 &&"
                           " r.right <= innerWidth + 0.5]")

        page.js("document.getElementById('practice-scramble').click()")
        wait_until("the scramble played", lambda: timer(page)["scrambled"], timeout=60)
        if mini() is not None:
            fail("phone: the corner's time is shown before the inspection: %r" % mini())
        page.js("window.testClock = 1000000;")
        start_inspection(page, "tap")
        wait_until("the inspection", lambda: timer(page)["state"] == "inspection")
        page_cases.check_phone_controls(page, "the inspection started by a tap")
        page.js("window.testClock = 1003000;")
        wait_until("the inspection's time in the corner", lambda: mini() == ["12", True])
        page.js("window.korvex.press(window.korvex.timer().scramble.slice(-1));"
                " window.testClock = 1003000 + 4560;")
        wait_until("the solve's time in the corner", lambda: mini() == ["4.56", True])
        if text(page, "practice-time") != "4.56":
            fail("phone: the area says %r" % text(page, "practice-time"))
        # With the area in sight, no second time in the corner.
        page.js("document.getElementById('practice-pad').scrollIntoView({block: 'center'})")
        wait_until("the corner's time gone with the area in sight", lambda: mini() is None)
        page.js("window.scrollTo(0, 0)")
        wait_until("the corner's time again", lambda: mini() == ["4.56", True])
        page.js("document.getElementById('practice-cancel').click()")
        wait_until("the corner's time gone with the attempt", lambda: mini() is None)
    finally:
        page_cases.clear_viewport(driver)
        shutil.rmtree(folder, ignore_errors=True)
    return "the puzzle in sight for the inspection, the time in the corner; %d solves " \
        "listed within the width" % len(solves)


CASES = {"practice_solve": case_practice_solve, "practice_session": case_practice_session,
         "practice_access": case_practice_access, "practice_no_storage": case_practice_no_storage,
         "practice_offline": case_practice_offline, "practice_trainer": case_practice_trainer,
         "practice_drilled": case_practice_drilled, "practice_phone": case_practice_phone,
         "practice_hint": case_practice_hint}
