// The move tool's gestures: the press that starts a layer move or a free
// transform of the selection, the drag of the pending move, its commit at
// release or later, and its cancel.
#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/pixel/global_options.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/edit/transform_commit.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/tool/tool_input_flags.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"

namespace vask {

namespace {

const uint32_t kCancelLayerMoveFlags = 0x2A0;

// The press inside the selection of a raster layer or folder, or anywhere
// on a raster layer with the transform-selection option, moves the
// selection's pixels instead of the layer.
bool StartsSelectionTransform(CMangaEdit* edit, const CMangaLayer& layer)
{
    CMangaDoc* doc = edit->GetDoc();
    if (layer.IsRasterOrFolder() && edit->IsPointerInSelection() && !doc->GetSelectionOrLayersBounds(true).IsEmpty())
        return true;
    return edit->GetEnv()->m_moveTransformSelection && doc->HasSelection() && layer.IsRaster();
}

} // namespace

uint32_t CMangaToolInput::PressMoveTool()
{
    CMangaDoc* doc = m_owner->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return 0;
    uint32_t flags = 0;
    if (layer->IsVector())
        layer->GetVectorList().GetSelectedPointsCenter(m_vectorCentreX, m_vectorCentreY);
    const CBrushEnv* env = m_owner->GetEnv();
    const bool constrain = IsShiftHeld() || env->m_moveConstrain;
    // The pending move is committed under the constraint it was dragged with.
    if (constrain != doc->IsMoveAxisLock())
        flags |= CommitLayerMove();
    doc->SetMoveAxisLock(constrain);
    doc->SetMoveModifier(IsCtrlHeld() || env->m_moveSecond);
    if (!m_layerMoveDrag && m_owner->GetToolState()->IsMoveLayer() && !layer->IsLocked()) {
        if (StartsSelectionTransform(m_owner, *layer)) {
            CWaitCursorScope wait;
            m_owner->GetView()->GetTransformSession()->Begin(!IsCtrlHeld());
            m_owner->GetView()->Update();
            m_owner->GetTransformHandleState().m_moveDrag = true;
        } else {
            m_layerMoveDrag = true;
        }
    }
    m_owner->UpdateInfoText();
    return flags;
}

uint32_t CMangaToolInput::DragMoveTool(double dx, double dy)
{
    if (!m_owner->GetToolState()->IsMoveLayer() || !m_layerMoveDrag)
        return 0;
    SetPendingMove(m_owner, dx, dy, true);
    // The cached tiles show the layers where they were: render them anew
    // with the pending move.
    CMangaView* view = m_owner->GetView();
    view->InvalidateTiles();
    view->Update();
    m_owner->SetInfoTextIfAny();
    return IsDebugLayer() ? kToolFlagLayer : 0;
}

uint32_t CMangaToolInput::ReleaseMoveTool()
{
    const CToolState* state = m_owner->GetToolState();
    if (!state->IsMoveLayer() && !state->IsMoveSub1())
        return 0;
    const CMangaDoc* doc = m_owner->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer != nullptr)
        layer->KeepMoveStart();
    if ((layer == nullptr || !layer->IsVector()) && !m_owner->GetEnv()->m_moveUndoEach) {
        m_owner->GetView()->Update();
        return 0;
    }
    return CommitLayerMove();
}

uint32_t CMangaToolInput::CommitLayerMove()
{
    uint32_t flags = 0;
    if (m_layerMoveDrag) {
        CWaitCursorScope wait;
        flags |= FinishMove(m_owner, true);
        m_layerMoveDrag = false;
    }
    CTransformSession* session = m_owner->GetView()->GetTransformSession();
    if (m_owner->IsFreeTransformActive() && session->IsToolStarted()) {
        const uint32_t filter = m_owner->GetView()->GetCompositor()->GetPreviewFilter();
        flags |= CommitTransform(m_owner, static_cast<int32_t>(filter), false, nullptr);
    }
    return flags;
}

uint32_t CMangaToolInput::CancelLayerMove()
{
    if (!m_layerMoveDrag)
        return 0;
    ClearPendingMoves(m_owner);
    m_layerMoveDrag = false;
    return kCancelLayerMoveFlags;
}

} // namespace vask
