// The document's layer list: insertion and removal with their marks, layer
// ids and their repair, parent indices, default names and the second step of
// the raster layer adders.
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "text/core_text.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace vask {

namespace {

// Ids are what links the tree: a layer names its folder by id, and UpdateParentIndices turns that
// into a list index for quick climbing. New ids come from above the largest one in use, or from
// gaps when the range runs out. Copying a document's layers takes a base from GetCopyIdBase and
// hands it to RemapCopiedLayerIds for each layer, and both rely on the same arithmetic. Id sums
// are done in 64 bits and narrowed once they are known to fit.
const int32_t kNoLayerId = 9999999;
const int64_t kMaxId = std::numeric_limits<int32_t>::max();
const int64_t kMinId = std::numeric_limits<int32_t>::min();

enum TMessageId { MESSAGE_LAYER = 0, MESSAGE_MASK = 4, MESSAGE_STENCIL = 5 };

bool IsIdInRange(int64_t id)
{
    return id >= kMinId && id <= kMaxId;
}

// The layer kind of a new raster layer of a depth, 0 for an unknown depth.
int32_t GetKindOfDepth(int32_t depth)
{
    switch (depth) {
    case 1:
        return 1;
    case 8:
        return 2;
    case 16:
        return 3;
    case 32:
        return 4;
    case 64:
        return 5;
    default:
        return 0;
    }
}

// The first id from `from` on that starts count consecutive ids none of the
// sorted ids holds, all within the int range; 0 when there is none.
int64_t FindFreeRun(const std::vector<int64_t>& sorted, int64_t count, int64_t from)
{
    int64_t start = std::max<int64_t>(from, 1);
    for (int64_t id : sorted) {
        // Passes over ids below the start and repeats of one already handled.
        if (id < start)
            continue;
        // The gap before this id is wide enough. For ids 1, 2, 5 and a count of 2, the start moves
        // to 2 and then 3, and 5 - 3 = 2 ends the search at 3.
        if (id - start >= count)
            break;
        start = id + 1;
    }
    return start + count - 1 <= kMaxId ? start : 0;
}

std::vector<int64_t> SortedIds(const CMangaDoc& doc)
{
    std::vector<int64_t> ids;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        ids.push_back(doc.GetLayer(i)->GetId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The smallest and largest id of a document's layers (0, 0 when empty).
void GetIdSpan(const CMangaDoc& doc, int64_t& low, int64_t& high)
{
    low = high = 0;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const int64_t id = doc.GetLayer(i)->GetId();
        // The first layer sets both ends, so that 0 does not slip into a span such as 5 to 9.
        low = i == 0 ? id : std::min(low, id);
        high = i == 0 ? id : std::max(high, id);
    }
}

} // namespace

CMangaLayer* CMangaDoc::InsertLayer(int32_t index)
{
    return m_layers.InsertNew(index);
}

bool CMangaDoc::RemoveLayer(int32_t index)
{
    return m_layers.Remove(index);
}

// The id -1 stands for no parent, so it finds nothing even if a layer carried it.
CMangaLayer* CMangaDoc::FindLayerById(int32_t id) const
{
    return id == -1 ? nullptr : GetLayer(FindLayerIndex(id));
}

// Returns the first match in list order, so among duplicate ids the later layers cannot be reached
// by id.
int32_t CMangaDoc::FindLayerIndex(int32_t id) const
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (GetLayer(i)->GetId() == id)
            return i;
    }
    return -1;
}

// Never below 0, even for an empty list or negative ids, so new ids start at 1.
int32_t CMangaDoc::GetMaxLayerId() const
{
    int32_t largest = 0;
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        largest = std::max(largest, GetLayer(i)->GetId());
    return largest;
}

int32_t CMangaDoc::GetNewLayerId() const
{
    return FindFreeLayerIds(1);
}

// Gives the first of count consecutive free ids, or 0 when no run is left. With a largest id of 7
// and a count of 3 it returns 8; gaps lower down are searched only when that run would pass the
// int limit.
int32_t CMangaDoc::FindFreeLayerIds(int64_t count) const
{
    count = std::max<int64_t>(count, 1);
    const int64_t above = static_cast<int64_t>(GetMaxLayerId()) + 1;
    if (above + count - 1 <= kMaxId)
        return static_cast<int32_t>(above);
    return static_cast<int32_t>(FindFreeRun(SortedIds(*this), count, 1));
}

// The base is one less than the first free id, because RemapCopiedLayerIds adds 1. With 10 as the
// largest id here and source ids 4 to 6, the free run starts at 11, the base is 10 and id 4
// becomes 11.
int32_t CMangaDoc::GetCopyIdBase(const CMangaDoc& source) const
{
    int64_t low = 0;
    int64_t high = 0;
    GetIdSpan(source, low, high);
    const int64_t shifted = FindFreeLayerIds(high - low + 1);
    if (shifted > 0)
        return static_cast<int32_t>(shifted - 1);
    // Numbered by their place: ids so high that no shift would fit from there.
    const int64_t placed =
        FindFreeRun(SortedIds(*this), std::max(source.GetLayerCount(), 1), kMaxId - (high - low) + 1);
    // The search began so high that base + (high - low) + 1 exceeds the int limit, and that is the
    // test by which RemapCopiedLayerIds switches to numbering by place. Both sides must keep the
    // same sum.
    return static_cast<int32_t>(std::max<int64_t>(placed - 1, 0));
}

int32_t CMangaDoc::GetMinLayerId() const
{
    if (GetLayerCount() == 0)
        return kNoLayerId;
    int32_t smallest = GetLayer(0)->GetId();
    for (int32_t i = 1; i < GetLayerCount(); ++i)
        smallest = std::min(smallest, GetLayer(i)->GetId());
    return smallest;
}

// Repairs one pair at a time and starts over, since every new id changes the set. The earlier
// layer keeps the id and the later one gets a new one: ids 3 and 3 become 3 and 4.
void CMangaDoc::FixDuplicateLayerIds()
{
    bool found = true;
    while (found) {
        found = false;
        for (int32_t i = 0; i < GetLayerCount() && !found; ++i) {
            for (int32_t j = 0; j < GetLayerCount() && !found; ++j) {
                if (i == j || GetLayer(i)->GetId() != GetLayer(j)->GetId())
                    continue;
                const int32_t oldId = GetLayer(j)->GetId();
                GetLayer(j)->SetId(GetNewLayerId());
                // It is no longer clear which of the two layers was meant as the folder, so
                // whatever lay in a folder of that id moves to the top level.
                for (int32_t k = 0; k < GetLayerCount(); ++k) {
                    if (IsInFolder(k, oldId))
                        GetLayer(k)->SetParentId(-1);
                }
                found = true;
            }
        }
    }
}

// Expects a layer already copied from sourceLayer, with its old ids still in place. Shifting keeps
// the distances between ids: with base 10 and a smallest source id of 4, id 6 becomes 13 and its
// parent 4 becomes 11.
void CMangaDoc::RemapCopiedLayerIds(CMangaLayer* layer, const CMangaDoc& source, const CMangaLayer* sourceLayer,
                                    int32_t base)
{
    int64_t low = 0;
    int64_t high = 0;
    GetIdSpan(source, low, high);
    const int64_t oldId = layer->GetId();
    // Looked up in the source, as the copy may already hold an unrelated layer with that id. A
    // link that led nowhere there becomes top level.
    const bool missingParent = source.FindLayerById(sourceLayer->GetParentId()) == nullptr;
    if (static_cast<int64_t>(base) + (high - low) + 1 <= kMaxId) {
        const int64_t newId = static_cast<int64_t>(base) + (oldId - source.GetMinLayerId()) + 1;
        layer->SetId(static_cast<int32_t>(newId));
        if (missingParent)
            layer->SetParentId(-1);
        else if (!layer->IsTopLevel() && IsIdInRange(layer->GetParentId() + newId - oldId))
            layer->SetParentId(static_cast<int32_t>(layer->GetParentId() + newId - oldId));
        return;
    }
    // The source's ids spread too far to be shifted: number them by their
    // place in the source list instead, which keeps them unique and linked.
    layer->SetId(base + source.FindLayerIndex(static_cast<int32_t>(oldId)) + 1);
    // Read from the source layer because the copy's own ids are being replaced. It is -1 for a
    // missing parent, a case the next line sends to the top level.
    const int32_t parentIndex = source.FindLayerIndex(sourceLayer->GetParentId());
    layer->SetParentId(missingParent || sourceLayer->IsTopLevel() ? -1 : base + parentIndex + 1);
}

void CMangaDoc::UpdateParentIndices()
{
    const int32_t count = GetLayerCount();
    for (int32_t i = 0; i < count; ++i) {
        CMangaLayer* layer = GetLayer(i);
        // Stays -1 for top-level layers and for those whose parent id no layer has.
        layer->SetParentIndex(-1);
        if (layer->IsTopLevel())
            continue;
        for (int32_t step = 0; step < count; ++step) {
            // Starts at the layer itself and wraps round: with 5 layers, layer 3 looks at 3, 4, 0,
            // 1, 2. Among duplicate ids the first one met this way wins, which need not be the one
            // FindLayerIndex returns.
            const int32_t j = (i + step) % count;
            if (GetLayer(j)->GetId() == layer->GetParentId()) {
                layer->SetParentIndex(j);
                break;
            }
        }
    }
}

// A number is always added and gaps are reused: with base1 and base3 taken, the result is base2.
// The loop ends because only as many numbers can be taken as there are layers.
WString CMangaDoc::MakeUniqueLayerName(const WString& base) const
{
    for (int32_t n = 1;; ++n) {
        const std::string digits = std::to_string(n);
        const WString candidate = base + WString(digits.begin(), digits.end());
        bool taken = false;
        for (int32_t i = 0; i < GetLayerCount() && !taken; ++i)
            taken = GetLayer(i)->GetName() == candidate;
        if (!taken)
            return candidate;
    }
}

void CMangaDoc::InitNewLayer(int32_t depth, int32_t subType, const CMangaLayer* parent, CMangaLayer* layer)
{
    const int32_t kind = GetKindOfDepth(depth);
    // An unknown depth skips Init, but the layer still gets its id, name and parent.
    if (kind != 0)
        layer->Init(kind, m_width, m_height, this);
    layer->SetId(GetNewLayerId());
    int32_t nameId = MESSAGE_LAYER;
    // The sub-type counts only at depth 8; at any other depth the layer is a plain one with the
    // ordinary name.
    if (depth == 8 && (subType == 1 || subType == 2)) {
        nameId = subType == 1 ? MESSAGE_MASK : MESSAGE_STENCIL;
        layer->SetMasking(true);
        layer->SetMaskingType(subType == 1 ? 0 : 1);
    }
    layer->SetName(MakeUniqueLayerName(GetMessageText(nameId)));
    if (parent != nullptr)
        layer->SetParentId(parent->GetId());
}

// Matches by position and is all or nothing: a list of another length changes no layer.
bool CMangaDoc::SetLayerProps(const std::vector<TLayerProp>& props)
{
    if (props.size() != static_cast<size_t>(GetLayerCount()))
        return false;
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->GetProp() = props[i];
    return true;
}

void CMangaDoc::DestroyLayers()
{
    m_layers.DeleteItems();
}

void CMangaDoc::DestroyMarks()
{
    m_layers.DeleteMarks();
}

// Sets the object's link back to this document, which a direct insertion into the vector list
// would leave out.
CVectorObject* CMangaDoc::InsertVectorObject(CMangaLayer* layer, int32_t index)
{
    if (layer == nullptr || !layer->IsVector())
        return nullptr;
    CVectorObject* object = layer->GetVectorList().InsertNew(index);
    if (object != nullptr)
        object->m_doc = this;
    return object;
}

CVectorObject* CMangaDoc::GetVectorObject(int32_t layerIndex, int32_t objectIndex) const
{
    CMangaLayer* layer = GetLayer(layerIndex);
    return layer != nullptr && layer->IsVector() ? layer->GetVectorList().GetItem(objectIndex) : nullptr;
}

CVectorList* CMangaDoc::GetCurrentVectorList() const
{
    CMangaLayer* layer = GetLayer(GetCurrentIndex());
    return layer != nullptr && layer->IsVector() ? &layer->GetVectorList() : nullptr;
}

// Rows above the list give 0 and rows past its end the layer count, one beyond the last layer, so
// the result is not always a valid layer index. For rows 4, 2, 0, row 1 gives 2 and row 3 gives
// the count.
int32_t CMangaDoc::GetRowLayerIndex(const std::vector<int32_t>& rows, int32_t row) const
{
    if (row < 0)
        return 0;
    return row < static_cast<int32_t>(rows.size()) ? rows[row] : GetLayerCount();
}

} // namespace vask
