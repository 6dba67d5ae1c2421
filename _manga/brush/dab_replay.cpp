// The time-sliced replay of a stored dab list: pen layers repaint a finished
// stroke a slice at a time, each call drawing dabs until its time budget is
// spent and applying what it drew.
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/core/timing.h"

namespace vask {

namespace {

const int32_t kReplayCellSize = 128;

} // namespace

bool CBrushEngine::ReplayDabs(std::vector<TDab>& dabs, CPenStroke& stroke, TStrokeColor& color, TRect& rect,
                              CDirtyRegion& region, int32_t& position, uint32_t budgetMs)
{
    const int32_t count = static_cast<int32_t>(dabs.size());
    if (stroke.GetCount() == 0 || position < 0 || position >= count || stroke.GetBrush() == nullptr)
        return false;
    if (position == 0) {
        const TPenSample& first = stroke.GetSample(0);
        for (int tip = 0; tip < kTipCount; ++tip) {
            m_firstDab[tip] = 1;
            m_tipStart[tip] = TPointD(first.m_x, first.m_y);
        }
        m_lastEnd = count - 1;
        ResetStroke(stroke, color, region, first);
    }
    CDirtyRegion drawn(GetTargetWidth(), GetTargetHeight(), kReplayCellSize);
    TRect applied;
    const DabRenderer renderer = GetDabRenderer(m_drawType);
    const uint32_t start = static_cast<uint32_t>(GetTimeMs());
    // A dab that draws nothing ends the slice too; what the slice drew
    // before it is still applied.
    for (;;) {
        const bool drew = DrawDab(renderer, dabs[static_cast<size_t>(position)], drawn);
        ++position;
        if (position == count) {
            position = 0;
            break;
        }
        if (!drew || ElapsedMs(start, static_cast<uint32_t>(GetTimeMs())) > budgetMs)
            break;
    }
    if (!UpdateArea(stroke.GetBrush(), &color, applied, drawn))
        return false;
    region.AddRegion(drawn);
    rect.Include(applied);
    return true;
}

} // namespace vask
