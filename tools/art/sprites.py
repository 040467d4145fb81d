"""Sprite sheets: the 24 x 24 pixel dinosaurs and the slime.

Animation data file (游戏布局/动画帧.json) format:

  { "<sheet path>": {
        "<animation>": { "frames": [first, last] | [i, j, k, ...],
                         "fps": <number>, "loop": <bool>,
                         "frame_size": [w, h] } } }

Frames are numbered left to right, then top to bottom, in cells of
frame_size; a two-number "frames" is an inclusive range, a longer list is
played in the order given. The dinosaur strips hold 24 frames that also play
as one running cycle at 24 fps (the loading screen's runner)."""
import math

import numpy as np
from PIL import Image

from lib import Canvas, hexc, shade, rgba, rad, lin, fill, stroke, gloss, ellipse, ROOT

# --- dinosaurs ---------------------------------------------------------------

# Facing left. b body, l belly, s back spikes, k eye, w eye shine, m mouth.
# Highlights and shadows are added from the shape (lit from above), and the
# outline from the silhouette, so every frame is shaded the same way.
DINO = [
    "........................",
    "........................",
    "....bbbbbb..............",
    "...bbbbbbbbs............",
    "..bbbbbbbbbb............",
    ".bbbwkbbbbbbs...........",
    ".bbbkkbbbbbbb...........",
    ".bbbbbbbbbbbbs..........",
    ".bbbbbbbbbbbbb..........",
    "..mmmmlbbbbbbbs.........",
    "...lllllbbbbbbb.........",
    "......llbbbbbbbs........",
    ".....bbllbbbbbbbs.......",
    "......blllbbbbbbbbs.....",
    ".......lllbbbbbbbbbbbs..",
    "........lllbbbbbbbbbbbb.",
    "........lllbbbbbbbbb....",
    ".........lllbbbbb.......",
    "..........llbbbb........",
]
MOUTH_OPEN = {  # row -> replacement for columns 0..7 (jaw drops, a tooth shows)
    9: "..mmwmlb",
    10: "..mmmmll",
    11: "...lllll",
}
GROUND = 22
HIPS = (10, 13)  # near leg, far leg (x of the hip)
# run cycle in 8 steps: foot x offset (negative = forward) and lift
STEP_DX = [-2, -1, 0, 1, 2, 1, 0, -1]
STEP_LIFT = [0, 0, 0, 0, 1, 2, 2, 1]
BOB = [0, 1, 1, 0, 0, 1, 1, 0]

PALETTES = {
    "绿恐龙": dict(b="5fbf3f", h="a2e466", d="3a8a34", l="f2e6a2", s="f0902e"),
    "红恐龙": dict(b="e0503a", h="ff8e6a", d="a02c26", l="ffe2b4", s="ffd040"),
    "黄恐龙": dict(b="f2c53a", h="ffe88a", d="c0861e", l="fff6d6", s="e0662a"),
    "彩蛋恐龙": dict(b="5a8ae8", h="98c0ff", d="3a58b0", l="eaf2ff", s="ff7ab0"),
}
COMMON = dict(o="2a1a14", k="1c120e", w="ffffff", m="c8485a", f=None)


def dino_frame(f):
    """Palette-letter grid for frame f of the 24-frame strip.

    Frames 0-7 plain run, 8-15 panting (mouth open, eyes shut for 11-13),
    16-23 head lowered as if about to peck. Legs never stop, so the strip in
    order reads as one continuous run."""
    q = f % 8
    grid = [list(r) for r in DINO]
    if 8 <= f < 16:
        for r, s in MOUTH_OPEN.items():
            grid[r][:len(s)] = list(s)
        if f in (11, 12, 13):
            grid[5][4], grid[5][5] = "b", "b"
            grid[6][3], grid[6][4], grid[6][5] = "k", "k", "k"
    if f >= 16:
        # lower the head: shift its pixels down two rows, keep the neck solid
        head = [[grid[y][x] if (x <= 8 and y <= 11) else "." for x in range(24)] for y in range(len(grid))]
        for y in range(len(grid)):
            for x in range(9):
                if y <= 11:
                    grid[y][x] = "."
        for y in range(len(grid)):
            for x in range(9):
                if head[y][x] != "." and y + 2 < len(grid):
                    grid[y + 2][x] = head[y][x]
        for y in range(4, 12):
            if grid[y][9] == "b" and grid[y][8] == ".":
                grid[y][8] = "b"
    bob = BOB[q]
    canvas = [["." for _ in range(24)] for _ in range(24)]
    for y, row in enumerate(grid):
        for x, ch in enumerate(row):
            if ch != "." and 0 <= y + bob < 24:
                canvas[y + bob][x] = ch

    def leg(hx, phase, ch):
        dx, lift = STEP_DX[phase], STEP_LIFT[phase]
        top = 16 + bob
        foot = GROUND - lift
        for y in range(top, foot + 1):
            t = (y - top) / max(1, foot - top)
            x = hx + round(dx * t)
            for xx in (x, x + 1):
                if canvas[y][xx] == ".":
                    canvas[y][xx] = ch
        fx = hx + dx
        for xx in (fx - 1, fx - 2):
            if canvas[foot][xx] == ".":
                canvas[foot][xx] = ch
    leg(HIPS[1], (q + 4) % 8, "f")
    leg(HIPS[0], q, "b")
    # tiny arm, swinging opposite the near leg
    ay = 13 + bob
    ax = 5 if STEP_DX[q] > 0 else 6
    if canvas[ay][ax] == ".":
        canvas[ay][ax] = "b"
    return canvas


def dino_sheet(name):
    pal = {k: hexc(v) for k, v in PALETTES[name].items()}
    pal.update({k: hexc(v) for k, v in COMMON.items() if v})
    pal["f"] = shade(pal["d"], -0.15)
    img = np.zeros((24, 24 * 24, 4), np.uint8)
    for f in range(24):
        g = dino_frame(f)
        # shading from the shape: lit from above
        sh = [row[:] for row in g]
        for y in range(24):
            for x in range(24):
                if g[y][x] == "b":
                    above = g[y - 1][x] if y > 0 else "."
                    below = g[y + 1][x] if y < 23 else "."
                    if above == ".":
                        sh[y][x] = "h"
                    elif below in (".", "l", "f") and y > 8:
                        sh[y][x] = "d"
        for y in range(24):
            for x in range(24):
                ch = sh[y][x]
                if ch == ".":
                    # outline: any empty pixel touching the creature
                    if any(0 <= y + dy < 24 and 0 <= x + dx < 24 and g[y + dy][x + dx] != "."
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                        ch = "o"
                    else:
                        continue
                c = pal[ch]
                img[y, f * 24 + x] = [int(c[0] * 255), int(c[1] * 255), int(c[2] * 255), 255]
    path = f"游戏图片/UI图片/{name}.png"
    Image.fromarray(img, "RGBA").save(f"{ROOT}/{path}", "PNG", optimize=True)
    return path


DINO_ANIMS = {
    # two numbers would read as a range, so the idle pair is spelled out
    "偷懒": {"frames": [0, 0, 8, 8], "fps": 5, "loop": True},
    "走路": {"frames": [0, 7], "fps": 12, "loop": True},
    "啄矿": {"frames": [8, 16, 17], "fps": 7.5, "loop": True},
    "被击打": {"frames": [11, 12, 13], "fps": 10, "loop": False},
    "奔跑": {"frames": [0, 23], "fps": 24, "loop": True},
}

# --- slime ----------------------------------------------------------------------

SF = 96  # slime frame size
SLIME_COLS = 6
SLIME_ROWS = [  # (animation, frames, fps, loop)
    ("待机下", 4, 6, True), ("待机上", 4, 6, True),
    ("走下", 6, 10, True), ("走上", 6, 10, True), ("走左", 6, 10, True), ("走右", 6, 10, True),
    ("攻击下", 4, 10, False), ("攻击上", 4, 10, False), ("攻击左", 4, 10, False), ("攻击右", 4, 10, False),
    ("受击下", 3, 12, False), ("受击上", 3, 12, False), ("受击右", 3, 12, False),
    ("死亡", 6, 10, False),
]
GOO = hexc("7fd84a")
GOO_DARK = hexc("2e6a1e")


def slime_pose(c, sx, sy, lean=0.0, face="down", mouth=0.0, eyes="open", melt=0.0, flash=0.0, lift=0.0):
    cx, base = SF / 2, SF - 10 - lift
    w, h = 34 * sx, 34 * sy * (1 - melt * 0.8)
    # contact shadow is drawn by the game; only the jelly here
    c.save()
    c.translate(cx, base)
    top = (-w * 0.1 + lean * 10, -h * 1.55)
    c.move_to(-w * 1.05 - melt * 16, 0)
    c.curve_to(-w * 1.1, -h * 0.9, top[0] - w * 0.7, top[1], top[0], top[1])
    c.curve_to(top[0] + w * 0.8, top[1], w * 1.1, -h * 0.9, w * 1.05 + melt * 16, 0)
    c.curve_to(w * 0.6, h * 0.14, -w * 0.6, h * 0.14, -w * 1.05 - melt * 16, 0)
    c.close_path()
    col = GOO if flash <= 0 else tuple(a + (1 - a) * flash for a in GOO)
    fill(c, rad(-w * 0.3, -h * 1.0, w * 1.9, [(0, shade(col, 0.5)), (0.55, col), (1, shade(col, -0.35))]), preserve=True)
    stroke(c, GOO_DARK, 3)
    gloss(c, -w * 0.45 + lean * 6, -h * 1.05, w * 0.3, h * 0.18, 0.85, -0.6)
    if face != "up" and melt < 0.6:
        ex = {"down": 0, "left": -w * 0.38, "right": w * 0.38}[face]
        ey = -h * 0.7
        gap = w * (0.36 if face == "down" else 0.26)
        for s in (-1, 1):
            x = ex + s * gap + lean * 6
            if face != "down" and s == (1 if face == "left" else -1):
                x = ex + s * gap * 0.6 + lean * 6
            if eyes == "open":
                ellipse(c, x, ey, 4.5, 6.5)
                fill(c, hexc("10240a"))
                c.arc(x - 1.4, ey - 2.4, 1.8, 0, 2 * math.pi)
                fill(c, (1, 1, 1, 1))
            else:
                c.move_to(x - 4, ey - 3)
                c.line_to(x + 1 * s, ey)
                c.line_to(x - 4, ey + 3) if s < 0 else c.line_to(x + 4, ey + 3)
                if s > 0:
                    c.move_to(x + 4, ey - 3)
                    c.line_to(x - 1, ey)
                    c.line_to(x + 4, ey + 3)
                stroke(c, hexc("10240a"), 2.2)
        my = -h * 0.38
        if mouth > 0:
            ellipse(c, ex + lean * 6, my, 6 + mouth * 5, 2 + mouth * 6)
            fill(c, hexc("5a1a20"), preserve=True)
            stroke(c, hexc("10240a"), 1.8)
            for s in (-1, 1):
                c.move_to(ex + lean * 6 + s * 4 - 2, my - 1 - mouth * 5)
                c.line_to(ex + lean * 6 + s * 4, my + 3 - mouth * 4)
                c.line_to(ex + lean * 6 + s * 4 + 2, my - 1 - mouth * 5)
                fill(c, (1, 1, 1, 1))
        else:
            c.move_to(ex - 4 + lean * 6, my)
            c.curve_to(ex - 1 + lean * 6, my + 3, ex + 1 + lean * 6, my + 3, ex + 4 + lean * 6, my)
            stroke(c, hexc("10240a"), 2)
    elif face == "up":
        # back view: a darker crown of goo instead of a face
        ellipse(c, lean * 6, -h * 0.9, w * 0.5, h * 0.3)
        fill(c, rgba(shade(GOO, -0.15), 0.7))
    c.restore()


def slime_frames(anim, n):
    out = []
    for i in range(n):
        t = i / n
        face = {"下": "down", "上": "up", "左": "left", "右": "right"}.get(anim[-1], "down")
        if anim.startswith("待机"):
            s = math.sin(t * 2 * math.pi)
            out.append(dict(sx=1 + 0.05 * s, sy=1 - 0.06 * s, face=face))
        elif anim.startswith("走"):
            s = math.sin(t * 2 * math.pi)
            lift = max(0, s) * 10
            lean = {"left": -1, "right": 1}.get(face, 0) * 0.6
            out.append(dict(sx=1 - 0.08 * s, sy=1 + 0.12 * s, lift=lift, face=face, lean=lean))
        elif anim.startswith("攻击"):
            d = {"left": -1, "right": 1}.get(face, 0)
            seq = [dict(sx=1.18, sy=0.8, mouth=0.2), dict(sx=0.86, sy=1.24, mouth=1.0, lean=1.4 * d, lift=6),
                   dict(sx=1.05, sy=0.95, mouth=0.1, lean=0.8 * d), dict(sx=1.0, sy=1.0)]
            out.append(dict(seq[i], face=face))
        elif anim.startswith("受击"):
            seq = [dict(sx=1.26, sy=0.72, eyes="shut", flash=0.7), dict(sx=0.9, sy=1.12, eyes="shut", flash=0.25),
                   dict(sx=1.04, sy=0.96, eyes="shut")]
            out.append(dict(seq[i], face=face))
        else:  # 死亡
            out.append(dict(sx=1 + t * 0.6, sy=1 - t * 0.3, melt=t * 1.1, eyes="shut", face="down"))
    return out


def slime_sheet():
    rows = len(SLIME_ROWS)
    cv = Canvas(SF * SLIME_COLS, SF * rows)
    c = cv.ctx
    anims = {}
    for r, (name, n, fps, loop) in enumerate(SLIME_ROWS):
        for i, pose in enumerate(slime_frames(name, n)):
            c.save()
            c.translate(i * SF, r * SF)
            c.rectangle(0, 0, SF, SF)
            c.clip()
            slime_pose(c, **pose)
            c.restore()
        first = r * SLIME_COLS
        anims[name] = {"frames": [first, first + n - 1], "fps": fps, "loop": loop, "frame_size": [SF, SF]}
    path = "游戏图片/UI图片/史莱姆精灵.png"
    cv.save(path)
    return path, anims


DINOS = ["绿恐龙", "红恐龙", "黄恐龙", "彩蛋恐龙"]


def jobs():
    out = [(f"游戏图片/UI图片/{n}.png", 576, 24, True, ("sprites", n)) for n in DINOS]
    out.append(("游戏图片/UI图片/史莱姆精灵.png", SF * SLIME_COLS, SF * len(SLIME_ROWS), True, ("sprites", "史莱姆精灵")))
    return out


def make(name):
    if name == "史莱姆精灵":
        slime_sheet()
    else:
        dino_sheet(name)


def animations():
    data = {}
    for n in DINOS:
        anims = {k: dict(v, frame_size=[24, 24]) for k, v in DINO_ANIMS.items()}
        if n == "彩蛋恐龙":
            anims = {k: anims[k] for k in ("偷懒", "被击打")}
        data[f"游戏图片/UI图片/{n}.png"] = anims
    data["游戏图片/UI图片/史莱姆精灵.png"] = {
        name: {"frames": [r * SLIME_COLS, r * SLIME_COLS + n - 1], "fps": fps, "loop": loop, "frame_size": [SF, SF]}
        for r, (name, n, fps, loop) in enumerate(SLIME_ROWS)}
    return data
