// The tip images of the circle and path tips of unified brushes: a filled
// disc or the tip's outline, drawn into a flat 8-bit or 32-bit image that the
// renderer then rotates and stamps like a bitmap tip. Images that would be
// larger than kMaxTipSide on a side are not built: the image becomes a 1 x 1
// empty one (the dab draws nothing) and the result is false.
#pragma once

#include <cstdint>

namespace vask {

class CImage32;
class CImage8;
class TBrushPath;

// An a x a image, a = trunc(2 x radius) + 2, cleared to 0, with a disc of
// the radius at its centre (5 samples a side on the rim).
bool MakeCircleTipImage8(CImage8& image, double radius, uint8_t value, bool antiAlias);
bool MakeCircleTipImage32(CImage32& image, double radius, uint32_t colour, uint8_t opacity, bool antiAlias);

// An image of height h = trunc(2 x size) + 2 and width trunc(h x path width
// / path height), cleared to 0, with the path's shape fitted into it and
// filled by its rule. An unparsed path or one without width or height draws
// nothing.
bool MakePathTipImage8(CImage8& image, const TBrushPath& path, double size, uint8_t value, bool antiAlias);
bool MakePathTipImage32(CImage32& image, const TBrushPath& path, double size, uint32_t colour, bool antiAlias);

} // namespace vask
