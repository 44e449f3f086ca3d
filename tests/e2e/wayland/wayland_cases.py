#!/usr/bin/python3
"""The end-to-end cases of zelvato as a Wayland client, each a case_
function (e2e_common.py: CTest reads them from here). Every case starts a
compositor of its own (wayland_support.Session: sway headless, weston's
headless backend, mutter nested on an Xvfb, KWin nested in sway), runs the
real program against it as the tests' user, and observes it from outside:
screenshots (grim, weston's screenshooter) whose
still parts must equal zelvato-lab's render of the same size, density and
seed pixel for pixel (screenshots of mutter's Xvfb through ImageMagick's
import, presses there through xdotool); the protocol log libwayland writes with
WAYLAND_DEBUG=client; exit codes, stderr, and what is left behind."""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wayland_support import (FULL_HD, Env, Leftovers, Process, check, children_of, commits, log,  # noqa: E402
                             requests, scratch_folder, shm_buffer_sizes, wait_until)
from scene_oracle import car_face_whole  # noqa: E402 - wayland_support put the shared folder on the path
from deb_root import deb_file, dpkg, empty_root, files_under  # noqa: E402
from e2e_common import NO_SERVER, needs, run_main, xvfb  # noqa: E402 - wayland_support put the shared folder on path

PROTOCOL_LOG = {"WAYLAND_DEBUG": "client"}
# Native runs get no X display: the program cannot fall back to X11 unseen.
NATIVE = {"WAYLAND_DEBUG": "client", "DISPLAY": None}
OVERLAY, BACKGROUND = 3, 0
ANCHOR_ALL_EDGES = 15


def layer_surfaces(text):
    """The layer of each layer surface the client asked for."""
    return [int(arguments.split(",")[3]) for interface, _, request, arguments in requests(text)
            if interface == "zwlr_layer_shell_v1" and request == "get_layer_surface"]


def layer_requests(text, request):
    return [arguments.strip() for interface, _, name, arguments in requests(text)
            if interface == "zwlr_layer_surface_v1" and name == request]


def ended_within(run, seconds, what):
    started = time.time()
    rc = run.wait(seconds)
    check(rc == 0, "%s did not end the run with 0 within %g s: %s; its lines on stderr %s" % (
        what, seconds, rc, zelvato_lines(run)))
    log("%s ended the run %.2f s later" % (what, time.time() - started))


def zelvato_lines(run):
    return [line for line in run.stderr().splitlines() if line.startswith("zelvato")]


# --- the cases -----------------------------------------------------------------

def case_fullscreen(env):
    """--fullscreen on one 1920x1080 output, natively (no X display to fall
    back to): an overlay layer surface anchored to every edge with the
    keyboard exclusive; its still parts equal zelvato-lab's render of the
    same size and seed, the car moves; a key ends the run with 0 within a
    second, leaving nothing in XDG_RUNTIME_DIR or /dev/shm."""
    session = env.start()
    before = Leftovers(env)
    run = env.run("--fullscreen", "--seed", 5, extra_env=NATIVE)
    env.scene.wait_for_scenes("fullscreen", [((0, 0), FULL_HD, 96)], 5)
    env.scene.car_moves(env.scene.layout(*FULL_HD, 96))
    check(run.alive(), "the run ended while nothing was touched")
    log_text = run.stderr()
    check(layer_surfaces(log_text) == [OVERLAY], "layer surfaces asked for: %s, not one overlay surface" %
          layer_surfaces(log_text))
    check(layer_requests(log_text, "set_anchor") == [str(ANCHOR_ALL_EDGES)],
          "anchors %s, not every edge" % layer_requests(log_text, "set_anchor"))
    check("1" in layer_requests(log_text, "set_keyboard_interactivity"),
          "the keyboard is not asked for exclusively: %s" % layer_requests(log_text, "set_keyboard_interactivity"))
    check((1920, 1080) in shm_buffer_sizes(log_text), "no 1920x1080 buffer: %s" % shm_buffer_sizes(log_text)[:5])
    session.key("a")
    ended_within(run, 1, "a key")
    check(zelvato_lines(run) == [], "stderr: %s" % zelvato_lines(run))
    before.check_none()

    # A keyboard already there when the run starts, as in any session (the
    # keyboards above come and go with each wtype): it types six seconds
    # later, once the scene shows.
    typist = Process(env, ["wtype", "-s", "6000", "a"], "typist")
    time.sleep(0.5)
    run = env.run("--fullscreen", "--seed", 5, extra_env=NATIVE, name="keyboard-first")
    env.scene.wait_for_scenes("keyboard-first", [((0, 0), FULL_HD, 96)], 5, seconds=5)
    check(typist.alive(), "the scene took too long: the keyboard typed before it showed")
    check(typist.wait(10) == 0, "wtype failed: %s" % typist.stderr())
    ended_within(run, 1, "a key of a keyboard there from the start")
    before.check_none()


def case_two_outputs(env):
    """Two outputs, 1920x1080 and 1280x720 to its right: each shows its own
    scene laid out for its size. The second taken away during the run (its
    wl_output removed): the run goes on, the first's car moving; an output
    made during the run gets a scene; a key ends the run with 0. A headless
    sway 1.7 can neither unplug nor disable an output, so this sway runs
    inside another (the host), an output per window of the host's: closing
    a window takes its output away."""
    host = env.start(size=(3300, 1200))
    session = env.start(host=host, outputs=2,
                        extra_config="output WL-2 mode 1280x720 position 1920 0\n")
    before = Leftovers(env)
    run = env.run("--fullscreen", "--seed", 6, extra_env=NATIVE)
    env.scene.wait_for_scenes("first-output", [((0, 0), FULL_HD, 96)], 6, output="WL-1")
    env.scene.wait_for_scenes("second-output", [((0, 0), (1280, 720), 96)], 6, output="WL-2")
    log_text = run.stderr()
    check(layer_surfaces(log_text) == [OVERLAY, OVERLAY], "layer surfaces: %s" % layer_surfaces(log_text))

    host.swaymsg('[title="- WL-2$"]', "kill")
    wait_until("the second output gone", 10, lambda: '"WL-2"' not in session.swaymsg("-t", "get_outputs"))
    time.sleep(1)
    check(run.alive(), "taking an output away ended the run: %s; stderr %r" % (run.proc.poll(),
                                                                               run.stderr()[-500:]))
    check("global_remove" in run.stderr(), "the run was not told that the output went")
    env.scene.car_moves(env.scene.layout(*FULL_HD, 96), output="WL-1")
    check(run.alive(), "the run ended after an output was taken away")

    session.swaymsg("create_output")
    session.swaymsg("output", "WL-3", "mode", "1024x768", "position", "1920", "0")
    env.scene.wait_for_scenes("output-added", [((0, 0), (1024, 768), 96)], 6, output="WL-3")
    env.scene.wait_for_scenes("first-output-still", [((0, 0), FULL_HD, 96)], 6, output="WL-1")
    session.key("a")
    ended_within(run, 1, "a key")
    before.check_none()


def case_scale2(env):
    """An output of scale 2 (3840x2160 pixels, 1920x1080 logical): the
    surface's buffer is 3840x2160 with buffer scale 2, and the screenshot
    equals zelvato-lab's render at 3840x2160@192 in its still parts: drawn
    sharp at the output's pixels, not enlarged by the compositor."""
    env.start(size=(3840, 2160), scale=2)
    before = Leftovers(env)
    run = env.run("--fullscreen", "--seed", 7, extra_env=NATIVE)
    env.scene.wait_for_scenes("scale2", [((0, 0), (3840, 2160), 192)], 7, seconds=60)
    log_text = run.stderr()
    scales = [arguments for interface, _, request, arguments in requests(log_text)
              if interface == "wl_surface" and request == "set_buffer_scale"]
    check("2" in scales, "no set_buffer_scale(2): %s" % scales)
    check((3840, 2160) in shm_buffer_sizes(log_text), "no 3840x2160 buffer: %s" % shm_buffer_sizes(log_text)[:5])
    run.end()
    before.check_none()


def case_rotated(env):
    """An output turned to portrait (1920x1080 rotated 90 degrees: 1080x1920
    logical): the scene is laid out for 1080x1920, where the building, laid
    out smaller, stands within the width; the screenshot equals zelvato-lab's
    render of that screen in its still parts and shows the car's whole face
    where the layout puts it."""
    env.start(extra_config="output HEADLESS-1 transform 90\n")
    portrait = (FULL_HD[1], FULL_HD[0])
    before = Leftovers(env)
    run = env.run("--fullscreen", "--seed", 8, extra_env=NATIVE)
    pixels = env.scene.wait_for_scenes("rotated", [((0, 0), portrait, 96)], 8)
    check(pixels.shape[:2] == (portrait[1], portrait[0]), "the output's screenshot is %s" % (pixels.shape,))
    layout = env.scene.layout(*portrait, 96)
    top = car_face_whole(pixels, layout)
    log("the car's face shows whole at x = %d..%d, from y = %d" % (
        layout["ImgElv"][0], layout["ImgElv"][0] + layout["ImgElv"][2], top))
    run.end()
    before.check_none()


def case_background(env):
    """--background: a background layer surface on the output, taking no
    keyboard; the scene shows around a window over it (zelvato --window,
    floating at the lower right); keys typed into that window do not end the
    background run (and q ends the window, so they reached it); SIGTERM
    ends the background run with 0."""
    session = env.start(extra_config="for_window [title=\".*\"] move position 1300 680\n")
    before = Leftovers(env)
    background = env.run("--background", "--seed", 8, extra_env=NATIVE, name="background")
    env.scene.wait_for_scenes("background", [((0, 0), FULL_HD, 96)], 8)
    log_text = background.stderr()
    check(layer_surfaces(log_text) == [BACKGROUND], "layer surfaces: %s, not one background surface" %
          layer_surfaces(log_text))
    check(all(v == "0" for v in layer_requests(log_text, "set_keyboard_interactivity")),
          "the background asks for the keyboard: %s" % layer_requests(log_text, "set_keyboard_interactivity"))

    window = env.run("--window", "600x380", "--seed", 3, extra_env={"DISPLAY": None}, name="window")
    window_rect = (1300, 680, 600, 380)
    wait_until("the window mapped and focused", 15,
               lambda: (session.view_of(window.pid) or {}).get("focused"), step=0.3)
    rect = session.view_of(window.pid)["rect"]
    check((rect["x"], rect["y"], rect["width"], rect["height"]) == window_rect, "the window is at %s" % rect)
    session.key("a")
    session.key("-k", "space")
    session.key("-k", "Return")
    time.sleep(1)
    check(background.alive(), "keys typed into the window ended the background run")
    check(window.alive(), "keys other than q ended the window")
    pixels = env.shot("background-under-window")
    differing = env.scene.still_part_differences(pixels, (0, 0), FULL_HD, 8, 96, covered=window_rect)
    log("around the window: %s" % differing)
    check(differing and not any(differing.values()), "the scene around the window differs: %s" % differing)
    env.scene.car_moves(env.scene.layout(*FULL_HD, 96))
    session.key("q")
    ended_within(window, 5, "q typed into the window")
    check(background.alive(), "q typed into the window ended the background run")
    background.end()
    before.check_none()


def descendants(pid):
    found = []
    for child in children_of(pid):
        found += [child] + descendants(child)
    return found


def case_swayidle(env):
    """The recipe `swayidle timeout N 'zelvato --fullscreen'`, with a
    timeout of one second: the session goes idle, the scene appears, a key
    ends it with 0 (the command line reports the exit status)."""
    session = env.start()
    before = Leftovers(env)
    command = "%s --fullscreen --seed 9; echo \"zelvato exit $?\" >&2" % env.program
    idle = Process(env, ["swayidle", "timeout", "1", command], "swayidle", {"DISPLAY": None})
    ended = []

    def stop_idle():
        # swayidle runs the command through a shell: the shell and zelvato
        # are this case's too.
        family = descendants(idle.pid)
        idle.stop()
        for pid in family:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    env.cleanups.append(lambda: ended or stop_idle())
    env.scene.wait_for_scenes("swayidle", [((0, 0), FULL_HD, 96)], 9)
    env.scene.car_moves(env.scene.layout(*FULL_HD, 96))
    check("zelvato exit" not in idle.stderr(), "zelvato ended before a key: %r" % idle.stderr()[-500:])
    session.key("a")
    started = time.time()
    wait_until("zelvato ending on the key", 2, lambda: "zelvato exit" in idle.stderr(), step=0.05)
    log("zelvato ended %.2f s after the key" % (time.time() - started))
    stop_idle()
    ended.append(True)
    lines = [line for line in idle.stderr().splitlines() if line.startswith("zelvato")]
    check(lines == ["zelvato exit 0"], "the recipe's zelvato: %s" % lines)
    before.check_none()


def case_weston_fallback(env):
    """weston (no layer shell): --fullscreen falls back to an xdg_toplevel
    made full-screen on the output, its buffers the output's size, and its
    pixels cover the whole output (weston's panel and background gone), its
    still parts equal to zelvato-lab's render; SIGTERM ends it with 0.

    The pixels are weston's screenshooter's. weston's pixman renderer copies
    an XRGB8888 buffer's padding byte as it is and the screenshooter's PNG
    keeps it as alpha: the program sets it, so the screenshot must be
    opaque."""
    session = env.start(kind="weston")
    before = Leftovers(env)
    run = env.run("--fullscreen", "--seed", 10, extra_env=NATIVE)
    env.scene.render(1920, 1080, 10, 96)
    env.scene.layout(1920, 1080, 96)
    seen = {}

    def covered():
        pixels = session.screenshot(alpha=True)
        seen["pixels"] = pixels
        return not any(env.scene.still_part_differences(pixels[..., :3], (0, 0), FULL_HD, 10, 96).values())
    try:
        wait_until("the output covered by the full-screen window's pixels", 45, covered, step=0.5)
    finally:
        if "pixels" in seen:
            Image.fromarray(seen["pixels"]).save(os.path.join(env.work, "weston.png"))
    transparent = int((seen["pixels"][..., 3] != 255).sum())
    check(transparent == 0, "%d pixels of the screenshot are not opaque: the buffers' padding byte is not set" %
          transparent)
    log_text = run.stderr()
    names = {(interface, request) for interface, _, request, _ in requests(log_text)}
    check(("xdg_toplevel", "set_fullscreen") in names, "no xdg_toplevel.set_fullscreen in the protocol log")
    check(not any(interface.startswith("zwlr_layer") for interface, _ in names), "layer shell asked of weston")
    check((1920, 1080) in shm_buffer_sizes(log_text), "no 1920x1080 buffer: %s" % shm_buffer_sizes(log_text)[:5])
    check(run.alive(), "the run ended by itself")
    run.end()
    before.check_none()


def case_no_compositor(env):
    """No compositor reached, in each way an environment can be broken (a
    missing socket, an unreadable runtime folder, XDG_RUNTIME_DIR unset, a
    WAYLAND_SOCKET that is no descriptor), and no X display either (DISPLAY
    unset, empty, or naming no server): exit 1 and one "zelvato: " line per
    display system tried, the Wayland one first, each naming what it tried;
    a forced backend or --root tells only its own. Nothing is left in the
    runtime folder or /dev/shm."""
    runtime = scratch_folder(env, "zelvato-wl-run-", 0o700, env.user)
    locked = scratch_folder(env, "zelvato-wl-locked-", 0o000, env.user)
    env.cleanups.append(lambda: os.chmod(locked, 0o700))
    shm = env.user.shm_entries()
    missing = {"XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": "wayland-nowhere"}
    no_wayland = "cannot connect to the Wayland compositor: "
    missing_socket = no_wayland + "%s/wayland-nowhere (WAYLAND_DISPLAY=wayland-nowhere in $XDG_RUNTIME_DIR): " \
        "No such file or directory" % runtime
    junk_socket = no_wayland + "WAYLAND_SOCKET=junk: not a valid descriptor"
    display_unset = "no display is set (DISPLAY is unset): run it in an X session or set DISPLAY"
    no_server = "cannot open display ':999'"
    cases = [
        ("missing-socket", ["--window"], missing, [missing_socket, display_unset]),
        ("unreadable-runtime", ["--fullscreen"],
         {"XDG_RUNTIME_DIR": locked, "WAYLAND_DISPLAY": "wayland-0", "DISPLAY": ":999"},
         [no_wayland + "%s/wayland-0 (WAYLAND_DISPLAY=wayland-0 in $XDG_RUNTIME_DIR): Permission denied" % locked,
          no_server]),
        ("runtime-unset", ["--background"], {"WAYLAND_DISPLAY": "wayland-0", "DISPLAY": ""},
         [no_wayland + "WAYLAND_DISPLAY=wayland-0: XDG_RUNTIME_DIR is unset",
          "no display is set (DISPLAY is empty): run it in an X session or set DISPLAY"]),
        ("junk-socket", ["--fullscreen"], {"WAYLAND_SOCKET": "junk"}, [junk_socket, display_unset]),
        ("junk-socket-forced", ["--window", "--wayland"], {"WAYLAND_SOCKET": "junk", "DISPLAY": ":999"},
         [junk_socket]),
        ("missing-socket-forced", ["--fullscreen", "--wayland"], dict(missing, DISPLAY=":999"), [missing_socket]),
        ("x11-forced", ["--window", "--x11"], missing, [display_unset]),
        ("root", ["--root"], dict(missing, DISPLAY=":999"), [no_server]),
    ]
    for name, args, variables, expected in cases:
        run = Process(env, [env.program, *args], name, variables)
        rc = run.wait(10)
        lines = run.stderr().splitlines()
        log("%s: exit %s, stderr %s" % (name, rc, lines))
        check(rc == 1, "%s: exit %s, not 1" % (name, rc))
        check(lines == ["zelvato: " + line for line in expected], "%s: stderr %r, not %r" % (name, lines, expected))
    check(os.listdir(runtime) == [], "left in XDG_RUNTIME_DIR: %s" % os.listdir(runtime))
    check(env.user.shm_entries() - shm == set(), "left in /dev/shm: %s" % (env.user.shm_entries() - shm))


def case_compositor_killed(env):
    """The compositor killed (SIGKILL) under a running --fullscreen: one
    line "zelvato: ...", exit 1, nothing of the run left in the runtime
    folder or /dev/shm."""
    session = env.start()
    before = Leftovers(env)
    run = env.run("--fullscreen", "--seed", 11, extra_env={"DISPLAY": None})
    env.scene.wait_for_scenes("before-the-kill", [((0, 0), FULL_HD, 96)], 11)
    session.stop(signal.SIGKILL)
    rc = run.wait(10)
    lines = run.stderr().splitlines()
    log("exit %s, stderr %s" % (rc, lines))
    check(rc == 1, "losing the compositor ended the run with %s, not 1" % rc)
    check(len(lines) == 1 and lines[0].startswith("zelvato: "), "stderr %r is not one zelvato: line" % lines)
    before.check_none(compositor_gone=True)


def frame_pacing_faults(text, surface):
    """Commits of `surface` made while the frame callback asked for with an
    earlier commit had not been done yet."""
    pending, waiting, faults = set(), set(), 0
    for line in text.splitlines():
        if "-> wl_surface@%d.frame(" % surface in line:
            pending.add(int(line.split("wl_callback@")[1].split(")")[0]))
        elif "-> wl_surface@%d.commit(" % surface in line:
            if waiting:
                faults += 1
            waiting |= pending
            pending = set()
        elif ".done(" in line and "wl_callback@" in line and "->" not in line:
            waiting.discard(int(line.split("wl_callback@")[1].split(".")[0]))
    return faults


def case_damage(env):
    """A tick damages only small rectangles: after the first frame, every
    commit of the full-screen surface damages (wl_surface.damage_buffer) less
    than a quarter of it in all, never the whole surface; commits with
    damage keep coming while the car moves; one frame callback per commit,
    and no commit while the last one's callback is pending."""
    env.start()
    before = Leftovers(env)
    run = env.run("--fullscreen", "--seed", 12, extra_env=NATIVE)
    env.scene.wait_for_scenes("damage", [((0, 0), FULL_HD, 96)], 12)
    env.scene.car_moves(env.scene.layout(*FULL_HD, 96))
    time.sleep(3)
    run.end()
    text = run.stderr()
    per_surface = commits(text)
    check(per_surface, "no commit in the protocol log")
    surface, history = max(per_surface.items(), key=lambda item: len(item[1]))
    drawn = [c for c in history if c]
    check(len(drawn) >= 2, "%d commits with damage on surface %d" % (len(drawn), surface))
    full = FULL_HD[0] * FULL_HD[1]
    later = drawn[1:]
    areas = [sum(w * h for _, _, w, h in c) for c in later]
    log("surface %d: %d commits, %d with damage; after the first, damaged pixels per commit: max %d, median %d" % (
        surface, len(history), len(drawn), max(areas), sorted(areas)[len(areas) // 2]))
    check(len(later) >= 10, "only %d commits with damage after the first frame while the car moved" % len(later))
    check(max(areas) < full // 4, "a commit after the first frame damaged %d pixels (of %d)" % (max(areas), full))
    check(all((0, 0, 1920, 1080) not in c for c in later), "the whole surface damaged after the first frame")
    frames = sum(1 for interface, number, request, _ in requests(text)
                 if interface == "wl_surface" and number == surface and request == "frame")
    log("frame callbacks asked for: %d, commits with damage: %d" % (frames, len(drawn)))
    check(frames >= len(drawn) - 1, "%d frame callbacks for %d commits with damage" % (frames, len(drawn)))
    faults = frame_pacing_faults(text, surface)
    check(faults == 0, "%d commits made while a frame callback was pending" % faults)
    before.check_none()


class Pointer:
    """The tests' virtual pointer (zelvato-wlpointer) on the case's sway."""

    def __init__(self, env):
        self.process = Process(env, [env.pointer_probe], "pointer", stdin=subprocess.PIPE)
        wait_until("the virtual pointer", 10,
                   lambda: self.process.stdout().startswith("ready") or not self.process.alive(), step=0.05)
        check(self.process.alive(), "the virtual pointer could not be made: %s" % self.process.stderr())
        self.done = 0

    def send(self, line):
        self.process.proc.stdin.write((line + "\n").encode())
        self.process.proc.stdin.flush()
        self.done += 1
        wait_until("the pointer doing %r" % line, 10,
                   lambda: self.process.stdout().count("ok\n") >= self.done or not self.process.alive(), step=0.02)
        check(self.process.alive(), "the pointer failed on %r: %s" % (line, self.process.stderr()))


def case_pointer(env):
    """The pointer through wlroots' virtual pointer: the first position over
    the scene ends nothing, a movement of one pixel from it ends the run
    with 0; in a new run, a press of the right button over the backdrop
    ends it with 0. The cursor is hidden over the scene. Each run starts with the pointer in the lower right
    corner, outside the parts compared (sway draws its cursor there until
    the pointer enters the scene, which hides it)."""
    env.start()
    pointer = Pointer(env)
    before = Leftovers(env)
    for name, first, action, what in (("movement", (200, 300), "by 1 0", "a movement of one pixel"),
                                      ("press", (100, 100), "press 273",
                                       "a press of the right button over the backdrop")):
        pointer.send("to 1910 1070 1920 1080")
        run = env.run("--fullscreen", "--seed", 13, extra_env=NATIVE, name=name)
        env.scene.wait_for_scenes("pointer-" + name, [((0, 0), FULL_HD, 96)], 13)
        pointer.send("to %d %d 1920 1080" % first)
        time.sleep(1)
        check(run.alive(), "the pointer's first position over the scene ended the run")
        entered = [line for line in run.stderr().splitlines() if "wl_pointer@" in line and ".enter(" in line]
        check(entered, "the scene's surface got no wl_pointer.enter: the pointer does not reach it")
        hidden = [line for line in run.stderr().splitlines() if ".set_cursor(" in line and ", nil, 0, 0)" in line]
        check(hidden, "the cursor was not hidden over the scene (no set_cursor without a surface)")
        pointer.send(action)
        ended_within(run, 2, what)
        before.check_none()


def case_signals(env):
    """SIGTERM (how idle daemons and session managers end it), SIGINT and
    SIGHUP each end a native --fullscreen run that is showing its scene with
    0 and nothing on stderr, leaving nothing behind."""
    env.start()
    before = Leftovers(env)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        run = env.run("--fullscreen", "--seed", 3, extra_env=NATIVE, name="signal-%d" % number)
        wait_until("the first frame committed", 20,
                   lambda: any(damage for frames in commits(run.stderr()).values() for damage in frames))
        run.end(number, seconds=2)
        check(zelvato_lines(run) == [], "stderr after signal %d: %s" % (number, zelvato_lines(run)))
    before.check_none()


@needs(main_build_only=True)
def case_deb_package(env):
    """The Debian package: it depends on the Wayland client libraries and
    recommends libdecor with its cairo plugin, which the program opens only
    for a window that needs a frame (it is not linked, nor depended on);
    installed with dpkg into a scratch root, the installed program, run from its installed path, draws natively on
    Wayland (a layer surface, no X display to fall back to) the scene of
    the installed pictures; a key ends it with 0; dpkg -r leaves nothing."""
    deb = deb_file(env.build)
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], stdout=subprocess.PIPE, check=True,
                             text=True).stdout
    for needed in ("libwayland-client0", "libxkbcommon0"):
        check(needed in depends, "Depends lacks %s: %s" % (needed, depends))
    recommends = subprocess.run(["dpkg-deb", "-f", deb, "Recommends"], stdout=subprocess.PIPE, check=True,
                                text=True).stdout
    for wanted in ("libdecor-0-0", "libdecor-0-plugin-1-cairo"):
        check(wanted in recommends, "Recommends lacks %s: %s" % (wanted, recommends))
    check("libdecor" not in depends, "Depends names libdecor: %s" % depends)
    root = os.path.join(scratch_folder(env, "zelvato-wl-deb-", 0o755), "root")
    admin = empty_root(root)
    dpkg(root, "-i", deb)
    program = os.path.join(root, "usr", "bin", "zelvato")
    dynamic = subprocess.run(["readelf", "-d", program], stdout=subprocess.PIPE, check=True, text=True).stdout
    check("libdecor" not in dynamic, "the installed program is linked to libdecor")
    session = env.start()
    before = Leftovers(env)
    run = Process(env, [program, "--fullscreen", "--seed", 5], "installed", NATIVE)
    env.scene.wait_for_scenes("installed", [((0, 0), FULL_HD, 96)], 5)
    check(layer_surfaces(run.stderr()) == [OVERLAY], "the installed program made no overlay layer surface")
    session.key("a")
    ended_within(run, 1, "a key")
    check(zelvato_lines(run) == [], "stderr: %s" % zelvato_lines(run))
    before.check_none()
    dpkg(root, "-r", "zelvato")
    check(files_under(root, admin) == [], "dpkg -r left files behind: %s" % files_under(root, admin))


def case_xwayland_route(env):
    """On a sway with XWayland (both WAYLAND_DISPLAY and DISPLAY set): with no
    backend named, the run is native (it speaks the Wayland protocol); with
    --x11, it is an X11 client of XWayland (no Wayland request at all) and
    shows the same scene."""
    session = env.start(xwayland=True)
    before = Leftovers(env)
    run = env.run("--fullscreen", "--seed", 14, extra_env=PROTOCOL_LOG, name="chosen")
    env.scene.wait_for_scenes("native-chosen", [((0, 0), FULL_HD, 96)], 14)
    check(layer_surfaces(run.stderr()) == [OVERLAY], "with both displays set, the run is not native")
    run.end()
    run = env.run("--fullscreen", "--x11", "--seed", 14, extra_env=PROTOCOL_LOG, name="x11")
    env.scene.wait_for_scenes("x11-forced", [((0, 0), FULL_HD, 96)], 14)
    check(requests(run.stderr()) == [], "--x11 spoke the Wayland protocol")
    check(session.display, "no XWayland display")
    run.end()
    before.check_none()


# --- window frames ---------------------------------------------------------------

# Large enough for the whole building, the signboard and the rooftop figure:
# every still part shows in it.
WINDOW = (800, 600)
SERVER_SIDE = "2"
DECORATION_CONFIGURE = re.compile(r"^\[\s*[\d.]+\]\s+zxdg_toplevel_decoration_v1@\d+\.configure\((\d+)\)")


def modes_given(text):
    """The frame modes the compositor told (zxdg_toplevel_decoration_v1.configure)."""
    return [m.group(1) for m in map(DECORATION_CONFIGURE.match, text.splitlines()) if m]


def new_id(arguments, interface):
    match = re.search(r"new id %s@(\d+)" % interface, arguments)
    return int(match.group(1)) if match else None


def check_server_side_frame(text):
    """The client asked for the compositor's frame on its one toplevel, in
    server-side mode, before it attached its first buffer; the compositor
    agreed."""
    sent = requests(text)
    toplevels = [new_id(a, "xdg_toplevel") for i, _, r, a in sent if i == "xdg_surface" and r == "get_toplevel"]
    asked = [(k, new_id(a, "zxdg_toplevel_decoration_v1"), a) for k, (i, _, r, a) in enumerate(sent)
             if i == "zxdg_decoration_manager_v1" and r == "get_toplevel_decoration"]
    log("toplevels %s, frames asked for %s" % (toplevels, [a for _, _, a in asked]))
    check(len(toplevels) == 1 and len(asked) == 1, "%d toplevels, %d frames asked for" % (len(toplevels), len(asked)))
    check(asked[0][2].endswith("xdg_toplevel@%d" % toplevels[0]), "the frame asked for is not the window's: %s" %
          asked[0][2])
    modes = [(k, a.strip()) for k, (i, n, r, a) in enumerate(sent)
             if i == "zxdg_toplevel_decoration_v1" and n == asked[0][1] and r == "set_mode"]
    check([m for _, m in modes] == [SERVER_SIDE], "set_mode %s, not once server side (2)" % modes)
    attaches = [k for k, (i, _, r, _) in enumerate(sent) if i == "wl_surface" and r == "attach"]
    check(attaches and modes[0][0] < attaches[0], "the frame was asked for after the first buffer")
    check(modes_given(text) and modes_given(text)[-1] == SERVER_SIDE,
          "the compositor did not agree to draw the frame: %s" % modes_given(text))


def frames_asked(text):
    return [a for i, _, r, a in requests(text) if i == "zxdg_decoration_manager_v1" and r == "get_toplevel_decoration"]


def libdecor_loaded(run):
    """The libdecor libraries (its own and its plugins) in the run's memory."""
    with open("/proc/%d/maps" % run.pid) as f:
        paths = {line.split()[5] for line in f if len(line.split()) >= 6}
    return sorted({os.path.basename(p) for p in paths if os.path.basename(p).startswith("libdecor")})


def content_sizes(text):
    """The size of each buffer attached to the window's own surface (the
    one its xdg_surface is made for; libdecor's frame has surfaces and
    buffers of its own), in order. Ids of buffers are used again once
    destroyed: the log is read in order."""
    sizes, attached, content = {}, [], None
    for interface, number, request, arguments in requests(text):
        if interface == "xdg_wm_base" and request == "get_xdg_surface" and content is None:
            content = int(arguments.split("wl_surface@")[1])
        elif interface == "wl_shm_pool" and request == "create_buffer":
            values = [v.strip() for v in arguments.split(",")]
            sizes[new_id(values[0], "wl_buffer")] = (int(values[2]), int(values[3]))
        elif interface == "wl_surface" and number == content and request == "attach" and "wl_buffer@" in arguments:
            attached.append(sizes[int(arguments.split("wl_buffer@")[1].split(",")[0])])
    return attached or [None]


def title_bar(pixels, origin, size):
    """The band right above the content that a title bar fills: the rows
    whose most common colour over the content's width (the bar's) covers
    most of each. (top, height, colour)."""
    ox, oy = origin
    row = pixels[oy - 1, ox:ox + size[0]].reshape(-1, 3)
    colours, counts = np.unique(row, axis=0, return_counts=True)
    colour = colours[counts.argmax()]
    top = oy
    while top > 0 and (pixels[top - 1, ox:ox + size[0]] == colour).all(axis=1).mean() > 0.5:
        top -= 1
    return top, oy - top, colour


def rightmost_mark(marks):
    """The centre (x, y) of the right-most group of marked columns of a
    band, and its left and right columns; None without marks."""
    columns = np.nonzero(marks.any(axis=0))[0]
    if not len(columns):
        return None
    right = left = int(columns[-1])
    while left - 1 in columns:
        left -= 1
    rows = np.nonzero(marks[:, left:right + 1].any(axis=1))[0]
    return (left + right) // 2, int(rows.mean()), left, right


def libdecor_leaks_suppressed(env):
    """For a sanitizer build (no effect on others): what pango keeps for
    the life of a process that loads libdecor's cairo plugin is not
    reported as leaked (libdecor.supp, copied where the user reads it). The
    suppressions are matched by module, which takes whole stacks: unwound
    slowly, and deep, as fontconfig's allocations lie under many of its own
    frames."""
    copy = os.path.join(scratch_folder(env, "zelvato-wl-supp-", 0o755), "libdecor.supp")
    shutil.copyfile(os.path.join(os.path.dirname(os.path.abspath(__file__)), "libdecor.supp"), copy)
    os.chmod(copy, 0o644)
    ours = {"ASAN_OPTIONS": "fast_unwind_on_malloc=0:malloc_context_size=100", "LSAN_OPTIONS": "suppressions=" + copy}
    return {k: ":".join(filter(None, [os.environ.get(k), v])) for k, v in ours.items()}


def xdotool(session, *args):
    """xdotool on the X server mutter is nested in."""
    result = subprocess.run(["xdotool", *[str(a) for a in args]], timeout=30, stderr=subprocess.PIPE,
                            env={"DISPLAY": session.x_display, "PATH": "/usr/bin:/bin"})
    check(result.returncode == 0, "xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr.decode()))


@needs(server=xvfb("1280x1024x24"))
def case_mutter_frame(env):
    """mutter 43 nested on the case's Xvfb offers no xdg-decoration and draws
    no frames: --window 800x600 gets libdecor's frame (the program loads
    libdecor and its cairo plugin then). The content equals zelvato-lab's
    render of 800x600 in its still parts; right above it a title bar as wide
    as it (set_title "Zelvato"), with the title in its middle and buttons at
    its right end. Dragged (xdotool) by the title bar, the window moves as
    far; by the frame's lower right corner, the content grows by as much
    (the size of the buffers attached to the window's own surface) and the
    scene is laid out again for its new size. A press on the right-most button, the close
    button, ends the run with 0, with nothing on stderr and nothing left
    behind. --fullscreen then (a full-screen xdg_toplevel, mutter having no
    layer shell) loads no libdecor, and its scene covers the screen."""
    session = env.start(kind="mutter", size=(1200, 900))
    resized = (WINDOW[0] + 150, WINDOW[1] + 100)
    # zelvato-lab's renders first: the still parts are those of a scene's
    # first seconds, and under the sanitizers the lab takes seconds itself.
    for size in (WINDOW, resized, session.size):
        env.scene.render(size[0], size[1], 4, 96)
        env.scene.layout(*size, 96)
    before = Leftovers(env)
    run = env.run("--window", "%dx%d" % WINDOW, "--seed", 4, extra_env=dict(NATIVE, **libdecor_leaks_suppressed(env)))
    origin = wait_until("the window's content on mutter's screen", 60,
                        lambda: env.scene.find_scene(session.screenshot(), WINDOW, 4), step=0.3)
    log("the content shows at %s" % (origin,))
    pixels = env.scene.wait_for_scenes("mutter-window", [(origin, WINDOW, 96)], 4, seconds=60)
    text = run.stderr()
    check(not frames_asked(text), "a frame asked of mutter, which offers no xdg-decoration")
    check(content_sizes(text)[-1] == WINDOW, "the content's buffers: %s" % content_sizes(text))
    loaded = libdecor_loaded(run)
    log("loaded: %s" % loaded)
    check(any(name.startswith("libdecor-0.so.0") for name in loaded) and "libdecor-cairo.so" in loaded,
          "libdecor and its cairo plugin are not loaded: %s" % loaded)
    titles = [a for i, _, r, a in requests(text) if i == "xdg_toplevel" and r == "set_title"]
    check(titles == ['"Zelvato"'], "titles set: %s" % titles)

    top, height, colour = title_bar(pixels, origin, WINDOW)
    log("the title bar: rows %d..%d above the content, colour %s" % (top, origin[1] - 1, colour))
    check(16 <= height <= 64, "no title bar above the content (%d rows of one colour)" % height)
    bar = pixels[top:origin[1], origin[0]:origin[0] + WINDOW[0]].astype(int)
    marks = np.abs(bar - colour).max(axis=2) > 40
    middle = int(marks[:, WINDOW[0] // 3:2 * WINDOW[0] // 3].sum())
    check(middle >= 30, "no title in the middle of the bar (%d pixels unlike it)" % middle)
    button = rightmost_mark(marks)
    check(button and button[3] >= WINDOW[0] - 2 * height and button[2] > WINDOW[0] - 3 * height,
          "no button at the bar's right end: %s" % (button,))

    # The title bar dragged: the window moves by as much.
    grip = (origin[0] + 40, top + height // 2)
    xdotool(session, "mousemove", *grip, "mousedown", "1")
    for step in range(1, 6):
        time.sleep(0.2)
        xdotool(session, "mousemove", grip[0] - 20 * step, grip[1] + 10 * step)
    xdotool(session, "mouseup", "1")
    moved = (origin[0] - 100, origin[1] + 50)
    wait_until("the content at %s after the move" % (moved,), 30,
               lambda: env.scene.find_scene(session.screenshot(), WINDOW, 4) == moved, step=0.3)
    origin, top = moved, top + 50
    log("the title bar dragged by -100,+50: the content moved to %s" % (origin,))

    # The frame's lower right corner dragged: the content grows by as
    # much, and the scene is laid out again for the content's new size.
    corner = (origin[0] + WINDOW[0] + 2, origin[1] + WINDOW[1] + 2)
    xdotool(session, "mousemove", *corner, "mousedown", "1")
    for step in range(1, 6):
        time.sleep(0.2)
        xdotool(session, "mousemove", corner[0] + 30 * step, corner[1] + 20 * step)
    xdotool(session, "mouseup", "1")
    wait_until("a content buffer of %dx%d" % resized, 30,
               lambda: content_sizes(run.stderr())[-1] == resized, step=0.2)
    sizes = content_sizes(run.stderr())
    shown = [size for k, size in enumerate(sizes) if k == 0 or size != sizes[k - 1]]
    log("the content resized to %dx%d (sizes in turn: %s)" % (resized + (shown,)))
    origin = wait_until("the resized content on mutter's screen", 60,
                        lambda: env.scene.find_scene(session.screenshot(), resized, 4), step=0.3)
    pixels = env.scene.wait_for_scenes("mutter-resized", [(origin, resized, 96)], 4, seconds=60)
    top, height, colour = title_bar(pixels, origin, resized)
    bar = pixels[top:origin[1], origin[0]:origin[0] + resized[0]].astype(int)
    button = rightmost_mark(np.abs(bar - colour).max(axis=2) > 40)
    check(16 <= height <= 64 and button, "no title bar with a button above the resized content")

    x, y = origin[0] + button[0], top + button[1]
    log("the close button: columns %d..%d of the bar, pressed at %d,%d" % (button[2], button[3], x, y))
    check(run.alive(), "the run ended before the press")
    xdotool(session, "mousemove", x, y, "click", "1")
    ended_within(run, 5, "a press on the close button")
    check(zelvato_lines(run) == [], "stderr: %s" % zelvato_lines(run))

    # The screen saver's full-screen window (mutter has no layer shell) is
    # framed by nothing: libdecor stays unloaded.
    saver = env.run("--fullscreen", "--seed", 4, extra_env=NATIVE, name="fullscreen")
    env.scene.wait_for_scenes("mutter-fullscreen", [((0, 0), session.size, 96)], 4, seconds=60)
    names = {(i, r) for i, _, r, _ in requests(saver.stderr())}
    check(("xdg_toplevel", "set_fullscreen") in names, "no xdg_toplevel.set_fullscreen")
    check(libdecor_loaded(saver) == [], "the screen saver loaded libdecor: %s" % libdecor_loaded(saver))
    saver.end()
    before.check_none()


def without_libdecor(env, args):
    """zelvato ARGS run as the user where libdecor's library cannot be
    loaded: an empty file bound over it in a mount namespace of the run's
    own (the machine's libdecor stays as it is for everything else)."""
    library = os.path.realpath(glob.glob("/usr/lib/*/libdecor-0.so.0")[0])
    if env.user.switch:
        become = ["setpriv", "--reuid=%d" % env.user.uid, "--regid=%d" % env.user.gid, "--clear-groups", "--"]
        namespace = ["unshare", "--mount", "--"]
    else:
        become, namespace = [], ["unshare", "--map-root-user", "--mount", "--"]
    script = 'mount --bind /dev/null "$0" && exec "$@"'
    return namespace + ["sh", "-c", script, library] + become + [env.program] + [str(a) for a in args]


@needs(server=xvfb("1280x1024x24"))
def case_mutter_without_libdecor(env):
    """mutter, and libdecor not there: --window 800x600 runs unframed. One
    line on stderr says that the window has no frame and why; the scene
    shows at the window's size, with no title bar above it; SIGTERM ends the
    run with 0, leaving nothing behind."""
    session = env.start(kind="mutter", size=(1200, 900))
    env.scene.render(WINDOW[0], WINDOW[1], 4, 96)
    env.scene.layout(*WINDOW, 96)
    before = Leftovers(env)
    run = Process(env, without_libdecor(env, ["--window", "%dx%d" % WINDOW, "--seed", 4]), "no-libdecor", NATIVE,
                  as_user=False)
    origin = wait_until("the window's content on mutter's screen", 60,
                        lambda: env.scene.find_scene(session.screenshot(), WINDOW, 4), step=0.3)
    pixels = env.scene.wait_for_scenes("mutter-unframed", [(origin, WINDOW, 96)], 4, seconds=60)
    lines = zelvato_lines(run)
    log("stderr: %s" % lines)
    check(len(lines) == 1 and lines[0].startswith("zelvato: the window has no frame (libdecor: ") and
          "libdecor-0.so.0" in lines[0], "stderr %s is not one line telling the window has no frame" % lines)
    check(libdecor_loaded(run) == [], "libdecor loaded: %s" % libdecor_loaded(run))
    _, height, _ = title_bar(pixels, origin, WINDOW)
    check(height < 8, "%d rows of one colour above the content, as of a title bar" % height)
    run.end()
    before.check_none()


def case_kwin_frame(env):
    """KWin 5.27 nested in a headless sway offers xdg-decoration: --window
    800x600 asks it for the frame (get_toplevel_decoration on its
    xdg_toplevel, set_mode server side, before its first buffer) and KWin
    agrees (configure 2); libdecor is not loaded. The content, found on the
    host's screen, equals zelvato-lab's render of 800x600 in its still parts;
    SIGTERM ends the run with 0."""
    host = env.start()
    env.start(kind="kwin", host=host, size=(1280, 800))
    env.scene.render(WINDOW[0], WINDOW[1], 5, 96)
    env.scene.layout(*WINDOW, 96)
    before = Leftovers(env)
    run = env.run("--window", "%dx%d" % WINDOW, "--seed", 5, extra_env=NATIVE)
    wait_until("KWin's answer to the frame asked for", 20, lambda: modes_given(run.stderr()), step=0.2)
    origin = wait_until("the window's content on the host's screen", 30,
                        lambda: env.scene.find_scene(host.screenshot(), WINDOW, 5), step=0.3)
    log("the content shows at %s of the host's screen" % (origin,))
    env.scene.wait_for_scenes("kwin-window", [(origin, WINDOW, 96)], 5)
    check_server_side_frame(run.stderr())
    check(libdecor_loaded(run) == [], "libdecor loaded where the compositor draws the frame: %s" %
          libdecor_loaded(run))
    run.end()
    check(zelvato_lines(run) == [], "stderr: %s" % zelvato_lines(run))
    before.check_none()


def case_sway_frames(env):
    """sway offers xdg-decoration: --window 800x600 asks it for a server-side
    frame as on KWin, without loading libdecor, and shows the scene of its
    content's size where sway's tree puts the window; closing it (swaymsg
    kill: xdg_toplevel.close) ends the run with 0. --fullscreen (an overlay
    layer surface) asks for no frame and loads no libdecor; a key ends it."""
    session = env.start()
    for size in (WINDOW, FULL_HD):
        env.scene.render(size[0], size[1], 6, 96)
        env.scene.layout(*size, 96)
    before = Leftovers(env)
    window = env.run("--window", "%dx%d" % WINDOW, "--seed", 6, extra_env=NATIVE, name="window")
    wait_until("the window mapped", 15, lambda: session.view_of(window.pid), step=0.3)
    rect = session.view_of(window.pid)["rect"]
    check((rect["width"], rect["height"]) == WINDOW, "the window's content is %s" % rect)
    env.scene.wait_for_scenes("sway-window", [((rect["x"], rect["y"]), WINDOW, 96)], 6)
    check_server_side_frame(window.stderr())
    check(libdecor_loaded(window) == [], "libdecor loaded on sway: %s" % libdecor_loaded(window))
    session.swaymsg("[pid=%d]" % window.pid, "kill")
    ended_within(window, 5, "closing the window")
    check(zelvato_lines(window) == [], "stderr: %s" % zelvato_lines(window))

    saver = env.run("--fullscreen", "--seed", 6, extra_env=NATIVE, name="fullscreen")
    env.scene.wait_for_scenes("sway-fullscreen", [((0, 0), FULL_HD, 96)], 6)
    check(layer_surfaces(saver.stderr()) == [OVERLAY], "no overlay surface")
    check(frames_asked(saver.stderr()) == [], "the screen saver asked for a frame: %s" % frames_asked(saver.stderr()))
    check(libdecor_loaded(saver) == [], "the screen saver loaded libdecor: %s" % libdecor_loaded(saver))
    session.key("a")
    ended_within(saver, 1, "a key")
    before.check_none()


if __name__ == "__main__":
    run_main(globals(), Env, ["zelvato", "lab", "pointer", "build"], NO_SERVER)
