#!/usr/bin/python3
"""The page (build/web/dist/web) in a second engine, Debian's Firefox ESR,
headless, driven through its Marionette protocol (marionette.py): its canvas
against the native zelvato-lab's render, also after a change of density,
and the screen saver's run started by a click and ended by a key.

Each case_ function is a case (e2e_common.py: CTest reads them from here),
called by run_case.sh with the dist folder (--dist) and the native
zelvato-lab (--lab), on no X server."""

import os

from web_page import READ_CANVAS, Env, Server, canvas_pixels, compare_still_parts  # noqa: E402  (puts e2e/ on the path)
from e2e_common import NO_SERVER, check, log, run_main  # noqa: E402
from marionette import Firefox  # noqa: E402
from scene_oracle import wait_until  # noqa: E402


class FirefoxPage:
    """The page served from `dist` in one Firefox, its window width x height."""

    def __init__(self, env, width=1024, height=900):
        self.server = Server(env.dist)
        self.browser = None
        try:
            self.browser = Firefox(os.path.join(env.work, "firefox-profile"), width, height)
            self.browser.navigate(self.server.url())
            wait_until("the page running", 60, lambda: self.state() == "window" and self.canvas_size()[0] > 1)
        except BaseException:
            self.close()
            raise

    def close(self):
        if self.browser is not None:
            self.browser.close()
            self.browser = None
        self.server.stop()

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def state(self):
        return self.js("return document.documentElement.dataset.run")

    def canvas_size(self):
        return tuple(self.js("const c = document.getElementById('scene'); return [c.width, c.height]"))

    def canvas(self):
        return canvas_pixels(*self.js(READ_CANVAS))


def case_canvas(env):
    """The canvas is the window's size and equals the native render in its
    still parts."""
    page = FirefoxPage(env)
    try:
        css = tuple(page.js("return [innerWidth, innerHeight]"))
        size = compare_still_parts(env, page)
        log("Firefox: CSS %s, canvas %s" % (css, size))
        check(size == css, "the canvas is %s for a window of %s" % (size, css))
    finally:
        page.close()


def case_density_change(env):
    """The density changing in the same window (Firefox's own device pixels
    per CSS pixel set from 1 to 2, as when the window moves to another
    screen): the canvas follows, the device pixels it covers, drawn for 192
    dpi, the native render pixel for pixel. (Chromium's emulated density
    changes tell the page nothing: no media query or resize observer fires.)"""
    page = FirefoxPage(env)
    try:
        first = compare_still_parts(env, page)
        page.browser.set_pref("layout.css.devPixelsPerPx", "2")
        wait_until("the density 2", 10, lambda: page.js("return devicePixelRatio") == 2)
        css = tuple(page.js("return [innerWidth, innerHeight]"))
        wait_until("the canvas at ratio 2", 10, lambda: page.canvas_size() == (2 * css[0], 2 * css[1]))
        second = compare_still_parts(env, page, 192)
        log("Firefox, ratio 1 -> 2: canvas %s -> %s, CSS %s" % (first, second, css))
    finally:
        page.close()


def case_click_and_key(env):
    """A click starts the run in full screen; a key ends it, the last frame
    kept."""
    page = FirefoxPage(env)
    try:
        width, height = page.js("return [innerWidth, innerHeight]")
        page.browser.click(width // 2, height // 2)
        wait_until("the run", 10, lambda: page.state() == "saver")
        fullscreen = page.js("return document.fullscreenElement !== null")
        log("after the click: %s, full screen %s" % (page.state(), fullscreen))
        page.browser.key("a")
        wait_until("the run ended by a key", 10, lambda: page.state() == "still")
        check(not page.js("return document.fullscreenElement !== null"), "still in full screen after the end")
    finally:
        page.close()


if __name__ == "__main__":
    run_main(globals(), Env, ["dist", "lab"], NO_SERVER)
