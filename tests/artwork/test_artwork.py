#!/usr/bin/python3
"""Checks every picture the programs ship or embed, and that the generator in
tools/artwork reproduces the committed files byte for byte.

    /usr/bin/python3 tests/artwork/test_artwork.py
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
from collections import deque

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = "data/ZelvatoData/"
FORMS = "screensaver/forms/"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def rgb(path):
    with Image.open(os.path.join(ROOT, path)) as im:
        return np.asarray(im.convert("RGB"), dtype=np.int32)


def read(path):
    with open(path, "rb") as f:
        return f.read()


# --- file formats -------------------------------------------------------------

def jpeg_frame(data):
    """(SOF marker, has JFIF APP0) of a JPEG file, read from its markers."""
    assert data[:2] == b"\xff\xd8", "no SOI"
    pos, jfif = 2, False
    while pos + 4 <= len(data):
        assert data[pos] == 0xFF, "marker expected at %d" % pos
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if marker == 0xE0 and data[pos + 4:pos + 9] == b"JFIF\0":
            jfif = True
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return marker, jfif
        pos += 2 + length
    raise AssertionError("no frame header")


def bmp_header(data):
    """The fields of a BITMAPFILEHEADER + BITMAPINFOHEADER."""
    magic, size, _, _, offset = struct.unpack("<2sIHHI", data[:14])
    (hsize, width, height, planes, bits, compression, image_size,
     _, _, used, _) = struct.unpack("<IiiHHIIiiII", data[14:54])
    return dict(magic=magic, size=size, offset=offset, hsize=hsize, width=width, height=height,
                planes=planes, bits=bits, compression=compression, image_size=image_size, used=used)


# --- checks per kind of picture ---------------------------------------------

def enclosed_key_regions(pix, key):
    """Sizes of the key-coloured regions that do not touch the picture's edge.
    A gap between an arm and the body is one; a speck of one or two pixels
    inside the figure is the figure using the key colour, a hole on screen."""
    is_key = np.all(pix == key, axis=-1)
    h, w = is_key.shape
    seen = np.zeros_like(is_key)
    sizes = []
    for sy, sx in zip(*np.nonzero(is_key)):
        if seen[sy, sx]:
            continue
        seen[sy, sx] = True
        todo, count, edge = deque([(sy, sx)]), 0, False
        while todo:
            y, x = todo.popleft()
            count += 1
            edge |= y in (0, h - 1) or x in (0, w - 1)
            for ny, nx in ((y + 1, x), (y - 1, x), (y, x + 1), (y, x - 1)):
                if 0 <= ny < h and 0 <= nx < w and is_key[ny, nx] and not seen[ny, nx]:
                    seen[ny, nx] = True
                    todo.append((ny, nx))
        if not edge:
            sizes.append(count)
    return sizes


def check_figure(t, path, pix, key, min_distance, proportion=False):
    h, w = pix.shape[:2]
    t.assertEqual(tuple(pix[h - 1, 0]), key, "bottom-left pixel is the background colour")
    figure = ~np.all(pix == key, axis=-1)
    t.assertGreater(figure.mean(), 0.12, "a figure is drawn")
    t.assertLess(figure.mean(), 0.7, "the background surrounds the figure")
    t.assertTrue(all(n >= 3 for n in enclosed_key_regions(pix, key)), "the figure never uses the background colour")
    # no antialiased fringe: every figure pixel stays well away from the key
    dist = np.sqrt(((pix[figure] - np.asarray(key)) ** 2).sum(axis=-1))
    t.assertGreaterEqual(dist.min(), min_distance, "no pixel of the figure is near the key colour")
    if proportion:
        t.assertEqual(w * 50, h * 45, "figure in the proportion 45:50")


def check_person(t, path, pix):
    check_figure(t, path, pix, (255, 0, 255), 90, proportion=True)


def check_sprite_template(t, path, pix):
    with Image.open(os.path.join(ROOT, path)) as im:
        t.assertEqual(im.mode, "P")
    check_figure(t, path, pix, (0, 0, 0), 20)


def check_rooftop_design(t, path, pix):
    check_figure(t, path, pix, (255, 255, 255), 30)


def dark(a, limit=40):
    return np.all(a <= limit, axis=-1)


def beige(a):
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    return (r >= 180) & (g >= 160) & (b >= 120) & (r >= g) & (g >= b) & (r - b >= 20) & (r - b <= 110)


STOREYS = [("B", 408, 481), ("1", 328, 397), ("2", 248, 318), ("3", 168, 239), ("4", 88, 159), ("5", 14, 78)]
SLABS = [(79, 87), (160, 167), (240, 247), (319, 327), (398, 407)]


def _glyph(name, h):
    im = Image.new("L", (18, h), 0)
    ImageDraw.Draw(im).text((9, h / 2), name, font=ImageFont.truetype(FONT, 18), fill=255, anchor="mm")
    return np.asarray(im, dtype=np.float64)


def check_cross_section(t, path, pix):
    grey = np.abs(pix[16:480, 25:114] - 51)
    t.assertLessEqual(grey.max(), 8, "the shaft is plain RGB 51,51,51 from x 23 to 115, y 14 to 482")
    t.assertTrue(dark(pix[:, 19:22]).all() and dark(pix[:, 118:121]).all(), "black edge lines at 18..22, 116..122")
    t.assertTrue(dark(pix[0:10]).all(), "black band at the top")
    t.assertTrue(dark(pix[484:]).all(), "black ground from y 482")
    for a, b in SLABS:
        t.assertTrue(dark(pix[a + 1:b, 125:615]).all(), "black slab at y %d..%d" % (a, b))
    for f in range(6):
        line = 485 - 80 * f
        t.assertTrue(dark(pix[line - 1, 125:615]).all(), "floor line %d lies on a slab" % line)
        t.assertGreater(beige(pix[line - 12, 125:615]).mean(), 0.5, "the room above floor line %d" % line)
    for name, top, bottom in STOREYS:
        for y in (top + 1, (top + bottom) // 2, bottom - 6):
            t.assertGreater(beige(pix[y, 125:615]).mean(), 0.5, "beige room, storey %s, row %d" % (name, y))
        col = pix[top + 2:bottom - 1, 1:17]
        red = (col[..., 0] > 170) & (col[..., 1] < 100) & (col[..., 2] < 100)
        brown = (np.abs(col - np.asarray((122, 74, 42))) < 30).all(axis=-1)
        t.assertGreater(brown.mean(), 0.6, "brown strip, storey %s" % name)
        t.assertGreater(red.sum(), 15, "a red floor name, storey %s" % name)
        # the name is the right one: it matches its own glyph best
        strip = pix[top:bottom + 1, 0:18].astype(np.float64)
        redness = np.clip(strip[..., 0] - (strip[..., 1] + strip[..., 2]) / 2 - 60, 0, None)
        scores = {}
        for cand in "B12345":
            g = _glyph(cand, bottom - top + 1)
            scores[cand] = (redness * g).sum() / (np.linalg.norm(redness) * np.linalg.norm(g) + 1e-9)
        t.assertEqual(max(scores, key=scores.get), name, "floor name of storey %s" % name)


def check_car(t, path, pix):
    h, w = pix.shape[:2]
    ring = np.ones((h, w), dtype=bool)
    ring[3:h - 3, 3:w - 3] = False
    t.assertTrue(dark(pix[ring]).all(), "black frame")
    inner = pix[6:h - 6, 6:w - 6]
    t.assertTrue(((inner[..., 1] >= 150) & (inner[..., 0] <= 60) & (inner[..., 2] <= 60)).all(), "lime-green box")


def check_sign(t, path, pix):
    lum = pix.mean(axis=-1)
    t.assertGreater((lum > 200).mean(), 0.05, "lit letters")
    t.assertGreater((lum < 60).mean(), 0.3, "on a dark panel")


def check_backdrop(t, path, pix):
    # gradients, not flat fills: many distinct colours, and hardly a 16 x 16
    # block anywhere that is one single colour (a blown-out sun may be)
    colours = np.unique(pix.reshape(-1, 3) @ np.array([65536, 256, 1]))
    t.assertGreater(len(colours), 10000, "a rich picture, not flat fills")
    h, w = pix.shape[0] // 16 * 16, pix.shape[1] // 16 * 16
    blocks = pix[:h, :w].reshape(h // 16, 16, w // 16, 16, 3)
    flat = (blocks.max(axis=(1, 3)) == blocks.min(axis=(1, 3))).all(axis=-1)
    t.assertLess(flat.mean(), 0.01, "no flat areas")


def check_icon(t, path, pix):
    data = read(os.path.join(ROOT, path))
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    t.assertEqual((reserved, kind), (0, 1))
    sizes = []
    for i in range(count):
        w, h, _, _, planes, bits, size, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        w, h = w or 256, h or 256
        sizes.append(w)
        blob = data[offset:offset + size]
        if w == 256:
            t.assertEqual(blob[:8], b"\x89PNG\r\n\x1a\n")
        else:
            hdr = struct.unpack("<IiiHH", blob[:16])
            t.assertEqual(hdr, (40, w, 2 * h, 1, 32))
    t.assertEqual(sorted(sizes), [16, 32, 48, 256])
    with Image.open(os.path.join(ROOT, path)) as ico:
        for s in (16, 32, 48, 256):
            im = ico.ico.getimage((s, s)).convert("RGBA")
            t.assertEqual(im.size, (s, s))
            t.assertEqual(im.getpixel((s // 2, s // 2))[3], 255, "opaque centre at %d px" % s)
            t.assertEqual(im.getpixel((0, 0))[3], 0, "transparent corner at %d px" % s)


# path, format, exact size (None: at least 1920 x 1080), progressive, BMP bits, check
PICTURES = [
    (DATA + "tenbo0.jpg", "JPEG", None, False, None, check_backdrop),
    (DATA + "tenbo1.jpg", "JPEG", None, False, None, check_backdrop),
    (DATA + "tenbo2.jpg", "JPEG", None, True, None, check_backdrop),
    (DATA + "tenbo3.jpg", "JPEG", None, False, None, check_backdrop),
    (DATA + "tenbo4.jpg", "JPEG", None, False, None, check_backdrop),
    (DATA + "tenbo5.jpg", "JPEG", None, True, None, check_backdrop),
    (DATA + "Hito0.bmp", "BMP", (90, 100), None, 24, check_person),
    (DATA + "Hito1.bmp", "BMP", (90, 100), None, 24, check_person),
    (DATA + "Hito2.bmp", "BMP", (90, 100), None, 24, check_person),
    (DATA + "Hito3.bmp", "BMP", (90, 100), None, 24, check_person),
    (DATA + "Hito4.bmp", "BMP", (90, 100), None, 24, check_person),
    (FORMS + "ImgHaikei.jpg", "JPEG", (620, 515), False, None, check_cross_section),
    (FORMS + "ImgElv.jpg", "JPEG", (95, 70), False, None, check_car),
    (FORMS + "ImgHito.bmp", "BMP", (18, 50), None, 8, check_sprite_template),
    (FORMS + "ImgOkujo.bmp", "BMP", (39, 50), None, 24, check_rooftop_design),
    (FORMS + "ImgKanban.jpg", "JPEG", (450, 103), False, None, check_sign),
    (FORMS + "ImgBillding.jpg", "JPEG", (733, 550), False, None, check_backdrop),
    (FORMS + "zelvato.ico", "ICO", None, None, None, check_icon),
]
README = "data/ReadMe.txt"


class ArtworkTest(unittest.TestCase):

    def test_every_picture(self):
        for path, fmt, size, progressive, bits, check in PICTURES:
            with self.subTest(path):
                full = os.path.join(ROOT, path)
                data = read(full)
                with Image.open(full) as im:
                    self.assertEqual(im.format, fmt)
                    got_size = im.size
                if fmt == "JPEG":
                    marker, jfif = jpeg_frame(data)
                    self.assertTrue(jfif, "JFIF file")
                    self.assertEqual(marker, 0xC2 if progressive else 0xC0,
                                     "progressive" if progressive else "baseline")
                if fmt == "BMP":
                    hdr = bmp_header(data)
                    self.assertEqual((hdr["magic"], hdr["hsize"], hdr["planes"]), (b"BM", 40, 1))
                    self.assertEqual(hdr["bits"], bits)
                    self.assertEqual(hdr["compression"], 0, "uncompressed")
                    self.assertGreater(hdr["height"], 0, "bottom-up rows")
                    self.assertEqual(hdr["size"], len(data))
                    stride = (hdr["width"] * bits + 31) // 32 * 4
                    self.assertEqual(hdr["offset"] + stride * hdr["height"], len(data))
                if size is not None:
                    self.assertEqual(got_size, size)
                elif fmt == "JPEG":
                    self.assertGreaterEqual(got_size[0], 1920)
                    self.assertGreaterEqual(got_size[1], 1080)
                check(self, path, rgb(path) if fmt != "ICO" else None)

    def test_preview_still(self):
        # Rendered from the scene by preview_still.py rather than drawn by the
        # generator: a baseline JPEG of the preview's size that shows the
        # photograph, the building and its lit signboard.
        path = os.path.join(ROOT, FORMS + "Image1.jpg")
        marker, jfif = jpeg_frame(read(path))
        self.assertTrue(jfif)
        self.assertEqual(marker, 0xC0)
        with Image.open(path) as im:
            self.assertEqual((im.format, im.size), ("JPEG", (350, 262)))
            small = np.asarray(im.convert("RGB"), dtype=np.float64)
        self.assertGreater(len(np.unique(small.reshape(-1, 3), axis=0)), 5000, "a rendered scene, not a flat fill")

    def test_backdrops_differ(self):
        small = []
        for i in range(6):
            with Image.open(os.path.join(ROOT, DATA + "tenbo%d.jpg" % i)) as im:
                small.append(np.asarray(im.convert("RGB").resize((96, 54), Image.BOX), dtype=np.float64))
        for i in range(6):
            for j in range(i + 1, 6):
                self.assertGreater(np.abs(small[i] - small[j]).mean(), 20, "tenbo%d and tenbo%d differ" % (i, j))

    def test_readme(self):
        data = read(os.path.join(ROOT, README))
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"), "UTF-8 byte-order mark")
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), "CRLF line ends only")
        text = data[3:].decode("utf-8")
        for word in ["ZelvatoSetUp", "Zelvato.scr", "ZelvatoData", "スクリーン セーバー", "削除",
                     "tenbo0.jpg", "tenbo5.jpg", "Hito0.bmp", "Hito4.bmp", "MIT"]:
            self.assertIn(word, text)

    def test_generator_reproduces_committed_files(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools/artwork/generate.py"), "--out", out],
                           check=True, stdout=subprocess.DEVNULL)
            made = sorted(os.path.relpath(os.path.join(d, f), out).replace(os.sep, "/")
                          for d, _, files in os.walk(out) for f in files)
            self.assertEqual(made, sorted([p for p, *_ in PICTURES] + [README]))
            for rel in made:
                with self.subTest(rel):
                    self.assertEqual(read(os.path.join(out, rel)), read(os.path.join(ROOT, rel)),
                                     "%s differs from what the generator makes" % rel)


if __name__ == "__main__":
    unittest.main()
