// Layer and folder flips and Combine In Folder through the edit context.
#include "_manga/edit/layer_flip_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/menu_checks.h"
#include "_manga/edit/selection_paint.h"
#include "_manga/edit/tiled_flip.h"
#include "_manga/image/blt.h"
#include "_manga/image/tiled_turn.h"
#include "_manga/layer/layer_flip.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace vask {

namespace {

const int32_t kLayerFlipFlags = 289;
const int32_t kFolderUpsideDownFlags = 2849;
const int32_t kFolderMirrorFlags = 2592;

// The paint ops of the in-selection flip by depth: remove the selected
// pixels, keep only the selected pixels, put the moved pixels back.
struct TFlipOps {
    int32_t erase;
    int32_t keep;
    int32_t putBack;
};

const TFlipOps kColourFlipOps = {PAINT_ERASE, PAINT_ERASE_OUTSIDE, PAINT_NORMAL};
const TFlipOps kInkFlipOps = {PAINT_PROTECT_SUB, PAINT_CLEAR_OUTSIDE, PAINT_OR};

template <class TTile>
void FlipRect(TTile& image, const TRect& rect, bool horizontal)
{
    if (horizontal)
        FlipHorizontal(image, rect, nullptr);
    else
        FlipVertical(image, rect, nullptr);
}

// The 16-bit grey bitmap has no tile-wise mirror: flipped line by line.
void FlipWhole(CImageTile16& image, bool horizontal)
{
    FlipRect(image, TRect(0, 0, image.m_width, image.m_height), horizontal);
}

const TFlipOps& FlipOpsOf(const CImageTile64&)
{
    return kColourFlipOps;
}
const TFlipOps& FlipOpsOf(const CImageTile32&)
{
    return kColourFlipOps;
}
const TFlipOps& FlipOpsOf(const CImageTile8&)
{
    return kInkFlipOps;
}
const TFlipOps& FlipOpsOf(const CImageTile1&)
{
    return kInkFlipOps;
}
const TFlipOps& FlipOpsOf(const CImageTile16&)
{
    return kInkFlipOps;
}

// visit(bitmap) with the bitmap of the raster layer, the 16-bit grey one too.
template <class TVisit>
void VisitFlipBitmap(CMangaLayer& layer, TVisit visit)
{
    if (layer.IsKind16())
        visit(layer.m_image16);
    else
        VisitRasterBitmap(layer, visit);
}

// The record of the rectangle a flip rewrites: the bitmap's rectangle, or,
// for the 16-bit grey bitmap, whose rectangle records are the layer mask's,
// the whole layer.
template <class TTile>
void PushFlipRect(CMangaUndo& undo, const CMangaLayer&, const TTile& image, const TRect& rect, int32_t index,
                  const std::string& caption)
{
    PushRectOf(undo, image, rect, index, caption);
}

void PushFlipRect(CMangaUndo& undo, const CMangaLayer& layer, const CImageTile16&, const TRect&, int32_t index,
                  const std::string& caption)
{
    undo.PushLayer(layer, index, caption);
}

// Every tile of the image that rect touches made present; false when one
// cannot be had.
template <class TTile>
bool MakeTilesIn(TTile& image, const TRect& rect)
{
    TRect cells;
    cells.SetIntersect(rect, TRect(image.m_width, image.m_height));
    if (cells.w <= 0 || cells.h <= 0)
        return true;
    cells.ToCells(TTile::kTileSize);
    for (int32_t row = cells.y; row < cells.GetBottom(); ++row)
        for (int32_t col = cells.x; col < cells.GetRight(); ++col)
            if (image.GetTileForWrite(col, row) == nullptr)
                return false;
    return true;
}

// to made a copy of from, tile for tile; false when a tile cannot be had.
template <class TTile>
bool CopyEveryTile(TTile& to, const TTile& from)
{
    to.Copy(from);
    if (to.m_width != from.m_width || to.m_height != from.m_height)
        return false;
    for (int32_t n = 0; n < from.m_tileCount; ++n)
        if (from.m_tiles[n] != nullptr && to.m_tiles[n] == nullptr)
            return false;
    return true;
}

// The bitmap with its selected pixels flipped, made in result; false, with
// the bitmap untouched, when the memory for it cannot be had.
// Every tile the flip writes is made before any pixel changes, so that no
// write is dropped for want of a tile.
template <class TTile>
bool FlipSelectedInto(const TTile& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx, int32_t dy,
                      bool horizontal, TTile& result)
{
    TRect inLayer = rect;
    inLayer.Offset(dx, dy);
    TTile moved(bitmap.m_width, bitmap.m_height);
    if (moved.m_width != bitmap.m_width || moved.m_height != bitmap.m_height || !CopyEveryTile(result, bitmap) ||
        !moved.CopyTilesInRect(bitmap, &inLayer) || !MakeTilesIn(result, inLayer) || !MakeTilesIn(moved, inLayer))
        return false;
    const TFlipOps& ops = FlipOpsOf(bitmap);
    PaintCoverageWhole(result, dx, dy, selection, ops.erase);
    PaintCoverageWhole(moved, dx, dy, selection, ops.keep);
    FlipRect(moved, inLayer, horizontal);
    result.BltAll(TBltContext<TTile>(ops.putBack), 0, 0, moved);
    return true;
}

template <class TTile>
bool FlipInSelection(TTile& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx, int32_t dy,
                     bool horizontal)
{
    TTile result(0, 0);
    return FlipSelectedInto(bitmap, selection, rect, dx, dy, horizontal, result) && bitmap.SwapTiles(result);
}

// A text or 3D card drawn only in its part on the page draws the part the
// page shows once it has moved to the page's mirror.
void FlipObjects(CMangaLayer& layer, bool horizontal)
{
    CVectorList& list = layer.GetVectorList();
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        CVectorObject& object = *list.GetItem(i);
        if (horizontal)
            object.FlipHorizontal();
        else
            object.FlipVertical();
        object.RefreshPagePart();
    }
}

// A flipped bitmap that runs past the page takes the page's mirror of its
// place, off-page pixels and all, and is re-fitted to its tiles.
void MirrorOffsetAboutPage(CMangaLayer& layer, bool horizontal)
{
    const CMangaDoc* doc = layer.GetDoc();
    if (doc == nullptr)
        return;
    const int32_t x = horizontal ? doc->GetWidth() - layer.GetOfsX() - layer.GetWidth() : layer.GetOfsX();
    const int32_t y = horizontal ? layer.GetOfsY() : doc->GetHeight() - layer.GetOfsY() - layer.GetHeight();
    if (x == layer.GetOfsX() && y == layer.GetOfsY())
        return;
    layer.SetOfs(x, y);
    layer.MovePixels(0, 0);
}

// A whole-layer flip about the page, made ready before anything is
// recorded: a raster bitmap's mirror is made in a copy, so that a flip short
// of memory is refused with nothing changed or recorded; objects and the
// 16-bit grey bitmap flip in place and need none.
class CWholeFlip {
public:
    // False, the layer untouched, when the mirror could not have its memory.
    bool Prepare(CMangaLayer& layer, bool horizontal)
    {
        m_layer = &layer;
        m_horizontal = horizontal;
        if (layer.IsVector() || layer.IsKind16())
            return true;
        bool made = false;
        VisitRasterBitmap(layer, [&](auto& image) {
            typedef std::remove_reference_t<decltype(image)> TTile;
            auto mirror = std::make_shared<TTile>(0, 0);
            if (!CopyEveryTile(*mirror, image) ||
                !(horizontal ? FlipTiledHorizontal(*mirror, nullptr) : FlipTiledVertical(*mirror, nullptr)))
                return;
            m_swap = [&image, mirror] { image.SwapTiles(*mirror); };
            made = true;
        });
        return made;
    }

    // The layer flipped about the page, with every tile's revision advanced
    // past the layer's largest.
    void Apply()
    {
        CMangaLayer& layer = *m_layer;
        const uint32_t revision = layer.GetTileRevision();
        if (layer.IsVector()) {
            FlipObjects(layer, m_horizontal);
        } else {
            if (layer.IsKind16())
                FlipWhole(layer.m_image16, m_horizontal);
            else
                m_swap();
            MirrorOffsetAboutPage(layer, m_horizontal);
        }
        layer.SetTileRevision(revision + 1);
    }

    CMangaLayer* GetLayer() const { return m_layer; }

private:
    CMangaLayer* m_layer = nullptr;
    bool m_horizontal = false;
    std::function<void()> m_swap;
};

// Every member but those short of memory, which the refusal tells of; 0,
// with nothing recorded, when no member could flip.
int32_t FlipFolder(CMangaEdit* edit, int32_t folderIndex, bool horizontal, TFlipRefusal& refusal)
{
    CMangaDoc* doc = edit->GetDoc();
    const std::vector<int32_t> contents = doc->GetDescendants(folderIndex);
    std::vector<CWholeFlip> flips;
    for (const int32_t i : contents) {
        CMangaLayer* layer = doc->GetLayer(i);
        if (!(layer->IsVector() || layer->IsRaster()))
            continue;
        flips.emplace_back();
        if (!flips.back().Prepare(*layer, horizontal)) {
            flips.pop_back();
            refusal = FLIP_REFUSAL_MEMORY;
        }
    }
    if (flips.empty() && refusal == FLIP_REFUSAL_MEMORY)
        return 0;
    edit->GetUndo()->PushLayerIndex(*doc, contents, false, horizontal ? "Folder Mirror" : "Folder Upside Down");
    for (CWholeFlip& flip : flips) {
        flip.Apply();
        UpdateLayerAll(edit->GetView(), flip.GetLayer(), true);
    }
    return horizontal ? kFolderMirrorFlags : kFolderUpsideDownFlags;
}

enum TRasterFlip { RASTER_FLIP_REFUSED, RASTER_FLIP_DONE, RASTER_FLIP_WITH_SELECTION };

// The whole bitmap of the current raster layer flipped. A flip that is its
// own inverse records only itself (undo flips again); any other records a
// copy of the layer once the mirror has its memory.
TRasterFlip FlipRasterWhole(CMangaUndo& undo, CMangaLayer& layer, int32_t index, bool horizontal,
                            const std::string& caption)
{
    if (!IsSelfInverseFlip(layer, horizontal)) {
        CWholeFlip flip;
        if (!flip.Prepare(layer, horizontal))
            return RASTER_FLIP_REFUSED;
        undo.PushLayer(layer, index, caption);
        flip.Apply();
        return RASTER_FLIP_DONE;
    }
    const uint32_t revision = layer.GetTileRevision();
    if (!FlipRasterBitmap(layer, horizontal))
        return RASTER_FLIP_REFUSED;
    layer.SetTileRevision(revision + 1);
    undo.PushLayerFlip(index, horizontal, caption);
    return RASTER_FLIP_DONE;
}

// The current raster layer flipped inside the selection's content
// rectangle (rectangle shapes), by its selected pixels (free shapes) or
// whole; refused, with nothing changed, when the memory for the flip
// cannot be had.
TRasterFlip FlipRasterLayer(CMangaEdit* edit, CMangaLayer& layer, CSelectMask& selection, bool horizontal,
                            const std::string& caption)
{
    CMangaUndo& undo = *edit->GetUndo();
    const int32_t index = edit->GetDoc()->GetCurrentIndex();
    const uint32_t revision = layer.GetTileRevision();
    const bool hasContent = selection.GetMask().HasContent();
    TRasterFlip result = RASTER_FLIP_DONE;
    if (!hasContent)
        return FlipRasterWhole(undo, layer, index, horizontal, caption);
    const TRect content = selection.GetMask().GetContentBounds();
    TRect inLayer = content;
    inLayer.Offset(-layer.GetOfsX(), -layer.GetOfsY());
    if (selection.GetKind() != 3) {
        // The tiles the flip writes are made before the record, so that no
        // write is dropped for want of one.
        bool made = false;
        VisitFlipBitmap(layer, [&](auto& image) {
            made = MakeTilesIn(image, inLayer);
            if (!made)
                return;
            PushFlipRect(undo, layer, image, inLayer, index, caption);
            FlipRect(image, inLayer, horizontal);
        });
        if (!made)
            return RASTER_FLIP_REFUSED;
    } else {
        // Everything that may want memory comes before the record: the
        // selection's tiles its own flip writes, and the flipped bitmap.
        if (!MakeTilesIn(selection.GetMask(), content))
            return RASTER_FLIP_REFUSED;
        bool flipped = false;
        VisitFlipBitmap(layer, [&](auto& image) {
            std::remove_reference_t<decltype(image)> made(0, 0);
            if (!FlipSelectedInto(image, selection.GetMask(), content, -layer.GetOfsX(), -layer.GetOfsY(),
                                  horizontal, made))
                return;
            undo.PushLayerSelect(layer, index, selection, caption);
            flipped = image.SwapTiles(made);
        });
        if (!flipped)
            return RASTER_FLIP_REFUSED;
        result = RASTER_FLIP_WITH_SELECTION;
    }
    layer.SetTileRevision(revision + 1);
    return result;
}

int32_t FlipCurrent(CMangaEdit* edit, bool horizontal, TFlipRefusal& refusal)
{
    refusal = FLIP_REFUSAL_NONE;
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    CSelectMask* selection = doc->GetCurrentSelectMask();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (selection == nullptr || layer == nullptr || !CanTransformCurrentLayer(edit))
        return 0;
    if (layer->IsFolder())
        return FlipFolder(edit, index, horizontal, refusal);
    const std::string caption = horizontal ? "Layer Mirror" : "Layer Upside Down";
    if (layer->IsVector()) {
        CWholeFlip flip;
        flip.Prepare(*layer, horizontal);
        edit->GetUndo()->PushLayer(*layer, index, caption);
        flip.Apply();
    } else if (layer->IsRaster()) {
        const TRasterFlip flip = FlipRasterLayer(edit, *layer, *selection, horizontal, caption);
        if (flip == RASTER_FLIP_REFUSED) {
            refusal = FLIP_REFUSAL_MEMORY;
            return 0;
        }
        if (flip == RASTER_FLIP_WITH_SELECTION) {
            const TRect content = selection->GetMask().GetContentBounds();
            FlipRect(selection->GetMask(), content, horizontal);
            selection->GetOutline().Invalidate(&selection->GetMask());
            UpdateSelectionRect(edit->GetView(), selection, content);
        }
    } else {
        return 0;
    }
    UpdateLayerAll(edit->GetView(), layer, true);
    return kLayerFlipFlags;
}

// The marked block and the others in their old order, the block starting
// at the target slot; the result lists the old index of every new slot.
std::vector<int32_t> CombineOrder(int32_t count, const std::vector<int32_t>& block, int32_t folderIndex)
{
    const int32_t size = static_cast<int32_t>(block.size());
    int32_t target = std::min(std::max(folderIndex, 0), count);
    if (target >= block.front())
        target = std::min(std::max(target - size, 0), count - 1);
    std::vector<int32_t> order(count, -1);
    for (int32_t k = 0; k < size && target + k < count; ++k)
        order[target + k] = block[k];
    int32_t slot = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (std::find(block.begin(), block.end(), i) != block.end())
            continue;
        while (slot < count && order[slot] != -1)
            ++slot;
        if (slot < count)
            order[slot] = i;
    }
    return order;
}

template <class TEntry>
void Permute(TEntry** entries, int32_t count, const std::vector<int32_t>& order)
{
    if (count <= 1 || static_cast<int32_t>(order.size()) != count)
        return;
    const std::vector<TEntry*> old(entries, entries + count);
    for (int32_t k = 0; k < count; ++k)
        entries[k] = old[order[k]];
}

} // namespace

int32_t UpsideDown(CMangaEdit* edit, TFlipRefusal* refusal)
{
    TFlipRefusal unasked = FLIP_REFUSAL_NONE;
    return FlipCurrent(edit, false, refusal != nullptr ? *refusal : unasked);
}

int32_t Mirror(CMangaEdit* edit, TFlipRefusal* refusal)
{
    TFlipRefusal unasked = FLIP_REFUSAL_NONE;
    return FlipCurrent(edit, true, refusal != nullptr ? *refusal : unasked);
}

bool FlipTile64InSelection(CImageTile64& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx,
                           int32_t dy, bool horizontal)
{
    return FlipInSelection(bitmap, selection, rect, dx, dy, horizontal);
}

bool FlipTile32InSelection(CImageTile32& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx,
                           int32_t dy, bool horizontal)
{
    return FlipInSelection(bitmap, selection, rect, dx, dy, horizontal);
}

bool FlipTile8InSelection(CImageTile8& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx,
                          int32_t dy, bool horizontal)
{
    return FlipInSelection(bitmap, selection, rect, dx, dy, horizontal);
}

bool FlipTile1InSelection(CImageTile1& bitmap, const CImageTile8& selection, const TRect& rect, int32_t dx,
                          int32_t dy, bool horizontal)
{
    return FlipInSelection(bitmap, selection, rect, dx, dy, horizontal);
}

void CombineInFolder(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    const std::vector<int32_t> block = doc->GetExpandedSelection();
    // Without room for the folder nothing happens, and nothing is recorded.
    if (block.empty() || !doc->CanCombineInFolder())
        return;
    edit->GetUndo()->PushLayerCombineInFolder(*doc, "Combine In Folder");
    std::vector<int32_t> ids;
    for (const int32_t i : block)
        ids.push_back(doc->GetLayer(i)->GetId());
    const int32_t top = block.back();
    doc->SetCurrentLayer(top);
    const int32_t parentId = doc->GetLayer(top)->GetParentId();
    int32_t folderIndex = 0;
    CMangaLayer* folder = doc->AddFolder(&folderIndex, false);
    if (folder == nullptr)
        return;
    folder->SetParentId(parentId);
    if (doc->GetSettings() != nullptr && doc->GetSettings()->m_layerFolderType == 1)
        folder->SetMode(1);
    TLayerList& list = doc->GetLayerList();
    const std::vector<int32_t> order = CombineOrder(list.m_count, block, folderIndex);
    Permute(list.m_marks, list.m_markCount == list.m_count ? list.m_markCount : 0, order);
    Permute(list.m_items, list.m_count, order);
    for (const int32_t id : ids) {
        CMangaLayer* member = doc->FindLayerById(id);
        if (member != nullptr && std::find(ids.begin(), ids.end(), member->GetParentId()) == ids.end())
            member->SetParentId(folder->GetId());
    }
    const int32_t newFolderIndex = doc->FindLayerIndex(folder->GetId());
    doc->OpenEnclosingFolders(newFolderIndex);
    doc->SetCurrentLayer(top);
    if (edit->GetView() != nullptr)
        edit->GetView()->UpdateAll();
}

} // namespace vask
