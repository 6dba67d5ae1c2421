// The JPEG encoder of the thumbnail that PSD files carry.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

// The image as JPEG at Qt's default quality, in a block from malloc of size
// bytes (the PSD export frees it); null with size 0 when it cannot be encoded,
// and the PSD then has no thumbnail. Handed to vask::ExportPsd and
// vask::ExportPsdFlat as their thumbnail encoder.
uint8_t* encodeJpegCallback(const vask::CImage32& image, int32_t& size);
