"""Tech icons, phone apps, the lock, the frame, the coin and other chrome."""
import math

from lib import (Canvas, hexc, mix, shade, rgba, smooth_poly, poly, blob_points, rounded_rect,
                 rad, lin, fill, stroke, gloss, sparkle, speckle, ellipse, star, rng_for, dilate)
from items import body, gear, coin, EDGE

W = 256


def 科技核心(c, rng, H):
    cx, cy = 128, 128
    hexa = [(cx + math.cos(a) * 112, cy + math.sin(a) * 112) for a in [math.pi / 6 + i * math.pi / 3 for i in range(6)]]
    poly(c, hexa)
    body(c, hexc("5a6a80"), 16, 16, 240, 240, 0.45, 0.5, hexc("141c28"))
    inner = [(cx + (x - cx) * 0.8, cy + (y - cy) * 0.8) for x, y in hexa]
    poly(c, inner)
    fill(c, hexc("1e2838"), preserve=True)
    stroke(c, hexc("e0b040"), 5)
    # circuit traces
    for a in range(6):
        ang = a * math.pi / 3
        x1, y1 = cx + math.cos(ang) * 40, cy + math.sin(ang) * 40
        x2, y2 = cx + math.cos(ang) * 70, cy + math.sin(ang) * 70
        x3, y3 = x2 + math.cos(ang + 1.0) * 16, y2 + math.sin(ang + 1.0) * 16
        c.move_to(x1, y1)
        c.line_to(x2, y2)
        c.line_to(x3, y3)
        stroke(c, hexc("40d8ff"), 4)
        c.arc(x3, y3, 5, 0, 2 * math.pi)
        fill(c, hexc("b0f4ff"))
    c.arc(cx, cy, 46, 0, 2 * math.pi)
    fill(c, rad(cx - 10, cy - 12, 50, [(0, hexc("ffffff")), (0.3, hexc("9ff4ff")), (0.75, hexc("20a8e0")), (1, hexc("0a3a6a"))]), preserve=True)
    stroke(c, hexc("0a2030"), 4)
    star(c, cx, cy, 24, 9, 4, 0)
    fill(c, (1, 1, 1, 0.9))
    for x, y in hexa:
        c.arc(x * 0.9 + cx * 0.1, y * 0.9 + cy * 0.1, 6, 0, 2 * math.pi)
        fill(c, hexc("e0b040"), preserve=True)
        stroke(c, hexc("3a2a10"), 2)


def 敲击石头的锤子(c, rng, H):
    from ores import boulder
    # stone at the bottom right, hammer coming down on it
    pts = blob_points(92, 200, 72, 44, 8, 0.12, rng)
    smooth_poly(c, pts)
    body(c, hexc("9a958e"), 20, 156, 164, 244, 0.4, 0.5)
    c.move_to(70, 190)
    c.line_to(88, 208)
    c.line_to(80, 226)
    stroke(c, hexc("4a4440"), 4)
    c.save()
    c.translate(168, 100)
    c.rotate(-2.3)
    c.scale(1.2, 1.2)
    rounded_rect(c, -12, -10, 24, 150, 10)
    body(c, hexc("b07a44"), -12, -10, 12, 140, 0.4, 0.45)
    rounded_rect(c, -60, -56, 120, 52, 10)
    body(c, hexc("8a96a4"), -60, -56, 60, -4, 0.5, 0.5, hexc("1e2630"))
    rounded_rect(c, -66, -60, 18, 60, 6)
    body(c, hexc("6a7684"), -66, -60, -48, 0, 0.4, 0.4, hexc("1e2630"))
    rounded_rect(c, 48, -60, 18, 60, 6)
    body(c, hexc("6a7684"), 48, -60, 66, 0, 0.4, 0.4, hexc("1e2630"))
    c.move_to(-40, -44)
    c.line_to(36, -44)
    stroke(c, (1, 1, 1, 0.6), 5)
    c.restore()
    star(c, 56, 150, 28, 11, 7, 0.2)
    fill(c, hexc("ffe060"), preserve=True)
    stroke(c, hexc("a06008"), 3)


def 放大镜(c, rng, H):
    c.save()
    c.translate(128, 128)
    c.rotate(0.78)
    rounded_rect(c, -18, 60, 36, 70, 14)
    body(c, hexc("8a4a2a"), -18, 60, 18, 130, 0.4, 0.45)
    rounded_rect(c, -12, 50, 24, 20, 4)
    body(c, hexc("e0b040"), -12, 50, 12, 70, 0.5, 0.4, hexc("5a3a08"))
    c.restore()
    cx, cy = 108, 108
    c.new_path()
    c.arc(cx, cy, 84, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(cx, cy, 64, 0, 2 * math.pi)
    c.set_fill_rule(1)
    body(c, hexc("e0b040"), cx - 84, cy - 84, cx + 84, cy + 84, 0.5, 0.45, hexc("5a3a08"))
    c.set_fill_rule(0)
    c.arc(cx, cy, 64, 0, 2 * math.pi)
    fill(c, rad(cx - 20, cy - 20, 80, [(0, hexc("f4ffff")), (1, hexc("a8d8f0"))]))
    c.move_to(cx - 40, cy - 8)
    c.curve_to(cx - 36, cy - 30, cx - 20, cy - 40, cx - 4, cy - 42)
    stroke(c, (1, 1, 1, 0.95), 9)
    sparkle(c, cx + 24, cy + 22, 14, c=(1, 0.85, 0.3))


def 购物车(c, rng, H):
    # a cart heaped with ore: the shop's way of saying "haul more"
    ore = [(96, 92, 30, hexc("ffc928")), (140, 84, 34, hexc("9a958e")), (180, 96, 26, hexc("e0203c")), (120, 110, 26, hexc("59b8f0"))]
    for x, y, r, col in ore:
        pts = blob_points(x, y, r, r * 0.85, 7, 0.15, rng)
        smooth_poly(c, pts)
        body(c, col, x - r, y - r, x + r, y + r, 0.45, 0.5)
    c.move_to(14, 60)
    c.line_to(46, 60)
    c.line_to(72, 178)
    c.line_to(206, 178)
    stroke(c, hexc("1e2630"), 16)
    c.move_to(14, 60)
    c.line_to(46, 60)
    c.line_to(72, 178)
    c.line_to(206, 178)
    stroke(c, hexc("a8b4c0"), 9)
    poly(c, [(52, 100), (234, 100), (214, 162), (66, 162)])
    body(c, hexc("e0584a"), 52, 100, 234, 162, 0.4, 0.45, hexc("4a1010"))
    for x in (96, 140, 184):
        c.move_to(x, 104)
        c.line_to(x - 4, 158)
    stroke(c, rgba(hexc("8a2a20"), 0.8), 4)
    for x in (92, 190):
        c.arc(x, 206, 20, 0, 2 * math.pi)
        body(c, hexc("3a3a48"), x - 20, 186, x + 20, 226, 0.4, 0.4, hexc("101018"))
        c.arc(x, 206, 7, 0, 2 * math.pi)
        fill(c, hexc("c0c8d0"))


def 沙漏(c, rng, H):
    for y in (22, 214):
        rounded_rect(c, 44, y, 168, 22, 8)
        body(c, hexc("a06a3a"), 44, y, 212, y + 22, 0.4, 0.45)
    for x in (60, 196):
        rounded_rect(c, x - 6, 40, 12, 176, 5)
        body(c, hexc("8a5a30"), x - 6, 40, x + 6, 216, 0.4, 0.4)
    glass = [(76, 44), (180, 44), (180, 64), (136, 124), (136, 134), (180, 194), (180, 214), (76, 214), (76, 194), (120, 134), (120, 124), (76, 64)]
    smooth_poly(c, glass, tension=0.25)
    fill(c, rgba(hexc("d8f0ff"), 1.0), preserve=True)
    stroke(c, hexc("3a5a7a"), EDGE)
    sand = hexc("f2c050")
    poly(c, [(92, 76), (164, 76), (132, 118), (124, 118)])
    fill(c, sand)
    c.move_to(128, 120)
    c.line_to(128, 190)
    stroke(c, sand, 4)
    c.move_to(84, 208)
    c.curve_to(100, 176, 156, 176, 172, 208)
    c.close_path()
    fill(c, lin(0, 176, 0, 208, [(0, shade(sand, 0.3)), (1, shade(sand, -0.2))]))
    c.move_to(90, 60)
    c.line_to(92, 80)
    stroke(c, (1, 1, 1, 0.8), 5)


def 小外星人(c, rng, H):
    # H = 168 for a 224 x 168 picture (design units 256 x 192)
    cx = 128
    ellipse(c, cx, 84, 50, 52)
    fill(c, rad(cx - 16, 60, 70, [(0, hexc("f4ffff")), (0.6, hexc("b0e4f8")), (1, hexc("70b0d8"))]), preserve=True)
    stroke(c, hexc("1e3a5a"), EDGE)
    # the little pilot
    ellipse(c, cx, 92, 26, 24)
    body(c, hexc("8ae05a"), cx - 26, 68, cx + 26, 116, 0.45, 0.4, hexc("1e4a10"))
    for s in (-1, 1):
        ellipse(c, cx + s * 10, 90, 7, 10, s * 0.3)
        fill(c, hexc("101820"))
        c.arc(cx + s * 10 - 2, 86, 2.5, 0, 2 * math.pi)
        fill(c, (1, 1, 1, 1))
        c.move_to(cx + s * 8, 70)
        c.line_to(cx + s * 18, 50)
        stroke(c, hexc("1e4a10"), 3)
        c.arc(cx + s * 18, 48, 5, 0, 2 * math.pi)
        fill(c, hexc("ff70c0"))
    gloss(c, cx - 22, 62, 14, 22, 0.8, 0.4)
    ellipse(c, cx, 130, 118, 34)
    body(c, hexc("b8c0d0"), cx - 118, 96, cx + 118, 164, 0.5, 0.45, hexc("1e2632"))
    ellipse(c, cx, 120, 90, 16)
    fill(c, rgba(hexc("e8f0ff"), 0.7))
    for i in range(7):
        x = cx - 90 + i * 30
        c.arc(x, 136 + abs(i - 3) * -2, 7, 0, 2 * math.pi)
        fill(c, rad(x, 136, 8, [(0, hexc("ffffff")), (0.5, hexc("e080ff")), (1, hexc("8a30c0"))]), preserve=True)
        stroke(c, hexc("3a1050"), 2)
    ellipse(c, cx, 166, 40, 10)
    fill(c, hexc("6a7080"), preserve=True)
    stroke(c, hexc("1e2632"), 3)


def 拳头(c, rng, H):
    skin = hexc("f4b88a")
    dark = hexc("5a2a10")
    rounded_rect(c, 64, 150, 110, 90, 20)
    body(c, hexc("e05a3a"), 64, 150, 174, 240, 0.35, 0.45, hexc("4a1008"))
    rounded_rect(c, 50, 52, 160, 120, 38)
    body(c, skin, 50, 52, 210, 172, 0.4, 0.45, dark)
    for i in range(4):
        x = 62 + i * 36
        rounded_rect(c, x, 40, 38, 62, 18)
        body(c, skin, x, 40, x + 38, 102, 0.45, 0.35, dark)
    # thumb across the front
    c.move_to(40, 120)
    c.curve_to(40, 96, 80, 96, 110, 104)
    c.curve_to(150, 112, 150, 138, 120, 140)
    c.curve_to(90, 142, 40, 150, 40, 120)
    c.close_path()
    body(c, skin, 40, 96, 150, 150, 0.45, 0.35, dark)
    for i in range(3):
        x = 98 + i * 36
        c.move_to(x, 44)
        c.line_to(x, 58)
        stroke(c, rgba(dark, 0.5), 3)
    for x, y in ((30, 60), (226, 70), (224, 140)):
        c.move_to(x, y)
        c.line_to(x + (12 if x < 128 else -12) * -1, y)
        stroke(c, hexc("ffd040"), 6)


def 下层楼梯(c, rng, H):
    c.move_to(20, 240)
    c.line_to(20, 60)
    c.curve_to(20, 10, 236, 10, 236, 60)
    c.line_to(236, 240)
    c.close_path()
    body(c, hexc("9a8a78"), 20, 10, 236, 240, 0.35, 0.5)
    c.move_to(50, 240)
    c.line_to(50, 74)
    c.curve_to(50, 36, 206, 36, 206, 74)
    c.line_to(206, 240)
    c.close_path()
    fill(c, lin(0, 40, 0, 240, [(0, hexc("1a1418")), (1, hexc("3a2e2a"))]))
    for i in range(5):
        y = 120 + i * 26
        inset = 20 + i * 12
        rounded_rect(c, 50 + inset * 0.3, y, 156 - inset * 0.6, 16, 3)
        fill(c, lin(0, y, 0, y + 16, [(0, mix(hexc("d8c0a0"), hexc("4a3a30"), 1 - i / 5)), (1, mix(hexc("8a7060"), hexc("2a2020"), 1 - i / 5))]))
    star(c, 128, 60, 10, 4, 4, 0)
    fill(c, hexc("ffe080"))
    for x in (36, 220):
        c.arc(x, 120, 8, 0, 2 * math.pi)
        fill(c, rad(x, 120, 10, [(0, hexc("fff8c0")), (1, hexc("ff9a20"))]))
    poly(c, [(110, 196), (146, 196), (146, 214), (164, 214), (128, 244), (92, 214), (110, 214)])
    fill(c, hexc("ffd040"), preserve=True)
    stroke(c, hexc("5a3a08"), 3)


def 药剂(c, rng, H):
    def flask():
        c.move_to(104, 30)
        c.line_to(152, 30)
        c.line_to(152, 92)
        c.curve_to(218, 110, 232, 160, 222, 196)
        c.curve_to(210, 236, 46, 236, 34, 196)
        c.curve_to(24, 160, 38, 110, 104, 92)
        c.close_path()
    flask()
    fill(c, rgba(hexc("e4f4f8"), 1))
    c.save()
    flask()
    c.clip()
    c.rectangle(0, 128, 256, 140)
    fill(c, lin(0, 128, 0, 236, [(0, hexc("d070f0")), (1, hexc("7a2ab0"))]))
    ellipse(c, 128, 128, 110, 10)
    fill(c, hexc("f0b0ff"))
    for x, y, r in ((90, 180, 10), (150, 160, 7), (128, 204, 6), (170, 196, 9)):
        c.arc(x, y, r, 0, 2 * math.pi)
        stroke(c, rgba(hexc("fff0ff"), 0.85), 2.5)
    c.restore()
    flask()
    stroke(c, hexc("2a3a4a"), EDGE)
    rounded_rect(c, 96, 14, 64, 26, 8)
    body(c, hexc("a0683a"), 96, 14, 160, 40, 0.4, 0.45)
    c.move_to(56, 150)
    c.curve_to(50, 180, 60, 200, 70, 210)
    stroke(c, (1, 1, 1, 0.7), 8)
    c.move_to(118, 40)
    c.line_to(118, 88)
    stroke(c, (1, 1, 1, 0.7), 5)


def 蓝图(c, rng, H):
    paper = hexc("3a78c8")
    rounded_rect(c, 28, 40, 200, 170, 6)
    fill(c, lin(28, 40, 228, 210, [(0, shade(paper, 0.25)), (1, shade(paper, -0.25))]), preserve=True)
    stroke(c, hexc("10284a"), EDGE)
    c.save()
    rounded_rect(c, 28, 40, 200, 170, 6)
    c.clip()
    for i in range(1, 10):
        c.move_to(28 + i * 20, 40)
        c.line_to(28 + i * 20, 210)
        c.move_to(28, 40 + i * 18)
        c.line_to(228, 40 + i * 18)
    stroke(c, rgba(hexc("a8d0ff"), 0.35), 1.5)
    # a treasure chest sketched in chalk lines
    c.rectangle(78, 110, 100, 60)
    c.move_to(78, 110)
    c.curve_to(78, 76, 178, 76, 178, 110)
    c.move_to(118, 104)
    c.rectangle(118, 104, 20, 22)
    stroke(c, hexc("f0f8ff"), 4)
    c.move_to(60, 190)
    c.line_to(196, 190)
    c.move_to(60, 184)
    c.line_to(60, 196)
    c.move_to(196, 184)
    c.line_to(196, 196)
    stroke(c, hexc("f0f8ff"), 2.5)
    c.restore()
    # rolled ends
    for x in (28, 228):
        rounded_rect(c, x - 12, 30, 24, 190, 12)
        body(c, hexc("e8dcc0"), x - 12, 30, x + 12, 220, 0.4, 0.45, hexc("4a3a20"))
    c.move_to(220, 60)
    c.line_to(238, 30)
    stroke(c, hexc("d83a3a"), 5)


def 异化水晶(c, rng, H):
    from ores import crystal
    dark = hexc("4a1a6a")
    for x, yb, w, h, a, col in ((82, 220, 50, 140, -0.45, hexc("6a2a9a")), (178, 220, 50, 130, 0.45, hexc("6a2a9a")),
                                (128, 226, 70, 210, 0.0, hexc("8a3ac8"))):
        crystal(c, x, yb, w, h, a, col)
    # the sick green core showing through
    c.move_to(128, 70)
    c.curve_to(146, 110, 140, 160, 128, 196)
    c.curve_to(116, 160, 110, 110, 128, 70)
    fill(c, rad(128, 140, 70, [(0, hexc("f0ffb0")), (0.4, hexc("80ff60")), (1, rgba(hexc("40c040"), 0.2))]))
    ellipse(c, 128, 224, 100, 22)
    body(c, hexc("2a1a30"), 28, 202, 228, 246, 0.3, 0.4, hexc("0a0410"))
    for x, y in ((60, 90), (196, 70), (100, 40)):
        sparkle(c, x, y, 12, c=(0.75, 1, 0.6))
    c.arc(166, 230, 10, 0, 2 * math.pi)
    fill(c, hexc("80ff60"))


def 锁锁上(c, rng, H):
    # pale steel so the gold and grey tints of the tech screen both read
    cx = 128
    top = 30
    c.new_path()
    c.move_to(cx - 62, 140)
    c.line_to(cx - 62, top + 64)
    c.arc(cx, top + 64, 62, math.pi, 0)
    c.line_to(cx + 62, 140)
    c.line_to(cx + 36, 140)
    c.line_to(cx + 36, top + 64)
    c.arc_negative(cx, top + 64, 36, 0, math.pi)
    c.line_to(cx - 36, 140)
    c.close_path()
    body(c, hexc("e8e4dc"), cx - 62, top, cx + 62, 140, 0.45, 0.45, hexc("3a3430"))
    rounded_rect(c, cx - 96, 126, 192, 164, 26)
    body(c, hexc("f4f0e6"), cx - 96, 126, cx + 96, 290, 0.45, 0.4, hexc("3a3430"))
    c.arc(cx, 190, 20, 0, 2 * math.pi)
    fill(c, hexc("4a4440"))
    poly(c, [(cx - 10, 196), (cx + 10, 196), (cx + 14, 250), (cx - 14, 250)])
    fill(c, hexc("4a4440"))
    for x in (cx - 76, cx + 76):
        for y in (146, 270):
            c.arc(x, y, 6, 0, 2 * math.pi)
            fill(c, hexc("c8c2b8"))
    gloss(c, cx - 50, 156, 30, 12, 0.8, -0.3)


def 滑轨手柄(c, rng, H):
    # H ~ 358 for a 40 x 56 handle (drawn large, scaled down by the caller)
    rounded_rect(c, 24, 24, 208, H - 48, 90)
    body(c, hexc("f2b84a"), 24, 24, 232, H - 24, 0.5, 0.45, hexc("5a3408"))
    for i in range(3):
        y = H / 2 - 50 + i * 50
        c.move_to(80, y)
        c.line_to(176, y)
        stroke(c, hexc("a06a10"), 14)
        c.move_to(80, y + 8)
        c.line_to(176, y + 8)
        stroke(c, hexc("ffe8a0"), 6)


def 论坛(c, rng, H):
    c.move_to(40, 40)
    rounded_rect(c, 20, 30, 170, 120, 34)
    body(c, hexc("5ac0f0"), 20, 30, 190, 150, 0.45, 0.45, hexc("0a3a5a"))
    poly(c, [(50, 140), (44, 186), (90, 146)])
    fill(c, hexc("4aaee0"), preserve=True)
    stroke(c, hexc("0a3a5a"), EDGE)
    rounded_rect(c, 90, 110, 146, 100, 30)
    body(c, hexc("ffd24a"), 90, 110, 236, 210, 0.45, 0.45, hexc("5a3a08"))
    poly(c, [(200, 200), (214, 240), (170, 206)])
    fill(c, hexc("f0c030"), preserve=True)
    stroke(c, hexc("5a3a08"), EDGE)
    for x in (130, 163, 196):
        c.arc(x, 160, 9, 0, 2 * math.pi)
        fill(c, hexc("5a3a08"))
    for y in (66, 94):
        c.move_to(50, y)
        c.line_to(150 if y == 66 else 110, y)
        stroke(c, (1, 1, 1, 0.95), 10)


def 成就奖杯(c, rng, H):
    gold = hexc("ffc933")
    dark = hexc("6b3f05")
    for s in (-1, 1):
        c.new_path()
        c.arc(128 + s * 76, 84, 30, 0, 2 * math.pi)
        c.new_sub_path()
        c.arc(128 + s * 76, 84, 16, 0, 2 * math.pi)
        c.set_fill_rule(1)
        body(c, gold, 128 + s * 76 - 30, 54, 128 + s * 76 + 30, 114, 0.4, 0.4, dark)
        c.set_fill_rule(0)
    c.move_to(56, 28)
    c.line_to(200, 28)
    c.curve_to(200, 120, 170, 150, 128, 156)
    c.curve_to(86, 150, 56, 120, 56, 28)
    c.close_path()
    body(c, gold, 56, 28, 200, 156, 0.5, 0.4, dark)
    star(c, 128, 84, 34, 15, 5)
    fill(c, hexc("fff4b0"), preserve=True)
    stroke(c, hexc("b07a10"), 3)
    rounded_rect(c, 112, 150, 32, 36, 6)
    body(c, gold, 112, 150, 144, 186, 0.4, 0.4, dark)
    rounded_rect(c, 64, 184, 128, 48, 10)
    body(c, hexc("8a4a2a"), 64, 184, 192, 232, 0.35, 0.45)
    rounded_rect(c, 96, 198, 64, 20, 4)
    fill(c, hexc("f2c050"))
    c.move_to(76, 44)
    c.curve_to(78, 90, 90, 118, 104, 130)
    stroke(c, (1, 1, 0.9, 0.6), 7)


def 金币(c, rng, H):
    gold = hexc("ffc933")
    dark = hexc("6b3f05")
    cx, cy = 128, 128
    c.arc(cx + 6, cy + 6, 112, 0, 2 * math.pi)
    fill(c, hexc("b8760c"))
    c.arc(cx, cy, 112, 0, 2 * math.pi)
    body(c, gold, cx - 112, cy - 112, cx + 112, cy + 112, 0.55, 0.35, dark)
    c.arc(cx, cy, 84, 0, 2 * math.pi)
    fill(c, rad(cx + 20, cy + 20, 100, [(0, hexc("ffe070")), (1, hexc("e8a018"))]), preserve=True)
    stroke(c, hexc("b07a10"), 5)
    # a square-holed cash coin motif, embossed
    rounded_rect(c, cx - 26, cy - 26, 52, 52, 6)
    fill(c, hexc("c88a10"), preserve=True)
    stroke(c, hexc("8a5a08"), 4)
    rounded_rect(c, cx - 18, cy - 18, 36, 36, 4)
    fill(c, hexc("fff0a0"))
    for a in range(4):
        ang = a * math.pi / 2 + math.pi / 4
        c.arc(cx + math.cos(ang) * 56, cy + math.sin(ang) * 56, 8, 0, 2 * math.pi)
        fill(c, hexc("c88a10"))
    gloss(c, cx - 52, cy - 56, 40, 18, 0.8, -0.7)
    sparkle(c, cx + 70, cy - 72, 20)


def 边框1(c, rng, H):
    # nine-part frame: everything that varies stays inside the 70 px
    # corners; edges only vary across their width, so they stretch cleanly
    w = 256
    wood = hexc("8a5a34")
    rounded_rect(c, 6, 6, w - 12, w - 12, 34)
    fill(c, wood)
    rounded_rect(c, 6, 6, w - 12, w - 12, 34)
    stroke(c, hexc("3a2210"), 6)
    rounded_rect(c, 14, 14, w - 28, w - 28, 28)
    stroke(c, hexc("b07a48"), 6)
    rounded_rect(c, 30, 30, w - 60, w - 60, 16)
    fill(c, hexc("f4e6c8"), preserve=True)
    stroke(c, hexc("e0b040"), 6)
    rounded_rect(c, 30, 30, w - 60, w - 60, 16)
    stroke(c, hexc("5a3a18"), 2)
    rounded_rect(c, 42, 42, w - 84, w - 84, 10)
    stroke(c, rgba(hexc("d8c098"), 1), 3)
    for x, y in ((24, 24), (w - 24, 24), (24, w - 24), (w - 24, w - 24)):
        c.arc(x, y, 15, 0, 2 * math.pi)
        fill(c, rad(x - 4, y - 4, 16, [(0, hexc("fff4b0")), (0.6, hexc("f2b52a")), (1, hexc("a06a10"))]), preserve=True)
        stroke(c, hexc("3a2210"), 3)
        star(c, x, y, 8, 3, 4, 0)
        fill(c, hexc("fff8d8"))


def 影子(c, rng, H):
    c.save()
    c.translate(128, H / 2)
    c.scale(1, H / 256)
    c.arc(0, 0, 124, 0, 2 * math.pi)
    fill(c, rad(0, 0, 124, [(0, (0.08, 0.05, 0.03, 0.62)), (0.55, (0.08, 0.05, 0.03, 0.45)), (1, (0.08, 0.05, 0.03, 0.0))]))
    c.restore()


UI = ["科技核心", "敲击石头的锤子", "放大镜", "购物车", "沙漏", "小外星人", "拳头", "下层楼梯", "药剂", "蓝图", "异化水晶", "锁锁上",
      "滑轨手柄", "论坛", "成就奖杯", "边框1", "影子"]
SIZES = {n: (128, 128) for n in UI}
SIZES.update({"科技核心": (256, 256), "异化水晶": (256, 256), "小外星人": (224, 168), "锁锁上": (160, 190),
              "滑轨手柄": (40, 56), "边框1": (256, 256), "影子": (128, 48)})
# pictures whose outline would be wrong: the frame is a panel, the shadow is soft
NO_OUTLINE = {"边框1", "影子"}
KINDS = UI + ["金币"]


def path_of(n):
    return "游戏图片/资源图片/金币.png" if n == "金币" else f"游戏图片/UI图片/{n}.png"


def size_of(n):
    return (128, 128) if n == "金币" else SIZES[n]


def jobs():
    return [(path_of(n), *size_of(n), True, ("ui", n)) for n in KINDS]


def make(name):
    w, h = size_of(name)
    # small icons are drawn at 2x and reduced, which keeps thin lines crisp
    ss = 2 if max(w, h) <= 200 else 1
    cv = Canvas(w * ss, h * ss)
    k = w * ss / W
    cv.ctx.scale(k, k)
    globals()[name](cv.ctx, rng_for("ui" + name), h * ss / k)
    if name not in NO_OUTLINE:
        cv.outline(max(3.0, 4.2 * k))
    if ss != 1:
        from PIL import Image
        import os
        from lib import ROOT
        im = cv.image().resize((w, h), Image.LANCZOS)
        path = os.path.join(ROOT, path_of(name))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        im.save(path, "PNG", optimize=True)
    else:
        cv.save(path_of(name))
