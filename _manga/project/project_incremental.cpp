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

// What the previous file's first layer element of one id names.
struct TPreviousLayer {
    std::string m_type;
    std::string m_image;
    std::string m_mask;
};

// The layer elements of the previous file by id, and where its binary part starts.
struct TPreviousEntries {
    std::map<int32_t, TPreviousLayer> m_layers;
    int64_t m_binStart = 0;
};

// Reads the previous file's XML part; a file that cannot be read leaves
// the list empty, so every layer is encoded anew.
void ReadPreviousEntries(const WString& path, TPreviousEntries& entries)
{
    std::vector<char> xml;
    int64_t binEnd = 0;
    TiXmlDocument document;
    if (!ReadProjectXmlPart(path, xml, entries.m_binStart, binEnd) ||
        !XmlParseBounded(document, std::string(xml.data(), xml.size() - 1), kMaxProjectXmlBytes))
        return;
    xml = std::vector<char>();
    const TiXmlElement* layers = XmlGetChild(XmlGetChild(&document, "Ostrel", 0), "Layers", 0);
    const int count = XmlCountChildren(layers, "Layer");
    for (int i = 0; i < count; ++i) {
        const TiXmlElement* element = XmlGetChild(layers, "Layer", i);
        try {
            const int32_t id = StrToIntDef(XmlGetAttr(element, "id"), 0);
            TPreviousLayer layer{XmlGetAttr(element, "type"), XmlGetAttr(element, "bin"),
                                 XmlGetAttr(XmlGetChild(element, "LayerMask", 0), "bin")};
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
// engine parts, and reads the entry names of its layers.
void LoadPrevious(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& previousPath, TPreviousEntries& entries)
{
    const int64_t start = GetTimeMs();
    {
        CMangaDoc previous(doc.GetToolState(), doc.GetBrushEnv(), doc.GetSnapRuler(), doc.GetSettings());
        info.m_loadInfo.m_loadPixels = false;
        LoadProject(previous, previousPath, nullptr, info.m_loadInfo, info.m_progress);
        ReadPreviousEntries(previousPath, entries);
        MarkLayersNotInPrevious(doc, previous, entries);
    }
    info.m_phaseTimes.push_back(static_cast<int>(GetTimeMs() - start));
}

// Copies the entries of the unchanged layers into the binary part file;
// false when a write failed.
bool CopyUnchangedEntries(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& previousPath,
                          const TPreviousEntries& entries, const WString& binPath)
{
    CChunkReader reader;
    CFile out;
    if (!reader.Open(previousPath) || !out.OpenAppend(binPath))
        return false;
    reader.SetBaseOffset(entries.m_binStart);
    for (int32_t n = 0; n < doc.GetLayerCount(); ++n) {
        CMangaLayer& layer = *doc.GetLayer(n);
        const auto found = entries.m_layers.find(layer.GetId());
        if (layer.NeedsSave() || found == entries.m_layers.end())
            continue;
        const TPreviousLayer& previous = found->second;
        // Pixels only for the kinds that store them, from an element of the
        // same kind; a vector layer's mask is kept too.
        const bool copyImage = (layer.IsRaster() || layer.IsText()) &&
                               previous.m_type == LayerTypeName(layer.GetKind()) && !previous.m_image.empty();
        const bool copyMask = layer.HasMask() && !previous.m_mask.empty();
        if (!copyImage && !copyMask)
            continue;
        const int64_t start = GetTimeMs();
        if (copyImage)
            reader.CopyChunk(previous.m_image, LayerEntryName(n, "img"), out);
        if (copyMask)
            reader.CopyChunk(previous.m_mask, LayerEntryName(n, "mask"), out);
        info.m_copyTimes.push_back(static_cast<int>(GetTimeMs() - start));
    }
    out.Close();
    return !out.IsWriteFailed();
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
    if (!FileExists(previousPath)) {
        TProjectSaveInfo full(info.m_progress);
        return SaveProject(doc, targetPath, full);
    }
    TPreviousEntries entries;
    LoadPrevious(doc, info, previousPath, entries);

    const int64_t writeStart = GetTimeMs();
    TProjectSaveInfo save(info.m_progress);
    save.m_onlyModified = true;
    const bool written = WriteProjectXml(doc, xmlPath, binPath, save);
    info.m_phaseTimes.push_back(static_cast<int>(GetTimeMs() - writeStart));
    const bool saved = written && CopyUnchangedEntries(doc, info, previousPath, entries, binPath) &&
                       PackVerifiedProject(xmlPath, binPath, targetPath, &info.m_phaseTimes) == PROJECT_SAVE_OK;
    RemoveFile(xmlPath);
    RemoveFile(binPath);
    if (saved)
        doc.ClearLayerModifiedFlags();
    return saved;
}

} // namespace vask
