// The path tool on the materials of a raster layer: the current item moved,
// turned by the bar's rotate button or stretched by a handle, and the bar's
// buttons that raise, lower, delete it or open its properties.
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/material_ops.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/tool/tool_input_flags.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"

#include <cmath>

namespace vask {

namespace {

// The values are the buttons' positions on the bar from left to right. PressMaterial computes the
// number from the press position, so changing one here changes which button answers there.
enum : int32_t { kButtonRotate = 0, kButtonUp = 1, kButtonDown = 2, kButtonDelete = 3, kButtonProperties = 4 };

const uint32_t kMaterialButtonFlags = kToolFlagLayer | kToolFlagNaviRedraw | 0x200;

// Each type stores its place differently: a bitmap has one point, a rectangle frame two corners
// that move together and so keep its size, and the last branch shifts each point of a polygon.
void OffsetPlacement(CMaterialItem& item, double dx, double dy)
{
    TMaterialParam& p = item.m_param;
    if (item.m_type == CMaterialItem::TYPE_BITMAP) {
        p.m_x += dx;
        p.m_y += dy;
    } else if (item.m_type == CMaterialItem::TYPE_FRAME_RECT) {
        p.m_x0 += dx;
        p.m_x1 += dx;
        p.m_y0 += dy;
        p.m_y1 += dy;
    } else {
        for (TPointD& q : p.m_polygon) {
            q.x += dx;
            q.y += dy;
        }
    }
}

// Handle h of a rectangle frame: corners 0, 2, 4, 6 and edges 1, 3, 5, 7
// clockwise from the top-left corner.
void StretchFrameRect(TMaterialParam& p, int32_t h, double dx, double dy)
{
    // A corner handle matches one test for x and one for y, an edge handle just one test in all.
    // Handle 2 moves the right and top sides; handle 3 moves the right side alone.
    if (h == 0 || h == 6 || h == 7)
        p.m_x0 += dx;
    if (h == 2 || h == 3 || h == 4)
        p.m_x1 += dx;
    if (h == 0 || h == 1 || h == 2)
        p.m_y0 += dy;
    if (h == 4 || h == 5 || h == 6)
        p.m_y1 += dy;
}

// With n points, handles 0 to n - 1 are the points and n to 2n - 1 the edges between them. An edge
// moves both its ends: with 4 points, handle 5 moves points 1 and 2, and handle 7 moves 3 and 0.
void StretchPolygon(TMaterialParam& p, int32_t h, double dx, double dy)
{
    const int32_t n = static_cast<int32_t>(p.m_polygon.size());
    // An empty polygon must leave here, as the remainders below divide by n.
    if (n == 0 || h < 0 || h >= 2 * n)
        return;
    for (const int32_t k : h < n ? std::vector<int32_t>{h} : std::vector<int32_t>{h % n, (h + 1) % n}) {
        p.m_polygon[k].x += dx;
        p.m_polygon[k].y += dy;
    }
}

} // namespace

// The layer is set as a side result, even when the return is null because it is not a raster
// layer. Callers test the item before they use the layer.
CMaterialItem* CMangaToolInput::GetCurrentMaterial(CMangaLayer*& layer) const
{
    const CMangaDoc* doc = m_owner->GetDoc();
    layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || !layer->IsRaster())
        return nullptr;
    CMaterialList& list = layer->GetMaterials();
    return list.GetItem(list.m_current);
}

// Looks at the current item's handles first, then the button bar, then the materials under the
// pointer; the first hit wins. Without a current item the press is ignored, so this does not make
// a first selection.
uint32_t CMangaToolInput::PressMaterial(int32_t button, bool canEdit)
{
    CMangaLayer* layer = nullptr;
    CMaterialItem* item = GetCurrentMaterial(layer);
    if (!canEdit || button != 1 || item == nullptr || !m_owner->GetToolState()->IsPathTool() || !IsNoKeyHeld())
        return 0;
    const int32_t x = static_cast<int32_t>(m_pressViewPoint.x);
    const int32_t y = static_cast<int32_t>(m_pressViewPoint.y);
    TVectorEditState& vector = m_owner->GetVectorEditState();
    const int32_t handle = HitTestMaterialHandle(m_owner, x, y);
    if (handle >= 0) {
        vector.m_materialHandleIndex = handle;
        vector.m_materialStretch = true;
        // The placement is kept because DragMaterial changes the item in place; CommitMaterialEdit
        // needs the old values for the undo record.
        m_materialAtPress = item->m_param;
        return 0;
    }
    const TRect& bar = m_owner->GetView()->GetOverlay()->GetMaterialBarRect();
    // The buttons are as wide as the bar is high: on a bar 24 high, a press 50 pixels from its
    // left end gives 50 / 24 = 2, the down button. The height test also keeps that division from
    // dividing by zero.
    if (bar.h > 0 && x >= bar.x && x < bar.x + bar.w && y >= bar.y && y < bar.y + bar.h)
        return PressMaterialButton((x - bar.x) / bar.h, *layer, *item);
    CMaterialList& list = layer->GetMaterials();
    int32_t index = -1;
    // Materials are placed relative to their layer, so the layer's offset is taken off the
    // document point: with an offset of 30, a press at 45.8 tests 15.
    if (!list.HitTest(static_cast<int32_t>(m_docPoint.x) - layer->GetOfsX(),
                      static_cast<int32_t>(m_docPoint.y) - layer->GetOfsY(), index))
        return 0;
    list.Select(index);
    m_materialMove = true;
    // Read from the item just selected, which may differ from the one that was current when the
    // press began.
    m_materialAtPress = list.GetItem(index)->m_param;
    return 0;
}

uint32_t CMangaToolInput::PressMaterialButton(int32_t button, CMangaLayer& layer, CMaterialItem& item)
{
    switch (button) {
    case kButtonRotate:
        // Frames have no turning here; the button does nothing for them.
        if (item.m_type != CMaterialItem::TYPE_BITMAP)
            return 0;
        m_materialRotate = true;
        m_materialAtPress = item.m_param;
        m_owner->GetUndo()->PushMatMove(layer, m_owner->GetDoc()->GetCurrentIndex(), "Rot Material");
        return 0;
    case kButtonUp:
        MoveCurrentMaterialUp(m_owner, "Upper");
        return kMaterialButtonFlags;
    case kButtonDown:
        MoveCurrentMaterialDown(m_owner, "Lower");
        return kMaterialButtonFlags;
    case kButtonDelete:
        DeleteCurrentMaterial(m_owner);
        return kMaterialButtonFlags;
    case kButtonProperties:
        // The hook is optional; without one the button does nothing.
        if (m_owner->GetMaterialPropertiesHook() != nullptr)
            m_owner->GetMaterialPropertiesHook()(m_owner);
        return 0;
    default:
        return 0;
    }
}

// Applies each mouse move to the item directly and draws a preview; the rounding and the final
// update wait for the release. The deltas add up on the item, so each one must cover just the
// latest move.
uint32_t CMangaToolInput::DragMaterial()
{
    const TVectorEditState& vector = m_owner->GetVectorEditState();
    if (!m_materialMove && !m_materialRotate && !vector.m_materialStretch)
        return 0;
    CMangaLayer* layer = nullptr;
    CMaterialItem* item = GetCurrentMaterial(layer);
    if (item == nullptr)
        return 0;
    double dx = 0.0;
    double dy = 0.0;
    DocumentDelta(dx, dy);
    if (m_materialMove)
        OffsetPlacement(*item, dx, dy);
    else if (m_materialRotate)
        RotateMaterial(*layer, *item);
    else
        StretchMaterial(*layer, *item, vector.m_materialHandleIndex, dx, dy);
    CMangaView* view = m_owner->GetView();
    layer->GetMaterials().RenderPreview(view->GetViewTransform()->GetZoom());
    view->Update();
    return 0;
}

// The angle swept round the item's centre (view pixels) by this move.
void CMangaToolInput::RotateMaterial(const CMangaLayer& layer, CMaterialItem& item)
{
    const TPointD centre = item.GetCenter();
    double cx = 0.0;
    double cy = 0.0;
    CMangaView* view = m_owner->GetView();
    // The item's centre is relative to the layer, so the offset is added before it is converted to
    // view pixels, where the pointer is measured.
    view->CanvasToView(centre.x + layer.GetOfsX(), centre.y + layer.GetOfsY(), cx, cy);
    const double swept =
        std::atan2(m_viewY - cy, m_viewX - cx) - std::atan2(m_prevViewY - cy, m_prevViewX - cx);
    // Mirroring reverses the sense of a turn, hence the changed sign. Crossing the atan2 seam, say
    // from 3.1 to -3.1, gives -6.2 instead of about 0.08; the two differ by a full turn and mean
    // the same angle.
    item.m_param.m_rot += view->GetViewTransform()->IsMirrored() ? -swept : swept;
}

// Frames are stretched by the move's delta. A bitmap ignores it and gets its scale from the
// pointer's position in the layer, so its result does not build up from move to move.
void CMangaToolInput::StretchMaterial(const CMangaLayer& layer, CMaterialItem& item, int32_t h, double dx, double dy)
{
    TMaterialParam& p = item.m_param;
    if (item.m_type == CMaterialItem::TYPE_FRAME_RECT) {
        StretchFrameRect(p, h, dx, dy);
        return;
    }
    if (item.m_type == CMaterialItem::TYPE_FRAME_POLYGON) {
        StretchPolygon(p, h, dx, dy);
        return;
    }
    double sx = 1.0;
    double sy = 1.0;
    item.GetScaleTo(m_docPoint.x - layer.GetOfsX(), m_docPoint.y - layer.GetOfsY(), sx, sy);
    // Even handles are corners and give both directions the mean scale: 1.5 and 1.1 become 1.3 for
    // each. Handles 1 and 5 change the height alone, 3 and 7 the width alone.
    if (h % 2 == 0)
        p.m_mulx = p.m_muly = (sx + sy) / 2.0;
    else if (h == 1 || h == 5)
        p.m_muly = sy;
    else
        p.m_mulx = sx;
}

uint32_t CMangaToolInput::CommitMaterialMove()
{
    if (!m_materialMove && !m_materialRotate)
        return 0;
    // Cleared before the commit, so the gesture is over even if the commit finds no current item.
    m_materialMove = m_materialRotate = false;
    return CommitMaterialEdit("Move Material");
}

uint32_t CMangaToolInput::CommitMaterialStretch()
{
    TVectorEditState& vector = m_owner->GetVectorEditState();
    if (!vector.m_materialStretch)
        return 0;
    vector.m_materialStretch = false;
    return CommitMaterialEdit("Stretch Material");
}

// The record holds the placement of the press; the item keeps its new one,
// rounded to whole pixels.
uint32_t CMangaToolInput::CommitMaterialEdit(const char* caption)
{
    CMangaLayer* layer = nullptr;
    CMaterialItem* item = GetCurrentMaterial(layer);
    if (item == nullptr)
        return 0;
    const TMaterialParam placed = item->m_param;
    item->m_param = m_materialAtPress;
    CMangaDoc* doc = m_owner->GetDoc();
    // PushMatMove gets the layer rather than a placement, so the item must hold its old values
    // during this call. Pushed with the new ones in place, the record could not restore the
    // position before the drag.
    m_owner->GetUndo()->PushMatMove(*layer, doc->GetCurrentIndex(), caption);
    item->m_param = placed;
    // Rounded before Update, so the materials are brought up to date with the final placement.
    item->RoundFrame();
    layer->GetMaterials().Update();
    m_owner->GetView()->UpdateAll();
    doc->SetModified();
    return kToolFlagNaviRedraw;
}

} // namespace vask
