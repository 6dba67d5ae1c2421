// The scaling kernels of the layer bitmaps: a bitmap already resized to its
// new size is filled from a copy of its old pixels, only over the part that
// covers the copy's content rectangle.
//
// The area kind can run on the worker threads, one job per 128 x 128
// destination tile, and then gives exactly the pixels of the serial resize
// (resize.h). Steps and positions are 16.16 fixed point held in 64 bits.
//
// Per-format templates over the tiled images of 8, 16 (layer masks), 32 and
// 64 bits; the nearest resize of 1-bit layers has the one instance
// CImageTile1.
//
// Threads: ResizeMT creates every destination tile it will write on the
// calling thread before the jobs start; each job writes only its own tile
// and reads the source, which must not change during the call.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

// One destination tile of a parallel area resize.
template <class T>
struct TAreaResizeItem {
    typename T::TImageType* m_tile;
    // The tile's first pixel in destination coordinates.
    int32_t m_originX;
    int32_t m_originY;
    const T* m_source;
    // The clipped destination rectangle of the whole resize.
    int32_t m_x;
    int32_t m_y;
    int32_t m_w;
    int32_t m_h;
    int64_t m_stepX;
    int64_t m_stepY;
};

// The destination rectangle that covers the source rectangle rect:
// (trunc(fx x), trunc(fy y), trunc(fx w) + 1, trunc(fy h) + 1) with fx, fy
// the destination-to-source size ratios.
template <class T>
TRect GetScaledTargetRect(const T& dst, const T& src, const TRect& rect);

// Fill the destination rectangle over the source rectangle rect with the
// resize of kind (resize.h) of the whole src onto the whole dst: serially,
// or through ResizeMT. The kernel's result.
template <class T>
bool ScaleBitmap(T& dst, const T& src, const TRect& rect, int32_t kind, TProgressFunc progress);
template <class T>
bool ScaleBitmapMT(T& dst, const T& src, const TRect& rect, int32_t kind, TProgressFunc progress);

// The destination rectangle (x, y, w, h) of the resize of src onto dst. The
// area kind runs one job per destination tile on the parallel-for, progress
// reported per batch; a kind that PrepareResize turns into nearest runs
// serially. Always true.
template <class T>
bool ResizeMT(T& dst, const T& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind,
              TProgressFunc progress);

// Worker of ResizeMT: the area samples of the item's tile inside its
// rectangle (the argument is the TParallelFuncParam*).
template <class T>
void AreaResizeWorker(void* param);

// Nearest resize of a 1-bit image into the destination rectangle: 16.16
// steps source / destination size, sampling at step / 2 + i x step; source
// positions outside read 0; progress after each row. Always true.
template <class T>
bool ResizeNearest(T& dst, const T& src, int32_t x, int32_t y, int32_t w, int32_t h, TProgressFunc progress);

#define VASK_SCALE_BITMAP(T)                                                                                   \
    extern template TRect GetScaledTargetRect<T>(const T&, const T&, const TRect&);                            \
    extern template bool ScaleBitmap<T>(T&, const T&, const TRect&, int32_t, TProgressFunc);                   \
    extern template bool ScaleBitmapMT<T>(T&, const T&, const TRect&, int32_t, TProgressFunc);                 \
    extern template bool ResizeMT<T>(T&, const T&, int32_t, int32_t, int32_t, int32_t, int32_t, TProgressFunc); \
    extern template void AreaResizeWorker<T>(void*);
VASK_SCALE_BITMAP(CImageTile8)
VASK_SCALE_BITMAP(CImageTile16)
VASK_SCALE_BITMAP(CImageTile32)
VASK_SCALE_BITMAP(CImageTile64)
#undef VASK_SCALE_BITMAP

extern template TRect GetScaledTargetRect<CImageTile1>(const CImageTile1&, const CImageTile1&, const TRect&);
extern template bool ResizeNearest<CImageTile1>(CImageTile1&, const CImageTile1&, int32_t, int32_t, int32_t,
                                                int32_t, TProgressFunc);

} // namespace vask
