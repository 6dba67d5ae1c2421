// Folding layers together: a layer into the one below it, a folder into one
// layer, the marked layers into one layer, and a folder dissolved into its
// parent.
#include "_manga/document/manga_doc.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"

#include <algorithm>

namespace vask {

namespace {

// The upper layer's paint operation onto a colour layer.
int32_t MergeBlendOp(const CMangaLayer& upper, bool clip)
{
    return clip ? upper.GetBlendOpKeepAlpha() : upper.GetBlendOp();
}

// The op of a masking upper layer: erase where it has ink (type 0), or
// where it has none (type 1).
int32_t MaskingOp(const CMangaLayer& upper, int32_t eraseInside, int32_t eraseOutside)
{
    return upper.GetMaskingType() == 0 ? eraseInside : eraseOutside;
}

// The upper layer's 32-bit pixels as they merge: its rendered effect when the
// lower layer has none, with its materials drawn over in document place.
// scratch holds the copy when one is needed.
const CImageTile32& MergeSource32(CMangaLayer& upper, const CMangaLayer& lower, CImageTile32& scratch)
{
    const CImageTile32* source = &upper.m_image32;
    if (upper.HasEffect() && !lower.HasEffect())
        source = &upper.GetEffect().m_render32;
    if (!upper.GetMaterials().HasItems())
        return *source;
    scratch.Copy(*source);
    TPaintContext32 over(PAINT_NORMAL);
    scratch.BltAll(over, -upper.GetOfsX(), -upper.GetOfsY(), upper.GetMaterials().GetRenderedCache());
    return scratch;
}

// The upper layer's mask drawn into the lower one's (created, not edited,
// when missing).
void MergeLayerMask(CMangaLayer& upper, CMangaLayer& lower)
{
    const CLayerMask* upperMask = upper.GetMask();
    if (upperMask == nullptr)
        return;
    CLayerMask* lowerMask = lower.GetMask() != nullptr ? lower.GetMask() : lower.CreateMask(false);
    if (lowerMask == nullptr)
        return;
    TPaintContext16 ctx(PAINT_PROTECT_NORMAL);
    ctx.m_opacity = static_cast<uint16_t>(upper.GetAlpha16());
    lowerMask->m_image.BltAll(ctx, upperMask->GetOfsX() - lowerMask->GetOfsX(),
                              upperMask->GetOfsY() - lowerMask->GetOfsY(), upperMask->m_image);
    lowerMask->UpdateReductions();
}

} // namespace

bool TakesMergedPixels(const CMangaLayer& layer)
{
    return layer.IsKind1() || layer.IsKind8() || layer.IsColor();
}

// ---- Merge Down ----

void CMangaDoc::MergeDown(int32_t index)
{
    CMangaLayer* upper = GetLayer(index);
    CMangaLayer* lower = GetLayer(index - 1);
    // A lower layer that takes no pixels would lose the upper one's: refused.
    if (upper == nullptr || lower == nullptr || !TakesMergedPixels(*lower))
        return;
    const int32_t dx = upper->GetOfsX() - lower->GetOfsX();
    const int32_t dy = upper->GetOfsY() - lower->GetOfsY();
    const bool clip = upper->IsClipping() && !lower->IsClipping();
    MergePixelsDown(*upper, *lower, dx, dy, clip);
    MergeLayerMask(*upper, *lower);
    lower->UpdateAll();
    MarkLayerChanged(lower);
    RemoveLayer(index);
    NormalizeLayerMarks(m_layers);
    if (GetLayerCount() > 0)
        SetCurrentLayer(index - 1);
    SetModified();
}

void CMangaDoc::MergePixelsDown(CMangaLayer& upper, CMangaLayer& lower, int32_t dx, int32_t dy, bool clip)
{
    switch (lower.GetKind()) {
    case 5: {
        ConvertLayerTo64Bit(&upper, nullptr);
        TPaintContext64 ctx(MergeBlendOp(upper, clip));
        if (upper.IsMasking())
            ctx.m_op = MaskingOp(upper, PAINT_ERASE, PAINT_ERASE_OUTSIDE);
        ctx.m_opacity = static_cast<uint16_t>(upper.GetAlpha16());
        lower.m_image64.BltAll(ctx, dx, dy, upper.m_image64);
        break;
    }
    case 4: {
        ConvertLayerTo32Bit(&upper, nullptr);
        TPaintContext32 ctx(MergeBlendOp(upper, clip));
        if (upper.IsMasking())
            ctx.m_op = MaskingOp(upper, PAINT_ERASE, PAINT_ERASE_OUTSIDE);
        ctx.m_opacity = upper.GetAlpha();
        CImageTile32 scratch(1, 1);
        lower.m_image32.BltAll(ctx, dx, dy, MergeSource32(upper, lower, scratch));
        break;
    }
    case 2: {
        // Clipped to the lower ink, the upper ink only recolours it, and grey
        // ink has no colour: the coverage stays as it is.
        if (clip && !upper.IsMasking())
            break;
        ConvertLayerTo8Bit(&upper, true, nullptr);
        TPaintContext8 ctx(PAINT_PROTECT_NORMAL);
        if (upper.IsMasking())
            ctx.m_op = MaskingOp(upper, PAINT_PROTECT_SUB, PAINT_CLEAR_OUTSIDE);
        ctx.m_opacity = upper.GetAlpha();
        lower.m_image8.BltAll(ctx, dx, dy, upper.m_image8);
        break;
    }
    case 1: {
        // Clipped to the lower ink, the upper ink ORs nothing new in.
        if (clip && !upper.IsMasking())
            break;
        ConvertLayerTo1Bit(&upper, nullptr);
        TPaintContext1 ctx(PAINT_OR);
        if (upper.IsMasking())
            ctx.m_op = MaskingOp(upper, PAINT_PROTECT_SUB, PAINT_AND);
        lower.m_image1.BltAll(ctx, dx, dy, upper.m_image1);
        break;
    }
    default:
        break;
    }
}

void CMangaDoc::MergeCurrentDown()
{
    MergeDown(GetLayerCount() > 0 ? GetCurrentIndex() : -1);
}

// ---- Merge Folder ----

void CMangaDoc::MergeFolder()
{
    CMangaLayer* folder = GetLayer(GetCurrentIndex());
    if (folder == nullptr || !folder->IsFolder())
        return;
    const WString name = folder->GetName();
    const bool clipping = folder->IsClipping();
    const bool masking = folder->IsMasking();
    const int32_t maskingType = folder->GetMaskingType();
    const bool visible = folder->IsVisible();
    const bool locked = folder->IsLocked();
    const int32_t mode = folder->GetMode();
    folder->SetVisible(true);
    const int32_t parentId = folder->GetParentId();
    const int32_t current = GetCurrentIndex();

    CImageTile32 composite(m_width, m_height);
    m_compositor->RenderLayer32(composite, folder);
    int32_t index = 0;
    CMangaLayer* merged = AddLayer32(&index, false, false);
    if (merged == nullptr) {
        folder->SetVisible(visible);
        return;
    }
    merged->m_image32.Copy(composite);
    merged->UpdateAll();
    merged->UpdateThumb();
    merged->SetParentId(parentId);
    merged->SetMode(mode);
    const int32_t mergedId = merged->GetId();

    SetCurrentLayer(current);
    DeleteLayer(current);
    SelectLayerById(mergedId);
    CMangaLayer* layer = GetLayer(GetCurrentIndex());
    layer->SetName(name);
    if (layer->IsPassThrough())
        layer->SetMode(1);
    if (clipping)
        layer->SetClipping(true);
    if (masking) {
        layer->SetMasking(true);
        layer->SetMaskingType(maskingType);
    }
    layer->SetVisible(visible);
    layer->SetLocked(locked);
}

// ---- Merge Selected ----

void CMangaDoc::MergeSelected()
{
    const std::vector<int32_t> selection = GetExpandedSelection();
    if (selection.size() < 2)
        return;
    // One marked folder: its contents become one layer that keeps its flags.
    CMangaLayer* current = GetLayer(GetCurrentIndex());
    const bool singleFolder = GetMarkedLayers().size() == 1 && current != nullptr && current->IsFolder();
    bool folderClipping = false;
    bool folderVisible = true;
    bool folderLocked = false;
    if (singleFolder) {
        folderClipping = current->IsClipping();
        folderVisible = current->IsVisible();
        folderLocked = current->IsLocked();
    }

    const CMangaLayer* lowest = GetLayer(selection.front());
    const int32_t first = FindLayerIndex(lowest->GetId());
    const int32_t below = first - 1;
    int32_t parentId = GetLayer(selection.back())->GetParentId();
    const CMangaLayer* belowLayer = GetLayer(below);
    if (belowLayer != nullptr && GetLayerDepth(below) == GetLayerDepth(first) &&
        belowLayer->GetParentId() != -1)
        parentId = belowLayer->GetParentId();
    // Checked before anything is deleted: the new layer must find room.
    if (GetLayerCount() - static_cast<int32_t>(selection.size()) >= kMaxLayers)
        return;

    // Only now the flags change: a refused merge leaves everything as it was.
    if (singleFolder) {
        current->SetClipping(false);
        current->SetMasking(false);
        current->SetVisible(true);
    }
    const bool clipGroup = lowest->IsClipping();
    if (clipGroup) {
        for (int32_t i : selection)
            GetLayer(i)->SetClipping(false);
    }

    TRenderParam param;
    param.m_selectedOnly = 1;
    param.m_background = 0;
    CImageTile32 composite32(m_width, m_height);
    CImageTile64 composite64(m_width, m_height);
    if (IsDepthMode8())
        m_compositor->RenderTile32(composite32, &param);
    else
        m_compositor->RenderTile64(composite64, &param);
    const int32_t newId = GetNewLayerId();

    RemoveExpandedSelection(true);
    bool relative = true;
    bool placeBelow = false;
    if (GetLayerCount() > 0) {
        SetCurrentLayer(below);
        const CMangaLayer* under = GetLayer(below);
        placeBelow = under == nullptr;
        relative = under == nullptr || !under->IsFolder();
    }
    int32_t index = 0;
    CMangaLayer* merged = IsDepthMode8() ? AddLayer32(&index, relative, placeBelow)
                                         : AddLayer64(&index, relative, placeBelow);
    if (merged == nullptr)
        return;
    if (IsDepthMode8()) {
        merged->SetKind(4);
        merged->m_image32.Copy(composite32);
    } else {
        merged->SetKind(5);
        merged->m_image64.Copy(composite64);
    }
    merged->UpdateAll();
    merged->SetId(newId);
    merged->SetParentId(parentId);
    if (clipGroup)
        merged->SetClipping(true);
    if (singleFolder) {
        merged->SetClipping(folderClipping);
        merged->SetVisible(folderVisible);
        merged->SetLocked(folderLocked);
    }
    SelectLayerById(newId);
}

// ---- Cancel Folder ----

int32_t CMangaDoc::CancelFolder(int32_t index)
{
    SetCurrentLayer(index);
    const CMangaLayer* folder = GetLayer(GetCurrentIndex());
    if (folder == nullptr || !folder->IsFolder())
        return 0;
    const int32_t folderId = folder->GetId();
    const int32_t outerId = folder->GetParentId();
    for (int32_t i : GetExpandedSelection()) {
        CMangaLayer* layer = GetLayer(i);
        if (layer->GetParentId() == folderId)
            layer->SetParentId(outerId);
    }
    RemoveLayer(GetCurrentIndex());
    NormalizeLayerMarks(m_layers);
    SetCurrentLayer(std::min(index, GetLayerCount() - 1));
    return 0;
}

} // namespace vask
