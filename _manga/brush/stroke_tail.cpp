// The stroke's provisional tail: drawn as the pen stands, kept, and taken
// back before the next draw, so that the stroke's final draws are those of
// a stroke that never had it.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/core/maths.h"

#include <algorithm>

namespace vask {

namespace {

static_assert(TStrokeTail::kTipCount == CBrushEngine::kTipCount, "one saved record per tip block");

// How far past a dab's box the saved tiles reach.
const int32_t kTailMargin = 2;

// The tiles of the image the rectangle touches, copied into save (sized
// like the image first); false when a copy could not be had.
template <class TTile>
bool SaveTiles(TTile& save, const TTile* image, const TRect& rect)
{
    if (image == nullptr || rect.IsEmpty())
        return true;
    if ((save.m_width != image->m_width || save.m_height != image->m_height) &&
        !save.Resize(image->m_width, image->m_height))
        return false;
    return save.CopyTilesInRect(*image, &rect);
}

// Frees the saved tiles the rectangle touches.
template <class TTile>
void DropTiles(TTile& save, const TRect& rect)
{
    if (rect.IsEmpty() || save.m_width <= 0)
        return;
    const int32_t c0 = std::max(rect.x, 0) >> TTile::kTileShift;
    const int32_t r0 = std::max(rect.y, 0) >> TTile::kTileShift;
    const int32_t c1 = std::min(rect.x + rect.w - 1, save.m_width - 1) >> TTile::kTileShift;
    const int32_t r1 = std::min(rect.y + rect.h - 1, save.m_height - 1) >> TTile::kTileShift;
    for (int32_t row = r0; row <= r1; ++row)
        for (int32_t col = c0; col <= c1; ++col)
            save.ClearTile(col, row);
}

// The saved tiles back into the image when asked (present tiles stay
// present, absent ones become absent again: nothing is allocated), then freed.
template <class TTile>
void RestoreTiles(TTile* image, TTile& save, const TRect& rect, bool putBack)
{
    if (putBack && image != nullptr && save.m_width == image->m_width && save.m_height == image->m_height)
        image->CopyTilesInRect(save, &rect);
    DropTiles(save, rect);
}

// op(target image, its saved copy) for the image of the target kind.
template <class TOp>
void WithTargetImage(int32_t kind, const TBrushTarget& target, TStrokeTail& tail, TOp op)
{
    switch (kind) {
    case kTarget64:
        op(target.m_layer64, tail.m_target64);
        break;
    case kTarget32:
        op(target.m_layer32, tail.m_target32);
        break;
    case kTarget16:
        op(target.m_layer16, tail.m_target16);
        break;
    case kTarget8:
        op(target.m_layer8, tail.m_target8);
        break;
    case kTarget1:
        op(target.m_layer1, tail.m_target1);
        break;
    default:
        break;
    }
}

} // namespace

bool CBrushEngine::DrawTail(CPenStroke& stroke, TStrokeColor& color, int32_t start, TRect& rect,
                            CDirtyRegion& region)
{
    CBrushInfo* brush = stroke.GetBrush();
    if (brush == nullptr || m_tail.m_drawn || !DrawsAlikeInPieces(*brush) || stroke.GetCount() <= start)
        return false;
    int32_t first = 0;
    int32_t end = 0;
    GetIncrementalSpan(stroke, start, first, end);
    // A span that would begin the stroke again is not a tail.
    const bool goesOn = first == m_aheadFirst || (m_lastEnd != kNoSample && first >= m_lastEnd);
    if (!goesOn)
        return false;
    SaveTailState(*brush);
    m_tail.m_saving = true;
    m_tail.m_failed = false;
    m_tail.m_targetRect = TRect();
    m_tail.m_bufferRect = TRect();
    rect = TRect();
    const bool drew = DrawStrokeIncremental(stroke, color, start, rect, region);
    m_tail.m_saving = false;
    m_tail.m_drawn = true;
    m_tail.m_appliedRect = drew ? rect : TRect();
    if (!m_tail.m_failed)
        return drew;
    // Nothing was drawn: only the state the placement changed goes back.
    RestoreTailTiles(false);
    RestoreTailState();
    m_tail.m_drawn = false;
    rect = TRect();
    return false;
}

bool CBrushEngine::TakeBackTail(TRect& rect)
{
    if (!m_tail.m_drawn)
        return false;
    RestoreTailTiles(true);
    RestoreTailState();
    rect = m_tail.m_appliedRect;
    m_tail.m_drawn = false;
    return true;
}

void CBrushEngine::SaveTailState(CBrushInfo& brush)
{
    TStrokeTail& t = m_tail;
    t.m_lastEnd = m_lastEnd;
    t.m_cachedSegment = m_cachedSegment;
    t.m_cachedSegmentLength = m_cachedSegmentLength;
    t.m_aheadFirst = m_aheadFirst;
    t.m_aheadEnd = m_aheadEnd;
    t.m_brush = &brush;
    {
        std::lock_guard<std::mutex> lock(m_dabMutex);
        for (int tip = 0; tip < kTipCount; ++tip)
            t.m_dabCount[tip] = m_dabs[tip].size();
    }
    for (int tip = 0; tip < kTipCount; ++tip) {
        t.m_walkEnd[tip] = m_walkEnd[tip];
        t.m_walkDab[tip] = m_walkDab[tip];
        t.m_firstDab[tip] = m_firstDab[tip];
        t.m_gateOpen[tip] = m_gateOpen[tip];
        t.m_lastDabPos[tip] = m_lastDabPos[tip];
        t.m_lastDabRadius[tip] = m_lastDabRadius[tip];
        t.m_dabCounters[tip] = m_dabCounters[tip];
        t.m_scatterRemainder[tip] = brush.m_unified.m_blocks[tip].m_scatterRemainder;
        t.m_scatterTotal[tip] = brush.m_unified.m_blocks[tip].m_scatterTotal;
    }
    t.m_dirtyBounds = m_dirtyBounds;
    t.m_dirtyRegion = m_dirtyRegion;
    t.m_randState = GetRandState();
}

void CBrushEngine::RestoreTailState()
{
    const TStrokeTail& t = m_tail;
    m_lastEnd = t.m_lastEnd;
    m_cachedSegment = t.m_cachedSegment;
    m_cachedSegmentLength = t.m_cachedSegmentLength;
    m_aheadFirst = t.m_aheadFirst;
    m_aheadEnd = t.m_aheadEnd;
    {
        // A reader may have emptied a list meanwhile: it stays empty.
        std::lock_guard<std::mutex> lock(m_dabMutex);
        for (int tip = 0; tip < kTipCount; ++tip)
            if (m_dabs[tip].size() > t.m_dabCount[tip])
                m_dabs[tip].resize(t.m_dabCount[tip]);
    }
    for (int tip = 0; tip < kTipCount; ++tip) {
        m_walkEnd[tip] = t.m_walkEnd[tip];
        m_walkDab[tip] = t.m_walkDab[tip];
        m_firstDab[tip] = t.m_firstDab[tip];
        m_gateOpen[tip] = t.m_gateOpen[tip];
        m_lastDabPos[tip] = t.m_lastDabPos[tip];
        m_lastDabRadius[tip] = t.m_lastDabRadius[tip];
        m_dabCounters[tip] = t.m_dabCounters[tip];
        t.m_brush->m_unified.m_blocks[tip].m_scatterRemainder = t.m_scatterRemainder[tip];
        t.m_brush->m_unified.m_blocks[tip].m_scatterTotal = t.m_scatterTotal[tip];
    }
    m_dirtyBounds = t.m_dirtyBounds;
    m_dirtyRegion = t.m_dirtyRegion;
    SRand(t.m_randState);
}

bool CBrushEngine::SaveTailTiles(const std::vector<TDab>& list)
{
    m_tail.m_saving = false;
    TDab bounds;
    for (const TDab& dab : list)
        bounds.IncludeCircle(dab.m_x, dab.m_y, dab.m_radius);
    TRect rect = bounds.m_rect;
    if (rect.IsEmpty())
        return true;
    rect.Inflate(kTailMargin, kTailMargin);
    const TRect inBuffer(rect, m_originX, m_originY);
    m_tail.m_targetRect = rect;
    m_tail.m_bufferRect = inBuffer;
    const CStrokeBuffer* buffer = m_target.m_buffer;
    bool saved = buffer == nullptr || (SaveTiles(m_tail.m_coverage8, &buffer->m_coverage8, inBuffer) &&
                                       SaveTiles(m_tail.m_coverage16, &buffer->m_coverage16[0], inBuffer));
    WithTargetImage(m_targetKind, m_target, m_tail,
                    [&](const auto* image, auto& save) { saved = saved && SaveTiles(save, image, rect); });
    return saved;
}

void CBrushEngine::RestoreTailTiles(bool putBack)
{
    const TRect& rect = m_tail.m_targetRect;
    WithTargetImage(m_targetKind, m_target, m_tail,
                    [&](auto* image, auto& save) { RestoreTiles(image, save, rect, putBack); });
    if (CStrokeBuffer* buffer = m_target.m_buffer) {
        RestoreTiles(&buffer->m_coverage8, m_tail.m_coverage8, m_tail.m_bufferRect, putBack);
        RestoreTiles(&buffer->m_coverage16[0], m_tail.m_coverage16, m_tail.m_bufferRect, putBack);
    }
    m_tail.m_targetRect = TRect();
    m_tail.m_bufferRect = TRect();
}

} // namespace vask
