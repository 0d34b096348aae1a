"""Swipes on the puzzle, in headless Chromium with real pointer input (the mouse and one
finger): a swipe across a layer turns it by the twelfths it sweeps about the axis, one up
or down the right half revolves or is refused at a blocked cut, and a drag off the puzzle
still turns the view. web_tests.py runs these cases beside its own.

The paths are given on the puzzle, as angles about its axis at a height of a layer, and
put on screen through the matrices of the last frame (window.korvex.screenPoint); what is
checked is the program's own move log and status line.
"""

import math
import time

from korvex_tests.display import fail, wait_until
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput

from page_cases import canvas_box, status_text, stop_and_reset, wait_rest

# Low on each layer's side: seen from above, the ray meets the blocks' sides there, not
# the top of a kite that stands out beyond the side's round.
UPPER_Z, BOTTOM_Z = 0.6, -0.8
CAP_Z = 1.0                      # the upper layer's top, seen in the first view
OUTER_Z = 1.1                    # the kites' tops, the layer's highest
BLOCKED = "The revolve did not start: a block lies across the cut."


def swipe(driver, points, device, duration=30):
    """Presses at the first point, moves through the others (each move taking `duration`
    ms) and lets go: with the mouse or with one finger."""
    kind = interaction.POINTER_TOUCH if device == "touch" else interaction.POINTER_MOUSE
    actions = ActionBuilder(driver, mouse=PointerInput(kind, device), duration=duration)
    x, y = points[0]
    actions.pointer_action.move_to_location(round(x), round(y))
    actions.pointer_action.pointer_down()
    for x, y in points[1:]:
        actions.pointer_action.move_to_location(round(x), round(y))
    actions.pointer_action.pointer_up()
    actions.perform()


def on_screen(page, x, y, z):
    point = page.js("return window.korvex.screenPoint(arguments[0], arguments[1], arguments[2])",
                    x, y, z)
    if point is None:
        fail("no screen point for (%g, %g, %g)" % (x, y, z))
    return point["x"], point["y"]


def arc(page, radius, z, start, end, pieces=12):
    """Screen points along an arc about the axis, angles in degrees from +x towards +y."""
    points = []
    for i in range(pieces + 1):
        angle = math.radians(start + (end - start) * i / pieces)
        points.append(on_screen(page, radius * math.cos(angle), radius * math.sin(angle), z))
    return points


def settle(page, what):
    """Waits until the steps a swipe owes have played and the puzzle rests."""
    time.sleep(0.3)
    wait_rest(page, what)
    time.sleep(0.3)
    wait_rest(page, what)


def colour_at(page, picture, point):
    """The canvas picture's colour at a point in the page's coordinates."""
    box = canvas_box(page)
    x = int((point[0] - box["x"]) * picture.width / box["width"])
    y = int((point[1] - box["y"]) * picture.height / box["height"])
    at = (y * picture.width + x) * 3
    return tuple(picture.rgb[at:at + 3])


def move_log(page):
    return page.js("return window.korvex.moveLog()")


def view(page):
    return page.js("return window.korvex.shareAddress()").split("&view=")[1]


def ready(ctx, program):
    page = ctx.page(program)
    wait_until("swipe.js loaded", lambda: page.js(
        "return typeof window.korvex.screenPoint === 'function'"), timeout=60)
    stop_and_reset(page)
    page.hook_press("c")
    wait_rest(page)
    time.sleep(0.2)  # a frame drawn with the first view
    return page


def touch_on(driver, on):
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": on, "maxTouchPoints": 1} if on else {"enabled": False})


def check_turns(page, driver, rows, where):
    """Each row from the reset: (what, (radius, z, start, end), device, log expected)."""
    done = []
    for what, (radius, z, start, end), device, expected in rows:
        page.hook_press("i")
        wait_rest(page)
        if device == "touch":
            touch_on(driver, True)
        try:
            swipe(driver, arc(page, radius, z, start, end), device)
        finally:
            if device == "touch":
                touch_on(driver, False)
        settle(page, "the steps of the swipe (%s, %s)" % (what, where))
        if move_log(page) != expected:
            fail("%s, %s, by %s: the log reads %r, not %r" % (what, where, device,
                                                               move_log(page), expected))
        done.append("%s %s" % (what, expected))
    return done


def orbit_off_puzzle(page, driver, up):
    """A mouse drag that starts in the canvas's corner, off the puzzle, straight up."""
    box = canvas_box(page)
    x, y = box["x"] + 15, box["y"] + box["height"] - 15
    swipe(driver, [(x, y)] + [(x, y - up * i / 6) for i in range(1, 7)], "mouse")
    time.sleep(0.3)


def case_swipe_turns(ctx, program):
    """Swipes across the upper and the bottom layer turn that layer, by the twelfths swept,
    either way, with the mouse and a finger: in the first view (looking down the axis,
    where only the upper layer shows) and in a view orbited by a drag off the puzzle. A
    swipe's steps wait for its own moves; one due during another move is refused."""
    driver = ctx.browser.driver
    page = ready(ctx, program)
    # Looking down the axis: +x to the right, +y up; the front of the cap is its lower
    # part on screen. Dragging it to the right is anticlockwise seen from above: key 1,
    # (-1,0) per twelfth.
    first = check_turns(page, driver, [
        ("upper front to the right", (0.8, CAP_Z, -120, -60), "mouse", "(-2,0)"),
        ("upper front to the left", (0.8, CAP_Z, -60, -150), "touch", "(3,0)"),
        ("upper back to the right", (0.8, CAP_Z, 120, 60), "mouse", "(2,0)"),
        ("a short one", (0.8, CAP_Z, -100, -80), "mouse", "(-1,0)"),
    ], "first view")
    # As drawn: in the home shape looking down the axis, a corner of the upper layer's
    # square stands at 30 degrees and none at 0 or 60; a twelfth's swipe of the front to
    # the right brings the corner to 60 (anticlockwise on screen), not to 0.
    page.hook_press("i")
    wait_rest(page)
    time.sleep(0.2)
    spots = {name: on_screen(page, 1.3 * math.cos(math.radians(angle)),
                             1.3 * math.sin(math.radians(angle)), OUTER_Z)
             for name, angle in (("at 60", 60), ("at 0", 0))}
    before = page.canvas_picture()
    background = colour_at(page, before, on_screen(page, 0, 2.5, OUTER_Z))
    if any(colour_at(page, before, spot) != background for spot in spots.values()):
        fail("the home shape has a block at 0 or 60 degrees, 1.3 from the axis")
    swipe(driver, arc(page, 0.8, CAP_Z, -105, -75), "mouse")
    settle(page, "the one step as drawn")
    after = page.canvas_picture()
    drawn = {name: colour_at(page, after, spot) != background for name, spot in spots.items()}
    if move_log(page) != "(-1,0)" or drawn != {"at 60": True, "at 0": False}:
        fail("a twelfth's swipe of the front to the right: the log %r, blocks drawn %r"
             % (move_log(page), drawn))
    first.append("drawn anticlockwise")
    # A step due while a move that the swipe did not start runs (a revolve, 1.5 s at this
    # speed) is refused as the pad's key would be.
    page.hook_press("i")
    wait_rest(page)
    page.hook_press("3")
    swipe(driver, arc(page, 0.8, CAP_Z, -105, -75), "mouse", duration=0)
    settle(page, "the revolve and the refused step")
    if move_log(page) != "/" or "Key 1 did nothing: a move was under way." not in status_text(page):
        fail("a step during a revolve: the log %r, the status %r" % (move_log(page),
                                                                    status_text(page)))
    first.append("refused during a revolve")
    # The first view seen from in front and above: the upper layer over the bottom one,
    # the front towards -y.
    page.hook_press("i")
    wait_rest(page)
    orbit_off_puzzle(page, driver, 120)
    if view(page) != "-60,0,0,0":
        fail("a drag off the puzzle left the view %s, not -60,0,0,0" % view(page))
    if move_log(page) != "":
        fail("a drag off the puzzle made moves: %r" % move_log(page))
    # Each swipe starts where the layer's side is about one unit from the axis (not at a
    # kite's corner, whose top would be grabbed instead).
    orbited = check_turns(page, driver, [
        ("upper front to the right", (1.0, UPPER_Z, -120, -60), "mouse", "(-2,0)"),
        ("upper front to the left", (1.0, UPPER_Z, -75, -105), "touch", "(1,0)"),
        ("bottom front to the right", (1.0, BOTTOM_Z, -120, -60), "touch", "(0,2)"),
        ("bottom front to the left", (1.0, BOTTOM_Z, -75, -165), "mouse", "(0,-3)"),
    ], "orbited")
    return "; ".join(first + orbited)


def case_swipe_revolve(ctx, program):
    """A swipe down the right half revolves; one at a blocked cut is refused with the
    page's message; one down the left half and a tap do nothing; a drag off the puzzle,
    one beside the square's side (within its corners' reach) and two fingers on it turn
    the view."""
    driver = ctx.browser.driver
    page = ready(ctx, program)
    orbit_off_puzzle(page, driver, 120)
    if view(page) != "-60,0,0,0":
        fail("a drag off the puzzle left the view %s, not -60,0,0,0" % view(page))
    right = on_screen(page, 0.6, -1.0, UPPER_Z)
    left = on_screen(page, -0.6, -1.0, UPPER_Z)
    down = lambda p: [(p[0], p[1] + 10 * i) for i in range(9)]
    swipe(driver, down(left), "mouse")
    swipe(driver, [right, right], "touch")  # a tap
    settle(page, "after a swipe down the left half")
    if move_log(page) != "":
        fail("a swipe down the left half or a tap made moves: %r" % move_log(page))
    touch_on(driver, True)
    try:
        swipe(driver, down(right), "touch")
    finally:
        touch_on(driver, False)
    settle(page, "the revolve")
    if move_log(page) != "/":
        fail("a swipe down the right half: the log reads %r, not '/'" % move_log(page))
    page.hook_press("i")
    wait_rest(page)
    page.hook_press("2")  # kites now lie across the cut
    wait_rest(page)
    swipe(driver, down(right)[::-1], "mouse")
    settle(page, "the refused revolve")
    if move_log(page) != "(1,0)":
        fail("a swipe at a blocked cut: the log reads %r" % move_log(page))
    if BLOCKED not in status_text(page):
        fail("a swipe at a blocked cut: the status reads %r" % status_text(page))
    # Two fingers on the puzzle turn the view, as one off it does.
    page.hook_press("i")
    page.hook_press("c")
    wait_rest(page)
    time.sleep(0.2)
    # Beside the square, between two of its corners but nearer the axis than they are: off
    # the puzzle, so the drag turns the view.
    beside = on_screen(page, 1.3 * math.cos(math.radians(60)), 1.3 * math.sin(math.radians(60)),
                       OUTER_Z)
    swipe(driver, [(beside[0] + 8 * i, beside[1]) for i in range(8)], "mouse")
    settle(page, "after a drag beside the square")
    if view(page) == "0,0,0,0" or move_log(page) != "":
        fail("a drag beside the square: the view %s, the log %r" % (view(page), move_log(page)))
    page.hook_press("c")
    wait_rest(page)
    time.sleep(0.2)
    centre = on_screen(page, 0, 0, CAP_Z)
    fingers = lambda dy: [{"x": centre[0] - 30, "y": centre[1] + dy, "id": 1},
                          {"x": centre[0] + 30, "y": centre[1] + dy, "id": 2}]
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 2})
    try:
        driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                               {"type": "touchStart", "touchPoints": fingers(0)})
        for step in range(1, 9):
            driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                   {"type": "touchMove", "touchPoints": fingers(-15 * step)})
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd",
                                                            "touchPoints": []})
    finally:
        touch_on(driver, False)
    settle(page, "after two fingers")
    if view(page) == "0,0,0,0" or move_log(page) != "":
        fail("two fingers on the puzzle: the view %s, the log %r" % (view(page), move_log(page)))
    return ("left half and tap nothing, right half '/', blocked cut refused, two fingers "
            "turned the view to %s" % view(page))


CASES = {
    "swipe_turns": case_swipe_turns,
    "swipe_revolve": case_swipe_revolve,
}
