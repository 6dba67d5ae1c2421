#include "_manga/project/project_incremental.h"

#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/core/timing.h"
#include "_manga/core/xml_access.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "platform/wide_file.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>

namespace vask {

namespace {

const int kNameAttempts = 100;

// One pixel entry of the previous file as its layer element names it, with
// the CRC-32 its "binCrc" gives (none for an element without one) and
// whether "binType" declares a tile stream, the format the new element
// declares.
struct TPreviousEntry {
    std::string m_name;
    uint32_t m_crc = 0;
    bool m_hasCrc = false;
    bool m_tileStream = false;

    // The entry can stand in the new file as it is.
    bool IsReusable() const { return m_hasCrc && m_tileStream; }
};

// What the previous file's first layer element of one id names.
struct TPreviousLayer {
    std::string m_type;
    TPreviousEntry m_image;
    TPreviousEntry m_mask;
};

// The layer elements of the previous file by id, where its binary part
// starts and the save identifier of its XML.
struct TPreviousEntries {
    std::map<int32_t, TPreviousLayer> m_layers;
    int64_t m_binStart = 0;
    std::string m_saveId;
};

// One entry to copy, and the CRC-32 its payload must have.
struct TEntryCopy {
    std::string m_from;
    std::string m_to;
    uint32_t m_crc;
};

TPreviousEntry ReadPreviousEntry(const TiXmlElement* element)
{
    TPreviousEntry entry;
    entry.m_name = XmlGetAttr(element, "bin");
    entry.m_tileStream = XmlGetAttr(element, "binType") == "2";
    const std::string crc = XmlGetAttr(element, "binCrc");
    entry.m_hasCrc = crc.size() == 8 && crc.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (entry.m_hasCrc)
        entry.m_crc = ParseHex(crc);
    return entry;
}

// Reads the previous file's XML part; a file that cannot be read leaves
// the list and the identifier empty, so every layer is encoded anew.
void ReadPreviousEntries(const WString& path, TPreviousEntries& entries)
{
    std::string xml;
    int64_t binEnd = 0;
    TiXmlDocument document;
    if (!ReadProjectXmlPart(path, xml, entries.m_binStart, binEnd) ||
        !XmlParseBounded(document, xml, kMaxProjectXmlBytes))
        return;
    std::string().swap(xml);
    const TiXmlElement* root = XmlGetChild(&document, "Ostrel", 0);
    entries.m_saveId = XmlGetAttr(root, "saveId");
    const TiXmlElement* layers = XmlGetChild(root, "Layers", 0);
    const int count = XmlCountChildren(layers, "Layer");
    for (int i = 0; i < count; ++i) {
        const TiXmlElement* element = XmlGetChild(layers, "Layer", i);
        try {
            const int32_t id = StrToIntDef(XmlGetAttr(element, "id"), 0);
            TPreviousLayer layer{XmlGetAttr(element, "type"), ReadPreviousEntry(element),
                                 ReadPreviousEntry(XmlGetChild(element, "LayerMask", 0))};
            entries.m_layers.emplace(id, layer);
        } catch (const boost::bad_lexical_cast&) {
        }
    }
}

// A layer that the previous file does not hold under its id is
// encoded anew.
void MarkLayersNotInPrevious(CMangaDoc& doc, const CMangaDoc& previous, const TPreviousEntries& entries)
{
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        CMangaLayer& layer = *doc.GetLayer(i);
        if (previous.FindLayerById(layer.GetId()) == nullptr || entries.m_layers.count(layer.GetId()) == 0)
            layer.SetModified();
    }
}

// Loads the previous file without pixels into a document of the same
// engine parts.
void LoadPrevious(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& previousPath,
                  const TPreviousEntries& entries)
{
    const int64_t start = GetTimeMs();
    {
        CMangaDoc previous(doc.GetToolState(), doc.GetBrushEnv(), doc.GetSnapRuler(), doc.GetSettings());
        info.m_loadInfo.m_loadPixels = false;
        LoadProject(previous, previousPath, nullptr, info.m_loadInfo, info.m_progress);
        MarkLayersNotInPrevious(doc, previous, entries);
    }
    info.m_phaseTimes.push_back(static_cast<int>(GetTimeMs() - start));
}

// The entries of the unchanged layers, one list per layer, and their CRCs
// in kept. A layer whose entry the previous file gives no CRC for, or
// declares in another format, is marked to be encoded anew.
std::vector<std::vector<TEntryCopy>> PlanCopies(CMangaDoc& doc, const TPreviousEntries& entries,
                                                std::map<std::string, uint32_t>& kept)
{
    std::vector<std::vector<TEntryCopy>> plan;
    for (int32_t n = 0; n < doc.GetLayerCount(); ++n) {
        CMangaLayer& layer = *doc.GetLayer(n);
        const auto found = entries.m_layers.find(layer.GetId());
        if (layer.NeedsSave() || found == entries.m_layers.end())
            continue;
        const TPreviousLayer& previous = found->second;
        // Pixels only for the kinds that store them, from an element of the
        // same kind; a vector layer's mask is kept too.
        const bool copyImage = (layer.IsRaster() || layer.IsText()) &&
                               previous.m_type == LayerTypeName(layer.GetKind()) && !previous.m_image.m_name.empty();
        const bool copyMask = layer.HasMask() && !previous.m_mask.m_name.empty();
        if ((copyImage && !previous.m_image.IsReusable()) || (copyMask && !previous.m_mask.IsReusable())) {
            layer.SetModified();
            continue;
        }
        std::vector<TEntryCopy> copies;
        if (copyImage)
            copies.push_back({previous.m_image.m_name, LayerEntryName(n, "img"), previous.m_image.m_crc});
        if (copyMask)
            copies.push_back({previous.m_mask.m_name, LayerEntryName(n, "mask"), previous.m_mask.m_crc});
        for (const TEntryCopy& copy : copies)
            kept[copy.m_to] = copy.m_crc;
        if (!copies.empty())
            plan.push_back(copies);
    }
    return plan;
}

// Appends the planned entries to the binary part file; false when one is
// missing, does not have its CRC or a write failed.
bool CopyUnchangedEntries(const std::vector<std::vector<TEntryCopy>>& plan, TIncrementalSaveInfo& info,
                          const WString& previousPath, int64_t binStart, const WString& binPath)
{
    CChunkReader reader;
    CFile out;
    if (!reader.Open(previousPath) || !out.OpenAppend(binPath))
        return false;
    reader.SetBaseOffset(binStart);
    for (const std::vector<TEntryCopy>& layer : plan) {
        const int64_t start = GetTimeMs();
        for (const TEntryCopy& copy : layer) {
            uint32_t crc = 0;
            if (!reader.CopyChunk(copy.m_from, copy.m_to, out, &crc) || crc != copy.m_crc)
                return false;
        }
        info.m_copyTimes.push_back(static_cast<int>(GetTimeMs() - start));
    }
    out.Close();
    return !out.IsWriteFailed();
}

// Every layer encoded into target by the full save.
bool SaveInFull(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& targetPath)
{
    TProjectSaveInfo full(info.m_progress);
    const bool saved = SaveProject(doc, targetPath, full);
    info.m_saveId = full.m_saveId;
    return saved;
}

// Creates the three files of one base name exclusively; false (none left
// behind) when one of them exists already or cannot be made.
bool ClaimFastSaveNames(const WString& base, WString& xmlPath, WString& binPath, WString& newPath)
{
    xmlPath = base + u".kzq";
    binPath = base + u".kzqbin";
    newPath = base + u".kzp";
    const WString* paths[] = {&xmlPath, &binPath, &newPath};
    for (int i = 0; i < 3; ++i) {
        if (CreateFileExclusive(*paths[i]) != CREATE_DONE) {
            for (int k = 0; k < i; ++k)
                RemoveFile(*paths[k]);
            return false;
        }
    }
    return true;
}

} // namespace

bool SaveProjectFast(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& previousPath, const WString& folder,
                     WString& newPath)
{
    WString xmlPath;
    WString binPath;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const int random = Rand();
        const int32_t now = static_cast<int32_t>(GetTimeMs());
        const WString base = folder + u"tmp_" + IntToWStr(now) + u"_" + IntToWStr(random);
        if (!ClaimFastSaveNames(base, xmlPath, binPath, newPath))
            continue;
        const bool saved = SaveProjectIncremental(doc, info, previousPath, xmlPath, binPath, newPath);
        RemoveFile(xmlPath);
        RemoveFile(binPath);
        return saved;
    }
    newPath.clear();
    return false;
}

bool SaveProjectIncremental(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& previousPath,
                            const WString& xmlPath, const WString& binPath, const WString& targetPath)
{
    if (IsSameFilePath(previousPath, targetPath))
        return false;
    if (!FileExists(previousPath))
        return SaveInFull(doc, info, targetPath);
    // Entries are copied only from the very file this document last wrote
    // or loaded: ids count from 1 in every document.
    TPreviousEntries entries;
    ReadPreviousEntries(previousPath, entries);
    if (!IsRecordedProjectFile(doc, previousPath, entries.m_saveId))
        return SaveInFull(doc, info, targetPath);
    LoadPrevious(doc, info, previousPath, entries);

    const int64_t writeStart = GetTimeMs();
    TProjectSaveInfo save(info.m_progress);
    save.m_onlyModified = true;
    const std::vector<std::vector<TEntryCopy>> plan = PlanCopies(doc, entries, save.m_keptCrcs);
    const bool written = WriteProjectXml(doc, xmlPath, binPath, save);
    info.m_phaseTimes.push_back(static_cast<int>(GetTimeMs() - writeStart));
    bool saved = false;
    if (written && CopyUnchangedEntries(plan, info, previousPath, entries.m_binStart, binPath)) {
        saved = PackVerifiedProject(xmlPath, binPath, targetPath, &info.m_phaseTimes) == PROJECT_SAVE_OK;
    } else if (written) {
        // A damaged previous file: nothing of it is taken.
        RemoveFile(xmlPath);
        RemoveFile(binPath);
        return SaveInFull(doc, info, targetPath);
    }
    RemoveFile(xmlPath);
    RemoveFile(binPath);
    if (saved) {
        doc.ClearLayerModifiedFlags();
        info.m_saveId = save.m_saveId;
        RecordProjectFile(doc, targetPath, save.m_saveId);
    }
    return saved;
}

} // namespace vask
