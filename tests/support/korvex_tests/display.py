"""Runs one of the real programs in a window on a private X display and drives it.

Python standard library only. The X tools come from Debian packages; a missing one is an
error that names its package, never a silent skip.

A Session owns everything it starts: an Xvfb server on a display number of its own (Xvfb
picks a free one and reports it through -displayfd) and the program with its stdout and
stderr on pipes. Leaving the session, by success or by exception, kills both.

private_display() is the one way the tests, the benchmarks and the screenshots start an X
server: a context manager that yields the display name. Run as a program, this module
starts one around a command:

    python3 -m korvex_tests.display run [--screen WxHxD] -- COMMAND [ARG...]

Nothing here sleeps in the hope that something has happened: every wait polls for a
condition (a line in the output, a window state, a picture) and fails with a message when
its time runs out. The limits are generous because the same tests run on slow machines and
against the sanitizer build.
"""

import contextlib
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

# Tool -> Debian package that provides it.
TOOLS = {
    "Xvfb": "xvfb",
    "xdotool": "xdotool",
    "import": "imagemagick",
    "xwininfo": "x11-utils",
}

WINDOW_NAME = "Korvex"

# Long enough for a 2-core machine running the sanitizer build.
START_TIMEOUT = 60.0
STEP_TIMEOUT = 30.0


class DisplayTestError(AssertionError):
    pass


def fail(message):
    raise DisplayTestError(message)


def require_tools():
    for tool, package in TOOLS.items():
        if shutil.which(tool) is None:
            fail("'%s' not found: install the Debian package %s" % (tool, package))


# A limit is set for a machine that has its cores to itself. When a wait runs out while
# the machine runs more than that (other builds, other test runs), it is lengthened once,
# by the load over the cores, so that a slow machine is not taken for a fault; a quiet
# machine keeps the limit as set, and a wait that the load cannot explain still fails.
MOST_LOAD_STRETCH = 4.0


def load_stretch(load=None, cores=None):
    """How many times more runs than there are cores, between 1 and MOST_LOAD_STRETCH:
    the one-minute load average over the cores this process may use."""
    if load is None:
        try:
            load = os.getloadavg()[0]
        except OSError:
            return 1.0
    if cores is None:
        cores = len(os.sched_getaffinity(0))
    return min(MOST_LOAD_STRETCH, max(1.0, load / max(1, cores)))


def is_vanished_window(errors):
    """True for xdotool's error when a window it listed was destroyed before it asked about
    it: X's BadWindow, and nothing else."""
    return errors.startswith("X Error of failed request:  BadWindow")


def wait_until(what, condition, timeout=STEP_TIMEOUT, interval=0.05, stretch=load_stretch):
    """Polls condition() until it returns a true value, which is returned. Past the limit
    on a loaded machine the limit is lengthened once by stretch()."""
    began = time.monotonic()
    deadline, limit, stretched = began + timeout, timeout, False
    while True:
        value = condition()
        if value:
            return value
        now = time.monotonic()
        if now >= deadline:
            factor = 1.0 if stretched else stretch()
            if factor > 1.0:
                stretched, limit = True, timeout * factor
                deadline = began + limit
                print("waiting for %s: %.0f s passed on a loaded machine, waiting up to %.0f s"
                      % (what, timeout, limit), flush=True)
                continue
            fail("timed out after %.0f s waiting for %s" % (limit, what))
        time.sleep(interval)


def wait_following(what, condition, progress, stall=60.0, limit=600.0, interval=0.2):
    """Polls condition() for as long as progress() keeps changing: what runs by frames,
    not seconds, takes as long as the machine gives it frames. Fails when progress()
    stands still for `stall` seconds, or after `limit` seconds in all."""
    began = time.monotonic()
    seen, seen_at = progress(), began
    while True:
        value = condition()
        if value:
            return value
        now = time.monotonic()
        current = progress()
        if current != seen:
            seen, seen_at = current, now
        elif now - seen_at > stall:
            fail("no progress in %.0f s waiting for %s (last seen: %r)" % (stall, what, seen))
        if now - began > limit:
            fail("%s did not come within %.0f s (last seen: %r)" % (what, limit, seen))
        time.sleep(interval)


class OutputReader:
    """Collects a pipe's bytes on a thread so that the program never blocks on it."""

    def __init__(self, stream):
        self._stream = stream
        self._data = bytearray()
        self._lock = threading.Lock()
        self._closed = False
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while True:
            chunk = os.read(self._stream.fileno(), 65536)
            if not chunk:
                break
            with self._lock:
                self._data.extend(chunk)
        with self._lock:
            self._closed = True

    def text(self):
        with self._lock:
            return bytes(self._data).decode("latin-1")

    def closed(self):
        with self._lock:
            return self._closed

    def join(self, timeout):
        self._thread.join(timeout)


class Picture:
    """An RGB screenshot: width, height and a bytes object of 3 bytes per pixel."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def pixels(self):
        rgb = self.rgb
        for i in range(0, len(rgb), 3):
            yield rgb[i], rgb[i + 1], rgb[i + 2]

    def count_colours(self):
        """Histogram of exact colours (packed as 0xRRGGBB)."""
        counts = {}
        rgb = self.rgb
        for i in range(0, len(rgb), 3):
            key = (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]
            counts[key] = counts.get(key, 0) + 1
        return counts

    def mask(self, keep):
        """Set of (x, y) whose colour satisfies keep(r, g, b)."""
        result = set()
        rgb = self.rgb
        w = self.width
        for i in range(0, len(rgb), 3):
            if keep(rgb[i], rgb[i + 1], rgb[i + 2]):
                p = i // 3
                result.add((p % w, p // w))
        return result

    def differing_pixels(self, other):
        if (self.width, self.height) != (other.width, other.height):
            return self.width * self.height
        a, b = self.rgb, other.rgb
        return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def parse_ppm(data):
    """Parses a binary PPM (P6, maxval 255) as written by ImageMagick."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1  # the single blank after maxval
    if fields[0] != b"P6" or fields[3] != b"255":
        fail("unexpected screenshot format: %r" % fields)
    width, height = int(fields[1]), int(fields[2])
    rgb = data[pos:pos + 3 * width * height]
    if len(rgb) != 3 * width * height:
        fail("screenshot truncated: %d of %d bytes" % (len(rgb), 3 * width * height))
    return Picture(width, height, rgb)


@contextlib.contextmanager
def private_display(screen="1024x768x24"):
    """Starts an Xvfb of its own and yields its display name (":N").

    Xvfb picks a free display number itself and reports it through -displayfd, so any
    number of these can run side by side. Leaving the block stops the server.
    """
    if shutil.which("Xvfb") is None:
        fail("'Xvfb' not found: install the Debian package xvfb")
    read_end, write_end = os.pipe()
    # A file, not a pipe, for the server's messages: nobody reads them while it runs.
    log = tempfile.TemporaryFile()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
    os.close(write_end)
    try:
        number = b""
        deadline = time.monotonic() + START_TIMEOUT
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(left, 0))
                if not ready:
                    fail("Xvfb did not report a display number within %.0f s" % START_TIMEOUT)
                chunk = os.read(read_end, 64)
                if not chunk:
                    xvfb.wait(timeout=STEP_TIMEOUT)
                    log.seek(0)
                    fail("Xvfb ended before it reported a display: %s"
                         % log.read().decode(errors="replace").strip())
                number += chunk
        finally:
            os.close(read_end)
        yield ":" + number.decode().strip()
    finally:
        if xvfb.poll() is None:
            xvfb.send_signal(signal.SIGTERM)
            try:
                xvfb.wait(timeout=STEP_TIMEOUT)
            except subprocess.TimeoutExpired:
                xvfb.kill()
                xvfb.wait()
        log.close()


class Session:
    """One Xvfb and one run of the program under test."""

    def __init__(self, program, env_extra=None, screen="1024x768x24", args=(), closed_fds=()):
        """args go on the program's command line; closed_fds are closed in the program
        before it starts (its output on a closed 1 or 2 then reads as empty)."""
        require_tools()
        if not os.access(program, os.X_OK):
            fail("program not found or not executable: %s" % program)
        self.program = program
        self.screen = screen
        self.env_extra = env_extra or {}
        self.args = list(args)
        self.closed_fds = tuple(closed_fds)
        self._display = None
        self.proc = None
        self.out = None
        self.err = None
        self.display = None
        self.window = None
        self.returncode = None

    # --- lifetime ---------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start_xvfb()
            self._print_renderer()
            self._start_program()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        self.close()
        if exc_type is not None and self.err is not None:
            sys.stdout.write("--- program stderr ---\n%s\n" % self.err.text()[-4000:])
        return False

    def _start_xvfb(self):
        display = private_display(self.screen)
        self.display = display.__enter__()
        self._display = display

    def _env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.update(self.env_extra)
        return env

    def _print_renderer(self):
        if shutil.which("glxinfo") is None:
            print("GL renderer: not shown (glxinfo missing: Debian package mesa-utils)")
            return
        result = subprocess.run(["glxinfo", "-B"], env=self._env(), capture_output=True,
                                text=True, timeout=START_TIMEOUT)
        match = re.search(r"^OpenGL renderer string: (.*)$", result.stdout, re.M)
        print("GL renderer on %s: %s" % (self.display, match.group(1) if match else "unknown"))

    def _start_program(self):
        closed = self.closed_fds

        def close_descriptors():
            for fd in closed:
                os.close(fd)

        self.proc = subprocess.Popen([self.program] + self.args, env=self._env(),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE,
                                     preexec_fn=close_descriptors if closed else None)
        self.out = OutputReader(self.proc.stdout)
        self.err = OutputReader(self.proc.stderr)
        self.window = self._find_window()
        # With no window manager the X server keeps the position that GLUT asks for when
        # none is requested, (-1, -1): one row and one column would lie off the screen and
        # be cut from every screenshot. Put the window fully on the screen.
        self.x(["xdotool", "windowmove", "--sync", self.window, "0", "0"])
        wait_until("the window at (0, 0)", lambda: self.position() == (0, 0))

    def _find_window(self):
        # --sync waits for the window itself; the outer limit keeps a program that never
        # opens one from hanging the test. xdotool lists the windows and then asks about
        # each: one destroyed in between (Wine opens and closes windows of its own while a
        # program starts) ends the search with X's BadWindow, which says nothing of the
        # program, so the search is made again within the same limit.
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            try:
                result = self.x(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 WINDOW_NAME], timeout=max(1.0, deadline - time.monotonic()),
                                check=False)
            except subprocess.TimeoutExpired:
                fail("no visible window named %r within %.0f s; stderr: %s"
                     % (WINDOW_NAME, START_TIMEOUT, self.err.text()[-2000:]))
            errors = result.stderr.decode(errors="replace").strip()
            if result.returncode == 0:
                break
            if not is_vanished_window(errors) or time.monotonic() >= deadline:
                fail("xdotool search --sync --onlyvisible --name %s failed (%d): %s"
                     % (WINDOW_NAME, result.returncode, errors))
            print("searching for the window again: a window went away during the search "
                  "(%s)" % errors.splitlines()[0], flush=True)
        ids = result.stdout.split()
        if len(ids) != 1:
            fail("expected one window, found %r" % ids)
        return ids[0]

    def close(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
        if self.proc is not None:
            try:
                self.returncode = self.proc.wait(timeout=STEP_TIMEOUT)
            except subprocess.TimeoutExpired:
                pass
            for reader in (self.out, self.err):
                if reader is not None:
                    reader.join(STEP_TIMEOUT)
        if self._display is not None:
            display, self._display = self._display, None
            display.__exit__(None, None, None)

    # --- X tools ----------------------------------------------------------------------

    def x(self, argv, timeout=STEP_TIMEOUT, check=True):
        result = subprocess.run(argv, env=self._env(), capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            fail("%s failed (%d): %s" % (" ".join(argv), result.returncode,
                                         result.stderr.decode(errors="replace").strip()))
        result.stdout = result.stdout.decode(errors="replace")
        return result

    def focus(self):
        self.x(["xdotool", "windowfocus", "--sync", self.window])

    def keys(self, *names):
        """Real key presses through XTEST, to the focused window."""
        self.assert_running()
        self.focus()
        self.x(["xdotool", "key", "--delay", "20"] + list(names))

    def position(self):
        info = self.x(["xwininfo", "-id", self.window]).stdout
        return (int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1)),
                int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1)))

    def geometry(self):
        info = self.x(["xwininfo", "-id", self.window]).stdout
        width = int(re.search(r"^\s*Width: (\d+)$", info, re.M).group(1))
        height = int(re.search(r"^\s*Height: (\d+)$", info, re.M).group(1))
        state = re.search(r"^\s*Map State: (\w+)$", info, re.M).group(1)
        return width, height, state

    def resize(self, width, height):
        # xdotool takes 0 for "keep this dimension"; sizes of zero need another client.
        if width < 1 or height < 1:
            fail("xdotool cannot ask for a size of %dx%d" % (width, height))
        self.x(["xdotool", "windowsize", self.window, str(width), str(height)])

    def screenshot(self):
        self.assert_running()
        result = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self._env(),
                                capture_output=True, timeout=STEP_TIMEOUT)
        if result.returncode != 0:
            fail("import failed: %s" % result.stderr.decode(errors="replace").strip())
        return parse_ppm(result.stdout)

    def stable_picture(self, gap=1.0, tolerance=0, timeout=STEP_TIMEOUT):
        """Waits for two screenshots `gap` seconds apart that differ in at most
        `tolerance` pixels, and returns the second."""
        previous = [self.screenshot()]

        def settled():
            time.sleep(gap)
            current = self.screenshot()
            same = previous[0].differing_pixels(current) <= tolerance
            previous[0] = current
            return current if same else None

        return wait_until("a still picture", settled, timeout=timeout, interval=0)

    # --- the program ------------------------------------------------------------------

    def output(self):
        return self.out.text()

    def assert_running(self):
        if self.proc.poll() is not None:
            fail("the program ended unexpectedly with status %s; stderr: %s"
                 % (self.proc.returncode, self.err.text()[-2000:]))

    def wait_output(self, what, predicate, timeout=STEP_TIMEOUT):
        def check():
            text = self.output()
            result = predicate(text)
            if not result:
                self.assert_running()
            return result
        return wait_until(what, check, timeout=timeout)

    def wait_text(self, needle, start=0, timeout=STEP_TIMEOUT):
        """Waits for needle to appear at or after offset start; returns the offset just
        past it."""
        def found(text):
            i = text.find(needle, start)
            return i + len(needle) if i >= 0 else None
        return self.wait_output(repr(needle), found, timeout)

    def wait_exit(self, timeout=STEP_TIMEOUT):
        try:
            self.returncode = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            fail("the program did not end within %.0f s" % timeout)
        self.out.join(STEP_TIMEOUT)
        self.err.join(STEP_TIMEOUT)
        return self.returncode

    def vm_rss_kib(self):
        with open("/proc/%d/status" % self.proc.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        fail("no VmRSS line for pid %d" % self.proc.pid)


def main(argv):
    """run [--screen WxHxD] -- COMMAND...: COMMAND with DISPLAY set to a private display."""
    args = list(argv)
    if not args or args[0] != "run":
        sys.stderr.write("usage: python3 -m korvex_tests.display run [--screen WxHxD] -- COMMAND [ARG...]\n")
        return 2
    args.pop(0)
    screen = "1024x768x24"
    if args[:1] == ["--screen"] and len(args) >= 2:
        screen = args[1]
        args = args[2:]
    if args[:1] == ["--"]:
        args.pop(0)
    if not args:
        sys.stderr.write("korvex_tests.display run: no command given\n")
        return 2
    try:
        with private_display(screen) as display:
            env = dict(os.environ, DISPLAY=display)
            return subprocess.run(args, env=env).returncode
    except DisplayTestError as error:
        sys.stderr.write("korvex_tests.display: %s\n" % error)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
