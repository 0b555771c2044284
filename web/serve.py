#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
"""Serves the two pages on 127.0.0.1 with the headers of cross-origin
isolation (COOP and COEP), without which a browser gives a page no
SharedArrayBuffer and so no threads:

    serve.py PORT SINGLE_FOLDER THREADS_FOLDER

    http://127.0.0.1:PORT/                the page on threads
    http://127.0.0.1:PORT/one-thread/     the page of one thread

Only the pages' own files are served, nothing else of the folders."""

import http.server
import os
import sys


def main():
    port = int(sys.argv[1])
    single, threads = sys.argv[2], sys.argv[3]
    files = {
        "/": (os.path.join(threads, "veltral.html"), "text/html; charset=utf-8"),
        "/one-thread/": (os.path.join(single, "veltral.html"), "text/html; charset=utf-8"),
    }

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            path = self.path.split("?", 1)[0]
            if path not in files:
                self.send_error(404)
                return
            name, kind = files[path]
            try:
                with open(name, "rb") as f:
                    body = f.read()
            except OSError:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
            self.send_header("Cross-Origin-Resource-Policy", "same-origin")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, format, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"http://127.0.0.1:{port}/ (threads), http://127.0.0.1:{port}/one-thread/ "
          "(Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
