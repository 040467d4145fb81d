"""Draw every picture, then write the manifest, the animation data and the
contact sheet. Run through tools/make-assets."""
import json
import os
import sys
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(__file__))

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

import backgrounds  # noqa: E402
import items  # noqa: E402
import ores  # noqa: E402
import specials  # noqa: E402
import sprites  # noqa: E402
import ui  # noqa: E402
from lib import ROOT  # noqa: E402

MODULES = {"ores": ores, "items": items, "specials": specials, "ui": ui, "sprites": sprites, "backgrounds": backgrounds}
SOUNDS = ["击中", "碎裂", "升级", "卖出", "奖励", "挨打", "点击"]
FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
ANIM_FILE = "游戏布局/动画帧.json"


def all_jobs():
    out = []
    for m in MODULES.values():
        out.extend(m.jobs())
    return out


def run(job):
    mod, name = job[4]
    MODULES[mod].make(name)
    return job[0]


def write_manifest(jobs):
    entries = [{"path": p, "width": w, "height": h, "needs_alpha": a} for p, w, h, a, _ in jobs]
    entries += [{"path": f"游戏音效/{n}.ogg", "width": None, "height": None, "needs_alpha": False} for n in SOUNDS]
    entries.append({"path": "游戏音效/bgm_casual_sunny.ogg", "width": None, "height": None, "needs_alpha": False})
    with open(os.path.join(ROOT, "tools/art/manifest.json"), "w", encoding="utf-8") as f:
        json.dump({"assets": entries, "animations": ANIM_FILE}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write_animations():
    # one animation per line keeps the file readable and its diffs small
    sheets = []
    for sheet, anims in sprites.animations().items():
        rows = [f"  {json.dumps(n, ensure_ascii=False)}: {json.dumps(a, ensure_ascii=False)}" for n, a in anims.items()]
        sheets.append(f" {json.dumps(sheet, ensure_ascii=False)}: {{\n" + ",\n".join(rows) + "\n }")
    with open(os.path.join(ROOT, ANIM_FILE), "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(sheets) + "\n}\n")


# --- contact sheet ------------------------------------------------------------

SHEET_W = 1840


def checker(w, h, s=12):
    im = Image.new("RGBA", (w, h), (236, 228, 214, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, s):
        for x in range((y // s % 2) * s, w, 2 * s):
            d.rectangle([x, y, x + s - 1, y + s - 1], fill=(214, 204, 188, 255))
    return im


def contact_sheet(jobs):
    font = ImageFont.truetype(FONT, 15)
    head = ImageFont.truetype(FONT, 26)
    pieces = []  # (kind, data)
    groups = {}
    for p, w, h, a, (mod, name) in jobs:
        if mod == "sprites":
            continue
        groups.setdefault(os.path.dirname(p), []).append((p, w, h))
    cell_w, cell_h, pic = 180, 200, 160
    y = 20
    layout = []
    for folder, entries in groups.items():
        big = folder.endswith("场景背景图")
        cw, ch, pw, ph = (300, 560, 280, 500) if big else (cell_w, cell_h, pic, pic)
        cols = SHEET_W // cw
        layout.append(("head", folder, y))
        y += 44
        for i, e in enumerate(entries):
            layout.append(("pic", e, (20 + (i % cols) * cw, y + (i // cols) * ch, pw, ph)))
        y += ((len(entries) + cols - 1) // cols) * ch + 10
    anims = sprites.animations()
    for sheet, data in anims.items():
        fw, fh = next(iter(data.values()))["frame_size"]
        scale = 3 if fw <= 24 else 1
        im = Image.open(os.path.join(ROOT, sheet))
        cols = im.width // fw
        total = cols * (im.height // fh)
        layout.append(("head", f"{sheet}  ({fw}×{fh} 帧, {total} 帧)", y))
        y += 44
        # which animation each frame belongs to, for the labels
        owner = {}
        for an, d in data.items():
            fr = d["frames"]
            idx = range(fr[0], fr[1] + 1) if len(fr) == 2 else fr
            for k in idx:
                owner.setdefault(k, []).append(an)
        step_w, step_h = fw * scale + 6, fh * scale + 40
        per_row = (SHEET_W - 40) // step_w
        shown = [k for k in range(total) if k in owner or fw <= 24]
        for n, k in enumerate(shown):
            fx, fy = (k % cols) * fw, (k // cols) * fh
            layout.append(("frame", (im.crop((fx, fy, fx + fw, fy + fh)), scale, k, owner.get(k, [])),
                           (20 + (n % per_row) * step_w, y + (n // per_row) * step_h)))
        y += ((len(shown) + per_row - 1) // per_row) * step_h + 10
    sheet = Image.new("RGBA", (SHEET_W, y + 20), (58, 44, 34, 255))
    d = ImageDraw.Draw(sheet)
    for kind, data, pos in layout:
        if kind == "head":
            d.text((20, pos), data, font=head, fill=(255, 226, 160, 255))
        elif kind == "pic":
            p, w, h = data
            x, yy, pw, ph = pos
            im = Image.open(os.path.join(ROOT, p)).convert("RGBA")
            if im.width * 20 < im.height:
                # a gradient strip the layout stretches across: show it stretched
                im = im.resize((pw, ph), Image.BILINEAR)
            im.thumbnail((pw, ph), Image.LANCZOS)
            bg = checker(pw, ph)
            bg.alpha_composite(im, ((pw - im.width) // 2, (ph - im.height) // 2))
            sheet.paste(bg, (x, yy))
            d.text((x, yy + ph + 2), f"{os.path.splitext(os.path.basename(p))[0]}  {w}×{h}", font=font, fill=(250, 240, 220, 255))
        else:
            im, scale, k, names = data
            x, yy = pos
            big = im.resize((im.width * scale, im.height * scale), Image.NEAREST)
            bg = checker(big.width, big.height, 6)
            bg.alpha_composite(big)
            sheet.paste(bg, (x, yy))
            d.text((x, yy + big.height + 1), str(k), font=font, fill=(250, 240, 220, 255))
            if names:
                d.text((x, yy + big.height + 18), "/".join(n[:2] for n in names), font=ImageFont.truetype(FONT, 11),
                       fill=(190, 220, 160, 255))
    os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
    sheet.convert("RGB").save(os.path.join(ROOT, "docs/assets.png"), optimize=True)


def main():
    jobs = all_jobs()
    with Pool(max(1, min(4, os.cpu_count() or 1))) as pool:
        for _ in pool.imap_unordered(run, jobs):
            pass
    write_manifest(jobs)
    write_animations()
    contact_sheet(jobs)


if __name__ == "__main__":
    main()
