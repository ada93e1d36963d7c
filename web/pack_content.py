#!/usr/bin/env python3
"""Lays out the files the web build packs into ballstream.data, in a folder of the build.

    web/pack_content.py --content content --out build-web/pack --fonts /usr/share/fonts/truetype/dejavu
        --texts game kit demo engine

OUT/content is a copy of the content folder (links followed) whose fonts are cut down to the glyphs
the game can show; OUT/fonts holds the system's default face (DejaVuSans, which texts without a font
use) cut down the same way. A text on screen comes from the content files or from the game's code, so
the glyphs kept are printable ASCII (the font rasterises those up front) and every character of the
content's JSON files and of the sources under --texts. A full face is about 700 KB; cut down, 20 KB.
"""
import argparse
import os
import shutil
import subprocess
import sys

FONT_SUFFIXES = (".ttf", ".otf")


def characters(content, text_dirs):
    """Every code point the game can draw: printable ASCII and whatever the texts hold."""
    found = set(range(0x20, 0x7F))
    sources = [(content, (".json",))] + [(d, (".cpp", ".h", ".json")) for d in text_dirs]
    for root, suffixes in sources:
        for folder, _, names in os.walk(root):
            for name in names:
                if not name.endswith(suffixes):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    found.update(ord(c) for c in f.read() if ord(c) >= 0x20 and c != "\ufffd")
    return found


def subset(font, out, code_points):
    unicodes = ",".join("%04X" % c for c in sorted(code_points))
    # Hinting is kept so glyphs rasterise exactly as they do from the full face on the desktop.
    subprocess.run(["pyftsubset", font, "--unicodes=" + unicodes, "--output-file=" + out], check=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--content", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--fonts", required=True, help="the system's DejaVu folder")
    p.add_argument("--texts", nargs="*", default=[], help="source folders whose strings the game shows")
    p.add_argument("--stamp", help="file touched when done")
    args = p.parse_args()

    if shutil.which("pyftsubset") is None:
        sys.exit("pack_content: pyftsubset is missing (Debian package fonttools; scripts/web.sh installs it)")
    code_points = characters(args.content, args.texts)
    out_content = os.path.join(args.out, "content")
    if os.path.isdir(out_content):
        shutil.rmtree(out_content)
    fonts = []
    for folder, _, names in os.walk(args.content, followlinks=True):
        rel = os.path.relpath(folder, args.content)
        os.makedirs(os.path.join(out_content, rel), exist_ok=True)
        for name in names:
            source, target = os.path.join(folder, name), os.path.join(out_content, rel, name)
            if name.lower().endswith(FONT_SUFFIXES):
                fonts.append((source, target))
            else:
                shutil.copyfile(source, target)
    out_fonts = os.path.join(args.out, "fonts")
    os.makedirs(out_fonts, exist_ok=True)
    fonts.append((os.path.join(args.fonts, "DejaVuSans.ttf"), os.path.join(out_fonts, "DejaVuSans.ttf")))
    for source, target in fonts:
        subset(os.path.realpath(source), target, code_points)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("%d glyphs, %d fonts\n" % (len(code_points), len(fonts)))


if __name__ == "__main__":
    main()
