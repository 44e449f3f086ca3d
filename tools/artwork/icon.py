"""The application icon: a pair of elevator doors under a lit floor
indicator, on a blue tile. Each size is drawn on its own so that the small
ones stay crisp rather than being shrunk from the large one."""

import numpy as np
from PIL import Image, ImageDraw

from canvas import F

SIZES = (16, 32, 48, 256)


def _draw(size):
    ss = 4
    n = size * ss
    im = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)

    def box(x0, y0, x1, y1):
        return [x0 * n, y0 * n, x1 * n - 1, y1 * n - 1]

    # the tile: a rounded square, lighter at the top
    tile = Image.new("L", (n, n), 0)
    ImageDraw.Draw(tile).rounded_rectangle(box(0.02, 0.02, 0.98, 0.98), radius=int(0.2 * n), fill=255)
    grad = Image.new("RGBA", (n, n))
    gd = ImageDraw.Draw(grad)
    for y in range(n):
        t = y / max(n - 1, 1)
        gd.line([(0, y), (n, y)], fill=(int(52 - 30 * t), int(94 - 52 * t), int(176 - 90 * t), 255))
    im.paste(grad, (0, 0), tile)
    small = size <= 16
    # the door frame and the doors
    fx0, fx1, fy0, fy1 = (0.18, 0.82, 0.30, 0.90) if small else (0.20, 0.80, 0.32, 0.90)
    d.rectangle(box(fx0, fy0, fx1, fy1), fill=(196, 202, 214, 255))
    inset = 0.06 if small else 0.05
    dx0, dx1, dy0 = fx0 + inset, fx1 - inset, fy0 + inset
    d.rectangle(box(dx0, dy0, dx1, fy1), fill=(20, 200, 40, 255))
    mid = (dx0 + dx1) / 2
    gap = max(1.0 / size, 0.02)
    d.rectangle(box(mid - gap / 2, dy0, mid + gap / 2, fy1), fill=(10, 96, 24, 255))
    if not small:
        # light on the left of each door leaf
        d.rectangle(box(dx0, dy0, dx0 + 0.05, fy1), fill=(110, 236, 120, 255))
        d.rectangle(box(mid + gap / 2, dy0, mid + gap / 2 + 0.05, fy1), fill=(110, 236, 120, 255))
        d.rectangle(box(fx0 - 0.04, fy1, fx1 + 0.04, fy1 + 0.04), fill=(150, 156, 170, 255))
    # the indicator: up lit, down dark
    if small:
        d.polygon([(0.5 * n, 0.06 * n), (0.30 * n, 0.25 * n), (0.70 * n, 0.25 * n)], fill=(255, 196, 40, 255))
    else:
        d.rounded_rectangle(box(0.30, 0.08, 0.70, 0.27), radius=int(0.04 * n), fill=(18, 20, 34, 255))
        d.polygon([(0.40 * n, 0.12 * n), (0.33 * n, 0.23 * n), (0.47 * n, 0.23 * n)], fill=(255, 196, 40, 255))
        d.polygon([(0.60 * n, 0.23 * n), (0.53 * n, 0.12 * n), (0.67 * n, 0.12 * n)], fill=(84, 70, 50, 255))
    a = np.asarray(im, dtype=F).copy()
    a[..., 3] = np.minimum(a[..., 3], np.asarray(tile, dtype=F))     # nothing outside the tile
    # average down with premultiplied alpha, so edges do not darken
    alpha = a[..., 3:] / F(255)
    pre = np.concatenate([a[..., :3] * alpha, alpha], axis=-1)
    pre = pre.reshape(size, ss, size, ss, 4).mean(axis=(1, 3))
    al = pre[..., 3:]
    rgb = np.where(al > 0, pre[..., :3] / np.maximum(al, 1e-6), 0)
    out = np.concatenate([rgb, al * 255], axis=-1)
    return Image.fromarray(np.clip(np.rint(out), 0, 255).astype(np.uint8), "RGBA")


def icon_images():
    return [_draw(s) for s in SIZES]
