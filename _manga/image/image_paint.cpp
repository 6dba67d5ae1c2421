// Painting rectangles with a paint context, blits, copies and the stretching
// blit of the flat images. Every operation is one template over the image
// class; the format traits below name the painters of each format. A blit
// clips with ClipBltRect, looks its painter up once and calls it per row.
#include "_manga/image/image.h"

#include "_manga/image/blit_clip.h"
#include "_manga/pixel/paint_context.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vask {

namespace {

template <class TImage>
struct TFormat;

// Formats with byte-addressed pixels: the painters get pixel indices.
#define VASK_PIXEL_FORMAT(BITS)                                                                                  \
    template <>                                                                                                  \
    struct TFormat<CImage##BITS> {                                                                               \
        typedef TPixel##BITS TRow;                                                                               \
        typedef TSpanFunc##BITS##To##BITS TSpan;                                                                 \
        typedef TFillFunc##BITS TFill;                                                                           \
        static constexpr int32_t kBits = BITS;                                                                   \
        static TSpan Span(const TPaintContext##BITS& ctx) { return GetSpanFunc##BITS##To##BITS(ctx); }           \
        static void CallSpan(const TPaintContext##BITS& ctx, TSpan painter, const TRow* src, int32_t srcX,       \
                             TRow* dst, int32_t dstX, int32_t count)                                             \
        {                                                                                                        \
            CallSpanFunc##BITS##To##BITS(ctx, painter, src, srcX, dst, dstX, count);                             \
        }                                                                                                        \
        static TFill Fill(const TPaintContext##BITS& ctx) { return GetFillFunc##BITS(ctx); }                     \
        static void CallFill(const TPaintContext##BITS& ctx, TFill painter, TRow* row, int32_t x, int32_t count) \
        {                                                                                                        \
            if (painter != nullptr && row != nullptr)                                                            \
                painter(ctx, row + x, count);                                                                    \
        }                                                                                                        \
    };

VASK_PIXEL_FORMAT(8)
VASK_PIXEL_FORMAT(16)
VASK_PIXEL_FORMAT(32)
VASK_PIXEL_FORMAT(64)

#undef VASK_PIXEL_FORMAT

// 1-bit rows travel as row bases with bit positions.
template <>
struct TFormat<CImage1> {
    typedef uint8_t TRow;
    typedef TSpanFunc1To1 TSpan;
    typedef TFillFunc1 TFill;
    static constexpr int32_t kBits = 1;
    static TSpan Span(const TPaintContext1& ctx) { return GetSpanFunc1To1(ctx); }
    static void CallSpan(const TPaintContext1& ctx, TSpan painter, const TRow* src, int32_t srcX, TRow* dst,
                         int32_t dstX, int32_t count)
    {
        CallSpanFunc1To1(ctx, painter, src, srcX, dst, dstX, count);
    }
    static TFill Fill(const TPaintContext1& ctx) { return GetFillFunc1(ctx); }
    static void CallFill(const TPaintContext1& ctx, TFill painter, TRow* row, int32_t x, int32_t count)
    {
        if (painter != nullptr && row != nullptr)
            painter(ctx, row, x, count);
    }
};

// A copy of the source pixels x .. x + count - 1 of one row, taken before
// the row is painted over. For 1 bit the copy keeps the bit position within
// the first byte, which stagedX gives.
template <class TImage>
class CStagedRow {
public:
    typedef typename TFormat<TImage>::TRow TRow;
    static constexpr int32_t kBits = TFormat<TImage>::kBits;

    CStagedRow(int32_t x, int32_t count)
        : m_stagedX(kBits == 1 ? (x & 7) : 0),
          m_firstByte(static_cast<size_t>(x - m_stagedX) * kBits / 8),
          m_bytes((static_cast<size_t>(m_stagedX + count) * kBits + 7) / 8),
          m_row(static_cast<TRow*>(ImageMalloc(m_bytes)))
    {
    }
    ~CStagedRow() { std::free(m_row); }
    CStagedRow(const CStagedRow&) = delete;
    CStagedRow& operator=(const CStagedRow&) = delete;

    bool IsValid() const { return m_row != nullptr; }
    int32_t GetX() const { return m_stagedX; }
    // Copies the span out of the row; null for a missing row.
    const TRow* Take(const TRow* row)
    {
        if (row == nullptr)
            return nullptr;
        std::memcpy(m_row, reinterpret_cast<const uint8_t*>(row) + m_firstByte, m_bytes);
        return m_row;
    }

private:
    const int32_t m_stagedX;
    const size_t m_firstByte;
    const size_t m_bytes;
    TRow* const m_row;
};

// A blit within one image: every source row is copied out before it is
// painted, and the rows are walked so that none is overwritten before it is
// read, which gives the result of painting from an unchanged source.
template <class TImage>
bool BltWithinImage(TImage& image, const typename TImage::TContext& ctx, typename TFormat<TImage>::TSpan painter,
                    const TBltRect& r)
{
    CStagedRow<TImage> staged(r.sx, r.w);
    if (!staged.IsValid())
        return false;
    const bool upwards = r.dy > r.sy;
    for (int32_t k = 0; k < r.h; ++k) {
        const int32_t i = upwards ? r.h - 1 - k : k;
        const auto* src = staged.Take(image.RowPtrConst(r.sx, r.sy + i, r.w));
        TFormat<TImage>::CallSpan(ctx, painter, src, staged.GetX(), image.RowPtr(ctx.m_thread, r.dy + i), r.dx, r.w);
    }
    return true;
}

template <class TImage>
bool BltImage(TImage& dst, const typename TImage::TContext& ctx, int32_t x, int32_t y, const TImage& src, int32_t sx,
              int32_t sy, int32_t w, int32_t h)
{
    TBltRect r;
    r.Set(sx, sy, w, h, x, y);
    if (!ClipBltRect(src.m_width, src.m_height, dst.m_width, dst.m_height, r))
        return false;
    const typename TFormat<TImage>::TSpan painter = TFormat<TImage>::Span(ctx);
    if (&src == &dst)
        return BltWithinImage(dst, ctx, painter, r);
    for (int32_t i = 0; i < r.h; ++i) {
        TFormat<TImage>::CallSpan(ctx, painter, src.RowPtrConst(r.sx, r.sy + i, r.w), r.sx,
                                  dst.RowPtr(ctx.m_thread, r.dy + i), r.dx, r.w);
    }
    return true;
}

template <class TImage>
bool PaintRectImage(TImage& dst, const typename TImage::TContext& ctx, int32_t x, int32_t y, int32_t w, int32_t h)
{
    TRect r(x, y, w, h);
    if (!ClipRectToSize(dst.m_width, dst.m_height, r))
        return false;
    const typename TFormat<TImage>::TFill painter = TFormat<TImage>::Fill(ctx);
    for (int32_t row = r.y; row < r.y + r.h; ++row)
        TFormat<TImage>::CallFill(ctx, painter, dst.RowPtr(ctx.m_thread, row), r.x, r.w);
    return true;
}

// Resizes to the source and copies it; a failed allocation is a failure
// even though the copy into the 1 x 1 fallback succeeds.
template <class TImage>
bool CopyImage(TImage& dst, const TImage& src)
{
    const bool resized = dst.Resize(src.m_width, src.m_height);
    const bool copied = dst.CopyAt(0, 0, src);
    return resized && copied;
}

template <class TContext>
TContext MakeContext(int32_t op, const typename TContext::TChannel opacity,
                     decltype(TContext::m_color) color)
{
    TContext ctx;
    ctx.m_op = op;
    ctx.m_opacity = opacity;
    ctx.m_color = color;
    return ctx;
}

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

} // namespace

// The members every format has, each the template of its operation.
#define VASK_IMAGE_PAINT_MEMBERS(IMAGE)                                                                            \
    bool IMAGE::PaintRect(const TContext& ctx, int32_t x, int32_t y, int32_t w, int32_t h)                         \
    {                                                                                                              \
        return PaintRectImage(*this, ctx, x, y, w, h);                                                             \
    }                                                                                                              \
    bool IMAGE::PaintAll(const TContext& ctx) { return PaintRectImage(*this, ctx, 0, 0, m_width, m_height); }      \
    bool IMAGE::Blt(const TContext& ctx, int32_t x, int32_t y, const IMAGE& src, int32_t sx, int32_t sy, int32_t w, \
                    int32_t h)                                                                                     \
    {                                                                                                              \
        return BltImage(*this, ctx, x, y, src, sx, sy, w, h);                                                      \
    }                                                                                                              \
    bool IMAGE::BltAll(const TContext& ctx, int32_t x, int32_t y, const IMAGE& src)                                \
    {                                                                                                              \
        return BltImage(*this, ctx, x, y, src, 0, 0, src.m_width, src.m_height);                                   \
    }                                                                                                              \
    bool IMAGE::BltSameRect(const TContext& ctx, const IMAGE& src, const TRect& rect)                              \
    {                                                                                                              \
        return BltImage(*this, ctx, rect.x, rect.y, src, rect.x, rect.y, rect.w, rect.h);                          \
    }                                                                                                              \
    bool IMAGE::Copy(const IMAGE& src) { return CopyImage(*this, src); }                                           \
    void IMAGE::CopyFrom(const IMAGE& src) { CopyImage(*this, src); }                                              \
    bool IMAGE::CopyAt(int32_t x, int32_t y, const IMAGE& src)                                                     \
    {                                                                                                              \
        return BltImage(*this, TContext(), x, y, src, 0, 0, src.m_width, src.m_height);                            \
    }                                                                                                              \
    bool IMAGE::CopyRectTo(int32_t x, int32_t y, const IMAGE& src, int32_t sx, int32_t sy, int32_t w, int32_t h)   \
    {                                                                                                              \
        return BltImage(*this, TContext(), x, y, src, sx, sy, w, h);                                               \
    }                                                                                                              \
    bool IMAGE::CopyRect(const IMAGE& src, const TRect& rect)                                                      \
    {                                                                                                              \
        return BltImage(*this, TContext(), rect.x, rect.y, src, rect.x, rect.y, rect.w, rect.h);                   \
    }

VASK_IMAGE_PAINT_MEMBERS(CImage1)
VASK_IMAGE_PAINT_MEMBERS(CImage8)
VASK_IMAGE_PAINT_MEMBERS(CImage16)
VASK_IMAGE_PAINT_MEMBERS(CImage32)
VASK_IMAGE_PAINT_MEMBERS(CImage64)

#undef VASK_IMAGE_PAINT_MEMBERS

// ---- 32 bits ----

bool CImage32::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c, uint32_t o)
{
    return PaintRect(MakeContext<TContext>(PAINT_NORMAL, static_cast<uint8_t>(o), c), x, y, w, h);
}

bool CImage32::BlendTRect(const TRect& rect, TPixel32 c, uint32_t o)
{
    return BlendRect(rect.x, rect.y, rect.w, rect.h, c, o);
}

bool CImage32::BlendAll(TPixel32 c, uint32_t o)
{
    return BlendRect(0, 0, m_width, m_height, c, o);
}

bool CImage32::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c)
{
    return PaintRect(MakeContext<TContext>(PAINT_COPY, 255, c), x, y, w, h);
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

bool CImage8::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel8 v, uint32_t o)
{
    return PaintRect(MakeContext<TContext>(PAINT_PROTECT_NORMAL, static_cast<uint8_t>(o), v), x, y, w, h);
}

bool CImage8::BlendAll(TPixel8 v, uint32_t o)
{
    return BlendRect(0, 0, m_width, m_height, v, o);
}

bool CImage8::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel8 v)
{
    return PaintRect(MakeContext<TContext>(PAINT_COPY, 255, v), x, y, w, h);
}

bool CImage8::BlendHLine(int32_t x0, int32_t x1, int32_t y, TPixel8 v, uint32_t o)
{
    TPixel8* row = RowPtr(-1, y);
    if (row == nullptr)
        return false;
    if (x1 < x0)
        std::swap(x0, x1);
    if (x1 < 0 || x0 >= m_width)
        return false;
    const int32_t first = std::max(x0, 0);
    const int32_t last = std::min(x1, m_width - 1);
    FillSpan8(MakeContext<TContext>(PAINT_PROTECT_NORMAL, static_cast<uint8_t>(o), v), row, first, last - first + 1);
    return true;
}

bool CImage8::BlendHLineAA(double x0, double x1, int32_t y, TPixel8 v, uint32_t o)
{
    TPixel8* row = RowPtr(-1, y);
    if (row == nullptr)
        return false;
    FillSpanAA8(MakeContext<TContext>(PAINT_COPY, static_cast<uint8_t>(o), v), row, m_width, x0, x1);
    return true;
}

// ---- 16 bits ----

bool CImage16::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel16 v, uint32_t o)
{
    return PaintRect(MakeContext<TContext>(PAINT_PROTECT_NORMAL, static_cast<uint16_t>(o), v), x, y, w, h);
}

bool CImage16::BlendAll(TPixel16 v, uint32_t o)
{
    return BlendRect(0, 0, m_width, m_height, v, o);
}

// A full-opacity normal blend stores the value exactly.
bool CImage16::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel16 v)
{
    return BlendRect(x, y, w, h, v, 0xFFFF);
}

// ---- 64 bits ----

bool CImage64::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel64 v, uint32_t o)
{
    return PaintRect(MakeContext<TContext>(PAINT_PROTECT_NORMAL, static_cast<uint16_t>(o), v), x, y, w, h);
}

bool CImage64::BlendAll(TPixel64 v, uint32_t o)
{
    return BlendRect(0, 0, m_width, m_height, v, o);
}

bool CImage64::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel64 v)
{
    return PaintRect(MakeContext<TContext>(PAINT_COPY, 0xFFFF, v), x, y, w, h);
}

} // namespace vask
