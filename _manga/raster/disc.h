// Discs: filled anti-aliased discs in flat images (FillCircle), the
// horizontal spans of a disc of integer radius, and the colour sampling of a
// tiled image inside such a disc (GetDiscAverage, HasDiscContent).
//
// FillCircle applies the coverage rules of the dab records (dab.h) without
// falloff, mask or texture: pixels wholly inside the disc are painted at the
// style's opacity, rim pixels (every pixel of a disc of radius 3 or less) at
// their supersampled coverage times the opacity.
//
// The sampling forms never create tiles: absent tiles read as their fill
// value, and positions outside the image are not read.
#pragma once

#include "_manga/raster/dab.h"
#include "_manga/image/image.h"
#include "_manga/image/image_fwd.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vask {

// ---- disc fills ----

// The style record of a target: TPixel32 for 32-bit and display images,
// TPixel8 for 8-bit and 1-bit images.
template <class TTarget>
struct TDiscStyle {
    typedef TDabParam<TPixel32> TType;
};
template <>
struct TDiscStyle<CImage8> {
    typedef TDabParam<TPixel8> TType;
};
template <>
struct TDiscStyle<CImage1> {
    typedef TDabParam<TPixel8> TType;
};

// Paints the disc with the style's value. Reads m_value, m_opacity,
// m_antiAlias, m_samples, m_stepX, m_stepY and, for 32-bit targets,
// m_normalBlend (1: source-over, 0: only pixels that are not transparent
// change, keeping their alpha). The 1-bit form reads m_value (bit 0 is set
// or cleared), m_samples and the steps: it writes the pixels inside and the
// rim pixels whose coverage exceeds half.
// False when the radius is not above 0 or the disc's box misses the target;
// true otherwise, also when no pixel changed.
// Discs beyond any realistic size (radius or distance from the target above
// 2^20 pixels) and sample grids above 1024 units are held at those bounds.
template <class TTarget>
bool FillCircle(const typename TDiscStyle<TTarget>::TType& style, TTarget& target, const TDabCircle& disc);

extern template bool FillCircle<CImageView>(const TDabParam<TPixel32>&, CImageView&, const TDabCircle&);
extern template bool FillCircle<CImageViewWin32>(const TDabParam<TPixel32>&, CImageViewWin32&, const TDabCircle&);
extern template bool FillCircle<CImage32>(const TDabParam<TPixel32>&, CImage32&, const TDabCircle&);
extern template bool FillCircle<CImage8>(const TDabParam<TPixel8>&, CImage8&, const TDabCircle&);
template <>
bool FillCircle<CImage1>(const TDabParam<TPixel8>& style, CImage1& target, const TDabCircle& disc);

// FillCircle of a disc of one value at unit steps, blended source-over at
// the opacity, sampled `samples` times along each pixel side when
// anti-aliased.
template <class TTarget, class TValue>
bool FillSampledDisc(TTarget& target, TValue value, uint8_t opacity, double cx, double cy, double radius,
                     bool antiAlias, int32_t samples);

extern template bool FillSampledDisc<CImageView, TPixel32>(CImageView&, TPixel32, uint8_t, double, double, double,
                                                           bool, int32_t);
extern template bool FillSampledDisc<CImage32, TPixel32>(CImage32&, TPixel32, uint8_t, double, double, double, bool,
                                                         int32_t);
extern template bool FillSampledDisc<CImage8, TPixel8>(CImage8&, TPixel8, uint8_t, double, double, double, bool,
                                                       int32_t);

// An anti-aliased disc of 32 samples in the colour at the opacity.
template <class TTarget>
bool FillDiscAA(TTarget& target, double cx, double cy, double radius, TPixel32 colour, uint8_t opacity)
{
    return FillSampledDisc(target, colour, opacity, cx, cy, radius, true, 32);
}

// ---- disc spans ----

// (x offset, y offset) pairs: per row the first and the last x offset, both included.
typedef std::vector<std::pair<int32_t, int32_t>> TDiscSpans;
typedef std::vector<std::pair<double, double>> TDiscSpansF;

// Appends, for every row offset dy from -r to r, (-a, dy) and (a, dy) with
// a = int(sqrt(r^2 - dy^2)); 2 (2r + 1) entries, none for r < 0.
void GetDiscSpans(TDiscSpans& spans, int32_t r);
// The same with the exact half widths sqrt(r^2 - dy^2).
void GetDiscSpansF(TDiscSpansF& spans, int32_t r);
// Whether (x, y) lies in the disc of radius r around (cx, cy); unlike the
// spans, the rows |y - cy| = r count as outside.
bool IsInDisc(int32_t cx, int32_t cy, int32_t r, int32_t x, int32_t y);

// ---- sampling around a point ----

// What GetDiscAverage returns: the pixel record, the 16-bit value widened,
// and 0 for the 1-bit image.
template <class TTile>
struct TDiscAverage {
    typedef typename TTile::TPixel TType;
};
template <>
struct TDiscAverage<CImageTile16> {
    typedef uint32_t TType;
};

// The mean over the pixels of the disc of radius r around (cx, cy) (the rows
// of GetDiscSpans) that lie inside the image. Colour images (64 and 32 bits)
// are averaged with alpha as weight: the colour is the alpha-weighted mean of
// the pixels that are not transparent, the alpha the mean alpha of all pixels
// read; all 0 when no pixel is read or every one is transparent. 16 and 8
// bits give the plain mean, the 1-bit image always 0. 0 for r <= 0.
template <class TTile>
typename TDiscAverage<TTile>::TType GetDiscAverage(const TTile& image, int32_t cx, int32_t cy, int32_t r);

template <>
TPixel64 GetDiscAverage<CImageTile64>(const CImageTile64& image, int32_t cx, int32_t cy, int32_t r);
template <>
TPixel32 GetDiscAverage<CImageTile32>(const CImageTile32& image, int32_t cx, int32_t cy, int32_t r);
template <>
uint32_t GetDiscAverage<CImageTile16>(const CImageTile16& image, int32_t cx, int32_t cy, int32_t r);
template <>
TPixel8 GetDiscAverage<CImageTile8>(const CImageTile8& image, int32_t cx, int32_t cy, int32_t r);
template <>
TPixel1 GetDiscAverage<CImageTile1>(const CImageTile1& image, int32_t cx, int32_t cy, int32_t r);

// Whether a pixel of that disc inside the image is not 0 (all 64 bits for the
// 64-bit image); false for r <= 0.
template <class TTile>
bool HasDiscContent(const TTile& image, int32_t cx, int32_t cy, int32_t r);

extern template bool HasDiscContent<CImageTile64>(const CImageTile64&, int32_t, int32_t, int32_t);
extern template bool HasDiscContent<CImageTile16>(const CImageTile16&, int32_t, int32_t, int32_t);

} // namespace vask
