#!/usr/bin/env python3
"""The browser build's figures, printed (scripts/web bench). No goal is checked here.

    web_bench.py --site build-web --floor build-web-cmake/bench/web --native build-bench/bench/web

1. per program: .wasm and .js, raw and gzip -9;
2. load to first frame in headless Chromium: the program's page against the minimal GLUT
   page of the same 88 faces (bench/web/floor_page.cpp), median of several fresh loads;
3. frame steps per shown frame over 300 animation frames, with the histogram per frame;
4. the cost of one frame step: in the page (GL emulation and WebGL included), and the logic
   alone natively and as wasm under node (bench/web/step_timing.cpp).
"""

import argparse
import gzip
import os
import statistics
import subprocess

from korvex_tests import facts
from korvex_tests.browser import Browser, PageSession
from korvex_tests.display import wait_until
from korvex_tests.site import serve_folder

PROGRAMS = [entry["name"] for entry in facts.programs()]
LOADS = 15


def sizes(site):
    print("Size of each program (goal: .wasm + .js at most 64 KB gzip together)")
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


def first_frame(driver, url, expression):
    driver.get("about:blank")
    driver.get(url)
    return wait_until("the first frame of " + url,
                      lambda: driver.execute_script("return " + expression), timeout=60)


def load_times(browser, site_address, floor_address):
    print("\nLoad to first frame, ms after navigation start (median of %d fresh loads;"
          " goal: at most 1.1 x the floor)" % LOADS)
    driver = browser.driver
    floor = []
    programs = {p: [] for p in PROGRAMS}
    for _ in range(LOADS):  # interleaved, so that a slow moment hits every page alike
        floor.append(first_frame(driver, floor_address + "floor.html", "window.floorFirstFrameAt"))
        for program in PROGRAMS:
            programs[program].append(first_frame(
                driver, "%sindex.html?program=%s" % (site_address, program),
                "window.korvex && window.korvex.firstFrameAt"))
    floor_median = statistics.median(floor)
    print("  %-28s %8.1f   (all: %s)" % ("floor: 88 faces, GLUT page", floor_median,
                                          " ".join("%.0f" % t for t in floor)))
    for program in PROGRAMS:
        median = statistics.median(programs[program])
        print("  %-28s %8.1f   %.2f x the floor   (all: %s)" % (
            program + " page", median, median / floor_median,
            " ".join("%.0f" % t for t in programs[program])))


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--floor", required=True, help="build folder of bench/web (emcc)")
    parser.add_argument("--native", required=True, help="build folder of bench/web (native)")
    args = parser.parse_args()

    sizes(args.site)
    site_server, site_address = serve_folder(args.site)
    floor_server, floor_address = serve_folder(os.path.join(args.floor, "floor"))
    try:
        with Browser() as browser:
            print("\n(headless Chromium %s, software WebGL)" % browser.version())
            load_times(browser, site_address, floor_address)
            results = steps_per_frame(browser, site_address)
    finally:
        for server in (site_server, floor_server):
            server.shutdown()
            server.server_close()
    step_cost(results, args.native, args.floor)


if __name__ == "__main__":
    main()
