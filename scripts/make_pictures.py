#!/usr/bin/env python3
"""Draws the game's pictures into resources/Pictures/ as PNG files.

Every picture is built from anti-aliased signed-distance shapes (circles, ellipses, rounded boxes,
capsules, polygons and their unions and cuts) painted over one another, with no randomness, so every
run writes the same bytes: the shipped files are this script's output, and running it again must leave
them unchanged.

    python3 scripts/make_pictures.py                     # writes every picture under resources/Pictures/
    python3 scripts/make_pictures.py --out DIR           # somewhere else
    python3 scripts/make_pictures.py --only avatarFoxRed # some pictures only (names as listed by --list)
    python3 scripts/make_pictures.py --list

Only the Python standard library is used.
"""

import argparse
import math
import os
import struct
import sys
import zlib

# --- Colours ---------------------------------------------------------------------------------------------


def rgb(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, alpha)


def shade(colour, k):
    """Darker below 1, lighter above (towards white)."""
    if k <= 1:
        return (colour[0] * k, colour[1] * k, colour[2] * k, colour[3])
    t = k - 1
    return tuple(c + (1 - c) * t for c in colour[:3]) + (colour[3],)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def with_alpha(colour, alpha):
    return (colour[0], colour[1], colour[2], alpha)


WHITE = rgb("FFFFFF")
INK = rgb("2A2320")
BLUSH = rgb("FF8A80", 0.35)

# --- Shapes ----------------------------------------------------------------------------------------------
# A shape is a distance function (negative inside, in design units) and a bounding box that holds every
# point where the distance is below zero.


class Shape:
    __slots__ = ("d", "box")

    def __init__(self, d, box):
        self.d = d
        self.box = box


def _grow(box, r):
    return (box[0] - r, box[1] - r, box[2] + r, box[3] + r)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        u, v = px * c + py * s, -px * s + py * c
        k0 = math.hypot(u / rx, v / ry)
        if k0 == 0:
            return -min(rx, ry)
        k1 = math.hypot(u / (rx * rx), v / (ry * ry))
        return k0 * (k0 - 1) / k1

    r = max(rx, ry)
    return Shape(d, (cx - r, cy - r, cx + r, cy + r))


def box(cx, cy, hx, hy, radius=0.0, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        u, v = abs(px * c + py * s), abs(-px * s + py * c)
        qx, qy = u - (hx - radius), v - (hy - radius)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius

    r = math.hypot(hx, hy)
    return Shape(d, (cx - r, cy - r, cx + r, cy + r))


def capsule(ax, ay, bx, by, r):
    ex, ey = bx - ax, by - ay
    ee = ex * ex + ey * ey or 1e-9

    def d(x, y):
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / ee))
        return math.hypot(wx - ex * t, wy - ey * t) - r

    return Shape(d, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polyline(points, r):
    return union(*[capsule(*points[i], *points[i + 1], r) for i in range(len(points) - 1)])


def polygon(points, radius=0.0):
    pts = list(points)
    n = len(pts)

    def d(x, y):
        best = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        sign = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            c1, c2, c3 = y >= viy, y < vjy, ex * wy > ey * wx
            if (c1 and c2 and c3) or not (c1 or c2 or c3):
                sign = -sign
            j = i
        return sign * math.sqrt(best) - radius

    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return Shape(d, (min(xs) - radius, min(ys) - radius, max(xs) + radius, max(ys) + radius))


def arc(cx, cy, r, width, start, end):
    """A stroke along a circle from angle `start` to `end` (degrees, clockwise on screen as y grows down)."""
    a0, a1 = math.radians(start), math.radians(end)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    sweep = (a1 - a0) % (2 * math.pi)

    def d(x, y):
        a = (math.atan2(y - cy, x - cx) - a0) % (2 * math.pi)
        if a <= sweep:
            return abs(math.hypot(x - cx, y - cy) - r) - width
        return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - width

    g = r + width
    return Shape(d, (cx - g, cy - g, cx + g, cy + g))


def star(cx, cy, outer, inner, points=5, angle=-90.0, radius=0.0):
    pts = []
    for i in range(points * 2):
        a = math.radians(angle + i * 180.0 / points)
        rr = outer if i % 2 == 0 else inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts, radius)


def heart(cx, tip_y, size, up=False):
    """A heart whose tip is at (cx, tip_y), `size` units tall; `up` points the tip upwards (a spade's lobes)."""

    def d(x, y):
        px = abs(x - cx) / size
        py = ((y - tip_y) if up else (tip_y - y)) / size
        if py + px > 1.0:
            return (math.hypot(px - 0.25, py - 0.75) - math.sqrt(2) / 4) * size
        a = (px * px + (py - 1) ** 2)
        m = 0.5 * max(px + py, 0.0)
        b = (px - m) ** 2 + (py - m) ** 2
        return math.sqrt(min(a, b)) * (1 if px - py > 0 else -1) * size

    h = size * 1.05
    y0, y1 = (tip_y - 0.05 * size, tip_y + h) if up else (tip_y - h, tip_y + 0.05 * size)
    return Shape(d, (cx - 0.65 * size, y0, cx + 0.65 * size, y1))


def union(*shapes):
    shapes = [s for s in shapes if s is not None]
    if len(shapes) == 1:
        return shapes[0]
    fs = [s.d for s in shapes]
    return Shape(lambda x, y: min(f(x, y) for f in fs),
                 (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes),
                  max(s.box[2] for s in shapes), max(s.box[3] for s in shapes)))


def smooth_union(a, b, k):
    fa, fb = a.d, b.d

    def d(x, y):
        da, db = fa(x, y), fb(x, y)
        h = max(k - abs(da - db), 0.0) / k
        return min(da, db) - h * h * k * 0.25

    return Shape(d, (min(a.box[0], b.box[0]), min(a.box[1], b.box[1]), max(a.box[2], b.box[2]), max(a.box[3], b.box[3])))


def intersect(a, b):
    fa, fb = a.d, b.d
    bx = (max(a.box[0], b.box[0]), max(a.box[1], b.box[1]), min(a.box[2], b.box[2]), min(a.box[3], b.box[3]))
    return Shape(lambda x, y: max(fa(x, y), fb(x, y)), bx)


def cut(a, b):
    fa, fb = a.d, b.d
    return Shape(lambda x, y: max(fa(x, y), -fb(x, y)), a.box)


def grow(s, r):
    f = s.d
    return Shape(lambda x, y: f(x, y) - r, _grow(s.box, r))


def ring(s, width):
    f = s.d
    return Shape(lambda x, y: abs(f(x, y)) - width / 2, _grow(s.box, width / 2))


def mirrored(s, cx=50.0):
    """The shape and its mirror image across the vertical line x = cx."""
    f = s.d
    other = Shape(lambda x, y: f(2 * cx - x, y), (2 * cx - s.box[2], s.box[1], 2 * cx - s.box[0], s.box[3]))
    return union(s, other)


def rotated(s, angle, cx, cy):
    c, sn = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    f = s.d

    def d(x, y):
        px, py = x - cx, y - cy
        return f(cx + px * c + py * sn, cy - px * sn + py * c)

    x0, y0, x1, y1 = s.box
    corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
    moved = [(cx + (px - cx) * c - (py - cy) * sn, cy + (px - cx) * sn + (py - cy) * c) for px, py in corners]
    return Shape(d, (min(p[0] for p in moved), min(p[1] for p in moved), max(p[0] for p in moved), max(p[1] for p in moved)))


def half_below(y0):
    return Shape(lambda x, y: y0 - y, (-1e3, y0, 1e3, 1e3))


def half_above(y0):
    return Shape(lambda x, y: y - y0, (-1e3, -1e3, 1e3, y0))


# --- Paints ----------------------------------------------------------------------------------------------


def linear(x0, y0, c0, x1, y1, c1):
    ex, ey = x1 - x0, y1 - y0
    ee = ex * ex + ey * ey

    def paint(x, y):
        t = max(0.0, min(1.0, ((x - x0) * ex + (y - y0) * ey) / ee))
        return mix(c0, c1, t)

    return paint


def radial(cx, cy, r, c0, c1):
    def paint(x, y):
        return mix(c0, c1, min(1.0, math.hypot(x - cx, y - cy) / r))

    return paint


# --- The canvas ------------------------------------------------------------------------------------------


class Canvas:
    """Premultiplied RGBA floats; design units are `units` across the picture's width, y grows downwards."""

    def __init__(self, width, height, units=100.0):
        self.width, self.height = width, height
        self.scale = width / units
        self.pixels = [0.0] * (width * height * 4)
        self.clip = None

    def fill(self, shape, paint, alpha=1.0):
        if self.clip is not None:
            shape = intersect(shape, self.clip)
        s = self.scale
        x0, y0, x1, y1 = shape.box
        px0, py0 = max(0, int(math.floor(x0 * s)) - 1), max(0, int(math.floor(y0 * s)) - 1)
        px1, py1 = min(self.width, int(math.ceil(x1 * s)) + 2), min(self.height, int(math.ceil(y1 * s)) + 2)
        d = shape.d
        solid = None if callable(paint) else paint
        buf = self.pixels
        w = self.width
        for py in range(py0, py1):
            uy = (py + 0.5) / s
            row = py * w
            for px in range(px0, px1):
                ux = (px + 0.5) / s
                dist = d(ux, uy) * s
                if dist >= 0.5:
                    continue
                coverage = 1.0 if dist <= -0.5 else 0.5 - dist
                colour = solid or paint(ux, uy)
                a = coverage * alpha * colour[3]
                if a <= 0:
                    continue
                i = (row + px) * 4
                keep = 1.0 - a
                buf[i] = colour[0] * a + buf[i] * keep
                buf[i + 1] = colour[1] * a + buf[i + 1] * keep
                buf[i + 2] = colour[2] * a + buf[i + 2] * keep
                buf[i + 3] = a + buf[i + 3] * keep

    def outlined(self, shape, paint, outline, width=1.4):
        self.fill(grow(shape, width), outline)
        self.fill(shape, paint)

    def greyed(self, darken=0.8):
        buf = self.pixels
        for i in range(0, len(buf), 4):
            grey = (0.3 * buf[i] + 0.59 * buf[i + 1] + 0.11 * buf[i + 2]) * darken
            buf[i] = buf[i + 1] = buf[i + 2] = grey

    def rows(self, alpha=True):
        """Straight-alpha 8-bit rows, top row first."""
        out = []
        buf = self.pixels
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                i = (y * self.width + x) * 4
                a = buf[i + 3]
                if a <= 1e-6:
                    row += b"\0\0\0\0" if alpha else b"\0\0\0"
                    continue
                inv = 1.0 / a
                r, g, b = (min(255, int(round(buf[i + k] * inv * 255))) for k in range(3))
                if alpha:
                    row += bytes((r, g, b, min(255, int(round(a * 255)))))
                else:
                    row += bytes((r, g, b))
            out.append(bytes(row))
        return out


# --- PNG -------------------------------------------------------------------------------------------------


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered(row, prev, bpp):
    """The row under each of the filters None, Sub, Up and Paeth; the one whose bytes, read as signed, sum
    smallest is kept (the usual heuristic: it leaves zlib the most repetition)."""
    left = bytes(bpp) + row[:-bpp]
    upleft = bytes(bpp) + prev[:-bpp]
    candidates = [
        (0, row),
        (1, bytes((a - b) & 255 for a, b in zip(row, left))),
        (2, bytes((a - b) & 255 for a, b in zip(row, prev))),
    ]
    if any(prev):
        candidates.append((4, bytes((x - _paeth(a, b, c)) & 255 for x, a, b, c in zip(row, left, prev, upleft))))

    def cost(item):
        return sum(v if v < 128 else 256 - v for v in item[1])

    kind, data = min(candidates, key=cost)
    return bytes((kind,)) + data


def write_png(path, width, height, rows, alpha=True):
    bpp = 4 if alpha else 3
    raw = bytearray()
    prev = bytes(width * bpp)
    for row in rows:
        raw += _filtered(row, prev, bpp)
        prev = row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


# --- Portraits: the parts of a face ----------------------------------------------------------------------
# Portraits are drawn on a 100-unit square: the disc is centred at (50, 50), the face looks straight out.

DISC = circle(50, 50, 48)


def outline_of(colour):
    return shade(colour, 0.55)


def eyes(cv, y, dx, kind="dot", r=4.6, iris=None, tilt=0.0):
    for side in (-1, 1):
        cx = 50 + side * dx
        if kind == "dot":
            cv.fill(ellipse(cx, y, r * 0.88, r, side * tilt), INK)
        elif kind in ("slit", "ring"):
            cv.fill(ellipse(cx, y, r, r * 1.05), INK)
            cv.fill(ellipse(cx, y, r - 0.9, r * 1.05 - 0.9), iris)
            if kind == "slit":
                cv.fill(ellipse(cx, y, r * 0.26, r * 0.8), INK)
            else:
                cv.fill(circle(cx, y, r * 0.5), INK)
        elif kind == "white":  # a white eye in a dark patch
            cv.fill(circle(cx, y, r), WHITE)
            cv.fill(circle(cx, y, r * 0.68), INK)
        cv.fill(circle(cx + r * 0.3, y - r * 0.38, max(0.9, r * 0.3)), WHITE)


def nose(cv, x, y, w, h, colour=INK):
    cv.fill(polygon([(x - w, y - h), (x + w, y - h), (x, y + h)], min(w, h) * 0.45), colour)
    cv.fill(ellipse(x - w * 0.25, y - h * 0.45, w * 0.3, h * 0.22), with_alpha(WHITE, 0.45))


def mouth(cv, y, w, colour=INK, stroke=0.7):
    cv.fill(capsule(50, y - w * 0.9, 50, y, stroke), colour)
    cv.fill(arc(50 - w, y, w, stroke, 0, 150), colour)
    cv.fill(arc(50 + w, y, w, stroke, 30, 180), colour)


def whiskers(cv, y, colour, inner=15, outer=36, stroke=0.45):
    for k in (-1, 0, 1):
        for side in (-1, 1):
            cv.fill(capsule(50 + side * inner, y + k * 2.6, 50 + side * outer, y - 3 + k * 5.0, stroke), colour)


def blush(cv, y, dx, rx=4.6):
    cv.fill(mirrored(ellipse(50 + dx, y, rx, rx * 0.6)), BLUSH)


def pointed_ears(cv, fur, inner, base_y=38, spread=20, tip=(76, 10), width=11, tips=None, tip_line=18):
    ear = mirrored(polygon([(50 + spread - width, base_y - 4), tip, (50 + spread + width, base_y)], 2.0))
    cv.outlined(ear, fur, outline_of(fur))
    tx, ty = tip
    inner_ear = mirrored(polygon([(50 + spread - width * 0.4, base_y - 3), (tx - 1, ty + 7), (50 + spread + width * 0.55, base_y - 1)], 1.0))
    cv.fill(inner_ear, inner)
    if tips:
        cv.fill(intersect(ear, half_above(tip_line)), tips)
    return ear


def round_ears(cv, fur, inner, cx=27, cy=28, r=10.0, inner_r=5.5):
    ear = mirrored(circle(cx, cy, r))
    cv.outlined(ear, fur, outline_of(fur))
    cv.fill(mirrored(circle(cx + 0.8, cy + 0.8, inner_r)), inner)


def stripes_in(cv, head, colour, shapes):
    cv.fill(intersect(union(*shapes), head), colour)


# --- Portraits: the animals ------------------------------------------------------------------------------


def dog(cv, fur, light, ear, wide=False):
    outline = outline_of(fur)
    if wide:  # a bulldog: flat, broad, jowly
        ears = mirrored(polygon([(28, 26), (16, 30), (24, 40)], 2.5))
        head = smooth_union(ellipse(50, 53, 32, 25), ellipse(50, 68, 27, 15), 8)
    else:
        ears = mirrored(polygon([(62, 28), (84, 18), (80, 40)], 2.5))
        head = smooth_union(ellipse(50, 52, 28, 26), ellipse(50, 67, 24, 15), 6)
    cv.outlined(ears, ear, outline_of(ear))
    cv.outlined(head, linear(50, 26, shade(fur, 1.12), 50, 80, fur), outline)
    if wide:
        # Jowls and an underbite instead of a blaze: a white stripe on a black face reads as a skunk.
        cv.fill(ellipse(50, 75, 10, 6), rgb("F06292"))
        cv.fill(mirrored(ellipse(41.5, 68, 11.5, 9.5)), light)
        cv.fill(mirrored(polygon([(42, 77), (46, 77), (44, 71.5)], 0.5)), WHITE)
        nose(cv, 50, 61, 8, 4.2)
        mouth(cv, 67.5, 5)
        eyes(cv, 50, 14, r=4.6)
    else:
        cv.fill(intersect(head, polygon([(47.5, 26), (52.5, 26), (56, 58), (44, 58)], 2.0)), light)
        cv.fill(ellipse(50, 68, 17, 12), light)
        nose(cv, 50, 61.5, 6.5, 4)
        mouth(cv, 68, 4.2)
        cv.fill(ellipse(50, 74.5, 3.2, 2.6), rgb("F06292"))
        eyes(cv, 49, 12.5, r=4.6)
    blush(cv, 63, 20)


def cat(cv, fur, light, iris, nose_colour, ear_inner, kind="cat", stripe=None):
    outline = outline_of(fur)
    head = smooth_union(ellipse(50, 54, 28, 24), ellipse(50, 63, 33, 15), 8)
    if kind == "lynx":
        ruff = mirrored(polygon([(50, 58), (82, 78), (74, 66), (86, 64), (72, 52)], 1.5))
        cv.outlined(ruff, light, outline)
    if kind in ("tiger", "lion"):
        round_ears(cv, fur, light if kind == "tiger" else shade(fur, 0.8), cx=28, cy=33, r=9, inner_r=5)
    else:
        pointed_ears(cv, fur, ear_inner, base_y=40, spread=19, tip=(75, 12), width=11,
                     tips=INK if kind == "lynx" else None, tip_line=22)
        if kind == "lynx":
            cv.fill(mirrored(capsule(75, 13, 77, 4, 1.1)), INK)
    cv.outlined(head, linear(50, 30, shade(fur, 1.1), 50, 78, fur), outline)
    if stripe:
        if kind == "tiger":
            shapes = [polygon([(47, 30), (53, 30), (50, 44)], 0.5),
                      mirrored(polygon([(38, 32), (42, 31), (43, 40)], 0.4)),
                      mirrored(polygon([(15, 52), (32, 56), (16, 58)], 0.5)),
                      mirrored(polygon([(17, 62), (30, 63), (19, 67)], 0.5)),
                      mirrored(polygon([(28, 38), (36, 44), (26, 44)], 0.5))]
        else:
            shapes = [capsule(50, 31, 50, 40, 1.2), mirrored(capsule(43, 32, 44.5, 40, 1.1)),
                      mirrored(capsule(16, 54, 28, 57, 1.1)), mirrored(capsule(18, 62, 28, 62.5, 1.1))]
            if kind == "lynx":
                shapes = [circle(x, y, 1.0) for x, y in ((44, 34), (56, 34), (50, 38), (30, 44), (70, 44), (26, 54), (74, 54))]
        stripes_in(cv, head, stripe, shapes)
    if kind == "tiger":
        cv.fill(mirrored(ellipse(41, 40, 4, 2.6)), light)
        cv.fill(intersect(head, ellipse(50, 66, 20, 11)), light)
    cv.fill(mirrored(ellipse(45.5, 63.5, 6.2, 5)), light)
    cv.fill(ellipse(50, 68, 4, 3), light)
    eyes(cv, 50, 12, kind="slit" if kind != "lion" else "dot", r=5.6 if kind != "lion" else 4.6, iris=iris)
    nose(cv, 50, 59.5, 3.6, 2.4, nose_colour)
    mouth(cv, 63.5, 3.2)
    whiskers(cv, 63, with_alpha(shade(light, 0.6) if kind != "cat" else outline, 0.8))
    blush(cv, 61, 19, 4)


def lion(cv, fur, light, mane):
    petals = union(*[circle(50 + 34 * math.cos(math.radians(a)), 54 + 33 * math.sin(math.radians(a)), 11)
                     for a in range(0, 360, 30)])
    mane_shape = union(circle(50, 54, 36), petals)
    cv.outlined(mane_shape, radial(50, 54, 46, shade(mane, 1.15), mane), outline_of(mane))
    cat(cv, fur, light, None, rgb("8D5524"), None, kind="lion")


def fox(cv, fur, light, tips):
    outline = outline_of(fur)
    pointed_ears(cv, fur, light, base_y=40, spread=21, tip=(80, 8), width=11, tips=tips, tip_line=18)
    head = smooth_union(ellipse(50, 49, 29, 22), polygon([(24, 52), (76, 52), (50, 80)], 4), 10)
    cv.outlined(head, linear(50, 28, shade(fur, 1.1), 50, 80, fur), outline)
    cv.fill(intersect(head, mirrored(polygon([(50, 60), (21, 49), (27, 66), (50, 84)], 1.0))), light)
    cv.fill(mirrored(ellipse(40, 40, 3.4, 2.2, -20)), with_alpha(light, 0.9))
    eyes(cv, 51, 11.5, r=4.4, tilt=8)
    nose(cv, 50, 73, 4.4, 2.8)
    blush(cv, 62, 19, 3.8)


def wolf(cv, fur, light, iris):
    outline = outline_of(fur)
    pointed_ears(cv, fur, shade(fur, 0.7), base_y=38, spread=20, tip=(76, 9), width=11)
    head = smooth_union(ellipse(50, 50, 30, 23), ellipse(50, 68, 16, 14), 10)
    cv.outlined(head, linear(50, 26, shade(fur, 0.85), 50, 64, fur), outline)
    cv.fill(intersect(head, mirrored(polygon([(50, 52), (18, 52), (30, 72), (50, 86)], 2.0))), light)
    cv.fill(mirrored(ellipse(40, 41, 4, 2.4, -15)), light)
    cv.fill(intersect(head, polygon([(46, 28), (54, 28), (50, 46)], 1.0)), shade(fur, 0.75))
    eyes(cv, 50, 12, kind="ring", r=4.8, iris=iris)
    nose(cv, 50, 68, 5.2, 3.2)
    mouth(cv, 74, 3.4)
    blush(cv, 64, 20, 3.6)


def bear(cv, fur, light, inner):
    outline = outline_of(fur)
    round_ears(cv, fur, inner)
    head = smooth_union(ellipse(50, 55, 30, 27), ellipse(50, 66, 27, 16), 6)
    cv.outlined(head, linear(50, 28, shade(fur, 1.12), 50, 82, fur), outline)
    cv.fill(ellipse(50, 67, 14, 10.5), light)
    nose(cv, 50, 62, 6, 3.6)
    mouth(cv, 68.5, 3.6)
    eyes(cv, 50, 13, r=4.4)
    blush(cv, 63, 20)


def panda(cv):
    fur = rgb("F7F7F5")
    round_ears(cv, INK, shade(INK, 1.4), cx=26, cy=29, r=10.5, inner_r=5)
    head = smooth_union(ellipse(50, 55, 31, 27), ellipse(50, 66, 27, 15), 6)
    cv.outlined(head, linear(50, 28, WHITE, 50, 82, rgb("E8E8E6")), rgb("5A5A60"))
    cv.fill(mirrored(ellipse(36, 52, 7.5, 9.5, 35)), INK)
    eyes(cv, 51, 13.5, kind="white", r=3.8)
    cv.fill(ellipse(50, 67, 12, 8.5), WHITE)
    nose(cv, 50, 62.5, 5.4, 3.2)
    mouth(cv, 68.5, 3.4)
    blush(cv, 64, 21)


def red_panda(cv):
    fur, white, dark = rgb("C8552A"), rgb("FBF3E8"), rgb("5D2A17")
    ears = mirrored(polygon([(60, 34), (76, 14), (84, 38)], 4.5))
    cv.outlined(ears, white, outline_of(fur))
    cv.fill(mirrored(polygon([(64, 34), (76, 20), (80, 36)], 2.5)), dark)
    head = smooth_union(ellipse(50, 54, 30, 24), ellipse(50, 64, 30, 15), 8)
    cv.outlined(head, linear(50, 30, shade(fur, 1.1), 50, 80, fur), outline_of(fur))
    cv.fill(intersect(head, mirrored(capsule(36, 54, 30, 72, 3.2))), dark)
    cv.fill(mirrored(ellipse(38, 40, 5, 3.4)), white)
    cv.fill(intersect(head, smooth_union(ellipse(50, 67, 15, 10), mirrored(ellipse(25, 62, 7, 6)), 4)), white)
    eyes(cv, 51, 12.5, r=4.4)
    nose(cv, 50, 62, 4.4, 2.8)
    mouth(cv, 67, 3.2)
    blush(cv, 64, 20, 3.6)


def koala(cv):
    fur, fluff = rgb("9AA0A8"), rgb("F2F2F2")
    ears = mirrored(circle(24, 36, 15))
    cv.outlined(ears, fur, outline_of(fur))
    cv.fill(mirrored(circle(25, 37, 9.5)), fluff)
    head = ellipse(50, 56, 27, 25)
    cv.outlined(head, linear(50, 30, shade(fur, 1.1), 50, 80, fur), outline_of(fur))
    cv.fill(ellipse(50, 74, 12, 6), shade(fur, 1.35))
    cv.fill(ellipse(50, 62, 7.2, 10), rgb("3A3A44"))
    cv.fill(ellipse(47.5, 57, 2.4, 3.2), with_alpha(WHITE, 0.35))
    eyes(cv, 52, 14, r=3.6)
    blush(cv, 65, 18, 3.8)


def rabbit(cv, fur, light, inner, tips=None):
    outline = outline_of(fur) if fur[0] < 0.9 else rgb("9AA5B1")
    ears = union(rotated(ellipse(39, 22, 7, 21), -10, 39, 40), rotated(ellipse(61, 22, 7, 21), 10, 61, 40))
    cv.outlined(ears, fur, outline)
    cv.fill(union(rotated(ellipse(39, 23, 3.6, 16), -10, 39, 40), rotated(ellipse(61, 23, 3.6, 16), 10, 61, 40)), inner)
    if tips:
        cv.fill(intersect(ears, half_above(9)), tips)
    head = smooth_union(ellipse(50, 60, 25, 23), ellipse(50, 67, 29, 14), 8)
    cv.outlined(head, linear(50, 38, shade(fur, 1.08), 50, 84, fur), outline)
    cv.fill(mirrored(ellipse(46, 68, 6, 4.6)), light)
    cv.fill(mirrored(box(48.3, 74.5, 2.1, 2.8, 0.6)), WHITE)
    cv.fill(ring(mirrored(box(48.3, 74.5, 2.1, 2.8, 0.6)), 0.5), outline)
    cv.fill(capsule(50, 72.2, 50, 76.8, 0.25), outline)
    eyes(cv, 57, 11.5, r=4.6)
    nose(cv, 50, 64.5, 3.2, 2.2, rgb("F06292"))
    mouth(cv, 69, 2.8)
    whiskers(cv, 68, with_alpha(outline, 0.7), inner=13, outer=33)
    blush(cv, 67, 17, 3.8)


def badger(cv):
    grey, white = rgb("8C8F96"), rgb("F3F3F1")
    ears = mirrored(circle(24, 42, 7))
    cv.outlined(ears, grey, outline_of(grey))
    cv.fill(mirrored(circle(24.5, 42.5, 3.6)), white)
    head = smooth_union(ellipse(50, 54, 28, 24), polygon([(28, 60), (72, 60), (50, 82)], 5), 10)
    cv.outlined(head, white, rgb("55585E"))
    cv.fill(intersect(head, mirrored(polygon([(45, 76), (43, 26), (30, 28), (34, 74)], 2.5))), INK)
    cv.fill(intersect(head, mirrored(polygon([(22, 46), (30, 48), (32, 72), (22, 66)], 3.0))), grey)
    eyes(cv, 52, 10.5, kind="white", r=3.5)
    nose(cv, 50, 74.5, 4.4, 2.8)
    blush(cv, 66, 16, 3.2)


def otter(cv):
    fur, light = rgb("7B5231"), rgb("E3CBA8")
    ears = mirrored(circle(24, 44, 5.5))
    cv.outlined(ears, fur, outline_of(fur))
    head = smooth_union(ellipse(50, 55, 29, 23), ellipse(50, 68, 24, 13), 8)
    cv.outlined(head, linear(50, 32, shade(fur, 1.1), 50, 80, fur), outline_of(fur))
    cv.fill(intersect(head, ellipse(50, 70, 27, 14)), light)
    cv.fill(mirrored(ellipse(44.5, 65, 7.5, 5.5)), shade(light, 1.3))
    nose(cv, 50, 60.5, 6, 3.6)
    mouth(cv, 66.5, 3)
    whiskers(cv, 65, with_alpha(shade(fur, 0.6), 0.8), inner=12, outer=34)
    eyes(cv, 50, 12.5, r=4.2)
    blush(cv, 58, 21, 3.6)


def seal(cv):
    fur, light = rgb("9BA6AF"), rgb("D4DBE0")
    head = smooth_union(ellipse(50, 54, 29, 27), ellipse(50, 68, 26, 13), 6)
    cv.outlined(head, linear(50, 28, shade(fur, 1.15), 50, 82, fur), outline_of(fur))
    for x, y, r in ((38, 34, 1.6), (45, 30, 1.1), (62, 33, 1.4), (66, 40, 1.0), (30, 44, 1.1)):
        cv.fill(circle(x, y, r), shade(fur, 0.78))
    cv.fill(mirrored(ellipse(45, 66, 7, 5.5)), light)
    for x, y in ((42, 64), (44, 67.5), (40, 67)):
        cv.fill(mirrored(circle(x, y, 0.6)), shade(fur, 0.6))
    eyes(cv, 50, 13, r=6.4)
    nose(cv, 50, 61, 3.6, 2.2)
    mouth(cv, 66, 2.6)
    whiskers(cv, 66, with_alpha(WHITE, 0.85), inner=13, outer=35)
    blush(cv, 61, 22, 3.6)


def walrus(cv):
    fur, light = rgb("A27657"), rgb("D9B796")
    head = smooth_union(ellipse(50, 50, 30, 25), ellipse(50, 64, 25, 14), 6)
    cv.outlined(head, linear(50, 25, shade(fur, 1.12), 50, 76, fur), outline_of(fur))
    tusks = mirrored(polygon([(39, 68), (45, 68), (42.5, 92)], 1.2))
    cv.outlined(tusks, rgb("FFFDF5"), rgb("8D7B68"), 0.9)
    cv.outlined(mirrored(ellipse(42.5, 63, 10, 8.5)), light, shade(light, 0.7), 0.8)
    for x, y in ((38, 61), (42, 59), (46, 62), (39, 66), (44, 66)):
        cv.fill(mirrored(circle(x, y, 0.7)), shade(fur, 0.55))
    nose(cv, 50, 56, 4, 2.4, rgb("4E342E"))
    eyes(cv, 42, 14, r=3.4)
    blush(cv, 50, 22, 3.4)


def moose(cv):
    fur, antler = rgb("6D4C35"), rgb("D9BF8C")
    palm = mirrored(union(ellipse(24, 22, 15, 7.5, -18), *[circle(x, y, 3.2) for x, y in ((12, 17), (17, 11), (24, 10), (31, 12))],
                          capsule(30, 26, 40, 34, 2.6)))
    cv.outlined(palm, antler, outline_of(antler))
    cv.outlined(mirrored(ellipse(29, 42, 8, 3.6, -25)), fur, outline_of(fur))
    head = smooth_union(ellipse(50, 45, 19, 19), ellipse(50, 67, 17, 16), 12)
    cv.outlined(head, linear(50, 28, shade(fur, 1.15), 50, 80, fur), outline_of(fur))
    cv.fill(ellipse(50, 70, 15, 11.5), shade(fur, 0.78))
    cv.fill(mirrored(ellipse(44.5, 71, 2.6, 3.6, 15)), INK)
    cv.fill(arc(50, 71, 7, 0.6, 40, 140), INK)
    eyes(cv, 46, 10.5, r=4.0)
    blush(cv, 56, 16, 3.2)


def stag(cv):
    fur, light, antler = rgb("B5713C"), rgb("F1E3CC"), rgb("E8D5AE")
    beam = [(42, 32), (34, 20), (30, 6)]
    tines = [[(35, 21), (25, 17)], [(32, 12), (23, 7)], [(38, 26), (40, 16)]]
    antlers = mirrored(union(polyline(beam, 2.0), *[polyline(t, 1.7) for t in tines]))
    cv.outlined(antlers, antler, outline_of(antler), 1.1)
    ears = mirrored(ellipse(24, 42, 11, 5, -25))
    cv.outlined(ears, fur, outline_of(fur))
    cv.fill(mirrored(ellipse(25, 42.5, 6.5, 2.6, -25)), light)
    head = smooth_union(ellipse(50, 50, 21, 21), ellipse(50, 70, 13, 11), 12)
    cv.outlined(head, linear(50, 30, shade(fur, 1.12), 50, 80, fur), outline_of(fur))
    cv.fill(intersect(head, ellipse(50, 74, 13, 9)), light)
    nose(cv, 50, 71, 5, 3.2)
    eyes(cv, 50, 10.5, r=4.2)
    blush(cv, 60, 16, 3.2)


def bison(cv):
    fur, shag, horn = rgb("5D4037"), rgb("3E2723"), rgb("E0D6CC")
    horns = mirrored(polyline([(30, 40), (20, 36), (15, 26), (18, 18)], 2.4))
    cv.outlined(horns, horn, rgb("6D6259"), 1.0)
    head = smooth_union(ellipse(50, 54, 25, 25), polygon([(34, 70), (66, 70), (50, 92)], 4), 8)
    cv.outlined(head, fur, outline_of(fur))
    cv.fill(intersect(head, half_below(76)), shag)
    top = union(*[circle(50 + dx, 33 + abs(dx) * 0.18, 7.5) for dx in (-18, -9, 0, 9, 18)])
    cv.fill(intersect(top, DISC), linear(50, 24, shade(shag, 1.35), 50, 42, shag))
    cv.fill(ellipse(50, 66, 13, 9), shade(fur, 1.35))
    cv.fill(mirrored(ellipse(45.5, 66, 2.4, 2.0)), INK)
    eyes(cv, 52, 12.5, r=4.0)
    blush(cv, 61, 19, 3.2)


def owl(cv, fur, disc, iris, beak, tufts=True):
    if tufts:
        cv.outlined(mirrored(polygon([(60, 30), (80, 10), (78, 34)], 2)), fur, outline_of(fur))
    head = ellipse(50, 56, 32, 30)
    cv.outlined(head, linear(50, 26, shade(fur, 1.12), 50, 86, fur), outline_of(fur))
    cv.fill(intersect(head, union(*[arc(50 + dx, 78 + dy, 3, 0.7, 20, 160) for dx, dy in ((-8, 0), (8, 0), (0, 5), (-15, 6), (15, 6))])),
            shade(fur, 1.35))
    cv.fill(mirrored(circle(38.5, 51, 13)), disc)
    eyes(cv, 51, 11.5, kind="ring", r=8, iris=iris)
    cv.fill(polygon([(46, 59), (54, 59), (50, 69)], 1.2), beak)
    cv.fill(mirrored(capsule(30, 36, 44, 40, 1.4)), shade(fur, 0.7))


def barn_owl(cv):
    fur, face = rgb("D9A95B"), rgb("FFF7EA")
    head = ellipse(50, 54, 33, 31)
    cv.outlined(head, linear(50, 24, shade(fur, 0.85), 50, 80, fur), outline_of(fur))
    for x, y in ((40, 30), (60, 30), (50, 27), (32, 38), (68, 38)):
        cv.fill(circle(x, y, 0.9), WHITE)
    disc = smooth_union(mirrored(circle(39, 50, 14)), heart(50, 82, 42), 2)
    cv.outlined(intersect(disc, head), face, rgb("C6884A"), 1.0)
    eyes(cv, 52, 11.5, r=5.2)
    cv.fill(polygon([(47.5, 58), (52.5, 58), (50, 70)], 1.0), rgb("D7B899"))
    blush(cv, 62, 19, 3.6)


def hawk(cv, fur, light, cap, eye_ring, moustache=False):
    head = ellipse(50, 55, 32, 31)
    cv.outlined(head, fur, outline_of(fur))
    cv.fill(intersect(head, ellipse(50, 72, 26, 18)), light)
    if moustache:
        cv.fill(intersect(head, mirrored(polygon([(40, 46), (28, 48), (31, 72), (38, 68)], 2.0))), cap)
        cv.fill(intersect(head, ellipse(50, 31, 36, 16)), cap)
    else:
        cv.fill(intersect(head, mirrored(capsule(33, 42.5, 44, 43.5, 1.6))), cap)
    for side in (-1, 1):
        cv.fill(circle(50 + side * 12.5, 51, 6.6), eye_ring)
    eyes(cv, 51, 12.5, r=4.8)
    # Seen from the front a hooked beak is a short wedge under a yellow band, darkening to its tip.
    beak = smooth_union(ellipse(50, 60, 7.5, 5), polygon([(45, 60), (55, 60), (50, 72)], 0.8), 3)
    cv.outlined(beak, linear(50, 56, rgb("90A4AE"), 50, 72, rgb("37474F")), rgb("263238"), 0.8)
    cv.fill(intersect(beak, half_below(67)), rgb("263238"))
    cv.fill(box(50, 56.5, 8, 2.6, 2.0), rgb("FBC02D"))
    cv.fill(mirrored(circle(47.6, 56.6, 0.7)), rgb("5D4037"))


def raven(cv):
    fur = rgb("2B2D42")
    head = ellipse(50, 55, 32, 31)
    cv.outlined(head, radial(40, 36, 50, rgb("4A4F73"), fur), rgb("111218"))
    cv.fill(ellipse(38, 34, 12, 5, -25), with_alpha(rgb("7986CB"), 0.35))
    for side in (-1, 1):
        cv.fill(circle(50 + side * 13, 49, 6.2), rgb("5C5F70"))
    eyes(cv, 49, 13, r=4.8)
    beak = union(polygon([(41, 56), (59, 56), (51, 82)], 2.2))
    cv.outlined(beak, linear(50, 56, rgb("6A6E82"), 50, 82, rgb("3A3D4F")), rgb("111218"), 0.9)
    cv.fill(capsule(50, 58, 51, 78, 0.5), with_alpha(WHITE, 0.25))


def heron(cv):
    fur, grey = rgb("EDF1F4"), rgb("90A4AE")
    head = ellipse(50, 54, 30, 30)
    cv.outlined(head, linear(50, 26, WHITE, 50, 84, rgb("D5DEE4")), rgb("6B7B85"))
    cv.fill(intersect(head, half_below(74)), grey)
    plume = union(polygon([(32, 40), (54, 36), (92, 28), (86, 34), (54, 44), (32, 46)], 1.2))
    cv.fill(plume, INK)
    eyes(cv, 50, 13, kind="ring", r=4.6, iris=rgb("FDD835"))
    beak = polygon([(45, 57), (55, 57), (50.5, 95)], 1.4)
    cv.outlined(beak, linear(50, 57, rgb("FFD54F"), 50, 95, rgb("F2A900")), rgb("8D6E00"), 0.8)


def crane(cv):
    head = ellipse(50, 54, 29, 30)
    cv.outlined(head, WHITE, rgb("78909C"))
    cv.fill(intersect(head, smooth_union(ellipse(50, 76, 30, 16), mirrored(ellipse(28, 58, 7, 10)), 6)), rgb("263238"))
    cv.fill(ellipse(50, 29, 11, 6.5), rgb("E53935"))
    eyes(cv, 48, 13, r=4.2)
    beak = polygon([(45, 55), (55, 55), (50.5, 90)], 1.3)
    cv.outlined(beak, linear(50, 55, rgb("C5C9A4"), 50, 90, rgb("8F9670")), rgb("4E5236"), 0.8)
    blush(cv, 60, 20, 3.2)


def puffin(cv):
    head = ellipse(50, 54, 31, 30)
    cv.outlined(head, rgb("2B2B30"), rgb("111114"))
    cv.fill(intersect(head, mirrored(ellipse(36, 57, 14, 16))), rgb("F5F5F0"))
    for side in (-1, 1):
        cv.fill(circle(50 + side * 13, 50, 5.2), rgb("E53935"))
    eyes(cv, 50, 13, r=3.8)
    cv.fill(mirrored(polygon([(60, 45), (66, 44), (62, 47)], 0.3)), rgb("546E7A"))
    beak = polygon([(42, 55), (58, 55), (50, 84)], 2.4)
    cv.outlined(beak, rgb("F4511E"), rgb("8C2D12"), 0.9)
    cv.fill(intersect(beak, half_above(62)), rgb("78909C"))
    cv.fill(intersect(beak, capsule(40, 68, 60, 68, 1.2)), rgb("FBC02D"))
    cv.fill(intersect(beak, capsule(40, 74, 60, 74, 1.0)), rgb("FBC02D"))
    cv.fill(mirrored(circle(59.5, 58, 2.2)), rgb("FBC02D"))


def robin(cv):
    brown, breast = rgb("8A7560"), rgb("EF6C2B")
    head = ellipse(50, 54, 32, 31)
    cv.outlined(head, linear(50, 24, shade(brown, 1.1), 50, 60, brown), outline_of(brown))
    cv.fill(intersect(head, circle(50, 80, 31)), linear(50, 52, shade(breast, 1.1), 50, 90, breast))
    cv.fill(intersect(head, half_below(84)), with_alpha(WHITE, 0.6))
    for side in (-1, 1):
        cv.fill(circle(50 + side * 12.5, 48, 6), rgb("F5EEE6"))
    eyes(cv, 48, 12.5, r=4.6)
    cv.outlined(polygon([(45.5, 55), (54.5, 55), (50, 64)], 1.0), rgb("4E342E"), rgb("2B1D18"), 0.6)
    blush(cv, 62, 21, 3.6)


def penguin(cv, body):
    head = ellipse(50, 54, 31, 31)
    cv.outlined(head, linear(50, 24, shade(body, 1.2), 50, 80, body), shade(body, 0.45))
    mask = smooth_union(mirrored(circle(38, 54, 12.5)), heart(50, 86, 40), 3)
    cv.fill(intersect(mask, head), rgb("FAFAFA"))
    eyes(cv, 52, 11.5, r=4.6)
    cv.outlined(polygon([(44, 59), (56, 59), (50, 69)], 1.6), rgb("FF9800"), rgb("B26A00"), 0.8)
    blush(cv, 64, 19, 4.2)


def gecko(cv):
    # A leopard gecko: a broad flat head with the eyes on its sides, yellow with brown spots, a wide grin.
    skin, spots, iris = rgb("F7C948"), rgb("6D4C2F"), rgb("B0BEC5")
    outline = rgb("8A6212")
    head = smooth_union(ellipse(50, 56, 33, 24), ellipse(50, 70, 26, 14), 10)
    cv.outlined(head, linear(50, 32, shade(skin, 1.12), 50, 84, rgb("F2B33D")), outline)
    for x, y, r in ((50, 40, 2.4), (42, 36, 1.6), (58, 36, 1.8), (44, 46, 1.5), (56, 47, 1.4), (50, 52, 1.3),
                    (22, 56, 1.8), (78, 57, 1.8), (26, 68, 1.4), (74, 69, 1.5), (36, 40, 1.2), (64, 41, 1.2)):
        cv.fill(circle(x, y, r), spots)
    cv.fill(mirrored(ellipse(31, 52, 9.6, 8.6)), outline)
    eyes(cv, 52, 19, kind="slit", r=8.2, iris=iris)
    cv.fill(arc(50, 52, 22, 1.0, 45, 135), outline)
    cv.fill(mirrored(circle(46.5, 62, 1.0)), outline)
    blush(cv, 70, 20, 4.0)


# Each portrait: the disc's colour and the animal. Avatars first, then the league's opponents.
PORTRAITS = {
    "avatarPitbullGrey": ("5C9BD5", lambda cv: dog(cv, rgb("8E96A0"), rgb("EEF0F3"), rgb("6E7680"))),
    "avatarCatCream": ("E57373", lambda cv: cat(cv, rgb("F3D9A8"), rgb("FFF8EC"), rgb("7CB342"), rgb("F48FB1"), rgb("F8BBD0"))),
    "avatarBulldogBlack": ("FFB74D", lambda cv: dog(cv, rgb("3A3A42"), rgb("E4E4EA"), rgb("2A2A30"), wide=True)),
    "avatarTabbyBrown": ("4DB6AC", lambda cv: cat(cv, rgb("BC8650"), rgb("F3E2CB"), rgb("F9B825"), rgb("E57373"), rgb("F3C6B0"), stripe=rgb("6D4322"))),
    "avatarFoxRed": ("26A69A", lambda cv: fox(cv, rgb("EE7630"), rgb("FFF6EC"), rgb("3E2723"))),
    "avatarOwlBrown": ("7986CB", lambda cv: owl(cv, rgb("8D5A2B"), rgb("E2C59A"), rgb("FFB300"), rgb("5D4037"))),
    "avatarPandaBlack": ("81C784", panda),
    "avatarRabbitWhite": ("BA68C8", lambda cv: rabbit(cv, rgb("F6F6F6"), WHITE, rgb("F8BBD0"))),
    "avatarLionGold": ("4FC3F7", lambda cv: lion(cv, rgb("E9B24A"), rgb("FBEBC6"), rgb("B8612A"))),
    "avatarBearBrown": ("AED581", lambda cv: bear(cv, rgb("8D5A34"), rgb("DDBB90"), rgb("C49066"))),
    "avatarPenguinBlue": ("FFD54F", lambda cv: penguin(cv, rgb("35598F"))),
    "avatarTigerOrange": ("9575CD", lambda cv: cat(cv, rgb("F28A26"), rgb("FFF8EE"), rgb("FFCA28"), rgb("E57373"), None, kind="tiger", stripe=rgb("2B2320"))),
    "leagueBotAvatar01": ("5C6BC0", lambda cv: fox(cv, rgb("C4561E"), rgb("F6E7D6"), rgb("2B1B16"))),
    "leagueBotAvatar02": ("546E7A", barn_owl),
    "leagueBotAvatar03": ("F06292", lambda cv: bear(cv, rgb("3E3430"), rgb("CDA77A"), rgb("6B5A52"))),
    "leagueBotAvatar04": ("80DEEA", otter),
    "leagueBotAvatar05": ("9CCC65", lambda cv: hawk(cv, rgb("8B5E3C"), rgb("F5E6CF"), rgb("5D3B22"), rgb("FFE082"))),
    "leagueBotAvatar06": ("3F51B5", lambda cv: wolf(cv, rgb("8E96A0"), rgb("EDF0F3"), rgb("FFB300"))),
    "leagueBotAvatar07": ("A1887F", lambda cv: cat(cv, rgb("CDB08A"), rgb("F5EBDD"), rgb("C0CA33"), rgb("A1665E"), rgb("E9D3B5"), kind="lynx", stripe=rgb("6D4C41"))),
    "leagueBotAvatar08": ("FF8A65", badger),
    "leagueBotAvatar09": ("26C6DA", heron),
    "leagueBotAvatar10": ("8BC34A", moose),
    "leagueBotAvatar11": ("FFCA28", raven),
    "leagueBotAvatar12": ("1E88E5", seal),
    "leagueBotAvatar13": ("66BB6A", stag),
    "leagueBotAvatar14": ("EC407A", lambda cv: cat(cv, rgb("F6F3EC"), WHITE, rgb("64B5F6"), rgb("F48FB1"), None, kind="tiger", stripe=rgb("33333B"))),
    "leagueBotAvatar15": ("FFB300", koala),
    "leagueBotAvatar16": ("00897B", red_panda),
    "leagueBotAvatar17": ("F4A261", lambda cv: hawk(cv, rgb("B0BEC5"), rgb("FAFAFA"), rgb("37474F"), rgb("FDD835"), moustache=True)),
    "leagueBotAvatar18": ("90CAF9", bison),
    "leagueBotAvatar19": ("7E57C2", crane),
    "leagueBotAvatar20": ("D4E157", lambda cv: rabbit(cv, rgb("B08A5E"), rgb("EBDDC7"), rgb("E8C3A8"), tips=rgb("2B2320"))),
    "leagueBotAvatar21": ("4DD0E1", puffin),
    "leagueBotAvatar22": ("CE93D8", gecko),
    "leagueBotAvatar23": ("F48FB1", walrus),
    "leagueBotAvatar24": ("9FA8DA", robin),
}


def portrait(name):
    disc_colour, animal = PORTRAITS[name]
    base = rgb(disc_colour)
    cv = Canvas(192, 192)
    cv.fill(DISC, radial(50, 28, 66, shade(base, 1.3), shade(base, 0.9)))
    cv.clip = circle(50, 50, 47.2)
    animal(cv)
    cv.clip = None
    cv.fill(ring(circle(50, 50, 47), 1.6), with_alpha(shade(base, 1.45), 0.9))
    return cv


# --- Card backs ------------------------------------------------------------------------------------------
# The very design the table draws for its backs, pixel for pixel, so a back chosen from its picture looks
# like the one dealt.

CARD_BACKS = {
    "cardBackDefault": ("1A3A7A", "FFC107"),
    "cardBackCrimson": ("8E1B1B", "FFD54F"),
    "cardBackEmerald": ("1B5E20", "C5E1A5"),
    "cardBackMidnight": ("263238", "4DD0E1"),
    "cardBackRoyal": ("4A148C", "FFC107"),
}
CARD_W, CARD_H = 300, 420


def _rounded_distance(px, py, hx, hy, radius):
    qx, qy = abs(px) - (hx - radius), abs(py) - (hy - radius)
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius


def _coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def card_back(name):
    ground, pattern = (rgb(c) for c in CARD_BACKS[name])
    radius, border, frame_inset, frame_width, step, line = 24.0, 12.0, 26.0, 5.0, 30.0, 3.0
    lattice = mix(ground, pattern, 0.45)
    cv = Canvas(CARD_W, CARD_H, CARD_W)
    hx, hy = CARD_W / 2.0, CARD_H / 2.0
    buf = cv.pixels
    for y in range(CARD_H):
        for x in range(CARD_W):
            px, py = x + 0.5 - hx, y + 0.5 - hy
            outside = _rounded_distance(px, py, hx, hy, radius)
            in_pattern = _coverage(_rounded_distance(px, py, hx - border, hy - border, radius - border))
            u = math.fmod(abs(px + py * 0.72), step)
            v = math.fmod(abs(px - py * 0.72), step)
            on_line = min(u, step - u) < line / 2 or min(v, step - v) < line / 2
            inner = lattice if on_line else ground
            if abs(_rounded_distance(px, py, hx - frame_inset, hy - frame_inset, radius - frame_inset / 2)) < frame_width / 2:
                inner = pattern
            oval = math.hypot(px / 62, py / 86)
            if oval < 1.0:
                inner = ground
            if abs(oval - 1.0) < 0.05 or abs(oval - 0.82) < 0.03:
                inner = pattern
            c = mix(WHITE, inner, in_pattern)
            a = _coverage(outside)
            i = (y * CARD_W + x) * 4
            buf[i], buf[i + 1], buf[i + 2], buf[i + 3] = c[0] * a, c[1] * a, c[2] * a, a
    return cv


# --- Table tops ------------------------------------------------------------------------------------------
# The felt fills the whole table canvas (9:16); a quarter of the reference size, stretched, loses nothing
# on a gradient this smooth. The fall from centre to rim is the one the table draws today: even out to
# the ellipse that touches the edges, the rim colour beyond it.

TABLES = {
    "tableClassic": ("237A4B", "0F3D25"),
    "tableMidnight": ("24417A", "0C1833"),
    "tableBurgundy": ("8A2536", "3D0D17"),
    "tableSlate": ("56636F", "222A31"),
}
TABLE_W, TABLE_H = 270, 480


def table_top(name):
    return _felt(*TABLES[name])


def _felt(centre_colour, rim_colour):
    centre, rim = rgb(centre_colour), rgb(rim_colour)
    cv = Canvas(TABLE_W, TABLE_H, TABLE_W)
    buf = cv.pixels
    hx, hy = TABLE_W / 2.0, TABLE_H / 2.0
    for y in range(TABLE_H):
        for x in range(TABLE_W):
            t = min(1.0, math.hypot((x + 0.5 - hx) / hx, (y + 0.5 - hy) / hy))
            c = mix(centre, rim, t)
            i = (y * TABLE_W + x) * 4
            buf[i], buf[i + 1], buf[i + 2], buf[i + 3] = c[0], c[1], c[2], 1.0
    return cv


# --- League tiers ----------------------------------------------------------------------------------------
# A shield in the tier's metal, lit from the top left, with the tier's own emblem; drawn on a 100-unit
# square at any size.

TIERS = {
    "leagueTierBronze": ("F0B07A", "C07430", "6E3E18", "spade"),
    "leagueTierSilver": ("F7F9FB", "AEB7C2", "5E6772", "star"),
    "leagueTierGold": ("FFEB8A", "F2B705", "8A5E00", "crown"),
    "leagueTierPlatinum": ("EAFBFB", "8FCFD6", "33676E", "chevrons"),
    "leagueTierDiamond": ("C9F1FF", "29B6F6", "0B4F7C", "gem"),
    "leagueTierChampion": ("E7B3F5", "8E24AA", "3E0A52", "trophy"),
}

SHIELD = grow(intersect(intersect(circle(26, 30, 61), circle(74, 30, 61)), half_below(16)), 3.0)


def emblem(kind):
    """The emblem's shape, centred on the shield's face."""
    if kind == "spade":
        lobes = heart(50, 28, 34, up=True)
        stem = polygon([(50, 52), (58, 68), (42, 68)], 1.0)
        return union(lobes, stem)
    if kind == "star":
        return star(50, 46, 22, 9.5, radius=1.5)
    if kind == "crown":
        base = box(50, 58, 18, 5, 1.5)
        body = polygon([(32, 55), (30, 32), (40, 44), (50, 27), (60, 44), (70, 32), (68, 55)], 1.5)
        jewels = union(circle(30, 31, 3.2), circle(50, 26, 3.4), circle(70, 31, 3.2))
        return union(base, body, jewels)
    if kind == "chevrons":
        return union(*[polyline([(32, y + 10), (50, y), (68, y + 10)], 3.6) for y in (30, 42, 54)])
    if kind == "gem":
        return polygon([(36, 34), (64, 34), (74, 45), (50, 70), (26, 45)], 1.2)
    if kind == "trophy":
        cup = union(intersect(circle(50, 30, 19), half_below(30)), box(50, 30, 19, 2.5, 1))
        handles = union(arc(31, 37, 6.5, 1.8, 90, 270), arc(69, 37, 6.5, 1.8, 270, 90))
        stem = union(box(50, 54, 3, 6), box(50, 62, 11, 3, 1.2), box(50, 66, 14, 2.5, 1.2))
        return union(cup, handles, stem)
    raise ValueError(kind)


def gem_facets():
    return union(polyline([(26, 45), (74, 45)], 0.7), polyline([(36, 34), (42, 45), (50, 70)], 0.7),
                 polyline([(64, 34), (58, 45), (50, 70)], 0.7), polyline([(50, 34), (42, 45)], 0.7),
                 polyline([(50, 34), (58, 45)], 0.7))


def padlock():
    shackle = intersect(arc(50, 55, 10, 2.6, 180, 360), half_above(56))
    legs = union(box(40, 60, 2.6, 5), box(60, 60, 2.6, 5))
    body = box(50, 70, 16, 12, 3.5)
    return union(shackle, legs), body


def tier(name, size, locked=False):
    light, mid, dark, kind = TIERS[name]
    light, mid, dark = rgb(light), rgb(mid), rgb(dark)
    cv = Canvas(size, size)
    cv.fill(grow(SHIELD, 2.2), dark)
    cv.fill(SHIELD, linear(30, 14, light, 70, 90, mid))
    face = grow(SHIELD, -6.5)
    cv.fill(ring(face, 1.6), with_alpha(dark, 0.55))
    cv.fill(face, linear(30, 20, shade(mid, 1.08), 70, 88, shade(mid, 0.82)))
    cv.fill(intersect(face, polygon([(0, 0), (100, 0), (100, 26), (0, 54)])), with_alpha(WHITE, 0.18))
    mark = emblem(kind)
    emblem_ink = rgb("FFE082") if kind == "trophy" else (rgb("FFFFFF") if kind == "gem" else dark)
    cv.fill(grow(mark, 2.2), dark if kind in ("trophy", "gem") else with_alpha(light, 0.9))
    cv.fill(mark, emblem_ink)
    if kind == "gem":
        cv.fill(mark, linear(36, 34, rgb("FFFFFF"), 60, 70, rgb("B3E5FC")))
        cv.fill(intersect(gem_facets(), mark), with_alpha(dark, 0.55))
    if locked:
        cv.greyed(0.72)
        shackle, body = padlock()
        ink = rgb("37474F")
        cv.fill(grow(union(shackle, body), 2.4), rgb("ECEFF1"))
        cv.fill(shackle, rgb("90A4AE"))
        cv.fill(body, linear(50, 58, rgb("546E7A"), 50, 82, ink))
        cv.fill(union(circle(50, 68, 3.2), polygon([(48, 69), (52, 69), (53, 76), (47, 76)], 0.6)), rgb("ECEFF1"))
    return cv


# --- Power-ups -------------------------------------------------------------------------------------------
# The tiles of the table's power-up buttons: the same gold face and glyph colours.

ACCENT, PANEL_DARK, SUIT_BLACK, FAILURE = rgb("FFC107"), rgb("263238"), rgb("212121"), rgb("E53935")
TILE = box(50, 50, 46, 46, 13)


def sparkle(cx, cy, r):
    return star(cx, cy, r, r * 0.28, points=4, angle=-90, radius=0.3)


def power_up(name):
    cv = Canvas(192, 192)
    dark_tile = name == "changeBid"
    face = PANEL_DARK if dark_tile else ACCENT
    cv.fill(grow(TILE, 1.5), shade(face, 0.7))
    cv.fill(TILE, linear(50, 4, shade(face, 1.25), 50, 96, shade(face, 0.92)))
    cv.fill(intersect(TILE, half_above(40)), with_alpha(WHITE, 0.12))
    if name == "superSpade":
        spade = union(heart(50, 18, 52, up=True), polygon([(50, 58), (62, 82), (38, 82)], 1.5))
        cv.fill(grow(spade, 2.5), with_alpha(WHITE, 0.55))
        cv.fill(spade, SUIT_BLACK)
        cv.fill(ellipse(39, 44, 5, 8, 30), with_alpha(WHITE, 0.2))
        for x, y, r in ((78, 20, 9), (20, 30, 6), (80, 70, 5)):
            cv.fill(sparkle(x, y, r), WHITE)
    elif name == "hotHand":
        cv.fill(circle(50, 52, 34), shade(FAILURE, 0.75))
        cv.fill(circle(50, 50, 33), linear(50, 18, shade(FAILURE, 1.15), 50, 84, FAILURE))
        # The redeal arrow: clockwise from the top right round to the top left, its head pointing on.
        r, start, end = 18.0, -40.0, 215.0
        cv.fill(arc(50, 50, r, 4.4, start, end), WHITE)
        a = math.radians(end)
        px, py = 50 + r * math.cos(a), 50 + r * math.sin(a)
        tx, ty = -math.sin(a), math.cos(a)
        nx, ny = math.cos(a), math.sin(a)
        cv.fill(polygon([(px + tx * 12, py + ty * 12), (px + nx * 10, py + ny * 10), (px - nx * 10, py - ny * 10)], 1.2), WHITE)
    elif name == "pointDoubler":
        cv.fill(circle(50, 50, 36), PANEL_DARK)
        cv.fill(ring(circle(50, 50, 36), 2.0), with_alpha(WHITE, 0.25))
        x = union(capsule(24, 40, 40, 62, 3.6), capsule(40, 40, 24, 62, 3.6))
        two = union(arc(63, 38, 9, 4.2, 180, 35), capsule(70.5, 43, 53, 62, 4.2), capsule(53, 62, 75, 62, 4.2))
        cv.fill(union(x, two), ACCENT)
    elif name == "changeBid":
        cv.fill(ring(TILE, 3.0), ACCENT)
        up = union(polygon([(36, 16), (54, 38), (18, 38)], 1.5), box(36, 50, 6, 14, 1.5))
        down = union(polygon([(64, 84), (46, 62), (82, 62)], 1.5), box(64, 50, 6, 14, 1.5))
        cv.fill(up, ACCENT)
        cv.fill(down, WHITE)
    else:
        raise ValueError(name)
    return cv



# --- Daily deal --------------------------------------------------------------------------------------------
# The stamp a won deal leaves on its calendar day: a round seal with a notched rim and a spade. A past
# day's deal earns the blue seal, today's the gold one with a gem in the spade. A lost deal breaks the
# seal along a jagged crack under a red cross. The table wears its own felt and a faint emblem during a
# deal.

STAMP_BLUE, STAMP_GOLD, GEM = rgb("1E88E5"), rgb("FFC107"), rgb("E53935")
# The crack, top to bottom, a little right of the middle.
CRACK = [(53, -2), (47, 18), (56, 34), (45, 52), (55, 68), (48, 86), (53, 102)]


def _seal():
    notches = union(*[circle(50 + 47 * math.cos(math.radians(a)), 50 + 47 * math.sin(math.radians(a)), 4.2)
                      for a in range(0, 360, 20)])
    return cut(circle(50, 50, 47), notches)


def _spade(cx, cy, size):
    """A spade `size` units tall, stem included, centred on (cx, cy)."""
    k = size / 64.0
    top = cy - 32 * k
    return union(heart(cx, top, 52 * k, up=True),
                 polygon([(cx, top + 40 * k), (cx + 12 * k, top + 64 * k), (cx - 12 * k, top + 64 * k)], 1.5 * k))


def stamp(jeweled, half=None):
    cv = Canvas(256, 256)
    if half is not None:
        left = polygon([(-2, -2)] + CRACK + [(-2, 102)])
        cv.clip = left if half == "left" else cut(box(50, 50, 52, 52), left)
    base = STAMP_GOLD if jeweled else STAMP_BLUE
    seal = _seal()
    cv.fill(grow(seal, 1.5), shade(base, 0.55))
    cv.fill(seal, radial(38, 32, 70, shade(base, 1.3), shade(base, 0.85)))
    cv.fill(ring(circle(50, 50, 36), 2.2), with_alpha(WHITE, 0.85))
    spade = _spade(50, 51, 46)
    cv.fill(grow(spade, 1.6), shade(base, 0.5))
    cv.fill(spade, WHITE)
    if jeweled:
        gem = polygon([(50, 38), (58, 47), (50, 58), (42, 47)], 0.8)
        cv.fill(grow(gem, 1.2), shade(GEM, 0.55))
        cv.fill(gem, linear(44, 40, shade(GEM, 1.35), 56, 56, GEM))
        cv.fill(polygon([(50, 40), (54, 46), (46, 46)], 0.4), with_alpha(WHITE, 0.5))
        for x, y, r in ((80, 18, 7), (16, 74, 5), (84, 80, 4)):
            cv.fill(sparkle(x, y, r), WHITE)
    cv.clip = None
    return cv


def red_cross():
    cv = Canvas(256, 256)
    cross = union(capsule(18, 18, 82, 82, 9), capsule(82, 18, 18, 82, 9))
    cv.fill(grow(cross, 2.0), shade(FAILURE, 0.5))
    cv.fill(cross, linear(50, 10, shade(FAILURE, 1.2), 50, 90, FAILURE))
    return cv


def deal_table():
    return _felt("3A2F7A", "17123A")


def deal_table_logo():
    cv = Canvas(256, 256)
    page = box(50, 54, 34, 32, 7)
    cv.fill(ring(page, 3.0), with_alpha(WHITE, 0.22))
    cv.fill(box(50, 30, 34, 8, 4), with_alpha(WHITE, 0.22))
    for x in (34, 66):
        cv.fill(capsule(x, 14, x, 26, 3.2), with_alpha(WHITE, 0.22))
    cv.fill(_spade(50, 60, 34), with_alpha(WHITE, 0.22))
    return cv

# --- Icons ------------------------------------------------------------------------------------------------
# The small pictures the display data names: the warning sign of the dialogs that ask before something is
# given up, the four suits of the loading screen, the coins, and the store's bundle of power-ups (the
# single power-ups show their own tiles).

SUIT_RED = rgb("D32F2F")


def _suit(name):
    if name == "spade":
        return _spade(50, 50, 84)
    if name == "heart":
        return heart(50, 88, 68)
    if name == "diamond":
        return polygon([(50, 6), (84, 50), (50, 94), (16, 50)], 3.0)
    if name == "club":
        leaves = union(circle(50, 28, 19), circle(28, 58, 19), circle(72, 58, 19), circle(50, 52, 10))
        return union(leaves, polygon([(50, 50), (64, 92), (36, 92)], 1.5))
    raise ValueError(name)


def loading_suit(name):
    cv = Canvas(128, 128)
    colour = SUIT_BLACK if name in ("spade", "club") else SUIT_RED
    shape = _suit(name)
    cv.fill(grow(shape, 2.5), with_alpha(WHITE, 0.9))
    cv.fill(shape, linear(50, 6, shade(colour, 1.3), 50, 94, colour))
    return cv


def warning_sign():
    cv = Canvas(192, 192)
    sign = polygon([(50, 18), (86, 82), (14, 82)], 6.0)
    cv.fill(grow(sign, 2.5), shade(ACCENT, 0.6))
    cv.fill(sign, linear(50, 12, shade(ACCENT, 1.2), 50, 88, ACCENT))
    cv.fill(capsule(50, 38, 50, 60, 5.0), PANEL_DARK)
    cv.fill(circle(50, 72, 5.2), PANEL_DARK)
    return cv


def coins():
    cv = Canvas(192, 192)
    for cx, cy in ((36, 62), (64, 62), (50, 38)):
        face = circle(cx, cy, 24)
        cv.fill(grow(face, 1.5), shade(ACCENT, 0.55))
        cv.fill(face, radial(cx - 8, cy - 9, 30, shade(ACCENT, 1.35), shade(ACCENT, 0.9)))
        cv.fill(ring(circle(cx, cy, 17), 2.2), shade(ACCENT, 0.7))
        cv.fill(_spade(cx, cy + 1, 18), shade(ACCENT, 0.65))
    return cv


def power_up_bundle():
    cv = Canvas(192, 192)
    body = box(50, 62, 38, 28, 5)
    lid = box(50, 30, 44, 9, 4)
    cv.fill(grow(union(body, lid), 2.0), shade(STAMP_BLUE, 0.5))
    cv.fill(body, linear(50, 34, shade(STAMP_BLUE, 1.2), 50, 90, STAMP_BLUE))
    cv.fill(lid, linear(50, 21, shade(STAMP_BLUE, 1.4), 50, 39, shade(STAMP_BLUE, 1.05)))
    cv.fill(box(50, 62, 7, 28), ACCENT)
    cv.fill(box(50, 30, 8, 9), ACCENT)
    bow = union(ellipse(38, 15, 12, 7, -25), ellipse(62, 15, 12, 7, 25), circle(50, 19, 5))
    cv.fill(grow(bow, 1.2), shade(ACCENT, 0.6))
    cv.fill(bow, ACCENT)
    cv.fill(_spade(50, 64, 26), with_alpha(WHITE, 0.9))
    for x, y, r in ((86, 12, 7), (12, 46, 5)):
        cv.fill(sparkle(x, y, r), WHITE)
    return cv


# --- The catalogue ---------------------------------------------------------------------------------------


def _catalogue():
    items = {}
    for name in PORTRAITS:
        kind = "BotAvatars" if name.startswith("leagueBot") else "Avatars"
        items[name] = [(kind + "/" + name, lambda n=name: portrait(n), True)]
    for name in CARD_BACKS:
        items[name] = [("CardBacks/" + name, lambda n=name: card_back(n), True)]
    for name in TABLES:
        items[name] = [("Tables/" + name, lambda n=name: table_top(n), False)]
    for name in TIERS:
        items[name] = [("LeagueTiers/" + name, lambda n=name: tier(n, 256), True),
                       ("LeagueTiers/" + name + "Small", lambda n=name: tier(n, 96), True),
                       ("LeagueTiers/" + name + "Locked", lambda n=name: tier(n, 256, locked=True), True)]
    for name in ("superSpade", "hotHand", "pointDoubler", "changeBid"):
        items[name] = [("PowerUps/" + name, lambda n=name: power_up(n), True)]
    for kind, jeweled in (("Regular", False), ("Jeweled", True)):
        items["stamp" + kind] = [("DailyDeal/stamp" + kind, lambda j=jeweled: stamp(j), True),
                                 ("DailyDeal/stamp" + kind + "BrokenLeft", lambda j=jeweled: stamp(j, "left"), True),
                                 ("DailyDeal/stamp" + kind + "BrokenRight", lambda j=jeweled: stamp(j, "right"), True)]
    items["redCross"] = [("DailyDeal/redCross", red_cross, True)]
    items["dealTable"] = [("DailyDeal/dealTable", deal_table, False)]
    items["dealTableLogo"] = [("DailyDeal/dealTableLogo", deal_table_logo, True)]
    for suit in ("spade", "club", "diamond", "heart"):
        name = "loading" + suit.capitalize() + "Icon"
        items[name] = [("Icons/" + name, lambda n=suit: loading_suit(n), True)]
    items["iconWarning"] = [("Icons/iconWarning", warning_sign, True)]
    items["coins"] = [("Icons/coins", coins, True)]
    items["storePowerUpBundle"] = [("Icons/storePowerUpBundle", power_up_bundle, True)]
    return items


CATALOGUE = _catalogue()


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Draws the game's pictures.")
    parser.add_argument("--out", default=os.path.join(root, "resources", "Pictures"), help="folder to write into")
    parser.add_argument("--only", nargs="+", metavar="NAME", help="make these pictures only")
    parser.add_argument("--list", action="store_true", help="list the pictures and exit")
    args = parser.parse_args(argv)
    if args.list:
        print("\n".join(CATALOGUE))
        return 0
    chosen = args.only or list(CATALOGUE)
    unknown = [n for n in chosen if n not in CATALOGUE]
    if unknown:
        parser.error("unknown picture(s): " + ", ".join(unknown))
    for name in chosen:
        for relative, draw, alpha in CATALOGUE[name]:
            path = os.path.join(args.out, relative + ".png")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            cv = draw()
            write_png(path, cv.width, cv.height, cv.rows(alpha), alpha)
            print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
