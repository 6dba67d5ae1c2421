// The tool input's outline previews and colour picks.
#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"

#include <cmath>

namespace vask {

namespace {

// Draws the outline of the shape being dragged or clicked together, and picks colours with the
// left or right button. The preview is chosen afresh on each call from the tool state, the brush
// mode, the current layer, the polyline and the drag members that the press and move code set.
// Several branches update the info text even while drawing is held back. Both picks turn document
// coordinates into pixels by rounding down, so -0.5 becomes pixel -1, where a plain cast would
// give 0.
int32_t ToPixel(double v)
{
    return static_cast<int32_t>(std::floor(v));
}

} // namespace

// Holds back the outlines during the rotate key, the space key and a brush-size drag.
bool CMangaToolInput::CanRefreshPreview() const
{
    return !m_rotateKey && !IsSpaceHeld() && !m_sizeDrag;
}

void CMangaToolInput::RefreshToolPreview(int32_t button)
{
    const CToolState* state = m_owner->GetToolState();
    if (button >= 2 && !state->IsFillGroup())
        return;
    const bool draw = CanRefreshPreview();
    const bool down = IsMouseDown();
    CToolPreview* preview = m_owner->GetPreview();
    const CMangaDoc* doc = m_owner->GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    const int32_t shape = m_owner->GetEnv()->m_brushMode;
    const size_t points = m_owner->GetPolyline().size();
    if (state->IsBrushGroup() && layer != nullptr && layer->IsRaster() && draw) {
        // The line key mode shows its line with no button down; the shapes below need a held
        // button.
        if (shape == kShapeFreehand && m_owner->GetKeyMode() == CMangaEdit::kKeyModeLine)
            preview->DrawLineFromLast();
        else if (down && shape == kShapeLine)
            preview->DrawDragLine();
        else if (down && shape == kShapeRect)
            preview->DrawRectShape();
        else if (down && (shape == kShapeEllipse || shape == kShapeSuperEllipse))
            preview->DrawEllipseShape(shape == kShapeSuperEllipse);
    }
    // Needs points but no held button, so the curve stays visible between clicks.
    if (state->IsBrushGroup() && shape == kShapeCurve && points > 0 && draw)
        preview->DrawCurve();
    const bool dragging = down && !m_selectionMove;
    // A press that took hold of a vector object, a pen frame or a handle belongs to that drag, so
    // the path tool shows no rectangle then.
    const bool pathRect = state->IsPathTool() && !m_owner->GetVectorEditState().IsAnyDrag() &&
                          !(layer != nullptr && layer->IsPen() && (m_frameMove || m_frameHandle != -1));
    if (dragging && (state->IsFillRect() || state->IsFillRectFrame() || state->IsSelectRect() || pathRect)) {
        // In object mode the path tool's rectangle appears on vector layers alone; in its other
        // modes the layer type does not matter.
        const bool pickRect = !state->IsPathObjectMode() || (layer != nullptr && layer->IsVector());
        if (draw && !state->IsPathTool())
            preview->DrawRectShape();
        else if (draw && pickRect)
            preview->DrawDragRect();
        m_owner->SetInfoTextA();
    }
    const bool ellipse = state->IsFillEllipse() || state->IsFillSub9() || state->IsSelectEllipse();
    const bool superEllipse = state->IsFillSuperEllipse() || state->IsSelectSuperEllipse();
    if (dragging && (ellipse || superEllipse)) {
        if (draw)
            preview->DrawEllipseShape(superEllipse);
        m_owner->SetInfoTextA();
    }
    const CBrushEnv* env = m_owner->GetEnv();
    if (state->IsPolylineTool(env) && points > 0 && draw) {
        const bool closed = state->IsSelectPolygon() || state->IsFillPolygon() || state->IsFillFrame() ||
                            (state->IsBrushGroup() && shape == kShapePolygon);
        preview->DrawPolyline(closed);
    }
    if (state->IsDivTool() && m_owner->CanDrawOnCurrentLayer() && down && draw)
        preview->DrawDragLine();
    // A layer that is not raster still qualifies while its mask is being edited.
    const bool gradTarget = layer != nullptr && (layer->IsRaster() || (layer->HasMask() && layer->IsEditingMask()));
    // Tests the space key as it was at the press, so letting go of it midway does not turn that
    // drag into a gradient.
    if ((state->IsGradTool() && down && gradTarget && !m_spaceAtPress) || (state->IsViewSub5() && down)) {
        if (draw)
            preview->DrawDragLine();
        m_owner->SetInfoTextB();
    }
    // The plain lasso needs a drag under way; the fill lasso is drawn whether or not a button is
    // down.
    if (((state->IsLasso() && dragging) || state->IsFillLasso()) && draw)
        preview->DrawPolyline(false);
}

// ---- colour picks ----

uint32_t CMangaToolInput::PickColorGesture(int32_t button, double x, double y)
{
    const CToolState* state = m_owner->GetToolState();
    const uint32_t keyMode = m_owner->GetKeyMode();
    const bool tempPicker = keyMode == CMangaEdit::kKeyModePick || keyMode == CMangaEdit::kKeyModePickOther;
    // The picker tool works with no key or with Shift. The two pick key modes lend picking to
    // other tools, except the clone tool.
    const bool picker = (state->IsSpoit() && (IsNoKeyHeld() || IsShiftHeld())) || (tempPicker && !state->IsClone());
    if (!picker || button != 1)
        return 0;
    // Off the canvas a pick goes ahead just when m_spoitTransparent is set.
    if (!m_owner->IsPointerOnCanvas() && !m_owner->GetEnv()->m_spoitTransparent)
        return 0;
    const bool otherSource = IsShiftHeld() || keyMode == CMangaEdit::kKeyModePickOther;
    return m_owner->PickColorAt(ToPixel(x), ToPixel(y), otherSource);
}

uint32_t CMangaToolInput::RightClickPick(int32_t button)
{
    const CMangaSettings* settings = m_owner->GetSettings();
    // Gives way to a stroke or a polyline. The state at the press counts as well, so the pick
    // stays blocked even if the points are gone by now.
    if (button != 2 || settings == nullptr || settings->m_rightSpoit == 0 || m_polylineAtPress ||
        m_owner->GetTools()->IsStroking() || !m_owner->GetPolyline().empty())
        return 0;
    return m_owner->PickColorAt(ToPixel(m_docPoint.x), ToPixel(m_docPoint.y), IsShiftHeld());
}

} // namespace vask
