// Composing ahead: on idle time the view renders the display tiles around
// the ones it shows into its tile cache, ring by ring outwards, so that a
// pan or a scroll over the page copies tiles composed before instead of
// composing the layers while the painter waits. The tiles are the view's
// own cached tiles: an edit's invalidation marks them stale or drops them as
// it does the shown ones, and the next idle pass brings them up to date.
#include "_manga/canvas/manga_view.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vask {

namespace {

const int64_t kAheadTileBytes = int64_t{CViewTileCache::kTileSize} * CViewTileCache::kTileSize * 4;

// The columns and rows of display tiles (inclusive) a set of tile
// rectangles of side cell covers.
struct TTileSpan {
    int32_t c0 = 0;
    int32_t r0 = 0;
    int32_t c1 = -1;
    int32_t r1 = -1;
};

TTileSpan SpanOfRects(const std::vector<TRect>& rects, int32_t cell)
{
    TTileSpan span;
    bool first = true;
    for (const TRect& r : rects) {
        const int32_t c = FloorToMultiple(r.x, cell) / cell;
        const int32_t row = FloorToMultiple(r.y, cell) / cell;
        span.c0 = first ? c : std::min(span.c0, c);
        span.c1 = first ? c : std::max(span.c1, c);
        span.r0 = first ? row : std::min(span.r0, row);
        span.r1 = first ? row : std::max(span.r1, row);
        first = false;
    }
    return span;
}

TTileSpan SpanOfDocRect(const TRect& rect, int32_t cell)
{
    TTileSpan span;
    span.c0 = FloorToMultiple(rect.x, cell) / cell;
    span.r0 = FloorToMultiple(rect.y, cell) / cell;
    span.c1 = FloorToMultiple(rect.x + std::max(rect.w, 1) - 1, cell) / cell;
    span.r1 = FloorToMultiple(rect.y + std::max(rect.h, 1) - 1, cell) / cell;
    return span;
}

// Calls visit(column, row) for the tiles of a columns x rows grid at ring
// distance d (rows and columns counted the greater) from the span, the span
// itself at 0; false as soon as visit answers false.
template <class TVisit>
bool VisitRing(const TTileSpan& s, int32_t d, int32_t columns, int32_t rows, TVisit&& visit)
{
    const int32_t top = s.r0 - d;
    const int32_t bottom = s.r1 + d;
    const int32_t left = s.c0 - d;
    const int32_t right = s.c1 + d;
    for (int32_t j = std::max(top, 0); j <= std::min(bottom, rows - 1); ++j) {
        if (d == 0 || j == top || j == bottom) {
            for (int32_t i = std::max(left, 0); i <= std::min(right, columns - 1); ++i) {
                if (!visit(i, j))
                    return false;
            }
            continue;
        }
        if (left >= 0 && left < columns && !visit(left, j))
            return false;
        if (right >= 0 && right < columns && !visit(right, j))
            return false;
    }
    return true;
}

} // namespace

bool CMangaView::ComposeAhead(int32_t count)
{
    if (count <= 0 || m_doc == nullptr || m_doc->IsBusy() || !m_aheadSettled ||
        !IsTransformIdle(m_transformSession) || m_filterPreview->IsActive())
        return false;
    const TViewMipChoice choice(*m_transform);
    const int32_t level = std::max(choice.m_level, 0);
    const double levelScale = choice.m_levelScale;
    const int32_t cell = static_cast<int32_t>(std::floor(CViewTileCache::kTileSize / levelScale));
    const int32_t columns = (m_doc->GetWidth() + cell - 1) / cell;
    const int32_t rows = (m_doc->GetHeight() + cell - 1) / cell;
    m_tileCache->KeepSurroundColour(m_doc->GetSettings()->m_outsideColor, m_doc->GetWidth(), m_doc->GetHeight());
    const std::vector<TRect>& shown = m_tileCache->GetTileRects();
    const TTileSpan span = shown.empty() ? SpanOfDocRect(GetVisibleDocRect(), cell) : SpanOfRects(shown, cell);
    // A whole new frame (a jump elsewhere) still finds its slots free.
    const int32_t reserve = static_cast<int32_t>(shown.size());
    const int64_t budgetTiles = kComposeAheadBytes / kAheadTileBytes;
    const int32_t held = m_tileCache->CountHeldTiles();
    const int32_t free = m_tileCache->CountFreeSlots();
    std::vector<int32_t> slots;
    std::vector<TRect> rects;
    int32_t taken = 0;
    int64_t visited = 0;
    const auto visit = [&](int32_t i, int32_t j) {
        // Beyond the budget's worth of tiles around the view none is held.
        if (++visited > budgetTiles)
            return false;
        const TRect rect(i * cell, j * cell, cell, cell);
        const CViewTileCache::TTileState state = m_tileCache->GetTileState(rect.x, rect.y, levelScale);
        if (state == CViewTileCache::TILE_CURRENT)
            return true;
        if (state == CViewTileCache::TILE_MISSING) {
            if (held + taken >= budgetTiles || free - taken <= reserve)
                return true;
            ++taken;
        }
        const int32_t slot = m_tileCache->AcquireTile(rect.x, rect.y, levelScale);
        if (slot == -1)
            return true;
        slots.push_back(slot);
        rects.push_back(rect);
        return static_cast<int32_t>(slots.size()) < count;
    };
    const int32_t reach = std::max({span.c0, columns - 1 - span.c1, span.r0, rows - 1 - span.r1, 0});
    for (int32_t d = 0; d <= reach && VisitRing(span, d, columns, rows, visit); ++d) {
    }
    RenderSlots(slots, rects, level, levelScale);
    return static_cast<int32_t>(slots.size()) >= count;
}

} // namespace vask
