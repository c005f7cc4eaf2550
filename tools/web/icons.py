#!/usr/bin/env python3
"""Draws the suite's icon, three cycles on the PC's blue: the web edition's
web/icon-192.png, web/icon-512.png and web/icon.svg, and the desktop's in
the hicolor theme's sizes, packaging/desktop/icons/NxN.png (the 512 and the
scalable one are the web edition's). Python's standard library only; run
again after changing the drawing.

usage: tools/web/icons.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.join(HERE, "..", "..", "web")
DESKTOP_ICONS = os.path.join(HERE, "..", "..", "packaging", "desktop", "icons")
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
BACKGROUND = (0x00, 0x00, 0xaa)
# The physical, emotional and intellectual cycles: 23, 28 and 33 days.
CURVES = [((0x55, 0xff, 0x55), 23), ((0xff, 0x55, 0x55), 28), ((0x55, 0xff, 0xff), 33)]
DAYS = 33  # across the icon


def curve_height(size, days, x):
    """The curve's row at column x, in a band of the middle three fifths."""
    return size / 2 - 0.3 * size * math.sin(2 * math.pi * (x / size) * DAYS / days)


def pixels(size):
    rows = [[BACKGROUND] * size for _ in range(size)]
    thickness = size / 32
    for colour, days in CURVES:
        for x in range(size):
            for step in range(4):  # a few samples per column for a steady line
                centre = curve_height(size, days, x + step / 4)
                for y in range(int(centre - thickness), int(centre + thickness) + 1):
                    if 0 <= y < size:
                        rows[y][x] = colour
    return rows


def png(size):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in pixels(size))
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg():
    size = 64
    paths = []
    for colour, days in CURVES:
        points = " L".join("%d %.1f" % (x, curve_height(size, days, x)) for x in range(0, size + 1, 2))
        paths.append('<path d="M%s" fill="none" stroke="#%02x%02x%02x" stroke-width="4"/>'
                     % ((points,) + colour))
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">'
            '<rect width="64" height="64" fill="#0000aa"/>%s</svg>\n' % "".join(paths))


def main():
    with open(os.path.join(WEB, "icon.svg"), "w") as f:
        f.write(svg())
    paths = [(os.path.join(WEB, "icon-%d.png" % size), size) for size in (192, 512)]
    paths += [(os.path.join(DESKTOP_ICONS, "%dx%d.png" % (size, size)), size) for size in DESKTOP_SIZES]
    os.makedirs(DESKTOP_ICONS, exist_ok=True)
    for path, size in paths:
        with open(path, "wb") as f:
            f.write(png(size))
        print(os.path.normpath(path))


if __name__ == "__main__":
    main()
