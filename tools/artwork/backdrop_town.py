"""The snowy town backdrop: a village in the blue hour after snowfall."""

import numpy as np

from canvas import F, blur, fbm, finish, grid, over, paint, ramp, ridge_mask, rng, splat
from scenery import bloom, clouds, layer, ridge, sky, stars, vignette


WALLS = [(150, 70, 58), (166, 130, 84), (90, 100, 124), (130, 116, 100), (110, 60, 60), (150, 150, 140),
         (120, 90, 70)]
SNOW = np.array((214, 222, 242), dtype=F)
SNOW_SHADE = np.array((150, 164, 208), dtype=F)
HAZE = np.array((120, 130, 176), dtype=F)


def _fogged(col, fog):
    return tuple(np.asarray(col, dtype=F) * F(1 - fog) + HAZE * F(fog))


def _house(img, lights, pools, r, x, base, k, fog):
    """A gabled house under snow; k is its size in pixels per design unit and
    fog how far the evening haze has swallowed it."""
    ww = r.uniform(50, 105) * k
    floors = int(r.choice([1, 2, 2, 3], p=[0.35, 0.35, 0.2, 0.1]))
    wh = (r.uniform(26, 32) * floors + 10) * k
    rh = ww * r.uniform(0.25, 0.5)
    eave = 7 * k
    top = base - wh
    wall = np.asarray(WALLS[r.integers(len(WALLS))], dtype=F) * F(0.42) + F((6, 10, 28))
    paint(img, [("rect", (x, top, x + ww, base))], _fogged(wall, fog))
    # the side away from the lamps is in shade
    paint(img, [("rect", (x + ww * 0.82, top, x + ww, base))], _fogged(wall * F(0.7), fog))
    cols = max(2, int(ww / (22 * k)))
    lit_p = r.uniform(0.3, 0.95)
    for fl in range(floors):
        for c in range(cols):
            cx = x + ww * (c + 0.5) / cols
            cy = base - wh * (fl + 0.55) / floors + 3 * k
            ws, hs = 5.5 * k, 7.5 * k
            if r.uniform() < lit_p:
                col = np.array((255, 196, 110)) * r.uniform(0.75, 1.0)
                paint(img, [("rect", (cx - ws, cy - hs, cx + ws, cy + hs))], _fogged(col, fog * 0.5))
                paint(img, [("rect", (cx - 0.6 * k, cy - hs, cx + 0.6 * k, cy + hs)),
                            ("rect", (cx - ws, cy - 0.6 * k, cx + ws, cy + 0.6 * k))], (70, 40, 30), 0.8)
                splat(lights, np.array([cx]), np.array([cy]), np.array([[255, 170, 80]]) * (30 * k * k))
                if fl == 0:
                    splat(pools, np.array([cx]), np.array([base + 5 * k]), np.array([[255, 170, 80]]) * (160 * k * k))
            else:
                paint(img, [("rect", (cx - ws, cy - hs, cx + ws, cy + hs))], _fogged((30, 34, 56), fog))
    if r.uniform() < 0.5:
        dx = x + ww * r.uniform(0.1, 0.8)
        paint(img, [("rect", (dx - 5 * k, base - 18 * k, dx + 5 * k, base))], _fogged((50, 34, 30), fog))
    if r.uniform() < 0.6:
        chx = x + ww * r.uniform(0.2, 0.7)
        paint(img, [("rect", (chx, top - rh * 0.9, chx + 8 * k, top))], _fogged(wall * F(0.8), fog))
        paint(img, [("ellipse", (chx - 2 * k, top - rh * 0.9 - 3 * k, chx + 10 * k, top - rh * 0.9 + 2 * k))],
              _fogged(SNOW, fog))
    roof = [(x - eave, top + 2 * k), (x + ww / 2, top - rh), (x + ww + eave, top + 2 * k)]
    paint(img, [("poly", roof)], _fogged((40, 30, 40), fog))
    # snow lies thick on the roof and overhangs the eaves a little
    snow = [(x - eave - 1 * k, top), (x + ww / 2, top - rh - 5 * k), (x + ww + eave + 1 * k, top),
            (x + ww + eave, top + 2.5 * k), (x + ww / 2, top - rh + 1 * k), (x - eave, top + 2.5 * k)]
    paint(img, [("poly", snow)], _fogged(SNOW, fog))
    paint(img, [("poly", [(x + ww / 2, top - rh - 5 * k), (x + ww + eave + 1 * k, top), (x + ww + eave, top + 2.5 * k),
                          (x + ww / 2, top - rh + 1 * k)])], _fogged(SNOW_SHADE, fog), 0.7)
    # a drift along the foot of the wall
    paint(img, [("ellipse", (x - 6 * k, base - 5 * k, x + ww + 6 * k, base + 4 * k))], _fogged(SNOW, fog))


def _fir(img, x, base, ht, k, fog):
    """A snowy fir: dark tiers, each with snow lying along its top."""
    tree, snow = [], []
    tiers = 5
    for t in range(tiers):
        y0 = base - ht * t / tiers * 0.85
        y1 = base - ht * (t + 1.8) / tiers * 0.85
        half = ht * 0.32 * (1 - t / tiers) + 3 * k
        tree.append(("poly", [(x - half, y0), (x, max(y1, base - ht)), (x + half, y0)]))
        snow.append(("poly", [(x - half * 0.9, y0 - 1 * k), (x, max(y1, base - ht)), (x + half * 0.7, y0 - 3 * k),
                              (x + half * 0.2, y0 - (y0 - y1) * 0.5), (x - half * 0.4, y0 - 2 * k)]))
    tree.append(("rect", (x - 2 * k, base - 4 * k, x + 2 * k, base + 2 * k)))
    paint(img, tree, _fogged((18, 34, 44), fog))
    paint(img, snow, _fogged((196, 206, 236), fog))


def _lamp(img, lights, pools, lx, b, k):
    paint(img, [("rect", (lx - 2 * k, b - 110 * k, lx + 2 * k, b)),
                ("poly", [(lx - 9 * k, b - 110 * k), (lx + 9 * k, b - 110 * k), (lx + 5 * k, b - 122 * k),
                          (lx - 5 * k, b - 122 * k)])], (24, 24, 36))
    paint(img, [("poly", [(lx - 9 * k, b - 122 * k), (lx + 9 * k, b - 122 * k), (lx, b - 127 * k)])], tuple(SNOW))
    paint(img, [("rect", (lx - 6 * k, b - 110 * k, lx + 6 * k, b - 102 * k))], (255, 236, 190))
    splat(lights, np.array([lx]), np.array([b - 106 * k]), np.array([[255, 190, 110]]) * 500 * k * k)
    splat(pools, np.array([lx]), np.array([b]), np.array([[255, 180, 90]]) * 260 * k * k)


def snowy_town(w, h, seed):
    """A village on a hillside in the blue hour after snowfall: lit windows,
    a church, street lamps, snowy firs and flakes still drifting down."""
    r = rng(seed)
    s = h / 1080.0
    y, x = grid(h, w)
    img = sky(h, w, [(0.0, (16, 24, 58)), (0.35, (40, 58, 108)), (0.70, (92, 104, 150)),
                     (0.92, (150, 136, 160)), (1.0, (170, 150, 160))], horizon=0.56)
    cl = clouds(h, w, r, 300 * s, 2.5, -0.1, 0.7)
    over(img, ramp(np.broadcast_to(y / 0.56, (h, w)), [(0, (40, 50, 90)), (1, (130, 126, 156))]), cl * F(0.6))
    stars(img, r, int(300 * w / 1920), h * 0.3, 0.5, mask=(1 - cl) * np.clip(1 - y / 0.3, 0, 1))
    # far snowy hills, their woods a fringe of tiny firs
    for base, amp, col, fog in ((0.50, 50, (150, 160, 196), 0.75), (0.555, 36, (172, 182, 218), 0.6)):
        rid = ridge(r, w, h * base, amp * s, 400 * s, 6)
        layer(img, r, rid, col, (196, 198, 226), 50 * s, texture=0.06, tex_cell=50 * s)
        firs = []
        dens = fbm(r, 1, w, 120 * s, 3)[0]
        for fx in np.arange(0, w, 3.0 * s):
            if dens[int(fx)] > 0.05 and r.uniform() < 0.8:
                ht = r.uniform(6, 14) * s
                b = float(rid[int(fx)]) + r.uniform(0, 30) * s * (dens[int(fx)] + 0.2)
                firs.append(("poly", [(fx - ht * 0.3, b), (fx, b - ht), (fx + ht * 0.3, b)]))
        paint(img, firs, _fogged((30, 44, 60), fog))

    lights = np.zeros((h, w, 3), dtype=F)
    pools = np.zeros((h, w, 3), dtype=F)
    ground = ramp(np.broadcast_to(np.clip((y - 0.58) / 0.42, 0, 1), (h, w)),
                  [(0, (166, 176, 216)), (1, (118, 134, 186))])
    ground *= (F(0.95) + F(0.07) * fbm(r, h, w, 50 * s, 4, 4.0))[..., None]
    hill = ridge(r, w, h * 0.585, 10 * s, 300 * s, 4)
    over(img, ground, ridge_mask(h, w, hill))

    # the village: rows of houses and firs from the back to the front,
    # denser and larger toward the viewer
    items = []
    n_rows = 5
    church = (w * 0.09, w * 0.09 + 170 * s)
    for i in range(n_rows):
        t = i / (n_rows - 1)
        base = h * (0.62 + 0.27 * t ** 1.2)
        k = (0.4 + 0.75 * t) * s
        fog = 0.55 * (1 - t) ** 1.5
        xx = -r.uniform(0, 80) * k
        while xx < w:
            b = base + r.uniform(-10, 10) * k
            if i >= 2 and church[0] - 100 * k < xx < church[1]:
                xx += 40 * k
                continue
            if r.uniform() < 0.3:
                items.append((b, "fir", xx, k, fog, r.uniform(60, 130)))
                xx += r.uniform(20, 50) * k
            else:
                items.append((b, "house", xx, k, fog, 0))
                xx += r.uniform(100, 190) * k
    items.append((h * 0.80, "church", church[0], 1.0 * s, 0.05, 0))
    for lx in (0.04, 0.17, 0.78, 0.93):
        items.append((h * 0.955, "lamp", w * lx, 1.1 * s, 0, 0))
    items.sort(key=lambda it: (it[0], it[2]))
    for b, kind, xx, k, fog, ht in items:
        if kind == "house":
            _house(img, lights, pools, r, xx, b, k, fog)
        elif kind == "fir":
            _fir(img, xx, b, ht * k, k, fog)
        elif kind == "church":
            _church(img, lights, pools, r, xx, b, k)
        else:
            _lamp(img, lights, pools, xx, b, k)
    img += blur(pools, 9 * s, 3 * s) * F(1.2)
    bloom(img, blur(lights, 1.0 * s), 6 * s, 1.2)
    # snow in the air: sharp small flakes far off, large soft ones close by
    for count, size, blur_r, amount in ((5000, 0.8, 0, 60), (1400, 1.5, 1.5 * s, 180), (160, 4, 4 * s, 600)):
        buf = np.zeros((h, w, 3), dtype=F)
        n = int(count * w / 1920)
        splat(buf, r.uniform(0, w, n), r.uniform(0, h, n), np.outer(r.uniform(0.4, 1, n) * amount, [0.92, 0.95, 1.0]))
        if blur_r:
            buf = blur(buf, blur_r)
        img += buf * F(size)
    vignette(img, x, y, 0.5)
    return finish(img, r)


def _church(img, lights, pools, r, x, base, k):
    """The village church: nave, bell tower with a lit clock, a slim spire."""
    nave_w, nave_h = 110 * k, 60 * k
    tw, th = 34 * k, 130 * k
    tx = x + 10 * k
    wall = (70, 66, 84)
    paint(img, [("rect", (tx + tw, base - nave_h, tx + tw + nave_w, base))], wall)
    paint(img, [("poly", [(tx + tw, base - nave_h + 2 * k), (tx + tw + nave_w / 2, base - nave_h - 40 * k),
                          (tx + tw + nave_w + 6 * k, base - nave_h + 2 * k)])], tuple(SNOW))
    paint(img, [("rect", (tx, base - th, tx + tw, base))], (62, 58, 78))
    paint(img, [("poly", [(tx - 3 * k, base - th), (tx + tw / 2, base - th - 80 * k), (tx + tw + 3 * k, base - th)])], (40, 36, 54))
    paint(img, [("poly", [(tx - 3 * k, base - th), (tx + tw / 2, base - th - 80 * k), (tx + tw / 2 - 4 * k, base - th)])],
          (200, 210, 236), 0.9)
    paint(img, [("line", [(tx + tw / 2, base - th - 80 * k), (tx + tw / 2, base - th - 96 * k)], 1.5 * k),
                ("line", [(tx + tw / 2 - 6 * k, base - th - 90 * k), (tx + tw / 2 + 6 * k, base - th - 90 * k)], 1.5 * k)],
          (30, 28, 40))
    cx, cy = tx + tw / 2, base - th + 22 * k
    paint(img, [("ellipse", (cx - 10 * k, cy - 10 * k, cx + 10 * k, cy + 10 * k))], (250, 230, 180))
    paint(img, [("line", [(cx, cy), (cx, cy - 7 * k)], 1.3 * k), ("line", [(cx, cy), (cx + 5 * k, cy + 2 * k)], 1.3 * k)],
          (60, 40, 30))
    splat(lights, np.array([cx]), np.array([cy]), np.array([[255, 200, 120]]) * 300 * k * k)
    paint(img, [("rect", (tx + tw * 0.3, base - 26 * k, tx + tw * 0.7, base)),
                ("ellipse", (tx + tw * 0.3, base - 32 * k, tx + tw * 0.7, base - 20 * k))], (255, 180, 90))
    splat(pools, np.array([tx + tw / 2]), np.array([base + 4 * k]), np.array([[255, 170, 80]]) * 400 * k * k)
    for i in range(3):
        wx = tx + tw + 20 * k + i * 32 * k
        paint(img, [("rect", (wx, base - nave_h + 14 * k, wx + 12 * k, base - 16 * k)),
                    ("ellipse", (wx, base - nave_h + 8 * k, wx + 12 * k, base - nave_h + 20 * k))], (255, 190, 100))
        splat(lights, np.array([wx + 6 * k]), np.array([base - nave_h + 30 * k]), np.array([[255, 160, 70]]) * 120 * k * k)
    paint(img, [("ellipse", (x - 10 * k, base - 5 * k, x + tw + nave_w + 20 * k, base + 5 * k))], tuple(SNOW))
