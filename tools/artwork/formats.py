"""Writers for the file formats the programs read: JPEG, BMP and ICO.

The BMP and ICO writers are our own so that every header field is the one we
chose: a plain BITMAPINFOHEADER, bottom-up rows, no compression, the same
bytes on every run.
"""

import io
import struct

# 96 pixels per inch, the density the forms are designed for.
PELS_PER_METRE = 3780


def save_jpeg(img, path, progressive=False, subsampling="4:2:0", quality=90):
    """Writes a JFIF file; the options are fixed so a file can be regenerated exactly."""
    img.convert("RGB").save(path, "JPEG", quality=quality, optimize=False,
                            progressive=progressive, subsampling=subsampling,
                            dpi=(96, 96))


def _row_stride(width, bits):
    return ((width * bits + 31) // 32) * 4


def _bmp(width, height, bits, palette_bytes, pixel_rows, colours_used):
    stride = _row_stride(width, bits)
    image_size = stride * height
    offset = 14 + 40 + len(palette_bytes)
    file_header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size,
                       PELS_PER_METRE, PELS_PER_METRE, colours_used, colours_used)
    body = bytearray()
    for row in reversed(pixel_rows):            # bottom-up: last row first
        body += row + b"\0" * (stride - len(row))
    return file_header + info + palette_bytes + bytes(body)


def bmp24_bytes(img):
    img = img.convert("RGB")
    w, h = img.size
    raw = img.tobytes("raw", "BGR")
    rows = [raw[y * w * 3:(y + 1) * w * 3] for y in range(h)]
    return _bmp(w, h, 24, b"", rows, 0)


def bmp8_bytes(img):
    """img is a mode "P" picture; its palette is written in full (256 entries)."""
    assert img.mode == "P"
    w, h = img.size
    pal = img.getpalette()[:768]
    pal += [0] * (768 - len(pal))
    quads = b"".join(struct.pack("<BBBB", pal[i * 3 + 2], pal[i * 3 + 1], pal[i * 3], 0)
                     for i in range(256))
    raw = img.tobytes()
    rows = [raw[y * w:(y + 1) * w] for y in range(h)]
    return _bmp(w, h, 8, quads, rows, 256)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def _ico_dib(img):
    """One icon image as a 32-bit DIB with its AND mask (what every Windows reads)."""
    w, h = img.size
    rgba = img.convert("RGBA")
    raw = rgba.tobytes("raw", "BGRA")
    xor = b"".join(raw[y * w * 4:(y + 1) * w * 4] for y in reversed(range(h)))
    mask_stride = _row_stride(w, 1)
    alpha = rgba.getchannel("A").tobytes()
    mask = bytearray()
    for y in reversed(range(h)):
        row = bytearray(mask_stride)
        for x in range(w):
            if alpha[y * w + x] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + bytes(mask)


def ico_bytes(images):
    """A .ico holding the given RGBA images; 256 px goes in as PNG, as Windows
    itself stores its large icons, the smaller ones as DIBs."""
    blobs = []
    for im in images:
        if im.size[0] >= 256:
            buf = io.BytesIO()
            im.save(buf, "PNG", optimize=False, compress_level=9)
            blobs.append(buf.getvalue())
        else:
            blobs.append(_ico_dib(im))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for im, blob in zip(images, blobs):
        w, h = im.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)
