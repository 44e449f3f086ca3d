#!/usr/bin/python3
"""The end-to-end cases of zelvato --idle where its word comes over D-Bus,
each a case_ function (e2e_common.py: CTest reads them from here): GNOME's
own compositor, mutter 43, headless with a virtual monitor in a D-Bus
session of its own, whose IdleMonitor is the only idle source it offers.
The program runs as the tests' user with a private runtime folder, as the
Wayland suite runs its clients, and is watched from its protocol log
(WAYLAND_DEBUG=client): a headless mutter cannot be shot without
gnome-shell or PipeWire."""

import os
import shutil
import signal
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "wayland"))
from wayland_support import Env, check, children_of, log, requests, scratch_folder, wait_until  # noqa: E402
from e2e_common import NO_SERVER, cmdline, run_main, running  # noqa: E402 - wayland_support put the shared folder on the path

MONITOR = ("org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor")


def toplevels(text):
    """How many full-screen windows the client made, and how many it has
    now, from its protocol log: mutter has no layer shell, so each scene is
    an xdg_toplevel."""
    made, live = 0, 0
    for interface, _, request, _ in requests(text):
        if interface == "xdg_surface" and request == "get_toplevel":
            made += 1
            live += 1
        elif interface == "xdg_toplevel" and request == "destroy":
            live -= 1
    return made, live


class HeadlessMutter:
    """mutter --headless with one virtual monitor, in a D-Bus session of its
    own (dbus-run-session), running `client` as its client: the client gets
    the compositor's WAYLAND_DISPLAY and the session's bus. The bus address
    is written by the client's shell into the runtime folder, so that the
    case can call the compositor's IdleMonitor on the same bus."""

    def __init__(self, env, client, size=(1280, 720), extra_env=None):
        self.env = env
        self.runtime = scratch_folder(env, "zelvato-bus-run-", 0o700, env.user)
        home = scratch_folder(env, "zelvato-bus-home-", 0o700, env.user)
        self.client_log = os.path.join(self.runtime, "client.stderr")
        address_file = os.path.join(self.runtime, "bus-address")
        environment = env.base_environment()
        environment.update({"XDG_RUNTIME_DIR": self.runtime, "HOME": home, "WAYLAND_DEBUG": "client",
                            # ResetIdletime stands in for the user coming back.
                            "MUTTER_DEBUG_RESET_IDLETIME": "1"})
        environment.update(extra_env or {})
        shell = 'echo "$DBUS_SESSION_BUS_ADDRESS" > "$1"; shift; exec "$@" 2> "$0"'
        command = ["dbus-run-session", "--", "mutter", "--headless", "--wayland", "--no-x11",
                   "--wayland-display=wayland-zelvato", "--virtual-monitor", "%dx%d" % size, "--",
                   "/bin/sh", "-c", shell, self.client_log, address_file, *client]
        log("start " + " ".join(command))
        self.log_path = os.path.join(env.work, "mutter.log")
        with open(self.log_path, "wb") as out:
            self.proc = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=environment, cwd=home,
                                         start_new_session=True, **env.user.popen_options())
        env.cleanups.append(self.stop)
        self.address = wait_until("the client's bus address", 30, lambda: self._read(address_file), step=0.1)

    def _read(self, path):
        try:
            with open(path) as f:
                text = f.read().strip()
        except FileNotFoundError:
            return None
        return text or None

    def client_stderr(self):
        return self._read(self.client_log) or ""

    def reset_idle_time(self):
        """The user back: IdleMonitor's ResetIdletime on the session's bus."""
        service, path, interface = MONITOR
        send(self.env, self.address, service, path, interface + ".ResetIdletime")

    def client_pid(self):
        """The client's process (the shell became it), a child of mutter."""
        for pid in self._tree():
            args = cmdline(pid) or [""]
            if args[0] == self.env.program:
                return pid
        return None

    def _tree(self):
        found, todo = [], [self.proc.pid]
        while todo:
            pid = todo.pop()
            found.append(pid)
            todo += children_of(pid)
        return found

    def stop(self):
        """Ends mutter by its process id (dbus-run-session then ends with its
        bus), and whatever of the session is still there."""
        tree = self._tree()
        for pid in tree:
            if os.path.basename((cmdline(pid) or [""])[0]) == "mutter" and running(pid):
                os.kill(pid, signal.SIGTERM)
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
        for pid in tree:
            if running(pid):
                os.kill(pid, signal.SIGKILL)
        self.proc.poll()
        # Kept with the case's other logs: the runtime folder goes.
        if os.path.exists(self.client_log):
            shutil.copy(self.client_log, os.path.join(self.env.work, "client.stderr"))


def send(env, address, destination, path, member, *args):
    """Calls `member` (interface.member) with dbus-send's typed `args` on the
    bus at `address`, as the user."""
    result = subprocess.run(["dbus-send", "--bus=" + address, "--print-reply", "--dest=" + destination, path, member,
                             *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30,
                            **env.user.popen_options())
    check(result.returncode == 0, "%s failed: %s" % (member, result.stderr.decode()))


class FakeLogind:
    """A bus of the case's own standing in for the system bus, with
    fake_logind.py on it (logind cannot run on these machines): the
    program's DBUS_SYSTEM_BUS_ADDRESS is `address`. The fake and the bus's
    configuration are copied where the user reaches them."""

    def __init__(self, env):
        self.env = env
        folder = scratch_folder(env, "zelvato-bus-fake-", 0o755)
        for name in ("fake_bus.py", "fake_logind.py", "private_bus.conf"):
            shutil.copy(os.path.join(here, name), folder)
        self.procs = []
        daemon = self._start(["dbus-daemon", "--config-file=" + os.path.join(folder, "private_bus.conf"),
                              "--nofork", "--print-address=1"])
        self.address = daemon.stdout.readline().decode().strip()
        check(self.address, "the private bus said no address")
        logind = self._start(["/usr/bin/python3", os.path.join(folder, "fake_logind.py"), "--address", self.address])
        check(logind.stdout.readline().decode().strip() == "ready", "fake_logind.py did not start")
        env.cleanups.append(self.stop)

    def _start(self, command):
        log("start " + " ".join(command))
        proc = subprocess.Popen(command, stdout=subprocess.PIPE, env=self.env.base_environment(),
                                **self.env.user.popen_options())
        self.procs.append(proc)
        return proc

    def control(self, member, *args):
        send(self.env, self.address, "org.freedesktop.login1", "/org/freedesktop/login1",
             "org.zelvato.TestControl." + member, *args)

    def stop(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


def case_mutter(env):
    """mutter 43 headless, which offers no Wayland idle protocol: zelvato
    --idle 2 names GNOME's IdleMonitor as its source, its full-screen window
    comes after 2 s with no input, a reset of the idle time (the user back)
    ends it with the watcher living on, and 2 s later it comes again."""
    mutter = HeadlessMutter(env, [env.program, "--idle", "2", "--seed", "3", "--verbose"])
    wait_until("the idle source named", 30,
               lambda: "zelvato: the idle source: org.gnome.Mutter.IdleMonitor" in mutter.client_stderr(), step=0.1)
    wait_until("the scene's window", 15, lambda: toplevels(mutter.client_stderr()) == (1, 1), step=0.1)
    pid = mutter.client_pid()
    check(pid is not None, "the watcher is not running under mutter")
    mutter.reset_idle_time()
    back = time.time()
    wait_until("the scene ending on the user's return", 10,
               lambda: toplevels(mutter.client_stderr()) == (1, 0), step=0.05)
    check(running(pid), "the watcher ended with its scene")
    wait_until("the scene again", 15, lambda: toplevels(mutter.client_stderr())[0] == 2, step=0.1)
    again = time.time() - back
    log("the scene came back %.2f s after the reset" % again)
    check(again >= 1.9, "the scene came back %.2f s after the reset, before the idle time" % again)
    check(toplevels(mutter.client_stderr()) == (2, 1), "scenes: %s" % (toplevels(mutter.client_stderr()),))
    os.kill(pid, signal.SIGTERM)
    wait_until("the watcher ending on SIGTERM", 10, lambda: not running(pid), step=0.1)
    check(toplevels(mutter.client_stderr()) == (2, 0), "scenes left: %s" % (toplevels(mutter.client_stderr()),))


def case_give_way(env):
    """What logind says, from a fake logind on a system bus of the case's
    own, each once, on mutter: an idle inhibitor (systemd-inhibit
    --what=idle) keeps the scene away, told with --verbose, and the scene
    comes a delay after it goes; the session's Lock ends the scene; the
    machine's PrepareForSleep(true) ends it. After each, the user's return
    and a new idle time bring the scene back, the watcher living on."""
    logind = FakeLogind(env)
    logind.control("SetBlockInhibited", "string:idle")
    mutter = HeadlessMutter(env, [env.program, "--idle", "1", "--seed", "3", "--verbose"],
                            extra_env={"DBUS_SYSTEM_BUS_ADDRESS": logind.address})
    wait_until("the inhibitor told", 30, lambda: "zelvato: no scene: an application asks the desktop not to idle "
               "(logind)" in mutter.client_stderr(), step=0.1)
    check(toplevels(mutter.client_stderr()) == (0, 0), "a scene showed while logind's inhibitor held")
    logind.control("SetBlockInhibited", "string:")
    wait_until("the scene once nothing inhibits", 15, lambda: toplevels(mutter.client_stderr()) == (1, 1), step=0.1)
    pid = mutter.client_pid()
    check(pid is not None, "the watcher is not running under mutter")

    for name, end, after in (("lock", ("LockSession",), ("UnlockSession",)),
                             ("sleep", ("Sleep", "boolean:true"), ("Sleep", "boolean:false"))):
        made = toplevels(mutter.client_stderr())[0]
        logind.control(*end)
        wait_until("the scene ending on the %s" % name, 10,
                   lambda: toplevels(mutter.client_stderr()) == (made, 0), step=0.05)
        check(running(pid), "the watcher ended on the %s" % name)
        logind.control(*after)
        mutter.reset_idle_time()
        wait_until("the scene after the %s" % name, 15,
                   lambda: toplevels(mutter.client_stderr()) == (made + 1, 1), step=0.1)


if __name__ == "__main__":
    run_main(globals(), Env, ["zelvato", "lab", "pointer", "build"], NO_SERVER)
