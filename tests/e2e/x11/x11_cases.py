#!/usr/bin/python3
"""The end-to-end cases of the Linux program zelvato, each a case_ function
(e2e_common.py: CTest reads them from here). run_case.sh starts a private
Xvfb (1280x1024, 24 bits, or what the case's `needs` names: another depth, or
the X.Org dummy driver with two monitors) and calls one case by name.

Every case runs the real program (as built, installed with cmake --install,
or installed from the Debian package), observes it from outside (the X
screen's pixels, the windows and properties on the server, what it presents
through the RECORD extension, its exit code and stderr) and fails with a
message naming what it expected and what it saw. The scene's still parts are
compared with zelvato-lab's render of the same size and seed: the same
compositor and fonts draw both, so they must be equal pixel for pixel."""

import glob
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11_support import (CYAN, MAGENTA, SCREEN, Env, Host, Run, check, log, record, shm_segments_of,  # noqa: E402
                         wait_for_still_parts, wait_until, window_shows)
from scene_oracle import mean_difference_to_still  # noqa: E402 - x11_support put the shared folder on the path
from deb_root import deb_file, dpkg, empty_root, files_under  # noqa: E402
from e2e_common import cmdline, needs, run_main, running, test_user, two_monitors, xvfb  # noqa: E402 - x11_support put the shared folder on the path



# --- the cases -----------------------------------------------------------------

def case_window_id_preview(env):
    """--window-id into a window as low as XScreenSaver's settings preview:
    the preview still fills it, stretched; no window of zelvato's own shows;
    input over it ends nothing. Made 1024x768, the same window shows the live
    scene; destroyed, it ends the run with exit code 0."""
    host = Host(env, 300, 225)
    run = Run(env, ["--window-id", host.id, "--seed", 4])
    wait_until("the preview filling the window", 10, lambda: window_shows(env, (0, 0, 300, 225), MAGENTA))
    time.sleep(0.3)
    pixels = env.shot("preview", (0, 0, 300, 225))
    d = mean_difference_to_still(pixels, (300, 225))
    log("preview: mean difference to the stored still %.1f" % d)
    check(d < 12, "the window does not show the stored still stretched over it (difference %.1f)" % d)
    check(env.find_windows("Zelvato") == [], "zelvato made a window of its own: %s" % env.find_windows("Zelvato"))
    env.xdotool("mousemove", 150, 110)
    env.xdotool("click", 1)
    env.xdotool("key", "a")
    time.sleep(0.5)
    check(run.alive(), "input over the preview ended the run")

    host.command("resize 1024 768")
    wait_for_still_parts(env, "preview-resized-live", (0, 0), (1024, 768), 4)

    host.command("destroy")
    rc = run.wait(10)
    check(rc == 0, "destroying the window ended the run with %s, not 0; stderr: %s" % (rc, run.stderr()))
    check(run.stderr() == "", "stderr: %r" % run.stderr())


def case_settings_preview(env):
    """xscreensaver-settings previews a display mode by running its command
    line with --window-id added: here "zelvato --root -fps --window-id 0x..."
    while XSCREENSAVER_WINDOW names another window (as in a session run by
    XScreenSaver). --window-id wins over both: the preview still shows in
    the preview's window, nothing is drawn on the other, and the run ends
    with 0 when the preview's window is destroyed."""
    other = Host(env, 1024, 768)
    preview = Host(env, 300, 225)
    # The dialog writes the id as " --window-id 0x%X" after the command line
    # of zelvato.xml with "Show frame rate" ticked.
    run = Run(env, ["--root", "-fps", "--window-id", "0x%X" % int(preview.id, 16)],
              {"XSCREENSAVER_WINDOW": other.id}, name="preview")
    wait_until("the preview filling its window", 10, lambda: window_shows(env, (0, 0, 300, 225), MAGENTA))
    time.sleep(0.5)
    pixels = env.shot("settings-preview")
    d = mean_difference_to_still(pixels, (300, 225))
    check(d < 12, "the preview's window does not show the still (difference %.1f)" % d)
    check(bool((pixels[225:768, 300:1024] == np.array(MAGENTA)).all()),
          "something was drawn on the window XSCREENSAVER_WINDOW names")
    check(run.stderr() == "", "stderr %r" % run.stderr())
    preview.command("destroy")
    rc = run.wait(10)
    check(rc == 0, "destroying the preview's window ended the run with %s; stderr %r" % (rc, run.stderr()))


def live_in_window(env, extra_env, name):
    host = Host(env, 1024, 768)
    run = Run(env, ["--window-id", host.id, "--seed", 7], extra_env, name=name)
    layout = env.scene.layout(1024, 768)
    wait_until("the scene filling the window", 10, lambda: window_shows(env, (0, 0, 1024, 768), MAGENTA))
    env.scene.car_moves(layout)
    env.scene.compare_still_parts(env.shot(name), (0, 0), (1024, 768), 7)
    return host, run


def case_window_id_live(env):
    """--window-id into a 1024x768 window: the live scene, its still parts equal
    to zelvato-lab's render of the same size and seed, the car moving; through
    shared memory, and the same with ZELVATO_NO_SHM=1 through XPutImage. On
    SIGTERM it ends with 0 and leaves no shared memory segment behind."""
    host, run = live_in_window(env, {}, "shm")
    check("SYSV" in run.maps(), "no shared memory segment is mapped: MIT-SHM was not used")
    pid = run.pid
    run.end()
    check(shm_segments_of(pid) == [], "shared memory left behind: %s" % shm_segments_of(pid))
    host.close()

    host, run = live_in_window(env, {"ZELVATO_NO_SHM": "1"}, "no-shm")
    check("SYSV" not in run.maps(), "a shared memory segment is mapped although ZELVATO_NO_SHM=1")
    run.end()
    check(run.stderr() == "", "stderr: %r" % run.stderr())


def case_presenting(env):
    """What reaches the server: only changed rectangles, never the whole frame
    per tick (shared memory puts; plain puts with ZELVATO_NO_SHM=1); nothing
    while the window is covered completely, though the scene runs on; after
    it is uncovered, the whole window drawn again from the composed frame."""
    for extra, kind in (({}, "shm"), ({"ZELVATO_NO_SHM": "1"}, "put")):
        host = Host(env, 1024, 768)
        run = Run(env, ["--window-id", host.id, "--seed", 11], extra, name="present-" + kind)
        layout = env.scene.layout(1024, 768)
        wait_until("the scene filling the window", 10, lambda: window_shows(env, (0, 0, 1024, 768), MAGENTA))
        time.sleep(3.5)  # past the first arrivals: the car has somewhere to go
        puts = record(env, 3000)
        kinds = sorted(set(p[0] for p in puts))
        areas = [p[3] * p[4] for p in puts]
        log("%s: %d puts in 3 s, kinds %s, largest %s pixels" % (kind, len(puts), kinds, max(areas, default=0)))
        check(puts, "nothing was presented in 3 s of a running scene")
        check(kinds == [kind], "presented with %s, not %s" % (kinds, kind))
        full = 1024 * 768
        check(max(areas) < full // 4, "a put of %d pixels: more than changed" % max(areas))
        # Plain puts of a large rectangle are split by Xlib; the ticks' total
        # stays far below a whole frame a tick.
        check(sum(areas) < full * 3, "%d pixels presented in 30 ticks" % sum(areas))

        # A part uncovered is drawn again from the frame, that part alone.
        host.command("cover 100 120 300 200")
        time.sleep(0.5)
        puts = record(env, 1000, lambda: host.command("uncover"))
        log("after uncovering a part: %s" % puts)
        check(any(p[0] == kind and p[1:] == (100, 120, 300, 200) for p in puts),
              "the uncovered part (100, 120, 300, 200) was not drawn again as one rectangle")
        check(max(p[3] * p[4] for p in puts) <= 300 * 200, "more than the uncovered part was drawn")

        host.command("cover")
        time.sleep(0.5)
        puts = record(env, 2000)
        check(puts == [], "presented %d rectangles while the window was covered: %s" % (len(puts), puts[:5]))
        check(run.alive(), "the run ended while covered")
        host.command("uncover")
        wait_until("the scene drawn again", 5, lambda: window_shows(env, (0, 0, 1024, 768), MAGENTA))
        time.sleep(0.3)
        pixels = env.shot("uncovered-" + kind, (0, 0) + SCREEN)
        check(not bool((pixels[:768, :1024] == np.array(CYAN)).all(axis=2).any()),
              "the cover's colour is left in the window")
        env.scene.compare_still_parts(pixels, (0, 0), (1024, 768), 11)
        env.scene.car_moves(layout)
        run.end()
        host.close()


def case_window_mode(env):
    """The default mode: a top-level window titled Zelvato with the icon and
    WM_CLASS, taking the window manager's close; the live scene at its size,
    laid out again at a new size, the still below 480 lines; q, Escape and the
    close request end it with 0, other keys and clicks do not."""
    for how in ("q", "Escape", "close"):
        run = Run(env, ["--window", "800x600", "--seed", 3], name="window-" + how)
        found = wait_until("the Zelvato window", 10,
                           lambda: [w for w in env.find_windows("Zelvato") if w[2] == "viewable"])
        window, geometry = found[0][0], found[0][1]
        check(geometry.startswith("800x600"), "the window is %s, not 800x600" % geometry)
        if how == "q":
            props = subprocess.run(["xprop", "-id", window, "WM_NAME", "_NET_WM_NAME", "WM_CLASS", "WM_PROTOCOLS",
                                    "_NET_WM_ICON", "_NET_WM_PID", "WM_CLIENT_MACHINE"], stdout=subprocess.PIPE,
                                   text=True, timeout=30).stdout
            log(props[:400])
            check('WM_NAME(STRING) = "Zelvato"' in props, "WM_NAME is not Zelvato")
            check('_NET_WM_NAME(UTF8_STRING) = "Zelvato"' in props, "_NET_WM_NAME is not Zelvato")
            check('WM_CLASS(STRING) = "zelvato", "Zelvato"' in props, "WM_CLASS is not zelvato, Zelvato")
            check("WM_DELETE_WINDOW" in props, "the window does not take WM_DELETE_WINDOW")
            check_owner(props, run)
            check(re.search(r"_NET_WM_ICON\(CARDINAL\) = \s*Icon \(16 x 16\)", props)
                  or "_NET_WM_ICON(CARDINAL) = 16, 16," in props, "no 16x16 _NET_WM_ICON")
            wait_for_still_parts(env, "window", (0, 0), (800, 600), 3)
            # Keys other than q and Escape, and clicks, end nothing; the
            # cursor stays.
            env.xdotool("mousemove", 400, 300)
            cursor = env.xprobe_out("cursor").split()
            check(int(cursor[2]) > 0, "the cursor is hidden over the window")
            env.xdotool("key", "a")
            env.xdotool("click", 1)
            # A new size: the scene starts again laid out for it; below 480
            # lines the still shows.
            env.xdotool("windowsize", window, 1000, 700)
            wait_for_still_parts(env, "window-1000x700", (0, 0), (1000, 700), 3)
            env.xdotool("windowsize", window, 400, 300)
            wait_until("the still in a 400x300 window", 10, lambda: mean_difference_to_still(
                env.grab((0, 0, 400, 300)), (400, 300)) < 12, step=0.2)
            check(run.alive(), "a key other than q, or a click, ended the window")
        if how == "close":
            env.xprobe_out("delete", window)
        else:
            env.xdotool("mousemove", 50, 50)
            env.xdotool("key", how)
        rc = run.wait(10)
        check(rc == 0, "%s ended the window with %s, not 0; stderr %r" % (how, rc, run.stderr()))
        check(env.find_windows("Zelvato") == [], "the window is still there after %s" % how)


def check_owner(props, run):
    """_NET_WM_PID names the run's process, WM_CLIENT_MACHINE this machine."""
    check("_NET_WM_PID(CARDINAL) = %d\n" % run.pid in props, "_NET_WM_PID is not %d: %s" % (run.pid, props))
    check('WM_CLIENT_MACHINE(STRING) = "%s"' % os.uname().nodename in props, "WM_CLIENT_MACHINE is not this machine")


def start_full_screen(env, pointer, name):
    env.xdotool("mousemove", *pointer)
    run = Run(env, ["--fullscreen", "--seed", 5], name=name)
    found = wait_until("the full-screen window", 10,
                       lambda: [w for w in env.find_windows("Zelvato") if w[2] == "viewable"])
    check(found[0][1] == "%dx%d+0+0" % SCREEN, "the full-screen window is %s" % found[0][1])
    layout = env.scene.layout(*SCREEN)
    wait_until("the car showing", 10, lambda: env.scene.car_top(layout))
    time.sleep(0.5)
    check(run.alive(), "the run ended while nothing was touched")
    return run, found[0][0], layout


def ended_with_zero(run, what):
    rc = run.wait(10)
    check(rc == 0, "%s ended the full-screen run with %s, not 0; stderr %r" % (what, rc, run.stderr()))


def case_fullscreen_input(env):
    """--fullscreen: the scene over the whole screen with the scene's input
    rules. A key ends it; movements to the first recorded position end
    nothing, one pixel away ends it; a press on the car or a turn of the wheel
    ends nothing, a press over the backdrop ends it; all with exit code 0."""
    run, window, layout = start_full_screen(env, (5, 5), "key")
    env.scene.compare_still_parts(env.shot("fullscreen"), (0, 0), SCREEN, 5)
    props = subprocess.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_PID", "WM_CLIENT_MACHINE"],
                           stdout=subprocess.PIPE, text=True, timeout=30).stdout
    check('WM_CLASS(STRING) = "zelvato", "Zelvato"' in props, "WM_CLASS is not zelvato, Zelvato: %s" % props)
    check_owner(props, run)
    cursor = env.xprobe_out("cursor").split()
    check(cursor[2] == "0", "the cursor shows over the full-screen scene (%s opaque pixels)" % cursor[2])
    env.xdotool("key", "F10")
    ended_with_zero(run, "a key")

    run, window, layout = start_full_screen(env, (5, 5), "motion")
    env.xprobe_out("motion", window, 5, 5, 5)
    time.sleep(1.0)
    check(run.alive(), "movements to the first recorded position ended the run")
    env.xdotool("mousemove_relative", "--", 1, 0)
    ended_with_zero(run, "a movement of one pixel")

    # A press on the car (sent where the car is now) ends nothing, nor does
    # the wheel; the right button over the backdrop does.
    run, window, layout = start_full_screen(env, (5, 5), "press")
    car_left, _, car_width, car_height = layout["ImgElv"]
    top = env.scene.car_top(layout)
    env.xprobe_out("press", window, car_left + car_width // 2, top + car_height // 2, 1)
    env.xdotool("click", 4)
    env.xdotool("click", 5)
    time.sleep(0.5)
    check(run.alive(), "a press on the car or turning the wheel ended the run")
    env.xdotool("click", 3)
    ended_with_zero(run, "a press of the right button over the backdrop")

    # Another client holds the keyboard: the run shows the scene all the
    # same, and says once that input may not reach it.
    holder = subprocess.Popen([env.xprobe, "grab"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        check(holder.stdout.readline().strip() == "grabbed", "the probe could not take the keyboard")
        env.xdotool("mousemove", 5, 5)
        run = Run(env, ["--fullscreen", "--seed", 5], name="grab-held")
        wait_until("the line about the held keyboard", 10, lambda: run.stderr())
        wait_until("the scene", 10, lambda: env.scene.car_top(layout))
        check(run.alive(), "the run ended when the keyboard could not be taken")
        check(run.stderr() == "zelvato: another program holds the keyboard or the pointer; input outside this "
              "window may not end the run\n", "stderr %r" % run.stderr())
    finally:
        holder.stdin.close()
        holder.wait(timeout=10)
    run.end()


def case_signals_and_errors(env):
    """SIGTERM, SIGINT and SIGHUP end a run with 0. A wrong option: exit 2 and
    one line naming it; a window id that names no window: a clear message and
    exit 1 at once; no display: exit 1; a lost X connection: one line and a
    non-zero exit."""
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        host = Host(env, 1024, 768)
        run = Run(env, ["--window-id", host.id], name="signal-%d" % number)
        wait_until("the scene", 10, lambda: window_shows(env, (0, 0, 1024, 768), MAGENTA))
        pid = run.pid
        run.end(number)
        check(shm_segments_of(pid) == [], "shared memory left behind after signal %d" % number)
        host.close()

    for args, pattern in ((["--bogus"], r"^zelvato: unknown option '--bogus'; usage: zelvato \[.*\]\n$"),
                          (["--fullscreen", "-window-id", "5"],
                           r"^zelvato: --fullscreen and -window-id cannot be combined.*\n$"),
                          (["--window", "0x0"],
                           r"^zelvato: --window needs a size WIDTHxHEIGHT, not '0x0' \(each side 1 to 16384\)\n$"),
                          (["-root", "-fps=1"], r"^zelvato: unknown option '-fps=1'; usage: .*\n$"),
                          (["--window-id", "-1"], r"^zelvato: --window-id needs a window id .*, not '-1'\n$"),
                          (["--seed", "x"], r"^zelvato: --seed needs a number from 0 to 4294967295, not 'x'\n$"),
                          (["--idle", "0"], r"^zelvato: --idle needs a number of seconds from 1 to 86400, not '0'\n$"),
                          (["--idle", "-3"], r"^zelvato: --idle needs a number of seconds .*, not '-3'\n$"),
                          (["--idle", "1e9"], r"^zelvato: --idle needs a number of seconds .*, not '1e9'\n$"),
                          (["--idle", "86401"], r"^zelvato: --idle needs a number of seconds .*, not '86401'\n$"),
                          (["--idle", "5", "--root"], r"^zelvato: --idle and --root cannot be combined.*\n$"),
                          (["--window-id", "7", "--idle", "5"], r"^zelvato: --window-id and --idle cannot be .*\n$"),
                          (["--window", "--idle", "5"], r"^zelvato: --window and --idle cannot be combined.*\n$")):
        run = Run(env, args, name="usage")
        rc = run.wait(10)
        check(rc == 2, "%s: exit code %s, not 2" % (args, rc))
        check(re.match(pattern, run.stderr()), "%s: stderr %r" % (args, run.stderr()))
        check(run.stdout() == "", "%s printed %r on stdout" % (args, run.stdout()))

    run = Run(env, ["--help"], name="help")
    check(run.wait(10) == 0 and run.stdout().startswith("Usage: zelvato [") and "--window-id ID" in run.stdout(),
          "--help: stdout %r" % run.stdout())
    run = Run(env, ["-version"], name="version")
    check(run.wait(10) == 0 and re.match(r"^zelvato \d+\.\d+\.\d+\n$", run.stdout()),
          "-version: stdout %r" % run.stdout())

    run = Run(env, ["--window-id", "0x1ffff00"], name="bad-window")
    rc = run.wait(10)
    check(rc == 1, "a window id naming no window: exit code %s, not 1" % rc)
    check(re.match(r"^zelvato: no window 0x1ffff00 \(--window-id\) on display :\d+\n$", run.stderr()),
          "a window id naming no window: stderr %r" % run.stderr())

    # Without a Wayland session of the caller's, which --window would try
    # first and tell of too.
    no_wayland = {"WAYLAND_DISPLAY": None, "WAYLAND_SOCKET": None}
    run = Run(env, ["--window"], dict(no_wayland, DISPLAY=":999"), name="no-display")
    rc = run.wait(10)
    check(rc == 1 and run.stderr() == "zelvato: cannot open display ':999'\n",
          "no display: exit %s, stderr %r" % (rc, run.stderr()))
    for value, said in ((None, "unset"), ("", "empty")):
        run = Run(env, ["--window"], dict(no_wayland, DISPLAY=value), name="display-" + said)
        rc = run.wait(10)
        check(rc == 1 and run.stderr() == "zelvato: no display is set (DISPLAY is %s): run it in an X session "
              "or set DISPLAY\n" % said, "DISPLAY %r: exit %s, stderr %r" % (value, rc, run.stderr()))

    # XSCREENSAVER_WINDOW is read by the rule of --window-id: no sign.
    run = Run(env, ["--root"], {"XSCREENSAVER_WINDOW": "-1"}, name="negative-variable")
    rc = run.wait(10)
    check(rc == 1 and run.stderr() == "zelvato: XSCREENSAVER_WINDOW is not a window id (decimal or 0x "
          "hexadecimal): '-1'\n", "XSCREENSAVER_WINDOW=-1: exit %s, stderr %r" % (rc, run.stderr()))

    # A visual it does not draw on: one line, and the run goes on.
    host = Host(env, 1024, 768)
    run = Run(env, ["--window-id", host.id, "-visual", "PseudoColor", "-install", "-mono", "--seed", 3],
              name="visual")
    wait_until("the scene", 10, lambda: window_shows(env, (0, 0, 1024, 768), MAGENTA))
    check(run.stderr() == "zelvato: -visual PseudoColor is not supported: drawing on the window's own visual "
          "(TrueColor or DirectColor)\n", "-visual PseudoColor: stderr %r" % run.stderr())
    run.end()
    host.close()

    # Last, this case's own server is stopped under a running program.
    host = Host(env, 1024, 768)
    run = Run(env, ["--window-id", host.id], name="lost")
    wait_until("the scene", 10, lambda: window_shows(env, (0, 0, 1024, 768), MAGENTA))
    env.close_screen()
    server = int(os.environ["ZELVATO_XVFB_PID"])
    check(open("/proc/%d/comm" % server).read().strip() == "Xvfb", "no Xvfb with the process id of this case's")
    os.kill(server, signal.SIGTERM)
    rc = run.wait(20)
    check(rc not in (None, 0), "losing the X server ended the run with %s" % rc)
    lines = run.stderr().splitlines()
    check(lines == ["zelvato: lost the connection to the X server " + os.environ["DISPLAY"]],
          "losing the X server: stderr %r" % run.stderr())


def xrandr(*args):
    subprocess.run(["xrandr", *args], check=True, timeout=30)
    time.sleep(0.3)


# Monitors switched off and on need RandR outputs that Xvfb does not have.
@needs(server=two_monitors("1280x1024", "800x600"))
def case_root_resize(env):
    """On a screen of two monitors side by side (X.Org's dummy driver,
    1280x1024 and 800x600, so the screen is 2080x1024), --root lays the scene
    out for the whole screen; switching the second monitor off makes the
    screen 1280x1024, and the scene starts again laid out for that. A
    full-screen run gives each monitor its own scene, laid out for that
    monitor, and follows them: one scene on one monitor, two when the second
    is switched back on, the second's scene where that monitor moves; a key,
    or a movement over either monitor, ends it."""
    wide, narrow, second = (2080, 1024), (1280, 1024), (800, 600)
    run = Run(env, ["--root", "--seed", 8], name="root")
    wait_for_still_parts(env, "root-two-monitors", (0, 0), wide, 8, screen=wide)
    xrandr("--output", "DUMMY1", "--off", "--fb", "%dx%d" % narrow)
    wait_for_still_parts(env, "root-one-monitor", (0, 0), narrow, 8, screen=narrow)
    check(run.alive(), "the run ended when the screen changed")
    run.end()
    check(run.stderr() == "", "stderr %r" % run.stderr())

    # The root keeps the scene drawn on it: cleared, what shows next is the
    # full-screen window's own.
    env.screen.paint_root(MAGENTA)
    env.xdotool("mousemove", 5, 5)
    run = Run(env, ["--fullscreen", "--seed", 8], name="fullscreen")
    wait_until("the full-screen window", 10, lambda: [w for w in env.find_windows("Zelvato") if w[2] == "viewable"])
    wait_for_still_parts(env, "fullscreen-one-monitor", (0, 0), narrow, 8, screen=narrow)
    xrandr("--output", "DUMMY1", "--auto", "--right-of", "DUMMY0")
    found = wait_until("the full-screen window following the screen", 10,
                       lambda: [w for w in env.find_windows("Zelvato") if w[1] == "%dx%d+0+0" % wide])
    log("full-screen window %s" % found)
    wait_for_still_parts(env, "fullscreen-first-monitor", (0, 0), narrow, 8, screen=wide)
    wait_for_still_parts(env, "fullscreen-second-monitor", (narrow[0], 0), second, 8, screen=wide)
    # The second monitor moved down, the screen's size the same: its scene
    # follows it, and where it was is black.
    lower = (narrow[0], wide[1] - second[1])
    xrandr("--output", "DUMMY1", "--pos", "%dx%d" % lower)
    wait_for_still_parts(env, "fullscreen-second-moved", lower, second, 8, screen=wide)
    gap = env.grab((narrow[0], 0, second[0], lower[1]))
    check(bool((gap == 0).all()), "the scene is left where the second monitor was")
    check(run.alive(), "the run ended when a monitor moved")
    env.xdotool("key", "a")
    ended_with_zero(run, "a key")

    # Started on two monitors, the pointer over the second: the scene there
    # records where it stands; one pixel's movement ends the run.
    env.xdotool("mousemove", narrow[0] + 400, lower[1] + 300)
    run = Run(env, ["--fullscreen", "--seed", 8], name="fullscreen-two")
    wait_for_still_parts(env, "fullscreen-two-first", (0, 0), narrow, 8, screen=wide)
    wait_for_still_parts(env, "fullscreen-two-second", lower, second, 8, screen=wide)
    time.sleep(0.5)
    check(run.alive(), "the run ended while nothing was touched")
    env.xdotool("mousemove_relative", "--", 1, 0)
    ended_with_zero(run, "a movement over the second monitor")


def other_depth(env, name, seed):
    """The scene on the root of a screen that is not 24 bits deep: laid out
    for it, its still parts equal to zelvato-lab's render as the screen's
    bits show it, the car moving, only changed rectangles presented; through
    shared memory, then with ZELVATO_NO_SHM=1 through XPutImage."""
    for extra, kind in (({}, "shm"), ({"ZELVATO_NO_SHM": "1"}, "put")):
        run = Run(env, ["--root", "--seed", seed], extra, name="%s-%s" % (name, kind))
        wait_for_still_parts(env, "%s-%s" % (name, kind), (0, 0), SCREEN, seed)
        env.scene.car_moves(env.scene.layout(*SCREEN))
        # The car stands at times for seconds, with nothing to present: what
        # is sent is gathered a second at a time until there is some.
        puts = []
        for _ in range(15):
            puts += record(env, 1000)
            if len(puts) >= 5:
                break
        log("%s: %d puts, largest %s pixels" % (kind, len(puts), max((p[3] * p[4] for p in puts), default=0)))
        check(puts and {p[0] for p in puts} == {kind}, "presented %s, not with %s" % (puts[:5], kind))
        check(max(p[3] * p[4] for p in puts) < SCREEN[0] * SCREEN[1] // 4, "more than the changed rectangles sent")
        run.end()
        check(run.stderr() == "", "stderr %r" % run.stderr())


@needs(server=xvfb("1280x1024x16"))
def case_depth16(env):
    """A depth-16 screen (5-6-5 TrueColor): see other_depth."""
    check(env.channel_bits() == (5, 6, 5), "the screen has %s bits, not 5-6-5" % (env.channel_bits(),))
    other_depth(env, "depth16", 12)


@needs(server=xvfb("1280x1024x30"))
def case_depth30(env):
    """A depth-30 screen (10-10-10 TrueColor): see other_depth."""
    check(env.channel_bits() == (10, 10, 10), "the screen has %s bits, not 10-10-10" % (env.channel_bits(),))
    other_depth(env, "depth30", 13)


@needs(server=xvfb("1280x1024x8"))
def case_depth8(env):
    """A depth-8 PseudoColor screen: on its root, with no TrueColor visual to
    draw on, the run stays (XScreenSaver would start one that ended at once
    again and again), says why in one line and keeps the window black, until
    it is ended as any other. A window of its own takes the screen's 3-3-2
    TrueColor visual and shows the scene."""
    screen = env.screen
    screen.set_root_pixel(5 if screen.black_pixel() != 5 else 6)
    run = Run(env, ["--root", "--seed", 1], name="depth8")
    wait_until("the line about the visual", 10, lambda: run.stderr())
    time.sleep(2)
    check(run.alive(), "the run ended on a depth-8 screen: exit %s" % run.proc.poll())
    check(run.stderr() == "zelvato: the window's visual (depth 8 PseudoColor) has no TrueColor or DirectColor "
          "pixels to draw with; showing black\n", "stderr %r" % run.stderr())
    pixels = screen.raw_pixels(0, 0, *SCREEN)
    check(bool((pixels == screen.black_pixel()).all()), "the screen is not black: values %s" %
          sorted(set(pixels.flatten().tolist()))[:10])
    run.end()

    # A window of its own is made with the screen's 8-bit TrueColor visual
    # (3-3-2) instead, and shows the scene in those bits.
    run = Run(env, ["--window", "800x600", "--seed", 1], name="depth8-window")
    found = wait_until("the Zelvato window", 10,
                       lambda: [w for w in env.find_windows("Zelvato") if w[2] == "viewable"])
    window = int(found[0][0], 16)
    info = subprocess.run(["xwininfo", "-id", found[0][0]], stdout=subprocess.PIPE, text=True, timeout=30).stdout
    check("Visual Class: TrueColor" in info and "Depth: 8" in info, "the window's visual: %s" % info)

    def shown():
        pixels = screen.grab(0, 0, 800, 600, window=window)
        return not any(env.scene.still_part_differences(pixels, (0, 0), (800, 600), 1, bits=(3, 3, 2)).values())
    wait_until("the scene in 3-3-2 bits", 10, shown, step=0.2)
    check(run.stderr() == "", "stderr %r" % run.stderr())
    run.end()


def copy_data(env, name, damage=()):
    folder = os.path.join(env.work, name)
    shutil.copytree(env.data, folder)
    for pattern in damage:
        for path in glob.glob(os.path.join(folder, pattern)):
            with open(path, "r+b") as f:
                f.seek(0)
                f.write(b"\0" * 64)
    return folder


def case_bad_data(env):
    """Pictures that cannot be read: each failure is one line on stderr, the
    product's own text after "zelvato: ", and the scene goes on. A missing
    folder (named in Japanese, so the name crosses intact) names the files; a
    damaged JPEG and a damaged bitmap give the decoders' texts after their
    files' names."""
    missing = os.path.join(env.work, "写真なし")
    host = Host(env, 1024, 768)
    run = Run(env, ["--window-id", host.id, "--data", missing + "/", "--seed", 2], name="missing")
    layout = env.scene.layout(1024, 768)
    wait_until("a failed arrival reported", 15, lambda: "Hito" in run.stderr())
    time.sleep(0.5)
    lines = run.stderr().splitlines()
    log("\n".join(lines))
    prefix = re.escape("zelvato: ファイル " + missing + "/")
    check(re.match(r"^%stenbo[0-5]\.jpg は開けません\.$" % prefix, lines[0]), "first line %r" % lines[0])
    check(all(re.match(r"^%s(tenbo[0-5]\.jpg|Hito[0-4]\.bmp) は開けません\.$" % prefix, line) for line in lines),
          "lines %r" % lines)
    check(len(lines) == len(set(lines)), "a failure was reported twice: %r" % lines)
    check(run.alive(), "the run ended after the failures")
    lab = env.scene.render(1024, 768, 2)
    x, y, w, h = layout["ImgKanban"]

    def signboard_differences():
        pixels = env.grab((x, y, w, h))
        return int((np.abs(pixels.astype(int) - lab[y:y + h, x:x + w]).max(axis=2) > 0).sum())
    # The first frame follows the reports; under a sanitizer on a loaded
    # machine it may come seconds later.
    try:
        wait_until("the signboard drawn while the pictures are missing", 30, lambda: signboard_differences() == 0)
    finally:
        env.shot("missing-data")
    run.end()
    host.close()

    damaged = copy_data(env, "damaged", damage=("tenbo*.jpg", "Hito*.bmp"))
    host = Host(env, 1024, 768)
    run = Run(env, ["--window-id", host.id, "--data", damaged, "--seed", 2], name="damaged")
    wait_until("both failures reported", 15, lambda: len(run.stderr().splitlines()) >= 2)
    lines = run.stderr().splitlines()
    log("\n".join(lines))
    named = re.escape("zelvato: " + damaged + "/")
    check(re.match(r"^%stenbo[0-5]\.jpg: JPEG エラー #\d+\.$" % named, lines[0]),
          "a damaged photograph: %r" % lines[0])
    check(re.match(r"^%sHito[0-4]\.bmp: ビットマップイメージが不正です\.$" % named, lines[1]),
          "a damaged figure: %r" % lines[1])
    check(run.alive(), "the run ended after the failures")
    run.end()
    host.close()








@needs(main_build_only=True, lock="zelvato_x11_install")
def case_deb_package(env):
    """The Debian package: its dependencies; installed with dpkg into a scratch
    root (the machine stays as it was), the installed program runs from its
    installed path on the installed pictures; dpkg -r leaves nothing."""
    deb = deb_file(env.build)
    fields = subprocess.run(["dpkg-deb", "-f", deb, "Package", "Depends", "Recommends"], stdout=subprocess.PIPE,
                            check=True, text=True).stdout
    log(fields)
    for needed in ("fonts-ipafont-gothic", "libx11-6", "libxext6", "libfreetype6", "libfontconfig1",
                   "libjpeg62-turbo", "libc6"):
        check(re.search(r"\b%s\b" % re.escape(needed), fields.split("Recommends")[0]),
              "Depends lacks %s: %s" % (needed, fields))
    check("Recommends: xscreensaver" in fields, "the package does not recommend xscreensaver")

    root = os.path.join(env.work, "root")
    admin = empty_root(root)
    dpkg(root, "-i", deb)
    installed = files_under(root, admin)
    log("installed: %s" % installed)
    for path in ("usr/bin/zelvato", "usr/libexec/xscreensaver/zelvato", "usr/share/zelvato/ZelvatoData/tenbo0.jpg",
                 "usr/share/zelvato/ZelvatoData/Hito4.bmp", "usr/share/xscreensaver/config/zelvato.xml",
                 "usr/share/applications/zelvato.desktop", "usr/share/icons/hicolor/48x48/apps/zelvato.png",
                 "usr/share/man/man6/zelvato.6.gz", "usr/lib/systemd/user/zelvato.service"):
        check(path in installed, "the package installs no %s" % path)
    check_user_unit(env, root)
    check(os.readlink(os.path.join(root, "usr/bin/zelvato")) == "../libexec/xscreensaver/zelvato",
          "usr/bin/zelvato is not the relative link to the program")
    xml = open(os.path.join(root, "usr/share/xscreensaver/config/zelvato.xml"), encoding="latin-1").read()
    check('<screensaver name="zelvato" _label="Zelvato">' in xml and '<command arg="--root"/>' in xml
          and "<_description>" in xml, "the XScreenSaver settings file is not in its format")

    program = os.path.join(root, "usr", "bin", "zelvato")
    version = subprocess.run([program, "--version"], stdout=subprocess.PIPE, text=True, timeout=30).stdout
    check(re.match(r"^zelvato \d+\.\d+\.\d+\n$", version), "--version printed %r" % version)
    host = Host(env, 1024, 768)
    run = Run(env, ["--window-id", host.id, "--seed", 2], name="installed", program=program)
    wait_until("the installed program's scene", 10, lambda: window_shows(env, (0, 0, 1024, 768), MAGENTA))
    env.scene.car_moves(env.scene.layout(1024, 768))
    env.scene.compare_still_parts(env.shot("installed"), (0, 0), (1024, 768), 2)
    run.end()
    check(run.stderr() == "", "stderr %r" % run.stderr())
    host.close()

    # The pictures it reads are the installed ones: without them, the
    # messages name the installed folder.
    data = os.path.join(root, "usr", "share", "zelvato", "ZelvatoData")
    saved = os.path.join(env.work, "saved-pictures")
    shutil.copytree(data, saved)
    for path in glob.glob(os.path.join(data, "*")):
        os.remove(path)
    host = Host(env, 1024, 768)
    run = Run(env, ["--window-id", host.id, "--seed", 2], name="installed-no-pictures", program=program)
    wait_until("a failure reported", 10, lambda: run.stderr())
    first = run.stderr().splitlines()[0]
    check(re.match(r"^zelvato: ファイル %s/tenbo[0-5]\.jpg は開けません\.$" % re.escape(data), first),
          "the installed program does not read the installed folder: %r" % first)
    run.end()
    host.close()
    for path in glob.glob(os.path.join(saved, "*")):
        shutil.copy2(path, data)

    dpkg(root, "-r", "zelvato")
    left = files_under(root, admin)
    check(left == [], "dpkg -r left files behind: %s" % left)
    dirs = [d for d, _, _ in os.walk(root) if not d.startswith(admin) and d != root and
            not admin.startswith(d)]
    check(dirs == [], "dpkg -r left folders behind: %s" % dirs)


def as_user(user, home, command):
    environment = ["env", "HOME=" + home, "DISPLAY=" + os.environ["DISPLAY"], "LC_ALL=C.UTF-8", "PATH=" +
                   os.environ.get("PATH", "/usr/bin:/bin")]
    return (["runuser", "-u", user, "--"] if user else []) + environment + command


@needs(main_build_only=True, lock="zelvato_x11_install")
def case_xscreensaver(env):
    """The real XScreenSaver 6 with a ~/.xscreensaver whose only program is
    zelvato --root, installed with cmake --install into a prefix. Activated,
    it runs zelvato on its own window: the scene's still parts equal
    zelvato-lab's render of the screen's size, the car moving. Deactivated,
    the zelvato process ends at once with nothing left behind."""
    # The user must reach the program, its pictures and its home: they live
    # in a folder of their own under /tmp, whatever the build folder's
    # permissions are.
    scratch = tempfile.mkdtemp(prefix="zelvato-xscreensaver-")
    env.cleanups.append(lambda: shutil.rmtree(scratch, ignore_errors=True))
    os.chmod(scratch, 0o755)
    prefix = os.path.join(scratch, "prefix")
    subprocess.run(["cmake", "--install", env.build, "--prefix", prefix], check=True, timeout=120,
                   stdout=subprocess.DEVNULL)
    program = os.path.join(prefix, "bin", "zelvato")
    check(os.path.islink(program), "cmake --install made no %s" % program)
    # XScreenSaver runs no display modes for root.
    user = test_user()
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    with open(os.path.join(home, ".xscreensaver"), "w") as f:
        f.write("mode:\tone\nselected:\t0\nlock:\tFalse\nsplash:\tFalse\nfade:\tFalse\nunfade:\tFalse\n"
                "timeout:\t1:00:00\ncycle:\t0:00:00\ndpmsEnabled:\tFalse\ngrabDesktopImages:\tFalse\n"
                "grabVideoFrames:\tFalse\nchooseRandomImages:\tFalse\n"
                "programs:\t\\\n  %s -root -fps --seed 6 \\n\\\n\n" % program)
    if user:
        subprocess.run(["chown", "-R", user, home], check=True)
    log_file = open(os.path.join(env.work, "xscreensaver.log"), "wb")
    daemon = subprocess.Popen(as_user(user, home, ["xscreensaver", "-no-splash", "-verbose"]), stdout=log_file,
                              stderr=subprocess.STDOUT, start_new_session=True)
    env.cleanups.append(lambda: stop_group(daemon))

    def command(*args):
        return subprocess.run(as_user(user, home, ["xscreensaver-command", *args]), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, timeout=30)

    wait_until("XScreenSaver answering", 30, lambda: command("-time").returncode == 0, step=0.3)
    check(command("-activate").returncode == 0, "xscreensaver-command -activate failed")
    pids = wait_until("zelvato started by XScreenSaver", 20, lambda: pids_of(program), step=0.2)
    check(len(pids) == 1, "XScreenSaver runs %d zelvato processes" % len(pids))
    pid = pids[0]
    check(proc_user(pid) == (user or pwd.getpwuid(os.geteuid()).pw_name), "zelvato runs as another user")
    layout = env.scene.layout(*SCREEN)
    env.scene.car_moves(layout)
    # -fps: the frame rate in the lower left corner, over the scene.
    corner = (0, SCREEN[1] - 60, 200, 60)
    pixels = env.shot("xscreensaver")
    env.scene.compare_still_parts(pixels, (0, 0), SCREEN, 6, data=os.path.join(prefix, "share", "zelvato"),
                                  leave_out=corner)
    check_frame_rate_corner(env, pixels, corner)
    puts = record(env, 2000)
    check(puts and max(p[3] * p[4] for p in puts) < SCREEN[0] * SCREEN[1] // 4,
          "with -fps more than the changed rectangles were presented: %s" % puts[:5])
    check("SYSV" in open("/proc/%d/maps" % pid).read(), "zelvato under XScreenSaver did not use shared memory")

    check(command("-deactivate").returncode == 0, "xscreensaver-command -deactivate failed")
    started = time.time()
    # Ended: gone, or a zombie waiting for XScreenSaver's successor to reap it.
    wait_until("zelvato ending after -deactivate", 1, lambda: not running(pid), step=0.02)
    log("zelvato ended %.2f s after -deactivate returned" % (time.time() - started))
    check(shm_segments_of(pid) == [], "shared memory left behind: %s" % shm_segments_of(pid))
    check(pids_of(program) == [], "a zelvato process is left: %s" % pids_of(program))
    check(daemon.poll() is None, "XScreenSaver itself ended")
    with open(os.path.join(env.work, "xscreensaver.log"), "rb") as f:
        text = f.read().decode("utf-8", "replace")
    check("zelvato" in text and "forked" in text, "XScreenSaver's log does not show it running zelvato")
    zelvato_lines = [line for line in text.splitlines() if line.startswith("zelvato:")]
    check(zelvato_lines == [], "zelvato reported: %s" % zelvato_lines)


def check_user_unit(env, root):
    """The package's systemd user unit: it starts the installed program's
    idle watcher with the session, and systemd-analyze finds nothing wrong
    with it (run on a copy naming the program where the scratch root has
    it: the machine has no /usr/bin/zelvato)."""
    text = open(os.path.join(root, "usr/lib/systemd/user/zelvato.service")).read()
    for line in ("ExecStart=/usr/bin/zelvato --idle 300", "WantedBy=graphical-session.target",
                 "PartOf=graphical-session.target"):
        check(line in text.splitlines(), "the user unit has no line %r" % line)
    folder = tempfile.mkdtemp(prefix="zelvato-unit-")
    env.cleanups.append(lambda: shutil.rmtree(folder, ignore_errors=True))
    os.chmod(folder, 0o700)
    unit = os.path.join(folder, "zelvato.service")
    with open(unit, "w") as f:
        f.write(text.replace("/usr/bin/zelvato", os.path.join(root, "usr/bin/zelvato")))
    result = subprocess.run(["systemd-analyze", "--user", "verify", "--man=no", unit], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, timeout=60,
                            env=dict(os.environ, XDG_RUNTIME_DIR=folder))
    check(result.returncode == 0 and result.stdout.strip() == "",
          "systemd-analyze verify: %d %r" % (result.returncode, result.stdout))


def idle_run(env, *args, name=None):
    """zelvato --idle ARGS on the case's X server alone (no Wayland), with a
    runtime folder of the case's own for its lock."""
    runtime = tempfile.mkdtemp(prefix="zelvato-idle-run-")
    env.cleanups.append(lambda: shutil.rmtree(runtime, ignore_errors=True))
    run = Run(env, ["--idle", *args], {"WAYLAND_DISPLAY": None, "WAYLAND_SOCKET": None, "XDG_RUNTIME_DIR": runtime},
              name=name)
    run.runtime = runtime
    return run


def scene_windows(env):
    return env.find_windows("Zelvato")


def case_idle(env):
    """zelvato --idle 2 on an X server with no other screen saver: it says
    which idle source it uses (the server's IDLETIME), the full-screen scene
    appears once the user has been idle for 2 s (its still parts equal
    zelvato-lab's render), a key ends it and the process lives on; 2 s after
    that input the scene is back, never two at once. A second --idle for the
    same display refuses in one line. SIGTERM ends the watcher with 0."""
    env.xdotool("mousemove", 5, 5)
    run = idle_run(env, 2, "--seed", 7, "--verbose")
    wait_for_still_parts(env, "idle-first", (0, 0), SCREEN, 7)
    check(len(scene_windows(env)) == 1, "scene windows: %s" % scene_windows(env))
    check("the idle source: the X server's IDLETIME counter (SYNC)" in run.stderr(),
          "no idle source named: %r" % run.stderr())
    env.xdotool("key", "a")
    keyed = time.time()
    wait_until("the scene ending on the key", 2, lambda: scene_windows(env) == [], step=0.05)
    check(run.alive(), "the watcher ended with its scene")
    wait_until("the scene back after 2 s more", 10, lambda: scene_windows(env) != [], step=0.1)
    back = time.time() - keyed
    log("the scene came back %.2f s after the key" % back)
    check(back >= 1.9, "the scene came back %.2f s after the key, before the idle time" % back)
    wait_for_still_parts(env, "idle-again", (0, 0), SCREEN, 7)
    check(len(scene_windows(env)) == 1, "scene windows: %s" % scene_windows(env))

    second = Run(env, ["--idle", "2"], {"WAYLAND_DISPLAY": None, "XDG_RUNTIME_DIR": run.runtime}, name="second")
    check(second.wait(10) == 1, "a second --idle for the display did not refuse with 1")
    check(second.stderr().splitlines() == ["zelvato: zelvato --idle runs for this display already"],
          "the second's stderr: %r" % second.stderr())
    check(len(scene_windows(env)) == 1, "scene windows: %s" % scene_windows(env))
    run.proc.send_signal(signal.SIGTERM)
    check(run.wait(5) == 0, "SIGTERM did not end the watcher with 0")
    # Besides --verbose's lines, each bus the case's machine lacks, told once.
    lines = [line for line in run.stderr().splitlines() if line.startswith("zelvato:")]
    check(all(line.startswith(("zelvato: the ", "zelvato: no system bus", "zelvato: no session bus"))
              for line in lines), "stderr: %s" % lines)
    check(len([line for line in lines if " bus " in line]) <= 2, "a missing bus told again: %s" % lines)


@needs(main_build_only=True, lock="zelvato_x11_install")
def case_idle_beside_xscreensaver(env):
    """With XScreenSaver running on the display, --idle refuses in one line
    naming it, with exit code 1, and shows nothing."""
    scratch = tempfile.mkdtemp(prefix="zelvato-xscreensaver-")
    env.cleanups.append(lambda: shutil.rmtree(scratch, ignore_errors=True))
    os.chmod(scratch, 0o755)
    user = test_user()
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    with open(os.path.join(home, ".xscreensaver"), "w") as f:
        f.write("mode:\tblank\nlock:\tFalse\nsplash:\tFalse\ntimeout:\t1:00:00\ndpmsEnabled:\tFalse\n")
    if user:
        subprocess.run(["chown", "-R", user, home], check=True)
    log_file = open(os.path.join(env.work, "xscreensaver.log"), "wb")
    daemon = subprocess.Popen(as_user(user, home, ["xscreensaver", "-no-splash"]), stdout=log_file,
                              stderr=subprocess.STDOUT, start_new_session=True)
    env.cleanups.append(lambda: stop_group(daemon))
    wait_until("XScreenSaver answering", 30, lambda: subprocess.run(
        as_user(user, home, ["xscreensaver-command", "-time"]), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, timeout=30).returncode == 0, step=0.3)
    run = idle_run(env, 1)
    check(run.wait(10) == 1, "--idle beside XScreenSaver did not end with 1")
    lines = run.stderr().splitlines()
    check(len(lines) == 1 and lines[0].startswith("zelvato: XScreenSaver runs on this display already"),
          "stderr: %r" % lines)
    check(scene_windows(env) == [], "a scene showed: %s" % scene_windows(env))


def check_frame_rate_corner(env, pixels, corner):
    """The -fps box in the lower left corner: rows of plain black (its
    padding, which no picture of the scene has) from 8 pixels in, and white
    text inside."""
    x, y, w, h = corner
    part = pixels[y:y + h, x:x + w].astype(int)
    padding_rows = int((part[:, 8:68].max(axis=2) == 0).all(axis=1).sum())
    white = int((part.min(axis=2) > 200).sum())
    log("frame-rate corner: %d rows of black padding, %d white pixels" % (padding_rows, white))
    check(padding_rows >= 6 and white > 40, "no frame rate in the lower left corner")


def pids_of(program):
    return [int(entry) for entry in os.listdir("/proc")
            if entry.isdigit() and cmdline(int(entry))[:1] == [program] and running(int(entry))]


def proc_user(pid):
    return pwd.getpwuid(os.stat("/proc/%d" % pid).st_uid).pw_name


def stop_group(proc):
    if proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


if __name__ == "__main__":
    run_main(globals(), Env, ["zelvato", "xprobe", "lab", "build"], xvfb("%dx%dx24" % SCREEN))
