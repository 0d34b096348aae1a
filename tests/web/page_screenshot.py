#!/usr/bin/env python3
"""Takes the README's pictures of the page: vantrel-b with messages on, in the random play,
at a desktop's 1280x800 and at a phone's 390x844 with touch; and of the practice panel
after a scripted solve (the panel's clock the script's, as in practice_cases.py) in a
session of twelve imported solves, at both sizes.

    page_screenshot.py --site build-web --out docs/web.png --phone-out docs/web-phone.png \
        --practice-out docs/web-practice.png --practice-phone-out docs/web-practice-phone.png
"""

import argparse
import shutil
import tempfile

from korvex_tests.browser import Browser, PageSession
from korvex_tests.site import serve_folder

import practice_cases


def random_play(page):
    page.keys("s", "j", "l", "x", "a")  # the script off, messages on, random play
    page.wait_text("Action: Randome Seed 0 Count 16\n")


def practice_solve(page):
    """The script off, the top speed, a session of twelve solves and one solve more, timed
    to 10 s of inspection and 23.46 s of solving; the panel's timer and result in view."""
    page.hook_press("s")
    practice_cases.wait_rest(page)
    page.hook_press("m")
    practice_cases.open_practice(page)
    folder = tempfile.mkdtemp(prefix="korvex-screenshot-")
    try:
        practice_cases.import_file(page, practice_cases.session_file(
            folder, "vantrel-b", "Evening.json")[0])
    finally:
        shutil.rmtree(folder)
    practice_cases.one_solve(page, "vantrel-b", 10000, "", "space on the pad", False, False)
    # On the desktop the puzzle and its move pad stay in place and the rest scrolls under
    # them: the timer just below them, as far as the session goes. On the phone the timer
    # and the session's statistics.
    page.js("document.activeElement.blur();"
            " const pad = document.getElementById('practice-pad');"
            " const undo = document.querySelector('button[aria-keyshortcuts=\"Control+Z\"]')"
            "   || Array.from(document.querySelectorAll('button'))"
            "     .filter(b => b.textContent.trim() === 'Undo')[0];"
            " if (innerWidth > 800) {"
            "   window.scrollBy(0, pad.getBoundingClientRect().top -"
            "     undo.getBoundingClientRect().bottom - 12);"
            " } else {"
            "   document.getElementById('practice-plot').scrollIntoView({block: 'end'});"
            " }")


def take(address, out, width, height, touch, scene):
    with Browser(width=width, height=height) as browser:
        driver = browser.driver
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": touch})
        if touch:
            driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                   {"enabled": True, "maxTouchPoints": 1})
        page = PageSession(browser, address, "vantrel-b")
        scene(page)
        page.save_page(out)
    print("page_screenshot: wrote %s (%dx%d)" % (out, width, height))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True, help="the desktop's picture")
    parser.add_argument("--phone-out", help="the phone's picture")
    parser.add_argument("--practice-out", help="the practice panel's picture on the desktop")
    parser.add_argument("--practice-phone-out", help="the practice panel's on the phone")
    args = parser.parse_args()
    server, address = serve_folder(args.site)
    try:
        take(address, args.out, 1280, 800, False, random_play)
        if args.phone_out:
            take(address, args.phone_out, 390, 844, True, random_play)
        if args.practice_out:
            take(address, args.practice_out, 1280, 800, False, practice_solve)
        if args.practice_phone_out:
            take(address, args.practice_phone_out, 390, 844, True, practice_solve)
    finally:
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    main()
