#!/usr/bin/env python3
"""Draws the demo site's plant pictures into resources/demo-site/uploads/NNN.jpg.

Each picture is a stylised top view of one plant in a pot, drawn in pure Python so that it runs
anywhere: leaves are shaded lens shapes laid out like the plant grows them (spiral rosettes, crossed
pairs, clusters of heads), cacti are ribbed discs with spines, and edges are smoothed by
supersampling. The files are PNG data under the .jpg names the site's pages link to; the program
recognises a picture by its content, not its name, and PNG keeps the files small and exact.

Usage: draw-demo-pictures.py [OUT_DIR [ID ...]]
"""
import math
import pathlib
import random
import struct
import sys
import zlib

SIZE = 240
SUPERSAMPLE = 2  # per axis
# Channel values are rounded to multiples of this: no visible banding, and files a third smaller.
STEP = 4
N = SIZE * SUPERSAMPLE
LIGHT = (-0.6, -0.8)  # towards the light: the upper left
WHITE = (255, 255, 255)
GOLDEN = math.radians(137.508)  # the angle between successive leaves of a spiral rosette


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def scale(c, f):
    return (c[0] * f, c[1] * f, c[2] * f)


def clamp(t, low=0.0, high=1.0):
    return low if t < low else high if t > high else t


class Canvas:
    """A supersampled RGB picture over the square [-1, 1]^2, y pointing down."""

    def __init__(self):
        self.r = [0.0] * (N * N)
        self.g = [0.0] * (N * N)
        self.b = [0.0] * (N * N)

    def paint(self, box, colour_at):
        """Calls colour_at(x, y) for each sample in box; None leaves it, a 4th value blends."""
        x0, y0, x1, y1 = box
        px0, px1 = max(0, int((x0 + 1) * N / 2)), min(N - 1, int((x1 + 1) * N / 2) + 1)
        py0, py1 = max(0, int((y0 + 1) * N / 2)), min(N - 1, int((y1 + 1) * N / 2) + 1)
        r, g, b = self.r, self.g, self.b
        for py in range(py0, py1 + 1):
            y = (py + 0.5) * 2 / N - 1
            row = py * N
            for px in range(px0, px1 + 1):
                c = colour_at((px + 0.5) * 2 / N - 1, y)
                if c is None:
                    continue
                i = row + px
                if len(c) == 4:
                    a = c[3]
                    r[i] += (c[0] - r[i]) * a
                    g[i] += (c[1] - g[i]) * a
                    b[i] += (c[2] - b[i]) * a
                else:
                    r[i], g[i], b[i] = c

    def pixels(self):
        """The picture at its final size, rows of 8-bit RGB."""
        s, area = SUPERSAMPLE, SUPERSAMPLE * SUPERSAMPLE
        rows = []
        for py in range(SIZE):
            row = bytearray()
            for px in range(SIZE):
                for plane in (self.r, self.g, self.b):
                    total = 0.0
                    for sy in range(s):
                        base = (py * s + sy) * N + px * s
                        total += sum(plane[base:base + s])
                    value = int(total / area / STEP + 0.5) * STEP
                    row.append(min(255, max(0, value)))
            rows.append(bytes(row))
        return rows


# ---------------------------------------------------------------------------------------------
# Shapes


def leaf(cv, ox, oy, angle, length, width, base, tip, point=1.0, skew=1.0, blush=None,
         blush_from=0.75, rim=None, rim_width=0.25, gloss=0.0, shade=0.45, pattern=None,
         teeth=None):
    """A leaf from (ox, oy) outwards along angle.

    Its half-width at u (0 at the base, 1 at the tip) is width/2 * sin(pi * u^skew)^point: point
    near 0.5 gives a round tip, 1 and above a pointed one; skew above 1 moves the widest part out.
    """
    ca, sa = math.cos(angle), math.sin(angle)
    half = width / 2
    # The flank that faces the light is brighter, so a flat shape reads as a curved leaf.
    tilt = 0.22 * (-sa * LIGHT[0] + ca * LIGHT[1])
    pad = half * (1.0 + (teeth[1] if teeth else 0.0))
    ex, ey = ox + ca * length, oy + sa * length
    box = (min(ox, ex) - pad, min(oy, ey) - pad, max(ox, ex) + pad, max(oy, ey) + pad)

    def colour_at(x, y):
        dx, dy = x - ox, y - oy
        u = (dx * ca + dy * sa) / length
        if u <= 0.0 or u >= 1.0:
            return None
        across = dy * ca - dx * sa
        h = half * math.sin(math.pi * u ** skew) ** point
        if teeth:
            count, amount = teeth
            h *= 1.0 + amount * (1.0 - abs((u * count) % 1.0 - 0.5) * 2.0) * min(1.0, u * 3)
        if h <= 0.0 or abs(across) >= h:
            return None
        v = across / h
        c = mix(base, tip, u)
        if blush and u > blush_from:
            c = mix(c, blush, 0.85 * (u - blush_from) / (1.0 - blush_from))
        if rim and abs(v) > 1.0 - rim_width:
            c = mix(c, rim, (abs(v) - 1.0 + rim_width) / rim_width * min(1.0, u * 2))
        if pattern:
            c = pattern(u, v, c)
        c = scale(c, (1.0 - shade * v * v) * (1.0 + tilt * v) * (0.8 + 0.2 * u))
        if gloss:
            spot = 1.0 - ((v + 0.35) / 0.3) ** 2 - ((u - 0.62) / 0.22) ** 2
            if spot > 0:
                c = mix(c, WHITE, gloss * spot)
        return c

    cv.paint(box, colour_at)


def blob(cv, cx, cy, rx, ry, colour, angle=0.0, shade=0.45, gloss=0.0, alpha=None):
    """A shaded ellipse, lit from the upper left like a dome."""
    ca, sa = math.cos(angle), math.sin(angle)
    reach = max(rx, ry)
    box = (cx - reach, cy - reach, cx + reach, cy + reach)

    def colour_at(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = (dx * ca + dy * sa) / rx, (dy * ca - dx * sa) / ry
        d2 = lx * lx + ly * ly
        if d2 >= 1.0:
            return None
        light = (dx * LIGHT[0] + dy * LIGHT[1]) / reach
        c = scale(colour, (1.0 - shade * d2) * (1.0 + 0.2 * light))
        if gloss:
            spot = 1.0 - ((dx / reach + 0.35) ** 2 + (dy / reach + 0.35) ** 2) / 0.08
            if spot > 0:
                c = mix(c, WHITE, gloss * spot)
        if alpha is not None:
            return (c[0], c[1], c[2], alpha)
        return c

    cv.paint(box, colour_at)


def shadow(cv, cx, cy, radius, strength=0.35):
    """A soft shadow under a plant, cast down and right, away from the light."""
    sx, sy = cx + radius * 0.08, cy + radius * 0.1
    box = (sx - radius, sy - radius, sx + radius, sy + radius)

    def colour_at(x, y):
        d = math.hypot(x - sx, y - sy) / radius
        if d >= 1.0:
            return None
        return (20, 18, 12, strength * (1.0 - d * d))

    cv.paint(box, colour_at)


def stroke(cv, x0, y0, x1, y1, width, colour, end=None):
    """A straight line of the given width, fading to the end colour when given."""
    half = width / 2
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9
    box = (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half)

    def colour_at(x, y):
        t = clamp(((x - x0) * dx + (y - y0) * dy) / length2)
        ex, ey = x - x0 - dx * t, y - y0 - dy * t
        if ex * ex + ey * ey >= half * half:
            return None
        return mix(colour, end, t) if end else colour

    cv.paint(box, colour_at)


def rosette(cv, cx, cy, radius, count, outer, inner, width=0.45, spin=0.0, core=0.2, **look):
    """Leaves on a spiral, oldest and longest outside; outer and inner are (base, tip) colours."""
    for i in reversed(range(count)):
        t = (i + 1) / count
        length = radius * (core + (1.0 - core) * t ** 0.7)
        base = mix(inner[0], outer[0], t)
        tip = mix(inner[1], outer[1], t)
        leaf(cv, cx, cy, spin + i * GOLDEN, length, length * width, base, tip, **look)


def crossed_pairs(cv, cx, cy, lengths, spin, base, tip, inner_tip=None, width=0.55, **look):
    """Opposite pairs of leaves, each pair a quarter turn from the one below it."""
    for j, length in enumerate(lengths):
        t = j / max(1, len(lengths) - 1)
        top = mix(tip, inner_tip, t) if inner_tip else tip
        for side in (0.0, math.pi):
            angle = spin + j * math.pi / 2 + side
            leaf(cv, cx, cy, angle, length, length * width, base, top, **look)


def cactus(cv, cx, cy, radius, ribs, crest, groove, spine, spines=6, spine_length=0.06,
           areole_step=0.1, spin=0.0, wool=None, spine_width=0.007):
    """A ribbed globe seen from above, with areoles and radiating spines along each rib."""
    box = (cx - radius, cy - radius, cx + radius, cy + radius)

    def colour_at(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy) / radius
        if d >= 1.0:
            return None
        ridge = math.cos(ribs * (math.atan2(dy, dx) - spin))
        if d > 1.0 - 0.05 * (1.0 - ridge):
            return None  # the grooves cut into the outline
        c = mix(groove, crest, (ridge + 1.0) / 2.0 * (0.3 + 0.7 * d) + 0.5 * (1.0 - d))
        light = (dx * LIGHT[0] + dy * LIGHT[1]) / radius
        return scale(c, (1.0 - 0.35 * d * d) * (1.0 + 0.25 * light))

    cv.paint(box, colour_at)
    if wool:
        blob(cv, cx, cy, radius * 0.16, radius * 0.16, wool, shade=0.25)
    for k in range(ribs):
        theta = spin + 2 * math.pi * k / ribs
        r = areole_step * 1.2
        while r < radius * 0.95:
            ax, ay = cx + math.cos(theta) * r, cy + math.sin(theta) * r
            for s in range(spines):
                a = theta + 2 * math.pi * s / spines + 0.4
                reach = spine_length * (1.3 if s == 0 else 1.0)
                stroke(cv, ax, ay, ax + math.cos(a) * reach, ay + math.sin(a) * reach, spine_width,
                       spine, mix(spine, WHITE, 0.4))
            blob(cv, ax, ay, 0.012, 0.012, mix(spine, WHITE, 0.6), shade=0.2)
            r += areole_step


def pot(cv, rim, soil, rng, pebbles=(), pebble_count=35):
    """The table, a round pot seen from above and its soil with a few pebbles on it."""

    def colour_at(x, y):
        r = math.hypot(x, y)
        light = (x * LIGHT[0] + y * LIGHT[1]) / max(r, 1e-9)
        if r < 0.86:
            # The rim shades the soil near it.
            return scale(soil, 1.0 - 0.45 * clamp((r - 0.6) / 0.26) ** 2 * (0.6 - 0.4 * light))
        if r < 0.98:
            t = (r - 0.86) / 0.12
            return scale(rim, 1.0 + 0.2 * light * math.sin(math.pi * t) - 0.12 * (1 - t))
        table = mix((232, 224, 210), (214, 204, 188), (x + y + 2) / 4)
        shade = clamp(1.0 - (math.hypot(x - 0.07, y - 0.09) - 0.98) / 0.12)
        return scale(table, 1.0 - 0.3 * shade)

    cv.paint((-1, -1, 1, 1), colour_at)
    for _ in range(pebble_count if pebbles else 0):
        a, d = rng.uniform(0, 2 * math.pi), 0.82 * math.sqrt(rng.random())
        size = rng.uniform(0.018, 0.04)
        blob(cv, math.cos(a) * d, math.sin(a) * d, size, size * rng.uniform(0.6, 0.9),
             rng.choice(pebbles), angle=rng.uniform(0, math.pi), shade=0.5)


TERRACOTTA = (190, 100, 70)
CREAM = (235, 228, 210)
SLATE = (95, 105, 115)
GLAZE = (70, 110, 150)
CEMENT = (170, 170, 165)
SOIL = (95, 72, 52)
GRIT = [(200, 195, 185), (170, 160, 150), (225, 220, 205), (140, 130, 120)]


# ---------------------------------------------------------------------------------------------
# Plants, by their page number on the site


def bear_paws(cv, rng):  # 熊童子
    pot(cv, TERRACOTTA, SOIL, rng, GRIT)
    heads = [(-0.3, -0.22, 0.3), (0.3, -0.15, 1.2), (0.0, 0.32, 2.0)]
    for x, y, spin in heads:
        shadow(cv, x, y, 0.42)
    for x, y, spin in heads:
        for j, length in enumerate((0.46, 0.38, 0.26)):
            for side in (0.0, math.pi):
                angle = spin + j * math.pi / 2 + side
                leaf(cv, x, y, angle, length, length * 0.62, (105, 150, 85), (170, 200, 140),
                     point=0.55, skew=1.5, shade=0.3,
                     pattern=lambda u, v, c: mix(c, (235, 240, 225), 0.18))
                # The red-brown teeth at the end that give it the look of a paw.
                tx, ty = x + math.cos(angle) * length * 0.9, y + math.sin(angle) * length * 0.9
                for k in (-2, -1, 0, 1, 2):
                    a = angle + k * 0.45
                    px = tx - math.sin(angle) * k * length * 0.07
                    py = ty + math.cos(angle) * k * length * 0.07
                    leaf(cv, px, py, a, length * 0.16, length * 0.08, (150, 60, 40),
                         (120, 30, 25), point=1.2, shade=0.2)


def jade_windows(cv, rng):  # 玉露
    pot(cv, CREAM, SOIL, rng, GRIT)

    def window(u, v, c):
        if u < 0.5:
            return c
        vein = abs(math.sin(v * math.pi * 2.2))
        c = mix(c, (200, 235, 200), (u - 0.5) * 1.2)
        return mix(c, (40, 90, 60), 0.55 * clamp(1.0 - vein * 6)) if u < 0.93 else c

    for x, y, r, n in ((0.38, 0.36, 0.28, 12), (-0.45, 0.3, 0.24, 10), (-0.05, -0.05, 0.66, 24)):
        shadow(cv, x, y, r * 1.1)
        rosette(cv, x, y, r, n, ((55, 115, 65), (140, 200, 150)), ((80, 150, 80), (170, 220, 170)),
                width=0.58, point=0.55, skew=1.2, gloss=0.55, shade=0.4, pattern=window)


def peach_beauty(cv, rng):  # 桃美人
    pot(cv, SLATE, SOIL, rng, GRIT)
    shadow(cv, 0, 0, 0.85)
    rosette(cv, 0, 0, 0.8, 17, ((175, 140, 165), (230, 175, 205)),
            ((165, 175, 160), (215, 190, 200)),
            width=0.6, point=0.5, skew=1.3, shade=0.35, core=0.3)


def jelly_beans(cv, rng):  # 虹之玉
    pot(cv, CREAM, SOIL, rng, GRIT)
    heads = [(-0.35, -0.3), (0.3, -0.35), (0.42, 0.2), (-0.1, 0.42), (-0.42, 0.15), (0.0, -0.02)]
    for x, y in heads:
        shadow(cv, x, y, 0.3)
    for k, (x, y) in enumerate(heads):
        rosette(cv, x, y, 0.3, 12, ((100, 150, 60), (205, 55, 40)),
                ((120, 170, 70), (180, 120, 50)),
                width=0.66, point=0.5, skew=1.6, gloss=0.6, shade=0.4, spin=k, core=0.3)


def black_prince(cv, rng):  # 黑王子
    pot(cv, CEMENT, SOIL, rng, GRIT)
    shadow(cv, 0, 0, 0.9)
    rosette(cv, 0, 0, 0.84, 36, ((45, 30, 40), (80, 45, 65)), ((60, 70, 50), (95, 75, 70)),
            width=0.42, point=1.1, gloss=0.25, shade=0.5)


def living_stones(cv, rng):  # 生石花
    pot(cv, TERRACOTTA, (150, 130, 105), rng, GRIT, pebble_count=160)
    bodies = [(-0.3, -0.25, 0.27, (190, 170, 130)), (0.3, -0.28, 0.24, (200, 150, 120)),
              (0.32, 0.3, 0.26, (165, 155, 115)), (-0.28, 0.32, 0.23, (185, 165, 140)),
              (0.0, 0.02, 0.2, (175, 150, 125))]
    for k, (x, y, r, top) in enumerate(bodies):
        shadow(cv, x, y, r * 1.15, 0.45)
        stone(cv, x, y, r, rng.uniform(0, math.pi), top, k * 1.7)


def stone(cv, cx, cy, r, angle, top, seed):
    """One body of a living stone: two domed halves with a cleft and a mottled top."""
    ca, sa = math.cos(angle), math.sin(angle)
    dark = mix(top, (70, 60, 50), 0.45)

    def colour_at(x, y):
        dx, dy = (x - cx) / r, (y - cy) / r
        d2 = dx * dx + dy * dy
        if d2 >= 1.0:
            return None
        across = dy * ca - dx * sa
        if abs(across) < 0.06:
            return scale(dark, 0.55 + 2.5 * abs(across))
        spots = (math.sin(dx * 9 + seed) * math.sin(dy * 11 + seed * 2)
                 + 0.6 * math.sin((dx + dy) * 7 + seed))
        c = mix(top, dark, 0.7) if spots > 0.45 and d2 < 0.75 else top
        half = (abs(across) - 0.06) / 0.94
        light = dx * LIGHT[0] + dy * LIGHT[1]
        dome = 0.85 + 0.15 * math.sin(math.pi * half)
        return scale(c, (1.0 - 0.35 * d2) * dome * (1 + 0.15 * light))

    cv.paint((cx - r, cy - r, cx + r, cy + r), colour_at)


def houseleek(cv, rng):  # 观音莲
    pot(cv, TERRACOTTA, SOIL, rng, GRIT)
    look = dict(width=0.32, point=1.3, blush=(140, 45, 70), blush_from=0.72, shade=0.45)
    offsets = [(0.6, 0.28, 0.17), (-0.55, 0.4, 0.15), (0.2, -0.62, 0.14)]
    for x, y, r in offsets:
        stroke(cv, 0, 0, x, y, 0.02, (150, 90, 80))
        shadow(cv, x, y, r * 1.2)
        rosette(cv, x, y, r, 18, ((85, 140, 70), (120, 160, 90)), ((120, 175, 90), (150, 190, 110)),
                **look)
    shadow(cv, 0, 0, 0.7)
    rosette(cv, -0.03, -0.02, 0.64, 42, ((80, 135, 70), (115, 150, 85)),
            ((120, 175, 90), (150, 190, 110)), **look)


def zebra(cv, rng):  # 条纹十二卷
    pot(cv, SLATE, SOIL, rng, GRIT)

    def bands(u, v, c):
        if (u * 11) % 1.0 < 0.3 and abs(v) < 0.9 and u > 0.15:
            return mix(c, (235, 240, 230), 0.8)
        return c

    for x, y, r, n in ((0.48, 0.38, 0.3, 11), (-0.05, -0.02, 0.74, 20)):
        shadow(cv, x, y, r)
        rosette(cv, x, y, r, n, ((35, 75, 45), (55, 100, 60)), ((60, 110, 60), (85, 140, 80)),
                width=0.3, point=1.2, shade=0.4, gloss=0.15, pattern=bands)


def maiden_heart(cv, rng):  # 乙女心
    pot(cv, CREAM, SOIL, rng, GRIT)
    heads = [(-0.3, -0.25), (0.3, -0.28), (0.25, 0.3), (-0.3, 0.3)]
    for x, y in heads:
        shadow(cv, x, y, 0.38)
    for k, (x, y) in enumerate(heads):
        rosette(cv, x, y, 0.36, 16, ((140, 180, 160), (225, 150, 160)),
                ((160, 200, 170), (200, 215, 180)), width=0.46, point=0.45, blush=(230, 110, 130),
                blush_from=0.8, shade=0.35, spin=k * 2.1, core=0.35)


def chihuahua(cv, rng):  # 吉娃莲
    pot(cv, TERRACOTTA, SOIL, rng, GRIT)
    shadow(cv, 0, 0, 0.75)
    rosette(cv, 0, 0, 0.68, 30, ((115, 155, 160), (160, 190, 195)),
            ((140, 180, 175), (180, 210, 205)), width=0.58, point=1.3, blush=(205, 45, 60),
            blush_from=0.86, shade=0.4)


def aloe(cv, rng):  # 库拉索芦荟
    pot(cv, CEMENT, SOIL, rng, GRIT)
    marks = [(rng.random(), rng.uniform(-0.6, 0.6)) for _ in range(14)]

    def spots(u, v, c):
        for su, sv in marks:
            if abs(u - su) < 0.025 and abs(v - sv) < 0.12:
                return mix(c, (215, 225, 205), 0.7)
        return c

    shadow(cv, 0.45, -0.45, 0.3)
    rosette(cv, 0.45, -0.45, 0.3, 7, ((85, 135, 85), (120, 160, 100)),
            ((100, 150, 95), (130, 170, 110)),
            width=0.25, point=1.1, rim=(200, 205, 160), rim_width=0.12, teeth=(10, 0.12))
    shadow(cv, 0, 0, 0.9)
    rosette(cv, -0.05, 0.05, 0.96, 12, ((75, 125, 80), (110, 150, 95)),
            ((100, 150, 95), (135, 175, 115)),
            width=0.2, point=1.1, rim=(200, 205, 160), rim_width=0.12, teeth=(16, 0.1),
            pattern=spots, core=0.35)


def ball_cactus(cv, rng):  # 仙人球
    pot(cv, TERRACOTTA, SOIL, rng, GRIT)
    for x, y, r in ((0.55, 0.4, 0.16), (-0.5, 0.45, 0.13)):
        shadow(cv, x, y, r * 1.3)
        cactus(cv, x, y, r, 9, (90, 150, 80), (40, 90, 45), (110, 80, 60), spines=5,
               spine_length=0.04, areole_step=0.06, spin=x)
    shadow(cv, 0, 0, 0.66)
    cactus(cv, -0.03, -0.05, 0.6, 13, (80, 145, 75), (30, 80, 40), (115, 85, 60), spines=7,
           spine_length=0.055, areole_step=0.09)


def golden_barrel(cv, rng):  # 金琥
    pot(cv, SLATE, SOIL, rng, GRIT)
    shadow(cv, 0, 0, 0.85)
    cactus(cv, 0, 0, 0.8, 16, (90, 140, 70), (35, 80, 40), (235, 195, 60), spines=6,
           spine_length=0.08, areole_step=0.13, wool=(230, 215, 150), spine_width=0.009)


def fan(cv, rng):  # 玉扇
    pot(cv, CREAM, SOIL, rng, GRIT)
    shadow(cv, 0, 0, 0.8)
    count = 13
    # The middle leaves stand highest, so they are drawn last.
    order = sorted(range(count), key=lambda i: -abs(i - count // 2))
    for i in order:
        offset = i - count // 2
        truncate_leaf(cv, offset * 0.105, 0.012 * offset * offset - 0.1, 0.13,
                      0.6 - 0.035 * abs(offset), offset * 0.09)


def truncate_leaf(cv, cx, cy, thickness, length, angle):
    """The flat, cut-off top of one leaf of a fan: a window crossed by fine lines."""
    ca, sa = math.cos(angle), math.sin(angle)
    hw, hl = thickness / 2, length / 2
    box = (cx - hl, cy - hl, cx + hl, cy + hl)

    def colour_at(x, y):
        dx, dy = x - cx, y - cy
        a, b = (dx * ca + dy * sa) / hw, (dy * ca - dx * sa) / hl
        # A rounded rectangle: the corners bulge like a leaf's cut end.
        if abs(a) ** 4 + abs(b) ** 4 >= 1.0:
            return None
        c = mix((90, 115, 90), (165, 185, 160), (1.0 - abs(a)) * (1.0 - 0.5 * abs(b)))
        if abs(math.sin(a * 4.5)) < 0.2 and abs(b) < 0.85:
            c = mix(c, (220, 228, 210), 0.5)  # the fine pale lines on the window
        return scale(c, (1.0 - 0.3 * a * a) * (1.0 - 0.3 * b ** 6) * (1 + 0.1 * (-b)))

    cv.paint(box, colour_at)


def pink_clusters(cv, rng):  # 姬秋丽
    pot(cv, GLAZE, SOIL, rng, GRIT)
    heads = [(0.0, 0.0), (-0.36, -0.2), (0.34, -0.25), (0.4, 0.2), (-0.05, 0.42), (-0.42, 0.22),
             (0.02, -0.45)]
    for x, y in heads:
        shadow(cv, x, y, 0.25)
    for k, (x, y) in enumerate(heads):
        rosette(cv, x, y, 0.24, 14, ((215, 170, 165), (240, 200, 195)),
                ((200, 185, 160), (235, 215, 195)), width=0.6, point=0.5, skew=1.2, shade=0.35,
                gloss=0.2, spin=k * 1.3, core=0.3)


def campfire(cv, rng):  # 火祭
    pot(cv, CEMENT, SOIL, rng, GRIT)
    heads = [(-0.32, -0.3, 0.2), (0.34, -0.24, 0.6), (0.28, 0.36, 0.1), (-0.32, 0.32, 0.9)]
    for x, y, _ in heads:
        shadow(cv, x, y, 0.4)
    for x, y, spin in heads:
        crossed_pairs(cv, x, y, (0.42, 0.37, 0.32, 0.27, 0.22, 0.17, 0.12, 0.07), spin,
                      (170, 95, 45), (215, 45, 35), inner_tip=(160, 160, 60), width=0.72, point=1.2,
                      shade=0.4, gloss=0.15)


def gollum(cv, rng):  # 筒叶花月
    pot(cv, GLAZE, SOIL, rng, GRIT)
    heads = [(-0.3, -0.3), (0.32, -0.25), (0.35, 0.32), (-0.3, 0.3), (0.0, 0.0)]
    for x, y in heads:
        stroke(cv, 0, 0.05, x, y, 0.05, (120, 105, 80))
    for x, y in heads:
        shadow(cv, x, y, 0.3)
    for k, (x, y) in enumerate(heads):
        for j in range(7):
            a = k * 0.9 + j * 2 * math.pi / 7
            length = 0.25 + 0.05 * ((j * 3) % 2)
            leaf(cv, x, y, a, length, 0.11, (70, 120, 60), (120, 165, 85), point=0.25, shade=0.45)
            tx, ty = x + math.cos(a) * length * 0.92, y + math.sin(a) * length * 0.92
            blob(cv, tx, ty, 0.055, 0.055, (200, 70, 55), shade=0.25)
            blob(cv, tx, ty, 0.034, 0.034, (80, 120, 60), shade=-0.3)


def life_plant(cv, rng):  # 落地生根
    pot(cv, TERRACOTTA, SOIL, rng, GRIT)
    shadow(cv, 0, 0, 0.9)
    lengths = (0.9, 0.72, 0.5, 0.3)
    look = dict(point=0.6, skew=1.2, shade=0.35, rim=(150, 70, 55), rim_width=0.12,
                teeth=(7, 0.1))
    crossed_pairs(cv, 0, 0, lengths, 0.35, (70, 125, 70), (105, 150, 80), width=0.42, **look)
    # Plantlets sitting in the notches of the lowest pair.
    for side in (0.0, math.pi):
        angle = 0.35 + side
        for u in (0.55, 0.7, 0.84):
            half = 0.9 * 0.42 / 2 * math.sin(math.pi * u ** 1.2) ** 0.6 * 1.02
            for flank in (-1, 1):
                px = math.cos(angle) * 0.9 * u - math.sin(angle) * half * flank
                py = math.sin(angle) * 0.9 * u + math.cos(angle) * half * flank
                crossed_pairs(cv, px, py, (0.05, 0.035), angle, (90, 140, 70), (130, 170, 90),
                              width=0.6, point=0.6, shade=0.3)


def kalanchoe(cv, rng):  # 长寿花
    pot(cv, CREAM, SOIL, rng, GRIT)
    shadow(cv, 0, 0, 0.9)
    crossed_pairs(cv, 0, 0, (0.85, 0.72, 0.58, 0.45), 0.2, (35, 85, 40), (60, 120, 55), width=0.6,
                  point=0.6, shade=0.35, gloss=0.35, teeth=(6, 0.06))
    for _ in range(46):
        a, d = rng.uniform(0, 2 * math.pi), 0.36 * math.sqrt(rng.random())
        flower(cv, math.cos(a) * d, math.sin(a) * d, rng.uniform(0.05, 0.065), rng.uniform(0, 1.6))


def flower(cv, cx, cy, size, spin):
    for k in range(4):
        leaf(cv, cx, cy, spin + k * math.pi / 2, size, size * 0.9, (200, 35, 45), (235, 70, 70),
             point=0.5, shade=0.3)
    blob(cv, cx, cy, size * 0.22, size * 0.22, (245, 200, 80), shade=0.2)


def white_peony(cv, rng):  # 白牡丹
    pot(cv, SLATE, SOIL, rng, GRIT)
    shadow(cv, 0, 0, 0.82)
    rosette(cv, 0, 0, 0.78, 26, ((190, 192, 188), (225, 220, 215)),
            ((200, 210, 195), (235, 235, 225)),
            width=0.56, point=0.8, skew=1.4, blush=(225, 170, 170), blush_from=0.85, shade=0.4)


def blue_lotus(cv, rng):  # 蓝石莲
    pot(cv, TERRACOTTA, SOIL, rng, GRIT)
    shadow(cv, 0, 0, 0.86)
    rosette(cv, 0, 0, 0.82, 24, ((125, 155, 172), (170, 195, 208)),
            ((140, 175, 180), (185, 210, 215)),
            width=0.62, point=0.7, skew=1.5, rim=(215, 150, 170), rim_width=0.1, shade=0.4)


def chiyoda(cv, rng):  # 千代田之松
    pot(cv, CEMENT, SOIL, rng, GRIT)

    def ridges(u, v, c):
        if abs(v) < 0.06 or abs(abs(v) - 0.62) < 0.06:
            return mix(c, (225, 232, 215), 0.55)
        return c

    shadow(cv, 0, 0, 0.78)
    rosette(cv, 0, 0, 0.72, 22, ((105, 145, 110), (150, 175, 140)),
            ((120, 160, 115), (165, 190, 150)),
            width=0.42, point=1.0, blush=(210, 150, 160), blush_from=0.9, shade=0.45,
            pattern=ridges)


def quiet_night(cv, rng):  # 静夜
    pot(cv, TERRACOTTA, SOIL, rng, GRIT)
    heads = [(-0.3, -0.28, 0.32), (0.3, -0.25, 0.3), (0.28, 0.32, 0.3), (-0.28, 0.3, 0.28),
             (0.0, 0.0, 0.26)]
    for x, y, r in heads:
        shadow(cv, x, y, r * 1.15)
    for k, (x, y, r) in enumerate(heads):
        rosette(cv, x, y, r, 20, ((150, 190, 140), (180, 210, 165)),
                ((170, 205, 150), (200, 225, 180)),
                width=0.62, point=1.0, blush=(215, 60, 60), blush_from=0.8, rim=(205, 90, 80),
                rim_width=0.15, shade=0.4, spin=k)


def hen_and_chicks(cv, rng):  # 子持莲华
    pot(cv, GLAZE, SOIL, rng, GRIT)
    offsets = [(0.5, -0.3, 0.16), (-0.48, -0.38, 0.15), (0.45, 0.45, 0.17), (-0.5, 0.4, 0.14),
               (0.0, 0.6, 0.13), (0.05, -0.62, 0.12)]
    for x, y, _ in offsets:
        stroke(cv, 0, 0, x, y, 0.018, (150, 95, 85), (175, 125, 110))
    for x, y, r in offsets + [(0, 0, 0.34)]:
        shadow(cv, x, y, r * 1.2)
        rosette(cv, x, y, r, 18, ((110, 150, 155), (150, 185, 185)),
                ((130, 170, 165), (175, 205, 200)),
                width=0.6, point=0.6, skew=1.2, shade=0.4, gloss=0.1, spin=x + y)


PLANTS = {
    101: bear_paws, 102: jade_windows, 103: peach_beauty, 104: jelly_beans, 105: black_prince,
    106: living_stones, 107: houseleek, 108: zebra, 109: maiden_heart, 110: chihuahua,
    111: aloe, 112: ball_cactus, 113: golden_barrel, 114: fan, 115: pink_clusters,
    116: campfire, 117: gollum, 118: life_plant, 119: kalanchoe, 120: white_peony,
    121: blue_lotus, 122: chiyoda, 123: quiet_night, 124: hen_and_chicks,
}


# ---------------------------------------------------------------------------------------------
# PNG


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filtered(rows):
    """Each row with the PNG filter that leaves the smallest residues, which deflate packs best."""
    out = []
    previous = bytes(len(rows[0]))
    for row in rows:
        left = bytes(3) + row[:-3]
        up_left = bytes(3) + previous[:-3]
        candidates = [
            (0, row),
            (1, bytes((x - a) & 0xFF for x, a in zip(row, left))),
            (2, bytes((x - b) & 0xFF for x, b in zip(row, previous))),
            (3, bytes((x - (a + b) // 2) & 0xFF for x, a, b in zip(row, left, previous))),
            (4, bytes((x - paeth(a, b, c)) & 0xFF
                      for x, a, b, c in zip(row, left, previous, up_left))),
        ]
        kind, data = min(candidates, key=lambda k: sum(v if v < 128 else 256 - v for v in k[1]))
        out.append(bytes([kind]) + data)
        previous = row
    return b"".join(out)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        crc = struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        return struct.pack(">I", len(data)) + body + crc

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(filtered(rows), 9)) + chunk(b"IEND", b""))


def main(out_dir, ids):
    out_dir.mkdir(parents=True, exist_ok=True)
    for plant_id in ids:
        cv = Canvas()
        PLANTS[plant_id](cv, random.Random(plant_id))
        (out_dir / f"{plant_id}.jpg").write_bytes(png(cv.pixels()))


if __name__ == "__main__":
    target = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/demo-site/uploads")
    chosen = [int(a) for a in sys.argv[2:]] or sorted(PLANTS)
    main(target, chosen)
