#!/usr/bin/env python3
"""Serves the built page folder on 127.0.0.1 only.

    serve.py FOLDER [PORT]     serves until interrupted and prints the address

The tests import serve_folder() and stop the server themselves. Python standard library
only; every file is served with its own content type (.wasm as application/wasm, which the
browser needs to compile it while it downloads).
"""

import functools
import http.server
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def end_headers(self):
        # A rebuilt program must never meet a cached page, or the other way round.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def serve_folder(folder, port=0):
    """Starts a server for folder on 127.0.0.1 in a thread; returns (server, address).
    Port 0 takes any free one. Stop it with server.shutdown(); server.server_close()."""
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve.py FOLDER [PORT]")
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    server, address = serve_folder(sys.argv[1], port)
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


if __name__ == "__main__":
    main()
