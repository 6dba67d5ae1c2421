// Layer thumbnails: the layer drawn into a small image of its depth from the
// smallest reduction level that is still at least half the thumbnail's size,
// by area resampling, optionally framed on the tiles that hold pixels.
#include "_manga/layer/manga_layer.h"

#include "_manga/image/blt.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/resample/resize.h"

namespace vask {

namespace {

// The framing of one render: the thumbnail's size and, when cropping, the
// draft rectangle it shows.
struct TThumbFrame {
    TRect m_frame{0, 0, 1, 1};
    bool m_crop = false;
    TRect m_draft;
};

TThumbFrame FrameThumb(const CMangaLayer& layer, int32_t side, bool crop)
{
    TThumbFrame f;
    if (layer.IsRaster()) {
        const TRect draft = crop ? layer.GetDraftRect() : TRect();
        f.m_crop = !draft.IsEmpty();
        f.m_draft = draft;
        f.m_frame = f.m_crop ? GetFitAspectRect(side, side, draft.w, draft.h)
                             : GetFitAspectRect(side, side, layer.GetWidth(), layer.GetHeight());
    } else if (layer.IsText()) {
        f.m_frame = GetFitAspectRect(side, side, layer.m_image32.m_width, layer.m_image32.m_height);
    } else if (layer.IsFolder() || layer.IsVector() || layer.IsPen()) {
        f.m_frame = GetFitAspectRect(side, side, layer.GetWidth(), layer.GetHeight());
    }
    return f;
}

void FillZero(CImage1& image)
{
    image.Fill(false);
}

void FillZero(CImage8& image)
{
    image.Fill(TPixel8{0});
}

void FillZero(CImage16& image)
{
    image.Fill(TPixel16{0});
}

void FillZero(CImage32& image)
{
    image.Fill(TPixel32{0});
}

void FillZero(CImage64& image)
{
    image.Fill(TPixel64{0, 0, 0, 0});
}

// An own thumbnail among the arguments takes the frame's size.
template <class TImage>
void SizeOwnThumb(TImage* image, const TImage& own, const TRect& frame)
{
    if (image == &own)
        image->Resize(frame.w, frame.h);
}

// Level n (a tiled image) resampled into target, the whole level or, when
// cropping, the draft rectangle's share of it copied out first.
template <class TTarget, class TTile>
void RenderLevel(TTarget& target, const TTile& level, int32_t n, const TThumbFrame& f)
{
    if (!level.HasContent()) {
        FillZero(target);
        return;
    }
    if (!f.m_crop) {
        Resize(target, level, 0, 0, target.m_width, target.m_height, RESIZE_AREA, nullptr);
        return;
    }
    const TRect part = ScaleRect(f.m_draft, 1.0 / (1 << n));
    typename TTile::TImageType copy(part.w, part.h);
    FillZero(copy);
    CopyAt(copy, -part.x, -part.y, level);
    Resize(target, copy, 0, 0, target.m_width, target.m_height, RESIZE_AREA, nullptr);
}

// Chooses the level of the pyramid for target and renders it.
template <class TTarget, class TLevel, class TBase = TLevel>
void RenderPyramid(TTarget& target, const TTilePyramid& pyramid, const TThumbFrame& f)
{
    const TBase* base = pyramid.GetLevel<TBase>(0);
    if (base == nullptr)
        return;
    const TRect source = f.m_crop ? f.m_draft : TRect(base->m_width, base->m_height);
    const int32_t n = GetFittingLevel(source.w, source.h, target.m_width, target.m_height);
    if (n == 0) {
        RenderLevel(target, *base, 0, f);
    } else if (const TLevel* level = pyramid.GetLevel<TLevel>(n)) {
        RenderLevel(target, *level, n, f);
    }
}

} // namespace

void CMangaLayer::RenderThumb(CImage64* image64, CImage32* image32, CImage16* image16, CImage8* image8, bool whole)
{
    if (m_doc == nullptr)
        return;
    const CMangaSettings& settings = GetSettings();
    const TThumbFrame f = FrameThumb(*this, settings.m_thumbSize, !whole && settings.m_layerThumbMin != 0);
    SizeOwnThumb(image64, m_thumb64, f.m_frame);
    SizeOwnThumb(image32, m_thumb32, f.m_frame);
    SizeOwnThumb(image16, m_thumb16, f.m_frame);
    SizeOwnThumb(image8, m_thumb8, f.m_frame);
    switch (GetKind()) {
    case 1:
        if (image8 != nullptr)
            RenderPyramid<CImage8, CImageTile8, CImageTile1>(*image8, GetLevels1(), f);
        break;
    case 2:
        if (image8 != nullptr)
            RenderPyramid<CImage8, CImageTile8>(*image8, GetLevels8(), f);
        break;
    case 3:
        if (image16 != nullptr)
            RenderPyramid<CImage16, CImageTile16>(*image16, GetLevels16(), f);
        break;
    case 4:
    case 7:
    case 8:
    case 9:
        if (image32 != nullptr)
            RenderPyramid<CImage32, CImageTile32>(*image32, GetLevels32(), f);
        break;
    case 5:
        if (image64 != nullptr)
            RenderPyramid<CImage64, CImageTile64>(*image64, GetLevels64(), f);
        break;
    default:
        break;
    }
}

void CMangaLayer::UpdateThumb()
{
    RenderThumb(&m_thumb64, &m_thumb32, &m_thumb16, &m_thumb8, false);
}

void CMangaLayer::ClearThumbs()
{
    FillZero(m_thumb64);
    FillZero(m_thumb32);
    FillZero(m_thumb16);
    FillZero(m_thumb8);
}

} // namespace vask
