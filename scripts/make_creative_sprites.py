#!/usr/bin/env python3
"""Draws the on-screen pointer of the Creative scene as PNG files in content/sprites/.

The same shape recipes as make_icons.py: the pointer at rest (a white fingertip with a dark rim), the
pointer while pressed (smaller, filled) and the ring a press leaves (white, tinted as it fades).
"""
import os

import make_icons as icons

SPRITES = {
    "pointer": (96, [
        (icons.disc(0, -0.04, 0.80), (20, 20, 30, 90)),
        (icons.disc(0, 0, 0.74), (40, 40, 52, 255)),
        (icons.disc(0, 0, 0.62), icons.WHITE),
        (icons.disc(-0.2, 0.22, 0.14), (255, 255, 255, 255)),
    ]),
    "pointer_hold": (96, [
        (icons.disc(0, 0, 0.66), (40, 40, 52, 255)),
        (icons.disc(0, 0, 0.54), (230, 230, 238, 255)),
        (icons.disc(0, 0, 0.34), (255, 170, 60, 255)),
    ]),
    "click_ring": (128, [(icons.ring(0, 0, 0.96, 0.72), icons.WHITE)]),
}


def main():
    os.makedirs(icons.OUT, exist_ok=True)
    for name, (size, layers) in SPRITES.items():
        icons.write_png(os.path.join(icons.OUT, name + ".png"), size, size, icons.render(size, layers))
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
