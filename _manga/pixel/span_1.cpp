// Span painters from 1-bit masks into 1, 8 and 16-bit destinations, the 1-bit
// fill painters and the anti-aliased 1-bit run fill. The painters into 32 and
// 64-bit destinations live in span_1_to_32.cpp and span_1_to_64.cpp.
#include "_manga/pixel/span_painter_common.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// ---- 1 -> 1: the mask bits combined bitwise ----

template <int kBitOp>
void PaintBits(const TPaintContext1&, uint8_t* dstRow, int32_t dstX, const uint8_t* srcRow, int32_t srcBitX,
               int32_t count)
{
    CopyBitRow(srcRow, srcBitX, count, dstRow, dstX, kBitOp);
}

// ---- 1 -> 8 and 1 -> 16 ----

template <class TPixel, uint32_t kFull>
void PaintMaskValues(const TPaintContext<TPixel>&, TPixel* dstRow, int32_t dstX, const uint8_t* srcRow,
                     int32_t srcBitX, int32_t count)
{
    const CMaskBits mask(srcRow);
    TPixel* dst = dstRow + dstX;
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = mask.IsSet(srcBitX + i) ? kFull : 0;
}

// Op 2 into 8 bits: 255 where set, the rest left.
void PaintOr1To8(const TPaintContext8&, TPixel8* dstRow, int32_t dstX, const uint8_t* srcRow, int32_t srcBitX,
                 int32_t count)
{
    const CMaskBits mask(srcRow);
    TPixel8* dst = dstRow + dstX;
    for (int32_t i = 0; i < count; ++i) {
        if (mask.IsSet(srcBitX + i))
            dst[i].m_v = 255;
    }
}

// ---- 1-bit fills ----

template <int kBitOp>
void FillBits(const TPaintContext1& ctx, uint8_t* row, int32_t bitX, int32_t count)
{
    FillBitRow(row, bitX, count, ctx.m_color.m_v & 1, kBitOp);
}

void FillNothing(const TPaintContext1&, uint8_t*, int32_t, int32_t) {}

} // namespace

TSpanFunc1To1 GetSpanFunc1To1(const TPaintContext1& ctx)
{
    static const CPainterTable<TSpanFunc1To1> table = [] {
        CPainterTable<TSpanFunc1To1> t(PaintBits<kBitOpCopy>);
        t.Set(PAINT_AND, PaintBits<kBitOpAnd>);
        t.Set(PAINT_OR, PaintBits<kBitOpOr>);
        t.Set(PAINT_MAX, PaintBits<kBitOpOr>);
        t.Set(PAINT_INVERT, PaintBits<kBitOpXor>);
        t.Set(PAINT_PROTECT_SUB, PaintBits<kBitOpClear>);
        return t;
    }();
    return table.Get(ctx.m_op);
}

TSpanFunc1To8 GetSpanFunc1To8(const TPaintContext8& ctx)
{
    return ctx.m_op == PAINT_OR ? PaintOr1To8 : PaintMaskValues<TPixel8, 255>;
}

TSpanFunc1To16 GetSpanFunc1To16(const TPaintContext16&)
{
    return PaintMaskValues<TPixel16, 0xFFFF>;
}

TFillFunc1 GetFillFunc1(const TPaintContext1& ctx)
{
    switch (ctx.m_op) {
    case PAINT_COPY:
    case PAINT_NORMAL:
        return FillBits<kBitOpCopy>;
    case PAINT_AND:
        return FillBits<kBitOpAnd>;
    case PAINT_OR:
        return FillBits<kBitOpOr>;
    case PAINT_INVERT:
        return FillBits<kBitOpXor>;
    default:
        return FillNothing;
    }
}

void FillSpanAA1(const TPaintContext1& ctx, uint8_t* row, int32_t width, double x0, double x1)
{
    if (row == nullptr)
        return;
    const double low = std::min(x0, x1);
    const double high = std::max(x0, x1);
    // The run [trunc(low), trunc(low) + trunc(high - low + 1)) clipped to the
    // row, worked out in doubles so that far-off ends cannot overflow.
    const double start = std::trunc(low);
    const double end = start + std::trunc(high - low + 1);
    const double first = std::max(start, 0.0);
    const double last = std::min(end, double(width));
    if (last > first)
        FillBitRow(row, static_cast<int32_t>(first), static_cast<int32_t>(last - first), ctx.m_color.m_v & 1,
                   kBitOpCopy);
}

} // namespace vask
