#!/usr/bin/env python3
"""Draws the textures of the colour palettes as small PNG files in content/textures/.

Ball textures wrap around a sphere (u around, v from pole to pole), give the ball its colour and also
light it as its glow;
grid textures tile the main background once per grid cell and multiply its colour, so cells are a
little darker than their borders. The textures are drawn, not painted, so the repository carries
their recipe; run this script again after changing one.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ball_bands(x, y, size=64):
    # Gold, with a light band around the equator.
    v = y / (size - 1)
    band = math.exp(-((v - 0.5) / 0.08) ** 2)
    r, g, b = mix((255, 176, 46), (255, 240, 190), band)
    return clamp(r), clamp(g), clamp(b), 255


def ball_dots(x, y, size=64):
    # Coral with white spots.
    u, v = x / size, y / size
    cu, cv = (u * 8) % 1.0 - 0.5, (v * 4) % 1.0 - 0.5
    d = math.hypot(cu, cv * 0.6)
    r, g, b = (255, 250, 245) if d < 0.2 else (255, 96, 110)
    return r, g, b, 255


def ball_swirl(x, y, size=64):
    # Aqua in soft diagonal stripes.
    u, v = x / size, y / size
    t = 0.5 + 0.5 * math.sin(2 * math.pi * (3 * u + 2 * v))
    r, g, b = mix((40, 214, 190), (190, 255, 236), t)
    return clamp(r), clamp(g), clamp(b), 255


def grid_square(x, y, size=64):
    edge = min(x, y, size - 1 - x, size - 1 - y)
    k = 1.0 if edge < 2 else 0.82
    return clamp(255 * k), clamp(255 * k), clamp(255 * k), 255


def grid_dots(x, y, size=64):
    d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5)
    k = 1.0 if d < 5 else 0.84
    return clamp(255 * k), clamp(255 * k), clamp(255 * k), 255


def grid_diagonal(x, y, size=64):
    k = 1.0 if (x + y) % 32 < 3 else 0.84
    return clamp(255 * k), clamp(255 * k), clamp(255 * k), 255


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in [("ball_bands", ball_bands), ("ball_dots", ball_dots), ("ball_swirl", ball_swirl),
                     ("grid_square", grid_square), ("grid_dots", grid_dots), ("grid_diagonal", grid_diagonal)]:
        write_png(os.path.join(OUT, name + ".png"), 64, 64, fn)
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
