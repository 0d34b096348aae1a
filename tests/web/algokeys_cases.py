"""The algorithm box and the player's own keys, cases of web_tests.py
(web.PROGRAM.algorithm, web.PROGRAM.my_keys, web.PROGRAM.my_keys_no_storage,
web.PROGRAM.algokeys_access).

- algorithm: every text of tests/fixtures/notation_table.txt typed into the box (through
  window.korvex.playAlgorithm, and a few into the field itself): a bad one is refused with
  korvex-solve's words and plays nothing; a good one presses exactly the table's keys
  (korvex-solve's reading, which the native test holds it to), leaves the table's log and,
  with --solve, the position korvex-solve reaches from the same text; the distance shown is
  the solver's. A long one is stopped by key s; undo takes a move back; during the
  practice inspection the algorithm's first move starts the timer.
- my_keys: keys remapped in the panel play with real key events, the old key no longer
  does, a conflict and the page's own keys are refused and named, the status line and a
  hint name the new key, the map survives a reload (and works before the panel is opened), the
  defaults come back.
- my_keys_no_storage: where localStorage throws, the page starts with the program's keys
  and the panel says the keys are kept in this tab only, and they work.
- algokeys_access: every control of both has a name and is reached by Tab, the keys are
  changed from the keyboard alone, the page's contrast holds with both open, nothing in
  them is animated, and with reduced motion a key changed before the start plays after it.
"""

import json
import subprocess

from korvex_tests.browser import PageSession
from korvex_tests.display import fail, wait_until
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import notation_cases
import page_cases
import practice_cases

PLAYED_TO_THE_END = 40  # texts of more moves are started, then stopped by key s
# A text typed into the field, and its distance for vantrel, recorded from korvex-solve
# --json "(3,0)/(0,3)/"; --solve asks korvex-solve again.
TYPED = "(3,0)/(0,3)/"
TYPED_DISTANCE = 5


def wait_rest(page):
    wait_until("the puzzle at rest", lambda: page.js(
        "return !window.korvex.moving() && window.korvex.running().length === 0"))


def open_box(page):
    wait_until("the algorithm box", lambda: page.js(
        "return !!(window.korvex.playAlgorithm && document.getElementById('algorithm-text'))"),
        timeout=60)


def box_status(page):
    return page.js("return document.getElementById('algorithm-status').textContent")


def record_keys(page):
    """From now on, window.testKeys holds every key pressed for the panels."""
    page.js("""window.testKeys = [];
        if (!window.korvex.testRecording) {
          const press = window.korvex.solverPress;
          window.korvex.solverPress = function (key) {
            window.testKeys.push(key);
            return press(key);
          };
          window.korvex.testRecording = true;
        }""")


def solve_output(solve, *moves):
    """korvex-solve's fast four-colour answer, which names every block of both layers: two
    positions with the same answer are the same for either program."""
    run = subprocess.run([solve, "--program", "vantrel-b", "--fast"] + list(moves),
                         capture_output=True, timeout=120)
    if run.returncode != 0:
        fail("korvex-solve %r: %s" % (moves, run.stderr.decode("utf-8", "replace")))
    return run.stdout.decode("utf-8")


def case_algorithm(ctx, program):
    page = PageSession(ctx.browser, ctx.address, program)
    open_box(page)
    page.hook_press("s")
    page.hook_press("m")  # the top speed: the moves are played as keys, at the program's speed
    wait_rest(page)
    record_keys(page)
    keys_of_code = {1: "1", 2: "2", 3: "3", 4: "4", 5: "5"}
    played = refused = compared = 0
    for number, text, codes, message, log in notation_cases.read_table():
        where = "notation_table.txt:%d %r" % (number, text[:40])
        page.hook_press("i")
        wait_rest(page)
        record_keys(page)
        before = page.js("return window.korvex.position()")
        got = page.js("return window.korvex.playAlgorithm(arguments[0])", text)
        if message != "-":
            if got != {"ok": False, "error": message}:
                fail("%s: playAlgorithm gave %r, not the error %r" % (where, got, message))
            if message not in box_status(page):
                fail("%s: the box says %r" % (where, box_status(page)))
            if page.js("return window.testKeys.length") or \
                    page.js("return window.korvex.position()") != before:
                fail("%s: a refused text played something" % where)
            refused += 1
            continue
        if got != {"ok": True}:
            fail("%s: playAlgorithm gave %r" % (where, got))
        if len(codes) > PLAYED_TO_THE_END:
            wait_until("a few of the moves", lambda: page.js(
                "return window.testKeys.length") >= 3, timeout=60)
            page.keys("s")  # a real key: what changes what runs stops the playback
            wait_until("the playback stopped", lambda: not page.js(
                "return window.korvex.algorithmBusy()"), timeout=30)
            if "Stopped after" not in box_status(page):
                fail("%s: after key s the box says %r" % (where, box_status(page)))
            continue
        wait_until("%s played" % where, lambda: not page.js(
            "return window.korvex.algorithmBusy() || window.korvex.moving()"), timeout=120)
        pressed = "".join(page.js("return window.testKeys"))
        if pressed != "".join(keys_of_code[int(c)] for c in codes):
            fail("%s: the keys pressed are %r, not the table's codes %s" % (where, pressed, codes))
        if page.js("return window.korvex.moveLog()") != log:
            fail("%s: the log is %r, not %r" % (where, page.js(
                "return window.korvex.moveLog()"), log))
        said = wait_until("the distance of %s" % where, lambda: (lambda s: (
            "Distance" in s or "home" in s or "fast solver" in s) and s)(box_status(page)),
            timeout=120)
        if ctx.args.solve and codes:
            position = page.js("return window.korvex.position()")
            from_text = solve_output(ctx.args.solve, text)
            from_page = solve_output(ctx.args.solve, "--position", position)
            if from_text != from_page:
                fail("%s: korvex-solve from the text gives %r, from the page's position %r"
                     % (where, from_text, from_page))
            compared += 1
        played += 1
    # The field itself: a bad token named on Enter, a good text played by the button.
    field = page.driver.find_element(By.ID, "algorithm-text")
    field.clear()
    field.send_keys("(1,0)x(0,1)" + Keys.ENTER)
    wait_until("the bad token named", lambda: "unknown token 'x' at character 6" in
               box_status(page))
    page.hook_press("i")
    wait_rest(page)
    field.clear()
    field.send_keys(TYPED)
    page.driver.find_element(By.ID, "algorithm-play").click()
    wait_until("the typed text played", lambda: page.js(
        "return window.korvex.moveLog()") == TYPED, timeout=60)
    # vantrel-b's worker answers with the fast four-colour solver: its length and bound.
    said = wait_until("its distance", lambda: ("Distance" in box_status(page) or
                                               "The fast solver brings every block home in"
                                               in box_status(page)) and box_status(page),
                      timeout=120)
    if program == "vantrel":
        expected = TYPED_DISTANCE
        if ctx.args.solve:
            asked = subprocess.run([ctx.args.solve, "--json", TYPED], capture_output=True,
                                   timeout=300)
            expected = json.loads(asked.stdout)["distance"]
        if "Distance: %d moves (optimal)" % expected not in said:
            fail("the box says %r, korvex-solve distance %d" % (said, expected))
    # Undo takes the algorithm's moves back one by one, as any others.
    page.js("window.korvex.undo()")
    wait_rest(page)
    if page.js("return window.korvex.moveLog()") != "(3,0)/(0,3)":
        fail("undo after the algorithm leaves %r" % page.js("return window.korvex.moveLog()"))
    # The practice timer takes the algorithm's first move as the solve's start.
    practice_cases.open_practice(page)
    page.js("document.getElementById('practice-scramble').click()")
    wait_until("the scramble played", lambda: page.js(
        "return window.korvex.timer().scrambled"), timeout=120)
    practice_cases.start_inspection(page, "space")
    wait_until("the inspection", lambda: page.js(
        "return window.korvex.timer().state") == "inspection", timeout=30)
    scrambled = page.js("return window.korvex.position()")
    if page.js("return window.korvex.playAlgorithm('(0,1)')") != {"ok": True}:
        fail("the algorithm during the inspection was refused: %r" % box_status(page))
    timer = wait_until("the solve started by the algorithm", lambda: (lambda t: t[
        "state"] == "running" and t)(page.js("return window.korvex.timer()")), timeout=30)
    if timer["moves"] != "4" or page.js("return window.korvex.position()") == scrambled:
        fail("the timer after the algorithm's move: %r" % timer)
    return "%d texts played, %d refused by name, %d end positions equal to korvex-solve's; " \
        "%s; the practice timer started by its move" % (played, refused, compared, said)


# --- the player's own keys ---------------------------------------------------------------


def open_keys(page):
    page.driver.find_element(By.CSS_SELECTOR, "#my-keys > summary").click()
    wait_until("the keys panel", lambda: page.js(
        "return !!(window.korvex.setKey && document.getElementById('keys-list'))"), timeout=30)


def log(page):
    return page.js("return window.korvex.moveLog()")


def focus_canvas(page):
    page.js("document.getElementById('canvas').focus()")


def change_button(page, action):
    return page.driver.find_element(
        By.CSS_SELECTOR, '#keys-list button[data-action="%s"]' % action)


def without_kept_keys(case):
    """The case starts and ends with no keys kept in the profile, which the cases after it
    in the same browser share, whether it passes or fails."""
    def run(ctx, program):
        forget = "localStorage.removeItem('korvex-keys')"
        PageSession(ctx.browser, ctx.address, program).js(forget)
        try:
            return case(ctx, program)
        finally:
            ctx.browser.driver.execute_script(forget)
    run.__doc__ = case.__doc__
    return run


@without_kept_keys
def case_my_keys(ctx, program):
    page = PageSession(ctx.browser, ctx.address, program)
    page.hook_press("s")
    page.hook_press("m")
    wait_rest(page)
    page.hook_press("i")
    open_keys(page)
    if page.js("return window.korvex.keymap()['1']") != "1":
        fail("the fresh map: %r" % page.js("return window.korvex.keymap()"))
    set_j = page.js("return window.korvex.setKey('1', 'f')")
    if set_j != {"ok": True}:
        fail("setKey('1', 'f') gave %r" % set_j)
    # A conflict, the page's own keys and an unknown action are refused by name.
    table = [
        (("2", "f"), ["key f already does", "turn the upper layer anticlockwise"]),
        (("4", "5"), ["key 5 already does", "turn the bottom layer"]),
        (("4", " "), ["space is the page's own key"]),
        (("4", "Escape"), ["Esc is the page's own key"]),
        (("4", "Tab"), ["Tab moves the focus"]),
        (("nothing", "q"), ['"nothing" is not an action']),
    ]
    for (action, key), words in table:
        got = page.js("return window.korvex.setKey(arguments[0], arguments[1])", action, key)
        if got.get("ok") is not False or not all(w in got.get("error", "") for w in words):
            fail("setKey(%r, %r) gave %r, not a refusal naming %r" % (action, key, got, words))
    # Real key events: f plays the move of key 1, 1 itself no longer does anything.
    focus_canvas(page)
    page.keys("f")
    wait_until("key f's move", lambda: log(page) == "(-1,0)", timeout=30)
    wait_rest(page)
    page.keys("1")
    page.keys("4")  # after it: (-2,1) if key 1 had played
    wait_until("key 4's move", lambda: log(page) == "(-1,1)", timeout=30)
    wait_rest(page)
    # A hint names the key to type.
    page.hook_press("i")
    page.hook_press("2")
    wait_rest(page)
    wait_until("the solver panel", lambda: page.js(
        "return !document.getElementById('solver-hint').disabled"), timeout=30)
    page.js("document.getElementById('solver-hint').click()")
    hint = wait_until("the hint", lambda: (lambda t: "key" in t and t)(page.js(
        "return document.getElementById('solver-status').textContent")), timeout=120)
    if "key f (-1,0)" not in hint:
        fail("the hint after key 2 names %r, not key f" % hint)
    page.hook_press("i")
    wait_rest(page)
    # Through the panel, as a player would: Change, a conflicting key, then a free one.
    change_button(page, "5").click()
    ActionChains(page.driver).send_keys("k").perform()
    status = page.js("return document.getElementById('keys-status').textContent")
    if "Refused: key k already does" not in status:
        fail("a conflicting key in the panel: %r" % status)
    ActionChains(page.driver).send_keys(Keys.ARROW_UP).perform()
    status = page.js("return document.getElementById('keys-status').textContent")
    if "Key ArrowUp now does" not in status:
        fail("ArrowUp in the panel: %r" % status)
    focus_canvas(page)
    ActionChains(page.driver).send_keys(Keys.ARROW_UP).perform()
    wait_until("ArrowUp's move", lambda: log(page) == "(0,-1)", timeout=30)
    wait_rest(page)
    # The status line names the key as typed.
    if page.js("return window.korvex.setKey('s', 'S')") != {"ok": True}:
        fail("setKey('s', 'S') refused")
    page.keys("d")
    run = wait_until("the demo named", lambda: (lambda t: "key S stops" in t and t)(page.js(
        "return document.getElementById('status-run').textContent")), timeout=30)
    page.keys("s")  # no longer the stop: the demo goes on
    if not page.js("return window.korvex.running().length"):
        fail("key s still stops the demo after s was moved to S")
    page.keys("S")
    wait_until("S stops the demo", lambda: not page.js(
        "return window.korvex.running().length"), timeout=30)
    wait_rest(page)
    # A reload: the keys work before the panel is opened, the buttons name them.
    expected = page.js("return window.korvex.keymap()")
    page = PageSession(ctx.browser, ctx.address, program)
    page.hook_press("s")
    wait_rest(page)
    page.hook_press("i")
    focus_canvas(page)
    page.keys("f")
    wait_until("key f's move after a reload", lambda: log(page) == "(-1,0)", timeout=30)
    wait_until("the buttons named", lambda: page.js(
        "return [document.querySelector('button[data-key=\"1\"]').firstChild.nodeValue,"
        " document.getElementById('stop').getAttribute('aria-keyshortcuts')]") == ["f", "S"],
        timeout=30)
    if page.js("return document.getElementById('my-keys').open"):
        fail("the keys panel opened by itself")
    if page.js("return window.korvex.keymap()") != expected:
        fail("after a reload the map is %r, not %r" % (page.js(
            "return window.korvex.keymap()"), expected))
    # The defaults come back, and stay after a reload.
    open_keys(page)
    page.driver.find_element(By.ID, "keys-restore").click()
    page = PageSession(ctx.browser, ctx.address, program)
    page.hook_press("s")
    wait_rest(page)
    page.hook_press("i")
    focus_canvas(page)
    page.keys("f")  # nothing again
    page.keys("1")
    wait_until("key 1's move with the defaults", lambda: log(page) == "(-1,0)", timeout=30)
    open_keys(page)
    default = page.js("return Object.entries(window.korvex.keymap())"
                      ".every(([action, key]) => action === key)")
    if not default or page.js("return localStorage.getItem('korvex-keys')") is not None:
        fail("after Restore: %r" % page.js("return window.korvex.keymap()"))
    return "f, ArrowUp and S play, 1 and s do not; %d refusals named; %s %s" % (
        len(table), run, hint)


def case_my_keys_no_storage(ctx, program):
    driver = ctx.browser.driver
    added = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        Object.defineProperty(window, 'localStorage', {get: function () {
          throw new DOMException('refused', 'SecurityError'); }});"""})
    try:
        page = PageSession(ctx.browser, ctx.address, program)
        page.hook_press("s")
        wait_rest(page)
        page.hook_press("i")
        open_keys(page)
        note = page.js("return document.getElementById('keys-store').textContent")
        if "kept in this tab only" not in note:
            fail("with no storage the panel says %r" % note)
        if page.js("return window.korvex.setKey('1', 'f')") != {"ok": True}:
            fail("setKey without storage refused")
        focus_canvas(page)
        page.keys("f")
        wait_until("key f's move in memory", lambda: log(page) == "(-1,0)", timeout=30)
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                               {"identifier": added["identifier"]})
    return note


def unnamed_controls(page):
    return page.js("""
        return Array.from(document.querySelectorAll(
            '#my-keys button, #my-keys summary, #algorithm button, #algorithm input,'
            + ' #algorithm summary'))
          .filter(e => !(e.getAttribute('aria-label') || e.textContent.trim() ||
                         (e.id && document.querySelector('label[for="' + e.id + '"]'))))
          .map(e => e.outerHTML.slice(0, 80));""")


class OpenPanels:
    def __init__(self, ctx, page):
        self.args, self.browser, self.address = ctx.args, ctx.browser, ctx.address
        self._page = page

    def page(self, program):
        return self._page


@without_kept_keys
def case_algokeys_access(ctx, program):
    page = PageSession(ctx.browser, ctx.address, program)
    page.hook_press("s")
    wait_rest(page)
    open_box(page)
    open_keys(page)
    unnamed = unnamed_controls(page)
    if unnamed:
        fail("controls without a name: %r" % unnamed)
    # Tab from the box's summary reaches its field and button, and from the keys panel's
    # summary every Change button and Restore.
    for summary, selector in (("#algorithm > summary", "#algorithm input, #algorithm button"),
                              ("#my-keys > summary", "#my-keys button")):
        page.js("document.querySelector(arguments[0]).focus()", summary)
        wanted = page.js("return Array.from(document.querySelectorAll(arguments[0]))"
                         ".map(e => e.id)", selector)
        reached = set()
        for _ in range(len(wanted) + 3):
            ActionChains(page.driver).send_keys(Keys.TAB).perform()
            reached.add(page.active_element_id())
        missed = [w for w in wanted if w not in reached]
        if missed:
            fail("Tab from %s does not reach %r" % (summary, missed))
    # The keys changed with the keyboard alone: Enter on Change, then the key; Esc calls a
    # change off.
    button = change_button(page, "2")
    page.js("arguments[0].focus()", button)
    ActionChains(page.driver).send_keys(Keys.ENTER).perform()
    ActionChains(page.driver).send_keys(Keys.ESCAPE).perform()
    if page.js("return window.korvex.keymap()['2']") != "2" or page.js(
            "return window.korvex.exitStatus") is not None:
        fail("Esc while changing a key: %r, status %r" % (page.js(
            "return window.korvex.keymap()['2']"), page.js("return window.korvex.exitStatus")))
    ActionChains(page.driver).send_keys(Keys.ENTER).perform()
    ActionChains(page.driver).send_keys("g").perform()
    if page.js("return window.korvex.keymap()['2']") != "g":
        fail("Enter, then g, on Change: %r" % page.js("return window.korvex.keymap()"))
    label = button.get_attribute("aria-label")
    if "now g" not in label:
        fail("the Change button is labelled %r" % label)
    # The box from the keyboard: the field, a text, Enter.
    page.hook_press("i")
    wait_rest(page)
    page.js("document.getElementById('algorithm-text').focus()")
    ActionChains(page.driver).send_keys("/" + Keys.ENTER).perform()
    wait_until("the revolve typed", lambda: log(page) == "/", timeout=60)
    contrast = page_cases.case_contrast(OpenPanels(ctx, page), program)
    page.js("window.korvex.restoreKeys()")
    moving = page.js("""
        return Array.from(document.querySelectorAll('#my-keys *, #algorithm *')).filter(e => {
          const s = getComputedStyle(e);
          return s.animationName !== 'none' || parseFloat(s.transitionDuration) > 0;
        }).map(e => e.outerHTML.slice(0, 60));""")
    if moving:
        fail("animated in the panels: %r" % moving)
    # Reduced motion: the program waits for its start; the keys are changed before it, and
    # the new key plays once it runs.
    with page_cases.reduced_motion_page(ctx, program) as driver:
        open_keys(page)
        if page.js("return [window.korvex.setKey('1', 'f'), window.korvex.frameSteps]") != [
                {"ok": True}, 0]:
            fail("a key changed before the start, or the program started: %r" % page.js(
                "return window.korvex.frameSteps"))
        page_cases.press_start(driver)
        page.hook_press("s")
        wait_rest(page)
        page.hook_press("i")
        focus_canvas(page)
        page.keys("f")
        wait_until("key f's move after the start", lambda: log(page) == "(-1,0)", timeout=30)
        page.js("window.korvex.restoreKeys()")
    return "named, reached by Tab, changed by keys; %s; nothing animated; with reduced " \
        "motion a key changed before the start plays after it" % contrast


CASES = {"algorithm": case_algorithm, "my_keys": case_my_keys,
         "my_keys_no_storage": case_my_keys_no_storage, "algokeys_access": case_algokeys_access}
