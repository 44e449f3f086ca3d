"""What the end-to-end cases of the Linux program share: its runs and their
stderr, windows hosted by zelvato-xprobe, the X screen's pixels (the scene
oracle's screenshots, scene_oracle.py) and what the server is sent (the RECORD
extension)."""

import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import xscreen  # noqa: E402, F401 - the ScreenShots' screen
from e2e_common import LoggedRun, ScreenShots, absolute_paths, check, log  # noqa: E402, F401 - the cases import them from here
from scene_oracle import SceneOracle, wait_until  # noqa: E402, F401 - the cases import wait_until from here

SCREEN = (1280, 1024)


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
        self.work, self.source, self.zelvato, self.xprobe, self.lab, self.build = absolute_paths(
            args, "zelvato", "xprobe", "lab", "build")
        self.data = os.path.join(self.source, "data", "ZelvatoData")
        self.runs = []
        self.hosts = []
        self.cleanups = []
        self.screen_size = SCREEN
        self._channel_bits = None
        self.scene = SceneOracle(self.lab, self.work, os.path.dirname(self.data), self.screenshot,
                                 self.channel_bits)

    def channel_bits(self):
        """The screen's bits of red, green and blue."""
        if self._channel_bits is None:
            self._channel_bits = self.screen.depth_bits()
        return self._channel_bits

    def screenshot(self, screen=None):
        """The screen's pixels, or those of its top-left `screen` (width,
        height) where the screen has just changed its size."""
        return self.grab(None if screen is None else (0, 0) + tuple(screen))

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


# --- what the screen shows ----------------------------------------------------

def wait_for_still_parts(env, name, origin, size, seed, seconds=30, screen=SCREEN):
    """Waits until the screen (of `screen` size) shows the scene laid out for
    `size` (after a start or a resize), then compares and keeps the
    screenshot."""
    env.scene.wait_for_scenes(name, [(origin, size, None)], seed, seconds, screen=screen)


def window_shows(env, rect, not_colour):
    """True once no pixel of the rectangle has the host's own colour."""
    pixels = env.grab(rect)
    return not bool((pixels == np.array(not_colour)).all(axis=2).any())


MAGENTA = (255, 0, 255)
CYAN = (0, 255, 255)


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
