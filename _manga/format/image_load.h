// Loading picture files chosen by their extension into 32-bit images (brush
// bitmaps and brush textures), and scaling icon images by the UI scale.
#pragma once

#include "_manga/image/image.h"
#include "_manga/core/wstring.h"

#include <cstdint>

namespace vask {

// LoadImageByExt with the path's lower-case extension.
bool LoadImageFile(CImage32& image, const WString& path, int32_t& dpi, int32_t& depth);
// Sets dpi to 600, then reads by extension (lower case, with its dot):
// ".psd" through the flat PSD reader; ".tif" and ".tiff" through the TIFF
// reader, true only for RGB files (depth 24, the only reader that writes
// depth); any other extension, ".bmp" included, through Qt's image reader,
// which finds the format from the file. False when the file cannot be read
// or could not hold the pixels its header claims (nothing is decoded then);
// the image may have been resized already.
bool LoadImageByExt(CImage32& image, const WString& path, const WString& extension, int32_t& dpi,
                    int32_t& depth);

// Resamples the image in place to its size times the UI scale times factor
// (each rounded up) by area averaging; nothing when both are 1.
void ScaleIconImage(CImage32& image, double factor);
// Resamples the image in place to its size times the UI scale, each
// truncated, by area averaging; nothing at scale 1.
void ScaleIconToUI(CImage32& image);

} // namespace vask
