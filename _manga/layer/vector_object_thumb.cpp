// Vector object thumbnails: m_thumb (32 bits) and m_thumb8 (coverage of
// 8-bit and 1-bit bitmaps), sized within 40 x 40 UI pixels.
#include "_manga/layer/vector_object.h"

#include "_manga/core/ui_scale.h"
#include "_manga/image/blt.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/raster/line_draw.h"
#include "_manga/resample/resize.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kThumbSide = 40;
const double kPageAspect = 0.7;
const TPixel32 kThumbBackground{0xFFFFFFFFu};
const TPixel32 kPageLineColour{0xFF000000u};
const uint8_t kPageLineOpacity = 64;
// How many times the thumbnail's sides the reduction level it is made from holds.
const int32_t kLevelMargin = 8;

// The page outlines of a comic guide's thumbnail on white.
void DrawComicThumb(CImage32& image, bool spread)
{
    image.Fill(kThumbBackground);
    const int32_t w = image.m_width;
    const int32_t h = image.m_height;
    if (!spread) {
        DrawRectOutline(image, 4, 4, w - 8, h - 8, kPageLineColour, kPageLineOpacity);
        DrawRectOutline(image, 8, 8, w - 16, h - 16, kPageLineColour, kPageLineOpacity);
        return;
    }
    const int32_t p = w / 2;
    DrawRectOutline(image, 3, 3, p - 6, h - 6, kPageLineColour, kPageLineOpacity);
    DrawRectOutline(image, 6, 6, p - 12, h - 12, kPageLineColour, kPageLineOpacity);
    DrawRectOutline(image, p + 3, 3, p - 6, h - 6, kPageLineColour, kPageLineOpacity);
    DrawRectOutline(image, p + 6, 6, p - 12, h - 12, kPageLineColour, kPageLineOpacity);
    DrawLine(image, p, 0, p, h, kPageLineColour, kPageLineOpacity);
}

template <class TDst, class TSrc>
void ResampleInto(TDst& dst, const TSrc& src)
{
    Resize<TDst, TSrc>(dst, src, 0, 0, dst.m_width, dst.m_height, RESIZE_AREA, nullptr);
}

// Level k of the bitmap's pyramid into dst, the bitmap itself for level 0
// or a level the pyramid lacks. Each level halves the one above into sides
// rounded to even counts, so only its pixels that lie wholly on the bitmap
// are taken.
template <class TLevel, class TDst, class TBitmap>
void ResampleLevelInto(TDst& dst, const TTilePyramid& levels, int32_t k, const TBitmap& bitmap)
{
    const TLevel* reduced = k > 0 ? levels.GetLevel<TLevel>(k) : nullptr;
    if (reduced == nullptr) {
        ResampleInto(dst, bitmap);
        return;
    }
    int32_t w = bitmap.m_width;
    int32_t h = bitmap.m_height;
    for (int32_t n = 1; n <= k; ++n) {
        const TLevel* level = levels.GetLevel<TLevel>(n);
        w = std::min(level != nullptr ? level->m_width : w, w / 2);
        h = std::min(level != nullptr ? level->m_height : h, h / 2);
    }
    typename TLevel::TImageType share(std::max(1, w), std::max(1, h));
    CopyAt(share, 0, 0, *reduced);
    ResampleInto(dst, share);
}

} // namespace

void CVectorObject::ResetThumb()
{
    const int32_t s = ScaleUI(kThumbSide);
    const int32_t kind = m_prop.m_kind;
    TRect size;
    if (kind == 7 || kind == 8) {
        int32_t w = 0;
        int32_t h = 0;
        GetBitmapSize(w, h);
        FitAspectSize(s, s, w, h, size);
    } else if (kind == 11) {
        const int32_t shortSide = static_cast<int32_t>(kPageAspect * s);
        size = m_prop.m_paper.m_open ? TRect(s, shortSide) : TRect(shortSide, s);
    } else {
        const TRect bounds = GetBoundingRect();
        FitAspectSize(s, s, bounds.w, bounds.h, size);
    }
    m_thumb.Resize(size.w, size.h);
    m_thumb8.Resize(size.w, size.h);
    m_thumb.Fill(kThumbBackground);
    m_thumb8.Fill(TPixel8{0});
}

void CVectorObject::RenderThumb()
{
    RenderThumbInto(m_thumb, m_thumb8);
}

void CVectorObject::RenderThumbInto(CImage32& image, CImage8& coverage) const
{
    switch (m_prop.m_kind) {
    case 7:
    case 8:
        if (m_prop.m_kind == 7 || IsTextPartial())
            RenderReducedBitmapThumb(image, coverage);
        else if (m_bpp == 32)
            ResampleInto(image, m_image32);
        else if (m_bpp == 8)
            ResampleInto(coverage, m_image8);
        else if (m_bpp == 1)
            ResampleInto(coverage, m_image1);
        break;
    case 12:
        ResampleInto(image, m_image32);
        break;
    case 11:
        DrawComicThumb(image, m_prop.m_paper.m_open);
        break;
    default:
        RenderShapeThumb(image);
        break;
    }
}

// From the reduction level whose sides still hold eight times the
// thumbnail's: a picture may be many thousand pixels across, and a text
// drawn in part is far larger than the page, whose absent tiles cost nothing
// there. The margin keeps the pixels the levels lose at odd sides far below
// one pixel of the thumbnail; each side decides alone, so that a thin
// bitmap keeps its short side.
void CVectorObject::RenderReducedBitmapThumb(CImage32& image, CImage8& coverage) const
{
    int32_t w = 0;
    int32_t h = 0;
    GetBitmapSize(w, h);
    const int32_t level = std::min(GetFittingLevel(w, 1, std::max(1, image.m_width) * kLevelMargin, 1),
                                   GetFittingLevel(1, h, 1, std::max(1, image.m_height) * kLevelMargin));
    if (m_bpp == 32)
        ResampleLevelInto<CImageTile32>(image, m_levels32, level, m_image32);
    else if (m_bpp == 8)
        ResampleLevelInto<CImageTile8>(coverage, m_levels8, level, m_image8);
    else if (m_bpp == 1)
        ResampleLevelInto<CImageTile8>(coverage, m_levels1, level, m_image1);
}

void CVectorObject::RenderShapeThumb(CImage32& image) const
{
    TRect bounds = GetBoundingRect();
    bounds.Inflate(bounds.w / 8, bounds.h / 8);
    const double sx = static_cast<double>(image.m_width) / bounds.w;
    const double sy = static_cast<double>(image.m_height) / bounds.h;
    image.Fill(TPixel32{0});
    TVectorRenderParam param;
    param.m_offsetX = -sx * bounds.x;
    param.m_offsetY = -sy * bounds.y;
    param.m_scaleX = sx;
    param.m_scaleY = sy;
    param.m_aaMode = 1;
    TVectorOutline cache;
    BuildOutline(cache, param);
    CImageTile32 rendered(image.m_width, image.m_height);
    Render(rendered, param, cache, 0, -1);
    CopyAt(image, 0, 0, rendered);
}

} // namespace vask
