#!/usr/bin/env python3
"""Finishes the web build in its folder after emcc has linked it.

    web/finish_build.py --dir build-web --worker web/service-worker.js

- draws the app's icons (icon-192.png, icon-512.png; the artwork keeps to the middle 80 %, so a
  phone may crop it to any shape) and writes the web app manifest;
- keeps the inspector's build of the page (ballstream-inspect.js and .wasm, which the page loads for
  ?inspect=1) reading the page's own data file: its copy must be the same bytes, and goes;
- tells the page the size of the code and the data, raw and compressed, for its loading bar;
- writes the service worker (service-worker.js) with the build's files and a version made from their
  bytes, so a new build replaces the cached one and an unchanged one is never fetched again;
- writes FILE.br (brotli) and FILE.gz (gzip) beside each text and binary file, for servers that send
  them to browsers that accept them.
"""
import argparse
import gzip
import hashlib
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

NAME = "ballstream"
THEME = (0x1B, 0x12, 0x38)
# The files the page needs; the service worker caches them all.
PAGE = NAME + ".html"
CODE = [NAME + ".js", NAME + ".wasm", NAME + ".data"]
# Loaded only for ?inspect=1, so never cached for offline visits.
INSPECT = [NAME + "-inspect.js", NAME + "-inspect.wasm"]
ICONS = [("icon-192.png", 192), ("icon-512.png", 512)]
MANIFEST = "manifest.webmanifest"
WORKER = "service-worker.js"
COMPRESSED = [PAGE, MANIFEST, WORKER] + CODE


def write_png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def draw_icon(size):
    """Three balls falling through a gate bar into a goal, on the game's night purple."""
    # Shapes in units of the icon's side: (kind, parameters, colour).
    shapes = [
        ("box", (0.16, 0.70, 0.84, 0.82), (0x3A, 0x2A, 0x6E)),   # the goal
        ("box", (0.20, 0.40, 0.80, 0.47), (0xF2, 0xF2, 0xF7)),   # the gate
        ("ball", (0.50, 0.22, 0.085), (0xFF, 0xD8, 0x4A)),
        ("ball", (0.33, 0.60, 0.085), (0xFF, 0x5E, 0x9A)),
        ("ball", (0.50, 0.60, 0.085), (0x4A, 0xD8, 0xFF)),
        ("ball", (0.67, 0.60, 0.085), (0xFF, 0xD8, 0x4A)),
    ]
    px = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            r, g, b = THEME
            u, v = (x + 0.5) / size, (y + 0.5) / size
            for kind, p, colour in shapes:
                if kind == "ball":
                    d = (math.hypot(u - p[0], v - p[1]) - p[2]) * size
                else:
                    d = max(p[0] - u, u - p[2], p[1] - v, v - p[3]) * size
                a = min(1.0, max(0.0, 0.5 - d))  # one pixel of smooth edge
                if a > 0.0:
                    r, g, b = (round(c0 + (c1 - c0) * a) for c0, c1 in zip((r, g, b), colour))
            i = (y * size + x) * 4
            px[i:i + 4] = bytes((r, g, b, 255))
    return px


def compress(path):
    with open(path, "rb") as f:
        data = f.read()
    # No time stamp in the header: the same file compresses to the same bytes.
    with open(path + ".gz", "wb") as out, gzip.GzipFile(fileobj=out, mode="wb", compresslevel=9, mtime=0) as f:
        f.write(data)
    subprocess.run(["brotli", "--force", "--quality=11", "--output=" + path + ".br", path], check=True)
    return os.path.getsize(path + ".br")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--dir", required=True)
    p.add_argument("--worker", required=True, help="the service worker's source")
    args = p.parse_args()
    if shutil.which("brotli") is None:
        sys.exit("finish_build: brotli is missing (Debian package brotli; scripts/web.sh installs it)")
    at = lambda name: os.path.join(args.dir, name)

    for name, size in ICONS:
        write_png(at(name), size, draw_icon(size))
    manifest = {
        "name": "Ballstream",
        "short_name": "Ballstream",
        "description": "Stretch the gates, multiply the balls, fill the goals.",
        "start_url": PAGE,
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#%02x%02x%02x" % THEME,
        "theme_color": "#%02x%02x%02x" % THEME,
        "icons": [{"src": n, "sizes": "%dx%d" % (s, s), "type": "image/png", "purpose": "any maskable"}
                  for n, s in ICONS],
    }
    with open(at(MANIFEST), "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")

    # The page's loading bar weighs each download by its bytes on the wire and follows it by the bytes
    # the browser has decoded.
    inspect_data = at(NAME + "-inspect.data")
    if os.path.exists(inspect_data):
        with open(inspect_data, "rb") as a, open(at(NAME + ".data"), "rb") as b:
            if a.read() != b.read():
                sys.exit("finish_build: %s differs from %s.data; both builds must pack the same content"
                         % (inspect_data, NAME))
        os.remove(inspect_data)
    sizes = {}
    for name in CODE + [n for n in INSPECT if os.path.exists(at(n))]:
        sizes[name] = {"raw": os.path.getsize(at(name)), "wire": compress(at(name))}
    with open(at(PAGE), encoding="utf-8") as f:
        page = f.read()
    marker = '"@BUILD_FILES@"'
    if marker not in page:
        sys.exit("finish_build: %s has no %s to replace (see web/shell.html)" % (PAGE, marker))
    with open(at(PAGE), "w", encoding="utf-8") as f:
        f.write(page.replace(marker, json.dumps(sizes, sort_keys=True)))

    cached = [PAGE, MANIFEST] + CODE + [n for n, _ in ICONS]
    digest = hashlib.sha256()
    for name in cached:
        with open(at(name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(args.worker, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace('"@VERSION@"', json.dumps(digest.hexdigest()[:16]))
    worker = worker.replace('"@FILES@"', json.dumps(cached))
    with open(at(WORKER), "w", encoding="utf-8") as f:
        f.write(worker)
    for name in [PAGE, MANIFEST, WORKER]:
        compress(at(name))


if __name__ == "__main__":
    main()
