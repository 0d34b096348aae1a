#!/usr/bin/env python3
"""korvex-solve as a user runs it: every example that its --help, its manual page and the
README give ends with status 0; an answer that cannot be written out (a full device, a
closed standard output) ends with status 1 and one line; under a tight address-space
limit it answers with fewer threads, or says in one line that memory ran out.

    solve_command_test.py --program PATH --man korvex-solve.6.in --readme README.md
                          [--readme README.txt ...] [--no-memory-limit]

--no-memory-limit leaves out the address-space probes (a sanitizer's shadow memory needs
more than any limit worth testing).
"""

import argparse
import os
import re
import resource
import shlex
import subprocess
import sys

from korvex_tests.checks import Tally

# The limit under which korvex-solve aborted on its first thread before it fell back; its
# peak is about 27 MiB, so it must answer under it.
ROOMY_LIMIT_KIB = 300000
# Too little even for one table: the answer is one line and status 1.
TIGHT_LIMIT_KIB = 20000


def run(argv, stdout=subprocess.PIPE, close_stdout=False, limit_kib=None):
    def prepare():
        if close_stdout:
            os.close(1)
        if limit_kib is not None:
            resource.setrlimit(resource.RLIMIT_AS, (limit_kib * 1024, limit_kib * 1024))
    result = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=stdout,
                            stderr=subprocess.PIPE, timeout=300, preexec_fn=prepare)
    out = result.stdout.decode(errors="replace") if result.stdout is not None else ""
    return result.returncode, out, result.stderr.decode(errors="replace")


def help_examples(help_text):
    """The lines under "Examples:" of --help."""
    block = help_text.split("\nExamples:\n", 1)[1].split("\n\n", 1)[0]
    return [line.strip() for line in block.splitlines() if line.strip()]


def man_examples(man_source):
    """The lines between .nf and .fi of the manual page's EXAMPLES section, unescaped."""
    section = man_source.split(".SH EXAMPLES\n", 1)[1].split("\n.SH ", 1)[0]
    block = section.split(".nf\n", 1)[1].split("\n.fi", 1)[0]
    return [line.replace("\\-", "-") for line in block.splitlines() if line.strip()]


def readme_examples(readme):
    """A README's korvex-solve commands: lines of its code blocks (indented by two spaces
    or more), without their comments, and commands quoted inline."""
    found = []
    for line in readme.splitlines():
        if re.match(r"  +(\S*/)?korvex-solve ", line):
            found.append(line.split("  #", 1)[0].strip())
    found += re.findall(r"`((?:\S*/)?korvex-solve [^`]*)`", readme)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--man", required=True)
    parser.add_argument("--readme", required=True, action="append",
                        help="a README whose korvex-solve commands must run (repeatable)")
    parser.add_argument("--no-memory-limit", action="store_true")
    args = parser.parse_args()
    program = args.program
    tally = Tally()
    check = tally.check

    status, help_text, err = run([program, "--help"])
    check(status == 0 and err == "", "--help: status %d, stderr %r" % (status, err))
    with open(args.man, encoding="utf-8") as f:
        man_source = f.read()
    readmes = []
    for path in args.readme:
        with open(path, encoding="utf-8") as f:
            readmes.append((os.path.basename(path), f.read()))
    # Each text states the exit statuses, the failed write and the lack of memory included.
    for what, text in (("--help", help_text), ("the manual page", man_source)):
        flat = " ".join(text.replace("\\-", "-").split())
        check(re.search(r"\b1 when the answer cannot be written out or memory runs out", flat)
              and re.search(r"\b2 for bad input", flat) and re.search(r"\b0 on success", flat),
              "%s names exit statuses 0, 1 (write, memory) and 2 (bad input)" % what)

    examples = [("--help", line) for line in help_examples(help_text)]
    examples += [("the manual page", line) for line in man_examples(man_source)]
    for name, readme in readmes:
        examples += [(name, line) for line in readme_examples(readme)]
    for where in ["--help", "the manual page"] + [name for name, _ in readmes]:
        check(any(w == where for w, _ in examples), "%s gives examples" % where)
    for where, line in examples:
        words = shlex.split(line)
        check(os.path.basename(words[0]) == "korvex-solve",
              "%s's example %r runs korvex-solve" % (where, line))
        status, out, err = run([program] + words[1:])
        check(status == 0 and out and err == "",
              "%s's example %r: status %d, stderr %r" % (where, line, status, err.strip()))

    # Output lost: status 1 and one line naming why, for a quick answer and for --stats,
    # which prints only after its searches.
    for argv in (["--keys", "13444"], ["--json", "/"], ["--stats"], ["--version"]):
        with open("/dev/full", "wb") as full:
            status, out, err = run([program] + argv, stdout=full)
        check(status == 1 and err == "korvex-solve: write error: No space left on device\n",
              "%s >/dev/full: status %d, stderr %r" % (" ".join(argv), status, err))
        status, out, err = run([program] + argv, stdout=None, close_stdout=True)
        check(status == 1 and err == "korvex-solve: write error: Bad file descriptor\n",
              "%s >&-: status %d, stderr %r" % (" ".join(argv), status, err))

    if not args.no_memory_limit:
        for argv in (["--keys", "13444"], ["--metric", "twist", "--keys", "13444"]):
            _, expected, _ = run([program] + argv)
            status, out, err = run([program] + argv, limit_kib=ROOMY_LIMIT_KIB)
            check(status == 0 and out == expected and err == "",
                  "%s under ulimit -v %d: status %d, the same answer: %s, stderr %r"
                  % (" ".join(argv), ROOMY_LIMIT_KIB, status, out == expected, err[-300:]))
        status, out, err = run([program, "--keys", "13444"], limit_kib=TIGHT_LIMIT_KIB)
        check(status == 1 and out == "" and err == "korvex-solve: out of memory\n",
              "--keys 13444 under ulimit -v %d: status %d, stderr %r"
              % (TIGHT_LIMIT_KIB, status, err[-300:]))

    return tally.status()


if __name__ == "__main__":
    sys.exit(main())
