"""What the end-to-end harnesses of both platforms share: failing a case with
a message, the log, the X screen's pixels (kept as PNGs in the case's work
folder), and running one case by name with the clean-up every case needs."""

import os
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
