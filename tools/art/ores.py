"""The 25 ore kinds. Each sits on the bottom edge of its square (the rock's
pivot is bottom centre) and differs from its neighbours in shape as well as
colour, so the kinds still read apart in a 68 px cell or as a silhouette."""
import math
from contextlib import contextmanager

from lib import (Canvas, INK, hexc, mix, shade, rgba, smooth_poly, poly, blob_points,
                 rad, lin, fill, stroke, shaded, gloss, sparkle, speckle, ellipse, rng_for)

S = 320
OUT = 6
FLOOR = S - OUT - 3


@contextmanager
def clipped(ctx, pts, smooth=True):
    ctx.save()
    ctx.new_path()
    (smooth_poly if smooth else poly)(ctx, pts)
    ctx.clip()
    try:
        yield
    finally:
        ctx.restore()


def boulder(rng, w=0.84, h=0.66, n=9, jitter=0.12, flat=0.9):
    """Outline of a rock resting on the floor line."""
    rx, ry = S * w / 2, S * h / 2
    cx, cy = S / 2, FLOOR - ry
    pts = blob_points(cx, cy, rx, ry, n, jitter, rng, start=rng.uniform(0, 1))
    # flatten the underside so it stands
    out = []
    for x, y in pts:
        if y > cy + ry * flat * 0.55:
            y = min(y, FLOOR) * 0.6 + FLOOR * 0.4
        out.append((x, min(y, FLOOR)))
    return out


def inset(pts, d):
    """The outline pulled in by about d px toward its centre."""
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    out = []
    for x, y in pts:
        r = math.hypot(x - cx, y - cy)
        k = max(0.0, (r - d) / r) if r > 0 else 0.0
        out.append((cx + (x - cx) * k, cy + (y - cy) * k))
    return out


def span_at(pts, y):
    """Leftmost and rightmost x where the closed polygon crosses height y."""
    xs = []
    for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
        if (ya - y) * (yb - y) <= 0 and ya != yb:
            xs.append(xa + (xb - xa) * (y - ya) / (yb - ya))
    return (min(xs), max(xs)) if xs else (S / 2, S / 2)


def bbox(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def rock(ctx, pts, base, rng, light=0.4, dark=0.55, facets=5, rim=True, smooth=True):
    b = bbox(pts)
    ctx.new_path()
    (smooth_poly if smooth else poly)(ctx, pts)
    shaded(ctx, base, b, light, dark)
    ctx.new_path()
    with clipped(ctx, pts, smooth):
        x0, y0, x1, y1 = b
        w, h = x1 - x0, y1 - y0
        # broad facet planes give the chunk a carved, hand-cut feel
        for i in range(facets):
            cx = rng.uniform(x0 + w * 0.15, x1 - w * 0.1)
            cy = rng.uniform(y0 + h * 0.2, y1)
            r = rng.uniform(0.18, 0.32) * w
            fp = blob_points(cx, cy, r, r * 0.7, 5, 0.3, rng)
            poly(ctx, fp)
            k = -0.18 if cy > y0 + h * 0.55 or cx > x0 + w * 0.6 else 0.12
            fill(ctx, rgba(shade(base, k), 0.55))
        if rim:
            # dark inner rim: the body turns away from the light at its edge
            (smooth_poly if smooth else poly)(ctx, pts)
            stroke(ctx, rgba(shade(base, -0.5), 0.5), 16)
            ctx.save()
            ctx.translate(-5, -6)
            (smooth_poly if smooth else poly)(ctx, pts)
            ctx.restore()
            stroke(ctx, rgba(shade(base, 0.5), 0.35), 6)
        gloss(ctx, x0 + w * 0.3, y0 + h * 0.22, w * 0.24, h * 0.14, 0.28)


def crack(ctx, rng, x, y, ang, length, c, width=4, segs=4):
    ctx.move_to(x, y)
    for _ in range(segs):
        ang += rng.uniform(-0.6, 0.6)
        x += math.cos(ang) * length / segs
        y += math.sin(ang) * length / segs
        ctx.line_to(x, y)
    stroke(ctx, c, width)


def crystal(ctx, x, yb, w, h, ang, col, tip=0.32, glow=False):
    """A six-sided prism seen from the side: lit left face, dark right face."""
    ctx.save()
    ctx.translate(x, yb)
    ctx.rotate(ang)
    hw = w / 2
    th = h * tip
    body = [(-hw, 0), (-hw, -h + th), (0, -h), (hw, -h + th), (hw, 0)]
    poly(ctx, body)
    fill(ctx, lin(-hw, 0, hw, 0, [(0, shade(col, 0.35)), (0.5, col), (1, shade(col, -0.45))]), preserve=True)
    stroke(ctx, shade(col, -0.7), 3.5)
    # face edges
    ctx.move_to(-hw * 0.25, 0)
    ctx.line_to(-hw * 0.25, -h + th * 1.05)
    ctx.line_to(0, -h)
    stroke(ctx, rgba(shade(col, 0.6), 0.85), 2.5)
    ctx.move_to(hw * 0.35, 0)
    ctx.line_to(hw * 0.35, -h + th * 0.95)
    ctx.line_to(0, -h)
    stroke(ctx, rgba(shade(col, -0.55), 0.7), 2)
    # tip facet
    poly(ctx, [(-hw, -h + th), (-hw * 0.25, -h + th * 1.05), (0, -h)])
    fill(ctx, rgba(shade(col, 0.55), 0.8))
    # highlight streak
    ctx.move_to(-hw * 0.62, -h * 0.1)
    ctx.line_to(-hw * 0.62, -h + th * 1.25)
    stroke(ctx, (1, 1, 1, 0.55), max(2, w * 0.09))
    ctx.restore()


def gem_oct(ctx, cx, cy, w, h, col, ang=0):
    """Step-cut gem (emerald cut)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(ang)
    c = min(w, h) * 0.28
    outer = [(-w / 2 + c, -h / 2), (w / 2 - c, -h / 2), (w / 2, -h / 2 + c), (w / 2, h / 2 - c),
             (w / 2 - c, h / 2), (-w / 2 + c, h / 2), (-w / 2, h / 2 - c), (-w / 2, -h / 2 + c)]
    poly(ctx, outer)
    fill(ctx, shade(col, -0.35), preserve=True)
    stroke(ctx, shade(col, -0.75), 3.5)
    for k, t in ((0.78, 0.1), (0.55, 0.25), (0.32, 0.05)):
        poly(ctx, [(x * k, y * k) for x, y in outer])
        fill(ctx, lin(-w / 2, -h / 2, w / 2, h / 2, [(0, shade(col, 0.3 + t)), (0.5, col), (1, shade(col, -0.3))]))
    for x, y in outer:
        ctx.move_to(x, y)
        ctx.line_to(x * 0.32, y * 0.32)
    stroke(ctx, rgba(shade(col, 0.6), 0.45), 1.6)
    ctx.move_to(-w * 0.3, -h * 0.28)
    ctx.line_to(-w * 0.05, -h * 0.28)
    stroke(ctx, (1, 1, 1, 0.8), 3)
    ctx.restore()


def gem_round(ctx, cx, cy, r, col):
    """Brilliant-cut gem seen from above: star of kite facets."""
    n = 8
    outer = [(cx + math.cos(2 * math.pi * i / n) * r, cy + math.sin(2 * math.pi * i / n) * r) for i in range(n)]
    inner = [(cx + math.cos(2 * math.pi * (i + 0.5) / n) * r * 0.55, cy + math.sin(2 * math.pi * (i + 0.5) / n) * r * 0.55) for i in range(n)]
    poly(ctx, outer)
    fill(ctx, shade(col, -0.3), preserve=True)
    stroke(ctx, shade(col, -0.75), 3.5)
    for i in range(n):
        a = 2 * math.pi * i / n
        lit = math.cos(a + 2.3)
        poly(ctx, [outer[i], inner[i], outer[(i + 1) % n], inner[i - 1]])
        fill(ctx, shade(col, 0.45 * lit) if lit > 0 else shade(col, 0.4 * lit))
    poly(ctx, inner)
    fill(ctx, lin(cx - r, cy - r, cx + r, cy + r, [(0, shade(col, 0.45)), (1, shade(col, -0.1))]))
    gloss(ctx, cx - r * 0.25, cy - r * 0.3, r * 0.35, r * 0.18, 0.8)


def gem_side(ctx, cx, cy, w, h, col, ang=0):
    """Brilliant-cut gem from the side: a flat table, crown facets down to
    the girdle, and the pavilion narrowing to a point."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(ang)
    tw, gy, ty = w * 0.56, -h * 0.12, -h * 0.44
    outline = [(-tw / 2, ty), (tw / 2, ty), (w / 2, gy), (0, h * 0.56), (-w / 2, gy)]
    poly(ctx, outline)
    fill(ctx, shade(col, -0.2), preserve=True)
    stroke(ctx, shade(col, -0.75), 4)
    # crown: the table and the facets between it and the girdle
    crown = [((-tw / 2, ty), (-w / 2, gy), (-w * 0.22, gy), 0.35), ((-tw / 2, ty), (-w * 0.22, gy), (0, ty), 0.5),
             ((0, ty), (-w * 0.22, gy), (w * 0.22, gy), 0.25), ((0, ty), (w * 0.22, gy), (tw / 2, ty), 0.05),
             ((tw / 2, ty), (w * 0.22, gy), (w / 2, gy), -0.25)]
    for a, b, c, k in crown:
        poly(ctx, [a, b, c])
        fill(ctx, shade(col, k), preserve=True)
        stroke(ctx, rgba(shade(col, -0.6), 0.6), 1.8)
    # pavilion: long kite facets down to the point
    tip = (0, h * 0.56)
    for (xa, xb, k) in ((-w / 2, -w * 0.22, 0.1), (-w * 0.22, 0, -0.05), (0, w * 0.22, -0.25), (w * 0.22, w / 2, -0.45)):
        poly(ctx, [(xa, gy), (xb, gy), tip])
        fill(ctx, shade(col, k), preserve=True)
        stroke(ctx, rgba(shade(col, -0.6), 0.6), 1.8)
    ctx.move_to(-w / 2, gy)
    ctx.line_to(w / 2, gy)
    stroke(ctx, rgba(shade(col, 0.6), 0.8), 3)
    poly(ctx, outline)
    stroke(ctx, shade(col, -0.75), 4)
    ctx.move_to(-tw * 0.3, ty + h * 0.06)
    ctx.line_to(tw * 0.05, ty + h * 0.06)
    stroke(ctx, (1, 1, 1, 0.85), 4)
    ctx.restore()


def gem_drop(ctx, cx, cy, w, h, col, ang=0):
    """Pear-cut gem."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(ang)
    ctx.move_to(0, -h / 2)
    ctx.curve_to(w * 0.35, -h * 0.15, w / 2, h * 0.1, w / 2, h * 0.2)
    ctx.curve_to(w / 2, h * 0.42, w * 0.25, h / 2, 0, h / 2)
    ctx.curve_to(-w * 0.25, h / 2, -w / 2, h * 0.42, -w / 2, h * 0.2)
    ctx.curve_to(-w / 2, h * 0.1, -w * 0.35, -h * 0.15, 0, -h / 2)
    ctx.close_path()
    fill(ctx, rad(-w * 0.15, -h * 0.05, h * 0.7, [(0, shade(col, 0.45)), (0.5, col), (1, shade(col, -0.5))]), preserve=True)
    stroke(ctx, shade(col, -0.75), 3.5)
    for x2, y2 in ((-w / 2, h * 0.2), (w / 2, h * 0.2), (0, h / 2), (-w * 0.3, h * 0.45), (w * 0.3, h * 0.45)):
        ctx.move_to(0, -h * 0.05)
        ctx.line_to(x2 * 0.95, y2 * 0.95)
    stroke(ctx, rgba(shade(col, 0.55), 0.5), 1.8)
    gloss(ctx, -w * 0.16, -h * 0.06, w * 0.14, h * 0.2, 0.85, rot=0.3)
    ctx.restore()


# --- the kinds --------------------------------------------------------------

def 石头(cv, rng):
    """The plain rock: a squat, blocky boulder with a smaller stone leaning at
    its foot, so even its silhouette is two chunks rather than one blob."""
    c = cv.ctx
    base = hexc("9a958e")
    small = [(204, FLOOR), (206, FLOOR - 52), (236, FLOOR - 86), (276, FLOOR - 80), (300, FLOOR - 40), (298, FLOOR)]
    rock(c, small, shade(base, -0.08), rng, facets=2, smooth=True)
    with clipped(c, small):
        speckle(c, rng, bbox(small), 20, 1.5, 3.5, [rgba(shade(base, -0.4), 0.5), rgba(shade(base, 0.4), 0.6)])
    pts = [(26, FLOOR), (18, FLOOR - 78), (46, FLOOR - 160), (108, FLOOR - 200), (176, FLOOR - 196),
           (222, FLOOR - 152), (236, FLOOR - 84), (224, FLOOR)]
    rock(c, pts, base, rng, facets=6)
    with clipped(c, pts):
        speckle(c, rng, bbox(pts), 80, 1.5, 4, [rgba(shade(base, -0.4), 0.5), rgba(shade(base, 0.4), 0.6)])
        x0, y0, x1, y1 = bbox(pts)
        crack(c, rng, x0 + (x1 - x0) * 0.62, y0 + 20, 1.9, 90, rgba(shade(base, -0.6), 0.8), 4)
        crack(c, rng, x0 + (x1 - x0) * 0.25, y1 - 30, -0.7, 60, rgba(shade(base, -0.6), 0.6), 3)


def 粘土矿(cv, rng):
    c = cv.ctx
    pts = boulder(rng, 0.8, 0.56, 12, 0.06)
    base = hexc("c2704a")
    rock(c, pts, base, rng, light=0.35, dark=0.5, facets=0)
    with clipped(c, pts):
        x0, y0, x1, y1 = bbox(pts)
        # smeared, squashed strata: clay is soft and was pressed into shape
        for i in range(6):
            y = y0 + (y1 - y0) * (0.2 + 0.13 * i)
            c.move_to(x0 - 10, y)
            c.curve_to(x0 + 80, y - 18 + rng.uniform(-6, 6), x1 - 80, y + 18, x1 + 10, y - 4)
            stroke(c, rgba(shade(base, 0.25 if i % 2 else -0.2), 0.55), rng.uniform(8, 14))
        # thumb dents
        for (u, v) in ((0.35, 0.45), (0.62, 0.62), (0.48, 0.8)):
            ex, ey = x0 + (x1 - x0) * u, y0 + (y1 - y0) * v
            ellipse(c, ex, ey, 22, 13, 0.2)
            fill(c, rad(ex + 4, ey + 4, 24, [(0, shade(base, -0.35)), (1, rgba(base, 0))]))
            ellipse(c, ex - 3, ey - 6, 16, 5, 0.2)
            fill(c, rgba(shade(base, 0.5), 0.45))
        gloss(c, x0 + 90, y0 + 40, 60, 22, 0.35)


def 沙砾石(cv, rng):
    """Conglomerate: a low heap whose pebbles stick out of its outline, so it
    reads as lumpy even as a silhouette."""
    c = cv.ctx
    pts = boulder(rng, 0.84, 0.5, 11, 0.08)
    base = hexc("c9b48f")
    cols = [hexc("8c8b88"), hexc("b06a45"), hexc("6f6a63"), hexc("d8cdb8"), hexc("9c7d5b"), hexc("5d6b74")]

    def pebble(px, py, r):
        col = rng.choice(cols)
        ppts = blob_points(px, py, r, r * rng.uniform(0.65, 0.9), 7, 0.15, rng)
        smooth_poly(c, ppts)
        fill(c, rad(px - r * 0.3, py - r * 0.4, r * 1.3, [(0, shade(col, 0.35)), (1, shade(col, -0.35))]), preserve=True)
        stroke(c, rgba(shade(col, -0.65), 0.9), 2.2)

    rock(c, pts, base, rng, facets=2)
    with clipped(c, pts):
        x0, y0, x1, y1 = bbox(pts)
        for _ in range(60):
            pebble(rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(7, 16))
        smooth_poly(c, pts)
        stroke(c, rgba(shade(base, -0.5), 0.45), 18)
    # the bigger pebbles along the top half of the outline, half out of it
    n = len(pts)
    for i in range(n):
        (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
        mx, my = (xa + xb) / 2, (ya + yb) / 2
        if my < FLOOR - 30:
            r = rng.uniform(17, 26)
            # the sticker outline needs room inside the canvas
            pebble(min(max(mx, r + OUT + 6), S - r - OUT - 6), my + 4, r)


def 砂岩(cv, rng):
    c = cv.ctx
    x0, x1 = 34, S - 34
    top = FLOOR - 178
    pts = [(x0 + 8, FLOOR), (x0 - 4, top + 70), (x0 + 30, top + 10), (S / 2 - 10, top - 4),
           (x1 - 40, top + 12), (x1 + 4, top + 60), (x1 - 2, FLOOR)]
    base = hexc("d99a5b")
    rock(c, pts, base, rng, facets=0, smooth=False)
    with clipped(c, pts, smooth=False):
        bands = [hexc("e9c08a"), hexc("cf864c"), hexc("f0d4a6"), hexc("bb6d3f"), hexc("e2a96c"), hexc("c97a45"), hexc("ecc795")]
        y = top - 10
        i = 0
        while y < FLOOR + 10:
            hgt = rng.uniform(16, 30)
            col = bands[i % len(bands)]
            c.move_to(0, y)
            for k in range(1, 9):
                c.line_to(S * k / 8, y + rng.uniform(-4, 4) + k * 1.2)
            c.line_to(S, y + hgt)
            c.line_to(0, y + hgt)
            c.close_path()
            fill(c, rgba(col, 0.85))
            y += hgt
            i += 1
        c.rectangle(0, 0, S, S)
        fill(c, rad(x0 + 60, top + 30, 300, [(0, (1, 0.95, 0.85, 0.2)), (0.5, (0, 0, 0, 0)), (1, (0.3, 0.1, 0.02, 0.45))]))
        speckle(c, rng, (0, top, S, FLOOR), 160, 1, 2.4, [rgba(shade(base, -0.5), 0.4), (1, 0.95, 0.85, 0.5)])
        poly(c, pts)
        stroke(c, rgba(shade(base, -0.55), 0.5), 16)
        # chipped top edge catches the light
        c.move_to(x0 + 30, top + 14)
        c.line_to(S / 2 - 10, top + 1)
        c.line_to(x1 - 40, top + 16)
        stroke(c, (1, 0.95, 0.8, 0.6), 5)


def 煤矿(cv, rng):
    c = cv.ctx
    base = hexc("2f2d33")
    pts = [(40, FLOOR), (22, FLOOR - 90), (70, FLOOR - 190), (150, FLOOR - 226), (228, FLOOR - 196),
           (290, FLOOR - 120), (286, FLOOR - 20), (250, FLOOR)]
    poly(c, pts)
    fill(c, base)
    with clipped(c, pts, smooth=False):
        # glassy conchoidal facets with a cold blue sheen
        facets = [
            ([(22, FLOOR - 90), (70, FLOOR - 190), (130, FLOOR - 120), (70, FLOOR - 40)], 0.28),
            ([(70, FLOOR - 190), (150, FLOOR - 226), (170, FLOOR - 140), (130, FLOOR - 120)], 0.42),
            ([(150, FLOOR - 226), (228, FLOOR - 196), (210, FLOOR - 120), (170, FLOOR - 140)], 0.2),
            ([(228, FLOOR - 196), (290, FLOOR - 120), (240, FLOOR - 70), (210, FLOOR - 120)], 0.02),
            ([(130, FLOOR - 120), (170, FLOOR - 140), (210, FLOOR - 120), (240, FLOOR - 70), (170, FLOOR - 30), (110, FLOOR - 50)], 0.1),
            ([(70, FLOOR - 40), (130, FLOOR - 120), (110, FLOOR - 50), (170, FLOOR - 30), (140, FLOOR + 5), (40, FLOOR + 5)], -0.05),
            ([(240, FLOOR - 70), (290, FLOOR - 120), (286, FLOOR + 5), (170, FLOOR + 5), (170, FLOOR - 30)], -0.12),
        ]
        for fp, k in facets:
            poly(c, fp)
            x0, y0, x1, y1 = bbox(fp)
            top = mix(hexc("5c6273"), base, 0.2) if k > 0.15 else base
            fill(c, lin(x0, y0, x1, y1, [(0, shade(top, k)), (1, shade(base, k * 0.3 - 0.15))]), preserve=True)
            stroke(c, rgba(hexc("7d88a3"), 0.55), 2.5)
        for x, y, r in ((100, FLOOR - 150, 16), (185, FLOOR - 190, 12), (95, FLOOR - 80, 9)):
            gloss(c, x, y, r * 2.2, r * 0.6, 0.7, rot=-0.7)
        speckle(c, rng, (20, FLOOR - 220, 290, FLOOR), 30, 1, 2.2, [(0.8, 0.85, 1, 0.55)])


def _crystal_ore(cv, rng, stone, col, crystals, rock_w=0.86, rock_h=0.34):
    c = cv.ctx
    pts = boulder(rng, rock_w, rock_h, 9, 0.12)
    for x, yb, w, h, ang, cc in crystals:
        crystal(c, x, yb, w, h, ang, cc if cc else col)
    rock(c, pts, stone, rng, facets=3)
    return pts


def 石英(cv, rng):
    col = hexc("e8eef2")
    stone = hexc("8a8480")
    crystals = [(110, FLOOR - 60, 44, 150, -0.42, None), (205, FLOOR - 70, 42, 140, 0.4, hexc("dfe7ee")),
            (160, FLOOR - 70, 56, 215, -0.04, hexc("f4f8fa")), (250, FLOOR - 50, 30, 82, 0.75, None),
            (72, FLOOR - 45, 28, 78, -0.85, None)]
    pts = _crystal_ore(cv, rng, stone, col, crystals)
    with clipped(cv.ctx, pts):
        speckle(cv.ctx, rng, bbox(pts), 40, 1.5, 3, [rgba(shade(stone, 0.4), 0.6)])


def 紫水晶(cv, rng):
    """A split geode: dark rind, pale band, and a bed of purple points."""
    c = cv.ctx
    cx, cy = S / 2, FLOOR - 132
    outer = blob_points(cx, cy, 142, 126, 11, 0.06, rng)
    outer = [(x, min(y, FLOOR)) for x, y in outer]
    rind = hexc("6b5a66")
    rock(c, outer, rind, rng, facets=3)
    inner = blob_points(cx + 4, cy + 4, 108, 94, 10, 0.07, rng)
    smooth_poly(c, inner)
    fill(c, hexc("e7dcec"), preserve=True)
    stroke(c, rgba(shade(rind, -0.5), 0.9), 4)
    inner2 = [(cx + 4 + (x - cx - 4) * 0.86, cy + 4 + (y - cy - 4) * 0.86) for x, y in inner]
    smooth_poly(c, inner2)
    fill(c, hexc("3c1e52"))
    with clipped(c, inner2):
        cols = [hexc("9b59c9"), hexc("b77be0"), hexc("7e3fb0"), hexc("c996ee")]
        pts = []
        for i in range(46):
            a = rng.uniform(0, 2 * math.pi)
            d = math.sqrt(rng.uniform(0, 1))
            pts.append((cx + 4 + math.cos(a) * 92 * d, cy + 4 + math.sin(a) * 80 * d, d, a))
        pts.sort(key=lambda p: -p[2])
        for x, y, d, a in pts:
            # points grow from the rind toward the hollow centre
            r = 16 + (1 - d) * 10
            tipx, tipy = x - math.cos(a) * r * 1.2 * d, y - math.sin(a) * r * 1.2 * d - r * 0.4
            base_a = a + math.pi / 2
            b1 = (x + math.cos(base_a) * r * 0.6, y + math.sin(base_a) * r * 0.6)
            b2 = (x - math.cos(base_a) * r * 0.6, y - math.sin(base_a) * r * 0.6)
            col = rng.choice(cols)
            poly(c, [b1, (tipx, tipy), b2, (x + math.cos(a) * r * 0.5, y + math.sin(a) * r * 0.5)])
            fill(c, lin(b1[0], b1[1], b2[0], b2[1], [(0, shade(col, 0.35)), (1, shade(col, -0.4))]), preserve=True)
            stroke(c, rgba(hexc("2a1038"), 0.7), 1.6)
            c.move_to(*b1)
            c.line_to(tipx, tipy)
            stroke(c, (1, 0.92, 1, 0.45), 1.5)
        gloss(c, cx - 20, cy - 30, 60, 30, 0.35)
    for x, y, r in ((cx - 40, cy - 30, 12), (cx + 36, cy + 8, 9), (cx - 10, cy + 40, 7)):
        sparkle(c, x, y, r)


def 琥珀(cv, rng):
    """A drop of resin, set on its round end with the tip curling up: no other
    ore has a pointed top."""
    c = cv.ctx
    cx, cy = S / 2 - 6, FLOOR - 98

    def drop():
        c.move_to(214, 34)
        c.curve_to(196, 80, 262, 120, 258, 180)
        c.curve_to(254, 250, 206, FLOOR, cx, FLOOR)
        c.curve_to(90, FLOOR, 46, 262, 44, 196)
        c.curve_to(42, 128, 110, 98, 158, 84)
        c.curve_to(192, 74, 206, 60, 214, 34)
        c.close_path()

    drop()
    fill(c, rad(cx - 30, cy - 30, 170, [(0, hexc("ffd36b")), (0.45, hexc("f0a02c")), (0.85, hexc("b85e12")), (1, hexc("8a3e0a"))]))
    c.save()
    drop()
    c.clip()
    # a trapped little bug, faint through the resin
    c.save()
    c.translate(cx + 6, cy + 24)
    c.rotate(0.5)
    bug = (0.45, 0.2, 0.05, 0.6)
    ellipse(c, 0, 0, 22, 14)
    fill(c, bug)
    ellipse(c, -24, 0, 10, 9)
    fill(c, bug)
    for sx in (-1, 1):
        for k in (-10, 0, 10):
            c.move_to(k, 0)
            c.line_to(k + 8, sx * 26)
        stroke(c, bug, 3)
        c.move_to(-30, 0)
        c.line_to(-44, sx * 12)
        stroke(c, bug, 2.5)
    ellipse(c, 4, -10, 20, 8, -0.3)
    fill(c, (1, 0.9, 0.7, 0.35))
    c.restore()
    # flow lines following the drip, and bubbles
    for i in range(3):
        c.move_to(60, cy - 30 + i * 36)
        c.curve_to(110, cy - 60 + i * 36, 170, cy - 10 + i * 30, 250, cy - 40 + i * 34)
        stroke(c, (1, 0.85, 0.45, 0.25), 6)
    c.move_to(206, 52)
    c.curve_to(200, 90, 240, 120, 244, 170)
    stroke(c, (1, 0.9, 0.55, 0.35), 7)
    for _ in range(9):
        bx, by, br = rng.uniform(cx - 80, cx + 90), rng.uniform(cy - 50, cy + 80), rng.uniform(3, 8)
        c.arc(bx, by, br, 0, 2 * math.pi)
        stroke(c, (1, 0.95, 0.75, 0.6), 1.8)
    drop()
    stroke(c, (0.5, 0.22, 0.03, 0.55), 18)
    gloss(c, cx - 50, cy - 40, 50, 24, 0.85)
    gloss(c, 200, 74, 12, 22, 0.6, 0.3)
    gloss(c, cx + 70, cy + 70, 20, 10, 0.4)
    c.restore()
    sparkle(c, cx - 62, cy - 50, 14)


def 熔岩石(cv, rng):
    c = cv.ctx
    base = hexc("3b2c2a")
    pts = boulder(rng, 0.86, 0.64, 8, 0.16)
    smooth_poly(c, pts)
    fill(c, rad(S / 2, FLOOR - 100, 170, [(0, hexc("ff8a2a")), (0.6, hexc("c2381a")), (1, hexc("5a1a10"))]))
    with clipped(c, pts):
        # cooled basalt plates floating on glowing lava
        x0, y0, x1, y1 = bbox(pts)
        cells = []
        for gy in range(5):
            for gx in range(5):
                px = x0 + (gx + 0.5 + rng.uniform(-0.25, 0.25)) * (x1 - x0) / 5
                py = y0 + (gy + 0.5 + rng.uniform(-0.25, 0.25)) * (y1 - y0) / 5
                cells.append((px, py))
        for px, py in cells:
            r = rng.uniform(26, 34)
            cp = blob_points(px, py, r, r * 0.8, 6, 0.2, rng)
            poly(c, cp)
            fill(c, rad(px - 10, py - 12, r * 1.4, [(0, shade(base, 0.3)), (1, shade(base, -0.3))]), preserve=True)
            stroke(c, rgba(hexc("ffb347"), 0.7), 2.5)
        smooth_poly(c, pts)
        stroke(c, (0.12, 0.05, 0.04, 0.6), 20)
        gloss(c, x0 + 90, y0 + 40, 50, 16, 0.25)
    for x, y in ((S / 2 - 30, FLOOR - 120), (S / 2 + 50, FLOOR - 70)):
        c.arc(x, y, 5, 0, 2 * math.pi)
        fill(c, hexc("fff0a0"))


def 绿水晶(cv, rng):
    col = hexc("7be05a")
    stone = hexc("7a7f6e")
    # few tall fanned blades: a springy, upright silhouette
    crystals = [(100, FLOOR - 40, 34, 180, -0.55, hexc("5cc64a")), (220, FLOOR - 40, 34, 180, 0.55, hexc("5cc64a")),
            (132, FLOOR - 50, 40, 222, -0.25, None), (190, FLOOR - 50, 40, 222, 0.25, None),
            (160, FLOOR - 55, 46, 246, 0.0, hexc("a6f27a"))]
    _crystal_ore(cv, rng, stone, col, crystals, 0.76, 0.28)


def _gem_ore(cv, rng, stone, draw_gems, w=0.86, h=0.66, n=9):
    c = cv.ctx
    pts = boulder(rng, w, h, n, 0.12)
    rock(c, pts, stone, rng, facets=5)
    with clipped(c, pts):
        speckle(c, rng, bbox(pts), 50, 1.5, 3.5, [rgba(shade(stone, -0.4), 0.5), rgba(shade(stone, 0.35), 0.5)])
    draw_gems(c, pts)


def 绿宝石(cv, rng):
    col = hexc("1fae5c")

    def g(c, pts):
        gem_oct(c, 130, FLOOR - 120, 96, 124, col, -0.15)
        gem_oct(c, 218, FLOOR - 80, 62, 80, col, 0.3)
        gem_oct(c, 80, FLOOR - 48, 44, 54, col, -0.5)
        sparkle(c, 100, FLOOR - 168, 15)
    _gem_ore(cv, rng, hexc("6d7569"), g)


def 橙宝石(cv, rng):
    """One big cut stone standing up out of a low slab, table up and point
    down: the only ore with a faceted gem above its outline."""
    c = cv.ctx
    col = hexc("ff9422")
    stone = hexc("b39b7b")
    pts = boulder(rng, 0.9, 0.36, 9, 0.1)
    gem_side(c, 160, FLOOR - 150, 168, 170, col, -0.08)
    rock(c, pts, stone, rng, facets=3)
    with clipped(c, pts):
        speckle(c, rng, bbox(pts), 40, 1.5, 3.5, [rgba(shade(stone, -0.4), 0.5), rgba(shade(stone, 0.35), 0.5)])
    gem_round(c, 258, FLOOR - 46, 24, col)
    gem_round(c, 62, FLOOR - 40, 20, col)
    sparkle(c, 128, FLOOR - 196, 14)


def 红宝石(cv, rng):
    col = hexc("e0203c")

    def g(c, pts):
        gem_drop(c, 150, FLOOR - 112, 100, 138, col, -0.2)
        gem_drop(c, 230, FLOOR - 70, 58, 80, col, 0.5)
        gem_drop(c, 76, FLOOR - 52, 40, 56, col, -0.7)
        sparkle(c, 120, FLOOR - 168, 15)
    _gem_ore(cv, rng, hexc("5e5250"), g)


def 蓝水晶(cv, rng):
    """Chunky, frosty blocks: flat-topped instead of pointed."""
    c = cv.ctx
    stone = hexc("8791a0")
    pts = boulder(rng, 0.86, 0.34, 9, 0.12)
    blocks = [(96, FLOOR - 60, 62, 150, -0.35), (220, FLOOR - 60, 60, 140, 0.38), (160, FLOOR - 66, 76, 200, 0.02)]
    for x, yb, w, h, ang in blocks:
        col = hexc("59b8f0")
        c.save()
        c.translate(x, yb)
        c.rotate(ang)
        hw = w / 2
        top = [(-hw, -h + 16), (-hw * 0.2, -h), (hw, -h + 10), (hw * 0.2, -h + 26)]
        poly(c, [(-hw, 0), (-hw, -h + 16), (hw * 0.2, -h + 26), (hw * 0.2, 0)])
        fill(c, lin(-hw, 0, hw * 0.2, 0, [(0, hexc("bfe8ff")), (1, col)]), preserve=True)
        stroke(c, hexc("1d4a78"), 3.5)
        poly(c, [(hw * 0.2, 0), (hw * 0.2, -h + 26), (hw, -h + 10), (hw, 0)])
        fill(c, lin(0, 0, hw, 0, [(0, shade(col, -0.25)), (1, shade(col, -0.5))]), preserve=True)
        stroke(c, hexc("1d4a78"), 3.5)
        poly(c, top)
        fill(c, hexc("eaf8ff"), preserve=True)
        stroke(c, hexc("1d4a78"), 3.5)
        # frost cracks inside the ice
        c.move_to(-hw * 0.6, -h * 0.35)
        c.line_to(-hw * 0.1, -h * 0.55)
        c.line_to(-hw * 0.4, -h * 0.7)
        stroke(c, (1, 1, 1, 0.6), 2)
        c.move_to(-hw * 0.7, -h * 0.1)
        c.line_to(-hw * 0.7, -h + 30)
        stroke(c, (1, 1, 1, 0.6), 5)
        c.restore()
    rock(c, pts, stone, rng, facets=3)
    sparkle(c, 150, FLOOR - 240, 16)
    sparkle(c, 86, FLOOR - 200, 10)


def 金矿(cv, rng):
    c = cv.ctx
    stone = hexc("7d6e60")
    pts = boulder(rng, 0.86, 0.64, 10, 0.12)
    rock(c, pts, stone, rng, facets=5)
    gold = hexc("ffc928")
    # veins and nuggets stay inside a band short of the edge, and the rim is
    # darkened again over their ends, so no vein runs into the outline
    inner = inset(pts, 22)
    with clipped(c, pts), clipped(c, inset(pts, 12)):
        x0, y0, x1, y1 = bbox(pts)
        for i in range(3):
            # each vein starts and ends inside the rock and tapers to a point
            y = y0 + (y1 - y0) * (0.3 + 0.22 * i)
            left, right = span_at(inner, y)
            xa, xb = left + rng.uniform(0, 20), right - rng.uniform(0, 20)
            n = 5
            spine = [(xa + (xb - xa) * k / n, y + (rng.uniform(-18, 18) if 0 < k < n else 0)) for k in range(n + 1)]
            for width, col in ((22, shade(gold, -0.55)), (13, gold), (4, (1, 0.96, 0.7, 0.9))):
                top, bot = [], []
                for k, (x, yy) in enumerate(spine):
                    half = width / 2 * (0.15 + 0.85 * math.sin(math.pi * k / n) ** 0.6)
                    top.append((x, yy - half))
                    bot.append((x, yy + half))
                smooth_poly(c, top + bot[::-1], tension=0.3)
                fill(c, col)
        for _ in range(6):
            nx, ny = rng.uniform(x0 + 40, x1 - 40), rng.uniform(y0 + 30, y1 - 30)
            r = rng.uniform(14, 24)
            npts = blob_points(nx, ny, r, r * 0.8, 7, 0.25, rng)
            smooth_poly(c, npts)
            fill(c, rad(nx - r * 0.3, ny - r * 0.4, r * 1.3, [(0, hexc("fff3a8")), (0.5, gold), (1, hexc("b7780c"))]), preserve=True)
            stroke(c, hexc("6b4205"), 3)
    with clipped(c, pts):
        smooth_poly(c, pts)
        stroke(c, rgba(shade(stone, -0.5), 0.55), 18)
    sparkle(c, 120, FLOOR - 160, 16)
    sparkle(c, 220, FLOOR - 110, 11)


def 陨石(cv, rng):
    c = cv.ctx
    cx, cy = S / 2 - 22, FLOOR - 104
    # flame streaming behind it toward where it came from: it has only just landed
    d = math.atan2(-(cy - 22), S - 20 - cx)
    nx, ny = -math.sin(d), math.cos(d)
    for col, sc, wid, ph in ((hexc("ff6a1a"), 1.0, 98, 0.0), (hexc("ffb43a"), 0.8, 74, 1.3), (hexc("fff1a8"), 0.58, 48, 2.1)):
        length = 260 * sc
        top, bot = [], []
        n = 18
        for i in range(n + 1):
            t = i / n
            v = wid * (1 - t) ** 0.85
            u = length * t
            top.append((u, v * (1 + 0.16 * math.sin(t * 15 + ph))))
            bot.append((u * (0.86 + 0.1 * math.sin(t * 9 + ph)), -v * (1 + 0.16 * math.sin(t * 13 + ph + 1))))
        shape = top + bot[::-1][:-1]
        shape = [(cx + math.cos(d) * u - nx * v, cy + math.sin(d) * u - ny * v) for u, v in shape]
        smooth_poly(c, shape)
        fill(c, col)
    pts = blob_points(cx, cy, 104, 100, 12, 0.07, rng)
    pts = [(x, min(y, FLOOR)) for x, y in pts]
    base = hexc("5b4036")
    rock(c, pts, base, rng, facets=2)
    with clipped(c, pts):
        for (u, v, r) in ((-40, -30, 30), (38, 18, 24), (-20, 52, 18), (48, -48, 14), (-62, 24, 12)):
            x, y = cx + u, cy + v
            c.arc(x, y, r, 0, 2 * math.pi)
            fill(c, rad(x + r * 0.3, y + r * 0.3, r, [(0, shade(base, -0.55)), (0.8, shade(base, -0.3)), (1, shade(base, 0.2))]))
            c.arc(x, y, r, math.pi * 0.1, math.pi * 0.9)
            stroke(c, rgba(shade(base, 0.5), 0.7), 3)
        # the side that faced the air is still glowing
        c.arc(cx + 70, cy - 70, 140, 0, 2 * math.pi)
        fill(c, rad(cx + 100, cy - 100, 170, [(0, (1, 0.55, 0.15, 0.85)), (0.5, (0.9, 0.3, 0.05, 0.45)), (1, (0.9, 0.3, 0.05, 0))]))
        for _ in range(5):
            crack(c, rng, cx + rng.uniform(-40, 80), cy + rng.uniform(-80, 20), rng.uniform(0, 6.28), 50, hexc("ffb24a"), 3, 3)


def 黑金石(cv, rng):
    c = cv.ctx
    base = hexc("1c1a20")
    pts = [(46, FLOOR), (30, FLOOR - 100), (84, FLOOR - 198), (164, FLOOR - 222), (246, FLOOR - 186),
           (292, FLOOR - 96), (274, FLOOR)]
    poly(c, pts)
    fill(c, base)
    gold = hexc("f2c043")
    with clipped(c, pts, smooth=False):
        cen = (168, FLOOR - 110)
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            poly(c, [a, b, cen])
            k = [0.3, 0.45, 0.35, 0.1, -0.1, -0.3, -0.2][i]
            fill(c, lin(a[0], a[1], cen[0], cen[1], [(0, shade(hexc("3a3646"), k)), (1, shade(base, k * 0.4))]))
            c.move_to(*a)
            c.line_to(*cen)
            c.set_source_rgba(*shade(gold, -0.3))
            c.set_line_width(6)
            c.stroke_preserve()
            c.set_source_rgba(*gold)
            c.set_line_width(3)
            c.stroke()
        # fine gold tracery
        for _ in range(14):
            x, y = rng.uniform(40, 280), rng.uniform(FLOOR - 210, FLOOR - 10)
            crack(c, rng, x, y, rng.uniform(0, 6.28), rng.uniform(24, 50), rgba(gold, 0.9), 2, 3)
        c.arc(cen[0], cen[1], 16, 0, 2 * math.pi)
        fill(c, rad(cen[0] - 4, cen[1] - 5, 18, [(0, hexc("fff2b0")), (1, hexc("c28a12"))]))
        gloss(c, 110, FLOOR - 170, 50, 12, 0.45, -0.6)
        poly(c, pts)
        stroke(c, rgba(gold, 0.9), 8)
    sparkle(c, 96, FLOOR - 176, 16, c=(1, 0.9, 0.55))
    sparkle(c, 240, FLOOR - 60, 11, c=(1, 0.9, 0.55))


def 奇异矿(cv, rng):
    c = cv.ctx
    pts = boulder(rng, 0.82, 0.66, 9, 0.18)
    base = hexc("8f7aa8")
    rock(c, pts, base, rng, facets=2)
    with clipped(c, pts):
        x0, y0, x1, y1 = bbox(pts)
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2 + 6
        # iridescent swirl that doesn't belong in any rock
        for i in range(40, 0, -1):
            t = i / 40
            a = t * 9
            r = 10 + t * 120
            col = mix(hexc("3ee6d0"), hexc("ff5fd2"), 0.5 + 0.5 * math.sin(t * 12))
            c.arc(cx + math.cos(a) * r * 0.25, cy + math.sin(a) * r * 0.2, r * 0.55, 0, 2 * math.pi)
            fill(c, rgba(col, 0.16))
        c.save()
        c.translate(cx, cy)
        for k in range(3):
            c.rotate(2 * math.pi / 3)
            c.move_to(0, 0)
            for s in range(1, 30):
                a = s * 0.22
                r = s * 3.4
                c.line_to(math.cos(a) * r, math.sin(a) * r * 0.85)
            stroke(c, (0.92, 1, 0.98, 0.75), 5)
        c.restore()
        c.arc(cx, cy, 20, 0, 2 * math.pi)
        fill(c, rad(cx - 5, cy - 5, 22, [(0, (1, 1, 1, 1)), (0.6, hexc("9bfff0")), (1, hexc("2fb5c8"))]))
        for _ in range(10):
            px, py = rng.uniform(x0 + 20, x1 - 20), rng.uniform(y0 + 20, y1 - 20)
            c.arc(px, py, rng.uniform(3, 6), 0, 2 * math.pi)
            fill(c, rng.choice([hexc("aaffee"), hexc("ffb0ee")]))
        smooth_poly(c, pts)
        stroke(c, rgba(hexc("3b2358"), 0.6), 16)


def 年轮石(cv, rng):
    """A petrified log end: rings on the face, bark round the side."""
    c = cv.ctx
    cx, cy = S / 2 + 6, FLOOR - 130
    bark = hexc("6e4a2e")
    c.move_to(34, cy)
    c.line_to(34, FLOOR - 40)
    c.curve_to(34, FLOOR, 110, FLOOR, 170, FLOOR)
    c.curve_to(250, FLOOR, 290, FLOOR - 30, 292, FLOOR - 60)
    c.line_to(292, cy)
    c.close_path()
    fill(c, lin(34, 0, 292, 0, [(0, shade(bark, 0.2)), (0.5, bark), (1, shade(bark, -0.45))]), preserve=True)
    c.save()
    c.clip()
    for i in range(14):
        x = 40 + i * 19 + rng.uniform(-4, 4)
        c.move_to(x, cy)
        c.curve_to(x + 6, cy + 40, x - 6, cy + 80, x + rng.uniform(-8, 8), FLOOR)
        stroke(c, rgba(shade(bark, -0.55), 0.6), 3)
    c.restore()
    c.new_path()
    ellipse(c, cx - 8, cy, 126, 96, -0.08)
    fill(c, hexc("d9b27a"), preserve=True)
    stroke(c, shade(bark, -0.3), 10)
    c.save()
    ellipse(c, cx - 8, cy, 118, 88, -0.08)
    c.clip()
    for i in range(11, 0, -1):
        k = i / 11
        ox, oy = cx - 8 + (1 - k) * 14, cy + (1 - k) * 6
        wob = [(ox + math.cos(a) * 118 * k * (1 + 0.04 * math.sin(a * 5 + i)), oy + math.sin(a) * 88 * k * (1 + 0.04 * math.sin(a * 5 + i)))
               for a in [j * 2 * math.pi / 36 for j in range(36)]]
        smooth_poly(c, wob)
        fill(c, mix(hexc("c48e52"), hexc("efd39c"), 0.25 + 0.6 * (i % 2)), preserve=True)
        stroke(c, rgba(hexc("8a5a2c"), 0.75), 2.5)
    c.arc(cx + 6, cy + 6, 8, 0, 2 * math.pi)
    fill(c, hexc("7a4a22"))
    crack(c, rng, cx + 6, cy + 6, -0.4, 100, rgba(hexc("6a3e1a"), 0.7), 3, 4)
    gloss(c, cx - 50, cy - 40, 60, 24, 0.4)
    c.restore()


def 贝壳矿(cv, rng):
    c = cv.ctx
    base = hexc("e8dcc4")
    pts = boulder(rng, 0.86, 0.62, 10, 0.1)
    rock(c, pts, base, rng, light=0.3, dark=0.45, facets=3)

    def scallop(x, y, r, ang, col):
        c.save()
        c.translate(x, y)
        c.rotate(ang)
        c.move_to(0, r * 0.55)
        n = 7
        for i in range(n + 1):
            a = math.pi + math.pi * i / n
            c.line_to(math.cos(a) * r, math.sin(a) * r * 0.95 + r * 0.05)
        c.close_path()
        fill(c, rad(0, -r * 0.3, r * 1.1, [(0, shade(col, 0.5)), (0.7, col), (1, shade(col, -0.35))]), preserve=True)
        stroke(c, shade(col, -0.65), 3.5)
        for i in range(1, n):
            a = math.pi + math.pi * i / n
            c.move_to(0, r * 0.5)
            c.line_to(math.cos(a) * r * 0.92, math.sin(a) * r * 0.88 + r * 0.05)
        stroke(c, rgba(shade(col, -0.4), 0.7), 2.5)
        poly(c, [(-r * 0.28, r * 0.48), (r * 0.28, r * 0.48), (r * 0.2, r * 0.72), (-r * 0.2, r * 0.72)])
        fill(c, shade(col, -0.1), preserve=True)
        stroke(c, shade(col, -0.65), 3)
        c.restore()
    with clipped(c, pts):
        speckle(c, rng, bbox(pts), 60, 1.5, 3, [rgba(hexc("b9a27e"), 0.5)])
        # small spiral shells half buried
        for x, y in ((90, FLOOR - 60), (250, FLOOR - 140)):
            for i in range(3):
                c.arc(x, y, 16 - i * 5, 0, 2 * math.pi)
                stroke(c, rgba(hexc("a07f5a"), 0.8), 2.5)
    scallop(150, FLOOR - 112, 74, -0.2, hexc("f5a28e"))
    scallop(238, FLOOR - 62, 42, 0.4, hexc("f7c9a0"))
    scallop(78, FLOOR - 120, 30, -0.6, hexc("f4b7c4"))


def 珊瑚矿(cv, rng):
    c = cv.ctx
    base = hexc("a9a095")
    pts = boulder(rng, 0.86, 0.3, 9, 0.1)
    coral = hexc("ff6f61")

    def branch(x, y, ang, length, w, depth):
        if depth == 0 or length < 14:
            c.arc(x, y, w * 0.7, 0, 2 * math.pi)
            fill(c, shade(coral, 0.35))
            return
        x2, y2 = x + math.cos(ang) * length, y + math.sin(ang) * length
        c.move_to(x, y)
        c.line_to(x2, y2)
        c.set_source_rgba(*shade(coral, -0.55))
        c.set_line_width(w + 7)
        c.stroke_preserve()
        c.set_source_rgba(*coral)
        c.set_line_width(w)
        c.stroke_preserve()
        c.set_source_rgba(*shade(coral, 0.4))
        c.set_line_width(w * 0.3)
        c.stroke()
        for s in (-1, 1):
            branch(x2, y2, ang + s * rng.uniform(0.3, 0.6), length * rng.uniform(0.62, 0.78), w * 0.78, depth - 1)
    branch(160, FLOOR - 60, -math.pi / 2 - 0.05, 80, 26, 4)
    branch(96, FLOOR - 50, -math.pi / 2 - 0.55, 56, 20, 3)
    branch(226, FLOOR - 50, -math.pi / 2 + 0.55, 56, 20, 3)
    rock(c, pts, base, rng, facets=2)
    with clipped(c, pts):
        for _ in range(26):
            x, y = rng.uniform(40, 290), rng.uniform(FLOOR - 100, FLOOR)
            c.arc(x, y, rng.uniform(3, 6), 0, 2 * math.pi)
            fill(c, rgba(hexc("6e6459"), 0.7))


def 血矿石(cv, rng):
    c = cv.ctx
    base = hexc("4a1820")
    pts = boulder(rng, 0.84, 0.66, 9, 0.14)
    rock(c, pts, base, rng, light=0.25, dark=0.6, facets=4)
    blood = hexc("d4142e")
    with clipped(c, pts):
        x0, y0, x1, y1 = bbox(pts)
        for _ in range(7):
            crack(c, rng, rng.uniform(x0 + 20, x1 - 20), rng.uniform(y0 + 20, y1 - 20), rng.uniform(0, 6.28), 90,
                  hexc("8a0a1c"), 9, 5)
        for _ in range(7):
            crack(c, rng, rng.uniform(x0 + 20, x1 - 20), rng.uniform(y0 + 20, y1 - 20), rng.uniform(0, 6.28), 70,
                  hexc("e8283e"), 4, 4)
        # pooled red beads that look wet
        for _ in range(5):
            x, y = rng.uniform(x0 + 30, x1 - 30), rng.uniform(y0 + 30, y1 - 40)
            r = rng.uniform(20, 34)
            bp = blob_points(x, y, r, r * 0.8, 8, 0.2, rng)
            smooth_poly(c, bp)
            fill(c, rad(x - r * 0.3, y - r * 0.3, r * 1.2, [(0, hexc("ff5a6a")), (0.5, blood), (1, hexc("6a0612"))]), preserve=True)
            stroke(c, hexc("2a0508"), 3)
            gloss(c, x - r * 0.3, y - r * 0.35, r * 0.4, r * 0.18, 0.85)
        speckle(c, rng, (x0, y0, x1, y1), 40, 1.5, 3, [rgba(hexc("ff8a90"), 0.6)])


def 青石(cv, rng):
    """Bluish slate: a flat, layered slab."""
    c = cv.ctx
    base = hexc("5f8f98")
    pts = [(26, FLOOR - 10), (34, FLOOR - 96), (96, FLOOR - 150), (220, FLOOR - 158), (292, FLOOR - 110), (296, FLOOR - 14), (250, FLOOR)]
    rock(c, pts, base, rng, facets=0, smooth=True)
    with clipped(c, pts):
        for i in range(7):
            y = FLOOR - 150 + i * 24
            c.move_to(0, y + 6)
            c.curve_to(100, y - 6, 200, y + 10, S, y)
            stroke(c, rgba(shade(base, -0.45), 0.55), 3)
            c.move_to(0, y + 9)
            c.curve_to(100, y - 3, 200, y + 13, S, y + 3)
            stroke(c, rgba(shade(base, 0.45), 0.45), 2)
        poly(c, [(96, FLOOR - 152), (220, FLOOR - 160), (292, FLOOR - 112), (170, FLOOR - 112), (60, FLOOR - 122)])
        fill(c, rgba(shade(base, 0.35), 0.6))
        speckle(c, rng, (0, FLOOR - 170, S, FLOOR), 40, 1, 2.5, [rgba(hexc("d8f0ee"), 0.5)])
        smooth_poly(c, pts)
        stroke(c, rgba(shade(base, -0.5), 0.5), 16)


def 青苔石(cv, rng):
    c = cv.ctx
    base = hexc("8a8a84")
    pts = boulder(rng, 0.86, 0.62, 10, 0.1)
    rock(c, pts, base, rng, facets=5)
    moss = hexc("5fae3a")
    x0, y0, x1, y1 = bbox(pts)
    with clipped(c, pts):
        # moss cap draped over the top, ragged lower edge
        c.move_to(x0 - 10, y0 - 10)
        c.line_to(x1 + 10, y0 - 10)
        c.line_to(x1 + 10, y0 + 70)
        n = 14
        for i in range(n + 1):
            x = x1 + 10 - (x1 - x0 + 20) * i / n
            y = y0 + 70 + (28 if i % 2 else 0) + rng.uniform(-8, 12) + math.sin(i * 1.3) * 14
            c.line_to(x, y)
        c.close_path()
        fill(c, rad(x0 + 100, y0 + 10, 200, [(0, shade(moss, 0.35)), (1, shade(moss, -0.35))]), preserve=True)
        stroke(c, hexc("2f5a1c"), 4)
        for _ in range(120):
            x, y = rng.uniform(x0, x1), rng.uniform(y0, y0 + 80)
            c.arc(x, y, rng.uniform(2, 5), 0, 2 * math.pi)
            fill(c, rgba(rng.choice([hexc("8fd45a"), hexc("3e8a2a")]), 0.7))
        smooth_poly(c, pts)
        stroke(c, rgba(shade(base, -0.5), 0.4), 14)
    for x in (120, 200):
        c.move_to(x, y0 + 16)
        c.curve_to(x - 6, y0 - 10, x + 10, y0 - 20, x + 4, y0 - 28)
        stroke(c, hexc("4a8a2a"), 4)
        ellipse(c, x + 12, y0 - 24, 12, 6, -0.5)
        fill(c, hexc("8fd45a"), preserve=True)
        stroke(c, hexc("2f5a1c"), 2.5)


def 虫石(cv, rng):
    c = cv.ctx
    base = hexc("8a6a44")
    pts = boulder(rng, 0.86, 0.64, 9, 0.14)
    rock(c, pts, base, rng, facets=4)
    with clipped(c, pts):
        x0, y0, x1, y1 = bbox(pts)
        for _ in range(9):
            x, y = rng.uniform(x0 + 20, x1 - 20), rng.uniform(y0 + 20, y1 - 20)
            r = rng.uniform(6, 11)
            c.arc(x, y, r, 0, 2 * math.pi)
            fill(c, rad(x + 2, y + 2, r, [(0, hexc("1e120a")), (1, hexc("3e2a18"))]))
            c.arc(x, y, r, 0.2, 2.8)
            stroke(c, rgba(shade(base, 0.4), 0.7), 2)
        # a big glowing grub coiled in the stone
        cx, cy = (x0 + x1) / 2 + 6, (y0 + y1) / 2 + 4
        segs = 8
        for i in range(segs, -1, -1):
            a = -0.6 + i * 0.55
            r = 58 - i * 3
            sx, sy = cx + math.cos(a) * r * 0.9, cy + math.sin(a) * r * 0.62
            sr = 24 - i * 1.4
            c.arc(sx, sy, sr, 0, 2 * math.pi)
            fill(c, rad(sx - sr * 0.3, sy - sr * 0.4, sr * 1.2, [(0, hexc("e8ff9a")), (0.6, hexc("9ed43a")), (1, hexc("4a7a18"))]), preserve=True)
            stroke(c, hexc("2a3a0a"), 3)
        hx, hy = cx + math.cos(-0.6) * 58 * 0.9, cy + math.sin(-0.6) * 58 * 0.62
        c.arc(hx - 6, hy - 6, 4, 0, 2 * math.pi)
        fill(c, hexc("1a1a0a"))
        c.arc(hx + 8, hy - 2, 4, 0, 2 * math.pi)
        fill(c, hexc("1a1a0a"))
        c.move_to(hx - 2, hy - 18)
        c.line_to(hx - 8, hy - 36)
        c.move_to(hx + 6, hy - 18)
        c.line_to(hx + 16, hy - 34)
        stroke(c, hexc("2a3a0a"), 3)
        smooth_poly(c, pts)
        stroke(c, rgba(shade(base, -0.5), 0.45), 14)


KINDS = ["石头", "粘土矿", "沙砾石", "砂岩", "煤矿", "石英", "紫水晶", "琥珀", "熔岩石", "绿水晶", "绿宝石", "橙宝石",
         "红宝石", "蓝水晶", "金矿", "陨石", "黑金石", "奇异矿", "年轮石", "贝壳矿", "珊瑚矿", "血矿石", "青石", "青苔石", "虫石"]


def jobs():
    out = []
    for k in KINDS:
        out.append((f"游戏图片/矿石图片/{k}.png", S, S, True, ("ores", k)))
    return out


def make(name):
    cv = Canvas(S, S)
    globals()[name](cv, rng_for("ore" + name))
    cv.outline(OUT)
    cv.save(f"游戏图片/矿石图片/{name}.png")
