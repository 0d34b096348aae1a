"""The page's Hint and Solve, cases of web_tests.py (web.PROGRAM.hint_and_solve and
web.PROGRAM.solve_property).

hint_and_solve, per program: a hint cancelled by a reset during its search and asked again
at once (the busy worker is started again, the old answer never shown); then scrambles the
puzzle with keys, asks for a hint, checks that Solve is refused while a move runs and
cancelled by a switch of program during its playback, solves, and reads the dump of key o:
for vantrel each layer must hold only blocks of its own set in the start's shape (blocks of
one set may have traded places); for vantrel-b every block must be where it started, the
whole puzzle turned by a multiple of 90 degrees allowed. With --solve, the hint's count of
moves must also be korvex-solve's for the same keys.

scramble, per program: the page's random-state Scramble is in the move log and the share
link, with the solver's figures said; a hint followed move by move counts down by one each
move; the twist metric counts fewer moves than the key metric; Solve in twists then brings
the puzzle home in as many twists as the hint said (the dump, as above).

solve_property, per program: seeded runs that scramble, ask for a hint or a solve, and
meanwhile tap the pad, press keys, undo, redo, reset and stop at random moments of the
search and the playback, at the top speed. Every time the panel claims home, the dump of
key o taken at that moment must be home.
"""

import json
import random
import re
import subprocess
import time

from korvex_tests.browser import PageSession
from korvex_tests.display import fail, wait_until

# Legal from the start: every revolve finds the cut free.
SCRAMBLE = "134443222553"
# Its moves left in keys, recorded from korvex-solve --json --keys 134443222553 (with
# --program vantrel-b --fast for vantrel-b, whose page answers with the fast solver: 12
# keys, none shorter than 3); --solve asks korvex-solve again.
RECORDED_LEFT = {"vantrel": 12, "vantrel-b": 12}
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


def whole_turn(page):
    """How far a whole-puzzle turn by 90 degrees, (3,-3), carries each layer's slots in the
    dump, learnt from the program itself at the start: {layer: slots}, and the start's
    blocks {number: (layer, slot)}."""
    start = {b[0]: (b[1], b[2]) for b in slots_dump(dump(page)[1])}
    play(page, "222555")
    turned = {b[0]: (b[1], b[2]) for b in slots_dump(dump(page)[1])}
    play(page, "111444")
    shift = {}
    for number, (layer, slot) in start.items():
        moved = (turned[number][1] - slot) % 12
        if turned[number][0] != layer or shift.setdefault(layer, moved) != moved:
            fail("(3,-3) from the start is not a whole-puzzle turn: %r -> %r" % (start, turned))
    return shift, start


def is_colour_home(blocks, turn):
    """Every block where it started, the whole puzzle turned by a multiple of 90 degrees."""
    shift, start = turn
    now = {b[0]: (b[1], b[2]) for b in blocks}
    return any(all(now[n] == (layer, (slot + k * shift[layer]) % 12)
                   for n, (layer, slot) in start.items()) for k in range(4))


def check_home(page, program, turn=None):
    entries, text = dump(page)
    if program == "vantrel-b":
        if not is_colour_home(slots_dump(text), turn):
            fail("the blocks are not home in four colours after the solve:\n%s" % text)
        return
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
    timeout = TABLE_TIMEOUT
    wait_until("the solver panel", lambda: page.js(
        "return !document.getElementById('solver-hint').disabled"), timeout=30)
    turn = whole_turn(page)

    # A hint one move from home, a reset while it searches, and a hint at home at once: the
    # first is cancelled and its answer never shown, the busy worker is started again.
    play(page, "1")
    said = page.js("""
        const status = document.getElementById('solver-status'), said = [];
        new MutationObserver(() => said.push(status.textContent)).observe(status,
            {childList: true, characterData: true, subtree: true});
        window.hintTexts = said;
        document.getElementById('solver-hint').click();
        window.korvex.press('i');
        const reset = [window.korvex.moving(), status.textContent];
        document.getElementById('solver-hint').click();
        return reset.concat([status.textContent]);""")
    if said[0] or not re.match(r"Hint cancelled: key i came during the search", said[1]) or \
            "started again" not in said[2]:
        fail("a reset during a hint's search: %r" % said)
    wait_until("the hint at home", lambda: status(page).startswith("The puzzle is home"),
               timeout=timeout)
    home_text = status(page)
    if program == "vantrel" and not re.search(r"Built the search tables in [\d.]+ s", home_text):
        fail("the first hint does not say how long its tables took: %r" % home_text)
    later = page.js("return window.hintTexts")
    if any("left" in text for text in later):
        fail("the cancelled hint's answer was shown: %r" % later)
    restart = said[2]

    play(page, SCRAMBLE)
    click(page, "hint")
    hint = wait_until("the hint", lambda: re.search(r"(\d+) moves? left", status(page)),
                      timeout=timeout)
    left = int(hint.group(1))
    text = status(page)
    if program == "vantrel-b" and "maybe not the fewest: none is shorter than 3" not in text:
        fail("vantrel-b's hint does not give the fast solver's lower bound: %r" % text)
    if left != RECORDED_LEFT[program]:
        fail("the hint says %d moves left, recorded %d" % (left, RECORDED_LEFT[program]))
    if ctx.args.solve:
        args = [ctx.args.solve, "--json", "--keys", SCRAMBLE]
        if program == "vantrel-b":
            args[1:1] = ["--program", "vantrel-b", "--fast"]
        answer = json.loads(subprocess.run(args, check=True, capture_output=True,
                                           text=True).stdout)
        expected = answer.get("moves", answer["distance"])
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

    # A switch of program during the playback ends it before the other page is asked for
    # (the test keeps the page from leaving, to read what it said).
    other = [p for p in RECORDED_LEFT if p != program][0]
    page.js("""
        const link = document.querySelector('#programs a[data-program="' + arguments[0] + '"]');
        link.addEventListener('click', event => event.preventDefault(), {once: true});""", other)
    click(page, "solve")
    wait_until("the playback", lambda: page.js("return window.korvex.moving()") and
               status(page).startswith("Solving the"), timeout=60)
    page.js("document.querySelector('#programs a[data-program=\"' + arguments[0] + '\"]').click()",
            other)
    switched = status(page)
    if not switched.startswith("Solve cancelled: the switch to %s came after" % other):
        fail("a switch of program during the playback: %r" % switched)
    wait_rest(page)
    if page.js("return window.korvex.solverBusy()"):
        fail("the panel is busy after the switch")
    # Back to the scramble, then the solve itself at the top speed.
    page.hook_press("i")
    page.hook_press("m")
    play(page, SCRAMBLE)

    click(page, "solve")
    done = wait_until("the solve", lambda: re.search(r"after (\d+) moves?\.", status(page)),
                      timeout=60)
    if int(done.group(1)) != left:
        fail("Solve played %s moves, the hint said %d" % (done.group(1), left))
    wait_rest(page)
    check_home(page, program, turn)
    click(page, "hint")
    wait_until("the hint at home", lambda: status(page).startswith("The puzzle is home"))
    final = status(page)

    # What the page answers when the panel presses a key: taken, a revolve across the cut
    # refused, a key during a move dropped.
    play(page, "2")
    answers = page.js("return [window.korvex.solverPress('3'), window.korvex.solverPress('1'),"
                      " window.korvex.solverPress('1')]")
    if answers != ["refused", "started", "dropped"]:
        fail("solverPress across the cut, at rest and during a move: %r" % answers)
    wait_rest(page)
    # A key of the solution that the program does not take stops the playback, said so,
    # and no claim of home follows: here a turn slips in before the solution's first key.
    play(page, "2")
    page.js("""
        const press = window.korvex.solverPress;
        window.korvex.solverPress = function (key) {
          window.korvex.solverPress = press;
          press('4');
          return press(key);
        };""")
    click(page, "solve")
    stopped = wait_until("the playback to stop", lambda: not page.js(
        "return window.korvex.solverBusy()") and status(page), timeout=30)
    if not stopped.startswith("Solve stopped at move 1 of 1: key 1 (-1,0) was not taken"):
        fail("a key not taken during the playback gave %r" % stopped)
    wait_rest(page)
    searched = re.search(r"Built the search tables in [\d.]+ s", home_text)
    return "%r; %d moves; %s%s; %r" % (restart, left, final,
                                      " " + searched.group(0) if searched else "", stopped)


def hint_count(page, timeout=TABLE_TIMEOUT):
    """Asks for a hint and reads it: (moves left, the next move's keys, the text, and what
    the panel said while it searched)."""
    page.js("document.getElementById('solver-status').textContent = ''")
    click(page, "hint")
    asked = status(page)
    found = wait_until("the hint", lambda: re.search(
        r"Next move (?:key (\d) \S+|\(-?\d+,-?\d+\), keys (\d+)|key 3 /); (\d+) moves? left",
        status(page)), timeout=timeout)
    keys = found.group(1) or found.group(2) or "3"
    return int(found.group(3)), keys, status(page), asked


def set_metric(page, value):
    page.js("const m = document.getElementById('solver-metric'); m.value = arguments[0];"
            " m.dispatchEvent(new Event('change'));", value)


def case_scramble(ctx, program):
    page = PageSession(ctx.browser, ctx.address, program)
    page.hook_press("s")
    wait_rest(page)
    page.hook_press("i")
    page.hook_press("j")  # messages on, for the dump
    page.hook_press("m")  # the top speed for the keys the test plays
    wait_until("the solver panel", lambda: page.js(
        "return !!document.getElementById('solver-scramble')"), timeout=30)
    turn = whole_turn(page)

    # The scramble: said with the solver's figures, in the log and in the share link.
    click(page, "scramble")
    said = wait_until("the scramble", lambda: re.match(
        r"Random-state scramble, (\d+) moves \(keys\), (the fewest|the fast solver's; none is "
        r"shorter than (\d+)): (.*)$", status(page)), timeout=TABLE_TIMEOUT)
    notation = said.group(4)
    if program == "vantrel" and said.group(2) != "the fewest":
        fail("vantrel's scramble does not give its optimal distance: %r" % status(page))
    if program == "vantrel-b" and said.group(3) is None:
        fail("vantrel-b's scramble does not give the lower bound: %r" % status(page))
    wait_rest(page)
    log = page.js("return window.korvex.moveLog()")
    if log.strip() != notation:
        fail("the move log %r is not the scramble %r" % (log, notation))
    link = page.js("return decodeURIComponent(window.korvex.shareAddress())")
    if "moves=" + notation + "&" not in link and not link.endswith("moves=" + notation):
        fail("the share link %r does not hold the scramble %r" % (link, notation))
    scramble_moves = int(said.group(1))

    # The metric: twists count fewer moves than keys for the same position.
    keys_left, _, keys_text, _ = hint_count(page)
    if program == "vantrel" and keys_left != scramble_moves:
        fail("the hint says %d keys left, the scramble's optimal distance is %d"
             % (keys_left, scramble_moves))
    set_metric(page, "twists")
    started = time.monotonic()
    # vantrel's first question in twists builds the whole twist table: seconds, and said.
    twists_left, _, twists_text, asked = hint_count(page, timeout=240)
    twist_seconds = time.monotonic() - started
    if program == "vantrel" and "builds the whole twist-metric table" not in asked:
        fail("the first hint in twists did not say it builds the table: %r" % asked)
    if not twists_left < keys_left or "(twists)" not in twists_text:
        fail("in twists %r, in keys %r" % (twists_text, keys_text))
    set_metric(page, "keys")

    # A hint followed move by move counts down by one each move.
    left, keys, _, _ = hint_count(page)
    counts = [left]
    for _ in range(6):
        play(page, keys)
        left, keys, _, _ = hint_count(page)
        counts.append(left)
    if counts != list(range(counts[0], counts[0] - len(counts), -1)):
        fail("a hint followed move by move counted %r" % counts)

    # Solve in twists brings every block home, in as many twists as the hint said (the
    # key metric's Solve is hint_and_solve's).
    set_metric(page, "twists")
    twists_now, _, _, _ = hint_count(page)
    click(page, "solve")
    done = wait_until("the solve", lambda: re.search(
        r"Solved after (\d+) moves? \(twists; (\d+) keys\)\.", status(page)), timeout=60)
    if int(done.group(1)) != twists_now:
        fail("Solve played %s twists, the hint said %d" % (done.group(1), twists_now))
    wait_rest(page)
    check_home(page, program, turn)

    # The hook's scramble for other panels: a notation the page reads, and nothing played.
    log = page.js("return window.korvex.moveLog()")
    drawn = page.driver.execute_async_script(
        "window.korvex.scramble().then(arguments[0], e => arguments[0]('failed: ' + e))")
    read = page.js("return window.korvex.readMoves(arguments[0])", drawn)
    if not read.get("codes") or page.js("return window.korvex.moveLog()") != log:
        fail("window.korvex.scramble() gave %r, read as %r" % (drawn, read))
    # Played from the start by another panel (the practice panel's Scramble), it leaves a
    # position the solver has said nothing of: "Solved after ..." goes with the old one.
    page.js("window.testPlayed = false; window.korvex.playFromStart(arguments[0],"
            " function () { window.testPlayed = true; });", read["codes"])
    wait_until("the other panel's scramble played", lambda: page.js("return window.testPlayed"))
    if status(page):
        fail("after another panel's scramble the solver still says %r" % status(page))
    return "scramble %s (%d keys); %d keys / %d twists left (the first hint in twists %.1f s);" \
           " followed %r; solved in %s twists (%s keys)" % (
               notation, scramble_moves, keys_left, twists_left, twist_seconds, counts,
               done.group(1), done.group(2))

# --- the property: no false claim of home ------------------------------------------------

RUNS = 100  # per program: 200 over both
SEEDS = {"vantrel": 2301, "vantrel-b": 2302}

# Inputs that end a hint or a solve, and inputs that must not.
CHANGING = [("tap", k) for k in "12345"] + [("key", k) for k in "12345i"] + [
    ("undo", ""), ("redo", ""), ("stop", ""), ("key", "a")]
HARMLESS = [("key", k) for k in "ocxm"] + [("orbit", "")]

# Installed once per page: records every claim of home with the dump of that moment, runs
# a schedule of inputs, and plays keys at rest.
PROPERTY_HELPERS = r"""
window.propertyClaims = [];
window.propertyTexts = [];
window.propertyFired = 0;
const HOME_CLAIM = /^(Solved after|The puzzle is home)/;
new MutationObserver(function () {
  const text = document.getElementById('solver-status').textContent;
  window.propertyTexts.push(text);
  if (!HOME_CLAIM.test(text)) return;
  const start = window.korvex.stdout().length;
  window.korvex.press('o');
  window.propertyClaims.push({text: text, dump: window.korvex.stdout().slice(start)});
}).observe(document.getElementById('solver-status'),
           {childList: true, characterData: true, subtree: true});
window.propertyInput = function (kind, key) {
  if (kind === 'tap') document.querySelector('button.move[data-key="' + key + '"]').click();
  else if (kind === 'key') window.korvex.press(key);
  else if (kind === 'orbit') orbit();
  else document.getElementById(kind).click();
};
// A drag across the canvas from its corner, off the puzzle, as the mouse makes it (the page
// captures the pointer, which a made-up event may not have: the page's drag goes on
// without the capture).
function orbit() {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  const x = box.left + 10, y = box.top + 10;
  const send = function (type, dx) {
    canvas.dispatchEvent(new PointerEvent(type, {pointerId: 1, button: 0, bubbles: true,
                                                 clientX: x + dx, clientY: y + dx / 3}));
  };
  send('pointerdown', 0);
  send('pointermove', 20);
  send('pointermove', 40);
  send('pointerup', 40);
}
// Done once every input has come, what an input started has been stopped, and the panel
// and the puzzle are at rest; false after 20 s, to be asked again.
window.propertySettle = function (done) {
  const until = performance.now() + 20000;
  (function poll() {
    if (window.propertyFired === window.propertyScheduled) {
      if (window.korvex.running().length) window.korvex.press('s');  // an input's auto mode
      else if (!window.korvex.solverBusy() && !window.korvex.moving()) return done(true);
    }
    if (performance.now() > until) return done(false);
    requestAnimationFrame(poll);
  })();
};
window.propertyPlay = function (keys, done) {
  let next = 0;
  (function step() {
    if (window.korvex.moving()) return requestAnimationFrame(step);
    if (next === keys.length) return done(true);
    window.korvex.press(keys[next++]);
    requestAnimationFrame(step);
  })();
};
"""


def slots_dump(text):
    """The dump's blocks as (number, layer, slot, kind)."""
    rows = {}
    for line in text.splitlines():
        m = re.match(r"PrintNumLists: \[(No\(All\)| Level |No\(    \)|Type)\](.*)", line)
        if m:
            rows[m.group(1).strip()] = [int(v) for v in m.group(2).replace("|", " ").split()]
    if len(rows) != 4:
        fail("the dump's lists were not found:\n%s" % text)
    return list(zip(rows["No(All)"], rows["Level"], rows["No(    )"], rows["Type"]))


def is_home(blocks, upper_set, program, turn):
    """Home: wedges at slots 0, 3, 6, 9 and kites at 1, 4, 7, 10 of both layers (a layer
    turned by three slots looks the same), for vantrel each block in its own set's layer;
    for vantrel-b every block where it started, the whole puzzle turned by 90 degrees."""
    if program == "vantrel-b" and not is_colour_home(blocks, turn):
        return False
    for level in (0, 1):
        layer = [b for b in blocks if b[1] == level]
        if sorted((b[2] % 3, b[3]) for b in layer) != [(0, 1)] * 4 + [(1, 2)] * 4:
            return False
        if program == "vantrel" and any((b[0] in upper_set) != (level == 0) for b in layer):
            return False
    return True


def case_solve_property(ctx, program):
    page = PageSession(ctx.browser, ctx.address, program)
    wait_until("the solver panel", lambda: page.js(
        "return !document.getElementById('solver-hint').disabled"), timeout=30)
    page.js(PROPERTY_HELPERS)
    for key in "sjm":  # script off, messages on for the dumps, the top speed
        page.hook_press(key)
    wait_rest(page)
    page.hook_press("i")
    upper_set = {b[0] for b in slots_dump(dump(page)[1]) if b[1] == 0}
    turn = whole_turn(page)
    rng = random.Random(SEEDS[program])
    started = time.monotonic()
    tally = {"claims": 0, "cancelled": 0, "offers": 0, "refused": 0, "untouched solves": 0}
    for run in range(RUNS):
        scramble = "".join(rng.choice("12345") for _ in range(rng.randint(0, 7)))
        page.driver.execute_async_script("window.propertyPlay(arguments[0], arguments[1])",
                                         scramble)
        action = rng.choice(["hint", "solve", "solve"])
        # A third of the runs start the auto mode first: Hint and Solve must offer to stop it.
        busy_first = rng.random() < 0.3
        events = []
        for _ in range(rng.randint(0, 3)):
            kind, key = rng.choice(CHANGING + HARMLESS)
            # Early inputs land in the search, later ones in the playback.
            delay = rng.choice([rng.randint(0, 30), rng.randint(0, 700)])
            events.append([delay, kind, key])
        page.js("window.propertyScheduled = window.propertyFired = 0; window.propertyTexts = []")
        if busy_first:
            page.hook_press("a")
            page.js("document.getElementById('solver-' + arguments[0]).click()", action)
            offer = page.js("const o = document.getElementById('solver-stop-and-solve');"
                            " return o.hidden ? null : o.textContent")
            if not offer or not offer.startswith("Stop and"):
                fail("run %d: %s during the auto mode offered %r, status %r"
                     % (run, action, offer, status(page)))
            tally["offers"] += 1
            click(page, "stop-and-solve")
        else:
            click(page, action)
        page.js("""
            window.propertyScheduled = arguments[0].length;
            for (const [delay, kind, key] of arguments[0]) {
              setTimeout(function () {
                window.propertyInput(kind, key);
                window.propertyFired++;
              }, delay);
            }""", events)
        wait_until("run %d to settle" % run, lambda: page.driver.execute_async_script(
            "window.propertySettle(arguments[0])"), timeout=TABLE_TIMEOUT, interval=0)
        final = status(page)
        changing = [e for e in events if (e[1], e[2]) in CHANGING]
        texts = page.js("return window.propertyTexts")
        cancelled = [i for i, t in enumerate(texts) if " cancelled: " in t]
        if cancelled:
            tally["cancelled"] += 1
            if not changing:
                fail("run %d: cancelled with only harmless inputs %r: %r" % (run, events, texts))
            # The answer or the playback of the old position says nothing after that.
            later = [t for t in texts[cancelled[0] + 1:] if t and t != texts[cancelled[0]]]
            if later:
                fail("run %d: after %r the panel said %r" % (run, texts[cancelled[0]], later))
        if final.startswith("Solve stopped"):
            tally["refused"] += 1
        if action == "solve" and not changing:
            tally["untouched solves"] += 1
            if not re.match(r"Solved after \d+ moves?\.", final):
                fail("run %d: a solve without a changing input ended %r (inputs %r)"
                     % (run, final, events))
        for claim in page.js("const c = window.propertyClaims; window.propertyClaims = [];"
                             " return c"):
            tally["claims"] += 1
            if not is_home(slots_dump(claim["dump"]), upper_set, program, turn):
                fail("run %d: the page said %r, but the dump is not home:\n%s"
                     % (run, claim["text"], claim["dump"]))
        page.hook_press("s")
        wait_rest(page)
    return "%d runs in %.0f s (seed %d): %s" % (RUNS, time.monotonic() - started,
                                               SEEDS[program],
                                               ", ".join("%s %d" % kv for kv in tally.items()))


CASES = {"hint_and_solve": case_hint_and_solve, "solve_property": case_solve_property,
         "scramble": case_scramble}
