"""Skylines of lit towers, shared by the night city and the harbour."""

import numpy as np

from canvas import F, ridge_mask, over, blur

WARM = np.array([[255, 196, 120], [255, 214, 150], [255, 176, 96], [250, 232, 190]], dtype=F)
COOL = np.array([[205, 225, 255], [170, 205, 255], [225, 245, 240]], dtype=F)


def _top_profile(r, w, x0, x1, top):
    """Column heights of one tower: flat, stepped, pointed or with a mast."""
    cols = np.arange(x0, x1, dtype=F)
    prof = np.full(len(cols), top, dtype=F)
    width = x1 - x0
    kind = r.choice(4, p=[0.45, 0.25, 0.15, 0.15])
    mast = None
    if kind == 1 and width > 24:                     # stepped setbacks
        steps = int(r.integers(1, 4))
        for s in range(1, steps + 1):
            inset = width * 0.14 * s
            mid = (cols >= x0 + inset) & (cols < x1 - inset)
            prof[mid] = top - s * r.uniform(0.03, 0.08) * width * 2
    elif kind == 2 and width > 16:                    # pyramid or spire
        c = (x0 + x1) / 2.0
        rise = width * r.uniform(0.3, 1.0)
        prof = np.minimum(prof, top - rise * (1 - np.abs(cols + 0.5 - c) / (width / 2)))
    elif kind == 3:                                   # antenna mast
        c = int((x0 + x1) / 2)
        mast = (c, top - width * r.uniform(0.5, 1.3))
        prof[(cols >= c - 1) & (cols <= c)] = mast[1]
    return prof, mast


def skyline(img, r, base_y, min_h, max_h, min_w, max_w, color, light_scale,
            lit_prob, win, gap=0.15, beacons=None, haze=None, crowns=None):
    """Paints one row of towers standing on base_y; returns (cover, lights).

    lights is an H x W x 3 buffer of the windows, for the caller to bloom once
    all layers are in place. win = (window w, window h, pitch x, pitch y)."""
    h, w = img.shape[:2]
    top = np.full(w, float(h + 2), dtype=F)
    lights = np.zeros((h, w, 3), dtype=F)
    ww, wh, px, py = win
    x = int(-r.integers(0, max_w))
    towers = []
    while x < w:
        bw = int(r.integers(min_w, max_w))
        if r.uniform() < gap:
            x += int(bw * r.uniform(0.2, 0.8))
            continue
        bh = r.uniform(min_h, max_h) * (r.uniform(0.55, 1.0) if r.uniform() < 0.5 else 1.0)
        x0, x1 = max(x, 0), min(x + bw, w)
        if x1 > x0:
            prof, mast = _top_profile(r, w, x, x + bw, base_y - bh)
            prof = prof[x0 - x: x1 - x]
            top[x0:x1] = np.minimum(top[x0:x1], prof)
            towers.append((x, x + bw, base_y - bh))
            if mast and beacons is not None and 0 <= mast[0] < w:
                beacons.append((mast[0] + 0.5, mast[1]))
            elif beacons is not None and bh > max_h * 0.75 and r.uniform() < 0.5:
                beacons.append((x + bw * 0.5, base_y - bh + 1))
        x += bw + int(r.integers(0, 3))

    cover = ridge_mask(h, w, top)
    cover[int(base_y) + 1:] = 1.0
    # each tower has its own cladding, a shade lighter or darker than its row
    shade = np.ones(w, dtype=F)
    for (tx0, tx1, _) in towers:
        shade[max(tx0, 0):max(min(tx1, w), 0)] = r.uniform(0.75, 1.3)
    col = np.empty((h, w, 3), dtype=F)
    col[:] = np.asarray(color, dtype=F)
    col *= shade[None, :, None]
    if haze is not None:
        # the air near the ground is lit by the streets: towers fade into it
        y = np.arange(h, dtype=F)[:, None]
        hz = np.clip((y - (base_y - haze[1])) / F(haze[1]), 0, 1) ** 2
        col = over(col, haze[0], np.broadcast_to(hz, (h, w)) * F(0.7))
    over(img, col, cover)

    for (tx0, tx1, ttop) in towers:
        bx0, bx1 = max(tx0 + 2, 0), min(tx1 - 2, w)
        by0, by1 = int(ttop + py), int(base_y) - 2
        if bx1 - bx0 < ww + 1 or by1 - by0 < wh + 1:
            continue
        style = r.uniform()
        pxx = px * (r.choice([1, 1, 2]) if style < 0.2 else 1)
        ny = (by1 - by0) // py + 1
        nx = (bx1 - bx0) // pxx + 1
        prob = np.clip(lit_prob * r.uniform(0.4, 1.6), 0.05, 0.95)
        # whole floors of offices are lit or dark together, so vary by row
        floor_p = np.clip(prob + r.normal(0, 0.25, ny), 0, 1)
        lit = r.uniform(0, 1, (ny, nx)) < floor_p[:, None]
        palette = WARM if r.uniform() < 0.65 else COOL
        cell_col = palette[r.integers(0, len(palette), (ny, nx))]
        cell_col = cell_col * r.uniform(0.35, 1.0, (ny, nx, 1)).astype(F)
        yy = np.arange(by0, by1)
        xx = np.arange(bx0, bx1)
        iy = (yy - by0) // py
        ix = (xx - bx0) // pxx
        on_y = ((yy - by0) % py) < wh
        on_x = ((xx - bx0) % pxx) < ww
        m = (on_y[:, None] & on_x[None, :]) & lit[iy][:, ix]
        block = np.where(m[..., None], cell_col[iy][:, ix], F(0))
        lights[by0:by1, bx0:bx1] += block * F(light_scale)
        if crowns and ttop < base_y - crowns[1] and r.uniform() < 0.35:
            # a floodlit crown on some of the tall towers
            cy0, cy1 = int(max(ttop, 0)), int(max(ttop + py * 1.5, 0))
            fade = np.linspace(1.0, 0.2, max(cy1 - cy0, 1), dtype=F)[:, None, None]
            lights[cy0:cy1, bx0 - 2:bx1 + 2] += fade * np.asarray(crowns[0], dtype=F)
    lights *= cover[..., None]
    return cover, lights, top


def beacon_lights(h, w, points, color=(255, 40, 30), size=1.6):
    """Red aviation lamps on the tallest tops."""
    buf = np.zeros((h, w, 3), dtype=F)
    y = np.arange(h, dtype=F)[:, None]
    x = np.arange(w, dtype=F)[None, :]
    for (px, py) in points:
        y0, y1 = int(max(py - 8, 0)), int(min(py + 8, h))
        x0, x1 = int(max(px - 8, 0)), int(min(px + 8, w))
        d2 = (x[:, x0:x1] - px) ** 2 + (y[y0:y1] - py) ** 2
        buf[y0:y1, x0:x1] += np.exp(-d2 / F(size * size))[..., None] * np.asarray(color, dtype=F)
    return buf


def street_glow(img, base_y, color, height, strength):
    h, w = img.shape[:2]
    y = np.arange(h, dtype=F)[:, None]
    g = np.exp(-np.maximum(base_y - y, 0) / F(height)) * (y <= base_y + 2)
    img += g[..., None] * np.asarray(color, dtype=F) * F(strength)
    return img


def soften(lights, amount=0.6):
    """Windows seen through glass and haze are never razor sharp."""
    return lights * F(1 - amount) + blur(lights, 1) * F(amount)
