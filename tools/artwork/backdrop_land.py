"""Backdrops of open country: mountains at dawn, the sea at sunset, stars over hills."""

import numpy as np

from canvas import (F, blur, disc, fbm, finish, grid, over, paint, ramp, ridge_mask, rng,
                    shapes_mask, smoothstep, splat)
from scenery import (birds, bloom, clouds, layer, reflect, ridge, sky, stars,
                     sun_glow, vignette, water_ripples)


def _mountain(img, r, ridge_y, color, lit_color, haze_color, haze, snow=0.0, rough=70):
    """One range: a ridged relief shaded by the low sun from the right, snow
    on the upper slopes, fading into haze toward its foot."""
    h, w = img.shape[:2]
    top = int(max(ridge_y.min() - 2, 0))
    cover = ridge_mask(h, w, ridge_y)
    hh = h - top
    y = np.arange(top, h, dtype=F)[:, None]
    # depth below a smoothed crest: the true crest has kinks at every peak,
    # which would run down the face as vertical seams
    below = y - blur(ridge_y[None, :], int(rough * 0.5), 0)[0][None, :]
    # relief: ridged noise, steeper near the crest so gullies run downhill
    n1 = fbm(r, hh, w, rough, 6, aspect=1.3)
    relief = (F(1) - np.abs(n1)) * F(rough * 0.6) - below * F(0.6)
    gy, gx = np.gradient(relief)
    shade = np.clip(F(0.5) + (gx * F(0.9) - gy * F(0.5)) * F(0.35), 0, 1)
    col = np.empty((hh, w, 3), dtype=F)
    col[:] = np.asarray(color, dtype=F)
    col *= (F(0.75) + F(0.45) * shade)[..., None]
    col = over(col, lit_color, np.clip(shade - 0.5, 0, 1) * F(1.2) * np.exp(-np.maximum(below, 0) / F(h * 0.15)))
    if snow:
        peak = np.clip((ridge_y.max() - ridge_y) / F(max(ridge_y.max() - ridge_y.min(), 1)), 0, 1)
        line = (peak[None, :] ** 1.5) * F(snow) * (F(0.6) + F(0.8) * (np.abs(n1)))
        cap = np.clip((line - below) / F(2.5), 0, 1)
        snow_col = ramp(shade, [(0, (150, 150, 196)), (0.5, (226, 218, 236)), (1, (255, 232, 214))])
        col = over(col, snow_col, cap * F(0.95))
    fade = np.clip((y - ridge_y.min()) / F(haze), 0, 1)
    col = over(col, haze_color, np.broadcast_to(fade, (hh, w)) * F(0.6))
    over(img[top:], col, cover[top:])
    return cover


def _pines(r, w, base, top_min, top_max, density, s):
    shapes = []
    x = -10.0
    while x < w + 10:
        ht = r.uniform(top_min, top_max) * s
        wd = ht * r.uniform(0.28, 0.38)
        b = float(base[int(np.clip(x, 0, w - 1))]) + 4 * s
        tiers = int(r.integers(4, 7))
        for k in range(tiers):
            t0 = b - ht * (k / tiers) * 0.9
            t1 = b - ht * ((k + 1.6) / tiers) * 0.9
            half = wd * (1 - k / tiers) * 0.6 + wd * 0.08
            shapes.append(("poly", [(x - half, t0), (x, min(t1, b - ht)), (x + half, t0)]))
        shapes.append(("rect", (x - 1.2 * s, b - ht * 0.2, x + 1.2 * s, b + 2)))
        x += wd * r.uniform(0.3, 1.0) / density
    return shapes


def mountains_dawn(w, h, seed):
    """Ranges receding into the morning haze, the sun rising behind the peaks,
    mist in the valleys and a still lake below a pine wood."""
    r = rng(seed)
    s = h / 1080.0
    y, x = grid(h, w)
    sun_x, sun_y = w * 0.74, h * 0.40
    img = sky(h, w, [(0.0, (72, 104, 168)), (0.25, (128, 150, 196)), (0.45, (226, 188, 190)),
                     (0.58, (255, 206, 170)), (0.70, (255, 226, 176)), (1.0, (255, 232, 190))], horizon=0.72)
    img += sun_glow(h, w, sun_x, sun_y, (255, 190, 110), 110 * s, 0.55, flatten=1.6)
    img += sun_glow(h, w, sun_x, sun_y, (255, 240, 200), 18 * s, 1.8)
    # rays fanning out from behind the peaks
    ang = np.arctan2(y * h - sun_y, x * w - sun_x)
    rays = fbm(r, 1, 720, 16, 3)[0]
    idx = ((ang + np.pi) / (2 * np.pi) * 719).astype(int)
    dist = np.sqrt((y * h - sun_y) ** 2 + (x * w - sun_x) ** 2)
    ray = np.clip(rays[idx] * 2.2, 0, 1) * np.exp(-dist / (600 * s))
    img += ray[..., None] * np.asarray((30, 22, 12), dtype=F)
    cl = clouds(h, w, r, 200 * s, 5.0, 0.12, 0.4) * np.clip((0.45 - y) / 0.3, 0, 1)
    ccol = ramp(np.broadcast_to(y / 0.45, (h, w)), [(0, (170, 150, 190)), (0.6, (255, 190, 170)), (1, (255, 220, 190))])
    over(img, ccol, cl * F(0.75))

    ranges = [
        # base, amp, cell, color, lit, haze, snow
        (0.50, 130, 420, (168, 150, 184), (255, 210, 190), (240, 204, 196), 60),
        (0.56, 110, 330, (130, 118, 162), (240, 180, 160), (226, 190, 190), 40),
        (0.63, 80, 260, (92, 90, 132), (200, 140, 130), (204, 170, 176), 0),
        (0.70, 60, 220, (56, 62, 96), (150, 100, 100), (170, 144, 160), 0),
    ]
    for i, (base, amp, cell, col, lit, hz, snow) in enumerate(ranges):
        rid = ridge(r, w, h * base, amp * s, cell * s, 7, 0.55, sharp=(i < 2))
        _mountain(img, r, rid, col, lit, hz, 90 * s, snow * s, rough=(90 - 12 * i) * s)
        # mist settles in the valley in front of each range
        m = fbm(r, h, w, 120 * s, 4, aspect=5.0)
        band = np.exp(-((y * h - (h * base + 30 * s)) / (26 * s)) ** 2)
        over(img, (250, 226, 220), np.clip(band * (0.55 + 0.6 * m), 0, 0.85))

    # the near wooded slope and its pines
    lake_y = int(h * 0.84)
    slope = ridge(r, w, h * 0.79, 30 * s, 500 * s, 5)
    slope = slope + (np.abs(np.arange(w) - w * 0.5) / (w * 0.5)) ** 2 * -70 * s
    slope = np.minimum(slope, lake_y - 6 * s).astype(F)
    trees = shapes_mask(h, w, _pines(r, w, slope, 40, 110, 1.4, s))
    trees = np.maximum(trees, ridge_mask(h, w, slope + F(3 * s)))
    over(img, (16, 26, 34), trees)
    # the rising sun edges the crowns of the pines
    rim = np.clip(trees - np.roll(blur(trees, 1.2), -int(2 * s), axis=1), 0, 1)
    img += rim[..., None] * np.asarray((150, 100, 60), dtype=F)
    reflect(img, r, lake_y, 0.75, (40, 46, 70), 1.5 * s, stretch=int(2 * s))
    water_ripples(img, r, lake_y, 0.3, 3 * s)
    # a few birds over the valley
    birds(img, r, 5, (0.05, 0.4), (0.2, 0.35), (4, 8), s, 1.2, (60, 50, 70))
    vignette(img, x, y, 0.4)
    return finish(img, r)


def sea_sunset(w, h, seed):
    """The sun going down into the open sea: banded clouds lit from below, a path
    of glitter on the waves, a rocky headland and a sailing boat."""
    r = rng(seed)
    s = h / 1080.0
    y, x = grid(h, w)
    horizon = int(h * 0.60)
    sun_x, sun_r = w * 0.20, 46 * s
    sun_y = horizon - sun_r * 0.45
    img = sky(h, w, [(0.0, (34, 34, 92)), (0.28, (96, 54, 112)), (0.52, (196, 78, 92)),
                     (0.74, (246, 124, 62)), (0.90, (255, 178, 84)), (1.0, (255, 214, 130))],
              horizon=horizon / h)
    img += sun_glow(h, w, sun_x, sun_y, (255, 120, 40), 190 * s, 0.6, flatten=3.0)
    img += sun_glow(h, w, sun_x, sun_y, (255, 200, 120), 50 * s, 0.5, flatten=1.3)
    # long banks of cloud, their undersides burning, their tops in shadow
    cl = clouds(h, w, r, 170 * s, 7.0, 0.0, 0.5) * np.clip((horizon / h - 0.04 - y) / 0.12, 0, 1)
    under = fbm(r, h, w, 40 * s, 3, 5.0)
    glow = np.exp(-(((x - sun_x / w) * 1.2) ** 2 + ((y - sun_y / h) * 1.6) ** 2) * 3.0)
    t = np.clip(0.25 + 0.9 * (y / (horizon / h)) * 0.8 + 0.35 * under + 0.4 * glow, 0, 1)
    ccol = ramp(t, [(0.0, (44, 30, 70)), (0.35, (110, 44, 80)), (0.65, (230, 90, 60)),
                    (0.85, (255, 160, 80)), (1.0, (255, 220, 150))])
    over(img, ccol, cl * F(0.92))
    stars(img, r, int(120 * w / 1920), h * 0.2, 0.4, mask=(1 - cl) * np.clip(1 - y / 0.2, 0, 1))

    # distant islands on the horizon, blue with haze
    isl = ridge(r, w, horizon - 10 * s, 22 * s, 200 * s, 5)
    isl = isl + (np.abs(np.arange(w) - w * 0.60) / (w * 0.12)) ** 3 * 30 * s
    isl = np.minimum(isl, horizon + 1).astype(F)
    layer(img, r, isl, (150, 70, 90), (210, 110, 90), 12 * s)

    # the sea mirrors the sky (the sun itself only as glitter, drawn below)
    reflect(img, r, horizon, 0.7, (40, 24, 52), 2 * s, stretch=int(3 * s))
    sun, _ = disc(h, w, sun_x, sun_y, sun_r, 1.5)
    sun *= (y * h < horizon)
    sun_col = ramp(np.broadcast_to(np.clip((y * h - (sun_y - sun_r)) / (2 * sun_r), 0, 1), (h, w)),
                   [(0, (330, 320, 290)), (1, (330, 250, 160))])
    over(img, sun_col, sun * (F(1) - cl * F(0.7)))
    n = h - horizon
    depth = np.linspace(0, 1, n, dtype=F)[:, None]
    wav = fbm(r, n, w, 3 + 30 * s, 4, aspect=9.0)
    img[horizon:] *= (F(0.82) + F(0.28) * wav * (F(0.3) + depth))[..., None]
    k = int(26000 * w / 1920)
    gy = horizon + 1 + (r.uniform(0, 1, k) ** 1.5) * n
    spread = (gy - horizon) / n
    width = sun_r * 0.5 + spread * 240 * s
    gx = sun_x + r.normal(0, 1, k) * width
    bright = np.exp(-((gx - sun_x) / width) ** 2 * 0.7) * r.uniform(0.1, 1.0, k) ** 2
    gl = np.zeros((h, w, 3), dtype=F)
    splat(gl, gx, gy, np.outer(bright * (260 + 300 * spread), [1.0, 0.8, 0.5]))
    gl = blur(gl, 1 + int(2 * s), 0)
    img += gl + blur(gl, 6 * s) * F(1.2)

    # a headland of rock on the right with a few wind-bent pines
    head = ridge(r, w, horizon - 40 * s, 60 * s, 250 * s, 6)
    xs = np.arange(w, dtype=F)
    edge = w * 0.80
    head = head + np.clip((edge - xs) / (w * 0.012), 0, 50) ** 1.5 * 40 * s
    head = np.minimum(head, h + 2).astype(F)
    hm = ridge_mask(h, w, head)
    rock = np.empty((h, w, 3), dtype=F)
    rock[:] = (40, 20, 34)
    rock *= (F(0.8) + F(0.35) * fbm(r, h, w, 22 * s, 5))[..., None]
    rim = np.clip(hm - np.roll(hm, int(2 * s), axis=1), 0, 1)
    over(img, rock, hm)
    img += rim[..., None] * np.asarray((160, 70, 40), dtype=F)
    trees = []
    for tx in r.uniform(edge + 20 * s, w - 20 * s, 4):
        b = float(head[int(min(tx, w - 1))]) + 3 * s
        th = r.uniform(45, 80) * s
        lean = -th * 0.35
        top = (tx + lean, b - th)
        trees.append(("line", [(tx, b), (tx + lean * 0.4, b - th * 0.5), top], 2.5 * s))
        trees.append(("line", [(tx + lean * 0.4, b - th * 0.5), (tx + lean * 0.2 + 18 * s, b - th * 0.85)], 1.6 * s))
        # an umbrella crown: a flat, ragged canopy of overlapping tufts
        for _ in range(9):
            cx = top[0] + r.uniform(-34, 30) * s
            cy = top[1] + r.uniform(-6, 4) * s
            rx, ry = r.uniform(8, 16) * s, r.uniform(4, 7) * s
            trees.append(("ellipse", (cx - rx, cy - ry, cx + rx, cy + ry)))
    over(img, (30, 14, 26), shapes_mask(h, w, trees))

    # a sailing boat in the glitter
    bx, by = w * 0.09, horizon + 70 * s
    boat = [("poly", [(bx - 34 * s, by - 8 * s), (bx + 38 * s, by - 8 * s), (bx + 28 * s, by), (bx - 26 * s, by)]),
            ("poly", [(bx + 2 * s, by - 12 * s), (bx + 2 * s, by - 120 * s), (bx + 44 * s, by - 14 * s)]),
            ("poly", [(bx - 2 * s, by - 12 * s), (bx - 2 * s, by - 96 * s), (bx - 30 * s, by - 14 * s)]),
            ("line", [(bx, by - 8 * s), (bx, by - 124 * s)], 1.5 * s)]
    bm = shapes_mask(h, w, boat)
    over(img, (40, 22, 40), bm)
    refl = shapes_mask(h, w, [("poly", [(bx - 26 * s, by + 1), (bx + 28 * s, by + 1), (bx + 20 * s, by + 30 * s),
                                         (bx - 18 * s, by + 30 * s)])])
    over(img, (60, 30, 40), refl * F(0.5) * np.clip(fbm(r, h, w, 3, 2, 6.0) + 0.6, 0, 1))
    birds(img, r, 6, (0.04, 0.3), (0.15, 0.4), (5, 10), s, 1.3, (40, 20, 40))
    vignette(img, x, y, 0.55)
    return finish(img, r)


def _oak(x, base, size):
    """A lone broad tree: trunk, forked limbs and a crown of clumps."""
    shapes = [("poly", [(x - 0.06 * size, base), (x - 0.03 * size, base - 0.45 * size),
                        (x + 0.03 * size, base - 0.45 * size), (x + 0.07 * size, base)])]
    limbs = [(-0.35, -0.75), (0.3, -0.8), (-0.05, -0.95), (0.45, -0.6), (-0.5, -0.55)]
    for lx, ly in limbs:
        shapes.append(("line", [(x, base - 0.42 * size), (x + lx * size * 0.6, base + ly * size * 0.85)], 0.025 * size))
    return shapes, limbs


def starry_hills(w, h, seed):
    """A clear moonless night far from town: the Milky Way arching over
    rolling hills, a lone tree, a cabin with one lit window, a shooting star."""
    r = rng(seed)
    s = h / 1080.0
    y, x = grid(h, w)
    img = sky(h, w, [(0.0, (3, 5, 16)), (0.5, (8, 13, 34)), (0.8, (16, 28, 54)), (0.93, (30, 46, 64)),
                     (1.0, (44, 60, 66))], horizon=0.72)
    # the glow of a far town on the horizon
    img += sun_glow(h, w, w * 0.86, h * 0.74, (90, 52, 30), 260 * s, 0.9, flatten=2.5)
    # the Milky Way: a soft band with knots of light and dark rifts of dust
    px, py = x * w, y * h
    a = np.deg2rad(-28)
    along = (px - w * 0.5) * np.cos(a) + (py - h * 0.35) * np.sin(a)
    across = -(px - w * 0.5) * np.sin(a) + (py - h * 0.35) * np.cos(a)
    wob = 40 * s * np.sin(along / (300 * s))
    band = np.exp(-((across - wob) / (150 * s)) ** 2)
    core = np.exp(-((across - wob) / (60 * s)) ** 2)
    struct = fbm(r, h, w, 90 * s, 6)
    dust = smoothstep(0.0, 0.45, fbm(r, h, w, 70 * s, 6, 2.0)) * np.exp(-((across - wob - 10 * s) / (50 * s)) ** 2)
    glow = np.clip(band * (0.55 + 0.6 * struct) + core * 0.6, 0, 2) * (1 - 0.85 * dust)
    bright_end = np.clip(0.5 - along / (w * 1.2), 0.2, 1.0)
    mw = ramp(np.clip(core * bright_end, 0, 1), [(0, (60, 70, 110)), (0.6, (150, 140, 150)), (1, (220, 190, 160))])
    img += mw * (glow * F(0.85) * bright_end)[..., None]
    # a haze of unresolved faint stars inside the band, then the stars proper
    fine = np.zeros((h, w, 3), dtype=F)
    n = int(60000 * w / 1920 * s)
    fx, fy = r.uniform(0, w, n), r.uniform(0, h * 0.8, n)
    keep = r.uniform(0, 1, n) < (band * (0.6 + 0.5 * struct))[fy.astype(int), fx.astype(int)]
    splat(fine, fx[keep], fy[keep], np.outer(r.uniform(4, 30, keep.sum()), [0.9, 0.92, 1.0]))
    img += fine * (1 - 0.8 * dust)[..., None]
    dens = np.clip(0.3 + band * 1.5, 0, 1)
    stars(img, r, int(16000 * w / 1920 * s), h * 0.80, 1.0, density=dens)
    stars(img, r, int(500 * w / 1920), h * 0.75, 2.0)

    # a shooting star
    sx0, sy0 = w * 0.22, h * 0.16
    streak = np.zeros((h, w, 3), dtype=F)
    k = 260
    tt = np.linspace(0, 1, k)
    splat(streak, sx0 + tt * 230 * s, sy0 + tt * 90 * s, np.outer(tt ** 2 * 60, [0.85, 0.95, 1.0]))
    img += streak + blur(streak, 2 * s) * F(2.0)

    # hills, each nearer one darker; the faint skyglow rims their crests
    hills = [(0.70, 50, 520, (18, 26, 40)), (0.77, 60, 420, (10, 15, 26)), (0.86, 55, 600, (5, 7, 14))]
    rids = []
    for base, amp, cell, col in hills:
        rid = ridge(r, w, h * base, amp * s, cell * s, 5)
        rids.append(rid)
        _, cover = layer(img, r, rid, col, None, 0, texture=0.15, tex_cell=60 * s)
        rim = np.clip(cover - ridge_mask(h, w, rid + F(2 * s)), 0, 1)
        img += rim[..., None] * np.asarray((10, 14, 22), dtype=F)
    # the lone tree on the near hill to the left
    tx = w * 0.14
    base = float(rids[2][int(tx)]) + 4 * s
    size = 260 * s
    shapes, limbs = _oak(tx, base, size)
    for lx, ly in limbs:
        cx, cy = tx + lx * size * 0.6, base + ly * size * 0.85
        for _ in range(60):
            rr = r.uniform(0.015, 0.038) * size
            ang, dist = r.uniform(0, 6.283), r.uniform(0, 1) ** 0.5
            ox, oy = np.cos(ang) * dist * 0.16 * size, np.sin(ang) * dist * 0.09 * size
            shapes.append(("ellipse", (cx + ox - rr, cy + oy - rr, cx + ox + rr, cy + oy + rr)))
        shapes.append(("ellipse", (cx - 0.1 * size, cy - 0.05 * size, cx + 0.1 * size, cy + 0.05 * size)))
    paint(img, shapes, (4, 6, 12))
    # a cabin on the middle hill to the right, one window lit
    cx = w * 0.82
    cb = float(rids[1][int(cx)]) + 3 * s
    cab = [("rect", (cx, cb - 26 * s, cx + 46 * s, cb)),
           ("poly", [(cx - 5 * s, cb - 24 * s), (cx + 23 * s, cb - 44 * s), (cx + 51 * s, cb - 24 * s)]),
           ("rect", (cx + 34 * s, cb - 48 * s, cx + 40 * s, cb - 34 * s))]
    paint(img, cab, (8, 10, 18))
    paint(img, [("rect", (cx + 8 * s, cb - 18 * s, cx + 18 * s, cb - 9 * s))], (255, 190, 100))
    lamp = np.zeros((h, w, 3), dtype=F)
    splat(lamp, np.array([cx + 13 * s]), np.array([cb - 13 * s]), np.array([[255, 170, 80]]) * 260 * s * s)
    bloom(img, blur(lamp, 2 * s), 10 * s, 2.0)
    # a little mist in the hollows, lit by the stars
    m = fbm(r, h, w, 200 * s, 4, 4.0)
    mist = np.exp(-((py - h * 0.80) / (30 * s)) ** 2) * np.clip(m + 0.3, 0, 1) * 0.25
    over(img, (40, 52, 74), mist)
    vignette(img, x, y, 0.5)
    return finish(img, r, grain=1.3)
