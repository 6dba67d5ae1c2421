// Reading the merged image of a layered PSD file.
#pragma once

#include "_manga/image/image.h"
#include "_manga/core/wstring.h"

namespace vask {

// Reads the file's merged (composite) image into the 32-bit image; false when
// the file cannot be read.
bool ReadPsdFlat(const WString& path, CImage32& image);

} // namespace vask
