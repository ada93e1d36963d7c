#!/usr/bin/env python3
"""Draws the UI's icons as small PNG files in content/sprites/.

The icons are drawn from shapes, not painted, so the repository carries their recipe; run this script
again after changing one. Each icon is a stack of filled shapes, each shape an inside test sampled 4 x 4
times per pixel for smooth edges. White parts are meant to be tinted by the image's colour.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
SAMPLES = 4


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(size, layers):
    """layers: (inside(x, y) -> bool with x, y in -1..1 and y up, (r, g, b, a) 0..255)."""
    px = [0] * (size * size * 4)
    for j in range(size):
        for i in range(size):
            r = g = b = a = 0.0
            for inside, color in layers:
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = ((i + (sx + 0.5) / SAMPLES) / size) * 2 - 1
                        y = 1 - ((j + (sy + 0.5) / SAMPLES) / size) * 2
                        hits += inside(x, y)
                cov = hits / (SAMPLES * SAMPLES) * color[3] / 255.0
                if cov <= 0:
                    continue
                # "over" compositing, premultiplied.
                r = color[0] * cov + r * (1 - cov)
                g = color[1] * cov + g * (1 - cov)
                b = color[2] * cov + b * (1 - cov)
                a = cov + a * (1 - cov)
            k = (j * size + i) * 4
            if a > 0:
                px[k:k + 4] = [round(r / a), round(g / a), round(b / a), round(a * 255)]
    return px


def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rounded_rect(cx, cy, w, h, radius):
    def inside(x, y):
        dx = max(abs(x - cx) - (w / 2 - radius), 0)
        dy = max(abs(y - cy) - (h / 2 - radius), 0)
        return dx * dx + dy * dy <= radius * radius
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def gear(teeth, outer, inner, hole):
    def inside(x, y):
        r = math.hypot(x, y)
        if r < hole:
            return False
        a = (math.atan2(y, x) / (2 * math.pi) * teeth) % 1.0
        tooth = 0.25 < a < 0.75
        return r <= (outer if tooth else inner)
    return inside


def triangle(radius, corner):
    # An upward triangle with rounded corners: inside when within `corner` of the shrunk triangle.
    pts = [(0, radius), (-radius * 0.94, -radius * 0.72), (radius * 0.94, -radius * 0.72)]

    def dist_seg(px, py, a, b):
        ax, ay = a
        bx, by = b
        t = max(0, min(1, ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(px - (ax + t * (bx - ax)), py - (ay + t * (by - ay)))

    def inside_tri(px, py):
        def side(a, b):
            return (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0])
        s = [side(pts[i], pts[(i + 1) % 3]) for i in range(3)]
        return all(v <= 0 for v in s) or all(v >= 0 for v in s)

    def inside(x, y):
        if inside_tri(x, y):
            return True
        return min(dist_seg(x, y, pts[i], pts[(i + 1) % 3]) for i in range(3)) <= corner
    return inside


WHITE = (255, 255, 255, 255)

ICONS = {
    # Gold coin: rim, face, inner ring, shine.
    "coin": (96, [
        (disc(0, 0, 0.96), (214, 138, 24, 255)),
        (disc(0, 0.04, 0.84), (255, 200, 61, 255)),
        (ring(0, 0.04, 0.62, 0.50), (232, 160, 40, 255)),
        (rounded_rect(0, 0.04, 0.16, 0.62, 0.08), (232, 160, 40, 255)),
        (disc(-0.42, 0.46, 0.12), (255, 240, 190, 220)),
    ]),
    "gear": (96, [(gear(8, 0.95, 0.72, 0.30), WHITE)]),
    "pause": (96, [(union(rounded_rect(-0.32, 0, 0.34, 1.4, 0.12), rounded_rect(0.32, 0, 0.34, 1.4, 0.12)), WHITE)]),
    # The notification icons: information in blue, warning in orange.
    "icon_info": (96, [
        (disc(0, 0, 0.96), (74, 125, 255, 255)),
        (disc(0, 0.44, 0.14), WHITE),
        (rounded_rect(0, -0.16, 0.26, 0.78, 0.12), WHITE),
    ]),
    "icon_warning": (96, [
        (triangle(0.86, 0.1), (255, 122, 69, 255)),
        (rounded_rect(0, 0.06, 0.2, 0.62, 0.1), WHITE),
        (disc(0, -0.5, 0.12), WHITE),
    ]),
    # A ball for decoration, shaded so a tint keeps it round.
    "ball": (128, [
        (disc(0, 0, 0.97), (200, 200, 210, 255)),
        (disc(-0.06, 0.06, 0.86), (232, 232, 240, 255)),
        (disc(-0.14, 0.14, 0.66), WHITE),
        (disc(-0.36, 0.38, 0.16), (255, 255, 255, 255)),
    ]),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (size, layers) in ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), size, size, render(size, layers))
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
