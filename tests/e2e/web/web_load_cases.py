#!/usr/bin/python3
"""The page (build/web/dist/web) as it loads, in Debian's Chromium, headless:
every way its download can fail tells the visitor what failed and what to
do, never a black page; its progress shows while a slow link downloads it;
its weight over the wire; its service worker keeps it for a visit with no
network.

Each case_ function is a case (e2e_common.py: CTest reads them from here),
called by run_case.sh with the dist folder (--dist) and the native
zelvato-lab (--lab), on no X server."""

import gzip
import json
import os
import re
import sys
import time
import urllib.request

from web_page import Env, Page, Server, compare_still_parts, serve_web  # noqa: E402  (puts e2e/ on the path)
from e2e_common import NO_SERVER, check, log, run_main  # noqa: E402
from scene_oracle import wait_until  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "screensaver", "web"))
from finish_page import PAGE_FILES  # noqa: E402

# The whole page over the wire, compressed as served, at most.
WEIGHT_AIM = 2_500_000


def faulty_handler(name, fault):
    """serve_web's handler, answering requests for `name` with `fault`:
    "missing" (404), "error" (500), "short" (a body shorter than the file,
    its length told as such) or "dropped" (the file's length told, the
    connection closed halfway)."""
    class Faulty(serve_web.PageHandler):
        def send_head(self):
            if not self.path.split("?")[0].endswith("/" + name):
                return super().send_head()
            if fault in ("missing", "error"):
                self.send_error(404 if fault == "missing" else 500)
                return None
            with open(self.translate_path(self.path), "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(name))
            self.send_header("Content-Length", str(len(body) if fault == "dropped" else len(body) // 2))
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            if fault == "dropped":
                self.close_connection = True
                self.connection.shutdown(2)
            return None
    return Faulty


LOST = " のダウンロードが途中で途切れました。ページを再読み込みしてください。"
FAILURES = [
    # file, fault, the line the page shows
    ("zelvato.js", "missing", "zelvato.js を読み込めませんでした（サーバーの応答 404）。しばらくしてからページを再読み込みしてください。"),
    ("zelvato.wasm", "error", "zelvato.wasm を読み込めませんでした（サーバーの応答 500）。しばらくしてからページを再読み込みしてください。"),
    ("zelvato.data", "missing", "zelvato.data を読み込めませんでした（サーバーの応答 404）。しばらくしてからページを再読み込みしてください。"),
    ("zelvato.js", "short", "zelvato.js" + LOST),
    ("zelvato.data", "short", "zelvato.data" + LOST),
    ("zelvato.wasm", "dropped", "zelvato.wasm" + LOST),
    ("zelvato.data", "dropped", "zelvato.data" + LOST),
]
NO_WEBASSEMBLY = "delete window.WebAssembly;"


def told_failure(page, expected, what):
    """The page shows `expected` (and not the scene), the console has the
    technical cause from the page and no uncaught error."""
    wait_until("the failure told (%s)" % what, 30, lambda: page.state() == "failed")
    line = page.problem()
    errors = page.console_errors()
    log("%s: %r; console: %s" % (what, line, errors))
    check(line == expected, "%s: the page says %r, not %r" % (what, line, expected))
    check(page.shown("problem") and page.shown("about"), "%s: the line is not shown" % what)
    check(not page.shown("loading"), "%s: the progress bar is still shown" % what)
    check(any("Zelvato: " in e for e in errors), "%s: no technical cause in the console: %s" % (what, errors))
    uncaught = [e for e in errors if "Uncaught" in e]
    check(not uncaught, "%s: uncaught errors: %s" % (what, uncaught))
    check(page.js("return window.zelvatoPuts.length") == 0, "%s: the scene was drawn" % what)


def case_load_failures(env):
    """Each file missing, answered 500, cut short or dropped halfway: one line
    naming the file and what to do, the cause in the console, no uncaught
    error."""
    for name, fault, expected in FAILURES:
        page = Page(env, env.dist, handler=faulty_handler(name, fault), first_frame=False)
        try:
            told_failure(page, expected, "%s %s" % (name, fault))
        finally:
            page.close()


def case_no_webassembly_or_http(env):
    """A browser without WebAssembly, and the page opened from disk (file://),
    are told what to do."""
    page = Page(env, env.dist, first_frame=False, before_load=lambda p: p.cdp(
        "Page.addScriptToEvaluateOnNewDocument", {"source": NO_WEBASSEMBLY}))
    try:
        told_failure(page, "このブラウザーは WebAssembly に対応していないため、Zelvato を動かせません。"
                     "新しいブラウザーで開いてください。", "no WebAssembly")
    finally:
        page.close()
    page = Page(env, None, first_frame=False, url="file://" + os.path.join(env.dist, "index.html"))
    try:
        told_failure(page, "このページはファイルから直接開くと動きません。ウェブサーバーから http:// で開いてください"
                     "（開発中なら scripts/run --web）。", "file://")
    finally:
        page.close()


def case_progress(env):
    """On a slow link (CDP's network throttling, 4 Mbit/s) the page says what
    it is and shows its progress rising from the first paint, then runs."""
    def throttle(page):
        page.cdp("Network.enable")
        page.cdp("Network.emulateNetworkConditions", {
            "offline": False, "latency": 40, "downloadThroughput": 4e6 / 8, "uploadThroughput": 1e6 / 8})
    page = Page(env, env.dist, before_load=throttle, first_frame=False)
    try:
        seen = []
        while page.js("return window.zelvatoPuts.length") == 0 and len(seen) < 400:
            seen.append(page.js("const p = document.getElementById('progress'); "
                                "return [document.documentElement.dataset.run, p.value, p.max, "
                                "document.getElementById('percent').textContent]"))
            time.sleep(0.05)
        loading = [s for s in seen if s[0] == "loading"]
        values = sorted({s[1] for s in loading if s[2] > 1})
        log("%d readings while loading; progress values %d distinct, from %s to %s of %s; last text %r" % (
            len(loading), len(values), values[:1], values[-1:], loading[-1][2] if loading else None,
            loading[-1][3] if loading else None))
        check(len(values) >= 5, "the progress bar moved through only %d values" % len(values))
        check(values[-1] > 0.5 * loading[-1][2], "the progress bar stayed below half")
        page.wait_first_frame()
        check(page.state() == "window" and not page.shown("loading"), "the page did not run after loading")
    finally:
        page.close()


def case_weight(env):
    """The page's files over the wire, compressed as the server sends them
    (the precompressed copies, which unpack to the files), weigh at most the
    aim; the server names their encodings and the program's type."""
    total = 0
    for name in PAGE_FILES:
        path = os.path.join(env.dist, name)
        with open(path, "rb") as f, gzip.open(path + ".gz", "rb") as g:
            check(g.read() == f.read(), "%s.gz does not unpack to %s" % (name, name))
        raw, packed = os.path.getsize(path), os.path.getsize(path + ".gz")
        log("%-20s %9d bytes, %9d gzip" % (name, raw, packed))
        total += packed
    log("the whole page: %d bytes gzip (aim %d)" % (total, WEIGHT_AIM))
    check(total <= WEIGHT_AIM, "the page weighs %d bytes over the wire, more than %d" % (total, WEIGHT_AIM))
    with open(os.path.join(env.dist, "zelvato.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    for icon in manifest["icons"]:
        check(os.path.isfile(os.path.join(env.dist, icon["src"])), "the manifest's icon %s is missing" % icon["src"])
    served = Server(env.dist)
    try:
        for name, encoding, kind in [("zelvato.wasm", "gzip", "application/wasm"),
                                     ("index.html", "gzip", "text/html; charset=utf-8"),
                                     ("zelvato.data", None, "application/octet-stream")]:
            request = urllib.request.Request(served.url(name),
                                             headers={"Accept-Encoding": encoding} if encoding else {})
            with urllib.request.urlopen(request) as answer:
                body = answer.read()
                got = (answer.headers.get("Content-Encoding"), answer.headers.get("Content-Type"))
            log("%s asked with %s: %s" % (name, encoding, got))
            check(got == (encoding, kind), "%s is served as %s" % (name, got))
            with open(os.path.join(env.dist, name) + (".gz" if encoding else ""), "rb") as f:
                check(body == f.read(), "%s is not served as built" % name)
    finally:
        served.stop()


def case_offline(env):
    """After one visit the service worker has the page's files in this
    build's cache; with the server stopped the page opens and runs."""
    page = Page(env, env.dist)
    try:
        wait_until("the service worker in charge", 20,
                   lambda: page.js("return navigator.serviceWorker.controller !== null"))
        with open(os.path.join(env.dist, "sw.js"), encoding="utf-8") as f:
            version = re.search(r"const version = '([0-9a-f]+)';", f.read()).group(1)
        caches = page.driver.execute_async_script(
            "const done = arguments[0]; caches.keys().then(names => Promise.all(names.map(n => caches.open(n)"
            ".then(c => c.keys()).then(k => [n, k.length])))).then(done)")
        log("caches: %s" % caches)
        check(caches == [["zelvato-" + version, len(PAGE_FILES)]], "the caches are %s" % caches)
        url = page.driver.current_url
        page.server.stop()
        page.server = None
        page.driver.get(url)
        page.wait_first_frame()
        check(page.state() == "window", "offline, the page is %s (%r)" % (page.state(), page.problem()))
        compare_still_parts(env, page)
    finally:
        page.close()


if __name__ == "__main__":
    run_main(globals(), Env, ["dist", "lab"], NO_SERVER)
