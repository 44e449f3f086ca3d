"""Shared pieces of the landscapes: skies, stars, skylines, water, bloom."""

import numpy as np

from canvas import (F, blur, fbm, grid, noise1d, over, ramp, ridge_mask,
                    shapes_mask, smoothstep, splat)


def sky(h, w, stops, horizon=1.0):
    """Vertical gradient; t is 0 at the top and 1 at `horizon` (fraction of h)."""
    y, _ = grid(h, w)
    t = np.clip(y / F(horizon), 0.0, 1.0)
    return np.ascontiguousarray(np.broadcast_to(ramp(t, stops), (h, w, 3))).astype(F)


def sun_glow(h, w, cx, cy, color, radius, strength, flatten=1.0):
    """A broad soft glow around a light source; flatten > 1 widens it sideways."""
    y = np.arange(h, dtype=F)[:, None]
    x = np.arange(w, dtype=F)[None, :]
    d = np.sqrt(((x - cx) / F(flatten)) ** 2 + (y - cy) ** 2) / F(radius)
    g = F(strength) / (F(1.0) + d * d)
    return g[..., None] * np.asarray(color, dtype=F)


def stars(img, r, count, y_max, bright=1.0, mask=None, density=None):
    """Scatters stars: many faint, few bright, a few tinted, each with a tiny glow.

    density (H x W, 0..1) thins them out where it is low (Milky Way, horizon)."""
    h, w = img.shape[:2]
    xs = r.uniform(0, w, count)
    ys = r.uniform(0, y_max, count)
    if density is not None:
        keep = r.uniform(0, 1, count) < density[ys.astype(int), xs.astype(int)]
        xs, ys = xs[keep], ys[keep]
    n = len(xs)
    mag = r.pareto(2.2, n) * 18.0 + 6.0
    mag = np.minimum(mag, 240.0) * bright
    tint = r.choice(np.array([[1.0, 1.0, 1.0], [0.8, 0.88, 1.0], [1.0, 0.9, 0.75],
                              [1.0, 0.8, 0.7], [0.85, 0.95, 1.0]], dtype=F), n,
                    p=[0.45, 0.25, 0.15, 0.05, 0.10])
    buf = np.zeros((h, w, 3), dtype=F)
    splat(buf, xs, ys, tint * mag[:, None])
    halo = blur(buf, 2) * F(2.5)
    light = buf + halo
    if mask is not None:
        light *= mask[..., None]
    img += light
    return img


def clouds(h, w, r, cell, aspect, threshold, softness, octaves=6):
    """Cloud density 0..1 from noise; aspect stretches them into banks."""
    n = fbm(r, h, w, cell, octaves, aspect)
    return smoothstep(threshold, threshold + softness, n)


def ridge(r, w, base, amp, cell, octaves=6, gain=0.5, sharp=False):
    """A ridgeline y(x); sharp folds the noise into peaks."""
    n = noise1d(r, w, cell, octaves, gain)
    if sharp:
        n = 1.0 - 2.0 * np.abs(n)
    return (base - amp * n).astype(F)


def layer(img, r, ridge_y, color, haze_color=None, haze_depth=0.0, texture=0.0, tex_cell=40):
    """Paints a silhouette below a ridgeline, fading into haze toward its foot."""
    h, w = img.shape[:2]
    cover = ridge_mask(h, w, ridge_y)
    col = np.empty((h, w, 3), dtype=F)
    col[:] = np.asarray(color, dtype=F)
    if texture:
        t = fbm(r, h, w, tex_cell, 5)
        col *= (F(1.0) + F(texture) * t)[..., None]
    if haze_color is not None and haze_depth > 0:
        y = np.arange(h, dtype=F)[:, None]
        top = ridge_y.min()
        fade = np.clip((y - top) / F(haze_depth), 0, 1)
        fade = np.broadcast_to(fade, (h, w))
        col = over(col, haze_color, F(0.85) * fade)
    return over(img, col, cover), cover


def bloom(img, lights, radius, strength):
    """Light bleeding into the air around bright sources, as a camera sees it."""
    img += lights
    img += blur(lights, radius) * F(strength)
    img += blur(lights, radius * 4) * F(strength * 0.6)
    return img


def reflect(img, r, y0, darken, tint, wobble, stretch=6, blur_x=1, lights=None, streak=30):
    """Mirrors what is above y0 into the water below it, broken up by ripples.

    lights (optional, H x W x 3) are the point lights above the water: their
    reflections are drawn out into long vertical streaks, as on real water."""
    h, w = img.shape[:2]
    n = h - y0
    rows = np.arange(n)
    depth = (rows + 1) / float(n)
    src_y = (y0 - 1 - rows).clip(0, h - 1).astype(int)
    # each row samples with its own sideways offset; waves grow toward the viewer
    wave = np.sin(rows * 0.7 + r.uniform(0, 6.28)) * 0.4 + noise1d(r, n, 3, 3) * 1.2
    shift = np.rint(wave * wobble * (0.4 + depth * 3.0)).astype(int)
    x = np.arange(w)
    out = np.empty((n, w, 3), dtype=F)
    for i in range(n):
        out[i] = img[src_y[i], (x + shift[i]) % w]
    out = blur(out, blur_x, stretch)
    if lights is not None:
        mir = lights[src_y]
        out += blur(mir, 1 + blur_x, streak) * F(2.2)
    fade = (F(darken) * (F(1.0) - F(0.35) * depth.astype(F)))[:, None, None]
    out = out * fade + np.asarray(tint, dtype=F) * (F(1.0) - fade)
    img[y0:] = out
    return img


def water_ripples(img, r, y0, strength, cell=4.0):
    """Fine horizontal glints: the ripples brighten whatever the water mirrors."""
    h, w = img.shape[:2]
    n = h - y0
    depth = np.linspace(0.4, 1.6, n, dtype=F)[:, None]
    rip = fbm(r, n, w, cell, 2, aspect=18.0)
    patch = smoothstep(-0.2, 0.5, fbm(r, n, w, 60, 3, aspect=4.0))
    rip = smoothstep(0.15, 0.55, rip) * patch * F(strength) * depth
    dark = smoothstep(-0.5, -0.15, -fbm(r, n, w, cell * 1.5, 2, aspect=18.0)) * F(0.25) * depth
    img[y0:] *= (F(1.0) + rip - dark)[..., None]
    return img


def vignette(img, x, y, strength):
    """Darkens the corners as a camera lens does."""
    d = (x - 0.5) ** 2 + ((y - 0.5) * 0.8) ** 2
    img *= (F(1.0) - F(strength) * d)[..., None]


def birds(img, r, count, xs, ys, sizes, s, width, color):
    """A flock of small birds as drawn strokes; xs and ys are ranges of the
    picture's width and height, sizes a range of design pixels."""
    h, w = img.shape[:2]
    flock = []
    for _ in range(count):
        gx, gy, gs = r.uniform(*xs) * w, r.uniform(*ys) * h, r.uniform(*sizes) * s
        flock.append(("line", [(gx - gs, gy - gs * 0.3), (gx - gs * 0.4, gy - gs * 0.45), (gx, gy),
                               (gx + gs * 0.4, gy - gs * 0.45), (gx + gs, gy - gs * 0.3)], width * s))
    over(img, color, shapes_mask(h, w, flock))
