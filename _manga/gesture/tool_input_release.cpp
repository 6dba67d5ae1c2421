// The release of the tool input: every drag of the gesture is committed or
// cleared, in a fixed order, and the input goes back to idle.
#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/core/key_state.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input_flags.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"

namespace vask {

namespace {

// The zoom-drag style that zooms continuously.
const int32_t kZoomDragContinuous = 1;

} // namespace

// Every step before ReleaseIdle may still read the drag state of the gesture, so a new commit step
// belongs above that call. The flags of all steps are or-ed together for the caller.
uint32_t CMangaToolInput::Release(int32_t button, double x, double y, const TPenState& pen)
{
    m_pressActive = false;
    m_pressTime = 0;
    m_lastEventTime = m_owner->Now();
    if (m_owner->IsInputSuspended())
        return 0;
    CMangaView* view = m_owner->GetView();
    view->GetViewControl()->SetPointerDown(false);
    uint32_t flags = ReleaseRuler();
    // No gesture was started by the press, for example because it fell outside the view or the
    // ruler took it. The input is reset, and none of the commits below may run.
    if (!IsMouseDown()) {
        // A stroke the tablet feeds ends with its own samples.
        if (m_owner->GetStrokeFeed() != CMangaEdit::kFeedTablet)
            m_owner->ResetInput(false);
        return flags;
    }
    // The gesture ends where the button came up, also when no move reported
    // that point (a fast drag: press, then release far away).
    if (x != m_viewX || y != m_viewY)
        SetDocPointsAtView(x, y);
    // Both answers are taken once, before the commits, so the steps that receive them decide alike
    // even if one of them changes the document.
    const bool canEdit = m_owner->CanDrawOnCurrentLayer();
    const bool canUse = m_owner->IsGestureFree();
    flags |= ReleaseBrushAndShapes(button, x, y, pen, canEdit, canUse);
    flags |= ReleaseLassos(button, canEdit, canUse);
    ReleaseTransform();
    const CToolState* state = m_owner->GetToolState();
    if (state->IsViewSub5())
        view->Update();
    if (canEdit) {
        flags |= CommitGradation();
        if (!IsMultiContact())
            flags |= BucketGesture(button, 2);
        flags |= ReleaseMoveTool();
    }
    flags |= ReleaseNavigation(GetNavigationDrag() != kNavigationNone);
    // m_sizeChanged is passed by value, because EndSizeDrag clears the member before it tests its
    // argument.
    if (m_sizeDrag)
        flags |= EndSizeDrag(m_sizeChanged);
    flags |= ReleaseVectorEdit(x, y);
    flags |= ReleasePickedObject(x, y);
    if (m_owner->IsFreeTransformActive())
        HitTestTransformHandles(m_owner, static_cast<int32_t>(x), static_cast<int32_t>(y),
                                m_owner->GetTransformHandleState(), false);
    flags |= ReleasePenFrame();
    // Reset to no handle only after ReleasePenFrame, so that step still finds the handle of the
    // drag.
    m_frameHandle = -1;
    flags |= CommitMaterialMove();
    flags |= CommitMaterialStretch();
    flags |= ZoomClickUnlessDragged(button);
    flags |= RightClickPick(button);
    const CMangaSettings* settings = m_owner->GetSettings();
    // Has to be asked before ReleaseIdle, which clears the zoom-drag mark.
    if (IsZoomDragged() && settings->m_zoomType == kZoomDragContinuous)
        view->Update();
    if (canUse && m_owner->GetKeyMode() == CMangaEdit::kKeyModeLayerPick)
        flags |= m_owner->PickLayerAtPress(false);
    if (IsNoKeyDown())
        m_owner->ResetKeysAndMode();
    ReleaseIdle();
    return flags;
}

uint32_t CMangaToolInput::ReleaseBrushAndShapes(int32_t button, double x, double y, const TPenState& pen,
                                                bool canEdit, bool canUse)
{
    uint32_t flags = 0;
    // A stroke in progress always ends here, so that no stroke outlives its
    // press; the tablet ends the strokes it feeds itself.
    CMangaTools* tools = m_owner->GetTools();
    // This does not depend on canEdit: a layer that can no longer be drawn on must not keep a
    // stroke open.
    if (tools->IsStroking() && m_owner->GetStrokeFeed() != CMangaEdit::kFeedTablet) {
        TPenSample sample;
        m_owner->GetView()->ViewToCanvas(x, y, sample.m_x, sample.m_y);
        sample.m_state = pen;
        // Replaces the altitude copied from the pen: the last sample carries -1 for button 2 and 0
        // for other buttons.
        sample.m_state.m_altitude = button == 2 ? -1.0 : 0.0;
        sample.m_time = m_owner->Now();
        flags |= m_owner->EndStroke(sample);
    }
    // The rectangle and ellipse commits run on an uneditable layer too and are told so by mode 0,
    // while the brush shapes below are skipped there.
    const int32_t mode = canEdit ? 1 : 0;
    flags |= CommitRectShape(button, mode, canUse);
    flags |= CommitFrameDivision();
    flags |= CommitEllipseShape(button, mode, canUse);
    if (canEdit && tools->UpdateModifierHint()) {
        flags |= CommitBrushLine();
        flags |= CommitBrushRect();
        flags |= CommitBrushEllipse();
    }
    return flags;
}

// Selection gestures need only a free gesture, since they leave the layer's pixels alone; the fill
// lasso paints and therefore needs an editable layer.
uint32_t CMangaToolInput::ReleaseLassos(int32_t button, bool canEdit, bool canUse)
{
    const CToolState* state = m_owner->GetToolState();
    uint32_t flags = 0;
    if (canUse) {
        if (state->IsLasso())
            flags |= m_owner->CommitPolyline();
        flags |= CommitAutoSelect(button);
        flags |= CommitSelectionMove();
    }
    if (canEdit && state->IsFillLasso())
        flags |= m_owner->CommitPolyline();
    return flags;
}

// Commits nothing: the transform stays pending. Once the tool has started the session, the offset
// reached by this drag is kept as the released offset.
void CMangaToolInput::ReleaseTransform()
{
    if (!m_owner->IsFreeTransformActive())
        return;
    CWaitCursorScope wait;
    CMangaView* view = m_owner->GetView();
    view->UpdateAll();
    CTransformSession* session = view->GetTransformSession();
    if (session->IsToolStarted()) {
        session->SetReleasedOffsetX(session->GetOffsetX());
        session->SetReleasedOffsetY(session->GetOffsetY());
    }
}

uint32_t CMangaToolInput::ReleaseNavigation(bool navigating)
{
    uint32_t flags = 0;
    if (navigating)
        flags |= EndNavigationDrag();
    // The request lasts for one release; ReleaseIdle clears it afterwards.
    if (m_owner->IsAlignAtRelease())
        m_owner->AlignViewAndRedraw();
    return flags;
}

uint32_t CMangaToolInput::ReleasePickedObject(double x, double y)
{
    TVectorEditState& vector = m_owner->GetVectorEditState();
    CMangaDoc* doc = m_owner->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (!vector.m_picked || layer == nullptr)
        return 0;
    // The start is kept before FinishMove, the same order that ReleaseMoveTool uses ahead of its
    // commit.
    layer->KeepMoveStart();
    const uint32_t flags = FinishMove(m_owner, true);
    HitTestVectorHandles(m_owner, static_cast<int32_t>(x), static_cast<int32_t>(y), vector);
    return flags;
}

// Must stay the last step of Release. The vector and transform states reset here hold the drag
// flags and handle indices that the steps before it work from.
void CMangaToolInput::ReleaseIdle()
{
    SetMouseDown(false);
    m_button = 1;
    ClearZoomDragged();
    m_owner->GetDoc()->SetVectorHandleHighlight(false, -1);
    m_owner->SetAlignAtRelease(false);
    m_owner->GetVectorEditState().Reset();
    m_owner->GetTransformHandleState().Reset();
}

uint32_t CMangaToolInput::EndSizeDrag(bool changed)
{
    m_sizeDrag = false;
    m_sizeChanged = false;
    CBrushInfo* brush = m_owner->GetEnv()->GetStrokeBrush();
    // A press in size mode without a drag puts the current size back to m_R; after a real drag the
    // new size stays. The brush is looked up again and may be null.
    if (!changed && brush != nullptr)
        brush->SetCurSize(brush->m_R);
    m_owner->GetView()->Update();
    return kToolFlagBrushControl | kToolFlagBrushList;
}

} // namespace vask
