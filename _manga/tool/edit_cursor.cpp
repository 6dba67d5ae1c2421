// The edit context's cursor choice: a cursor id from the tool, the held
// keys, what lies under the pointer and whether the layer takes the tool.
// The canvas window maps the id to its cursor.
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/tablet_state.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/key_state.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"

#include <cmath>

namespace vask {

namespace {

// The canvas window receives these numbers, so they must keep their values. The gaps at 22 and 24
// to 42 are taken by kSelectCursors below, so a new id belongs after 61.
enum : int32_t {
    kCursorArrow = 0,
    kCursorForbidden = 1,
    kCursorBusy = 2,
    kCursorBlank = 3,
    kCursorEraser = 4,
    kCursorMove = 5,
    kCursorRotate = 6,
    kCursorText = 7,
    kCursorDiv = 8,
    kCursorBucket = 9,
    kCursorSpoit = 10,
    kCursorViewSub5 = 11,
    kCursorGrad = 12,
    kCursorCross = 13,
    kCursorBrush = 14,
    kCursorBrushStraight = 15,
    kCursorBrushRuler = 16,
    kCursorBrushDisabled = 17,
    kCursorHand = 18,
    kCursorRotateView = 19,
    kCursorZoomIn = 20,
    kCursorZoomOut = 21,
    kCursorSelectMove = 23,
    kCursorClone = 43,
    kCursorCloneSource = 44,
    kCursorPattern = 45,
    kCursorMoveSeveral = 46,
    kCursorMoveSelection = 47,
    kCursorMoveSelectionCtrl = 48,
    kCursorPathNone = 49,
    kCursorSizeAll = 50,
    kCursorPathShift = 51,
    kCursorPathCtrl = 52,
    kCursorPathCurve = 53,
    kCursorResizeH = 54,
    kCursorResizeV = 55,
    kCursorResizeHandle = 56,
    kCursorEdgeInsert = 57,
    kCursorConvertAnchor = 58,
    kCursorLayer = 59,
    kCursorLayerPlus = 60,
    kCursorLayerMinus = 61,
};

// The Win32 virtual key codes VK_SHIFT and VK_CONTROL, passed to IsKeyDown. The m_keyQuery tests
// are a separate route to the held keys, and some of them also take the tool into account.
const int kVkShift = 16;
const int kVkCtrl = 17;

// The selection group's ids by sub-kind (rectangle, ellipse, -, polygon,
// lasso, wand), each for replace, add, subtract and intersect; the
// super-ellipse and the selection pen keep the earlier value.
const int32_t kSelectCursors[6][4] = {
    {22, 24, 25, 26}, {39, 40, 41, 42}, {-1, -1, -1, -1}, {35, 36, 37, 38}, {31, 32, 33, 34}, {27, 28, 29, 30},
};

// Kinds for which the path rules refuse edge insertion, anchor conversion and sub-tools 2 to 4.
// The list shares no number with the pointKind list in ChooseAnchorCursor; keep the two apart when
// adding a kind.
bool IsBoxObjectKind(int32_t kind)
{
    return kind == 1 || kind == 3 || kind == 6 || kind == 7 || kind == 8 || kind == 12;
}

// Corners 50, edges 1 and 5 vertical, 3 and 7 horizontal resizing.
int32_t HandleResizeCursor(int32_t index)
{
    // The edge's own direction and the resize direction are opposites: a horizontal edge is
    // dragged up and down, hence the V cursor. An index that neither helper accepts ends as a
    // corner.
    if (IsHorizontalEdgeHandle(index))
        return kCursorResizeV;
    if (IsVerticalEdgeHandle(index))
        return kCursorResizeH;
    return kCursorSizeAll;
}

} // namespace

// ---- pointer and layer queries ----

bool CMangaEdit::IsPointerOnCanvas() const
{
    // The upper bounds are exclusive so that a point that passes can be truncated to a valid
    // pixel: on a page 100 wide, x = 99.9 passes and becomes 99, while 100.0 fails.
    const CMangaDoc* doc = GetDoc();
    const TPointD& p = m_input.GetDocPoint();
    return doc != nullptr && p.x >= 0.0 && p.y >= 0.0 && p.x < doc->GetWidth() && p.y < doc->GetHeight();
}

// Gives 0 off the page, -1 when the document has no selection tiles, otherwise the mask's pixel.
// The -1 stands for "nothing restricts drawing": RefineBrushCursor looks at the low byte, which is
// 255 for -1, and so lets it through.
int32_t CMangaEdit::GetSelectionValueAtPointer() const
{
    // This test also establishes that the document exists, which the next statement relies on.
    if (!IsPointerOnCanvas())
        return 0;
    CSelectMask* mask = GetDoc()->GetCurrentSelectMask();
    if (mask == nullptr || mask->GetTilesIfAny() == nullptr)
        return -1;
    const TPointD& p = m_input.GetDocPoint();
    return mask->GetMask().GetPixel(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)).m_v;
}

// Differs from GetSelectionValueAtPointer when there is no selection: here that counts as outside,
// because the callers offer to move selected content and there is none.
bool CMangaEdit::IsPointerInSelection() const
{
    CSelectMask* mask = GetDoc() != nullptr ? GetDoc()->GetCurrentSelectMask() : nullptr;
    if (mask == nullptr || !mask->GetMask().HasContent() || !IsPointerOnCanvas())
        return false;
    const TPointD& p = m_input.GetDocPoint();
    return mask->GetMask().GetPixel(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)).m_v != 0;
}

// True while button 2 is held and the settings turn that press into colour picking. CanDrawOnLayer
// and IsGestureFree use it to keep such a press from counting as drawing.
bool CMangaEdit::IsRightPickPress() const
{
    const CMangaSettings* settings = GetSettings();
    return settings != nullptr && settings->m_rightSpoit != 0 && m_input.IsMouseDown() && m_input.GetButton() == 2;
}

// With current set, the index is ignored and the document's current layer is tested;
// ChooseToolCursor uses the index for a text found under the pointer. The caller must have a
// document open.
bool CMangaEdit::CanDrawOnLayer(bool current, int32_t index) const
{
    if (IsFreeTransformActive() || m_input.GetButton() == 4)
        return false;
    const CMangaSettings* settings = GetSettings();
    // The selection pen is accepted before the layer is looked at, so a hidden or locked layer
    // does not stop it. A free transform or button 4, tested above, still does.
    if (settings != nullptr && settings->m_selectionPenMode != 0)
        return true;
    const CMangaDoc* doc = GetDoc();
    const int32_t target = current ? doc->GetCurrentIndex() : index;
    const CMangaLayer* layer = doc->GetLayer(target);
    if (layer == nullptr)
        return false;
    const bool shownAndUnlocked = doc->IsLayerVisibleInTree(target) && !doc->IsLayerLockedInTree(target);
    // The condition reads as (current && !vector) ? ... : .... A current layer that is not a
    // vector layer must pass IsTreeEditable; a current vector layer, or a layer given by index,
    // must be visible and unlocked through its tree.
    if (current && !layer->IsVector() ? !doc->IsTreeEditable(target) : !shownAndUnlocked)
        return false;
    return !IsRightPickPress();
}

bool CMangaEdit::IsGestureFree() const
{
    return IsToolModeNormal() && !IsFreeTransformActive() && m_input.GetButton() != 4 && !IsRightPickPress();
}

// A pen held upside down is reported as a negative altitude. Exactly 0 counts as the drawing tip,
// and without a connected tablet the value is not consulted.
bool CMangaEdit::IsTabletEraserEnd() const
{
    return m_tablet != nullptr && m_tablet->m_connected && m_tablet->m_altitude < 0.0;
}

// ---- cursor choice ----

int32_t CMangaEdit::ChooseCursor()
{
    CMangaDoc* doc = GetDoc();
    CMangaLayer* layer = doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
    // Leaving here without a document or a current layer lets the rules below use both without
    // testing them again.
    if (layer == nullptr)
        return kCursorArrow;
    TCursorChoice choice;
    choice.m_layer = layer;
    // The order is part of the result, since a later rule overwrites the id of an earlier one. The
    // brush rules must come first because they reset the id to the arrow and set m_brushLike,
    // which the curve ruler rule in the override step reads.
    ChooseBrushCursor(choice);
    ChooseToolCursor(choice);
    ChooseOverrideCursor(choice);
    // A picking press beats the tool and the held keys, but not while a polyline has points.
    if (IsRightPickPress() && m_polyline.empty())
        choice.m_id = CanPickColorHere(IsKeyDown(kVkShift)) ? kCursorSpoit : kCursorForbidden;
    // In these two modes the hand is the one choice that survives, so panning still shows its
    // cursor; any other id becomes forbidden.
    if (GetToolMode() == kModeFilter || GetToolMode() == kMode2)
        choice.m_id = choice.m_id == kCursorHand ? kCursorHand : kCursorForbidden;
    if (IsBusy())
        choice.m_id = kCursorBusy;
    // Tested after the busy state, so suspended input shows the forbidden cursor even while busy.
    if (IsInputSuspended())
        choice.m_id = kCursorForbidden;
    return choice.m_id;
}

// Rules of the brush group and the selection pen.
void CMangaEdit::ChooseBrushCursor(TCursorChoice& choice)
{
    const CToolState* tool = GetToolState();
    const CMangaSettings* settings = GetSettings();
    CMangaLayer* layer = choice.m_layer;
    CBrushInfo* brush = m_env->GetCurrentBrush();
    const bool selectionPen = settings->m_selectionPenMode != 0;
    choice.m_id = kCursorArrow;
    if (tool->IsBrushGroup()) {
        switch (brush->GetType()) {
        case kBrushCopyStamp:
            choice.m_id = m_keyQuery.IsAlt() ? kCursorCloneSource : kCursorClone;
            break;
        case kBrushPattern:
            choice.m_id = kCursorPattern;
            break;
        case kBrushErase:
            choice.m_id = kCursorEraser;
            break;
        default:
            choice.m_id = kCursorBrush;
        }
        // The eraser end of the pen replaces whatever the brush type chose, the clone and pattern
        // cursors included.
        if (IsTabletEraserEnd())
            choice.m_id = kCursorEraser;
        choice.m_brushLike = true;
    }
    // Placed after the brush group so that the selection pen's own draw or erase setting decides,
    // whatever brush is current. It also applies when the tool is not in the brush group.
    if (selectionPen) {
        choice.m_id = settings->m_selectErase == 1 ? kCursorEraser : kCursorBrush;
        choice.m_brushLike = true;
    }
    // Other tools leave with the arrow, which ChooseToolCursor then replaces where it has a rule.
    if (!tool->IsBrushGroup() && !selectionPen)
        return;
    if (m_keyQuery.IsZ())
        choice.m_id = kCursorBrushStraight;
    // A layer that is neither raster nor pen has no place for a stroke, with four exceptions: an
    // erase-through brush, a liquify brush, the selection pen, and a layer whose enabled mask is
    // being edited. It follows the Z key test so that the refusal wins.
    if (!layer->IsRasterOrPen() && !brush->IsEraseThrough() && !brush->IsLiquify() && !selectionPen &&
        !(layer->IsMaskEnabled() && layer->IsEditingMask()))
        choice.m_id = kCursorForbidden;
    const CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    // While the ruler itself is being edited, the refinement is skipped and the id chosen so far
    // stands.
    if (choice.m_brushLike && ruler->m_editing == 0)
        RefineBrushCursor(choice, selectionPen, ruler->IsOff());
}

void CMangaEdit::RefineBrushCursor(TCursorChoice& choice, bool selectionPen, bool rulerOff)
{
    CMangaLayer* layer = choice.m_layer;
    int32_t& c = choice.m_id;
    // Holding button 2 shows the eraser when no ruler is on, and the ruler cursor otherwise.
    // Without that button an active ruler gives the same ruler cursor. A forbidden id is kept in
    // both branches.
    if (m_input.IsMouseDown() && m_input.GetButton() == 2) {
        if (c != kCursorForbidden)
            c = rulerOff ? kCursorEraser : kCursorBrushRuler;
    } else if (!rulerOff && c != kCursorForbidden) {
        c = kCursorBrushRuler;
    }
    int32_t f = layer->IsPenRendering() ? kCursorForbidden : c;
    // Line mode, brush mode, selection limits and alpha protection concern painting on the layer,
    // so the selection pen skips them.
    if (!selectionPen) {
        const int32_t straight = layer->IsVector() ? kCursorForbidden : kCursorBrushStraight;
        if (GetKeyMode() == kKeyModeLine && f != kCursorForbidden)
            f = straight;
        if (m_env->m_brushMode != 0)
            f = straight;
        // Off the page the value is 0, so the brush shows as disabled there as well as outside the
        // selection. With no selection the value is -1, whose low byte is 255, and the cursor
        // stays.
        if ((GetSelectionValueAtPointer() & 0xFF) == 0)
            f = kCursorBrushDisabled;
        // Alpha is the top byte, so a value below 0x1000000 means alpha 0: 0x00FFFFFF is caught,
        // 0x01000000 is not. A protected layer takes no paint on such pixels. A point outside the
        // layer's image reads as 0 and is caught too.
        if (layer->IsKind32() && layer->IsProtectAlpha() && LayerPixelAtPointer(*layer) < 0x1000000u)
            f = kCursorBrushDisabled;
    }
    c = m_tools.CanDraw() ? f : kCursorForbidden;
}

uint32_t CMangaEdit::LayerPixelAtPointer(const CMangaLayer& layer) const
{
    const TPointD& p = m_input.GetDocPoint();
    // Rounding down before subtracting the offset keeps points left of or above the origin in the
    // right pixel. With x = -0.5 and offset -5, floor gives -1 + 5 = 4, where truncation would
    // give 5.
    const int32_t x = static_cast<int32_t>(std::floor(p.x)) - layer.GetOfsX();
    const int32_t y = static_cast<int32_t>(std::floor(p.y)) - layer.GetOfsY();
    const CImageTile32& image = layer.m_image32;
    if (x < 0 || y < 0 || x >= image.m_width || y >= image.m_height)
        return 0;
    return image.GetPixel(x, y).m_v;
}

// Rules of the other tools, by tool.
void CMangaEdit::ChooseToolCursor(TCursorChoice& choice)
{
    const CToolState* tool = GetToolState();
    int32_t& c = choice.m_id;
    // These tests also cover held keys, so panning or rotating replaces a brush cursor. Rotation
    // is tested second and wins over the hand when both apply.
    if (tool->IsHand() || m_input.IsPanKey())
        c = kCursorHand;
    if (tool->IsRotateTool() || m_input.IsRotateKey())
        c = kCursorRotateView;
    if (tool->IsSpoit())
        c = CanPickColorHere(IsKeyDown(kVkShift)) ? kCursorSpoit : kCursorForbidden;
    else if (tool->IsViewSub5())
        c = kCursorViewSub5;
    else if (tool->IsZoomOut())
        c = kCursorZoomOut;
    else if (tool->IsZoomIn())
        c = kCursorZoomIn;
    if (tool->IsMoveGroup())
        ChooseMoveCursor(choice);
    if (tool->IsFillGroup())
        ChooseFillCursor(choice);
    // The refusal applies when the layer's own content is being edited and it is not raster; if
    // something other than that content is being edited, the gradient cursor is shown on other
    // layer kinds too.
    if (tool->IsGradTool())
        c = choice.m_layer->IsEditingLayer() && !choice.m_layer->IsRaster() ? kCursorForbidden : kCursorGrad;
    if (tool->IsTextTool())
        ChooseTextCursor(choice);
    if (tool->IsPathTool())
        ChoosePathCursor(choice);
    if (tool->IsDivTool())
        ChooseDivCursor(choice);
    if (tool->IsSelectGroup())
        ChooseSelectCursor(choice);
    // This must follow ChooseTextCursor, which fills m_newText and m_hitIndex. New text is tested
    // against the current layer, an existing text against the layer it was found on, which need
    // not be the current one.
    if (tool->EditsCurrentLayer()) {
        const bool allowed = tool->IsTextTool() ? CanDrawOnLayer(choice.m_newText, choice.m_hitIndex)
                                                : CanDrawOnCurrentLayer();
        if (!allowed)
            c = kCursorForbidden;
    }
}

void CMangaEdit::ChooseMoveCursor(TCursorChoice& choice)
{
    const CToolState* tool = GetToolState();
    const CMangaLayer* layer = choice.m_layer;
    int32_t& c = choice.m_id;
    if (tool->IsMoveLayer()) {
        if (layer->HasMovableContent()) {
            c = layer->IsFolder() || GetDoc()->GetMarkedLayers().size() >= 2 ? kCursorMoveSeveral : kCursorMove;
        } else {
            c = kCursorForbidden;
        }
        // Tested after the whole-layer rule so that a pointer inside the selection replaces its
        // result: what moves then is the selected part, and Ctrl switches to the second variant.
        if (layer->IsRaster() && IsPointerInSelection())
            c = IsKeyDown(kVkCtrl) ? kCursorMoveSelectionCtrl : kCursorMoveSelection;
    } else if (tool->IsMoveSub1()) {
        c = layer->HasEditablePathObject() ? kCursorRotate : kCursorForbidden;
    }
}

void CMangaEdit::ChooseFillCursor(TCursorChoice& choice)
{
    const CMangaLayer* layer = choice.m_layer;
    int32_t& c = choice.m_id;
    if (GetToolState()->IsBucket()) {
        c = kCursorBucket;
        if (m_env->m_bucketBlackGuard && !IsKeyDown(kVkCtrl)) {
            const TPointD& p = m_input.GetDocPoint();
            const uint32_t pixel = GetDoc()->GetCompositePixelOnBackground(static_cast<int32_t>(p.x),
                                                                           static_cast<int32_t>(p.y));
            // The mask drops alpha and leaves the colour: 0xFF000000 gives 0 and is refused,
            // 0xFF000001 gives 1 and passes. The pixel comes from the composite, so black on
            // another layer counts too. Holding Ctrl lifts the guard.
            if ((pixel & 0xFFFFFFu) == 0)
                c = kCursorForbidden;
        }
        if (layer->IsVector())
            c = kCursorForbidden;
    } else {
        c = kCursorCross;
    }
    // Applied last, to the bucket and the other fill tools alike, so no earlier choice survives a
    // refusal.
    if (!IsShapeToolAllowed() || !GetDoc()->CanFillCurrent())
        c = kCursorForbidden;
}

void CMangaEdit::ChooseTextCursor(TCursorChoice& choice)
{
    int32_t layerIndex = -1;
    int32_t objectIndex = -1;
    // The text layers are tried only when no vector text object is hit. Either hit leaves its
    // layer in layerIndex, which is stored for the permission test in ChooseToolCursor.
    if (HitVectorTextObject(layerIndex, objectIndex, false) || HitTextLayer(layerIndex)) {
        choice.m_id = kCursorMove;
        choice.m_hitIndex = layerIndex;
    } else {
        choice.m_id = kCursorText;
        choice.m_newText = true;
    }
}

void CMangaEdit::ChoosePathCursor(TCursorChoice& choice)
{
    const CToolState* tool = GetToolState();
    CMangaLayer* layer = choice.m_layer;
    if (layer->IsVector() && !tool->IsPathLayerMode()) {
        ChooseVectorPathCursor(choice);
        return;
    }
    int32_t& c = choice.m_id;
    // Only a default: on a raster layer with materials, or on a pen layer, the calls below replace
    // it.
    if (tool->IsPathObjectMode())
        c = kCursorForbidden;
    if (tool->IsPathLayerMode()) {
        c = m_keyQuery.IsCtrl(tool) ? kCursorLayerMinus : m_keyQuery.IsShift(tool) ? kCursorLayerPlus : kCursorLayer;
        return;
    }
    if (layer->IsRaster() && layer->GetMaterials().HasItems())
        ChooseMaterialCursor(choice);
    if (layer->IsPen())
        ChoosePenFrameCursor(choice);
}

void CMangaEdit::ChooseVectorPathCursor(TCursorChoice& choice)
{
    const CToolState* tool = GetToolState();
    const TVectorEditState& state = m_vectorState;
    const CVectorList& list = choice.m_layer->GetVectorList();
    const CVectorObject* object = list.GetItem(list.m_current);
    int32_t& c = choice.m_id;
    if (object == nullptr) {
        c = kCursorPathNone;
    } else {
        const int32_t kind = object->GetKind();
        const bool box = IsBoxObjectKind(kind);
        if (state.m_edgeHover)
            c = box ? kCursorForbidden
                    : (tool->IsPathSub2() || m_keyQuery.IsShift(tool)) ? kCursorEdgeInsert
                                                                         : kCursorPathNone;
        else
            c = kCursorPathNone;
        // An anchor takes precedence over the body and modifier rules below, so the method ends
        // here. The test sits in this branch because the anchor rules need the kind of an existing
        // object.
        if (state.m_anchorHover) {
            ChooseAnchorCursor(choice, kind);
            return;
        }
    }
    if (state.m_bodyHover) {
        c = kCursorMove;
        return;
    }
    if (m_keyQuery.IsCtrl(tool))
        c = kCursorPathCtrl;
    else if (m_keyQuery.IsShift(tool))
        c = kCursorPathShift;
}

// The tests run from weak to strong, and a later one replaces an earlier one. For kind 9 under
// sub-tool 4 the id is first the resize handle, becomes the convert cursor when the Ctrl test
// holds, and the curve cursor when the Alt+Ctrl test holds. If no test applies, the id set by
// ChooseVectorPathCursor remains.
void CMangaEdit::ChooseAnchorCursor(TCursorChoice& choice, int32_t kind)
{
    const CToolState* tool = GetToolState();
    const TVectorEditState& state = m_vectorState;
    const bool box = IsBoxObjectKind(kind);
    const bool pointKind = kind == 2 || kind == 5 || kind == 9 || kind == 10;
    int32_t& c = choice.m_id;
    if (tool->IsPathObjectMode() || tool->IsPathSub4())
        c = kCursorResizeHandle;
    if (tool->IsPathSub3() && !pointKind)
        c = kCursorForbidden;
    else if (tool->IsPathSub3() && !state.m_frameMidHover)
        c = kCursorConvertAnchor;
    // This narrows the resize cursor given to sub-tool 4 above: only kinds 9 and 10 keep it.
    if (tool->IsPathSub4())
        c = kind == 9 || kind == 10 ? kCursorResizeHandle : kCursorForbidden;
    if (m_keyQuery.IsCtrl(tool))
        c = box ? kCursorForbidden : kCursorConvertAnchor;
    if (kind == 9 && m_keyQuery.IsAltCtrl())
        c = kCursorPathCurve;
    if (box && (tool->IsPathSub2() || tool->IsPathSub3() || tool->IsPathSub4()))
        c = kCursorForbidden;
    // The body hover has the last word, so even kinds 7 and 8, otherwise refused on an anchor,
    // show the move cursor there.
    if (state.m_bodyHover)
        c = kCursorMove;
    else if (kind == 7 || kind == 8)
        c = kCursorForbidden;
}

void CMangaEdit::ChooseMaterialCursor(TCursorChoice& choice)
{
    const CMaterialList& list = choice.m_layer->GetMaterials();
    const CMaterialItem* item = list.GetItem(list.m_current);
    int32_t m = HitMaterialItem() >= 0 ? kCursorMove : kCursorArrow;
    // The handle test takes the last pointer position, not the document point the other hit tests
    // in this class mostly use; do not exchange the two.
    const int32_t handle = HitTestMaterialHandle(this, static_cast<int32_t>(m_input.GetLastX()),
                                                 static_cast<int32_t>(m_input.GetLastY()));
    const bool polygon = item != nullptr && item->m_type == CMaterialItem::TYPE_FRAME_POLYGON;
    // A polygon frame's handle indexes are not read as edges or corners, so each handle gets the
    // same cursor. Handles are tested after the item itself and therefore win over its move
    // cursor.
    if (handle >= 0)
        m = polygon ? kCursorSizeAll : HandleResizeCursor(handle);
    // A handle recorded as hovered in the edit state overrides the fresh hit test above.
    if (m_vectorState.m_materialHandleHovered)
        m = HandleResizeCursor(m_vectorState.m_materialHandleIndex);
    if (polygon && m_vectorState.m_materialStretch)
        m = kCursorSizeAll;
    choice.m_id = m;
}

void CMangaEdit::ChoosePenFrameCursor(TCursorChoice& choice)
{
    const CStrokeList& strokes = choice.m_layer->GetStrokes();
    const TPointD& p = m_input.GetDocPoint();
    const double zoom = m_view->GetViewTransform()->GetZoom();
    // Handles are tested before the frame, so a handle lying within the frame still shows its
    // resize cursor and not the move cursor.
    if (strokes.HitTestHandle(p.x, p.y, zoom) >= 0)
        choice.m_id = kCursorSizeAll;
    else
        choice.m_id = m_vectorState.m_anchorHover || strokes.IsInSelectionFrame(p.x, p.y) ? kCursorMove
                                                                                         : kCursorArrow;
}

void CMangaEdit::ChooseDivCursor(TCursorChoice& choice)
{
    const CMangaLayer* layer = choice.m_layer;
    bool frame = false;
    if (layer->IsVector()) {
        // The cast is there to call GetVectorList on a layer held as const; the list is only read.
        const CVectorList& list = const_cast<CMangaLayer*>(layer)->GetVectorList();
        const CVectorObject* object = list.GetItem(list.m_current);
        // On a vector layer the current object must itself be of kind 5 or 6; on the others, any
        // frame among the layer's materials is enough.
        frame = object != nullptr && (object->GetKind() == 5 || object->GetKind() == 6);
    } else {
        frame = layer->GetMaterials().HasFrames();
    }
    choice.m_id = frame ? kCursorDiv : kCursorForbidden;
}

void CMangaEdit::ChooseSelectCursor(TCursorChoice& choice)
{
    const CToolState* tool = GetToolState();
    const CMangaSettings* settings = GetSettings();
    // The value is the column of kSelectCursors and acts as two bits: 1 adds, 2 subtracts, and
    // both together, 3, intersect. Held keys come before the two settings, and those before the
    // mode stored in the environment.
    int32_t combine = 0;
    if (m_keyQuery.IsShiftCtrl(tool))
        combine = 3;
    else if (m_keyQuery.IsCtrl(tool))
        combine = 2;
    else if (m_keyQuery.IsShift(tool))
        combine = 1;
    else if (settings->m_selectionAdd != 0 || settings->m_selectionSubtract != 0)
        combine = (settings->m_selectionAdd != 0 ? 1 : 0) + (settings->m_selectionSubtract != 0 ? 2 : 0);
    else
        combine = m_env->m_selectMode;
    const uint32_t sub = tool->GetSubKind(CToolState::kSelectGroup);
    // Sub-kinds beyond the table, a combine value outside 0 to 3 and the -1 row leave the earlier
    // id in place. An ellipse (row 1) with Ctrl (column 2) gives 41.
    if (sub < 6 && combine >= 0 && combine < 4 && kSelectCursors[sub][combine] >= 0)
        choice.m_id = kSelectCursors[sub][combine];
    if (tool->IsWand() && !IsPointerOnCanvas())
        choice.m_id = kCursorForbidden;
    // Moving the selection is offered only when no modifier asks for a combination. It cannot undo
    // the wand's refusal above, since a pointer inside the selection is also on the page.
    if (settings->m_selectionPenMode == 0 && m_keyQuery.IsNoSelectionModifier(tool) && IsPointerInSelection())
        choice.m_id = kCursorSelectMove;
}

// Rules that override the tool: the free transform, the held keys, the
// curve ruler and the view's overlay buttons.
void CMangaEdit::ChooseOverrideCursor(TCursorChoice& choice)
{
    const CToolState* tool = GetToolState();
    int32_t& c = choice.m_id;
    if (IsFreeTransformActive()) {
        const CTransformSession* session = m_view->GetTransformSession();
        // Hit 0 is a handle: in free mode its index picks the resize direction, otherwise all
        // handles share one cursor. Hits 1 and 2 move and rotate, and other values are refused.
        if (m_transformHit == 0)
            c = session->IsFreeMode() ? HandleResizeCursor(m_transformState.m_handle) : kCursorSizeAll;
        else
            c = m_transformHit == 1 ? kCursorMove : m_transformHit == 2 ? kCursorRotate : kCursorForbidden;
    }
    // The path tool is left out because ChooseAnchorCursor gives Alt+Ctrl a meaning of its own
    // there.
    if (m_keyQuery.IsAltCtrl() && !tool->IsPathTool())
        c = kCursorBlank;
    if (m_keyQuery.IsA())
        c = kCursorLayer;
    // The clone tool is left out because Alt selects its source, which ChooseBrushCursor has
    // already shown.
    if ((m_keyQuery.IsAlt() || m_keyQuery.IsAltShift()) && !tool->IsClone())
        c = CanPickColorHere(IsKeyDown(kVkShift)) ? kCursorSpoit : kCursorForbidden;
    ChooseCurveRulerCursor(choice);
    // The view keys come after the colour picking and ruler rules, so navigation wins over them.
    // The combination with the most keys is tested first and plain Space last.
    if (m_keyQuery.IsSpaceCtrlAlt())
        c = kCursorZoomOut;
    else if (m_keyQuery.IsSpaceCtrl())
        c = kCursorZoomIn;
    else if (m_keyQuery.IsRotateCombo())
        c = kCursorRotateView;
    else if (m_keyQuery.IsSpace())
        c = kCursorHand;
    const CViewOverlay* overlay = m_view->GetOverlay();
    const int32_t x = static_cast<int32_t>(m_input.GetLastX());
    const int32_t y = static_cast<int32_t>(m_input.GetLastY());
    // The overlay lies over the canvas, so a pointer on one of its marks gets the arrow whatever
    // tool or key is active.
    if (overlay != nullptr && overlay->HitMark(x, y) != nullptr)
        c = kCursorArrow;
}

void CMangaEdit::ChooseCurveRulerCursor(TCursorChoice& choice)
{
    const CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    if (ruler == nullptr || !ruler->IsCurve() || ruler->m_editing != 0)
        return;
    int32_t& c = choice.m_id;
    // Relies on m_brushLike from ChooseBrushCursor: where CurveHandleAt gives -1 a brush or
    // selection pen shows as disabled, while other tools keep their cursor.
    if (m_tools.CurveHandleAt() == -1 && choice.m_brushLike)
        c = kCursorBrushDisabled;
    const int32_t x = static_cast<int32_t>(m_input.GetLastX());
    const int32_t y = static_cast<int32_t>(m_input.GetLastY());
    // The panel counts as a place to drag from m_stripRight onward. The icons and the snap
    // vertices are tested later and override it.
    if (ruler->m_panelRect.Contains(x, y) && x >= ruler->m_stripRight)
        c = kCursorMove;
    for (int32_t i = 0; i < CSnapRuler::kCurveIcons; ++i) {
        // The last icon is the one that rotates; the others act as plain buttons.
        if (ruler->m_iconRects[i].Contains(x, y))
            c = i == CSnapRuler::kCurveIcons - 1 ? kCursorRotate : kCursorArrow;
    }
    if (HitSnapVertex() >= 0)
        c = kCursorResizeHandle;
}

} // namespace vask
