#!/usr/bin/python3
"""Draws every picture of Zelvato, and writes the distribution's ReadMe.txt.

    /usr/bin/python3 tools/artwork/generate.py [--out DIR]

DIR defaults to the repository root; the files go to DIR/data/ and
DIR/screensaver/forms/. The output depends on nothing but this code: fixed
seeds, fixed encoder settings, no clock, so a second run writes the same bytes.
"""

import argparse
import io
import multiprocessing
import os
import sys
import warnings

# numpy chooses its SIMD code by the CPU it runs on, and its AVX-512 code
# rounds exp, sin or power differently in the last bit from its AVX2 code.
# One such bit can flip a pixel, and the committed files would no longer be
# reproduced; so every machine stays on the AVX2 code. (numpy warns when the
# machine has no AVX-512 to switch off, which is harmless.)
os.environ["NPY_DISABLE_CPU_FEATURES"] = \
    "AVX512F AVX512CD AVX512_SKX AVX512_CLX AVX512_CNL AVX512_ICL"
warnings.filterwarnings("ignore", message=".*NPY_DISABLE_CPU_FEATURES")

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import backdrops  # noqa: E402
import building  # noqa: E402
import figures  # noqa: E402
import formats  # noqa: E402
import icon  # noqa: E402
import readme_ja  # noqa: E402

DATA = os.path.join("data", "ZelvatoData")
FORMS = os.path.join("screensaver", "forms")

# The six backdrops: scene, seed, and whether the file is progressive. The
# data folder holds both kinds of JPEG so that both decoder paths are used.
BACKDROPS = [
    ("city_night", 1101, False),
    ("harbour_dusk", 2202, False),
    ("mountains_dawn", 3303, True),
    ("sea_sunset", 4404, False),
    ("snowy_town", 5505, False),
    ("starry_hills", 6606, True),
]


def _photo_job(job):
    """Renders one photograph and returns its path and JPEG bytes (runs in a worker)."""
    from PIL import Image
    path, scene, w, h, seed, progressive = job
    arr = getattr(backdrops, scene)(w, h, seed)
    buf = io.BytesIO()
    formats.save_jpeg(Image.fromarray(arr), buf, progressive=progressive, subsampling="4:2:0")
    return path, buf.getvalue()


def _jpeg(img, progressive=False):
    buf = io.BytesIO()
    formats.save_jpeg(img, buf, progressive=progressive, subsampling="4:4:4")
    return buf.getvalue()


def photo_jobs():
    jobs = [(os.path.join(DATA, "tenbo%d.jpg" % i), scene, 1920, 1080, seed, prog)
            for i, (scene, seed, prog) in enumerate(BACKDROPS)]
    # the design backdrop, shown only if the data folder cannot be read
    jobs.append((os.path.join(FORMS, "ImgBillding.jpg"), "city_night", 733, 550, 733550, False))
    return jobs


def small_files():
    """Every file except the photographs, as (relative path, bytes)."""
    out = []
    for i in range(len(figures.PEOPLE)):
        out.append((os.path.join(DATA, "Hito%d.bmp" % i), formats.bmp24_bytes(figures.hito(i))))
    out.append((os.path.join(FORMS, "ImgHaikei.jpg"), _jpeg(building.haikei())))
    out.append((os.path.join(FORMS, "ImgElv.jpg"), _jpeg(building.elv())))
    out.append((os.path.join(FORMS, "ImgKanban.jpg"), _jpeg(building.kanban())))
    out.append((os.path.join(FORMS, "ImgHito.bmp"), formats.bmp8_bytes(figures.sprite_template())))
    out.append((os.path.join(FORMS, "ImgOkujo.bmp"), formats.bmp24_bytes(figures.rooftop_design())))
    out.append((os.path.join(FORMS, "zelvato.ico"), formats.ico_bytes(icon.icon_images())))
    out.append((os.path.join("data", "ReadMe.txt"), readme_ja.readme_bytes()))
    return out


def generate(root, jobs=None):
    """Writes everything under root; returns the relative paths written."""
    jobs = jobs or min(2, os.cpu_count() or 1)
    for sub in (DATA, FORMS):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
    if jobs > 1:
        ctx = multiprocessing.get_context("fork")
        with ctx.Pool(jobs) as pool:
            pending = pool.map_async(_photo_job, photo_jobs(), chunksize=1)
            files = small_files()
            files += pending.get()
    else:
        files = small_files() + [_photo_job(j) for j in photo_jobs()]
    for rel, data in files:
        formats.write(os.path.join(root, rel), data)
    return sorted(rel for rel, _ in files)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..")),
                    help="root folder to write data/ and screensaver/forms/ under")
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (default: up to 2)")
    args = ap.parse_args()
    for rel in generate(args.out, args.jobs):
        print(rel)


if __name__ == "__main__":
    main()
