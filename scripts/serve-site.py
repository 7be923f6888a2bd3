#!/usr/bin/env python3
"""Serves the browser build's site on this machine only, until stopped.

    scripts/serve-site.py [--port PORT] [--gzip] SITE_DIR

Binds 127.0.0.1 (PORT, default 8080; 0 takes a free port, which the first
line printed names). The module goes out as
application/wasm, which browsers need to compile it while it downloads, and
the manifest as application/manifest+json. With --gzip the files are sent
compressed where the browser accepts it, as a web server set up for the
site would send them (the size benchmark measures that).
"""

import argparse
import functools
import gzip
import http.server
import io
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    compress = False

    def end_headers(self):
        # The page must always be fetched anew when online: the service
        # worker decides what is kept.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        if not self.compress or "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().send_head()
        path = self.translate_path(self.path)
        if path.endswith("/"):
            path += "index.html"
        try:
            body = _compressed(path, os.stat(path).st_mtime_ns)
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        sys.stderr.write("serve-site: " + (format % args) + "\n")


@functools.lru_cache(maxsize=64)
def _compressed(path, mtime_ns):  # noqa: ARG001 - the file's version, part of the key
    """The file compressed once, as a server that keeps its files so sends
    them: compressing the module takes about a second each time."""
    with open(path, "rb") as file:
        return gzip.compress(file.read(), compresslevel=9, mtime=0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--gzip", action="store_true")
    parser.add_argument("site")
    args = parser.parse_args()
    handler = functools.partial(
        type("Handler", (SiteHandler,), {"compress": args.gzip}), directory=args.site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    port = server.server_address[1]
    print(f"Serving {args.site} on http://127.0.0.1:{port}/ (Ctrl+C ends it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
