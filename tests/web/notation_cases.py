"""The page's notation against the table of notation texts, a case of web_tests.py
(web.PROGRAM.notation).

tests/fixtures/notation_table.txt says, for each text, the moves read, the message of a
refusal and the log of the moves; korvex-solve is held to the same table natively
(tests/solver/solver_command_test.cpp, NotationTable). Here each text goes to the page twice: through
window.korvex.readMoves, the way in of a typed algorithm, which reads and plays nothing,
and as a shared link, which is checked against the starting position and played. With
--solve, korvex-solve is asked about each text as well, and must refuse with the page's
words.
"""

import os
import subprocess
from urllib.parse import quote

from korvex_tests.browser import LOAD_TIMEOUT, PAGE_READY
from korvex_tests.display import fail, wait_until

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(ROOT, "tests", "fixtures", "notation_table.txt")
# Links of more moves are checked and started, not waited for to the end.
PLAYED_TO_THE_END = 40
LINK_PREFIX = "The shared link was not played: "


def read_table():
    cases = []
    with open(TABLE, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 4:
                fail("notation_table.txt:%d has %d fields, not 4" % (number, len(fields)))
            text, codes, message, log = fields
            cases.append((number, text.replace("\\t", "\t"), codes, message, log))
    if len(cases) < 30:
        fail("notation_table.txt holds only %d cases" % len(cases))
    return cases


def load(driver, url):
    driver.get(url)
    wait_until("the page's first frame and its panels", lambda: driver.execute_script(
        PAGE_READY), timeout=LOAD_TIMEOUT)


def page_error(driver):
    return driver.execute_script(
        "const e = document.getElementById('page-error'); return e.hidden ? '' : e.textContent")


def korvex_solve_error(solve, text):
    run = subprocess.run([solve, text], capture_output=True, timeout=60)
    if run.returncode == 0:
        return None
    return run.stderr.decode("utf-8").removeprefix("korvex-solve: ").rstrip("\n")


def case_notation(ctx, program):
    driver = ctx.browser.driver
    cases = read_table()
    base = "%sindex.html?program=%s" % (ctx.address, program)
    load(driver, base)
    # The typed way in: the moves read, or the words of the refusal; nothing is played.
    for number, text, codes, message, _ in cases:
        where = "notation_table.txt:%d %r" % (number, text[:40])
        got = driver.execute_script("return window.korvex.readMoves(arguments[0])", text)
        if codes == "-":
            if got.get("error") != message:
                fail("%s: readMoves gave %r, not the error %r" % (where, got, message))
        elif "".join(str(c) for c in got.get("codes", [None])) != codes:
            fail("%s: readMoves gave %r, not the codes %s" % (where, got, codes))
    # As a shared link: refused with the same words, or played to the table's log.
    played = 0
    for number, text, codes, message, log in cases:
        where = "notation_table.txt:%d %r" % (number, text[:40])
        load(driver, base + "&moves=" + quote(text, safe=""))
        error = page_error(driver)
        if message != "-":
            if error != LINK_PREFIX + message + ".":
                fail("%s: the page says %r, not %r" % (where, error, message))
            if ctx.args.solve and korvex_solve_error(ctx.args.solve, text) != message:
                fail("%s: korvex-solve says %r" % (where, korvex_solve_error(ctx.args.solve,
                                                                              text)))
            continue
        if error:
            fail("%s: the good link gave %r" % (where, error))
        if len(codes) > PLAYED_TO_THE_END:
            continue
        wait_until("the link %s to be played" % where, lambda: driver.execute_script(
            "return !/Playing/.test(document.getElementById('status-run').textContent) && "
            "(window.korvex.state() & 15) === 0"), timeout=60)
        got = driver.execute_script("return window.korvex.moveLog()")
        if got != log:
            fail("%s: the log after the link is %r, not %r" % (where, got, log))
        played += 1
    return "%d texts read alike, %d links played to their log" % (len(cases), played)


CASES = {"notation": case_notation}
