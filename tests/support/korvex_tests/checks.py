"""The checks every layer makes alike, whatever runs the program (a window on Linux, Wine,
the installed package, the page)."""

from korvex_tests.display import fail, wait_until
from korvex_tests.facts import ALL_COLOURS, BACKGROUND, PALETTE_COLOURS, classify, unix_lines


class Tally:
    """Checks that go on after one fails: each is printed as it is made, and status()
    gives the exit status of them all."""

    def __init__(self):
        self.failures = []

    def check(self, ok, what):
        print("%s %s" % ("ok  " if ok else "FAIL", what))
        if not ok:
            self.failures.append(what)
        return ok

    def status(self):
        if self.failures:
            print("FAIL: %d of the checks above" % len(self.failures))
            return 1
        print("PASS")
        return 0


def assert_help_first_once(text, help_text):
    """The output begins with the help text, and holds it once."""
    if not text.startswith(help_text):
        for i, (got, want) in enumerate(zip(text, help_text)):
            if got != want:
                fail("output does not start with the help text; first difference at byte %d: "
                     "got %r, expected %r" % (i, text[max(0, i - 40):i + 40],
                                               help_text[max(0, i - 40):i + 40]))
        fail("output shorter than the help text: %r" % text)
    if text.count(help_text) != 1:
        fail("the help text appears %d times" % text.count(help_text))


def help_first_then_escape(session, help_text, meanwhile=None, timeout=60):
    """Waits for the help text, checks that it comes first and once, runs meanwhile()
    while the program goes on, then presses Esc: the program must end with status 0.
    The session needs output(), keys() and wait_exit(timeout); returns the whole output
    with its line ends as written."""
    wait_until("the help text",
               lambda: len(unix_lines(session.output())) >= len(help_text), timeout=timeout)
    assert_help_first_once(unix_lines(session.output()), help_text)
    if meanwhile is not None:
        meanwhile()
    session.keys("Escape")
    status = session.wait_exit(timeout=timeout)
    if status != 0:
        fail("exit status %r after Esc" % status)
    raw = session.output()
    assert_help_first_once(unix_lines(raw), help_text)
    return raw


def watch_palette_colours(session, palette, shots_at_least, corners_background=False):
    """Takes screenshots of the running program until every colour of its palette has
    shown in at least 200 pixels of some shot; every shot must be 800x600, at least half
    background, and hold no pixel of any colour outside the palette (there is no
    lighting: every pixel is the background or a face colour). Returns the number of
    shots and the largest pixel count seen per colour."""
    wanted = PALETTE_COLOURS[palette]
    forbidden = [c for c in ALL_COLOURS if c is not BACKGROUND and c not in wanted]
    minimum = 200
    best = {c.name: 0 for c in wanted}
    shots = [0]

    # The window is mapped before the program's first frame reaches it, and until then a
    # screenshot shows whatever the X server holds there, none of it the program's: on a
    # loaded machine the first shot came in that gap (all 800x600 pixels black). Every shot
    # from the first one with the background in it is checked in full.
    def drawn():
        counts, _ = classify(session.screenshot())
        return counts[BACKGROUND.name] > 0

    wait_until("the program's first frame in the window", drawn, timeout=90, interval=0.1)

    def all_seen():
        picture = session.screenshot()
        shots[0] += 1
        if (picture.width, picture.height) != (800, 600):
            fail("screenshot is %dx%d" % (picture.width, picture.height))
        counts, unknown = classify(picture)
        if unknown:
            fail("%d pixels of no palette colour in shot %d" % (unknown, shots[0]))
        for colour in forbidden:
            if counts[colour.name]:
                fail("%d pixels of %s in shot %d" % (counts[colour.name], colour.name,
                                                      shots[0]))
        if counts[BACKGROUND.name] < picture.width * picture.height // 2:
            fail("background covers only %d pixels" % counts[BACKGROUND.name])
        if corners_background:
            for corner in ((0, 0), (799, 0), (0, 599), (799, 599)):
                if not BACKGROUND.matches(picture.pixel(*corner)):
                    fail("corner %r is %r, not the background" % (corner,
                                                                  picture.pixel(*corner)))
        for colour in wanted:
            best[colour.name] = max(best[colour.name], counts[colour.name])
        return shots[0] >= shots_at_least and all(n >= minimum for n in best.values())

    wait_until("every palette colour in some screenshot (best counts so far: %r)" % best,
               all_seen, timeout=90, interval=0.1)
    return shots[0], best
