/*
 * Works out the size and offset a layer bitmap needs for given content, then moves the pixels into
 * it. FitBitmapRect treats the two axes independently through FitAxis, and RefitContent feeds it
 * the moved content bounds, while ReplaceWithCopyAt takes size and position from its caller. Both
 * copy the pixels aside first, because the resize they run through ResizeOrRestore empties the
 * image.
 */
#include "_manga/layer/bitmap_fit.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vask {

namespace {

// One axis: offset, content position and size.
void FitAxis(int64_t x, int64_t w, int64_t docSize, int64_t& ofs, int64_t& pos, int64_t& size)
{
    // With x = -100, w = 50 and docSize = 1000, rest is 100 and gap 28, so ofs becomes -128, pos
    // 28 and size 1128.
    ofs = std::min<int64_t>(x, 0);
    const int64_t rest = (-ofs) % 128;
    const int64_t gap = rest != 0 ? 128 - rest : 0;
    ofs -= gap;
    pos = std::max<int64_t>(x, 0) + gap;
    size = docSize;
    if (x < 0)
        size += gap - x;
    if (x + w + gap >= docSize)
        size = (x < 0 ? -x : x) + w + gap;
    // The document's far edge lies docSize - ofs pixels into the bitmap, and the case above can
    // fall short of it: x = -1, w = 874, docSize = 1000 gives 1 + 874 + 127 = 1002, raised here to
    // 1128.
    if (size < docSize - ofs)
        size = docSize - ofs;
}

} // namespace

bool TBitmapFit::IsValid() const
{
    // FitAxis yields no offset above 0, so only the lower int32 bound is tested. Positions need no
    // test, since non-empty content ends within the computed sides.
    return m_width >= 1 && m_height >= 1 && m_width <= kMaxBitmapSide && m_height <= kMaxBitmapSide &&
           m_ofsX >= INT_MIN && m_ofsY >= INT_MIN;
}

TBitmapFit FitBitmapRect(int64_t x, int64_t y, int64_t w, int64_t h, int64_t docWidth, int64_t docHeight)
{
    TBitmapFit fit;
    FitAxis(x, w, docWidth, fit.m_ofsX, fit.m_posX, fit.m_width);
    FitAxis(y, h, docHeight, fit.m_ofsY, fit.m_posY, fit.m_height);
    return fit;
}

} // namespace vask

namespace vask {

namespace {

bool IsSideAllowed(int64_t side)
{
    return side >= 1 && side <= kMaxBitmapSide;
}

// Resizes through resize; when the size is not reached, back to the old one
// with saved at restore.
template <class TTile>
bool ResizeOrRestore(TTile& image, int32_t width, int32_t height, const TTile& saved, const TRect& restore,
                     const std::function<void(int32_t, int32_t)>& resize)
{
    const int32_t oldWidth = image.m_width;
    const int32_t oldHeight = image.m_height;
    resize(width, height);
    // The callback returns nothing, so the size reached is the one sign of success.
    if (image.m_width == width && image.m_height == height)
        return true;
    resize(oldWidth, oldHeight);
    image.CopyAt(restore.x, restore.y, saved);
    image.Optimize();
    return false;
}

} // namespace

template <class TTile>
TRefitResult RefitContent(TTile& image, int32_t ofsX, int32_t ofsY, int32_t dx, int32_t dy, int32_t docWidth,
                          int32_t docHeight, const std::function<void(int32_t, int32_t)>& resize, TBitmapFit& fit)
{
    const TRect bounds = image.GetContentBounds();
    if (bounds.IsEmpty() || bounds.w <= 0 || bounds.h <= 0)
        return REFIT_EMPTY;
    // Casting the bounds first makes the whole sum 64-bit, so large offsets cannot overflow before
    // IsValid judges the result.
    fit = FitBitmapRect(static_cast<int64_t>(bounds.x) + ofsX + dx, static_cast<int64_t>(bounds.y) + ofsY + dy,
                        bounds.w, bounds.h, docWidth, docHeight);
    if (!fit.IsValid())
        return REFIT_REFUSED;
    TTile content(bounds.w, bounds.h);
    typename TTile::TContext copy;
    // A copy that could not be made shows as a wrong size; image has not been touched yet.
    if (content.m_width != bounds.w || content.m_height != bounds.h)
        return REFIT_REFUSED;
    content.Blt(copy, 0, 0, image, bounds.x, bounds.y, bounds.w, bounds.h);
    if (!ResizeOrRestore(image, static_cast<int32_t>(fit.m_width), static_cast<int32_t>(fit.m_height), content,
                         bounds, resize))
        return REFIT_REFUSED;
    image.CopyAt(static_cast<int32_t>(fit.m_posX), static_cast<int32_t>(fit.m_posY), content);
    image.Optimize();
    return REFIT_MOVED;
}

template <class TTile>
bool ReplaceWithCopyAt(TTile& image, int64_t width, int64_t height, int64_t x, int64_t y,
                       const std::function<void(int32_t, int32_t)>& resize)
{
    if (!IsSideAllowed(width) || !IsSideAllowed(height))
        return false;
    const TTile saved(image);
    if (saved.m_width != image.m_width || saved.m_height != image.m_height)
        return false;
    if (!ResizeOrRestore(image, static_cast<int32_t>(width), static_cast<int32_t>(height), saved, TRect(), resize))
        return false;
    // A position at or beyond the int32 limits skips the copy: the image keeps its new size, stays
    // empty, and the call still succeeds.
    if (x > INT32_MIN && x < INT32_MAX && y > INT32_MIN && y < INT32_MAX)
        image.CopyAt(static_cast<int32_t>(x), static_cast<int32_t>(y), saved);
    image.Optimize();
    return true;
}

// The templates are defined in this source file, so a further tiled format needs its own line
// below to link.
#define VASK_BITMAP_FIT(TTILE)                                                                                 \
    template TRefitResult RefitContent<TTILE>(TTILE&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,    \
                                              const std::function<void(int32_t, int32_t)>&, TBitmapFit&);      \
    template bool ReplaceWithCopyAt<TTILE>(TTILE&, int64_t, int64_t, int64_t, int64_t,                         \
                                           const std::function<void(int32_t, int32_t)>&);
VASK_BITMAP_FIT(CImageTile1)
VASK_BITMAP_FIT(CImageTile8)
VASK_BITMAP_FIT(CImageTile16)
VASK_BITMAP_FIT(CImageTile32)
VASK_BITMAP_FIT(CImageTile64)
#undef VASK_BITMAP_FIT

} // namespace vask
