"""A small client of Firefox's own remote protocol, Marionette (Debian ships
no geckodriver): Firefox ESR started headless with --marionette on a profile
of its own listens on a TCP port; each message is its JSON's length in
decimal, a colon and the JSON. A command is [0, id, name, parameters], its
answer [1, id, error, result]. The commands are WebDriver's, by their
Marionette names (WebDriver:Navigate, WebDriver:ExecuteScript, ...)."""

import json
import os
import socket
import subprocess
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class MarionetteError(Exception):
    pass


class Firefox:
    """One headless Firefox ESR with a session, its window width x height."""

    def __init__(self, profile, width, height):
        os.makedirs(profile, exist_ok=True)
        self.port = free_port()
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            for name, value in [("marionette.port", self.port), ("browser.shell.checkDefaultBrowser", False),
                                ("datareporting.policy.dataSubmissionEnabled", False),
                                ("browser.aboutwelcome.enabled", False), ("app.update.disabledForTesting", True),
                                ("full-screen-api.allow-trusted-requests-only", False),
                                ("full-screen-api.warning.timeout", 0),
                                ("full-screen-api.transition-duration.enter", "0 0"),
                                ("full-screen-api.transition-duration.leave", "0 0")]:
                prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.process = subprocess.Popen(
            # System access: a case sets the browser's preferences as it runs.
            ["/usr/bin/firefox-esr", "--marionette", "--headless", "--no-remote", "-remote-allow-system-access",
             "--profile", profile, "--width", str(width), "--height", str(height)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={**os.environ, "MOZ_HEADLESS": "1"})
        self.socket = None
        self.buffer = b""
        self.last_id = 0
        try:
            self.connect(60)
            self.command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        except BaseException:
            self.close()
            raise

    def connect(self, seconds):
        deadline = time.monotonic() + seconds
        while True:
            try:
                self.socket = socket.create_connection(("127.0.0.1", self.port), timeout=60)
                break
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise MarionetteError("Firefox did not listen on port %d" % self.port)
                time.sleep(0.2)
        hello = self.receive()
        if hello.get("marionetteProtocol") != 3:
            raise MarionetteError("unexpected greeting %s" % hello)

    def receive(self):
        while b":" not in self.buffer:
            self.read_more()
        length, _, rest = self.buffer.partition(b":")
        size = int(length)
        self.buffer = rest
        while len(self.buffer) < size:
            self.read_more()
        message, self.buffer = self.buffer[:size], self.buffer[size:]
        return json.loads(message)

    def read_more(self):
        part = self.socket.recv(1 << 16)
        if not part:
            raise MarionetteError("Firefox closed the connection")
        self.buffer += part

    def command(self, name, parameters=None):
        self.last_id += 1
        text = json.dumps([0, self.last_id, name, parameters or {}]).encode()
        self.socket.sendall(str(len(text)).encode() + b":" + text)
        while True:
            kind, answer_id, error, result = self.receive()
            if kind == 1 and answer_id == self.last_id:
                break
        if error:
            raise MarionetteError("%s: %s" % (name, error.get("message", error)))
        return result

    def navigate(self, url):
        self.command("WebDriver:Navigate", {"url": url})

    def js(self, script, *args):
        return self.command("WebDriver:ExecuteScript", {"script": script, "args": list(args)})["value"]

    def set_pref(self, name, value):
        """Sets a preference of the running browser (a string value), as its
        own chrome code would."""
        self.command("Marionette:SetContext", {"value": "chrome"})
        try:
            self.js("Services.prefs.setCharPref(arguments[0], arguments[1]);", name, value)
        finally:
            self.command("Marionette:SetContext", {"value": "content"})

    def actions(self, *sources):
        self.command("WebDriver:PerformActions", {"actions": list(sources)})
        self.command("WebDriver:ReleaseActions")

    def click(self, x, y):
        """A press and release of the left button at CSS pixels (x, y) of the
        viewport."""
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def key(self, key):
        self.actions({"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]})

    def close(self):
        if self.socket is not None:
            try:
                self.command("Marionette:Quit")
            except (OSError, MarionetteError):
                pass
            self.socket.close()
            self.socket = None
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
