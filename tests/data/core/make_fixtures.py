#!/usr/bin/env python3
"""Writes the picture fixtures of the src/core tests with exactly known pixels.

Run from this folder. PNG and raw files are written directly (zlib + struct); the JPEG comes
from cjpeg (libjpeg-turbo-progs), which only this script needs.
"""
import struct
import subprocess
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(width, height, rows, idat=None):
    raw = b"".join(b"\x00" + r for r in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", idat if idat is not None else zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    return data


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


# 3 x 2 RGBA, rows from the top: red, half-transparent green, clear blue / white, black, grey.
PIXELS = [
    [(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0)],
    [(255, 255, 255, 255), (0, 0, 0, 255), (10, 20, 30, 40)],
]
rows = [bytes(v for p in row for v in p) for row in PIXELS]
write("rgba_3x2.png", png_bytes(3, 2, rows))

# The same pixels as raw texture data (RGBA8, rows from the top, no header), and one cut short.
raw = b"".join(rows)
write("rgba_3x2.raw", raw)
write("rgba_3x2_short.raw", raw[:-5])

# A 16 x 8 opaque orange JPEG (255, 128, 0), quality 95.
ppm = b"P6\n16 8\n255\n" + bytes([255, 128, 0]) * (16 * 8)
jpeg = subprocess.run(["cjpeg", "-quality", "95"], input=ppm, capture_output=True,
                      check=True).stdout
write("orange_16x8.jpg", jpeg)

# A PNG whose header is sound (4 x 4) but whose compressed pixels are garbage.
write("corrupt_pixels.png", png_bytes(4, 4, [], idat=b"\x78\x9c" + bytes(range(7, 60))))
# A JPEG cut off after its first 40 bytes.
write("truncated.jpg", jpeg[:40])
# Text in a file named like a picture.
write("not_a_picture.png", b"this is not a picture\n")
