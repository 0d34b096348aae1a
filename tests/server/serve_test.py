#!/usr/bin/env python3
"""The page server (web/serve.py) without a browser: what it serves and to whom, the
400 for a NUL byte in a path, the page for an address too long to read, the one line for
a client that resets its connection, and the one-line messages and exit statuses of its
command line, a full standard output included.

    serve_test.py --serve PATH/web/serve.py
"""

import argparse
import http.client
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

from korvex_tests.checks import Tally
from korvex_tests.ports import reserved_port
from korvex_tests.site import load_server

TALLY = Tally()
check = TALLY.check


def request(port, method, path):
    """(status, content type, body); status 0 when the server gave no answer at all."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        # skip_accept_encoding keeps the request exactly as written; the path goes raw.
        connection.putrequest(method, path, skip_accept_encoding=True)
        connection.endheaders()
        response = connection.getresponse()
        return response.status, response.getheader("Content-Type"), response.read()
    except (OSError, http.client.HTTPException) as error:
        return 0, "no answer (%s)" % error.__class__.__name__, b""
    finally:
        connection.close()


def check_requests(serve, folder):
    server, address = serve.serve_folder(folder)
    try:
        host, port = server.server_address[:2]
        check(host == "127.0.0.1" and address == "http://127.0.0.1:%d/" % port,
              "binds 127.0.0.1 only: %s, %s" % (host, address))
        cases = (
            ("GET", "/index.html", 200, "text/html; charset=utf-8"),
            ("GET", "/vantrel.wasm", 200, "application/wasm"),
            ("HEAD", "/vantrel.wasm", 200, "application/wasm"),
            ("GET", "/missing.js", 404, None),
            ("GET", "/%00", 400, None),
            ("GET", "/index.html%00.png", 400, None),
            ("HEAD", "/a%00b/", 400, None),
            ("GET", "/%2500", 404, None),  # an escaped percent sign: a name, not a NUL
            ("GET", "/index.html?x=%00", 200, "text/html; charset=utf-8"),  # not the path
        )
        for method, path, status, content_type in cases:
            got_status, got_type, body = request(port, method, path)
            ok = got_status == status and (content_type is None or got_type == content_type)
            check(ok, "%s %s: %d %s (expected %d)" % (method, path, got_status, got_type,
                                                       status))
        # A shared link over the 64 KiB request line, just over it and far over it: a page
        # that says so, received whole (not lost to a reset over the unread rest).
        for length in (65537, 1 << 20):
            path = "/index.html?moves=" + "/" * (length - len("GET /index.html?moves="))
            got_status, got_type, body = request(port, "GET", path)
            check(got_status == 414 and got_type == "text/html; charset=utf-8"
                  and b"The link is too long" in body and body.rstrip().endswith(b"</p>"),
                  "an address of %d bytes: %d %s, %r" % (length, got_status, got_type,
                                                         body[:80]))
        # Still serving after the bad requests.
        check(request(port, "GET", "/index.html")[0] == 200, "serving after them")
    finally:
        server.shutdown()
        server.server_close()


def run_command(serve_path, argv, timeout=20):
    result = subprocess.run([sys.executable, "-B", serve_path] + argv, capture_output=True,
                            text=True, timeout=timeout, stdin=subprocess.DEVNULL)
    return result.returncode, result.stdout, result.stderr


def check_command_line(serve_path, folder, port):
    # One line on standard error, nothing on standard output, and the status. The port
    # in use is bound here and kept; the others are given a reserved port, so that no
    # other test's server answers in their place.
    taken = socket.socket()
    taken.bind(("127.0.0.1", 0))
    taken.listen(1)
    busy = taken.getsockname()[1]
    try:
        cases = (
            ([folder, "eighty"], 2, "serve: port 'eighty' is not a number"),
            ([folder, "80.5"], 2, "serve: port '80.5' is not a number"),
            ([folder, " 8080"], 2, "serve: port ' 8080' is not a number"),
            ([folder, "1_000"], 2, "serve: port '1_000' is not a number"),
            ([folder, ""], 2, "serve: port '' is not a number"),
            ([folder, "0"], 2, "serve: port 0 is out of range"),
            ([folder, "65536"], 2, "serve: port 65536 is out of range"),
            ([folder, "-1"], 2, "serve: port -1 is out of range"),
            ([folder, str(busy)], 1, "serve: port %d on 127.0.0.1 is in use" % busy),
            ([os.path.join(folder, "nowhere"), str(port)], 1, "serve: "),
            ([], 2, "serve: usage: serve.py FOLDER [PORT]"),
            ([folder, "1", "2"], 2, "serve: usage: serve.py FOLDER [PORT]"),
        )
        for argv, status, start in cases:
            got, out, err = run_command(serve_path, argv)
            ok = (got == status and out == "" and err.startswith(start)
                  and err.count("\n") == 1 and err.endswith("\n") and "Traceback" not in err)
            check(ok, "serve.py %s: status %d, stderr %r" % (" ".join(argv), got, err))
    finally:
        taken.close()


def check_serving_run(serve_path, folder, port):
    """A good command line: prints the address, serves it, ends on Ctrl+C with status 0."""
    proc = subprocess.Popen([sys.executable, "-B", serve_path, folder, str(port)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        first = proc.stdout.readline()
        address = "http://127.0.0.1:%d/" % port
        check(first.startswith("Korvex in the browser: %sindex.html" % address),
              "prints the address: %r" % first)
        check(request(port, "GET", "/index.html")[0] == 200, "serves it")
        proc.send_signal(signal.SIGINT)
        status = proc.wait(timeout=20)
        err = proc.stderr.read()
        check(status == 0 and err == "", "Ctrl+C: status %d, stderr %r" % (status, err))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        proc.stdout.close()
        proc.stderr.close()


# Runs the server with a print that is interrupted as it returns, as a Ctrl+C does that
# arrives while the address is being written: the moment a reader of the first line may
# choose to stop it.
INTERRUPTED_PRINT = """
import builtins, runpy, sys
written = builtins.print
def print_then_interrupt(*args, **kwargs):
    written(*args, **kwargs)
    raise KeyboardInterrupt
builtins.print = print_then_interrupt
sys.argv = sys.argv[1:]
runpy.run_path(sys.argv[0], run_name="__main__")
"""


def check_interrupt_while_printing(serve_path, folder, port):
    """Ctrl+C while the address is printed: status 0, nothing on stderr, the port given back."""
    result = subprocess.run([sys.executable, "-B", "-c", INTERRUPTED_PRINT, serve_path, folder,
                             str(port)], capture_output=True, text=True, timeout=20,
                            stdin=subprocess.DEVNULL)
    check(result.returncode == 0 and result.stderr == ""
          and result.stdout.startswith("Korvex in the browser: "),
          "Ctrl+C while printing the address: status %d, stderr %r"
          % (result.returncode, result.stderr))
    check(port_is_free(port), "port %d is free again after it" % port)


def port_is_free(port):
    with socket.socket() as probe:
        try:
            probe.bind(("127.0.0.1", port))
            return True
        except OSError:
            return False


def reset_while_reading(port, path):
    """Asks for a large file, reads a little of it and resets the connection."""
    client = socket.create_connection(("127.0.0.1", port), timeout=10)
    client.sendall(b"GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" % path.encode())
    client.recv(4096)
    time.sleep(0.3)  # the server is now blocked on a full socket buffer
    client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    client.close()


def check_client_resets(serve_path, folder, port):
    """Clients that reset mid-answer: one line each, no traceback, and still serving."""
    proc = subprocess.Popen([sys.executable, "-B", serve_path, folder, str(port)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        proc.stdout.readline()
        resets = 3
        for _ in range(resets):
            reset_while_reading(port, "/big.bin")
        time.sleep(1)
        check(request(port, "GET", "/index.html")[0] == 200, "serving after %d resets" % resets)
        proc.send_signal(signal.SIGINT)
        status = proc.wait(timeout=20)
        lines = proc.stderr.read().splitlines()
        one_line = re.compile(r"serve: connection from 127\.0\.0\.1:\d+ ended early: "
                              r"(Connection reset by peer|Broken pipe)$")
        check(status == 0 and len(lines) == resets and all(one_line.match(l) for l in lines),
              "%d resets: status %d, stderr %r" % (resets, status, lines[:8]))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        proc.stdout.close()
        proc.stderr.close()


def check_full_output(serve_path, folder, port):
    """The address cannot be printed: one line, status 1, and the port given back."""
    with open("/dev/full", "w") as full:
        result = subprocess.run([sys.executable, "-B", serve_path, folder, str(port)],
                                stdout=full, stderr=subprocess.PIPE, text=True, timeout=20,
                                stdin=subprocess.DEVNULL)
    check(result.returncode == 1
          and result.stderr == "serve: cannot print the address: No space left on device\n",
          "stdout /dev/full: status %d, stderr %r" % (result.returncode, result.stderr))
    check(port_is_free(port), "port %d is free again after it" % port)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--serve", required=True, help="web/serve.py")
    args = parser.parse_args()
    serve = load_server(args.serve)
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write("<!doctype html><title>page</title>\n")
        with open(os.path.join(folder, "vantrel.wasm"), "wb") as f:
            f.write(b"\0asm\1\0\0\0")
        with open(os.path.join(folder, "big.bin"), "wb") as f:
            f.write(bytes(32 << 20))  # far more than a socket's buffers hold
        check_requests(serve, folder)
        # Each with a reserved port of its own: no other test's server answers in its
        # place, and none finds the port still held by the connections of the one before.
        for check_with_port in (check_command_line, check_serving_run,
                                check_interrupt_while_printing, check_client_resets,
                                check_full_output):
            with reserved_port() as port:
                check_with_port(args.serve, folder, port)
    return TALLY.status()


if __name__ == "__main__":
    sys.exit(main())
