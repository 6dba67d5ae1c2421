// Updates of a layer's derived data after a change inside a rectangle, the
// emptying of its levels after a clear, and the render steps of pen layers.
#include "_manga/layer/manga_layer.h"

#include "_manga/core/profiling.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/reduction_levels.h"

namespace vask {

namespace {

// Profiling slots of a pen layer's render step and of its cache update.
const int kSlotPenRender = 39;
const int kSlotPenCache = 40;

} // namespace

void CMangaLayer::UpdateCacheRect(int32_t x, int32_t y, int32_t width, int32_t height, bool withThumbs)
{
    TRect clipped;
    clipped.SetClippedToSize(TRect(x, y, width, height), GetWidth(), GetHeight());
    const bool inside = clipped.w > 0 && clipped.h > 0;
    switch (GetKind()) {
    case 1:
        if (inside && m_levels1.m_levels[0] != nullptr)
            m_levels1.UpdateRectPixelwise1To8(clipped.x, clipped.y, clipped.w, clipped.h);
        OptimizeReductionLevels<CImageTile8>(m_levels1, x, y, width, height);
        break;
    case 2:
        if (inside)
            m_levels8.UpdateRect8(clipped.x, clipped.y, clipped.w, clipped.h);
        OptimizeReductionLevels<CImageTile8>(m_levels8, x, y, width, height);
        break;
    case 3:
        if (inside && m_levels16.m_levels[0] != nullptr)
            m_levels16.UpdateRectPixelwise16(clipped.x, clipped.y, clipped.w, clipped.h);
        OptimizeReductionLevels<CImageTile16>(m_levels16, x, y, width, height);
        break;
    case 4:
    case 9:
        if (inside)
            m_levels32.UpdateRect32(clipped.x, clipped.y, clipped.w, clipped.h);
        OptimizeReductionLevels<CImageTile32>(m_levels32, x, y, width, height);
        break;
    case 5:
        if (inside)
            m_levels64.UpdateRect64(clipped.x, clipped.y, clipped.w, clipped.h);
        OptimizeReductionLevels<CImageTile64>(m_levels64, x, y, width, height);
        break;
    case 7:
        UpdateVector();
        break;
    default:
        break;
    }
    const TRect rect(x, y, width, height);
    RenderEffect(&rect);
    UpdateHalftoneRect(rect);
    UpdateDraftRect();
    if (withThumbs)
        UpdateThumb();
}

void CMangaLayer::UpdateCacheRect(const TRect& rect, bool withThumbs)
{
    UpdateCacheRect(rect.x, rect.y, rect.w, rect.h, withThumbs);
}

void CMangaLayer::UpdateCacheRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    UpdateCacheRect(x, y, width, height, true);
}

void CMangaLayer::UpdateCacheRect(const TRect& rect)
{
    UpdateCacheRect(rect.x, rect.y, rect.w, rect.h, true);
}

void CMangaLayer::UpdateLevelsRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    TRect clipped;
    clipped.SetClippedToSize(TRect(x, y, width, height), GetWidth(), GetHeight());
    if (clipped.w > 0 && clipped.h > 0) {
        switch (GetKind()) {
        case 1:
            if (m_levels1.m_levels[0] != nullptr)
                m_levels1.UpdateRectPixelwise1To8(clipped.x, clipped.y, clipped.w, clipped.h);
            break;
        case 2:
            m_levels8.UpdateRect8(clipped.x, clipped.y, clipped.w, clipped.h);
            break;
        case 3:
            if (m_levels16.m_levels[0] != nullptr)
                m_levels16.UpdateRectPixelwise16(clipped.x, clipped.y, clipped.w, clipped.h);
            break;
        case 4:
        case 9:
            m_levels32.UpdateRect32(clipped.x, clipped.y, clipped.w, clipped.h);
            break;
        case 5:
            m_levels64.UpdateRect64(clipped.x, clipped.y, clipped.w, clipped.h);
            break;
        default:
            break;
        }
    }
    const TRect rect(x, y, width, height);
    RenderEffect(&rect);
}

void CMangaLayer::UpdateLevelsRect(const TRect& rect)
{
    UpdateLevelsRect(rect.x, rect.y, rect.w, rect.h);
}

void CMangaLayer::ClearLevels()
{
    if (IsEditingMask()) {
        ClearReductionLevels<CImageTile16>(m_mask->GetImagePyramid());
        m_mask->ClearThumb();
        return;
    }
    if (!IsEditingLayer())
        return;
    switch (GetKind()) {
    case 1:
        ClearReductionLevels<CImageTile8>(m_levels1);
        break;
    case 2:
        ClearReductionLevels<CImageTile8>(m_levels8);
        break;
    case 3:
        ClearReductionLevels<CImageTile16>(m_levels16);
        break;
    case 4:
    case 9:
        ClearReductionLevels<CImageTile32>(m_levels32);
        break;
    case 5:
        ClearReductionLevels<CImageTile64>(m_levels64);
        break;
    default:
        break;
    }
    if (HasEffect())
        m_effect.Clear();
    ClearThumbs();
    if (IsKind8())
        RebuildHalftone();
}

void CMangaLayer::RenderPenStep(CImageTile32& second, int32_t budgetMs, TRect& rect, bool& done)
{
    done = false;
    if (!m_strokes.IsRendering())
        return;
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kSlotPenRender);
    m_strokes.RenderStep(m_image32, second, done, budgetMs);
    timer.Stop(kSlotPenRender);
    if (m_strokes.m_changed.IsEmpty())
        return;
    rect = m_strokes.m_changed.GetBounds();
    timer.Start(kSlotPenCache);
    UpdateCacheRect(rect, true);
    timer.Stop(kSlotPenCache);
    m_strokes.m_changed.Clear();
}

} // namespace vask
