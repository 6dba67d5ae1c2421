// The unified brush's tip stamp and the scaled dab blits: a tip image (an
// 8-bit ink level or a 32-bit colour level) scaled, rotated and optionally
// mirrored, centred on the dab, drawn into a 16 or 64-bit tiled stroke image. Every pixel around the dab is mapped back into the tip in
// 16.16 fixed point, the tip and its half-size copy are sampled bilinearly
// and mixed by the mip weight, and the result, times opacity, selection
// mask, brush texture and radial falloff, goes with the brush colour to a
// pixel painter the caller chooses. Creates tiles as it goes: it must not run
// at the same time as other writers of the same image.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

// Combines colour into the pixel at alpha 0..65535.
template <class TPixel>
using TTipPixelPainter = void (*)(TPixel* pixel, TPixel colour, uint16_t alpha);

// The texture rule on an alpha of 0..65535: mode 0 moves it toward alpha x
// texture / 255 by the strength (0..255), mode 1 subtracts the inverted,
// strength-scaled texture (times 257), mode 2 multiplies by the texture and
// then by the strength; any other mode leaves it.
void ApplyTextureToAlpha(uint32_t& alpha, uint8_t texture, int32_t mode, uint32_t strength);

// Stamps the tip. ctx supplies opacity, colour, texture (mode, strength,
// offsets, texture-first switch) and the falloff reference (its exponent is
// the hardness); its span position is set to (first column, row) at every
// row. Mirror kind 1 flips the tip horizontally, 2 vertically. The mask
// (may be null) is read at (x + maskOffsetX, y + maskOffsetY) in unsigned
// arithmetic, so a negative position lies outside. A scale of 0, a negative
// scale, or a centre, scale or angle that is not finite draws nothing.
// Instances: CImageTile16, CImageTile64.
template <class TTile>
void StampRotatedTip(TPaintContext<typename TTile::TPixel>& ctx, TTile& target, double cx, double cy, double scale,
                     double angle, const CImage8& tip, const CImage8& halfTip, double mipWeight, int32_t mirror,
                     const CImageTile8* mask, uint32_t maskOffsetX, uint32_t maskOffsetY,
                     TTipPixelPainter<typename TTile::TPixel> painter);

// One tip level through the kernel: an 8-bit level is StampRotatedTip with
// no second level; a 32-bit level samples colours, skips samples that are 0
// in all four channels, paints at the context's opacity (then mask, texture
// and falloff as the stamp) and hands the kernel the sample widened to 16
// bits a channel. Pairs: 16 <- 8, 64 <- 8, 64 <- 32.
template <class TDst, class TSrc>
void BltScaledToTiles(TPaintContext<typename TDst::TPixel>& ctx, TDst& dst, double cx, double cy, double scale,
                      double angle, const TSrc& level, int32_t mirror, const CImageTile8* mask, int32_t maskOffsetX,
                      int32_t maskOffsetY, TTipPixelPainter<typename TDst::TPixel> kernel);

// The 32-bit blit over two levels: half (the next smaller level) is sampled
// at half the position and mixed in channel by channel by the weight (0..1).
// The 8-bit two-level blits are StampRotatedTip.
template <class TDst, class TSrc>
void BltScaledToTiles2(TPaintContext<typename TDst::TPixel>& ctx, TDst& dst, double cx, double cy, double scale,
                       double angle, const TSrc& level, const TSrc& half, double weight, int32_t mirror,
                       const CImageTile8* mask, int32_t maskOffsetX, int32_t maskOffsetY,
                       TTipPixelPainter<typename TDst::TPixel> kernel);

template <>
void BltScaledToTiles2<CImageTile64, CImage32>(TPaintContext64& ctx, CImageTile64& dst, double cx, double cy,
                                               double scale, double angle, const CImage32& level,
                                               const CImage32& half, double weight, int32_t mirror,
                                               const CImageTile8* mask, int32_t maskOffsetX, int32_t maskOffsetY,
                                               TTipPixelPainter<TPixel64> kernel);

extern template void BltScaledToTiles<CImageTile16, CImage8>(TPaintContext16&, CImageTile16&, double, double, double,
                                                             double, const CImage8&, int32_t, const CImageTile8*,
                                                             int32_t, int32_t, TTipPixelPainter<TPixel16>);
extern template void BltScaledToTiles<CImageTile64, CImage8>(TPaintContext64&, CImageTile64&, double, double, double,
                                                             double, const CImage8&, int32_t, const CImageTile8*,
                                                             int32_t, int32_t, TTipPixelPainter<TPixel64>);
extern template void BltScaledToTiles<CImageTile64, CImage32>(TPaintContext64&, CImageTile64&, double, double,
                                                              double, double, const CImage32&, int32_t,
                                                              const CImageTile8*, int32_t, int32_t,
                                                              TTipPixelPainter<TPixel64>);
extern template void StampRotatedTip<CImageTile16>(TPaintContext16&, CImageTile16&, double, double, double, double,
                                                   const CImage8&, const CImage8&, double, int32_t,
                                                   const CImageTile8*, uint32_t, uint32_t,
                                                   TTipPixelPainter<TPixel16>);
extern template void StampRotatedTip<CImageTile64>(TPaintContext64&, CImageTile64&, double, double, double, double,
                                                   const CImage8&, const CImage8&, double, int32_t,
                                                   const CImageTile8*, uint32_t, uint32_t,
                                                   TTipPixelPainter<TPixel64>);

} // namespace vask
