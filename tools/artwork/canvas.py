"""Float canvases for the backdrop photographs: gradients, noise, blur, glows.

Everything works on numpy float32 arrays in 0..255 (H x W x 3 for colour,
H x W for masks), and every random choice comes from a generator seeded by
the caller, so a picture is the same bytes on every run and every machine.
"""

import numpy as np

F = np.float32


def rng(seed):
    # PCG64 has a stable stream across numpy versions, unlike the legacy
    # global state, which is what makes the committed files reproducible.
    return np.random.Generator(np.random.PCG64(seed))


def grid(h, w):
    """Row and column coordinates normalised to 0..1, shaped for broadcasting."""
    y = (np.arange(h, dtype=F) + F(0.5)) / F(h)
    x = (np.arange(w, dtype=F) + F(0.5)) / F(w)
    return y[:, None], x[None, :]


def ramp(t, stops):
    """Colour at t (array) along stops [(pos, (r, g, b)), ...]; returns t.shape + (3,)."""
    pos = [p for p, _ in stops]
    out = np.empty(np.shape(t) + (3,), dtype=F)
    for c in range(3):
        out[..., c] = np.interp(t, pos, [col[c] for _, col in stops])
    return out


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def value_noise(r, h, w, cell, aspect=1.0):
    """Smooth noise in -1..1 with features about `cell` pixels wide.

    aspect > 1 stretches the features horizontally (cloud banks, haze)."""
    cw = cell * aspect
    gh = int(h / cell) + 3
    gw = int(w / cw) + 3
    g = r.uniform(-1.0, 1.0, size=(gh, gw)).astype(F)
    ys = np.arange(h, dtype=F) / F(cell)
    xs = np.arange(w, dtype=F) / F(cw)
    y0 = ys.astype(np.int32)
    x0 = xs.astype(np.int32)
    fy = ys - y0
    fx = xs - x0
    fy = (fy * fy * (3 - 2 * fy))[:, None]
    fx = (fx * fx * (3 - 2 * fx))[None, :]
    a = g[y0][:, x0]
    b = g[y0][:, x0 + 1]
    c = g[y0 + 1][:, x0]
    d = g[y0 + 1][:, x0 + 1]
    top = a + (b - a) * fx
    bot = c + (d - c) * fx
    return top + (bot - top) * fy


def fbm(r, h, w, cell, octaves=5, aspect=1.0, gain=0.5):
    """Fractal sum of value noise, normalised to roughly -1..1."""
    total = np.zeros((h, w), dtype=F)
    amp, norm = 1.0, 0.0
    for _ in range(octaves):
        if cell < 1.5:
            break
        total += F(amp) * value_noise(r, h, w, cell, aspect)
        norm += amp
        amp *= gain
        cell /= 2.0
    return total / F(norm)


def noise1d(r, n, cell, octaves=5, gain=0.5):
    """A 1-D fractal profile of n samples in roughly -1..1 (ridgelines)."""
    return fbm(r, 1, n, cell, octaves, 1.0, gain)[0]


def _prefix_sum(p):
    # a row-by-row loop beats np.cumsum along the first axis several times over
    c = np.empty(p.shape, dtype=np.float64)
    c[0] = p[0]
    for i in range(1, len(p)):
        np.add(c[i - 1], p[i], out=c[i])
    return c


def _box0(a, rad):
    """Box filter along the first axis (edges repeated)."""
    if rad < 1:
        return a
    n = a.shape[0]
    p = np.concatenate([np.repeat(a[:1], rad + 1, axis=0), a, np.repeat(a[-1:], rad, axis=0)])
    c = _prefix_sum(p)
    return ((c[2 * rad + 1:2 * rad + 1 + n] - c[:n]) / (2 * rad + 1)).astype(F)


def _box(a, rad, axis):
    if axis == 0:
        return _box0(a, rad)
    return np.ascontiguousarray(np.swapaxes(_box0(np.ascontiguousarray(np.swapaxes(a, 0, 1)), rad), 0, 1))


def _blur_direct(a, rx, ry):
    rx, ry = int(rx), int(ry)
    for _ in range(3):
        a = _box0(a, ry)
    if rx >= 1:
        t = np.ascontiguousarray(np.swapaxes(a, 0, 1))
        for _ in range(3):
            t = _box0(t, rx)
        a = np.ascontiguousarray(np.swapaxes(t, 0, 1))
    return a


def blur(a, radius, ry=None):
    """Close to a gaussian blur: three box passes per axis. Wide blurs (glows)
    are done on a reduced copy and scaled back, which looks the same and
    takes a fraction of the time."""
    ry = radius if ry is None else ry
    f = int(min(radius, ry) // 4)
    if f < 2:
        return _blur_direct(a, radius, ry)
    h, w = a.shape[:2]
    hp, wp = -(-h // f) * f, -(-w // f) * f
    pad = [(0, hp - h), (0, wp - w)] + [(0, 0)] * (a.ndim - 2)
    p = np.pad(a, pad, mode="edge")
    small = p.reshape((hp // f, f, wp // f, f) + a.shape[2:]).mean(axis=(1, 3)).astype(F)
    small = _blur_direct(small, radius / f, ry / f)
    big = np.repeat(np.repeat(small, f, axis=0), f, axis=1)
    big = _box(_box(big, f // 2, 0), f // 2, 1)
    return np.ascontiguousarray(big[:h, :w])


def over(img, color, alpha):
    """Paints `color` (rgb tuple or H x W x 3 array) over img with mask alpha (0..1)."""
    a = alpha[..., None] if np.ndim(alpha) == 2 else alpha
    img += (np.asarray(color, dtype=F) - img) * a
    return img


def add_light(img, color, amount):
    """Adds light: glows, lamps, stars (amount is an H x W mask)."""
    img += np.asarray(color, dtype=F) * amount[..., None]
    return img


def splat(buf, xs, ys, values):
    """Adds point lights at sub-pixel positions, spread over four pixels."""
    h, w = buf.shape[:2]
    x0 = np.floor(xs).astype(np.int64)
    y0 = np.floor(ys).astype(np.int64)
    fx = (xs - x0).astype(F)
    fy = (ys - y0).astype(F)
    vals = np.asarray(values, dtype=F)
    for dy, dx, wgt in ((0, 0, (1 - fx) * (1 - fy)), (0, 1, fx * (1 - fy)),
                        (1, 0, (1 - fx) * fy), (1, 1, fx * fy)):
        yy = y0 + dy
        xx = x0 + dx
        ok = (yy >= 0) & (yy < h) & (xx >= 0) & (xx < w)
        v = vals[ok] * (wgt[ok][:, None] if vals.ndim == 2 else wgt[ok])
        np.add.at(buf, (yy[ok], xx[ok]), v)
    return buf


def ridge_mask(h, w, ridge):
    """Coverage (0..1) of everything below the ridgeline y = ridge[x], antialiased."""
    y = np.arange(h, dtype=F)[:, None] + F(0.5)
    return np.clip(y - ridge[None, :].astype(F) + F(0.5), 0.0, 1.0)


def rect_mask(h, w, x0, y0, x1, y1):
    """Coverage of the rectangle [x0, x1) x [y0, y1) with fractional edges."""
    y = np.arange(h, dtype=F)[:, None]
    x = np.arange(w, dtype=F)[None, :]
    cx = np.clip(np.minimum(x + 1, x1) - np.maximum(x, x0), 0, 1)
    cy = np.clip(np.minimum(y + 1, y1) - np.maximum(y, y0), 0, 1)
    return cy * cx


def disc(h, w, cx, cy, r, soft=1.0):
    y = np.arange(h, dtype=F)[:, None] + F(0.5)
    x = np.arange(w, dtype=F)[None, :] + F(0.5)
    d = np.sqrt((x - F(cx)) ** 2 + (y - F(cy)) ** 2)
    return np.clip((F(r) - d) / F(soft) + F(0.5), 0.0, 1.0), d


def finish(img, r, grain=1.1):
    """Film grain plus rounding: the grain also dithers the gradients, so a sky
    does not break into bands once it is 8 bits per channel."""
    h, w = img.shape[:2]
    lum_grain = r.normal(0.0, grain, size=(h, w, 1)).astype(F)
    chroma = r.normal(0.0, grain * 0.35, size=(h, w, 3)).astype(F)
    out = img + lum_grain + chroma
    return np.clip(np.rint(out), 0, 255).astype(np.uint8)


def shapes_box(h, w, shapes, ss=4):
    """Antialiased coverage of vector shapes, drawn four times over and averaged;
    returns (coverage, (x0, y0, x1, y1)) for the box they occupy, or None.

    shapes: ("poly", [(x, y), ...]), ("rect", (x0, y0, x1, y1)),
            ("ellipse", (x0, y0, x1, y1)), ("line", [(x, y), ...], width)."""
    from PIL import Image, ImageDraw
    xs, ys = [], []
    for sh in shapes:
        pts = sh[1]
        if sh[0] in ("rect", "ellipse"):
            pts = [(pts[0], pts[1]), (pts[2], pts[3])]
        pad = sh[2] if sh[0] == "line" else 0
        xs += [p[0] - pad for p in pts] + [p[0] + pad for p in pts]
        ys += [p[1] - pad for p in pts] + [p[1] + pad for p in pts]
    if not xs:
        return None
    bx0, by0 = max(int(min(xs)) - 2, 0), max(int(min(ys)) - 2, 0)
    bx1, by1 = min(int(max(xs)) + 3, w), min(int(max(ys)) + 3, h)
    if bx1 <= bx0 or by1 <= by0:
        return None
    im = Image.new("L", ((bx1 - bx0) * ss, (by1 - by0) * ss), 0)
    d = ImageDraw.Draw(im)

    def tr(p):
        return ((p[0] - bx0) * ss, (p[1] - by0) * ss)

    for sh in shapes:
        kind = sh[0]
        if kind == "poly":
            d.polygon([tr(p) for p in sh[1]], fill=255)
        elif kind == "rect":
            a, b = tr(sh[1][:2]), tr(sh[1][2:])
            d.rectangle([a, (b[0] - 1, b[1] - 1)], fill=255)
        elif kind == "ellipse":
            a, b = tr(sh[1][:2]), tr(sh[1][2:])
            d.ellipse([a, (b[0] - 1, b[1] - 1)], fill=255)
        elif kind == "line":
            d.line([tr(p) for p in sh[1]], fill=255, width=max(1, int(round(sh[2] * ss))))
    small = np.asarray(im, dtype=F).reshape(by1 - by0, ss, bx1 - bx0, ss).mean(axis=(1, 3))
    return small / F(255), (bx0, by0, bx1, by1)


def shapes_mask(h, w, shapes, ss=4):
    """Coverage of vector shapes over the whole picture (see shapes_box)."""
    out = np.zeros((h, w), dtype=F)
    got = shapes_box(h, w, shapes, ss)
    if got is not None:
        m, (x0, y0, x1, y1) = got
        out[y0:y1, x0:x1] = m
    return out


def paint(img, shapes, color, alpha=1.0):
    """Paints shapes in one colour, touching only the box they occupy.
    Returns the coverage and its box, for masks that follow."""
    h, w = img.shape[:2]
    got = shapes_box(h, w, shapes)
    if got is None:
        return None
    m, (x0, y0, x1, y1) = got
    over(img[y0:y1, x0:x1], color, m * F(alpha))
    return got
