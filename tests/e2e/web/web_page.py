"""The page's harnesses' common parts: a server of a dist folder (the one
scripts/run --web uses, scripts/lib/serve_web.py, in a thread of the harness,
so that a case can give it a handler that answers wrongly on purpose) and
one headless Chromium on it, driven by chromedriver, with the readings the
cases make of the page (its canvas, its state, its lines)."""

import base64
import os
import sys
import threading
import time

import subprocess

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts", "lib"))
from e2e_common import absolute_paths, check, log  # noqa: E402
from scene_oracle import SceneOracle, wait_until  # noqa: E402
import serve_web  # noqa: E402

SEED = 7

# Counts every putImageData with its dirty rectangle and whether the page was
# hidden, from before the page's own script runs.
PUT_WATCH = """
window.zelvatoPuts = [];
window.zelvatoHidden = 0;
document.addEventListener('visibilitychange', () => { if (document.hidden) window.zelvatoHidden += 1; });
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x, y, w, h) {
  window.zelvatoPuts.push([x === undefined ? 0 : x, y === undefined ? 0 : y,
                           w === undefined ? image.width : w, h === undefined ? image.height : h,
                           document.hidden, Math.round(performance.now())]);
  return put.apply(this, arguments);
};
"""

READ_CANVAS = """
const c = document.getElementById('scene');
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let s = '';
for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
return [c.width, c.height, btoa(s)];
"""


def canvas_pixels(width, height, data):
    """READ_CANVAS's answer as an array of RGB rows."""
    pixels = np.frombuffer(base64.b64decode(data), dtype=np.uint8).reshape(height, width, 4)
    return pixels[:, :, :3].astype(int)


class Server:
    """serve_web.py's server of `dist` on a free port, in a thread."""

    def __init__(self, dist, handler=serve_web.PageHandler):
        self.httpd = serve_web.serve(dist, 0, handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path="index.html?seed=%d" % SEED):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Page:
    """One headless Chromium on a page served from `dist`."""

    def __init__(self, env, dist, width=1024, height=900, scale=1, phone=None, handler=serve_web.PageHandler,
                 before_load=None, first_frame=True, url=None):
        """phone: (width, height, ratio) of a phone's screen that Chromium
        emulates (mobile viewport, touch), in place of a desktop window;
        before_load(page): what the case sets up in the browser (CDP) before
        the page is opened; first_frame: wait for the page's first frame."""
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.server = Server(dist, handler) if dist else None
        self.driver = None
        try:
            options = webdriver.ChromeOptions()
            options.binary_location = "/usr/bin/chromium"
            for arg in ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--no-first-run",
                        "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=%g" % scale,
                        "--user-data-dir=" + os.path.join(env.work, "chromium-profile")]:
                options.add_argument(arg)
            options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
            self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PUT_WATCH})
            if phone:
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": phone[0], "height": phone[1], "deviceScaleFactor": phone[2], "mobile": True})
                self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
            if before_load:
                before_load(self)
            self.driver.get(url or self.server.url())
            if first_frame:
                self.wait_first_frame()
        except BaseException:
            self.close()
            raise

    def wait_first_frame(self, seconds=30):
        wait_until("the page's first frame", seconds, lambda: self.js("return window.zelvatoPuts.length") > 0)

    def close(self):
        if self.driver is not None:
            self.driver.quit()
            self.driver = None
        if self.server is not None:
            self.server.stop()
            self.server = None

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def state(self):
        return self.js("return document.documentElement.dataset.run")

    def problem(self):
        """The line the page shows about a failure to start, if any."""
        return self.js("return document.getElementById('problem').textContent")

    def shown(self, element_id):
        """Whether the element with that id is displayed."""
        return self.js("return document.getElementById(arguments[0]).getClientRects().length > 0", element_id)

    def console_errors(self):
        """The browser's console lines of level SEVERE (errors, uncaught
        exceptions, failed requests) since the last reading."""
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def canvas_size(self):
        return tuple(self.js("const c = document.getElementById('scene'); return [c.width, c.height]"))

    def canvas(self):
        return canvas_pixels(*self.js(READ_CANVAS))

    def css_size(self):
        return tuple(self.js("return [innerWidth, innerHeight]"))

    def mouse(self, kind, x, y, clicks=1):
        """A mouse event at CSS pixels (x, y): moved, pressed or released;
        clicks: the press's place in a double-click."""
        event = {"type": kind, "x": x, "y": y, "button": "none" if kind == "mouseMoved" else "left"}
        if kind != "mouseMoved":
            event["clickCount"] = clicks
        self.cdp("Input.dispatchMouseEvent", event)

    def click(self, x, y, clicks=1):
        self.mouse("mousePressed", x, y, clicks)
        self.mouse("mouseReleased", x, y, clicks)

    def key(self, key="a", code=None):
        """A key pressed and released, as CDP names it (key "Enter" with its
        carriage return, " " for Space)."""
        text = {"Enter": "\r"}.get(key, key)
        codes = {"Enter": 13, " ": 32}
        for kind in ("keyDown", "keyUp"):
            event = {"type": kind, "key": key, "text": text}
            if key in codes:
                event["windowsVirtualKeyCode"] = codes[key]
                event["code"] = code or ("Enter" if key == "Enter" else "Space")
            self.cdp("Input.dispatchKeyEvent", event)

    def fullscreen(self):
        return self.js("return document.fullscreenElement !== null")

    def start_saver(self):
        """A click: full screen, the run watched."""
        width, height = self.css_size()
        self.click(width // 2, height // 2)
        self.wait_saver()

    def wait_saver(self):
        wait_until("the run in full screen", 10, lambda: self.state() == "saver" and self.fullscreen())
        time.sleep(0.5)  # the layout for the full screen's size


class Env:
    def __init__(self, args):
        self.work, source, self.dist, self.lab = absolute_paths(args, "dist", "lab")
        self.data = os.path.join(source, "data")
        check(os.access(self.lab, os.X_OK), "no native zelvato-lab at %s (build the linux preset)" % self.lab)
        self.scene = SceneOracle(self.lab, self.work, self.data)

    def finish(self):
        """Each case closes its own pages."""

    def close_screen(self):
        """The page's pixels are read from its canvas: there is no screen to close."""

    def trace_errors(self, screen, seconds, data):
        """The lines the native lab writes on stderr tracing a run of the page's seed."""
        return subprocess.run([self.lab, "trace", "--screen", screen, "--seed", str(SEED), "--seconds", str(seconds),
                               "--data", data], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True,
                              timeout=120, text=True).stderr


def compare_still_parts(env, page, ppi=96):
    """The canvas's still parts equal the native render of its size and seed."""
    pixels = page.canvas()
    height, width = pixels.shape[:2]
    screen = "%dx%d@%d" % (width, height, ppi)
    Image.fromarray(pixels.astype(np.uint8)).save(os.path.join(env.work, "canvas-%s.png" % screen.replace("@", "-")))
    drawn = env.scene.render(width, height, SEED, ppi)
    check(drawn.shape == pixels.shape, "the canvas is %s, the render %s" % (pixels.shape, drawn.shape))
    compared = env.scene.compare_still_parts(pixels, (0, 0), (width, height), SEED, ppi)
    check(compared >= 2, "only %d still parts lie inside the %s canvas" % (compared, screen))
    return width, height


def compare_first_frame(env, page, ppi):
    """The whole first frame (time 0 of the run, before anything moved: read
    while only one rectangle has been put) equals the native render at 0 s.
    Text alone may differ by one level in a few edge pixels at some sizes:
    FreeType built for WebAssembly (32-bit) rounds a few coverages of the
    larger glyphs differently from the native 64-bit build."""
    check(page.js("return window.zelvatoPuts.length") == 1, "the scene changed before its first frame was read")
    pixels = page.canvas()
    check(page.js("return window.zelvatoPuts.length") == 1, "the scene changed while its first frame was read")
    height, width = pixels.shape[:2]
    screen = "%dx%d@%d" % (width, height, ppi)
    Image.fromarray(pixels.astype(np.uint8)).save(os.path.join(env.work, "canvas-%s-0s.png" % screen.replace("@", "-")))
    drawn = env.scene.render(width, height, SEED, ppi, seconds=0)
    check(drawn.shape == pixels.shape, "the canvas is %s, the render %s" % (pixels.shape, drawn.shape))
    difference = np.abs(pixels - drawn).max(axis=2)
    text = np.zeros(difference.shape, dtype=bool)
    for name, (x, y, w, h) in env.scene.layout(width, height, ppi, after_show_seed=SEED).items():
        if name.startswith(("Lbl", "Label")):
            text[max(0, y):max(0, y + h), max(0, x):max(0, x + w)] = True
    outside_text = int((difference[~text] > 0).sum())
    in_text = int((difference[text] > 0).sum())
    largest_in_text = int(difference[text].max(initial=0))
    log("first frame at %s: %d pixels differ outside text; %d in text, by at most %d" % (
        screen, outside_text, in_text, largest_in_text))
    check(outside_text == 0, "the first frame at %s differs from zelvato-lab's render in %d pixels outside text" % (
        screen, outside_text))
    check(largest_in_text <= 1 and in_text <= 64, "text at %s differs in %d pixels, by up to %d" % (
        screen, in_text, largest_in_text))
    return width, height
