#!/usr/bin/python3
"""Prints as JSON what psd-tools and ImageMagick read from a PSD file that
the export wrote, for the export tests to compare with what they expect:

    /usr/bin/python3 read_export.py FILE

- "header": channels, width, height, depth and colour mode;
- "records": every layer record in file order (bottom first, dividers
  included): name, blend key, opacity, clipping, flags, rectangle, channel
  ids and lengths, section divider type (null for none) and mask rectangle;
- "layers": the layers as make_fixtures.describe reads them (stack order,
  pixels, masks, folders with their parents);
- "merged": the merged image data as psd-tools decodes it, the channels one
  after another as stored (translucent colours matted against white);
- "magick": the merged image as ImageMagick reads it, raw bytes of its
  colour space: grey, CMYK inks or RGBA.
"""
import json
import os
import subprocess
import sys

from psd_tools import PSDImage
from psd_tools.constants import Tag

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_fixtures  # noqa: E402


def records_of(psd):
    info = psd._record.layer_and_mask_information.layer_info
    out = []
    for record in (info.layer_records if info is not None else []):
        divider = record.tagged_blocks.get_data(Tag.SECTION_DIVIDER_SETTING)
        unicode_name = record.tagged_blocks.get_data(Tag.UNICODE_LAYER_NAME)
        mask = record.mask_data
        out.append({
            "name": unicode_name if unicode_name is not None else record.name,
            "key": record.blend_mode.value.decode("latin-1"),
            "opacity": record.opacity,
            "clipping": int(record.clipping.value),
            "flags": int(record.flags.transparency_protected) | int(not record.flags.visible) << 1
                     | int(record.flags.pixel_data_irrelevant) << 4 | int(record.flags.photoshop_v5_later) << 3,
            "rect": [record.top, record.left, record.bottom, record.right],
            "channels": [[int(c.id), c.length] for c in record.channel_info],
            "divider": divider.kind.value if divider is not None else None,
            "mask": [mask.top, mask.left, mask.bottom, mask.right, mask.background_color]
                    if mask is not None and mask.bottom > mask.top else None,
        })
    return out


def merged_of(psd):
    return b"".join(psd._record.image_data.get_data(psd._record.header)).hex()


def magick_of(path, mode):
    space = {0: "gray", 1: "gray", 4: "cmyk"}.get(mode, "rgba")
    result = subprocess.run([make_fixtures.CONVERT, path + "[0]", "-depth", "8", space + ":-"],
                            capture_output=True, check=True)
    return result.stdout.hex()


def main():
    path = sys.argv[1]
    psd = PSDImage.open(path)
    header = psd._record.header
    records = records_of(psd)
    entry = {
        "header": {"channels": header.channels, "width": header.width, "height": header.height,
                   "depth": header.depth, "mode": int(header.color_mode)},
        "records": records,
        "layers": make_fixtures.describe(path)["layers"],
        "merged": merged_of(psd),
        "magick": magick_of(path, int(header.color_mode)),
    }
    json.dump(entry, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
