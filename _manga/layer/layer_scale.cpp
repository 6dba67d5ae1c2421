// Scaling kernels of the layer bitmaps: the wrappers over the content
// rectangle, the parallel area resize and the nearest 1-bit resize.
#include "_manga/layer/layer_scale.h"

#include "_manga/core/parallel.h"
#include "_manga/resample/resize.h"

#include <algorithm>
#include <vector>

namespace vask {

template <class T>
TRect GetScaledTargetRect(const T& dst, const T& src, const TRect& rect)
{
    // A source without width or height gets factor 0, which avoids the division and leaves a
    // target one pixel long on that axis.
    const double fx = src.m_width > 0 ? static_cast<double>(dst.m_width) / src.m_width : 0.0;
    const double fy = src.m_height > 0 ? static_cast<double>(dst.m_height) / src.m_height : 0.0;
    // The added 1 keeps a small rectangle from vanishing: one pixel at factor 0.5 truncates to 0
    // and becomes 1. The target may therefore reach past the destination; the whole of a 1000 wide
    // source gives 501 for a destination of 500.
    return TRect(static_cast<int32_t>(fx * rect.x), static_cast<int32_t>(fy * rect.y),
                 static_cast<int32_t>(fx * rect.w) + 1, static_cast<int32_t>(fy * rect.h) + 1);
}

template <class T>
bool ScaleBitmap(T& dst, const T& src, const TRect& rect, int32_t kind, TProgressFunc progress)
{
    const TRect target = GetScaledTargetRect(dst, src, rect);
    return Resize<T, T>(dst, src, target.x, target.y, target.w, target.h, kind, progress);
}

template <class T>
bool ScaleBitmapMT(T& dst, const T& src, const TRect& rect, int32_t kind, TProgressFunc progress)
{
    const TRect target = GetScaledTargetRect(dst, src, rect);
    return ResizeMT<T>(dst, src, target.x, target.y, target.w, target.h, kind, progress);
}

template <class T>
bool ResizeMT(T& dst, const T& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind,
              TProgressFunc progress)
{
    // PrepareResize works on these copies and may change the rectangle and the kind, while the
    // fallback to Resize still passes on the caller's own values.
    int32_t cx = x;
    int32_t cy = y;
    int32_t cw = w;
    int32_t ch = h;
    int32_t settled = kind;
    int64_t stepX = 0;
    int64_t stepY = 0;
    // Nothing to draw counts as success.
    if (!PrepareResize(dst, src, cx, cy, cw, ch, settled, stepX, stepY) || cw <= 0 || ch <= 0)
        return true;
    if (settled != RESIZE_AREA)
        return Resize<T, T>(dst, src, x, y, w, h, kind, progress);
    TRect cells(cx, cy, cw, ch);
    // From pixels to tile cells: columns 100 to 299 with 128 pixel tiles touch cells 0, 1 and 2.
    cells.ToCells(T::kTileSize);
    std::vector<TAreaResizeItem<T>> items;
    items.reserve(static_cast<size_t>(cells.w) * static_cast<size_t>(cells.h));
    for (int32_t row = cells.y; row < cells.GetBottom(); ++row) {
        for (int32_t col = cells.x; col < cells.GetRight(); ++col) {
            // The tiles are fetched here, before the job starts, so that no worker has to create
            // one in the shared destination. Each item has a tile of its own, and the source is
            // only read. A cell whose tile cannot be had gets no item.
            if (typename T::TImageType* tile = dst.GetTileForWrite(col, row))
                items.push_back(TAreaResizeItem<T>{tile, col * T::kTileSize, row * T::kTileSize, &src, cx, cy, cw,
                                                   ch, stepX, stepY});
        }
    }
    TParallelFunc job(AreaResizeWorker<T>, progress);
    ParallelForEach(job, items);
    return true;
}

template <class T>
void AreaResizeWorker(void* param)
{
    const TAreaResizeItem<T>& item =
        *static_cast<const TAreaResizeItem<T>*>(static_cast<TParallelFuncParam*>(param)->GetData());
    // A tile at the edge is only partly covered: for a rectangle starting at column 100 the first
    // tile writes from column 100 on and keeps its columns 0 to 99.
    const TRect part = GetIntersectRect(TRect(item.m_originX, item.m_originY, T::kTileSize, T::kTileSize),
                                        TRect(item.m_x, item.m_y, item.m_w, item.m_h));
    for (int32_t i = part.y; i < part.GetBottom(); ++i) {
        for (int32_t j = part.x; j < part.GetRight(); ++j) {
            typename T::TPixel v;
            // The sample position comes from the destination coordinates of the whole image, so
            // neighbouring tiles continue the same grid without a seam. Only the write is relative
            // to the tile: column 130 goes to column 2 of the tile at 128.
            SampleArea<T>(*item.m_source, item.m_stepX, item.m_stepY, j, i, v);
            item.m_tile->SetPixel(j - item.m_originX, i - item.m_originY, v);
        }
    }
}

template <class T>
bool ResizeNearest(T& dst, const T& src, int32_t x, int32_t y, int32_t w, int32_t h, TProgressFunc progress)
{
    // Cuts off the part left of the image: x -10 with width 50 becomes x 0 with width 40.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    // Must come before the steps, which divide by these sizes.
    if (dst.m_width <= 0 || dst.m_height <= 0)
        return true;
    // The steps come from the full image sizes, so the rectangle only selects which pixels are
    // redrawn and does not change the scale. A 300 wide source in a 200 wide destination gives 1.5
    // x 65536 = 98304.
    const int64_t stepX = static_cast<int64_t>(static_cast<double>(src.m_width) / dst.m_width * 65536.0);
    const int64_t stepY = static_cast<int64_t>(static_cast<double>(src.m_height) / dst.m_height * 65536.0);
    // A rectangle with nothing left inside the destination makes these limits end the loops before
    // their first pass.
    const int32_t bottom = std::min(dst.m_height, y + h);
    const int32_t right = x + std::min(w, dst.m_width - x);
    const int32_t rows = bottom - y;
    const auto sourceBit = [&src](int64_t px, int64_t py) {
        const uint64_t sx = static_cast<uint64_t>(px >> 16);
        const uint64_t sy = static_cast<uint64_t>(py >> 16);
        // Positions outside the source read as 0, so a source without pixels clears the rectangle.
        if (sx >= static_cast<uint64_t>(src.m_width) || sy >= static_cast<uint64_t>(src.m_height))
            return typename T::TPixel{0};
        return src.GetPixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
    };
    // Starting half a step in samples at the middle of each destination pixel. With a step of 1.5,
    // columns 0, 1 and 2 fall at 0.75, 2.25 and 3.75 and read source columns 0, 2 and 3.
    int64_t py = stepY / 2 + y * stepY;
    for (int32_t i = y; i < bottom; ++i, py += stepY) {
        int64_t px = stepX / 2 + x * stepX;
        for (int32_t j = x; j < right; ++j, px += stepX)
            dst.SetPixel(j, i, sourceBit(px, py));
        SetProgressCount(progress, i - y, rows);
    }
    return true;
}

// The 1-bit format is left out of this list and gets only the target rectangle and ResizeNearest,
// instantiated below.
#define VASK_SCALE_BITMAP(T)                                                                                   \
    template TRect GetScaledTargetRect<T>(const T&, const T&, const TRect&);                                   \
    template bool ScaleBitmap<T>(T&, const T&, const TRect&, int32_t, TProgressFunc);                          \
    template bool ScaleBitmapMT<T>(T&, const T&, const TRect&, int32_t, TProgressFunc);                        \
    template bool ResizeMT<T>(T&, const T&, int32_t, int32_t, int32_t, int32_t, int32_t, TProgressFunc);        \
    template void AreaResizeWorker<T>(void*);
VASK_SCALE_BITMAP(CImageTile8)
VASK_SCALE_BITMAP(CImageTile16)
VASK_SCALE_BITMAP(CImageTile32)
VASK_SCALE_BITMAP(CImageTile64)
#undef VASK_SCALE_BITMAP

template TRect GetScaledTargetRect<CImageTile1>(const CImageTile1&, const CImageTile1&, const TRect&);
template bool ResizeNearest<CImageTile1>(CImageTile1&, const CImageTile1&, int32_t, int32_t, int32_t, int32_t,
                                         TProgressFunc);

} // namespace vask
