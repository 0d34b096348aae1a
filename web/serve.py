#!/usr/bin/env python3
"""Serves the built page folder on 127.0.0.1 only.

    serve.py FOLDER [PORT]     serves until interrupted and prints the address

The tests import serve_folder() and stop the server themselves. Python standard library
only; every file is served with its own content type (.wasm as application/wasm, which the
browser needs to compile it while it downloads). A port that is taken, not a number or out
of range, and a folder that is not there, end the program with one line and status 1 (2
for a wrong command line); a request whose path holds a NUL byte gets 400.
"""

import errno
import functools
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


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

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


def serve_folder(folder, port=0, types=None):
    """Starts a server for folder on 127.0.0.1 in a thread; returns (server, address).
    Port 0 takes any free one; types maps a file ending to the content type a test wants
    instead of the server's own. Stop it with server.shutdown(); server.server_close()."""
    chosen = Handler
    if types:
        chosen = type("TypedHandler", (Handler,),
                      {"extensions_map": dict(Handler.extensions_map, **types)})
    handler = functools.partial(chosen, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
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
    print("Korvex in the browser: %sindex.html (vantrel), %sindex.html?program=vantrel-b"
          % (address, address), flush=True)
    print("Press Ctrl+C to stop.", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.shutdown()
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
