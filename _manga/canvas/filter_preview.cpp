/*
 * Keeps a list of entries, one for each layer index asked for, whose images stand in for the
 * layer's own pixels during a preview. Start takes the reduction level from the view's transform
 * and fills the entries with clipped copies at that level, while StartFull allocates buffers of
 * the layer's full size. Both clear the old entries first, and End drops them, after refreshing
 * the document's target layers if the preview was full-size. GetWorkRect does more than measure:
 * it overwrites the scale, offset and selection source that the getters return, so these describe
 * its latest call.
 */
#include "_manga/canvas/filter_preview.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/layer/select_mask.h"

#include <cmath>

namespace vask {

namespace {

// Document pixels added to the visible width and height before scaling, so at scale 0.25 they come
// to 32 pixels of the level.
const int32_t kWorkExtent = 128;

// A copy of src of its size, holding src's pixels over area (clipped).
template <class TTiled>
TTiled* CopyArea(const TTiled* src, const TRect& area)
{
    // A missing source gives a null copy, which leaves the entry's pointer null without a test in
    // the caller.
    if (src == nullptr)
        return nullptr;
    // The copy has the full size of the source although only the area is filled, so a pixel has
    // the same coordinates in both.
    TTiled* copy = new TTiled(src->m_width, src->m_height);
    const TRect part = GetIntersectRect(area, TRect(src->m_width, src->m_height));
    if (!part.IsEmpty()) {
        TBltContext<TTiled> ctx;
        ctx.m_op = PAINT_OR;
        Blt<TTiled, TTiled>(ctx, *copy, part.x, part.y, *src, part);
    }
    return copy;
}

// The size grows by twice the margin because the origin moves back by one: (40, 35, 464, 364) with
// margin 32 becomes (8, 3, 528, 428).
TRect Grown(TRect rect, int32_t margin)
{
    rect.x -= margin;
    rect.y -= margin;
    rect.w += 2 * margin;
    rect.h += 2 * margin;
    return rect;
}

} // namespace

CFilterPreview::CFilterPreview(CMangaView* view)
    : m_view(view), m_selectionSource(nullptr), m_offsetX(0), m_offsetY(0), m_scale(1.0), m_active(false),
      m_full(false)
{
}

CFilterPreview::~CFilterPreview()
{
    Clear();
}

int32_t CFilterPreview::ChooseLevel(double& scale) const
{
    const TViewMipChoice choice(*m_view->GetViewTransform());
    // Level 0 and below mean scale 1, but a negative level is still returned as it is: Start then
    // copies nothing, and GetWorkRect falls back to level 0 for the selection.
    scale = choice.m_level <= 0 ? 1.0 : choice.m_levelScale;
    return choice.m_level;
}

std::vector<int32_t> CFilterPreview::CurrentLayerList() const
{
    const CMangaDoc* doc = m_view->GetDoc();
    const bool hasLayer = doc->GetLayer(doc->GetCurrentIndex()) != nullptr;
    // The list has exactly one element, -1 when there is no current layer. The round brackets
    // matter, as braces would make a list of two numbers.
    return std::vector<int32_t>(1, hasLayer ? doc->GetCurrentIndex() : -1);
}

void CFilterPreview::Start(const std::vector<int32_t>& layers, int32_t margin)
{
    m_active = true;
    m_full = false;
    Clear();
    double scale = 1.0;
    const int32_t level = ChooseLevel(scale);
    for (int32_t index : layers) {
        TFilterPreviewEntry entry;
        entry.m_layerIndex = index;
        CMangaLayer* layer = m_view->GetDoc()->GetLayer(index);
        if (layer != nullptr && level >= 0)
            CopyLayer(entry, *layer, level, margin);
        // The entry is added even when nothing was copied, so entries match the given list in
        // number and order.
        m_entries.push_back(entry);
    }
}

void CFilterPreview::CopyLayer(TFilterPreviewEntry& entry, CMangaLayer& layer, int32_t level, int32_t margin)
{
    if (layer.IsRaster() && layer.IsEditingLayer()) {
        const TRect area = Grown(GetWorkRect(&layer, 1), margin);
        // The layer's kind selects the entry's field. A 1-bit layer has 8-bit reduced levels, so
        // it fills m_image1 at level 0 and m_image8 at higher levels.
        if (layer.IsKind64())
            entry.m_image64 = CopyArea(GetReductionLevel<CImageTile64>(layer.GetLevels64(), level), area);
        else if (layer.IsKind32())
            entry.m_image32 = CopyArea(GetReductionLevel<CImageTile32>(layer.GetLevels32(), level), area);
        else if (layer.IsKind8())
            entry.m_image8 = CopyArea(GetReductionLevel<CImageTile8>(layer.GetLevels8(), level), area);
        else if (layer.IsKind1() && level == 0)
            entry.m_image1 = CopyArea(&layer.m_image1, area);
        else if (layer.IsKind1())
            entry.m_image8 = CopyArea(GetReductionLevel<CImageTile8, CImageTile1>(layer.GetLevels1(), level), area);
    }
    // Tested apart from the pixels, as the mask has its own offset. This second GetWorkRect call
    // replaces the offset stored by the first.
    if (layer.GetMask() != nullptr && layer.IsEditingMask()) {
        const CLayerMask& mask = *layer.GetMask();
        const CImageTile16* source = level == 0 ? &mask.m_image : GetReductionLevel<CImageTile16>(mask.m_levels, level);
        entry.m_mask = CopyArea(source, Grown(GetWorkRect(&layer, 2), margin));
    }
}

void CFilterPreview::StartCurrentLayer(int32_t margin)
{
    Start(CurrentLayerList(), margin);
}

void CFilterPreview::StartFull(const std::vector<int32_t>& layers)
{
    m_active = true;
    m_full = true;
    Clear();
    for (int32_t index : layers) {
        TFilterPreviewEntry entry;
        entry.m_layerIndex = index;
        const CMangaLayer* layer = m_view->GetDoc()->GetLayer(index);
        // Layers of other depths, and those whose pixels are not being edited, get an entry
        // without buffers.
        if (layer != nullptr && layer->IsRaster() && layer->IsEditingLayer()) {
            if (layer->IsKind64())
                entry.m_image64 = new CImageTile64(layer->m_image64.m_width, layer->m_image64.m_height);
            else if (layer->IsKind32())
                entry.m_image32 = new CImageTile32(layer->m_image32.m_width, layer->m_image32.m_height);
        }
        m_entries.push_back(entry);
    }
}

void CFilterPreview::StartCurrentLayerFull()
{
    StartFull(CurrentLayerList());
}

void CFilterPreview::End()
{
    // The flags must be read before they are reset below. The layers refreshed are the document's
    // target layers, not those of the entries.
    if (m_active && m_full) {
        CMangaDoc* doc = m_view->GetDoc();
        for (int32_t index : doc->GetTargetLayers()) {
            if (CMangaLayer* layer = doc->GetLayer(index))
                layer->UpdateAll();
        }
    }
    m_active = false;
    m_full = false;
    Clear();
}

// Leaves the active and full flags alone, which lets both start methods set them before calling
// it.
void CFilterPreview::Clear()
{
    for (TFilterPreviewEntry& entry : m_entries) {
        delete entry.m_image64;
        delete entry.m_image32;
        delete entry.m_image8;
        delete entry.m_image1;
        delete entry.m_mask;
    }
    m_entries.clear();
}

int32_t CFilterPreview::GetLayerIndex(int32_t i) const
{
    return i >= 0 && i < GetCount() ? m_entries[static_cast<size_t>(i)].m_layerIndex : -1;
}

int32_t CFilterPreview::FindLayer(int32_t layerIndex) const
{
    for (int32_t i = 0; i < GetCount(); ++i) {
        // With a layer listed twice, the first entry wins.
        if (m_entries[static_cast<size_t>(i)].m_layerIndex == layerIndex)
            return i;
    }
    return -1;
}

TRect CFilterPreview::GetWorkRect(const CMangaLayer* layer, int32_t kind)
{
    double c = 1.0;
    const int32_t level = ChooseLevel(c);
    int32_t ox = 0;
    int32_t oy = 0;
    if (layer != nullptr) {
        if (kind == 0) {
            ox = layer->GetEditOfsX();
            oy = layer->GetEditOfsY();
        } else if (kind == 1) {
            ox = layer->GetOfsX();
            oy = layer->GetOfsY();
        } else if (layer->GetMask() != nullptr) {
            ox = layer->GetMask()->GetOfsX();
            oy = layer->GetMask()->GetOfsY();
        }
    }
    m_scale = c;
    const CSelectMask* selection = m_view->GetDoc()->GetCurrentSelectMask();
    m_selectionSource = selection != nullptr ? selection->GetLevel(std::max(level, 0)) : nullptr;
    // The cast drops the fraction towards zero: an offset of -10 at scale 0.25 gives -2, not -3.
    m_offsetX = static_cast<int32_t>(c * ox);
    m_offsetY = static_cast<int32_t>(c * oy);
    const TRect v = m_view->GetVisibleDocRect();
    // With scale 0.5, a visible rectangle (100, 60, 800, 600) and offset (20, -10), the result is
    // (40, 35, 464, 364). It is not clipped to the layer and may start below zero; CopyArea does
    // the clipping.
    return TRect(static_cast<int32_t>(c * (v.x - ox)), static_cast<int32_t>(c * (v.y - oy)),
                 static_cast<int32_t>(c * (v.w + kWorkExtent)), static_cast<int32_t>(c * (v.h + kWorkExtent)));
}

} // namespace vask
