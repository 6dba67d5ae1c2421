#include "_manga/brush/brush_file.h"

#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_xml.h"
#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/xml_access.h"
#include "_manga/brush/brush_script_host.h"

namespace vask {

namespace {

const char* const kVersionChunk = "_Version_";
const char* const kPropertyChunk = "_Property_";
const char* const kScriptChunk = "_BrushScript_";
const char* const kFormatChunk = "_BrushFormat_";
const WString kPresetPrefix = u"preset_";

using TBytes = std::vector<uint8_t>;

// A name inside a brush folder; empty without a folder or when the name
// reduces to nothing, so that nothing outside the folders is ever touched.
WString PathInFolder(const WString& folder, const WString& name)
{
    return folder.empty() ? WString() : JoinBrushFolder(folder, name);
}

// The switched-on blocks: their files are numbered densely, as the "Brush"
// element numbers the blocks, so that the k-th block read back finds them.
std::vector<int> GetFileBlocks(const CBrushInfo& brush)
{
    std::vector<int> blocks;
    for (int b = 0; b < kUnifiedBlockCount; ++b) {
        if (brush.m_unified.m_blocks[b].IsEnabled())
            blocks.push_back(b);
    }
    return blocks;
}

// ---- writing ----

void AppendInt32Chunk(TBytes& out, int32_t value, const char* name)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
    AppendStoredChunk(out, bytes, 4, name);
}

void AppendPropertyChunk(TBytes& out, const CBrushInfo& brush)
{
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement element("Brush");
    WriteBrushXml(&element, brush, false, true);
    doc.InsertEndChild(element);
    const std::string text = XmlPrintDocument(doc);
    AppendStoredChunk(out, text.data(), static_cast<int>(text.size()), kPropertyChunk);
}

// The file's bytes as a chunk, when it can be read and is not empty.
void AppendFileChunk(TBytes& out, const WString& path, const std::string& name)
{
    CMemBlock file;
    if (!path.empty() && file.LoadFile(path))
        AppendStoredChunk(out, file.GetData(), file.GetSize(), name);
}

void AppendImageChunks(TBytes& out, const CBrushInfo& brush, const WString& tipFolder, const WString& textureFolder)
{
    const std::vector<int> blocks = GetFileBlocks(brush);
    for (int k = 0; k < static_cast<int>(blocks.size()); ++k) {
        const TUnifiedTip& block = brush.m_unified.m_blocks[blocks[k]];
        for (int t = 0; brush.UsesTipImage() && t < block.GetTipCount(); ++t)
            AppendFileChunk(out, PathInFolder(tipFolder, block.m_tips[t].m_file), GetBrushImageChunkName(k, t));
    }
    for (int k = 0; brush.HasTextureOption() && k < static_cast<int>(blocks.size()); ++k) {
        const TUnifiedTip& block = brush.m_unified.m_blocks[blocks[k]];
        AppendFileChunk(out, PathInFolder(textureFolder, block.m_textureFile), GetBrushTextureChunkName(k));
    }
}

// ---- reading ----

struct TFreeBlock {
    void operator()(uint8_t* data) const { std::free(data); }
};

// The chunks of a brush file, found in one walk over the headers.
class CBrushFileChunks {
public:
    // False for a file that cannot be opened or is beyond the limits.
    bool Open(const WString& path)
    {
        std::vector<TChunkEntry> entries;
        if (!m_reader.Open(path) || m_reader.GetFileSize() > kMaxBrushFileBytes ||
            !m_reader.ListChunks(entries, kMaxBrushFileChunks))
            return false;
        int64_t inflated = 0;
        for (const TChunkEntry& entry : entries) {
            inflated += entry.m_header.m_rawSize;
            m_first.emplace(entry.m_header.GetName(), entry);
        }
        return inflated <= kMaxBrushFileBytes;
    }

    bool Has(const std::string& name) const { return m_first.count(name) != 0; }

    // The payload of the first chunk of that name; false when it is missing
    // or damaged.
    bool Read(const std::string& name, TBytes& payload)
    {
        payload.clear();
        const auto found = m_first.find(name);
        uint8_t* data = nullptr;
        if (found == m_first.end() || !m_reader.ReadChunkAt(found->second, data))
            return false;
        const std::unique_ptr<uint8_t, TFreeBlock> owned(data);
        payload.assign(data, data + found->second.m_header.m_rawSize);
        return true;
    }

    // The first four bytes as a little-endian integer; false when there are fewer.
    bool ReadInt32(const std::string& name, int32_t& value)
    {
        TBytes payload;
        if (!Read(name, payload) || payload.size() < 4)
            return false;
        value = static_cast<int32_t>(payload[0] | (payload[1] << 8) | (payload[2] << 16) |
                                     (static_cast<uint32_t>(payload[3]) << 24));
        return true;
    }

private:
    CChunkReader m_reader;
    std::map<std::string, TChunkEntry> m_first;
};

bool HasRightTag(CBrushFileChunks& chunks)
{
    int32_t tag = 0;
    return !chunks.Has(kFormatChunk) || (chunks.ReadInt32(kFormatChunk, tag) && tag == kBrushFileTag);
}

// False when the file carries no readable brush property.
bool ReadProperty(CBrushFileChunks& chunks, CBrushInfo& brush)
{
    int32_t version = 0;
    if (!chunks.ReadInt32(kVersionChunk, version))
        version = 0;
    TBytes payload;
    TiXmlDocument doc;
    if (!chunks.Read(kPropertyChunk, payload) || !XmlParseBounded(doc, std::string(payload.begin(), payload.end())))
        return false;
    const TiXmlElement* element = XmlGetChild(&doc, "Brush", 0);
    if (element == nullptr)
        return false;
    ReadBrushXml(element, brush, false, version);
    return true;
}

bool StartsWith(const WString& text, const WString& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Renames the verified temporary file to a new name made from path; the
// name written, or empty (and nothing left behind).
WString InstallUnder(const WString& path, const WString& temp)
{
    const WString unique = MakeUniqueFileName(path);
    if (temp.empty() || unique.empty() || !ReplaceWithTemp(temp, unique)) {
        if (!temp.empty())
            RemoveKeepingError(temp);
        if (!unique.empty())
            RemoveKeepingError(unique);
        return WString();
    }
    return unique;
}

// A tip image or texture: an identical file of that name, or any file of a
// "preset_" name, is used as it is; anything else goes to a new name.
bool InstallImage(const TBytes& payload, const WString& folder, WString& name)
{
    const WString target = PathInFolder(folder, name);
    if (target.empty() || payload.empty())
        return true;
    const WString temp = WriteVerifiedTemp(target, payload.data(), payload.size());
    if (temp.empty())
        return false;
    if (FileExists(target) && (StartsWith(GetFileName(target), kPresetPrefix) || CompareFiles(temp, target))) {
        RemoveFile(temp);
        name = GetFileName(target);
        return true;
    }
    const WString written = InstallUnder(target, temp);
    if (written.empty())
        return false;
    name = GetFileName(written);
    return true;
}

// The script's parameter definitions from the installed file; the values
// the brush stored stay, brought into the new ranges.
void RereadScriptParams(CBrushInfo& brush)
{
    int32_t values[kMaxBrushParams];
    std::memcpy(values, brush.m_params.m_value, sizeof(values));
    ReadBrushScriptParams(brush, false, false);
    std::memcpy(brush.m_params.m_value, values, sizeof(values));
    brush.m_params.ClampValues();
}

// A script never replaces one of its name: it always gets a name of its own.
bool InstallScript(const TBytes& payload, CBrushInfo& brush)
{
    const WString target = PathInFolder(GetBrushScriptFolder(), brush.m_params.m_scriptFile);
    if (target.empty() || payload.empty())
        return true;
    const WString written = InstallUnder(target, WriteVerifiedTemp(target, payload.data(), payload.size()));
    if (written.empty())
        return false;
    brush.m_params.m_scriptFile = GetFileName(written);
    RereadScriptParams(brush);
    return true;
}

// An install's result: a failed one noted in the refusal (the first only),
// with errno as the failed call left it.
bool NoteInstall(bool installed, const WString& folder, TBrushInstallRefusal* refusal)
{
    if (!installed && refusal != nullptr && refusal->m_folder.empty()) {
        refusal->m_folder = folder;
        refusal->m_error = errno;
    }
    return installed;
}

bool InstallFiles(CBrushFileChunks& chunks, CBrushInfo& brush, const WString& tipFolder,
                  const WString& textureFolder, TBrushInstallRefusal* refusal)
{
    bool ok = true;
    TBytes payload;
    errno = 0;
    if (brush.IsProgram() && chunks.Read(kScriptChunk, payload))
        ok = NoteInstall(InstallScript(payload, brush), GetBrushScriptFolder(), refusal) && ok;
    const std::vector<int> blocks = GetFileBlocks(brush);
    for (int k = 0; k < static_cast<int>(blocks.size()); ++k) {
        TUnifiedTip& block = brush.m_unified.m_blocks[blocks[k]];
        for (int t = 0; brush.UsesTipImage() && t < block.GetTipCount(); ++t) {
            if (chunks.Read(GetBrushImageChunkName(k, t), payload))
                ok = NoteInstall(InstallImage(payload, tipFolder, block.m_tips[t].m_file), tipFolder, refusal) && ok;
        }
    }
    for (int k = 0; brush.HasTextureOption() && k < static_cast<int>(blocks.size()); ++k) {
        TUnifiedTip& block = brush.m_unified.m_blocks[blocks[k]];
        if (!block.m_textureFile.empty() && chunks.Read(GetBrushTextureChunkName(k), payload))
            ok = NoteInstall(InstallImage(payload, textureFolder, block.m_textureFile), textureFolder, refusal) && ok;
    }
    return ok;
}

} // namespace

bool WriteBrushFile(const WString& path, const CBrushInfo& brush, const WString& tipFolder,
                    const WString& textureFolder)
{
    TBytes bytes;
    AppendInt32Chunk(bytes, kBrushLayoutVersion, kVersionChunk);
    AppendPropertyChunk(bytes, brush);
    if (brush.IsProgram())
        AppendFileChunk(bytes, PathInFolder(GetBrushScriptFolder(), brush.m_params.m_scriptFile), kScriptChunk);
    AppendImageChunks(bytes, brush, tipFolder, textureFolder);
    AppendInt32Chunk(bytes, kBrushFileTag, kFormatChunk);
    // A file the reader would refuse is not written.
    if (bytes.size() > static_cast<size_t>(kMaxBrushFileBytes))
        return false;
    return SaveFileSafely(path, bytes.data(), bytes.size());
}

bool ReadBrushFile(const WString& path, CBrushInfo& brush, const WString& tipFolder, const WString& textureFolder,
                   TBrushInstallRefusal* refusal)
{
    CBrushFileChunks chunks;
    if (!chunks.Open(path) || !HasRightTag(chunks))
        return false;
    ReadProperty(chunks, brush);
    return InstallFiles(chunks, brush, tipFolder, textureFolder, refusal);
}

bool IsBrushFile(const WString& path)
{
    CBrushFileChunks chunks;
    CBrushInfo brush;
    return chunks.Open(path) && HasRightTag(chunks) && ReadProperty(chunks, brush);
}

} // namespace vask
