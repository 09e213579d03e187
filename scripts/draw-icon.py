#!/usr/bin/env python3
"""Draws the program's icon, a succulent rosette seen from above, as resources/icon/icon.png.

Pure Python so that it runs anywhere: petals are ellipses laid in three rings, each shaded from a
pale tip to a deeper base, over a transparent background; edges are smoothed by 4x supersampling.
"""
import math
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 2  # per axis

# (petal count, length, width, ring rotation, tip colour, base colour), outer ring first.
RINGS = [
    (11, 0.92, 0.30, 0.0, (170, 205, 180), (74, 135, 110)),
    (9, 0.66, 0.27, 0.35, (190, 220, 190), (86, 150, 115)),
    (7, 0.42, 0.24, 0.10, (214, 232, 200), (104, 165, 120)),
    (5, 0.22, 0.20, 0.50, (232, 240, 214), (130, 180, 130)),
]
BLUSH = (214, 128, 140)  # the reddish tips many rosettes colour in the sun


def petal_shade(u, v, tip, base):
    """Colour at a point of a petal: u runs 0 at the centre to 1 at the tip, v across it."""
    t = max(0.0, min(1.0, u))
    colour = [b + (c - b) * t for c, b in zip(tip, base)]
    if t > 0.85:
        blush = (t - 0.85) / 0.15
        colour = [c + (r - c) * blush * 0.7 for c, r in zip(colour, BLUSH)]
    rim = min(1.0, abs(v) * 1.2)
    return [c * (1.0 - 0.25 * rim * rim) for c in colour]


def sample(x, y):
    """RGBA of the point (x, y) in [-1, 1]^2, or None when it is background."""
    radius = math.hypot(x, y)
    angle = math.atan2(y, x)
    colour = None
    for count, length, width, rotation, tip, base in RINGS:
        step = 2 * math.pi / count
        for k in range(count):
            theta = rotation + k * step
            dx = math.cos(angle - theta) * radius
            dy = math.sin(angle - theta) * radius
            # Ellipse from the centre out to `length`, pointed towards its tip.
            u = dx / length
            half = width * length * 0.5 * math.sin(math.pi * min(max(u, 0.0), 1.0)) ** 0.8
            if 0.0 <= u <= 1.0 and half > 0 and abs(dy) <= half:
                colour = petal_shade(u, dy / half, tip, base)
    return colour


def render():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter type: none
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    y = ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    c = sample(x * 1.04, y * 1.04)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                cover = acc[3] / 255
                row += bytes(int(round(acc[i] / cover)) for i in range(3)) + bytes([int(round(alpha))])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "resources/icon/icon.png"
    with open(target, "wb") as out:
        out.write(png(render()))
