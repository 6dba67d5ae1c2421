// PDF files of one page holding one picture: the page is the picture's size
// at its resolution (72 points an inch, to six decimals), the picture its
// own pixels as 8-bit RGB in a Flate stream, so a reader shows them exactly.
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>
#include <string>

namespace vask {

class CImage32;

// The page side in points of a side of pixels at the resolution, as the
// page box writes it: at most six decimals, whole values without a point.
std::string PdfPageSide(int32_t pixels, int32_t dpi);

// Writes the picture (its alpha ignored) into a new file beside the path,
// renamed over it when every byte reached the disk. False, with any old file
// left as it was, for an empty picture, a resolution of 0 or less or a
// failed write.
bool SavePdfImage(const WString& path, const CImage32& image, int32_t dpi);

} // namespace vask
