// Flat (untiled) images of 1, 8, 16, 32 and 64 bits per pixel.
//
// Every image is a rectangle of at least 1 x 1 pixels held in one heap buffer
// whose rows follow one another without gaps. A failed allocation leaves a
// valid 1 x 1 image on a one-pixel inline buffer and sets a sticky
// process-wide flag (ImageAllocFailed). New and resized buffers are not
// initialised.
//
// Members take (x, y) first. Writes ignore pixels outside the image and reads
// give 0 there, except the members named Unchecked. The five classes share
// member names (RowPtr, LoadRow, StoreRow, RowHasContent, SetPixel,
// BlendPixel, MaxPixel, MinPixel, MixPixel, GetPixel, HasDirectPixels, the
// blits and copies) so that one template body serves every format and the
// tiled images alike; a member without meaning for a format does nothing.
//
// Values travel as the pixel records of pixel.h: 32-bit colours are
// 0xAARRGGBB with straight alpha, 64-bit pixels four 16-bit channels B, G, R,
// A, 8-bit values ink density, 1-bit values ink as 1 with the leftmost pixel
// of a byte in its lowest bit. Opacities are 0..255 for 1, 8 and 32 bits and
// 0..65535 for 16 and 64 bits.
//
// Images carry no lock: distinct rows of one image may be written by
// different threads at once, nothing else.
#pragma once

#include "_manga/pixel/blend.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"
#include "_manga/core/rect.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vask {

// ---- allocation ----

// Allocates image memory; on failure sets the sticky allocation-failed flag
// and returns null. Blocks are released with free.
void* ImageMalloc(size_t size);
// ImageMalloc with every byte 0; pooled blocks mostly come cleared, so this
// costs less than clearing afterwards.
void* ImageMallocZeroed(size_t size);
// Whether any image allocation of this process has failed; nothing clears it.
bool ImageAllocFailed();

// The allocator behind ImageMalloc, replaceable so that failures can be
// provoked; its blocks must be releasable with free. Null restores malloc.
typedef void* (*TImageAllocator)(size_t size);
void SetImageAllocator(TImageAllocator allocator);

// Asks a new flat image for pixels that are all 0.
struct TZeroPixels {};
constexpr TZeroPixels kZeroPixels{};

// A size <= 0 becomes 1.
void ClampToPositiveSize(int32_t& w, int32_t& h);

// Normalisation of one value: a 32 or 64-bit pixel with alpha 0 becomes all
// zero; the single-channel forms do nothing.
inline void ClearTransparentPixel1(TPixel1&) {}
inline void ClearTransparentPixel8(TPixel8&) {}
inline void ClearTransparentPixel16(TPixel16&) {}
inline void ClearTransparentPixel32(TPixel32& p)
{
    if (p.m_v < 0x01000000u)
        p.m_v = 0;
}
inline void ClearTransparentPixel64(TPixel64& p)
{
    if (p.m_a == 0)
        p = TPixel64{0, 0, 0, 0};
}

// ---- the common base ----

class CImageBase {
public:
    int32_t m_width;
    int32_t m_height;
    // Bytes per row, rounded up for 1 bit per pixel.
    int32_t m_stride;
    // Both sizes are powers of two.
    bool m_isPow2;
    // Row 0; row y starts m_stride * y bytes further.
    uint8_t* m_pixels;
    // Takes over when an allocation fails (one pixel of any format).
    alignas(8) uint8_t m_inlinePixel[8];

    CImageBase(const CImageBase&) = delete;
    CImageBase& operator=(const CImageBase&) = delete;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    size_t GetPixelCount() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height); }
    // Bytes of all rows.
    uint64_t GetPixelBytes() const { return static_cast<uint64_t>(m_stride) * static_cast<uint64_t>(m_height); }

    void SetGeometry(int32_t w, int32_t h, int32_t bitsPerPixel);
    // True when the rectangle keeps a non-empty part inside the image.
    bool IntersectsRect(int32_t x, int32_t y, int32_t w, int32_t h) const;
    // Asks the processor to fetch the cache lines of the rectangle's rows for
    // writing, all at once: a block not touched for long (a new tile) then
    // waits for memory once instead of row by row. The rectangle must lie
    // inside the image; the pixels do not change.
    void PrefetchRectForWrite(int32_t x, int32_t y, int32_t w, int32_t h) const;

protected:
    CImageBase();
    ~CImageBase() = default;

    // Releases the heap buffer (never the inline pixel); m_pixels becomes null.
    void FreePixels();
    // Allocates w x h pixels (sizes already clamped), all 0 when zeroed; on
    // failure falls back to the inline pixel as a 1 x 1 image and returns false.
    bool AllocatePixels(int32_t w, int32_t h, int32_t bitsPerPixel, bool zeroed = false);
    // Address of the byte holding pixel (x, y) when x < width and y < height
    // as unsigned numbers, else null.
    uint8_t* CheckedAddress(int32_t x, int32_t y, int32_t bitsPerPixel) const;
    // x < width and y < height as unsigned numbers (negatives are outside).
    bool IsInside(int32_t x, int32_t y) const
    {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(m_width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(m_height);
    }
};

// ---- the members every format shares ----
// One template over the format's class TImage (which derives from it) and its
// pixel record, defined and instantiated for the five formats in
// image_flat.cpp. Pixels are reached through At: the plain buffer inline,
// otherwise the format's own PixelPtr (virtual for 32 and 64 bits, so that
// display images deriving from CImage32 can keep their pixels elsewhere).

template <class TImage, class TPixelType>
class CImageFlat : public CImageBase {
public:
    typedef TPixelType TPixel;
    typedef TPaintContext<TPixelType> TContext;
    // One element of a row: the pixel record, or a byte of eight pixels for 1 bit.
    typedef typename std::conditional<std::is_same<TPixelType, TPixel1>::value, uint8_t, TPixelType>::type TRow;
    static constexpr int32_t kBits =
        std::is_same<TPixelType, TPixel1>::value ? 1 : static_cast<int32_t>(sizeof(TPixelType) * 8);

    CImageFlat();
    CImageFlat(int32_t w, int32_t h);
    // Every byte of the pixels 0 (a failed allocation as above).
    CImageFlat(int32_t w, int32_t h, TZeroPixels);
    CImageFlat(const CImageFlat& src);
    CImageFlat& operator=(const CImageFlat&) = delete;
    virtual ~CImageFlat();

    // False only for display images whose rows are not addressed from m_pixels.
    virtual bool HasDirectPixels() const;
    void Free();
    // Same size: true and the pixels stay; else reallocates (pixels undefined).
    // Even a failed allocation leaves plain pixels: the 1 x 1 inline one.
    bool Resize(int32_t w, int32_t h);
    // The pixel, for 1 bit the byte holding it; null outside.
    TRow* PixelPtr(int32_t x, int32_t y);
    const TRow* PixelPtrConst(int32_t x, int32_t y) const;

    // Row hooks of the blit and raster templates: a flat row is image memory.
    TRow* RowPtr(int32_t, int32_t y) { return At(0, y); }
    const TRow* RowPtrConst(int32_t, int32_t y, int32_t) const { return At(0, y); }
    void LoadRow(TRow*, int32_t, int32_t, int32_t) const {}
    bool StoreRow(const TRow*, int32_t, int32_t, int32_t) { return true; }
    bool RowHasContent(int32_t, int32_t, int32_t) const { return true; }

    void SetPixel(int32_t x, int32_t y, TPixel v)
    {
        if (TRow* d = At(x, y))
            Store(d, x, v);
    }
    void SetPixelUnchecked(int32_t x, int32_t y, TPixel v) { Store(AtUnchecked(x, y), x, v); }
    TPixel GetPixel(int32_t x, int32_t y) const
    {
        const TRow* d = At(x, y);
        return d != nullptr ? Load(d, x) : TPaintTraits<TPixel>::Zero();
    }

    // For 1 bit these include the spare bits after each row.
    void Fill(TPixel v);
    bool IsFilledWith(TPixel v) const;
    bool IsUniform(TPixel& out) const;
    // Whether the corners of the main diagonals differ (a cheap "not uniform").
    bool CornersDiffer() const;

    // ---- painting, blits and copies ----
    bool PaintRect(const TContext& ctx, int32_t x, int32_t y, int32_t w, int32_t h);
    bool PaintAll(const TContext& ctx);
    bool Blt(const TContext& ctx, int32_t x, int32_t y, const TImage& src, int32_t sx, int32_t sy, int32_t w,
             int32_t h);
    bool BltAll(const TContext& ctx, int32_t x, int32_t y, const TImage& src);
    bool BltSameRect(const TContext& ctx, const TImage& src, const TRect& rect);
    // Resizes to the source and copies it; false when either step fails.
    bool Copy(const TImage& src);
    void CopyFrom(const TImage& src);
    bool CopyAt(int32_t x, int32_t y, const TImage& src);
    bool CopyRectTo(int32_t x, int32_t y, const TImage& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
    bool CopyRect(const TImage& src, const TRect& rect);

protected:
    // A context painting the colour v with the operation at the opacity.
    static TContext ContextOf(int32_t op, uint32_t opacity, TPixel v);

    // Set while m_pixels is the buffer Resize allocated, rows m_stride bytes
    // apart; cleared by Free. Display images give that buffer up with Free,
    // so every access of theirs goes through their pixel-pointer members.
    bool m_plainPixels = false;

    // The plain addresses, without any test.
    TRow* PixelPtrUnchecked(int32_t x, int32_t y) const
    {
        return reinterpret_cast<TRow*>(m_pixels + static_cast<ptrdiff_t>(y) * m_stride) + (kBits == 1 ? x >> 3 : x);
    }
    const TRow* PixelPtrUncheckedConst(int32_t x, int32_t y) const { return PixelPtrUnchecked(x, y); }

    // Pixel addresses with the plain addressing inlined.
    TRow* At(int32_t x, int32_t y)
    {
        if (!m_plainPixels)
            return Self().PixelPtr(x, y);
        return IsInside(x, y) ? PixelPtrUnchecked(x, y) : nullptr;
    }
    const TRow* At(int32_t x, int32_t y) const
    {
        if (!m_plainPixels)
            return Self().PixelPtrConst(x, y);
        return IsInside(x, y) ? PixelPtrUnchecked(x, y) : nullptr;
    }
    TRow* AtUnchecked(int32_t x, int32_t y)
    {
        return m_plainPixels ? PixelPtrUnchecked(x, y) : Self().PixelPtrUnchecked(x, y);
    }
    const TRow* AtUnchecked(int32_t x, int32_t y) const
    {
        return m_plainPixels ? PixelPtrUnchecked(x, y) : Self().PixelPtrUncheckedConst(x, y);
    }

private:
    TImage& Self() { return static_cast<TImage&>(*this); }
    const TImage& Self() const { return static_cast<const TImage&>(*this); }

    // Pixel x in its row element: the whole record, or bit x & 7 of the byte.
    static void Store(TRow* d, int32_t x, TPixel v)
    {
        if constexpr (kBits == 1)
            *d = static_cast<uint8_t>((*d & ~(1u << (x & 7))) | ((v.m_v & 1u) << (x & 7)));
        else
            *d = v;
    }
    static TPixel Load(const TRow* d, int32_t x)
    {
        if constexpr (kBits == 1)
            return TPixel1{static_cast<uint8_t>((*d >> (x & 7)) & 1)};
        else
            return *d;
    }
};

// ---- whole-byte pixel records: 8 to 64 bits (image_records.cpp) ----

template <class TImage, class TPixelType>
class CImageRecords : public CImageFlat<TImage, TPixelType> {
public:
    typedef CImageFlat<TImage, TPixelType> TFlat;
    typedef TPixelType TPixel;
    using TFlat::TFlat;

    // Mean of the 2 x 2 block at (x, y), truncated for one channel and
    // alpha-weighted for colours: checked (0 unless it fits) and unchecked.
    TPixel GetAverage2x2Checked(int32_t x, int32_t y) const;
    TPixel GetAverage2x2(int32_t x, int32_t y) const;
    // The format's BlendRect over the whole image.
    bool BlendAll(TPixel v, uint32_t o);
};

// ---- one channel of values: 8 and 16 bits (image_value.cpp) ----

template <class TImage, class TPixelType>
class CImageValue : public CImageRecords<TImage, TPixelType> {
public:
    typedef CImageFlat<TImage, TPixelType> TFlat;
    typedef TPixelType TPixel;
    using CImageRecords<TImage, TPixelType>::CImageRecords;

    // The lerp toward v by o (o full stores v).
    void BlendPixel(int32_t x, int32_t y, TPixel v, uint32_t o);
    void BlendPixelInside(int32_t x, int32_t y, TPixel v, uint32_t o);
    // Raises the pixel to v * o / full opacity, rounded.
    void MaxPixel(int32_t x, int32_t y, TPixel v, uint32_t o);
    void MaxPixel(int32_t x, int32_t y, TPixel v);
    void MinPixel(int32_t x, int32_t y, TPixel v);
    void MixPixel(int32_t, int32_t, TPixel, uint32_t) {}
    void ClearTransparent() {}
    // Keep-alpha normal blend of a value over a rectangle.
    bool BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel v, uint32_t o);
};

// ---- four channels with alpha: 32 and 64 bits (image_colour.cpp) ----
// The buffer and pixel-pointer members are virtual here.

template <class TImage, class TPixelType>
class CImageColour : public CImageRecords<TImage, TPixelType> {
public:
    typedef CImageFlat<TImage, TPixelType> TFlat;
    typedef TPixelType TPixel;
    typedef typename std::conditional<std::is_same<TPixelType, TPixel32>::value, TBlendFunc32, TBlendFunc64>::type
        TBlendFunc;
    using CImageRecords<TImage, TPixelType>::CImageRecords;

    // Display images keep their pixels elsewhere and override these; here
    // they are the plain buffer's.
    virtual void Free() { TFlat::Free(); }
    virtual bool Resize(int32_t w, int32_t h) { return TFlat::Resize(w, h); }
    virtual TPixel* PixelPtr(int32_t x, int32_t y) { return TFlat::PixelPtr(x, y); }
    virtual const TPixel* PixelPtrConst(int32_t x, int32_t y) const { return TFlat::PixelPtrConst(x, y); }
    virtual TPixel* PixelPtrUnchecked(int32_t x, int32_t y) { return TFlat::PixelPtrUnchecked(x, y); }
    virtual const TPixel* PixelPtrUncheckedConst(int32_t x, int32_t y) const
    {
        return TFlat::PixelPtrUncheckedConst(x, y);
    }

    // Normal blend keeping the destination alpha.
    void BlendPixelOpaque(int32_t x, int32_t y, TPixel v, uint32_t o);
    // The same for pixels that are not transparent.
    void BlendPixelInside(int32_t x, int32_t y, TPixel v, uint32_t o);
    void BlendPixelWith(TBlendFunc kernel, int32_t x, int32_t y, TPixel v, uint32_t o);
    void MaxPixel(int32_t, int32_t, TPixel) {}
    void MinPixel(int32_t, int32_t, TPixel) {}
    // 0 for a transparent pixel whatever its colour.
    TPixel GetVisiblePixel(int32_t x, int32_t y) const;
    // Gives every transparent pixel the value 0; rows are only read unless
    // they hold such a pixel with some colour.
    void ClearTransparent();

protected:
    // Runs a blend kernel on a pixel record (the records are packed, so the
    // value goes through a local).
    static void ApplyKernel(TBlendFunc kernel, TPixel* d, TPixel v, uint32_t o);
};

// ---- 32 bits per pixel ----

class CImage32 : public CImageColour<CImage32, TPixel32> {
public:
    using CImageColour::CImageColour;

    // Raises the alpha to Div255(alpha(c) * o) with c's colour where it is lower.
    void MaxAlphaPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o);
    // Normal blend with the transparent and opaque cases exact.
    void BlendPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o);
    void MixPixel(int32_t, int32_t, TPixel32, uint32_t) {}
    void AddPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o);

    TPixel32 GetPixelUnchecked(int32_t x, int32_t y) const { return *AtUnchecked(x, y); }
    uint32_t GetPixelLuminance(int32_t x, int32_t y) const;
    // The coordinates wrapped into the image (a tiling texture).
    TPixel32 GetPixelWrap(int32_t x, int32_t y) const;
    // The 2 x 2 mean, the edge pixel where the block does not fit.
    TPixel32 GetAverage2x2Clamped(int32_t x, int32_t y) const;
    void Get2x2(int32_t x, int32_t y, TPixel32& d00, TPixel32& d10, TPixel32& d01, TPixel32& d11) const;
    void Get2x2Unchecked(int32_t x, int32_t y, TPixel32& d00, TPixel32& d10, TPixel32& d01, TPixel32& d11) const
    {
        d00 = GetPixelUnchecked(x, y);
        d10 = GetPixelUnchecked(x + 1, y);
        d01 = GetPixelUnchecked(x, y + 1);
        d11 = GetPixelUnchecked(x + 1, y + 1);
    }

    // ---- painting, blits and copies ----
    // Source-over blend of a colour over a rectangle.
    bool BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c, uint32_t o);
    bool BlendTRect(const TRect& rect, TPixel32 c, uint32_t o);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c);
    bool FillTRect(const TRect& rect, TPixel32 c);

    // Nearest-neighbour scaling; only copy, normal and keep-alpha normal paint.
    bool StretchBlt(const TPaintContext32& ctx, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& src,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh);
    bool StretchBltAll(const TPaintContext32& ctx, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& src);
    bool StretchCopy(const CImage32& src);
    bool StretchCopyRect(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& src);

    // ---- drawing helpers (row runs in image_paint.cpp, the rest and the
    // whole-image operations in image_draw.cpp) ----
    // Runs, discs and patterns paint with a normal (source-over) context and
    // return false when nothing of them lies inside the image.
    // Columns x0 .. x1 (both included, in either order) of row y.
    bool BlendHLine(int32_t x0, int32_t x1, int32_t y, TPixel32 c, uint32_t o);
    // Rows y0 .. y1 (both included, in either order) of column x.
    bool BlendVLine(int32_t x, int32_t y0, int32_t y1, TPixel32 c, uint32_t o);
    // BlendVLine of each of n columns in turn, walked row by row (the same
    // pixels as the calls one after the other, in one pass over the rows).
    struct TColumnRun {
        int32_t m_x;
        int32_t m_y0;
        int32_t m_y1;
        TPixel32 m_colour;
        uint32_t m_opacity;
    };
    void BlendVLines(const TColumnRun* runs, size_t n);
    // The real intervals x0 .. x1 of row y / y0 .. y1 of column x, with
    // fractional coverage at their ends.
    bool BlendHLineAA(double x0, double x1, int32_t y, TPixel32 c, uint32_t o);
    bool BlendVLineAA(int32_t x, double y0, double y1, TPixel32 c, uint32_t o);
    // A disc of radius r around (cx, cy), one span per integer row.
    bool BlendDisc(double cx, double cy, double r, TPixel32 c, uint32_t o, bool aa);
    // Rows from top (first row) toward bottom; every row keeps top's alpha.
    void FillGradientV(TPixel32 top, TPixel32 bottom);
    // Checkerboards of period / 2 pixel cells (period a power of two), c1 in
    // the cell at the offset; false for a period of 0 or less.
    bool FillCheckerRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c1, TPixel32 c2, int32_t period,
                         int32_t offX, int32_t offY);
    bool FillChecker(TPixel32 c1, TPixel32 c2, int32_t period);
    bool FillCheckerShifted(TPixel32 c1, TPixel32 c2, int32_t period, int32_t offX, int32_t offY);
    // The same writing only B, G and R.
    bool FillCheckerRectKeepAlpha(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c1, TPixel32 c2,
                                  int32_t period, int32_t offX, int32_t offY);
    bool FillCheckerKeepAlpha(TPixel32 c1, TPixel32 c2, int32_t period);
    bool FillCheckerShiftedKeepAlpha(TPixel32 c1, TPixel32 c2, int32_t period, int32_t offX, int32_t offY);
    // Makes every pixel opaque over a solid colour or a checkerboard.
    bool FlattenOnColorRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 bg);
    bool FlattenOnColor(TPixel32 bg);
    bool FlattenOnCheckerRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c1, TPixel32 c2, int32_t period,
                              int32_t offX, int32_t offY);
    bool FlattenOnChecker(TPixel32 c1, TPixel32 c2, int32_t period);
    bool FlattenOnCheckerShifted(TPixel32 c1, TPixel32 c2, int32_t period, int32_t offX, int32_t offY);
    // Kinds 0 AND v, 1 OR v, 2 XOR v, 3 NOT, 4 alpha >> 7, 5 over colour v,
    // 6 colour v with alpha from darkness, 7 grey, 8 colour v with alpha
    // from the inverse channel mean; others nothing.
    bool PixelOperationRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint32_t v);
    void PixelOperation(int32_t kind, uint32_t v);
    void Premultiply();
    void Unpremultiply();
    void FlipHorizontal();
    void FlipVertical();
    bool IsTransparent() const;
    bool HasNonOpaquePixel() const;
    bool Equals(const CImage32& other) const;
    // Keeps the part inside the rectangle; null or a rectangle of the
    // image's own size does nothing. False when the allocation fails.
    bool Crop(const TRect* rect);
    // ---- end of drawing helpers ----
};

// ---- 1 bit per pixel ----

class CImage1 : public CImageFlat<CImage1, TPixel1> {
public:
    using CImageFlat::CImageFlat;

    // The byte holding pixel (x, y) and the pixel's bit in it, null outside.
    uint8_t* PixelPtrAndBit(int32_t x, int32_t y, int32_t& bit);
    const uint8_t* PixelPtrAndBitConst(int32_t x, int32_t y, int32_t& bit) const;
    uint8_t* GetRow(int32_t y);
    const uint8_t* GetRowConst(int32_t y) const;

    void BlendPixelOpaque(int32_t x, int32_t y, TPixel1 v, uint32_t o);
    void MaxPixel(int32_t, int32_t, TPixel1, uint32_t) {}
    // Sets the bit for 1 (OR) / clears it for 0 (AND).
    void MaxPixel(int32_t x, int32_t y, TPixel1 v);
    void MinPixel(int32_t x, int32_t y, TPixel1 v);
    // Writes the value only at opacity 128 or more.
    void BlendPixel(int32_t x, int32_t y, TPixel1 v, uint32_t o);
    void MixPixel(int32_t, int32_t, TPixel1, uint32_t) {}
    TPixel1 GetPixelWrap(int32_t x, int32_t y) const;
    // Coverage of pixels x, x + 1 of rows y, y + 1: 0, 64, 128, 192 or 255.
    uint8_t GetCoverage2x2(int32_t x, int32_t y) const;
    uint8_t GetCoverage2x2Unchecked(int32_t x, int32_t y) const;

    // Eight pixels at once: the whole byte holding pixel (x, y).
    void SetByte(int32_t x, int32_t y, uint8_t b);
    uint8_t GetByte(int32_t x, int32_t y) const;

    using CImageFlat::Fill;
    void Fill(bool v);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel1 bit);
    using CImageFlat::IsUniform;
    bool IsUniform() const;
    bool IsClear() const;
    bool Equals(const CImage1& other) const;
    void ClearTransparent() {}
};

// ---- 8 bits per pixel ----

class CImage8 : public CImageValue<CImage8, TPixel8> {
public:
    using CImageValue::CImageValue;

    void BlendPixelOpaque(int32_t x, int32_t y, TPixel8 v, uint32_t o);
    TPixel8 GetPixelWrap(int32_t x, int32_t y) const;
    // The 2 x 2 mean, the edge pixel where the block does not fit.
    TPixel8 GetAverage2x2Clamped(int32_t x, int32_t y) const;
    void Get2x2(int32_t x, int32_t y, TPixel8& d00, TPixel8& d10, TPixel8& d01, TPixel8& d11) const;
    void Get2x2Unchecked(int32_t x, int32_t y, TPixel8& d00, TPixel8& d10, TPixel8& d01, TPixel8& d11) const
    {
        const uint8_t* p = m_pixels + (static_cast<ptrdiff_t>(y) * m_stride + x);
        d00.m_v = p[0];
        d10.m_v = p[1];
        d01.m_v = p[m_stride];
        d11.m_v = p[m_stride + 1];
    }

    using CImageValue::IsUniform;
    bool IsUniform() const;
    bool IsClear() const;
    // Kinds 0 AND v, 1 OR v, 2 XOR v, 3 NOT, 4 shift right by 7; others nothing.
    bool PixelOperationRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint8_t v);
    void PixelOperation(int32_t kind, uint8_t v);
    void FlipHorizontal();
    void FlipVertical();
    void GetMinMax(uint8_t& min, uint8_t& max) const;
    // Every value becomes min(255, trunc(f * value)).
    void Scale(double f);

    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel8 v);
    // Columns x0 .. x1 (both included, in either order) of row y.
    bool BlendHLine(int32_t x0, int32_t x1, int32_t y, TPixel8 v, uint32_t o);
    // The real interval x0 .. x1 of row y with fractional coverage at its ends.
    bool BlendHLineAA(double x0, double x1, int32_t y, TPixel8 v, uint32_t o);
};

// ---- 16 bits per pixel ----

class CImage16 : public CImageValue<CImage16, TPixel16> {
public:
    using CImageValue::CImageValue;

    // The 16-bit lerp (o 0 keeps, o 65535 stores).
    void BlendPixelOpaque(int32_t x, int32_t y, TPixel16 v, uint32_t o);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel16 v);
};

// ---- 64 bits per pixel ----
// Also holds displacement maps: (G << 16 | B) as a signed 16.16 dx and
// (A << 16 | R) as dy.

class CImage64 : public CImageColour<CImage64, TPixel64> {
public:
    using CImageColour::CImageColour;

    // Raises the alpha toward Div65535(alpha(v) * o), mixing the colour.
    void MaxAlphaPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o);
    void MaxPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o);
    using CImageColour::MaxPixel;
    void BlendPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o);
    // Source-over colour mix; the alpha moves toward alpha(v) by o.
    void MixPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o);

    // Smallest and largest dx and dy of a displacement map.
    void GetPairRange(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const;
    void GetMaxPairMagnitude(int32_t& mx, int32_t& my) const;

    // Keep-alpha normal blend of a colour over a rectangle.
    bool BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel64 v, uint32_t o);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel64 v);
};

extern template class CImageFlat<CImage1, TPixel1>;
extern template class CImageFlat<CImage8, TPixel8>;
extern template class CImageFlat<CImage16, TPixel16>;
extern template class CImageFlat<CImage32, TPixel32>;
extern template class CImageFlat<CImage64, TPixel64>;
extern template class CImageRecords<CImage8, TPixel8>;
extern template class CImageRecords<CImage16, TPixel16>;
extern template class CImageRecords<CImage32, TPixel32>;
extern template class CImageRecords<CImage64, TPixel64>;
extern template class CImageValue<CImage8, TPixel8>;
extern template class CImageValue<CImage16, TPixel16>;
extern template class CImageColour<CImage32, TPixel32>;
extern template class CImageColour<CImage64, TPixel64>;

} // namespace vask
