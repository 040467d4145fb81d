"""Special treasures and the interactive (puzzle) treasures.

Everything is drawn in a design space 256 units wide; the height follows the
picture's aspect. Pictures that the mini-games tint (mushroom, crystal, star,
lock) are kept light so a multiplied tint still reads."""
import math

from lib import (Canvas, hexc, mix, shade, rgba, smooth_poly, poly, blob_points, rounded_rect,
                 rad, lin, fill, stroke, gloss, sparkle, speckle, ellipse, star, rng_for)
from items import body, gear, EDGE

W = 256


# --- special treasures (square) ----------------------------------------------

def 恐龙蛋(c, rng, H):
    cx, cy = 128, 140
    c.move_to(cx, 24)
    c.curve_to(cx + 70, 24, cx + 96, 140, cx + 90, 170)
    c.curve_to(cx + 82, 220, cx + 40, 236, cx, 236)
    c.curve_to(cx - 40, 236, cx - 82, 220, cx - 90, 170)
    c.curve_to(cx - 96, 140, cx - 70, 24, cx, 24)
    c.close_path()
    body(c, hexc("f4ecd2"), cx - 96, 24, cx + 96, 236, 0.4, 0.4, hexc("5a4a2a"))
    c.save()
    c.clip()
    for _ in range(16):
        x, y = rng.uniform(40, 216), rng.uniform(40, 230)
        r = rng.uniform(6, 16)
        bp = blob_points(x, y, r, r * 0.8, 7, 0.25, rng)
        smooth_poly(c, bp)
        fill(c, rgba(rng.choice([hexc("7cc05a"), hexc("5aa048"), hexc("a8d070")]), 0.9))
    c.restore()
    c.move_to(cx + 30, 60)
    c.line_to(cx + 18, 84)
    c.line_to(cx + 34, 96)
    c.line_to(cx + 22, 118)
    stroke(c, hexc("5a4a2a"), 3.5)
    gloss(c, cx - 40, 80, 22, 36, 0.7, 0.3)


def 飞船碎片(c, rng, H):
    pts = [(30, 80), (120, 30), (226, 60), (210, 140), (236, 190), (150, 230), (120, 206), (60, 226), (40, 160)]
    poly(c, pts)
    body(c, hexc("9aa6b4"), 30, 30, 236, 230, 0.45, 0.5, hexc("1e2632"))
    c.save()
    poly(c, pts)
    c.clip()
    for x in (76, 176):
        c.move_to(x, 0)
        c.line_to(x - 20, 256)
        stroke(c, rgba(hexc("4a5666"), 0.8), 4)
    c.move_to(0, 120)
    c.line_to(256, 100)
    stroke(c, rgba(hexc("4a5666"), 0.8), 4)
    rounded_rect(c, 100, 124, 60, 22, 8)
    fill(c, rad(130, 135, 40, [(0, hexc("e0ffff")), (0.5, hexc("40d8ff")), (1, hexc("1070a0"))]), preserve=True)
    stroke(c, hexc("10304a"), 3)
    for x, y in ((56, 100), (96, 66), (196, 84), (70, 190), (190, 176), (150, 200)):
        c.arc(x, y, 5, 0, 2 * math.pi)
        fill(c, hexc("d8e0ea"), preserve=True)
        stroke(c, hexc("2a3440"), 2)
    # burnt edge
    poly(c, pts)
    stroke(c, rgba(hexc("2a1a10"), 0.7), 30)
    poly(c, pts)
    stroke(c, rgba(hexc("c0601a"), 0.5), 10)
    c.restore()
    gloss(c, 90, 60, 40, 14, 0.5, -0.4)


def 史莱姆液(c, rng, H):
    goo = hexc("7ad84a")
    pts = [(30, 200), (40, 170), (80, 156), (96, 120), (128, 112), (160, 124), (176, 150), (220, 164), (232, 196), (210, 224), (50, 226)]
    smooth_poly(c, pts)
    body(c, goo, 30, 112, 232, 226, 0.45, 0.5, hexc("1e4a10"))
    c.move_to(128, 24)
    c.curve_to(150, 54, 156, 72, 156, 84)
    c.curve_to(156, 100, 140, 108, 128, 108)
    c.curve_to(116, 108, 100, 100, 100, 84)
    c.curve_to(100, 72, 106, 54, 128, 24)
    c.close_path()
    body(c, goo, 100, 24, 156, 108, 0.5, 0.45, hexc("1e4a10"))
    gloss(c, 116, 78, 8, 14, 0.85, 0.2)
    for x, y, r in ((80, 190, 10), (150, 172, 14), (196, 200, 7), (112, 206, 6)):
        c.arc(x, y, r, 0, 2 * math.pi)
        stroke(c, rgba(hexc("e8ffc8"), 0.8), 3)
        gloss(c, x - r * 0.3, y - r * 0.3, r * 0.3, r * 0.2, 0.9)
    gloss(c, 90, 166, 40, 10, 0.55, -0.1)


def 云朵(c, rng, H):
    puffs = [(70, 150, 48), (120, 120, 60), (178, 130, 52), (210, 164, 38), (46, 178, 34), (140, 172, 50), (96, 180, 44)]
    c.new_path()
    for x, y, r in puffs:
        c.new_sub_path()
        c.arc(x, y, r, 0, 2 * math.pi)
    fill(c, hexc("c8dcf4"))
    for x, y, r in puffs:
        c.arc(x - r * 0.12, y - r * 0.14, r * 0.86, 0, 2 * math.pi)
        fill(c, rad(x - r * 0.3, y - r * 0.4, r * 1.1, [(0, hexc("ffffff")), (0.7, hexc("f2f8ff")), (1, hexc("e0ecfa"))]))
    c.arc(96, 146, 7, 0, 2 * math.pi)
    c.arc(150, 146, 7, 0, 2 * math.pi)
    fill(c, hexc("3a4a6a"))
    c.move_to(112, 166)
    c.curve_to(118, 176, 128, 176, 134, 166)
    stroke(c, hexc("3a4a6a"), 4)
    for x in (84, 162):
        ellipse(c, x, 166, 10, 6)
        fill(c, rgba(hexc("ffb0c0"), 0.8))


def 古代板斧(c, rng, H):
    c.save()
    c.translate(140, 140)
    c.rotate(0.5)
    c.scale(0.86, 0.86)
    rounded_rect(c, -12, -110, 24, 230, 10)
    body(c, hexc("9a6a3a"), -12, -110, 12, 120, 0.35, 0.45)
    for y in (-30, 60):
        rounded_rect(c, -15, y, 30, 16, 4)
        body(c, hexc("6a4a2a"), -15, y, 15, y + 16, 0.3, 0.4)
    blade = [(-8, -100), (-90, -122), (-104, -80), (-98, -56), (-106, -30), (-92, -10), (-100, 10), (-8, -14)]
    # three chips out of the edge, as the legend says
    poly(c, blade)
    fill(c, lin(-100, 0, -8, 0, [(0, hexc("e0e4e8")), (0.25, hexc("a8b0b8")), (1, hexc("6a7078"))]), preserve=True)
    stroke(c, hexc("262c34"), EDGE)
    for p, q in (((-98, -56), (-84, -66)), ((-92, -10), (-80, -22)), ((-104, -80), (-90, -94))):
        poly(c, [p, q, (p[0] + 2, p[1] - 16)])
        fill(c, hexc("4a5058"))
    c.move_to(-88, -112)
    c.line_to(-96, -20)
    stroke(c, (1, 1, 1, 0.7), 4)
    speckle(c, rng, (-70, -100, -20, -20), 14, 2, 5, [rgba(hexc("8a4a20"), 0.7)])
    c.restore()


def 史莱姆(c, rng, H):
    jelly = hexc("5ac8f0")
    c.move_to(30, 210)
    c.curve_to(20, 130, 70, 50, 128, 48)
    c.curve_to(186, 50, 236, 130, 226, 210)
    c.curve_to(222, 228, 34, 228, 30, 210)
    c.close_path()
    body(c, jelly, 20, 48, 236, 228, 0.5, 0.45, hexc("104a6a"))
    for x in (96, 160):
        ellipse(c, x, 140, 12, 18)
        fill(c, hexc("10304a"))
        c.arc(x - 4, 132, 5, 0, 2 * math.pi)
        fill(c, (1, 1, 1, 1))
    c.move_to(116, 168)
    c.curve_to(122, 180, 134, 180, 140, 168)
    stroke(c, hexc("10304a"), 4.5)
    for x in (72, 184):
        ellipse(c, x, 166, 14, 8)
        fill(c, rgba(hexc("ff9ac0"), 0.7))
    gloss(c, 80, 90, 30, 16, 0.8, -0.6)
    c.arc(186, 92, 7, 0, 2 * math.pi)
    fill(c, (1, 1, 1, 0.8))


def 潮汐贝壳(c, rng, H):
    """A whelk held to the ear: a spire of knobbed whorls, a flared pink lip,
    and the tide coming out of it in rings."""
    ink = hexc("6a3a2a")
    shell = hexc("f7dcc6")
    band = hexc("c9825e")
    # the shell leaves the right-hand side free for the tide coming out
    c.save()
    c.translate(-18, 18)
    c.scale(0.9, 0.9)
    tip, base = (70, 20), (170, 226)
    L = math.hypot(base[0] - tip[0], base[1] - tip[1])
    dx, dy = (base[0] - tip[0]) / L, (base[1] - tip[1]) / L
    nx, ny = dy, -dx

    def at(t, s):  # t along the axis (0 tip, 1 base), s across it
        return (tip[0] + dx * L * t + nx * s, tip[1] + dy * L * t + ny * s)

    def whorl(t, r, h):
        # a rounded band across the axis, its lower edge bulging toward the base
        pts = []
        for i in range(24):
            a = 2 * math.pi * i / 24
            s = math.cos(a) * r
            u = math.sin(a) * h * (1.25 if math.sin(a) > 0 else 0.8)
            pts.append(at(t + u / L, s))
        return pts

    # body whorl with the siphonal canal running down to the base
    body_pts = [at(0.42, -58), at(0.56, -70), at(0.72, -56), at(0.86, -26), at(1.0, -6), at(1.0, 6),
                at(0.86, 30), at(0.7, 64), at(0.52, 72), at(0.42, 58)]
    smooth_poly(c, body_pts)
    body(c, shell, 40, 60, 230, 230, 0.45, 0.45, ink)
    c.save()
    smooth_poly(c, body_pts)
    c.clip()
    for k in range(4):
        t = 0.5 + k * 0.11
        c.move_to(*at(t, -90))
        c.curve_to(*at(t + 0.06, -30), *at(t + 0.06, 30), *at(t, 90))
        stroke(c, rgba(band, 0.55), 7 - k)
    c.restore()
    # spire: whorls from the largest down to the tip, each over the one below
    spire = [(0.4, 56, 20), (0.29, 42, 16), (0.2, 30, 12), (0.12, 20, 9), (0.06, 12, 6)]
    for i, (t, r, h) in enumerate(spire):
        pts = whorl(t, r, h)
        smooth_poly(c, pts)
        body(c, shell, *at(t, -r), *at(t + 0.1, r), 0.5, 0.4, ink)
        # the suture band and knobs on the shoulder
        c.move_to(*at(t + h * 0.2 / L, -r * 0.9))
        c.curve_to(*at(t + h * 1.1 / L, -r * 0.3), *at(t + h * 1.1 / L, r * 0.3), *at(t + h * 0.2 / L, r * 0.9))
        stroke(c, rgba(band, 0.7), 4 if i < 2 else 3)
        if i < 3:
            for s in (-0.55, 0.0, 0.55):
                x, y = at(t - h * 0.55 / L, r * s)
                c.arc(x, y, 5.5 - i, 0, 2 * math.pi)
                fill(c, shade(shell, 0.35), preserve=True)
                stroke(c, rgba(ink, 0.8), 2)
    # the opening: flared outer lip and the glossy pink throat
    lip = [at(0.44, 40), at(0.5, 96), at(0.68, 108), at(0.86, 74), at(0.96, 22), at(0.8, 10), at(0.58, 14)]
    smooth_poly(c, lip)
    body(c, hexc("fff1e6"), 120, 80, 250, 230, 0.3, 0.35, ink)
    throat = [at(0.5, 30), at(0.56, 74), at(0.7, 86), at(0.84, 58), at(0.9, 24), at(0.7, 16)]
    smooth_poly(c, throat)
    fill(c, rad(*at(0.62, 36), 60, [(0, hexc("ffe3ec")), (0.55, hexc("f49ab4")), (1, hexc("b8506e"))]), preserve=True)
    stroke(c, rgba(ink, 0.9), 2.5)
    gloss(c, *at(0.62, 58), 18, 8, 0.75, 0.9)
    gloss(c, 96, 92, 26, 10, 0.55, 1.0)
    ox, oy = c.user_to_device(*at(0.7, 64))
    c.restore()
    ox, oy = c.device_to_user(ox, oy)
    # the tide pushing out of it, ring after ring
    out = math.atan2(ny, nx)
    for i, r in enumerate((44, 61, 78)):
        a = 0.95 - 0.22 * i
        for w, col in ((9 - 1.5 * i, hexc("1e6a92")), (4.5 - i, hexc("8fdcf4"))):
            c.arc(ox, oy, r, out - 0.75, out + 0.75)
            stroke(c, rgba(col, a), w)
    for u, v, r in ((90, -0.9, 4.5), (66, -1.05, 3)):
        x, y = ox + math.cos(out + v) * u, oy + math.sin(out + v) * u
        c.arc(x, y, r, 0, 2 * math.pi)
        fill(c, hexc("9fe2f6"), preserve=True)
        stroke(c, hexc("1e6a92"), 1.8)


def 甜甜圈(c, rng, H):
    cx, cy = 128, 136
    c.new_path()
    ellipse(c, cx, cy, 104, 84)
    c.new_sub_path()
    ellipse(c, cx, cy - 6, 34, 24)
    c.set_fill_rule(1)
    body(c, hexc("d89850"), cx - 104, cy - 84, cx + 104, cy + 84, 0.35, 0.45, hexc("5a3010"))
    # icing with drips
    c.new_path()
    pts = []
    for i in range(28):
        a = 2 * math.pi * i / 28
        r = 1.0 if i % 4 else 1.12
        pts.append((cx + math.cos(a) * 92 * (r if math.sin(a) > 0 else 1), cy - 8 + math.sin(a) * 70 * (r if math.sin(a) > 0 else 1)))
    smooth_poly(c, pts)
    c.new_sub_path()
    ellipse(c, cx, cy - 8, 42, 30)
    fill(c, rad(cx - 40, cy - 50, 150, [(0, hexc("ffd0e4")), (0.6, hexc("ff8ab8")), (1, hexc("d0507a"))]), preserve=True)
    stroke(c, hexc("7a1a40"), EDGE)
    c.set_fill_rule(0)
    cols = [hexc("ffffff"), hexc("ffe040"), hexc("60c8ff"), hexc("70e070"), hexc("a070ff")]
    for _ in range(34):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0.55, 0.9)
        x, y = cx + math.cos(a) * 92 * r, cy - 8 + math.sin(a) * 70 * r
        if ((x - cx) / 46) ** 2 + ((y - cy + 8) / 34) ** 2 < 1.2:
            continue
        ang = rng.uniform(0, math.pi)
        c.move_to(x - math.cos(ang) * 6, y - math.sin(ang) * 6)
        c.line_to(x + math.cos(ang) * 6, y + math.sin(ang) * 6)
        stroke(c, rng.choice(cols), 5)
    gloss(c, cx - 50, cy - 50, 30, 12, 0.6, -0.3)


def 花盆(c, rng, H):
    for a, ln in ((-0.5, 90), (0.0, 110), (0.45, 92), (-0.9, 60), (0.9, 64)):
        c.save()
        c.translate(128, 130)
        c.rotate(a)
        c.move_to(0, 0)
        c.curve_to(-26, -ln * 0.4, -18, -ln * 0.8, 0, -ln)
        c.curve_to(18, -ln * 0.8, 26, -ln * 0.4, 0, 0)
        c.close_path()
        body(c, hexc("4ad03a"), -26, -ln, 26, 0, 0.45, 0.4, hexc("1a4a10"))
        c.move_to(0, -4)
        c.line_to(0, -ln * 0.85)
        stroke(c, hexc("2a7a1e"), 2.5)
        c.restore()
    c.move_to(56, 132)
    c.line_to(200, 132)
    c.line_to(182, 232)
    c.line_to(74, 232)
    c.close_path()
    body(c, hexc("d0703a"), 56, 132, 200, 232, 0.35, 0.5, hexc("5a2010"))
    rounded_rect(c, 46, 118, 164, 30, 8)
    body(c, hexc("e0844a"), 46, 118, 210, 148, 0.4, 0.45, hexc("5a2010"))
    ellipse(c, 128, 122, 74, 8)
    fill(c, hexc("5a3a20"))


def 蜂蜜(c, rng, H):
    honey = hexc("f2a81a")
    c.move_to(60, 80)
    c.curve_to(30, 100, 34, 220, 70, 228)
    c.line_to(186, 228)
    c.curve_to(222, 220, 226, 100, 196, 80)
    c.close_path()
    fill(c, lin(40, 0, 220, 0, [(0, hexc("c0700a")), (0.3, hexc("ffd060")), (0.7, honey), (1, hexc("a05a08"))]), preserve=True)
    stroke(c, hexc("5a2e04"), EDGE)
    c.move_to(68, 110)
    c.curve_to(60, 150, 62, 190, 74, 214)
    stroke(c, (1, 1, 0.9, 0.7), 8)
    rounded_rect(c, 74, 130, 108, 54, 10)
    fill(c, hexc("fff4d8"), preserve=True)
    stroke(c, hexc("8a5a10"), 3)
    # a little bee-cell mark on the label
    for i in range(3):
        x = 110 + i * 18
        pts = [(x + math.cos(a * math.pi / 3) * 9, 157 + math.sin(a * math.pi / 3) * 9) for a in range(6)]
        poly(c, pts)
        stroke(c, hexc("d08a10"), 3)
    # wax seal cloth and string
    c.move_to(50, 78)
    c.curve_to(80, 30, 176, 30, 206, 78)
    c.curve_to(180, 94, 76, 94, 50, 78)
    c.close_path()
    body(c, hexc("d84a3a"), 50, 36, 206, 94, 0.4, 0.45, hexc("5a1010"))
    c.move_to(56, 84)
    c.curve_to(100, 98, 156, 98, 200, 84)
    stroke(c, hexc("8a5a30"), 5)
    c.move_to(186, 92)
    c.curve_to(196, 120, 190, 140, 196, 150)
    c.curve_to(202, 160, 212, 150, 206, 120)
    c.curve_to(204, 108, 200, 100, 196, 90)
    fill(c, honey, preserve=True)
    stroke(c, hexc("5a2e04"), 3)


def 远古机械眼(c, rng, H):
    cx, cy = 128, 134
    gear(c, cx, cy, 112, 14, hexc("c89a4a"), hexc("3a2610"), 0.2)
    c.arc(cx, cy, 78, 0, 2 * math.pi)
    fill(c, hexc("f4ecdc"), preserve=True)
    stroke(c, hexc("3a2610"), EDGE)
    c.arc(cx + 6, cy + 2, 48, 0, 2 * math.pi)
    fill(c, rad(cx + 6, cy + 2, 48, [(0, hexc("ffffff")), (0.2, hexc("80f0ff")), (0.7, hexc("20a0c8")), (1, hexc("0a4a6a"))]), preserve=True)
    stroke(c, hexc("0a2a3a"), 3)
    for i in range(12):
        a = i * math.pi / 6
        c.move_to(cx + 6 + math.cos(a) * 22, cy + 2 + math.sin(a) * 22)
        c.line_to(cx + 6 + math.cos(a) * 44, cy + 2 + math.sin(a) * 44)
    stroke(c, rgba(hexc("0a4a6a"), 0.6), 2.5)
    c.arc(cx + 6, cy + 2, 18, 0, 2 * math.pi)
    fill(c, hexc("0a1a24"))
    c.arc(cx - 2, cy - 8, 7, 0, 2 * math.pi)
    fill(c, (1, 1, 1, 0.95))
    for a in (0.8, 2.4, 4.0, 5.5):
        c.arc(cx + math.cos(a) * 92, cy + math.sin(a) * 92, 6, 0, 2 * math.pi)
        fill(c, hexc("fff0c0"), preserve=True)
        stroke(c, hexc("3a2610"), 2)


def 鱼(c, rng, H):
    fishc = hexc("b8a484")
    c.save()
    c.translate(128, 128)
    c.rotate(-0.15)
    c.move_to(-110, 0)
    c.curve_to(-80, -60, 40, -64, 80, -10)
    c.line_to(118, -46)
    c.curve_to(110, -10, 110, 10, 118, 46)
    c.line_to(80, 10)
    c.curve_to(40, 64, -80, 60, -110, 0)
    c.close_path()
    body(c, fishc, -110, -64, 118, 64, 0.4, 0.5, hexc("3a2a18"))
    c.save()
    c.clip()
    for i in range(8):
        for j in range(4):
            x = -50 + i * 16
            y = -36 + j * 20 + (8 if i % 2 else 0)
            c.arc(x, y, 9, 0.2, math.pi - 0.2)
            stroke(c, rgba(hexc("7a6444"), 0.7), 2)
    c.restore()
    c.move_to(-62, -40)
    c.curve_to(-54, -10, -54, 10, -62, 40)
    stroke(c, hexc("5a4428"), 3.5)
    # dried: the eye is just an X
    for s in (-1, 1):
        c.move_to(-86, -16 + s * 7)
        c.line_to(-72, -16 - s * 7)
    stroke(c, hexc("2a1a0a"), 4)
    poly(c, [(-10, -50), (20, -80), (40, -48)])
    body(c, fishc, -10, -80, 40, -48, 0.3, 0.4, hexc("3a2a18"))
    c.move_to(-108, 6)
    c.line_to(-96, 10)
    stroke(c, hexc("3a2a18"), 3)
    c.restore()


def 鹿角化石(c, rng, H):
    stone = hexc("a8987c")
    pts = blob_points(128, 176, 112, 60, 10, 0.08, rng)
    smooth_poly(c, pts)
    body(c, stone, 16, 116, 240, 236, 0.35, 0.45)
    bone = hexc("f0e4c8")
    dark = hexc("5a4428")

    def tine(x0, y0, x1, y1, w):
        c.move_to(x0, y0)
        c.line_to(x1, y1)
        stroke(c, dark, w + 7)
        c.move_to(x0, y0)
        c.line_to(x1, y1)
        stroke(c, bone, w)
    branches = [(60, 200, 110, 130, 20), (110, 130, 150, 60, 17), (150, 60, 168, 20, 12), (110, 130, 70, 80, 13),
                (150, 60, 200, 46, 11), (132, 96, 196, 100, 11), (86, 164, 40, 140, 11), (70, 80, 58, 40, 9)]
    for b in branches:
        tine(*b)
    for x0, y0, x1, y1, w in branches:
        c.move_to(x0, y0)
        c.line_to(x1, y1)
        stroke(c, bone, w)
    c.arc(60, 200, 18, 0, 2 * math.pi)
    fill(c, bone, preserve=True)
    stroke(c, dark, 3.5)
    for x0, y0, x1, y1, w in branches[:3]:
        c.move_to(x0 - 3, y0 - 2)
        c.line_to(x1 - 3, y1 - 2)
        stroke(c, (1, 1, 1, 0.6), 3)


# --- interactive treasures ------------------------------------------------

def 远古巨肉(c, rng, H):
    # classic meat on the bone; H ~ 278
    for x, y in ((40, 60), (216, 226)):
        for dx, dy in ((-12, -10), (12, 10)):
            c.arc(x + dx, y + dy, 22, 0, 2 * math.pi)
            fill(c, hexc("f8f0dc"), preserve=True)
            stroke(c, hexc("5a4a30"), EDGE)
    c.move_to(40, 60)
    c.line_to(216, 226)
    stroke(c, hexc("5a4a30"), 34)
    c.move_to(40, 60)
    c.line_to(216, 226)
    stroke(c, hexc("f8f0dc"), 27)
    c.save()
    c.translate(126, 142)
    c.rotate(0.75)
    ellipse(c, 0, 0, 92, 64)
    body(c, hexc("c0482a"), -92, -64, 92, 64, 0.4, 0.5, hexc("4a1208"))
    ellipse(c, -6, -8, 76, 48)
    fill(c, rad(-30, -30, 100, [(0, hexc("f07a50")), (1, hexc("b83a20"))]))
    c.restore()
    for x, y in ((96, 120), (140, 170), (110, 164), (150, 124)):
        c.move_to(x - 14, y - 8)
        c.curve_to(x - 4, y - 16, x + 6, y, x + 16, y - 8)
        stroke(c, rgba(hexc("ffd0a0"), 0.8), 5)
    gloss(c, 92, 104, 34, 14, 0.6, -0.8)


def 谜之蘑菇(c, rng, H):
    # light cap: the game tints it red, green or blue
    stem = hexc("f4ecdc")
    c.move_to(96, 160)
    c.curve_to(90, 210, 86, 250, 80, 264)
    c.curve_to(110, 276, 146, 276, 176, 264)
    c.curve_to(170, 250, 166, 210, 160, 160)
    c.close_path()
    body(c, stem, 80, 160, 176, 276, 0.3, 0.35, hexc("5a4a3a"))
    c.move_to(18, 160)
    c.curve_to(10, 60, 90, 20, 128, 20)
    c.curve_to(166, 20, 246, 60, 238, 160)
    c.curve_to(200, 180, 56, 180, 18, 160)
    c.close_path()
    body(c, hexc("f0e2d0"), 10, 20, 246, 180, 0.4, 0.4, hexc("5a4a3a"))
    for x, y, r in ((70, 90, 18), (128, 60, 22), (188, 96, 16), (110, 130, 12), (166, 140, 10), (44, 138, 9), (210, 140, 8)):
        ellipse(c, x, y, r, r * 0.8)
        fill(c, hexc("ffffff"), preserve=True)
        stroke(c, rgba(hexc("8a7a6a"), 0.7), 2)
    c.arc(108, 218, 6, 0, 2 * math.pi)
    c.arc(148, 218, 6, 0, 2 * math.pi)
    fill(c, hexc("3a2a20"))
    c.move_to(118, 234)
    c.curve_to(124, 240, 132, 240, 138, 234)
    stroke(c, hexc("3a2a20"), 3.5)
    gloss(c, 80, 56, 34, 14, 0.7, -0.5)


def 奇妙水晶(c, rng, H):
    # pale crystal: drawn untinted for a real one, tinted red for a fake
    col = hexc("bfeaff")
    cy = H - 26
    from ores import crystal
    for x, yb, w, h, a in ((76, cy, 54, 150, -0.38), (184, cy, 54, 150, 0.38), (128, cy + 4, 74, 226, 0.0)):
        crystal(c, x, yb, w, h, a, col)
    ellipse(c, 128, cy, 96, 22)
    body(c, hexc("c8b8d8"), 32, cy - 22, 224, cy + 22, 0.4, 0.4, hexc("3a2a4a"))
    sparkle(c, 104, cy - 160, 16)
    sparkle(c, 170, cy - 90, 11)


def 筛子(c, rng, H):
    # a die seen corner-on: three faces
    cx, cy, s = 128, 150, 96
    top = [(cx, cy - s), (cx + s * 0.95, cy - s * 0.5), (cx, cy), (cx - s * 0.95, cy - s * 0.5)]
    left = [(cx - s * 0.95, cy - s * 0.5), (cx, cy), (cx, cy + s * 1.05), (cx - s * 0.95, cy + s * 0.55)]
    right = [(cx, cy), (cx + s * 0.95, cy - s * 0.5), (cx + s * 0.95, cy + s * 0.55), (cx, cy + s * 1.05)]
    for face, col in ((top, hexc("ffffff")), (left, hexc("ece4dc")), (right, hexc("cfc4b8"))):
        poly(c, face)
        fill(c, col, preserve=True)
        stroke(c, hexc("4a3a30"), EDGE)

    def pips(face, uv, r):
        a, b, _, d = face
        for u, v in uv:
            x = a[0] + (b[0] - a[0]) * u + (d[0] - a[0]) * v
            y = a[1] + (b[1] - a[1]) * u + (d[1] - a[1]) * v
            ellipse(c, x, y, r, r * 0.62 if face is top else r * 0.9)
            fill(c, hexc("d8203a") if face is top else hexc("2a2030"))
    pips(top, [(0.5, 0.5)], 15)
    pips(left, [(0.25, 0.25), (0.75, 0.75), (0.5, 0.5)], 9)
    pips(right, [(0.25, 0.25), (0.25, 0.75), (0.75, 0.25), (0.75, 0.75)], 9)
    gloss(c, cx - 30, cy - s * 0.6, 30, 10, 0.8, 0.45)


def 玩具枪(c, rng, H):
    c.save()
    c.translate(0, 20)
    rounded_rect(c, 30, 70, 170, 62, 24)
    body(c, hexc("ff8a2a"), 30, 70, 200, 132, 0.45, 0.45, hexc("5a2a08"))
    rounded_rect(c, 190, 82, 40, 38, 12)
    body(c, hexc("38c0d8"), 190, 82, 230, 120, 0.45, 0.4, hexc("0a4050"))
    ellipse(c, 230, 101, 8, 16)
    fill(c, hexc("0a3040"))
    c.move_to(70, 126)
    c.line_to(52, 214)
    c.curve_to(60, 226, 96, 226, 104, 214)
    c.line_to(118, 126)
    c.close_path()
    body(c, hexc("38c0d8"), 52, 126, 118, 226, 0.45, 0.4, hexc("0a4050"))
    c.move_to(126, 130)
    c.curve_to(126, 170, 150, 176, 160, 150)
    stroke(c, hexc("5a2a08"), 8)
    c.arc(110, 56, 26, 0, 2 * math.pi)
    fill(c, rad(100, 46, 30, [(0, hexc("ffffff")), (0.7, hexc("c8f4ff")), (1, hexc("70c8e8"))]), preserve=True)
    stroke(c, hexc("0a4050"), EDGE)
    for x in (60, 86, 150, 174):
        c.arc(x, 100, 6, 0, 2 * math.pi)
        fill(c, hexc("ffe040"))
    gloss(c, 80, 82, 50, 8, 0.6, 0)
    c.restore()


def 白色小羊(c, rng, H):
    # faces left; the game mirrors it to run right
    wool = hexc("fbf8f0")
    for x in (84, 110, 160, 184):
        rounded_rect(c, x - 8, 160, 16, 70, 7)
        body(c, hexc("4a3a3a"), x - 8, 160, x + 8, 230, 0.3, 0.4, hexc("1a1010"))
    puffs = [(96, 130, 40), (140, 116, 42), (184, 134, 38), (120, 164, 38), (168, 166, 36), (206, 116, 24), (100, 100, 26)]
    c.new_path()
    for x, y, r in puffs:
        c.new_sub_path()
        c.arc(x, y, r, 0, 2 * math.pi)
    fill(c, hexc("d8d2c4"))
    for x, y, r in puffs:
        c.arc(x - 3, y - 4, r * 0.9, 0, 2 * math.pi)
        fill(c, rad(x - r * 0.3, y - r * 0.4, r, [(0, hexc("ffffff")), (1, wool)]))
    ellipse(c, 58, 118, 34, 30, -0.3)
    body(c, hexc("4a3a3a"), 24, 88, 92, 148, 0.35, 0.4, hexc("1a1010"))
    ellipse(c, 84, 100, 18, 9, 0.6)
    body(c, hexc("4a3a3a"), 66, 90, 102, 110, 0.35, 0.4, hexc("1a1010"))
    c.arc(48, 110, 6, 0, 2 * math.pi)
    fill(c, (1, 1, 1, 1))
    c.arc(46, 111, 3, 0, 2 * math.pi)
    fill(c, hexc("1a1010"))
    for x, y, r in ((62, 88, 16), (80, 84, 14)):
        c.arc(x, y, r, 0, 2 * math.pi)
        fill(c, wool, preserve=True)
        stroke(c, hexc("d8d2c4"), 2)


def 坠落星星(c, rng, H):
    # tapered trail toward where it fell from
    for col, wid, ln in ((hexc("ffc83a"), 46, 1.0), (hexc("fff2a0"), 24, 0.8)):
        c.move_to(124 - wid * 0.7, 142 - wid * 0.7)
        c.curve_to(170, 70, 210, 40, 124 + 128 * ln, 14 + (1 - ln) * 40)
        c.curve_to(220, 70, 190, 110, 124 + wid * 0.7, 142 + wid * 0.7)
        c.close_path()
        fill(c, col)
    star(c, 124, 142, 106, 46, 5, -math.pi / 2 - 0.2)
    fill(c, rad(104, 116, 130, [(0, hexc("fff8c0")), (0.5, hexc("ffd23a")), (1, hexc("e89010"))]), preserve=True)
    stroke(c, hexc("7a4a04"), EDGE)
    star(c, 120, 140, 62, 28, 5, -math.pi / 2 - 0.2)
    fill(c, rgba(hexc("fff4b0"), 0.55))
    c.arc(102, 136, 7, 0, 2 * math.pi)
    c.arc(140, 132, 7, 0, 2 * math.pi)
    fill(c, hexc("5a3404"))
    c.move_to(110, 156)
    c.curve_to(116, 166, 128, 166, 134, 154)
    stroke(c, hexc("5a3404"), 4)


def 庄园密码机(c, rng, H):
    wood = hexc("8a5a34")
    rounded_rect(c, 20, 90, 216, 170, 16)
    body(c, wood, 20, 90, 236, 260, 0.35, 0.5)
    rounded_rect(c, 34, 100, 188, 70, 10)
    body(c, hexc("2e3440"), 34, 100, 222, 170, 0.2, 0.3, hexc("10141a"))
    # three code wheels
    for i in range(3):
        x = 72 + i * 56
        rounded_rect(c, x - 20, 108, 40, 54, 8)
        fill(c, lin(x, 108, x, 162, [(0, hexc("8a7a5a")), (0.5, hexc("f4e8c8")), (1, hexc("8a7a5a"))]), preserve=True)
        stroke(c, hexc("3a2a10"), 2.5)
        c.move_to(x - 20, 135)
        c.line_to(x + 20, 135)
        stroke(c, rgba(hexc("c08a20"), 0.8), 2)
        for k, yy in enumerate((118, 135, 152)):
            c.arc(x, yy, 3 if k != 1 else 5, 0, 2 * math.pi)
            fill(c, hexc("3a2a10"))
    # keys
    for r in range(2):
        for k in range(6):
            x = 46 + k * 33 + (16 if r else 0)
            if x > 214:
                continue
            c.arc(x, 194 + r * 34, 12, 0, 2 * math.pi)
            fill(c, rad(x - 3, 190 + r * 34, 14, [(0, hexc("fff6e0")), (1, hexc("c8b890"))]), preserve=True)
            stroke(c, hexc("3a2a10"), 2.5)
    # brass lid hinge and lamp
    c.move_to(40, 90)
    c.line_to(60, 40)
    c.line_to(196, 40)
    c.line_to(216, 90)
    c.close_path()
    body(c, shade(wood, 0.15), 40, 40, 216, 90, 0.4, 0.4)
    c.arc(128, 62, 14, 0, 2 * math.pi)
    fill(c, rad(124, 58, 16, [(0, hexc("fff8c0")), (0.6, hexc("ffb020")), (1, hexc("a05008"))]), preserve=True)
    stroke(c, hexc("3a2a10"), 3)
    for x in (30, 226):
        c.arc(x, 252, 8, 0, 2 * math.pi)
        fill(c, hexc("e0b040"), preserve=True)
        stroke(c, hexc("3a2a10"), 2)


def 燃油通(c, rng, H):
    red = hexc("d8382a")
    x0, x1, y0, y1 = 52, 204, 46, H - 20
    rounded_rect(c, x0, y0, x1 - x0, y1 - y0, 18)
    fill(c, lin(x0, 0, x1, 0, [(0, shade(red, -0.4)), (0.3, shade(red, 0.4)), (0.6, red), (1, shade(red, -0.55))]), preserve=True)
    stroke(c, hexc("4a0e08"), EDGE)
    for y in (y0 + (y1 - y0) * 0.3, y0 + (y1 - y0) * 0.7):
        c.rectangle(x0 - 4, y - 8, x1 - x0 + 8, 16)
        fill(c, lin(x0, 0, x1, 0, [(0, hexc("7a1a10")), (0.3, hexc("ff7a60")), (1, hexc("6a1008"))]), preserve=True)
        stroke(c, hexc("4a0e08"), 3)
    # warning diamond
    cy = (y0 + y1) / 2
    poly(c, [(128, cy - 34), (162, cy), (128, cy + 34), (94, cy)])
    fill(c, hexc("ffd23a"), preserve=True)
    stroke(c, hexc("4a2a04"), 3)
    c.move_to(128, cy - 18)
    c.curve_to(142, cy, 138, cy + 16, 128, cy + 16)
    c.curve_to(118, cy + 16, 114, cy, 128, cy - 18)
    fill(c, hexc("4a2a04"))
    ellipse(c, 128, y0 + 4, 76, 14)
    fill(c, shade(red, 0.2), preserve=True)
    stroke(c, hexc("4a0e08"), 3)
    rounded_rect(c, 150, y0 - 16, 28, 22, 5)
    body(c, hexc("b0b8c0"), 150, y0 - 16, 178, y0 + 6, 0.5, 0.4, hexc("2a3038"))


def 长长长蛋挞(c, rng, H):
    # long and flat: the slicing game stretches it to 456 x 120
    x0, x1 = 10, 246
    y0, y1 = H * 0.18, H * 0.9
    c.move_to(x0 + 8, y0)
    c.line_to(x1 - 8, y0)
    c.line_to(x1, y1 - 8)
    c.curve_to(x1, y1, x1 - 10, y1, x1 - 14, y1)
    c.line_to(x0 + 14, y1)
    c.curve_to(x0 + 10, y1, x0, y1, x0, y1 - 8)
    c.close_path()
    fill(c, lin(0, y0, 0, y1, [(0, hexc("f4c878")), (0.5, hexc("d8903a")), (1, hexc("9a5a1a"))]), preserve=True)
    stroke(c, hexc("4a2808"), EDGE * 0.5)
    # fluted crust
    for i in range(40):
        x = x0 + 4 + i * (x1 - x0 - 8) / 39
        c.move_to(x, y0 + 10)
        c.line_to(x + 1, y1 - 2)
    stroke(c, rgba(hexc("8a4a10"), 0.35), 1.2)
    rounded_rect(c, x0 + 10, y0 - 4, x1 - x0 - 20, (y1 - y0) * 0.5, 10)
    fill(c, lin(0, y0, 0, y0 + (y1 - y0) * 0.5, [(0, hexc("fff0a0")), (0.6, hexc("ffd44a")), (1, hexc("f0a82a"))]), preserve=True)
    stroke(c, hexc("8a5010"), EDGE * 0.45)
    for _ in range(14):
        x = rng.uniform(x0 + 24, x1 - 24)
        ellipse(c, x, y0 + (y1 - y0) * 0.16, rng.uniform(5, 12), 3)
        fill(c, rgba(hexc("b8600a"), 0.7))
    c.move_to(x0 + 20, y0 + 3)
    c.line_to(x1 - 20, y0 + 3)
    stroke(c, (1, 1, 0.92, 0.7), 2)


def 梯子(c, rng, H):
    wood = hexc("b07a44")
    c.save()
    c.translate(128, H / 2)
    c.rotate(0.12)
    for x in (-60, 60):
        rounded_rect(c, x - 10, -H / 2 + 12, 20, H - 24, 8)
        body(c, wood, x - 10, -H / 2, x + 10, H / 2, 0.4, 0.45)
    for i in range(6):
        y = -H / 2 + 44 + i * (H - 80) / 5
        rounded_rect(c, -60, y - 8, 120, 16, 6)
        body(c, shade(wood, 0.1), -60, y - 8, 60, y + 8, 0.4, 0.45)
        for x in (-60, 60):
            c.arc(x, y, 4, 0, 2 * math.pi)
            fill(c, hexc("6a6a72"))
    c.restore()


def 泡泡(c, rng, H):
    cx, cy, r = 128, H / 2 + 4, 104
    c.arc(cx, cy, r, 0, 2 * math.pi)
    fill(c, rad(cx, cy, r, [(0, (0.85, 0.95, 1, 0.32)), (0.75, (0.75, 0.9, 1, 0.42)), (0.93, (0.7, 0.85, 1, 0.8)), (1, (0.5, 0.7, 0.95, 1))]))
    # thin-film colours round the rim
    for i, col in enumerate((hexc("ff9ad8"), hexc("9affc8"), hexc("a0c8ff"))):
        c.arc(cx, cy, r - 8, 0.4 + i * 1.9, 1.4 + i * 1.9)
        stroke(c, rgba(col, 0.7), 8)
    c.arc(cx, cy, r, 0, 2 * math.pi)
    stroke(c, hexc("4a7ab0"), EDGE)
    gloss(c, cx - 44, cy - 50, 34, 18, 0.95, -0.7)
    c.arc(cx + 52, cy + 48, 9, 0, 2 * math.pi)
    fill(c, (1, 1, 1, 0.8))


def 铁盆(c, rng, H):
    iron = hexc("8a96a4")
    c.move_to(14, 40)
    c.line_to(242, 40)
    c.curve_to(232, 100, 200, H - 16, 176, H - 14)
    c.line_to(80, H - 14)
    c.curve_to(56, H - 16, 24, 100, 14, 40)
    c.close_path()
    fill(c, lin(14, 0, 242, 0, [(0, shade(iron, -0.4)), (0.3, shade(iron, 0.45)), (0.6, iron), (1, shade(iron, -0.5))]), preserve=True)
    stroke(c, hexc("1e2630"), EDGE * 0.7)
    ellipse(c, 128, 40, 116, 16)
    fill(c, lin(0, 24, 0, 56, [(0, hexc("3a424e")), (1, hexc("6a7684"))]), preserve=True)
    stroke(c, hexc("1e2630"), EDGE * 0.7)
    ellipse(c, 128, 38, 122, 18)
    stroke(c, hexc("c0c8d2"), 5)
    for x in (70, 186):
        c.arc(x, 80, 4, 0, 2 * math.pi)
        fill(c, hexc("3a424e"))
    c.move_to(40, 66)
    c.curve_to(60, 90, 70, 100, 90, 110)
    stroke(c, (1, 1, 1, 0.5), 5)


SPECIAL = ["恐龙蛋", "飞船碎片", "史莱姆液", "云朵", "古代板斧", "史莱姆", "潮汐贝壳", "甜甜圈", "花盆", "蜂蜜", "远古机械眼", "鱼", "鹿角化石"]
INTERACTIVE = ["远古巨肉", "谜之蘑菇", "奇妙水晶", "筛子", "玩具枪", "白色小羊", "坠落星星", "庄园密码机", "燃油通", "长长长蛋挞", "梯子", "泡泡", "铁盆"]
# twice the largest on-screen use of each picture
SIZES = {n: (336, 336) for n in SPECIAL}
SIZES.update({n: (400, 440) for n in INTERACTIVE})
SIZES.update({"远古巨肉": (552, 600), "长长长蛋挞": (912, 240), "铁盆": (340, 180), "泡泡": (400, 400), "白色小羊": (400, 400),
              "坠落星星": (400, 400)})
KINDS = SPECIAL + INTERACTIVE


def path_of(n):
    return f"游戏图片/{'特殊宝藏' if n in SPECIAL else '交互宝藏'}/{n}.png"


def jobs():
    return [(path_of(n), SIZES[n][0], SIZES[n][1], True, ("specials", n)) for n in KINDS]


def make(name):
    w, h = SIZES[name]
    cv = Canvas(w, h)
    k = w / W
    cv.ctx.scale(k, k)
    globals()[name](cv.ctx, rng_for("sp" + name), h / k)
    cv.outline(5 * min(k, 1.6) if name != "长长长蛋挞" else 6)
    cv.save(path_of(name))
