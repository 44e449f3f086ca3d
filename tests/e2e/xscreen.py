"""Reading the pixels of the X screen the tests run on, fast enough to follow
the moving car: XGetImage through ctypes, no extra packages."""

import ctypes
import ctypes.util
import os

import numpy as np


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


_ZPIXMAP = 2
_ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


class Screen:
    """The root window of $DISPLAY."""

    def __init__(self):
        self._x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x.XGetImage.restype = ctypes.POINTER(_XImage)
        self._x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self._x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._x.XSetWindowBackground.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
        self._x.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._display = self._x.XOpenDisplay(os.environ["DISPLAY"].encode())
        if not self._display:
            raise RuntimeError("cannot open display " + os.environ["DISPLAY"])
        self._root = self._x.XDefaultRootWindow(self._display)

    def close(self):
        if self._display:
            self._x.XCloseDisplay(self._display)
            self._display = None

    def black_pixel(self):
        """The screen's black, as a pixel value of its default colormap."""
        self._x.XBlackPixel.restype = ctypes.c_ulong
        self._x.XBlackPixel.argtypes = [ctypes.c_void_p, ctypes.c_int]
        return self._x.XBlackPixel(self._display, 0)

    def raw_pixels(self, left, top, width, height):
        """The pixel values of a rectangle of an 8-bit screen (colormap
        indices on PseudoColor), as an array of rows."""
        image = self._x.XGetImage(self._display, self._root, left, top, width, height, _ALL_PLANES, _ZPIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            im = image.contents
            if im.bits_per_pixel != 8:
                raise RuntimeError("unexpected %d bits per pixel" % im.bits_per_pixel)
            raw = np.ctypeslib.as_array(im.data, shape=(im.bytes_per_line * im.height,)).copy()
        finally:
            self._x.XDestroyImage(image)
        return raw.reshape(height, -1)[:, :width]

    def set_root_pixel(self, pixel):
        """Gives the root window a background of a raw pixel value."""
        self._x.XSetWindowBackground(self._display, self._root, pixel)
        self._x.XClearWindow(self._display, self._root)
        self._x.XSync(self._display, 0)

    def depth_bits(self):
        """The bits of red, green and blue of the root's visual, as (r, g, b)."""
        image = self._x.XGetImage(self._display, self._root, 0, 0, 1, 1, _ALL_PLANES, _ZPIXMAP)
        try:
            im = image.contents
            return tuple(bin(m).count("1") for m in (im.red_mask, im.green_mask, im.blue_mask))
        finally:
            self._x.XDestroyImage(image)

    def paint_root(self, rgb):
        """Gives the root window a plain colour, kept after this connection
        closes: where no window lies the screen shows it, not black."""
        r, g, b = rgb
        # 24-bit TrueColor, as grab() assumes.
        self._x.XSetWindowBackground(self._display, self._root, (r << 16) | (g << 8) | b)
        self._x.XClearWindow(self._display, self._root)
        self._x.XSync(self._display, 0)

    def grab(self, left, top, width, height, window=None):
        """The pixels of a rectangle of the root (or of a TrueColor window of
        the screen) as an array of rows of (R, G, B)."""
        image = self._x.XGetImage(self._display, window or self._root, left, top, width, height, _ALL_PLANES,
                                  _ZPIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            im = image.contents
            if im.bits_per_pixel not in (8, 16, 32):
                raise RuntimeError("unexpected %d bits per pixel" % im.bits_per_pixel)
            size = im.bytes_per_line * im.height
            raw = np.ctypeslib.as_array(im.data, shape=(size,)).copy()
            masks = (im.red_mask, im.green_mask, im.blue_mask)
            bits = im.bits_per_pixel
        finally:
            self._x.XDestroyImage(image)
        if bits == 32 and masks == (0xFF0000, 0xFF00, 0xFF):
            rows = raw.reshape(height, im.bytes_per_line)[:, : width * 4].reshape(height, width, 4)
            # 32-bit TrueColor pixels in the server's byte order: B, G, R, x.
            return rows[:, :, [2, 1, 0]].copy()
        # Other TrueColor layouts (8 bits 3-3-2, 16 bits 5-6-5, 30 bits 10-10-10): each
        # field scaled to 8 bits, its top bits kept (a 5-bit field's value v
        # reads as v << 3, a 10-bit field's as v >> 2).
        word_type = {8: np.uint8, 16: np.uint16, 32: np.uint32}[bits]
        words = raw.view(word_type).reshape(height, -1)[:, :width].astype(np.uint32)
        out = np.empty((height, width, 3), dtype=np.uint8)
        for i, mask in enumerate(masks):
            shift = (mask & -mask).bit_length() - 1
            field_bits = bin(mask).count("1")
            value = (words & mask) >> shift
            out[:, :, i] = (value << (8 - field_bits)) if field_bits <= 8 else (value >> (field_bits - 8))
        return out
