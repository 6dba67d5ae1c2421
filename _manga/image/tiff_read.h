// A reader of uncompressed, little-endian TIFF files of 1 bit (bilevel),
// 8 bits (grey) or 3 x 8 bits (RGB) per pixel, as brush bitmaps and textures
// come, in one strip or several.
//
// The first directory must follow the 8-byte header directly. Its entries
// are read until one whose tag is 0 (the next-directory offset after the
// last entry); the bits-per-sample triple and the resolutions are then read
// at their offsets in the order of their entries, and the pixel data last.
// One strip holds every row; several must be as many as the rows per strip
// give, with their offsets (and byte counts, when given) as 16 or 32-bit
// lists. Depth: 1 or 8 for one sample of 1 or 8 bits, 24 for a triple of
// 8-bit samples, else 0.
// Pixels: 1-bit rows become engine ink bits and 8-bit values ink density,
// each inverted first when the photometric interpretation is 1 (black is
// zero); RGB pixels become opaque 32-bit colours. The resolution is the
// x or y rational numerator / denominator in dots per inch (the unit is not
// read); a denominator of 0 or below leaves dpi alone.
//
// The reader checks every offset, count and size against the data: a
// directory running past the end, a strip larger than what follows its
// offset or than its byte count, pixels taking more bytes than the whole
// data, or a short value is a failure, never a read beyond the data.
#pragma once

#include "_manga/image/image.h"
#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"

#include <cstddef>
#include <cstdint>

namespace vask {

// Reads the file into whichever of the images the depth needs (each may be
// null), reporting each row through SetProgressCount. Writes depth as soon
// as the directory is read, and dpi when a resolution is found. True when
// pixel data was read (for depth 0 that reads nothing); false for an
// unreadable, foreign or damaged file, a compressed one, or when the image
// the depth needs is null.
bool ReadTiff(CImage32* image32, CImage8* image8, CImage1* image1, int32_t& dpi, int32_t& depth,
              const WString& path, TProgressFunc progress);
// The same over the bytes of a file.
bool ReadTiffBytes(CImage32* image32, CImage8* image8, CImage1* image1, int32_t& dpi, int32_t& depth,
                   const uint8_t* data, size_t size, TProgressFunc progress);

} // namespace vask
