#include "_manga/project/project_container.h"

#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/project/le_bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vask {

namespace {

const char kProjectMagic[8] = {'d', 'i', 'd', 'u', 'd', 'u', 'z', '\0'};
const int kCopyBlockSize = 65536;

// The copy buffer of packing.
struct TCopyBuffer {
    TCopyBuffer() : m_data(std::malloc(kCopyBlockSize)) {}
    ~TCopyBuffer() { std::free(m_data); }
    TCopyBuffer(const TCopyBuffer&) = delete;
    TCopyBuffer& operator=(const TCopyBuffer&) = delete;

    void* m_data;
};

// Opens a part file of the given length for reading; a missing or empty
// part needs no file.
bool OpenPart(CFile& file, const WString& path, int64_t length)
{
    return length == 0 || file.OpenRead(path);
}

// Copies length bytes of part into target, carrying crc over them; false
// when part could not give them or a write failed.
bool CopyPart(CFile& target, CFile& part, TCopyBuffer& buffer, int64_t length, uint32_t& crc)
{
    CCrc32 crc32;
    for (int64_t done = 0; done < length;) {
        const int block = static_cast<int>(std::min<int64_t>(length - done, kCopyBlockSize));
        if (!part.Read(buffer.m_data, block) || !target.Write(buffer.m_data, block))
            return false;
        crc = crc32.Update(crc, buffer.m_data, static_cast<size_t>(block));
        done += block;
    }
    return true;
}

// The two part files, open, with their lengths and the copy buffer.
struct TPackSource {
    // False when a part that has bytes cannot be opened, a part is 4 GiB or
    // larger, or the copy buffer cannot be had.
    bool Open(const WString& xmlPath, const WString& binPath)
    {
        m_xmlLength = GetFileLength(xmlPath);
        m_binLength = GetFileLength(binPath);
        return m_xmlLength <= UINT32_MAX && m_binLength <= UINT32_MAX && OpenPart(m_xml, xmlPath, m_xmlLength) &&
               OpenPart(m_bin, binPath, m_binLength) && m_buffer.m_data != nullptr;
    }

    // The header (its binary length appendedBytes more than the part file's)
    // and both parts into target; crc is the CRC-32 of every byte written.
    bool WriteTo(CFile& target, int64_t appendedBytes, uint32_t& crc)
    {
        if (appendedBytes < 0 || appendedBytes > int64_t(UINT32_MAX) - m_binLength)
            return false;
        TProjectHeader header;
        header.m_xmlLength = static_cast<uint32_t>(m_xmlLength);
        header.m_binLength = static_cast<uint32_t>(m_binLength + appendedBytes);
        uint8_t bytes[kProjectHeaderSize];
        header.Store(bytes);
        CCrc32 crc32;
        uint32_t running = crc32.Update(0xFFFFFFFFu, bytes, sizeof(bytes));
        const bool copied = target.Write(bytes, kProjectHeaderSize) &&
                            CopyPart(target, m_xml, m_buffer, m_xmlLength, running) &&
                            CopyPart(target, m_bin, m_buffer, m_binLength, running);
        crc = ~running;
        return copied;
    }

    CFile m_xml;
    CFile m_bin;
    int64_t m_xmlLength = 0;
    int64_t m_binLength = 0;
    TCopyBuffer m_buffer;
};

// Reads and checks the header of an open project file and bounds its parts:
// the XML part must lie within the file.
bool ReadCheckedHeader(const CFile& file, TProjectHeader& header, int64_t& binStart, int64_t& binEnd)
{
    const int64_t fileSize = file.GetLength();
    uint8_t bytes[kProjectHeaderSize];
    if (fileSize < kProjectHeaderSize || !file.ReadAt(0, bytes, kProjectHeaderSize))
        return false;
    header.Load(bytes);
    if (!header.HasValidMagic())
        return false;
    binStart = kProjectHeaderSize + static_cast<int64_t>(header.m_xmlLength);
    binEnd = header.GetFileSize();
    return binStart <= fileSize;
}

} // namespace

TProjectHeader::TProjectHeader() : m_reserved(0), m_xmlLength(0), m_binLength(0)
{
    std::memcpy(m_magic, kProjectMagic, sizeof(m_magic));
}

void TProjectHeader::Store(uint8_t* bytes) const
{
    std::memcpy(bytes, m_magic, sizeof(m_magic));
    StoreUInt32LE(bytes + 8, m_reserved);
    StoreUInt32LE(bytes + 12, m_xmlLength);
    StoreUInt32LE(bytes + 16, m_binLength);
}

void TProjectHeader::Load(const uint8_t* bytes)
{
    std::memcpy(m_magic, bytes, sizeof(m_magic));
    m_reserved = LoadUInt32LE(bytes + 8);
    m_xmlLength = LoadUInt32LE(bytes + 12);
    m_binLength = LoadUInt32LE(bytes + 16);
}

bool TProjectHeader::HasValidMagic() const
{
    return std::memcmp(m_magic, kProjectMagic, sizeof(m_magic)) == 0 && m_reserved == 0;
}

int64_t TProjectHeader::GetFileSize() const
{
    return kProjectHeaderSize + static_cast<int64_t>(m_xmlLength) + static_cast<int64_t>(m_binLength);
}

bool PackProject(const WString& xmlPath, const WString& binPath, const WString& targetPath)
{
    TPackSource source;
    CFile target;
    if (!source.Open(xmlPath, binPath) || !target.OpenWrite(targetPath))
        return false;
    uint32_t crc = 0;
    const bool copied = source.WriteTo(target, 0, crc);
    target.Close();
    return copied && !target.IsWriteFailed();
}

bool PackProjectInto(const WString& xmlPath, const WString& binPath, int64_t appendedBytes, CFile& target,
                     uint32_t& crc)
{
    TPackSource source;
    return source.Open(xmlPath, binPath) && source.WriteTo(target, appendedBytes, crc) && !target.IsWriteFailed();
}

bool CheckProjectFile(const WString& path)
{
    if (!FileExists(path))
        return false;
    const int64_t fileSize = GetFileLength(path);
    CFile file;
    uint8_t bytes[kProjectHeaderSize];
    if (fileSize < kProjectHeaderSize || !file.OpenRead(path) || !file.Read(bytes, kProjectHeaderSize))
        return false;
    TProjectHeader header;
    header.Load(bytes);
    return header.GetFileSize() == fileSize;
}

bool ReadProjectXmlPart(const WString& path, std::string& xml, int64_t& binStart, int64_t& binEnd)
{
    CFile project;
    return project.OpenRead(path) && ReadProjectXmlPart(project, xml, binStart, binEnd);
}

bool ReadProjectXmlPart(const CFile& project, std::string& xml, int64_t& binStart, int64_t& binEnd)
{
    TProjectHeader header;
    if (!ReadCheckedHeader(project, header, binStart, binEnd) || header.m_xmlLength > kMaxProjectXmlBytes)
        return false;
    const size_t length = header.m_xmlLength;
    // The header's length is backed by the file's size, so this is at most
    // the file; running out of memory is still a failure, not a crash.
    try {
        xml.assign(length, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t done = 0; done < length;) {
        const int block = static_cast<int>(std::min<size_t>(length - done, kCopyBlockSize));
        if (!project.ReadAt(kProjectHeaderSize + static_cast<int64_t>(done), &xml[done], block))
            return false;
        done += static_cast<size_t>(block);
    }
    return true;
}

} // namespace vask
