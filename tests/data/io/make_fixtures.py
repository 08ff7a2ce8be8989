#!/usr/bin/env python3
"""Writes the picture fixtures of the engine/io tests with exactly known pixels.

Run from this folder. PNG files are written here directly (zlib + struct); the JPEG and WebP
files come from cjpeg (libjpeg-turbo-progs) and cwebp (webp), which only this script needs.
"""
import os
import struct
import subprocess
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(path, width, height, color_type, bit_depth, rows, extra=b""):
    """rows: list of bytes objects, each one unfiltered scanline."""
    raw = b"".join(b"\x00" + r for r in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0))
    data += extra
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def rgba_png(path, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    rows = [bytes(v for p in row for v in p) for row in pixels]
    png(path, len(pixels[0]), len(pixels), 6, 8, rows)


# 3 x 2 RGBA with opaque, half and fully transparent pixels (straight alpha).
rgba_png("rgba_3x2.png", [
    [(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0)],
    [(255, 255, 255, 255), (0, 0, 0, 255), (10, 20, 30, 40)],
])

# 2 x 2 palette picture whose tRNS chunk gives per-entry alpha 255, 100, 0.
palette = bytes([255, 0, 0, 0, 0, 255, 0, 255, 0])
png("palette_trns.png", 2, 2, 3, 8, [bytes([0, 1]), bytes([2, 0])],
    extra=chunk(b"PLTE", palette) + chunk(b"tRNS", bytes([255, 100, 0])))

# 2 x 1 grey with alpha.
png("gray_alpha.png", 2, 1, 4, 8, [bytes([100, 200, 50, 0])])

# The PNG kinds the direct decoder expands like SDL_image: RGB without alpha, grey with a
# tRNS colour key, and 16 bits a channel (left to SDL_image, which keeps the high bytes).
png("rgb_2x1.png", 2, 1, 2, 8, [bytes([10, 20, 30, 200, 100, 0])])
png("gray_trns.png", 2, 1, 0, 8, [bytes([7, 90])], extra=chunk(b"tRNS", bytes([0, 7])))
png("rgb16_2x1.png", 2, 1, 2, 16, [bytes([0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00])])

# 16 x 16 opaque orange for the JPEG and WebP encoders, and 16 x 16 with alpha for WebP.
orange = [[(240, 120, 30, 255)] * 16 for _ in range(16)]
rgba_png("orange_16.png", orange)
with open("orange_16.ppm", "wb") as f:
    f.write(b"P6 16 16 255\n" + bytes([240, 120, 30]) * 256)
half = [[(240, 120, 30, 128)] * 16 for _ in range(16)]
rgba_png("orange_half_16.png", half)

subprocess.run(["cjpeg", "-quality", "95", "-outfile", "orange_16.jpg", "orange_16.ppm"], check=True)
subprocess.run(["cwebp", "-quiet", "-lossless", "-exact", "rgba_3x2.png", "-o", "rgba_3x2_lossless.webp"], check=True)
subprocess.run(["cwebp", "-quiet", "-q", "95", "orange_16.png", "-o", "orange_16_lossy.webp"], check=True)
subprocess.run(["cwebp", "-quiet", "-q", "95", "-exact", "orange_half_16.png", "-o",
                "orange_half_16_lossy.webp"], check=True)
os.remove("orange_16.ppm")
os.remove("orange_half_16.png")

# Picture folders for the resource tests: sides tell the pictures apart.
os.makedirs("pictures/ordered", exist_ok=True)
rgba_png("pictures/ordered/zeta.png", [[(1, 1, 1, 255)]])
rgba_png("pictures/ordered/alpha.png", [[(2, 2, 2, 255)] * 2])
rgba_png("pictures/ordered/mid.png", [[(3, 3, 3, 255)]] * 3)

os.makedirs("pictures/mixed", exist_ok=True)
rgba_png("pictures/mixed/good1.png", [[(4, 4, 4, 255)]])
rgba_png("pictures/mixed/good2.png", [[(5, 5, 5, 255)] * 4])
with open("pictures/mixed/not_a_picture.png", "wb") as f:
    f.write(b"this is text, not a picture\n")
with open("pictures/ordered/zeta.png", "rb") as f:
    whole = f.read()
with open("pictures/mixed/truncated.png", "wb") as f:
    f.write(whole[: len(whole) - 20])
