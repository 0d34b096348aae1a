#!/usr/bin/env python3
"""Takes the README's pictures of the page: vantrel-b with messages on, in the random play,
at a desktop's 1280x800 and at a phone's 390x844 with touch.

    page_screenshot.py --site build-web --out docs/web.png --phone-out docs/web-phone.png
"""

import argparse

from korvex_tests.browser import Browser, PageSession
from korvex_tests.site import serve_folder


def take(address, out, width, height, touch):
    with Browser(width=width, height=height) as browser:
        driver = browser.driver
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": touch})
        if touch:
            driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                   {"enabled": True, "maxTouchPoints": 1})
        page = PageSession(browser, address, "vantrel-b")
        page.keys("s", "j", "l", "x", "a")  # the script off, messages on, random play
        page.wait_text("Action: Randome Seed 0 Count 16\n")
        page.save_page(out)
    print("page_screenshot: wrote %s (%dx%d)" % (out, width, height))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True, help="the desktop's picture")
    parser.add_argument("--phone-out", help="the phone's picture")
    args = parser.parse_args()
    server, address = serve_folder(args.site)
    try:
        take(address, args.out, 1280, 800, False)
        if args.phone_out:
            take(address, args.phone_out, 390, 844, True)
    finally:
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    main()
