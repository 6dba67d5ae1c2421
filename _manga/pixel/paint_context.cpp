/*
 * Picks paint operations, fills raw pixel rows and calls the painters that work on spans. For a
 * span, a painter is looked up from the context, then called through one of a few helpers that
 * differ in how they pass positions: whole pixels are addressed by pointer, 1-bit rows by row base
 * plus bit index. The PaintPixel functions send a single pixel through the same route on a copy. A
 * null painter or row makes a span call do nothing, while positions and counts are passed on
 * unchecked.
 */
#include "_manga/pixel/paint_context.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

// The result is the first op of a run plus an index, so the ops from PAINT_NORMAL and those from
// PAINT_PROTECT_NORMAL must both keep the order used here. Reordering either run in the enum
// silently changes what a blend mode paints.
int32_t GetPaintOpForBlendMode(int32_t mode, int32_t protectAlpha)
{
    // Position of the mode among the 24 mixing modes of the op table.
    int32_t index = 0;
    switch (mode) {
    case 1: index = 0; break;  // normal
    case 3: index = 1; break;  // add
    case 4: index = 2; break;  // add2
    case 5: index = 3; break;  // sub
    case 2: index = 4; break;  // mul
    case 6: index = 23; break; // inverse
    default:
        // Mode 7 becomes 5, right after mul at 4, and mode 24 becomes 22, just before inverse at
        // 23. Any other unlisted mode, 0 included, keeps index 0 and paints as normal.
        if (mode >= 7 && mode <= 24)
            index = mode - 2; // div .. hardmix keep their order
        break;
    }
    // Just the low byte of protectAlpha counts: 1 selects the protecting ops, 0x100 does not.
    const int32_t first = (protectAlpha & 0xFF) != 0 ? PAINT_PROTECT_NORMAL : PAINT_NORMAL;
    return first + index;
}

// An op not named here counts as skippable, so a new op that changes the destination even where
// the source is empty has to be added to the list, or its effect is lost wherever a caller skips.
bool CanSkipEmptySource(int32_t op)
{
    switch (op) {
    case PAINT_COPY:
    case PAINT_AND:
    case PAINT_PROTECT_MUL:
    case PAINT_ERASE_OUTSIDE:
    case PAINT_ERASE_OUTSIDE_SCALE:
    case PAINT_CLEAR_OUTSIDE:
    case PAINT_PROTECT_OUTSIDE:
    case PAINT_ALPHA_MIN:
        return false;
    default:
        return true;
    }
}

namespace {

// Writes length / sizeof(value) copies of the value's little-endian bytes;
// the remainder stays as it was. Rows need not be aligned. Sixteen bytes
// hold a whole number of values, so whole blocks of them go at once.
template <class TValue>
void FillRowWith(void* row, int32_t length, TValue value)
{
    uint8_t* p = static_cast<uint8_t*>(row);
    // The length is in bytes and the division drops a partial value: 10 bytes of a 32-bit value
    // give n = 2, and the last two bytes are not touched.
    const int32_t n = length / static_cast<int32_t>(sizeof(TValue));
    int32_t i = 0;
#if defined(__SSE2__)
    // Blocks hold 8, 4 or 2 values for 16, 32 and 64-bit types. A 50-byte row of 16-bit values has
    // n = 25: three blocks write 24 values and the loop at the end writes the last one.
    const int32_t perBlock = 16 / static_cast<int32_t>(sizeof(TValue));
    if (n >= perBlock) {
        // The aligned load below requires this 16-byte alignment; the row has no such guarantee
        // and is therefore written with unaligned stores.
        alignas(16) TValue block[16 / sizeof(TValue)];
        for (TValue& v : block)
            v = value;
        const __m128i pattern = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
        for (; i + perBlock <= n; i += perBlock)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * sizeof(TValue)), pattern);
    }
#endif
    // Finishes the tail, or does the whole row when it is shorter than a block or SSE2 is absent.
    // memcpy is used because a store through a TValue pointer would need an aligned row.
    for (; i < n; ++i)
        std::memcpy(p + i * sizeof(TValue), &value, sizeof(TValue));
}

template <class TValue>
void FillRowOrClear(void* row, int32_t length, TValue value)
{
    // Zero clears every byte of the length, including a remainder too short for a whole value,
    // which the other branch leaves as it was: for 10 bytes of 32-bit values, 10 are cleared but
    // only 8 are filled.
    if (value == 0)
        std::memset(row, 0, static_cast<size_t>(length));
    else
        FillRowWith(row, length, value);
}

} // namespace

void FillRow1(void* row, int32_t length, uint32_t value)
{
    // Eight pixels share a byte, so the lowest bit of the value is spread over whole bytes. The
    // length counts bytes, not pixels, and a span that starts or ends inside a byte cannot be
    // filled this way.
    std::memset(row, (value & 1) != 0 ? 0xFF : 0, static_cast<size_t>(length));
}

void FillRow8(void* row, int32_t length, uint32_t value)
{
    std::memset(row, static_cast<int>(value & 0xFF), static_cast<size_t>(length));
}

void FillRow16(void* row, int32_t length, uint16_t value)
{
    FillRowOrClear(row, length, value);
}

// The C library's wide-character fill stores 32-bit values with the widest
// stores the processor has, where wchar_t is such a value and the row is
// aligned for it.
void FillRow32(void* row, int32_t length, uint32_t value)
{
    // Where wchar_t has 16 bits the first test fails and the general fill is used. Zero is left to
    // memset, short rows gain little from the call, and a misaligned row may not be accessed as
    // wchar_t.
    if (sizeof(wchar_t) == sizeof(uint32_t) && value != 0 && length >= 64 &&
        reinterpret_cast<uintptr_t>(row) % alignof(wchar_t) == 0) {
        // wmemset counts characters, hence the division by 4; up to three trailing bytes stay
        // unchanged, as in FillRowWith.
        std::wmemset(static_cast<wchar_t*>(row), static_cast<wchar_t>(value), static_cast<size_t>(length) / 4);
        return;
    }
    FillRowOrClear(row, length, value);
}

void FillRow64(void* row, int32_t length, uint32_t low, uint32_t high)
{
    // Widening comes before the shift, since shifting a 32-bit value by 32 is undefined. In
    // little-endian memory low comes first: high 0x00010002 and low 0x00030004 form
    // 0x0001000200030004.
    FillRowOrClear(row, length, (static_cast<uint64_t>(high) << 32) | low);
}

// ---- Span painter calls ----

namespace {

// Pairs of 8, 16, 32 and 64-bit rows: the painter gets the first pixels.
template <class TCtx, class TFunc, class TSrc, class TDst>
void CallPixelPainter(const TCtx& ctx, TFunc painter, const TSrc* srcRow, int32_t srcX, TDst* dstRow, int32_t dstX, int32_t count)
{
    // The offsets are applied after the null tests, and srcX and dstX count pixels because the
    // pointers are typed. The painter sees no position, so it cannot tell where in the row it
    // starts.
    if (painter != nullptr && srcRow != nullptr && dstRow != nullptr)
        painter(ctx, dstRow + dstX, srcRow + srcX, count);
}

// 1-bit sources: the painter gets both row bases with their positions.
template <class TCtx, class TFunc, class TDst>
void CallMaskSourcePainter(const TCtx& ctx, TFunc painter, const uint8_t* srcRow, int32_t srcBitX, TDst* dstRow, int32_t dstX, int32_t count)
{
    // A pointer cannot address a single bit, so the source position stays a bit index. The
    // destination is handed over as base and index too, even where its pixels are whole bytes or
    // larger.
    if (painter != nullptr && srcRow != nullptr && dstRow != nullptr)
        painter(ctx, dstRow, dstX, srcRow, srcBitX, count);
}

// 1-bit destinations: the destination row base with its bit index, the first source pixel.
template <class TCtx, class TFunc, class TSrc>
void CallMaskDestPainter(const TCtx& ctx, TFunc painter, const TSrc* srcRow, int32_t srcX, uint8_t* dstRow, int32_t dstBitX, int32_t count)
{
    // Only the destination needs a bit index here, so the source is advanced to its first pixel as
    // in CallPixelPainter.
    if (painter != nullptr && srcRow != nullptr && dstRow != nullptr)
        painter(ctx, dstRow, dstBitX, srcRow + srcX, count);
}

// For whole-pixel rows only: the painter is given the advanced pointer without x. A 1-bit row
// needs the index as well, which is why FillSpan1 makes its own call.
template <class TCtx, class TFunc, class TDst>
void CallFillPainter(const TCtx& ctx, TFunc painter, TDst* row, int32_t x, int32_t count)
{
    if (painter != nullptr && row != nullptr)
        painter(ctx, row + x, count);
}

} // namespace

// CallSpanFunc{S}To{D} through the addressing CALL of the pair, and
// PaintSpan{S}To{D} as its lookup plus call.
#define VASK_SPAN_PAIR(S, D, CALL, SRC, DST)                                                            \
    void CallSpanFunc##S##To##D(const TPaintContext##D& ctx, TSpanFunc##S##To##D painter,               \
        const SRC* srcRow, int32_t srcX, DST* dstRow, int32_t dstX, int32_t count)                      \
    {                                                                                                   \
        CALL(ctx, painter, srcRow, srcX, dstRow, dstX, count);                                          \
    }                                                                                                   \
    void PaintSpan##S##To##D(const TPaintContext##D& ctx, const SRC* srcRow, int32_t srcX, DST* dstRow, \
        int32_t dstX, int32_t count)                                                                    \
    {                                                                                                   \
        CallSpanFunc##S##To##D(ctx, GetSpanFunc##S##To##D(ctx), srcRow, srcX, dstRow, dstX, count);     \
    }

// The CALL argument must suit the pair: a 1-bit source takes CallMaskSourcePainter, also for 1 to
// 1, a 1-bit destination takes CallMaskDestPainter, and the rest take CallPixelPainter. The three
// pass six, five and four arguments, so a wrong choice does not compile. There is no pair from 64
// to 1. A caller with many rows and one context can look the painter up once and use CallSpanFunc,
// as PaintSpan repeats the lookup on each call.
VASK_SPAN_PAIR(1, 1, CallMaskSourcePainter, uint8_t, uint8_t)
VASK_SPAN_PAIR(1, 8, CallMaskSourcePainter, uint8_t, TPixel8)
VASK_SPAN_PAIR(1, 16, CallMaskSourcePainter, uint8_t, TPixel16)
VASK_SPAN_PAIR(1, 32, CallMaskSourcePainter, uint8_t, TPixel32)
VASK_SPAN_PAIR(1, 64, CallMaskSourcePainter, uint8_t, TPixel64)
VASK_SPAN_PAIR(8, 1, CallMaskDestPainter, TPixel8, uint8_t)
VASK_SPAN_PAIR(8, 8, CallPixelPainter, TPixel8, TPixel8)
VASK_SPAN_PAIR(8, 16, CallPixelPainter, TPixel8, TPixel16)
VASK_SPAN_PAIR(8, 32, CallPixelPainter, TPixel8, TPixel32)
VASK_SPAN_PAIR(8, 64, CallPixelPainter, TPixel8, TPixel64)
VASK_SPAN_PAIR(16, 1, CallMaskDestPainter, TPixel16, uint8_t)
VASK_SPAN_PAIR(16, 8, CallPixelPainter, TPixel16, TPixel8)
VASK_SPAN_PAIR(16, 16, CallPixelPainter, TPixel16, TPixel16)
VASK_SPAN_PAIR(16, 32, CallPixelPainter, TPixel16, TPixel32)
VASK_SPAN_PAIR(16, 64, CallPixelPainter, TPixel16, TPixel64)
VASK_SPAN_PAIR(32, 1, CallMaskDestPainter, TPixel32, uint8_t)
VASK_SPAN_PAIR(32, 8, CallPixelPainter, TPixel32, TPixel8)
VASK_SPAN_PAIR(32, 16, CallPixelPainter, TPixel32, TPixel16)
VASK_SPAN_PAIR(32, 32, CallPixelPainter, TPixel32, TPixel32)
VASK_SPAN_PAIR(32, 64, CallPixelPainter, TPixel32, TPixel64)
VASK_SPAN_PAIR(64, 8, CallPixelPainter, TPixel64, TPixel8)
VASK_SPAN_PAIR(64, 16, CallPixelPainter, TPixel64, TPixel16)
VASK_SPAN_PAIR(64, 32, CallPixelPainter, TPixel64, TPixel32)
VASK_SPAN_PAIR(64, 64, CallPixelPainter, TPixel64, TPixel64)

#undef VASK_SPAN_PAIR

// PaintPixel{S}To{D}: the pair's painter on a copy of the destination (a
// 1-bit destination is one byte painted at bit 0).
#define VASK_PAINT_PIXEL(S, D, DST)                                                             \
    DST PaintPixel##S##To##D(const TPaintContext##D& ctx, const DST* dst, const TPixel##S* src) \
    {                                                                                           \
        DST copy = *dst;                                                                        \
        CallSpanFunc##S##To##D(ctx, GetSpanFunc##S##To##D(ctx), src, 0, &copy, 0, 1);           \
        return copy;                                                                            \
    }

VASK_PAINT_PIXEL(8, 64, TPixel64)
VASK_PAINT_PIXEL(8, 32, TPixel32)
VASK_PAINT_PIXEL(8, 16, TPixel16)
VASK_PAINT_PIXEL(8, 8, TPixel8)
VASK_PAINT_PIXEL(8, 1, uint8_t)
VASK_PAINT_PIXEL(16, 64, TPixel64)
VASK_PAINT_PIXEL(16, 32, TPixel32)
VASK_PAINT_PIXEL(16, 16, TPixel16)
VASK_PAINT_PIXEL(16, 8, TPixel8)
VASK_PAINT_PIXEL(16, 1, uint8_t)
VASK_PAINT_PIXEL(32, 64, TPixel64)
VASK_PAINT_PIXEL(32, 32, TPixel32)
VASK_PAINT_PIXEL(32, 8, TPixel8)
VASK_PAINT_PIXEL(32, 1, uint8_t)
VASK_PAINT_PIXEL(64, 64, TPixel64)
VASK_PAINT_PIXEL(64, 32, TPixel32)
VASK_PAINT_PIXEL(64, 8, TPixel8)

#undef VASK_PAINT_PIXEL

void FillSpan1(const TPaintContext1& ctx, uint8_t* row, int32_t x, int32_t count)
{
    // x is a bit index here and must reach the painter as it is; row + x would step whole bytes,
    // that is eight pixels at a time.
    const TFillFunc1 painter = GetFillFunc1(ctx);
    if (painter != nullptr && row != nullptr)
        painter(ctx, row, x, count);
}

void FillSpan8(const TPaintContext8& ctx, TPixel8* row, int32_t x, int32_t count)
{
    // When the lookup has no painter for the context, the helper returns and the row keeps its
    // contents; the caller is not told. The wider fills below behave the same.
    CallFillPainter(ctx, GetFillFunc8(ctx), row, x, count);
}

void FillSpan16(const TPaintContext16& ctx, TPixel16* row, int32_t x, int32_t count)
{
    CallFillPainter(ctx, GetFillFunc16(ctx), row, x, count);
}

void FillSpan32(const TPaintContext32& ctx, TPixel32* row, int32_t x, int32_t count)
{
    CallFillPainter(ctx, GetFillFunc32(ctx), row, x, count);
}

void FillSpan64(const TPaintContext64& ctx, TPixel64* row, int32_t x, int32_t count)
{
    // x steps in whole TPixel64 units, so callers pass pixel positions and not byte offsets.
    CallFillPainter(ctx, GetFillFunc64(ctx), row, x, count);
}

} // namespace vask
