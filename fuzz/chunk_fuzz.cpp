// Feeds arbitrary bytes to the chunk archive: headers parsed from memory, and
// lookups, reads (also into kept blocks, read ahead) and copies through a
// file holding the bytes. Whatever the bytes, nothing may crash, a read must
// hand out exactly its raw size, a kept read must answer as a plain one, and
// a copied entry must read back as the original.
#include <QtGlobal>


#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "_manga/core/chunk.h"
#include "_manga/core/text_encoding.h"
#include "fuzz/fuzz_scratch_file.h"

using fuzz_support::CScratchFile;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The names of the headers found anywhere in the bytes, with where the first one starts.
std::vector<std::string> NamesInBytes(const uint8_t* data, size_t size, int& firstHeader)
{
    std::set<std::string> names = {"_Property_", "thumb", std::string(63, 'n')};
    firstHeader = -1;
    for (size_t at = 0; at + vask::kChunkHeaderSize <= size && names.size() < 12; ++at) {
        if (std::memcmp(data + at, "PAC ", 4) != 0)
            continue;
        if (firstHeader < 0)
            firstHeader = static_cast<int>(at);
        vask::TChunkHeader header;
        header.Load(data + at);
        names.insert(header.GetName());
    }
    return std::vector<std::string>(names.begin(), names.end());
}

bool ReadPayload(vask::CChunkReader& reader, const std::string& name, std::vector<uint8_t>& payload)
{
    vask::TChunkHeader header;
    uint8_t* data = reinterpret_cast<uint8_t*>(&payload);
    const bool found = reader.ReadChunk(name, header, data);
    if (!found) {
        Check(data == nullptr);
        return false;
    }
    Check(header.GetName() == name);
    Check(header.m_rawSize >= 0 && header.m_rawSize <= vask::kChunkMaxRawSize);
    Check((data == nullptr) == (header.m_rawSize == 0));
    payload.assign(data, data + header.m_rawSize);
    std::free(data);
    return true;
}

void CheckCopy(vask::CChunkReader& reader, const std::string& name, const std::vector<uint8_t>& original,
               const CScratchFile& copy)
{
    vask::CFile destination;
    Check(destination.OpenWrite(copy.Path()));
    if (!reader.CopyChunk(name, "copy", destination))
        return;
    destination.Close();
    vask::CChunkReader copied;
    Check(copied.Open(copy.Path()));
    std::vector<uint8_t> payload;
    Check(ReadPayload(copied, "copy", payload));
    Check(payload == original);
}

// The kept read answers as the plain one, whether it takes a prefetched entry or reads.
void CheckKept(vask::CChunkReader& reader, const std::string& name, bool read, const std::vector<uint8_t>& payload)
{
    vask::TChunkHeader header;
    const uint8_t placeholder = 0;
    const uint8_t* data = &placeholder; // must be replaced
    Check(reader.ReadChunkKept(name, header, data) == read);
    Check((data == nullptr) == (!read || header.m_rawSize == 0));
    if (data != nullptr)
        Check(payload == std::vector<uint8_t>(data, data + header.m_rawSize));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const CScratchFile archive("qm-chunk-fuzz");
    static const CScratchFile copy("qm-chunk-fuzz-copy");
    (void)quiet;

    int firstHeader = 0;
    const std::vector<std::string> names = NamesInBytes(data, size, firstHeader);
    archive.Fill(data, size);

    vask::CChunkReader reader;
    Check(reader.Open(archive.Path()));
    vask::CChunkReader kept;
    Check(kept.Open(archive.Path()));
    Check(reader.GetFileSize() == static_cast<int64_t>(size));
    std::vector<int> bases = {0};
    if (firstHeader > 0)
        bases.push_back(firstHeader);
    for (int base : bases) {
        reader.SetBaseOffset(base);
        kept.SetBaseOffset(base);
        for (size_t n = 0; n < names.size(); ++n) {
            const std::string& name = names[n];
            std::vector<uint8_t> payload;
            vask::TChunkHeader header;
            const bool found = reader.FindChunk(name, header);
            const bool read = ReadPayload(reader, name, payload);
            Check(found || !read);
            if (read)
                CheckCopy(reader, name, payload, copy);
            uint8_t* oneShot = nullptr;
            Check(vask::ReadChunkFromFile(archive.Path(), base, name, header, oneShot) == read);
            std::free(oneShot);
            // Read ahead as a load does: the next name, the first one after the last.
            CheckKept(kept, name, read, payload);
            kept.PrefetchChunk(names[(n + 1) % names.size()]);
        }
    }
    return 0;
}
