// Blits between images of different kinds and formats: a rectangle of a flat
// or tiled source of one pixel format is painted into a flat, display or
// tiled destination of another through the span painter of the pair and the
// paint operation of the destination's paint context.
//
// Every form comes down to one row loop. The request is clipped against both
// images (nothing left: false, nothing touched). Each destination row then
// takes the source row and the destination row (a flat image's own row, a
// tiled image's row buffer of the context's worker slot, -1 using buffer 0),
// optionally thins the source row through a mask list, paints it, writes the
// destination row back, sets the context's span position to the row's first
// destination pixel and grows the context's dirty rectangle from that pixel
// to two columns past the span's last one. Source rows of a tiled image that
// hold only absent default tiles are skipped when the op allows it
// (CanSkipEmptySource); skipped rows add nothing to the dirty rectangle.
//
// The result is true when clipping leaves something, whether or not a row
// was painted. It is false, with nothing painted, when nothing overlaps,
// when a tiled image takes part and the context's worker slot has no row
// buffer in it (below -1, or 16 and above), and when the source and the
// destination are the same tiled image (they would share one row buffer).
//
// Parallel blits into one destination need distinct worker slots and
// disjoint tile rows of a tiled destination; nothing is locked.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_view.h"
#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

// A layer mask applied to a tiled source before it is painted: a mask value
// m (0..65535) at source pixel (x, y) + offset removes about m / 65535 of
// that pixel's coverage (1 bit: cleared from 0x8000 on; 8 and 16 bits: the
// value; 32 and 64 bits: the alpha). 8-bit values and 32-bit alphas go by
// the mask's high byte q alone: v - Div255(q x v); 16-bit values and 64-bit
// alphas by all of m: v - Div65535(m x v). Positions outside the mask and
// null masks change nothing; the source image itself is never changed.
struct TBltMask {
    const CImageTile16* m_mask = nullptr; // not owned
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
};

// Applied in list order; several masks reduce the same pixel one after another.
typedef std::vector<TBltMask> TBltMaskList;

// The paint context of a destination: TPaintContext of its pixel format.
template <class TImage>
using TBltContext = typename TImage::TContext;

// The forms with a mask list exist for tiled sources only; the mask list may
// be null. The copy forms paint with a default context (op copy, full
// opacity, the calling thread) and hand back no dirty rectangle.

// The rectangle (sx, sy, w, h) of src with its top-left pixel at (x, y) of dst.
template <class Dst, class Src>
bool Blt(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, int32_t sx, int32_t sy, int32_t w,
         int32_t h);
template <class Dst, class Src>
bool Blt(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, int32_t sx, int32_t sy, int32_t w,
         int32_t h, const TBltMaskList* masks);
// The source rectangle given as a TRect.
template <class Dst, class Src>
bool Blt(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, const TRect& srcRect);
template <class Dst, class Src>
bool Blt(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, const TRect& srcRect,
         const TBltMaskList* masks);
// The whole source at (x, y).
template <class Dst, class Src>
bool BltWhole(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src);
template <class Dst, class Src>
bool BltWhole(TBltContext<Dst>& ctx, Dst& dst, int32_t x, int32_t y, const Src& src, const TBltMaskList* masks);
// The rectangle onto the same coordinates of dst.
template <class Dst, class Src>
bool BltInPlace(TBltContext<Dst>& ctx, Dst& dst, const Src& src, const TRect& rect, const TBltMaskList* masks);
// Copies of the source rectangle to (x, y), of the rectangle in place, and of
// the whole source to (x, y).
template <class Dst, class Src>
bool CopyRectAt(Dst& dst, int32_t x, int32_t y, const Src& src, const TRect& srcRect, const TBltMaskList* masks);
template <class Dst, class Src>
bool CopyRectInPlace(Dst& dst, const Src& src, const TRect& rect, const TBltMaskList* masks);
template <class Dst, class Src>
bool CopyAt(Dst& dst, int32_t x, int32_t y, const Src& src);
template <class Dst, class Src>
bool CopyAt(Dst& dst, int32_t x, int32_t y, const Src& src, const TBltMaskList* masks);

// ---- the instances (blt.cpp) ----

// (destination, source) pairs with a flat source.
#define VASK_BLT_FLAT_SOURCE_PAIRS(X)                                                                          \
    X(CImageTile1, CImage1)                                                                                     \
    X(CImageTile8, CImage32)                                                                                    \
    X(CImageTile8, CImage8)                                                                                     \
    X(CImageTile16, CImage8)                                                                                    \
    X(CImageTile16, CImage16)                                                                                   \
    X(CImageTile32, CImage32)                                                                                   \
    X(CImageTile64, CImage64)                                                                                   \
    X(CImageView, CImage8)                                                                                      \
    X(CImageView, CImage32)                                                                                     \
    X(CImageViewWin32, CImage8)                                                                                 \
    X(CImageViewWin32, CImage16)                                                                                \
    X(CImageViewWin32, CImage64)                                                                                \
    X(CImage8, CImage16)                                                                                        \
    X(CImage8, CImage32)                                                                                        \
    X(CImage8, CImage8)                                                                                         \
    X(CImage32, CImage1)                                                                                        \
    X(CImage32, CImage8)                                                                                        \
    X(CImage32, CImage16)                                                                                       \
    X(CImage32, CImage64)                                                                                       \
    X(CImage32, CImage32)                                                                                       \
    X(CImage64, CImage64)

// (destination, source) pairs with a tiled source.
#define VASK_BLT_TILED_SOURCE_PAIRS(X)                                                                         \
    X(CImageTile1, CImageTile8)                                                                                 \
    X(CImageTile1, CImageTile16)                                                                                \
    X(CImageTile1, CImageTile32)                                                                                \
    X(CImageTile1, CImageTile1)                                                                                 \
    X(CImageTile8, CImageTile16)                                                                                \
    X(CImageTile8, CImageTile32)                                                                                \
    X(CImageTile8, CImageTile64)                                                                                \
    X(CImageTile8, CImageTile8)                                                                                 \
    X(CImageTile16, CImageTile8)                                                                                \
    X(CImageTile16, CImageTile64)                                                                               \
    X(CImageTile16, CImageTile16)                                                                               \
    X(CImageTile32, CImageTile1)                                                                                \
    X(CImageTile32, CImageTile8)                                                                                \
    X(CImageTile32, CImageTile16)                                                                               \
    X(CImageTile32, CImageTile64)                                                                               \
    X(CImageTile32, CImageTile32)                                                                               \
    X(CImageTile64, CImageTile1)                                                                                \
    X(CImageTile64, CImageTile8)                                                                                \
    X(CImageTile64, CImageTile16)                                                                               \
    X(CImageTile64, CImageTile32)                                                                               \
    X(CImageTile64, CImageTile64)                                                                               \
    X(CImageView, CImageTile32)                                                                                 \
    X(CImage1, CImageTile1)                                                                                     \
    X(CImage8, CImageTile8)                                                                                     \
    X(CImage16, CImageTile16)                                                                                   \
    X(CImage32, CImageTile1)                                                                                    \
    X(CImage32, CImageTile8)                                                                                    \
    X(CImage32, CImageTile64)                                                                                   \
    X(CImage32, CImageTile32)                                                                                   \
    X(CImage64, CImageTile1)                                                                                    \
    X(CImage64, CImageTile8)                                                                                    \
    X(CImage64, CImageTile32)                                                                                   \
    X(CImage64, CImageTile64)

// The forms every pair has; EXT is extern or nothing.
#define VASK_BLT_FORMS(EXT, D, S)                                                                              \
    EXT template bool Blt<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, int32_t, int32_t, int32_t,    \
                                int32_t);                                                                      \
    EXT template bool Blt<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, const TRect&);               \
    EXT template bool BltWhole<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&);                        \
    EXT template bool CopyAt<D, S>(D&, int32_t, int32_t, const S&);

// The forms with a mask list, for tiled sources.
#define VASK_BLT_MASK_FORMS(EXT, D, S)                                                                         \
    EXT template bool Blt<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, int32_t, int32_t, int32_t,    \
                                int32_t, const TBltMaskList*);                                                 \
    EXT template bool Blt<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, const TRect&,                \
                                const TBltMaskList*);                                                          \
    EXT template bool BltWhole<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, const TBltMaskList*);   \
    EXT template bool BltInPlace<D, S>(TBltContext<D>&, D&, const S&, const TRect&, const TBltMaskList*);     \
    EXT template bool CopyRectAt<D, S>(D&, int32_t, int32_t, const S&, const TRect&, const TBltMaskList*);    \
    EXT template bool CopyRectInPlace<D, S>(D&, const S&, const TRect&, const TBltMaskList*);                 \
    EXT template bool CopyAt<D, S>(D&, int32_t, int32_t, const S&, const TBltMaskList*);

#define VASK_BLT_DECLARE_FLAT_SOURCE(D, S) VASK_BLT_FORMS(extern, D, S)
#define VASK_BLT_DECLARE_TILED_SOURCE(D, S) VASK_BLT_FORMS(extern, D, S) VASK_BLT_MASK_FORMS(extern, D, S)

VASK_BLT_FLAT_SOURCE_PAIRS(VASK_BLT_DECLARE_FLAT_SOURCE)
VASK_BLT_TILED_SOURCE_PAIRS(VASK_BLT_DECLARE_TILED_SOURCE)

#undef VASK_BLT_DECLARE_FLAT_SOURCE
#undef VASK_BLT_DECLARE_TILED_SOURCE

} // namespace vask
