#!/usr/bin/env python3
"""Serves the web build to browsers on this machine's network, compressed.

    web/serve.py [--dir build-web] [--port 8080] [--bind 0.0.0.0]

A browser that accepts brotli gets FILE.br, one that accepts gzip FILE.gz (the build writes both
beside each file), with the file's own type and the matching Content-Encoding; others get the file as
it is. Every answer carries an ETag and asks the browser to check it before reuse ("no-cache"), so a
reload or the service worker's install costs a 304 and not the download.
"""
import argparse
import email.utils
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",  # compiling while downloading needs this type
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write("serve: %s %s\n" % (self.address_string(), fmt % args))

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "ballstream.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full):
            self.send_error(404)
            return
        accepted = [p.split(";")[0].strip() for p in self.headers.get("Accept-Encoding", "").split(",")]
        encoding, body_path = None, full
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(full + suffix):
                encoding, body_path = name, full + suffix
                break
        stat = os.stat(body_path)
        etag = '"%x-%x-%s"' % (stat.st_mtime_ns, stat.st_size, encoding or "identity")
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if not head:
            with open(body_path, "rb") as f:
                self.wfile.write(f.read())


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--dir", default="build-web")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--bind", default="0.0.0.0")
    args = p.parse_args()
    Handler.root = os.path.realpath(args.dir)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    print("web: serving %s on port %d; open http://<this machine's address>:%d/ballstream.html"
          % (args.dir, server.server_address[1], server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
