#!/usr/bin/python3
"""The end-to-end cases of Zelvato.scr under Wine, each a case_ function
(e2e_common.py: CTest reads them from here). run_case.sh prepares the Wine
prefix and a private Xvfb (1920x1080) and calls one case by name; for
two_monitors the X server shows two monitors instead (SECOND_MONITOR).

Every case starts the real program from the distribution folder (or a copy
of it with parts missing), observes it from outside (zelvato-probe for
windows and message boxes, the X screen for pixels, xdotool for real input)
and fails with a message naming what it expected and what it saw."""

import os
import re
import shutil
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import xscreen  # noqa: E402
from e2e_common import (NO_SERVER, Failure, ScreenShots, absolute_paths, check, log, needs, run_main,  # noqa: E402
                        two_monitors, xvfb)
from scene_oracle import SceneOracle, car_rows, still_regions  # noqa: E402

WM_CLOSE = 0x0010
WM_MOUSEMOVE = 0x0200
WM_RBUTTONDOWN = 0x0204
WM_SYSCOMMAND = 0x0112
SCENE_CLASS = "TElevatorScrForm"
BLANK_CLASS = "ZelvatoBlankMonitor"
SCREEN = (1920, 1080)
# The second monitor of the two_monitors case as its `needs` sets it up:
# left, top, width, height, right of the primary, less high than it.
SECOND_MONITOR = (1920, 0, 1280, 1024)


class Env(ScreenShots):
    def __init__(self, args):
        self.work, self.source, self.dist, self.probe_exe = absolute_paths(args, "dist", "probe")
        self.scr = os.path.join(self.dist, "Zelvato.scr")
        self.started = []
        self.screen_size = SCREEN
        check(os.path.isfile(self.scr), "no Zelvato.scr in the distribution folder " + self.dist)
        self.unmanage_windows()

    def unmanage_windows(self):
        """The X servers here run no window manager, and Wine waits up to two
        seconds for one to withdraw every full-screen window it takes down.
        Unmanaged windows go at once, as they do on Windows, so a case can tell
        how fast the program ends. Set once in the prefix."""
        stamp = os.path.join(os.environ["WINEPREFIX"], ".zelvato-unmanaged")
        if os.path.exists(stamp):
            return
        subprocess.run(["wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/t", "REG_SZ",
                        "/d", "N", "/f"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=120)
        subprocess.run(["wineserver", "-w"], check=True, timeout=120)
        open(stamp, "w").close()

    # --- Wine and the probe -------------------------------------------------

    @staticmethod
    def winpath(path):
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def probe(self, *args, timeout=120):
        """Runs zelvato-probe; returns its exit status and its key=value lines.
        The probe prints a line whatever it finds; a run that printed nothing
        and failed never started (wine lost its prefix's server as that ended
        after the previous program), and is run once more."""
        for attempt in (1, 2):
            result = subprocess.run(["wine", self.probe_exe, *[str(a) for a in args]], stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, timeout=timeout)
            if result.returncode == 0 or result.stdout.strip() or attempt == 2:
                break
            log("probe %s -> %d with nothing printed: the probe did not start; once more" %
                (" ".join(str(a) for a in args), result.returncode))
            time.sleep(1)
        values = {}
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            key, sep, value = line.partition("=")
            if sep:
                values.setdefault(key.strip(), []).append(value.strip())
        log("probe %s -> %d %s" % (" ".join(str(a) for a in args), result.returncode, values))
        return result.returncode, values

    def start(self, folder, *args):
        """Starts Zelvato.scr of a folder in the background, as Windows does."""
        log_file = open(self.started_log(len(self.started)), "wb")
        proc = subprocess.Popen(["wine", os.path.join(folder, "Zelvato.scr"), *args], cwd=folder,
                                stdout=log_file, stderr=subprocess.STDOUT)
        self.started.append(proc)
        return proc

    def started_log(self, which):
        """The file a started program's output goes to: by its number, or the
        process itself."""
        if not isinstance(which, int):
            which = self.started.index(which)
        return os.path.join(self.work, "zelvato-%d.log" % which)

    def finish(self):
        for proc in self.started:
            if proc.poll() is None:
                proc.kill()
                proc.wait(timeout=10)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], check=True, timeout=30)


def first(values, key, default=None):
    return values.get(key, [default])[0]


def wait_exit(proc, seconds):
    try:
        return proc.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return None


def alive(proc):
    return proc.poll() is None


# --- the scene's layout and what the screen shows of it -----------------------

class Layout:
    def __init__(self, env):
        rc, values = env.probe("layout")
        check(rc == 0, "the probe could not lay the scene out")
        self.controls = {}
        for entry in values.get("control", []):
            name, *numbers = entry.split()
            self.controls[name] = tuple(int(n) for n in numbers)
        self.floor_top = [0] * 6
        for entry in values.get("floor_top", []):
            f, y = entry.split()
            self.floor_top[int(f)] = int(y)
        self.elv_step = int(first(values, "elv_step", "0"))
        self.screen = first(values, "screen")
        self.font_face = first(values, "font_face")
        self.font_covers = first(values, "font_covers_scene_text")

    def rect(self, name):
        return self.controls[name]


def car_span(env, layout, pixels=None):
    """Rows of the shaft where the car's lime face shows: (top, bottom) or None."""
    return car_rows(env.grab() if pixels is None else pixels, layout.controls)


def mean_difference(pixels, rect, reference_path, reference_crop=None, inset=3):
    """Mean absolute difference (0..255) between a screen rectangle and a stored
    picture stretched to it, over the part of the rectangle on the screen;
    `inset` pixels of every edge are left out, where two resamplers may differ
    most."""
    left, top, width, height = rect
    ref = Image.open(reference_path).convert("RGB")
    if reference_crop:
        ref = ref.crop(reference_crop)
    ref = np.asarray(ref.resize((width, height), Image.BILINEAR)).astype(int)
    screen_h, screen_w = pixels.shape[:2]
    x0, y0 = max(left + inset, 0), max(top + inset, 0)
    x1, y1 = min(left + width - inset, screen_w), min(top + height - inset, screen_h)
    check(x1 - x0 > 0 and y1 - y0 > 0, "the rectangle %s lies off the screen" % (rect,))
    shown = pixels[y0:y1, x0:x1].astype(int)
    stored = ref[y0 - top:y1 - top, x0 - left:x1 - left]
    return float(np.abs(shown - stored).mean())


def start_scene(env, folder=None, pointer=None):
    """Zelvato.scr /s with the pointer already at `pointer`, so that reaching
    there is no movement; returns the process once the scene window shows.
    A start that shows nothing in a minute and printed nothing never ran (wine
    lost its prefix's server as that ended after the previous program, as the
    probe's runs can): it is ended and started once more."""
    if pointer:
        env.xdotool("mousemove", pointer[0], pointer[1])
    for attempt in (1, 2):
        proc = env.start(folder or env.dist, "/s")
        rc, values = env.probe("wait-window", 60000, SCENE_CLASS, timeout=90)
        if rc == 0 or attempt == 2 or os.path.getsize(env.started_log(proc)) > 0:
            break
        log("Zelvato.scr /s showed no window in a minute and printed nothing: it did not start; once more")
        if proc.poll() is None:
            proc.kill()
        proc.wait(timeout=10)
    check(rc == 0, "no scene window appeared")
    check(first(values, "rect") == "0,0,%d,%d" % SCREEN,
          "the scene window covers %s, not the whole %dx%d screen" % (first(values, "rect"), *SCREEN))
    # Drawn once the first frame is up: the car shows in the shaft.
    return proc


def scene_shot(env, layout, name):
    """Zelvato.scr /s, and the screenshot NAME once the car shows and the
    frames after the first are up: (the process, the car's rows, the pixels)."""
    proc = start_scene(env, pointer=(30, 30))
    span = wait_for_car(env, layout)
    time.sleep(0.5)
    return proc, span, env.shot(name)


def form_picture(env, name):
    """A picture stored in the scene's form."""
    return os.path.join(env.source, "screensaver", "forms", name)


def wait_for_car(env, layout, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        span = car_span(env, layout)
        if span:
            return span
        time.sleep(0.1)
    raise Failure("the car never showed in the shaft")


def end_with_key(env, proc, key="F10"):
    env.xdotool("key", key)
    rc = wait_exit(proc, 20)
    check(rc == 0, "after the key %s the program ended with %s, not 0" % (key, rc))


# --- the cases ------------------------------------------------------------------

# The parts of the scene the native zelvato-lab's render is compared with.
LAB_COMPARED = ("signboard", "floor-name column", "roof right of the figure")


def compare_with_lab_render(env, layout, pixels, dpi=96):
    """Where the native build is there too, its zelvato-lab renders the scene
    for the same screen and density: the parts of the picture that do not move
    (signboard, the building's floor-name column and roof) must come out the
    same."""
    lab = os.path.join(env.source, "build", "linux", "screensaver", "lab", "zelvato-lab")
    if not os.access(lab, os.X_OK):
        log("no native zelvato-lab at %s: the comparison with its render is left out" % lab)
        return
    lab_pixels = SceneOracle(lab, env.work, env.dist).render(*SCREEN, 1, dpi)
    regions = still_regions(layout.controls, SCREEN)
    for name in LAB_COMPARED:
        if name not in regions:
            continue
        x, y, w, h = regions[name]
        d = float(np.abs(pixels[y:y + h, x:x + w].astype(int) - lab_pixels[y:y + h, x:x + w]).mean())
        log("%s: mean difference to zelvato-lab render %.2f" % (name, d))
        check(d < 2.0, "the %s at %s differs from zelvato-lab's render (%.1f)" % (name, (x, y, w, h), d))


def case_no_mode(env):
    """Command lines that select no mode: exit code 0 at once, not one window."""
    for args in (["/c"], ["/c:1234"], ["/a"], [], ["/s1"], ["-s"], ["s"], ["/p:1234"], ["/Preview"], ["/S:1"]):
        rc, values = env.probe("run", 20000, env.winpath(env.scr), *args)
        check(rc == 0, "%s: the program did not end by itself (%s)" % (args, values))
        check(first(values, "exit") == "0", "%s: exit code %s, not 0" % (args, first(values, "exit")))
        check(first(values, "windows") == "0", "%s: the program made %s window(s)" % (args, first(values, "windows")))


STARTUP_FIRST_LINE = re.compile(r"^モジュール 'Zelvato\.scr' のアドレス [0-9A-Fa-f]+ で例外 (\w+) が発生しました。$")


def startup_box(env, args):
    rc, values = env.probe("msgbox", 30000, "app-error", env.winpath(env.scr), *args)
    check(first(values, "box") != "none", "%s: no box captioned アプリケーション エラー appeared" % args)
    check(first(values, "exit") == "1", "%s: exit code %s, not 1" % (args, first(values, "exit")))
    check(first(values, "icon") == "1", "%s: the box has no error icon" % args)
    check(first(values, "buttons") == "1", "%s: the box has %s buttons, not OK alone" % (args, first(values, "buttons")))
    check(first(values, "owner") == "none", "%s: the box is owned by a window of the program" % args)
    check(first(values, "other_visible_windows") == "0", "%s: the program showed a window besides the box" % args)
    lines = first(values, "text", "").split("\\r\\n")
    match = STARTUP_FIRST_LINE.match(lines[0])
    check(match, "%s: the report's first line is %r" % (args, lines[0]))
    return match.group(1), lines[1:]


def case_startup_failures(env):
    """Preview command lines that cannot start: the last-resort report, code 1."""
    for args, text in ((["/p", "x", "1234"], "'x' は整数ではありません."),
                       (["/p"], "'' は整数ではありません."),
                       (["/P", "12a"], "'12a' は整数ではありません."),
                       (["/p", "2147483648"], "'2147483648' は整数ではありません.")):
        error_class, rest = startup_box(env, args)
        check(error_class == "EConvertError", "%s: error class %s" % (args, error_class))
        check(rest == [text], "%s: message %r, not %r" % (args, rest, text))
    for args in (["/p", "0"], ["/P", "0x0"]):
        error_class, rest = startup_box(env, args)
        check(error_class == "EInvalidOperation", "%s: error class %s" % (args, error_class))
        check(rest == ["コントロール 'PrvForm' は親ウィンドウを持っていません."], "%s: message %r" % (args, rest))
    rc, values = env.probe("stale-handle")
    stale = first(values, "handle")
    check(rc == 0 and stale, "the probe could not make a handle that names no window")
    error_class, rest = startup_box(env, ["/p", stale])
    check(error_class == "EOSError", "stale handle: error class %s" % error_class)
    check(len(rest) == 2 and rest[0] == "システムエラー。コード：1400." and rest[1].strip(),
          "stale handle: message %r, not the system error 1400 and its description" % rest)


def run_preview(env, name, switch="/p", framed=False, poke=False):
    """Hosts a preview with the probe; returns its report as a dict."""
    sync = os.path.join(env.work, name)
    os.makedirs(sync, exist_ok=True)
    args = ["wine", env.probe_exe, "preview", "60000", env.winpath(env.scr), env.winpath(sync), switch]
    host = subprocess.Popen(args + (["framed"] if framed else []), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    env.started.append(host)
    ready = os.path.join(sync, "ready")
    end = time.time() + 90
    while not os.path.exists(ready) and host.poll() is None and time.time() < end:
        time.sleep(0.05)
    if not os.path.exists(ready):
        out = host.communicate(timeout=30)[0].decode("utf-8", "replace")
        raise Failure("the preview never showed:\n" + out)
    time.sleep(0.2)
    left, top, right, bottom = (int(v) for v in open(ready).read().split(","))
    env.shot(name)
    if poke:
        # Input over the preview ends nothing.
        env.xdotool("mousemove", left + 175, top + 131)
        env.xdotool("click", "1")
        env.xdotool("key", "a")
        env.xdotool("mousemove", left + 100, top + 100)
        time.sleep(1.0)
    open(os.path.join(sync, "go"), "w").close()
    out = host.communicate(timeout=90)[0].decode("utf-8", "replace")
    log(out)
    values = {"host_size": (right - left, bottom - top)}
    for line in out.splitlines():
        key, _, value = line.partition("=")
        values[key] = value
    check(values.get("class") == "TPrvForm", "%s: the child window's class is %s" % (name, values.get("class")))
    check(values.get("style") == str(0x46000000), "%s: the child window's style is %s, not 0x46000000"
          % (name, values.get("style")))
    check(values.get("visible") == "1", "%s: the child window is not visible" % name)
    check(values.get("same_process") == "1", "%s: the child belongs to another process than the one started" % name)
    check(values.get("program_visible_top_level") == "0", "%s: the program showed a window of its own" % name)
    check(values.get("alive_before_destroy") == "1", "%s: the preview ended before its host was destroyed" % name)
    check(values.get("exit") == "0", "%s: after its host was destroyed the program ended with %s"
          % (name, values.get("exit")))
    return values


def case_preview(env):
    """/p <handle> from a 350x262 host: a child window of style 0x46000000 at
    0,0 with the host's size; clicks and keys over it end nothing; destroying
    the host ends the program with code 0. "/P" does the same, and in a host
    with a frame the preview takes the host's outer size from the client
    area's origin.

    What the child draws is not looked at here: Wine (8.0) does not put the
    painting of a child window on screen when the child belongs to another
    process than its parent, which is exactly the preview's arrangement (a
    child window of this helper's own, painted red, stays as invisible). The
    still stretched over the form is checked natively on the composed frame
    (screensaver_preview_form_test), through the same presentation code that
    the full-screen cases see on screen."""
    values = run_preview(env, "preview", poke=True)
    check(values["host_size"] == (350, 262), "the host window is %dx%d" % values["host_size"])
    check(values.get("child_rect") == "0,0,350,262", "the child lies at %s in its host" % values.get("child_rect"))
    values = run_preview(env, "preview-framed", switch="/P", framed=True)
    width, height = values["host_size"]
    client = [int(v) for v in values.get("host_client", "0,0,0,0").split(",")]
    check(client[2] < width and client[3] < height, "the framed host has no frame (client %s)" % client)
    check(values.get("child_rect") == "0,0,%d,%d" % (width, height),
          "in a framed %dx%d host the child lies at %s" % (width, height, values.get("child_rect")))


def case_preview_host_killed(env):
    """A host that dies without destroying its window still ends the preview:
    the program exits with code 0 instead of lingering unseen."""
    sync = os.path.join(env.work, "sync")
    os.makedirs(sync, exist_ok=True)
    host = subprocess.Popen(["wine", env.probe_exe, "host-window", "90000", env.winpath(sync)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env.started.append(host)
    launcher = subprocess.Popen(["wine", env.probe_exe, "launch-preview", "60000", env.winpath(env.scr),
                                 env.winpath(sync)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    env.started.append(launcher)
    shown = os.path.join(sync, "shown")
    end = time.time() + 90
    while not os.path.exists(shown) and launcher.poll() is None and time.time() < end:
        time.sleep(0.05)
    check(os.path.exists(shown), "the launcher never saw the preview")
    host.kill()  # the host's process dies; nobody destroys its window
    host.wait(timeout=30)
    out = launcher.communicate(timeout=90)[0].decode("utf-8", "replace")
    log(out)
    check("preview=shown" in out, "the preview never showed in its host")
    check("exit=0" in out.splitlines(), "after its host died the preview ended with %r" % out.splitlines()[-1:])


def case_scene_and_key(env):
    """/s: the scene at its layout positions, the car moving, F10 ends it (0)."""
    layout = Layout(env)
    check(layout.screen.startswith("%dx%d" % SCREEN), "the probe sees a %s screen" % layout.screen)
    check(layout.font_covers == "1", "no installed font shows the scene's Japanese text (face %s)" % layout.font_face)
    proc, first_span, pixels = scene_shot(env, layout, "scene")
    # The signboard and the floor names of the building where the layout
    # puts them, as stored in the form.
    sign = layout.rect("ImgKanban")
    d = mean_difference(pixels, sign, form_picture(env, "ImgKanban.jpg"))
    check(d < 12, "the signboard at %s does not show ImgKanban.jpg (difference %.1f)" % (sign, d))
    hl, ht, hw, hh = layout.rect("ImgHaikei")
    column = max(8, hw * 18 // 620)
    d = mean_difference(pixels, (hl, ht + hh // 10, column, hh * 8 // 10), form_picture(env, "ImgHaikei.jpg"),
                        reference_crop=(0, 515 // 10, 18, 515 // 10 + 515 * 8 // 10), inset=2)
    check(d < 16, "the building's floor-name column does not show ImgHaikei.jpg (difference %.1f)" % d)
    compare_with_lab_render(env, layout, pixels)
    # The credit line: light text on black in the bottom right corner.
    ll, lt, lw, lh = layout.rect("Label2")
    label = pixels[lt:lt + lh, ll:ll + lw].astype(int)
    light = int((label.min(axis=2) > 160).sum())
    dark = int((label.max(axis=2) < 40).sum())
    check(light > 40 and dark > lw * lh // 2, "no light text on black at the credit line %s" % (layout.rect("Label2"),))
    # The backdrop is one of the data folder's photographs, not the stand-in:
    # its top-left corner, where nothing else lies, matches one of them.
    data = os.path.join(env.dist, "ZelvatoData")
    best = 255.0
    for n in range(6):
        photo = os.path.join(data, "tenbo%d.jpg" % n)
        if os.path.isfile(photo):
            pw, ph = Image.open(photo).size
            crop = (0, 0, pw * 320 // SCREEN[0], ph * 200 // SCREEN[1])
            best = min(best, mean_difference(pixels, (0, 0, 320, 200), photo, reference_crop=crop))
    log("backdrop: least difference to a data photograph %.1f" % best)
    check(best < 12, "the backdrop is none of the data folder's photographs")
    rc, values = env.probe("box", 500, "zelvato")
    check(first(values, "box") == "none", "an error box is up: %s" % values)
    # The car moves: its lime face shows at another height within a minute.
    end = time.time() + 60
    moved = None
    while time.time() < end and moved is None:
        span = car_span(env, layout)
        if span and abs(span[0] - first_span[0]) >= max(1, layout.elv_step):
            moved = span
        time.sleep(0.25)
    check(moved, "the car stayed at rows %s for a minute" % (first_span,))
    env.shot("scene-car-moved")
    log("car moved from rows %s to %s" % (first_span, moved))
    check(alive(proc), "the scene ended by itself")
    end_with_key(env, proc, "F10")


def case_scene_mouse_move(env):
    """Movements to the recorded position end nothing; one pixel further does."""
    spot = (40, 40)  # backdrop only, far from every other control
    layout = Layout(env)
    proc = start_scene(env, pointer=spot)
    wait_for_car(env, layout)
    time.sleep(1.0)
    check(alive(proc), "the scene ended while the mouse stood still")
    lparam = spot[0] | (spot[1] << 16)
    for _ in range(3):
        env.probe("post", SCENE_CLASS, WM_MOUSEMOVE, 0, lparam)
    time.sleep(1.0)
    check(alive(proc), "movements to the first position ended the scene")
    env.xdotool("mousemove_relative", "--", 1, 0)
    rc = wait_exit(proc, 20)
    check(rc == 0, "a movement of one pixel ended the program with %s, not 0" % rc)


def case_scene_click_building(env):
    """A press on the building picture ends the run with exit code 0. The
    program runs from a folder named in Japanese, with a blank in it: the data
    folder beside it is found and read all the same (no error box)."""
    folder = copy_of_dist(env, "ゼルバート 確認", lambda n: True)
    layout = Layout(env)
    hl, _, hw, _ = layout.rect("ImgHaikei")
    # Right of where ten waiting passengers could reach, in floor 2's room.
    spot = (hl + hw - 6, layout.floor_top[2] - layout.rect("ImgHito")[3] - 10)
    proc = start_scene(env, folder, pointer=spot)
    wait_for_car(env, layout)
    rc, values = env.probe("box", 2000, "zelvato")
    check(first(values, "box") == "none", "running from %s, an error box is up: %s" % (folder, values))
    check(alive(proc), "the scene ended before the click")
    env.xdotool("click", 1)
    rc = wait_exit(proc, 20)
    check(rc == 0, "a click on the building ended the program with %s, not 0" % rc)


def case_scene_click_car(env):
    """A press on the car ends nothing. The pointer waits in the shaft (put there
    before the start, so it never moves) until the car covers it; the click is
    trusted only if the car covers the point both before and after it. A car
    passing by would be gone before a loaded machine delivers the click, so the
    click waits for a car that has just stopped there: a stop lasts over a
    second."""
    layout = Layout(env)
    el, _, ew, eh = layout.rect("ImgElv")
    spot = (el + ew // 2, layout.floor_top[3] - eh // 2)
    margin = max(6, eh // 6)
    for attempt in range(3):
        proc = start_scene(env, pointer=spot)
        wait_for_car(env, layout)
        end = time.time() + 90
        clicked = False
        moving_at = time.time()
        last = None
        while time.time() < end and alive(proc):
            span = car_span(env, layout)
            if span != last:
                moving_at = time.time()
                last = span
                time.sleep(0.03)
                continue
            just_stopped = time.time() - moving_at < 0.6
            if span and just_stopped and span[0] + margin <= spot[1] <= span[1] - margin:
                env.xdotool("click", 1)
                after = car_span(env, layout)
                if after and after[0] + 2 <= spot[1] <= after[1] - 2:
                    clicked = True
                    log("clicked the car at %s; car rows %s then %s" % (spot, span, after))
                    break
                log("the car moved away around the click (%s, then %s); trying again" % (span, after))
                break
            time.sleep(0.03)
        if clicked:
            env.shot("scene-click-car")
            time.sleep(2.0)
            check(alive(proc), "a click on the car ended the scene (exit %s)" % proc.poll())
            # A press of another button on the backdrop ends it (exit code 0).
            env.probe("post", SCENE_CLASS, WM_RBUTTONDOWN, 2, 40 | (40 << 16))
            rc = wait_exit(proc, 20)
            check(rc == 0, "a right press on the backdrop ended the program with %s, not 0" % rc)
            return
        if alive(proc):
            env.probe("post", SCENE_CLASS, WM_CLOSE, 0, 0)
            wait_exit(proc, 20)
        log("attempt %d inconclusive" % (attempt + 1))
    raise Failure("the car never stood under the pointer long enough to click it")


def case_syscommand_and_close(env):
    """WM_SYSCOMMAND 0xF140 is answered with 1 and starts nothing; another
    system command takes its usual way: SC_CLOSE becomes a close that ends the
    run with exit code 0. (That no other parameter is answered with 1, 0xF141
    among them, the native tests of the input watch show: the default handling
    of a screen-saver request under Wine does not return.)"""
    layout = Layout(env)
    proc = start_scene(env, pointer=(40, 40))
    wait_for_car(env, layout)
    shown_before = first(env.probe("visible-windows")[1], "visible_windows")
    for _ in range(2):
        rc, values = env.probe("send", 10000, SCENE_CLASS, WM_SYSCOMMAND, 0xF140, 0)
        check(first(values, "result") == "1", "0xF140 was answered with %s, not 1" % first(values, "result"))
    time.sleep(1.0)
    check(alive(proc), "the screen-saver request ended the scene")
    shown_after = first(env.probe("visible-windows")[1], "visible_windows")
    check(shown_before == shown_after, "visible windows %s before the request, %s after" % (shown_before, shown_after))
    rc, values = env.probe("wait-window", 2000, SCENE_CLASS)
    check(rc == 0, "the scene window is gone after the screen-saver request")
    check(car_span(env, layout), "the scene is no longer on screen after the screen-saver request")
    env.shot("syscommand")
    env.probe("send", 10000, SCENE_CLASS, WM_SYSCOMMAND, 0xF060, 0)  # SC_CLOSE
    rc = wait_exit(proc, 20)
    check(rc == 0, "SC_CLOSE ended the program with %s, not 0" % rc)


@needs(server=two_monitors("%dx%d" % SCREEN, "%dx%d" % SECOND_MONITOR[2:]))
def case_two_monitors(env):
    """Two monitors: the scene fills the primary and a black window the other
    one, to its edges. A key while the pointer is on the other monitor, a
    movement there after the first recorded position, and a press there each
    end the run with exit code 0."""
    rc, values = env.probe("monitors")
    sl, st, sw, sh = SECOND_MONITOR
    second = "%d,%d,%d,%d" % (sl, st, sl + sw, st + sh)
    expected = ["0,0,%d,%d primary" % SCREEN, second + " other"]
    check(sorted(values.get("monitor", [])) == expected,
          "Windows reports the monitors %s, not %s" % (values.get("monitor"), expected))
    # Black on the second monitor must be the program's, not the bare root.
    root_colour = (255, 0, 255)
    env.screen.paint_root(root_colour)
    whole = (0, 0, sl + sw, max(SCREEN[1], st + sh))
    layout = Layout(env)
    spot = (sl + sw // 2, st + sh // 2)  # on the second monitor
    lparam = (sw // 2) | ((sh // 2) << 16)  # the same point in the black window
    for how in ("key", "movement", "press"):
        proc = start_scene(env, pointer=spot)
        rc, values = env.probe("wait-window", 10000, BLANK_CLASS)
        check(rc == 0, "%s run: no window on the second monitor" % how)
        check(first(values, "rect") == second,
              "%s run: the second monitor's window covers %s, not %s" % (how, first(values, "rect"), second))
        wait_for_car(env, layout)
        time.sleep(1.0)
        check(alive(proc), "%s run: the scene ended while nothing was touched" % how)
        if how == "key":
            pixels = env.shot("two-monitors", whole)
            sign = layout.rect("ImgKanban")
            d = mean_difference(pixels, sign, form_picture(env, "ImgKanban.jpg"))
            check(d < 12, "the primary does not show the signboard at %s (difference %.1f)" % (sign, d))
            blank = pixels[st:st + sh, sl:sl + sw]
            lit = int((blank.max(axis=2) > 0).sum())
            check(lit == 0, "%d pixels of the second monitor are not black" % lit)
            below = pixels[st + sh:, sl:sl + sw]
            check(below.size > 0 and bool((below == root_colour).all()),
                  "below the second monitor the screen is not the root's colour: the black window "
                  "reaches past its monitor, or the black is not the program's")
            env.xdotool("key", "a")
        elif how == "movement":
            # Movements to the first position end nothing; one pixel further does.
            for _ in range(3):
                env.probe("post", BLANK_CLASS, WM_MOUSEMOVE, 0, lparam)
            time.sleep(1.0)
            check(alive(proc), "movements to the first position on the second monitor ended the scene")
            env.xdotool("mousemove_relative", "--", 1, 0)
        else:
            env.xdotool("click", 1)
        rc = wait_exit(proc, 20)
        check(rc == 0, "a %s on the second monitor ended the program with %s, not 0" % (how, rc))


def set_screen_dpi(env, dpi):
    key = "HKCU\\Control Panel\\Desktop"
    if dpi is None:
        args = ["reg", "delete", key, "/v", "LogPixels", "/f"]
    else:
        args = ["reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"]
    subprocess.run(["wine", *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def case_scene_high_dpi(env):
    """On a 144 pixels-per-inch screen the scene takes its density from the
    primary monitor: drawn where the layout for 144 puts it (which is not where
    the layout for 96 would), still covering the screen."""
    layout96 = Layout(env)
    set_screen_dpi(env, 144)
    try:
        layout = Layout(env)
        check(layout.screen == "%dx%d@144" % SCREEN, "the probe sees %s after setting 144" % layout.screen)
        check(layout.rect("ImgKanban") != layout96.rect("ImgKanban"), "the layout does not depend on the density")
        proc, _, pixels = scene_shot(env, layout, "scene-144")
        sign = layout.rect("ImgKanban")
        d = mean_difference(pixels, sign, form_picture(env, "ImgKanban.jpg"))
        check(d < 12, "the signboard is not where the 144 layout puts it, %s (difference %.1f)" % (sign, d))
        d96 = mean_difference(pixels, layout96.rect("ImgKanban"), form_picture(env, "ImgKanban.jpg"))
        log("signboard: difference %.1f at the 144 layout, %.1f at the 96 one" % (d, d96))
        check(d96 > d + 10, "the signboard shows where the 96 layout would put it as well")
        end_with_key(env, proc, "a")  # a plain key: WM_KEYDOWN, where F10 above is WM_SYSKEYDOWN
    finally:
        set_screen_dpi(env, None)


def case_scene_density_fit(env):
    """At 192 pixels per inch a 1920x1080 screen is too low for the scene laid
    out at 192: it is laid out at the largest density that keeps the roof on
    the screen. The signboard shows, as zelvato-lab renders 1920x1080@192, and
    the car is seen whole when it stands at floor 5."""
    set_screen_dpi(env, 192)
    try:
        layout = Layout(env)
        check(layout.screen == "%dx%d@192" % SCREEN, "the probe sees %s after setting 192" % layout.screen)
        sign = layout.rect("ImgKanban")
        car_left, _, car_width, car_height = layout.rect("ImgElv")
        at_floor5 = layout.floor_top[5] - car_height
        check(sign[1] >= 0 and layout.rect("ImgOkujo")[1] >= 0 and at_floor5 >= 0,
              "the layout puts the roof or floor 5 above the screen: signboard %s, car at floor 5 from row %d"
              % (sign, at_floor5))
        proc, _, pixels = scene_shot(env, layout, "scene-192")
        d = mean_difference(pixels, sign, form_picture(env, "ImgKanban.jpg"))
        check(d < 12, "the signboard at %s does not show ImgKanban.jpg (difference %.1f)" % (sign, d))
        compare_with_lab_render(env, layout, pixels, dpi=192)
        # Floor 5 is served sooner or later: passengers arrive there and ride
        # there. The car's lime face then shows just inside its frame, below
        # row at_floor5, and all of it above floor 5's line.
        frame = max(2, car_height // 8)
        end = time.time() + 240
        seen = None
        while time.time() < end and seen is None:
            span = car_span(env, layout)
            if span and at_floor5 <= span[0] <= at_floor5 + frame and span[1] < layout.floor_top[5]:
                seen = span
            else:
                time.sleep(0.1)
        check(seen, "the car never showed at floor 5 (rows %d to %d) in four minutes"
              % (at_floor5, layout.floor_top[5]))
        env.shot("scene-192-floor5")
        log("car at floor 5: lime rows %s, car from row %d" % (seen, at_floor5))
        end_with_key(env, proc, "a")
    finally:
        set_screen_dpi(env, None)


def copy_of_dist(env, name, keep):
    folder = os.path.join(env.work, name)
    os.makedirs(os.path.join(folder, "ZelvatoData"), exist_ok=True)
    shutil.copy2(env.scr, folder)
    data = os.path.join(env.dist, "ZelvatoData")
    for entry in (os.listdir(data) if os.path.isdir(data) else []):
        if keep(entry):
            shutil.copy2(os.path.join(data, entry), os.path.join(folder, "ZelvatoData"))
    return folder


def case_missing_backdrops(env):
    """The backdrop photographs missing: the error box names the file (in a
    folder named in Japanese, so the name crosses to the box intact), and the
    scene goes on behind it; a close from outside ends it with code 0."""
    folder = copy_of_dist(env, "背景なし", lambda n: n.lower().startswith("hito"))
    check(len(os.listdir(os.path.join(folder, "ZelvatoData"))) == 5, "the figure pictures are missing from the dist")
    layout = Layout(env)
    proc = start_scene(env, folder, pointer=(40, 40))
    rc, values = env.probe("box", 30000, "zelvato")
    text = first(values, "text", "")
    expected = re.compile(r"^ファイル %s\\ZelvatoData\\tenbo[0-5]\.jpg は開けません\.$"
                          % re.escape(env.winpath(folder)))
    check(expected.match(text), "the error box says %r" % text)
    check(first(values, "icon") == "1", "the error box has no error icon")
    check(first(values, "buttons") == "1", "the error box has more than its OK button")
    first_span = wait_for_car(env, layout)
    end = time.time() + 60
    moved = None
    while time.time() < end and moved is None:
        span = car_span(env, layout)
        if span and span[0] != first_span[0]:
            moved = span
        time.sleep(0.25)
    env.shot("missing-backdrops")
    check(moved, "the car did not move while the error box was up")
    rc, values = env.probe("box", 2000, "zelvato")
    check(first(values, "box") != "none", "the error box went away by itself")
    env.probe("post", SCENE_CLASS, WM_CLOSE, 0, 0)
    rc = wait_exit(proc, 20)
    check(rc == 0, "a close request ended the program with %s, not 0" % rc)


def case_missing_data_folder(env):
    """No data folder at all: the first box names the backdrop file; answered,
    the next names a figure; the run goes on (a failed arrival reports a file
    not reported before) and a close request ends it with code 0 even while a
    box is up."""
    folder = os.path.join(env.work, "no-data")
    os.makedirs(folder, exist_ok=True)
    shutil.copy2(env.scr, folder)
    proc = start_scene(env, folder, pointer=(40, 40))
    prefix = re.escape(env.winpath(folder) + "\\ZelvatoData\\")
    rc, values = env.probe("box", 30000, "zelvato", "ok")
    check(re.match(r"^ファイル %stenbo[0-5]\.jpg は開けません\.$" % prefix, first(values, "text", "")),
          "the first error box says %r" % first(values, "text"))
    rc, values = env.probe("box", 30000, "zelvato", "ok")
    check(re.match(r"^ファイル %sHito[0-4]\.bmp は開けません\.$" % prefix, first(values, "text", "")),
          "the second error box says %r" % first(values, "text"))
    # The arrivals that follow fail as well and are reported one box at a time.
    rc, values = env.probe("box", 30000, "zelvato")
    check(re.match(r"^ファイル %sHito[0-3]\.bmp は開けません\.$" % prefix, first(values, "text", "")),
          "a failed arrival's box says %r" % first(values, "text"))
    env.shot("missing-data-folder")
    check(alive(proc), "the run ended after the error boxes")
    env.probe("post", SCENE_CLASS, WM_CLOSE, 0, 0)
    rc = wait_exit(proc, 20)
    check(rc == 0, "a close request ended the program with %s, not 0" % rc)


def without_data_folder(env, name):
    folder = os.path.join(env.work, name)
    os.makedirs(folder, exist_ok=True)
    shutil.copy2(env.scr, folder)
    return folder


def case_error_boxes_once(env):
    """No data folder, and every box answered as it comes for two minutes: a
    file is reported in one box the first time it fails and never again, each
    box with its full text; the scene runs on behind them."""
    folder = without_data_folder(env, "no-data-answered")
    proc = start_scene(env, folder, pointer=(40, 40))
    expected = re.compile(r"^ファイル %s(tenbo[0-5]\.jpg|Hito[0-4]\.bmp) は開けません\.$"
                          % re.escape(env.winpath(folder) + "\\ZelvatoData\\"))
    texts = []
    end = time.time() + 120
    while time.time() < end and alive(proc):
        rc, values = env.probe("box", 5000, "zelvato", "ok")
        if rc == 0:
            texts.append(first(values, "text", ""))
    log("%d boxes in two minutes: %s" % (len(texts), texts))
    check(alive(proc), "the run ended while its boxes were answered (exit %s)" % proc.poll())
    check(texts, "no error box came up without the data folder")
    for text in texts:
        check(expected.match(text), "an error box says %r" % text)
    repeated = sorted({t for t in texts if texts.count(t) > 1})
    check(not repeated, "files reported more than once: %s" % repeated)
    env.probe("post", SCENE_CLASS, WM_CLOSE, 0, 0)
    rc = wait_exit(proc, 20)
    check(rc == 0, "a close request ended the program with %s, not 0" % rc)


def case_error_box_input(env):
    """While an error box is up the screen saver's own rules still hold: a key
    on the box, a movement of the mouse (after the first position recorded),
    a press on the scene or a press on the box itself (the box comes up in
    the middle of the screen, under the pointer) ends the run at once, box and
    all, with exit code 0."""
    folder = without_data_folder(env, "no-data-input")
    middle = (SCREEN[0] // 2, SCREEN[1] // 2)
    for how, pointer in (("key", (40, 40)), ("movement", (40, 40)), ("press", (40, 40)), ("press on the box", middle)):
        proc = start_scene(env, folder, pointer=pointer)
        rc, values = env.probe("box", 30000, "zelvato")
        check(rc == 0, "no error box came up for the %s" % how)
        left, top, right, bottom = (int(v) for v in first(values, "box_rect", "0,0,0,0").split(","))
        on_box = left <= pointer[0] < right and top <= pointer[1] < bottom
        check(on_box == (how == "press on the box"), "the box at %s is%s under the pointer at %s"
              % (first(values, "box_rect"), "" if on_box else " not", pointer))
        time.sleep(0.5)
        if how == "key":
            started = time.time()
            env.xdotool("key", "a")
        elif how == "movement":
            # The first movement may only record where the mouse is.
            env.xdotool("mousemove_relative", "--", 1, 0)
            time.sleep(0.3)
            started = time.time()
            env.xdotool("mousemove_relative", "--", 1, 0)
        else:
            started = time.time()
            env.xdotool("click", 1)
        rc = wait_exit(proc, 10)
        took = time.time() - started
        log("a %s while the box was up: exit %s after %.2f s" % (how, rc, took))
        check(rc == 0, "a %s while an error box was up ended the program with %s, not 0" % (how, rc))
        check(took < 1.5, "a %s while an error box was up took %.2f s to end the run" % (how, took))
        rc, values = env.probe("box", 1000, "zelvato")
        check(rc != 0, "an error box is left after the run ended")


def case_display_power(env):
    """The power manager's word that the display went off stops every present
    while the scene runs on; when the display is back the whole frame shows
    at once."""
    layout = Layout(env)
    proc = start_scene(env, pointer=(40, 40))
    wait_for_car(env, layout)
    rc, values = env.probe("display", 10000, SCENE_CLASS, "off")
    check(rc == 0 and first(values, "result") == "1", "the display-off broadcast was not answered: %s" % values)
    # Ten seconds hold three arrival steps and the car's travel: the screen
    # would change, were anything presented.
    before = env.shot("display-off-start")
    changed = False
    for _ in range(10):
        time.sleep(1.0)
        if (env.grab() != before).any():
            changed = True
            break
    check(not changed, "the screen changed while the display was off")
    check(alive(proc), "the run ended while the display was off")
    rc, values = env.probe("display", 10000, SCENE_CLASS, "on")
    check(rc == 0, "the display-on broadcast was not answered: %s" % values)
    time.sleep(0.5)
    after = env.shot("display-on")
    check((after != before).any(), "the screen did not change when the display came back")
    end_with_key(env, proc, "a")


@needs(server=NO_SERVER)
def case_program_file(env):
    """Zelvato.scr needs no DLL beyond Windows' own, is a GUI program built
    for ASLR (high-entropy) and DEP, and carries its resources: the name the
    display settings list (string 1), the icon, version information, and a
    manifest declaring per-monitor DPI awareness."""
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", env.scr], stdout=subprocess.PIPE, check=True,
                         timeout=60).stdout.decode()
    dlls = sorted(set(re.findall(r"DLL Name: (\S+)", out)))
    log("imports: " + ", ".join(dlls))
    system = {"kernel32.dll", "user32.dll", "gdi32.dll", "imm32.dll", "msvcrt.dll", "shell32.dll", "advapi32.dll",
              "ole32.dll", "comctl32.dll"}
    foreign = [d for d in dlls if d.lower() not in system]
    check(not foreign, "Zelvato.scr needs DLLs that Windows does not have: %s" % foreign)
    check("Subsystem\t\t00000002" in out, "Zelvato.scr is not a Windows GUI program")
    for flag in ("HIGH_ENTROPY_VA", "DYNAMIC_BASE", "NX_COMPAT"):
        check(re.search(r"^\s+%s$" % flag, out, re.M), "Zelvato.scr is not built with %s" % flag)
    rc, values = env.probe("resources", env.winpath(env.scr))
    check(rc == 0, "the probe could not read the resources")
    check(first(values, "string1") == "Zelvato", "string 1 is %r, not the screen saver's name" % first(values, "string1"))
    check(first(values, "group_icon") == "1", "Zelvato.scr carries no icon")
    check(first(values, "manifest_per_monitor_v2") == "1" and first(values, "manifest_dpi_aware_pm") == "1",
          "the manifest does not declare per-monitor DPI awareness")
    check(first(values, "original_filename") == "Zelvato.scr", "the version information names %r"
          % first(values, "original_filename"))
    check(first(values, "product_name") == "Zelvato", "the product name is %r" % first(values, "product_name"))
    check(re.match(r"^\d+\.\d+\.\d+\.\d+$", first(values, "file_version", "")), "no file version")


if __name__ == "__main__":
    run_main(globals(), Env, ["dist", "probe"], xvfb("%dx%dx24" % SCREEN))
