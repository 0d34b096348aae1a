"""Drives the page in Debian's headless Chromium through ChromeDriver (python3-selenium).

A Browser owns what it starts: one Chromium with a fresh profile folder, removed when the
browser is closed. PageSession opens the page for one program and talks to it through its
test hook (window.korvex) and real key events sent by ChromeDriver. Nothing downloads a
browser: Chromium and ChromeDriver are found on PATH or in KORVEX_CHROMIUM and
KORVEX_CHROMEDRIVER.

Every wait polls for a condition and fails with a message when its time runs out.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from korvex_tests.display import fail, parse_ppm, wait_until
from korvex_tests.ports import reserved_port

try:
    from selenium import webdriver
    from selenium.common.exceptions import JavascriptException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
except ImportError:  # named, never skipped
    webdriver = None

# Long enough for a 2-core machine compiling the module while the native tests run.
LOAD_TIMEOUT = 60.0
# The page is ready for input once the program's first frame is drawn and the panels beside
# it, which come in the next animation frame, are shown.
PAGE_READY = ("return !!(window.korvex && window.korvex.firstFrameAt &&"
              " !document.getElementById('keys').hidden)")
STEP_TIMEOUT = 30.0

# event.key names that are not one character, as ChromeDriver types them.
SPECIAL_KEYS = {"Escape": "\ue00c"}


def find_tool(setting, names, package):
    path = os.environ.get(setting)
    if path:
        return path
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    fail("%s not found (set %s, or install the Debian package %s)" % (names[0], setting, package))


class Browser:
    """One headless Chromium; `with Browser() as b:` closes it whatever happens."""

    def __init__(self, width=1400, height=1000):
        if webdriver is None:
            fail("selenium not found for %s: install the Debian package python3-selenium"
                 % sys.executable)
        self.width, self.height = width, height
        self.driver = None
        self.profile = None
        self.port = None

    def __enter__(self):
        chromium = find_tool("KORVEX_CHROMIUM", ["chromium", "chromium-browser"], "chromium")
        chromedriver = find_tool("KORVEX_CHROMEDRIVER", ["chromedriver"], "chromium-driver")
        self.profile = tempfile.mkdtemp(prefix="korvex-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        # The machine's network is closed: no background connections, no updates, no sync.
        for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + self.profile,
                     "--window-size=%d,%d" % (self.width, self.height),
                     # Frames keep coming although no one looks at the window.
                     "--disable-renderer-backgrounding",
                     "--disable-background-timer-throttling",
                     "--disable-backgrounding-occluded-windows"]:
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to start as root without
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        # The driver's port is one of the tests' reserved ports, held until the driver
        # quits: with port 0 the browser library would pick it by binding port 0 and
        # closing it, and another test's server binding port 0 meanwhile could get it.
        self.port = reserved_port()
        try:
            port = self.port.__enter__()
            self.driver = webdriver.Chrome(service=Service(chromedriver, port=port),
                                           options=options)
        except BaseException:
            self._release()
            raise
        self.driver.set_script_timeout(STEP_TIMEOUT)
        return self

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None and self.driver is not None:
            try:
                for entry in self.driver.get_log("browser")[-20:]:
                    print("browser: %s" % entry.get("message"))
            except Exception:
                pass
        try:
            if self.driver is not None:
                self.driver.quit()
        finally:
            self._release()
        return False

    def _release(self):
        shutil.rmtree(self.profile, ignore_errors=True)
        if self.port is not None:
            port, self.port = self.port, None
            port.__exit__(None, None, None)

    def version(self):
        return self.driver.capabilities.get("browserVersion", "unknown")


class PageSession:
    """The page, opened for one program, until the next open."""

    def __init__(self, browser, address, program):
        self.driver = browser.driver
        self.program = program
        self.driver.get("%sindex.html?program=%s" % (address, program))
        wait_until("the page's hook, the program's first frame and the panels",
                   lambda: self.js(PAGE_READY), timeout=LOAD_TIMEOUT)

    def js(self, script, *args):
        try:
            return self.driver.execute_script(script, *args)
        except JavascriptException as e:
            fail("script on the page failed: %s" % e.msg)

    # --- the hook -------------------------------------------------------------------------

    def output(self):
        return self.js("return window.korvex.stdout()")

    def exit_status(self):
        return self.js("return window.korvex.exitStatus")

    def frame_steps(self):
        return self.js("return window.korvex.frameSteps")

    def wait_exit(self, timeout=STEP_TIMEOUT):
        """The exit status once the page's program has ended (Esc), as a process's."""
        wait_until("the program's end", lambda: self.exit_status() is not None, timeout=timeout)
        return self.exit_status()

    def hook_press(self, key):
        self.js("window.korvex.press(arguments[0])", key)

    # --- real input ------------------------------------------------------------------------

    def active_element_id(self):
        return self.js("return document.activeElement && document.activeElement.id")

    def keys(self, *names):
        """Real key events, typed into whatever has the focus (the canvas, from the load on)."""
        typed = "".join(SPECIAL_KEYS.get(name, name) for name in names)
        ActionChains(self.driver).send_keys(typed).perform()

    def click_button(self, key):
        buttons = self.driver.find_elements(By.CSS_SELECTOR, 'button[data-key="%s"]' % key)
        if len(buttons) != 1:
            fail("expected one on-screen button for key %r, found %d" % (key, len(buttons)))
        buttons[0].click()

    def button_groups(self):
        """[(heading, [key, ...]), ...] as the page shows its on-screen keys."""
        return self.js("""
            return Array.from(document.querySelectorAll('#keys .group')).map(g => [
              g.querySelector('h3').textContent,
              Array.from(g.querySelectorAll('button[data-key]')).map(b => b.dataset.key)]);""")

    # --- output ----------------------------------------------------------------------------

    def wait_text(self, needle, start=0, timeout=STEP_TIMEOUT):
        """Waits for needle at or after offset start; returns the offset just past it."""
        def found():
            text = self.output()
            i = text.find(needle, start)
            return i + len(needle) if i >= 0 else None
        return wait_until("%r in the page's output" % needle, found, timeout=timeout)

    # --- pictures --------------------------------------------------------------------------

    def canvas_picture(self):
        """The canvas as the page shows it, through ImageMagick into korvex_tests.display's Picture."""
        png = self.driver.find_element(By.ID, "canvas").screenshot_as_png
        result = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png,
                                capture_output=True, timeout=STEP_TIMEOUT)
        if result.returncode != 0:
            fail("convert failed: %s" % result.stderr.decode(errors="replace").strip())
        return parse_ppm(result.stdout)

    def save_page(self, path):
        self.driver.save_screenshot(path)

