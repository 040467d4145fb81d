"""Treasures, junk and usable items: small props with one clear silhouette."""
import math

from lib import (Canvas, hexc, mix, shade, rgba, smooth_poly, poly, blob_points, rounded_rect,
                 rad, lin, fill, stroke, gloss, sparkle, speckle, ellipse, star, rng_for)

S = 256
OUT = 5
EDGE = 3.2


def body(c, base, x0, y0, x1, y1, light=0.4, dark=0.5, edge=None):
    """Fill the current path with a top-left lit radial and a darker edge."""
    w, h = x1 - x0, y1 - y0
    fill(c, rad(x0 + w * 0.32, y0 + h * 0.28, max(w, h) * 0.9,
                [(0, shade(base, light)), (0.5, base), (1, shade(base, -dark))]), preserve=True)
    stroke(c, edge or shade(base, -0.7), EDGE)


def coin(c, x, y, r, tilt=0.45, ang=0.0):
    gold = hexc("ffc933")
    c.save()
    c.translate(x, y)
    c.rotate(ang)
    th = r * 0.16
    ellipse(c, 0, th, r, r * tilt)
    fill(c, hexc("b8760c"), preserve=True)
    stroke(c, hexc("6b3f05"), EDGE)
    c.rectangle(-r, 0, 2 * r, th)
    fill(c, hexc("b8760c"))
    ellipse(c, 0, 0, r, r * tilt)
    body(c, gold, -r, -r * tilt, r, r * tilt, 0.5, 0.3, hexc("6b3f05"))
    ellipse(c, 0, 0, r * 0.72, r * 0.72 * tilt)
    stroke(c, rgba(hexc("c98a10"), 0.9), 3)
    c.restore()


def key(c, col, dark, bit="teeth", ang=-0.7, deco=None):
    c.save()
    c.translate(S / 2, S / 2)
    c.rotate(ang)
    # bow (ring), shaft, bit
    c.new_path()
    c.arc(-62, 0, 44, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(-62, 0, 20, 0, 2 * math.pi)
    c.set_fill_rule(1)
    body(c, col, -106, -44, -18, 44, 0.45, 0.45, dark)
    c.set_fill_rule(0)
    rounded_rect(c, -22, -11, 130, 22, 8)
    body(c, col, -22, -11, 108, 11, 0.45, 0.45, dark)
    if bit == "teeth":
        poly(c, [(66, 8), (66, 44), (80, 44), (80, 30), (90, 30), (90, 44), (104, 44), (104, 8)])
    else:
        poly(c, [(60, 8), (60, 40), (74, 48), (88, 40), (100, 48), (106, 36), (106, 8)])
    body(c, col, 60, 8, 106, 48, 0.4, 0.5, dark)
    c.move_to(-10, -4)
    c.line_to(96, -4)
    stroke(c, (1, 1, 1, 0.45), 4)
    if deco:
        deco(c)
    c.restore()


def chest(c, wood, band, trim, rng, lid_col=None, gem=None, frost=False):
    x0, x1 = 26, 230
    ytop, ylid, ybot = 56, 120, 222
    lid_col = lid_col or wood
    # base box
    rounded_rect(c, x0, ylid, x1 - x0, ybot - ylid, 10)
    body(c, wood, x0, ylid, x1, ybot, 0.3, 0.45)
    # lid (rounded top)
    c.move_to(x0, ylid)
    c.line_to(x0, ytop + 40)
    c.curve_to(x0, ytop - 6, x1, ytop - 6, x1, ytop + 40)
    c.line_to(x1, ylid)
    c.close_path()
    body(c, lid_col, x0, ytop, x1, ylid, 0.45, 0.35)
    # planks
    if not frost:
        for y in (ylid + 34, ylid + 68):
            c.move_to(x0 + 4, y)
            c.line_to(x1 - 4, y)
        stroke(c, rgba(shade(wood, -0.6), 0.6), 2.5)
    else:
        for _ in range(6):
            x, y = rng.uniform(x0 + 20, x1 - 20), rng.uniform(ylid + 10, ybot - 10)
            c.move_to(x, y)
            c.line_to(x + rng.uniform(-20, 20), y + rng.uniform(-20, 20))
            stroke(c, (1, 1, 1, 0.6), 2)
    # bands
    for bx in (x0 + 24, x1 - 24 - 22):
        c.move_to(bx, ybot)
        c.line_to(bx, ytop + 28)
        c.curve_to(bx, ytop + 8, bx + 22, ytop + 6, bx + 22, ytop + 24)
        c.line_to(bx + 22, ybot)
        c.close_path()
        body(c, band, bx, ytop, bx + 22, ybot, 0.5, 0.4)
        for y in (ylid + 12, ybot - 14, ytop + 30):
            c.arc(bx + 11, y, 3.5, 0, 2 * math.pi)
            fill(c, shade(band, 0.6))
    rounded_rect(c, x0 - 4, ylid - 8, x1 - x0 + 8, 16, 6)
    body(c, band, x0 - 4, ylid - 8, x1 + 4, ylid + 8, 0.5, 0.4)
    # lock plate
    rounded_rect(c, S / 2 - 22, ylid - 18, 44, 52, 10)
    body(c, trim, S / 2 - 22, ylid - 18, S / 2 + 22, ylid + 34, 0.55, 0.35)
    c.move_to(S / 2, ylid + 4)
    c.line_to(S / 2, ylid + 20)
    stroke(c, shade(trim, -0.75), 6)
    c.arc(S / 2, ylid + 2, 6, 0, 2 * math.pi)
    fill(c, shade(trim, -0.75))
    if gem:
        for gx in (S / 2 - 58, S / 2 + 58):
            star(c, gx, ytop + 34, 13, 6, 4, 0)
            fill(c, gem, preserve=True)
            stroke(c, shade(gem, -0.6), 2.5)
    gloss(c, x0 + 60, ytop + 20, 50, 12, 0.45, -0.1)


# --- treasures --------------------------------------------------------------

def 金币堆(c, rng):
    ellipse(c, S / 2, 196, 104, 36)
    fill(c, hexc("c98a10"), preserve=True)
    stroke(c, hexc("6b3f05"), EDGE)
    c.move_to(24, 196)
    c.curve_to(50, 110, 206, 110, 232, 196)
    c.close_path()
    body(c, hexc("f2b52a"), 24, 110, 232, 200, 0.4, 0.3, hexc("6b3f05"))
    spots = [(70, 178), (110, 186), (150, 184), (192, 176), (90, 150), (134, 156), (176, 150), (112, 126), (150, 128)]
    for x, y in spots:
        coin(c, x + rng.uniform(-4, 4), y, 26, 0.42, rng.uniform(-0.3, 0.3))
    coin(c, 80, 104, 30, 0.95, -0.25)
    coin(c, 176, 96, 32, 0.9, 0.3)
    sparkle(c, 60, 120, 12)
    sparkle(c, 200, 60, 10)


def 金杯(c, rng):
    gold = hexc("ffc933")
    dark = hexc("6b3f05")
    # handles
    for s in (-1, 1):
        c.new_path()
        c.arc(S / 2 + s * 72, 92, 26, 0, 2 * math.pi)
        c.new_sub_path()
        c.arc(S / 2 + s * 72, 92, 14, 0, 2 * math.pi)
        c.set_fill_rule(1)
        body(c, gold, S / 2 + s * 72 - 26, 66, S / 2 + s * 72 + 26, 118, 0.4, 0.4, dark)
        c.set_fill_rule(0)
    c.move_to(56, 40)
    c.line_to(200, 40)
    c.curve_to(200, 120, 170, 150, 140, 156)
    c.line_to(116, 156)
    c.curve_to(86, 150, 56, 120, 56, 40)
    c.close_path()
    body(c, gold, 56, 40, 200, 156, 0.5, 0.4, dark)
    ellipse(c, S / 2, 42, 72, 12)
    fill(c, hexc("a86a08"), preserve=True)
    stroke(c, dark, EDGE)
    rounded_rect(c, 114, 152, 28, 38, 6)
    body(c, gold, 114, 152, 142, 190, 0.4, 0.4, dark)
    c.move_to(70, 226)
    c.curve_to(74, 196, 182, 196, 186, 226)
    c.close_path()
    body(c, gold, 70, 196, 186, 226, 0.4, 0.4, dark)
    gem_c = hexc("e0203c")
    ellipse(c, S / 2, 94, 18, 22)
    fill(c, rad(S / 2 - 5, 88, 22, [(0, hexc("ff8a96")), (1, gem_c)]), preserve=True)
    stroke(c, hexc("5a0610"), 2.5)
    for s in (-1, 1):
        c.arc(S / 2 + s * 42, 90, 8, 0, 2 * math.pi)
        fill(c, hexc("3fb8ff"), preserve=True)
        stroke(c, hexc("0a3a5a"), 2)
    c.move_to(74, 58)
    c.curve_to(76, 100, 90, 126, 104, 138)
    stroke(c, (1, 1, 0.9, 0.6), 6)
    sparkle(c, 184, 62, 12)


def 怀表(c, rng):
    gold = hexc("f5bd3a")
    dark = hexc("6b3f05")
    cx, cy = S / 2, 142
    c.new_path()
    c.arc(cx, 38, 18, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(cx, 38, 9, 0, 2 * math.pi)
    c.set_fill_rule(1)
    body(c, gold, cx - 18, 20, cx + 18, 56, 0.4, 0.4, dark)
    c.set_fill_rule(0)
    rounded_rect(c, cx - 14, 50, 28, 22, 5)
    body(c, gold, cx - 14, 50, cx + 14, 72, 0.4, 0.4, dark)
    c.arc(cx, cy, 92, 0, 2 * math.pi)
    body(c, gold, cx - 92, cy - 92, cx + 92, cy + 92, 0.5, 0.4, dark)
    c.arc(cx, cy, 74, 0, 2 * math.pi)
    fill(c, rad(cx - 20, cy - 25, 90, [(0, hexc("fffaf0")), (1, hexc("e8dcc4"))]), preserve=True)
    stroke(c, hexc("a06a10"), 4)
    for i in range(12):
        a = i * math.pi / 6
        r1 = 60 if i % 3 else 54
        c.move_to(cx + math.cos(a) * r1, cy + math.sin(a) * r1)
        c.line_to(cx + math.cos(a) * 68, cy + math.sin(a) * 68)
        stroke(c, hexc("4a3020"), 4 if i % 3 == 0 else 2.5)
    c.move_to(cx, cy)
    c.line_to(cx + 30, cy - 26)
    stroke(c, hexc("2a1a10"), 6)
    c.move_to(cx, cy)
    c.line_to(cx - 8, cy - 54)
    stroke(c, hexc("2a1a10"), 4)
    c.arc(cx, cy, 7, 0, 2 * math.pi)
    fill(c, hexc("a06a10"))
    gloss(c, cx - 34, cy - 40, 36, 16, 0.6)


def 短刃匕首(c, rng):
    c.save()
    c.translate(S / 2, S / 2)
    c.rotate(-0.78)
    steel = hexc("d8dee6")
    poly(c, [(-8, -14), (92, -12), (118, 0), (92, 12), (-8, 14)])
    fill(c, lin(0, -14, 0, 14, [(0, hexc("ffffff")), (0.48, steel), (0.52, hexc("9aa4b0")), (1, hexc("7c8694"))]), preserve=True)
    stroke(c, hexc("3a4250"), EDGE)
    c.move_to(0, 0)
    c.line_to(100, 0)
    stroke(c, rgba(hexc("6a7482"), 0.8), 2)
    rounded_rect(c, -22, -38, 16, 76, 6)
    body(c, hexc("f2b52a"), -22, -38, -6, 38, 0.5, 0.4, hexc("6b3f05"))
    rounded_rect(c, -82, -11, 62, 22, 8)
    body(c, hexc("7a4a2a"), -82, -11, -20, 11, 0.35, 0.4)
    for x in range(-74, -24, 12):
        c.move_to(x, -10)
        c.line_to(x + 8, 10)
    stroke(c, rgba(hexc("3a2010"), 0.7), 2.5)
    c.arc(-92, 0, 14, 0, 2 * math.pi)
    body(c, hexc("f2b52a"), -106, -14, -78, 14, 0.5, 0.4, hexc("6b3f05"))
    c.arc(-92, 0, 7, 0, 2 * math.pi)
    fill(c, hexc("3fd07a"))
    c.move_to(10, -7)
    c.line_to(86, -7)
    stroke(c, (1, 1, 1, 0.8), 3)
    c.restore()
    sparkle(c, 186, 64, 14)


def 珍珠项链(c, rng):
    pts = []
    for i in range(21):
        t = i / 20
        a = math.pi * (0.08 + 0.84 * t)
        pts.append((S / 2 - math.cos(a) * 96, 52 + math.sin(a) * 128))
    for x, y in pts:
        c.arc(x, y, 13, 0, 2 * math.pi)
        fill(c, rad(x - 4, y - 5, 16, [(0, hexc("ffffff")), (0.6, hexc("f3ece4")), (1, hexc("c9b9b0"))]), preserve=True)
        stroke(c, hexc("6a5a58"), 2.5)
        c.arc(x - 4, y - 4, 3.5, 0, 2 * math.pi)
        fill(c, (1, 1, 1, 0.95))
    bx, by = S / 2, 196
    c.arc(bx, by, 24, 0, 2 * math.pi)
    fill(c, rad(bx - 7, by - 9, 28, [(0, hexc("ffffff")), (0.5, hexc("f6e6f0")), (1, hexc("c4a8b8"))]), preserve=True)
    stroke(c, hexc("6a5a58"), 3)
    rounded_rect(c, bx - 10, by - 36, 20, 14, 4)
    body(c, hexc("f2b52a"), bx - 10, by - 36, bx + 10, by - 22, 0.5, 0.4, hexc("6b3f05"))
    gloss(c, bx - 8, by - 9, 9, 6, 0.95)
    sparkle(c, bx + 30, by - 20, 10)


def 海蓝戒指(c, rng):
    gold = hexc("f5bd3a")
    cx, cy = S / 2, 156
    c.new_path()
    ellipse(c, cx, cy, 80, 68)
    c.new_sub_path()
    ellipse(c, cx, cy + 6, 60, 48)
    c.set_fill_rule(1)
    body(c, gold, cx - 80, cy - 68, cx + 80, cy + 68, 0.5, 0.45, hexc("6b3f05"))
    c.set_fill_rule(0)
    poly(c, [(cx - 34, 92), (cx - 24, 72), (cx + 24, 72), (cx + 34, 92), (cx + 20, 100), (cx - 20, 100)])
    body(c, gold, cx - 34, 72, cx + 34, 100, 0.5, 0.4, hexc("6b3f05"))
    # the stone
    aq = hexc("3cc8e8")
    top = [(cx - 40, 58), (cx - 22, 22), (cx + 22, 22), (cx + 40, 58), (cx, 92)]
    poly(c, top)
    fill(c, aq, preserve=True)
    stroke(c, hexc("0a4a5e"), EDGE)
    poly(c, [(cx - 40, 58), (cx - 22, 22), (cx - 8, 40)])
    fill(c, shade(aq, 0.5))
    poly(c, [(cx - 22, 22), (cx + 22, 22), (cx + 8, 40), (cx - 8, 40)])
    fill(c, shade(aq, 0.3))
    poly(c, [(cx + 22, 22), (cx + 40, 58), (cx + 8, 40)])
    fill(c, shade(aq, -0.1))
    poly(c, [(cx - 40, 58), (cx - 8, 40), (cx + 8, 40), (cx + 40, 58), (cx, 92)])
    fill(c, lin(cx, 40, cx, 92, [(0, shade(aq, 0.1)), (1, shade(aq, -0.45))]))
    poly(c, top)
    stroke(c, hexc("0a4a5e"), EDGE)
    c.move_to(cx - 50, cy + 10)
    c.curve_to(cx - 50, cy + 40, cx - 20, cy + 60, cx + 10, cy + 62)
    stroke(c, (1, 1, 0.9, 0.55), 5)
    sparkle(c, cx + 30, 28, 14)


def 宝石项链(c, rng):
    gold = hexc("f5bd3a")
    for i in range(26):
        t = i / 25
        a = math.pi * (0.05 + 0.9 * t)
        x, y = S / 2 - math.cos(a) * 100, 30 + math.sin(a) * 110
        ellipse(c, x, y, 7, 5, a + math.pi / 2)
        fill(c, gold, preserve=True)
        stroke(c, hexc("6b3f05"), 2)
    cx, cy = S / 2, 178
    c.move_to(cx, cy - 58)
    c.line_to(cx + 46, cy - 10)
    c.line_to(cx, cy + 58)
    c.line_to(cx - 46, cy - 10)
    c.close_path()
    body(c, gold, cx - 46, cy - 58, cx + 46, cy + 58, 0.5, 0.45, hexc("6b3f05"))
    gem = hexc("d0187a")
    g = [(cx, cy - 42), (cx + 32, cy - 8), (cx, cy + 40), (cx - 32, cy - 8)]
    poly(c, g)
    fill(c, gem, preserve=True)
    stroke(c, hexc("4a0628"), 3)
    poly(c, [g[0], g[3], (cx, cy - 8)])
    fill(c, shade(gem, 0.5))
    poly(c, [g[0], g[1], (cx, cy - 8)])
    fill(c, shade(gem, 0.15))
    poly(c, [g[2], g[3], (cx, cy - 8)])
    fill(c, shade(gem, -0.2))
    poly(c, [g[1], g[2], (cx, cy - 8)])
    fill(c, shade(gem, -0.45))
    for s, col in ((-1, hexc("3fb8ff")), (1, hexc("3fd07a"))):
        c.arc(cx + s * 44, cy - 48, 12, 0, 2 * math.pi)
        fill(c, rad(cx + s * 44 - 4, cy - 52, 14, [(0, shade(col, 0.6)), (1, col)]), preserve=True)
        stroke(c, shade(col, -0.7), 2.5)
    sparkle(c, cx - 14, cy - 22, 13)


def 神秘化石(c, rng):
    stone = hexc("b8a68a")
    pts = blob_points(S / 2, 134, 104, 96, 9, 0.1, rng)
    smooth_poly(c, pts)
    body(c, stone, 24, 38, 232, 230, 0.35, 0.45)
    cx, cy = S / 2 + 4, 132
    c.save()
    c.translate(cx, cy)
    shell = hexc("e8c890")
    # ammonite spiral made of ribbed chambers
    for i in range(60, 0, -1):
        a = i * 0.2
        r = 4 + i * 1.35
        x, y = math.cos(a) * r * 0.6, math.sin(a) * r * 0.6
        c.arc(x, y, r * 0.48, 0, 2 * math.pi)
        fill(c, shade(shell, 0.25 if i % 2 else -0.15), preserve=True)
        stroke(c, rgba(hexc("6a4a24"), 0.8), 2)
    c.restore()
    gloss(c, 86, 80, 40, 16, 0.35)
    sparkle(c, 62, 70, 12, c=(0.75, 1, 1))
    sparkle(c, 196, 184, 9, c=(0.75, 1, 1))


# --- junk ---------------------------------------------------------------

def 烂木板(c, rng):
    c.save()
    c.translate(S / 2, S / 2)
    c.rotate(-0.45)
    wood = hexc("a8774a")
    pts = [(-110, -26), (60, -26), (74, -34), (82, -14), (100, -20), (92, 0), (112, 8), (86, 26), (-110, 26)]
    poly(c, pts)
    body(c, wood, -110, -26, 112, 26, 0.35, 0.45)
    for y in (-14, -2, 12):
        c.move_to(-104, y)
        c.curve_to(-40, y + rng.uniform(-4, 4), 20, y + rng.uniform(-4, 4), 70, y)
        stroke(c, rgba(hexc("5a3a1c"), 0.6), 2)
    ellipse(c, -30, 4, 12, 6)
    stroke(c, rgba(hexc("5a3a1c"), 0.7), 2.5)
    for x in (-88, 40):
        c.arc(x, 0, 5, 0, 2 * math.pi)
        fill(c, hexc("6a6a70"))
    c.move_to(40, 0)
    c.line_to(50, -44)
    stroke(c, hexc("3a3a40"), 7)
    c.move_to(40, 0)
    c.line_to(50, -44)
    stroke(c, hexc("8a8a92"), 3)
    c.restore()


def 破布(c, rng):
    cloth = hexc("b49a7a")
    pts = [(40, 60), (110, 44), (150, 62), (214, 48), (226, 120), (208, 150), (220, 206), (150, 196), (120, 216), (60, 200), (36, 150), (50, 110)]
    smooth_poly(c, pts, tension=0.2)
    body(c, cloth, 36, 44, 226, 216, 0.3, 0.45)
    c.save()
    smooth_poly(c, pts, tension=0.2)
    c.clip()
    for i in range(-6, 8):
        c.move_to(i * 34, 20)
        c.line_to(i * 34 + 160, 240)
        stroke(c, rgba(hexc("8e7456"), 0.35), 6)
    rounded_rect(c, 130, 110, 58, 50, 6)
    fill(c, hexc("7a8ea0"), preserve=True)
    stroke(c, hexc("3a4a5a"), 2.5)
    c.set_dash([6, 5])
    rounded_rect(c, 136, 116, 46, 38, 4)
    stroke(c, hexc("e8dcc0"), 2)
    c.set_dash([])
    # holes
    for x, y, r in ((84, 96, 12), (100, 170, 9)):
        ellipse(c, x, y, r * 1.3, r)
        fill(c, hexc("5a4030"))
    c.restore()
    c.move_to(60, 70)
    c.curve_to(90, 110, 70, 150, 96, 190)
    stroke(c, rgba(hexc("7a6040"), 0.6), 4)


def 碎玻璃(c, rng):
    glass = hexc("bfe6e0")
    shards = [[(60, 210), (90, 60), (128, 190)], [(120, 210), (160, 90), (196, 140), (176, 214)], [(178, 90), (222, 70), (208, 130)],
              [(34, 140), (70, 120), (60, 180)]]
    for sh in shards:
        poly(c, sh)
        xs = [p[0] for p in sh]
        ys = [p[1] for p in sh]
        fill(c, lin(min(xs), min(ys), max(xs), max(ys), [(0, hexc("effcfa")), (0.5, glass), (1, hexc("7fb8b4"))]), preserve=True)
        stroke(c, hexc("2e5a5a"), EDGE)
        c.move_to(sh[0][0] * 0.7 + sh[1][0] * 0.3 + 4, sh[0][1] * 0.7 + sh[1][1] * 0.3)
        c.line_to(sh[0][0] * 0.3 + sh[1][0] * 0.7 + 4, sh[0][1] * 0.3 + sh[1][1] * 0.7 + 6)
        stroke(c, (1, 1, 1, 0.9), 4)
    sparkle(c, 96, 84, 12)
    sparkle(c, 200, 86, 8)


def 粘土(c, rng):
    clay = hexc("9c8f7e")
    pts = blob_points(S / 2, 146, 96, 76, 12, 0.08, rng)
    smooth_poly(c, pts)
    body(c, clay, 32, 70, 224, 222, 0.35, 0.45)
    c.save()
    smooth_poly(c, pts)
    c.clip()
    # four finger grooves from a squeeze
    for i in range(4):
        x = 74 + i * 34
        c.move_to(x, 70)
        c.curve_to(x + 10, 120, x - 6, 160, x + 6, 222)
        stroke(c, rgba(shade(clay, -0.35), 0.8), 16)
        c.move_to(x - 7, 70)
        c.curve_to(x + 3, 120, x - 13, 160, x - 1, 222)
        stroke(c, rgba(shade(clay, 0.4), 0.55), 4)
    gloss(c, 90, 100, 40, 16, 0.3)
    c.restore()


def 鱼骨(c, rng):
    bone = hexc("efe6d2")
    dark = hexc("6a5a44")
    c.save()
    c.translate(S / 2, S / 2)
    c.rotate(-0.2)
    # head
    c.move_to(-64, -40)
    c.curve_to(-110, -36, -118, 30, -70, 38)
    c.curve_to(-56, 20, -56, -20, -64, -40)
    c.close_path()
    body(c, bone, -118, -40, -56, 38, 0.3, 0.35, dark)
    c.arc(-90, -10, 8, 0, 2 * math.pi)
    fill(c, dark)
    c.move_to(-60, 0)
    c.line_to(84, 0)
    stroke(c, dark, 13)
    c.move_to(-60, 0)
    c.line_to(84, 0)
    stroke(c, bone, 7)
    for i in range(6):
        x = -40 + i * 22
        ln = 44 - i * 4
        for s in (-1, 1):
            c.move_to(x, 0)
            c.curve_to(x + 8, s * ln * 0.5, x + 14, s * ln * 0.8, x + 8, s * ln)
            stroke(c, dark, 9)
            c.move_to(x, 0)
            c.curve_to(x + 8, s * ln * 0.5, x + 14, s * ln * 0.8, x + 8, s * ln)
            stroke(c, bone, 4.5)
    poly(c, [(80, 0), (116, -36), (108, 0), (116, 36)])
    body(c, bone, 80, -36, 116, 36, 0.3, 0.35, dark)
    c.restore()


def 生锈钉子(c, rng):
    for (x, y, a, bend) in ((96, 128, -0.5, 0.0), (160, 132, 0.35, 0.6)):
        c.save()
        c.translate(x, y)
        c.rotate(a)
        rust = hexc("a8562c")
        c.move_to(0, -70)
        c.line_to(0, 10)
        c.curve_to(0, 40, bend * 40, 60, bend * 50, 84)
        stroke(c, hexc("3a1a0a"), 17)
        c.move_to(0, -70)
        c.line_to(0, 10)
        c.curve_to(0, 40, bend * 40, 60, bend * 50, 84)
        c.set_source(lin(-6, 0, 6, 0, [(0, hexc("d08050")), (1, hexc("7a3a1a"))]))
        c.set_line_width(10)
        c.stroke()
        ellipse(c, 0, -72, 24, 8)
        body(c, rust, -24, -80, 24, -64, 0.4, 0.4, hexc("3a1a0a"))
        for _ in range(6):
            c.arc(rng.uniform(-4, 4), rng.uniform(-60, 20), rng.uniform(2, 4), 0, 2 * math.pi)
            fill(c, hexc("6a2a10"))
        c.restore()


def 罐头(c, rng):
    tin = hexc("b8c0c8")
    x0, x1, y0, y1 = 62, 194, 70, 214
    c.move_to(x0, y0)
    c.line_to(x0, y1)
    c.curve_to(x0, y1 + 22, x1, y1 + 22, x1, y1)
    c.line_to(x1, y0)
    c.close_path()
    fill(c, lin(x0, 0, x1, 0, [(0, hexc("7a828c")), (0.3, hexc("e8eef2")), (1, hexc("6a727c"))]), preserve=True)
    stroke(c, hexc("2a3038"), EDGE)
    # peeling label
    c.move_to(x0, 100)
    c.line_to(x1, 100)
    c.line_to(x1, 184)
    c.line_to(150, 184)
    c.line_to(140, 196)
    c.line_to(120, 180)
    c.line_to(x0, 184)
    c.close_path()
    fill(c, lin(x0, 0, x1, 0, [(0, hexc("8a2a20")), (0.3, hexc("e0584a")), (1, hexc("8a2a20"))]), preserve=True)
    stroke(c, hexc("4a1010"), 2.5)
    c.arc(128, 142, 22, 0, 2 * math.pi)
    fill(c, hexc("f4e2b0"), preserve=True)
    stroke(c, hexc("4a1010"), 2)
    ellipse(c, 128, 142, 12, 8)
    fill(c, hexc("d09040"))
    for y in (90, 196):
        c.move_to(x0, y)
        c.curve_to(x0, y + 14, x1, y + 14, x1, y)
        stroke(c, rgba(hexc("4a525c"), 0.7), 2.5)
    ellipse(c, 128, y0, 66, 18)
    fill(c, hexc("d8dee4"), preserve=True)
    stroke(c, hexc("2a3038"), EDGE)
    # lid, rolled half back
    c.move_to(74, 66)
    c.curve_to(80, 20, 170, 14, 186, 40)
    c.curve_to(160, 50, 110, 58, 74, 66)
    c.close_path()
    fill(c, lin(80, 20, 180, 60, [(0, hexc("f0f4f6")), (1, hexc("8a929c"))]), preserve=True)
    stroke(c, hexc("2a3038"), EDGE)
    # dent
    ellipse(c, 90, 200, 14, 8, 0.3)
    fill(c, rgba(hexc("4a525c"), 0.5))


def 生锈铁皮(c, rng):
    c.save()
    c.translate(S / 2, S / 2)
    c.rotate(-0.2)
    pts = [(-104, -70), (96, -84), (108, -20), (94, 20), (106, 70), (-20, 80), (-30, 66), (-60, 84), (-108, 70)]
    poly(c, pts)
    fill(c, hexc("8a6a5a"))
    c.save()
    poly(c, pts)
    c.clip()
    for i in range(-6, 7):
        x = i * 20
        c.rectangle(x, -100, 10, 200)
        fill(c, lin(x, 0, x + 20, 0, [(0, hexc("c0a090")), (1, hexc("6a4a3a"))]))
        c.rectangle(x + 10, -100, 10, 200)
        fill(c, lin(x + 10, 0, x + 20, 0, [(0, hexc("6a4a3a")), (1, hexc("a08070"))]))
    for _ in range(26):
        bp = blob_points(rng.uniform(-100, 100), rng.uniform(-80, 80), rng.uniform(8, 22), rng.uniform(6, 16), 7, 0.35, rng)
        smooth_poly(c, bp)
        fill(c, rgba(rng.choice([hexc("b4521e"), hexc("d0783a"), hexc("8a3414")]), 0.85))
    for x, y in ((-86, -56), (80, -66), (-88, 56)):
        c.arc(x, y, 6, 0, 2 * math.pi)
        fill(c, hexc("3a2a20"))
    c.restore()
    poly(c, pts)
    stroke(c, hexc("3a1a0a"), EDGE)
    c.restore()


def 陶瓷碎片(c, rng):
    porc = hexc("f4f0e6")
    blue = hexc("2a5aa8")
    shards = [([(40, 90), (130, 60), (120, 150), (60, 170)], (0, 0)),
              ([(140, 80), (220, 100), (200, 170), (130, 160)], (0, 0)),
              ([(70, 184), (150, 170), (170, 220), (90, 226)], (0, 0))]
    for i, (sh, _) in enumerate(shards):
        poly(c, sh)
        fill(c, lin(sh[0][0], sh[0][1], sh[2][0], sh[2][1], [(0, hexc("ffffff")), (1, hexc("d8d0c0"))]), preserve=True)
        c.save()
        c.clip_preserve()
        stroke(c, hexc("c8bfae"), 14)
        cx = sum(p[0] for p in sh) / 4
        cy = sum(p[1] for p in sh) / 4
        for k in range(3):
            c.arc(cx + 10, cy + 6, 16 + k * 12, 0, 2 * math.pi)
            stroke(c, rgba(blue, 0.85), 3.5)
        c.move_to(cx - 40, cy - 30)
        c.curve_to(cx - 10, cy - 50, cx + 10, cy - 10, cx + 40, cy - 30)
        stroke(c, blue, 5)
        c.restore()
        poly(c, sh)
        stroke(c, hexc("4a4a58"), EDGE)
        c.move_to(sh[0][0] + 8, sh[0][1] + 2)
        c.line_to(sh[1][0] - 12, sh[1][1] + 6)
        stroke(c, (1, 1, 1, 0.9), 3)


def 开裂水杯(c, rng):
    cup = hexc("8fc4d8")
    c.new_path()
    c.arc(194, 130, 34, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(194, 130, 18, 0, 2 * math.pi)
    c.set_fill_rule(1)
    body(c, cup, 160, 96, 228, 164, 0.4, 0.4)
    c.set_fill_rule(0)
    c.move_to(52, 58)
    c.line_to(62, 206)
    c.curve_to(64, 226, 170, 226, 172, 206)
    c.line_to(182, 58)
    c.close_path()
    fill(c, lin(52, 0, 182, 0, [(0, shade(cup, -0.2)), (0.3, shade(cup, 0.45)), (1, shade(cup, -0.45))]), preserve=True)
    stroke(c, hexc("1e3a4a"), EDGE)
    ellipse(c, 117, 58, 65, 16)
    fill(c, hexc("2e5a6e"), preserve=True)
    stroke(c, hexc("1e3a4a"), EDGE)
    c.move_to(80, 72)
    c.line_to(84, 190)
    stroke(c, (1, 1, 1, 0.55), 8)
    # the crack
    c.move_to(140, 64)
    c.line_to(128, 100)
    c.line_to(146, 126)
    c.line_to(132, 162)
    c.line_to(144, 184)
    stroke(c, hexc("1e3a4a"), 4)
    c.move_to(146, 126)
    c.line_to(166, 140)
    stroke(c, hexc("1e3a4a"), 3)


def 皮质皮带(c, rng):
    leather = hexc("8a5230")
    cx, cy = S / 2 - 10, S / 2 + 10
    c.move_to(cx + 100, cy + 40)
    for i in range(80):
        t = i / 79
        a = t * 4.4 * math.pi
        r = 92 - t * 60
        c.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r * 0.78)
    stroke(c, hexc("2a1408"), 34)
    c.move_to(cx + 100, cy + 40)
    for i in range(80):
        t = i / 79
        a = t * 4.4 * math.pi
        r = 92 - t * 60
        c.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r * 0.78)
    c.set_source_rgba(*leather)
    c.set_line_width(26)
    c.stroke_preserve()
    c.set_dash([5, 7])
    c.set_source_rgba(*hexc("d8b080"))
    c.set_line_width(2)
    c.stroke()
    c.set_dash([])
    # buckle
    bx, by = cx + 100, cy + 40
    rounded_rect(c, bx - 10, by - 30, 40, 56, 8)
    c.set_line_width(10)
    c.set_source_rgba(*hexc("3a2a10"))
    c.stroke_preserve()
    c.set_source_rgba(*hexc("e8c050"))
    c.set_line_width(6)
    c.stroke()
    c.move_to(bx + 10, by - 2)
    c.line_to(bx + 32, by - 2)
    stroke(c, hexc("c09030"), 5)


def 断裂弹簧(c, rng):
    """A coil spring snapped in two: the lower half still stands, the upper
    half has sprung off askew, both with a bright broken wire end."""
    steel = hexc("b9c6d2")
    dark = hexc("1f2830")
    rust = hexc("b0602c")

    def helix(cx, cy, ang, turns, pitch, R, start=0.0):
        """Points of a wire coiled round an axis at angle ang (0 = up)."""
        pts = []
        n = int(turns * 48)
        ux, uy = math.sin(ang), -math.cos(ang)  # along the axis
        vx, vy = math.cos(ang), math.sin(ang)   # across it
        for i in range(n + 1):
            t = start + 2 * math.pi * i / 48
            along = pitch * (t - start) / (2 * math.pi)
            across = R * math.sin(t)
            depth = math.cos(t)  # > 0: the near side
            # the coil seen a little from above: the near side dips
            along -= depth * R * 0.36
            pts.append((cx + ux * along + vx * across, cy + uy * along + vy * across, depth))
        return pts

    def wire(pts, front):
        for w, col in ((17, dark), (11, shade(steel, 0.05) if front else shade(steel, -0.5)),
                       (3.5, (1, 1, 1, 0.8 if front else 0.0))):
            if w == 3.5 and not front:
                continue
            for (x0, y0, z0), (x1, y1, z1) in zip(pts, pts[1:]):
                if ((z0 + z1) / 2 >= 0) != front:
                    continue
                c.move_to(x0, y0)
                c.line_to(x1, y1)
                stroke(c, col, w)

    def snapped_end(x, y, ang):
        # a short jagged stub of bare steel where the wire broke
        c.save()
        c.translate(x, y)
        c.rotate(ang)
        poly(c, [(-6, -5), (6, -5), (9, 0), (4, 2), (7, 6), (-6, 5)])
        fill(c, hexc("eef4f8"), preserve=True)
        stroke(c, dark, 2.5)
        c.restore()

    lower = helix(94, 212, 0.1, 2.75, 27, 46)
    upper = helix(152, 112, 0.75, 2.0, 27, 40, start=0.6)
    for coil in (lower, upper):
        wire(coil, False)
    for coil in (lower, upper):
        wire(coil, True)
    # rust freckles on the near wire
    for coil in (lower, upper):
        for k in range(0, len(coil), 11):
            x, y, z = coil[k]
            if z > 0.3 and rng.random() < 0.6:
                c.arc(x + rng.uniform(-3, 3), y + rng.uniform(-2, 2), rng.uniform(2, 3.5), 0, 2 * math.pi)
                fill(c, rgba(rust, 0.8))
    x, y, _ = lower[-1]
    x2, y2, _ = lower[-2]
    snapped_end(x, y, math.atan2(y - y2, x - x2))
    x, y, _ = upper[0]
    x2, y2, _ = upper[1]
    snapped_end(x, y, math.atan2(y - y2, x - x2))
    # the snap: a few short strokes between the broken ends
    ax, ay, _ = lower[-1]
    bx, by, _ = upper[0]
    mx, my = (ax + bx) / 2, (ay + by) / 2
    for k in range(5):
        a = -1.9 + k * 0.45
        c.move_to(mx + math.cos(a) * 12, my + math.sin(a) * 12)
        c.line_to(mx + math.cos(a) * 24, my + math.sin(a) * 24)
    stroke(c, hexc("ffe27a"), 4)
    sparkle(c, 206, 66, 12)


def gear(c, cx, cy, r, teeth, base, dark, hole=0.32, rust=None, rng=None):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * 0.8
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    c.new_path()
    poly(c, pts)
    c.new_sub_path()
    c.arc(cx, cy, r * hole, 0, 2 * math.pi)
    c.set_fill_rule(1)
    body(c, base, cx - r, cy - r, cx + r, cy + r, 0.45, 0.5, dark)
    c.set_fill_rule(0)
    c.arc(cx, cy, r * 0.6, 0, 2 * math.pi)
    stroke(c, rgba(shade(base, -0.4), 0.8), 4)
    if rust and rng:
        c.save()
        c.new_path()
        poly(c, pts)
        c.clip()
        for _ in range(14):
            bp = blob_points(cx + rng.uniform(-r, r), cy + rng.uniform(-r, r), rng.uniform(8, 18), rng.uniform(6, 14), 7, 0.35, rng)
            smooth_poly(c, bp)
            fill(c, rgba(rng.choice(rust), 0.85))
        c.restore()
        c.new_path()
        c.arc(cx, cy, r * hole, 0, 2 * math.pi)
        stroke(c, dark, EDGE)


def 生锈齿轮(c, rng):
    gear(c, S / 2, S / 2, 108, 10, hexc("9c8f86"), hexc("2e2420"), 0.3,
         [hexc("b4521e"), hexc("d0783a"), hexc("8a3414")], rng)


# --- items ------------------------------------------------------------------

def bomb(c, base, band=None, fuse_len=1.0):
    cx, cy, r = S / 2 - 6, 152, 92
    c.arc(cx, cy, r, 0, 2 * math.pi)
    body(c, base, cx - r, cy - r, cx + r, cy + r, 0.45, 0.6)
    if band:
        c.save()
        c.arc(cx, cy, r, 0, 2 * math.pi)
        c.clip()
        c.move_to(cx - r, cy + 8)
        c.curve_to(cx - r * 0.5, cy + 40, cx + r * 0.5, cy + 40, cx + r, cy + 8)
        c.line_to(cx + r, cy - 22)
        c.curve_to(cx + r * 0.5, cy + 10, cx - r * 0.5, cy + 10, cx - r, cy - 22)
        c.close_path()
        fill(c, band, preserve=True)
        stroke(c, shade(band, -0.6), EDGE)
        for i in range(5):
            x = cx - 70 + i * 34
            poly(c, [(x, cy + 18), (x + 12, cy - 8), (x + 6, cy + 4), (x + 18, cy + 4), (x + 6, cy + 30), (x + 10, cy + 14)])
            fill(c, shade(base, -0.3))
        c.restore()
    gloss(c, cx - 36, cy - 42, 34, 20, 0.65)
    rounded_rect(c, cx + 30, 52, 40, 34, 6)
    c.save()
    c.translate(cx + 50, 69)
    c.rotate(0.6)
    c.translate(-(cx + 50), -69)
    rounded_rect(c, cx + 30, 52, 40, 34, 6)
    body(c, hexc("8a8a94"), cx + 30, 52, cx + 70, 86, 0.5, 0.5)
    c.restore()
    c.move_to(cx + 62, 54)
    c.curve_to(cx + 80, 20 * fuse_len, cx + 100, 40, cx + 108, 24)
    stroke(c, hexc("3a2a1a"), 9)
    c.move_to(cx + 62, 54)
    c.curve_to(cx + 80, 20 * fuse_len, cx + 100, 40, cx + 108, 24)
    stroke(c, hexc("d8b070"), 4.5)
    star(c, cx + 110, 22, 20, 8, 8, 0.2)
    fill(c, hexc("ffb020"), preserve=True)
    stroke(c, hexc("a04a08"), 2.5)
    star(c, cx + 110, 22, 10, 4, 6, 0)
    fill(c, hexc("fff6b0"))


def 普通炸弹(c, rng):
    bomb(c, hexc("3a3a48"))


def 高能炸弹(c, rng):
    bomb(c, hexc("c8283a"), band=hexc("ffd23a"))


def 樱桃(c, rng):
    c.move_to(94, 150)
    c.curve_to(100, 100, 130, 60, 150, 40)
    c.move_to(170, 162)
    c.curve_to(166, 110, 158, 70, 150, 40)
    stroke(c, hexc("2a1a0a"), 10)
    c.move_to(94, 150)
    c.curve_to(100, 100, 130, 60, 150, 40)
    c.move_to(170, 162)
    c.curve_to(166, 110, 158, 70, 150, 40)
    stroke(c, hexc("6a8a2a"), 5)
    c.move_to(150, 42)
    c.curve_to(180, 10, 226, 20, 232, 50)
    c.curve_to(200, 66, 170, 62, 150, 42)
    c.close_path()
    body(c, hexc("5cb83a"), 150, 10, 232, 66, 0.4, 0.4, hexc("1e4a10"))
    c.move_to(156, 44)
    c.curve_to(180, 40, 200, 44, 226, 48)
    stroke(c, hexc("2e6a1a"), 2.5)
    red = hexc("e0203c")
    for x, y, r in ((88, 176, 50), (172, 186, 52)):
        c.arc(x, y, r, 0, 2 * math.pi)
        body(c, red, x - r, y - r, x + r, y + r, 0.45, 0.6, hexc("4a0410"))
        gloss(c, x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.18, 0.9, -0.6)
        c.arc(x, y - r + 8, 5, 0, 2 * math.pi)
        fill(c, hexc("7a0a1a"))


def 木头宝箱(c, rng):
    chest(c, hexc("b0743e"), hexc("5a5a66"), hexc("e0b040"), rng)


def 铁质宝箱(c, rng):
    chest(c, hexc("7a8694"), hexc("3a4250"), hexc("c0c8d0"), rng, lid_col=hexc("8a96a4"))


def 黄金宝箱(c, rng):
    chest(c, hexc("f2b52a"), hexc("b06a10"), hexc("fff0a0"), rng, gem=hexc("e0203c"))


def 冰晶宝箱(c, rng):
    chest(c, hexc("8fd8f4"), hexc("3a8ac0"), hexc("eaffff"), rng, lid_col=hexc("b8ecff"), gem=hexc("ffffff"), frost=True)


def 木头钥匙(c, rng):
    def grain(c):
        for y in (-4, 4):
            c.move_to(-16, y)
            c.line_to(100, y + 1)
        stroke(c, rgba(hexc("5a3010"), 0.5), 1.5)
    key(c, hexc("c08a50"), hexc("4a2a10"), "round", deco=grain)


def 铁制钥匙(c, rng):
    key(c, hexc("a8b4c0"), hexc("2a3440"), "teeth")


def 黄金钥匙(c, rng):
    def gem(c):
        c.arc(-62, 0, 10, 0, 2 * math.pi)
        fill(c, hexc("e0203c"))
    key(c, hexc("ffc933"), hexc("6b3f05"), "teeth", deco=gem)
    sparkle(c, 200, 66, 14)


def 冰晶钥匙(c, rng):
    def frost(c):
        for a in range(6):
            c.move_to(-62, 0)
            c.line_to(-62 + math.cos(a * math.pi / 3) * 18, math.sin(a * math.pi / 3) * 18)
        stroke(c, (1, 1, 1, 0.9), 3)
    key(c, hexc("9ee4fa"), hexc("1e5a7a"), "round", deco=frost)
    sparkle(c, 196, 70, 12)


def 魔能香蕉(c, rng, s=1.0):
    c.save()
    c.scale(s, s)
    # the glow lives inside the fruit as luminous spots: a halo round it
    # would spoil the encyclopedia silhouette
    skin = hexc("d8f04a")
    c.move_to(50, 62)
    c.curve_to(20, 160, 110, 236, 216, 206)
    c.curve_to(226, 198, 222, 184, 210, 180)
    c.curve_to(150, 176, 104, 130, 92, 62)
    c.close_path()
    fill(c, lin(60, 80, 150, 220, [(0, hexc("f4ff9a")), (0.5, skin), (1, hexc("6aa020"))]), preserve=True)
    stroke(c, hexc("2a4a10"), EDGE)
    c.move_to(70, 70)
    c.curve_to(56, 144, 116, 200, 204, 194)
    stroke(c, rgba(hexc("8ab830"), 0.8), 3)
    rounded_rect(c, 52, 34, 36, 34, 7)
    body(c, hexc("8a9a3a"), 52, 34, 88, 68, 0.3, 0.4, hexc("2a3a10"))
    c.arc(212, 194, 7, 0, 2 * math.pi)
    fill(c, hexc("3a3a10"))
    for x, y, r in ((80, 120, 7), (110, 170, 6), (150, 196, 5), (68, 90, 5)):
        c.arc(x, y, r * 2.2, 0, 2 * math.pi)
        fill(c, rad(x, y, r * 2.2, [(0, (0.8, 1, 0.6, 0.9)), (1, (0.5, 1, 0.4, 0))]))
        c.arc(x, y, r * 0.6, 0, 2 * math.pi)
        fill(c, (0.95, 1, 0.85, 1))
    gloss(c, 76, 100, 10, 30, 0.6, 0.2)
    c.restore()
    sparkle(c, 170 * s, 90 * s, 16 * s, c=(0.8, 1, 0.6))
    sparkle(c, 120 * s, 60 * s, 10 * s, c=(0.8, 1, 0.6))


def 星能苹果(c, rng, s=1.0):
    c.save()
    c.scale(s, s)
    red = hexc("d8203a")
    c.move_to(128, 80)
    c.curve_to(170, 50, 236, 70, 230, 140)
    c.curve_to(226, 200, 180, 236, 150, 226)
    c.curve_to(138, 222, 118, 222, 106, 226)
    c.curve_to(76, 236, 30, 200, 26, 140)
    c.curve_to(20, 70, 86, 50, 128, 80)
    c.close_path()
    body(c, red, 26, 56, 230, 232, 0.45, 0.55, hexc("4a0410"))
    # star flecks across the skin
    for _ in range(16):
        x, y = rng.uniform(50, 206), rng.uniform(96, 210)
        if (x - 128) ** 2 / 100 ** 2 + (y - 150) ** 2 / 74 ** 2 > 0.85:
            continue
        star(c, x, y, rng.uniform(5, 9), 2.4, 5, rng.uniform(0, 1))
        fill(c, hexc("ffe58a"))
    star(c, 96, 120, 16, 7, 5, -0.3)
    fill(c, hexc("fff3b8"), preserve=True)
    stroke(c, hexc("b07a10"), 2)
    gloss(c, 72, 104, 26, 14, 0.6, -0.8)
    c.move_to(128, 84)
    c.curve_to(124, 60, 132, 40, 140, 28)
    stroke(c, hexc("3a2010"), 9)
    c.move_to(134, 50)
    c.curve_to(150, 20, 196, 22, 204, 40)
    c.curve_to(180, 58, 150, 58, 134, 50)
    c.close_path()
    body(c, hexc("5cb83a"), 134, 20, 204, 58, 0.4, 0.4, hexc("1e4a10"))
    c.restore()
    sparkle(c, 204 * s, 96 * s, 14 * s, c=(1, 0.95, 0.7))


TREASURES = ["金币堆", "金杯", "怀表", "短刃匕首", "珍珠项链", "海蓝戒指", "宝石项链", "神秘化石"]
JUNK = ["烂木板", "破布", "碎玻璃", "粘土", "鱼骨", "生锈钉子", "罐头", "生锈铁皮", "陶瓷碎片", "开裂水杯", "皮质皮带", "断裂弹簧", "生锈齿轮"]
ITEMS = ["普通炸弹", "高能炸弹", "樱桃", "木头宝箱", "木头钥匙", "铁质宝箱", "铁制钥匙", "黄金宝箱", "黄金钥匙", "冰晶宝箱",
         "冰晶钥匙", "魔能香蕉", "星能苹果"]
# the two fruits double as special-treasure pictures shown at 168 px
BIG = {"魔能香蕉": 336, "星能苹果": 336}

KINDS = TREASURES + JUNK + ITEMS


def path_of(name):
    if name in TREASURES:
        return f"游戏图片/宝藏图片/{name}.png"
    if name in JUNK:
        return f"游戏图片/杂物图片/{name}.png"
    return f"游戏图片/道具图片/{name}.png"


def jobs():
    return [(path_of(n), BIG.get(n, S), BIG.get(n, S), True, ("items", n)) for n in KINDS]


def make(name):
    size = BIG.get(name, S)
    cv = Canvas(size, size)
    rng = rng_for("item" + name)
    if size != S:
        # drawn in the 256 design space, scaled up
        cv.ctx.scale(size / S, size / S)
    globals()[name](cv.ctx, rng)
    cv.outline(OUT * size / S)
    cv.save(path_of(name))
