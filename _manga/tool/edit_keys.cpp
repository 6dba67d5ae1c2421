// The edit context's key handling: the key events, the key mode the held
// keys give, the selection combine mode and the crosshair of brushes that
// follow the pointer.
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_control.h"
#include "_manga/core/key_state.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/wait_scope.h"
#include "_manga/raster/line_draw.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"

#include <cmath>

namespace vask {

namespace {

// Bits of the result that KeyDown and KeyUp hand back. KeyUp gives this one after a tap has reset
// the view angle, KeyDown gives the next one after Esc has ended a ruler edit, and 0 means neither
// happened.
const uint32_t kKeyNavi = 0x10;  // NAVI
const uint32_t kKeyAlign = 0x40; // ALIGN
// A Non-convert press and release at most this far apart turns the view back.
const uint32_t kRotateResetTapMs = 199;
const uint32_t kCrosshairColor = 0xFFFF0000u;
const uint32_t kCrosshairShadow = 0xFFFFFFFFu;
const uint8_t kCrosshairOpacity = 128;

// A line with its white shadow one pixel below (mostly horizontal) or to the right.
void DrawShadowedLine(CImageView& image, double x0, double y0, double x1, double y1)
{
    DrawLine(image, x0, y0, x1, y1, TPixel32{kCrosshairColor}, kCrosshairOpacity);
    // A line from (0, 50) to (800, 50) spans 800 across and 0 down, so its shadow lies at y 51. An
    // upright line gets its shadow at x + 1, and so does an exact diagonal, because equal spans
    // fail this test.
    const bool wide = std::abs(x0 - x1) > std::abs(y0 - y1);
    const double dx = wide ? 0.0 : 1.0;
    const double dy = wide ? 1.0 : 0.0;
    DrawLine(image, x0 + dx, y0 + dy, x1 + dx, y1 + dy, TPixel32{kCrosshairShadow}, kCrosshairOpacity);
}

} // namespace

// ---- key mode ----

void CMangaEdit::UpdateKeyMode()
{
    const CKeyQuery& keys = m_keyQuery;
    // The tests below run from weakest to strongest and a later match overwrites an earlier one,
    // so their order is the priority: Space yields to all of them and IsCtrlKey beats all of them.
    // Moving a test changes the mode that a key combination gives.
    uint32_t mode = keys.IsSpace() ? kKeyModePan : kKeyModeNone;
    if (keys.IsRotateCombo())
        mode = kKeyModeRotate;
    if (keys.IsSpaceCtrl() || keys.IsSpaceCtrlAlt()) {
        mode = keys.IsSpaceCtrlAlt() ? kKeyModeZoomOut : kKeyModeZoomIn;
        // Stored on every call that finds a zoom combination held, even if the mode turns out
        // unchanged or a later test replaces it.
        m_input.StoreKeyModePoint();
    }
    const CToolState* tool = GetToolState();
    // With a clone tool Alt means the clone source, and Alt+Shift is not asked about; the two
    // colour pick modes belong to the other tools.
    if (tool != nullptr && tool->IsClone()) {
        if (keys.IsAlt())
            mode = kKeyModeCloneSource;
    } else {
        if (keys.IsAlt())
            mode = kKeyModePick;
        if (keys.IsAltShift())
            mode = kKeyModePickOther;
    }
    if (m_view != nullptr && m_view->IsPointerInside() && keys.IsShiftKey())
        mode = kKeyModeLine;
    if (keys.IsAltCtrl())
        mode = kKeyModeBrushSize;
    if (keys.IsA())
        mode = kKeyModeLayerPick;
    if (keys.IsCtrlKey())
        mode = kKeyModeCtrl;

    const uint32_t old = GetKeyMode();
    // Without a change of mode the pan and rotate switches of the input stay as they are and
    // nothing is redrawn.
    if (mode == old)
        return;
    // Leaving pan or rotate with the mouse button still down redraws the view first. The old
    // switch goes off before the new one goes on, so a change from pan to rotate never has this
    // method leave both set.
    if (old == kKeyModePan || old == kKeyModeRotate) {
        if (m_input.IsMouseDown() && m_view != nullptr) {
            BeginWait(0);
            m_view->Update();
            EndWait(nullptr);
        }
        if (old == kKeyModePan)
            m_input.SetPanKey(false);
        else
            m_input.SetRotateKey(false);
    }
    if (mode == kKeyModePan)
        m_input.SetPanKey(true);
    if (mode == kKeyModeRotate)
        m_input.SetRotateKey(true);
    // Stored last, so the redraw above still runs while GetKeyMode gives the old mode.
    SetKeyMode(mode);
}

void CMangaEdit::ResetKeysAndMode()
{
    // UpdateKeyMode reads m_keyQuery, so Publish has to stand between the change to m_keys and
    // that call. KeyDown and KeyUp keep the same order.
    m_keys.Clear();
    m_keyQuery.Publish();
    UpdateKeyMode();
    // The hint named keys held; none is now.
    m_infoText2.clear();
}

bool CMangaEdit::IsSelectionModifierOnly() const
{
    return m_keyQuery.IsSelectionModifierOnly(GetToolState());
}

int32_t CMangaEdit::GetSelectionCombineMode() const
{
    const CMangaSettings* settings = GetSettings();
    // Either setting overrides the held keys. Add alone gives 1, subtract alone 2 and both
    // together 3, the same numbers the keys give below.
    if (settings != nullptr && (settings->m_selectionAdd != 0 || settings->m_selectionSubtract != 0))
        return (settings->m_selectionAdd != 0 ? 1 : 0) + (settings->m_selectionSubtract != 0 ? 2 : 0);
    const CToolState* tool = GetToolState();
    // The pair is tested ahead of the single keys, so that neither of them can claim it. With no
    // modifier the mode stored in the brush environment applies, or 0 if there is none.
    if (m_keyQuery.IsShiftCtrl(tool))
        return 3;
    if (m_keyQuery.IsCtrl(tool))
        return 2;
    if (m_keyQuery.IsShift(tool))
        return 1;
    return m_env != nullptr ? m_env->m_selectMode : 0;
}

// ---- key events ----

uint32_t CMangaEdit::KeyDown(int32_t key)
{
    CMangaDoc* doc = GetDoc();
    if (IsInputSuspended() || doc == nullptr)
        return 0;
    // Modifiers and hint are refreshed before m_keys decides, so they are up to date even for a
    // key that it turns down.
    doc->UpdateModifierKeys();
    m_tools.UpdateModifierHint();
    if (!m_keys.KeyDown(key))
        return 0;
    m_keyQuery.Publish();
    UpdateKeyMode();
    CBrushInfo* brush = m_env != nullptr ? m_env->GetCurrentBrush() : nullptr;
    m_view->SetBrush(brush);
    const CToolState* tool = doc->GetToolState();
    // While the Ctrl test holds, each accepted key press draws the crosshair again.
    // m_crosshairShown remembers that it is on screen, so the view is redrawn once to remove it
    // and not on every later key.
    if ((brush != nullptr && brush->TracksPointer()) && tool->IsBrush() && !IsFreeTransformActive()) {
        if (m_keyQuery.IsCtrlKey()) {
            DrawCrosshair();
            m_crosshairShown = true;
        } else if (m_crosshairShown) {
            m_view->Update();
            m_crosshairShown = false;
        }
    }
    UpdateInfoText();

    uint32_t result = 0;
    CSnapRuler* ruler = doc->GetSnapRuler();
    // Esc drops the polyline points, and a ruler being edited goes back to its earlier curve and
    // leaves edit mode. The redraw follows both, so it shows the final state.
    if (m_keyQuery.IsEscDown()) {
        m_polyline.clear();
        if (ruler != nullptr && ruler->m_editing != 0) {
            ruler->RevertCurve();
            ruler->m_editing = 0;
            result |= kKeyAlign;
        }
        m_view->Update();
    }
    // During a stroke a key press just sets this flag; the view is not aligned here.
    if (m_tools.IsStroking())
        m_alignAtRelease = true;
    const bool freehand = tool->IsBrushGroup() && m_env != nullptr && m_env->m_brushMode == 0;
    // GetKeyMode is already the new mode, because UpdateKeyMode ran above. The line preview also
    // needs a brush and a current layer that accepts what this brush does.
    if (freehand && GetKeyMode() == kKeyModeLine && !IsFreeTransformActive() && brush != nullptr &&
        doc->CanDrawOnCurrent(brush->IsEraseThrough(), brush->IsLiquify()))
        m_preview.DrawLineFromLast();
    // Redrawn here and in KeyUp, so that a change of keys shows in the line without waiting for
    // the pointer to move.
    if (tool->IsLineDragTool(m_env) && m_input.IsMouseDown())
        m_preview.DrawDragLine();
    if ((ruler != nullptr && ruler->IsRadial() && ruler->m_editing != 0) || IsMoveInProgress())
        m_view->Update();
    return result;
}

uint32_t CMangaEdit::KeyUp(int32_t key)
{
    CMangaDoc* doc = GetDoc();
    if (IsInputSuspended() || doc == nullptr)
        return 0;
    doc->UpdateModifierKeys();
    m_tools.UpdateModifierHint();
    CBrushInfo* brush = m_env != nullptr ? m_env->GetCurrentBrush() : nullptr;
    m_view->SetBrush(brush);
    // Removes the crosshair on a key release, whichever key it is, and before m_keys can refuse
    // the key and end the method.
    if ((brush != nullptr && brush->TracksPointer()) && m_crosshairShown)
        m_view->Update();
    m_crosshairShown = false;
    if (!m_keys.KeyUp(key))
        return 0;
    m_keyQuery.Publish();
    m_infoText2.clear();

    CToolState* tool = doc->GetToolState();
    // The edge pair outlives a stroke for as long as Ctrl is held. It is cleared at a release that
    // finds no stroke running and Ctrl up.
    if (tool->GetEdgePenContinue() && !m_tools.IsStroking() && !m_keyQuery.IsCtrlKey()) {
        doc->GetStrokeBuffer().ClearEdgePair();
        tool->SetEdgePenContinue(false);
    }
    // A quick Non-convert tap turns the view back. The key mode still
    // follows the release below, so the temporary rotate does not outlive it.
    uint32_t result = 0;
    uint32_t tap = 0;
    // A tap of 199 ms resets the angle to 0, one of 200 ms leaves it alone.
    if (m_keys.WasTapped(kKeyNonConvert, tap) && tap <= kRotateResetTapMs) {
        m_view->GetViewControl()->SetAngle(0.0, true);
        m_view->UpdateScrollBars();
        result = kKeyNavi;
    }
    // This is still the mode from before the release, since UpdateKeyMode runs further down.
    // Calling that first would skip the alignment when the pan or rotate key is let go.
    if (GetKeyMode() == kKeyModePan || GetKeyMode() == kKeyModeRotate)
        AlignViewAndRedraw();
    CSnapRuler* ruler = doc->GetSnapRuler();
    if (ruler != nullptr && ruler->IsRadial() && ruler->m_editing != 0)
        m_view->Update();
    if (ruler != nullptr && ruler->IsCurve() && ruler->m_curveFlag0 != 0) {
        ruler->m_curveFlag0 = 0;
        ruler->m_curvePoints.clear();
        m_view->Update();
    }
    if (IsMoveInProgress())
        m_view->Update();
    UpdateKeyMode();
    UpdateInfoText();
    // Comes after UpdateInfoText, so that m_infoText2 ends up empty once no key is down.
    if (IsNoKeyDown())
        ResetKeysAndMode();
    m_view->AddDirtyRect();
    if (tool->IsLineDragTool(m_env) && m_input.IsMouseDown())
        m_preview.DrawDragLine();
    return result;
}

bool CMangaEdit::IsMoveInProgress() const
{
    const CToolState* tool = GetToolState();
    // The mouse button matters for the move tools alone; a free transform or a picked vector
    // object counts as a move without it.
    return (m_input.IsMouseDown() && tool != nullptr && tool->IsMoveGroup()) || IsFreeTransformActive() ||
           m_vectorState.m_picked;
}

// ---- crosshair ----

void CMangaEdit::DrawCrosshair()
{
    m_view->CopyToToolImage();
    CImageView& image = *m_view->GetToolImage();
    // The cast drops the fraction, so both lines lie on whole pixels: a pointer at 120.7 gives the
    // column 120.
    const double x = static_cast<int32_t>(m_input.GetLastX());
    const double y = static_cast<int32_t>(m_input.GetLastY());
    DrawShadowedLine(image, 0.0, y, image.GetWidth(), y);
    DrawShadowedLine(image, x, 0.0, x, image.GetHeight());
    m_view->AddDirtyRect(&image);
}

} // namespace vask
