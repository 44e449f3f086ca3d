"""The figure pictures: the passengers and rooftop figures of the data folder,
the sprite template and the design rooftop figure.

A figure is shown with the colour of its bottom-left pixel keyed out, so the
silhouette must be hard-edged: an antialiased edge would leave a fringe of
half-background pixels around every passenger. The figure is drawn four
times over and averaged, which smooths the inside, and then every pixel is
either wholly figure or wholly background, decided by its coverage. The
outline is the figure's own dark colour, never the key.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from canvas import F

MAGENTA = (255, 0, 255)
OUTLINE = (34, 28, 40)
SKIN = [(244, 200, 166), (222, 170, 128), (176, 120, 84), (250, 214, 186)]


class Figure:
    """A cartoon figure drawn in parts; each part is shaded as a volume lit
    from the upper left and parted from its neighbours by a thin dark line."""

    SS = 4

    def __init__(self, w, h, outline=OUTLINE, line=0.55):
        self.w, self.h = w, h
        self.outline = outline
        self.seam = line
        self.rgb = Image.new("RGB", (w * self.SS, h * self.SS), (0, 0, 0))
        self.ids = Image.new("I", (w * self.SS, h * self.SS), 0)
        self.flat = set()
        self.n = 0
        self._d = ImageDraw.Draw(self.rgb)
        self._i = ImageDraw.Draw(self.ids)

    def _p(self, pts):
        return [(x * self.SS, y * self.SS) for x, y in pts]

    def _next(self, fill, flat):
        self.n += 1
        if flat:
            self.flat.add(self.n)
        return tuple(int(c) for c in fill), self.n

    def poly(self, pts, fill, flat=False):
        fill, i = self._next(fill, flat)
        self._d.polygon(self._p(pts), fill=fill)
        self._i.polygon(self._p(pts), fill=i)

    def ellipse(self, x0, y0, x1, y1, fill, flat=False):
        fill, i = self._next(fill, flat)
        box = self._p([(x0, y0), (x1, y1)])
        box = [box[0], (box[1][0] - 1, box[1][1] - 1)]
        self._d.ellipse(box, fill=fill)
        self._i.ellipse(box, fill=i)

    def rect(self, x0, y0, x1, y1, fill, radius=0.0, flat=False):
        fill, i = self._next(fill, flat)
        box = self._p([(x0, y0), (x1, y1)])
        box = [box[0], (box[1][0] - 1, box[1][1] - 1)]
        rad = int(radius * self.SS)
        self._d.rounded_rectangle(box, rad, fill=fill)
        self._i.rounded_rectangle(box, rad, fill=i)

    def line(self, pts, fill, width, flat=True):
        fill, i = self._next(fill, flat)
        wd = max(1, int(round(width * self.SS)))
        self._d.line(self._p(pts), fill=fill, width=wd, joint="curve")
        self._i.line(self._p(pts), fill=i, width=wd, joint="curve")
        for x, y in pts:       # round caps
            rr = width * self.SS / 2
            bx = [(x * self.SS - rr, y * self.SS - rr), (x * self.SS + rr - 1, y * self.SS + rr - 1)]
            self._d.ellipse(bx, fill=fill)
            self._i.ellipse(bx, fill=i)

    def limb(self, pts, width, fill):
        """An arm or a leg: a thick stroke shaded like the other parts."""
        self.line(pts, fill, width, flat=False)

    def detail(self, pts, fill, width=0.7):
        """A thin stroke drawn without a parting line: mouths, seams, strings."""
        self.line(pts, fill, width, flat=True)

    def dot(self, x, y, r, fill):
        self.ellipse(x - r, y - r, x + r, y + r, fill, flat=True)

    def render(self, key):
        """The figure on a flat key-coloured ground, every pixel hard-edged."""
        ss = self.SS
        ids = np.asarray(self.ids, dtype=np.int32)
        rgb = np.asarray(self.rgb, dtype=F).copy()
        inside = ids > 0
        # shade each part as a volume: light from the upper left
        hh, ww = ids.shape
        yy, xx = np.mgrid[0:hh, 0:ww]
        for i in range(1, self.n + 1):
            if i in self.flat:
                continue
            m = ids == i
            if not m.any():
                continue
            ys, xs = yy[m], xx[m]
            x0, x1 = xs.min(), xs.max() + 1
            y0, y1 = ys.min(), ys.max() + 1
            tx = (xs - x0) / max(x1 - x0, 1)
            ty = (ys - y0) / max(y1 - y0, 1)
            f = 1.10 - 0.26 * tx ** 1.5 - 0.08 * ty
            rgb[m] *= f[:, None].astype(F)
        # a thin dark line where one part meets another
        lw = max(1, int(round(self.seam * ss)))
        edge = np.zeros_like(inside)
        for dy, dx in ((0, lw), (lw, 0), (0, -lw), (-lw, 0)):
            sh = np.roll(np.roll(ids, dy, 0), dx, 1)
            edge |= (ids != sh) & inside & (sh > 0) & (ids < sh)
        rgb[edge] = rgb[edge] * F(0.35) + np.asarray(self.outline, dtype=F) * F(0.65)
        # the silhouette's outline: the figure grown by about one pixel
        mask = Image.fromarray((inside * 255).astype(np.uint8))
        grown = np.asarray(mask.filter(ImageFilter.MaxFilter(2 * ss + 1))) > 0
        ring = grown & ~inside
        rgb[ring] = self.outline
        cover = grown.astype(F)
        # average down, then decide each pixel wholly one way or the other
        h, w = self.h, self.w
        pre = (rgb * cover[..., None]).reshape(h, ss, w, ss, 3).sum(axis=(1, 3))
        a = cover.reshape(h, ss, w, ss).sum(axis=(1, 3))
        solid = a >= (ss * ss) / 2.0
        col = pre / np.maximum(a, 1)[..., None]
        out = np.empty((h, w, 3), dtype=np.uint8)
        out[:] = key
        out[solid] = np.clip(np.rint(col[solid]), 0, 255).astype(np.uint8)
        return _keep_off_key(out, solid, key)


def _keep_off_key(out, solid, key):
    """Nudges any figure pixel that came out as the key colour itself."""
    k = np.asarray(key, dtype=np.int32)
    same = solid & np.all(out.astype(np.int32) == k, axis=-1)
    out[same] = np.where(k > 127, k - 8, k + 8)[None, :].astype(np.uint8)
    return out


# --- people ---------------------------------------------------------------

def _head(f, cx, top, skin, hair, r=9.5, style="short", eyes=(40, 34, 46)):
    """A head seen from the front, with ears, eyes, a smile and hair."""
    hw, hh = r, r * 1.12
    f.ellipse(cx - hw - 1.6, top + hh * 0.8, cx - hw + 1.6, top + hh * 1.25, skin)
    f.ellipse(cx + hw - 1.6, top + hh * 0.8, cx + hw + 1.6, top + hh * 1.25, skin)
    if style == "long":
        f.rect(cx - hw - 2, top + hh * 0.6, cx + hw + 2, top + hh * 2.6, hair, radius=4)
    f.ellipse(cx - hw, top, cx + hw, top + 2 * hh, skin)
    if style in ("short", "long"):
        f.poly([(cx - hw - 0.5, top + hh * 0.95), (cx - hw + 0.5, top + hh * 0.3), (cx - hw * 0.3, top - 0.5),
                (cx + hw * 0.5, top), (cx + hw + 0.5, top + hh * 0.45), (cx + hw + 0.3, top + hh * 0.95),
                (cx + hw * 0.6, top + hh * 0.55), (cx - hw * 0.2, top + hh * 0.62), (cx - hw * 0.7, top + hh * 0.6)], hair)
    elif style == "grey":
        f.poly([(cx - hw - 0.8, top + hh * 1.1), (cx - hw, top + hh * 0.5), (cx - hw * 0.6, top + hh * 0.6),
                (cx - hw * 0.6, top + hh * 1.1)], hair)
        f.poly([(cx + hw + 0.8, top + hh * 1.1), (cx + hw, top + hh * 0.5), (cx + hw * 0.6, top + hh * 0.6),
                (cx + hw * 0.6, top + hh * 1.1)], hair)
    ey = top + hh * 1.05
    f.dot(cx - hw * 0.38, ey, 1.05, eyes)
    f.dot(cx + hw * 0.38, ey, 1.05, eyes)
    f.detail([(cx - 2.2, top + hh * 1.5), (cx, top + hh * 1.62), (cx + 2.2, top + hh * 1.5)], (150, 70, 60), 0.8)
    f.dot(cx - hw * 0.62, top + hh * 1.35, 1.3, tuple(min(255, int(c * 1.0)) for c in (236, 150, 140)))
    f.dot(cx + hw * 0.62, top + hh * 1.35, 1.3, (236, 150, 140))


def businessman(key):
    f = Figure(90, 100)
    cx = 45
    skin, hair = SKIN[0], (46, 36, 34)
    suit, suit_dark, shirt = (44, 58, 100), (34, 44, 78), (240, 242, 246)
    # legs and shoes
    f.limb([(cx - 6, 60), (cx - 6.5, 93)], 9, (58, 62, 80))
    f.limb([(cx + 6, 60), (cx + 6.5, 93)], 9, (58, 62, 80))
    f.rect(cx - 13, 92, cx - 2, 98, (36, 30, 32), radius=2.5)
    f.rect(cx + 2, 92, cx + 13, 98, (36, 30, 32), radius=2.5)
    # briefcase in the left hand (seen on the right)
    f.rect(cx + 16, 64, cx + 34, 78, (120, 74, 40), radius=1.5)
    f.detail([(cx + 22, 64), (cx + 22, 61), (cx + 28, 61), (cx + 28, 64)], (84, 50, 28), 1.2)
    f.rect(cx + 23.5, 69, cx + 26.5, 71, (214, 180, 90), flat=True)
    # arms
    f.limb([(cx - 14, 32), (cx - 18, 47), (cx - 17, 61)], 8, suit_dark)
    f.limb([(cx + 14, 32), (cx + 19, 47), (cx + 22, 60)], 8, suit_dark)
    f.ellipse(cx - 20.5, 59, cx - 13.5, 66, skin)
    f.ellipse(cx + 18.5, 58, cx + 25.5, 65, skin)
    # jacket, shirt, tie
    f.poly([(cx - 15, 29), (cx + 15, 29), (cx + 14, 66), (cx - 14, 66)], suit)
    f.poly([(cx - 6, 29), (cx + 6, 29), (cx, 45)], shirt, flat=True)
    f.poly([(cx - 1.6, 31), (cx + 1.6, 31), (cx + 2.4, 43), (cx, 46), (cx - 2.4, 43)], (196, 40, 46), flat=True)
    f.poly([(cx - 6, 29), (cx - 2, 46), (cx - 10, 36)], suit_dark, flat=True)
    f.poly([(cx + 6, 29), (cx + 2, 46), (cx + 10, 36)], suit_dark, flat=True)
    f.detail([(cx, 47), (cx, 65)], suit_dark, 0.6)
    f.dot(cx - 2, 53, 0.8, (200, 200, 210))
    f.dot(cx - 2, 59, 0.8, (200, 200, 210))
    f.rect(cx + 7, 37, cx + 11, 38.5, (240, 242, 246), flat=True)
    # neck and head
    f.rect(cx - 3.5, 22, cx + 3.5, 30, skin)
    _head(f, cx, 3, skin, hair, style="short")
    return f.render(key)


def shopper(key):
    f = Figure(90, 100)
    cx = 45
    skin, hair = SKIN[1], (112, 62, 36)
    coat, coat_dark = (206, 78, 70), (170, 58, 56)
    f.limb([(cx - 5, 70), (cx - 5.5, 91)], 6.5, (70, 54, 70))
    f.limb([(cx + 5, 70), (cx + 5.5, 91)], 6.5, (70, 54, 70))
    f.rect(cx - 10, 86, cx - 1.5, 98, (92, 58, 40), radius=2.5)
    f.rect(cx + 1.5, 86, cx + 10, 98, (92, 58, 40), radius=2.5)
    # the coat, flaring to the knee
    f.poly([(cx - 13, 28), (cx + 13, 28), (cx + 18, 74), (cx - 18, 74)], coat)
    f.detail([(cx, 36), (cx, 73)], coat_dark, 0.7)
    for by in (42, 52, 62):
        f.dot(cx - 2.5, by, 1.0, (240, 220, 170))
    f.rect(cx - 14, 52, cx + 14, 55, coat_dark, flat=True)
    # shopping bags in both hands
    f.rect(cx - 40, 56, cx - 20, 80, (40, 150, 146), radius=1.5)
    f.detail([(cx - 35, 56), (cx - 33, 50), (cx - 27, 50), (cx - 25, 56)], (24, 100, 96), 1.2)
    f.rect(cx - 37, 64, cx - 23, 70, (250, 246, 230), flat=True)
    f.poly([(cx - 30, 56), (cx - 24, 40), (cx - 21, 41), (cx - 26, 56)], (220, 172, 100))
    f.rect(cx + 19, 58, cx + 41, 82, (246, 196, 60), radius=1.5)
    f.detail([(cx + 24, 58), (cx + 26, 52), (cx + 34, 52), (cx + 36, 58)], (190, 140, 30), 1.2)
    f.ellipse(cx + 25, 64, cx + 35, 74, (236, 110, 60), flat=True)
    # arms down to the bag handles
    f.limb([(cx - 12, 31), (cx - 19, 44), (cx - 28, 50)], 7, coat_dark)
    f.limb([(cx + 12, 31), (cx + 19, 44), (cx + 28, 51)], 7, coat_dark)
    f.ellipse(cx - 33, 47, cx - 26, 54, skin)
    f.ellipse(cx + 26, 48, cx + 33, 55, skin)
    # scarf, neck, head with long hair
    f.rect(cx - 3, 21, cx + 3, 29, skin)
    f.rect(cx - 9, 26, cx + 9, 32, (250, 214, 90), radius=3)
    f.poly([(cx + 2, 30), (cx + 7, 30), (cx + 8, 42), (cx + 3, 42)], (250, 214, 90))
    _head(f, cx, 3, skin, hair, style="long")
    return f.render(key)


def child(key):
    f = Figure(90, 100)
    cx = 50
    skin, hair = SKIN[3], (200, 140, 60)
    coat = (250, 200, 40)
    # a red balloon on its string, held up high
    f.detail([(cx + 14, 58), (cx + 20, 40), (cx + 18, 24), (cx + 22, 17)], (90, 80, 80), 0.9)
    f.ellipse(cx + 11, 0.5, cx + 33, 21, (222, 44, 56))
    f.poly([(cx + 20, 20), (cx + 24, 20), (cx + 22, 23)], (200, 36, 48))
    f.ellipse(cx + 15, 4, cx + 20, 10, (250, 150, 150), flat=True)
    # legs, boots
    f.limb([(cx - 4.5, 78), (cx - 4.5, 91)], 6.5, skin)
    f.limb([(cx + 4.5, 78), (cx + 4.5, 91)], 6.5, skin)
    f.rect(cx - 10, 88, cx - 1, 98, (214, 48, 48), radius=2.5)
    f.rect(cx + 1, 88, cx + 10, 98, (214, 48, 48), radius=2.5)
    f.rect(cx - 10, 70, cx + 10, 81, (58, 96, 170), radius=2)
    # raincoat
    f.poly([(cx - 11, 50), (cx + 11, 50), (cx + 13, 76), (cx - 13, 76)], coat)
    f.detail([(cx, 54), (cx, 75)], (200, 150, 20), 0.7)
    f.dot(cx - 2.5, 60, 1.0, (70, 110, 180))
    f.dot(cx - 2.5, 68, 1.0, (70, 110, 180))
    f.limb([(cx - 10, 53), (cx - 14, 62), (cx - 14, 71)], 6, coat)
    f.limb([(cx + 10, 53), (cx + 14, 58)], 6, coat)
    f.ellipse(cx - 17, 69, cx - 11, 75, skin)
    f.ellipse(cx + 11, 55, cx + 17, 61, skin)
    # a big head in a hood
    f.ellipse(cx - 15, 21, cx + 15, 53, coat)
    _head(f, cx, 25, skin, hair, r=11, style="short")
    f.poly([(cx - 15, 36), (cx - 12, 24), (cx, 19), (cx + 12, 24), (cx + 15, 36), (cx + 10, 28),
            (cx, 25), (cx - 10, 28)], coat)
    return f.render(key)


def elder(key):
    f = Figure(90, 100)
    cx = 42
    skin, hair = SKIN[0], (206, 206, 212)
    cardigan, trousers = (92, 120, 84), (170, 150, 116)
    # the cane, planted ahead of the right foot
    f.line([(cx + 24, 97), (cx + 22, 58)], (110, 66, 36), 2.6, flat=False)
    f.detail([(cx + 22, 58), (cx + 20, 55), (cx + 16, 56)], (110, 66, 36), 2.6)
    f.limb([(cx - 5.5, 62), (cx - 6.5, 93)], 9, trousers)
    f.limb([(cx + 5.5, 62), (cx + 7, 93)], 9, trousers)
    f.rect(cx - 13, 92, cx - 2, 98, (84, 56, 40), radius=2.5)
    f.rect(cx + 2, 92, cx + 14, 98, (84, 56, 40), radius=2.5)
    # a slight stoop: shoulders and head come forward
    f.limb([(cx - 13, 35), (cx - 16, 50), (cx - 14, 63)], 7.5, cardigan)
    f.poly([(cx - 14, 32), (cx + 14, 34), (cx + 14, 68), (cx - 14, 67)], cardigan)
    f.poly([(cx - 5, 32), (cx + 5, 33), (cx + 1, 44)], (236, 232, 220), flat=True)
    f.detail([(cx + 1, 44), (cx + 1, 67)], (70, 92, 64), 0.7)
    for by in (49, 56, 63):
        f.dot(cx - 1.5, by, 0.9, (220, 200, 150))
    f.rect(cx - 12, 50, cx - 5, 55, (70, 92, 64), flat=True)
    f.limb([(cx + 13, 36), (cx + 18, 47), (cx + 20, 56)], 7.5, cardigan)
    f.ellipse(cx + 16, 53, cx + 23, 60, skin)
    f.ellipse(cx - 17.5, 61, cx - 10.5, 68, skin)
    f.rect(cx - 3.5, 24, cx + 3.5, 33, skin)
    _head(f, cx + 2, 7, skin, hair, style="grey")
    # flat cap, glasses, moustache
    f.poly([(cx - 8.5, 11), (cx - 4, 4), (cx + 7, 4), (cx + 12, 9), (cx + 15, 12), (cx - 8.5, 12.5)], (120, 96, 70))
    f.detail([(cx - 4.5, 17.6), (cx - 1.6, 17.6)], (60, 50, 50), 0.6)
    f.ellipse(cx - 6.5, 15.5, cx - 0.5, 21, (200, 220, 230), flat=True)
    f.ellipse(cx + 4.5, 15.5, cx + 10.5, 21, (200, 220, 230), flat=True)
    f.dot(cx - 3.5, 18.4, 0.9, (40, 34, 46))
    f.dot(cx + 7.5, 18.4, 0.9, (40, 34, 46))
    f.detail([(cx - 0.5, 18), (cx + 4.5, 18)], (60, 50, 50), 0.6)
    f.poly([(cx - 2, 23.5), (cx + 6, 23.5), (cx + 5, 25.5), (cx + 2, 24.5), (cx - 1, 25.5)], hair)
    return f.render(key)


def astronaut(key):
    f = Figure(90, 100)
    cx = 45
    suit, shade = (232, 234, 240), (196, 200, 212)
    # the life-support pack shows either side of the body
    f.rect(cx - 19, 26, cx + 19, 62, (170, 174, 186), radius=3)
    f.limb([(cx - 7, 62), (cx - 7.5, 89)], 11, suit)
    f.limb([(cx + 7, 62), (cx + 7.5, 89)], 11, suit)
    f.rect(cx - 15, 87, cx - 1, 98, (120, 124, 136), radius=2.5)
    f.rect(cx + 1, 87, cx + 15, 98, (120, 124, 136), radius=2.5)
    f.rect(cx - 13, 79, cx - 2, 82, shade, flat=True)
    f.rect(cx + 2, 79, cx + 13, 82, shade, flat=True)
    f.rect(cx - 16, 30, cx + 16, 66, suit, radius=5)
    # chest control box and mission patch
    f.rect(cx - 8, 38, cx + 8, 50, (150, 156, 170), radius=1.5)
    f.dot(cx - 4, 42, 1.3, (230, 60, 50))
    f.dot(cx, 42, 1.3, (60, 190, 90))
    f.dot(cx + 4, 42, 1.3, (60, 120, 220))
    f.rect(cx - 5, 45, cx + 5, 47.5, (60, 64, 80), flat=True)
    f.ellipse(cx + 8, 31, cx + 15, 38, (40, 70, 170))
    f.dot(cx + 11.5, 34.5, 1.3, (250, 250, 250))
    f.rect(cx - 15, 58, cx + 15, 62, shade, flat=True)
    # one arm waves
    f.limb([(cx - 15, 34), (cx - 20, 48), (cx - 19, 60)], 9, suit)
    f.ellipse(cx - 24, 58, cx - 14, 67, (210, 120, 50))
    f.limb([(cx + 15, 34), (cx + 24, 26), (cx + 28, 14)], 9, suit)
    f.ellipse(cx + 23, 6, cx + 33, 16, (210, 120, 50))
    # helmet, gold visor with a reflection
    f.ellipse(cx - 15, 1, cx + 15, 31, suit)
    f.ellipse(cx - 11, 7, cx + 11, 26, (218, 160, 60))
    f.poly([(cx - 8, 13), (cx - 3, 9), (cx - 1, 10), (cx - 6, 15)], (255, 236, 170), flat=True)
    f.dot(cx + 5, 20, 1.2, (255, 226, 160))
    f.rect(cx - 9, 29, cx + 9, 33, shade, radius=1.5)
    return f.render(key)


PEOPLE = [businessman, shopper, child, elder, astronaut]


def hito(i):
    """Hito0.bmp .. Hito4.bmp: 90 x 100, on magenta."""
    return Image.fromarray(PEOPLE[i](MAGENTA))


# --- the form's own figures -------------------------------------------------

def sprite_template():
    """The passenger template, 18 x 50: a walker seen from the side, on black,
    stored with a palette of its own colours."""
    f = Figure(18, 50, outline=(40, 34, 48), line=0.45)
    skin = SKIN[0]
    f.limb([(8, 31), (5.5, 40), (4, 46)], 4.2, (52, 60, 92))     # back leg
    f.limb([(9, 31), (12, 39), (13, 46)], 4.2, (64, 72, 110))    # front leg
    f.rect(2.2, 45, 7.2, 48.4, (60, 44, 40), radius=1)
    f.rect(11, 45, 16.4, 48.4, (60, 44, 40), radius=1)
    f.limb([(9, 16), (7, 23), (6, 28)], 3.4, (40, 110, 160))    # back arm
    f.rect(4.5, 14, 13, 33, (56, 140, 196), radius=2.5)
    f.limb([(9, 16), (12, 22), (14, 27)], 3.4, (56, 140, 196))  # front arm
    f.dot(14.2, 27.8, 1.6, skin)
    f.rect(7.5, 10, 10.5, 15, skin)
    f.ellipse(4, 1.5, 14.5, 12.5, skin)
    f.poly([(3.6, 8.5), (4, 3), (8, 1), (13, 1.6), (14.6, 4.5), (9, 5), (7, 8.5)], (70, 46, 34))
    f.dot(12.2, 6.5, 0.7, (40, 34, 46))
    f.detail([(11.8, 10), (13.4, 9.6)], (160, 80, 70), 0.5)
    rgb = f.render((0, 0, 0))
    return _palettised(rgb)


def _palettised(rgb):
    """An 8-bit palette picture: index 0 is the black ground, the figure gets
    the rest, none of them black."""
    img = Image.fromarray(rgb)
    solid = np.any(rgb != 0, axis=-1)
    colours = sorted({tuple(int(c) for c in p) for p in rgb[solid]})
    if len(colours) > 255:
        q = img.quantize(255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        pal = np.asarray(q.getpalette()[:765], dtype=np.uint8).reshape(-1, 3)
        colours = sorted({tuple(int(c) for c in pal[i]) for i in np.unique(np.asarray(q)[solid])})
    colours = [c if c != (0, 0, 0) else (8, 8, 8) for c in colours]
    table = np.asarray([(0, 0, 0)] + colours, dtype=np.int32)
    flat = rgb.reshape(-1, 3).astype(np.int32)
    d = ((flat[:, None, :] - table[None, 1:, :]) ** 2).sum(axis=-1)
    idx = (d.argmin(axis=1) + 1).astype(np.uint8)
    idx[~solid.reshape(-1)] = 0
    out = Image.frombytes("P", img.size, idx.tobytes())
    pal = [int(v) for c in table for v in c]
    out.putpalette(pal + [0] * (768 - len(pal)))
    return out


def rooftop_design():
    """The design rooftop figure, 39 x 50 on white: a cheerful site worker in
    a hard hat, waving."""
    f = Figure(39, 50, line=0.45)
    skin = SKIN[1]
    f.limb([(16, 34), (15.5, 46)], 5.5, (48, 84, 150))
    f.limb([(23, 34), (23.5, 46)], 5.5, (48, 84, 150))
    f.rect(11, 45, 19, 49, (90, 56, 36), radius=1.5)
    f.rect(20, 45, 28, 49, (90, 56, 36), radius=1.5)
    f.limb([(13, 22), (9, 29), (8, 35)], 4.2, (56, 96, 164))
    f.dot(8, 35.5, 2.1, skin)
    f.limb([(26, 22), (31, 17), (33, 10)], 4.2, (56, 96, 164))
    f.dot(33.2, 8.6, 2.3, skin)
    f.rect(12, 20, 27, 37, (56, 96, 164), radius=2.5)
    f.poly([(12.5, 20), (26.5, 20), (25.5, 33), (13.5, 33)], (250, 130, 30))
    f.rect(12.5, 27, 26.5, 29, (236, 236, 200), flat=True)
    f.rect(17.5, 17, 21.5, 21, skin)
    f.ellipse(13, 5.5, 26, 19, skin)
    f.dot(17.2, 12.2, 0.8, (40, 34, 46))
    f.dot(21.8, 12.2, 0.8, (40, 34, 46))
    f.detail([(17.4, 15.4), (19.5, 16.6), (21.6, 15.4)], (150, 70, 60), 0.6)
    f.ellipse(12.5, 2.5, 26.5, 13, (250, 206, 40))
    f.rect(10.5, 9.5, 28.5, 11.5, (236, 186, 30), radius=1)
    f.rect(18.5, 2.2, 20.5, 9.5, (236, 186, 30), flat=True)
    return Image.fromarray(f.render((255, 255, 255)))
