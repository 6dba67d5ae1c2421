// Windows icon files holding one 32-bit image as embedded PNG data.
#pragma once

#include "_manga/core/wstring.h"

namespace vask {

class CImage32;

// Writes the image (at most 256 x 256) as an icon: its PNG form goes to a
// temporary file of its own in the temporary folder (removed on every path),
// and the icon into a new file beside the target, read back and renamed
// over it. True only when every step succeeded; nothing is written for a
// larger image.
bool SaveIco(const WString& path, const CImage32& image);

} // namespace vask
