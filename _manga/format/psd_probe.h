// Small PSD readers for previews: header probes and the thumbnail resource.
// Each opens the file itself and closes it before returning.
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

} // namespace vask
