/*
 * Fills the current layer with up to three repeated textures inside the selection, recorded as a
 * single undo step. FillTexture works out the target rectangle in document coordinates, shifts it
 * into the layer, pushes the undo record and lets FillSources paint into whichever bitmap the
 * layer has. The record has to precede the fill, since it must hold the old pixels. The view is
 * refreshed last, for the same rectangle.
 */
#include "_manga/edit/fill_texture.h"

#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/kernel/texture_fill.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

const char* const kCaption = "Fill (Texture)";

// The textures given, filled into one destination (the others null).
void FillSources(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const TRect& area,
                 const CImageTile8* mask, const CImageTile32* colour, const CImageTile8* ink,
                 const CImageTile1* mono, const TTextureParam& param, const CMonoDither& dither)
{
    // The tests are independent, so several textures given together are laid one over another in
    // this order: colour, ink, mono.
    if (colour != nullptr)
        FillTexture32(dst32, dst8, dst1, area, mask, *colour, param, dither);
    if (ink != nullptr)
        FillTexture8(dst32, dst8, dst1, area, mask, *ink, param, dither);
    if (mono != nullptr)
        FillTexture1(dst32, dst8, dst1, area, mask, *mono, param, dither);
}

} // namespace

void FillTexture(CMangaEdit* edit, const CImageTile32* colour, const CImageTile8* ink, const CImageTile1* mono,
                 TTextureParam* param)
{
    // A pending liquify is committed even when the fill is then refused by the checks below.
    CommitLiquify(edit);
    if (edit->IsBusy() || param == nullptr)
        return;
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr || layer->IsLockedOrHidden())
        return;
    CSelectMask* selection = doc->GetCurrentSelectMask();
    const CImageTile8* mask = nullptr;
    TRect area(doc->GetWidth(), doc->GetHeight());
    if (selection != nullptr) {
        const TRect bounds = selection->GetMask().GetTileBounds();
        if (bounds.w > 0 && bounds.h > 0) {
            area = bounds;
            // The mask is set only when the bounds are non-empty; otherwise it stays null and the
            // fill covers the whole area.
            mask = &selection->GetMask();
        } else {
            area = TRect(selection->GetMask().m_width, selection->GetMask().m_height);
        }
    }
    // The bounds are in document coordinates, the bitmap in its own. A selection starting at x 100
    // on a layer offset by 30 starts at 70 in the bitmap. The mask itself is not moved, so param
    // carries the offset to the fill.
    area = TRect(area, -layer->GetOfsX(), -layer->GetOfsY());
    param->m_ofsX = layer->GetOfsX();
    param->m_ofsY = layer->GetOfsY();
    const CMonoDither& dither = doc->GetSettings()->m_monoDither;
    CMangaUndo* undo = edit->GetUndo();
    if (layer->IsKind32()) {
        undo->PushRect32(layer->m_image32, area, index, kCaption);
        FillSources(&layer->m_image32, nullptr, nullptr, area, mask, colour, ink, mono, *param, dither);
    } else if (layer->IsKind8()) {
        undo->PushRect8(layer->m_image8, area, index, kCaption);
        FillSources(nullptr, &layer->m_image8, nullptr, area, mask, colour, ink, mono, *param, dither);
    } else if (layer->IsKind1()) {
        undo->PushRect1(layer->m_image1, area, index, kCaption);
        FillSources(nullptr, nullptr, &layer->m_image1, area, mask, colour, ink, mono, *param, dither);
    } else {
        return;
    }
    UpdateLayerRect(edit->GetView(), layer, area);
}

} // namespace vask
