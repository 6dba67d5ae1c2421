// The project file container: a 20-byte header, the XML part and the binary
// part (a run of chunk-archive entries), back to back:
//   0  8  "diduduz" and a NUL
//   8  4  reserved, 0
//  12  4  XML length      (unsigned 32-bit little-endian)
//  16  4  binary length   (unsigned 32-bit little-endian)
//  20     XML part, then binary part; nothing follows
// Writers put the two parts into part files and pack them; readers read the
// XML part into memory and search the binary part in place, from its start
// offset.
// The container is never held in memory as a whole.
#pragma once

#include "_manga/core/wstring.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vask {

class CFile;

enum : int {
    kProjectHeaderSize = 20,
};

// The longest XML part the readers parse.
constexpr size_t kMaxProjectXmlBytes = size_t(1) << 30;

// The header as it sits in the file.
struct TProjectHeader {
    // Magic with its NUL, reserved 0, both lengths 0.
    TProjectHeader();

    void Store(uint8_t* bytes) const;
    void Load(const uint8_t* bytes);
    // The magic (all eight bytes) and a reserved word of 0.
    bool HasValidMagic() const;
    // 20 + XML length + binary length.
    int64_t GetFileSize() const;

    char m_magic[8];
    uint32_t m_reserved;
    uint32_t m_xmlLength;
    uint32_t m_binLength;
};
static_assert(sizeof(TProjectHeader) == kProjectHeaderSize, "the header is stored as it is laid out");

// Writes the header and the two part files into target. A missing part file
// counts as empty. False when a part file exists but cannot be read whole,
// is 4 GiB or larger, or any write fails; the copy buffer is allocated before
// the target is created, and a failed write leaves the partial target.
bool PackProject(const WString& xmlPath, const WString& binPath, const WString& targetPath);
// As PackProject, into a file open for writing; crc is the CRC-32 of every
// byte written. The header's binary length counts appendedBytes more, which
// the caller writes after the binary part file's bytes. False, too, when the
// binary part would reach 4 GiB. The caller closes the target.
bool PackProjectInto(const WString& xmlPath, const WString& binPath, int64_t appendedBytes, CFile& target,
                     uint32_t& crc);

// The file exists and is exactly 20 + XML length + binary length bytes long;
// the magic and the reserved word are not looked at.
bool CheckProjectFile(const WString& path);

// Checks the header and reads the XML part into xml; binStart and binEnd
// bound the binary part in the project file (its length is not compared
// with the file's here). False for a damaged header, a part longer than
// kMaxProjectXmlBytes, a failed read or no memory for the part.
bool ReadProjectXmlPart(const WString& path, std::string& xml, int64_t& binStart, int64_t& binEnd);
// The same from a project file open for reading (at offsets: its position
// is not moved), so that its other parts can be read from that one file.
bool ReadProjectXmlPart(const CFile& project, std::string& xml, int64_t& binStart, int64_t& binEnd);

} // namespace vask
