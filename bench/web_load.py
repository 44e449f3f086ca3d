#!/usr/bin/python3
"""The page's loading and its stalls, measured in headless Chromium
(chromedriver) on a page served by scripts/lib/serve_web.py (which sends
the precompressed copies where the build wrote them, the plain files where
it did not):

    web_load.py first-frame DIST [ROUNDS]
        on an emulated 10 Mbit/s link (CDP network throttling, 20 ms
        latency), a fresh profile each round: the time from the navigation
        to the page's first put of the scene into its canvas; prints each
        round and the median.
    web_load.py long-task DIST [SECONDS]
        a 3840x2160 canvas for SECONDS (default 130: two photograph
        changes, at 60 s and 120 s of the run): the main thread's long
        tasks (over 50 ms, PerformanceObserver) after the first frame, each
        with its start in the run, and the longest.

The page may be any build's dist folder (one without a loader of its own
too): the first put is seen by wrapping putImageData before the page runs."""

import os
import statistics
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "lib"))
import serve_web  # noqa: E402

WATCH = """
window.benchPuts = [];
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function () {
  window.benchPuts.push(performance.now());
  return put.apply(this, arguments);
};
window.benchLong = [];
new PerformanceObserver(list => {
  for (const e of list.getEntries()) window.benchLong.push([e.startTime, e.duration]);
}).observe({ type: 'longtask', buffered: true });
"""


def browser(profile, width, height):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--no-first-run",
                "--window-size=%d,%d" % (width, height), "--user-data-dir=" + profile]:
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
    return driver


def wait(driver, script, seconds):
    deadline = time.monotonic() + seconds
    while not driver.execute_script(script):
        if time.monotonic() > deadline:
            raise SystemExit("timed out waiting for: " + script)
        time.sleep(0.05)


def first_frame(url, rounds):
    times = []
    for _ in range(rounds):
        with tempfile.TemporaryDirectory() as profile:
            driver = browser(profile, 1024, 900)
            try:
                driver.execute_cdp_cmd("Network.enable", {})
                driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
                driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                    "offline": False, "latency": 20, "downloadThroughput": 10e6 / 8, "uploadThroughput": 10e6 / 8})
                driver.get(url)
                wait(driver, "return window.benchPuts.length > 0", 180)
                times.append(driver.execute_script("return window.benchPuts[0]") / 1000)
                print("first frame at %.2f s" % times[-1], flush=True)
            finally:
                driver.quit()
    print("median over %d rounds: %.2f s" % (rounds, statistics.median(times)))


def long_task(url, seconds):
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile, 3840, 2160)
        try:
            inner = driver.execute_script("return [innerWidth, innerHeight]")
            driver.set_window_size(2 * 3840 - inner[0], 2 * 2160 - inner[1])
            driver.get(url)
            wait(driver, "return window.benchPuts.length > 0", 120)
            size = driver.execute_script("const c = document.getElementById('scene'); return [c.width, c.height]")
            start = driver.execute_script("return window.benchPuts[0]")
            time.sleep(seconds)
            tasks = [(at - start, length) for at, length in driver.execute_script("return window.benchLong")
                     if at > start]
        finally:
            driver.quit()
    print("canvas %dx%d, %d s after the first frame" % (size[0], size[1], seconds))
    for at, length in tasks:
        print("  long task at %7.2f s of the run: %4.0f ms" % (at / 1000, length))
    print("longest: %.0f ms" % max((length for _, length in tasks), default=0))


def main():
    what, dist = sys.argv[1:3]
    server = serve_web.serve(dist)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html?seed=7" % server.server_address[1]
    try:
        if what == "first-frame":
            first_frame(url, int(sys.argv[3]) if len(sys.argv) > 3 else 3)
        elif what == "long-task":
            long_task(url, float(sys.argv[3]) if len(sys.argv) > 3 else 130)
        else:
            raise SystemExit(__doc__)
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
