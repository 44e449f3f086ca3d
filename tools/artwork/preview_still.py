#!/usr/bin/python3
"""Makes the preview form's still picture from the scene itself.

    /usr/bin/python3 tools/artwork/preview_still.py build/linux/screensaver/lab/zelvato-lab

renders the running scene with zelvato-lab (1024 x 768, fixed seed, 40 s in,
when passengers queue and ride) and shrinks it to the 350 x 262 still of
screensaver/forms/Image1.jpg. It needs the built zelvato-lab, which is why it
is a step of its own beside generate.py.
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "screensaver", "forms", "Image1.jpg")
SIZE = (350, 262)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lab = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        frame = os.path.join(tmp, "scene.png")
        subprocess.run([lab, "render", "--screen", "1024x768", "--seed", "3", "--seconds", "40",
                        "--data", os.path.join(ROOT, "data"), "--out", frame], check=True)
        with Image.open(frame) as im:
            still = im.convert("RGB").resize(SIZE, Image.LANCZOS)
    still.save(OUT, "JPEG", quality=90, optimize=False, progressive=False, subsampling=0)
    print(OUT)


if __name__ == "__main__":
    main()
