// Updates of a layer's derived data after a change inside a rectangle, the
// emptying of its levels after a clear, and the render steps of pen layers.
#include "_manga/layer/manga_layer.h"

#include "_manga/core/profiling.h"
#include "_manga/layer/layer_bitmaps.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/reduction_levels.h"

#include <algorithm>

namespace vask {

namespace {

// Profiling slots of a pen layer's render step and of its cache update.
const int kSlotPenRender = 39;
const int kSlotPenCache = 40;

// Levels 1..last over the rectangle of level 0, in their format's way
// (16-bit and 1-bit pixel by pixel, only while their base is set).
void RebuildRect(TTilePyramid& levels, TPyramidBase<CImageTile1>, const TRect& r, int32_t last)
{
    if (levels.m_levels[0] != nullptr)
        levels.UpdateRectPixelwise1To8(r.x, r.y, r.w, r.h, last);
}

void RebuildRect(TTilePyramid& levels, TPyramidBase<CImageTile8>, const TRect& r, int32_t last)
{
    levels.UpdateRect8(r.x, r.y, r.w, r.h, last);
}

void RebuildRect(TTilePyramid& levels, TPyramidBase<CImageTile16>, const TRect& r, int32_t last)
{
    if (levels.m_levels[0] != nullptr)
        levels.UpdateRectPixelwise16(r.x, r.y, r.w, r.h, last);
}

void RebuildRect(TTilePyramid& levels, TPyramidBase<CImageTile32>, const TRect& r, int32_t last)
{
    levels.UpdateRect32(r.x, r.y, r.w, r.h, last);
}

void RebuildRect(TTilePyramid& levels, TPyramidBase<CImageTile64>, const TRect& r, int32_t last)
{
    levels.UpdateRect64(r.x, r.y, r.w, r.h, last);
}

const int32_t kLastLevel = TTilePyramid::kLevelCount - 1;

// The kind's levels 1..last over rect clipped to the bitmap; nothing when
// that is empty.
void RebuildLevelsRect(CMangaLayer& layer, const TRect& rect, int32_t last = kLastLevel)
{
    TRect clipped;
    clipped.SetClippedToSize(rect, layer.GetWidth(), layer.GetHeight());
    if (clipped.w > 0 && clipped.h > 0)
        WithKindLevels(
            layer, [&clipped, last](TTilePyramid& levels, auto base) { RebuildRect(levels, base, clipped, last); },
            last);
}

// The kind's levels over rect, then their uniform tiles there freed.
void UpdateKindLevelsRect(CMangaLayer& layer, const TRect& rect)
{
    RebuildLevelsRect(layer, rect);
    WithKindLevels(layer, [&rect](TTilePyramid& levels, auto base) {
        OptimizeReductionLevels<typename decltype(base)::TLevel>(levels, rect.x, rect.y, rect.w, rect.h);
    });
}

} // namespace

void CMangaLayer::UpdateCacheRect(int32_t x, int32_t y, int32_t width, int32_t height, bool withThumbs)
{
    FlushStaleLevels();
    const TRect rect(x, y, width, height);
    UpdateKindLevelsRect(*this, rect);
    UpdateDerivedRect(rect, withThumbs);
}

void CMangaLayer::UpdateCacheRectDeferred(const TRect& rect, bool withThumbs)
{
    if (!HasKindLevels(*this)) {
        UpdateCacheRect(rect, withThumbs);
        return;
    }
    TRect clipped;
    clipped.SetClippedToSize(rect, GetWidth(), GetHeight());
    if (clipped.w > 0 && clipped.h > 0) {
        if (m_staleLevels.GetWidth() != GetWidth() || m_staleLevels.GetHeight() != GetHeight()) {
            FlushStaleLevels();
            m_staleLevels.Init(GetWidth(), GetHeight(), CImageTile32::kTileSize, true);
        }
        m_staleLevels.AddRect(clipped);
    }
    UpdateDerivedRect(rect, withThumbs);
}

void CMangaLayer::FlushStaleLevels() const
{
    FlushStaleLevelsThrough(kLastLevel);
}

void CMangaLayer::FlushStaleLevelsThrough(int32_t level) const
{
    const int32_t last = std::clamp(level, 1, kLastLevel);
    if (last > m_freshThrough && !m_staleAbove.IsEmpty()) {
        m_staleLevels.AddRegion(m_staleAbove);
        m_staleAbove.Clear();
    }
    if (m_staleLevels.IsEmpty())
        return;
    // A bitmap of another size no longer matches its levels: whoever sized it
    // sizes and fills the levels afresh.
    const bool resized = m_staleLevels.GetWidth() != GetWidth() || m_staleLevels.GetHeight() != GetHeight();
    const std::vector<TRect> rects = resized ? std::vector<TRect>() : m_staleLevels.GetRowRectList();
    m_staleLevels.Clear();
    // The levels are a cache of the bitmap: bringing them up to date changes
    // nothing a reader of the layer can tell apart.
    CMangaLayer& self = const_cast<CMangaLayer&>(*this);
    if (last == kLastLevel) {
        for (const TRect& rect : rects)
            UpdateKindLevelsRect(self, rect);
        return;
    }
    // The levels above wait, and the freeing of uniform tiles with them: the
    // full update over these cells later leaves what UpdateCacheRect would.
    if (m_staleAbove.IsEmpty()) {
        m_staleAbove.Init(m_staleLevels.GetWidth(), m_staleLevels.GetHeight(), m_staleLevels.GetCellSize(), false);
        m_freshThrough = last;
    }
    m_freshThrough = std::min(m_freshThrough, last);
    for (const TRect& rect : rects) {
        RebuildLevelsRect(self, rect, last);
        m_staleAbove.AddRect(rect);
    }
}

bool CMangaLayer::HasStaleLevels(int32_t through) const
{
    return !m_staleLevels.IsEmpty() || (through > m_freshThrough && !m_staleAbove.IsEmpty());
}

void CMangaLayer::UpdateDerivedRect(const TRect& rect, bool withThumbs)
{
    if (IsVector())
        UpdateVector();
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
    const TRect rect(x, y, width, height);
    RebuildLevelsRect(*this, rect);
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
    WithKindLevels(*this, [](TTilePyramid& levels, auto base) {
        ClearReductionLevels<typename decltype(base)::TLevel>(levels);
    });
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
