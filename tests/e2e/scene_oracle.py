"""zelvato-lab as the pixel harnesses' oracle: the layout and the render of
the scene a host shows, laid out for the same size and density and run on a
virtual clock with the same seed, and what a screenshot must show of it.

The still parts (the signboard, the floor-name column, the roof, the rooftop
figure, the backdrop left of the building) do not change in the scene's
first minute, so they equal the lab's render pixel for pixel on every host;
the car is found by its lime face in the shaft. Each harness makes one
SceneOracle with its own screenshot function (an X screen, a compositor's
output, a browser's canvas)."""

import os
import subprocess
import time

import numpy as np
from PIL import Image

from e2e_common import Failure, check, log


def wait_until(what, seconds, test, step=0.1):
    """Polls test() until it returns something true, and returns that; fails
    naming `what`."""
    end = time.time() + seconds
    while True:
        value = test()
        if value:
            return value
        if time.time() > end:
            raise Failure("%s did not happen within %d s" % (what, seconds))
        time.sleep(step)


def screen_argument(width, height, dpi=None):
    return "%dx%d" % (width, height) if dpi is None else "%dx%d@%d" % (width, height, dpi)


def parse_layout(text):
    """zelvato-lab's layout report: {control: (left, top, width, height)}."""
    controls = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 7 and parts[0][0].isalpha():
            controls[parts[0]] = tuple(int(v) for v in parts[1:5])
    return controls


class SceneOracle:
    """lab: the native zelvato-lab; work: the case's folder, where renders
    are kept; data: the folder holding ZelvatoData that the scene reads (the
    lab's --data); screenshot(**where): the harness's pixels of its screen
    (RGB, rows of columns), `where` naming a part of it where the harness has
    several (an output); channel_bits(): the screen's bits of red, green and
    blue where it may show fewer than 8 (an X screen)."""

    def __init__(self, lab, work, data, screenshot=None, channel_bits=None):
        self.lab = lab
        self.work = work
        self.data = data
        self.screenshot = screenshot
        self.channel_bits = channel_bits
        self._layouts = {}

    def layout(self, width, height, dpi=None, after_show_seed=None):
        # Asked for again and again while a case waits for a scene: run once
        # per size (the sanitizer build's lab is slow).
        key = (width, height, dpi, after_show_seed)
        if key not in self._layouts:
            args = [self.lab, "layout", "--screen", screen_argument(width, height, dpi)]
            if after_show_seed is not None:
                args += ["--after-show", "--seed", str(after_show_seed)]
            out = subprocess.run(args, stdout=subprocess.PIPE, check=True, timeout=60, text=True).stdout
            self._layouts[key] = parse_layout(out)
        return self._layouts[key]

    def render(self, width, height, seed, dpi=None, data=None, seconds=1):
        """The lab's frame `seconds` into the run, as ints (rows, columns, RGB)."""
        data = data or self.data
        name = "lab-%s-%d-%ds" % (screen_argument(width, height, dpi).replace("@", "-"), seed, seconds)
        if data != self.data:
            name += "-" + os.path.basename(os.path.normpath(data))
        out = os.path.join(self.work, name + ".png")
        if not os.path.exists(out):
            subprocess.run([self.lab, "render", "--screen", screen_argument(width, height, dpi), "--seed", str(seed),
                            "--seconds", str(seconds), "--out", out, "--data", data],
                           check=True, timeout=120, stdout=subprocess.DEVNULL)
        return np.asarray(Image.open(out).convert("RGB")).astype(int)

    # --- the still parts ------------------------------------------------------

    def still_part_differences(self, pixels, origin, size, seed, dpi=None, data=None, leave_out=None, covered=None,
                               bits=None, seconds=1):
        """The still parts of a scene laid out for `size` at `dpi`, at
        `origin` of the screenshot, against the lab's render: {name:
        differing pixels}. A part is clipped to the scene (at a high density
        the roof may lie above it) and left out when nothing of it is in the
        scene; a part not wholly in the screenshot differs in all its pixels.
        leave_out: a rectangle of the scene not compared (the -fps corner);
        covered: a rectangle of the screenshot (a window over the scene)
        whose overlapping parts are not compared; bits: the channels' bits
        of the pixels, when not the screen's (as_shown); seconds: the time
        of the run the render is taken at (the still parts change with the
        photograph, a minute in)."""
        if bits is None and self.channel_bits:
            bits = self.channel_bits()
        lab = as_shown(self.render(size[0], size[1], seed, dpi, data, seconds), bits)
        ox, oy = origin
        found = {}
        for name, (x, y, w, h) in clipped_still_regions(self.layout(size[0], size[1], dpi), size).items():
            if covered and overlaps((ox + x, oy + y, w, h), covered):
                continue
            key = "%s %s" % (name, (x, y, w, h))
            shown = pixels[oy + y:oy + y + h, ox + x:ox + x + w, :3].astype(int)
            if shown.shape[:2] != (h, w):
                found[key] = w * h
                continue
            differ = np.abs(shown - lab[y:y + h, x:x + w]).max(axis=2) > 0
            if leave_out:
                lx, ly, lw, lh = leave_out
                differ[max(0, ly - y):max(0, ly + lh - y), max(0, lx - x):max(0, lx + lw - x)] = False
            found[key] = int(differ.sum())
        return found

    def compare_still_parts(self, pixels, origin, size, seed, dpi=None, **options):
        """The still parts must equal the lab's render to the pixel; returns
        how many were compared."""
        found = self.still_part_differences(pixels, origin, size, seed, dpi, **options)
        where = "%s at %s" % (screen_argument(size[0], size[1], dpi), origin)
        for part, differing in found.items():
            log("%s, %s: %d pixels differ from zelvato-lab's render" % (part, where, differing))
            check(differing == 0, "the %s differs from zelvato-lab's render (%s) in %d pixels" % (part, where,
                                                                                                  differing))
        return len(found)

    def wait_for_scenes(self, name, scenes, seed, seconds=30, step=0.2, covered=None, **where):
        """Waits until the screenshot shows every scene of `scenes`
        ([(origin, size, dpi)]) with its still parts equal to the lab's
        render (after a start or a resize), keeps that screenshot as
        NAME.png, then fails naming the parts that differ. The limit is
        generous, for a sanitizer build on a loaded machine."""
        # The lab's render and layout before the clock starts: under the
        # sanitizers they take seconds of their own.
        for _, size, dpi in scenes:
            self.render(size[0], size[1], seed, dpi)
            self.layout(size[0], size[1], dpi)
        last = {}

        def shown():
            pixels = self.screenshot(**where)
            last["pixels"] = pixels
            return not any(any(self.still_part_differences(pixels, origin, size, seed, dpi, covered=covered).values())
                           for origin, size, dpi in scenes)
        try:
            wait_until("the scene" + ("s" if len(scenes) > 1 else ""), seconds, shown, step=step)
        finally:
            if "pixels" in last:
                Image.fromarray(np.asarray(last["pixels"], dtype=np.uint8)).save(
                    os.path.join(self.work, name + ".png"))
        for origin, size, dpi in scenes:
            self.compare_still_parts(last["pixels"], origin, size, seed, dpi, covered=covered)
        return last["pixels"]

    # --- the car --------------------------------------------------------------

    def find_scene(self, pixels, size, seed, dpi=None):
        """Where `pixels` show a scene laid out for `size`, when the
        compositor alone decides where a window goes: the one origin at which
        a corner of the signboard, a still part unlike anything else on a
        desktop, equals the lab's render pixel for pixel; None while there is
        none (or more than one)."""
        lab = self.render(size[0], size[1], seed, dpi)
        x, y, w, h = still_regions(self.layout(size[0], size[1], dpi), size)["signboard"]
        patch = lab[y:y + min(h, 16), x:x + min(w, 16)]
        ph, pw = patch.shape[:2]
        shown = pixels[..., :3].astype(int)
        height, width = shown.shape[0] - ph + 1, shown.shape[1] - pw + 1
        if height <= 0 or width <= 0:
            return None
        # A few of the patch's pixels narrow the places down; each left is
        # then compared whole.
        places = np.ones((height, width), dtype=bool)
        for dy, dx in ((0, 0), (ph - 1, pw - 1), (ph // 2, pw // 2), (0, pw - 1), (ph - 1, 0)):
            places &= (shown[dy:dy + height, dx:dx + width] == patch[dy, dx]).all(axis=2)
        found = [(int(cx) - x, int(cy) - y) for cy, cx in np.argwhere(places)
                 if (shown[cy:cy + ph, cx:cx + pw] == patch).all()]
        return found[0] if len(found) == 1 else None

    def car_top(self, layout, origin=(0, 0), **where):
        """The top row of the car's lime face in the shaft on screen now, or None."""
        rows = car_rows(self.screenshot(**where), layout, origin)
        return rows[0] if rows else None

    def car_moves(self, layout, origin=(0, 0), seconds=40, step=0.2, **where):
        """Waits for the car in the shaft, then for it to move."""
        first = wait_until("the car showing in the shaft", 20, lambda: self.car_top(layout, origin, **where), step=step)
        moved = wait_until("the car moving", seconds, lambda: (lambda t: t if t is not None and t != first else None)(
            self.car_top(layout, origin, **where)), step=step)
        log("the car moved from y=%d to y=%d" % (first, moved))


def still_regions(layout, size):
    """Parts of the scene that do not change in its first minute whatever the
    passengers and the car do: the signboard, the building's floor-name
    column, the roof right of the figure, the figure itself and the backdrop
    left of the building."""
    hl, ht, hw, hh = layout["ImgHaikei"]
    ol, ot, ow, oh = layout["ImgOkujo"]
    regions = {
        "signboard": layout["ImgKanban"],
        "floor-name column": (hl, ht, max(8, hw * 18 // 620), min(hh, size[1] - ht)),
        "roof right of the figure": (ol + ow, ot + oh, hl + hw - (ol + ow), max(1, ht + hh // 40 - (ot + oh))),
        "rooftop figure": layout["ImgOkujo"],
        "backdrop left of the building": (0, 0, max(1, hl), size[1] * 2 // 3),
    }
    return {name: r for name, r in regions.items() if r[2] > 0 and r[3] > 0}


def clipped_still_regions(layout, size):
    """still_regions within the scene of `size`, those outside it left out
    (and told)."""
    width, height = size
    found = {}
    for name, region in still_regions(layout, size).items():
        x, y = max(0, region[0]), max(0, region[1])
        w, h = min(width, region[0] + region[2]) - x, min(height, region[1] + region[3]) - y
        if w <= 0 or h <= 0:
            log("%s %s lies outside the %dx%d scene" % (name, region, width, height))
            continue
        found[name] = (x, y, w, h)
    return found


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def as_shown(pixels, bits):
    """Pixels as a screen (or visual) of fewer than 8 bits a channel shows
    them (16 bits: 5-6-5), each channel's top bits kept, as the program
    converts and the screen grab reads them back. bits None: 8 each."""
    if bits is None or all(b >= 8 for b in bits):
        return pixels
    out = pixels.copy()
    for i, b in enumerate(bits):
        if b < 8:
            out[:, :, i] = (out[:, :, i] >> (8 - b)) << (8 - b)
    return out


def is_lime(pixels):
    """The car's face."""
    r, g, b = (pixels[..., i].astype(int) for i in range(3))
    return (g > 170) & (r < 120) & (b < 120)


def dark(pixels):
    return pixels[..., :3].astype(int).max(axis=-1) < 90


def car_rows(pixels, layout, origin=(0, 0)):
    """The rows (top, bottom) of the car's lime face in the shaft of a scene
    at `origin` of the screenshot, or None."""
    left, _, width, _ = layout["ImgElv"]
    _, top, _, height = layout["ImgHaikei"]
    ox, oy = origin
    strip = pixels[oy + top:oy + top + height, ox + left:ox + left + width]
    rows = np.nonzero(is_lime(strip).sum(axis=1) >= width // 10)[0]
    return (int(rows[0]) + top, int(rows[-1]) + top) if len(rows) else None


def car_face_whole(pixels, layout, origin=(0, 0)):
    """Checks that the car's whole face shows in `pixels` (a screenshot with
    the scene at `origin`) where the layout puts it: its lime face in the
    car's column, with the black frame left and right of it, above and below
    it, all on screen. Returns the face's top row."""
    left, _, width, height = layout["ImgElv"]
    left += origin[0]
    screen_height, screen_width = pixels.shape[:2]
    check(0 <= left and left + width <= screen_width,
          "the car's column %d..%d is not within the screen's width %d" % (left, left + width, screen_width))
    column = pixels[:, left:left + width]
    rows = np.nonzero(is_lime(column).sum(axis=1) >= width // 10)[0]
    check(len(rows) > 0, "no lime face in the car's column at x = %d" % left)
    top, bottom = int(rows[0]), int(rows[-1])
    check(bottom - top + 1 >= height * 3 // 4 and bottom - top < height,
          "the lime face spans rows %d..%d, for a car %d high" % (top, bottom, height))
    middle = slice(left + width // 4, left + 3 * width // 4)
    check(top >= 2 and dark(pixels[top - 2, middle]).mean() > 0.8, "no frame above the face at row %d" % top)
    check(bottom + 2 < screen_height and dark(pixels[bottom + 2, middle]).mean() > 0.8,
          "no frame below the face at row %d" % bottom)
    face = pixels[top:bottom + 1]
    check(dark(face[:, left + 1]).mean() > 0.8 and dark(face[:, left + width - 2]).mean() > 0.8,
          "no frame left and right of the face")
    return top


STILL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "screensaver", "forms", "Image1.jpg")


def mean_difference_to_still(pixels, size):
    """Mean difference between the top-left `size` of `pixels` and the stored
    preview still stretched over it (two resamplers: not pixel-equal)."""
    w, h = size
    ref = np.asarray(Image.open(STILL).convert("RGB").resize((w, h), Image.BILINEAR)).astype(int)
    inset = 3
    shown = pixels[inset:h - inset, inset:w - inset].astype(int)
    return float(np.abs(shown - ref[inset:h - inset, inset:w - inset]).mean())
