#!/usr/bin/env python3
"""Draws resources/fonts/HalvorinSymbols.ttf: the three rating symbols ⭐ ☀ 💧 as filled shapes.

The description box draws the ratings in a colour emoji font where one is installed. Without one,
fontconfig's fallback (Symbola) draws ⭐ and 💧 as outlines at about half the text's height, and an
outline star reads as an empty rating; this font stands in then, with one filled glyph for each,
as tall as a Chinese character. Needs fontTools (Debian's python3-fonttools):

    /usr/bin/python3 scripts/draw-symbols-font.py [OUTPUT]
"""
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Halvorin Symbols"
EM = 1000
ASCENT = 880
DESCENT = 120
# Where a Chinese character's ink sits in the em: the symbols fill the same box.
BOTTOM = -60
TOP = 820
CENTRE_X = EM // 2
CENTRE_Y = (BOTTOM + TOP) // 2


def polygon(pen, points):
    """A closed contour; TrueType fills contours drawn clockwise."""
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()


def clockwise(points):
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))
    return points if area < 0 else list(reversed(points))


def rounded(points):
    return [(round(x), round(y)) for x, y in points]


def star(pen):
    outer = (TOP - BOTTOM) / (1 + math.cos(math.pi / 5))
    inner = outer * 0.42
    cy = TOP - outer
    points = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = math.pi / 2 + k * math.pi / 5
        points.append((CENTRE_X + radius * math.cos(angle), cy + radius * math.sin(angle)))
    polygon(pen, clockwise(rounded(points)))


def circle(pen, cx, cy, radius, steps=32):
    points = [(cx + radius * math.cos(2 * math.pi * k / steps),
               cy + radius * math.sin(2 * math.pi * k / steps)) for k in range(steps)]
    polygon(pen, clockwise(rounded(points)))


def sun(pen):
    half = (TOP - BOTTOM) / 2
    circle(pen, CENTRE_X, CENTRE_Y, half * 0.52)
    for k in range(8):
        angle = k * math.pi / 4
        near, far, spread = half * 0.66, half, 0.22
        points = [
            (CENTRE_X + near * math.cos(angle - spread), CENTRE_Y + near * math.sin(angle - spread)),
            (CENTRE_X + far * math.cos(angle), CENTRE_Y + far * math.sin(angle)),
            (CENTRE_X + near * math.cos(angle + spread), CENTRE_Y + near * math.sin(angle + spread)),
        ]
        polygon(pen, clockwise(rounded(points)))


def drop(pen):
    radius = (TOP - BOTTOM) * 0.34
    cy = BOTTOM + radius
    # The two sides run from the tip to where they touch the round bottom.
    touch = math.acos(radius / (TOP - cy))
    first, sweep, steps = math.pi / 2 - touch, 2 * math.pi - 2 * touch, 28
    points = [(CENTRE_X, TOP)]
    for k in range(steps + 1):
        angle = first - sweep * k / steps
        points.append((CENTRE_X + radius * math.cos(angle), cy + radius * math.sin(angle)))
    polygon(pen, clockwise(rounded(points)))


def glyph(draw):
    pen = TTGlyphPen(None)
    if draw is not None:
        draw(pen)
    return pen.glyph()


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "resources/fonts/HalvorinSymbols.ttf"
    shapes = {".notdef": None, "star": star, "sun": sun, "drop": drop}
    builder = FontBuilder(EM, isTTF=True)
    builder.setupGlyphOrder(list(shapes))
    builder.setupCharacterMap({0x2B50: "star", 0x2600: "sun", 0x1F4A7: "drop"})
    builder.setupGlyf({name: glyph(draw) for name, draw in shapes.items()})
    builder.setupHorizontalMetrics({name: (EM, 0) for name in shapes})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    builder.setupNameTable({
        "familyName": FAMILY,
        "styleName": "Regular",
        "copyright": "Copyright (c) 2026 The Halvorin developers; MIT licence",
        "version": "Version 1.0",
    })
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, usWinAscent=ASCENT,
                     usWinDescent=DESCENT)
    builder.setupPost()
    builder.save(output)


if __name__ == "__main__":
    main()
