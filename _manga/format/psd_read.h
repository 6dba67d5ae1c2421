// Reading the merged image of a PSD file, and checking that a file's merged
// image unpacks and ends the file.
#pragma once

#include "_manga/image/image_fwd.h"
#include "_manga/core/wstring.h"

#include <string>
#include <vector>

namespace vask {

// Reads the file's merged image into the 32-bit image, resized to the file's
// size and filled with opaque white first. False for a file that cannot be
// opened, a header that cannot be read, a size of 0 or above kMaxImageSize,
// or a colour mode above RGB (the image is then untouched); true otherwise,
// however far the pixel data could be read.
bool ReadPsdImage(const WString& path, CImage32& image);

// Appends "open file failed", "Unpack RLE failed" and "File size error" as
// met; false when the file cannot be opened or does not end where its merged
// image ends.
bool CheckPsdFile(const WString& path, std::vector<std::string>& messages);

} // namespace vask
