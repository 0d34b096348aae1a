"""The page around the program, in headless Chromium: layout at a desktop and a phone size,
orbit by drag, the status line, the move log, undo and redo, shared links, offline use,
reduced motion and bounded memory. web_tests.py runs these cases beside its own.

Each case takes (ctx, program) as web_tests.py's cases do and returns a one-line detail.
"""

import contextlib
import json
import os
import re
import shutil
import tempfile
import time
from urllib.parse import quote

from korvex_tests import facts
from korvex_tests.browser import LOAD_TIMEOUT, PAGE_READY, Browser, PageSession
from korvex_tests.display import fail, wait_following, wait_until
from korvex_tests.site import serve_folder
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "script_moves.txt"), encoding="ascii") as _f:
    SCRIPT_MOVES = _f.read().strip()

# PageState bits, as web/key_entry.cpp gives them.
SCRIPT, AUTO, DEMO, MOVING = 1, 2, 4, 8

MOVE_KEYS = ["1", "2", "3", "4", "5"]
PROGRAMS = [entry["name"] for entry in facts.programs()]


def state(page):
    return page.js("return window.korvex.state()")


def wait_rest(page, what="the cube at rest with nothing running"):
    """Waits until no move is under way and neither script, auto mode nor demo runs."""
    wait_until(what, lambda: state(page) >= 0 and state(page) & 15 == 0, timeout=60)


def stop_and_reset(page):
    page.hook_press("s")
    wait_rest(page)
    page.hook_press("i")
    wait_rest(page)


def press_and_rest(page, key):
    page.hook_press(key)
    wait_rest(page, "the move of key %s to end" % key)


def dump(page):
    """The cube information that key o prints (messages on), at once within the key's
    callback."""
    start = len(page.output())
    page.hook_press("o")
    text = page.output()[start:]
    begin = text.find("DumpCubeInfo: \n")
    if begin < 0:
        fail("key o printed no dump: %r" % text[:200])
    return text[begin:]


def status_text(page):
    return page.js("return document.getElementById('status').textContent.replace(/\\s+/g, ' ')")


def page_error(page):
    return page.js("const e = document.getElementById('page-error');"
                   " return e.hidden ? null : e.textContent")


def move_boxes(page):
    return page.js("""
        return Array.from(document.querySelectorAll('button.move')).map(b => {
          const r = b.getBoundingClientRect();
          return {key: b.dataset.key, x: r.left, y: r.top, right: r.right, bottom: r.bottom,
                  width: r.width, height: r.height};
        });""")


def canvas_box(page):
    return page.js("const r = document.getElementById('canvas').getBoundingClientRect();"
                   " return {x: r.left, y: r.top, right: r.right, bottom: r.bottom,"
                   " width: r.width, height: r.height};")


def set_viewport(driver, width, height, touch):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": touch})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 1} if touch else {"enabled": False})


def clear_viewport(driver):
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


def tap(driver, x, y):
    point = {"x": x, "y": y}
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart",
                                                        "touchPoints": [point]})
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def pixels_differing(a, b):
    """Pixels whose colour differs between two pictures of one size."""
    if (a.width, a.height) != (b.width, b.height):
        fail("pictures of %dx%d and %dx%d" % (a.width, a.height, b.width, b.height))
    ra, rb = a.rgb, b.rgb
    return sum(1 for i in range(0, len(ra), 3) if ra[i:i + 3] != rb[i:i + 3])


# --- 1. play without scrolling ---------------------------------------------------------------

SIZES = [("desktop", 1280, 800, False), ("phone", 390, 844, True)]


def check_in_view(page, width, height, when):
    boxes = move_boxes(page) + [dict(canvas_box(page), key="canvas")]
    for box in boxes:
        if box["x"] < 0 or box["y"] < 0 or box["right"] > width + 0.5 or \
                box["bottom"] > height + 0.5:
            fail("%s: %s lies at %r, outside the %dx%d viewport" % (when, box["key"], box,
                                                                  width, height))


def check_one_scrollbar(page):
    """The page scrolls as one: no part of the layout has a scrollbar of its own, and the
    puzzle and the move pad stay in view when the page is scrolled to its end."""
    own = page.js("""
        return ['main', '#keys', '#stage', '#moves-box'].filter(function (s) {
          const e = document.querySelector(s), y = getComputedStyle(e).overflowY;
          return (y === 'auto' || y === 'scroll') && e.scrollHeight > e.clientHeight;
        });""")
    if own:
        fail("desktop: %r scroll by themselves inside the page" % own)
    page.js("window.scrollTo(0, document.documentElement.scrollHeight)")
    try:
        if page.js("return window.scrollY") <= 0:
            fail("desktop: the page does not scroll to its console")
        height = page.js("return window.innerHeight")
        check_in_view(page, page.js("return window.innerWidth"), height,
                      "desktop scrolled to the end")
    finally:
        page.js("window.scrollTo(0, 0)")


def box_of(page, element_id):
    return page.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                   " return {key: arguments[0], x: r.left, y: r.top, right: r.right,"
                   " bottom: r.bottom, width: r.width, height: r.height};", element_id)


CONTROLS = ("stop", "solver-hint", "solver-solve")


def check_phone_controls(page, when, extra=()):
    for element_id in CONTROLS + tuple(extra):
        box = box_of(page, element_id)
        if box["y"] < 0 or box["bottom"] > PHONE[1] + 0.5 or box["x"] < 0 or \
                box["right"] > PHONE[0] + 0.5 or (element_id in CONTROLS and box["height"] < 44):
            fail("phone, %s: %s lies at %r" % (when, element_id, box))
    check_in_view(page, PHONE[0], PHONE[1], "phone, " + when)


PHONE = (390, 844)


def case_phone(ctx, program):
    """At 390x844 with touch: Stop, Hint and Solve are in view with the puzzle and the pad,
    while a solve's text is shown too; the status line names the Stop button; a tap on Stop
    stops the script and a solve's playback."""
    driver = ctx.browser.driver
    set_viewport(driver, PHONE[0], PHONE[1], True)
    try:
        page = ctx.page(program)
        wait_until("the solver panel", lambda: page.js(
            "return !document.getElementById('solver-hint').disabled"), timeout=30)
        named = wait_status(page, "the built-in script; tap Stop to stop it")
        if "key s" in named:
            fail("phone: the status line names key s: %r" % named)
        check_phone_controls(page, "at load")

        def tap_element(element_id):
            box = box_of(page, element_id)
            tap(driver, box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)

        tap_element("stop")
        wait_status(page, "at your keys")
        wait_rest(page)
        page.hook_press("i")
        page.hook_press("b")  # the slowest speed: the playback lasts
        for key in "134443222553":  # three moves from the home shape, twelve from home
            press_and_rest(page, key)
        tap_element("solver-solve")
        text = wait_until("the solve's playback", lambda: page.js(
            "const t = document.getElementById('solver-status').textContent;"
            " return t.indexOf('Solving the') === 0 && window.korvex.moving() && t"),
            timeout=180)
        check_phone_controls(page, "while the solve's text is shown", ["solver-status"])
        tap_element("stop")
        stopped = wait_until("the solve to stop", lambda: page.js(
            "const t = document.getElementById('solver-status').textContent;"
            " return t.indexOf('Solve cancelled: key s') === 0 && t"), timeout=10)
        wait_rest(page)
        if page.js("return window.korvex.solverBusy()"):
            fail("phone: the panel is still busy after Stop")
        if page.js("return [window.scrollX, window.scrollY]") != [0, 0]:
            fail("phone: the page scrolled to %r" % page.js("return [window.scrollX, window.scrollY]"))
    finally:
        clear_viewport(driver)
    return "%r then %r" % (text, stopped)


def case_layout(ctx, program):
    """At 1280x800 and at 390x844 with touch the canvas and the five move controls are in
    view at load and after each is pressed; on the phone the canvas takes 90 % of the width
    and each control is at least 44x44; upper turns above the revolve above bottom turns;
    every control has a name; the console wraps its lines. The panels beside the puzzle
    come in a frame after its first, and their coming does not move the canvas."""
    driver = ctx.browser.driver
    details = []
    try:
        for size, width, height, touch in SIZES:
            set_viewport(driver, width, height, touch)
            page = ctx.page(program)
            came = page.js("return [window.korvex.firstFrameAt, window.korvex.panelsShownAt]")
            if not (came[0] and came[1] and came[1] > came[0]):
                fail("%s: the first frame at %r, the panels beside it at %r: not after it"
                     % (size, came[0], came[1]))
            with_panels = canvas_box(page)
            page.js("document.getElementById('keys').hidden = true")
            alone = canvas_box(page)
            page.js("document.getElementById('keys').hidden = false")
            if alone != with_panels:
                fail("%s: the canvas lies at %r at the first frame and at %r once the panels"
                     " have come" % (size, alone, with_panels))
            boxes = {b["key"]: b for b in move_boxes(page)}
            if sorted(boxes) != MOVE_KEYS:
                fail("%s: the move controls carry data-key %r" % (size, sorted(boxes)))
            check_in_view(page, width, height, size + " at load")
            upper = max(boxes["1"]["bottom"], boxes["2"]["bottom"])
            lower = min(boxes["4"]["y"], boxes["5"]["y"])
            if not (upper <= boxes["3"]["y"] and boxes["3"]["bottom"] <= lower):
                fail("%s: the revolve is not between the upper and the bottom turns: %r"
                     % (size, boxes))
            if touch:
                canvas = canvas_box(page)
                if canvas["width"] < 0.9 * width:
                    fail("phone: the canvas is %.0f of %d px wide" % (canvas["width"], width))
                small = [k for k, b in boxes.items() if b["width"] < 44 or b["height"] < 44]
                if small:
                    fail("phone: move controls smaller than 44x44: %r"
                         % [(k, boxes[k]["width"], boxes[k]["height"]) for k in small])
            unnamed = page.js("""
                return Array.from(document.querySelectorAll('button, a, summary, canvas'))
                  .filter(e => !(e.getAttribute('aria-label') || e.textContent.trim()))
                  .map(e => e.outerHTML.slice(0, 80));""")
            if unnamed:
                fail("%s: controls without a name: %r" % (size, unnamed))
            wrap = page.js("return getComputedStyle(document.getElementById('console'))"
                           ".whiteSpace")
            if wrap not in ("pre-wrap", "break-spaces"):
                fail("%s: the console's lines are %r, not wrapped" % (size, wrap))
            for key in MOVE_KEYS:
                box = {b["key"]: b for b in move_boxes(page)}[key]
                x, y = box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
                if touch:
                    tap(driver, x, y)
                else:
                    page.click_button(key)
                check_in_view(page, width, height, "%s after pressing %s" % (size, key))
                scrolled = page.js("return [window.scrollX, window.scrollY]")
                if scrolled != [0, 0]:
                    fail("%s: pressing %s scrolled the page to %r" % (size, key, scrolled))
            if ctx.args.pictures:
                page.save_page(os.path.join(ctx.args.pictures, "layout-%s-%s.png"
                                            % (program, size)))
            if not touch:
                check_one_scrollbar(page)
            canvas = canvas_box(page)
            details.append("%s canvas %.0fx%.0f" % (size, canvas["width"], canvas["height"]))
    finally:
        clear_viewport(driver)
    return "; ".join(details)


def case_contrast(ctx, program):
    """Every text on the page has a contrast of at least 4.5:1 with the colour behind it,
    and the focused control shows an outline."""
    page = ctx.page(program)
    low = page.js("""
        function rgb(text) { return text.match(/[\\d.]+/g).map(Number); }
        function lum(c) {
          const f = v => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
          return 0.2126 * f(c[0]) + 0.7152 * f(c[1]) + 0.0722 * f(c[2]);
        }
        function background(e) {
          for (; e; e = e.parentElement) {
            const c = rgb(getComputedStyle(e).backgroundColor);
            if (c.length < 4 || c[3] > 0) return c;
          }
          return [255, 255, 255];
        }
        const low = [];
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
          const e = n.parentElement;
          if (!n.textContent.trim() || !e.offsetParent && getComputedStyle(e).position !== 'fixed') continue;
          const a = lum(rgb(getComputedStyle(e).color)), b = lum(background(e));
          const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
          if (ratio < 4.5) low.push([n.textContent.trim().slice(0, 30), ratio.toFixed(2)]);
        }
        return low;""")
    if low:
        fail("text below 4.5:1: %r" % low[:10])
    ActionChains(ctx.browser.driver).send_keys(Keys.TAB).perform()
    outline = page.js("const e = document.activeElement; const s = getComputedStyle(e);"
                      " return [e.tagName, s.outlineStyle, s.outlineWidth];")
    if outline[1] == "none" or outline[2] in ("0px", ""):
        fail("the focused %s shows no outline: %r" % (outline[0], outline))
    return "all text at 4.5:1 or more; focus on %s outlined %s" % (outline[0], outline[2])


# --- 2. orbit by drag ---------------------------------------------------------------------


def case_drag(ctx, program):
    """A mouse drag and a one-finger drag that start off the puzzle (in the canvas's
    lower left corner: on the puzzle a drag is a swipe, swipe_cases.py) turn the view and
    print nothing, a tap does not turn it, and key c brings the first view back."""
    driver = ctx.browser.driver
    page = ctx.page(program)
    page.hook_press("j")
    page.hook_press("p")  # messages and traces on: an orbit still prints nothing
    stop_and_reset(page)
    page.hook_press("c")
    wait_rest(page)
    time.sleep(0.3)
    still = page.canvas_picture()
    total = still.width * still.height
    start = len(page.output())
    canvas = driver.find_element(By.ID, "canvas")
    ActionChains(driver).move_to_element(canvas).click().perform()  # a tap
    time.sleep(0.3)
    tapped = pixels_differing(still, page.canvas_picture())
    if tapped > total // 100:
        fail("a tap changed %d pixels" % tapped)
    box = canvas_box(page)
    corner = (-box["width"] / 2 + 15, box["height"] / 2 - 15)  # from the centre
    ActionChains(driver).move_to_element_with_offset(canvas, *corner).click_and_hold() \
        .move_by_offset(60, 0).move_by_offset(60, -40).release().perform()
    time.sleep(0.3)
    dragged = pixels_differing(still, page.canvas_picture())
    if dragged < total // 20:
        fail("a mouse drag changed only %d pixels" % dragged)
    page.hook_press("c")
    time.sleep(0.3)
    back = pixels_differing(still, page.canvas_picture())
    if back > total // 100:
        fail("key c left %d pixels changed" % back)
    printed = page.output()[start:]
    if printed != "Keyboard: 'c'\n":
        fail("the tap and the drag printed %r" % printed[:200])
    # One finger, on a touch screen.
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 1})
    try:
        x, y = box["x"] + 15, box["y"] + box["height"] - 15
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        for step in range(1, 9):
            driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": "touchMove", "touchPoints": [{"x": x + 15 * step, "y": y - 5 * step}]})
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd",
                                                            "touchPoints": []})
    finally:
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    time.sleep(0.3)
    touched = pixels_differing(still, page.canvas_picture())
    if touched < total // 20:
        fail("a one-finger drag changed only %d pixels" % touched)
    if page.output()[start:] != "Keyboard: 'c'\n":
        fail("the finger's drag printed %r" % page.output()[start:][:200])
    return "tap %d, mouse drag %d, finger drag %d, after c %d pixels changed" % (
        tapped, dragged, touched, back)


# --- 3. the status line -------------------------------------------------------------------


def wait_status(page, needle, what=None):
    return wait_until(what or "%r in the status line" % needle,
                      lambda: needle in status_text(page) and status_text(page), timeout=30)


def case_status(ctx, program):
    """The status line names the script, the auto mode and the demo with the key that stops
    them, a move under way, a dropped key, a refused revolve and both layers' shapes."""
    page = ctx.page(program)
    seen = [wait_status(page, "the built-in script; key s stops it")]
    wait_status(page, "A move is under way")
    if page.js("return window.korvex.undo()"):
        fail("an undo was played while the script runs")
    seen.append(wait_status(page, "Undo waits for rest: key s stops the script"))
    page.hook_press("s")
    wait_status(page, "at your keys")
    page.hook_press("i")
    wait_rest(page)
    seen.append(wait_status(page, "Upper layer: Square; bottom layer: Square"))
    for key, name in (("a", "the auto mode"), ("d", "the demo")):
        page.hook_press(key)
        seen.append(wait_status(page, name + "; key s stops it"))
        page.hook_press("s")
        wait_rest(page)
        wait_status(page, "at your keys")
    page.hook_press("i")
    wait_rest(page)
    # Two presses in one go: the second finds the first move under way.
    page.js("window.korvex.press('1'); window.korvex.press('4');")
    seen.append(wait_status(page, "Key 4 did nothing: a move was under way"))
    wait_rest(page)
    if page.js("return window.korvex.moveLog()") != "(-1,0)":
        fail("the log after a dropped key is %r" % page.js("return window.korvex.moveLog()"))
    page.hook_press("i")
    wait_rest(page)
    press_and_rest(page, "2")  # kites now lie across the cut
    page.hook_press("3")
    seen.append(wait_status(page, "The revolve did not start: a block lies across the cut"))
    press_and_rest(page, "1")
    seen.append(wait_status(page, "Upper layer: Square"))
    if "did not start" in status_text(page):
        fail("the refusal is still shown after the next move: %r" % status_text(page))
    live = page.js("const s = document.getElementById('status');"
                   " return [s.getAttribute('role'), s.getAttribute('aria-live')]")
    if live[0] != "status":
        fail("the status line is no live region: %r" % live)
    return "%d states seen, e.g. %r" % (len(seen), seen[-2])


# --- 4. the move log ----------------------------------------------------------------------


def grant_clipboard(driver, address):
    driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": address.rstrip("/"),
        "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})


def read_clipboard(page):
    return page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        " navigator.clipboard.readText().then(done, e => done('failed: ' + e));")


def case_move_log(ctx, program):
    """The 60-move script's log is the script written in the notation (tests/web/
    script_moves.txt); a reset starts a new log; the log can be copied; keys and buttons
    are logged as the notation has them."""
    grant_clipboard(ctx.browser.driver, ctx.address)
    page = ctx.page(program)
    page.hook_press("m")  # the script at the top speed
    # The script's length is in frames: the wait lasts as long as its log grows.
    wait_following("the script's end", lambda: not state(page) & SCRIPT,
                   lambda: len(page.js("return window.korvex.moveLog()")))
    wait_rest(page)
    log = page.js("return window.korvex.moveLog()")
    if log != SCRIPT_MOVES:
        fail("the script's log is %r, expected %r" % (log, SCRIPT_MOVES))
    shown = page.js("return document.getElementById('move-log').textContent")
    if shown != log:
        fail("the page shows %r as the log" % shown)
    page.js("document.getElementById('copy-log').click()")
    wait_until("the log in the clipboard", lambda: read_clipboard(page) == log)
    page.hook_press("i")
    if page.js("return window.korvex.moveLog()") != "":
        fail("the log after a reset is %r" % page.js("return window.korvex.moveLog()"))
    # Keys and buttons: each move key's pair, reduced to -5..6 (seven times 1 is (5,0)).
    cases = [(["1"], "(-1,0)"), (["2"], "(1,0)"), (["4"], "(0,1)"), (["5"], "(0,-1)"),
             (["1"] * 7, "(5,0)"), (["2"] * 6, "(6,0)"), (["1", "2"], ""),
             (["3"] + ["4"] * 6 + ["3"], "/(0,6)/")]
    for keys, expected in cases:
        page.hook_press("i")
        wait_rest(page)
        for i, key in enumerate(keys):
            if i % 2:
                page.click_button(key)
            else:
                page.keys(key)
            wait_rest(page)
        got = page.js("return window.korvex.moveLog()")
        if got != expected:
            fail("keys %s logged %r, expected %r" % ("".join(keys), got, expected))
    return "script log %s; %d key sequences" % (log, len(cases))


# --- 5. undo and redo ---------------------------------------------------------------------


def case_undo(ctx, program):
    """After a move and its undo the dump is the one before the move; a redo gives the one
    after it again; by buttons and by Ctrl+Z and Ctrl+Shift+Z; turns and revolves."""
    page = ctx.page(program)
    page.hook_press("j")  # messages on: key o dumps
    stop_and_reset(page)
    press_and_rest(page, "1")
    checked = 0
    for key, by in (("3", "keys"), ("4", "buttons"), ("3", "buttons"), ("2", "keys")):
        before = dump(page)
        log_before = page.js("return window.korvex.moveLog()")
        press_and_rest(page, key)
        after = dump(page)
        if after == before:
            fail("key %s changed nothing in the dump" % key)
        if by == "keys":
            ActionChains(page.driver).key_down(Keys.CONTROL).send_keys("z") \
                .key_up(Keys.CONTROL).perform()
        else:
            page.js("document.getElementById('undo').click()")
        wait_until("the undo to start", lambda: state(page) & MOVING or dump(page) == before)
        wait_rest(page)
        if dump(page) != before:
            fail("after %s and an undo by %s the dump differs" % (key, by))
        if page.js("return window.korvex.moveLog()") != log_before:
            fail("the undo left the log at %r" % page.js("return window.korvex.moveLog()"))
        if by == "keys":
            ActionChains(page.driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT) \
                .send_keys("z").key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform()
        else:
            page.js("document.getElementById('redo').click()")
        wait_until("the redo to start", lambda: state(page) & MOVING or dump(page) == after)
        wait_rest(page)
        if dump(page) != after:
            fail("after a redo of %s by %s the dump differs" % (key, by))
        checked += 1
    # Nothing to redo after a fresh move; undo refused while a move is under way.
    press_and_rest(page, "5")
    if page.js("return window.korvex.redo()"):
        fail("a redo after a fresh move was played")
    page.hook_press("5")
    if page.js("return window.korvex.undo()"):
        fail("an undo was played while a move was under way")
    wait_rest(page)
    return "%d moves undone and redone, dumps restored" % checked


# --- 6. shared links --------------------------------------------------------------------------

# The script's first sixteen moves: three revolves, the last turn after them.
SHARED_KEYS = ["3"] + ["4"] * 6 + ["3", "1", "1", "1", "4", "4", "4", "3", "2"]


def load_until(driver, url, what):
    driver.get(url)
    wait_until(what, lambda: driver.execute_script(PAGE_READY), timeout=LOAD_TIMEOUT)


def case_share(ctx, program):
    """A shared address opened in a fresh browser gives the same dump and log."""
    page = ctx.page(program)
    page.hook_press("j")  # messages on: key o dumps
    stop_and_reset(page)
    page.hook_press("m")
    for key in SHARED_KEYS:
        press_and_rest(page, key)
    expected = dump(page)
    log = page.js("return window.korvex.moveLog()")
    # The sender turned the view: the link carries it, and the receiver sees that view.
    page.js("window.korvex.press('y'); window.korvex.press('t')")  # spins on for a while
    time.sleep(0.4)
    page.js("window.korvex.press('y'); window.korvex.press('t')")
    time.sleep(0.2)
    seen = page.canvas_picture()
    address = page.js("return window.korvex.shareAddress()")
    view = re.search(r"&view=(-?[\d.]+(?:,-?[\d.]+){3})$", address)
    if not address.startswith(ctx.address) or \
            "?program=%s&moves=%s&view=" % (program, log) not in address or not view or \
            view.group(1) == "0,0,0,0":
        fail("the shared address %r (readable, with the view turned)" % address)
    with Browser() as fresh:
        load_until(fresh.driver, address, "the shared page's first frame")
        other = PageSession.__new__(PageSession)
        other.driver, other.program = fresh.driver, program
        wait_until("the link's moves to be played", lambda: "Playing" not in status_text(other)
                   and state(other) & 15 == 0, timeout=60)
        if page_error(other):
            fail("the shared page says %r" % page_error(other))
        got_log = other.js("return window.korvex.moveLog()")
        if got_log != log:
            fail("the shared page's log is %r, expected %r" % (got_log, log))
        other.hook_press("j")
        got = dump(other)
        if got != expected:
            fail("the shared page's dump differs:\n%s\n---\n%s" % (expected, got))
        got_view = re.search(r"&view=(.*)$", other.js("return window.korvex.shareAddress()"))
        if got_view.group(1) != view.group(1):
            fail("the shared page's view is %r, the sender's %r" % (got_view.group(1),
                                                                   view.group(1)))
        differing = pixels_differing(seen, other.canvas_picture())
        if differing > seen.width * seen.height // 100:
            fail("the shared page shows another view: %d pixels differ" % differing)
    if log != "/(0,6)/(-3,3)/(1,0)":
        fail("the log of the moves played is %r" % log)
    return "%s: dump of %d bytes and view %s reproduced (%d pixels differ)" % (
        log, len(expected), view.group(1), differing)


def move_frames(page):
    """Frame steps that one turn of the upper layer takes, from rest to rest."""
    wait_rest(page)
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const start = window.korvex.frameSteps;
        window.korvex.press('1');
        (function wait() {
          if (!window.korvex.moving()) return done(window.korvex.frameSteps - start);
          requestAnimationFrame(wait);
        })();""")


def case_link_probes(ctx, program):
    """An empty link plays at the speed chosen, not the link's top speed; a bad view is named
    and the moves still played; a 60,000-character bad token and a 60,000-character program
    name are named without widening the page."""
    driver = ctx.browser.driver
    page = ctx.page(program)
    stop_and_reset(page)
    plain = move_frames(page)
    page.hook_press("m")
    fastest = move_frames(page)
    if fastest >= plain:
        fail("the top speed takes %d frame steps, the start's %d" % (fastest, plain))
    results = ["a turn: %d frame steps at the start's speed, %d at the top" % (
        plain, fastest)]
    for moves in ["", "(0,0)"]:
        load_until(driver, "%sindex.html?program=%s&moves=%s" % (ctx.address, program, moves),
                   "the page of the empty link %r" % moves)
        other = offline_session(driver, program)
        wait_rest(other)
        got = move_frames(other)
        if abs(got - plain) > 1 or got <= fastest + 1 or page_error(other):
            fail("the empty link %r: %d frame steps a turn, %d expected; %r"
                 % (moves, got, plain, page_error(other)))
        results.append("moves=%s %d" % (moves, got))
    load_until(driver, "%sindex.html?program=%s&moves=(0,1)&view=1,2,oops" % (
        ctx.address, program), "the page of a bad view")
    other = offline_session(driver, program)
    wait_until("the link played", lambda: "Playing" not in status_text(other)
               and state(other) & 15 == 0, timeout=60)
    error = page_error(other) or ""
    if '"1,2,oops"' not in error or other.js("return window.korvex.moveLog()") != "(0,1)":
        fail("a bad view gave %r, log %r" % (error, other.js("return window.korvex.moveLog()")))
    results.append(error)
    # The notation refuses a text over its limit as a whole; an unknown program's name is
    # quoted whole, and wraps.
    for query, named in (("program=%s&moves=%s" % (program, "x" * 60000), "longer than"),
                         ("program=%s" % ("y" * 60000), "no program")):
        length = len(query)
        load_until(driver, "%sindex.html?%s" % (ctx.address, query),
                   "the page of a %d-character query" % length)
        other = offline_session(driver, program)
        error = page_error(other) or ""
        widths = other.js("return [document.documentElement.scrollWidth, window.innerWidth,"
                          " document.getElementById('page-error').getBoundingClientRect()"
                          ".height]")
        if named not in error or widths[0] > widths[1]:
            fail("a %d-character query: the page is %d px wide in a %d px window; %r"
                 % (length, widths[0], widths[1], error[:100]))
        results.append("%d-character query: page %d px wide, message %d px high: %s" % (
            length, widths[0], widths[2], error[:80]))
    return " | ".join(results)


BAD_LINKS = [
    ("(1,0)x(0,1)", "unknown token 'x' at character 6"),    # an unknown token
    ("(1,0) (0,1) /(1,1", "unknown token '(1,1' at character 14"),  # an unfinished pair
    ("/(1,0)/", "the revolve '/' at character 7 is refused: the kite at slots 11 and 0"),
    ("(0,1)", None),                   # a good link, for contrast
]


def case_bad_links(ctx, program):
    """A link with an unknown token or a refused revolve names it and plays none of its
    moves; an unknown program is named."""
    driver = ctx.browser.driver
    results = []
    for moves, named in BAD_LINKS:
        load_until(driver, "%sindex.html?program=%s&moves=%s" % (ctx.address, program,
                                                                  quote(moves, safe="")),
                   "the page of link %r" % moves)
        page = PageSession.__new__(PageSession)
        page.driver, page.program = driver, program
        error = page_error(page)
        if named is None:
            wait_until("the good link to be played", lambda: "Playing" not in status_text(page)
                       and state(page) & 15 == 0, timeout=60)
            if error or page.js("return window.korvex.moveLog()") != moves:
                fail("the good link %r gave %r, log %r" % (moves, error,
                                                         page.js("return window.korvex.moveLog()")))
            continue
        if not error or named not in error:
            fail("link %r: the page says %r, which does not name %r" % (moves, error, named))
        # Nothing of the link was played: the start-up script runs as without a link.
        if not state(page) & SCRIPT:
            fail("link %r: the script no longer runs" % moves)
        if not page.js("return window.korvex.moveLog()").startswith("/"):
            fail("link %r: the log begins %r" % (moves, page.js("return window.korvex.moveLog()")))
        results.append(error)
    load_until(driver, "%sindex.html?program=no-such-program" % ctx.address, "the page")
    page = PageSession.__new__(PageSession)
    page.driver, page.program = driver, program
    error = page_error(page)
    if not error or "no-such-program" not in error:
        fail("an unknown program gave %r" % error)
    results.append(error)
    return " | ".join(results)


# --- 7. offline and reduced motion --------------------------------------------------------


def kept_files(site):
    """The files the offline worker keeps, as the build wrote them into offline.js."""
    with open(os.path.join(site, "offline.js"), encoding="utf-8") as f:
        text = f.read()
    version = re.search(r"const VERSION = '([0-9a-f]{16})';", text)
    files = re.search(r"const FILES = (\[.*?\]);", text)
    if not version or not files:
        fail("offline.js carries no version or no list of files")
    return version.group(1), json.loads(files.group(1))


def offline_session(driver, program):
    page = PageSession.__new__(PageSession)
    page.driver, page.program = driver, program
    return page


def use_offline(page, program, driver):
    """Every feature of the page with the server gone: the program, keys, the pad, undo and
    redo, Hint and Solve (the solver's worker and .wasm), Share, the manifest and icons."""
    page.wait_text("Title: Korvex", 0, 30)
    page.hook_press("s")
    wait_rest(page)
    page.hook_press("i")
    page.hook_press("m")
    page.click_button("1")
    wait_rest(page)
    if not page.js("return window.korvex.undo()"):
        fail("%s offline: no undo" % program)
    wait_rest(page)
    if not page.js("return window.korvex.redo()"):
        fail("%s offline: no redo" % program)
    wait_rest(page)
    wait_until("%s offline: the solver panel" % program, lambda: page.js(
        "return !document.getElementById('solver-hint').disabled"), timeout=30)
    page.js("document.getElementById('solver-solve').click()")
    done = wait_until("%s offline: the solve" % program, lambda: page.js(
        "const t = document.getElementById('solver-status').textContent;"
        " return /after 1 move\\.|could not|failed/.test(t) && t"), timeout=180)
    if "could not" in done or "failed" in done:
        fail("%s offline: %r" % (program, done))
    if "moves=&view=" not in page.js("return window.korvex.shareAddress()"):
        fail("%s offline: the share address %r" % (program,
                                                   page.js("return window.korvex.shareAddress()")))
    fetched = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        Promise.all(['manifest.webmanifest', 'icon-48.png', 'icon-256.png', 'no-such-file.js']
                    .map(f => fetch(f).then(r => r.status + ' ' + r.headers.get('Content-Type'))))
          .then(done, e => done(String(e)));""")
    if not isinstance(fetched, list) or [f.split()[0] for f in fetched] != ["200"] * 3 + ["404"]:
        fail("%s offline: manifest, icons and a file never kept gave %r" % (program, fetched))
    if page_error(page):
        fail("%s offline: the page says %r" % (program, page_error(page)))
    return done


def case_offline(ctx, program):
    """One visit to one program, then the server stops: that program and the other one,
    never visited, work in full from what the worker kept; a file it did not keep is a 404,
    not the page."""
    other = [p for p in PROGRAMS if p != program][0]
    folder = tempfile.mkdtemp(prefix="korvex-site-")
    try:
        site = os.path.join(folder, "site")
        shutil.copytree(ctx.args.site, site)
        version, files = kept_files(site)
        server, address = serve_folder(site)
        with Browser() as browser:
            driver = browser.driver
            try:
                load_until(driver, "%sindex.html?program=%s" % (address, program), "the page")
                wait_until("the worker to control the page and keep the whole site", lambda:
                           driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    if (!navigator.serviceWorker.controller) return done(false);
                    caches.open('korvex-' + arguments[0]).then(c => c.keys())
                      .then(k => done(k.length === arguments[1]), () => done(false));""",
                                                       version, len(files)), timeout=60)
            finally:
                server.shutdown()
                server.server_close()
            load_until(driver, "%sindex.html?program=%s" % (address, program),
                       "the page's first frame with the server stopped")
            visited = use_offline(offline_session(driver, program), program, driver)
            driver.find_element(By.CSS_SELECTOR, '#programs a[data-program="%s"]' % other).click()
            wait_until("the other program's first frame", lambda: driver.execute_script(
                "if (window.korvexProgram !== arguments[0]) return false; " + PAGE_READY,
                other), timeout=LOAD_TIMEOUT)
            unvisited = use_offline(offline_session(driver, other), other, driver)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return "site %s, %d files kept; offline %s: %r; %s, never visited: %r" % (
        version, len(files), program, visited, other, unvisited)


def case_program_files(ctx, program):
    """The program starts from a server that does not call its .wasm application/wasm (many
    plain servers), and a .wasm that is not there is named on the page, with no frame; so
    are the solver's panel, its worker and its .wasm, each missing in turn."""
    folder = tempfile.mkdtemp(prefix="korvex-site-")
    try:
        site = os.path.join(folder, "site")
        shutil.copytree(ctx.args.site, site)
        server, address = serve_folder(site, types={".wasm": "application/octet-stream"})
        try:
            with Browser() as browser:
                load_until(browser.driver, "%sindex.html?program=%s" % (address, program),
                           "the first frame with .wasm sent as application/octet-stream")
                page = PageSession.__new__(PageSession)
                page.driver, page.program = browser.driver, program
                page.wait_text("Title: Korvex", 0, 30)
                os.remove(os.path.join(site, program + ".wasm"))
                browser.driver.get("%sindex.html?program=%s" % (address, program))
                wait_until("the missing .wasm named", lambda: browser.driver.execute_script(
                    "return document.getElementById('status-run').textContent"
                    ".indexOf(arguments[0] + '.wasm could not be loaded') === 0", program),
                    timeout=LOAD_TIMEOUT)
                steps = browser.driver.execute_script("return window.korvex.frameSteps")
                if steps != 0:
                    fail("%d frame steps without a .wasm" % steps)
                if browser.driver.execute_script("return document.getElementById('keys').hidden"):
                    fail("without a .wasm the panels beside the puzzle stay hidden")
                shutil.copy(os.path.join(ctx.args.site, program + ".wasm"), site)
                named = []
                # The solver's and the page's later files, one missing at a time: the page or
                # the panel names it.
                for missing, where, needle in [
                        ("solver_panel.js", "page-error", "solver_panel.js could not be loaded"),
                        ("swipe.js", "page-error", "swipe.js could not be loaded"),
                        ("korvex_solver.wasm", "solver-status", "korvex_solver.wasm could not be loaded (404)"),
                        ("korvex_solver.js", "solver-status", "korvex_solver.js could not be loaded"),
                        ("solver_worker.js", "solver-status", "solver_worker.js"),
                        ("algorithm_box.js", "page-error", "algorithm_box.js could not be loaded"),
                        ("keys_panel.js", "my-keys", "keys_panel.js could not be loaded")]:
                    os.rename(os.path.join(site, missing), os.path.join(folder, missing))
                    try:
                        load_until(browser.driver, "%sindex.html?program=%s" % (address, program),
                                   "the page without %s" % missing)
                        if where == "solver-status":
                            wait_until("the panel", lambda: browser.driver.execute_script(
                                "return !document.getElementById('solver-hint').disabled"))
                            browser.driver.execute_script("window.korvex.press('s')")
                            wait_until("rest", lambda: browser.driver.execute_script(
                                "return !window.korvex.moving()"))
                            browser.driver.execute_script(
                                "document.getElementById('solver-hint').click()")
                        if where == "my-keys":
                            browser.driver.execute_script("window.korvex.keysPanel()")
                        text = wait_until("%s named" % missing, lambda: browser.driver.execute_script(
                            "const t = document.getElementById(arguments[0]).textContent;"
                            " return t.indexOf(arguments[1]) >= 0 && t", where, needle), timeout=30)
                        named.append(text)
                    finally:
                        os.rename(os.path.join(folder, missing), os.path.join(site, missing))
                # A worker that never answers: the question ends with a message.
                worker = os.path.join(site, "solver_worker.js")
                os.rename(worker, worker + ".kept")
                with open(worker, "w", encoding="ascii") as f:
                    f.write("onmessage = function () {};\n")
                try:
                    load_until(browser.driver, "%sindex.html?program=%s" % (address, program),
                               "the page with a silent worker")
                    wait_until("the panel", lambda: browser.driver.execute_script(
                        "return !document.getElementById('solver-hint').disabled"))
                    browser.driver.execute_script("window.korvex.solverSilenceMs = 1500;"
                                                  " window.korvex.press('s')")
                    wait_until("rest", lambda: browser.driver.execute_script(
                        "return !window.korvex.moving()"))
                    browser.driver.execute_script("document.getElementById('solver-solve').click()")
                    named.append(wait_until("the silence named", lambda: browser.driver.execute_script(
                        "const t = document.getElementById('solver-status').textContent;"
                        " return !window.korvex.solverBusy() && t.indexOf('no answer within 1.5 s')"
                        " >= 0 && t"), timeout=30))
                finally:
                    os.replace(worker + ".kept", worker)
        finally:
            server.shutdown()
            server.server_close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return "started with .wasm as application/octet-stream; a missing .wasm named; " + \
        " | ".join(named)


@contextlib.contextmanager
def reduced_motion_page(ctx, program):
    """The page loaded with reduced motion asked for, up to the start button it shows then;
    the block runs with the browser's driver, and the asking ends with it."""
    driver = ctx.browser.driver
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
        "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
    try:
        driver.get("%sindex.html?program=%s" % (ctx.address, program))
        wait_until("the start button", lambda: driver.execute_script(
            "return !document.getElementById('waiting').hidden"), timeout=LOAD_TIMEOUT)
        yield driver
    finally:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


def press_start(driver):
    """Clicks the start button of a page that waits for it, up to the first frame."""
    driver.execute_script("document.getElementById('start').click()")
    wait_until("the first frame after the start", lambda: driver.execute_script(
        "return window.korvex.firstFrameAt !== null"), timeout=LOAD_TIMEOUT)


def case_reduced_motion(ctx, program):
    """With reduced motion asked for, the program waits for the player's start."""
    with reduced_motion_page(ctx, program) as driver:
        if driver.execute_script("return document.getElementById('keys').hidden"):
            fail("the panels beside the puzzle are hidden while the program waits")
        time.sleep(1.5)
        waited = driver.execute_script("return [window.korvex.frameSteps, window.korvex.stdout()]")
        if waited != [0, ""]:
            fail("before the start: %d frame steps, output %r" % (waited[0], waited[1][:100]))
        press_start(driver)
    return "no frame for 1.5 s, then started"


# --- 11. bounded memory ---------------------------------------------------------------------


def heap_bytes(driver):
    driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    return driver.execute_cdp_cmd("Runtime.getHeapUsage", {})["usedSize"]


def window_listeners(driver):
    window = driver.execute_cdp_cmd("Runtime.evaluate", {"expression": "window"})
    object_id = window["result"]["objectId"]
    listeners = driver.execute_cdp_cmd("DOMDebugger.getEventListeners", {"objectId": object_id})
    document = driver.execute_cdp_cmd("Runtime.evaluate", {"expression": "document"})
    more = driver.execute_cdp_cmd("DOMDebugger.getEventListeners",
                                  {"objectId": document["result"]["objectId"]})
    return len(listeners["listeners"]) + len(more["listeners"])


LONG_RUN_LIMIT = 300000  # characters kept in the test, so that the tail is reached soon


def case_memory(ctx, program):
    """With traces on at the top speed the page keeps only a tail of the output and its
    heap stays flat; the download says it holds the tail."""
    driver = ctx.browser.driver
    page = ctx.page(program)
    page.js("window.korvex.consoleLimit = %d" % LONG_RUN_LIMIT)
    page.keys("s", "j", "p", "m", "l", "a")
    wait_until("the tail limit reached", lambda: page.js("return window.korvex.stdoutDropped") > 0,
               timeout=90)
    samples = []
    for _ in range(4):
        time.sleep(5)
        samples.append(heap_bytes(driver))
    kept = page.js("return window.korvex.stdout().length")
    dropped = page.js("return window.korvex.stdoutDropped")
    if kept > LONG_RUN_LIMIT:
        fail("the page keeps %d characters, more than %d" % (kept, LONG_RUN_LIMIT))
    growth = samples[-1] - samples[0]
    if growth > 1000000:
        fail("the heap grew by %d bytes in 15 s: %r" % (growth, samples))
    page.keys("s")
    time.sleep(0.5)
    folder = os.path.join(ctx.args.pictures or tempfile.gettempdir(), "tail-%s" % program)
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "%s-stdout-tail.txt" % program)
    if os.path.exists(target):
        os.remove(target)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow",
                                                           "downloadPath": folder})
    page.js("document.getElementById('download').click()")
    wait_until("the tail's download", lambda: os.path.exists(target)
               and not os.path.exists(target + ".crdownload"))
    with open(target, encoding="latin-1", newline="") as f:
        first = f.readline()
        rest = f.read()
    if "only the last" not in first or not page.output().endswith(rest[-1000:]):
        fail("the tail's download begins %r" % first)
    return "%d kept, %d dropped; heap %s" % (kept, dropped,
                                              " ".join("%.1f MB" % (s / 1e6) for s in samples))


RESTARTS = 30


def case_restarts(ctx, program):
    """Thirty times Esc and "Start again" leave no listener and no heap behind."""
    driver = ctx.browser.driver
    page = ctx.page(program)
    counts, heaps = [], []
    for run in range(RESTARTS + 1):
        if run:
            page.keys("Escape")
            wait_until("the end of run %d" % run, lambda: page.exit_status() == 0)
            page.js("document.getElementById('restart').click()")
            wait_until("the first frame of run %d" % (run + 1), lambda: page.js(
                "return window.korvex.firstFrameAt !== null && window.korvex.frameSteps > 5"),
                timeout=LOAD_TIMEOUT)
        if run in (1, RESTARTS):
            counts.append(window_listeners(driver))
            heaps.append(heap_bytes(driver))
    if counts[-1] != counts[0]:
        fail("listeners on window and document: %d after one restart, %d after %d"
             % (counts[0], counts[-1], RESTARTS))
    if heaps[-1] - heaps[0] > 2000000:
        fail("the heap grew from %d to %d bytes over %d restarts" % (heaps[0], heaps[-1],
                                                                   RESTARTS))
    return "%d listeners after 1 and after %d restarts; heap %.1f -> %.1f MB" % (
        counts[0], RESTARTS, heaps[0] / 1e6, heaps[-1] / 1e6)


CASES = {
    "layout": case_layout,
    "phone": case_phone,
    "contrast": case_contrast,
    "drag": case_drag,
    "status": case_status,
    "move_log": case_move_log,
    "undo": case_undo,
    "share": case_share,
    "bad_links": case_bad_links,
    "link_probes": case_link_probes,
    "offline": case_offline,
    "program_files": case_program_files,
    "reduced_motion": case_reduced_motion,
    "memory": case_memory,
    "restarts": case_restarts,
}
