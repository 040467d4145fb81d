"""The three full-screen portrait scenes (720 x 1280).

The rock field starts at y = 290 and fills the rest: from there down it is
open ground, calm and mid toned, with props only at the side edges. The
scenery (cliff, rails, ladder, cart, rig, spires) lives in the band above, so
no rock stands on it. The cave mouth of the first two
scenes is centred near (122, 128): the hidden dinosaur hides at (111, 131)
and peeks out at (146, 144) in picture pixels. 洞口遮蔽.png is the cave's
front lip alone, to lay over the dinosaur."""
import math
import os

import numpy as np

from lib import (Canvas, hexc, mix, shade, rgba, smooth_poly, poly, blob_points, rounded_rect,
                 rad, lin, fill, stroke, gloss, sparkle, ellipse, star, rng_for)

BW, BH = 720, 1280
CAVE = (122, 128, 62, 50)  # centre x, centre y, half width, half height
LIP = hexc("a08068")
GROUND = 290  # top of the rock field in the main screen's layout  # one stone colour for the lip, since one cover serves both scenes


def grain(cv, amount, seed):
    """Painterly value noise so big flat areas don't band when tinted."""
    rng = np.random.default_rng(seed)
    p = cv.premul()
    n = np.zeros((BH, BW), np.float32)
    for scale, wgt in ((4, 0.5), (16, 0.35), (64, 0.25)):
        small = rng.standard_normal((BH // scale + 2, BW // scale + 2)).astype(np.float32)
        ys = np.linspace(0, BH / scale, BH)
        xs = np.linspace(0, BW / scale, BW)
        y0 = ys.astype(int)
        x0 = xs.astype(int)
        fy = (ys - y0)[:, None]
        fx = (xs - x0)[None, :]
        a = small[y0][:, x0]
        b = small[y0][:, x0 + 1]
        c = small[y0 + 1][:, x0]
        d = small[y0 + 1][:, x0 + 1]
        n += wgt * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy)
    p[:, :, :3] *= (1 + amount * n)[:, :, None]
    p[:, :, :3] = np.minimum(p[:, :, :3], p[:, :, 3:4])
    cv.set_premul(np.clip(p, 0, 1))


def cloud(c, x, y, s, col=(1, 1, 1, 0.95)):
    for dx, dy, r in ((0, 0, 30), (34, -12, 36), (72, 0, 28), (36, 10, 30)):
        c.arc(x + dx * s, y + dy * s, r * s, 0, 2 * math.pi)
        fill(c, col)


def cliff(c, rng, base, rim, cave_col, with_cave=True, steel=False):
    # tall rock face on the left, from the top edge down to the upper terrace
    pts = [(-20, -20), (300, -20), (290, 50), (252, 96), (262, 140), (240, 188), (214, 232), (182, 266), (150, GROUND - 4),
           (-20, GROUND + 2)]
    smooth_poly(c, pts, tension=0.6)
    fill(c, lin(0, 0, 300, 300, [(0, shade(base, 0.25)), (0.6, base), (1, shade(base, -0.35))]))
    # strata lines
    for i in range(7):
        y = 20 + i * 38
        c.move_to(-20, y)
        c.curve_to(80, y - 12, 180, y + 14, 280 - i * 18, y + 4)
        stroke(c, rgba(shade(base, -0.4), 0.35), 3)
        c.move_to(-20, y + 4)
        c.curve_to(80, y - 8, 180, y + 18, 280 - i * 18, y + 8)
        stroke(c, rgba(shade(base, 0.35), 0.3), 2)
    smooth_poly(c, pts, tension=0.6)
    stroke(c, shade(base, -0.6), 4)
    if with_cave:
        cx, cy, rx, ry = CAVE
        # arch-shaped opening, darker toward the inside
        c.move_to(cx - rx, cy + ry)
        c.curve_to(cx - rx * 1.1, cy - ry * 0.8, cx - rx * 0.4, cy - ry * 1.1, cx, cy - ry * 1.1)
        c.curve_to(cx + rx * 0.5, cy - ry * 1.1, cx + rx * 1.1, cy - ry * 0.7, cx + rx, cy + ry)
        c.close_path()
        fill(c, rad(cx + 6, cy + 10, rx * 1.2, [(0, hexc("0c0806")), (0.6, cave_col), (1, shade(cave_col, 0.2))]), preserve=True)
        stroke(c, shade(base, -0.65), 6)
        if steel:
            # reinforced with a steel arch and warning stripes
            c.move_to(cx - rx - 6, cy + ry)
            c.curve_to(cx - rx * 1.16, cy - ry * 0.9, cx - rx * 0.4, cy - ry * 1.25, cx, cy - ry * 1.25)
            c.curve_to(cx + rx * 0.5, cy - ry * 1.25, cx + rx * 1.16, cy - ry * 0.8, cx + rx + 6, cy + ry)
            stroke(c, hexc("2a3038"), 16)
            c.set_dash([14, 12])
            c.move_to(cx - rx - 6, cy + ry)
            c.curve_to(cx - rx * 1.16, cy - ry * 0.9, cx - rx * 0.4, cy - ry * 1.25, cx, cy - ry * 1.25)
            c.curve_to(cx + rx * 0.5, cy - ry * 1.25, cx + rx * 1.16, cy - ry * 0.8, cx + rx + 6, cy + ry)
            stroke(c, hexc("f2c040"), 9)
            c.set_dash([])
            c.arc(cx, cy - ry * 1.25, 9, 0, 2 * math.pi)
            fill(c, hexc("7affd8"))
        else:
            # timber frame of an old adit
            for x in (cx - rx + 6, cx + rx - 10):
                c.rectangle(x, cy - ry * 0.55, 10, ry * 1.55)
                fill(c, hexc("7a4e2a"), preserve=True)
                stroke(c, hexc("3a2210"), 2.5)
            c.rectangle(cx - rx, cy - ry * 0.7, rx * 2, 12)
            fill(c, hexc("8a5a30"), preserve=True)
            stroke(c, hexc("3a2210"), 2.5)
            c.arc(cx + rx + 16, cy - ry * 0.4, 8, 0, 2 * math.pi)
            fill(c, rad(cx + rx + 16, cy - ry * 0.4, 20, [(0, hexc("fff4b0")), (1, hexc("ff9a20"))]))


def cave_lip(c, base, steel=False):
    cx, cy, rx, ry = CAVE
    for i, (dx, r) in enumerate(((-rx + 6, 18), (-rx * 0.4, 14), (rx * 0.2, 12), (rx * 0.75, 16))):
        pts = blob_points(cx + dx, cy + ry + 2, r * 1.3, r * 0.8, 7, 0.15, rng_for("lip%d" % i))
        smooth_poly(c, pts)
        fill(c, lin(0, cy + ry - r, 0, cy + ry + r, [(0, shade(base, 0.3)), (1, shade(base, -0.3))]), preserve=True)
        stroke(c, shade(base, -0.6), 3)


def ground(c, top, colors, rng, belt_col):
    c.rectangle(0, top, BW, BH - top)
    fill(c, lin(0, top, 0, BH, [(0, colors[0]), (0.5, colors[1]), (1, colors[2])]))
    # soft worn paths and pebbles keep the floor alive without stealing focus
    for _ in range(26):
        x, y = rng.uniform(0, BW), rng.uniform(top + 40, BH)
        ellipse(c, x, y, rng.uniform(60, 160), rng.uniform(12, 30))
        fill(c, rgba(rng.choice([shade(colors[1], 0.12), shade(colors[1], -0.1)]), 0.35))
    for _ in range(160):
        x, y = rng.uniform(0, BW), rng.uniform(top + 20, BH)
        r = rng.uniform(2, 6) * (0.6 + (y - top) / (BH - top))
        ellipse(c, x, y, r * 1.4, r)
        fill(c, rgba(shade(colors[1], -0.35), 0.6))
        ellipse(c, x - r * 0.3, y - r * 0.3, r * 0.7, r * 0.4)
        fill(c, rgba(shade(colors[1], 0.35), 0.6))


def terrace(c, y, h, col, rng, x0=-20, x1=BW + 20):
    pts = [(x0, y + h)]
    n = 14
    for i in range(n + 1):
        pts.append((x0 + (x1 - x0) * i / n, y + rng.uniform(-6, 6)))
    pts.append((x1, y + h))
    poly(c, pts)
    fill(c, lin(0, y, 0, y + h, [(0, shade(col, 0.3)), (0.15, col), (1, shade(col, -0.3))]))
    c.move_to(x0, y)
    for p in pts[1:-1]:
        c.line_to(*p)
    stroke(c, shade(col, 0.45), 3)


def 地上矿区(cv, rng):
    c = cv.ctx
    c.rectangle(0, 0, BW, GROUND)
    fill(c, lin(0, 0, 0, GROUND, [(0, hexc("6ab8ee")), (0.7, hexc("bfe4f6")), (1, hexc("f6ecd0"))]))
    c.arc(560, 90, 120, 0, 2 * math.pi)
    fill(c, rad(560, 90, 120, [(0, (1, 0.98, 0.85, 0.95)), (0.3, (1, 0.95, 0.7, 0.5)), (1, (1, 0.9, 0.6, 0))]))
    c.arc(560, 90, 38, 0, 2 * math.pi)
    fill(c, hexc("fff6d0"))
    cloud(c, 380, 70, 1.1)
    cloud(c, 620, 170, 0.7)
    cloud(c, 330, 190, 0.5, (1, 1, 1, 0.8))
    # distant hills
    c.move_to(0, 220)
    for x in range(0, BW + 40, 40):
        c.line_to(x, 196 - 26 * math.sin(x / 130) - 14 * math.sin(x / 47))
    c.line_to(BW, GROUND)
    c.line_to(0, GROUND)
    fill(c, hexc("9cc490"))
    c.move_to(0, 240)
    for x in range(0, BW + 40, 40):
        c.line_to(x, 228 - 16 * math.sin(x / 90 + 1) - 8 * math.sin(x / 33))
    c.line_to(BW, GROUND)
    c.line_to(0, GROUND)
    fill(c, hexc("7fae6e"))
    # pines on the ridge
    for i in range(16):
        x = 300 + i * 28 + rng.uniform(-8, 8)
        y = 222 - 14 * math.sin(x / 90 + 1)
        poly(c, [(x, y - 32), (x + 10, y), (x - 10, y)])
        fill(c, hexc("4e8a58"))
    # quarry terraces stepping down to the field
    cols = [hexc("c89a62"), hexc("d6aa70"), hexc("c49260")]
    terrace(c, 226, 40, cols[0], rng)
    terrace(c, 250, 34, cols[1], rng)
    terrace(c, 270, 30, cols[2], rng)
    ground(c, GROUND, [hexc("dcb57c"), hexc("d4a96e"), hexc("c4975e")], rng, None)
    cliff(c, rng, hexc("b08058"), None, hexc("3a2418"))
    # scaffold, ladder and a mine-cart track on the terraces, above the field
    for x in (470, 540, 610):
        c.rectangle(x, 196, 9, 72)
        fill(c, hexc("8a5a30"), preserve=True)
        stroke(c, hexc("3a2210"), 2)
    c.rectangle(460, 196, 170, 10)
    fill(c, hexc("a06a38"), preserve=True)
    stroke(c, hexc("3a2210"), 2)
    c.move_to(474, 268)
    c.line_to(540, 200)
    stroke(c, hexc("6a4220"), 5)
    for i in range(6):
        y = 212 + i * 13
        c.move_to(380, y)
        c.line_to(404, y)
    stroke(c, hexc("7a4e2a"), 4)
    for x in (380, 404):
        c.move_to(x, 204)
        c.line_to(x, 284)
    stroke(c, hexc("6a4220"), 5)
    c.move_to(240, 274)
    c.line_to(720, 266)
    stroke(c, hexc("5a5a64"), 4)
    c.move_to(240, 283)
    c.line_to(720, 275)
    stroke(c, hexc("5a5a64"), 4)
    rounded_rect(c, 600, 236, 64, 30, 6)
    fill(c, hexc("7a8694"), preserve=True)
    stroke(c, hexc("2a3038"), 3)
    for x in (613, 651):
        c.arc(x, 268, 7, 0, 2 * math.pi)
        fill(c, hexc("2a3038"))
    for x, y, col in ((612, 234, hexc("ffc928")), (632, 230, hexc("9a958e")), (650, 234, hexc("e0203c"))):
        c.arc(x, y, 9, 0, 2 * math.pi)
        fill(c, col)
    # boulders and crates at the far edges of the field
    for x, y, r in ((40, 700, 40), (690, 780, 46), (20, 1160, 60), (700, 1220, 54)):
        pts = blob_points(x, y, r, r * 0.7, 8, 0.15, rng)
        smooth_poly(c, pts)
        fill(c, lin(x - r, y - r, x + r, y + r, [(0, hexc("c8b08a")), (1, hexc("8a6e4e"))]), preserve=True)
        stroke(c, hexc("5a4030"), 3)
    for x, y in ((660, 620), (30, 900)):
        rounded_rect(c, x - 26, y - 22, 52, 44, 4)
        fill(c, hexc("a06a38"), preserve=True)
        stroke(c, hexc("3a2210"), 3)
        c.move_to(x - 26, y - 22)
        c.line_to(x + 26, y + 22)
        stroke(c, hexc("6a4220"), 3)
    grain(cv, 0.03, 11)


def 科技矿区(cv, rng):
    c = cv.ctx
    c.rectangle(0, 0, BW, GROUND)
    fill(c, lin(0, 0, 0, GROUND, [(0, hexc("3a4a8a")), (0.55, hexc("8a7ab8")), (1, hexc("f4b88a"))]))
    for _ in range(40):
        sparkle(c, rng.uniform(300, BW), rng.uniform(0, 150), rng.uniform(2, 5), 0.8)
    # city of towers and chimneys on the horizon
    for i in range(12):
        x = 250 + i * 42
        h = rng.uniform(40, 110)
        c.rectangle(x, 240 - h, 34, h + 40)
        fill(c, hexc("4a4a6a"))
        for k in range(int(h // 22)):
            c.rectangle(x + 8, 250 - h + k * 22, 6, 8)
            c.rectangle(x + 20, 250 - h + k * 22, 6, 8)
            fill(c, rgba(hexc("ffe08a"), 0.8 if rng.random() > 0.4 else 0.2))
    cols = [hexc("8a90a6"), hexc("9aa0b4"), hexc("868ca0")]
    terrace(c, 226, 40, cols[0], rng)
    terrace(c, 250, 34, cols[1], rng)
    terrace(c, 270, 30, cols[2], rng)
    ground(c, GROUND, [hexc("b8b4b0"), hexc("aaa6a2"), hexc("969290")], rng, None)
    # metal floor plates in the foreground edges
    for y in range(340, BH, 120):
        for x in (0, BW - 90):
            rounded_rect(c, x + 6, y, 84, 110, 6)
            fill(c, lin(x, y, x + 90, y + 110, [(0, hexc("c4ccd8")), (1, hexc("7a8494"))]), preserve=True)
            stroke(c, hexc("3a4250"), 3)
            for dx, dy in ((16, 12), (76, 12), (16, 98), (76, 98)):
                c.arc(x + dx, y + dy, 4, 0, 2 * math.pi)
                fill(c, hexc("3a4250"))
    cliff(c, rng, hexc("7c7e94"), None, hexc("1e2430"), steel=True)
    # a drilling rig and pipes, standing behind the field's top edge
    c.rectangle(500, 130, 14, 150)
    c.rectangle(580, 130, 14, 150)
    fill(c, hexc("5a6274"))
    for i in range(6):
        y = 136 + i * 24
        c.move_to(514, y)
        c.line_to(580, y + 24)
        c.move_to(580, y)
        c.line_to(514, y + 24)
    stroke(c, hexc("5a6274"), 4)
    rounded_rect(c, 482, 112, 130, 26, 6)
    fill(c, hexc("e0584a"), preserve=True)
    stroke(c, hexc("3a1010"), 3)
    c.arc(547, 102, 9, 0, 2 * math.pi)
    fill(c, rad(547, 102, 22, [(0, hexc("ffffff")), (0.3, hexc("7affd8")), (1, rgba(hexc("7affd8"), 0))]))
    c.move_to(240, 276)
    c.curve_to(400, 262, 500, 284, 720, 268)
    stroke(c, hexc("3a4250"), 14)
    c.move_to(240, 276)
    c.curve_to(400, 262, 500, 284, 720, 268)
    stroke(c, hexc("a8b4c4"), 7)
    for x, y in ((330, 268), (470, 274), (640, 272)):
        rounded_rect(c, x - 8, y - 11, 16, 22, 4)
        fill(c, hexc("f2c040"), preserve=True)
        stroke(c, hexc("3a2a08"), 2.5)
    # glowing crystals at the field edges
    for x, y in ((40, 620), (690, 1000), (34, 1120)):
        for a, h in ((-0.3, 50), (0.2, 70), (0.5, 40)):
            c.save()
            c.translate(x, y)
            c.rotate(a)
            poly(c, [(-9, 0), (-9, -h + 12), (0, -h), (9, -h + 12), (9, 0)])
            fill(c, lin(-9, 0, 9, 0, [(0, hexc("b8fff0")), (1, hexc("20a8b8"))]), preserve=True)
            stroke(c, hexc("0a3a40"), 2.5)
            c.restore()
    grain(cv, 0.03, 12)


def 异化之地(cv, rng):
    c = cv.ctx
    c.rectangle(0, 0, BW, GROUND)
    fill(c, lin(0, 0, 0, GROUND, [(0, hexc("2a1a4a")), (0.5, hexc("6a3a8a")), (1, hexc("c88ab8"))]))
    # two strange moons
    c.arc(560, 96, 60, 0, 2 * math.pi)
    fill(c, rad(542, 78, 70, [(0, hexc("f4ffe0")), (1, hexc("a8e890"))]))
    c.arc(120, 150, 26, 0, 2 * math.pi)
    fill(c, rad(113, 143, 30, [(0, hexc("ffe0f4")), (1, hexc("e090c8"))]))
    for _ in range(50):
        sparkle(c, rng.uniform(0, BW), rng.uniform(0, 200), rng.uniform(2, 4), 0.8)
    # twisted spires
    base = GROUND - 14
    for i in range(7):
        x = 40 + i * 110 + rng.uniform(-20, 20)
        h = rng.uniform(110, 180)
        c.move_to(x - 30, base)
        c.curve_to(x - 10, base - h * 0.5, x + 26, base - h * 0.7, x + 6, base - h)
        c.curve_to(x + 36, base - h * 0.6, x + 18, base - h * 0.3, x + 30, base)
        c.close_path()
        fill(c, hexc("4a2a6a"))
    cols = [hexc("6a5a8a"), hexc("7a6a96"), hexc("6e5e8c")]
    terrace(c, 244, 46, cols[0], rng)
    terrace(c, 266, 30, cols[1], rng)
    ground(c, GROUND, [hexc("9a8aa8"), hexc("8e7e9e"), hexc("7a6a8c")], rng, None)
    # slime pools and glowing fungi at the edges
    for x, y, r in ((90, 760, 60), (650, 900, 70), (120, 1180, 80), (620, 1220, 60)):
        ellipse(c, x, y, r, r * 0.3)
        fill(c, rgba(hexc("7fd84a"), 0.85), preserve=True)
        stroke(c, hexc("2e6a1e"), 3)
        ellipse(c, x - r * 0.3, y - r * 0.08, r * 0.3, r * 0.06)
        fill(c, rgba(hexc("e8ffc8"), 0.8))
    for x, y, s in ((40, 620, 1.0), (690, 660, 0.8), (30, 980, 1.2), (700, 1080, 1.0), (300, 270, 0.5)):
        for k, (dx, hh) in enumerate(((0, 60), (22, 40), (-18, 34))):
            c.move_to(x + dx * s, y)
            c.line_to(x + dx * s, y - hh * s)
            stroke(c, hexc("e8d8f0"), 7 * s)
            ellipse(c, x + dx * s, y - hh * s, 20 * s, 12 * s)
            fill(c, rad(x + dx * s, y - hh * s - 4, 22 * s, [(0, hexc("f0ffff")), (0.5, hexc("60f0e0")), (1, hexc("2090a0"))]), preserve=True)
            stroke(c, hexc("104040"), 2.5)
    # big crystal shards on the horizon
    base = GROUND - 8
    for x, h, col in ((200, 130, hexc("a060e0")), (640, 150, hexc("60e0c0")), (400, 90, hexc("e070c0"))):
        poly(c, [(x - 20, base), (x - 13, base - h * 0.8), (x, base - h), (x + 15, base - h * 0.75), (x + 20, base)])
        fill(c, lin(x - 24, 0, x + 24, 0, [(0, shade(col, 0.4)), (1, shade(col, -0.4))]), preserve=True)
        stroke(c, shade(col, -0.7), 3)
    grain(cv, 0.03, 13)


def 洞口遮蔽(cv, rng):
    cave_lip(cv.ctx, LIP)


# The start screen darkens the top and bottom of the scene so the title and
# the buttons stand out. Rows are all the same across, so the picture is a few
# pixels wide and the layout stretches it; each row of the screen's 1280 gets
# its own alpha, with no steps to see.
VIGNETTE = "游戏图片/场景背景图/开始暗角.png"
VIGNETTE_W = 4
VIGNETTE_INK = (0.06, 0.03, 0.01)


def vignette():
    y = np.arange(BH) + 0.5
    top = 0.5 * np.clip(1 - y / 400, 0, 1) ** 1.6
    bottom = 0.7 * np.clip((y - 720) / 560, 0, 1) ** 1.42
    a = np.maximum(top, bottom)
    px = np.zeros((BH, VIGNETTE_W, 4), np.uint8)
    px[:, :, :3] = np.round(np.array(VIGNETTE_INK) * 255).astype(np.uint8)
    px[:, :, 3] = np.round(a * 255).astype(np.uint8)[:, None]
    return px


JOBS = [("游戏图片/场景背景图/地上矿区.jpg", "地上矿区", False), ("游戏图片/场景背景图/科技矿区.png", "科技矿区", False),
        ("游戏图片/场景背景图/异化之地.png", "异化之地", False), ("游戏图片/场景背景图/洞口遮蔽.png", "洞口遮蔽", True)]


def jobs():
    return [(p, BW, BH, alpha, ("backgrounds", n)) for p, n, alpha in JOBS] + \
        [(VIGNETTE, VIGNETTE_W, BH, True, ("backgrounds", "开始暗角"))]


def make(name):
    if name == "开始暗角":
        from PIL import Image
        from lib import ROOT
        Image.fromarray(vignette(), "RGBA").save(os.path.join(ROOT, VIGNETTE), "PNG", optimize=True)
        return
    cv = Canvas(BW, BH)
    rng = rng_for("bg" + name)
    globals()[name](cv, rng)
    if name in ("地上矿区", "科技矿区"):
        # the lip is part of the scene too; the cover repeats it above the dinosaur
        cave_lip(cv.ctx, LIP)
    path = [p for p, n, _ in JOBS if n == name][0]
    cv.save(path)
