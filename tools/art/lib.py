"""Drawing helpers shared by every art generator.

Everything is drawn with cairo onto premultiplied ARGB surfaces and finished
in numpy (sticker outline, un-premultiply) before PIL writes the file. All
randomness goes through seeded generators so a rerun gives the same bytes.
"""
import math
import os
import random

import cairo
import numpy as np
from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# The warm dark brown every outline in the game uses; it ties the set together.
INK = (0.20, 0.12, 0.07)


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(c, k):
    """k < 0 darkens toward a warm brown instead of grey, k > 0 lightens."""
    if k < 0:
        return mix(c, (0.16, 0.09, 0.06, c[3] if len(c) > 3 else 1), -k)
    return mix(c, (1.0, 0.98, 0.92, c[3] if len(c) > 3 else 1), k)


def rgba(c, a=None):
    if len(c) == 3:
        c = (*c, 1.0)
    if a is not None:
        c = (c[0], c[1], c[2], a)
    return c


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.ctx = cairo.Context(self.surf)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    # numpy views ---------------------------------------------------------
    def premul(self):
        self.surf.flush()
        buf = np.ndarray((self.h, self.w, 4), np.uint8, self.surf.get_data(),
                         strides=(self.surf.get_stride(), 4, 1))
        return buf[:, :, [2, 1, 0, 3]].astype(np.float32) / 255.0

    def set_premul(self, arr):
        self.surf.flush()
        buf = np.ndarray((self.h, self.w, 4), np.uint8, self.surf.get_data(),
                         strides=(self.surf.get_stride(), 4, 1))
        out = np.clip(arr * 255.0 + 0.5, 0, 255).astype(np.uint8)
        buf[:, :, 0] = out[:, :, 2]
        buf[:, :, 1] = out[:, :, 1]
        buf[:, :, 2] = out[:, :, 0]
        buf[:, :, 3] = out[:, :, 3]
        self.surf.mark_dirty()

    def image(self):
        p = self.premul()
        a = p[:, :, 3:4]
        rgb = np.where(a > 1e-4, p[:, :, :3] / np.maximum(a, 1e-4), 0)
        out = np.concatenate([rgb, a], axis=2)
        return Image.fromarray(np.clip(out * 255 + 0.5, 0, 255).astype(np.uint8), "RGBA")

    # finishing -----------------------------------------------------------
    def outline(self, width, color=INK):
        """Sticker outline: dilate the alpha shape and lay ink underneath.

        Drawing it from the alpha (rather than stroking each path) keeps one
        even contour around compound objects, which is also what the
        encyclopedia silhouette shows."""
        p = self.premul()
        ring = dilate(p[:, :, 3], width)
        ink = np.zeros_like(p)
        ink[:, :, 0] = color[0] * ring
        ink[:, :, 1] = color[1] * ring
        ink[:, :, 2] = color[2] * ring
        ink[:, :, 3] = ring
        a = p[:, :, 3:4]
        self.set_premul(p + ink * (1 - a))

    def save(self, rel, fmt=None):
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        im = self.image()
        if rel.endswith(".jpg"):
            im.convert("RGB").save(path, "JPEG", quality=90, optimize=True)
        else:
            im.save(path, "PNG", optimize=True)
        return path


def dilate(alpha, r):
    """Max over a disc of radius r with anti-aliased rim weights."""
    h, w = alpha.shape
    R = int(math.ceil(r + 1))
    pad = np.pad(alpha, R)
    out = np.zeros_like(alpha)
    for dy in range(-R, R + 1):
        for dx in range(-R, R + 1):
            wgt = min(1.0, max(0.0, r + 0.5 - math.hypot(dx, dy)))
            if wgt <= 0:
                continue
            sh = pad[R + dy:R + dy + h, R + dx:R + dx + w]
            np.maximum(out, sh * wgt, out=out)
    return out


def blur(a, r):
    """Cheap gaussian-ish blur: three box passes each way."""
    if r < 1:
        return a
    k = int(r)
    out = a
    for axis in (0, 1):
        for _ in range(3):
            c = np.cumsum(np.pad(out, [(k + 1, k) if i == axis else (0, 0) for i in range(out.ndim)], mode="edge"), axis=axis)
            hi = np.take(c, range(2 * k + 1, c.shape[axis]), axis=axis)
            lo = np.take(c, range(0, c.shape[axis] - 2 * k - 1), axis=axis)
            out = (hi - lo) / (2 * k + 1)
    return out


# paths ---------------------------------------------------------------------

def smooth_poly(ctx, pts, closed=True, tension=0.5):
    """Closed curve through the midpoints of pts, corners become soft."""
    n = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    ctx.move_to(*mids[-1])
    for i in range(n):
        p = pts[i]
        m0 = mids[i - 1]
        m1 = mids[i]
        c1 = (m0[0] + (p[0] - m0[0]) * (1 - tension * 0.5) * 1.0, m0[1] + (p[1] - m0[1]) * (1 - tension * 0.5))
        c2 = (m1[0] + (p[0] - m1[0]) * (1 - tension * 0.5), m1[1] + (p[1] - m1[1]) * (1 - tension * 0.5))
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], m1[0], m1[1])
    ctx.close_path()


def poly(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def blob_points(cx, cy, rx, ry, n, jitter, rng, start=0.0):
    pts = []
    for i in range(n):
        a = start + 2 * math.pi * i / n + rng.uniform(-0.25, 0.25) * 2 * math.pi / n
        k = 1 + rng.uniform(-jitter, jitter)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return pts


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def star(ctx, cx, cy, r1, r2, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = rot + math.pi * i / n
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    poly(ctx, pts)


def ellipse(ctx, cx, cy, rx, ry, rot=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


# paint ---------------------------------------------------------------------

def lin(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *rgba(c))
    return g


def rad(cx, cy, r, stops, fx=None, fy=None, r0=0.0):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r)
    for t, c in stops:
        g.add_color_stop_rgba(t, *rgba(c))
    return g


def fill(ctx, src, preserve=False):
    if isinstance(src, tuple):
        ctx.set_source_rgba(*rgba(src))
    else:
        ctx.set_source(src)
    if preserve:
        ctx.fill_preserve()
    else:
        ctx.fill()


def stroke(ctx, c, w, preserve=False):
    ctx.set_source_rgba(*rgba(c))
    ctx.set_line_width(w)
    if preserve:
        ctx.stroke_preserve()
    else:
        ctx.stroke()


def shaded(ctx, base, bbox, light=0.35, dark=0.45):
    """Fill the current path with the house lighting: key light from the top
    left, falling off toward the bottom right."""
    x0, y0, x1, y1 = bbox
    w, h = x1 - x0, y1 - y0
    g = rad(x0 + w * 0.32, y0 + h * 0.25, max(w, h) * 0.95,
            [(0, shade(base, light)), (0.45, base), (1, shade(base, -dark))])
    fill(ctx, g, preserve=True)


def gloss(ctx, cx, cy, rx, ry, a=0.55, rot=-0.5):
    """Soft white highlight, drawn inside whatever clip is active."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    ctx.scale(rx, ry)
    g = rad(0, 0, 1, [(0, (1, 1, 1, a)), (1, (1, 1, 1, 0))])
    ctx.set_source(g)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def sparkle(ctx, x, y, r, a=0.95, c=(1, 1, 0.94)):
    ctx.save()
    ctx.set_source_rgba(c[0], c[1], c[2], a)
    ctx.move_to(x, y - r)
    ctx.curve_to(x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y)
    ctx.curve_to(x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r)
    ctx.curve_to(x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y)
    ctx.curve_to(x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r)
    ctx.fill()
    ctx.restore()


def speckle(ctx, rng, bbox, n, rmin, rmax, colors):
    x0, y0, x1, y1 = bbox
    for _ in range(n):
        c = rng.choice(colors)
        ctx.set_source_rgba(*rgba(c))
        ctx.arc(rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(rmin, rmax), 0, 2 * math.pi)
        ctx.fill()


def rng_for(name):
    # Seeded from the asset name, so adding a picture never reshuffles others.
    return random.Random(sum((i + 1) * b for i, b in enumerate(name.encode("utf-8"))) * 7919)
