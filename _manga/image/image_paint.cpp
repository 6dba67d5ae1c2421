// The painting members of the flat images that differ per format: blends and
// fills of rectangles and row runs, and the stretching blit of 32 bits. The
// blits and copies every format shares are in image_flat.cpp.
#include "_manga/image/image.h"

#include "_manga/image/blit_clip.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/pixel/paint_context.h"

#include <algorithm>

namespace vask {

namespace {

// The scaled painter indexes the source row without bounds checks: the
// pixel count whose 16.16 source positions stay inside the row.
int32_t LimitScaledCount(int32_t count, int64_t srcPos, int64_t step, int32_t srcWidth)
{
    const int64_t last = (static_cast<int64_t>(srcWidth) << 16) - 1;
    if (count <= 0 || srcPos < 0 || srcPos > last)
        return 0;
    if (step <= 0)
        return count;
    return static_cast<int32_t>(std::min<int64_t>(count, (last - srcPos) / step + 1));
}

// Blends columns x0 .. x1 (both included, in either order) of row y.
template <class TImage>
bool BlendRun(TImage& image, const typename TImage::TContext& ctx, int32_t x0, int32_t x1, int32_t y)
{
    typename TImage::TRow* row = image.RowPtr(-1, y);
    if (row == nullptr)
        return false;
    if (x1 < x0)
        std::swap(x0, x1);
    if (x1 < 0 || x0 >= image.m_width)
        return false;
    const int32_t first = std::max(x0, 0);
    const int32_t last = std::min(x1, image.m_width - 1);
    TTileFormat<TImage>::FillSpan(ctx, row, first, last - first + 1);
    return true;
}

// Paints the real interval x0 .. x1 of row y with fractional coverage at its ends.
template <class TImage>
bool BlendRunAA(TImage& image, const typename TImage::TContext& ctx, double x0, double x1, int32_t y)
{
    typename TImage::TRow* row = image.RowPtr(-1, y);
    if (row == nullptr)
        return false;
    TTileFormat<TImage>::FillSpanAA(ctx, row, image.m_width, x0, x1);
    return true;
}

} // namespace

// ---- 32 bits ----

bool CImage32::BlendHLine(int32_t x0, int32_t x1, int32_t y, TPixel32 c, uint32_t o)
{
    return BlendRun(*this, ContextOf(PAINT_NORMAL, o, c), x0, x1, y);
}

bool CImage32::BlendHLineAA(double x0, double x1, int32_t y, TPixel32 c, uint32_t o)
{
    return BlendRunAA(*this, ContextOf(PAINT_NORMAL, o, c), x0, x1, y);
}

bool CImage32::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c, uint32_t o)
{
    return PaintRect(ContextOf(PAINT_NORMAL, o, c), x, y, w, h);
}

bool CImage32::BlendTRect(const TRect& rect, TPixel32 c, uint32_t o)
{
    return BlendRect(rect.x, rect.y, rect.w, rect.h, c, o);
}

// The copying fill stores the colour: each clipped row is filled directly,
// plain rows m_stride bytes apart.
bool CImage32::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c)
{
    TRect r(x, y, w, h);
    if (!ClipRectToSize(m_width, m_height, r))
        return false;
    const int32_t bytes = r.w * static_cast<int32_t>(sizeof(TPixel32));
    if (m_plainPixels) {
        uint8_t* d = reinterpret_cast<uint8_t*>(PixelPtrUnchecked(r.x, r.y));
        for (int32_t row = 0; row < r.h; ++row, d += m_stride)
            FillRow32(d, bytes, c.m_v);
        return true;
    }
    for (int32_t row = r.y; row < r.y + r.h; ++row) {
        if (TPixel32* d = At(0, row))
            FillRow32(d + r.x, bytes, c.m_v);
    }
    return true;
}

bool CImage32::FillTRect(const TRect& rect, TPixel32 c)
{
    return FillRect(rect.x, rect.y, rect.w, rect.h, c);
}

bool CImage32::StretchBlt(const TPaintContext32& ctx, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                          const CImage32& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh)
{
    TStretchRect r;
    r.sx = sx;
    r.sy = sy;
    r.sw = sw;
    r.sh = sh;
    r.dx = dx;
    r.dy = dy;
    r.dw = dw;
    r.dh = dh;
    if (!ClipStretchRect(src.m_width, src.m_height, m_width, m_height, r))
        return false;
    const int64_t srcX = static_cast<int64_t>(r.sx * 65536);
    const int64_t stepX = static_cast<int64_t>(r.xstep * 65536);
    const int64_t stepY = static_cast<int64_t>(r.ystep * 65536);
    const int32_t x0 = static_cast<int32_t>(r.dx);
    const int32_t count =
        LimitScaledCount(std::min(static_cast<int32_t>(r.dw), m_width - x0), srcX, stepX, src.m_width);
    int64_t s = static_cast<int64_t>(r.sy * 65536);
    const int32_t end = static_cast<int32_t>(r.dy + r.dh);
    for (int32_t i = static_cast<int32_t>(r.dy); i < end; ++i, s += stepY) {
        TPixel32* dstRow = RowPtr(ctx.m_thread, i);
        const int64_t row = s >> 16;
        const TPixel32* srcRow = row < src.m_height ? src.RowPtrConst(0, static_cast<int32_t>(row), 0) : nullptr;
        if (dstRow != nullptr && srcRow != nullptr && count > 0)
            PaintSpanScaled32To32(ctx, srcRow, dstRow, x0, count, srcX, stepX);
    }
    return true;
}

bool CImage32::StretchBltAll(const TPaintContext32& ctx, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                             const CImage32& src)
{
    return StretchBlt(ctx, dx, dy, dw, dh, src, 0, 0, src.m_width, src.m_height);
}

bool CImage32::StretchCopy(const CImage32& src)
{
    return StretchBltAll(TContext(), 0, 0, m_width, m_height, src);
}

bool CImage32::StretchCopyRect(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& src)
{
    return StretchBltAll(TContext(), dx, dy, dw, dh, src);
}

// ---- 8 bits ----

bool CImage8::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel8 v)
{
    return PaintRect(ContextOf(PAINT_COPY, 255, v), x, y, w, h);
}

bool CImage8::BlendHLine(int32_t x0, int32_t x1, int32_t y, TPixel8 v, uint32_t o)
{
    return BlendRun(*this, ContextOf(PAINT_PROTECT_NORMAL, o, v), x0, x1, y);
}

bool CImage8::BlendHLineAA(double x0, double x1, int32_t y, TPixel8 v, uint32_t o)
{
    return BlendRunAA(*this, ContextOf(PAINT_COPY, o, v), x0, x1, y);
}

// ---- 16 bits ----

// A full-opacity normal blend stores the value exactly.
bool CImage16::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel16 v)
{
    return BlendRect(x, y, w, h, v, 0xFFFF);
}

// ---- 64 bits ----

bool CImage64::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel64 v, uint32_t o)
{
    return PaintRect(ContextOf(PAINT_PROTECT_NORMAL, o, v), x, y, w, h);
}

bool CImage64::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel64 v)
{
    return PaintRect(ContextOf(PAINT_COPY, 0xFFFF, v), x, y, w, h);
}

} // namespace vask
