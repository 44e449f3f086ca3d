#!/usr/bin/python3
"""Build step of the page, once its program is linked: draws the installing
icon from the program's icon, stamps the loader with the sizes of the files
it downloads (a shorter file is a broken download, told as one) and the
service worker with the list of the page's files and a version named after
their contents (a new build replaces the cache), then writes every file
precompressed beside itself (.gz, and .br where Debian's brotli is
installed), reproducibly (no names, no times in the headers).

    finish_page.py --source DIR --icon ICO DIST"""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "linux"))
from make_icon import picture  # noqa: E402

# What the loader downloads before the program starts.
DOWNLOADED = ["zelvato.js", "zelvato.wasm", "zelvato.data"]
# Every file of the page, in the order the service worker caches them; the
# worker itself is not among them (the browser keeps it).
PAGE_FILES = ["index.html", "loader.js", *DOWNLOADED, "zelvato.webmanifest", "zelvato.ico", "zelvato-256.png"]
ICON_SIZE = 256


def stamp(template, dist, name, values):
    with open(os.path.join(template, name), encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        if key not in text:
            sys.exit("finish_page.py: %s has no %s" % (name, key))
        text = text.replace(key, value)
    with open(os.path.join(dist, name), "w", encoding="utf-8") as f:
        f.write(text)


def compress(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=out, mtime=0) as packed:
            packed.write(data)
    brotli = shutil.which("brotli")
    if brotli:
        subprocess.run([brotli, "--best", "--force", "--no-copy-stat", "--output=" + path + ".br", path], check=True)
        os.chmod(path + ".br", 0o644)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("dist")
    args = parser.parse_args()
    dist = args.dist
    picture(args.icon, ICON_SIZE).save(os.path.join(dist, "zelvato-%d.png" % ICON_SIZE))
    sizes = {name: os.path.getsize(os.path.join(dist, name)) for name in DOWNLOADED}
    stamp(args.source, dist, "loader.js", {"__ZELVATO_SIZES__": json.dumps(sizes, sort_keys=True)})
    digest = hashlib.sha256()
    for name in PAGE_FILES:
        with open(os.path.join(dist, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    stamp(args.source, dist, "sw.js", {"__ZELVATO_VERSION__": digest.hexdigest()[:16],
                                       "__ZELVATO_FILES__": json.dumps(PAGE_FILES)})
    for name in PAGE_FILES + ["sw.js"]:
        compress(os.path.join(dist, name))


if __name__ == "__main__":
    main()
