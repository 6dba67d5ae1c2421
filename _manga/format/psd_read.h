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
// a colour mode above RGB or samples of a depth other than 8 (1 in a
// one-channel Bitmap file), merged image data of a compression the readers
// do not decode (psd_merged.h), or a file too short to hold one channel of
// its size even at the densest its compression packs; the image is then
// untouched. True otherwise,
// however far the pixel data could be read. Translucent pixels lose the
// white the file's merged colours were flattened over. The first channel after
// the colours is the transparency under a negative layer count, with a
// merged-transparency block ("Mtrn", "Mt16", "Mt32") in the additional layer
// information, or when the image resources name no alpha channels (neither
// resource 1006 nor 1045); otherwise it is a saved selection and the image
// opaque.
bool ReadPsdImage(const WString& path, CImage32& image);

// Appends "open file failed", "Unpack RLE failed" (PackBits) or "Unpack zip
// failed" and "File size error" as met; false when the file cannot be opened
// or does not end where its merged image ends. Samples of a depth the
// readers do not decode give false and DescribePsdRefusal's text alone, data
// of a compression they do not decode DescribePsdCompression's, in UTF-8.
bool CheckPsdFile(const WString& path, std::vector<std::string>& messages);

} // namespace vask
