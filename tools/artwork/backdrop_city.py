"""Backdrops with lit towers and quays: the city at night and the harbour at dusk."""

import numpy as np

import city

from canvas import F, blur, disc, fbm, finish, grid, over, ramp, rng, shapes_mask, splat
from scenery import (birds, bloom, clouds, layer, reflect, ridge, sky, stars,
                     sun_glow, vignette, water_ripples)


def city_night(w, h, seed):
    """A downtown skyline at night across a river, a moon above the haze."""
    r = rng(seed)
    s = h / 1080.0
    img = sky(h, w, [(0.0, (6, 9, 28)), (0.35, (16, 22, 58)), (0.62, (46, 40, 86)),
                     (0.74, (120, 72, 78)), (0.80, (170, 104, 70)), (1.0, (170, 104, 70))])
    # high thin clouds, lit orange from below by the city
    y, x = grid(h, w)
    cl = clouds(h, w, r, 260 * s, 3.5, 0.05, 0.55)
    lit = np.clip((y - 0.25) / 0.5, 0, 1)
    cloud_col = ramp(np.broadcast_to(lit, (h, w)), [(0, (30, 32, 62)), (1, (150, 92, 80))])
    over(img, cloud_col, cl * F(0.55))
    stars(img, r, int(900 * s * s * w / h / 1.78), h * 0.5, 0.9,
          mask=(1 - cl) * np.clip(1 - y / 0.55, 0, 1))
    # moon with its halo
    mx, my, mr = w * 0.80, h * 0.17, 34 * s
    img += sun_glow(h, w, mx, my, (90, 100, 130), mr * 2.2, 1.0)
    m, _ = disc(h, w, mx, my, mr, 1.2)
    tex = fbm(r, h, w, 14 * s, 4)
    moon_col = np.empty((h, w, 3), dtype=F)
    moon_col[:] = (236, 232, 214)
    moon_col *= (F(0.9) + F(0.1) * tex)[..., None]
    over(img, moon_col, m * (1 - cl * 0.6))

    horizon = h * 0.80
    lights = np.zeros((h, w, 3), dtype=F)
    beacons = []
    # far, middle and near rows of towers, each darker and crisper than the last
    rows = [
        dict(base_y=horizon, min_h=60, max_h=230, min_w=14, max_w=46, color=(52, 42, 78),
             light_scale=0.35, lit_prob=0.45, win=(2, 2, 4, 5), haze=((150, 96, 86), 70)),
        dict(base_y=horizon, min_h=90, max_h=420, min_w=30, max_w=90, color=(26, 24, 48),
             light_scale=0.7, lit_prob=0.4, win=(3, 4, 6, 8), haze=((110, 70, 70), 90),
             crowns=((28, 66, 84), 250 * s)),
        dict(base_y=horizon, min_h=60, max_h=300, min_w=50, max_w=150, color=(12, 12, 24),
             light_scale=0.9, lit_prob=0.28, win=(5, 6, 9, 12), haze=((60, 42, 50), 80)),
    ]
    for i, row in enumerate(rows):
        for k in ("base_y", "min_h", "max_h", "min_w", "max_w"):
            row[k] = row[k] * (s if k != "base_y" else 1.0)
        row["win"] = tuple(max(1, int(round(v * s))) for v in row["win"])
        cover, lt, _ = city.skyline(img, r, beacons=beacons if i > 0 else None, **row)
        lights *= (1 - cover)[..., None]
        lights += lt
    lights = city.soften(lights)
    lights += city.beacon_lights(h, w, beacons, size=1.6 * s)
    bloom(img, lights, 3 * s, 0.9)
    city.street_glow(img, horizon, (255, 150, 80), 45 * s, 0.35)

    # the riverside embankment and a road of car lights along it
    bank = int(horizon)
    img[bank:bank + int(6 * s)] = img[bank:bank + int(6 * s)] * F(0.3) + F(4)
    road = np.zeros((h, w, 3), dtype=F)
    n = int(260 * w / 1920)
    xs = r.uniform(0, w, n)
    ys = np.full(n, bank + 2.5 * s) + r.uniform(-1, 1, n) * s
    cols = np.where(r.uniform(0, 1, n)[:, None] < 0.5, [[255, 240, 210]], [[255, 60, 40]])
    splat(road, xs, ys, cols * r.uniform(0.6, 1.4, n)[:, None])
    road = blur(road, 3 * s, 0.5) * F(4.0)
    img += road + blur(road, 6 * s) * F(0.6)

    reflect(img, r, bank + int(6 * s), 0.5, (6, 8, 18), 3 * s, stretch=int(4 * s),
            lights=lights, streak=int(30 * s))
    water_ripples(img, r, bank + int(6 * s), 0.6, 4 * s)
    vignette(img, x, y, 0.55)
    return finish(img, r)


def _crane(x, base, s, flip=False):
    """A container gantry crane: legs, a deck, a boom reaching over the water."""
    d = -1 if flip else 1
    leg = 9 * s
    hgt = 190 * s
    span = 70 * s
    shapes = [
        ("rect", (x, base - hgt, x + leg, base)),
        ("rect", (x + span, base - hgt, x + span + leg, base)),
        ("line", [(x, base - hgt * 0.45), (x + span + leg, base - hgt * 0.45)], 5 * s),
        ("line", [(x + leg, base - hgt * 0.45), (x + span, base - hgt * 0.9)], 3 * s),
        ("line", [(x + span, base - hgt * 0.45), (x + leg, base - hgt * 0.9)], 3 * s),
        ("rect", (x - 20 * s, base - hgt - 14 * s, x + span + 40 * s, base - hgt)),
        ("rect", (x + span * 0.3, base - hgt - 34 * s, x + span * 0.55, base - hgt - 14 * s)),
    ]
    boom0 = x + (span + leg if d > 0 else 0)
    shapes.append(("poly", [(boom0, base - hgt - 14 * s), (boom0 + d * 150 * s, base - hgt - 8 * s),
                            (boom0 + d * 150 * s, base - hgt), (boom0, base - hgt)]))
    shapes.append(("line", [(x + span * 0.45, base - hgt - 34 * s), (boom0 + d * 140 * s, base - hgt - 12 * s)], 1.2 * s))
    shapes.append(("line", [(x + span * 0.45, base - hgt - 34 * s), (x - d * 18 * s, base - hgt - 12 * s)], 1.2 * s))
    beacons = [(x + span * 0.42, base - hgt - 35 * s), (boom0 + d * 148 * s, base - hgt - 9 * s)]
    return shapes, beacons


def harbour_dusk(w, h, seed):
    """A harbour just after sunset: cranes, a lighthouse, a ferry, lights on the water."""
    r = rng(seed)
    s = h / 1080.0
    horizon = int(h * 0.64)
    img = sky(h, w, [(0.0, (22, 30, 78)), (0.30, (64, 58, 120)), (0.55, (150, 92, 132)),
                     (0.78, (236, 128, 96)), (0.92, (255, 178, 112)), (1.0, (255, 214, 150))],
              horizon=horizon / h)
    img += sun_glow(h, w, w * 0.30, horizon + 10 * s, (255, 150, 70), 160 * s, 0.9, flatten=3.0)
    y, x = grid(h, w)
    # cloud banks: bright undersides toward the sunset, grey-violet tops
    cl = clouds(h, w, r, 220 * s, 4.5, 0.1, 0.45)
    cl *= np.clip((horizon / h - y) / 0.2, 0, 1) * np.clip(y / 0.15, 0.3, 1)
    shade = fbm(r, h, w, 60 * s, 4, 3.0)
    tone = np.clip(0.45 + 0.8 * (y / (horizon / h)) + 0.35 * shade, 0, 1)
    ccol = ramp(tone, [(0.0, (58, 50, 96)), (0.45, (140, 84, 120)), (0.75, (250, 140, 104)),
                       (1.0, (255, 196, 140))])
    over(img, ccol, cl * F(0.85))
    stars(img, r, int(160 * s * s * w / h), h * 0.25, 0.5, mask=(1 - cl) * np.clip(1 - y / 0.25, 0, 1))

    # hills across the bay and the lights of a town at their foot
    far = ridge(r, w, horizon - 40 * s, 45 * s, 500 * s, 6)
    layer(img, r, far, (118, 84, 122), (196, 120, 118), 50 * s)
    near = ridge(r, w, horizon - 14 * s, 22 * s, 300 * s, 5)
    near = np.where(np.arange(w) < w * 0.45, near, horizon + 2).astype(F)
    layer(img, r, near, (70, 50, 88), (120, 80, 104), 20 * s)
    lights = np.zeros((h, w, 3), dtype=F)
    n = int(700 * w / 1920)
    lx = r.uniform(0, w, n)
    ly = horizon - r.uniform(0, 1, n) ** 2.0 * 26 * s - 1.5
    lc = city.WARM[r.integers(0, 4, n)] * r.uniform(0.2, 0.9, n)[:, None]
    splat(lights, lx, ly, lc)

    # the container terminal on the right: stacks, cranes, beacons
    quay = horizon + 6 * s
    shapes = []
    beacons = []
    for cx, flip in ((w * 0.70, True), (w * 0.79, True), (w * 0.885, False)):
        sh, bc = _crane(cx, quay, s, flip)
        shapes += sh
        beacons += bc
    xx = w * 0.62
    while xx < w:
        sw = r.uniform(40, 90) * s
        shapes.append(("rect", (xx, quay - r.integers(1, 5) * 13 * s, xx + sw, quay)))
        xx += sw + r.uniform(0, 4) * s
    shapes.append(("rect", (w * 0.60, quay - 4 * s, w, quay + 3 * s)))
    term = shapes_mask(h, w, shapes)
    over(img, (24, 18, 38), term)
    lights *= (1 - term)[..., None]
    # lamps along the quay
    qn = 40
    qx = np.linspace(w * 0.61, w - 10, qn) + r.uniform(-6, 6, qn)
    splat(lights, qx, np.full(qn, quay - 3 * s), np.tile([[255, 200, 130]], (qn, 1)) * 3.0)

    # the breakwater and lighthouse on the left
    bw_y = horizon + 14 * s
    lh_x = w * 0.13
    shapes = [("poly", [(-10, bw_y - 6 * s), (w * 0.22, bw_y - 4 * s), (w * 0.24, bw_y + 2 * s), (-10, bw_y + 4 * s)]),
              ("poly", [(lh_x - 14 * s, bw_y - 5 * s), (lh_x - 9 * s, bw_y - 120 * s),
                        (lh_x + 9 * s, bw_y - 120 * s), (lh_x + 14 * s, bw_y - 5 * s)]),
              ("rect", (lh_x - 13 * s, bw_y - 126 * s, lh_x + 13 * s, bw_y - 120 * s)),
              ("rect", (lh_x - 8 * s, bw_y - 142 * s, lh_x + 8 * s, bw_y - 126 * s)),
              ("poly", [(lh_x - 11 * s, bw_y - 142 * s), (lh_x, bw_y - 154 * s), (lh_x + 11 * s, bw_y - 142 * s)])]
    bwm = shapes_mask(h, w, shapes)
    over(img, (30, 20, 40), bwm)
    lights *= (1 - bwm)[..., None]
    # its white bands catch the last light
    band = shapes_mask(h, w, [("rect", (lh_x - 12 * s, bw_y - 60 * s, lh_x + 12 * s, bw_y - 45 * s)),
                              ("rect", (lh_x - 10 * s, bw_y - 100 * s, lh_x + 10 * s, bw_y - 85 * s))])
    over(img, (120, 96, 118), band * bwm)
    lamp_y = bw_y - 134 * s
    lamp = np.zeros((h, w, 3), dtype=F)
    splat(lamp, np.array([lh_x]), np.array([lamp_y]), np.array([[255, 240, 200]]) * 80)
    lamp = blur(lamp, 2 * s) * F(40)
    # the beam, a long faint wedge into the dusk
    ang = np.arctan2(y * h - lamp_y, x * w - lh_x)
    dist = np.sqrt((y * h - lamp_y) ** 2 + (x * w - lh_x) ** 2)
    beam = np.exp(-((ang - 0.04) / 0.035) ** 2) * np.exp(-dist / (700 * s)) * (dist > 10 * s)
    img += beam[..., None] * np.asarray((120, 110, 80), dtype=F)

    # a ferry crossing, rows of warm windows
    fx, fy = w * 0.34, horizon + 30 * s
    hull = [("poly", [(fx - 140 * s, fy - 20 * s), (fx + 150 * s, fy - 20 * s), (fx + 130 * s, fy), (fx - 128 * s, fy)]),
            ("rect", (fx - 110 * s, fy - 38 * s, fx + 100 * s, fy - 20 * s)),
            ("rect", (fx - 80 * s, fy - 52 * s, fx + 60 * s, fy - 38 * s)),
            ("rect", (fx + 10 * s, fy - 70 * s, fx + 30 * s, fy - 52 * s))]
    ferry = shapes_mask(h, w, hull)
    over(img, (28, 20, 40), ferry)
    lights *= (1 - ferry)[..., None]
    for row_y, x0, x1 in ((fy - 30 * s, fx - 104 * s, fx + 94 * s), (fy - 45 * s, fx - 74 * s, fx + 54 * s),
                          (fy - 12 * s, fx - 120 * s, fx + 120 * s)):
        k = int((x1 - x0) / (7 * s))
        wx = np.linspace(x0, x1, k)
        on = r.uniform(0, 1, k) < 0.8
        splat(lights, wx[on], np.full(on.sum(), row_y), np.tile([[255, 210, 140]], (on.sum(), 1)) * 2.2)
    lights = blur(lights, 0.6) * F(1.0) + lights * F(0.6)
    lights += city.beacon_lights(h, w, beacons, size=2.0 * s)
    lights += lamp
    bloom(img, lights, 3 * s, 1.0)

    # water: a mirror of all the above, broken by ripples
    water = int(quay + 4 * s)
    reflect(img, r, water, 0.62, (30, 26, 56), 6 * s, stretch=int(4 * s),
            lights=lights, streak=int(30 * s))
    water_ripples(img, r, water, 0.5, 4 * s)
    # gulls
    birds(img, r, 7, (0.05, 0.45), (0.12, 0.35), (5, 11), s, 1.3, (40, 30, 50))
    vignette(img, x, y, 0.5)
    return finish(img, r)
