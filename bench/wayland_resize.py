#!/usr/bin/python3
"""A drag-resize of zelvato --window on a headless sway, as a window manager
sends it: a new size every 16 ms for three seconds (640x480 growing to
1240x780), then a still second. From the program's own protocol log
(WAYLAND_DEBUG=client): the scenes built during the drag (each new scene
makes its buffers from a new wl_shm pool) per second, and the longest frame
(the largest gap between two commits of the window's surface) during the drag
alone and with the second after it, when the scene of the last size is built. Run as the end-to-end tests' unprivileged user, on
the tests' own sway session (tests/e2e/wayland/wayland_support.py).

    bench/wayland_resize.py [ZELVATO ...]
        default: build/linux/screensaver/linux/zelvato; several programs are
        measured one after the other in the same run, each ROUNDS times
    environment: ROUNDS (3)"""

import argparse
import os
import re
import statistics
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.dirname(here)
sys.path.insert(0, os.path.join(source, "tests", "e2e", "wayland"))
from wayland_support import Env, wait_until  # noqa: E402

STEP_MS = 16
DRAG_S = 3.0
START = (640, 480)
GROWTH = (600, 300)

LINE = re.compile(r"^\[\s*([\d.]+)\]\s+->\s+(\w+)@(\d+)\.(\w+)\(")


def drag(env, program):
    run = env.run("--window", "%dx%d" % START, "--seed", "5", "--data", env.data, name="resize",
                  extra_env={"WAYLAND_DEBUG": "client", "DISPLAY": None})
    session = env.session
    wait_until("the window", 30, lambda: '"pid": %d' % run.pid in session.swaymsg("-t", "get_tree"), step=0.2)
    time.sleep(2)  # its first scene shown
    steps = int(DRAG_S * 1000 / STEP_MS)
    started = time.monotonic()
    for i in range(1, steps + 1):
        width = START[0] + GROWTH[0] * i // steps
        height = START[1] + GROWTH[1] * i // steps
        session.swaymsg("[pid=%d]" % run.pid, "resize", "set", str(width), str(height))
        delay = started + i * STEP_MS / 1000 - time.monotonic()
        if delay > 0:
            time.sleep(delay)
    drag_seconds = time.monotonic() - started
    time.sleep(1.5)
    run.end()
    return parse(run.stderr(), drag_seconds)


def parse(log, drag_seconds):
    """Scenes built per second of the drag and the longest gap between the
    window surface's commits, from the start of the drag's first new size on."""
    requests = [(float(m.group(1)), m.group(2), int(m.group(3)), m.group(4))
                for m in map(LINE.match, log.splitlines()) if m]
    pools = [t for t, interface, _, request in requests if interface == "wl_shm" and request == "create_pool"]
    commits = [(t, obj) for t, interface, obj, request in requests if interface == "wl_surface" and request == "commit"]
    window = max({obj for _, obj in commits}, key=lambda o: sum(1 for _, c in commits if c == o))
    times = [t for t, obj in commits if obj == window]
    # The drag starts where the first scene's pool is 2 s old: the first pool
    # after it is the drag's first new scene.
    first = pools[0]
    drag_start = next((t for t in times if t > first + 1500), times[0])
    drag_end = drag_start + drag_seconds * 1000
    built = sum(1 for t in pools if drag_start <= t <= drag_end + 500)
    during = [t for t in times if drag_start <= t <= drag_end]
    after = [t for t in times if t >= drag_start]
    gaps_during = [b - a for a, b in zip(during, during[1:])]
    gaps_after = [b - a for a, b in zip(after, after[1:])]
    return built / drag_seconds, max(gaps_during, default=0.0), max(gaps_after, default=0.0)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("programs", nargs="*", default=[os.path.join(source, "build/linux/screensaver/linux/zelvato")])
    options = ap.parse_args()
    rounds = int(os.environ.get("ROUNDS", "3"))
    results = {}
    for program in options.programs:
        for _ in range(rounds):
            work = tempfile.mkdtemp(prefix="zelvato-bench-resize-")
            # The build folder holds screensaver/linux/zelvato: installed from
            # there when the user cannot reach it.
            build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(program))))
            args = argparse.Namespace(zelvato=program, lab=program, pointer=program, build=build, work=work,
                                      source=source)
            env = Env(args)
            try:
                env.start(size=(1920, 1080))
                results.setdefault(program, []).append(drag(env, program))
            finally:
                env.finish()
    print("%-48s %16s %22s %22s" % ("program", "scenes built / s", "longest frame, drag", "longest frame, all"))
    for program, runs in results.items():
        print("%-48s %16.1f %19.0f ms %19.0f ms" % (program, statistics.median(r[0] for r in runs),
                                                    statistics.median(r[1] for r in runs),
                                                    statistics.median(r[2] for r in runs)))


if __name__ == "__main__":
    main()
