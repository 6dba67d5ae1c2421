// The brush list's thumbnail cache: 256 slots keyed by brush id, the least
// recently used one replaced, filled by the worker thread from copies of the
// brushes whose rows have stayed on screen for 300 ms.
#include "panels/brush_list_view.h"

namespace vask {

namespace {

// A row must have been on screen this long before its thumbnail is rendered.
const uint32_t kQuietMs = 299;
// One step of the panel's timer hands out work for at most this long.
const uint32_t kStepMs = 49;

} // namespace

TBrushThumbLookup CBrushListView::FindThumb(const CBrushInfo& brush, bool create)
{
    TBrushThumbLookup lookup;
    for (int32_t i = 0; i < kThumbSlots; ++i) {
        BrushThumbSlot& slot = m_slots[i];
        if (slot.m_id != brush.GetId())
            continue;
        slot.m_lastUse = m_clock();
        lookup.m_image = slot.m_ready ? &slot.m_image : nullptr;
        lookup.m_slot = i;
        return lookup;
    }
    if (!create)
        return lookup;
    int32_t oldest = 0;
    for (int32_t i = 1; i < kThumbSlots; ++i) {
        if (m_slots[i].m_lastUse < m_slots[oldest].m_lastUse)
            oldest = i;
    }
    RenderThumb(m_slots[oldest], brush);
    lookup.m_image = m_slots[oldest].m_ready ? &m_slots[oldest].m_image : nullptr;
    lookup.m_slot = oldest;
    lookup.m_rendered = true;
    return lookup;
}

void CBrushListView::RenderThumb(BrushThumbSlot& slot, const CBrushInfo& brush)
{
    const int32_t h = GetRowHeight();
    if (slot.m_id != brush.GetId()) {
        slot.m_id = brush.GetId();
        slot.m_ready = false;
        slot.m_image.Resize(1, 1);
    }
    slot.m_lastUse = m_clock();
    slot.m_serial = ++m_nextSerial;
    if (m_failedThumbs.count(brush.GetId()) != 0) {
        // A script that failed once is not run again: an empty thumbnail.
        slot.m_image.Resize(5 * h, h);
        slot.m_image.Fill(TPixel32{0});
        slot.m_ready = true;
        return;
    }
    m_worker.Post(brush, slot.m_serial, 5 * h, h);
}

bool CBrushListView::TakeThumbResults()
{
    bool arrived = false;
    for (TBrushThumbResult& result : m_worker.TakeResults()) {
        if (result.m_failed)
            m_failedThumbs.insert(result.m_id);
        for (BrushThumbSlot& slot : m_slots) {
            if (slot.m_id != result.m_id || slot.m_serial != result.m_serial)
                continue;
            slot.m_image.Copy(*result.m_image);
            slot.m_ready = true;
            arrived = true;
            break;
        }
    }
    return arrived;
}

bool CBrushListView::UpdateThumbs()
{
    if (m_displayMode == 0)
        return false;
    const uint32_t start = m_clock();
    for (const BrushThumbRequest& request : m_requests) {
        if (m_clock() - request.m_time <= kQuietMs)
            continue;
        FindThumb(*request.m_brush, true);
        if (m_clock() - start > kStepMs)
            break;
    }
    return TakeThumbResults();
}

void CBrushListView::RefreshThumb(const CBrushInfo& brush)
{
    if (m_failedThumbs.count(brush.GetId()) != 0)
        return;
    for (BrushThumbSlot& slot : m_slots) {
        if (slot.m_id == brush.GetId()) {
            RenderThumb(slot, brush);
            return;
        }
    }
}

void CBrushListView::FreeSlot(BrushThumbSlot& slot)
{
    slot.m_lastUse = 0;
    slot.m_id = -1;
    slot.m_ready = false;
    slot.m_image.Resize(1, 1);
}

void CBrushListView::ClearThumb(const CBrushInfo& brush)
{
    for (BrushThumbSlot& slot : m_slots) {
        if (slot.m_id == brush.GetId()) {
            FreeSlot(slot);
            return;
        }
    }
}

void CBrushListView::ClearAllThumbs()
{
    for (BrushThumbSlot& slot : m_slots)
        FreeSlot(slot);
}

} // namespace vask
