#!/usr/bin/python3
"""Reads an animated PNG with decoders independent of the program and prints
JSON: the chunk list (type, length, sequence number or -1, checksum right),
the animation control fields, and every composed frame as hex RGBA bytes as
Pillow and apngdis decode it."""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from PIL import Image


def walk_chunks(data):
    chunks = []
    actl = None
    pos = 8
    while pos + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        kind = kind.decode("latin-1")
        seq = struct.unpack(">I", body[:4])[0] if kind in ("fcTL", "fdAT") else -1
        if kind == "acTL":
            actl = list(struct.unpack(">II", body))
        chunks.append([kind, length, seq, zlib.crc32(kind.encode("latin-1") + body) == crc])
        pos += 12 + length
    return chunks, actl


def pillow_frames(path):
    frames = []
    delays = []
    with Image.open(path) as image:
        for i in range(getattr(image, "n_frames", 1)):
            image.seek(i)
            frames.append(image.convert("RGBA").tobytes().hex())
            delays.append(image.info.get("duration", 0))
    return frames, delays


def apngdis_frames(path):
    with tempfile.TemporaryDirectory() as folder:
        local = os.path.join(folder, "anim.png")
        with open(path, "rb") as source, open(local, "wb") as copy:
            copy.write(source.read())
        subprocess.run(["apngdis", local, "frame"], cwd=folder, check=True, stdout=subprocess.DEVNULL)
        names = sorted(n for n in os.listdir(folder) if n.startswith("frame") and n.endswith(".png"))
        frames = []
        for name in names:
            with Image.open(os.path.join(folder, name)) as image:
                frames.append(image.convert("RGBA").tobytes().hex())
        return frames


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = f.read()
    chunks, actl = walk_chunks(data)
    pillow, delays = pillow_frames(path)
    print(json.dumps({"signature": data[:8] == b"\x89PNG\r\n\x1a\n", "chunks": chunks, "actl": actl,
                      "pillow": pillow, "delays": delays, "apngdis": apngdis_frames(path)}))


main()
