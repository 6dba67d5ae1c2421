// The row loop of the blits between image kinds and formats, its forms, and
// the instances of every (destination, source) pair the engine uses.
#include "_manga/image/blt.h"

#include "_manga/core/bitmask.h"
#include "_manga/image/blit_clip.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <type_traits>

namespace vask {

namespace {

// Tells tiled images from flat ones at compile time. BltRows uses it to refuse a tiled image
// painted onto itself and to compile the mask step. The specialisation matches CImageTile itself,
// so a class derived from it would count as flat.
template <class TImage>
struct TIsTiled : std::false_type {};

template <class TImage, int TSize>
struct TIsTiled<CImageTile<TImage, TSize>> : std::true_type {};

// The general template has no definition, so an image with a pixel type not listed below fails to
// compile.
template <class TPixel>
struct TPixelBits;
template <>
struct TPixelBits<TPixel1> : std::integral_constant<int, 1> {};
template <>
struct TPixelBits<TPixel8> : std::integral_constant<int, 8> {};
template <>
struct TPixelBits<TPixel16> : std::integral_constant<int, 16> {};
template <>
struct TPixelBits<TPixel32> : std::integral_constant<int, 32> {};
template <>
struct TPixelBits<TPixel64> : std::integral_constant<int, 64> {};

// The span painter lookup and call of a (source bits, destination bits) pair.
template <int TSrcBits, int TDstBits>
struct TSpanPair;

// Token pasting builds the names from the two bit counts: VASK_SPAN_PAIR(8, 32) ties the pair to
// TSpanFunc8To32, GetSpanFunc8To32, CallSpanFunc8To32 and TPaintContext32. BltRows uses Get once
// per blit and Call once per painted row.
#define VASK_SPAN_PAIR(S, D)                                                                                   \
    template <>                                                                                                \
    struct TSpanPair<S, D> {                                                                                   \
        typedef TSpanFunc##S##To##D TFunc;                                                                     \
        static TFunc Get(const TPaintContext##D& ctx) { return GetSpanFunc##S##To##D(ctx); }                   \
        template <class TSrcRow, class TDstRow>                                                                \
        static void Call(const TPaintContext##D& ctx, TFunc painter, const TSrcRow* src, int32_t srcX,         \
                         TDstRow* dst, int32_t dstX, int32_t count)                                            \
        {                                                                                                      \
            CallSpanFunc##S##To##D(ctx, painter, src, srcX, dst, dstX, count);                                 \
        }                                                                                                      \
    };

// Source bits come first here, the reverse of the instance lists in the header. A combination
// without an entry, such as 32 to 16, leaves TSpanPair incomplete, and an instance needing it does
// not compile.
VASK_SPAN_PAIR(1, 1)
VASK_SPAN_PAIR(1, 32)
VASK_SPAN_PAIR(1, 64)
VASK_SPAN_PAIR(8, 1)
VASK_SPAN_PAIR(8, 8)
VASK_SPAN_PAIR(8, 16)
VASK_SPAN_PAIR(8, 32)
VASK_SPAN_PAIR(8, 64)
VASK_SPAN_PAIR(16, 1)
VASK_SPAN_PAIR(16, 8)
VASK_SPAN_PAIR(16, 16)
VASK_SPAN_PAIR(16, 32)
VASK_SPAN_PAIR(16, 64)
VASK_SPAN_PAIR(32, 1)
VASK_SPAN_PAIR(32, 8)
VASK_SPAN_PAIR(32, 32)
VASK_SPAN_PAIR(32, 64)
VASK_SPAN_PAIR(64, 8)
VASK_SPAN_PAIR(64, 16)
VASK_SPAN_PAIR(64, 32)
VASK_SPAN_PAIR(64, 64)

#undef VASK_SPAN_PAIR

// Whether the worker slot has a row buffer in the image; flat images need none.
template <class TImage>
bool HasRowBuffer(const TImage&, int32_t)
{
    return true;
}

template <class TImage, int TSize>
bool HasRowBuffer(const CImageTile<TImage, TSize>& image, int32_t thread)
{
    // Slots -1 and 0 both mean buffer 0 and need a count of at least 1. The first test refuses -2
    // before max could turn it into 0.
    return thread >= -1 && std::max(thread, 0) < image.m_rowBufferCount;
}

// The source row holding pixels x .. x + w - 1 of row y, addressed by
// absolute x: a tiled image's row buffer of the slot filled from its tiles,
// or a flat image's own row. Null when there is none.
template <class TImage, int TSize>
typename CImageTile<TImage, TSize>::TRow* GetSourceRow(const CImageTile<TImage, TSize>& src, int32_t thread,
                                                       int32_t x, int32_t y, int32_t w)
{
    // The row is writable although src is const: it is buffer memory, so ApplyMasks can thin it
    // without changing the tiles.
    return src.LoadRow(src.RowPtr(thread, y), x, y, w);
}

template <class TImage>
auto GetSourceRow(const TImage& src, int32_t, int32_t, int32_t y, int32_t) -> decltype(src.RowPtrConst(0, y, 0))
{
    return src.RowPtrConst(0, y, 0);
}

// Removes the fraction m / 65535 of source pixel k's coverage.
void ReduceSourcePixel(uint8_t* row, int32_t k, uint32_t m)
{
    // One bit cannot be partly reduced, so m acts as a threshold: 0x7FFF keeps the pixel, 0x8000
    // clears it. Pixel 13 is entry 5 of byte 1.
    if (m >= 0x8000)
        row[k >> 3] = static_cast<uint8_t>(row[k >> 3] & ~GetBitMaskTable()[kBitMaskSingle + (k & 7)]);
}

void ReduceSourcePixel(TPixel8* row, int32_t k, uint32_t m)
{
    // Only the high byte of m counts, so a mask value below 0x100 leaves the pixel as it was.
    const uint32_t v = row[k].m_v;
    row[k].m_v = static_cast<uint8_t>(v - Div255((m >> 8) * v));
}

void ReduceSourcePixel(TPixel16* row, int32_t k, uint32_t m)
{
    // The largest product, 65535 x 65535 = 4294836225, still fits in 32 unsigned bits; a signed
    // type would overflow.
    const uint32_t v = row[k].m_v;
    row[k].m_v = static_cast<uint16_t>(v - Div65535(m * v));
}

void ReduceSourcePixel(TPixel32* row, int32_t k, uint32_t m)
{
    const uint32_t p = row[k].m_v;
    // Alpha is the top byte and the lower 24 bits are put back untouched: 0x80102030 under a full
    // mask becomes 0x00102030.
    const uint32_t a = p >> 24;
    row[k].m_v = ((a - Div255((m >> 8) * a)) << 24) | (p & 0x00FFFFFFu);
}

void ReduceSourcePixel(TPixel64* row, int32_t k, uint32_t m)
{
    // Only the alpha member is written. A full alpha of 65535 under m 32768 drops to 32767.
    const uint32_t a = row[k].m_a;
    row[k].m_a = static_cast<uint16_t>(a - Div65535(m * a));
}

// Thins source pixels sx .. sx + w - 1 of source row sy by every mask of the list.
template <class TRow>
void ApplyMasks(TRow* row, int32_t sx, int32_t sy, int32_t w, const TBltMaskList& masks)
{
    // The type of row selects the ReduceSourcePixel overload; a uint8_t row means packed 1-bit
    // pixels. Each mask works on what the one before it left.
    for (const TBltMask& entry : masks) {
        const CImageTile16* mask = entry.m_mask;
        if (mask == nullptr)
            continue;
        const int64_t my = static_cast<int64_t>(sy) + entry.m_offsetY;
        if (my < 0 || my >= mask->m_height)
            continue;
        // The source columns whose mask column lies inside the mask.
        const int64_t first = std::max<int64_t>(sx, -static_cast<int64_t>(entry.m_offsetX));
        // Example: sx 10, w 20, offset -15 and a mask 8 wide give first 15 and end 23, so source
        // columns 15 to 22 read mask columns 0 to 7. Without overlap end is not above first and
        // the loop does not run.
        const int64_t end =
            std::min<int64_t>(static_cast<int64_t>(sx) + w, static_cast<int64_t>(mask->m_width) - entry.m_offsetX);
        for (int64_t k = first; k < end; ++k) {
            const uint32_t m = mask->GetPixel(static_cast<int32_t>(k + entry.m_offsetX), static_cast<int32_t>(my)).m_v;
            if (m != 0)
                ReduceSourcePixel(row, static_cast<int32_t>(k), m);
        }
    }
}

// Form 1 with an optional mask list; every form comes here.
template <class Dst, class Src>
bool BltRows(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, int32_t sx, int32_t sy,
             int32_t w, int32_t h, const TBltMaskList* masks)
{
    // The pair depends on pixel formats alone, so flat, display and tiled images of one format
    // share their painters.
    typedef TSpanPair<TPixelBits<typename Src::TPixel>::value, TPixelBits<typename Dst::TPixel>::value> TPair;
    TBltRect rect;
    // Set takes source, size, then destination, unlike this function's own parameter order.
    rect.Set(sx, sy, w, h, x, y);
    if (!ClipBltRect(src.m_width, src.m_height, dst.m_width, dst.m_height, rect))
        return false;
    const int32_t thread = ctx.m_thread;
    // Checked before the loop, so a refusal leaves the destination, the span position and the
    // dirty rectangle unchanged.
    if (!HasRowBuffer(src, thread) || !HasRowBuffer(dst, thread))
        return false;
    // One tiled image would hand out the same row buffer for both rows.
    if (TIsTiled<Src>::value && static_cast<const void*>(&src) == static_cast<const void*>(&dst))
        return false;
    // Looked up once from the context as the caller set it; the loop then changes only the span
    // position in the context.
    const typename TPair::TFunc painter = TPair::Get(ctx);
    const bool skipEmpty = CanSkipEmptySource(ctx.m_op);
    const bool useMasks = masks != nullptr && !masks->empty();
    // The first and last destination rows written, once one is.
    bool wrote = false;
    int32_t firstY = 0;
    int32_t lastY = 0;
    for (int32_t i = 0; i < rect.h; ++i) {
        const int32_t srcY = rect.sy + i;
        const int32_t dstY = rect.dy + i;
        // Tested before either row is fetched, so an empty source row costs no load or store of
        // destination tiles.
        if (skipEmpty && !src.RowHasContent(rect.sx, srcY, rect.w))
            continue;
        auto* srcRow = GetSourceRow(src, thread, rect.sx, srcY, rect.w);
        auto* dstRow = dst.RowPtr(thread, dstY);
        // A missing row is passed over without failing the blit; the remaining rows are still
        // painted.
        if (srcRow == nullptr || dstRow == nullptr)
            continue;
        // The existing pixels must be in the row before painting, because the painter may combine
        // with them and StoreRow writes the span back afterwards.
        dst.LoadRow(dstRow, rect.dx, dstY, rect.w);
        // Set before the painter runs, as it receives the context. The values are not restored, so
        // after the blit they name the last painted row.
        ctx.m_spanX = rect.dx;
        ctx.m_spanY = dstY;
        // A flat source's row is the image's own memory rather than a buffer, so the thinning code
        // is not even compiled for it.
        if constexpr (TIsTiled<Src>::value) {
            if (useMasks)
                ApplyMasks(srcRow, rect.sx, srcY, rect.w, *masks);
        }
        TPair::Call(ctx, painter, srcRow, rect.sx, dstRow, rect.dx, rect.w);
        dst.StoreRow(dstRow, rect.dx, dstY, rect.w);
        if (!wrote)
            firstY = dstY;
        wrote = true;
        // firstY stays at the first painted row while lastY follows the latest. Skipped rows in
        // between fall inside the single rectangle: painting rows 5 and 9 gives a height of 5.
        lastY = dstY;
    }
    // Every written row reaches from the span's first column to one past the
    // column after its last.
    if (wrote)
        ctx.m_dirty.Include(TRect(rect.dx, firstY, rect.w + 2, lastY - firstY + 1));
    // Also reached when no row was painted; the dirty rectangle then stays as it was.
    return true;
}

} // namespace

// ---- the forms ----

template <class Dst, class Src>
bool Blt(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, int32_t sx, int32_t sy, int32_t w,
         int32_t h)
{
    return BltRows(ctx, dst, x, y, src, sx, sy, w, h, nullptr);
}

template <class Dst, class Src>
bool Blt(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, int32_t sx, int32_t sy, int32_t w,
         int32_t h, const TBltMaskList* masks)
{
    return BltRows(ctx, dst, x, y, src, sx, sy, w, h, masks);
}

template <class Dst, class Src>
bool Blt(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, const TRect& srcRect)
{
    return BltRows(ctx, dst, x, y, src, srcRect.x, srcRect.y, srcRect.w, srcRect.h, nullptr);
}

template <class Dst, class Src>
bool Blt(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, const TRect& srcRect,
         const TBltMaskList* masks)
{
    return BltRows(ctx, dst, x, y, src, srcRect.x, srcRect.y, srcRect.w, srcRect.h, masks);
}

template <class Dst, class Src>
bool BltWhole(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src)
{
    // The full size is requested even if it overhangs dst at (x, y); the clip in BltRows cuts it.
    return BltRows(ctx, dst, x, y, src, 0, 0, src.m_width, src.m_height, nullptr);
}

template <class Dst, class Src>
bool BltWhole(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, const TBltMaskList* masks)
{
    return BltRows(ctx, dst, x, y, src, 0, 0, src.m_width, src.m_height, masks);
}

template <class Dst, class Src>
bool BltInPlace(TBltContext<Dst>& ctx, Dst& dst, const Src& src, const TRect& rect, const TBltMaskList* masks)
{
    // Using one origin for both sides makes the clip keep what lies inside both images: a
    // rectangle 100 wide at x 0, from a source 80 wide to a destination 60 wide, paints 60
    // columns.
    return BltRows(ctx, dst, rect.x, rect.y, src, rect.x, rect.y, rect.w, rect.h, masks);
}

template <class Dst, class Src>
bool CopyRectAt(Dst& dst, int32_t x, int32_t y, const Src& src, const TRect& srcRect, const TBltMaskList* masks)
{
    // The context lives only for this call, so the dirty area it gathers is lost; a caller that
    // must repaint has to work out the area itself or use Blt with its own context.
    TBltContext<Dst> ctx;
    return BltRows(ctx, dst, x, y, src, srcRect.x, srcRect.y, srcRect.w, srcRect.h, masks);
}

template <class Dst, class Src>
bool CopyRectInPlace(Dst& dst, const Src& src, const TRect& rect, const TBltMaskList* masks)
{
    TBltContext<Dst> ctx;
    return BltRows(ctx, dst, rect.x, rect.y, src, rect.x, rect.y, rect.w, rect.h, masks);
}

template <class Dst, class Src>
bool CopyAt(Dst& dst, int32_t x, int32_t y, const Src& src)
{
    TBltContext<Dst> ctx;
    return BltRows(ctx, dst, x, y, src, 0, 0, src.m_width, src.m_height, nullptr);
}

template <class Dst, class Src>
bool CopyAt(Dst& dst, int32_t x, int32_t y, const Src& src, const TBltMaskList* masks)
{
    TBltContext<Dst> ctx;
    return BltRows(ctx, dst, x, y, src, 0, 0, src.m_width, src.m_height, masks);
}

// ---- the instances ----

#define VASK_BLT_DEFINE_FLAT_SOURCE(D, S) VASK_BLT_FORMS(, D, S)
// The empty first argument drops the extern of the header's declarations, which makes these
// definitions. BltInPlace, CopyRectAt and CopyRectInPlace belong to the mask forms and so exist
// for tiled sources only.
#define VASK_BLT_DEFINE_TILED_SOURCE(D, S) VASK_BLT_FORMS(, D, S) VASK_BLT_MASK_FORMS(, D, S)

// The template bodies are in this file, so other files can link only against the pairs listed in
// the header. A new pair is added to the list there, and its bit combination needs a
// VASK_SPAN_PAIR entry above.
VASK_BLT_FLAT_SOURCE_PAIRS(VASK_BLT_DEFINE_FLAT_SOURCE)
VASK_BLT_TILED_SOURCE_PAIRS(VASK_BLT_DEFINE_TILED_SOURCE)

#undef VASK_BLT_DEFINE_FLAT_SOURCE
#undef VASK_BLT_DEFINE_TILED_SOURCE

} // namespace vask
