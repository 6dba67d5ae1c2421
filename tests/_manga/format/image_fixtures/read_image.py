#!/usr/bin/python3
"""Reads a GIF, ICO or PNG file that the program wrote with tools
independent of it and prints JSON: every frame as Pillow composes it (hex
RGBA bytes), its size, duration and disposal, the loop count, and the
output and exit status of the format's own checker (gifsicle --info,
icotool -l, pngcheck -v)."""
import json
import subprocess
import sys

from PIL import Image

CHECKERS = {".gif": ["gifsicle", "--info"], ".ico": ["icotool", "-l"], ".png": ["pngcheck", "-v"]}


def main():
    path = sys.argv[1]
    suffix = path[path.rfind("."):].lower()
    frames, durations, disposals, sizes = [], [], [], []
    with Image.open(path) as image:
        info = {"format": image.format, "loop": image.info.get("loop", -1)}
        for i in range(getattr(image, "n_frames", 1)):
            image.seek(i)
            frames.append(image.convert("RGBA").tobytes().hex())
            sizes.append(list(image.size))
            durations.append(image.info.get("duration", 0))
            disposals.append(getattr(image, "disposal_method", -1))
    checker = subprocess.run(CHECKERS[suffix] + [path], capture_output=True, text=True)
    info.update({"frames": frames, "sizes": sizes, "durations": durations, "disposals": disposals,
                 "checker": checker.stdout + checker.stderr, "checker_ok": checker.returncode == 0})
    print(json.dumps(info))


main()
