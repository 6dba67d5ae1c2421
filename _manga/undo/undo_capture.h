// What the pushes and the redo capture share: new tile stores and layer
// snapshots capturing a document part, the stack-wide lists some records
// keep, and the placement of a material item.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/undo/undo_record.h"
#include "_manga/undo/undo_tiles.h"

#include <memory>
#include <vector>

namespace vask {

class CMangaDoc;
class CMangaLayer;
class CMaterialItem;
class CVectorList;
class CVectorObject;
class TUndoLayer;

// A new store of the mode capturing the image under rect (null: whole),
// uniform tiles kept as their value.
template <class TStore, class TTiled>
bool CaptureStore(std::unique_ptr<TStore>& store, int mode, const TTiled& image, const TRect* rect)
{
    store.reset(new TStore(mode));
    return store->Capture(image, rect, true);
}

// A new snapshot of the whole layer.
bool CaptureLayer(std::unique_ptr<TUndoLayer>& snap, const CMangaLayer& layer);
// The parent id of every layer, in stack order.
std::vector<int> ParentIds(const CMangaDoc& doc);
// Copies of the listed objects of the list, in the order of indexes.
void CopyObjects(std::vector<std::unique_ptr<CVectorObject>>& copies, const CVectorList& list,
                 const std::vector<int>& indexes, CMangaDoc* doc);
// The current layer index, -1 without layers.
int CurrentLayerIndex(const CMangaDoc& doc);
// The item's placement by placement type into dparam (or points) and its
// frame colour into matValue.
void FillMaterialPlacement(TUndoRecord& record, const CMaterialItem& item, int type);

} // namespace vask
