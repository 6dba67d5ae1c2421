/*
 * Saves a document as one project file, checks such a file, loads it and adds its layers to an
 * open document. A save writes an XML part and a binary part under temporary names, packs both
 * into a new file, reads that back and only then renames it over the target. The same structural
 * check serves saves, before the rename, and imports, before the document changes. A completed
 * save or plain load leaves a stamp in the document (save identifier, size, modification time),
 * which the incremental save compares before it copies entries from the earlier file.
 */
#include "_manga/project/project_file.h"

#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/maths.h"
#include "_manga/core/timing.h"
#include "_manga/core/xml_access.h"
#include "_manga/document/manga_doc.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_settings_xml.h"
#include "_manga/project/project_xml.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_document.h"

#include <tinyxml.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vask {

namespace {

const int kReadBackBlock = 65536;
const int kMaxVerifiedEntries = 1 << 20;

// The file holds exactly size bytes whose CRC-32 is crc.
bool ReadsBackAs(const WString& path, int64_t size, uint32_t crc)
{
    CFile file;
    if (GetFileLength(path) != size || !file.OpenRead(path))
        return false;
    std::vector<uint8_t> buffer(kReadBackBlock);
    CCrc32 crc32;
    uint32_t running = 0xFFFFFFFFu;
    for (int64_t done = 0; done < size;) {
        const int block = static_cast<int>(std::min<int64_t>(size - done, kReadBackBlock));
        if (!file.Read(buffer.data(), block))
            return false;
        running = crc32.Update(running, buffer.data(), static_cast<size_t>(block));
        done += block;
    }
    // The running value starts as all ones and is inverted here, as CRC-32 requires; a size of 0
    // skips the loop and gives 0.
    return ~running == crc;
}

bool FailSave(TProjectSaveInfo& info, uint32_t error)
{
    info.m_error = error;
    return false;
}

// The names of the entries the project XML refers to.
std::vector<std::string> CollectNamedEntries(const TiXmlElement* root)
{
    static const char* const kPixelTypes[] = {"64bpp", "32bpp", "8bpp", "1bpp", "text", "gray16"};
    std::vector<std::string> names;
    const TiXmlElement* layers = XmlGetChild(root, "Layers", 0);
    for (const TiXmlElement* layer : XmlChildren(layers, "Layer")) {
        const std::string type = XmlGetAttr(layer, "type");
        if (std::find(std::begin(kPixelTypes), std::end(kPixelTypes), type) != std::end(kPixelTypes))
            names.push_back(XmlGetAttr(layer, "bin"));
        // Outside the type test: a layer of a kind not listed above adds no image name, but its
        // mask entry must still be present.
        if (const TiXmlElement* mask = XmlGetChild(layer, "LayerMask", 0))
            names.push_back(XmlGetAttr(mask, "bin"));
    }
    if (const TiXmlElement* thumb = XmlGetChild(root, "Thumb", 0))
        names.push_back(XmlGetAttr(thumb, "bin"));
    const TiXmlElement* profiles = XmlGetChild(root, "ICCProfiles", 0);
    for (const TiXmlElement* profile : XmlChildren(profiles, "ICCProfile"))
        names.push_back(XmlGetAttr(profile, "bin"));
    return names;
}

// The names of the chunks from binStart, when they follow one another
// soundly up to exactly binEnd.
bool ListSoundChunks(const WString& path, int64_t binStart, int64_t binEnd, std::set<std::string>& names)
{
    CChunkReader reader;
    if (!reader.Open(path))
        return false;
    reader.SetBaseOffset(binStart);
    std::vector<TChunkEntry> entries;
    if (!reader.ListChunks(entries, kMaxVerifiedEntries))
        return false;
    // Where the previous chunk ended. With binStart 1000 and a stored size of 50, the first
    // payload must begin at 1000 + kChunkHeaderSize and the next header at 1050 +
    // kChunkHeaderSize; a gap or an overlap fails. Without chunks the part passes only if binStart
    // equals binEnd.
    int64_t end = binStart;
    for (const TChunkEntry& entry : entries) {
        if (entry.m_payloadOffset != end + kChunkHeaderSize)
            return false;
        end = entry.m_payloadOffset + entry.m_header.m_storedSize;
        names.insert(entry.m_header.GetName());
    }
    return end == binEnd;
}

} // namespace

bool WriteProjectParts(CMangaDoc& doc, const WString& xmlPath, TProjectSaveInfo& info)
{
    return WriteProjectXml(doc, xmlPath, ReplaceFileExt(xmlPath, u".kzqbin"), info);
}

TProjectPartFiles::~TProjectPartFiles()
{
    // Claim can make one file and fail on the other, so each path is tested by itself; an empty
    // one stands for no file.
    if (!m_xml.empty())
        RemoveFile(m_xml);
    if (!m_bin.empty())
        RemoveFile(m_bin);
}

bool TProjectPartFiles::Claim(const WString& target)
{
    m_xml = MakeFileBeside(target, u".kzq");
    m_bin = MakeFileBeside(target, u".kzqbin");
    return !m_xml.empty() && !m_bin.empty();
}

bool SaveProject(CMangaDoc& doc, const WString& path, TProjectSaveInfo& info)
{
    TProjectPartFiles parts;
    if (!parts.Claim(path))
        return FailSave(info, PROJECT_SAVE_PACK_FAILED);
    if (!WriteProjectXml(doc, parts.m_xml, parts.m_bin, info))
        return false;
    const uint32_t error = PackVerifiedProject(parts.m_xml, parts.m_bin, path, nullptr);
    if (error != PROJECT_SAVE_OK)
        return FailSave(info, error);
    // Only after the rename: the incremental save copies the old entries of layers that need no
    // saving, so clearing the flags for a failed save would lose their changes.
    doc.ClearLayerModifiedFlags();
    RecordProjectFile(doc, path, info.m_saveId);
    return true;
}

void RecordProjectFile(CMangaDoc& doc, const WString& path, const std::string& saveId)
{
    TProjectFileStamp stamp;
    if (!saveId.empty() && GetFileStamp(path, stamp.m_size, stamp.m_modTime))
        stamp.m_saveId = saveId;
    // Set even when the test above fails: the stamp then has an empty identifier and replaces the
    // earlier record, so nothing matches until the next recording.
    doc.SetProjectFileStamp(stamp);
}

bool IsRecordedProjectFile(const CMangaDoc& doc, const WString& path, const std::string& saveId)
{
    const TProjectFileStamp& recorded = doc.GetProjectFileStamp();
    int64_t size = 0;
    int64_t modTime = 0;
    // The empty identifier is refused first, as two empty ones would otherwise compare equal. The
    // file is looked at only once the identifiers agree.
    return !recorded.m_saveId.empty() && recorded.m_saveId == saveId && GetFileStamp(path, size, modTime) &&
           size == recorded.m_size && modTime == recorded.m_modTime;
}

uint32_t PackVerifiedProject(const WString& xmlPath, const WString& binPath, const WString& path,
                             std::vector<int>* phaseTimes)
{
    const int64_t packStart = GetTimeMs();
    CReplacingFile target(path);
    uint32_t crc = 0;
    if (target.GetTemporaryPath().empty() || !PackProjectInto(xmlPath, binPath, 0, target.GetFile(), crc))
        return PROJECT_SAVE_PACK_FAILED;
    const int64_t size = target.GetFile().GetPosition();
    // Forced to the disk before the rename, so that a power loss can't leave the target's name on
    // data that was not yet written.
    if (!target.Sync())
        return PROJECT_SAVE_PACK_FAILED;
    const int64_t verifyStart = GetTimeMs();
    if (phaseTimes != nullptr)
        phaseTimes->push_back(static_cast<int>(verifyStart - packStart));
    // Two different checks: the first shows that the new file holds the bytes that were packed,
    // the second that those bytes form a complete project, for example that each entry the XML
    // names is there. Until Commit(true) below, path keeps its old file.
    if (!ReadsBackAs(target.GetTemporaryPath(), size, crc) || !VerifyProject(target.GetTemporaryPath()))
        return PROJECT_SAVE_VERIFY_FAILED;
    if (!target.Commit(true))
        return PROJECT_SAVE_PACK_FAILED;
    if (phaseTimes != nullptr)
        phaseTimes->push_back(static_cast<int>(GetTimeMs() - verifyStart));
    return PROJECT_SAVE_OK;
}

bool VerifyProject(const WString& path)
{
    int32_t layers = 0;
    return VerifyProject(path, layers);
}

bool VerifyProject(const WString& path, int32_t& layers)
{
    layers = 0;
    if (!CheckProjectFile(path))
        return false;
    std::string xml;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    if (!ReadProjectXmlPart(path, xml, binStart, binEnd))
        return false;
    TiXmlDocument document;
    if (!XmlParseBounded(document, xml, kMaxProjectXmlBytes))
        return false;
    std::string().swap(xml);
    std::set<std::string> present;
    if (!ListSoundChunks(path, binStart, binEnd, present))
        return false;
    // The numbers the load refuses to go without, checked as the load checks them.
    const TiXmlElement* root = XmlGetChild(&document, "Ostrel", 0);
    if (root != nullptr && !CheckDocumentSettingsXml(*root))
        return false;
    for (const std::string& name : CollectNamedEntries(root)) {
        if (present.count(name) == 0)
            return false;
    }
    layers = CountLoadableLayers(XmlGetChild(root, "Layers", 0));
    return true;
}

bool LoadProject(CMangaDoc& doc, const WString& path, CFontList* fonts, TProjectLoadInfo& info,
                 TProgressFunc progress)
{
    int64_t binStart = 0;
    int64_t binEnd = 0;
    bool loaded = false;
    try {
        // One file opened for both parts: another one renamed over the path
        // meanwhile lends nothing to the document.
        CChunkReader chunks;
        std::string xml;
        loaded = chunks.Open(path) && ReadProjectXmlPart(chunks.GetFile(), xml, binStart, binEnd) &&
                 ReadProjectXml(doc, xml, chunks, binStart, binEnd, fonts, info, progress);
    } catch (const std::exception&) {
        loaded = false;
    }
    // An appended file is not the document's own: recorded, it would let the next incremental save
    // match layer ids against the wrong file.
    if (loaded && !info.m_append && !info.m_reload)
        RecordProjectFile(doc, path, info.m_saveId);
    return loaded;
}

TProjectImport CheckProjectImport(const CMangaDoc& doc, const WString& path, int32_t& layers)
{
    layers = 0;
    // A full document skips this refusal and reaches the room test, but a file that does not
    // verify is reported before that.
    if (doc.CanAddLayer() && !doc.CanImportProject())
        return PROJECT_IMPORT_POSITION;
    if (!VerifyProject(path, layers) || layers == 0)
        return PROJECT_IMPORT_INVALID;
    // With a limit of 1024 and 1020 layers present, a file of 4 layers fits and one of 5 does not.
    // The subtraction can't overflow, as adding the file's count to the present one could.
    if (layers > CMangaDoc::kMaxLayers - doc.GetLayerCount())
        return PROJECT_IMPORT_NO_ROOM;
    return PROJECT_IMPORT_DONE;
}

TProjectImport ImportProject(CMangaDoc& doc, const WString& path, TProjectLoadInfo& info)
{
    int32_t layers = 0;
    const TProjectImport allowed = CheckProjectImport(doc, path, layers);
    if (allowed != PROJECT_IMPORT_DONE)
        return allowed;
    const int32_t before = doc.GetLayerCount();
    info = TProjectLoadInfo();
    info.m_append = true;
    info.m_updateCaches = true;
    info.m_loadPixels = true;
    info.m_onlyLayer = -1;
    if (!LoadProject(doc, path, nullptr, info, nullptr) || doc.GetLayerCount() == before)
        return PROJECT_IMPORT_INVALID;
    return info.m_missingLayers.empty() ? PROJECT_IMPORT_DONE : PROJECT_IMPORT_DAMAGED;
}

TProjectImport ImportProjectStep(CMangaDoc& doc, CMangaUndo& undo, const WString& path, TProjectLoadInfo& info)
{
    int32_t layers = 0;
    // ImportProject repeats this check, but a refusal has to come before the capture below, whose
    // failure clears the undo history.
    const TProjectImport allowed = CheckProjectImport(doc, path, layers);
    if (allowed != PROJECT_IMPORT_DONE)
        return allowed;
    const bool wasModified = doc.IsModified();
    // The document before the import: the step's record once the import is
    // whole, else what puts the document back, the history untouched.
    std::unique_ptr<TUndoDocument> before(new TUndoDocument());
    if (!before->Capture(doc, nullptr)) {
        before.reset();
        undo.Clear(); // the import goes ahead unrecorded: older records no longer match
    }
    const TProjectImport result = ImportProject(doc, path, info);
    // Without a captured state there is nothing to restore: a result other than done then falls
    // through, marks the document modified and is still returned.
    if (result != PROJECT_IMPORT_DONE && before) {
        before->Restore(doc, nullptr);
        doc.ClearSavedTiles();
        doc.ClearVectorObjectFlags();
        if (!wasModified)
            doc.ClearModified();
        return result;
    }
    if (before)
        undo.PushAll(std::move(before), "");
    doc.SetModified();
    return result;
}

bool LoadProjectSimple(CMangaDoc& doc, const WString& path)
{
    TProjectLoadInfo info;
    info.m_updateCaches = true;
    info.m_onlyLayer = -1;
    return LoadProject(doc, path, nullptr, info, nullptr);
}

} // namespace vask
