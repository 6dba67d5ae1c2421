// What the tiled image template needs to know about each pixel format: the
// painters it runs on row buffers, the byte size of a row chunk, how values
// compare and normalise, and the few tile rules in which the 1 and 8-bit
// images differ from the 16, 32 and 64-bit ones. Used by the image_tile
// sources and, for the blit painters, by the flat image template.
#pragma once

#include "_manga/image/image.h"
#include "_manga/pixel/paint_context.h"

#include <cstdint>
#include <cstring>

namespace vask {

// Tile rules of the 1 and 8-bit images.
struct TTileRulesInk {
    // Edit counts added when a present tile is fetched for writing.
    static constexpr uint32_t kPresentTouches = 2;
    // Extra tile columns and rows OptimizeRect takes beyond the covering cells.
    static constexpr int32_t kOptimizeMargin = 0;
    // A partial span's last tile column is (x + w - 1 + kSpanEndPad) / 128.
    static constexpr int32_t kSpanEndPad = 0;
    // Whether CopyRectByTiles keeps a wholly covered tile absent when it
    // takes an absent source tile's value (else it is created filled).
    static constexpr bool kWholeTileFillStaysAbsent = false;
};

// Tile rules of the 16, 32 and 64-bit images.
struct TTileRulesColour {
    static constexpr uint32_t kPresentTouches = 1;
    static constexpr int32_t kOptimizeMargin = 1;
    static constexpr int32_t kSpanEndPad = 1;
    static constexpr bool kWholeTileFillStaysAbsent = true;
};

template <class TImage>
struct TTileFormat;

template <>
struct TTileFormat<CImage1> : TTileRulesInk {
    typedef TPixel1 TPixel;
    typedef uint8_t TRow;
    typedef TSpanFunc1To1 TSpan;
    static constexpr int32_t kChunkBytes = 16;
    static constexpr uint32_t kOpacityMask = 0xFF;
    static constexpr int32_t kRunBlendOp = PAINT_NORMAL;
    static uint64_t Bits(TPixel1 v) { return v.m_v; }
    static void FillChunk(void* chunk, TPixel1 v) { FillRow1(chunk, kChunkBytes, v.m_v); }
    static void Normalize(TPixel1& v) { ClearTransparentPixel1(v); }
    static void MaxPixel(CImage1& t, int32_t x, int32_t y, TPixel1 v, uint32_t o) { t.MaxPixel(x, y, v, o); }
    // Direct access to the pixels of a tile (a plain 128 x 128 image).
    static TPixel1 Load(const CImage1& t, int32_t x, int32_t y)
    {
        return TPixel1{static_cast<uint8_t>((t.m_pixels[y * t.m_stride + (x >> 3)] >> (x & 7)) & 1)};
    }
    static void Store(CImage1& t, int32_t x, int32_t y, TPixel1 v)
    {
        uint8_t& byte = t.m_pixels[y * t.m_stride + (x >> 3)];
        const uint8_t bit = static_cast<uint8_t>(1u << (x & 7));
        byte = (v.m_v & 1) != 0 ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
    }
    static TSpan Span(const TPaintContext1& ctx) { return GetSpanFunc1To1(ctx); }
    static void CallSpan(const TPaintContext1& ctx, TSpan painter, const TRow* src, int32_t srcX, TRow* dst,
                         int32_t dstX, int32_t count)
    {
        CallSpanFunc1To1(ctx, painter, src, srcX, dst, dstX, count);
    }
    static void FillSpan(const TPaintContext1& ctx, TRow* row, int32_t x, int32_t count)
    {
        FillSpan1(ctx, row, x, count);
    }
    static void FillSpanAA(const TPaintContext1& ctx, TRow* row, int32_t width, double x0, double x1)
    {
        FillSpanAA1(ctx, row, width, x0, x1);
    }
};

// Byte-addressed formats: chunks of 128 pixel records. RUN_BLEND_OP is the
// fill op that blends a run at the caller's opacity (the 16-bit fill blends
// only with op 4; its op 28 stores).
#define VASK_TILE_FORMAT(BITS, RULES, MASK, RUN_BLEND_OP, FILL_CHUNK, BITS_OF, MAX_PIXEL)                     \
    template <>                                                                                               \
    struct TTileFormat<CImage##BITS> : RULES {                                                                \
        typedef TPixel##BITS TPixel;                                                                          \
        typedef TPixel##BITS TRow;                                                                            \
        typedef TSpanFunc##BITS##To##BITS TSpan;                                                              \
        static constexpr int32_t kChunkBytes = 128 * static_cast<int32_t>(sizeof(TPixel##BITS));             \
        static constexpr uint32_t kOpacityMask = MASK;                                                        \
        static constexpr int32_t kRunBlendOp = RUN_BLEND_OP;                                                  \
        static uint64_t Bits(TPixel##BITS v) { return BITS_OF; }                                              \
        static void FillChunk(void* chunk, TPixel##BITS v) { FILL_CHUNK; }                                    \
        static void Normalize(TPixel##BITS& v) { ClearTransparentPixel##BITS(v); }                            \
        static void MaxPixel(CImage##BITS& t, int32_t x, int32_t y, TPixel##BITS v, uint32_t o) { MAX_PIXEL; } \
        static TPixel##BITS Load(const CImage##BITS& t, int32_t x, int32_t y)                                 \
        {                                                                                                     \
            TPixel##BITS v;                                                                                   \
            std::memcpy(&v, t.m_pixels + y * t.m_stride + x * sizeof(TPixel##BITS), sizeof v);                \
            return v;                                                                                         \
        }                                                                                                     \
        static void Store(CImage##BITS& t, int32_t x, int32_t y, TPixel##BITS v)                              \
        {                                                                                                     \
            std::memcpy(t.m_pixels + y * t.m_stride + x * sizeof(TPixel##BITS), &v, sizeof v);                \
        }                                                                                                     \
        static TSpan Span(const TPaintContext##BITS& ctx) { return GetSpanFunc##BITS##To##BITS(ctx); }        \
        static void CallSpan(const TPaintContext##BITS& ctx, TSpan painter, const TRow* src, int32_t srcX,    \
                             TRow* dst, int32_t dstX, int32_t count)                                          \
        {                                                                                                     \
            CallSpanFunc##BITS##To##BITS(ctx, painter, src, srcX, dst, dstX, count);                          \
        }                                                                                                     \
        static void FillSpan(const TPaintContext##BITS& ctx, TRow* row, int32_t x, int32_t count)             \
        {                                                                                                     \
            FillSpan##BITS(ctx, row, x, count);                                                               \
        }                                                                                                     \
        static void FillSpanAA(const TPaintContext##BITS& ctx, TRow* row, int32_t width, double x0, double x1) \
        {                                                                                                     \
            FillSpanAA##BITS(ctx, row, width, x0, x1);                                                        \
        }                                                                                                     \
    };

inline uint64_t PixelBits64(TPixel64 v)
{
    return (static_cast<uint64_t>(v.m_a) << 48) | (static_cast<uint64_t>(v.m_r) << 32) |
           (static_cast<uint64_t>(v.m_g) << 16) | v.m_b;
}

// The pixel of PixelBits64's value.
inline TPixel64 Pixel64FromBits(uint64_t v)
{
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(v);
    p.m_g = static_cast<uint16_t>(v >> 16);
    p.m_r = static_cast<uint16_t>(v >> 32);
    p.m_a = static_cast<uint16_t>(v >> 48);
    return p;
}

VASK_TILE_FORMAT(8, TTileRulesInk, 0xFF, PAINT_NORMAL, FillRow8(chunk, kChunkBytes, v.m_v), v.m_v, t.MaxPixel(x, y, v, o))
VASK_TILE_FORMAT(16, TTileRulesColour, 0xFFFF, PAINT_PROTECT_NORMAL, FillRow16(chunk, kChunkBytes, v.m_v), v.m_v, t.MaxPixel(x, y, v, o))
VASK_TILE_FORMAT(32, TTileRulesColour, 0xFF, PAINT_NORMAL, FillRow32(chunk, kChunkBytes, v.m_v), v.m_v,
                 t.MaxAlphaPixel(x, y, v, o))
VASK_TILE_FORMAT(64, TTileRulesColour, 0xFFFF, PAINT_NORMAL,
                 FillRow64(chunk, kChunkBytes, static_cast<uint32_t>(PixelBits64(v)),
                           static_cast<uint32_t>(PixelBits64(v) >> 32)),
                 PixelBits64(v), t.MaxPixel(x, y, v, o))

#undef VASK_TILE_FORMAT

// A paint context of the calling thread with the given op, opacity and colour.
template <class TContext, class TPixel>
TContext MakeTileContext(int32_t op, uint32_t opacity, TPixel color)
{
    TContext ctx;
    ctx.m_thread = -1;
    ctx.m_op = op;
    ctx.m_opacity = static_cast<typename TContext::TChannel>(opacity);
    ctx.m_color = color;
    return ctx;
}

// True when the n bytes from p are all zero (n > 0).
inline bool IsZeroBlock(const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return b[0] == 0 && std::memcmp(b, b + 1, n - 1) == 0;
}

} // namespace vask
