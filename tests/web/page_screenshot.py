#!/usr/bin/env python3
"""Takes the README's picture of the page: vantrel-b with messages on, in the random play.

    page_screenshot.py --site build-web --out docs/web.png
"""

import argparse

from korvex_tests.browser import Browser, PageSession
from korvex_tests.site import serve_folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    server, address = serve_folder(args.site)
    try:
        with Browser(width=1600, height=1050) as browser:
            page = PageSession(browser, address, "vantrel-b")
            page.keys("s", "j", "l", "x", "a")  # the script off, messages on, random play
            page.wait_text("Action: Randome Seed 0 Count 16\n")
            page.save_page(args.out)
    finally:
        server.shutdown()
        server.server_close()
    print("page_screenshot: wrote %s" % args.out)


if __name__ == "__main__":
    main()
