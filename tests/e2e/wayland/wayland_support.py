"""What the Wayland end-to-end cases share: a compositor of the case's own
(Debian's sway headless with the pixman renderer, weston's headless
backend, mutter nested on the case's Xvfb, or KWin nested in a sway), run as the tests' unprivileged user with a private
XDG_RUNTIME_DIR; the programs run as that user against it (zelvato, grim,
wtype, swaymsg, swayidle, the tests' virtual pointer); screenshots; the
protocol log libwayland writes with WAYLAND_DEBUG=client; and what a run
leaves behind in the runtime folder and /dev/shm. The screenshots are the
scene oracle's (scene_oracle.py), an output's or all of them."""

import io
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, ".."))
from e2e_common import LoggedRun, absolute_paths, check, cmdline, log, running, test_user  # noqa: E402
from scene_oracle import SceneOracle, wait_until  # noqa: E402

FULL_HD = (1920, 1080)
SWAY_ENVIRONMENT = {"WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}


class User:
    """Who the compositor and its clients run as: the tests' user as root,
    else the current one."""

    def __init__(self):
        name = test_user()
        entry = pwd.getpwnam(name) if name else pwd.getpwuid(os.geteuid())
        self.name, self.uid, self.gid = entry.pw_name, entry.pw_uid, entry.pw_gid
        self.switch = name is not None

    def popen_options(self):
        return {"user": self.uid, "group": self.gid, "extra_groups": []} if self.switch else {}

    def own(self, path, mode):
        if self.switch:
            os.chown(path, self.uid, self.gid)
        os.chmod(path, mode)

    def shm_entries(self):
        """The user's entries in /dev/shm."""
        found = set()
        for name in os.listdir("/dev/shm"):
            try:
                if os.lstat(os.path.join("/dev/shm", name)).st_uid == self.uid:
                    found.add(name)
            except FileNotFoundError:
                pass
        return found


def scratch_folder(env, prefix, mode, owner=None):
    """A folder under /tmp that the user reaches whatever the work folder's
    permissions are, removed at the case's end."""
    path = tempfile.mkdtemp(prefix=prefix, dir="/tmp")
    if owner:
        owner.own(path, mode)
    else:
        os.chmod(path, mode)
    env.cleanups.append(lambda: shutil.rmtree(path, ignore_errors=True))
    return path


class Process(LoggedRun):
    """A program run as the user against the case's compositor, its stdout
    and stderr kept in files of the work folder. as_user False: started as
    the harness's user, for a command that becomes the user itself."""

    def __init__(self, env, args, name, extra_env=None, stdin=None, as_user=True):
        self.env = env
        environment = env.session.environment() if env.session else env.base_environment()
        for key, value in (extra_env or {}).items():
            if value is None:
                environment.pop(key, None)
            else:
                environment[key] = value
        log("start %s%s" % (" ".join("%s=%s" % kv for kv in (extra_env or {}).items() if kv[1] is not None),
                            " " + " ".join(str(a) for a in args)))
        super().__init__(env.work, name, args, environment, stdin=stdin, cwd="/",
                         **(env.user.popen_options() if as_user else {}))
        env.processes.append(self)

    def stop(self):
        """Ends it whatever it is doing (the case's end)."""
        if self.alive():
            self.proc.kill()
        self.proc.wait()


class Session:
    """A headless compositor of the case's own, run as the user with a
    private XDG_RUNTIME_DIR (0700, the user's). kind "sway": outputs
    [(name, "WxH", scale)], HEADLESS-1 first; xwayland starts XWayland with
    it. kind "weston": one output of `size`, its desktop shell (no layer
    shell), and its screenshooter allowed (--debug). kind "mutter": GNOME's
    compositor (no layer shell, no frames drawn for its clients) nested in
    the case's Xvfb ($DISPLAY, which run_case.sh starts) as a window of
    `size`, screenshots of that Xvfb. kind "kwin": KDE's compositor nested
    in `host` (a sway session) as a window of `size`, screenshots of the
    host. mutter and KWin each get a D-Bus session of their own. host, for
    sway: a sway run inside that session's sway, as its client (the wayland
    backend), with `outputs` outputs WL-1... of `size` each, one window of
    the host each: closing such a window takes the output away, which a
    headless sway 1.7 cannot do."""

    def __init__(self, env, kind="sway", size=FULL_HD, scale=1, xwayland=False, extra_config="", host=None,
                 outputs=1):
        self.env = env
        self.kind = kind
        self.size = size
        self.scale = scale
        self.host = host
        self.runtime = host.runtime if host else scratch_folder(env, "zelvato-wl-run-", 0o700, env.user)
        existing = set(os.listdir(self.runtime))
        self.home = scratch_folder(env, "zelvato-wl-home-", 0o700, env.user)
        self.display = None
        self.x_display = os.environ.get("DISPLAY") if kind == "mutter" else None
        self.xwayland_pid = None
        self.log_path = os.path.join(env.work, "%s-%d.log" % (kind, len(env.sessions)))
        environment = env.base_environment()
        environment["XDG_RUNTIME_DIR"] = self.runtime
        environment["HOME"] = self.home
        if kind == "sway":
            config = os.path.join(self.home, "config")
            with open(config, "w") as f:
                f.write(sway_config("WL-1" if host else "HEADLESS-1", size, scale, xwayland) + extra_config)
            environment.update(SWAY_ENVIRONMENT)
            if host:
                environment.update({"WLR_BACKENDS": "wayland", "WLR_WL_OUTPUTS": str(outputs),
                                    "WAYLAND_DISPLAY": host.socket})
            command = ["sway", "--config", config]
        elif kind == "mutter":
            check(self.x_display, "mutter nested needs the case's X server ($DISPLAY)")
            environment.update({"DISPLAY": self.x_display, "MUTTER_DEBUG_DUMMY_MODE_SPECS": "%dx%d" % size})
            command = ["dbus-run-session", "--", "mutter", "--nested", "--wayland", "--no-x11",
                       "--wayland-display=wayland-1"]
        elif kind == "kwin":
            environment["WAYLAND_DISPLAY"] = host.socket
            command = ["dbus-run-session", "--", kwin_copy(env), "--socket", free_socket_name(self.runtime),
                       "--width", str(size[0]), "--height", str(size[1]), "--no-lockscreen",
                       "--no-global-shortcuts"]
        else:
            command = ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=%d" % size[0],
                       "--height=%d" % size[1], "--socket=wayland-1", "--idle-time=0", "--no-config", "--debug"]
        if env.user.switch:
            for dirpath, _, filenames in os.walk(self.home):
                for name in filenames:
                    os.chown(os.path.join(dirpath, name), env.user.uid, env.user.gid)
        log("start " + " ".join(command))
        with open(self.log_path, "wb") as out:
            self.proc = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=environment,
                                         cwd=self.home, start_new_session=True, **env.user.popen_options())
        env.sessions.append(self)
        self.socket = wait_until("%s's socket" % kind, 30, lambda: self._socket(existing), step=0.1)
        if kind == "sway":
            self.swaysock = wait_until("sway's IPC socket", 30, self._ipc_socket, step=0.1)
            wait_until("sway answering", 30, lambda: self.swaymsg_result("-t", "get_outputs").returncode == 0,
                       step=0.2)
            if xwayland:
                self.xwayland_pid, self.display = wait_until("XWayland started by sway", 30, self._xwayland)
                log("XWayland on %s (pid %d)" % (self.display, self.xwayland_pid))
        self.initial_files = self.runtime_files()

    def _socket(self, existing):
        names = [n for n in os.listdir(self.runtime) if re.match(r"^wayland-\d+$", n) and n not in existing]
        return names[0] if names else None

    def _ipc_socket(self):
        names = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.") and
                 n.endswith(".%d.sock" % self.proc.pid)]
        return os.path.join(self.runtime, names[0]) if names else None

    def _xwayland(self):
        # wlroots starts XWayland through a process that ends at once, so it
        # is no child of sway: it is the XWayland whose environment holds
        # this session's runtime folder.
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            args = cmdline(int(entry))
            if args and os.path.basename(args[0]) == "Xwayland" and len(args) > 1 and args[1].startswith(":"):
                try:
                    with open("/proc/%s/environ" % entry, "rb") as f:
                        variables = f.read().split(b"\0")
                except OSError:
                    continue
                if ("XDG_RUNTIME_DIR=" + self.runtime).encode() in variables:
                    return int(entry), args[1]
        return None

    def environment(self):
        environment = self.env.base_environment()
        environment.update({"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.socket, "HOME": self.home})
        if self.kind == "sway":
            environment["SWAYSOCK"] = self.swaysock
        if self.display:
            environment["DISPLAY"] = self.display
        return environment

    def run_tool(self, args, timeout=30, cwd="/"):
        return subprocess.run([str(a) for a in args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env=self.environment(), timeout=timeout, cwd=cwd, **self.env.user.popen_options())

    def swaymsg_result(self, *args):
        return self.run_tool(["swaymsg", *args])

    def swaymsg(self, *args):
        result = self.swaymsg_result(*args)
        check(result.returncode == 0, "swaymsg %s failed: %s %s" % (" ".join(args), result.stdout.decode()[-500:],
                                                                    result.stderr.decode()[-500:]))
        return result.stdout.decode()

    def view_of(self, pid):
        """sway's node of the window of process `pid`, or None."""
        nodes = [json.loads(self.swaymsg("-t", "get_tree"))]
        while nodes:
            node = nodes.pop()
            if node.get("pid") == pid:
                return node
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def key(self, *keys):
        """Types keys with wtype into whatever has the keyboard: -k NAME for
        a named key, else the text. wtype's keyboard is new each time: the
        keys wait until sway has given it to the focused surface (a key
        already down when the keyboard enters is no new press)."""
        result = self.run_tool(["wtype", "-s", "300", *keys])
        check(result.returncode == 0, "wtype %s failed: %s" % (keys, result.stderr.decode()))

    def screenshot(self, output=None, alpha=False):
        """The compositor's pixels as RGB (RGBA with alpha): every output
        (or one) through grim on sway, the screenshooter on weston, the
        Xvfb's screen through ImageMagick's import under mutter, the host's
        screen under KWin."""
        mode = "RGBA" if alpha else "RGB"
        if self.kind == "kwin":
            return self.host.screenshot(output, alpha)
        if self.kind == "mutter":
            result = subprocess.run(["import", "-display", self.x_display, "-window", "root", "png:-"],
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
            check(result.returncode == 0, "import failed: %s" % result.stderr.decode())
            return np.asarray(Image.open(io.BytesIO(result.stdout)).convert(mode))
        if self.kind == "sway":
            result = self.run_tool(["grim", *(["-o", output] if output else []), "-"], timeout=60)
            check(result.returncode == 0, "grim failed: %s" % result.stderr.decode())
            return np.asarray(Image.open(io.BytesIO(result.stdout)).convert(mode))
        folder = scratch_folder(self.env, "zelvato-wl-shot-", 0o700, self.env.user)
        result = self.run_tool(["weston-screenshooter"], timeout=60, cwd=folder)
        shots = sorted(os.listdir(folder))
        check(result.returncode == 0 and shots, "weston-screenshooter failed: %s" % result.stderr.decode())
        pixels = np.asarray(Image.open(os.path.join(folder, shots[-1])).convert(mode))
        shutil.rmtree(folder, ignore_errors=True)
        return pixels

    def runtime_files(self):
        return set(os.listdir(self.runtime))

    def stop(self, number=signal.SIGTERM):
        """Ends the compositor (and its XWayland) by process id; mutter and
        KWin themselves, whose dbus-run-session then ends with its bus."""
        helpers = children_of(self.proc.pid)
        if self.proc.poll() is None:
            inner = [pid for pid in helpers if os.path.basename((cmdline(pid) or [""])[0]) in COMPOSITORS]
            for pid in inner:
                os.kill(pid, number)
            if not inner:
                self.proc.send_signal(number)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        # XWayland and weston's shell clients end with their compositor;
        # any still there are this case's own.
        for pid in set(helpers + ([self.xwayland_pid] if self.xwayland_pid else [])):
            if running(pid):
                os.kill(pid, signal.SIGKILL)


COMPOSITORS = ("mutter", "kwin_wayland")


def kwin_copy(env):
    """A copy of kwin_wayland that the user can run: Debian's has the file
    capability cap_sys_resource, outside these machines' bounding set, so
    its exec fails even for root; a plain copy has none."""
    folder = scratch_folder(env, "zelvato-wl-kwin-", 0o755)
    copy = os.path.join(folder, "kwin_wayland")
    shutil.copyfile("/usr/bin/kwin_wayland", copy)
    os.chmod(copy, 0o755)
    return copy


def free_socket_name(runtime):
    names = set(os.listdir(runtime))
    return next("wayland-%d" % n for n in range(1, 100) if "wayland-%d" % n not in names)


def sway_config(output, size, scale, xwayland):
    """A sway of its own: no bar, its first output at `size` and `scale`, windows
    floating (a window shows at its own size, over the background), no
    borders, and XWayland only when asked for."""
    return ("output %s mode %dx%d position 0 0 scale %d\n" % (output, size[0], size[1], scale) +
            "xwayland %s\n" % ("force" if xwayland else "disable") +
            "default_border none\ndefault_floating_border none\nfocus_follows_mouse no\n"
            "for_window [title=\".*\"] floating enable\n")


def children_of(pid):
    found = []
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                found += [int(p) for p in f.read().split()]
    except OSError:
        pass
    return found


class Env:
    def __init__(self, args):
        self.work, self.source, self.zelvato, self.lab, self.pointer_probe, self.build = absolute_paths(
            args, "zelvato", "lab", "pointer", "build")
        self.data = os.path.join(self.source, "data", "ZelvatoData")
        self.user = User()
        self.processes = []
        self.sessions = []
        self.cleanups = []
        self.session = None
        self.scene = SceneOracle(self.lab, self.work, os.path.dirname(self.data), self.screenshot)
        self._program = None

    def base_environment(self):
        """What every program of the case starts with: none of the caller's
        session, but the sanitizers' settings of the build under test."""
        environment = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "HOME": "/nonexistent"}
        environment.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        return environment

    @property
    def program(self):
        """The program the user runs: the build's own when the user reaches
        it, else a copy installed with cmake --install into a folder the user
        reaches (finding its pictures beside itself, as installed)."""
        if self._program is None:
            self._program = self.zelvato
            if self.user.switch and subprocess.run(
                    ["test", "-x", self.zelvato, "-a", "-r", self.data + "/tenbo0.jpg"],
                    **self.user.popen_options()).returncode != 0:
                prefix = os.path.join(scratch_folder(self, "zelvato-wl-prefix-", 0o755), "prefix")
                subprocess.run(["cmake", "--install", self.build, "--prefix", prefix], check=True, timeout=120,
                               stdout=subprocess.DEVNULL)
                self._program = os.path.join(prefix, "bin", "zelvato")
                log("the user cannot reach the build folder: running %s" % self._program)
        return self._program

    def start(self, **options):
        """The case's compositor (see Session); the last one started is the
        one programs connect to."""
        self.session = Session(self, **options)
        return self.session

    def run(self, *args, name="zelvato", extra_env=None):
        """zelvato ARGS as the user, against the case's compositor."""
        return Process(self, [self.program, *args], name, extra_env)

    def finish(self):
        """Ends what the case started, each by its process id: its programs,
        its compositors, and whatever they started in turn that is still
        there (a process whose environment holds a runtime folder of the
        case's is the case's own)."""
        for process in reversed(self.processes):
            process.stop()
        for session in reversed(self.sessions):
            session.stop()
        runtimes = {("XDG_RUNTIME_DIR=" + s.runtime).encode() for s in self.sessions}
        for entry in os.listdir("/proc"):
            if entry.isdigit() and int(entry) != os.getpid() and running(int(entry)):
                try:
                    with open("/proc/%s/environ" % entry, "rb") as f:
                        variables = set(f.read().split(b"\0"))
                except OSError:
                    continue
                if variables & runtimes:
                    log("left running, ended: %d %s" % (int(entry), " ".join(cmdline(int(entry)))))
                    os.kill(int(entry), signal.SIGKILL)
        for cleanup in reversed(self.cleanups):
            cleanup()

    # --- the screen -----------------------------------------------------------

    def screenshot(self, output=None):
        return self.session.screenshot(output)

    def shot(self, name, output=None):
        pixels = self.screenshot(output)
        Image.fromarray(pixels).save(os.path.join(self.work, name + ".png"))
        return pixels

    def close_screen(self):
        pass


# --- the protocol log (WAYLAND_DEBUG=client) -------------------------------------

REQUEST = re.compile(r"^\[\s*[\d.]+\]\s+->\s+(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")


def requests(text):
    """Every request the client sent: (interface, id, request, arguments)."""
    found = []
    for line in text.splitlines():
        match = REQUEST.match(line)
        if match:
            found.append((match.group(1), int(match.group(2)), match.group(3), match.group(4)))
    return found


def commits(text):
    """Per surface id, each commit's damage_buffer rectangles, in order:
    {surface: [[(x, y, w, h), ...], ...]}."""
    pending, done = {}, {}
    for interface, number, request, arguments in requests(text):
        if interface != "wl_surface":
            continue
        if request == "damage_buffer":
            pending.setdefault(number, []).append(tuple(int(v) for v in arguments.split(",")))
        elif request == "commit":
            done.setdefault(number, []).append(pending.pop(number, []))
    return done


def shm_buffer_sizes(text):
    """(width, height) of every wl_shm buffer the client made."""
    sizes = []
    for interface, _, request, arguments in requests(text):
        if interface == "wl_shm_pool" and request == "create_buffer":
            values = [v.strip() for v in arguments.split(",")]
            sizes.append((int(values[2]), int(values[3])))
    return sizes


# --- leftovers -----------------------------------------------------------------

class Leftovers:
    """What the user has in the compositor's runtime folder and /dev/shm
    before a run, to compare with after it."""

    def __init__(self, env):
        self.env = env
        self.session = env.session
        self.files = self.session.runtime_files()
        self.shm = env.user.shm_entries()

    def check_none(self, compositor_gone=False):
        """No file the run made is left in the runtime folder (with the
        compositor gone, its own files may be: not the run's), nor in
        /dev/shm."""
        after = self.session.runtime_files()
        if compositor_gone:
            new = after - self.session.initial_files - self.files
        else:
            new = after - self.files
        check(not new, "left in XDG_RUNTIME_DIR: %s" % sorted(new))
        shm = self.env.user.shm_entries() - self.shm
        check(not shm, "left in /dev/shm: %s" % sorted(shm))
