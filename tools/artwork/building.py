"""The pictures stored in the scene form: the building's cross-section, the
elevator car and the signboard on the roof."""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from canvas import F, blur, rng

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The cross-section's layout, in its own 620 x 515 pixels. The scene places the
# car, the call buttons and the passengers by these numbers, so they are fixed.
HAIKEI_SIZE = (620, 515)
TOP_BAND = (0, 10)                  # black band along the top (inclusive rows)
ROOF_ROWS = (11, 13)                # under the band, above the shaft: black as well
SHAFT = (23, 115, 14, 481)          # x0, x1, y0, y1 (inclusive), dark grey
SHAFT_GREY = (51, 51, 51)
EDGES = ((18, 22), (116, 122))      # black lines either side of the shaft
LABELS_X = (0, 17)                  # the column of floor names
ROOMS_X = (123, 616)
RIGHT_WALL = (617, 619)             # black outer wall
SLABS = ((79, 87), (160, 167), (240, 247), (319, 327), (398, 407))
GROUND_Y = 482                      # black ground from here to the bottom
BROWN = (122, 74, 42)
LABEL_RED = (236, 28, 24)
BEIGE_TOP = (240, 226, 190)
BEIGE_BOTTOM = (226, 206, 166)


def storeys():
    """(name, top row, bottom row) of the six storeys, basement first."""
    slabs = sorted(SLABS, reverse=True)
    bounds = [GROUND_Y - 1] + [a - 1 for a, _ in slabs]
    tops = [b + 1 for _, b in slabs] + [ROOF_ROWS[1] + 1]
    names = ["B", "1", "2", "3", "4", "5"]
    return [(n, t, b) for n, t, b in zip(names, tops, bounds)]


def floor_line(f):
    """Where the passengers of floor f stand."""
    return 485 - 80 * f


class Hi:
    """Draws a region four times over in design coordinates, then averages it
    down: smooth details without giving up exact pixel edges elsewhere."""

    SS = 4

    def __init__(self, w, h, ox=0, oy=0):
        self.ox, self.oy = ox, oy
        self.im = Image.new("RGB", (w * self.SS, h * self.SS))
        self.d = ImageDraw.Draw(self.im)

    def _p(self, x, y):
        return ((x - self.ox) * self.SS, (y - self.oy) * self.SS)

    def rect(self, x0, y0, x1, y1, fill, outline=None, width=1.0):
        a, b = self._p(x0, y0), self._p(x1, y1)
        self.d.rectangle([a, (b[0] - 1, b[1] - 1)], fill=fill, outline=outline,
                         width=int(width * self.SS) if outline else 0)

    def ellipse(self, x0, y0, x1, y1, fill, outline=None, width=1.0):
        a, b = self._p(x0, y0), self._p(x1, y1)
        self.d.ellipse([a, (b[0] - 1, b[1] - 1)], fill=fill, outline=outline,
                       width=int(width * self.SS) if outline else 0)

    def poly(self, pts, fill):
        self.d.polygon([self._p(x, y) for x, y in pts], fill=fill)

    def line(self, pts, fill, width=1.0):
        self.d.line([self._p(x, y) for x, y in pts], fill=fill, width=max(1, int(width * self.SS)))

    def text(self, x, y, s, size, fill, anchor="mm"):
        font = ImageFont.truetype(FONT_BOLD, int(size * self.SS))
        self.d.text(self._p(x, y), s, font=font, fill=fill, anchor=anchor)

    def paste(self, arr, x, y):
        """Places a float image (design pixels, upscaled here)."""
        im = Image.fromarray(np.clip(np.rint(arr), 0, 255).astype(np.uint8))
        im = im.resize((im.width * self.SS, im.height * self.SS), Image.BILINEAR)
        self.im.paste(im, self._p(x, y))

    def result(self):
        return self.im.reduce(self.SS)


# --- rooms -----------------------------------------------------------------

def _wall(w, top, bottom, r):
    """Beige wall, a touch lighter under the ceiling lamps, with a faint texture."""
    h = bottom - top + 1
    t = np.linspace(0, 1, h, dtype=F)[:, None, None]
    col = np.asarray(BEIGE_TOP, dtype=F) * (1 - t) + np.asarray(BEIGE_BOTTOM, dtype=F) * t
    col = np.broadcast_to(col, (h, w, 3)).copy()
    col += r.normal(0, 0.8, (h, w, 1)).astype(F)
    return col


def _lamp_glow(arr, xs, depth=26.0, strength=14.0):
    """Light pools under the ceiling lamps."""
    h, w = arr.shape[:2]
    y = np.arange(h, dtype=F)[:, None]
    x = np.arange(w, dtype=F)[None, :]
    g = np.zeros((h, w), dtype=F)
    for cx in xs:
        g += np.exp(-((x - cx) / F(34)) ** 2 - (y / F(depth)) ** 2)
    arr += g[..., None] * np.asarray((1.0, 0.85, 0.55), dtype=F) * F(strength)
    return arr


def _skirting(hi, top, bottom):
    hi.rect(ROOMS_X[0], bottom - 2, ROOMS_X[1] + 1, bottom + 1, (156, 116, 78))
    hi.rect(ROOMS_X[0], top, ROOMS_X[1] + 1, top + 2, (214, 196, 160))


def _door(hi, x, bottom, tall=52):
    hi.rect(x - 2, bottom - tall - 2, x + 24, bottom - 2, (150, 120, 86))
    hi.rect(x, bottom - tall, x + 22, bottom - 2, (178, 138, 96))
    hi.rect(x + 3, bottom - tall + 4, x + 19, bottom - tall + 22, (190, 152, 110))
    hi.rect(x + 3, bottom - tall + 26, x + 19, bottom - 6, (190, 152, 110))
    hi.ellipse(x + 17, bottom - 29, x + 20, bottom - 26, (110, 96, 70))


def _plant(hi, x, bottom, size=1.0):
    hi.poly([(x - 6 * size, bottom - 12 * size), (x + 6 * size, bottom - 12 * size),
             (x + 4 * size, bottom - 2), (x - 4 * size, bottom - 2)], (170, 96, 62))
    for dx, dy, rr in ((-5, -20, 6), (4, -22, 6), (0, -28, 6), (-7, -28, 4), (7, -30, 4), (0, -35, 4)):
        hi.ellipse(x + dx * size - rr * size, bottom + dy * size - rr * size * 0.8,
                   x + dx * size + rr * size, bottom + dy * size + rr * size * 0.8, (92, 138, 84))


def _frame(hi, x0, y0, x1, y1, inner):
    hi.rect(x0, y0, x1, y1, (120, 92, 62))
    hi.rect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5, inner)


def _ceiling_lamps(hi, top, xs):
    for cx in xs:
        hi.rect(cx - 8, top, cx + 8, top + 2, (205, 190, 160))
        hi.rect(cx - 6, top + 2, cx + 6, top + 3, (255, 246, 214))


def _storey_5(hi, top, bottom):
    """A lounge under the roof: pendant lamps, a long picture window, a plant."""
    for cx in (250, 350, 450):
        hi.line([(cx, top), (cx, top + 10)], (90, 80, 70), 0.8)
        hi.poly([(cx - 7, top + 16), (cx - 3, top + 10), (cx + 3, top + 10), (cx + 7, top + 16)], (58, 96, 100))
        hi.rect(cx - 4, top + 16, cx + 4, top + 17, (255, 236, 170))
    # the window frames a night view of other towers
    x0, x1, y0, y1 = 490, 590, top + 12, bottom - 20
    hi.rect(x0 - 2, y0 - 2, x1 + 2, y1 + 2, (120, 100, 80))
    hi.paste(_window_view(x1 - x0, y1 - y0), x0, y0)
    for mx in (x0 + 33, x0 + 66):
        hi.rect(mx, y0, mx + 1.5, y1, (120, 100, 80))
    _plant(hi, 604, bottom, 1.0)
    _skirting(hi, top, bottom)


def _window_view(w, h):
    r = rng(41)
    y = np.linspace(0, 1, h, dtype=F)[:, None, None]
    sky = np.asarray((30, 40, 86), dtype=F) * (1 - y) + np.asarray((96, 80, 120), dtype=F) * y
    img = np.broadcast_to(sky, (h, w, 3)).copy()
    x = 0
    while x < w:
        bw = int(r.integers(6, 14))
        bh = int(r.integers(h // 3, h - 4))
        img[h - bh:, x:x + bw] = (22, 24, 44)
        for wy in range(h - bh + 2, h - 1, 3):
            for wx in range(x + 1, min(x + bw - 1, w), 3):
                if r.uniform() < 0.45:
                    img[wy, wx] = (255, 214, 140)
        x += bw + int(r.integers(0, 3))
    return img


def _storey_4(hi, top, bottom):
    """An office: a wall clock, a whiteboard, framed prints."""
    _ceiling_lamps(hi, top, (230, 380, 530))
    cx, cy = 300, top + 20
    hi.ellipse(cx - 9, cy - 9, cx + 9, cy + 9, (88, 80, 72))
    hi.ellipse(cx - 7.5, cy - 7.5, cx + 7.5, cy + 7.5, (250, 246, 236))
    hi.line([(cx, cy), (cx, cy - 6)], (40, 36, 34), 1.0)
    hi.line([(cx, cy), (cx + 4, cy + 1.5)], (40, 36, 34), 1.0)
    hi.rect(390, top + 10, 470, top + 38, (150, 150, 156))
    hi.rect(392, top + 12, 468, top + 36, (246, 248, 250))
    hi.line([(398, top + 18), (430, top + 18)], (70, 110, 170), 0.8)
    hi.line([(398, top + 23), (446, top + 23)], (70, 110, 170), 0.8)
    hi.line([(398, top + 28), (420, top + 28)], (190, 80, 70), 0.8)
    hi.poly([(440, top + 33), (448, top + 27), (455, top + 30), (462, top + 22), (462, top + 33)], (120, 170, 120))
    _frame(hi, 200, top + 12, 230, top + 34, (120, 160, 190))
    hi.poly([(203, top + 31), (213, top + 20), (220, top + 26), (227, top + 18), (227, top + 31)], (90, 120, 90))
    _door(hi, 548, bottom)
    _plant(hi, 602, bottom, 1.1)
    _skirting(hi, top, bottom)


def _storey_3(hi, top, bottom):
    """A library corner: two bookcases, a reading lamp."""
    _ceiling_lamps(hi, top, (230, 380, 530))
    r = rng(33)
    palette = [(150, 70, 60), (70, 96, 140), (90, 130, 90), (190, 150, 80), (120, 90, 130), (170, 120, 90)]
    for x0 in (330, 470):
        x1 = x0 + 56
        hi.rect(x0, top + 10, x1, bottom - 1, (128, 92, 60))
        for sy in range(3):
            y0 = top + 13 + sy * 19
            y1 = y0 + 16
            hi.rect(x0 + 3, y0, x1 - 3, y1, (96, 66, 42))
            x = x0 + 4
            while x < x1 - 6:
                bw = r.uniform(2.5, 4.5)
                bh = r.uniform(10, 15)
                hi.rect(x, y1 - bh, x + bw, y1, palette[r.integers(len(palette))])
                x += bw + 0.4
    hi.line([(240, bottom - 2), (240, top + 26)], (70, 64, 60), 1.2)
    hi.poly([(232, top + 26), (236, top + 16), (244, top + 16), (248, top + 26)], (196, 150, 80))
    _frame(hi, 190, top + 14, 214, top + 40, (200, 180, 140))
    _skirting(hi, top, bottom)


def _storey_2(hi, top, bottom):
    """A café: a chalk menu board, shelves of cups, a counter at the far end."""
    _ceiling_lamps(hi, top, (230, 380, 530))
    hi.rect(214, top + 10, 272, top + 40, (120, 92, 62))
    hi.rect(216, top + 12, 270, top + 38, (50, 70, 60))
    for i, w in enumerate((40, 30, 36, 24)):
        hi.line([(221, top + 18 + i * 5.5), (221 + w, top + 18 + i * 5.5)], (220, 224, 210), 0.7)
    for sx in (360, 430):
        hi.rect(sx, top + 26, sx + 50, top + 28, (130, 96, 64))
        for k in range(5):
            cx = sx + 5 + k * 10
            hi.rect(cx, top + 19, cx + 6, top + 26, (246, 240, 228) if k % 2 else (190, 90, 70))
    hi.rect(540, bottom - 24, 614, bottom - 1, (130, 90, 60))
    hi.rect(538, bottom - 27, 616, bottom - 23, (90, 62, 42))
    hi.rect(588, bottom - 44, 606, bottom - 27, (150, 152, 160))
    hi.rect(591, bottom - 40, 603, bottom - 34, (60, 60, 70))
    hi.ellipse(560, top + 6, 576, top + 14, (255, 226, 160))
    _skirting(hi, top, bottom)


def _storey_1(hi, top, bottom):
    """The lobby: the house emblem, a directory board, the glass entrance."""
    _ceiling_lamps(hi, top, (230, 380, 500))
    cx, cy = 300, top + 24
    hi.ellipse(cx - 14, cy - 14, cx + 14, cy + 14, (60, 120, 80))
    hi.ellipse(cx - 11, cy - 11, cx + 11, cy + 11, (250, 236, 200))
    hi.text(cx, cy + 0.5, "Z", 16, (60, 120, 80))
    hi.rect(390, top + 10, 440, top + 44, (90, 70, 54))
    for i in range(6):
        hi.rect(394, top + 14 + i * 5, 436, top + 17 + i * 5, (230, 214, 170))
    _plant(hi, 520, bottom, 1.2)
    # glass entrance doors, the street lights showing through
    x0, x1 = 562, 614
    hi.rect(x0, top + 8, x1, bottom - 1, (96, 100, 110))
    hi.rect(x0 + 3, top + 11, x0 + 24, bottom - 1, (160, 190, 210))
    hi.rect(x0 + 28, top + 11, x1 - 3, bottom - 1, (160, 190, 210))
    hi.line([(x0 + 6, bottom - 8), (x0 + 14, top + 16)], (206, 226, 238), 1.5)
    hi.line([(x0 + 31, bottom - 8), (x0 + 39, top + 16)], (206, 226, 238), 1.5)
    _skirting(hi, top, bottom)


def _storey_b(hi, top, bottom):
    """The basement: pipes under the ceiling, a machine room, crates."""
    hi.rect(ROOMS_X[0], top + 4, ROOMS_X[1] + 1, top + 8, (150, 146, 136))
    hi.rect(ROOMS_X[0], top + 10, ROOMS_X[1] + 1, top + 13, (176, 110, 80))
    for fx in range(150, 616, 60):
        hi.rect(fx, top + 3, fx + 3, top + 9, (120, 116, 108))
        hi.rect(fx + 20, top + 9, fx + 23, top + 14, (140, 90, 64))
    hi.rect(230, top + 22, 266, top + 38, (60, 90, 150))
    hi.text(248, top + 30.5, "P", 12, (240, 240, 240))
    hi.rect(470, bottom - 50, 520, bottom - 1, (130, 134, 128))
    hi.rect(474, bottom - 46, 516, bottom - 28, (150, 154, 148))
    hi.ellipse(486, bottom - 44, 498, bottom - 32, (200, 200, 190))
    hi.line([(492, bottom - 38), (496, bottom - 42)], (180, 50, 40), 1.0)
    for k, (x0, w, h) in enumerate(((560, 26, 20), (588, 26, 20), (572, 26, 18))):
        y1 = bottom - 1 if k < 2 else bottom - 21
        hi.rect(x0, y1 - h, x0 + w, y1, (176, 136, 84))
        hi.line([(x0 + 2, y1 - h + 2), (x0 + w - 2, y1 - 2)], (150, 112, 68), 0.8)
        hi.line([(x0 + w - 2, y1 - h + 2), (x0 + 2, y1 - 2)], (150, 112, 68), 0.8)
    _skirting(hi, top, bottom)


STOREY_ART = {"B": _storey_b, "1": _storey_1, "2": _storey_2, "3": _storey_3, "4": _storey_4, "5": _storey_5}


def haikei():
    """The cut-away building, 620 x 515."""
    w, h = HAIKEI_SIZE
    r = rng(620515)
    x0, x1 = ROOMS_X
    rw = x1 - x0 + 1
    rooms_top, rooms_bottom = ROOF_ROWS[1] + 1, GROUND_Y - 1
    walls = np.zeros((rooms_bottom - rooms_top + 1, rw, 3), dtype=F)
    for name, top, bottom in storeys():
        wall = _wall(rw, top, bottom, r)
        lamps = [] if name in ("B", "5") else [230 - x0, 380 - x0, 530 - x0]
        walls[top - rooms_top:bottom - rooms_top + 1] = _lamp_glow(wall, lamps)
    hi = Hi(rw, rooms_bottom - rooms_top + 1, x0, rooms_top)
    hi.paste(walls, x0, rooms_top)
    for name, top, bottom in storeys():
        STOREY_ART[name](hi, top, bottom)
    rooms = hi.result()

    img = Image.new("RGB", (w, h), (0, 0, 0))
    img.paste(rooms, (x0, rooms_top))
    d = ImageDraw.Draw(img)
    # everything the scene measures by is drawn last, at exact pixels
    for a, b in SLABS:
        d.rectangle([x0, a, x1, b], fill=(0, 0, 0))
    d.rectangle([SHAFT[0], SHAFT[2], SHAFT[1], SHAFT[3]], fill=SHAFT_GREY)
    for a, b in EDGES:
        d.rectangle([a, 0, b, h - 1], fill=(0, 0, 0))
    d.rectangle([RIGHT_WALL[0], 0, RIGHT_WALL[1], h - 1], fill=(0, 0, 0))
    d.rectangle([0, TOP_BAND[0], w - 1, ROOF_ROWS[1]], fill=(0, 0, 0))
    d.rectangle([0, GROUND_Y, w - 1, h - 1], fill=(0, 0, 0))
    font = ImageFont.truetype(FONT_BOLD, 18)
    for name, top, bottom in storeys():
        d.rectangle([LABELS_X[0], top, LABELS_X[1], bottom], fill=BROWN)
        # a lighter edge gives the strip the look of a plate
        d.line([(LABELS_X[0], top), (LABELS_X[1], top)], fill=(150, 98, 60))
        d.text(((LABELS_X[0] + LABELS_X[1] + 1) / 2, (top + bottom + 1) / 2), name,
               font=font, fill=LABEL_RED, anchor="mm")
    return img


# --- the car ----------------------------------------------------------------

ELV_SIZE = (95, 70)
ELV_FRAME = 4
LIME = (0, 255, 0)


def elv():
    """The car: a flat lime-green box inside a black frame, a seam where the
    doors meet."""
    w, h = ELV_SIZE
    img = Image.new("RGB", (w, h), (0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([ELV_FRAME, ELV_FRAME, w - 1 - ELV_FRAME, h - 1 - ELV_FRAME], fill=LIME)
    mid = w // 2
    d.line([(mid, ELV_FRAME), (mid, h - 1 - ELV_FRAME)], fill=(0, 190, 0))
    return img


# --- the signboard ------------------------------------------------------------

KANBAN_SIZE = (450, 103)


def kanban():
    """The name on the roof as a lit sign: glowing letters on a dark panel in
    a steel frame studded with bulbs."""
    w, h = KANBAN_SIZE
    ss = 4
    y = np.linspace(0, 1, h, dtype=F)[:, None, None]
    panel = np.asarray((24, 20, 58), dtype=F) * (1 - y) + np.asarray((8, 8, 22), dtype=F) * y
    img = np.broadcast_to(panel, (h, w, 3)).copy()
    r = rng(450103)
    img += r.normal(0, 1.0, (h, w, 1)).astype(F)

    # the letters: rendered large, then their glow and their body
    font = ImageFont.truetype(FONT_BOLD, 66 * ss)
    mask = Image.new("L", (w * ss, h * ss), 0)
    md = ImageDraw.Draw(mask)
    md.text((w * ss * 0.55, h * ss * 0.52), "Zelvato", font=font, fill=255, anchor="mm")
    m = np.asarray(mask.reduce(ss), dtype=F) / F(255)
    glow = blur(m[..., None] * np.ones(3, dtype=F), 6) * np.asarray((255, 120, 30), dtype=F)
    glow += blur(m[..., None] * np.ones(3, dtype=F), 2) * np.asarray((255, 190, 80), dtype=F)
    img += glow * F(1.1)
    grad = np.asarray((255, 250, 220), dtype=F) * (1 - y) + np.asarray((255, 196, 70), dtype=F) * y
    img = img * (1 - m[..., None]) + np.broadcast_to(grad, (h, w, 3)) * m[..., None]
    # an elevator emblem left of the name: a car between up and down arrows
    emb = Image.new("L", (w * ss, h * ss), 0)
    ed = ImageDraw.Draw(emb)
    cx, cy = 46 * ss, h * ss // 2
    ed.polygon([(cx - 12 * ss, cy - 14 * ss), (cx + 12 * ss, cy - 14 * ss), (cx, cy - 30 * ss)], fill=255)
    ed.polygon([(cx - 12 * ss, cy + 14 * ss), (cx + 12 * ss, cy + 14 * ss), (cx, cy + 30 * ss)], fill=255)
    ed.rectangle([cx - 10 * ss, cy - 9 * ss, cx + 10 * ss, cy + 9 * ss], fill=255)
    ed.rectangle([cx - 7 * ss, cy - 6 * ss, cx + 7 * ss, cy + 6 * ss], fill=0)
    ed.rectangle([cx - ss // 2, cy - 6 * ss, cx + ss // 2, cy + 6 * ss], fill=255)
    e = np.asarray(emb.reduce(ss), dtype=F) / F(255)
    img += blur(e[..., None] * np.ones(3, dtype=F), 3) * np.asarray((40, 200, 120), dtype=F) * F(0.9)
    img = img * (1 - e[..., None]) + np.asarray((170, 255, 190), dtype=F) * e[..., None]

    # the steel frame with its row of bulbs
    fr = 6
    frame = np.zeros((h, w), dtype=bool)
    frame[:fr], frame[-fr:], frame[:, :fr], frame[:, -fr:] = True, True, True, True
    yy = np.arange(h)[:, None] * np.ones((1, w))
    shade = (F(170) - F(60) * (yy / h)).astype(F)
    steel = np.stack([shade * 0.92, shade * 0.95, shade], axis=-1)
    img[frame] = steel[frame]
    img[fr - 1, fr - 1:w - fr + 1] *= F(0.4)
    img[h - fr, fr - 1:w - fr + 1] *= F(1.3)
    bulbs = np.zeros((h, w, 3), dtype=F)
    xs = list(np.arange(14, w - 10, 16.0))
    pts = [(x, 3.0) for x in xs] + [(x, h - 3.5) for x in xs]
    ys = list(np.arange(14, h - 10, 16.0))
    pts += [(3.0, y0) for y0 in ys] + [(w - 3.5, y0) for y0 in ys]
    gy, gx = np.mgrid[0:h, 0:w].astype(F)
    for px, py in pts:
        d2 = (gx - px) ** 2 + (gy - py) ** 2
        bulbs += np.exp(-d2 / F(2.2))[..., None] * np.asarray((255, 236, 170), dtype=F)
        bulbs += np.exp(-d2 / F(14.0))[..., None] * np.asarray((120, 80, 20), dtype=F)
    img += bulbs
    img = np.clip(np.rint(img), 0, 255).astype(np.uint8)
    return Image.fromarray(img)
