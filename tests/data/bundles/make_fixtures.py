#!/usr/bin/env python3
"""Writes the bundle test fixtures. Run from this folder with python3 (standard library only).

src/<folder>/    one small PNG per download folder, named like that folder's offers; src/hair
                 also has a manifest.json with a pivot, a border and a third PNG it leaves out.
*.bundle         bundles written with Python's zipfile, an independent zip writer: one good
                 bundle and one per way a bundle must be refused.
"""
import json
import os
import struct
import zipfile
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rgba):
    rows = b"".join(b"\x00" + bytes(rgba) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


FOLDERS = {
    "bangs": "b_curl", "hair": "bhside", "hands": "HAheart", "lips": "l_pcat", "brow": "ebnatural",
    "effects": "P3", "eye": "irblind", "body": "earelf", "lash": "e_natural", "clothes": "t_tank", "misc": "Moon",
}


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def source_folders():
    for i, (folder, name) in enumerate(sorted(FOLDERS.items())):
        os.makedirs(os.path.join("src", folder), exist_ok=True)
        # A distinct colour and size per folder, so a picture shows which bundle it came from.
        write(os.path.join("src", folder, name + ".png"), png(4 + i, 3, (20 * i, 200, 255 - 20 * i, 255)))
    write(os.path.join("src", "hair", "bhpig.png"), png(5, 7, (250, 120, 10, 128)))
    write(os.path.join("src", "hair", "draft.png"), png(2, 2, (0, 0, 0, 255)))
    manifest = {"pictures": [
        {"name": "bhpig", "file": "bhpig.png", "pivot": [0.5, 1.0], "pixelsPerUnit": 50, "border": [1, 2, 1, 2]},
        {"name": "bhside", "file": "bhside.png"},
    ]}
    with open(os.path.join("src", "hair", "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


def entry(name, file, size, **extra):
    e = {"name": name, "file": file, "size": list(size)}
    e.update(extra)
    return e


def bundle(path, manifest, files, manifest_name="manifest.json"):
    with zipfile.ZipFile(path, "w", compression=zipfile.ZIP_DEFLATED) as z:
        if manifest is not None:
            text = manifest if isinstance(manifest, (str, bytes)) else json.dumps(manifest)
            z.writestr(manifest_name, text)
        for name, data in files:
            z.writestr(zipfile.ZipInfo(name), data)


def bundles():
    red = png(6, 4, (255, 0, 0, 255))
    blue = png(3, 5, (0, 0, 255, 128))
    good = {"format": 1, "pictures": [
        entry("b_curl", "b_curl.png", (6, 4), pivot=[0.25, 0.75], pixelsPerUnit=200, border=[1, 1, 2, 2]),
        entry("b_elf", "b_elf.png", (3, 5)),
    ]}
    bundle("good.bundle", good, [("b_curl.png", red), ("b_elf.png", blue)])
    bundle("empty.bundle", {"format": 1, "pictures": []}, [])

    one = lambda name, file, size=(6, 4): {"format": 1, "pictures": [entry(name, file, size)]}
    bundle("name_climbs_out.bundle", one("../x", "x.png"), [("x.png", red)])
    bundle("name_absolute.bundle", one("/etc/x", "x.png"), [("x.png", red)])
    bundle("file_climbs_out.bundle", one("x", "../x.png"), [("../x.png", red)])
    bundle("file_absolute.bundle", one("x", "/tmp/x.png"), [("/tmp/x.png", red)])
    bundle("entry_in_folder.bundle", one("x", "x.png"), [("x.png", red), ("sub/y.png", red)])
    bundle("backslash_name.bundle", one("a\\b", "x.png"), [("x.png", red)])
    bundle("no_manifest.bundle", None, [("x.png", red)])
    bundle("manifest_not_json.bundle", "{ this is not json", [("x.png", red)])
    bundle("no_format.bundle", {"pictures": [entry("x", "x.png", (6, 4))]}, [("x.png", red)])
    bundle("missing_file.bundle", one("x", "x.png"), [])
    bundle("extra_entry.bundle", one("x", "x.png"), [("x.png", red), ("y.png", red)])
    bundle("duplicate_name.bundle", {"format": 1, "pictures": [entry("x", "x.png", (6, 4)), entry("x", "y.png", (6, 4))]},
           [("x.png", red), ("y.png", red)])
    bundle("wrong_size.bundle", one("x", "x.png", (8, 8)), [("x.png", red)])
    bundle("huge_side.bundle", one("x", "x.png", (100000, 4)), [("x.png", red)])
    bundle("not_a_picture.bundle", one("x", "x.png"), [("x.png", b"GIF89a this is not a PNG at all")])
    limits()
    bundle("cut_picture.bundle", one("x", "x.png"), [("x.png", red[: len(red) // 2])])
    write("not_a_zip.bundle", b"<html><body>This is a portal page, not a bundle.</body></html>\n")
    with open("good.bundle", "rb") as f:
        data = f.read()
    write("truncated.bundle", data[: len(data) * 2 // 3])


def limits():
    """The pixel limits: a picture of more than 4096 x 4096 pixels, and a PNG whose header
    claims 8192 x 8192 in a few bytes (a decoder would allocate 256 MiB for it)."""
    red = png(6, 4, (255, 0, 0, 255))
    bundle("too_many_pixels.bundle", {"format": 1, "pictures": [entry("x", "x.png", (4097, 4096))]}, [("x.png", red)])
    claims = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8192, 8192, 8, 6, 0, 0, 0)) +
              chunk(b"IDAT", zlib.compress(b"\x00" * 64, 9)) + chunk(b"IEND", b""))
    bundle("header_claims_more.bundle", {"format": 1, "pictures": [entry("x", "x.png", (6, 4))]}, [("x.png", claims)])


if __name__ == "__main__":
    source_folders()
    bundles()
