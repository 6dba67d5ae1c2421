#!/usr/bin/env python3
"""Reads a project file on its own, with nothing of the program's code: checks
the container header, walks the chunk entries of the binary part, decodes
every tile-stream entry and compares its pixels with NAME.expect in the
folder given. An .expect file holds the bits per pixel, the width and the
height (unsigned 32-bit little-endian), then the pixels row by row (1-bit
images one byte, 0 or 1, per pixel; the others as the program lays them out).
Exits 0 when every entry that has an .expect file matches and every such file
was met, 1 otherwise.

    walk_project.py PROJECT.kzp EXPECT_FOLDER
"""
import os
import struct
import sys
import zlib

import snappy

TILE = 128


def fail(message):
    print("walk_project: " + message)
    sys.exit(1)


def read_container(data):
    if len(data) < 20:
        fail("shorter than the header")
    magic, reserved, xml_length, bin_length = struct.unpack_from("<8sIII", data, 0)
    if magic != b"diduduz\0" or reserved != 0:
        fail("bad magic or reserved word")
    if 20 + xml_length + bin_length != len(data):
        fail("lengths do not sum to the file size")
    return 20 + xml_length, len(data)


def walk_entries(data, start, end):
    entries = {}
    pos = start
    while pos < end:
        if end - pos < 132:
            fail("entry header cut at %d" % pos)
        magic, entry_size, mode, stored, raw = struct.unpack_from("<4siiii", data, pos)
        name = data[pos + 68:pos + 132].split(b"\0", 1)[0].decode()
        if magic != b"PAC " or entry_size != 132 + stored or pos + 132 + stored > end:
            fail("bad entry header %r at %d" % (name, pos))
        payload = data[pos + 132:pos + 132 + stored]
        if mode == 1:
            payload = zlib.decompress(payload)
        if len(payload) != raw:
            fail("entry %r holds %d bytes, not %d" % (name, len(payload), raw))
        entries[name] = payload
        pos += 132 + stored
    return entries


def tile_row_bytes(bits):
    return TILE // 8 if bits == 1 else TILE * bits // 8


def decode_tile_stream(payload, bits, width, height):
    """The image as rows of tile_row_bytes per tile column, absent tiles zero."""
    columns = (width + TILE - 1) // TILE
    rows = (height + TILE - 1) // TILE
    row_bytes = tile_row_bytes(bits)
    image = bytearray(columns * row_bytes * rows * TILE)
    (count,) = struct.unpack_from("<I", payload, 0)
    if count == 0:
        if len(payload) != 4:
            fail("an empty stream is 4 bytes")
        return image, columns
    (size,) = struct.unpack_from("<I", payload, 4)
    if size != TILE:
        fail("tile size %d" % size)
    pos = 8
    for _ in range(count):
        if pos % 4:
            fail("record at %d is not 4-aligned" % pos)
        x, y, codec, length = struct.unpack_from("<IIII", payload, pos)
        packed = payload[pos + 16:pos + 16 + length]
        tile = zlib.decompress(packed) if codec == 0 else snappy.uncompress(packed) if codec == 1 else None
        if tile is None or len(tile) != row_bytes * TILE or x >= columns or y >= rows:
            fail("bad record (%d, %d) codec %d" % (x, y, codec))
        for r in range(TILE):
            at = ((y * TILE + r) * columns + x) * row_bytes
            image[at:at + row_bytes] = tile[r * row_bytes:(r + 1) * row_bytes]
        pos += 16 + ((length + 3) & ~3)
    if pos != len(payload):
        fail("%d bytes after the last record" % (len(payload) - pos))
    return image, columns


def pixel_bytes(image, columns, bits, x, y):
    row_bytes = tile_row_bytes(bits)
    start = (y * columns + x // TILE) * row_bytes
    if bits == 1:
        return bytes([(image[start + (x % TILE) // 8] >> (x % 8)) & 1])
    size = bits // 8
    at = start + (x % TILE) * size
    return bytes(image[at:at + size])


def check_entry(name, payload, expect):
    bits, width, height = struct.unpack_from("<III", expect, 0)
    image, columns = decode_tile_stream(payload, bits, width, height)
    size = 1 if bits == 1 else bits // 8
    at = 12
    for y in range(height):
        for x in range(width):
            if pixel_bytes(image, columns, bits, x, y) != expect[at:at + size]:
                fail("%s: pixel (%d, %d) differs" % (name, x, y))
            at += size


def main():
    if len(sys.argv) != 3:
        fail("usage: walk_project.py PROJECT EXPECT_FOLDER")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    start, end = read_container(data)
    entries = walk_entries(data, start, end)
    folder = sys.argv[2]
    expected = [f[:-len(".expect")] for f in os.listdir(folder) if f.endswith(".expect")]
    if not expected:
        fail("nothing to compare")
    for name in expected:
        if name not in entries:
            fail("entry %r missing" % name)
        with open(os.path.join(folder, name + ".expect"), "rb") as f:
            check_entry(name, entries[name], f.read())
    print("walk_project: %d entries checked" % len(expected))


main()
