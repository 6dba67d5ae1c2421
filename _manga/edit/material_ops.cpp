/*
 * Changes the material list of the document's current layer and records an undo step for it. The
 * public functions commit a pending liquify, look up the layer and leave without recording
 * anything when the operation does not apply. Deleting, moving and resetting push their undo step
 * before they touch the list, while the two add functions push it once the new item is in. Both
 * adds go through MaterialTarget; the others take the layer from MaterialOpLayer and check the
 * list themselves.
 */
#include "_manga/edit/material_ops.h"

#include "_manga/brush/brush_env.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

// The pixel operation that sets R, G and B to the luminance.
const int32_t kGreyOperation = 7;
// Doubles as the alpha bits that FrameColour sets on a colour.
const uint32_t kOpaqueBlack = 0xFF000000u;
const uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// May return null, and the kind of layer is not checked here, so callers test the result before
// use.
CMangaLayer* MaterialOpLayer(CMangaEdit* edit)
{
    const CMangaDoc* doc = edit->GetDoc();
    return doc->GetLayer(doc->GetCurrentIndex());
}

// The current raster layer that can take one more material, else null.
CMangaLayer* MaterialTarget(CMangaEdit* edit)
{
    // The commit comes before the layer is looked up, so a pending liquify is settled before the
    // material edit begins.
    CommitLiquify(edit);
    CMangaLayer* layer = MaterialOpLayer(edit);
    if (layer == nullptr || !layer->IsRaster() || !layer->GetMaterials().CanAdd())
        return nullptr;
    return layer;
}

// The common end of delete, move and reset, called after the list or item has changed. The add
// functions only mark the document as modified.
void FinishMaterialEdit(CMangaEdit* edit, CMangaLayer& layer)
{
    edit->GetDoc()->SetModified();
    layer.GetMaterials().Update();
}

void MoveCurrentMaterial(CMangaEdit* edit, int32_t step, const std::string& caption)
{
    CommitLiquify(edit);
    CMangaLayer* layer = MaterialOpLayer(edit);
    if (layer == nullptr)
        return;
    CMaterialList& list = layer->GetMaterials();
    const int32_t from = list.m_current;
    const int32_t to = from + step;
    // Both ends must be items: with three items, moving item 2 by +1 gives index 3, so the
    // function leaves before an undo step is pushed.
    if (!list.IsItemIndex(from) || !list.IsItemIndex(to))
        return;
    edit->GetUndo()->PushMatInsert(*layer, edit->GetDoc()->GetCurrentIndex(), from, to, caption);
    // Move takes the destination first, whereas the undo call above takes from before to.
    list.Move(to, from);
    FinishMaterialEdit(edit, *layer);
}

// Fits a frame colour to the pixel depth of the layer and makes it opaque, whatever alpha the
// input carries.
uint32_t FrameColour(const CMangaLayer& layer, uint32_t colour)
{
    const TPixel32 p{colour | kOpaqueBlack};
    if (layer.IsKind8()) {
        const uint32_t grey = GetLuminance(p);
        return kOpaqueBlack | grey << 16 | grey << 8 | grey;
    }
    if (layer.IsKind1()) {
        // Plain mean of the three channels: pure red gives 255 / 3 = 85 and turns black, yellow
        // gives 510 / 3 = 170 and turns white.
        const uint32_t mean = ((p.m_v >> 16 & 0xFF) + (p.m_v >> 8 & 0xFF) + (p.m_v & 0xFF)) / 3;
        return mean < 128 ? kOpaqueBlack : kOpaqueWhite;
    }
    return p.m_v;
}

} // namespace

void DeleteCurrentMaterial(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaLayer* layer = MaterialOpLayer(edit);
    if (layer == nullptr || !layer->GetMaterials().HasItems())
        return;
    CMaterialList& list = layer->GetMaterials();
    // Pushed while the item is still in the list, as the removal below takes it out.
    edit->GetUndo()->PushMatDelete(*layer, edit->GetDoc()->GetCurrentIndex(), "Delete Material");
    list.Remove(list.m_current);
    FinishMaterialEdit(edit, *layer);
}

void MoveCurrentMaterialUp(CMangaEdit* edit, const std::string& caption)
{
    MoveCurrentMaterial(edit, 1, caption);
}

void MoveCurrentMaterialDown(CMangaEdit* edit, const std::string& caption)
{
    MoveCurrentMaterial(edit, -1, caption);
}

void ResetCurrentMaterialPlacement(CMangaEdit* edit, bool scale, bool rotation, const std::string& caption)
{
    CommitLiquify(edit);
    CMangaLayer* layer = MaterialOpLayer(edit);
    if (layer == nullptr)
        return;
    CMaterialList& list = layer->GetMaterials();
    CMaterialItem* item = list.GetItem(list.m_current);
    if (item == nullptr)
        return;
    edit->GetUndo()->PushMatMove(*layer, edit->GetDoc()->GetCurrentIndex(), caption);
    if (scale)
        item->m_param.m_mulx = item->m_param.m_muly = 1.0;
    if (rotation)
        item->m_param.m_rot = 0.0;
    FinishMaterialEdit(edit, *layer);
}

void AddFrameMaterial(CMangaEdit* edit, double x, double y, double w, double h, const std::vector<TPointD>& shape,
                      bool useForeground, int32_t frameWidth)
{
    CMangaLayer* layer = MaterialTarget(edit);
    if (layer == nullptr)
        return;
    TMaterialParam param;
    param.m_x0 = x;
    param.m_y0 = y;
    // The parameter holds two corners, not a size: x 10 with w 30 gives m_x1 = 40.
    param.m_x1 = x + w;
    param.m_y1 = y + h;
    param.m_polygon = shape;
    param.m_frameWidth = frameWidth;
    param.m_frameColor.m_v = FrameColour(*layer, useForeground ? edit->GetEnv()->GetForeColor() : kOpaqueBlack);
    layer->GetMaterials().Add(param, shape.empty(), true);
    // A frame brings no picture of its own, so the undo step gets an image of 0 x 0.
    edit->GetUndo()->PushMatAdd(*layer, edit->GetDoc()->GetCurrentIndex(), CImageTile32(0, 0), "Add Material (Koma)");
    edit->GetDoc()->SetModified();
}

void AddImageMaterial(CMangaEdit* edit, const CImage32& image, double x, double y)
{
    CMangaLayer* layer = MaterialTarget(edit);
    if (layer == nullptr)
        return;
    // Works on a copy because the grey conversion changes pixels in place and the caller's image
    // must stay as it is.
    CImage32 picture;
    picture.Copy(image);
    if (layer->IsMono())
        picture.PixelOperation(kGreyOperation, 0);
    TMaterialParam param;
    param.m_x = x;
    param.m_y = y;
    layer->GetMaterials().AddImage(picture, param, true);
    // The undo step takes a tiled image, so the picture is copied into tiles after the grey
    // conversion and matches what the layer received.
    CImageTile32 tiles(picture.m_width, picture.m_height);
    tiles.CopyFromImage(picture);
    edit->GetUndo()->PushMatAdd(*layer, edit->GetDoc()->GetCurrentIndex(), tiles, "Add Material");
    edit->GetDoc()->SetModified();
}

} // namespace vask
