#include "_manga/core/chunk.h"

#include "_manga/core/maths.h"
#include "_manga/core/zlib_block.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace vask {

namespace {

const char kChunkMagic[4] = {'P', 'A', 'C', ' '};
const int kScratchMargin = 65536;
const int kCopyBlockSize = 65536;
// Deflate cannot expand a byte into more than 1,032 bytes; a raw size beyond
// that is a damaged header, whose memory is not worth reserving.
const int64_t kMaxInflateRatio = 1032;

void PutInt32(uint8_t* bytes, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t GetInt32(const uint8_t* bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

void SetSizes(TChunkHeader& header, int storedSize, int rawSize)
{
    header.m_storedSize = storedSize;
    header.m_rawSize = rawSize;
    header.m_entrySize = kChunkHeaderSize + storedSize;
}

// remaining: the bytes of the file behind the header.
bool IsSoundHeader(const TChunkHeader& header, int64_t remaining)
{
    if (std::memcmp(header.m_magic, kChunkMagic, 4) != 0)
        return false;
    if (header.m_mode != kChunkStored && header.m_mode != kChunkZlib)
        return false;
    if (header.m_storedSize < 0 || header.m_storedSize > remaining)
        return false;
    if (header.m_rawSize < 0 || header.m_rawSize > kChunkMaxRawSize)
        return false;
    return header.m_mode != kChunkStored || header.m_rawSize == header.m_storedSize;
}

bool SeekTo(CFile& file, int64_t offset)
{
    return offset >= 0 && file.Rewind() && (offset == 0 || file.Skip(offset));
}

// The header at the file's position, when there is a sound one; the file is
// then at its payload.
bool ReadSoundHeader(CFile& file, int64_t fileSize, TChunkHeader& header)
{
    uint8_t bytes[kChunkHeaderSize];
    if (!file.Read(bytes, kChunkHeaderSize))
        return false;
    header.Load(bytes);
    return IsSoundHeader(header, fileSize - file.GetPosition());
}

bool SkipPayload(CFile& file, const TChunkHeader& header)
{
    return header.m_storedSize == 0 || file.Skip(header.m_storedSize);
}

// Walks the headers from the base offset; on a match the file is at its payload.
bool ScanForChunk(CFile& file, int64_t fileSize, int64_t baseOffset, const std::string& name, TChunkHeader& header)
{
    if (name.size() >= kChunkNameSize || !SeekTo(file, baseOffset))
        return false;
    for (;;) {
        TChunkHeader candidate;
        if (!ReadSoundHeader(file, fileSize, candidate))
            return false;
        if (candidate.GetName() == name) {
            header = candidate;
            return true;
        }
        if (!SkipPayload(file, candidate))
            return false;
    }
}

bool ReadStored(CFile& file, const TChunkHeader& header, uint8_t* out)
{
    return file.Read(out, header.m_rawSize);
}

bool ReadDeflated(CFile& file, const TChunkHeader& header, uint8_t* out)
{
    uint8_t* packed = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(header.m_storedSize)));
    if (!packed)
        return false;
    int inflated = 0;
    const bool ok = file.Read(packed, header.m_storedSize) &&
                    UncompressZlib(packed, header.m_storedSize, out, inflated, header.m_rawSize) &&
                    inflated == header.m_rawSize;
    std::free(packed);
    return ok;
}

// A raw size that the stored bytes can give (checked before memory is had for it).
bool IsBackedRawSize(const TChunkHeader& header)
{
    return header.m_mode != kChunkZlib || header.m_rawSize <= kMaxInflateRatio * header.m_storedSize;
}

// Reads the payload at the file's position into raw-size bytes at out.
bool ReadPayloadInto(CFile& file, const TChunkHeader& header, uint8_t* out)
{
    return header.m_mode == kChunkStored ? ReadStored(file, header, out) : ReadDeflated(file, header, out);
}

// Reads the payload at the file's position into a new block of raw-size bytes.
bool ReadPayload(CFile& file, const TChunkHeader& header, uint8_t*& data)
{
    if (header.m_rawSize == 0)
        return true;
    if (!IsBackedRawSize(header))
        return false;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(header.m_rawSize)));
    if (!out)
        return false;
    if (!ReadPayloadInto(file, header, out)) {
        std::free(out);
        return false;
    }
    data = out;
    return true;
}

bool StreamStored(CFile& file, const TChunkHeader& header, uint8_t* piece, const TChunkConsumer& consume)
{
    for (int done = 0; done < header.m_rawSize;) {
        const int n = std::min<int>(kChunkStreamPiece, header.m_rawSize - done);
        if (!file.Read(piece, n) || !consume(piece, n))
            return false;
        done += n;
    }
    return true;
}

// Inflates the stored bytes piece by piece; exactly the raw size must come
// out before the stream ends, and more is refused as soon as it appears.
bool StreamDeflated(CFile& file, const TChunkHeader& header, uint8_t* piece, const TChunkConsumer& consume)
{
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[static_cast<size_t>(header.m_storedSize) + 1]);
    if (!packed || !file.Read(packed.get(), header.m_storedSize))
        return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = packed.get();
    stream.avail_in = static_cast<uInt>(header.m_storedSize);
    int64_t total = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = piece;
        stream.avail_out = kChunkStreamPiece;
        status = inflate(&stream, Z_NO_FLUSH);
        const int n = kChunkStreamPiece - static_cast<int>(stream.avail_out);
        total += n;
        if ((status != Z_OK && status != Z_STREAM_END) || total > header.m_rawSize || (n > 0 && !consume(piece, n)))
            status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && total == header.m_rawSize;
}

} // namespace

bool TChunkHeader::Init(const std::string& name, int mode)
{
    std::memset(this, 0, sizeof(*this));
    std::memcpy(m_magic, kChunkMagic, 4);
    m_mode = mode;
    return SetName(name);
}

bool TChunkHeader::SetName(const std::string& name)
{
    if (name.size() >= kChunkNameSize)
        return false;
    std::memset(m_name, 0, kChunkNameSize);
    std::memcpy(m_name, name.data(), name.size());
    return true;
}

std::string TChunkHeader::GetName() const
{
    const char* end = static_cast<const char*>(std::memchr(m_name, 0, kChunkNameSize));
    return std::string(m_name, end ? end : m_name + kChunkNameSize);
}

void TChunkHeader::Store(uint8_t* bytes) const
{
    std::memcpy(bytes, m_magic, 4);
    PutInt32(bytes + 4, m_entrySize);
    PutInt32(bytes + 8, m_mode);
    PutInt32(bytes + 12, m_storedSize);
    PutInt32(bytes + 16, m_rawSize);
    std::memcpy(bytes + 20, m_reserved, sizeof(m_reserved));
    std::memcpy(bytes + 68, m_name, kChunkNameSize);
}

void TChunkHeader::Load(const uint8_t* bytes)
{
    std::memcpy(m_magic, bytes, 4);
    m_entrySize = GetInt32(bytes + 4);
    m_mode = GetInt32(bytes + 8);
    m_storedSize = GetInt32(bytes + 12);
    m_rawSize = GetInt32(bytes + 16);
    std::memcpy(m_reserved, bytes + 20, sizeof(m_reserved));
    std::memcpy(m_name, bytes + 68, kChunkNameSize);
}

bool AppendStoredChunk(std::vector<uint8_t>& out, const void* data, int length, const std::string& name)
{
    TChunkHeader header;
    if (!header.Init(name, kChunkStored) || length < 0 || length > kChunkMaxRawSize || (length > 0 && !data))
        return false;
    SetSizes(header, length, length);
    uint8_t bytes[kChunkHeaderSize];
    header.Store(bytes);
    out.insert(out.end(), bytes, bytes + kChunkHeaderSize);
    const uint8_t* payload = static_cast<const uint8_t*>(data);
    out.insert(out.end(), payload, payload + length);
    return true;
}

bool CChunkWriter::Open(const WString& path)
{
    m_refused = false;
    m_streamedCrcs.clear();
    return m_file.OpenWrite(path);
}

void CChunkWriter::WriteHeader(const TChunkHeader& header)
{
    uint8_t bytes[kChunkHeaderSize];
    header.Store(bytes);
    m_file.Write(bytes, kChunkHeaderSize);
}

bool CChunkWriter::Refuse()
{
    m_refused = true;
    return false;
}

bool CChunkWriter::WriteChunk(const void* data, int length, const std::string& name, int mode)
{
    TChunkHeader header;
    if (!header.Init(name, mode) || length < 0 || length > kChunkMaxRawSize)
        return Refuse();
    if (mode == kChunkStored) {
        SetSizes(header, length, length);
        WriteHeader(header);
        if (length > 0)
            m_file.Write(data, length);
        return true;
    }
    if (mode != kChunkZlib)
        return Refuse();
    const int capacity = length + kScratchMargin;
    uint8_t* scratch = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
    if (!scratch)
        return Refuse();
    int packedLength = 0;
    if (CompressZlib(data, length, scratch, packedLength, capacity)) {
        SetSizes(header, packedLength, length);
        WriteHeader(header);
        if (packedLength > 0)
            m_file.Write(scratch, packedLength);
        std::free(scratch);
        return true;
    }
    std::free(scratch);
    return WriteChunk(data, length, name, kChunkStored);
}

void CChunkWriter::ReserveHeader(int64_t& position)
{
    const uint8_t zeros[kChunkHeaderSize] = {};
    position = m_file.GetPosition();
    m_file.Write(zeros, kChunkHeaderSize);
    m_file.StartWriteCrc();
}

bool CChunkWriter::WriteHeaderAt(int64_t position, int size, const std::string& name)
{
    const uint32_t crc = m_file.TakeWriteCrc();
    TChunkHeader header;
    if (!header.Init(name, kChunkStored) || size < 0 || size > kChunkMaxRawSize || position < 0)
        return Refuse();
    m_streamedCrcs[name] = crc;
    SetSizes(header, size, size);
    const int64_t current = m_file.GetPosition();
    m_file.Rewind();
    if (position != 0)
        m_file.Skip(position);
    WriteHeader(header);
    m_file.Rewind();
    if (current != 0)
        m_file.Skip(current);
    return true;
}

bool CChunkWriter::Close()
{
    // Buffered bytes that cannot be flushed (a full disk) are a failed write too.
    const bool flushed = !m_file.GetHandle() || std::fflush(m_file.GetHandle()) == 0;
    m_file.Close();
    return flushed && !m_file.IsWriteFailed();
}

bool CChunkReader::Open(const WString& path)
{
    m_prefetched.m_ready = false;
    // The size of the file opened, not of whatever the path leads to next.
    const bool opened = m_file.OpenRead(path);
    m_fileSize = opened ? std::max<int64_t>(m_file.GetLength(), 0) : 0;
    return opened;
}

bool CChunkReader::ReadChunk(const std::string& name, TChunkHeader& header, uint8_t*& data)
{
    data = nullptr;
    return ScanForChunk(m_file, m_fileSize, m_baseOffset, name, header) && ReadPayload(m_file, header, data);
}

bool CChunkReader::StreamChunk(const std::string& name, TChunkHeader& header, const TChunkConsumer& consume)
{
    if (!ScanForChunk(m_file, m_fileSize, m_baseOffset, name, header) || !IsBackedRawSize(header))
        return false;
    if (header.m_rawSize == 0)
        return true;
    std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[kChunkStreamPiece]);
    if (!piece)
        return false;
    return header.m_mode == kChunkStored ? StreamStored(m_file, header, piece.get(), consume)
                                         : StreamDeflated(m_file, header, piece.get(), consume);
}

bool CChunkReader::ReadChunkKept(const std::string& name, TChunkHeader& header, const uint8_t*& data)
{
    data = nullptr;
    if (m_prefetched.m_ready && m_prefetched.m_name == name) {
        std::swap(m_kept, m_prefetched.m_block);
        m_prefetched.m_ready = false;
        header = m_prefetched.m_header;
    } else if (!ReadIntoBlock(name, header, m_kept)) {
        return false;
    }
    if (header.m_rawSize > 0)
        data = m_kept.m_data.get();
    return true;
}

void CChunkReader::PrefetchChunk(const std::string& name)
{
    m_prefetched.m_name = name;
    m_prefetched.m_ready = false;
    if (name.empty())
        m_prefetched.m_block = TKeptBlock();
    else
        m_prefetched.m_ready = ReadIntoBlock(name, m_prefetched.m_header, m_prefetched.m_block);
}

bool CChunkReader::ReadIntoBlock(const std::string& name, TChunkHeader& header, TKeptBlock& block)
{
    if (!ScanForChunk(m_file, m_fileSize, m_baseOffset, name, header) || !IsBackedRawSize(header))
        return false;
    if (header.m_rawSize == 0)
        return true;
    if (header.m_rawSize > block.m_size) {
        block.m_data.reset();
        block.m_size = 0;
        block.m_data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(header.m_rawSize)]);
        if (!block.m_data)
            return false;
        block.m_size = header.m_rawSize;
    }
    return ReadPayloadInto(m_file, header, block.m_data.get());
}

bool CChunkReader::FindChunk(const std::string& name, TChunkHeader& header)
{
    return ScanForChunk(m_file, m_fileSize, m_baseOffset, name, header);
}

bool CChunkWriter::GetStreamedCrc(const std::string& name, uint32_t& crc) const
{
    const auto found = m_streamedCrcs.find(name);
    if (found == m_streamedCrcs.end())
        return false;
    crc = found->second;
    return true;
}

bool CChunkReader::CopyChunk(const std::string& name, const std::string& newName, CFile& destination,
                             uint32_t* payloadCrc)
{
    TChunkHeader header;
    if (newName.size() >= kChunkNameSize || !ScanForChunk(m_file, m_fileSize, m_baseOffset, name, header))
        return false;
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(kCopyBlockSize));
    if (!buffer)
        return false;
    header.SetName(newName);
    uint8_t bytes[kChunkHeaderSize];
    header.Store(bytes);
    destination.Write(bytes, kChunkHeaderSize);
    bool ok = true;
    CCrc32 crc32;
    uint32_t crc = 0xFFFFFFFFu;
    for (int remaining = header.m_storedSize; ok && remaining > 0;) {
        const int block = std::min(remaining, kCopyBlockSize);
        ok = m_file.Read(buffer, block);
        if (ok) {
            destination.Write(buffer, block);
            crc = crc32.Update(crc, buffer, static_cast<size_t>(block));
        }
        remaining -= block;
    }
    std::free(buffer);
    if (payloadCrc != nullptr)
        *payloadCrc = ~crc;
    return ok;
}

bool CChunkReader::ListChunks(std::vector<TChunkEntry>& entries, int maxCount)
{
    entries.clear();
    if (!SeekTo(m_file, m_baseOffset))
        return true;
    TChunkEntry entry;
    while (ReadSoundHeader(m_file, m_fileSize, entry.m_header)) {
        if (static_cast<int>(entries.size()) >= maxCount)
            return false;
        entry.m_payloadOffset = m_file.GetPosition();
        entries.push_back(entry);
        if (!SkipPayload(m_file, entry.m_header))
            break;
    }
    return true;
}

bool CChunkReader::ReadChunkAt(const TChunkEntry& entry, uint8_t*& data)
{
    data = nullptr;
    return SeekTo(m_file, entry.m_payloadOffset) && ReadPayload(m_file, entry.m_header, data);
}

bool ReadChunkFromFile(const WString& path, int64_t offset, const std::string& name, TChunkHeader& header,
                       uint8_t*& data)
{
    data = nullptr;
    CFile file;
    if (!file.OpenRead(path))
        return false;
    return ScanForChunk(file, GetFileLength(path), offset, name, header) && ReadPayload(file, header, data);
}

} // namespace vask
