#!/usr/bin/env python3
"""Serves the built page folder on 127.0.0.1 only.

    serve.py FOLDER [PORT]     serves until interrupted and prints the address

The tests import serve_folder() and stop the server themselves. Python standard library
only; every file is served with its own content type (.wasm as application/wasm, which the
browser needs to compile it while it downloads). A port that is taken, not a number or out
of range, and a folder that is not there, end the program with one line and status 1 (2
for a wrong command line), and so does an address that cannot be printed (a full device).
A request whose path holds a NUL byte gets 400; an address longer than the request line
that the server reads (64 KiB) gets 414 with a short page that says the link is too long.
A client that resets its connection or stops reading costs one line on standard error.
"""

import errno
import functools
import http
import http.server
import os
import re
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
}

DEFAULT_PORT = 8080

# What a browser shows for an address longer than the request line the server reads: most
# likely a shared link with very many moves, which the page never gets to read.
TOO_LONG_PAGE = b"""<!doctype html>
<meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>Korvex: the link is too long</title>
<h1>The link is too long</h1>
<p>This address is longer than the 64 KiB that the server reads, so the page cannot open
it. A shared link this long holds more moves than a link can carry: share fewer moves, or
<a href="/index.html">open Korvex</a> and play them there.</p>
"""
# How much of the rest of an overlong request is read and dropped before the connection
# closes: closing with unread bytes would reset it, and the browser would lose the page.
DRAIN_LIMIT = 16 * 1024 * 1024
DRAIN_SECONDS = 2


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def send_error(self, code, message=None, explain=None):
        if code != http.HTTPStatus.REQUEST_URI_TOO_LONG:
            super().send_error(code, message, explain)
            return
        self.close_connection = True
        self.send_response(code, "Link Too Long")
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(TOO_LONG_PAGE)))
        self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(TOO_LONG_PAGE)
        self.wfile.flush()
        self.drain_request()

    def drain_request(self):
        """Reads the rest of the request up to its blank line, within bounds."""
        self.connection.settimeout(DRAIN_SECONDS)
        read = 0
        try:
            while read < DRAIN_LIMIT:
                line = self.rfile.readline(65536)
                read += len(line)
                if not line or line in (b"\r\n", b"\n"):
                    break
        except OSError:
            pass

    def send_head(self):
        # No file name holds a NUL byte, and the file system calls would raise on one:
        # the request is wrong, not the server.
        if "\0" in urllib.parse.unquote(self.path.split("?", 1)[0].split("#", 1)[0]):
            self.send_error(400, "NUL byte in the path")
            return None
        return super().send_head()

    def end_headers(self):
        # A rebuilt program must never meet a cached page, or the other way round.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that goes away mid-answer (a reset, a closed tab, a timeout) is the
        # client's doing: one line, and the server goes on. Anything else is a fault of the
        # server and keeps its traceback.
        error = sys.exc_info()[1]
        if not isinstance(error, OSError):
            super().handle_error(request, client_address)
            return
        what = error.strerror or error.__class__.__name__
        try:
            sys.stderr.write("serve: connection from %s:%d ended early: %s\n"
                             % (client_address[0], client_address[1], what))
            sys.stderr.flush()
        except OSError:
            pass


def serve_folder(folder, port=0, types=None):
    """Starts a server for folder on 127.0.0.1 in a thread; returns (server, address).
    Port 0 takes any free one; types maps a file ending to the content type a test wants
    instead of the server's own. Stop it with server.shutdown(); server.server_close()."""
    chosen = Handler
    if types:
        chosen = type("TypedHandler", (Handler,),
                      {"extensions_map": dict(Handler.extensions_map, **types)})
    handler = functools.partial(chosen, directory=folder)
    server = Server(("127.0.0.1", port), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


class CommandLineError(Exception):
    """A wrong command line or a server that cannot start: one line, then an exit."""

    def __init__(self, message, status=1):
        super().__init__(message)
        self.status = status


def parse_port(text):
    # Digits only: int() would also take blanks, underscores and other scripts' digits.
    if not re.fullmatch(r"[+-]?[0-9]+", text):
        raise CommandLineError("port %r is not a number (give one from 1 to 65535)" % text, 2)
    port = int(text, 10)
    if not 1 <= port <= 65535:
        raise CommandLineError("port %d is out of range (give one from 1 to 65535)" % port, 2)
    return port


def start(argv):
    """Checks the command line and starts the server; returns (server, address)."""
    if len(argv) not in (1, 2):
        raise CommandLineError("usage: serve.py FOLDER [PORT]", 2)
    folder = argv[0]
    port = parse_port(argv[1]) if len(argv) == 2 else DEFAULT_PORT
    if not os.path.isdir(folder):
        raise CommandLineError("%s is not a folder (build the page first: scripts/web build)"
                               % folder)
    try:
        return serve_folder(folder, port)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            raise CommandLineError("port %d on 127.0.0.1 is in use; give another: "
                                   "scripts/web serve PORT" % port)
        if error.errno == errno.EACCES:
            raise CommandLineError("port %d on 127.0.0.1 needs privileges; give one above "
                                   "1023" % port)
        raise CommandLineError("cannot serve on 127.0.0.1:%d: %s" % (port, error.strerror))


def main():
    try:
        server, address = start(sys.argv[1:])
    except CommandLineError as error:
        sys.stderr.write("serve: %s\n" % error)
        return error.status
    # Ctrl+C ends the server quietly whenever it comes, even while the address is still
    # being printed: someone who stops it at once has not met a fault.
    try:
        try:
            print("Korvex in the browser: %sindex.html (vantrel), %sindex.html?program=vantrel-b"
                  % (address, address), flush=True)
            print("Press Ctrl+C to stop.", flush=True)
        except OSError as error:
            # Nobody would learn the address: a server no one can find is a failure.
            try:
                sys.stderr.write("serve: cannot print the address: %s\n"
                                 % (error.strerror or error))
            except OSError:
                pass
            drop_standard_output()
            return 1
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.shutdown()
        server.server_close()
    return 0


def drop_standard_output():
    """Points standard output at the null device, so that Python's flush at exit does not
    meet the full device again and print a second message."""
    null = os.open(os.devnull, os.O_WRONLY)
    os.dup2(null, sys.stdout.fileno())
    os.close(null)


if __name__ == "__main__":
    sys.exit(main())
