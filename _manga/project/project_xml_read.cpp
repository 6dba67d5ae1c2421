#include "_manga/project/project_xml.h"

#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/profiling.h"
#include "_manga/core/rect.h"
#include "_manga/core/timing.h"
#include "_manga/core/xml_access.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/blend.h"
#include "_manga/project/layer_pixels.h"
#include "_manga/project/materials_xml.h"
#include "_manga/project/pen_strokes_xml.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_settings_xml.h"
#include "_manga/project/project_xml_attrs.h"
#include "_manga/project/text_object_xml.h"
#include "_manga/project/tile_rows.h"
#include "_manga/project/tile_stream.h"
#include "_manga/project/vector_objects_xml.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace vask {

namespace {

const int kLayerDecodeSlot = 41;
const int kLayerCacheSlot = 43;

enum TLayerType { TYPE_NONE = 0 };

int32_t KindFromType(const std::string& type)
{
    static const char* const kTypes[] = {"1bpp",   "8bpp", "gray16", "32bpp", "64bpp",
                                         "folder", "vector", "text", "pen",   "adjustment"};
    for (int32_t kind = 1; kind <= 10; ++kind) {
        if (type == kTypes[kind - 1])
            return kind;
    }
    return TYPE_NONE;
}

// Append mode: a layer added, and the ids the file gave it (kNoFileId
// while its element has not got so far).
struct TAddedLayer {
    static constexpr int64_t kNoFileId = INT64_MIN;

    CMangaLayer* m_layer;
    int64_t m_fileId;
    int64_t m_fileParentId;
};

// What one load shares between its "Layer" elements.
struct TLayerReader {
    CMangaDoc& m_doc;
    CChunkReader& m_chunks;
    TProjectLoadInfo& m_info;
    CFontList* m_fonts;
    std::vector<TAddedLayer> m_added; // append mode, in file order
    std::string m_nextPixelEntry;     // of the next element that reads pixels, read beside this one's decode
};

// The element's values every step of reading one layer shares.
struct TLayerElement {
    const TiXmlElement& m_e;
    int m_index;
    int32_t m_width;
    int32_t m_height;
    bool m_tileStream;  // "binType" exactly "2", else row-coded
    bool m_readPixels;
    bool m_updateCaches;
    bool m_created;
};

std::string Attr(const TiXmlElement& e, const char* name)
{
    return XmlGetAttr(&e, name);
}

// A layer side: a number in 1..maxSide, else 0.
int32_t ReadSide(const TiXmlElement& e, const char* name, int32_t maxSide)
{
    try {
        const int32_t side = XmlGetInt(e, name);
        return side >= 1 && side <= maxSide ? side : 0;
    } catch (const boost::bad_lexical_cast&) {
        return 0;
    }
}

int32_t IntOr(const std::string& text, int32_t fallback)
{
    try {
        return text.empty() ? fallback : StrToInt(text);
    } catch (const boost::bad_lexical_cast&) {
        return fallback;
    }
}

// False when the payload did not decode whole; what was read stays. The
// work beside runs once, on a worker during a parallel decode.
template <class TTile>
bool DecodePixels(TTile& image, bool tileStream, const uint8_t* data, int64_t size, const TBesideWork& beside)
{
    if (tileStream)
        return ReadTileStreamBeside(image, data, size, beside);
    const bool whole = size <= 0 || ReadTileRows(image, data, size);
    if (beside.m_run != nullptr)
        beside.m_run(beside.m_data);
    return whole;
}

bool DecodeLayerPixels(CMangaLayer& layer, bool tileStream, const uint8_t* data, int64_t size,
                       const TBesideWork& beside)
{
    switch (layer.GetKind()) {
    case 1:
        return DecodePixels(layer.m_image1, tileStream, data, size, beside);
    case 2:
        return DecodePixels(layer.m_image8, tileStream, data, size, beside);
    case 3:
        return DecodePixels(layer.m_image16, tileStream, data, size, beside);
    case 5:
        return DecodePixels(layer.m_image64, tileStream, data, size, beside);
    default:
        return DecodePixels(layer.m_image32, tileStream, data, size, beside);
    }
}

// Whether the pixels of the element at index are to be read.
bool IsPixelElementRead(const TProjectLoadInfo& info, const TiXmlElement& e, int index)
{
    return info.m_loadPixels && !(info.m_visibleOnly && !StrToBool(Attr(e, "visible"), true)) &&
           (info.m_onlyLayer == -1 || info.m_onlyLayer == index);
}

// The pixel entry of the first element from e (at index) on whose pixels
// are read: of a kind that has them and a sound size. Empty when there is none.
std::string FindNextPixelEntry(const TProjectLoadInfo& info, const TiXmlElement* e, int index)
{
    const int32_t maxSide = std::min(info.m_maxLayerSide, kMaxProjectLayerSide);
    for (; e != nullptr; e = e->NextSiblingElement("Layer"), ++index) {
        const int32_t kind = KindFromType(Attr(*e, "type"));
        if (((kind >= 1 && kind <= 5) || kind == 8) && ReadSide(*e, "width", maxSide) != 0 &&
            ReadSide(*e, "height", maxSide) != 0 && IsPixelElementRead(info, *e, index))
            return Attr(*e, "bin");
    }
    return std::string();
}

void PrefetchNextPixelEntry(void* reader)
{
    TLayerReader& r = *static_cast<TLayerReader*>(reader);
    r.m_chunks.PrefetchChunk(r.m_nextPixelEntry);
}

// The next element's pixel entry is read while this one's pixels decode;
// after the last one the reader's second block is freed instead. The walk
// ahead starts here, after an element that read its entry, so that each
// element is walked over at most once in a load.
TBesideWork PrefetchBeside(TLayerReader& r, const TLayerElement& el)
{
    r.m_nextPixelEntry = FindNextPixelEntry(r.m_info, el.m_e.NextSiblingElement("Layer"), el.m_index + 1);
    return TBesideWork{&PrefetchNextPixelEntry, &r};
}

// Names the element's layer (as the file names it) among the missing ones.
void ReportMissing(TLayerReader& r, const TLayerElement& el)
{
    r.m_info.m_missingLayers.push_back(XmlGetAttrW(&el.m_e, "name"));
}

// Reads the pixel entry "bin" names; a missing or empty one, and one that
// does not decode whole, is reported. sizeFirst runs before decoding when
// the entry has data.
template <class TSizeFirst>
void ReadPixelEntry(TLayerReader& r, const TLayerElement& el, CMangaLayer& layer, bool profile, TSizeFirst sizeFirst)
{
    TChunkHeader header;
    const uint8_t* data = nullptr;
    bool whole = false;
    if (r.m_chunks.ReadChunkKept(Attr(el.m_e, "bin"), header, data) && data != nullptr) {
        sizeFirst();
        CProfileTimer& timer = GetProfileTimer();
        if (profile)
            timer.Start(kLayerDecodeSlot);
        whole = DecodeLayerPixels(layer, el.m_tileStream, data, header.m_rawSize, PrefetchBeside(r, el));
        if (profile)
            timer.Stop(kLayerDecodeSlot);
    }
    if (!whole)
        ReportMissing(r, el);
}

void UpdateCachesAfterPixels(CMangaLayer& layer, bool updateCaches)
{
    layer.ResizeLevels();
    if (!updateCaches)
        return;
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kLayerCacheSlot);
    layer.UpdateAll();
    timer.Stop(kLayerCacheSlot);
}

// The offsets of a file; a far edge (offset + size) beyond the int range
// moves the layer back inside it.
void SetHeldLayerOfs(CMangaLayer& layer, int32_t x, int32_t y)
{
    TRect box(x, y, layer.GetWidth(), layer.GetHeight());
    HoldFarEdgesByPosition(box);
    layer.SetOfs(box.x, box.y);
}

// The same for the box of a text layer's rendered text.
void SetHeldTextOfs(CMangaLayer& layer, int32_t x, int32_t y)
{
    TRect box(x, y, layer.m_image32.m_width, layer.m_image32.m_height);
    HoldFarEdgesByPosition(box);
    layer.GetText().SetOfs(box.x, box.y);
}

void ReadGreyAttributes(const TiXmlElement& e, CMangaLayer& layer)
{
    TLayerProp& prop = layer.GetProp();
    layer.SetColor(ParseHex(Attr(e, "color")));
    const int32_t lines = IntOr(Attr(e, "halftoneLine"), 60);
    static const char* const kHalftoneNames[] = {"none", "circle", "xline", "yline"};
    const std::string type = Attr(e, "halftoneType");
    for (int32_t i = 0; i < 4; ++i) {
        if (type == kHalftoneNames[i])
            layer.SetHalftone(i, lines, true);
    }
    const std::string density = Attr(e, "halftoneDensityType");
    if (density == "fixed" || density == "step") {
        prop.m_halftoneDensityType = 1;
        prop.m_halftoneDensityValue = IntOr(Attr(e, "halftoneDensityValue"), 10);
    }
    try {
        SetHeldLayerOfs(layer, XmlGetInt(e, "ofsx"), XmlGetInt(e, "ofsy"));
    } catch (const boost::bad_lexical_cast&) {
    }
    layer.UpdateHalftone();
}

void ReadRasterLayer(TLayerReader& r, TLayerElement& el, CMangaLayer& layer)
{
    if (el.m_created)
        layer.SetSize(el.m_width, el.m_height);
    if (el.m_readPixels) {
        ReadPixelEntry(r, el, layer, true, [&] {
            if (r.m_info.m_reload)
                layer.SetSize(el.m_width, el.m_height);
        });
    }
    if (layer.IsColor())
        ReadLayerEffectXml(&el.m_e, layer, el.m_updateCaches);
    if (el.m_readPixels)
        UpdateCachesAfterPixels(layer, el.m_updateCaches);
    if (layer.IsKind8())
        ReadGreyAttributes(el.m_e, layer);
    else if (layer.IsKind1())
        layer.SetColor(ParseHex(Attr(el.m_e, "color")));
}

void ReadTextLayer(TLayerReader& r, TLayerElement& el, CMangaLayer& layer)
{
    if (el.m_readPixels) {
        layer.m_image32.Resize(el.m_width, el.m_height);
        ReadPixelEntry(r, el, layer, false, [] {});
        UpdateCachesAfterPixels(layer, el.m_updateCaches);
    }
    ReadTextObject(&el.m_e, layer.GetText().GetTextObject());
    layer.GetText().GetTextObject().m_color = ParseHex(Attr(el.m_e, "color"));
}

void ReadVectorLayer(TLayerReader& r, const TLayerElement& el, CMangaLayer& layer)
{
    int32_t refusedTexts = 0;
    ReadVectorObjects(layer, &el.m_e, &r.m_chunks, LayerEntryName(el.m_index, "vector"), r.m_fonts, nullptr,
                      &refusedTexts);
    if (refusedTexts > 0)
        r.m_info.m_oversizedTexts.push_back(XmlGetAttrW(&el.m_e, "name"));
    CVectorList& list = layer.GetVectorList();
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (!list.GetItem(i)->IsTextSizeDrawable())
            r.m_info.m_textSizes.push_back(list.GetItem(i)->GetTextSizeRefusal(XmlGetAttrW(&el.m_e, "name")));
    const std::string counter = Attr(el.m_e, "vectorCount");
    list.SetObjectCounter(counter.empty() ? list.GetObjects().m_count : StrToInt(counter));
    layer.UpdateAll();
}

void ReadKindParts(TLayerReader& r, TLayerElement& el, CMangaLayer& layer)
{
    const size_t reported = r.m_info.m_missingLayers.size();
    switch (layer.GetKind()) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        ReadRasterLayer(r, el, layer);
        break;
    case 6:
        layer.SetFolderOpen(StrToBool(Attr(el.m_e, "folderOpen"), true));
        break;
    case 7:
        ReadVectorLayer(r, el, layer);
        break;
    case 8:
        ReadTextLayer(r, el, layer);
        break;
    case 9:
        ReadPenStrokesXml(layer, &el.m_e);
        break;
    default:
        break;
    }
    ReadMaterials(layer, &el.m_e, r.m_chunks, LayerEntryName(el.m_index, "overlay"));
    // A damaged mask reports its layer, once.
    if (!ReadLayerMask(layer, &el.m_e, r.m_chunks, LayerEntryName(el.m_index, "mask")) &&
        r.m_info.m_missingLayers.size() == reported)
        ReportMissing(r, el);
}

void ReadCommonAttributes(const TiXmlElement& e, CMangaLayer& layer, bool plainLoad)
{
    TLayerProp& prop = layer.GetProp();
    SetHeldLayerOfs(layer, XmlGetInt(e, "ofsx"), XmlGetInt(e, "ofsy"));
    if (!layer.IsOfsZero())
        layer.Move(0, 0);
    layer.SetName(XmlGetAttrW(&e, "name"));
    layer.SetMode(GetBlendModeFromName(Attr(e, "mode").c_str()));
    layer.SetAlpha(static_cast<uint8_t>(StrToIntDef(Attr(e, "alpha"), 255) & 255));
    layer.SetVisible(StrToBool(Attr(e, "visible"), true));
    layer.SetProtectAlpha(StrToBool(Attr(e, "protectAlpha"), false));
    layer.SetLocked(StrToBool(Attr(e, "locked"), false));
    layer.SetAa(AaModeFromName(Attr(e, "aa")));
    layer.SetClipping(StrToBool(Attr(e, "clipping"), false));
    layer.SetMasking(StrToBool(Attr(e, "masking"), false));
    layer.SetMaskingType(StrToIntDef(Attr(e, "maskingType"), 0));
    layer.SetDraft(StrToBool(Attr(e, "draft"), false));
    layer.SetFrameNum(StrToIntDef(Attr(e, "frameNum"), 1));
    if (!Attr(e, "uiColor").empty())
        layer.SetUiColor(StrToColor(Attr(e, "uiColor")));
    if (layer.GetMode() == 3)
        prop.m_lumi = StrToBool(Attr(e, "lumi"), true) ? 1 : 0;
    if (plainLoad)
        layer.SetNew(false);
    if (layer.IsText()) {
        SetHeldTextOfs(layer, StrToIntDef(Attr(e, "tofsx"), 0), StrToIntDef(Attr(e, "tofsy"), 0));
        layer.GetText().GetTextObject().m_antiAlias = StrToBool(Attr(e, "taa"), true);
        layer.GetText().GetTextObject().m_color = ParseHex(Attr(e, "color"));
    }
}

// The layer an element fills: in reload mode the one of the same id and
// kind, else a new one. Null when there is none to be had.
CMangaLayer* GetLayerFor(TLayerReader& r, int32_t kind, int32_t id)
{
    if (!r.m_info.m_reload) {
        CMangaLayer* layer = AddLayerOfKind(r.m_doc, kind);
        if (layer != nullptr && r.m_info.m_append)
            r.m_added.push_back({layer, TAddedLayer::kNoFileId, TAddedLayer::kNoFileId});
        return layer;
    }
    CMangaLayer* layer = r.m_doc.FindLayerById(id);
    return layer != nullptr && layer->GetKind() == kind ? layer : nullptr;
}

// An appended layer keeps the fresh id it was added with; the file's ids
// only link it to the file's folders once every element is read.
void ApplyIds(TLayerReader& r, CMangaLayer& layer, int32_t id, int32_t parentId)
{
    if (r.m_info.m_append) {
        layer.FitToCanvas(r.m_doc.GetWidth(), r.m_doc.GetHeight());
        r.m_added.back().m_fileId = id;
        r.m_added.back().m_fileParentId = parentId;
    } else {
        layer.SetId(id);
        layer.SetParentId(parentId);
    }
    layer.SetHistogramStale(true);
}

// Reads one "Layer" element; true when it is to be recorded in the timings.
// A number that does not parse ends the element with what was applied so far.
bool ReadLayerElement(TLayerReader& r, const TiXmlElement& e, int index)
{
    TProjectLoadInfo& info = r.m_info;
    try {
        const int32_t id = StrToIntDef(Attr(e, "id"), 0);
        const int32_t parentId = StrToIntDef(Attr(e, "parentId"), -1);
        const int32_t maxSide = std::min(info.m_maxLayerSide, kMaxProjectLayerSide);
        TLayerElement el{e, index, ReadSide(e, "width", maxSide), ReadSide(e, "height", maxSide),
                         Attr(e, "binType") == "2", IsPixelElementRead(info, e, index), info.m_updateCaches,
                         !info.m_reload};
        if (el.m_width == 0 || el.m_height == 0)
            return false;
        const int32_t kind = KindFromType(Attr(e, "type"));
        if (kind == TYPE_NONE)
            return true;
        CMangaLayer* layer = GetLayerFor(r, kind, id);
        if (layer == nullptr)
            return false;
        ReadKindParts(r, el, *layer);
        ReadCommonAttributes(e, *layer, !info.m_append && !info.m_reload);
        const bool sized = layer->IsTextSizeDrawable();
        if (!sized)
            info.m_textSizes.push_back(layer->GetTextSizeRefusal());
        if (layer->IsText() && !layer->MarkStoredTextPart(!info.m_append && !info.m_reload) && sized)
            info.m_oversizedTexts.push_back(layer->GetName());
        ApplyIds(r, *layer, id, parentId);
    } catch (const boost::bad_lexical_cast&) {
    }
    return true;
}

void ReadLayers(TLayerReader& r, const TiXmlElement* layers, TProgressFunc progress)
{
    const int count = XmlCountChildren(layers, "Layer");
    // Walked sibling to sibling: fetching the index-th child anew for each
    // would walk a file of many elements over and over.
    const TiXmlElement* element = layers->FirstChildElement("Layer");
    for (int index = 0; index < count; ++index, element = element->NextSiblingElement("Layer")) {
        SetProgressRows(progress, index, count);
        const int64_t start = GetTimeMs();
        if (ReadLayerElement(r, *element, index)) {
            r.m_info.m_layerTimes.emplace_back(static_cast<int32_t>(GetTimeMs() - start),
                                               XmlGetAttrW(element, "name"));
        }
    }
}

// The appended layers' parents: the one added layer the file gave the
// parent's id; a parent id the file gives no layer, or more than one, puts
// the layer on the top level.
void LinkAddedLayers(const std::vector<TAddedLayer>& added)
{
    std::map<int64_t, CMangaLayer*> byFileId;
    for (const TAddedLayer& a : added) {
        if (a.m_fileId == TAddedLayer::kNoFileId)
            continue;
        const auto found = byFileId.find(a.m_fileId);
        if (found == byFileId.end())
            byFileId.emplace(a.m_fileId, a.m_layer);
        else
            found->second = nullptr;
    }
    for (const TAddedLayer& a : added) {
        const auto parent = a.m_fileParentId == -1 ? byFileId.end() : byFileId.find(a.m_fileParentId);
        const bool linked = parent != byFileId.end() && parent->second != nullptr && parent->second != a.m_layer;
        a.m_layer->SetParentId(linked ? parent->second->GetId() : -1);
    }
}

// Append mode: the added layers lie together above the layer that was
// current; only they are linked and repaired, the last one becomes current.
void FinishAppend(TLayerReader& r)
{
    CMangaDoc& doc = r.m_doc;
    if (r.m_added.empty())
        return;
    LinkAddedLayers(r.m_added);
    const int32_t first = doc.FindLayerIndex(r.m_added.front().m_layer->GetId());
    doc.RepairFolderTree(first, static_cast<int32_t>(r.m_added.size()));
    doc.SetCurrentLayer(doc.FindLayerIndex(r.m_added.back().m_layer->GetId()));
}

void FinishLoad(TLayerReader& r, int32_t active)
{
    CMangaDoc& doc = r.m_doc;
    if (doc.GetLayerCount() == 0) {
        int32_t index = 0;
        doc.AddLayer32(&index, false, false);
    }
    if (r.m_info.m_append) {
        FinishAppend(r);
    } else {
        doc.FixDuplicateLayerIds();
        doc.RepairFolderTree();
        doc.SetCurrentLayer(active);
    }
    if (doc.GetMipmap() != nullptr)
        doc.GetMipmap()->InvalidateAll();
}

} // namespace

TProjectLoadInfo::TProjectLoadInfo()
    : m_noCreateTime(0),
      m_createTime(0),
      m_append(false),
      m_reload(false),
      m_updateCaches(false),
      m_visibleOnly(false),
      m_loadPixels(false),
      m_onlyLayer(-1),
      m_maxLayerSide(kMaxProjectLayerSide)
{
}

int32_t CountLoadableLayers(const TiXmlElement* layers)
{
    int32_t count = 0;
    if (layers == nullptr)
        return count;
    for (const TiXmlElement* e = layers->FirstChildElement("Layer"); e != nullptr; e = e->NextSiblingElement("Layer")) {
        count += KindFromType(Attr(*e, "type")) != TYPE_NONE && ReadSide(*e, "width", kMaxProjectLayerSide) != 0 &&
                 ReadSide(*e, "height", kMaxProjectLayerSide) != 0;
    }
    return count;
}

CMangaLayer* AddLayerOfKind(CMangaDoc& doc, int32_t kind)
{
    int32_t index = 0;
    switch (kind) {
    case 1:
        return doc.AddLayer1(&index, false);
    case 2:
        return doc.AddLayer8(&index, false, 0);
    case 3:
        return doc.AddLayer16(&index, false, 0);
    case 4:
        return doc.AddLayer32(&index, false, false);
    case 5:
        return doc.AddLayer64(&index, false, false);
    case 6:
        return doc.AddFolder(&index, false);
    case 7:
        return doc.AddVectorLayer(&index, false);
    case 8:
        return doc.AddTextLayer(&index, false);
    case 9:
        return doc.AddPenLayer(&index, false);
    default:
        return doc.AddLayerKind10(&index, false);
    }
}

void ReadLayerEffectXml(const TiXmlElement* layerElement, CMangaLayer& layer, bool& updateCaches)
{
    const std::string effect = XmlGetAttr(layerElement, "effect");
    if (effect != "wcEdge" && effect != "wcEdge2")
        return;
    updateCaches = true;
    CLayerEffect& edge = layer.GetEffect();
    edge.SetEffect(effect == "wcEdge" ? 1 : 2);
    try {
        if (!XmlGetAttr(layerElement, "wcEdgePx").empty())
            edge.SetEdgePx(StrToInt(XmlGetAttr(layerElement, "wcEdgePx")));
        if (!XmlGetAttr(layerElement, "wcEdgeAlpha").empty())
            edge.SetEdgeAlpha(StrToInt(XmlGetAttr(layerElement, "wcEdgeAlpha")));
        if (!XmlGetAttr(layerElement, "wcEdgeIgnore").empty())
            edge.SetEdgeIgnore(XmlGetAttr(layerElement, "wcEdgeIgnore") == "true");
    } catch (const boost::bad_lexical_cast&) {
    }
}

bool ReadProjectXml(CMangaDoc& doc, std::string& xml, CChunkReader& chunks, int64_t binStart, int64_t binEnd,
                    CFontList* fonts, TProjectLoadInfo& info, TProgressFunc progress)
{
    if (chunks.GetFileSize() != binEnd)
        return false;
    TiXmlDocument document;
    if (!XmlParseBounded(document, xml, kMaxProjectXmlBytes))
        return false;
    std::string().swap(xml);
    chunks.SetBaseOffset(binStart);
    TLayerReader reader{doc, chunks, info, fonts, {}, {}};
    int32_t active = 0;
    if (const TiXmlElement* root = XmlGetChild(&document, "Ostrel", 0)) {
        const bool plain = !info.m_append && !info.m_reload;
        if (plain && !CheckDocumentSettingsXml(*root))
            return false;
        if (plain)
            ReadDocumentSettingsXml(*root, doc, chunks, info);
        else
            info.m_noCreateTime = 1;
        info.m_saveId = XmlGetAttr(root, "saveId");
        const TiXmlElement* layers = XmlGetChild(root, "Layers", 0);
        // An append that cannot take every layer takes none.
        if (info.m_append && CountLoadableLayers(layers) > CMangaDoc::kMaxLayers - doc.GetLayerCount())
            return false;
        if (layers != nullptr) {
            active = IntOr(XmlGetAttr(layers, "active"), 0);
            ReadLayers(reader, layers, progress);
        }
    }
    FinishLoad(reader, active);
    return true;
}

} // namespace vask
