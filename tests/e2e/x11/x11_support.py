"""What the end-to-end cases of the Linux program share: its runs and their
stderr, windows hosted by zelvato-xprobe, the X screen's pixels, what the
server is sent (the RECORD extension), and zelvato-lab's layout and render of
the same scene, whose still parts the screen must equal pixel for pixel."""

import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import xscreen  # noqa: E402, F401 - the ScreenShots' screen
from e2e_common import Failure, LoggedRun, ScreenShots, check, log  # noqa: E402, F401 - the cases import them from here

SCREEN = (1280, 1024)


def wait_until(what, seconds, test, step=0.1):
    """Polls test() until it returns something true; fails naming `what`."""
    end = time.time() + seconds
    while True:
        value = test()
        if value:
            return value
        if time.time() > end:
            raise Failure("%s did not happen within %d s" % (what, seconds))
        time.sleep(step)


class Run(LoggedRun):
    """One zelvato process (or `program`), its output kept in files."""

    def __init__(self, env, args, extra_env=None, name=None, program=None):
        environment = dict(os.environ)
        # A value of None leaves the variable out.
        for variable, value in (extra_env or {}).items():
            if value is None:
                environment.pop(variable, None)
            else:
                environment[variable] = value
        command = [program or env.zelvato, *args]
        log("start " + " ".join(str(a) for a in command))
        super().__init__(env.work, name or "zelvato-%d" % len(env.runs), command, environment)
        env.runs.append(self)

    def maps(self):
        try:
            with open("/proc/%d/maps" % self.pid) as f:
                return f.read()
        except OSError:
            return ""


def shm_segments_of(pid):
    """The System V shared memory segments created by a process that still exist."""
    found = []
    with open("/proc/sysvipc/shm") as f:
        next(f)
        for line in f:
            fields = line.split()
            if int(fields[4]) == pid:  # cpid
                found.append(line.strip())
    return found


class Host:
    """A plain window at 0,0 made by zelvato-xprobe, for --window-id."""

    def __init__(self, env, width, height):
        self.proc = subprocess.Popen([env.xprobe, "host", str(width), str(height)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        env.hosts.append(self)
        self.id = self.proc.stdout.readline().strip()
        check(self.id.startswith("0x"), "the host window could not be made")
        self.size = (width, height)

    def command(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        check(self.proc.stdout.readline().strip() == "ok", "the host did not do %r" % line)
        if line.startswith("resize"):
            _, w, h = line.split()
            self.size = (int(w), int(h))

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.close()
            except OSError:
                pass
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Env(ScreenShots):
    def __init__(self, args):
        self.zelvato = os.path.abspath(args.zelvato)
        self.xprobe = os.path.abspath(args.xprobe)
        self.lab = os.path.abspath(args.lab)
        self.work = os.path.abspath(args.work)
        self.build = os.path.abspath(args.build)
        self.source = os.path.abspath(args.source)
        self.data = os.path.join(self.source, "data", "ZelvatoData")
        self.runs = []
        self.hosts = []
        self.cleanups = []
        self.screen_size = SCREEN
        self._channel_bits = None
        self._layouts = {}

    def channel_bits(self):
        """The screen's bits of red, green and blue."""
        if self._channel_bits is None:
            self._channel_bits = self.screen.depth_bits()
        return self._channel_bits

    def finish(self):
        """Ends every run and window the case started, and undoes its changes."""
        for run in self.runs:
            if run.alive():
                run.proc.kill()
                run.proc.wait()
        for host in self.hosts:
            host.close()
        for cleanup in reversed(self.cleanups):
            cleanup()

    def xprobe_out(self, *args, timeout=60):
        return subprocess.run([self.xprobe, *[str(a) for a in args]], stdout=subprocess.PIPE, check=True,
                              timeout=timeout, text=True).stdout

    def find_windows(self, cls):
        return [line.split() for line in self.xprobe_out("find", cls).splitlines()]

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], check=True, timeout=30)

    # --- zelvato-lab: the same scene on a virtual clock ---------------------

    def layout(self, width, height):
        # Asked for again and again while a case waits for a scene: run once
        # per size (the sanitizer build's lab is slow).
        if (width, height) not in self._layouts:
            self._layouts[(width, height)] = self._run_layout(width, height)
        return self._layouts[(width, height)]

    def _run_layout(self, width, height):
        out = subprocess.run([self.lab, "layout", "--screen", "%dx%d" % (width, height)], stdout=subprocess.PIPE,
                             check=True, timeout=60, text=True).stdout
        controls = {}
        for line in out.splitlines():
            parts = line.split()
            if len(parts) == 7 and parts[0][0].isalpha():
                controls[parts[0]] = tuple(int(v) for v in parts[1:5])
        return controls

    def render(self, width, height, seed, data=None):
        out = os.path.join(self.work, "lab-%dx%d-%d.png" % (width, height, seed))
        if not os.path.exists(out):
            subprocess.run([self.lab, "render", "--screen", "%dx%d" % (width, height), "--seed", str(seed),
                            "--seconds", "1", "--out", out, "--data", os.path.dirname(data or self.data)],
                           check=True, timeout=120, stdout=subprocess.DEVNULL)
        return np.asarray(Image.open(out).convert("RGB")).astype(int)


# --- what the screen shows ----------------------------------------------------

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


def as_shown(env, pixels, bits=None):
    """Pixels as a screen (or visual) of fewer than 8 bits a channel shows
    them (16 bits: 5-6-5), each channel's top bits kept, as the program
    converts and the screen grab reads them back."""
    bits = bits or env.channel_bits()
    if all(b >= 8 for b in bits):
        return pixels
    out = pixels.copy()
    for i, b in enumerate(bits):
        if b < 8:
            out[:, :, i] = (out[:, :, i] >> (8 - b)) << (8 - b)
    return out


def still_part_differences(env, pixels, origin, size, seed, data=None, leave_out=None, bits=None):
    """The still parts of a scene on screen (its window at `origin`) against
    zelvato-lab's render of the same size and seed: {name: differing pixels}.
    leave_out: a rectangle of the scene not compared (the -fps corner); bits:
    the channels' bits of the pixels, when not the screen's."""
    lab = as_shown(env, env.render(size[0], size[1], seed, data), bits)
    layout = env.layout(*size)
    ox, oy = origin
    found = {}
    for name, (x, y, w, h) in still_regions(layout, size).items():
        shown = pixels[oy + y:oy + y + h, ox + x:ox + x + w].astype(int)
        drawn = lab[y:y + h, x:x + w]
        differ = np.abs(shown - drawn).max(axis=2) > 0
        if leave_out:
            lx, ly, lw, lh = leave_out
            differ[max(0, ly - y):max(0, ly + lh - y), max(0, lx - x):max(0, lx + lw - x)] = False
        found["%s %s" % (name, (x, y, w, h))] = int(differ.sum())
    return found


def compare_still_parts(env, pixels, origin, size, seed, data=None, leave_out=None):
    """The still parts must equal zelvato-lab's render to the pixel."""
    for name, differing in still_part_differences(env, pixels, origin, size, seed, data, leave_out).items():
        log("%s: %d pixels differ from zelvato-lab's render" % (name, differing))
        check(differing == 0, "the %s differs from zelvato-lab's render in %d pixels" % (name, differing))


def wait_for_still_parts(env, name, origin, size, seed, seconds=30, screen=SCREEN):
    """Waits until the screen (of `screen` size) shows the scene laid out for
    `size` (after a start or a resize), then compares and keeps the
    screenshot. The wait ends as soon as it shows; its limit is generous, for
    a sanitizer build on a loaded machine."""
    whole = (0, 0) + tuple(screen)
    # zelvato-lab's render and layout before the clock starts: under the
    # sanitizers they take seconds of their own.
    env.render(size[0], size[1], seed)
    env.layout(*size)

    def shown():
        pixels = env.grab(whole)
        return not any(still_part_differences(env, pixels, origin, size, seed).values())
    try:
        wait_until("the scene laid out for %dx%d" % size, seconds, shown, step=0.2)
    finally:
        pixels = env.shot(name, whole)
    compare_still_parts(env, pixels, origin, size, seed)


def is_lime(pixels):
    r, g, b = (pixels[..., i].astype(int) for i in range(3))
    return (g > 170) & (r < 120) & (b < 120)


def dark(pixels):
    return pixels[..., :3].astype(int).max(axis=-1) < 90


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


def car_top(env, layout, origin=(0, 0)):
    """The top row of the car's lime face in the shaft, or None."""
    left, _, width, _ = layout["ImgElv"]
    top = layout["ImgHaikei"][1]
    height = min(layout["ImgHaikei"][3], SCREEN[1] - origin[1] - top)
    strip = env.grab((origin[0] + left, origin[1] + top, width, height))
    rows = np.nonzero(is_lime(strip).sum(axis=1) >= width // 10)[0]
    return int(rows[0]) + top if len(rows) else None


def car_moves(env, layout, origin=(0, 0), seconds=40):
    first = wait_until("the car showing in the shaft", 20, lambda: car_top(env, layout, origin))
    moved = wait_until("the car moving", seconds,
                       lambda: (lambda t: t if t is not None and t != first else None)(car_top(env, layout, origin)),
                       step=0.2)
    log("the car moved from y=%d to y=%d" % (first, moved))


def window_shows(env, rect, not_colour):
    """True once no pixel of the rectangle has the host's own colour."""
    pixels = env.grab(rect)
    return not bool((pixels == np.array(not_colour)).all(axis=2).any())


MAGENTA = (255, 0, 255)
CYAN = (0, 255, 255)


def mean_difference_to_still(env, pixels, size):
    """Mean difference between the screen's top-left `size` and the stored
    preview still stretched over it (two resamplers: not pixel-equal)."""
    w, h = size
    ref = Image.open(os.path.join(env.source, "screensaver", "forms", "Image1.jpg")).convert("RGB")
    ref = np.asarray(ref.resize((w, h), Image.BILINEAR)).astype(int)
    inset = 3
    shown = pixels[inset:h - inset, inset:w - inset].astype(int)
    return float(np.abs(shown - ref[inset:h - inset, inset:w - inset]).mean())


def record(env, ms, action=None):
    """What every client presents for `ms` milliseconds: (kind, x, y, w, h);
    action() runs once the recording has started."""
    proc = subprocess.Popen([env.xprobe, "record", str(ms)], stdout=subprocess.PIPE, text=True)
    check(proc.stdout.readline().strip() == "recording", "the probe could not record")
    if action:
        action()
    out = proc.communicate(timeout=ms / 1000 + 30)[0]
    puts = []
    for line in out.splitlines():
        parts = line.split()
        if parts[0] in ("put", "shm"):
            puts.append((parts[0], *(int(v) for v in parts[1:])))
    return puts
