#!/usr/bin/env python3
"""The browser build's figures, printed (scripts/web bench). No goal is checked here.

    web_bench.py --site build-web --floor build-web-cmake/bench/web --native build-bench/bench/web
                 [--first-frame] [--loads N] [--against OTHER_SITE] [--solver-only]

1. per program: .wasm and .js, raw and gzip -9;
   and what the first visit for one program loads, together;
2. load to first frame in headless Chromium: the program's page against the minimal GLUT
   page of the same 88 faces (bench/web/floor_page.cpp), as Emscripten builds it by default
   and with the programs' WebGL setting, median of several fresh loads; with --against, the
   same page of another build too (the page before a change), loaded in turn with this one;
3. frame steps per shown frame over 300 animation frames, with the histogram per frame;
4. the cost of one frame step: in the page (GL emulation and WebGL included), and the logic
   alone natively and as wasm under node (bench/web/step_timing.cpp);
5. memory: the JS heap over a minute of traces, and listeners and heap over restarts;
6. the solver: what its first use downloads, and the time from a click on Hint to the
   answer on the page, the first of a fresh page (the worker started, the solver's
   program compiled, its tables built and the position searched) and the next one, for a
   near and for one of the farthest positions of vantrel, and the same for vantrel-b's
   four-colour answer; and the search alone as wasm under node over many positions
   (bench/solver_search_bench.cpp).
"""

import argparse
import gzip
import os
import re
import statistics
import subprocess
import sys
import time

from korvex_tests import facts
from korvex_tests.browser import Browser, PageSession
from korvex_tests.display import wait_until
from korvex_tests.site import serve_folder

PROGRAMS = [entry["name"] for entry in facts.programs()]
LOADS = 15


# What the first frame of the page of one program needs: the page with its style and
# script inside, and the program. The rest comes after the first frame: the solver's
# panel and the algorithm box, the keys panel, the swipes' script, the offline worker, the
# manifest, and what the worker keeps for offline use (the other program, the solver, the
# practice panel, the icons), printed apart.
FIRST_VISIT = ["index.html", "%s.js", "%s.wasm"]
AFTER_FIRST_FRAME = ["solver_panel.js", "algorithm_box.js", "keys_panel.js", "swipe.js",
                     "offline.js", "manifest.webmanifest", "solver_worker.js", "korvex_solver.js",
                     "korvex_solver.wasm", "icon-48.png", "icon-128.png", "icon-256.png"]
FIRST_VISIT_GOAL = 64 * 1024
# Not part of the first visit: the practice panel's script and module, loaded on its opening.
PRACTICE = ["practice.js", "korvex_practice.js", "korvex_practice.wasm"]


def sizes(site):
    print("Size of each program")
    print("  %-10s %10s %10s %10s %10s %12s" % ("program", ".wasm", ".wasm gz", ".js", ".js gz",
                                               "together gz"))
    for program in PROGRAMS:
        row = []
        for ext in ("wasm", "js"):
            with open(os.path.join(site, "%s.%s" % (program, ext)), "rb") as f:
                data = f.read()
            row += [len(data), len(gzip.compress(data, 9))]
        print("  %-10s %10d %10d %10d %10d %9.1f KB" % (program, row[0], row[1], row[2], row[3],
                                                         (row[1] + row[3]) / 1024))
    print("\nFirst visit for one program, what its first frame needs, gzip -9 (goal: at most"
          " %d bytes)" % FIRST_VISIT_GOAL)
    for program in PROGRAMS:
        print("  %-10s %s" % (program, packed_sizes(site, [p % program if "%s" in p else p for p in FIRST_VISIT])))
    print("\nAfter the first frame: the panel, the worker and what it keeps offline, gzip -9")
    for program in PROGRAMS:
        others = ["%s.%s" % (p, e) for p in PROGRAMS if p != program for e in ("js", "wasm")]
        print("  %-10s %s" % (program, packed_sizes(site, AFTER_FIRST_FRAME + PRACTICE + others)))
    print("\nLoaded when the practice panel first opens, gzip -9\n  %s"
          % packed_sizes(site, PRACTICE))


def packed_sizes(site, names):
    """The files' sizes after gzip -9, and their sum, of those the site has."""
    parts, total = [], 0
    for name in names:
        path = os.path.join(site, name)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            packed = len(gzip.compress(f.read(), 9))
        parts.append("%s %d" % (name, packed))
        total += packed
    return "%7d bytes (%s)" % (total, ", ".join(parts))


def first_frame(driver, url, expression):
    driver.get("about:blank")
    driver.get(url)
    return wait_until("the first frame of " + url,
                      lambda: driver.execute_script("return " + expression), timeout=60)


# The two floors: the plain GLUT page as Emscripten builds it by default, which turns on
# every WebGL extension the browser has, and the same page with the programs' WebGL setting,
# which turns on none it does not use: the program's page against a floor alike.
FLOORS = [("floor", "floor: GLUT page, defaults"), ("floor-lean", "floor: the same, lean WebGL")]


def load_average():
    """The machine's load over the last minute, which the load times depend on."""
    try:
        with open("/proc/loadavg") as f:
            return float(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return float("nan")


def page_first_frame(driver, address, program):
    return first_frame(driver, "%sindex.html?program=%s" % (address, program),
                       "window.korvex && window.korvex.firstFrameAt")


def load_times(browser, site_address, floor_addresses, loads=LOADS, against_address=None):
    print("\nLoad to first frame, ms after navigation start (median of %d fresh loads;"
          " goal: at most 1.1 x the floor)" % loads)
    driver = browser.driver
    floors = {name: [] for name, _ in FLOORS}
    programs = {p: [] for p in PROGRAMS}
    panels = {p: [] for p in PROGRAMS}  # shown in the animation frame after the first
    others = {p: [] for p in PROGRAMS}  # the same page of the other build (--against)
    averages = [load_average()]
    for _ in range(loads):  # interleaved, so that a slow moment hits every page alike
        for name, _ in FLOORS:
            floors[name].append(first_frame(driver, floor_addresses[name] + "floor.html",
                                            "window.floorFirstFrameAt"))
        for program in PROGRAMS:
            programs[program].append(page_first_frame(driver, site_address, program))
            panels[program].append(wait_until("the panels beside the puzzle", lambda: (
                driver.execute_script("return window.korvex.panelsShownAt")), timeout=60))
            if against_address:
                others[program].append(page_first_frame(driver, against_address, program))
        averages.append(load_average())
    print("  the machine's load average (1 min) during the loads: %.1f to %.1f"
          % (min(averages), max(averages)))
    medians = {}
    for name, caption in FLOORS:
        medians[name] = statistics.median(floors[name])
        print("  %-28s %8.1f   (all: %s)" % (caption, medians[name],
                                              " ".join("%.0f" % t for t in floors[name])))
    for program in PROGRAMS:
        median = statistics.median(programs[program])
        print("  %-28s %8.1f   %s   (all: %s)" % (
            program + " page", median,
            ", ".join("%.2f x %s" % (median / medians[name], name) for name, _ in FLOORS),
            " ".join("%.0f" % t for t in programs[program])))
    for program in PROGRAMS:
        print("  %-28s %8.1f   (the panels beside the puzzle, shown the frame after)"
              % (program + " panels", statistics.median(panels[program])))
    if not against_address:
        return
    # Each load of this page beside the other build's load just after it: the median of
    # those ratios is less moved by the machine's slow moments than a ratio of medians.
    print("  against the other build (--against), loaded after each load of this one:")
    for program in PROGRAMS:
        ratios = [mine / other for mine, other in zip(programs[program], others[program])]
        print("  %-28s %8.1f   this build / it: %.2f (median of the paired loads)   (all: %s)" % (
            program + " page, other", statistics.median(others[program]),
            statistics.median(ratios), " ".join("%.0f" % t for t in others[program])))


STEPS_PER_FRAME = """
const keys = arguments[0], done = arguments[arguments.length - 1];
const hook = window.korvex;
for (const key of keys) hook.press(key);
const perFrame = [];
let lastSteps = hook.frameSteps, frames = 0;
const startSteps = hook.frameSteps, startMs = hook.stepMilliseconds, startAt = performance.now();
function tick() {
  perFrame.push(hook.frameSteps - lastSteps);
  lastSteps = hook.frameSteps;
  if (++frames < 300) { requestAnimationFrame(tick); return; }
  done({ perFrame: perFrame, steps: hook.frameSteps - startSteps,
         stepMs: hook.stepMilliseconds - startMs, seconds: (performance.now() - startAt) / 1000 });
}
requestAnimationFrame(tick);
"""


# What runs while the frames are counted: the start-up script as it is; then random play at
# the top speed with messages and traces on, the heaviest console load there is.
LOADS_WHILE_COUNTING = [("script running", []), ("traces on", ["s", "j", "p", "m", "a"])]


def steps_per_frame(browser, site_address):
    print("\nFrame steps per shown frame, over 300 animation frames (goal: exactly 1)")
    results = {}
    browser.driver.set_script_timeout(60)
    for program in PROGRAMS:
        for load, keys in LOADS_WHILE_COUNTING:
            PageSession(browser, site_address, program)
            result = browser.driver.execute_async_script(STEPS_PER_FRAME, keys)
            histogram = {}
            for n in result["perFrame"]:
                histogram[n] = histogram.get(n, 0) + 1
            frames = len(result["perFrame"])
            print("  %-10s %-15s %.3f per frame, %d steps in %.2f s (%.1f frames/s);"
                  " frames with n steps: %s"
                  % (program, load, result["steps"] / frames, result["steps"],
                     result["seconds"], frames / result["seconds"],
                     ", ".join("%d: %d" % kv for kv in sorted(histogram.items()))))
            results["%s, %s" % (program, load)] = result
    return results


def step_cost(results, native_dir, wasm_dir):
    print("\nCost of one frame step (in the page: with the GL emulation and WebGL calls)")
    for program, result in results.items():
        print("  %-44s %8.1f us" % ("in the page, %s" % program,
                                    1000 * result["stepMs"] / result["steps"]))
    native = subprocess.run([os.path.join(native_dir, "korvex_step_timing")],
                            capture_output=True, text=True, check=True).stdout
    wasm = subprocess.run(["node", "--no-experimental-fetch",
                           os.path.join(wasm_dir, "korvex_step_timing.js")],
                          capture_output=True, text=True, check=True).stdout
    native_ns = float(native.split("=")[1])
    wasm_ns = float(wasm.split("=")[1])
    print("  %-44s %8.2f us" % ("logic alone, native (g++ -O3)", native_ns / 1000))
    print("  %-44s %8.2f us   %.1f x native" % ("logic alone, wasm (node)", wasm_ns / 1000,
                                                 wasm_ns / native_ns))


MEMORY_SECONDS = 150  # long enough to pass the page's bound on the kept output
RESTARTS = 30


def heap_bytes(driver):
    driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    return driver.execute_cdp_cmd("Runtime.getHeapUsage", {})["usedSize"]


def listeners(driver):
    count = 0
    for expression in ("window", "document"):
        target = driver.execute_cdp_cmd("Runtime.evaluate", {"expression": expression})
        count += len(driver.execute_cdp_cmd("DOMDebugger.getEventListeners", {
            "objectId": target["result"]["objectId"]})["listeners"])
    return count


def memory(browser, site_address):
    """The JS heap (after a collection) over a minute of random play at the top speed with
    traces on, and the listeners on window and document and the heap over restarts."""
    print("\nMemory, %s: JS heap after garbage collection, with traces on at the top speed"
          % PROGRAMS[0])
    driver = browser.driver
    page = PageSession(browser, site_address, PROGRAMS[0])
    page.keys("s", "j", "p", "m", "l", "a")
    start = heap_bytes(driver)
    samples = []
    for i in range(MEMORY_SECONDS // 15):
        time.sleep(15)
        samples.append(heap_bytes(driver))
    kept = page.js("return window.korvex.stdout().length")
    dropped = page.js("return window.korvex.stdoutDropped || 0")
    last_minute = samples[-1] - samples[-5]
    print("  after 0 s %.2f MB; every 15 s: %s MB" % (
        start / 1e6, " ".join("%.2f" % (s / 1e6) for s in samples)))
    print("  peak %.2f MB; over the last minute %+.2f MB; output kept %d characters, left out %d"
          % (max(samples) / 1e6, last_minute / 1e6, kept, dropped))
    page = PageSession(browser, site_address, PROGRAMS[0])
    counts, heaps = [listeners(driver)], [heap_bytes(driver)]
    for run in range(RESTARTS):
        page.keys("Escape")
        wait_until("the end of the run", lambda: page.exit_status() == 0)
        page.js("window.korvex.firstFrameAt = null;"
                " document.getElementById('restart').click()")
        wait_until("the next run's first frame",
                   lambda: page.js("return window.korvex.firstFrameAt !== null"), timeout=60)
        if run + 1 in (1, 10, RESTARTS):
            counts.append(listeners(driver))
            heaps.append(heap_bytes(driver))
    print("  listeners on window and document at load, after 1, 10 and %d restarts: %s"
          % (RESTARTS, " ".join(str(c) for c in counts)))
    print("  JS heap at load, after 1, 10 and %d restarts: %s MB" % (
        RESTARTS, " ".join("%.2f" % (h / 1e6) for h in heaps)))


# What the solver's first use loads besides the first visit (goal: at most 1 MiB), and the
# time to the first Hint (goal: at most 1 s for vantrel).
SOLVER_FILES = ["solver_worker.js", "korvex_solver.js", "korvex_solver.wasm"]
SOLVER_DOWNLOAD_GOAL = 1 << 20
FIRST_HINT_GOAL_MS = 1000
HINT_RUNS = 15
TWIST_HINT_RUNS = 5  # each builds the whole twist table: seconds
# Keys from the start: the page test's scramble (12 keys from home), and one of the
# positions farthest from home (37 keys).
HINT_POSITIONS = [("12 keys out", "134443222553"),
                  ("37 keys out", "4355553222322234443534423223443551111")]

# Clicks Hint and waits for its answer on the page: the milliseconds between, and the text.
TIMED_HINT = """
const done = arguments[arguments.length - 1];
const status = document.getElementById('solver-status');
const start = performance.now();
const observer = new MutationObserver(function () {
  if (/moves? left|home\./.test(status.textContent)) {
    observer.disconnect();
    done({ ms: performance.now() - start, text: status.textContent });
  }
});
observer.observe(status, { childList: true, characterData: true, subtree: true });
document.getElementById('solver-hint').click();
"""


def percentile(sorted_values, q):
    return sorted_values[int(round(q * (len(sorted_values) - 1)))]


def play_from_start(page, keys):
    """Script and spins off, the start, the top speed, then each key once the last is over."""
    def at_rest():
        return not page.js("return window.korvex.moving()")
    for key in "sim" + keys:
        wait_until("the puzzle at rest", at_rest)
        page.hook_press(key)
    wait_until("the puzzle at rest", at_rest)


def solver_figures(browser, site_address, site, wasm_dir):
    print("\nThe solver's download, on the first Hint or Solve (goal: at most %d bytes)"
          % SOLVER_DOWNLOAD_GOAL)
    raw = packed = 0
    for name in SOLVER_FILES:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
        print("  %-22s %8d bytes, gzip -9 %8d" % (name, len(data), len(gzip.compress(data, 9))))
    print("  %-22s %8d bytes, gzip -9 %8d" % ("together", raw, packed))

    browser.driver.set_script_timeout(120)
    # vantrel: the optimal search; vantrel-b: the fast four-colour solver, its tables built
    # in the worker on the first question.
    for program, caption, keys in [(p, c, k) for p in PROGRAMS for c, k in HINT_POSITIONS]:
        if caption == HINT_POSITIONS[0][0]:
            print("\nHint in %s, click to answer, ms (%d fresh pages each; goal for the first:"
                  " at most %d ms)" % (program, HINT_RUNS, FIRST_HINT_GOAL_MS))
        first, later, built, answer = [], [], [], ""
        for _ in range(HINT_RUNS):
            page = PageSession(browser, site_address, program)
            play_from_start(page, keys)
            result = browser.driver.execute_async_script(TIMED_HINT)
            first.append(result["ms"])
            answer = result["text"]
            tables = re.search(r"(?:search tables|fast solver's tables) in ([\d.]+) s", answer)
            if tables:
                built.append(1000 * float(tables.group(1)))
            later.append(browser.driver.execute_async_script(TIMED_HINT)["ms"])
        for name, values in (("first Hint", first), ("next Hint", later),
                             ("of which tables", built)):
            if not values:
                continue
            values = sorted(values)
            print("  %-12s %-16s median %7.1f  95th %7.1f  worst %7.1f   (all: %s)" % (
                caption, name, statistics.median(values), percentile(values, 0.95), values[-1],
                " ".join("%.0f" % v for v in values)))
        print("  %-12s answer: %s" % (caption, answer))

    print("\nFirst Hint in twists, %s, 12 keys out: the whole twist-metric table built in the"
          " worker, then its answer (%d fresh pages)" % (PROGRAMS[0], TWIST_HINT_RUNS))
    first = []
    for _ in range(TWIST_HINT_RUNS):
        page = PageSession(browser, site_address, PROGRAMS[0])
        play_from_start(page, HINT_POSITIONS[0][1])
        wait_until("the solver panel", lambda: page.js(
            "return !!document.getElementById('solver-metric')"), timeout=30)
        page.js("const m = document.getElementById('solver-metric'); m.value = 'twists';"
                " m.dispatchEvent(new Event('change'));")
        result = browser.driver.execute_async_script(TIMED_HINT)
        first.append(result["ms"])
        answer = result["text"]
    first.sort()
    print("  median %7.0f  worst %7.0f ms   (all: %s)" % (
        statistics.median(first), first[-1], " ".join("%.0f" % v for v in first)))
    print("  answer: %s" % answer)

    print("\nThe search alone, as wasm under node (the worker's build; whole table built first)")
    search_bench = os.path.join(wasm_dir, "korvex_solver_search_bench.js")
    if not os.path.exists(search_bench):
        print("  not built (it comes with the tests' support: KORVEX_TESTS)")
        return
    sys.stdout.flush()
    subprocess.run(["node", "--no-experimental-fetch", search_bench], check=True)


# The shape trainer's set-ups, in the practice module, timed on the page's clock: the first
# of a fresh page builds the fast solver's tables.
TRAINER_RUNS = 5
TIMED_SETUPS = """
    const done = arguments[0];
    window.korvex.practice().then(function () {
      return window.createKorvexPractice();
    }).then(function (m) {
      const out = [];
      for (let n = 1; n <= 170; n += 13) {
        const t = performance.now();
        const keys = m.UTF8ToString(m._PracticeTrainerSetup(n, n, -1)).split(' ')[0];
        out.push({ms: performance.now() - t, keys: keys.length});
      }
      done(out);
    });"""


def trainer_figures(browser, site_address):
    print("\nShape trainer set-ups in the practice module, ms (%d fresh pages, 14 cases each)"
          % TRAINER_RUNS)
    first, later, keys = [], [], []
    for _ in range(TRAINER_RUNS):
        page = PageSession(browser, site_address, PROGRAMS[0])
        runs = browser.driver.execute_async_script(TIMED_SETUPS)
        first.append(runs[0]["ms"])
        later.extend(r["ms"] for r in runs[1:])
        keys.extend(r["keys"] for r in runs)
    for name, values in (("first set-up", first), ("later ones", later)):
        values = sorted(values)
        print("  %-14s median %7.1f  95th %7.1f  worst %7.1f" % (
            name, statistics.median(values), percentile(values, 0.95), values[-1]))
    print("  set-up keys    least %d, median %d, most %d" % (
        min(keys), statistics.median(sorted(keys)), max(keys)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--floor", required=True, help="build folder of bench/web (emcc)")
    parser.add_argument("--native", required=True, help="build folder of bench/web (native)")
    parser.add_argument("--solver-only", action="store_true",
                        help="only the solver's figures: its download and the first Hint")
    parser.add_argument("--first-frame", action="store_true",
                        help="only the sizes and the load to first frame")
    parser.add_argument("--loads", type=int, default=LOADS,
                        help="fresh loads of each page for the load to first frame")
    parser.add_argument("--against", metavar="OTHER_SITE",
                        help="another build's site (the page before a change), whose pages "
                             "are loaded in turn with this one's for the load to first frame")
    args = parser.parse_args()

    if not args.solver_only:
        sizes(args.site)
    site_server, site_address = serve_folder(args.site)
    servers, floor_addresses, against_address = [site_server], {}, None
    if args.against:
        against_server, against_address = serve_folder(args.against)
        servers.append(against_server)
    for name, _ in FLOORS:
        server, floor_addresses[name] = serve_folder(os.path.join(args.floor, name))
        servers.append(server)
    try:
        with Browser() as browser:
            print("\n(headless Chromium %s, software WebGL)" % browser.version())
            if not args.solver_only:
                load_times(browser, site_address, floor_addresses, args.loads, against_address)
                if args.first_frame:
                    return
                results = steps_per_frame(browser, site_address)
                memory(browser, site_address)
            solver_figures(browser, site_address, args.site, args.floor)
            if not args.solver_only:
                trainer_figures(browser, site_address)
    finally:
        for server in servers:
            server.shutdown()
            server.server_close()
    if not args.solver_only:
        step_cost(results, args.native, args.floor)


if __name__ == "__main__":
    main()
