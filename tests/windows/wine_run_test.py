#!/usr/bin/env python3
"""wine_run's one retry, with a stand-in for wine on PATH: a run that Wine's own messages
show to have failed in Wine is run once more, and says so; a failure of the program, a
crash, a timeout and a second failure of Wine are not retried and keep their status; a
failure with nothing on standard error comes with what the machine looked like then.

    wine_run_test.py --wine-run PATH/tests/windows/wine_run
"""

import argparse
import os
import subprocess
import sys
import tempfile

from korvex_tests.checks import Tally

TALLY = Tally()

# One line of the plan per call of the stand-in: what that run of "wine" does.
STAND_IN = r"""#!/bin/sh
calls=$(($(cat "$KORVEX_STUB_DIR/calls") + 1))
echo "$calls" > "$KORVEX_STUB_DIR/calls"
case $(sed -n "${calls}p" "$KORVEX_STUB_DIR/plan") in
  ok) echo "[  PASSED  ] 1 test."; exit 0 ;;
  wine_fail) echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1 ;;
  program_fail) echo "[  FAILED  ] 1 test"; exit 1 ;;
  crash) echo "wine: Unhandled page fault on read access" >&2; exit 5 ;;
  hang) echo "wine client error:0: write: Bad file descriptor" >&2; sleep 30 ;;
  silent) exit 1 ;;
esac
"""

# (plan, expected status, expected runs, retried?, machine described?, why)
CASES = (
    (["ok"], 0, 1, False, False, "a passing run: once, nothing said"),
    (["wine_fail", "ok"], 0, 2, True, False, "Wine's client cut off: once more, and it passes"),
    (["wine_fail", "wine_fail"], 1, 2, True, False,
     "Wine fails twice: one retry only, status kept"),
    (["program_fail", "ok"], 1, 1, False, True, "the program's own failure: never retried"),
    (["crash", "ok"], 5, 1, False, False,
     "a crash of the program, which Wine reports: not retried"),
    (["hang", "ok"], 124, 1, False, False, "a timeout, whatever Wine said before: not retried"),
    (["silent", "ok"], 1, 1, False, True,
     "a failure with nothing on standard error: not retried, the machine described"),
)


def run_case(wine_run, folder, plan):
    with open(os.path.join(folder, "plan"), "w") as f:
        f.write("\n".join(plan) + "\n")
    with open(os.path.join(folder, "calls"), "w") as f:
        f.write("0\n")
    env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"],
               KORVEX_STUB_DIR=folder, KORVEX_WINE_TIMEOUT="2")
    result = subprocess.run([wine_run, os.path.join(folder, "prefix"), "program.exe"], env=env,
                            capture_output=True, text=True, timeout=60)
    with open(os.path.join(folder, "calls")) as f:
        calls = int(f.read())
    return result.returncode, calls, result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--wine-run", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "prefix"))
        open(os.path.join(folder, "prefix", "system.reg"), "w").close()  # a made prefix
        wine = os.path.join(folder, "wine")
        with open(wine, "w") as f:
            f.write(STAND_IN)
        os.chmod(wine, 0o755)
        for plan, status, runs, retried, described, why in CASES:
            got_status, got_runs, err = run_case(args.wine_run, folder, plan)
            said = "the failure lies in Wine itself" in err
            machine = "nothing on standard error; then: load " in err
            TALLY.check(got_status == status and got_runs == runs and said == retried
                        and machine == described,
                        "%s: status %d, %d run(s), retry %s, machine %s; stderr %r"
                        % (why, got_status, got_runs, "said" if said else "not said",
                           "described" if machine else "not described", err[-300:]))
    return TALLY.status()


if __name__ == "__main__":
    sys.exit(main())
