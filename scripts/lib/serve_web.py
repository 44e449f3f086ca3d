#!/usr/bin/python3
"""Serves the built page (a dist folder) on 127.0.0.1 as a web server should:
each file as its precompressed copy (.br, else .gz, beside it) when the
browser accepts that encoding, with the matching Content-Encoding; the
program as application/wasm (which compiles while it downloads), the
manifest as application/manifest+json; every answer revalidated, so a new
build is seen at once (the page's service worker keeps it offline).

    serve_web.py DIST [PORT]      (PORT 0: a free one)

The first line on stdout names the port. The tests import PageHandler and
serve() to answer some requests wrongly on purpose."""

import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".ico": "image/vnd.microsoft.icon",
    ".png": "image/png",
}
# Preferred first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        """Quiet: a page's dozen requests are no news."""

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def encoded(self, path):
        """The precompressed copy of `path` the browser accepts, with its
        encoding, or None."""
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        for encoding, suffix in ENCODINGS:
            if encoding in accepted and os.path.isfile(path + suffix):
                return encoding, path + suffix
        return None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        found = self.encoded(path) if os.path.isfile(path) else None
        if found is None:
            return super().send_head()
        encoding, stored = found
        body = open(stored, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        self.end_headers()
        return body


class PageServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        """A browser that stops reading (a page left, a download given up)
        is no error of the server's."""
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def serve(dist, port=0, handler=PageHandler):
    """A server of `dist` on 127.0.0.1:`port`, not yet serving."""
    return PageServer(("127.0.0.1", port), functools.partial(handler, directory=dist))


def main():
    dist = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = serve(dist, port)
    print("Serving %s on port %d" % (dist, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
