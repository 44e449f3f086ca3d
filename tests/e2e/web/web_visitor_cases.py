#!/usr/bin/python3
"""The page (build/web/dist/web) as a visitor meets it, in Debian's Chromium,
headless: what it says before the run and how a key or a double-click starts
it, its sharpness at ratio 1.25 at an odd width, and a visitor who asked for less motion.

Each case_ function is a case (e2e_common.py: CTest reads them from here),
called by run_case.sh with the dist folder (--dist) and the native
zelvato-lab (--lab), on no X server."""

import io
import os
import time

import numpy as np
from PIL import Image

from web_page import Env, Page, compare_first_frame, compare_still_parts  # noqa: E402  (puts e2e/ on the path)
from e2e_common import NO_SERVER, check, log, run_main  # noqa: E402
from scene_oracle import wait_until  # noqa: E402

# What the page tells about itself besides the scene, as a query and the
# attribute or text it must have.
DESCRIBED = [
    ("meta[name=description]", "content"),
    ("meta[name=theme-color]", "content"),
    ("link[rel=manifest]", "href"),
    ("link[rel=icon]", "href"),
    ("canvas#scene", "aria-label"),
    ("noscript", "textContent"),
]


def case_hint_and_keys(env):
    """Before the run the page says what it is and how to start and end it,
    over the scene; the canvas is named and has the focus, and Enter or Space
    starts the run in full screen (a key then ends it)."""
    for key in ("Enter", " "):
        page = Page(env, env.dist)
        try:
            for query, what in DESCRIBED:
                value = page.js("const e = document.querySelector(arguments[0]); "
                                "return e && (arguments[1] in e ? e[arguments[1]] : e.getAttribute(arguments[1]))",
                                query, what)
                check(bool(value and value.strip()), "%s has no %s" % (query, what))
            hint = page.js("return document.getElementById('hint').textContent")
            log("state %s, hint %r" % (page.state(), hint))
            check(page.state() == "window" and page.shown("hint") and page.shown("about"), "no hint over the scene")
            check(page.js("return document.activeElement.id") == "scene", "the canvas has not the focus")
            check(page.js("return document.getElementById('scene').tabIndex") == 0, "the canvas is not focusable")
            page.key(key)
            page.wait_saver()
            check(not page.shown("hint"), "the hint shows in full screen")
            page.key("a")
            wait_until("the run ended by a key", 5, lambda: page.state() == "still" and not page.fullscreen())
            check(page.shown("hint"), "no hint over the still page")
        finally:
            page.close()


def case_double_click(env):
    """A double-click starts the run once: its second press does not end it;
    a later press on the backdrop does."""
    page = Page(env, env.dist)
    try:
        width, height = page.css_size()
        page.click(width // 2, height // 2, clicks=1)
        page.click(width // 2, height // 2, clicks=2)
        page.wait_saver()
        time.sleep(1)
        check(page.state() == "saver" and page.fullscreen(), "the double-click ended the run (%s)" % page.state())
        page.click(3, 3)
        wait_until("the run ended by a press", 5, lambda: page.state() == "still")
    finally:
        page.close()


def case_odd_width_ratio_125(env):
    """At ratio 1.25 and an odd width the canvas is exactly the device pixels
    of the screen (a screenshot's size), drawn for 120 dpi."""
    page = Page(env, env.dist, 1023, 777, scale=1.25)
    try:
        shot = np.asarray(Image.open(io.BytesIO(page.driver.get_screenshot_as_png())).convert("RGB"))
        canvas = page.canvas_size()
        log("CSS %s, screenshot %dx%d, canvas %s" % (page.css_size(), shot.shape[1], shot.shape[0], canvas))
        check(canvas == (shot.shape[1], shot.shape[0]), "the canvas %s is not the screen's %s" % (
            canvas, shot.shape[1::-1]))
        compare_still_parts(env, page, 120)
    finally:
        page.close()


def case_reduced_motion(env):
    """A visitor who asked for less motion sees the scene's first frame, the
    native render at 0 s, and nothing moving, told why; the button runs it."""
    page = Page(env, env.dist, before_load=lambda p: p.cdp("Emulation.setEmulatedMedia", {
        "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]}))
    try:
        check(page.state() == "reduced" and page.shown("reduced"), "state %s" % page.state())
        compare_first_frame(env, page, 96)
        time.sleep(7)  # passengers would arrive and the car move
        check(page.js("return window.zelvatoPuts.length") == 1, "the still scene was drawn again")
        page.js("document.getElementById('animate').click()")
        check(page.state() == "window", "the button did not run the scene (%s)" % page.state())
        wait_until("the scene running", 10, lambda: page.js("return window.zelvatoPuts.length") > 3)
    finally:
        page.close()


if __name__ == "__main__":
    run_main(globals(), Env, ["dist", "lab"], NO_SERVER)
