"""What the end-to-end harnesses share (the Windows programs under Wine in
windows/windows_cases.py and installer/installer_cases.py, the Linux program
in x11/x11_cases.py and wayland/wayland_cases.py, the page in
web/web_cases.py): failing a case with a message, the log, the X screen's
pixels (kept as PNGs in the case's work folder), what each case needs around
it, and the harness's main. What the pixel harnesses compare the screen with
is scene_oracle.py's.

A harness is its own list of cases: every function named case_NAME is the
case NAME. CTest reads the list at configure time (`HARNESS --list`, see
e2e_tests.cmake) and runs each case through run_case.sh, which asks the
harness for the case's X server (`HARNESS --server NAME`), starts it, and
calls `HARNESS NAME --work DIR --source DIR OPTIONS...`."""

import argparse
import os
import pwd
import signal
import subprocess
import sys
import time

from PIL import Image

import xscreen


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(message):
    print(time.strftime("%H:%M:%S ") + message, flush=True)


class ScreenShots:
    """The screen of $DISPLAY, opened on first use. A harness's Env sets
    `work` (the case's folder) and `screen_size` (width, height)."""

    _screen = None

    @property
    def screen(self):
        if self._screen is None:
            self._screen = xscreen.Screen()
        return self._screen

    def grab(self, rect=None):
        left, top, width, height = rect or (0, 0) + tuple(self.screen_size)
        return self.screen.grab(left, top, width, height)

    def shot(self, name, rect=None):
        """The whole screen (or a rectangle), also kept as a PNG in the work folder."""
        pixels = self.grab(rect)
        Image.fromarray(pixels).save(os.path.join(self.work, name + ".png"))
        return pixels

    def close_screen(self):
        if self._screen is not None:
            self._screen.close()
            self._screen = None


def run_case(name, case, env, finish):
    """Runs case(env): 0 when it passes, 1 (with a screenshot) when it fails.
    finish() ends whatever the case started, pass or fail."""
    try:
        case(env)
    except Failure as failure:
        log("FAIL %s: %s" % (name, failure))
        try:
            env.shot("failure")
        except Exception:  # noqa: BLE001 - the screen may be gone already
            pass
        return 1
    finally:
        finish()
        env.close_screen()
    log("PASS " + name)
    return 0


# --- the programs a case runs ---------------------------------------------------

class LoggedRun:
    """A program a case started, its stdout and stderr kept in the files
    NAME.stdout and NAME.stderr of the case's work folder."""

    def __init__(self, work, name, args, environment, **popen):
        self.name = name
        self.args = [str(a) for a in args]
        self.err_path = os.path.join(work, name + ".stderr")
        self.out_path = os.path.join(work, name + ".stdout")
        with open(self.err_path, "wb") as err, open(self.out_path, "wb") as out:
            self.proc = subprocess.Popen(self.args, stdout=out, stderr=err, env=environment, **popen)

    @property
    def pid(self):
        return self.proc.pid

    def alive(self):
        return self.proc.poll() is None

    def wait(self, seconds):
        try:
            return self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stderr(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stdout(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def send(self, number):
        self.proc.send_signal(number)

    def end(self, number=signal.SIGTERM, seconds=10):
        """Sends the signal; the program must end with 0 within `seconds`."""
        self.send(number)
        rc = self.wait(seconds)
        check(rc == 0, "%s ended with %s after signal %d, not 0; stderr: %s" % (self.name, rc, number,
                                                                                 self.stderr()[-2000:]))


def cmdline(pid):
    """A process's arguments; none when it is gone."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return [a.decode(errors="replace") for a in f.read().split(b"\0") if a]
    except OSError:
        return []


def running(pid):
    """Whether the process exists and is not a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


# --- what a case needs around it ------------------------------------------------

TEST_USER = "zelvato-e2e"


def test_user():
    """The user that programs refusing root run as (XScreenSaver's display
    modes, sway): as root, an unprivileged user of the tests' own, made when
    missing; otherwise None, for the current user."""
    if os.geteuid() != 0:
        return None
    try:
        pwd.getpwnam(TEST_USER)
    except KeyError:
        # Two cases may make it at once: the one that loses finds it made.
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
                        "/usr/sbin/nologin", TEST_USER], timeout=60)
        pwd.getpwnam(TEST_USER)
    return TEST_USER


def xvfb(geometry):
    """An Xvfb of one screen, WxHxDEPTH."""
    return ("xvfb", geometry)


def two_monitors(primary, secondary):
    """X.Org with its dummy driver: one screen of two monitors side by side,
    each WxH, the primary on the left (scripts/lib/x-server.sh)."""
    return ("two-monitors", primary, secondary)


NO_SERVER = ("none",)


def needs(server=None, main_build_only=False, lock=None):
    """Marks a case: the X server it runs on, when not the harness's own
    (SERVER); whether it runs only in the main native build (not the
    sanitizer build), and a lock it holds against the other cases holding
    that lock (CTest's RESOURCE_LOCK)."""
    def mark(case):
        if server is not None:
            case.x_server = server
        case.main_build_only = main_build_only
        case.lock = lock
        return case
    return mark


def absolute_paths(args, *options):
    """The case's folder, the source tree and the named harness options, as
    absolute paths, in that order."""
    return [os.path.abspath(getattr(args, name)) for name in ("work", "source", *options)]


def cases_of(namespace):
    return {name[len("case_"):]: value for name, value in namespace.items()
            if name.startswith("case_") and callable(value)}


def listing_line(name, case):
    """NAME, then main-build-only and lock=LOCK where they apply."""
    words = [name]
    if getattr(case, "main_build_only", False):
        words.append("main-build-only")
    if getattr(case, "lock", None):
        words.append("lock=" + case.lock)
    return " ".join(words)


def main(namespace, make_env, options, server):
    """The main of every harness. namespace: the harness module's globals
    (its case_ functions and its __doc__); make_env(args) makes the case's Env,
    whose finish() ends what the case started; options: the harness's own
    options, each required to run a case; server: its cases' X server unless a
    case says otherwise."""
    cases = cases_of(namespace)
    ap = argparse.ArgumentParser(description=(namespace.get("__doc__") or "").split("\n\n")[0])
    ap.add_argument("case", nargs="?", choices=sorted(cases))
    ap.add_argument("--list", action="store_true", help="print the cases, one a line, and what CTest needs of them")
    ap.add_argument("--server", action="store_true", help="print the X server the case runs on")
    ap.add_argument("--work", help="the case's own folder, made afresh")
    ap.add_argument("--source", help="the source tree")
    for option in options:
        ap.add_argument("--" + option)
    args = ap.parse_args()
    if args.list:
        for name in sorted(cases):
            print(listing_line(name, cases[name]))
        return 0
    if args.case is None:
        ap.error("name a case, or --list")
    if args.server:
        print(" ".join(getattr(cases[args.case], "x_server", server)))
        return 0
    missing = [o for o in ["work", "source", *options] if getattr(args, o.replace("-", "_")) is None]
    if missing:
        ap.error("running a case needs --" + ", --".join(missing))
    os.makedirs(args.work, exist_ok=True)
    env = make_env(args)
    return run_case(args.case, cases[args.case], env, env.finish)


def run_main(namespace, make_env, options, server):
    sys.exit(main(namespace, make_env, options, server))
