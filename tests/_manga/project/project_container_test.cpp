/*
 * Packs an XML part and a binary part behind a 20-byte header into one project file and checks how
 * the readers take it apart. ReadProjectXmlPart returns the XML and the byte range of the binary
 * part, while CheckProjectFile only judges whether header and file size agree. The tests build the
 * expected bytes by hand and change single header fields, since the two readers reject different
 * faults. The last ones use sparse files to pass 2 GiB and 4 GiB without writing that much data.
 */
#include "_manga/project/project_container.h"

#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/project/project_save_info.h"
#include "tests/_manga/project/project_test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace vask {
namespace {

TBytes PartBytes(size_t size, uint8_t seed)
{
    TBytes bytes(size);
    // The term i * 13 alone repeats every 256 bytes. Adding i / 251 breaks that: byte 256 is seed
    // + 1 and byte 65536 is seed + 5, so a block that is swapped or copied twice shows up.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 13 + i / 251);
    return bytes;
}

// The magic is seven letters and the closing NUL of the literal, which gives the eight bytes
// copied here. The three words then lie at offsets 8, 12 and 16, where the broken file cases
// change them.
TBytes Header(const char* magic, uint32_t reserved, uint32_t xmlLength, uint32_t binLength)
{
    TBytes bytes(magic, magic + 8);
    AppendWord(bytes, reserved);
    AppendWord(bytes, xmlLength);
    AppendWord(bytes, binLength);
    return bytes;
}

class ProjectContainer : public ::testing::Test {
protected:
    // Packs the parts (absent: no file) into project.kzp and returns its bytes.
    TBytes Pack(const TBytes* xml, const TBytes* bin)
    {
        if (xml)
            WriteFileBytes(m_folder.Path("part.kzq"), *xml);
        if (bin)
            WriteFileBytes(m_folder.Path("part.kzqbin"), *bin);
        EXPECT_TRUE(PackProject(m_folder.Path("part.kzq"), m_folder.Path("part.kzqbin"), ProjectPath()));
        return ReadFileBytes(ProjectPath());
    }
    WString ProjectPath() const { return m_folder.Path("project.kzp"); }
    // Reads the XML part of project.kzp into xml.
    bool Unpack(TBytes& xml, int64_t& binStart, int64_t& binEnd)
    {
        std::string part;
        // The part is handed on even when the read fails, so callers must look at the result
        // before using xml.
        const bool ok = ReadProjectXmlPart(ProjectPath(), part, binStart, binEnd);
        xml.assign(part.begin(), part.end());
        return ok;
    }

    CProjectFolder m_folder;
};

TEST_F(ProjectContainer, HeaderAndDefaultSaveOptions)
{
    static_assert(sizeof(TProjectHeader) == 20, "20-byte header");
    TProjectHeader header;
    uint8_t bytes[20];
    // All eight bytes of the two lengths differ, so a swapped byte order or swapped fields cannot
    // go unnoticed.
    header.m_xmlLength = 0x01020304u;
    header.m_binLength = 0xA0B0C0D0u;
    header.Store(bytes);
    EXPECT_EQ(Header("diduduz", 0, 0x01020304u, 0xA0B0C0D0u), TBytes(bytes, bytes + 20));

    const TProjectSaveInfo info;
    EXPECT_TRUE(info.m_zlibTiles);
    EXPECT_TRUE(info.m_writePixels);
    EXPECT_FALSE(info.m_onlyModified);
    EXPECT_EQ(0u, info.m_error);
    EXPECT_EQ(nullptr, info.m_binWriter);
    EXPECT_EQ(nullptr, info.m_progress);
    EXPECT_FALSE(TProjectSaveInfo(false, nullptr).m_zlibTiles);
}

TEST_F(ProjectContainer, PartsComeBackByteForByte)
{
    // Covers an empty XML part, a single byte, a part of exactly 64 KiB and one that is a byte
    // longer.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65536}, size_t{65537}}) {
        SCOPED_TRACE(size);
        const TBytes xml = PartBytes(size, 1);
        // The binary part has another length and seed than the XML, so mixed up parts would not
        // compare equal. For size 1 it has 8 bytes, which gives the range 21 to 29.
        const TBytes bin = PartBytes(size == 0 ? 3 : size + 7, 2);
        const TBytes file = Pack(&xml, &bin);
        TBytes expected = Header("diduduz", 0, static_cast<uint32_t>(xml.size()), static_cast<uint32_t>(bin.size()));
        expected.insert(expected.end(), xml.begin(), xml.end());
        expected.insert(expected.end(), bin.begin(), bin.end());
        EXPECT_EQ(expected, file);
        EXPECT_TRUE(CheckProjectFile(ProjectPath()));

        TBytes unpacked;
        // The value -1 is no valid offset, so a reader that leaves the range unset is noticed.
        int64_t binStart = -1;
        int64_t binEnd = -1;
        EXPECT_TRUE(Unpack(unpacked, binStart, binEnd));
        EXPECT_EQ(xml, unpacked);
        EXPECT_EQ(static_cast<int64_t>(20 + xml.size()), binStart);
        EXPECT_EQ(static_cast<int64_t>(file.size()), binEnd);
    }
}

TEST_F(ProjectContainer, MissingBinaryPartPacksAsEmpty)
{
    const TBytes xml = PartBytes(10, 3);
    const TBytes file = Pack(&xml, nullptr);
    EXPECT_EQ(Header("diduduz", 0, 10, 0), TBytes(file.begin(), file.begin() + 20));
    TBytes unpacked;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    EXPECT_TRUE(Unpack(unpacked, binStart, binEnd));
    // Header 20 plus XML 10: the empty binary range starts and ends at the end of the file.
    EXPECT_EQ(30, binStart);
    EXPECT_EQ(30, binEnd);
}

TEST_F(ProjectContainer, BrokenFilesAreRejectedAsTheReadersDiffer)
{
    const TBytes xml = PartBytes(40, 4);
    const TBytes bin = PartBytes(50, 5);
    const TBytes good = Pack(&xml, &bin);
    struct TCase {
        const char* what;
        TBytes bytes;
        bool unpacks;
        bool checks;
    };
    // The intact file has 20 + 40 + 50 = 110 bytes. Each copy below changes one thing, so each
    // result belongs to one rule.
    TBytes wrongNul = good;
    wrongNul[7] = ' ';
    TBytes reserved = good;
    reserved[8] = 1;
    TBytes trailing = good;
    trailing.push_back(0);
    TBytes xmlPastEnd = good;
    // The XML length grows from 40 to 200, more than the 90 bytes that follow the header.
    xmlPastEnd[12] = 200;
    TBytes binPastEnd = good;
    binPastEnd[16] = 200;
    const TCase cases[] = {
        {"19 bytes", TBytes(good.begin(), good.begin() + 19), false, false},
        {"empty", TBytes(), false, false},
        {"eighth byte not NUL", wrongNul, false, true},
        {"reserved word 1", reserved, false, true},
        {"trailing bytes", trailing, true, false},
        {"XML part past the end", xmlPastEnd, false, false},
        {"binary part past the end", binPastEnd, true, false},
    };
    // Unpacking needs the NUL, a zero reserved word and an XML part inside the file, but accepts
    // extra bytes and a binary part that is cut short. The check is the reverse: it passes the
    // first two faults but needs the lengths to add up to the exact file size.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(ProjectPath(), c.bytes);
        TBytes unpacked;
        int64_t binStart = 0;
        int64_t binEnd = 0;
        EXPECT_EQ(c.unpacks, Unpack(unpacked, binStart, binEnd));
        EXPECT_EQ(c.checks, CheckProjectFile(ProjectPath()));
    }
    EXPECT_FALSE(CheckProjectFile(m_folder.Path("missing.kzp")));
}

TEST_F(ProjectContainer, LengthsAreUnsignedAndSummedIn64Bits)
{
    // Lengths that wrap a signed or a 32-bit sum must not pass as the file's size.
    TBytes wraps = Header("diduduz", 0, 0xFFFFFFF0u, 0x24u);
    WriteFileBytes(ProjectPath(), wraps);
    EXPECT_FALSE(CheckProjectFile(ProjectPath()));
    TBytes unpacked;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    EXPECT_FALSE(Unpack(unpacked, binStart, binEnd));

    // A part longer than the readers parse is refused before it is read.
    TBytes huge = Header("diduduz", 0, static_cast<uint32_t>(kMaxProjectXmlBytes + 1), 0);
    WriteFileBytes(ProjectPath(), huge);
    // Stretches the file to the declared length without writing the data. The sizes now agree, so
    // CheckProjectFile passes and only the limit on the XML part can make Unpack fail.
    ASSERT_EQ(0, ::truncate(WStringToUtf8(ProjectPath()).c_str(), static_cast<off_t>(20 + kMaxProjectXmlBytes + 1)));
    EXPECT_TRUE(CheckProjectFile(ProjectPath()));
    EXPECT_FALSE(Unpack(unpacked, binStart, binEnd));
}

TEST_F(ProjectContainer, PackingIntoAnUncreatableTargetFailsAndKeepsTheParts)
{
    const TBytes xml = PartBytes(10, 7);
    WriteFileBytes(m_folder.Path("part.kzq"), xml);
    // The target's directory does not exist. The binary part is missing too, but that alone would
    // pack as empty, so the failure comes from the target. The XML part must survive, as it is the
    // only copy of the data.
    EXPECT_FALSE(PackProject(m_folder.Path("part.kzq"), m_folder.Path("part.kzqbin"), m_folder.Path("no/such/dir.kzp")));
    EXPECT_EQ(xml, ReadFileBytes(m_folder.Path("part.kzq")));
}

TEST_F(ProjectContainer, ProjectsBeyond2GiBAreBoundAndSearchedIn64Bits)
{
    // A sparse file: 3 GiB of binary part whose one entry lies past 2 GiB.
    const int64_t gap = int64_t{3} << 30;
    const TBytes xml = PartBytes(16, 8);
    CChunkWriter entry;
    ASSERT_TRUE(entry.Open(m_folder.Path("entry.bin")));
    ASSERT_TRUE(entry.WriteChunk("far", 3, "layer0img", kChunkStored));
    ASSERT_TRUE(entry.Close());
    const TBytes chunk = ReadFileBytes(m_folder.Path("entry.bin"));
    TBytes head = Header("diduduz", 0, 16, static_cast<uint32_t>(gap + static_cast<int64_t>(chunk.size())));
    head.insert(head.end(), xml.begin(), xml.end());
    WriteFileBytes(ProjectPath(), head);
    // Opened for update, as a mode that truncates would lose the header and XML just written.
    FILE* file = OpenFile(ProjectPath(), u"r+b");
    ASSERT_NE(nullptr, file);
    // The binary part starts at 20 + 16 = 36. Seeking past the end and writing there leaves a hole
    // that reads as zeros.
    ASSERT_EQ(0, fseeko(file, 36 + gap, SEEK_SET));
    ASSERT_EQ(chunk.size(), std::fwrite(chunk.data(), 1, chunk.size(), file));
    // Closing flushes the buffered bytes; the file length is only right after that.
    ASSERT_EQ(0, std::fclose(file));
    ASSERT_EQ(36 + gap + static_cast<int64_t>(chunk.size()), GetFileLength(ProjectPath()));
    EXPECT_TRUE(CheckProjectFile(ProjectPath()));
    TBytes unpacked;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    ASSERT_TRUE(Unpack(unpacked, binStart, binEnd));
    EXPECT_EQ(xml, unpacked);
    EXPECT_EQ(36, binStart);
    EXPECT_EQ(36 + gap + static_cast<int64_t>(chunk.size()), binEnd);
    TChunkHeader header;
    uint8_t* data = nullptr;
    ASSERT_TRUE(ReadChunkFromFile(ProjectPath(), 36 + gap, "layer0img", header, data));
    // The entry was stored as three bytes without a closing NUL, so it is compared by length and
    // not as a string.
    EXPECT_EQ(0, std::memcmp("far", data, 3));
    // ReadChunkFromFile hands over the buffer, and the caller releases it with free.
    std::free(data);
}

TEST_F(ProjectContainer, PartsOf4GiBDoNotFitTheHeader)
{
    WriteFileBytes(m_folder.Path("part.kzq"), TBytes(1, 'x'));
    {
        // The block ends the life of part before the length is read and the file is packed.
        CFile part;
        ASSERT_TRUE(part.OpenWrite(m_folder.Path("huge.kzqbin")));
        // Writing one byte at offset 4294967295 makes the file exactly 4 GiB long, one more than a
        // 32-bit length can hold.
        ASSERT_EQ(0, fseeko(part.GetHandle(), (int64_t{4} << 30) - 1, SEEK_SET));
        ASSERT_TRUE(part.Write("x", 1));
    }
    ASSERT_EQ(int64_t{4} << 30, GetFileLength(m_folder.Path("huge.kzqbin")));
    EXPECT_FALSE(PackProject(m_folder.Path("part.kzq"), m_folder.Path("huge.kzqbin"), ProjectPath()));
    // The refusal must not leave a project file behind.
    EXPECT_FALSE(FileExists(ProjectPath()));
}

} // namespace
} // namespace vask
