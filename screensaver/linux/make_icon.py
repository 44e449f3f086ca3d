#!/usr/bin/python3
"""Build step of the Linux program: turns the application icon
(screensaver/forms/zelvato.ico, drawn by tools/artwork) into what X11 and the
desktop need, so that one icon stays the source of all of them:

    make_icon.py ICO OUT_CPP OUT_DIR

OUT_CPP defines NetWmIcon() (window_icon.h) with the 16, 32 and 48 pixel
pictures; OUT_DIR receives zelvato-48.png and zelvato-256.png for the icon
theme folders."""

import os
import sys

from PIL import Image

WINDOW_SIZES = (16, 32, 48)
THEME_SIZES = (48, 256)


def picture(ico, size):
    im = Image.open(ico)
    im.size = (size, size)  # picks that entry of the icon file
    return im.convert("RGBA")


def main():
    ico, out_cpp, out_dir = sys.argv[1:4]
    os.makedirs(out_dir, exist_ok=True)
    for size in THEME_SIZES:
        picture(ico, size).save(os.path.join(out_dir, "zelvato-%d.png" % size))
    values = []
    for size in WINDOW_SIZES:
        im = picture(ico, size)
        values += [size, size]
        for r, g, b, a in im.getdata():
            values.append((a << 24) | (r << 16) | (g << 8) | b)
    rows = [", ".join("0x%08x" % v for v in values[i:i + 8]) for i in range(0, len(values), 8)]
    body = ",\n    ".join(rows)
    text = """// Generated from screensaver/forms/zelvato.ico by make_icon.py; do not edit.
#include "screensaver/linux/x11/window_icon.h"

namespace zelvato::x11 {

namespace {
const unsigned long kIcon[] = {
    %s
};
}  // namespace

std::span<const unsigned long> NetWmIcon() { return kIcon; }

}  // namespace zelvato::x11
""" % body
    tmp = out_cpp + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, out_cpp)


if __name__ == "__main__":
    main()
