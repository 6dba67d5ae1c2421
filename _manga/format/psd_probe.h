// Small PSD readers for previews and quick line-art imports: header probes,
// the thumbnail resource and the merged image of one-channel Bitmap and
// Grayscale files. Each opens the file itself and closes it before returning.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

// False when the file does not start with "8BPS" or holds samples of a depth
// no reader decodes (depth untouched); else the depth a load needs: 1 for
// one-channel Bitmap, 8 for one-channel Grayscale, 32 for everything else.
bool ProbePsdDepth(const WString& path, int32_t& depth);
// True for a file starting with "8BPS" whose colour mode is Grayscale.
bool IsPsdGrey(const WString& path);

// Fills the image from the JPEG bytes; true when it did.
typedef bool (*TPsdJpegDecoder)(CImage32& image, const uint8_t* bytes, int32_t count);
// The document size from the header and the thumbnail resource in the
// image; without a usable thumbnail a 128 x 128 checkerboard and false.
bool ReadPsdThumbnail(const WString& path, CImage32& image, int32_t& width, int32_t& height,
                      TPsdJpegDecoder decoder);

// The merged image of a one-channel Bitmap file into the 1-bit image, of a
// one-channel Grayscale file of 8-bit samples into the 8-bit image as 255
// minus the sample; false for any other file. Data that does not decode leaves the image
// resized but unfilled, and the result true.
bool ReadPsdSingleChannel(const WString& path, CImage8* grey, CImage1* bitmap);

} // namespace vask
