// The checks behind the enabling of the document's commands, and the
// queries and updates that visit the whole layer list once.
#include "_manga/document/manga_doc.h"

#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"

#include <algorithm>

namespace vask {

namespace {

// The alpha byte is the top one, so both constants are fully opaque.
const uint32_t kOpaqueBlack = 0xFF000000u;
const uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Object kinds of the vector layer.
const int32_t kObjectImage = 7;
const int32_t kObjectComic = 11;
const int32_t kObject3D = 12;

// Compares all 32 bits, alpha included: 0xFF000000 passes, but a half-transparent black such as
// 0x80000000 counts as a colour.
bool IsBlackOrWhite(uint32_t colour)
{
    return colour == kOpaqueBlack || colour == kOpaqueWhite;
}

// Two raster layers may differ in kind; otherwise the kinds must be equal, or a text or vector
// layer must lie over a raster one. The test is one-way: a raster layer over a text layer does not
// pass.
bool IsMergeKindAllowed(const CMangaLayer& upper, const CMangaLayer& lower)
{
    if ((upper.IsRaster() && lower.IsRaster()) || upper.GetKind() == lower.GetKind())
        return true;
    return lower.IsRaster() && (upper.IsText() || upper.IsVector());
}

// Shown and unlocked by its own flags.
bool IsOpenForEdits(const CMangaLayer& layer)
{
    return !layer.IsLockedOrHidden();
}

// Stops at the first layer that passes the test, and answers false for a document without layers.
template <class TTest>
bool AnyLayer(const CMangaDoc& doc, TTest test)
{
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        if (test(*doc.GetLayer(i)))
            return true;
    }
    return false;
}

// Calls f(object) on every object of every vector layer (visible layers only with visibleOnly).
template <class TFunc>
void ForEachVectorObject(const CMangaDoc& doc, bool visibleOnly, TFunc f)
{
    // The visibleOnly filter looks at the layer's flag alone; a callback that cares about hidden
    // objects must test the object itself. The document is const but its layers are not, which
    // lets ClearVectorObjectFlags write through this loop. A callback cannot end the walk early.
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        CMangaLayer* layer = doc.GetLayer(i);
        if (!layer->IsVector() || (visibleOnly && !layer->IsVisible()))
            continue;
        CVectorList& objects = layer->GetVectorList();
        for (int32_t k = 0; k < objects.GetCount(); ++k)
            f(*objects.GetItem(k));
    }
}

} // namespace

// Only ever switches clipping on: with on false the layer keeps the state it has, and a null layer
// is skipped.
void SetClippingIf(CMangaLayer* layer, bool on)
{
    if (layer != nullptr && on)
        layer->SetClipping(true);
}

// ---- checks on the current layer ----

bool CMangaDoc::CanMergeDown() const
{
    // With the current index at 0 this asks for layer -1, so the check counts on GetLayer
    // answering null outside the list.
    const CMangaLayer* upper = GetLayer(GetCurrentIndex());
    const CMangaLayer* lower = GetLayer(GetCurrentIndex() - 1);
    // Neighbours in the list can still belong to different folders, hence the comparison of
    // parents.
    if (upper == nullptr || lower == nullptr || upper->GetParentId() != lower->GetParentId())
        return false;
    if (upper->IsLocked() || lower->IsLocked() || upper->IsFolder() || lower->IsFolder() || lower->IsText() ||
        lower->IsVector())
        return false;
    // Merge Down would delete the upper layer and merge nothing into these
    // (not even from a layer of the same kind).
    if (!TakesMergedPixels(*lower))
        return false;
    if (!IsMergeKindAllowed(*upper, *lower))
        return false;
    // A lower layer without colour takes only a layer of its own mode; a colour one takes any
    // mode.
    if (!lower->IsColor() && upper->GetMode() != lower->GetMode())
        return false;
    // From here the upper layer decides. A colour one passes; a masking one needs a 32-bit layer
    // below; the rest need that only when they clip. So a clipping mono layer over an 8-bit one is
    // refused, while the same layer without clipping is accepted if the modes match.
    if (upper->IsColor())
        return true;
    if (upper->IsMasking())
        return lower->IsKind32();
    return lower->IsKind32() || !upper->IsClipping();
}

bool CMangaDoc::CanAddLayerMask() const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    return layer != nullptr && !layer->HasMask() && !layer->IsText();
}

bool CMangaDoc::HasCurrentLayerMask() const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    return layer != nullptr && layer->HasMask();
}

// Having a mask is not enough, it must be enabled too, and only raster layers qualify.
bool CMangaDoc::CanApplyLayerMask() const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    return layer != nullptr && layer->IsRaster() && layer->IsMaskEnabled();
}

// A layer that already clips passes at once, so that clipping can be switched off again. Otherwise
// one of the first limit layers must be free of clipping to serve as a base: with limit 2, layer 0
// clipping and layer 1 not, the answer is true. A limit of 0 leaves nothing to search and gives
// false.
bool CMangaDoc::CanSetClipping(int32_t limit) const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return false;
    if (layer->IsClipping())
        return true;
    if (layer->IsMasking())
        return false;
    for (int32_t i = 0; i < std::min(limit, GetLayerCount()); ++i) {
        if (!GetLayer(i)->IsClipping())
            return true;
    }
    return false;
}

// The allow argument matters only for switching masking on; a layer that already masks passes
// without it.
bool CMangaDoc::CanSetMasking(bool allow) const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return false;
    return layer->IsMasking() || (layer->IsKind8() && !layer->IsClipping() && allow);
}

// Exactly one layer must be marked; an empty marking fails here, although IsSingleFolderCurrent
// accepts it. A folder can be filled only while its mask is being edited.
bool CMangaDoc::CanFillCurrent() const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr || GetMarkedLayers().size() != 1 || !IsOpenForEdits(*layer))
        return false;
    return layer->IsRaster() || (layer->IsFolder() && layer->IsEditingMask());
}

bool CMangaDoc::IsSingleFolderCurrent() const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    return layer != nullptr && GetMarkedLayers().size() <= 1 && layer->IsFolder() && GetLayerCount() > 1;
}

// An empty document accepts an import before any of the tests on the current layer, which would
// fail without one.
bool CMangaDoc::CanImportProject() const
{
    if (GetLayerCount() == 0)
        return true;
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr || !CanAddLayer() || !layer->IsTopLevel())
        return false;
    const CMangaLayer* above = GetLayer(GetCurrentIndex() + 1);
    return above == nullptr || !above->IsClippingOrMasking();
}

// The answer goes into flag as 0 or 1, and it is written even when either layer is absent.
void CMangaDoc::IsLayerAboveClipping(int32_t& flag) const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    const CMangaLayer* above = GetLayer(GetCurrentIndex() + 1);
    flag = 0;
    if (layer != nullptr && above != nullptr && !layer->IsFolder() && !above->IsFolder() && above->IsClipping())
        flag = 1;
}

// Folders and vector layers need one of three reasons: erasing through, liquify, or an edited
// mask. Any other kind that is neither raster nor pen is refused whatever the arguments.
bool CMangaDoc::CanDrawOnCurrent(bool eraseThrough, bool liquify) const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr || !IsOpenForEdits(*layer))
        return false;
    if (layer->IsRasterOrPen())
        return true;
    return (layer->IsFolder() || layer->IsVector()) && (eraseThrough || liquify || layer->IsEditingMask());
}

bool CMangaDoc::CanEditCurrent() const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr || !IsOpenForEdits(*layer))
        return false;
    return layer->IsRaster() || layer->IsVector() || (layer->IsEditingMask() && layer->IsFolder());
}

// The last valid index is m_count - 1: with 3 materials, current 1 still has one after it and
// current 2 does not.
bool CMangaDoc::HasMaterialAfterCurrent() const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return false;
    const CMaterialList& materials = layer->GetMaterials();
    return materials.HasItems() && materials.m_current < materials.m_count - 1;
}

bool CMangaDoc::HasMaterialBeforeCurrent() const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return false;
    const CMaterialList& materials = layer->GetMaterials();
    return materials.HasItems() && materials.m_current > 0;
}

void CMangaDoc::GetCurrentMaterialFlags(bool& hasProperties, bool& divisible) const
{
    // Cleared first, so that both early returns leave the caller with false. Type 1 then sets both
    // flags, type 2 only hasProperties.
    hasProperties = false;
    divisible = false;
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return;
    const CMaterialItem* item = layer->GetMaterials().GetItem(layer->GetMaterials().m_current);
    if (item == nullptr)
        return;
    hasProperties = item->m_type == 1 || item->m_type == 2;
    divisible = item->m_type == 1;
}

bool CMangaDoc::CanRaiseCurrent() const
{
    return GetLayerCount() >= 2 && GetLayer(GetCurrentIndex()) != nullptr && GetCurrentIndex() != GetLayerCount() - 1;
}

// Index 0 can still be lowered when that layer lies inside a folder, because it is then not at the
// top level.
bool CMangaDoc::CanLowerCurrent() const
{
    if (GetLayerCount() < 2 || GetLayer(GetCurrentIndex()) == nullptr)
        return false;
    return GetCurrentIndex() != 0 || !GetLayer(0)->IsTopLevel();
}

bool CMangaDoc::IsVectorOrFolderCurrent() const
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    return layer != nullptr && (layer->IsVector() || layer->IsFolder()) && CanAddLayer();
}

bool CMangaDoc::HasSelection() const
{
    CSelectMask* selection = GetCurrentSelectMask();
    return selection != nullptr && selection->GetMask().HasContent();
}

// Lock and visibility come from the tree checks by index, not from the layer's own flags as in
// CanFillCurrent.
bool CMangaDoc::HasEditableContent(const CMangaLayer* layer) const
{
    if (layer == nullptr)
        return false;
    const int32_t index = FindLayerIndex(layer->GetId());
    if (!IsLayerVisibleInTree(index) || IsLayerLockedInTree(index))
        return false;
    // Stays false when no mask is being edited, so the folder case below has to test IsEditingMask
    // again. A layer in mask editing is taken to have a mask, since the pointer is used unchecked.
    const bool maskEmpty = layer->IsEditingMask() && !layer->GetMask()->m_image.HasContent();
    // While the mask is edited its content decides, even if the layer itself has pixels.
    if (layer->IsRaster())
        return layer->IsEditingMask() ? !maskEmpty : layer->HasPixels();
    if (layer->IsVector())
        return layer->m_vectors.GetCount() > 0;
    if (layer->IsFolder())
        return layer->IsEditingMask() && !maskEmpty;
    // What is left passes without a look at its content, except text.
    return !layer->IsText();
}

void CMangaDoc::EnsureCurrentLayerMask()
{
    CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer != nullptr && !layer->HasMask())
        layer->CreateMask(true);
}

// ---- whole-stack queries ----

bool CMangaDoc::AnyClippingLayer() const
{
    return AnyLayer(*this, [](const CMangaLayer& l) { return l.IsClipping(); });
}

bool CMangaDoc::AnyMaskingLayer() const
{
    return AnyLayer(*this, [](const CMangaLayer& l) { return l.IsMasking(); });
}

bool CMangaDoc::AnyVectorLayer() const
{
    return AnyLayer(*this, [](const CMangaLayer& l) { return l.IsVector(); });
}

bool CMangaDoc::AnyTextLayer() const
{
    return AnyLayer(*this, [](const CMangaLayer& l) { return l.IsText(); });
}

bool CMangaDoc::Any64BitLayer() const
{
    return AnyLayer(*this, [](const CMangaLayer& l) { return l.IsKind64(); });
}

bool CMangaDoc::AnyHalftoneLayer() const
{
    return AnyLayer(*this, [](const CMangaLayer& l) { return l.IsKind8() && l.GetHalftoneType() != 0; });
}

bool CMangaDoc::HasColoredMonoLayers() const
{
    return AnyLayer(*this, [](const CMangaLayer& l) { return l.IsMono() && !IsBlackOrWhite(l.GetColor()); });
}

// The same condition as in IsLayerOutsideCanvas, so a change to one belongs in the other. A bitmap
// smaller than the canvas counts as well.
bool CMangaDoc::HasMovedOrResizedLayers() const
{
    return AnyLayer(*this, [this](const CMangaLayer& l) {
        return l.IsRaster() && (!l.IsOfsZero() || l.GetWidth() != m_width || l.GetHeight() != m_height);
    });
}

// One visible coloured item is enough for 32 bits. A visible mono layer in 0xFFFF0000 gives 32,
// the same layer in opaque black leaves 8. An image object counts as colour whatever its own
// colour value is.
int32_t CMangaDoc::GetExportBitDepth() const
{
    const bool colourLayer = AnyLayer(*this, [](const CMangaLayer& l) {
        return l.IsVisible() && (l.IsColor() || (l.IsMono() && !IsBlackOrWhite(l.GetColor())));
    });
    bool colourObject = false;
    ForEachVectorObject(*this, true, [&colourObject](const CVectorObject& object) {
        if (object.IsVisible() && (!IsBlackOrWhite(object.m_prop.m_color) || object.GetKind() == kObjectImage))
            colourObject = true;
    });
    return colourLayer || colourObject ? 32 : 8;
}

// An object counts only if both it and its layer are visible.
int32_t CMangaDoc::CountVisibleVectorObjects() const
{
    int32_t count = 0;
    ForEachVectorObject(*this, true, [&count](const CVectorObject& object) { count += object.IsVisible() ? 1 : 0; });
    return count;
}

// Unlike CountVisibleVectorObjects, this includes hidden layers and hidden objects.
int32_t CMangaDoc::CountComicObjects() const
{
    int32_t count = 0;
    ForEachVectorObject(*this, false,
                        [&count](const CVectorObject& object) { count += object.GetKind() == kObjectComic ? 1 : 0; });
    return count;
}

int32_t CMangaDoc::CountNonFolderLayers() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        count += GetLayer(i)->IsFolder() ? 0 : 1;
    return count;
}

// ---- whole-stack updates ----

void CMangaDoc::ClearLayerModifiedFlags()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->SetModifiedFlag(false);
}

void CMangaDoc::MarkAllLayersChanged()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->SetModified();
}

// Only the value 1 shows a layer; any other number hides it. With 5 layers and 3 flags, layers 3
// and 4 keep their state, and surplus flags are ignored.
void CMangaDoc::SetVisibilityFromList(const std::vector<int32_t>& flags)
{
    const int32_t n = std::min(GetLayerCount(), static_cast<int32_t>(flags.size()));
    for (int32_t i = 0; i < n; ++i)
        GetLayer(i)->SetVisible(flags[i] == 1);
}

// Only hides: folders keep their flag, and a reference layer that is already hidden is not shown.
void CMangaDoc::HideNonReferenceLayers()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (!GetLayer(i)->IsFolder() && !IsReferenceInTree(i))
            GetLayer(i)->SetVisible(false);
    }
}

// At most one layer ends up as reference. An index that matches no layer, such as -1, clears the
// flag everywhere.
void CMangaDoc::SetReferenceLayer(int32_t index)
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->SetReference(i == index);
}

void CMangaDoc::ClearVectorObjectFlags()
{
    ForEachVectorObject(*this, false, [](CVectorObject& object) { object.m_prop.m_reserved = false; });
}

// The new value is stored before the refresh, so that the refresh does not work from the old one.
void CMangaDoc::SetDpiAndRefresh(int32_t dpi)
{
    SetDpi(dpi);
    RefreshResolutionDependent();
}

// Hidden layers are refreshed too. Of the vector objects only the 3D ones are rendered again; the
// others are left alone.
void CMangaDoc::RefreshResolutionDependent()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        if (layer->IsKind8()) {
            layer->RefreshHalftone();
            layer->UpdateHalftone();
        }
        if (!layer->IsVector())
            continue;
        CVectorList& objects = layer->GetVectorList();
        for (int32_t k = 0; k < objects.GetCount(); ++k) {
            if (objects.GetItem(k)->GetKind() == kObject3D)
                objects.GetItem(k)->Render3D();
        }
    }
}

void CMangaDoc::UpdateAllThumbs()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->UpdateThumb();
}

void CMangaDoc::UpdateAllLayers()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->UpdateAll();
}

} // namespace vask
