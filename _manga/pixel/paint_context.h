// How pixels are combined: the paint context record, the paint operation ids,
// the blend-mode-to-operation mapping, the row fills that initialise scratch
// rows and uniform tiles, and the calling pattern of the span painters.
//
// A caller fills a TPaintContext on its stack, looks the span painter of its
// (source format, destination format, operation) up once with GetSpanFunc*,
// and runs it once per row through CallSpanFunc*, which ignores null rows.
// Rows of 8, 16, 32 and 64-bit pixels are arrays of the pixel records; 1-bit
// rows are bytes of eight pixels, pixel i in bit (i & 7) of byte i >> 3.
#pragma once

#include "_manga/pixel/pixel.h"
#include "_manga/core/rect.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vask {

class CDabFalloff;
class CImage8;

// Paint operation ids. The numbers are stored in brush and layer records.
enum TPaintOp : int32_t {
    PAINT_COPY = 0,
    PAINT_AND = 1,
    PAINT_OR = 2,
    PAINT_INVERT = 3,
    // The 24 mixing modes keeping the destination alpha.
    PAINT_PROTECT_NORMAL = 4,
    PAINT_PROTECT_ADD = 5,
    PAINT_PROTECT_ADD2 = 6,
    PAINT_PROTECT_SUB = 7,
    PAINT_PROTECT_MUL = 8,
    PAINT_PROTECT_DIV = 9,
    PAINT_PROTECT_OVERLAY = 10,
    PAINT_PROTECT_SCREEN = 11,
    PAINT_PROTECT_LIGHT = 12,
    PAINT_PROTECT_DARK = 13,
    PAINT_PROTECT_DIFF = 14,
    PAINT_PROTECT_EXCLUSION = 15,
    PAINT_PROTECT_DODGE = 16,
    PAINT_PROTECT_BURN = 17,
    PAINT_PROTECT_LDODGE = 18,
    PAINT_PROTECT_LBURN = 19,
    PAINT_PROTECT_SOFTLIGHT = 20,
    PAINT_PROTECT_HARDLIGHT = 21,
    PAINT_PROTECT_HUE = 22,
    PAINT_PROTECT_SATURATION = 23,
    PAINT_PROTECT_COLOR = 24,
    PAINT_PROTECT_LUMINOSITY = 25,
    PAINT_PROTECT_HARDMIX = 26,
    PAINT_PROTECT_INVERSE = 27,
    // The same 24 modes with source-over alpha compositing.
    PAINT_NORMAL = 28,
    PAINT_ADD = 29,
    PAINT_ADD2 = 30,
    PAINT_SUB = 31,
    PAINT_MUL = 32,
    PAINT_DIV = 33,
    PAINT_OVERLAY = 34,
    PAINT_SCREEN = 35,
    PAINT_LIGHT = 36,
    PAINT_DARK = 37,
    PAINT_DIFF = 38,
    PAINT_EXCLUSION = 39,
    PAINT_DODGE = 40,
    PAINT_BURN = 41,
    PAINT_LDODGE = 42,
    PAINT_LBURN = 43,
    PAINT_SOFTLIGHT = 44,
    PAINT_HARDLIGHT = 45,
    PAINT_HUE = 46,
    PAINT_SATURATION = 47,
    PAINT_COLOR = 48,
    PAINT_LUMINOSITY = 49,
    PAINT_HARDMIX = 50,
    PAINT_INVERSE = 51,
    PAINT_ERASE = 52,
    PAINT_ERASE_OUTSIDE = 53,
    PAINT_ERASE_SCALE = 54,
    PAINT_ERASE_OUTSIDE_SCALE = 55,
    PAINT_NORMAL_SKIP_EQUAL = 56,
    PAINT_PROTECT_SKIP_EQUAL = 57,
    PAINT_MAX = 58,
    PAINT_CLEAR_OUTSIDE = 59,
    PAINT_SCALE_DOWN = 60,
    PAINT_PROTECT_OUTSIDE = 61,
    PAINT_REDUCE_CONTRAST = 62,
    PAINT_KEYED = 63,
    PAINT_COLOR_BY_ALPHA = 64,
    PAINT_COLOR_MATCH_MASK = 65,
    PAINT_ALPHA_MIN = 66,
    PAINT_ALPHA_TO_MASK = 67,
    PAINT_THRESHOLD_PROTECT = 68,
    PAINT_THRESHOLD = 69,
    PAINT_THRESHOLD_ERASE = 70,
};

// Channel width of a context by destination pixel record: 8 bits for 1, 8 and
// 32-bit destinations, 16 bits for 16 and 64-bit ones.
template <class TPixel>
struct TPaintTraits;

template <>
struct TPaintTraits<TPixel1> {
    typedef uint8_t TChannel;
    static constexpr TChannel kFullOpacity = 255;
    static constexpr TPixel1 Zero() { return TPixel1{0}; }
};

template <>
struct TPaintTraits<TPixel8> {
    typedef uint8_t TChannel;
    static constexpr TChannel kFullOpacity = 255;
    static constexpr TPixel8 Zero() { return TPixel8{0}; }
};

template <>
struct TPaintTraits<TPixel16> {
    typedef uint16_t TChannel;
    static constexpr TChannel kFullOpacity = 0xFFFF;
    static constexpr TPixel16 Zero() { return TPixel16{0}; }
};

template <>
struct TPaintTraits<TPixel32> {
    typedef uint8_t TChannel;
    static constexpr TChannel kFullOpacity = 255;
    static constexpr TPixel32 Zero() { return TPixel32{0}; }
};

template <>
struct TPaintTraits<TPixel64> {
    typedef uint16_t TChannel;
    static constexpr TChannel kFullOpacity = 0xFFFF;
    static constexpr TPixel64 Zero() { return TPixel64{0, 0, 0, 0}; }
};

// How to combine pixels into a destination of pixel record TPixel. Owned by
// its caller, built per operation, copied freely; painters only read it.
template <class TPixel>
struct TPaintContext {
    typedef typename TPaintTraits<TPixel>::TChannel TChannel;

    TPaintContext() = default;
    // Every member at its default but the paint op: the calling thread, full
    // opacity, the pixel type's default colour (1, 255, 0xFFFF, opaque
    // black), no texture and an empty dirty rectangle.
    explicit TPaintContext(int32_t op) : m_op(op) {}

    // Worker slot 0..15 of the calling thread, -1 for the caller's own thread;
    // tiled destinations pick their row buffer by it.
    int32_t m_thread = -1;
    int32_t m_op = PAINT_COPY;
    // Applied to the source coverage: 0..255, or 0..65535 for 16 and 64-bit destinations.
    TChannel m_opacity = TPaintTraits<TPixel>::kFullOpacity;
    // Mix colour channels in gamma space (painters that honour it).
    bool m_gamma = false;
    // The pixel records are byte-aligned; the colours sit on their natural
    // alignment here so that their channels can be bound to references.
    // Colour of mask, 16-bit and fill painters.
    alignas(sizeof(TPixel)) TPixel m_color = TPixel();
    // Source pixels equal to it are skipped by PAINT_KEYED.
    alignas(sizeof(TPixel)) TPixel m_keyColor = TPaintTraits<TPixel>::Zero();
    // Reference colour and tolerance of PAINT_COLOR_MATCH_MASK.
    alignas(sizeof(TPixel32)) TPixel32 m_refColor = TPixel32{0};
    int32_t m_tolerance = 1;
    // Texture modulating the coverage (not owned), with its combine kind 0..2,
    // strength 0..255 and lookup offset.
    const CImage8* m_texture = nullptr;
    int32_t m_textureMode = 1;
    int32_t m_textureStrength = 255;
    int32_t m_textureX = 0;
    int32_t m_textureY = 0;
    // True: texture before the radial profile; false: after it.
    bool m_textureFirst = true;
    // Radial falloff of a round dab (not owned).
    const CDabFalloff* m_profile = nullptr;
    // Image position of the first destination pixel of the span being painted.
    int32_t m_spanX = 0;
    int32_t m_spanY = 0;
    // Grown by tiled blits to cover every span they paint.
    TRect m_dirty;
};

// The paint operation of a layer blend mode (0..24): ops 4..27 with
// protectAlpha (only its low byte counts), 28..51 without; modes outside
// 1..24 paint as normal.
int32_t GetPaintOpForBlendMode(int32_t mode, int32_t protectAlpha);

// False for the ops under which an empty source still changes the destination.
bool CanSkipEmptySource(int32_t op);

// Row fills over length bytes. A remainder shorter than one value is left
// untouched, except that a zero value clears all length bytes.
void FillRow1(void* row, int32_t length, uint32_t value);  // 0xFF bytes when bit 0 is set, else 0
void FillRow8(void* row, int32_t length, uint32_t value);  // the low byte
void FillRow16(void* row, int32_t length, uint16_t value);
void FillRow32(void* row, int32_t length, uint32_t value);
void FillRow64(void* row, int32_t length, uint32_t low, uint32_t high);

// ---- Span painters ----
// A painter paints count pixels left to right (none for count <= 0), never
// allocates and never fails. Byte-addressed pairs get the first destination
// and source pixels; 1-bit rows travel as row base plus bit index.

typedef TPaintContext<TPixel1> TPaintContext1;
typedef TPaintContext<TPixel8> TPaintContext8;
typedef TPaintContext<TPixel16> TPaintContext16;
typedef TPaintContext<TPixel32> TPaintContext32;
typedef TPaintContext<TPixel64> TPaintContext64;

// 1-bit source: (ctx, dstRow, dstX, srcRow, srcBitX, count).
typedef void (*TSpanFunc1To1)(const TPaintContext1& ctx, uint8_t* dstRow, int32_t dstBitX, const uint8_t* srcRow, int32_t srcBitX, int32_t count);
typedef void (*TSpanFunc1To8)(const TPaintContext8& ctx, TPixel8* dstRow, int32_t dstX, const uint8_t* srcRow, int32_t srcBitX, int32_t count);
typedef void (*TSpanFunc1To16)(const TPaintContext16& ctx, TPixel16* dstRow, int32_t dstX, const uint8_t* srcRow, int32_t srcBitX, int32_t count);
typedef void (*TSpanFunc1To32)(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow, int32_t srcBitX, int32_t count);
typedef void (*TSpanFunc1To64)(const TPaintContext64& ctx, TPixel64* dstRow, int32_t dstX, const uint8_t* srcRow, int32_t srcBitX, int32_t count);

// 1-bit destination: (ctx, dstRow, dstBitX, src, count).
typedef void (*TSpanFunc8To1)(const TPaintContext1& ctx, uint8_t* dstRow, int32_t dstBitX, const TPixel8* src, int32_t count);
typedef void (*TSpanFunc16To1)(const TPaintContext1& ctx, uint8_t* dstRow, int32_t dstBitX, const TPixel16* src, int32_t count);
typedef void (*TSpanFunc32To1)(const TPaintContext1& ctx, uint8_t* dstRow, int32_t dstBitX, const TPixel32* src, int32_t count);

// Byte-addressed pairs: (ctx, dst, src, count).
typedef void (*TSpanFunc8To8)(const TPaintContext8& ctx, TPixel8* dst, const TPixel8* src, int32_t count);
typedef void (*TSpanFunc8To16)(const TPaintContext16& ctx, TPixel16* dst, const TPixel8* src, int32_t count);
typedef void (*TSpanFunc8To32)(const TPaintContext32& ctx, TPixel32* dst, const TPixel8* src, int32_t count);
typedef void (*TSpanFunc8To64)(const TPaintContext64& ctx, TPixel64* dst, const TPixel8* src, int32_t count);
typedef void (*TSpanFunc16To8)(const TPaintContext8& ctx, TPixel8* dst, const TPixel16* src, int32_t count);
typedef void (*TSpanFunc16To16)(const TPaintContext16& ctx, TPixel16* dst, const TPixel16* src, int32_t count);
typedef void (*TSpanFunc16To32)(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count);
typedef void (*TSpanFunc16To64)(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count);
typedef void (*TSpanFunc32To8)(const TPaintContext8& ctx, TPixel8* dst, const TPixel32* src, int32_t count);
typedef void (*TSpanFunc32To16)(const TPaintContext16& ctx, TPixel16* dst, const TPixel32* src, int32_t count);
typedef void (*TSpanFunc32To32)(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count);
typedef void (*TSpanFunc32To64)(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count);
typedef void (*TSpanFunc64To8)(const TPaintContext8& ctx, TPixel8* dst, const TPixel64* src, int32_t count);
typedef void (*TSpanFunc64To16)(const TPaintContext16& ctx, TPixel16* dst, const TPixel64* src, int32_t count);
typedef void (*TSpanFunc64To32)(const TPaintContext32& ctx, TPixel32* dst, const TPixel64* src, int32_t count);
typedef void (*TSpanFunc64To64)(const TPaintContext64& ctx, TPixel64* dst, const TPixel64* src, int32_t count);

// Fill painters paint the context colour: (ctx, row, bitX, count) for 1 bit,
// (ctx, first pixel, count) otherwise.
typedef void (*TFillFunc1)(const TPaintContext1& ctx, uint8_t* row, int32_t bitX, int32_t count);
typedef void (*TFillFunc8)(const TPaintContext8& ctx, TPixel8* dst, int32_t count);
typedef void (*TFillFunc16)(const TPaintContext16& ctx, TPixel16* dst, int32_t count);
typedef void (*TFillFunc32)(const TPaintContext32& ctx, TPixel32* dst, int32_t count);
typedef void (*TFillFunc64)(const TPaintContext64& ctx, TPixel64* dst, int32_t count);

// The painter of the context's m_op for one pair, looked up once per blit or
// fill; an id without a painter of its own gives the pair's default painter.
TSpanFunc1To1 GetSpanFunc1To1(const TPaintContext1& ctx);
TSpanFunc1To8 GetSpanFunc1To8(const TPaintContext8& ctx);
TSpanFunc1To16 GetSpanFunc1To16(const TPaintContext16& ctx);
TSpanFunc1To32 GetSpanFunc1To32(const TPaintContext32& ctx);
TSpanFunc1To64 GetSpanFunc1To64(const TPaintContext64& ctx);
TSpanFunc8To1 GetSpanFunc8To1(const TPaintContext1& ctx);
TSpanFunc8To8 GetSpanFunc8To8(const TPaintContext8& ctx);
TSpanFunc8To16 GetSpanFunc8To16(const TPaintContext16& ctx);
TSpanFunc8To32 GetSpanFunc8To32(const TPaintContext32& ctx);
TSpanFunc8To64 GetSpanFunc8To64(const TPaintContext64& ctx);
TSpanFunc16To1 GetSpanFunc16To1(const TPaintContext1& ctx);
TSpanFunc16To8 GetSpanFunc16To8(const TPaintContext8& ctx);
TSpanFunc16To16 GetSpanFunc16To16(const TPaintContext16& ctx);
TSpanFunc16To32 GetSpanFunc16To32(const TPaintContext32& ctx);
TSpanFunc16To64 GetSpanFunc16To64(const TPaintContext64& ctx);
TSpanFunc32To1 GetSpanFunc32To1(const TPaintContext1& ctx);
TSpanFunc32To8 GetSpanFunc32To8(const TPaintContext8& ctx);
TSpanFunc32To16 GetSpanFunc32To16(const TPaintContext16& ctx);
TSpanFunc32To32 GetSpanFunc32To32(const TPaintContext32& ctx);
TSpanFunc32To64 GetSpanFunc32To64(const TPaintContext64& ctx);
TSpanFunc64To8 GetSpanFunc64To8(const TPaintContext8& ctx);
TSpanFunc64To16 GetSpanFunc64To16(const TPaintContext16& ctx);
TSpanFunc64To32 GetSpanFunc64To32(const TPaintContext32& ctx);
TSpanFunc64To64 GetSpanFunc64To64(const TPaintContext64& ctx);

TFillFunc1 GetFillFunc1(const TPaintContext1& ctx);
TFillFunc8 GetFillFunc8(const TPaintContext8& ctx);
TFillFunc16 GetFillFunc16(const TPaintContext16& ctx);
TFillFunc32 GetFillFunc32(const TPaintContext32& ctx);
TFillFunc64 GetFillFunc64(const TPaintContext64& ctx);

// Runs painter over count pixels of srcRow from srcX into dstRow from dstX
// (bit positions for 1-bit rows). Does nothing when a row or the painter is
// null: rows outside an image and absent tiles come as null.
void CallSpanFunc1To1(const TPaintContext1& ctx, TSpanFunc1To1 painter, const uint8_t* srcRow, int32_t srcX, uint8_t* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc1To8(const TPaintContext8& ctx, TSpanFunc1To8 painter, const uint8_t* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc1To16(const TPaintContext16& ctx, TSpanFunc1To16 painter, const uint8_t* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc1To32(const TPaintContext32& ctx, TSpanFunc1To32 painter, const uint8_t* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc1To64(const TPaintContext64& ctx, TSpanFunc1To64 painter, const uint8_t* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc8To1(const TPaintContext1& ctx, TSpanFunc8To1 painter, const TPixel8* srcRow, int32_t srcX, uint8_t* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc8To8(const TPaintContext8& ctx, TSpanFunc8To8 painter, const TPixel8* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc8To16(const TPaintContext16& ctx, TSpanFunc8To16 painter, const TPixel8* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc8To32(const TPaintContext32& ctx, TSpanFunc8To32 painter, const TPixel8* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc8To64(const TPaintContext64& ctx, TSpanFunc8To64 painter, const TPixel8* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc16To1(const TPaintContext1& ctx, TSpanFunc16To1 painter, const TPixel16* srcRow, int32_t srcX, uint8_t* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc16To8(const TPaintContext8& ctx, TSpanFunc16To8 painter, const TPixel16* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc16To16(const TPaintContext16& ctx, TSpanFunc16To16 painter, const TPixel16* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc16To32(const TPaintContext32& ctx, TSpanFunc16To32 painter, const TPixel16* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc16To64(const TPaintContext64& ctx, TSpanFunc16To64 painter, const TPixel16* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc32To1(const TPaintContext1& ctx, TSpanFunc32To1 painter, const TPixel32* srcRow, int32_t srcX, uint8_t* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc32To8(const TPaintContext8& ctx, TSpanFunc32To8 painter, const TPixel32* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc32To16(const TPaintContext16& ctx, TSpanFunc32To16 painter, const TPixel32* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc32To32(const TPaintContext32& ctx, TSpanFunc32To32 painter, const TPixel32* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc32To64(const TPaintContext64& ctx, TSpanFunc32To64 painter, const TPixel32* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc64To8(const TPaintContext8& ctx, TSpanFunc64To8 painter, const TPixel64* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc64To16(const TPaintContext16& ctx, TSpanFunc64To16 painter, const TPixel64* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc64To32(const TPaintContext32& ctx, TSpanFunc64To32 painter, const TPixel64* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void CallSpanFunc64To64(const TPaintContext64& ctx, TSpanFunc64To64 painter, const TPixel64* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);

// The row stride bytes on from row (rows of any pixel record, or of bytes).
template <class TRow>
TRow* NextRow(TRow* row, ptrdiff_t stride)
{
    typedef typename std::conditional<std::is_const<TRow>::value, const uint8_t, uint8_t>::type TByte;
    return reinterpret_cast<TRow*>(reinterpret_cast<TByte*>(row) + stride);
}

// Runs painter over a rectangle of rows rows of count pixels: row r of the
// source starts srcStride bytes after row r - 1, and likewise for the
// destination (a stride of 0 paints one row again and again). Each row is
// painted as CallSpanFunc paints it with the span position
// (ctx.m_spanX, ctx.m_spanY + r); nothing when a row or the painter is null.
// The normal painters pay their set-up once per rectangle instead of once per row.
void PaintSpanRows8To64(const TPaintContext64& ctx, TSpanFunc8To64 painter, const TPixel8* srcRow, ptrdiff_t srcStride,
                        TPixel64* dstRow, ptrdiff_t dstStride, int32_t count, int32_t rows);
void PaintSpanRows64To32(const TPaintContext32& ctx, TSpanFunc64To32 painter, const TPixel64* srcRow,
                         ptrdiff_t srcStride, TPixel32* dstRow, ptrdiff_t dstStride, int32_t count, int32_t rows);

// The lookup and the call in one.
void PaintSpan1To1(const TPaintContext1& ctx, const uint8_t* srcRow, int32_t srcX, uint8_t* dstRow, int32_t dstX, int32_t count);
void PaintSpan1To8(const TPaintContext8& ctx, const uint8_t* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void PaintSpan1To16(const TPaintContext16& ctx, const uint8_t* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void PaintSpan1To32(const TPaintContext32& ctx, const uint8_t* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void PaintSpan1To64(const TPaintContext64& ctx, const uint8_t* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);
void PaintSpan8To1(const TPaintContext1& ctx, const TPixel8* srcRow, int32_t srcX, uint8_t* dstRow, int32_t dstX, int32_t count);
void PaintSpan8To8(const TPaintContext8& ctx, const TPixel8* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void PaintSpan8To16(const TPaintContext16& ctx, const TPixel8* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void PaintSpan8To32(const TPaintContext32& ctx, const TPixel8* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void PaintSpan8To64(const TPaintContext64& ctx, const TPixel8* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);
void PaintSpan16To1(const TPaintContext1& ctx, const TPixel16* srcRow, int32_t srcX, uint8_t* dstRow, int32_t dstX, int32_t count);
void PaintSpan16To8(const TPaintContext8& ctx, const TPixel16* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void PaintSpan16To16(const TPaintContext16& ctx, const TPixel16* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void PaintSpan16To32(const TPaintContext32& ctx, const TPixel16* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void PaintSpan16To64(const TPaintContext64& ctx, const TPixel16* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);
void PaintSpan32To1(const TPaintContext1& ctx, const TPixel32* srcRow, int32_t srcX, uint8_t* dstRow, int32_t dstX, int32_t count);
void PaintSpan32To8(const TPaintContext8& ctx, const TPixel32* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void PaintSpan32To16(const TPaintContext16& ctx, const TPixel32* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void PaintSpan32To32(const TPaintContext32& ctx, const TPixel32* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void PaintSpan32To64(const TPaintContext64& ctx, const TPixel32* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);
void PaintSpan64To8(const TPaintContext8& ctx, const TPixel64* srcRow, int32_t srcX, TPixel8* dstRow, int32_t dstX, int32_t count);
void PaintSpan64To16(const TPaintContext16& ctx, const TPixel64* srcRow, int32_t srcX, TPixel16* dstRow, int32_t dstX, int32_t count);
void PaintSpan64To32(const TPaintContext32& ctx, const TPixel64* srcRow, int32_t srcX, TPixel32* dstRow, int32_t dstX, int32_t count);
void PaintSpan64To64(const TPaintContext64& ctx, const TPixel64* srcRow, int32_t srcX, TPixel64* dstRow, int32_t dstX, int32_t count);

// Paints a copy of one destination pixel with count 1 and returns the copy;
// the destination itself is not written. 1-bit destinations: one byte,
// painted at bit 0.
TPixel64 PaintPixel8To64(const TPaintContext64& ctx, const TPixel64* dst, const TPixel8* src);
TPixel32 PaintPixel8To32(const TPaintContext32& ctx, const TPixel32* dst, const TPixel8* src);
TPixel16 PaintPixel8To16(const TPaintContext16& ctx, const TPixel16* dst, const TPixel8* src);
TPixel8 PaintPixel8To8(const TPaintContext8& ctx, const TPixel8* dst, const TPixel8* src);
uint8_t PaintPixel8To1(const TPaintContext1& ctx, const uint8_t* dst, const TPixel8* src);
TPixel64 PaintPixel16To64(const TPaintContext64& ctx, const TPixel64* dst, const TPixel16* src);
TPixel32 PaintPixel16To32(const TPaintContext32& ctx, const TPixel32* dst, const TPixel16* src);
TPixel16 PaintPixel16To16(const TPaintContext16& ctx, const TPixel16* dst, const TPixel16* src);
TPixel8 PaintPixel16To8(const TPaintContext8& ctx, const TPixel8* dst, const TPixel16* src);
uint8_t PaintPixel16To1(const TPaintContext1& ctx, const uint8_t* dst, const TPixel16* src);
TPixel64 PaintPixel32To64(const TPaintContext64& ctx, const TPixel64* dst, const TPixel32* src);
TPixel32 PaintPixel32To32(const TPaintContext32& ctx, const TPixel32* dst, const TPixel32* src);
TPixel8 PaintPixel32To8(const TPaintContext8& ctx, const TPixel8* dst, const TPixel32* src);
uint8_t PaintPixel32To1(const TPaintContext1& ctx, const uint8_t* dst, const TPixel32* src);
TPixel64 PaintPixel64To64(const TPaintContext64& ctx, const TPixel64* dst, const TPixel64* src);
TPixel32 PaintPixel64To32(const TPaintContext32& ctx, const TPixel32* dst, const TPixel64* src);
TPixel8 PaintPixel64To8(const TPaintContext8& ctx, const TPixel8* dst, const TPixel64* src);

// Paints the context's m_color by its m_op over count pixels of row from x
// (bit positions for 1 bit); nothing when the row is null.
void FillSpan1(const TPaintContext1& ctx, uint8_t* row, int32_t x, int32_t count);
void FillSpan8(const TPaintContext8& ctx, TPixel8* row, int32_t x, int32_t count);
void FillSpan16(const TPaintContext16& ctx, TPixel16* row, int32_t x, int32_t count);
void FillSpan32(const TPaintContext32& ctx, TPixel32* row, int32_t x, int32_t count);
void FillSpan64(const TPaintContext64& ctx, TPixel64* row, int32_t x, int32_t count);

// Anti-aliased horizontal runs of the context colour over the real interval
// between x0 and x1 of a row of width pixels, the ends in either order and
// clipped to the row; nothing for a null row.
// 1 bit: copies the colour bit (bit 0 of the colour) into
// trunc(max(x0, x1) - min(x0, x1) + 1) bits from bit trunc(min(x0, x1)),
// whatever the op.
void FillSpanAA1(const TPaintContext1& ctx, uint8_t* row, int32_t width, double x0, double x1);
// 8 bits: the context value mixed in at its opacity, with fractional weights
// at both ends.
void FillSpanAA8(const TPaintContext8& ctx, TPixel8* row, int32_t width, double x0, double x1);
// 16 bits: the context value mixed in by Lerp16 at the context opacity, with
// fractional coverage at both ends.
void FillSpanAA16(const TPaintContext16& ctx, TPixel16* row, int32_t width, double x0, double x1);
// 32 bits: source-over at the context opacity, with fractional coverage at
// both ends.
void FillSpanAA32(const TPaintContext32& ctx, TPixel32* row, int32_t width, double x0, double x1);
// 64 bits: at the 16-bit opacity with fractional weights at both ends; opaque
// pixels keep their alpha, the others are composited source-over.
void FillSpanAA64(const TPaintContext64& ctx, TPixel64* row, int32_t width, double x0, double x1);

// Paints count 32-bit pixels from dstRow + dstX, pixel j with the coverage
// byte srcRow[(position + j * step) >> 16] (16.16 fixed point): op 0 writes
// the colour with the byte as alpha, op 4 blends it keeping the alpha, op 28
// blends it source-over; other ops paint nothing, nor does a null row.
void PaintScaledSpan8To32(const TPaintContext32& ctx, const TPixel8* srcRow, TPixel32* dstRow, int32_t dstX,
    int32_t count, int32_t position, int32_t step);

// Destination pixels dstX .. dstX + count - 1 take source pixel srcPos >> 16,
// srcPos advancing by step per pixel (16.16 fixed point, 64-bit so that rows
// wider than 32767 pixels step without overflow). The source row is indexed
// without bounds checks: the caller clips. Only ops 0 (copy), 4 (protect
// normal) and 28 (normal) paint; every other op and null rows paint nothing.
void PaintSpanScaled32To32(const TPaintContext32& ctx, const TPixel32* srcRow, TPixel32* dstRow, int32_t dstX,
                           int32_t count, int64_t srcPos, int64_t step);

} // namespace vask
