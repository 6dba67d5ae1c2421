#!/usr/bin/python3
"""Writes the animated PNG files the reader tests load, made by decoders
independent of the program: Pillow (each dispose and blend op, a default
image outside the animation, a palette file) and apngasm. Run from this
folder; the files are kept in the tree."""
import os
import subprocess
import tempfile

from PIL import Image


def frames():
    """Three 8 x 6 frames with translucent pixels that move, so Pillow
    writes sub-rectangles with offsets."""
    result = []
    for i in range(3):
        image = Image.new("RGBA", (8, 6), (0, 0, 0, 0))
        for y in range(6):
            for x in range(8):
                if (x + y + i) % 3 == 0:
                    image.putpixel((x, y), (40 * x, 30 * y, 80 * i, 255))
                elif (x * y + i) % 4 == 1:
                    image.putpixel((x, y), (200, 10 * x, 20 * i, 128))
        result.append(image)
    return result


def pillow(name, **options):
    first, *rest = frames()
    first.save(name, save_all=True, append_images=rest, duration=[100, 50, 200], loop=0, **options)


def main():
    for dispose in range(3):
        for blend in range(2):
            pillow("pillow_dispose%d_blend%d.png" % (dispose, blend), disposal=dispose, blend=blend)
    first, *rest = frames()
    first.save("pillow_default_image.png", save_all=True, append_images=rest + [first],
               duration=[100, 50, 200, 100], default_image=True)
    palette = [f.convert("RGB").convert("P", palette=Image.ADAPTIVE, colors=16) for f in frames()]
    palette[0].save("pillow_palette.png", save_all=True, append_images=palette[1:], duration=100)
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for i, image in enumerate(frames()):
            names.append(os.path.join(folder, "frame%d.png" % i))
            image.save(names[-1])
        subprocess.run(["apngasm", "apngasm.png"] + names + ["1", "10"], check=True, stdout=subprocess.DEVNULL)


main()
