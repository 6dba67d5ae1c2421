// Adding layers: where a new layer goes in the stack and in the folder tree,
// one adder per layer kind, copies of existing layers, the background layer
// of an export, a layer from ready images and the direct slot replacement.
#include "_manga/document/manga_doc.h"

#include "_manga/document/manga_anime.h"
#include "_manga/layer/manga_layer.h"
#include "text/core_text.h"

#include <algorithm>
#include <limits>
#include <string>

namespace vask {

namespace {

// The values are passed to GetMessageText as message numbers, so they must match its table and
// can't be renumbered freely.
enum TNameMessage { NAME_LAYER = 0, NAME_FOLDER = 2, NAME_FRAME = 3 };

const int32_t kBlankLeft = 100;
const int32_t kBlankTop = 100;
const int32_t kBlankWidth = 400;
const int32_t kBlankHeight = 300;
const uint16_t kWhite16 = 0xFFFF;
// Held in 64 bits so that remapped ids, which are computed in 64 bits, can be compared with it
// before they are narrowed.
const int64_t kLargestId = std::numeric_limits<int32_t>::max();

WString ToWString(int32_t n)
{
    // The digits and the minus sign are plain ASCII, so widening them one character at a time
    // gives the right text.
    const std::string digits = std::to_string(n);
    return WString(digits.begin(), digits.end());
}

void SetParentOf(CMangaLayer* layer, const CMangaLayer* parent)
{
    // With no parent the layer keeps the parent id it already has.
    if (parent != nullptr)
        layer->SetParentId(parent->GetId());
}

// The smallest and largest source id.
void GetSourceIdSpan(const std::vector<CMangaLayer*>& sources, int64_t& low, int64_t& high)
{
    // The list must not be empty, since front() is read first. The 64-bit results let the caller
    // compute high - low + 1 without overflowing for ids far apart.
    low = high = sources.front()->GetId();
    for (const CMangaLayer* source : sources) {
        low = std::min<int64_t>(low, source->GetId());
        high = std::max<int64_t>(high, source->GetId());
    }
}

// The position of the source with the id in the list, -1 when none.
int32_t FindSourceById(const std::vector<CMangaLayer*>& sources, int32_t id)
{
    for (size_t i = 0; i < sources.size(); ++i) {
        if (sources[i]->GetId() == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace

// Chooses the insert index and returns the parent, or null for none. hasParent is only ever set to
// true, so the caller must start it at false; below is read as a wish and may be overwritten.
// Without relative, the place is just above the current layer, with no parent.
CMangaLayer* CMangaDoc::PrepareNewLayer(bool* hasParent, bool* below, bool addingFolder, bool relative,
                                        int32_t* index)
{
    const int32_t current = GetCurrentIndex();
    const int32_t count = GetLayerCount();
    *index = count > 0 ? current + 1 : 0;
    if (!relative)
        return nullptr;
    CMangaLayer* layer = GetLayer(current);
    if (layer == nullptr) {
        *hasParent = true;
        *below = true;
        *index = count > 0 ? current : -1;
        return nullptr;
    }
    // An open folder takes the new layer inside: its contents lie under it in the list, so the new
    // layer takes the folder's own index. With an open folder at 5, the index is 5. A new folder
    // goes inside only if the open one already has descendants; otherwise it becomes a sibling.
    if (layer->IsFolder() && layer->IsFolderOpen() && (!addingFolder || !GetDescendants(current).empty())) {
        *hasParent = true;
        *below = true;
        *index = current;
        return layer;
    }
    // From here the new layer is a sibling of the current one and shares its parent.
    CMangaLayer* parent = FindLayerById(layer->GetParentId());
    if (parent != nullptr)
        *hasParent = true;
    // With the current layer at 5, below gives index 5 and otherwise the 6 set at the top stays.
    if (*below)
        *index = current;
    return parent;
}

namespace {

// Finds the new layer's place and parent (PrepareNewLayer) and inserts an
// empty layer there; null when the stack is full.
CMangaLayer* InsertNewLayer(CMangaDoc& doc, int32_t* index, bool relative, bool below, bool addingFolder,
                            const CMangaLayer** parent)
{
    // hasParent and the changed below end here; the adders need only the index and the parent. The
    // index is written even when the insert then fails.
    bool hasParent = false;
    *parent = doc.PrepareNewLayer(&hasParent, &below, addingFolder, relative, index);
    return doc.InsertLayer(*index);
}

} // namespace

// ---- raster adders ----

CMangaLayer* CMangaDoc::AddLayer32(int32_t* index, bool relative, bool below)
{
    const CMangaLayer* parent = nullptr;
    // InitNewLayer is given the bits per pixel, while Init and SetKind in the other adders take a
    // kind number.
    CMangaLayer* layer = InsertNewLayer(*this, index, relative, below, false, &parent);
    if (layer != nullptr)
        InitNewLayer(32, 0, parent, layer);
    return layer;
}

CMangaLayer* CMangaDoc::AddLayer64(int32_t* index, bool relative, bool below)
{
    const CMangaLayer* parent = nullptr;
    CMangaLayer* layer = InsertNewLayer(*this, index, relative, below, false, &parent);
    if (layer != nullptr)
        InitNewLayer(64, 0, parent, layer);
    return layer;
}

CMangaLayer* CMangaDoc::AddColorLayer(int32_t* index, bool relative, bool below)
{
    // The document's depth picks the adder. At any other depth the result is null, nothing is
    // inserted and the index is left untouched.
    if (Is8BitsPerChannel())
        return AddLayer32(index, relative, below);
    return Is16BitsPerChannel() ? AddLayer64(index, relative, below) : nullptr;
}

CMangaLayer* CMangaDoc::AddLayer8(int32_t* index, bool relative, int32_t subType)
{
    const CMangaLayer* parent = nullptr;
    CMangaLayer* layer = InsertNewLayer(*this, index, relative, false, false, &parent);
    if (layer != nullptr)
        InitNewLayer(8, subType, parent, layer);
    return layer;
}

CMangaLayer* CMangaDoc::AddLayer16(int32_t* index, bool relative, int32_t subType)
{
    const CMangaLayer* parent = nullptr;
    CMangaLayer* layer = InsertNewLayer(*this, index, relative, false, false, &parent);
    if (layer == nullptr)
        return nullptr;
    InitNewLayer(16, subType, parent, layer);
    // The block is clipped to the image, whose size is read from the layer and so only after
    // InitNewLayer. On an image of at least 500 by 400 it covers columns 100 to 499 and rows 100
    // to 399.
    TRect blank;
    blank.SetClippedToSize(TRect(kBlankLeft, kBlankTop, kBlankWidth, kBlankHeight), layer->m_image16.m_width,
                           layer->m_image16.m_height);
    TPixel16 white;
    white.m_v = kWhite16;
    for (int32_t y = blank.y; y < blank.GetBottom(); ++y)
        layer->m_image16.FillRect(blank.x, y, blank.w, 1, white);
    // The pixels were written straight into the image, so the cache is updated after the last row.
    layer->UpdateCache(true);
    return layer;
}

CMangaLayer* CMangaDoc::AddGrayLayer(int32_t* index, bool relative, int32_t subType)
{
    if (Is8BitsPerChannel())
        return AddLayer8(index, relative, subType);
    return Is16BitsPerChannel() ? AddLayer16(index, relative, subType) : nullptr;
}

CMangaLayer* CMangaDoc::AddLayer1(int32_t* index, bool relative)
{
    const CMangaLayer* parent = nullptr;
    CMangaLayer* layer = InsertNewLayer(*this, index, relative, false, false, &parent);
    if (layer != nullptr)
        InitNewLayer(1, 0, parent, layer);
    return layer;
}

// ---- other kinds ----

CMangaLayer* CMangaDoc::AddFolder(int32_t* index, bool relative)
{
    // Must be read before the insert, while the current index still refers to the layer the user
    // was on.
    const bool frameFolder = IsFrameFolder(GetCurrentIndex());
    const CMangaLayer* parent = nullptr;
    // Next to a frame folder, relative is dropped, so the new folder goes just above it and gets
    // no parent.
    CMangaLayer* layer = InsertNewLayer(*this, index, frameFolder ? false : relative, false, true, &parent);
    if (layer == nullptr)
        return nullptr;
    layer->Init(6, m_width, m_height, this);
    layer->SetId(GetNewLayerId());
    layer->SetMode(0);
    layer->SetName(MakeUniqueLayerName(GetMessageText(NAME_FOLDER)));
    // Replaces the unique name set above. The count is taken after the insert, when the new folder
    // is already in the stack.
    if (frameFolder)
        layer->SetName(GetMessageText(NAME_FRAME) + u" " + ToWString(CountTopLevelLayers()));
    layer->UpdateHistogram();
    SetParentOf(layer, parent);
    return layer;
}

CMangaLayer* CMangaDoc::AddVectorLayer(int32_t* index, bool relative)
{
    const CMangaLayer* parent = nullptr;
    CMangaLayer* layer = InsertNewLayer(*this, index, relative, false, false, &parent);
    if (layer == nullptr)
        return nullptr;
    layer->Init(7, m_width, m_height, this);
    layer->SetId(GetNewLayerId());
    // Hands the view image its present size again. m_viewImage is dereferenced, so it must exist
    // before a vector layer is added.
    SetViewImageSize(m_viewImage->m_width, m_viewImage->m_height);
    layer->SetName(MakeUniqueLayerName(GetMessageText(NAME_LAYER)));
    SetParentOf(layer, parent);
    return layer;
}

CMangaLayer* CMangaDoc::AddTextLayer(int32_t* index, bool relative)
{
    const CMangaLayer* parent = nullptr;
    CMangaLayer* layer = InsertNewLayer(*this, index, relative, false, false, &parent);
    if (layer == nullptr)
        return nullptr;
    layer->Init(8, m_width, m_height, this);
    layer->SetId(GetNewLayerId());
    layer->SetName(MakeUniqueLayerName(GetMessageText(NAME_LAYER)));
    SetParentOf(layer, parent);
    return layer;
}

CMangaLayer* CMangaDoc::AddPenLayer(int32_t* index, bool relative)
{
    const CMangaLayer* parent = nullptr;
    CMangaLayer* layer = InsertNewLayer(*this, index, relative, false, false, &parent);
    if (layer == nullptr)
        return nullptr;
    layer->Init(9, m_width, m_height, this);
    layer->SetId(GetNewLayerId());
    layer->SetName(MakeUniqueLayerName(GetMessageText(NAME_LAYER)));
    layer->UpdateHistogram();
    SetParentOf(layer, parent);
    return layer;
}

CMangaLayer* CMangaDoc::AddLayerKind10(int32_t* index, bool relative)
{
    const CMangaLayer* parent = nullptr;
    CMangaLayer* layer = InsertNewLayer(*this, index, relative, false, false, &parent);
    if (layer == nullptr)
        return nullptr;
    // This kind skips Init, so the document and the kind are set by hand; no name or size is given
    // here.
    layer->m_doc = this;
    layer->SetKind(10);
    layer->SetId(GetNewLayerId());
    SetParentOf(layer, parent);
    return layer;
}

// ---- copies and ready layers ----

CMangaLayer* CMangaDoc::InsertLayerCopy(int32_t index, const CMangaLayer* source)
{
    // The copy goes directly above index, so -1 puts it at the bottom of the stack.
    CMangaLayer* copy = InsertLayer(index + 1);
    if (copy != nullptr)
        copy->CopyFrom(*source, this);
    return copy;
}

// Sources are listed bottom to top and land at index + 1 onwards. The last one is the root of the
// copied group: it keeps the parent id it was copied with, while the others have theirs remapped
// to the new ids.
void CMangaDoc::InsertLayerCopies(const std::vector<CMangaLayer*>& sources, int32_t index)
{
    if (sources.empty())
        return;
    int64_t low = 0;
    int64_t high = 0;
    GetSourceIdSpan(sources, low, high);
    // Fresh ids as far apart as the sources'; sources whose ids spread too
    // far for that are numbered by their place in the list.
    int64_t next = FindFreeLayerIds(high - low + 1);
    // A zero from FindFreeLayerIds means no free run of that length.
    const bool byPlace = next == 0;
    if (byPlace)
        next = FindFreeLayerIds(static_cast<int64_t>(sources.size()));
    // Keeps parent links intact by giving layer ids and parent ids the same mapping. Sources 12
    // and 15 need a run of 4; if it starts at 40, they become 40 and 43, and a parent id of 15
    // becomes 43. By place they would be next and next + 1, and an id not in the list gives -1.
    auto remap = [&](int32_t id) -> int64_t {
        if (!byPlace)
            return id - low + next;
        const int32_t place = FindSourceById(sources, id);
        return place < 0 ? -1 : next + place;
    };
    const int32_t last = static_cast<int32_t>(sources.size()) - 1;
    for (int32_t i = 0; i <= last; ++i) {
        CMangaLayer* copy = InsertLayerCopy(index + i, sources[i]);
        if (copy == nullptr)
            continue;
        copy->SetId(static_cast<int32_t>(remap(sources[i]->GetId())));
        copy->SetModifiedFlag(true);
        // Read from the copy, whose parent id still refers to the source tree. A result of -1
        // leaves that id as it is.
        const int64_t parent = copy->IsTopLevel() || i == last ? -1 : remap(copy->GetParentId());
        if (parent >= 0 && parent <= kLargestId)
            copy->SetParentId(static_cast<int32_t>(parent));
    }
}

CMangaLayer* CMangaDoc::AddBackgroundLayer(uint32_t color)
{
    CMangaLayer* layer = InsertLayer(0);
    if (layer == nullptr)
        return nullptr;
    layer->Init(1, m_width, m_height, this);
    // The background is a one-bit image with every pixel set, so its colour comes from the layer
    // colour alone.
    TPixel1 set;
    set.m_v = 1;
    layer->m_image1.Fill(set);
    layer->SetId(GetNewLayerId());
    layer->SetColor(color);
    layer->SetName(u"BG");
    return layer;
}

void CMangaDoc::AddLayerFromImages(int32_t index, const CImageTile32* image32, const CImageTile8* image8,
                                   const CImageTile1* image1)
{
    CMangaLayer* layer = InsertLayer(index);
    if (layer == nullptr)
        return;
    layer->m_doc = this;
    layer->SetId(GetNewLayerId());
    layer->SetName(MakeUniqueLayerName(GetMessageText(NAME_LAYER)));
    // Null images are skipped. If several are given, the later block sets kind and size last, so
    // the one-bit image wins over the 8-bit and that over the 32-bit.
    if (image32 != nullptr) {
        layer->SetKind(4);
        layer->SetSize(image32->m_width, image32->m_height);
        layer->m_image32.Copy(*image32);
    }
    if (image8 != nullptr) {
        layer->SetKind(2);
        layer->SetSize(image8->m_width, image8->m_height);
        layer->m_image8.Copy(*image8);
    }
    if (image1 != nullptr) {
        layer->SetKind(1);
        layer->SetSize(image1->m_width, image1->m_height);
        layer->m_image1.Copy(*image1);
    }
    // Runs after the copying, since these results depend on the final pixels.
    layer->UpdateHistogram();
    layer->ClearThumbs();
    layer->UpdateAll();
}

// An index outside the stack is ignored. The replaced layer is not deleted here, so a caller that
// still needs it must fetch its pointer first.
void CMangaDoc::SetLayerAt(int32_t index, CMangaLayer* layer)
{
    if (!m_layers.IsItemIndex(index))
        return;
    m_layers.m_items[index] = layer;
    // Marks made for the old contents are dropped before NormalizeLayerMarks runs on the changed
    // stack.
    m_layers.ClearMarks();
    NormalizeLayerMarks(m_layers);
}

} // namespace vask
