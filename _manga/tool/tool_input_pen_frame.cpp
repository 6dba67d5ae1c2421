// The path tool on pen layers: the frame of the selected strokes moved as a
// whole or stretched by one of its eight handles.
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/canvas/view_update.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

// Lets the selected strokes of a pen layer be dragged as a group or stretched by a handle. The
// press records the handle, the frame and the strokes; each drag step changes the strokes and
// redraws; the release closes a move. Undo differs by gesture: a stretch pushes the layer at the
// press, a move pushes its total offset at the release. Each of these steps first asks for the
// current layer and does nothing to the strokes unless it is a pen layer under the path tool.
CMangaLayer* CMangaToolInput::GetPenFrameLayer() const
{
    const CMangaDoc* doc = m_owner->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || !layer->IsPen() || !m_owner->GetToolState()->IsPathTool())
        return nullptr;
    return layer;
}

void CMangaToolInput::RedrawPenFrame(CMangaLayer& layer)
{
    layer.RenderPen();
    CMangaView* view = m_owner->GetView();
    TViewUpdate options;
    options.m_penStrokeIndex = m_hoverStroke;
    view->DrawOverlaysFull(options);
    view->PresentAll();
}

uint32_t CMangaToolInput::PressPenFrame(int32_t button, bool canEdit)
{
    CMangaLayer* layer = GetPenFrameLayer();
    if (!canEdit || button != 1 || layer == nullptr || !IsNoKeyHeld() || m_owner->IsFreeTransformActive())
        return 0;
    CStrokeList& strokes = layer->GetStrokes();
    const double zoom = m_owner->GetView()->GetViewTransform()->GetZoom();
    m_frameHandle = strokes.HitTestHandle(m_pressDocPoint.x, m_pressDocPoint.y, zoom);
    m_frameAtPress = strokes.GetSelectionFrame();
    m_strokesAtPress = strokes.m_items;
    // No handle was hit, so a press inside the frame starts a move. Its undo step waits for the
    // release, when the total offset is known.
    if (m_frameHandle == -1) {
        m_frameMove = strokes.IsInSelectionFrame(m_pressDocPoint.x, m_pressDocPoint.y);
        m_frameMoveX = m_frameMoveY = 0.0;
        return 0;
    }
    CWaitCursorScope wait;
    const CMangaDoc* doc = m_owner->GetDoc();
    // Pushed before DragPenFrame can alter a stroke.
    m_owner->GetUndo()->PushLayer(*layer, doc->GetCurrentIndex(), "Move Corner");
    return 0;
}

uint32_t CMangaToolInput::DragPenFrame()
{
    CMangaLayer* layer = GetPenFrameLayer();
    if (layer == nullptr || !IsMouseDown() || (!m_frameMove && m_frameHandle == -1))
        return 0;
    CStrokeList& strokes = layer->GetStrokes();
    if (m_frameMove) {
        double dx = 0.0;
        double dy = 0.0;
        DocumentDelta(dx, dy);
        // The strokes shift by each delta while the totals collect for undo: deltas of 3 and 4
        // move them twice and leave 7.
        m_frameMoveX += dx;
        m_frameMoveY += dy;
        strokes.MoveSelected(dx, dy);
    } else {
        // Works from the strokes and frame kept at the press and the present pointer position, so
        // rounding does not build up over the drag.
        strokes.ResizeSelected(m_strokesAtPress, m_frameAtPress, m_frameHandle, m_docPoint.x, m_docPoint.y);
    }
    RedrawPenFrame(*layer);
    return 0;
}

uint32_t CMangaToolInput::ReleasePenFrame()
{
    CMangaLayer* layer = GetPenFrameLayer();
    // Read before the flag is cleared below. A move that returns to its start, such as 5 and then
    // -5, totals zero and pushes no undo step.
    const bool moved = m_frameMove && (m_frameMoveX != 0.0 || m_frameMoveY != 0.0);
    m_frameMove = false;
    if (layer == nullptr || !moved)
        return 0;
    const CMangaDoc* doc = m_owner->GetDoc();
    // Has to come before the totals are reset.
    m_owner->GetUndo()->PushPenMove(doc->GetCurrentIndex(), m_frameMoveX, m_frameMoveY,
                                    layer->GetStrokes().GetSelectedIndices(), "");
    m_frameMoveX = m_frameMoveY = 0.0;
    return 0;
}

} // namespace vask
