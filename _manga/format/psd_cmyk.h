// CMYK to RGB for the PSD import. The import keeps CMYK samples as the file
// stores them (255 minus the ink amount) packed into 32-bit pixels: yellow in
// byte 0, magenta 1, black 2, cyan 3; a layer's transparency lies beside it in
// an 8-bit image. A merged image arrives as four planes, cyan to black.
//
// With a Little CMS transform (TYPE_CMYK_8 ink amounts to TYPE_RGB_8) the
// conversion is colour-managed, one row per call; a null transform selects
// the simple formula that multiplies the light left by the ink and the black.
#pragma once

#include "_manga/image/image_fwd.h"

#include <lcms2.h>

#include <cstdint>

namespace vask {

// The simple formula on one packed pixel; bytes 2, 1, 0 then hold red, green,
// blue and byte 3 is left for the caller.
void PsdCmykPixelToRgb(uint32_t& pixel);

// Every pixel of the packed layer becomes RGB with its alpha from alpha.
void ConvertPsdCmykTiles(CImageTile32& image, const CImageTile8& alpha, cmsHTRANSFORM transform);
void ConvertPsdCmykTilesSimple(CImageTile32& image, const CImageTile8& alpha);

// Fills the image, sized to the planes, with opaque RGB pixels.
void ConvertPsdCmykPlanes(const CImage8& cyan, const CImage8& magenta, const CImage8& yellow, const CImage8& black,
                          CImageTile32& image, cmsHTRANSFORM transform);
void ConvertPsdCmykPlanesSimple(const CImage8& cyan, const CImage8& magenta, const CImage8& yellow,
                                const CImage8& black, CImageTile32& image);

} // namespace vask
