#include "_manga/project/project_incremental.h"

#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/core/timing.h"
#include "_manga/core/xml_access.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/tile_stream.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <new>
#include <string>

namespace vask {

namespace {

const int kCheckBlock = 1 << 20;
const int kMaxListedEntries = 1 << 20;

TIncrementalFaultHook g_faultHook = nullptr;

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

// The layer elements of the previous file by id, its entries by name (the
// first of each name, as readers find them) and the save identifier of its
// XML.
struct TPreviousFile {
    std::map<int32_t, TPreviousLayer> m_layers;
    std::map<std::string, TChunkEntry> m_entries;
    std::string m_saveId;
};

// One entry to copy: where it is in the previous file, its header in the
// new file and the CRC-32 its payload must have; the stack index of its
// layer.
struct TEntryCopy {
    TChunkEntry m_from;
    std::string m_name;
    uint8_t m_header[kChunkHeaderSize];
    uint32_t m_crc = 0;
    int32_t m_layer = 0;
    int64_t m_offset = 0; // of the header in the new file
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

void ReadPreviousLayers(const TiXmlElement* root, TPreviousFile& previous)
{
    const TiXmlElement* layers = XmlGetChild(root, "Layers", 0);
    for (const TiXmlElement* element : XmlChildren(layers, "Layer")) {
        try {
            const int32_t id = StrToIntDef(XmlGetAttr(element, "id"), 0);
            TPreviousLayer layer{XmlGetAttr(element, "type"), ReadPreviousEntry(element),
                                 ReadPreviousEntry(XmlGetChild(element, "LayerMask", 0))};
            previous.m_layers.emplace(id, layer);
        } catch (const boost::bad_lexical_cast&) {
        }
    }
}

// Lists the entries of the previous file's binary part.
void ListPreviousEntries(const WString& path, int64_t binStart, TPreviousFile& previous)
{
    CChunkReader reader;
    std::vector<TChunkEntry> entries;
    if (!reader.Open(path))
        return;
    reader.SetBaseOffset(binStart);
    reader.ListChunks(entries, kMaxListedEntries);
    for (const TChunkEntry& entry : entries)
        previous.m_entries.emplace(entry.m_header.GetName(), entry);
}

// Reads the previous file's XML part and entry list; a file that cannot be
// read leaves everything empty, so every layer is encoded anew.
void ReadPreviousFile(const WString& path, TPreviousFile& previous)
{
    std::string xml;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    TiXmlDocument document;
    if (!ReadProjectXmlPart(path, xml, binStart, binEnd) || !XmlParseBounded(document, xml, kMaxProjectXmlBytes))
        return;
    std::string().swap(xml);
    const TiXmlElement* root = XmlGetChild(&document, "Ostrel", 0);
    previous.m_saveId = XmlGetAttr(root, "saveId");
    ReadPreviousLayers(root, previous);
    ListPreviousEntries(path, binStart, previous);
}

// The copy of the previous entry named in from under the name to; false
// when the previous file's list does not hold it.
bool PlanCopy(const TPreviousFile& previous, const TPreviousEntry& from, const std::string& to, int32_t layer,
              std::vector<TEntryCopy>& copies)
{
    const auto found = previous.m_entries.find(from.m_name);
    if (found == previous.m_entries.end())
        return false;
    TEntryCopy copy;
    copy.m_from = found->second;
    TChunkHeader header = copy.m_from.m_header;
    if (!header.SetName(to))
        return false;
    header.Store(copy.m_header);
    copy.m_name = to;
    copy.m_crc = from.m_crc;
    copy.m_layer = layer;
    copies.push_back(copy);
    return true;
}

// The earlier entry of a layer encoded anew, and the CRC-32 its payload must have.
struct TEarlierEntry {
    TChunkEntry m_from;
    uint32_t m_crc = 0;
};

// What a save takes from the previous file: the entries of the unchanged
// layers to copy, and the earlier entries of the changed ones by their new
// names, whose unchanged tiles are kept.
struct TCopyPlan {
    std::vector<TEntryCopy> m_copies;
    std::map<std::string, TEarlierEntry> m_earlier;
};

// Notes the earlier entry of a changed layer's entry to.
void PlanEarlier(const TPreviousFile& previous, const TPreviousEntry& from, const std::string& to, TCopyPlan& plan)
{
    const auto found = previous.m_entries.find(from.m_name);
    if (from.IsReusable() && found != previous.m_entries.end())
        plan.m_earlier[to] = TEarlierEntry{found->second, from.m_crc};
}

// The entries of the unchanged layers, and their CRCs in kept. A layer the
// previous file does not hold under its id, whose entry it gives no CRC for,
// declares in another format or does not list, is marked to be encoded anew.
TCopyPlan PlanCopies(CMangaDoc& doc, const TPreviousFile& previous, std::map<std::string, uint32_t>& kept)
{
    TCopyPlan plan;
    for (int32_t n = 0; n < doc.GetLayerCount(); ++n) {
        CMangaLayer& layer = *doc.GetLayer(n);
        const auto found = previous.m_layers.find(layer.GetId());
        if (found == previous.m_layers.end()) {
            layer.SetModified();
            continue;
        }
        const TPreviousLayer& old = found->second;
        // Pixels only for the kinds that store them, from an element of the
        // same kind; a vector layer's mask is kept too.
        const bool copyImage = (layer.IsRaster() || layer.IsText()) && old.m_type == LayerTypeName(layer.GetKind()) &&
                               !old.m_image.m_name.empty();
        const bool copyMask = layer.HasMask() && !old.m_mask.m_name.empty();
        const std::string image = LayerEntryName(n, "img");
        const std::string mask = LayerEntryName(n, "mask");
        std::vector<TEntryCopy> copies;
        const bool planned =
            !layer.NeedsSave() &&
            (!copyImage || (old.m_image.IsReusable() && PlanCopy(previous, old.m_image, image, n, copies))) &&
            (!copyMask || (old.m_mask.IsReusable() && PlanCopy(previous, old.m_mask, mask, n, copies)));
        if (!planned) {
            layer.SetModified();
            if (copyImage)
                PlanEarlier(previous, old.m_image, image, plan);
            if (copyMask)
                PlanEarlier(previous, old.m_mask, mask, plan);
            continue;
        }
        for (const TEntryCopy& copy : copies) {
            kept[copy.m_name] = copy.m_crc;
            plan.m_copies.push_back(copy);
        }
    }
    return plan;
}

// The stored payload of the earlier entry named, when it has its CRC-32.
bool ReadEarlierPayload(const CFile& file, const std::map<std::string, TEarlierEntry>& earlier,
                        const std::string& name, std::vector<uint8_t>& payload)
{
    const auto found = earlier.find(name);
    if (found == earlier.end())
        return false;
    const TChunkHeader& header = found->second.m_from.m_header;
    if (header.m_mode != kChunkStored || header.m_storedSize <= 0)
        return false;
    try {
        payload.resize(static_cast<size_t>(header.m_storedSize));
    } catch (const std::bad_alloc&) {
        return false;
    }
    CCrc32 crc32;
    return file.ReadAt(found->second.m_from.m_payloadOffset, payload.data(), header.m_storedSize) &&
           crc32.Calc(payload.data(), payload.size()) == found->second.m_crc;
}

// Every layer encoded into target by the full save.
bool SaveInFull(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& targetPath)
{
    TProjectSaveInfo full(info.m_progress);
    const bool saved = SaveProject(doc, targetPath, full);
    info.m_saveId = full.m_saveId;
    return saved;
}

// What the workers of the read-back share.
struct TReadBackJob {
    const CFile* m_file;
    std::atomic<bool> m_failed{false};
};

struct TReadBackItem {
    TReadBackJob* m_job;
    const TEntryCopy* m_copy;
    bool m_damaged = false; // the payload does not have its CRC-32
};

// The CRC-32 of size bytes at offset of the file; false when they cannot be read.
bool ReadBackCrc(const CFile& file, int64_t offset, int64_t size, std::vector<uint8_t>& buffer, uint32_t& crc)
{
    CCrc32 crc32;
    uint32_t running = 0xFFFFFFFFu;
    for (int64_t done = 0; done < size;) {
        const int block = static_cast<int>(std::min<int64_t>(size - done, kCheckBlock));
        if (!file.ReadAt(offset + done, buffer.data(), block))
            return false;
        running = crc32.Update(running, buffer.data(), static_cast<size_t>(block));
        done += block;
    }
    crc = ~running;
    return true;
}

void RunEntryReadBack(void* param)
{
    TReadBackItem& item = *static_cast<TReadBackItem*>(static_cast<TParallelFuncParam*>(param)->GetData());
    const TEntryCopy& copy = *item.m_copy;
    std::vector<uint8_t> buffer;
    uint32_t crc = 0;
    try {
        buffer.resize(kCheckBlock);
    } catch (const std::bad_alloc&) {
        item.m_job->m_failed = true;
        return;
    }
    if (!item.m_job->m_file->ReadAt(copy.m_offset, buffer.data(), kChunkHeaderSize) ||
        std::memcmp(buffer.data(), copy.m_header, kChunkHeaderSize) != 0 ||
        !ReadBackCrc(*item.m_job->m_file, copy.m_offset + kChunkHeaderSize, copy.m_from.m_header.m_storedSize,
                     buffer, crc))
        item.m_job->m_failed = true;
    else if (crc != copy.m_crc)
        item.m_damaged = true;
}

// Appends the milliseconds since start and restarts the clock.
void AddPhaseTime(TIncrementalSaveInfo& info, int64_t& start)
{
    const int64_t now = GetTimeMs();
    info.m_phaseTimes.push_back(static_cast<int>(now - start));
    start = now;
}

// Packs the part files into the new file, leaving room after them for the
// planned entries, and gives each entry the offset of its header there;
// frontCrc and frontSize describe the packed bytes. False when a write failed.
bool PackNewFile(CReplacingFile& out, const TProjectPartFiles& parts, std::vector<TEntryCopy>& plan,
                 uint32_t& frontCrc, int64_t& frontSize)
{
    int64_t appended = 0;
    for (const TEntryCopy& copy : plan)
        appended += kChunkHeaderSize + static_cast<int64_t>(copy.m_from.m_header.m_storedSize);
    CFile& file = out.GetFile();
    if (!PackProjectInto(parts.m_xml, parts.m_bin, appended, file, frontCrc) || !file.Flush())
        return false;
    frontSize = file.GetPosition();
    int64_t offset = frontSize;
    for (TEntryCopy& copy : plan) {
        copy.m_offset = offset;
        offset += kChunkHeaderSize + static_cast<int64_t>(copy.m_from.m_header.m_storedSize);
    }
    return true;
}

// Copies the planned entries from the previous file into the new one inside
// the system, each at its offset. False when a read, a write or a copy failed.
bool CopyPlannedEntries(CFile& file, const WString& previousPath, const std::vector<TEntryCopy>& plan)
{
    CFile source;
    if (!plan.empty() && !source.OpenRead(previousPath))
        return false;
    // One copy after the other: writers of one file take turns in the system.
    for (const TEntryCopy& copy : plan) {
        if (!file.WriteAt(copy.m_offset, copy.m_header, kChunkHeaderSize) ||
            !CopyFileRange(source, copy.m_from.m_payloadOffset, file, copy.m_offset + kChunkHeaderSize,
                           copy.m_from.m_header.m_storedSize))
            return false;
    }
    return true;
}

enum TReadBack { READ_BACK_OK, READ_BACK_FAILED, READ_BACK_DAMAGED };

// Reads the new file back: exactly as long as planned, its packed front
// with the CRC-32 it was written with, every copied header as written and
// every copied payload with the CRC-32 of its old element. DAMAGED, with the
// stack indices of their layers in damaged, when only payloads differ.
TReadBack ReadBack(const WString& path, int64_t frontSize, uint32_t frontCrc, const std::vector<TEntryCopy>& plan,
                   std::vector<int32_t>& damaged)
{
    CFile file;
    int64_t end = frontSize;
    if (!plan.empty())
        end = plan.back().m_offset + kChunkHeaderSize + plan.back().m_from.m_header.m_storedSize;
    std::vector<uint8_t> buffer(kCheckBlock);
    uint32_t crc = 0;
    if (!file.OpenRead(path) || file.GetLength() != end || !ReadBackCrc(file, 0, frontSize, buffer, crc) ||
        crc != frontCrc)
        return READ_BACK_FAILED;
    TReadBackJob job{&file};
    std::vector<TReadBackItem> items;
    for (const TEntryCopy& copy : plan)
        items.push_back(TReadBackItem{&job, &copy});
    TParallelFunc run(&RunEntryReadBack);
    ParallelForEach(run, items);
    if (job.m_failed)
        return READ_BACK_FAILED;
    for (const TReadBackItem& item : items) {
        if (item.m_damaged)
            damaged.push_back(item.m_copy->m_layer);
    }
    return damaged.empty() ? READ_BACK_OK : READ_BACK_DAMAGED;
}

// The entry decodes whole into a fresh image of the given one's size.
template <class TTile>
bool DecodesWhole(CChunkReader& reader, const std::string& name, const TTile& like)
{
    TChunkHeader header;
    const uint8_t* data = nullptr;
    if (!reader.ReadChunkKept(name, header, data))
        return false;
    try {
        TTile image(like.m_width, like.m_height);
        return data == nullptr || ReadTileStream(image, data, header.m_rawSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Every pixel entry of the layers encoded anew (the image of raster and text
// layers, the mask of any) decodes whole from the new file.
bool NewEntriesDecode(const CMangaDoc& doc, const WString& path, int64_t binStart)
{
    CChunkReader reader;
    if (!reader.Open(path))
        return false;
    reader.SetBaseOffset(binStart);
    for (int32_t n = 0; n < doc.GetLayerCount(); ++n) {
        const CMangaLayer& layer = *doc.GetLayer(n);
        if (!layer.NeedsSave())
            continue;
        const std::string image = LayerEntryName(n, "img");
        bool whole = true;
        switch (layer.GetKind()) {
        case 1:
            whole = DecodesWhole(reader, image, layer.m_image1);
            break;
        case 2:
            whole = DecodesWhole(reader, image, layer.m_image8);
            break;
        case 3:
            whole = DecodesWhole(reader, image, layer.m_image16);
            break;
        case 4:
        case 8:
            whole = DecodesWhole(reader, image, layer.m_image32);
            break;
        case 5:
            whole = DecodesWhole(reader, image, layer.m_image64);
            break;
        default:
            break;
        }
        if (!whole || (layer.HasMask() && !DecodesWhole(reader, LayerEntryName(n, "mask"), layer.GetMask()->m_image)))
            return false;
    }
    return true;
}

} // namespace

void SetIncrementalFaultHook(TIncrementalFaultHook hook)
{
    g_faultHook = hook;
}

bool SaveProjectIncremental(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& previousPath,
                            const WString& targetPath)
{
    if (!FileExists(previousPath))
        return SaveInFull(doc, info, targetPath);
    // Entries are copied only from the very file this document last wrote
    // or loaded: ids count from 1 in every document.
    int64_t start = GetTimeMs();
    TPreviousFile previous;
    ReadPreviousFile(previousPath, previous);
    if (!IsRecordedProjectFile(doc, previousPath, previous.m_saveId))
        return SaveInFull(doc, info, targetPath);
    TProjectSaveInfo save(info.m_progress);
    save.m_onlyModified = true;
    TCopyPlan copyPlan = PlanCopies(doc, previous, save.m_keptCrcs);
    std::vector<TEntryCopy>& plan = copyPlan.m_copies;
    CFile earlierFile;
    if (!copyPlan.m_earlier.empty() && earlierFile.OpenRead(previousPath)) {
        save.m_previousPayload = [&](const std::string& name, std::vector<uint8_t>& payload) {
            return ReadEarlierPayload(earlierFile, copyPlan.m_earlier, name, payload);
        };
    }
    AddPhaseTime(info, start);

    TProjectPartFiles parts;
    if (!parts.Claim(targetPath) || !WriteProjectXml(doc, parts.m_xml, parts.m_bin, save))
        return false;
    AddPhaseTime(info, start);

    CReplacingFile out(targetPath);
    uint32_t frontCrc = 0;
    int64_t frontSize = 0;
    if (out.GetTemporaryPath().empty() || !PackNewFile(out, parts, plan, frontCrc, frontSize))
        return false;
    AddPhaseTime(info, start);
    if (!CopyPlannedEntries(out.GetFile(), previousPath, plan))
        return false;
    AddPhaseTime(info, start);

    const WString newPath = out.GetTemporaryPath();
    if (!out.Sync() || (g_faultHook != nullptr && !g_faultHook(newPath)))
        return false;
    std::vector<int32_t> damaged;
    const TReadBack readBack = ReadBack(newPath, frontSize, frontCrc, plan, damaged);
    if (readBack == READ_BACK_DAMAGED) {
        // A damaged previous file: its damaged entries are encoded anew.
        out.Commit(false);
        for (const int32_t layer : damaged)
            doc.GetLayer(layer)->SetModified();
        return SaveInFull(doc, info, targetPath);
    }
    if (readBack != READ_BACK_OK || !VerifyProject(newPath) ||
        !NewEntriesDecode(doc, newPath, kProjectHeaderSize + GetFileLength(parts.m_xml)) || !out.Commit(true))
        return false;
    doc.ClearLayerModifiedFlags();
    info.m_copiedEntries = static_cast<int>(plan.size());
    info.m_saveId = save.m_saveId;
    RecordProjectFile(doc, targetPath, save.m_saveId);
    AddPhaseTime(info, start);
    return true;
}

} // namespace vask
