#!/usr/bin/python3
"""The page (build/web/dist/web) in Debian's Chromium, headless, driven by
chromedriver: what its canvas shows against the native zelvato-lab's render
of the same size and seed, its density, the screen saver's input rules in
full screen, a resize, a hidden page and a corrupt picture in its data.

Each case_ function is a case (e2e_common.py: CTest reads them from here);
run_case.sh calls one by name with the dist folder (--dist) and the native
zelvato-lab (--lab), on no X server. Each case starts its own static server
(127.0.0.1, a free port) and browser."""

import io
import os
import re
import shutil
import time

import numpy as np
from PIL import Image

from web_page import SEED, Env, Page, compare_first_frame, compare_still_parts  # noqa: E402  (puts e2e/ on the path)
from e2e_common import NO_SERVER, check, log, run_main  # noqa: E402
from scene_oracle import car_face_whole, mean_difference_to_still, wait_until  # noqa: E402


# --- the cases ----------------------------------------------------------------

def case_still_parts(env):
    """The canvas equals the native render in the still parts; after the first
    whole frame each tick puts only its changed rectangles."""
    page = Page(env, env.dist)
    try:
        compare_first_frame(env, page, 96)
        width, height = compare_still_parts(env, page)
        css = page.css_size()
        check((width, height) == css, "the canvas is %dx%d for a window of %dx%d" % (width, height, *css))
        time.sleep(8)  # passengers arrive (at 6 s for this seed), the car moves
        puts = page.js("return window.zelvatoPuts")
        check(puts[0][2:4] == [width, height], "the first put is %s, not the whole canvas" % puts[0])
        later = puts[1:]
        check(len(later) > 5, "only %d puts in 8 s" % len(later))
        largest = max(w * h for _, _, w, h, _, _ in later)
        log("%d puts after the first, the largest %d pixels of %d" % (len(later), largest, width * height))
        check(largest < width * height // 4, "a later put covers %d of %d pixels" % (largest, width * height))
    finally:
        page.close()


def case_density_2(env):
    """At device scale factor 2 the backing store is twice the CSS size and
    the scene is drawn for 192 dpi: the native render at that size, pixel for
    pixel (sharp, not a scaled-up frame)."""
    page = Page(env, env.dist, 700, 700, scale=2)
    try:
        css = page.css_size()
        width, height = compare_first_frame(env, page, 192)
        check((width, height) == (2 * css[0], 2 * css[1]),
              "the canvas is %dx%d for CSS %dx%d at ratio 2" % (width, height, *css))
    finally:
        page.close()


def case_phone(env):
    """A phone held upright (390x844 CSS pixels at ratio 3, Chromium's mobile
    emulation): the canvas is the screen's 1170x2532 device pixels, equal to
    zelvato-lab's render of that screen in its still parts (a frame this
    large is not read whole between two ticks), and the screenshot shows the car's
    whole face where the layout puts it: the building stands within the
    width, not cut off at its left with the shaft."""
    page = Page(env, env.dist, phone=(390, 844, 3))
    try:
        width, height = compare_still_parts(env, page, 288)
        check((width, height) == (1170, 2532), "the canvas is %dx%d on a 390x844 screen at ratio 3" % (width, height))
        shot = np.asarray(Image.open(io.BytesIO(page.driver.get_screenshot_as_png())).convert("RGB"))
        Image.fromarray(shot).save(os.path.join(env.work, "phone-screenshot.png"))
        check(shot.shape[:2] == (height, width), "the screenshot is %s" % (shot.shape,))
        layout = env.scene.layout(width, height, 288)
        top = car_face_whole(shot, layout)
        log("the car's face shows whole at x = %d..%d, from y = %d" % (
            layout["ImgElv"][0], layout["ImgElv"][0] + layout["ImgElv"][2], top))
    finally:
        page.close()


def case_low_window(env):
    """A window less than 480 pixels high shows the preview still, as on every
    other host: the still stretched over the canvas, composed once, no timer
    (nothing put after it)."""
    page = Page(env, env.dist, 900, 400)
    try:
        width, height = page.canvas_size()
        check(height < 480, "the canvas is %dx%d, not lower than 480" % (width, height))
        difference = mean_difference_to_still(page.canvas(), (width, height))
        log("%dx%d: the canvas differs from the stretched still by %.2f on average" % (width, height, difference))
        check(difference < 12, "the canvas is not the still (mean difference %.2f)" % difference)
        puts = page.js("return window.zelvatoPuts.length")
        time.sleep(3)
        check(page.js("return window.zelvatoPuts.length") == puts, "the still is put again: a timer runs")
    finally:
        page.close()


def car_centre(env, page):
    width, height = page.canvas_size()
    x, y, w, h = env.scene.layout(width, height, after_show_seed=SEED)["ImgElv"]
    return x + w // 2, y + h // 2


INPUT_CASES = [
    # what the user does, whether it ends the run
    ("a key", lambda env, page: page.key("a"), True),
    ("a movement after the first position",
     lambda env, page: (page.mouse("mouseMoved", 100, 100), page.mouse("mouseMoved", 160, 140)), True),
    ("a press on the car", lambda env, page: page.click(*car_centre(env, page)), False),
    ("a press on the backdrop", lambda env, page: page.click(3, 3), True),
]


def case_input_rules(env):
    """In full screen a key, a movement and a press on the backdrop end the
    run (the page leaves full screen, the last frame stays still); a press on
    the car does not. A click then starts a new run."""
    for what, act, ends in INPUT_CASES:
        page = Page(env, env.dist)
        try:
            page.start_saver()
            act(env, page)
            time.sleep(1)
            state = page.state()
            fullscreen = page.js("return document.fullscreenElement !== null")
            log("%s: state %s, full screen %s" % (what, state, fullscreen))
            if ends:
                check(state == "still" and not fullscreen, "%s did not end the run (%s)" % (what, state))
                puts = page.js("return window.zelvatoPuts.length")
                time.sleep(1.5)
                check(page.js("return window.zelvatoPuts.length") == puts, "the ended run still puts rectangles")
                page.start_saver()
                check(page.state() == "saver", "a click after the end did not start a new run")
            else:
                check(state == "saver" and fullscreen, "%s ended the run" % what)
        finally:
            page.close()


def case_resize(env):
    """A new window size lays the scene out again for it."""
    page = Page(env, env.dist)
    try:
        first = compare_still_parts(env, page)
        page.driver.set_window_size(1200, 1000)
        wait_until("the canvas resized", 10,
                   lambda: tuple(page.js("return [document.getElementById('scene').width, innerWidth]"))[0] != first[0])
        time.sleep(0.5)
        second = compare_still_parts(env, page)
        check(second != first, "the layout stayed at %s" % (first,))
        check(second == page.css_size(), "the canvas is %s for a window of %s" % (second, page.css_size()))
    finally:
        page.close()


def case_hidden(env):
    """While the window is minimised (the page hidden), nothing is put; shown
    again, it goes on."""
    page = Page(env, env.dist)
    try:
        time.sleep(1)
        page.driver.minimize_window()
        check(page.js("return document.hidden"), "the page is not hidden in the minimised window")
        before = page.js("return window.zelvatoPuts.length")
        time.sleep(8)  # passengers arrive, the car moves: a shown page would put
        after = page.js("return window.zelvatoPuts.length")
        hidden_puts = page.js("return window.zelvatoPuts.filter(p => p[4]).length")
        log("hidden %d times; puts while hidden: %d (%d before, %d after)" % (
            page.js("return window.zelvatoHidden"), hidden_puts, before, after))
        check(hidden_puts == 0 and after == before, "%d puts while the page was hidden" % (after - before))
        page.driver.set_window_rect(0, 0, 1024, 900)
        check(not page.js("return document.hidden"), "the page is still hidden")
        wait_until("puts after the page is shown again", 10,
                   lambda: page.js("return window.zelvatoPuts.length") > after)
    finally:
        page.close()


def case_photograph_change(env):
    """A minute in, the next photograph and rooftop figure show: on a canvas
    of 3.6 million pixels the page loads the photograph ahead and draws the
    change in bands of whole rows, none of more than about a million pixels,
    and then its still parts equal zelvato-lab's render of the same run
    after its change."""
    page = Page(env, env.dist, 2400, 1500)
    try:
        width, height = page.canvas_size()
        check(width * height > 3 * (1 << 20), "the canvas is only %dx%d" % (width, height))
        shown = page.js("return window.zelvatoPuts[0][5]")
        wait_until("a minute and a bit of the run", 120,
                   lambda: page.js("return performance.now()") - shown > 62_000, step=1)
        bands = [p for p in page.js("return window.zelvatoPuts") if 59_000 < p[5] - shown < 61_500 and
                 p[2] == width]
        log("full-width puts around the change: %s" % [(p[1], p[3], p[5] - shown) for p in bands])
        check(len(bands) >= 3, "the change was not drawn in bands: %s" % bands)
        check(max(p[2] * p[3] for p in bands) <= (1 << 20) + width, "a band of more than a million pixels")
        pixels = page.canvas()
        Image.fromarray(pixels.astype(np.uint8)).save(os.path.join(env.work, "after-change.png"))
        compared = env.scene.compare_still_parts(pixels, (0, 0), (width, height), SEED, 96, seconds=62)
        check(compared >= 2, "only %d still parts compared" % compared)
        # The comparison tells the change apart: the first minute's still
        # parts differ from those after it.
        first_minute = env.scene.render(width, height, SEED, 96, seconds=1)
        changed = env.scene.still_part_differences(first_minute, (0, 0), (width, height), SEED, 96, seconds=62)
        check(any(changed.values()), "the run's photograph and figure are the same after the change")
    finally:
        page.close()


def corrupt_copy(env, dist_to, data_to, names):
    """A copy of the page and of the data folder with `names` overwritten by
    zeros (same sizes), in the page's packaged data too (without its
    precompressed copies)."""
    shutil.copytree(env.dist, dist_to)
    shutil.copytree(env.data, data_to)
    for suffix in (".gz", ".br"):  # served in place of the corrupt file
        os.remove(os.path.join(dist_to, "zelvato.data" + suffix))
    script = open(os.path.join(dist_to, "zelvato.js"), encoding="utf-8").read()
    with open(os.path.join(dist_to, "zelvato.data"), "r+b") as packed:
        for name in names:
            found = re.search(r'"filename":\s*"/ZelvatoData/%s",\s*"start":\s*(\d+),\s*"end":\s*(\d+)' % name, script)
            check(found is not None, "%s is not in the page's data" % name)
            start, end = int(found.group(1)), int(found.group(2))
            packed.seek(start)
            packed.write(bytes(end - start))
            with open(os.path.join(data_to, "ZelvatoData", name), "r+b") as plain:
                plain.write(bytes(end - start))


def case_corrupt_picture(env):
    """Every photograph corrupt: the one the run shows first is told once, in
    one line, its file (in the page's own files) before the native program's
    text; the run goes on (the next photograph is loaded only after a
    minute)."""
    dist = os.path.join(env.work, "corrupt-dist")
    data = os.path.join(env.work, "corrupt-data")
    for old in (dist, data):
        shutil.rmtree(old, ignore_errors=True)
    corrupt_copy(env, dist, data, ["tenbo%d.jpg" % i for i in range(6)])
    # The lab's lines on stderr carry its name, as a log line does, and name
    # the file in its data folder; the page's line names it in the page's
    # files, /ZelvatoData/.
    native = [re.sub(r"^zelvato-lab: " + re.escape(data), "", line)
              for line in env.trace_errors("1024x757", 30, data).splitlines() if line]
    check(len(native) == 1 and re.match(r"^/ZelvatoData/tenbo[0-5]\.jpg: JPEG エラー #\d+\.$", native[0]),
          "the native lab told %s" % native)
    page = Page(env, dist)
    try:
        time.sleep(8)
        lines = page.js("return Array.from(document.querySelectorAll('#lines div'), d => d.textContent)")
        log("the page tells %s; the native lab %s" % (lines, native))
        check(lines == native, "the page told %s, the native program %s" % (lines, native))
        check(page.state() == "window", "the run stopped (%s)" % page.state())
        puts = page.js("return window.zelvatoPuts.length")
        time.sleep(2)
        check(page.js("return window.zelvatoPuts.length") > puts, "nothing is drawn after the failure")
    finally:
        page.close()


if __name__ == "__main__":
    run_main(globals(), Env, ["dist", "lab"], NO_SERVER)
