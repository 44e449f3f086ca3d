#!/usr/bin/python3
"""The end-to-end cases of zelvato --idle on Wayland compositors, each a
case_ function (e2e_common.py: CTest reads them from here). Each starts a
compositor of its own through the Wayland suite's support
(wayland_support.Session: a headless sway 1.7, which offers KDE's idle
protocol; KWin 5.27 nested in a sway, which offers ext-idle-notify), runs
the real program as the tests' user with a private runtime folder, and
watches it from outside: screenshots whose still parts must equal
zelvato-lab's render, the protocol log (WAYLAND_DEBUG=client), its lines and
exit code."""

import os
import signal
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "wayland"))
from wayland_support import FULL_HD, Env, Leftovers, Process, check, log, requests, wait_until  # noqa: E402
from e2e_common import NO_SERVER, run_main  # noqa: E402 - wayland_support put the shared folder on the path

NATIVE = {"WAYLAND_DEBUG": "client", "DISPLAY": None}


def live_layer_surfaces(text):
    """The most layer surfaces the client had at once, and how many it has
    now, from its protocol log."""
    live, most = 0, 0
    for interface, _, request, _ in requests(text):
        if interface == "zwlr_layer_shell_v1" and request == "get_layer_surface":
            live += 1
            most = max(most, live)
        elif interface == "zwlr_layer_surface_v1" and request == "destroy":
            live -= 1
    return most, live


def scenes_made(run):
    return sum(1 for interface, _, request, _ in requests(run.stderr())
               if interface == "zwlr_layer_shell_v1" and request == "get_layer_surface")


def zelvato_lines(run):
    return [line for line in run.stderr().splitlines() if line.startswith("zelvato")]


def lock_file(session):
    return "zelvato-idle-%s.lock" % session.socket


def case_sway(env):
    """sway 1.7, which offers KDE's idle protocol only: zelvato --idle 2
    names it, shows the full-screen scene once nothing was typed for 2 s
    (its still parts equal zelvato-lab's render), a key ends the scene and
    not the process, and 2 s after the key the scene is back: never two at
    once, nothing left in /dev/shm between them. A second --idle for the same
    compositor refuses in one line; SIGTERM ends the watcher with 0."""
    session = env.start()
    before = Leftovers(env)
    session.key("a")
    run = env.run("--idle", 2, "--seed", 5, "--verbose", extra_env=NATIVE)
    env.scene.wait_for_scenes("idle-first", [((0, 0), FULL_HD, 96)], 5, seconds=15)
    check("zelvato: the idle source: org_kde_kwin_idle" in zelvato_lines(run), "lines: %s" % zelvato_lines(run))
    session.key("a")
    keyed = time.time()
    wait_until("the scene ending on the key", 3, lambda: live_layer_surfaces(run.stderr())[1] == 0, step=0.05)
    check(run.alive(), "the watcher ended with its scene")
    between = env.user.shm_entries() - before.shm
    check(not between, "held in /dev/shm while waiting: %s" % sorted(between))
    wait_until("the scene back", 15, lambda: scenes_made(run) == 2, step=0.1)
    back = time.time() - keyed
    log("the scene came back %.2f s after the key" % back)
    check(back >= 1.9, "the scene came back %.2f s after the key, before the idle time" % back)
    env.scene.wait_for_scenes("idle-again", [((0, 0), FULL_HD, 96)], 5, seconds=15)
    check(live_layer_surfaces(run.stderr())[0] == 1, "more than one scene at once")

    second = env.run("--idle", 2, extra_env=NATIVE, name="second")
    check(second.wait(10) == 1, "a second --idle for the compositor did not refuse with 1")
    check(zelvato_lines(second) == ["zelvato: zelvato --idle runs for this display already"],
          "the second's lines: %s" % zelvato_lines(second))
    run.proc.send_signal(signal.SIGTERM)
    check(run.wait(5) == 0, "SIGTERM did not end the watcher with 0")
    check(live_layer_surfaces(run.stderr()) == (1, 0), "scenes: %s" % (live_layer_surfaces(run.stderr()),))
    # The lock file stays, empty, for the next watcher to lock: removing it
    # would let two lock different files.
    before.files.add(lock_file(session))
    before.check_none()


def case_sway_inhibitor(env):
    """A window whose idle is inhibited (swaymsg inhibit_idle open, as a
    video player's surface asks) keeps the scene away; once it closes, the
    scene comes after the idle time."""
    session = env.start()
    window = env.run("--window", "640x480", "--seed", 2, extra_env=NATIVE, name="video")
    wait_until("the window mapped", 15, lambda: session.view_of(window.pid), step=0.3)
    session.swaymsg("[pid=%d]" % window.pid, "inhibit_idle", "open")
    session.key("a")
    run = env.run("--idle", 1, "--seed", 5, extra_env=NATIVE)
    time.sleep(5)
    check(scenes_made(run) == 0, "a scene showed while a window inhibited idle")
    window.proc.send_signal(signal.SIGTERM)
    check(window.wait(5) == 0, "the window did not end")
    gone = time.time()
    wait_until("the scene once nothing inhibits", 15, lambda: scenes_made(run) == 1, step=0.1)
    log("the scene came %.2f s after the inhibiting window went" % (time.time() - gone))
    env.scene.wait_for_scenes("after-inhibitor", [((0, 0), FULL_HD, 96)], 5, seconds=15)


def case_swayidle_recipe(env):
    """The recipe the manual gives for swayidle, without -w: a later timeout
    (the screen switched off after 3 s) still fires while the scene from the
    first (1 s) shows. A headless sway cannot switch its output off ("Failed
    to commit output" in its log); what counts is that swayidle asks for it,
    which the command tells on stderr."""
    session = env.start()
    command = "%s --fullscreen --seed 9" % env.program
    screen_off = 'swaymsg "output * dpms off"; echo "screen off asked" >&2'
    idle = Process(env, ["swayidle", "timeout", "1", command, "timeout", "3", screen_off], "swayidle", NATIVE)
    env.scene.wait_for_scenes("swayidle", [((0, 0), FULL_HD, 96)], 9)
    wait_until("the later timeout firing", 15, lambda: "screen off asked" in idle.stderr(), step=0.2)
    check(live_layer_surfaces(idle.stderr()) == (1, 1), "the scene did not show on: %s" %
          (live_layer_surfaces(idle.stderr()),))
    check("lost the connection" not in idle.stderr(), "zelvato ended: %r" % idle.stderr()[-300:])
    check(idle.alive(), "swayidle ended")


def case_kwin(env):
    """KWin 5.27 (ext-idle-notify-v1 and layer shell) nested in a headless
    sway: zelvato --idle 2 names ext-idle-notify-v1, its scene shows on
    KWin's output after the idle time (found on the host's screen), and a
    key typed into the host ends it, the watcher living on. KWin runs from
    a plain copy of its binary: Debian's carries a file capability these
    machines refuse."""
    host = env.start()
    # The nested KWin ends when its host seat loses its last keyboard: one
    # stays for the whole case.
    keyboard = Process(env, ["wtype", "-s", "600000", "a"], "keyboard")
    kwin = env.start(kind="kwin", host=host, size=(1280, 800))
    run = env.run("--idle", 2, "--seed", 4, "--verbose", extra_env=NATIVE)
    check("zelvato: the idle source: ext-idle-notify-v1" in
          wait_until("the idle source named", 15, lambda: zelvato_lines(run) or None, step=0.1),
          "lines: %s" % zelvato_lines(run))
    origin = wait_until("the scene on KWin's output", 30,
                        lambda: env.scene.find_scene(host.screenshot(), (1280, 800), 4), step=0.3)
    env.scene.wait_for_scenes("kwin-idle", [(origin, (1280, 800), 96)], 4)
    host.key("a")
    wait_until("the scene ending on the key", 5, lambda: live_layer_surfaces(run.stderr())[1] == 0, step=0.05)
    check(run.alive(), "the watcher ended with its scene")
    check(keyboard.alive() and kwin.proc.poll() is None, "the nested KWin or its keyboard went")


if __name__ == "__main__":
    run_main(globals(), Env, ["zelvato", "lab", "pointer", "build"], NO_SERVER)
