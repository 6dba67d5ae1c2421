// The members every flat format shares (CImageFlat), defined once over the
// format and instantiated for the five formats. A blit clips with
// ClipBltRect, looks the painter of its format up once and calls it per row;
// the painters of each format are those the tiled images use
// (image_tile_format.h).
#include "_manga/image/image.h"

#include "_manga/image/blit_clip.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/pixel/paint_context.h"

#include <cstdlib>
#include <cstring>

namespace vask {

namespace {

// ---- whole rows ----

// The row element a whole-row fill with v stores: the pixel, or for 1 bit a
// byte of eight such pixels.
uint8_t FillElement(TPixel1 v)
{
    return (v.m_v & 1) != 0 ? 0xFF : 0x00;
}

template <class TPixel>
TPixel FillElement(TPixel v)
{
    return v;
}

void FillRowWith(uint8_t* row, int32_t count, uint8_t e)
{
    std::memset(row, e, static_cast<size_t>(count));
}

void FillRowWith(TPixel8* row, int32_t count, TPixel8 v)
{
    std::memset(static_cast<void*>(row), v.m_v, static_cast<size_t>(count));
}

void FillRowWith(TPixel16* row, int32_t count, TPixel16 v)
{
    for (int32_t x = 0; x < count; ++x)
        row[x] = v;
}

void FillRowWith(TPixel32* row, int32_t count, TPixel32 v)
{
    FillRow32(row, count * static_cast<int32_t>(sizeof(TPixel32)), v.m_v);
}

void FillRowWith(TPixel64* row, int32_t count, TPixel64 v)
{
    const uint32_t low = v.m_b | (static_cast<uint32_t>(v.m_g) << 16);
    const uint32_t high = v.m_r | (static_cast<uint32_t>(v.m_a) << 16);
    FillRow64(row, count * static_cast<int32_t>(sizeof(TPixel64)), low, high);
}

// A row element as one integer, for comparing whole rows.
uint32_t Bits(uint8_t e)
{
    return e;
}

uint32_t Bits(TPixel8 p)
{
    return p.m_v;
}

uint32_t Bits(TPixel16 p)
{
    return p.m_v;
}

uint32_t Bits(TPixel32 p)
{
    return p.m_v;
}

uint64_t Bits(TPixel64 p)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &p, sizeof(bits));
    return bits;
}

// Whether every element of the row has the bits; whole rows are compared
// without early exits so that the loop vectorises.
template <class TRow, class TBits>
bool RowFilledWith(const TRow* row, int32_t count, TBits bits)
{
    TBits differ = 0;
    for (int32_t i = 0; i < count; ++i)
        differ |= Bits(row[i]) ^ bits;
    return differ == 0;
}

template <class TPixel>
bool SamePixel(const TPixel& a, const TPixel& b)
{
    return std::memcmp(&a, &b, sizeof(TPixel)) == 0;
}

// ---- painting and blits ----

// The fill painter of a context, looked up once per rectangle, and its call
// on one row (1-bit rows travel as row bases with bit positions).
TFillFunc1 FillPainter(const TPaintContext1& ctx)
{
    return GetFillFunc1(ctx);
}

TFillFunc8 FillPainter(const TPaintContext8& ctx)
{
    return GetFillFunc8(ctx);
}

TFillFunc16 FillPainter(const TPaintContext16& ctx)
{
    return GetFillFunc16(ctx);
}

TFillFunc32 FillPainter(const TPaintContext32& ctx)
{
    return GetFillFunc32(ctx);
}

TFillFunc64 FillPainter(const TPaintContext64& ctx)
{
    return GetFillFunc64(ctx);
}

void CallFill(const TPaintContext1& ctx, TFillFunc1 painter, uint8_t* row, int32_t x, int32_t count)
{
    painter(ctx, row, x, count);
}

template <class TContext, class TFill, class TRow>
void CallFill(const TContext& ctx, TFill painter, TRow* row, int32_t x, int32_t count)
{
    painter(ctx, row + x, count);
}

// A copy of the source pixels x .. x + count - 1 of one row, taken before
// the row is painted over. For 1 bit the copy keeps the bit position within
// the first byte, which stagedX gives.
template <class TImage>
class CStagedRow {
public:
    typedef typename TImage::TRow TRow;
    static constexpr int32_t kBits = TImage::kBits;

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
bool BltWithinImage(TImage& image, const typename TImage::TContext& ctx, typename TTileFormat<TImage>::TSpan painter,
                    const TBltRect& r)
{
    CStagedRow<TImage> staged(r.sx, r.w);
    if (!staged.IsValid())
        return false;
    const bool upwards = r.dy > r.sy;
    for (int32_t k = 0; k < r.h; ++k) {
        const int32_t i = upwards ? r.h - 1 - k : k;
        const auto* src = staged.Take(image.RowPtrConst(r.sx, r.sy + i, r.w));
        TTileFormat<TImage>::CallSpan(ctx, painter, src, staged.GetX(), image.RowPtr(ctx.m_thread, r.dy + i), r.dx, r.w);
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
    const typename TTileFormat<TImage>::TSpan painter = TTileFormat<TImage>::Span(ctx);
    if (&src == &dst)
        return BltWithinImage(dst, ctx, painter, r);
    for (int32_t i = 0; i < r.h; ++i) {
        TTileFormat<TImage>::CallSpan(ctx, painter, src.RowPtrConst(r.sx, r.sy + i, r.w), r.sx,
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
    const auto painter = FillPainter(ctx);
    if (painter == nullptr)
        return true;
    for (int32_t row = r.y; row < r.y + r.h; ++row) {
        if (auto* d = dst.RowPtr(ctx.m_thread, row))
            CallFill(ctx, painter, d, r.x, r.w);
    }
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

} // namespace

// ---- construction and the buffer ----

template <class TImage, class TPixel>
CImageFlat<TImage, TPixel>::CImageFlat()
{
    m_pixels = m_inlinePixel;
    Resize(1, 1);
}

template <class TImage, class TPixel>
CImageFlat<TImage, TPixel>::CImageFlat(int32_t w, int32_t h)
{
    m_pixels = m_inlinePixel;
    // A fresh image is 0 x 0 until sized, so clamp first: Resize(0, 0) would keep it empty.
    ClampToPositiveSize(w, h);
    Resize(w, h);
}

template <class TImage, class TPixel>
CImageFlat<TImage, TPixel>::CImageFlat(int32_t w, int32_t h, TZeroPixels)
{
    m_pixels = m_inlinePixel;
    ClampToPositiveSize(w, h);
    AllocatePixels(w, h, kBits, true);
    m_plainPixels = true;
}

// The source's rows may live elsewhere (a display image), so they are copied
// one by one; a failed allocation copies nothing.
template <class TImage, class TPixel>
CImageFlat<TImage, TPixel>::CImageFlat(const CImageFlat& src) : CImageBase()
{
    m_pixels = m_inlinePixel;
    Resize(src.m_width, src.m_height);
    if (m_width != src.m_width || m_height != src.m_height)
        return;
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(RowPtr(-1, y), src.RowPtrConst(0, y, m_width), static_cast<size_t>(m_stride));
}

template <class TImage, class TPixel>
CImageFlat<TImage, TPixel>::~CImageFlat()
{
    Free();
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::HasDirectPixels() const
{
    return true;
}

template <class TImage, class TPixel>
void CImageFlat<TImage, TPixel>::Free()
{
    FreePixels();
    m_plainPixels = false;
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::Resize(int32_t w, int32_t h)
{
    // A freed image keeps its size but has no pixels to keep.
    if (w == m_width && h == m_height && m_pixels != nullptr)
        return true;
    ClampToPositiveSize(w, h);
    Free();
    const bool allocated = AllocatePixels(w, h, kBits);
    m_plainPixels = true;
    return allocated;
}

template <class TImage, class TPixel>
typename CImageFlat<TImage, TPixel>::TRow* CImageFlat<TImage, TPixel>::PixelPtr(int32_t x, int32_t y)
{
    return reinterpret_cast<TRow*>(CheckedAddress(x, y, kBits));
}

template <class TImage, class TPixel>
const typename CImageFlat<TImage, TPixel>::TRow* CImageFlat<TImage, TPixel>::PixelPtrConst(int32_t x,
                                                                                            int32_t y) const
{
    return reinterpret_cast<const TRow*>(CheckedAddress(x, y, kBits));
}

// ---- whole image, row by row ----

template <class TImage, class TPixel>
void CImageFlat<TImage, TPixel>::Fill(TPixel v)
{
    const int32_t count = kBits == 1 ? m_stride : m_width;
    for (int32_t y = 0; y < m_height; ++y)
        FillRowWith(RowPtr(-1, y), count, FillElement(v));
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::IsFilledWith(TPixel v) const
{
    const int32_t count = kBits == 1 ? m_stride : m_width;
    const auto bits = Bits(FillElement(v));
    for (int32_t y = 0; y < m_height; ++y) {
        if (!RowFilledWith(RowPtrConst(0, y, m_width), count, bits))
            return false;
    }
    return true;
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::IsUniform(TPixel& out) const
{
    out = GetPixel(0, 0);
    return IsFilledWith(out);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::CornersDiffer() const
{
    const int32_t r = m_width - 1;
    const int32_t b = m_height - 1;
    if (r < 1 || b < 1)
        return false;
    if (!SamePixel(GetPixel(0, 0), GetPixel(r, b)))
        return true;
    return !SamePixel(GetPixel(r, 0), GetPixel(0, b));
}

// ---- painting, blits and copies ----

template <class TImage, class TPixel>
typename CImageFlat<TImage, TPixel>::TContext CImageFlat<TImage, TPixel>::ContextOf(int32_t op, uint32_t opacity,
                                                                                   TPixel v)
{
    return MakeTileContext<TContext>(op, opacity, v);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::PaintRect(const TContext& ctx, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return PaintRectImage(Self(), ctx, x, y, w, h);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::PaintAll(const TContext& ctx)
{
    return PaintRectImage(Self(), ctx, 0, 0, m_width, m_height);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::Blt(const TContext& ctx, int32_t x, int32_t y, const TImage& src, int32_t sx,
                                     int32_t sy, int32_t w, int32_t h)
{
    return BltImage(Self(), ctx, x, y, src, sx, sy, w, h);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::BltAll(const TContext& ctx, int32_t x, int32_t y, const TImage& src)
{
    return BltImage(Self(), ctx, x, y, src, 0, 0, src.m_width, src.m_height);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::BltSameRect(const TContext& ctx, const TImage& src, const TRect& rect)
{
    return BltImage(Self(), ctx, rect.x, rect.y, src, rect.x, rect.y, rect.w, rect.h);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::Copy(const TImage& src)
{
    return CopyImage(Self(), src);
}

template <class TImage, class TPixel>
void CImageFlat<TImage, TPixel>::CopyFrom(const TImage& src)
{
    CopyImage(Self(), src);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::CopyAt(int32_t x, int32_t y, const TImage& src)
{
    return BltImage(Self(), TContext(), x, y, src, 0, 0, src.m_width, src.m_height);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::CopyRectTo(int32_t x, int32_t y, const TImage& src, int32_t sx, int32_t sy,
                                            int32_t w, int32_t h)
{
    return BltImage(Self(), TContext(), x, y, src, sx, sy, w, h);
}

template <class TImage, class TPixel>
bool CImageFlat<TImage, TPixel>::CopyRect(const TImage& src, const TRect& rect)
{
    return BltImage(Self(), TContext(), rect.x, rect.y, src, rect.x, rect.y, rect.w, rect.h);
}

template class CImageFlat<CImage1, TPixel1>;
template class CImageFlat<CImage8, TPixel8>;
template class CImageFlat<CImage16, TPixel16>;
template class CImageFlat<CImage32, TPixel32>;
template class CImageFlat<CImage64, TPixel64>;

} // namespace vask
