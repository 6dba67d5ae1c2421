// The chunk archive: a flat run of named entries in a binary file, each a
// 132-byte "PAC " header followed by its payload, stored or zlib-deflated.
// There is no index: readers walk from header to header from a base offset.
// Writers only append; a header can be reserved and patched once a streamed
// payload's size is known.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "_manga/core/file.h"
#include "_manga/core/wstring.h"

namespace vask {

enum : int {
    kChunkHeaderSize = 132,
    kChunkNameSize = 64, // names have at most 63 bytes
    kChunkMaxRawSize = 1 << 30, // larger payloads are neither written nor read
    kChunkStreamPiece = 1 << 20, // the largest piece CChunkReader::StreamChunk hands on
};

enum TChunkMode : int {
    kChunkStored = 0,
    kChunkZlib = 1,
};

// The header as it sits in the file, every integer 32-bit little-endian.
struct TChunkHeader {
    char m_magic[4];       // "PAC "
    int32_t m_entrySize;   // header + stored size; written, never read
    int32_t m_mode;        // TChunkMode
    int32_t m_storedSize;  // payload bytes in the file
    int32_t m_rawSize;     // payload bytes once inflated
    uint8_t m_reserved[48];
    char m_name[kChunkNameSize]; // NUL-padded

    // Magic and mode set, sizes and reserved bytes zero, name copied; false
    // when the name has 64 bytes or more.
    bool Init(const std::string& name, int mode);
    // Replaces the name field; false (field untouched) for 64 bytes or more.
    bool SetName(const std::string& name);
    // The name field up to its first NUL.
    std::string GetName() const;
    void Store(uint8_t* bytes) const;
    void Load(const uint8_t* bytes);
};
static_assert(sizeof(TChunkHeader) == kChunkHeaderSize, "the header is stored as it is laid out");

// One entry met by a walk over the headers: its header and where its
// payload starts in the file.
struct TChunkEntry {
    TChunkHeader m_header;
    int64_t m_payloadOffset = 0;
};

// Appends one stored entry, header and payload, to a byte buffer: the bytes
// CChunkWriter::WriteChunk writes in stored mode. False, with nothing
// appended, for a name of 64 bytes or more or a payload above kChunkMaxRawSize.
bool AppendStoredChunk(std::vector<uint8_t>& out, const void* data, int length, const std::string& name);

class CChunkWriter {
public:
    bool Open(const WString& path);
    // Appends one entry, stored or zlib. False, with nothing written, for a
    // name of 64 bytes or more, a payload above kChunkMaxRawSize, another
    // mode or no memory. Data that does not deflate into the scratch block
    // is stored instead.
    bool WriteChunk(const void* data, int length, const std::string& name, int mode);
    // Remembers the write position and writes 132 zero bytes there.
    void ReserveHeader(int64_t& position);
    // Writes a stored header for size payload bytes at position and returns
    // to where writing was; the CRC-32 of the bytes written since the
    // reservation is kept under the name.
    bool WriteHeaderAt(int64_t position, int size, const std::string& name);
    // The CRC-32 of a streamed payload's bytes; false for a name no
    // WriteHeaderAt gave.
    bool GetStreamedCrc(const std::string& name, uint32_t& crc) const;
    // Closes the file; true when every write since the open reached it.
    bool Close();
    // Some entry since the open was refused (WriteChunk or WriteHeaderAt
    // answered false) or some write to the file failed.
    bool HasFailed() const { return m_refused || m_file.IsWriteFailed(); }
    // For payloads streamed between ReserveHeader and WriteHeaderAt.
    CFile& GetFile() { return m_file; }

private:
    void WriteHeader(const TChunkHeader& header);
    bool Refuse();

    CFile m_file;
    bool m_refused = false;
    std::map<std::string, uint32_t> m_streamedCrcs;
};

// Every lookup walks anew from the base offset and trusts no header: a walk
// that meets something other than a sound header (magic, a mode of 0 or 1, a
// payload inside the file, a raw size within kChunkMaxRawSize) ends as not found.
// Takes one piece of a payload; false stops the reading.
typedef std::function<bool(const uint8_t* data, int size)> TChunkConsumer;

class CChunkReader {
public:
    // Either drops what PrefetchChunk read. Every read, and the file size,
    // comes from the file opened here, whatever its path leads to later.
    bool Open(const WString& path);
    // The file opened, for reads at offsets (CFile::ReadAt) of its other parts.
    const CFile& GetFile() const { return m_file; }
    void SetBaseOffset(int64_t offset)
    {
        m_baseOffset = offset;
        m_prefetched.m_ready = false;
    }
    int64_t GetFileSize() const { return m_fileSize; }

    // The first entry of that name: its header and its payload, inflated, in a
    // new malloc block of raw-size bytes (null for an empty payload) that the
    // caller frees. False when the entry is missing or its payload is damaged:
    // a stream that does not inflate to exactly the raw size, or a raw size
    // beyond what the stored bytes can inflate to (checked before allocating).
    bool ReadChunk(const std::string& name, TChunkHeader& header, uint8_t*& data);
    // ReadChunk into a block the reader keeps for the next such read: data
    // (null for an empty payload) is valid until then. The block grows to
    // the largest payload read and is freed with the reader, so that the
    // pixel entries of one load reuse the same memory.
    bool ReadChunkKept(const std::string& name, TChunkHeader& header, const uint8_t*& data);
    // Reads the entry into a second kept block for the next ReadChunkKept of
    // that name, which then takes it without reading (its own block becoming
    // the second one); a ReadChunkKept of another name leaves it waiting.
    // An empty name (nothing more to read) frees the second block. For a
    // worker thread while the caller decodes what the last ReadChunkKept
    // gave, which stays valid; no other call on this reader may run meanwhile.
    void PrefetchChunk(const std::string& name);
    // The payload ReadChunk gives, handed to consume in consecutive pieces
    // of at most kChunkStreamPiece bytes instead of held whole: the stored
    // bytes and one piece are all the memory it takes. False when the entry
    // is missing or damaged as ReadChunk tells (after the pieces before the
    // damage was found), or as soon as consume answers false.
    bool StreamChunk(const std::string& name, TChunkHeader& header, const TChunkConsumer& consume);
    // The entry's header; the file is left at the start of its payload.
    bool FindChunk(const std::string& name, TChunkHeader& header);
    // Appends the entry under newName to destination, payload as stored.
    // False, writing nothing, when it is missing or newName has 64 bytes or
    // more; false after the header when the payload cannot be read. With
    // payloadCrc: the CRC-32 of the payload copied.
    bool CopyChunk(const std::string& name, const std::string& newName, CFile& destination,
                   uint32_t* payloadCrc = nullptr);
    // Walks the headers once from the base offset, as far as the end of the
    // file or the first header that is not sound, and lists every entry met.
    // False when there are more than maxCount (entries then holds maxCount).
    bool ListChunks(std::vector<TChunkEntry>& entries, int maxCount);
    // The payload of a listed entry, as ReadChunk gives it.
    bool ReadChunkAt(const TChunkEntry& entry, uint8_t*& data);

private:
    // A block kept for payloads, grown to the largest one read.
    struct TKeptBlock {
        std::unique_ptr<uint8_t[]> m_data;
        int m_size = 0;
    };
    struct TPrefetched {
        std::string m_name;
        TChunkHeader m_header{};
        TKeptBlock m_block;
        bool m_ready = false;
    };

    bool ReadIntoBlock(const std::string& name, TChunkHeader& header, TKeptBlock& block);

    CFile m_file;
    int64_t m_baseOffset = 0;
    int64_t m_fileSize = 0;
    TKeptBlock m_kept;
    TPrefetched m_prefetched;
};

// One-shot ReadChunk from a file, walking from offset.
bool ReadChunkFromFile(const WString& path, int64_t offset, const std::string& name, TChunkHeader& header,
                       uint8_t*& data);

} // namespace vask
