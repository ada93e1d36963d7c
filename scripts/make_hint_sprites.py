#!/usr/bin/env python3
"""Draws the sprites of the in-game hints as PNG files in content/sprites/.

The same shape recipes as make_icons.py: a hand pointing up with a dark rim, whose fingertip the hints
put on the piece they teach (the image's pivot sits at the tip), and the rounded frame that pulses out
around a HUD button.
"""
import os

import make_icons as icons

RIM = (30, 30, 44, 255)
SKIN = (255, 255, 255, 255)


def hand(grow):
    """The hand's outline, `grow` wider all round (for the rim)."""
    g = grow
    return icons.union(
        # The index finger, pointing up; its tip is at (-0.18, 0.86).
        icons.rounded_rect(-0.18, 0.30, 0.34 + 2 * g, 1.12 + 2 * g, 0.17 + g),
        # The palm and the three curled fingers.
        icons.rounded_rect(0.08, -0.46, 0.86 + 2 * g, 0.78 + 2 * g, 0.26 + g),
        icons.disc(0.10, -0.06, 0.17 + g),
        icons.disc(0.32, -0.10, 0.16 + g),
        icons.disc(0.50, -0.18, 0.14 + g),
        # The thumb, folded over the palm.
        icons.rounded_rect(-0.42, -0.30, 0.26 + 2 * g, 0.48 + 2 * g, 0.13 + g),
    )


SPRITES = {
    "hint_hand": (128, [
        (hand(0.10), (20, 20, 30, 110)),
        (hand(0.06), RIM),
        (hand(0.0), SKIN),
        (icons.rounded_rect(-0.18, 0.72, 0.16, 0.14, 0.07), (255, 214, 170, 255)),
    ]),
    "hint_frame": (192, [
        (icons.minus(icons.rounded_rect(0, 0, 1.94, 1.94, 0.42), icons.rounded_rect(0, 0, 1.70, 1.70, 0.30)),
         icons.WHITE),
    ]),
}


def main():
    os.makedirs(icons.OUT, exist_ok=True)
    for name, (size, layers) in SPRITES.items():
        icons.write_png(os.path.join(icons.OUT, name + ".png"), size, size, icons.render(size, layers))
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
