// Colour palettes in files: the version 1 section of colour swatch files
// (".aco", 16-bit big-endian words) and the program's own XML palette.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/pixel/pixel.h"

#include <vector>

namespace vask {

struct TPaletteColor {
    TPixel32 m_color;
    WString m_name;
};

typedef std::vector<TPaletteColor> TPalette;

// Writes version 1, the count and an RGB record per entry (channels x 257;
// alpha and names are not kept) into a new file beside the target, read
// back and renamed over it. False when any step failed or for more than
// 65535 entries (the count is 16 bits), the target then as it was.
bool SavePalette(const WString& path, const TPalette& palette);
// Appends the RGB and grey records of a swatch file's version 1 section as
// opaque colours named "NONAME"; records of other colour spaces are
// skipped. False for a missing file or a version other than 1, and for a
// file shorter than its count, whose whole records are kept.
bool LoadPalette(const WString& path, TPalette& palette);
// Replaces the palette with the "Color" elements of the "Palette" element
// ("r", "g", "b" modulo 256, "name"); true, palette unchanged, without one.
// False, palette unchanged, for a missing or unparsable file.
bool LoadPaletteXml(const WString& path, TPalette& palette);
// Writes the palette as an XML palette into a new file beside the target,
// read back and renamed over it; false when any step failed.
bool SavePaletteXml(const WString& path, const TPalette& palette);

} // namespace vask
