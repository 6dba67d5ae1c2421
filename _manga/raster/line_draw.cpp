/*
 * Steps lines pixel by pixel along their major axis and blends them into flat, display or tiled
 * images. ClipLine first turns a line into a TClippedLine in (major, minor) coordinates, so the
 * loops count upwards and map back to x and y as they write. DrawLine and DrawLineRamp step the
 * minor coordinate in double and write one pixel per step, while DrawLineAA steps in fixed point
 * and shares its opacity between two pixels. The outline, thick and double forms are built from
 * DrawLine calls, each clipped by itself.
 */
#include "_manga/raster/line_draw.h"

#include "_manga/image/image_view.h"
#include "_manga/raster/polygon_rows.h"
#include "_manga/core/polyline.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// A line clipped to its target along the major axis, in (major, minor)
// coordinates, with the first end the smaller one on the major axis.
struct TClippedLine {
    double a0, b0, a1, b1;
    bool xMajor;
    // Set when clipping exchanged the two ends; values tied to an end, such as the opacities of
    // DrawLineAA, must then be exchanged too.
    bool swapped;
};

// Takes the ends by value, so clipping changes copies and the caller keeps its unclipped ends,
// which DrawLineRamp needs. The line may be used only after a true result.
bool ClipLine(int32_t width, int32_t height, double x0, double y0, double x1, double y1, TClippedLine& line)
{
    // Must come first: a NaN or an infinity would otherwise spread into the slopes, step counts
    // and integer conversions.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    if (!ClipLineToRect(x0, y0, x1, y1, TRect(0, 0, width, height), line.swapped, line.xMajor))
        return false;
    line.a0 = line.xMajor ? x0 : y0;
    line.b0 = line.xMajor ? y0 : x0;
    line.a1 = line.xMajor ? x1 : y1;
    line.b1 = line.xMajor ? y1 : x1;
    return true;
}

// The two overloads let the tiled BlendLinePixel compare either pixel type under one name.
bool SameValue(TPixel32 a, TPixel32 b)
{
    return a.m_v == b.m_v;
}

bool SameValue(TPixel8 a, TPixel8 b)
{
    return a.m_v == b.m_v;
}

// One write of an anti-aliased line into a flat or display image.
void BlendLinePixel(CImage32& target, int32_t x, int32_t y, TPixel32 colour, uint32_t opacity)
{
    target.BlendPixel(x, y, colour, opacity);
}

// One write of an anti-aliased line into a tiled image. A write into an
// absent tile is left out when it cannot change the tile: the value is the
// tile's fill value, or the opacity is 0.
template <class TImage>
void BlendLinePixel(CImageTile<TImage, 128>& target, int32_t x, int32_t y, typename TImage::TPixel value,
                    uint32_t opacity)
{
    typedef CImageTile<TImage, 128> TTile;
    // As unsigned, a negative coordinate becomes a huge one (-1 turns into 4294967295), so one
    // comparison per axis rejects both sides. DrawLineAA relies on this for its second pixel,
    // which can lie just past the last row or column.
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(target.m_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(target.m_height))
        return;
    const int32_t col = x >> TTile::kTileShift;
    const int32_t row = y >> TTile::kTileShift;
    const int32_t n = col + row * target.m_tilesX;
    // Tested before GetTileForWrite, since that call would create the absent tile.
    if (target.m_tiles[n] == nullptr && (opacity == 0 || SameValue(target.m_uniform[n], value)))
        return;
    TImage* tile = target.GetTileForWrite(col, row);
    if (tile == nullptr)
        return;
    tile->BlendPixel(x & TTile::kTileMask, y & TTile::kTileMask, value, opacity);
    target.TouchTile(n);
}

} // namespace

template <class TTarget>
bool DrawLine(TTarget& target, double x0, double y0, double x1, double y1, typename TLineValue<TTarget>::TType colour,
              uint8_t opacity)
{
    TClippedLine line;
    if (!ClipLine(target.m_width, target.m_height, x0, y0, x1, y1, line))
        return false;
    // Ends that meet on the major axis would divide by zero; the slope 0 is used instead.
    const double slope = line.a1 == line.a0 ? 0.0 : (line.b1 - line.b0) / (line.a1 - line.a0);
    // Both ends count. From (0, 0) to (4, 2) this gives 5 steps with slope 0.5: the minor values
    // 0, 0.5, 1, 1.5, 2 are written at 0, 1, 1, 2, 2.
    const int32_t count = TruncToInt(line.a1) - TruncToInt(line.a0) + 1;
    int32_t major = TruncToInt(line.a0 + 0.5);
    double minor = line.b0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t m = TruncToInt(minor + 0.5);
        if (line.xMajor)
            target.BlendPixel(major, m, colour, opacity);
        else
            target.BlendPixel(m, major, colour, opacity);
        ++major;
        minor += slope;
    }
    return true;
}

template <class TTarget>
void DrawRectOutline(TTarget& target, int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 colour, uint8_t opacity)
{
    const double left = x;
    const double top = y;
    // The last column is included: x = 10 and w = 5 give right = 14. Working in double keeps x + w
    // from overflowing an int32_t.
    const double right = left + (w >= 2 ? w - 1.0 : 1.0);
    const double bottom = top + (h >= 2 ? h - 1.0 : 1.0);
    DrawLine(target, left, top, right, top, colour, opacity);
    DrawLine(target, left, bottom, right, bottom, colour, opacity);
    // The sides leave out the top and bottom rows, so that from a height of 3 on no corner is
    // blended twice, which would show at partial opacity.
    DrawLine(target, left, top + 1, left, bottom - 1, colour, opacity);
    DrawLine(target, right, top + 1, right, bottom - 1, colour, opacity);
}

// The fixed-point values are kept in 64 bits: the clipped ends are held
// within +-2^30, so every value times 65536 fits.
template <class TTarget>
bool DrawLineAA(TTarget& target, double x0, double y0, uint8_t opacity0, double x1, double y1, uint8_t opacity1,
                typename TLineValue<TTarget>::TType value)
{
    TClippedLine line;
    if (!ClipLine(target.m_width, target.m_height, x0, y0, x1, y1, line))
        return false;
    const int64_t start = line.swapped ? opacity1 : opacity0;
    const int64_t end = line.swapped ? opacity0 : opacity1;
    const int64_t a0 = TruncToInt(line.a0);
    const int64_t b0 = TruncToInt(line.b0);
    const int64_t n = TruncToInt(line.a1) - a0;
    const int64_t b1 = TruncToInt(line.b1);

    int64_t opacity = start * 65536;
    // For 0 to 255 over n = 10 the step is 1671168, so the fifth step after the start has opacity
    // 127 (127.5 truncated). The division drops the remainder, so the final value can miss the end
    // by less than n / 65536. With n = 0 one position is drawn at the start opacity.
    const int64_t opacityStep = n == 0 ? 0 : (end - start) * 65536 / n;
    int64_t minor = b0 * 65536;
    const int64_t minorStep = n == 0 ? 0 : (b1 - b0) * 65536 / n;
    for (int64_t major = a0; major <= a0 + n; ++major) {
        // The upper 8 bits of the 16-bit fraction. A minor position of 2.25 gives m = 2 and
        // fraction 64; with o = 200 the pixel at 2 gets 149 and the one at 3 gets 50. Both shares
        // truncate, so their sum can be slightly below o.
        const uint32_t fraction = static_cast<uint32_t>((minor >> 8) & 0xff);
        const uint32_t o = static_cast<uint32_t>(opacity >> 16);
        const int32_t m = static_cast<int32_t>(minor >> 16);
        const int32_t a = static_cast<int32_t>(major);
        const uint32_t first = o * (255 - fraction) / 255;
        const uint32_t second = o * fraction / 255;
        if (line.xMajor) {
            BlendLinePixel(target, a, m, value, first);
            BlendLinePixel(target, a, m + 1, value, second);
        } else {
            BlendLinePixel(target, m, a, value, first);
            BlendLinePixel(target, m + 1, a, value, second);
        }
        minor += minorStep;
        opacity += opacityStep;
    }
    return true;
}

template <class TTarget>
void DrawThickLine(TTarget& target, double x0, double y0, double x1, double y1, TPixel32 colour, uint8_t opacity)
{
    DrawLine(target, x0, y0, x1, y1, colour, opacity);
    // An exact diagonal takes the shift to the right. The second line is clipped separately, so it
    // can still appear when the first lies just outside the target.
    if (std::fabs(x0 - x1) > std::fabs(y0 - y1))
        DrawLine(target, x0, y0 + 1, x1, y1 + 1, colour, opacity);
    else
        DrawLine(target, x0 + 1, y0, x1 + 1, y1, colour, opacity);
}

// The templates are defined in this source file, so a target needs an instantiation here and a
// matching extern declaration in the header. The macro spells the DrawLine value as TPixel32,
// which is why the 1-bit and 8-bit tiled images are listed separately.
#define VASK_LINE_TARGET(T)                                                                                    \
    template bool DrawLine<T>(T&, double, double, double, double, TPixel32, uint8_t);                          \
    template void DrawThickLine<T>(T&, double, double, double, double, TPixel32, uint8_t);                     \
    template void DrawRectOutline<T>(T&, int32_t, int32_t, int32_t, int32_t, TPixel32, uint8_t);               \
    template bool DrawLineAA<T>(T&, double, double, uint8_t, double, double, uint8_t, TLineValue<T>::TType);
VASK_LINE_TARGET(CImageTile32)
VASK_LINE_TARGET(CImageView)
VASK_LINE_TARGET(CImageViewWin32)
VASK_LINE_TARGET(CImage32)
#undef VASK_LINE_TARGET
template bool DrawLine<CImageTile1>(CImageTile1&, double, double, double, double, TPixel1, uint8_t);
template bool DrawLineAA<CImageTile8>(CImageTile8&, double, double, uint8_t, double, double, uint8_t, TPixel8);

template <class TTarget>
void DrawDoubleLine(TTarget& image, double x1, double y1, double x2, double y2, uint32_t colour1, uint32_t colour2,
                    int32_t opacity)
{
    // Clamped before narrowing: a plain cast to uint8_t would turn 300 into 44.
    const uint8_t o = static_cast<uint8_t>(opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity));
    DrawLine(image, x1, y1, x2, y2, TPixel32{colour1}, o);
    if (std::fabs(x1 - x2) > std::fabs(y1 - y2))
        DrawLine(image, x1, y1 + 1, x2, y2 + 1, TPixel32{colour2}, o);
    else
        DrawLine(image, x1 + 1, y1, x2 + 1, y2, TPixel32{colour2}, o);
}
template void DrawDoubleLine<CImage32>(CImage32&, double, double, double, double, uint32_t, uint32_t, int32_t);

void DrawLineRamp(CImage32& image, double x0, double y0, double x1, double y1, TPixel32 colour, int32_t opacity0,
                  int32_t opacity1)
{
    TClippedLine line;
    // Zero when both ends coincide; t then stays 0, which avoids 0 / 0 and gives the pixel
    // opacity0.
    const double length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    if (!ClipLine(image.GetWidth(), image.GetHeight(), x0, y0, x1, y1, line))
        return;
    // The opacity at a major position, measured from the unclipped first end.
    const bool xMajor = line.xMajor;
    // Taken from the unclipped ends in the caller's order, so clipping does not shift the ramp and
    // line.swapped is not needed. For x0 = 10, x1 = 0 and opacities 0 to 200, major 5 gives t = -5
    // / -10 = 0.5 and opacity 100.
    const double start = xMajor ? x0 : y0;
    const double end = xMajor ? x1 : y1;
    const double slope = line.a1 == line.a0 ? 0.0 : (line.b1 - line.b0) / (line.a1 - line.a0);
    const int32_t count = TruncToInt(line.a1) - TruncToInt(line.a0) + 1;
    int32_t major = TruncToInt(line.a0 + 0.5);
    double minor = line.b0;
    for (int32_t i = 0; i < count; ++i, ++major, minor += slope) {
        // Rounding the major start can put a pixel slightly beyond an end, so t is held to 0..1.
        const double t = length > 0.0 ? std::min(std::max((major - start) / (end - start), 0.0), 1.0) : 0.0;
        const double o = opacity0 + (opacity1 - opacity0) * t;
        // Rounds to nearest and holds the result to 0..255, so opacity arguments outside that
        // range saturate along the ramp.
        const uint32_t opacity = static_cast<uint32_t>(std::min(std::max(o + 0.5, 0.0), 255.0));
        const int32_t m = TruncToInt(minor + 0.5);
        if (xMajor)
            image.BlendPixel(major, m, colour, opacity);
        else
            image.BlendPixel(m, major, colour, opacity);
    }
}

void DrawLine2(CImageTile32& image, double x1, double y1, double x2, double y2, uint32_t colour, int32_t alpha)
{
    // Limited before the cast, as in DrawDoubleLine, because DrawThickLine takes an 8-bit opacity.
    const uint8_t opacity = static_cast<uint8_t>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
    DrawThickLine(image, x1, y1, x2, y2, TPixel32{colour}, opacity);
}

} // namespace vask
