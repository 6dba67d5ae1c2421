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

namespace vask {

// ---- allocation ----

// Allocates image memory; on failure sets the sticky allocation-failed flag
// and returns null. Blocks are released with free.
void* ImageMalloc(size_t size);
// Whether any image allocation of this process has failed; nothing clears it.
bool ImageAllocFailed();

// The allocator behind ImageMalloc, replaceable so that failures can be
// provoked; its blocks must be releasable with free. Null restores malloc.
typedef void* (*TImageAllocator)(size_t size);
void SetImageAllocator(TImageAllocator allocator);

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

    void SetGeometry(int32_t w, int32_t h, int32_t bitsPerPixel);
    // True when the rectangle keeps a non-empty part inside the image.
    bool IntersectsRect(int32_t x, int32_t y, int32_t w, int32_t h) const;

protected:
    CImageBase();
    ~CImageBase() = default;

    // Releases the heap buffer (never the inline pixel); m_pixels becomes null.
    void FreePixels();
    // Allocates w x h pixels (sizes already clamped); on failure falls back
    // to the inline pixel as a 1 x 1 image and returns false.
    bool AllocatePixels(int32_t w, int32_t h, int32_t bitsPerPixel);
    // Copies the pixels of an image of the same format and size; a size
    // mismatch (after a failed allocation) copies nothing.
    void CopyPixelsFrom(const CImageBase& src);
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

// ---- 32 bits per pixel ----

class CImage32 : public CImageBase {
public:
    typedef TPixel32 TPixel;
    typedef TPaintContext32 TContext;

    CImage32();
    CImage32(int32_t w, int32_t h);
    CImage32(const CImage32& src);
    CImage32& operator=(const CImage32&) = delete;
    virtual ~CImage32();

    // False only for display images whose rows are not addressed from m_pixels.
    virtual bool HasDirectPixels() const;
    virtual void Free();
    // Same size: true and the pixels stay; else reallocates (pixels undefined).
    virtual bool Resize(int32_t w, int32_t h);
    virtual TPixel32* PixelPtr(int32_t x, int32_t y);
    virtual const TPixel32* PixelPtrConst(int32_t x, int32_t y) const;
    virtual TPixel32* PixelPtrUnchecked(int32_t x, int32_t y);
    virtual const TPixel32* PixelPtrUncheckedConst(int32_t x, int32_t y) const;

    // Row hooks of the blit and raster templates: a flat row is image memory.
    TPixel32* RowPtr(int32_t thread, int32_t y);
    const TPixel32* RowPtrConst(int32_t x, int32_t y, int32_t count) const;
    void LoadRow(TPixel32*, int32_t, int32_t, int32_t) const {}
    bool StoreRow(const TPixel32*, int32_t, int32_t, int32_t) { return true; }
    bool RowHasContent(int32_t, int32_t, int32_t) const { return true; }

    void SetPixel(int32_t x, int32_t y, TPixel32 c)
    {
        if (TPixel32* d = At(x, y))
            *d = c;
    }
    void SetPixelUnchecked(int32_t x, int32_t y, TPixel32 c) { *AtUnchecked(x, y) = c; }
    // Normal blend keeping the destination alpha.
    void BlendPixelOpaque(int32_t x, int32_t y, TPixel32 c, uint32_t o);
    // Raises the alpha to Div255(alpha(c) * o) with c's colour where it is lower.
    void MaxAlphaPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o);
    void MaxPixel(int32_t, int32_t, TPixel32) {}
    void MinPixel(int32_t, int32_t, TPixel32) {}
    // Normal blend with the transparent and opaque cases exact.
    void BlendPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o);
    // Keep-alpha blend of pixels that are not transparent.
    void BlendPixelInside(int32_t x, int32_t y, TPixel32 c, uint32_t o);
    void MixPixel(int32_t, int32_t, TPixel32, uint32_t) {}
    void AddPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o);
    void BlendPixelWith(TBlendFunc32 kernel, int32_t x, int32_t y, TPixel32 c, uint32_t o);

    TPixel32 GetPixel(int32_t x, int32_t y) const
    {
        const TPixel32* d = At(x, y);
        return d != nullptr ? *d : TPixel32{0};
    }
    // 0 for a transparent pixel whatever its colour.
    TPixel32 GetVisiblePixel(int32_t x, int32_t y) const;
    TPixel32 GetPixelUnchecked(int32_t x, int32_t y) const { return *AtUnchecked(x, y); }
    uint32_t GetPixelLuminance(int32_t x, int32_t y) const;
    // The coordinates wrapped into the image (a tiling texture).
    TPixel32 GetPixelWrap(int32_t x, int32_t y) const;
    // Alpha-weighted mean of the 2 x 2 block at (x, y): checked (0 unless it
    // fits), clamped (the edge pixel where it does not fit), unchecked.
    TPixel32 GetAverage2x2Checked(int32_t x, int32_t y) const;
    TPixel32 GetAverage2x2Clamped(int32_t x, int32_t y) const;
    TPixel32 GetAverage2x2(int32_t x, int32_t y) const;
    void Get2x2(int32_t x, int32_t y, TPixel32& d00, TPixel32& d10, TPixel32& d01, TPixel32& d11) const;
    void Get2x2Unchecked(int32_t x, int32_t y, TPixel32& d00, TPixel32& d10, TPixel32& d01, TPixel32& d11) const;

    void Fill(TPixel32 c);
    bool IsUniform(TPixel32& out) const;
    bool IsFilledWith(TPixel32 c) const;
    bool CornersDiffer() const;
    void ClearTransparent();

    // ---- painting, blits and copies ----
    bool PaintRect(const TPaintContext32& ctx, int32_t x, int32_t y, int32_t w, int32_t h);
    bool PaintAll(const TPaintContext32& ctx);
    // Source-over blend of a colour over a rectangle.
    bool BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c, uint32_t o);
    bool BlendTRect(const TRect& rect, TPixel32 c, uint32_t o);
    bool BlendAll(TPixel32 c, uint32_t o);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c);
    bool FillTRect(const TRect& rect, TPixel32 c);

    bool Blt(const TPaintContext32& ctx, int32_t x, int32_t y, const CImage32& src, int32_t sx, int32_t sy, int32_t w,
             int32_t h);
    bool BltAll(const TPaintContext32& ctx, int32_t x, int32_t y, const CImage32& src);
    bool BltSameRect(const TPaintContext32& ctx, const CImage32& src, const TRect& rect);
    // Nearest-neighbour scaling; only copy, normal and keep-alpha normal paint.
    bool StretchBlt(const TPaintContext32& ctx, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& src,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh);
    bool StretchBltAll(const TPaintContext32& ctx, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& src);
    bool StretchCopy(const CImage32& src);
    bool StretchCopyRect(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& src);

    // Resizes to the source and copies it; false when either step fails.
    bool Copy(const CImage32& src);
    void CopyFrom(const CImage32& src);
    bool CopyAt(int32_t x, int32_t y, const CImage32& src);
    bool CopyRectTo(int32_t x, int32_t y, const CImage32& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
    bool CopyRect(const CImage32& src, const TRect& rect);

    // ---- drawing helpers and whole-image operations (image_draw.cpp) ----
    // Runs, discs and patterns paint with a normal (source-over) context and
    // return false when nothing of them lies inside the image.
    // Columns x0 .. x1 (both included, in either order) of row y.
    bool BlendHLine(int32_t x0, int32_t x1, int32_t y, TPixel32 c, uint32_t o);
    // Rows y0 .. y1 (both included, in either order) of column x.
    bool BlendVLine(int32_t x, int32_t y0, int32_t y1, TPixel32 c, uint32_t o);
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

private:
    // Set while m_pixels is the buffer this class allocated, addressed as
    // x + y * width words; cleared by CImage32::Free. Images derived from
    // CImage32 that keep their pixels elsewhere give that buffer up with
    // CImage32::Free, so every access of theirs goes through their
    // pixel-pointer members.
    bool m_plainPixels = false;

    // Pixel addresses with the plain addressing inlined; derived images go
    // through their own pixel-pointer members.
    TPixel32* PlainAt(int32_t x, int32_t y) const
    {
        return reinterpret_cast<TPixel32*>(m_pixels) + (static_cast<ptrdiff_t>(y) * m_width + x);
    }
    TPixel32* At(int32_t x, int32_t y)
    {
        if (!m_plainPixels)
            return PixelPtr(x, y);
        return IsInside(x, y) ? PlainAt(x, y) : nullptr;
    }
    const TPixel32* At(int32_t x, int32_t y) const
    {
        if (!m_plainPixels)
            return PixelPtrConst(x, y);
        return IsInside(x, y) ? PlainAt(x, y) : nullptr;
    }
    TPixel32* AtUnchecked(int32_t x, int32_t y) { return m_plainPixels ? PlainAt(x, y) : PixelPtrUnchecked(x, y); }
    const TPixel32* AtUnchecked(int32_t x, int32_t y) const
    {
        return m_plainPixels ? PlainAt(x, y) : PixelPtrUncheckedConst(x, y);
    }
};

// ---- 1 bit per pixel ----

class CImage1 : public CImageBase {
public:
    typedef TPixel1 TPixel;
    typedef TPaintContext1 TContext;

    CImage1();
    CImage1(int32_t w, int32_t h);
    CImage1(const CImage1& src);
    CImage1& operator=(const CImage1&) = delete;
    virtual ~CImage1();
    virtual bool HasDirectPixels() const;

    void Free();
    bool Resize(int32_t w, int32_t h);
    // The byte holding pixel (x, y), null outside.
    uint8_t* PixelPtr(int32_t x, int32_t y);
    const uint8_t* PixelPtrConst(int32_t x, int32_t y) const;
    // The same, also giving the pixel's bit in the byte.
    uint8_t* PixelPtrAndBit(int32_t x, int32_t y, int32_t& bit);
    const uint8_t* PixelPtrAndBitConst(int32_t x, int32_t y, int32_t& bit) const;
    uint8_t* GetRow(int32_t y);
    const uint8_t* GetRowConst(int32_t y) const;

    uint8_t* RowPtr(int32_t thread, int32_t y);
    const uint8_t* RowPtrConst(int32_t x, int32_t y, int32_t count) const;
    void LoadRow(uint8_t*, int32_t, int32_t, int32_t) const {}
    bool StoreRow(const uint8_t*, int32_t, int32_t, int32_t) { return true; }
    bool RowHasContent(int32_t, int32_t, int32_t) const { return true; }

    void SetPixel(int32_t x, int32_t y, TPixel1 v);
    void SetPixelUnchecked(int32_t x, int32_t y, TPixel1 v);
    void BlendPixelOpaque(int32_t x, int32_t y, TPixel1 v, uint32_t o);
    void MaxPixel(int32_t, int32_t, TPixel1, uint32_t) {}
    // Sets the bit for 1 (OR) / clears it for 0 (AND).
    void MaxPixel(int32_t x, int32_t y, TPixel1 v);
    void MinPixel(int32_t x, int32_t y, TPixel1 v);
    // Writes the value only at opacity 128 or more.
    void BlendPixel(int32_t x, int32_t y, TPixel1 v, uint32_t o);
    void MixPixel(int32_t, int32_t, TPixel1, uint32_t) {}
    TPixel1 GetPixel(int32_t x, int32_t y) const;
    TPixel1 GetPixelWrap(int32_t x, int32_t y) const;
    // Coverage of pixels x, x + 1 of rows y, y + 1: 0, 64, 128, 192 or 255.
    uint8_t GetCoverage2x2(int32_t x, int32_t y) const;
    uint8_t GetCoverage2x2Unchecked(int32_t x, int32_t y) const;

    // Eight pixels at once: the whole byte holding pixel (x, y).
    void SetByte(int32_t x, int32_t y, uint8_t b);
    uint8_t GetByte(int32_t x, int32_t y) const;

    // Whole-buffer operations include the spare bits after each row.
    void Fill(TPixel1 v);
    void Fill(bool v);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel1 bit);
    bool IsFilledWith(TPixel1 bit) const;
    bool IsUniform(TPixel1& out) const;
    bool IsUniform() const;
    bool IsClear() const;
    bool Equals(const CImage1& other) const;
    bool CornersDiffer() const;
    void ClearTransparent() {}

    bool PaintRect(const TPaintContext1& ctx, int32_t x, int32_t y, int32_t w, int32_t h);
    bool PaintAll(const TPaintContext1& ctx);
    bool Blt(const TPaintContext1& ctx, int32_t x, int32_t y, const CImage1& src, int32_t sx, int32_t sy, int32_t w,
             int32_t h);
    bool BltAll(const TPaintContext1& ctx, int32_t x, int32_t y, const CImage1& src);
    bool BltSameRect(const TPaintContext1& ctx, const CImage1& src, const TRect& rect);
    bool Copy(const CImage1& src);
    void CopyFrom(const CImage1& src);
    bool CopyAt(int32_t x, int32_t y, const CImage1& src);
    bool CopyRectTo(int32_t x, int32_t y, const CImage1& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
    bool CopyRect(const CImage1& src, const TRect& rect);
};

// ---- 8 bits per pixel ----

class CImage8 : public CImageBase {
public:
    typedef TPixel8 TPixel;
    typedef TPaintContext8 TContext;

    CImage8();
    CImage8(int32_t w, int32_t h);
    CImage8(const CImage8& src);
    CImage8& operator=(const CImage8&) = delete;
    virtual ~CImage8();
    virtual bool HasDirectPixels() const;

    void Free();
    bool Resize(int32_t w, int32_t h);
    TPixel8* PixelPtr(int32_t x, int32_t y);
    const TPixel8* PixelPtrConst(int32_t x, int32_t y) const;

    TPixel8* RowPtr(int32_t thread, int32_t y);
    const TPixel8* RowPtrConst(int32_t x, int32_t y, int32_t count) const;
    void LoadRow(TPixel8*, int32_t, int32_t, int32_t) const {}
    bool StoreRow(const TPixel8*, int32_t, int32_t, int32_t) { return true; }
    bool RowHasContent(int32_t, int32_t, int32_t) const { return true; }

    void SetPixel(int32_t x, int32_t y, TPixel8 v);
    void SetPixelUnchecked(int32_t x, int32_t y, TPixel8 v);
    void BlendPixelOpaque(int32_t x, int32_t y, TPixel8 v, uint32_t o);
    // Raises the pixel to Div255(v * o).
    void MaxPixel(int32_t x, int32_t y, TPixel8 v, uint32_t o);
    void MaxPixel(int32_t x, int32_t y, TPixel8 v);
    void MinPixel(int32_t x, int32_t y, TPixel8 v);
    void BlendPixel(int32_t x, int32_t y, TPixel8 v, uint32_t o);
    void BlendPixelInside(int32_t x, int32_t y, TPixel8 v, uint32_t o);
    void MixPixel(int32_t, int32_t, TPixel8, uint32_t) {}
    TPixel8 GetPixel(int32_t x, int32_t y) const;
    TPixel8 GetPixelWrap(int32_t x, int32_t y) const;
    // Truncated mean of the 2 x 2 block at (x, y).
    TPixel8 GetAverage2x2Checked(int32_t x, int32_t y) const;
    TPixel8 GetAverage2x2Clamped(int32_t x, int32_t y) const;
    TPixel8 GetAverage2x2(int32_t x, int32_t y) const;
    void Get2x2(int32_t x, int32_t y, TPixel8& d00, TPixel8& d10, TPixel8& d01, TPixel8& d11) const;
    void Get2x2Unchecked(int32_t x, int32_t y, TPixel8& d00, TPixel8& d10, TPixel8& d01, TPixel8& d11) const;

    void Fill(TPixel8 v);
    bool IsFilledWith(TPixel8 v) const;
    bool IsUniform(TPixel8& out) const;
    bool IsUniform() const;
    bool IsClear() const;
    bool CornersDiffer() const;
    void ClearTransparent() {}
    // Kinds 0 AND v, 1 OR v, 2 XOR v, 3 NOT, 4 shift right by 7; others nothing.
    bool PixelOperationRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint8_t v);
    void PixelOperation(int32_t kind, uint8_t v);
    void FlipHorizontal();
    void FlipVertical();
    void GetMinMax(uint8_t& min, uint8_t& max) const;
    // Every value becomes min(255, trunc(f * value)).
    void Scale(double f);

    bool PaintRect(const TPaintContext8& ctx, int32_t x, int32_t y, int32_t w, int32_t h);
    bool PaintAll(const TPaintContext8& ctx);
    bool BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel8 v, uint32_t o);
    bool BlendAll(TPixel8 v, uint32_t o);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel8 v);
    // Columns x0 .. x1 (both included, in either order) of row y.
    bool BlendHLine(int32_t x0, int32_t x1, int32_t y, TPixel8 v, uint32_t o);
    // The real interval x0 .. x1 of row y with fractional coverage at its ends.
    bool BlendHLineAA(double x0, double x1, int32_t y, TPixel8 v, uint32_t o);
    bool Blt(const TPaintContext8& ctx, int32_t x, int32_t y, const CImage8& src, int32_t sx, int32_t sy, int32_t w,
             int32_t h);
    bool BltAll(const TPaintContext8& ctx, int32_t x, int32_t y, const CImage8& src);
    bool BltSameRect(const TPaintContext8& ctx, const CImage8& src, const TRect& rect);
    bool Copy(const CImage8& src);
    void CopyFrom(const CImage8& src);
    bool CopyAt(int32_t x, int32_t y, const CImage8& src);
    bool CopyRectTo(int32_t x, int32_t y, const CImage8& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
    bool CopyRect(const CImage8& src, const TRect& rect);
};

// ---- 16 bits per pixel ----

class CImage16 : public CImageBase {
public:
    typedef TPixel16 TPixel;
    typedef TPaintContext16 TContext;

    CImage16();
    CImage16(int32_t w, int32_t h);
    CImage16(const CImage16& src);
    CImage16& operator=(const CImage16&) = delete;
    virtual ~CImage16();
    virtual bool HasDirectPixels() const;

    void Free();
    bool Resize(int32_t w, int32_t h);
    TPixel16* PixelPtr(int32_t x, int32_t y);
    const TPixel16* PixelPtrConst(int32_t x, int32_t y) const;

    TPixel16* RowPtr(int32_t thread, int32_t y);
    const TPixel16* RowPtrConst(int32_t x, int32_t y, int32_t count) const;
    void LoadRow(TPixel16*, int32_t, int32_t, int32_t) const {}
    bool StoreRow(const TPixel16*, int32_t, int32_t, int32_t) { return true; }
    bool RowHasContent(int32_t, int32_t, int32_t) const { return true; }

    void SetPixel(int32_t x, int32_t y, TPixel16 v);
    void SetPixelUnchecked(int32_t x, int32_t y, TPixel16 v);
    // The 16-bit lerp (o 0 keeps, o 65535 stores).
    void BlendPixelOpaque(int32_t x, int32_t y, TPixel16 v, uint32_t o);
    void MaxPixel(int32_t x, int32_t y, TPixel16 v, uint32_t o);
    void MaxPixel(int32_t x, int32_t y, TPixel16 v);
    void MinPixel(int32_t x, int32_t y, TPixel16 v);
    void BlendPixel(int32_t x, int32_t y, TPixel16 v, uint32_t o);
    void BlendPixelInside(int32_t x, int32_t y, TPixel16 v, uint32_t o);
    void MixPixel(int32_t, int32_t, TPixel16, uint32_t) {}
    TPixel16 GetPixel(int32_t x, int32_t y) const;
    TPixel16 GetAverage2x2Checked(int32_t x, int32_t y) const;
    TPixel16 GetAverage2x2(int32_t x, int32_t y) const;

    void Fill(TPixel16 v);
    bool IsFilledWith(TPixel16 v) const;
    bool IsUniform(TPixel16& out) const;
    bool CornersDiffer() const;
    void ClearTransparent() {}

    bool PaintRect(const TPaintContext16& ctx, int32_t x, int32_t y, int32_t w, int32_t h);
    bool PaintAll(const TPaintContext16& ctx);
    bool BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel16 v, uint32_t o);
    bool BlendAll(TPixel16 v, uint32_t o);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel16 v);
    bool Blt(const TPaintContext16& ctx, int32_t x, int32_t y, const CImage16& src, int32_t sx, int32_t sy, int32_t w,
             int32_t h);
    bool BltAll(const TPaintContext16& ctx, int32_t x, int32_t y, const CImage16& src);
    bool BltSameRect(const TPaintContext16& ctx, const CImage16& src, const TRect& rect);
    bool Copy(const CImage16& src);
    void CopyFrom(const CImage16& src);
    bool CopyAt(int32_t x, int32_t y, const CImage16& src);
    bool CopyRectTo(int32_t x, int32_t y, const CImage16& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
    bool CopyRect(const CImage16& src, const TRect& rect);
};

// ---- 64 bits per pixel ----
// Also holds displacement maps: (G << 16 | B) as a signed 16.16 dx and
// (A << 16 | R) as dy.

class CImage64 : public CImageBase {
public:
    typedef TPixel64 TPixel;
    typedef TPaintContext64 TContext;

    CImage64();
    CImage64(int32_t w, int32_t h);
    CImage64(const CImage64& src);
    CImage64& operator=(const CImage64&) = delete;
    virtual ~CImage64();

    virtual bool HasDirectPixels() const;
    virtual void Free();
    virtual bool Resize(int32_t w, int32_t h);
    virtual TPixel64* PixelPtr(int32_t x, int32_t y);
    virtual const TPixel64* PixelPtrConst(int32_t x, int32_t y) const;
    virtual TPixel64* PixelPtrUnchecked(int32_t x, int32_t y);
    virtual const TPixel64* PixelPtrUncheckedConst(int32_t x, int32_t y) const;

    TPixel64* RowPtr(int32_t thread, int32_t y);
    const TPixel64* RowPtrConst(int32_t x, int32_t y, int32_t count) const;
    void LoadRow(TPixel64*, int32_t, int32_t, int32_t) const {}
    bool StoreRow(const TPixel64*, int32_t, int32_t, int32_t) { return true; }
    bool RowHasContent(int32_t, int32_t, int32_t) const { return true; }

    void SetPixel(int32_t x, int32_t y, TPixel64 v)
    {
        if (TPixel64* d = At(x, y))
            *d = v;
    }
    void SetPixelUnchecked(int32_t x, int32_t y, TPixel64 v) { *AtUnchecked(x, y) = v; }
    void BlendPixelOpaque(int32_t x, int32_t y, TPixel64 v, uint32_t o);
    // Raises the alpha toward Div65535(alpha(v) * o), mixing the colour.
    void MaxAlphaPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o);
    void MaxPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o);
    void MaxPixel(int32_t, int32_t, TPixel64) {}
    void MinPixel(int32_t, int32_t, TPixel64) {}
    void BlendPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o);
    void BlendPixelInside(int32_t x, int32_t y, TPixel64 v, uint32_t o);
    // Source-over colour mix; the alpha moves toward alpha(v) by o.
    void MixPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o);
    void BlendPixelWith(TBlendFunc64 kernel, int32_t x, int32_t y, TPixel64 v, uint32_t o);
    TPixel64 GetPixel(int32_t x, int32_t y) const
    {
        const TPixel64* d = At(x, y);
        return d != nullptr ? *d : TPixel64{0, 0, 0, 0};
    }
    TPixel64 GetVisiblePixel(int32_t x, int32_t y) const;
    TPixel64 GetAverage2x2Checked(int32_t x, int32_t y) const;
    TPixel64 GetAverage2x2(int32_t x, int32_t y) const;

    void Fill(TPixel64 v);
    bool IsFilledWith(TPixel64 v) const;
    bool IsUniform(TPixel64& out) const;
    bool CornersDiffer() const;
    void ClearTransparent();
    // Smallest and largest dx and dy of a displacement map.
    void GetPairRange(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const;
    void GetMaxPairMagnitude(int32_t& mx, int32_t& my) const;

    bool PaintRect(const TPaintContext64& ctx, int32_t x, int32_t y, int32_t w, int32_t h);
    bool PaintAll(const TPaintContext64& ctx);
    // Keep-alpha normal blend of a colour over a rectangle.
    bool BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel64 v, uint32_t o);
    bool BlendAll(TPixel64 v, uint32_t o);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel64 v);
    bool Blt(const TPaintContext64& ctx, int32_t x, int32_t y, const CImage64& src, int32_t sx, int32_t sy, int32_t w,
             int32_t h);
    bool BltAll(const TPaintContext64& ctx, int32_t x, int32_t y, const CImage64& src);
    bool BltSameRect(const TPaintContext64& ctx, const CImage64& src, const TRect& rect);
    bool Copy(const CImage64& src);
    void CopyFrom(const CImage64& src);
    bool CopyAt(int32_t x, int32_t y, const CImage64& src);
    bool CopyRectTo(int32_t x, int32_t y, const CImage64& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
    bool CopyRect(const CImage64& src, const TRect& rect);

private:
    // As in CImage32: set while m_pixels is this class's own plain buffer.
    bool m_plainPixels = false;

    TPixel64* PlainAt(int32_t x, int32_t y) const
    {
        return reinterpret_cast<TPixel64*>(m_pixels) + (static_cast<ptrdiff_t>(y) * m_width + x);
    }
    TPixel64* At(int32_t x, int32_t y)
    {
        if (!m_plainPixels)
            return PixelPtr(x, y);
        return IsInside(x, y) ? PlainAt(x, y) : nullptr;
    }
    const TPixel64* At(int32_t x, int32_t y) const
    {
        if (!m_plainPixels)
            return PixelPtrConst(x, y);
        return IsInside(x, y) ? PlainAt(x, y) : nullptr;
    }
    TPixel64* AtUnchecked(int32_t x, int32_t y) { return m_plainPixels ? PlainAt(x, y) : PixelPtrUnchecked(x, y); }
    const TPixel64* AtUnchecked(int32_t x, int32_t y) const
    {
        return m_plainPixels ? PlainAt(x, y) : PixelPtrUncheckedConst(x, y);
    }
};

} // namespace vask
