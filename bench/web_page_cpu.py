"""One round of the page for bench/web_cpu.sh: the page in headless Chromium
(chromedriver), its window sized so that the canvas, which fills the page, is
WxH; after a warm-up, the CPU of Chromium's renderer and GPU processes and of
its other processes over the measured seconds. Prints "drawing others canvas".

    web_page_cpu.py URL WxH WARMUP SECONDS PROFILE_DIR"""

import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from proc_cpu import HZ, descendants, ticks


def main(url, size, warmup, seconds, profile):
    width, height = (int(v) for v in size.split("x"))
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--no-first-run",
                "--window-size=%d,%d" % (width, height), "--user-data-dir=" + profile]:
        options.add_argument(arg)
    service = Service("/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    try:
        inner = driver.execute_script("return [innerWidth, innerHeight]")
        driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])
        driver.get(url)
        time.sleep(float(warmup))
        canvas = driver.execute_script("const c = document.getElementById('scene'); return [c.width, c.height]")
        processes = descendants(service.process.pid)
        drawing, others = [], []
        for pid in processes:
            try:
                with open("/proc/%d/cmdline" % pid, "rb") as f:
                    cmd = f.read()
            except OSError:
                continue
            (drawing if b"--type=renderer" in cmd or b"--type=gpu-process" in cmd else others).append(pid)
        before = {pid: ticks(pid) for pid in drawing + others}
        time.sleep(float(seconds))
        spent = {pid: ticks(pid) - before[pid] for pid in before}
        d1, o1 = sum(spent[p] for p in drawing), sum(spent[p] for p in others)
        d0 = o0 = 0
        to_percent = 100.0 / (HZ * float(seconds))
        for pid in drawing:  # each drawing process apart, for the record
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                kind = [a for a in f.read().replace(b"\0", b" ").split() if a.startswith(b"--type=")]
            print("  %s %.3f %%CPU" % (kind[0].decode() if kind else "?", spent[pid] * to_percent), file=sys.stderr)
        print("%.3f %.3f %dx%d" % ((d1 - d0) * to_percent, (o1 - o0) * to_percent, *canvas))
    finally:
        driver.quit()


if __name__ == "__main__":
    main(*sys.argv[1:])
