/*
 * Runs the file layer against real files in a temporary folder: the counted stream CFile, the
 * memory block CMemBlock, and helpers that take a path. A typical test seeds a file through Qt,
 * puts it through the code under test, then reads the result back through Qt, so an error in the
 * tested reader or writer cannot hide itself. For CFile two things are watched side by side, the
 * return value of a call and the sticky read and write flags, because they do not always agree.
 * The copy tests also list the folder afterwards, so a leftover temporary file fails them. The
 * last tests redirect the environment to see where the private temp folder lands.
 */
#include "_manga/core/file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "_manga/core/text_encoding.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"

namespace vask {
namespace {

// Each test gets its own fixture object and so its own empty folder, which is why names like
// "src.bin" and "dst.bin" can be used again from test to test without clashing.
class FileTest : public ::testing::Test {
protected:
    WString Path(const char* name) const { return Utf8ToWString(m_dir.filePath(name).toStdString()); }

    // Returns the path of a finished file: the local QFile is destroyed on return, which flushes
    // and closes it before the caller can open the path. An existing file is truncated, and
    // several tests rely on that to reset a destination.
    WString WriteFile(const char* name, const std::string& bytes) const
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return Path(name);
    }

    std::string ReadFile(const WString& path) const
    {
        QFile file(ToQString(path));
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    // Hidden entries are included so that a leftover temporary file with a leading dot would show
    // too. QDir sorts by name, so expected lists must be written in alphabetical order.
    QStringList Entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    // Makes bytes whose sequence shifts as it goes. Multiplying by 7 alone would repeat every 256
    // bytes, so a block copied twice or dropped could go unseen; the i / 251 term breaks that.
    // Byte 0 is 0, while byte 4096 is (28672 + 16) & 255 = 16.
    static std::string Pattern(int size)
    {
        std::string bytes(static_cast<size_t>(size), '\0');
        for (int i = 0; i < size; ++i) {
            bytes[static_cast<size_t>(i)] = static_cast<char>((i * 7 + i / 251) & 255);
        }
        return bytes;
    }

    // Deletes the folder and its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// A new object reports both failures because nothing has been opened yet. Opening for writing
// clears the write flag alone. The failed OpenRead still gives up the handle that was open for
// writing, yet leaves the write flag clear.
TEST_F(FileTest, FlagsStartSetAndEachOpenClearsItsOwn)
{
    CFile file;
    EXPECT_TRUE(file.IsReadFailed());
    EXPECT_TRUE(file.IsWriteFailed());
    EXPECT_EQ(nullptr, file.GetHandle());

    ASSERT_TRUE(file.OpenWrite(Path("a.bin")));
    EXPECT_FALSE(file.IsWriteFailed());
    EXPECT_TRUE(file.IsReadFailed());
    EXPECT_NE(nullptr, file.GetHandle());

    EXPECT_FALSE(file.OpenRead(Path("missing.bin")));
    EXPECT_EQ(nullptr, file.GetHandle());
    EXPECT_TRUE(file.IsReadFailed());
    EXPECT_FALSE(file.IsWriteFailed());
}

// Bytes written and copied at offsets land exactly there, past what was
// written before, and leave the positions and flags as they were; a range
// past the source's end is a failed copy.
TEST_F(FileTest, WriteAtAndCopyFileRangePlaceBytesWithoutMovingThePosition)
{
    // 3 MiB, or 3145728 bytes, so the copy below is far larger than a usual stream buffer.
    const std::string pattern = Pattern(3 << 20);
    CFile source;
    ASSERT_TRUE(source.OpenRead(WriteFile("source.bin", pattern)));
    CFile target;
    ASSERT_TRUE(target.OpenWrite(Path("target.bin")));
    ASSERT_TRUE(target.Write("head", 4));
    // Moves "head" out of the stream's buffer, so the file already holds bytes 0 to 3 when the
    // offset writes begin at 4.
    ASSERT_TRUE(target.Flush());
    EXPECT_TRUE(target.WriteAt(4, "--", 2));
    EXPECT_TRUE(CopyFileRange(source, 5, target, 6, static_cast<int64_t>(pattern.size()) - 5));
    // Starting at 10 and asking for the full size runs 10 bytes past the source's end. The target
    // offset of 8 MiB lies beyond the range compared below, so a partial copy there could not
    // disturb it.
    EXPECT_FALSE(CopyFileRange(source, 10, target, 8 << 20, static_cast<int64_t>(pattern.size())));
    EXPECT_FALSE(CopyFileRange(source, -1, target, 6, 1));
    EXPECT_EQ(4, target.GetPosition());
    EXPECT_EQ(0, source.GetPosition());
    EXPECT_FALSE(target.IsWriteFailed());
    target.Close();
    const std::string written = ReadFile(Path("target.bin"));
    EXPECT_EQ("head--", written.substr(0, 6));
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(written.substr(6, pattern.size() - 5) == pattern.substr(5));
}

// Only 4 of the 10 bytes asked for remain after the skip. The position still moves by the full
// request, 10 + 10 = 20, not to the real end at 14, so after a failed read it no longer tells how
// much arrived.
TEST_F(FileTest, ShortReadFailsSetsTheFlagAndStillAdvances)
{
    const WString path = WriteFile("14.bin", "0123456789abcd");
    CFile file;
    ASSERT_TRUE(file.OpenRead(path));
    ASSERT_TRUE(file.Skip(10));
    char buffer[10];
    EXPECT_FALSE(file.Read(buffer, 10));
    EXPECT_TRUE(file.IsReadFailed());
    EXPECT_EQ(20, file.GetPosition());
}

// Reads at offsets and the length come from the file opened, whatever its
// path leads to afterwards, and leave the position and flags as they were.
TEST_F(FileTest, ReadAtAndLengthKeepToTheOpenFile)
{
    const WString path = WriteFile("opened.bin", "0123456789");
    CFile file;
    ASSERT_TRUE(file.OpenRead(path));
    ASSERT_TRUE(file.Skip(2));
    // The name now leads to a 16-byte file, while the open handle keeps the old 10-byte one. A
    // length looked up by path would give 16 instead of 10.
    ASSERT_TRUE(RenameFile(WriteFile("other.bin", "abcdefghijklmnop"), path));
    char buffer[4] = {};
    EXPECT_TRUE(file.ReadAt(6, buffer, 4));
    EXPECT_EQ("6789", std::string(buffer, 4));
    EXPECT_EQ(10, file.GetLength());
    // Bytes 8 to 11 are wanted but the file ends at 10, so the partial result counts as a failure.
    EXPECT_FALSE(file.ReadAt(8, buffer, 4));
    EXPECT_FALSE(file.ReadAt(-1, buffer, 1));
    // Offset plus length would overflow 64 bits here, so the sum cannot be relied on to detect the
    // end of the file.
    EXPECT_FALSE(file.ReadAt(LLONG_MAX, buffer, 2));
    EXPECT_EQ(2, file.GetPosition());
    EXPECT_FALSE(file.IsReadFailed());
    // Reads on from the 2 skipped earlier, which shows that the real stream place stayed put along
    // with the counted one.
    ASSERT_TRUE(file.Read(buffer, 2));
    EXPECT_EQ("23", std::string(buffer, 2));
    file.Close();
    EXPECT_FALSE(file.ReadAt(0, buffer, 1));
    // A closed file has length -1, which keeps it apart from an open but empty one.
    EXPECT_EQ(-1, file.GetLength());
}

// A false return does not always mean an I/O error. Lengths of zero or less are turned down
// without touching the position or the flags, so callers that may pass an empty range should look
// at the flag rather than the result.
TEST_F(FileTest, ZeroLengthsAndClosedFilesMoveNothing)
{
    CFile file;
    char buffer[4] = {};
    EXPECT_FALSE(file.Read(buffer, 4));
    EXPECT_FALSE(file.Write(buffer, 4));
    EXPECT_FALSE(file.Skip(1));
    EXPECT_FALSE(file.Rewind());

    ASSERT_TRUE(file.OpenWrite(Path("z.bin")));
    EXPECT_FALSE(file.Write(buffer, 0));
    EXPECT_FALSE(file.Write(buffer, -3));
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_FALSE(file.IsWriteFailed());
    file.Close();
    EXPECT_EQ(0, GetFileLength(Path("z.bin")));

    ASSERT_TRUE(file.OpenRead(Path("z.bin")));
    EXPECT_FALSE(file.Read(buffer, 0));
    EXPECT_FALSE(file.IsReadFailed());
}

// Traces the position through 10, then 10 - 4 = 6, then 7 after one read, and 0 after the rewind.
// The characters read confirm that the stream itself follows the count.
TEST_F(FileTest, SkipAndRewindMoveTheCountedPosition)
{
    const WString path = WriteFile("s.bin", "0123456789abcd");
    CFile file;
    ASSERT_TRUE(file.OpenRead(path));
    ASSERT_TRUE(file.Skip(10));
    ASSERT_TRUE(file.Skip(-4));
    EXPECT_EQ(6, file.GetPosition());
    char c = 0;
    ASSERT_TRUE(file.Read(&c, 1));
    EXPECT_EQ('6', c);
    ASSERT_TRUE(file.Rewind());
    EXPECT_EQ(0, file.GetPosition());
    ASSERT_TRUE(file.Read(&c, 1));
    EXPECT_EQ('0', c);
    // From 1 the next multiple of 4 is 4. The second call finds the position already on a multiple
    // and must not move on to 8.
    file.SkipToMultiple(4);
    EXPECT_EQ(4, file.GetPosition());
    file.SkipToMultiple(4);
    EXPECT_EQ(4, file.GetPosition());
    ASSERT_TRUE(file.Read(&c, 1));
    EXPECT_EQ('4', c);
    file.Close();
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_FALSE(file.IsReadFailed());
}

// Seeking past the end of the 8-byte file is allowed; only the read there fails, and it still
// counts its one byte. The refused skips leave the position alone.
TEST_F(FileTest, PositionGoesBeyond2GiBButNeverLeavesTheInt64Range)
{
    const WString path = WriteFile("r.bin", "01234567");
    CFile file;
    ASSERT_TRUE(file.OpenRead(path));
    EXPECT_FALSE(file.Skip(-1));
    EXPECT_EQ(0, file.GetPosition());
    ASSERT_TRUE(file.Skip(INT_MAX));
    ASSERT_TRUE(file.Skip(2));
    EXPECT_EQ(int64_t{INT_MAX} + 2, file.GetPosition());
    char c = 0;
    EXPECT_FALSE(file.Read(&c, 1));
    EXPECT_TRUE(file.IsReadFailed());
    EXPECT_EQ(int64_t{INT_MAX} + 3, file.GetPosition());
    // Adding INT64_MAX to the present position would overflow.
    EXPECT_FALSE(file.Skip(INT64_MAX));
    EXPECT_EQ(int64_t{INT_MAX} + 3, file.GetPosition());
    // One more than the present position, so the result would be -1.
    EXPECT_FALSE(file.Skip(-(int64_t{INT_MAX} + 4)));
    EXPECT_EQ(int64_t{INT_MAX} + 3, file.GetPosition());
}

// Values go out low byte first: 0x11223344 cut to 2 bytes gives 44 33. A width of 5 is refused and
// must write nothing, or every later byte in the expected string would shift.
TEST_F(FileTest, WritesValuesLittleEndianAndPads)
{
    CFile file;
    ASSERT_TRUE(file.OpenWrite(Path("v.bin")));
    EXPECT_TRUE(file.WriteValue(0x11223344u, 2));
    EXPECT_FALSE(file.WriteValue(0x55555555u, 5));
    EXPECT_TRUE(file.WriteInt32(0xA1B2C3D4u));
    EXPECT_TRUE(file.WritePadding4(6, false));  // two 0x00
    EXPECT_TRUE(file.WritePadding4(8, true));   // nothing
    // The argument is the length of the data to be padded, not the file position. The position is
    // 8 here, already a multiple of 4, yet a length of 5 still adds 3 bytes to reach 8.
    EXPECT_TRUE(file.WritePadding4(5, true));   // three 0xFF
    EXPECT_TRUE(file.WriteBytes("x", 1));
    // Works from the position instead. At 12 it adds nothing, and the call with 8 then adds 4
    // bytes to reach 16.
    file.PadToMultiple(4);
    EXPECT_EQ(12, file.GetPosition());
    file.PadToMultiple(8);
    EXPECT_EQ(16, file.GetPosition());
    EXPECT_FALSE(file.IsWriteFailed());
    file.Close();
    // The explicit length of 16 is needed because the bytes contain zeros, where a plain C string
    // would end.
    const std::string expected("\x44\x33\xD4\xC3\xB2\xA1\x00\x00\xFF\xFF\xFF" "x\x00\x00\x00\x00", 16);
    EXPECT_EQ(expected, ReadFile(Path("v.bin")));
}

// The position counts from the moment of opening, so it is 0 even though the first file already
// holds 4 bytes. It is not an offset into an appended file.
TEST_F(FileTest, AppendWritesAtTheEndOrCreates)
{
    const WString path = WriteFile("ap.bin", "head");
    CFile file;
    ASSERT_TRUE(file.OpenAppend(path));
    EXPECT_EQ(0, file.GetPosition());
    ASSERT_TRUE(file.Write("tail", 4));
    file.Close();
    EXPECT_EQ("headtail", ReadFile(path));

    ASSERT_TRUE(file.OpenAppend(Path("new.bin")));
    ASSERT_TRUE(file.Write("n", 1));
    file.Close();
    EXPECT_EQ("n", ReadFile(Path("new.bin")));
}

TEST_F(FileTest, FailedWriteSetsTheFlag)
{
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    CFile file;
    ASSERT_TRUE(file.OpenWrite(u"/dev/full"));
    // 65536 bytes are more than the stream holds back, so the device is reached within Write
    // itself. The position counts the whole block although it failed.
    const std::string block(1 << 16, 'x');
    EXPECT_FALSE(file.Write(block.data(), static_cast<int>(block.size())));
    EXPECT_TRUE(file.IsWriteFailed());
    EXPECT_EQ(1 << 16, file.GetPosition());
}

// A write the disk could not hold (a file-size cap in its place) is taken
// back to a length written whole: the bytes still buffered are dropped, not
// written out at the close, and the file writes on from there.
TEST_F(FileTest, TruncateDropsWhatAFailedWriteLeftAndWritesOnFromThere)
{
    const WString path = Path("cut.bin");
    CFile file;
    ASSERT_TRUE(file.OpenWrite(path));
    ASSERT_TRUE(file.Write("head", 4));
    ASSERT_TRUE(file.Flush());
    {
        // With "head" on disk, a cap of 6 bytes leaves room for just 2 of the 10 that follow.
        const CFileSizeLimit limit(6);
        ASSERT_TRUE(limit.IsSet());
        // Buffered, then refused past the cap: part of it reaches the file,
        // the rest stays in the stream's buffer.
        file.Write("0123456789", 10);
        EXPECT_FALSE(file.Flush());
        EXPECT_TRUE(file.IsWriteFailed());
        // Runs while the cap is still in force, so it cannot succeed by first writing out the
        // buffered rest. The cap must end before "tail" is written, since that takes the file to 8
        // bytes.
        ASSERT_TRUE(file.Truncate(4));
    }
    EXPECT_FALSE(file.IsWriteFailed());
    EXPECT_EQ(4, file.GetPosition());
    ASSERT_TRUE(file.Write("tail", 4));
    file.Close();
    EXPECT_FALSE(file.IsWriteFailed());
    EXPECT_EQ("headtail", ReadFile(path));

    // There is nothing to cut once the file is closed, so the call reports failure.
    EXPECT_FALSE(file.Truncate(0));
}

// The second character lies outside the 16-bit range and is held as two units in the wide string.
// They must be joined into the four bytes F0 9F 98 80; encoding each unit by itself would produce
// another file name.
TEST_F(FileTest, PathsReachTheSystemAsUtf8)
{
    const WString path = FromQString(m_dir.path()) + u"/\u7D75\U0001F600.bin";
    CFile file;
    ASSERT_TRUE(file.OpenWrite(path));
    ASSERT_TRUE(file.Write("abc", 3));
    file.Close();
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QString::fromUtf8("\xE7\xB5\xB5\xF0\x9F\x98\x80.bin"))));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(3, GetFileLength(path));
}

TEST_F(FileTest, PathsWithZeroUnitsAreRefused)
{
    // Cut at the 0 unit, the path would name another file.
    const WString path = Path("cut") + WString(u"\0.bin", 5);
    CFile file;
    EXPECT_FALSE(file.OpenWrite(path));
    EXPECT_EQ(nullptr, OpenFile(path, u"wb"));
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(FileTest, OpenFileTakesAWideMode)
{
    // The result is an ordinary stream that the caller owns and must close with fclose.
    FILE* out = OpenFile(Path("o.bin"), u"wb");
    ASSERT_NE(nullptr, out);
    std::fputs("text", out);
    std::fclose(out);
    EXPECT_EQ("text", ReadFile(Path("o.bin")));
    EXPECT_EQ(nullptr, OpenFile(Path("missing.bin"), u"rb"));
}

// The blocks are 4096, 4096 and 1808 bytes. The last read must ask for 1808 only, because a
// full-size request would come up short and set the source's read flag.
TEST_F(FileTest, CopyFileBytesCopiesInBlocks)
{
    const std::string data = Pattern(10000);
    CFile source;
    CFile destination;
    ASSERT_TRUE(source.OpenRead(WriteFile("src.bin", data)));
    ASSERT_TRUE(destination.OpenWrite(Path("dst.bin")));
    char buffer[4096];
    CopyFileBytes(destination, source, buffer, sizeof(buffer), 10000);
    EXPECT_EQ(10000, destination.GetPosition());
    EXPECT_FALSE(source.IsReadFailed());
    destination.Close();
    EXPECT_EQ(data, ReadFile(Path("dst.bin")));
}

// The first block of 4096 is copied. The second read asks for 4096, finds 904 and fails, and those
// 904 bytes are not written, so the destination ends on a whole block. The shortage shows in the
// source's flag, not in the destination's.
TEST_F(FileTest, CopyFileBytesStopsAtAShortSource)
{
    CFile source;
    CFile destination;
    ASSERT_TRUE(source.OpenRead(WriteFile("src.bin", Pattern(5000))));
    ASSERT_TRUE(destination.OpenWrite(Path("dst.bin")));
    char buffer[4096];
    CopyFileBytes(destination, source, buffer, sizeof(buffer), 9000);
    EXPECT_TRUE(source.IsReadFailed());
    EXPECT_FALSE(destination.IsWriteFailed());
    destination.Close();
    EXPECT_EQ(Pattern(4096), ReadFile(Path("dst.bin")));

    // Passing means simply coming back: a block size of 0 would never reduce the amount left, and
    // a negative amount leaves nothing to copy.
    CopyFileBytes(destination, source, buffer, 0, 10);
    CopyFileBytes(destination, source, buffer, 16, -1);
}

TEST_F(FileTest, MemBlockLoadsWholeFiles)
{
    // More than 65535, so a size squeezed into 16 bits would come out as 4464.
    const std::string data = Pattern(70000);
    CMemBlock block;
    ASSERT_TRUE(block.LoadFile(WriteFile("m.bin", data)));
    ASSERT_EQ(70000, block.GetSize());
    EXPECT_EQ(data, std::string(reinterpret_cast<char*>(block.GetData()), 70000));
}

TEST_F(FileTest, MemBlockKeepsItsContentsWhenLoadingFails)
{
    CMemBlock block;
    ASSERT_TRUE(block.Assign("keep", 4));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    // An empty file counts as a failed load, just like a missing one or a folder, so the old
    // contents survive it.
    const WString failing[] = {WriteFile("empty.bin", ""), Path("missing.bin"), Path("folder")};
    for (const WString& path : failing) {
        EXPECT_FALSE(block.LoadFile(path));
        // Must be fatal, because the next line reads 4 bytes from the block.
        ASSERT_EQ(4, block.GetSize());
        EXPECT_EQ("keep", std::string(reinterpret_cast<char*>(block.GetData()), 4));
    }
}

// A negative size, or a null pointer with a size above zero, is refused and the 3 bytes stay. Null
// with size 0 is valid and empties the block.
TEST_F(FileTest, MemBlockAssign)
{
    CMemBlock block;
    EXPECT_EQ(nullptr, block.GetData());
    EXPECT_EQ(0, block.GetSize());
    ASSERT_TRUE(block.Assign("abc", 3));
    EXPECT_FALSE(block.Assign("x", -1));
    EXPECT_FALSE(block.Assign(nullptr, 2));
    EXPECT_EQ(3, block.GetSize());
    ASSERT_TRUE(block.Assign(nullptr, 0));
    EXPECT_EQ(0, block.GetSize());
}

// Length 0 is returned for a missing path and for a folder as well as for an empty file, so the
// length alone cannot tell them apart. MakeFolder creates missing parents, while RemoveFolder
// refuses a folder that still has something in it.
TEST_F(FileTest, ExistenceLengthAndRemoval)
{
    const WString file = WriteFile("f.bin", "12345");
    const WString folder = Path("one/two/three");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(Path("nothing")));
    EXPECT_EQ(5, GetFileLength(file));
    EXPECT_EQ(0, GetFileLength(Path("nothing")));

    EXPECT_TRUE(MakeFolder(folder));
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FolderExists(Path("nothing")));
    EXPECT_EQ(0, GetFileLength(folder));

    EXPECT_FALSE(RemoveFolder(Path("one/two")));
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_TRUE(RemoveFolder(folder));
    EXPECT_FALSE(FolderExists(folder));

    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(RemoveFile(file));
}

TEST_F(FileTest, CopyFileOverwriteReplacesTheDestination)
{
    const WString source = WriteFile("src.bin", Pattern(100000));
    const WString destination = WriteFile("dst.bin", "old contents");
    ASSERT_TRUE(CopyFileOverwrite(source, destination));
    EXPECT_TRUE(CompareFiles(source, destination));
    ASSERT_TRUE(CopyFileOverwrite(source, Path("fresh.bin")));
    EXPECT_TRUE(CompareFiles(source, Path("fresh.bin")));
    // Source, replaced destination and new copy: any fourth entry would be a leftover of the
    // copying.
    EXPECT_EQ(3, Entries().size());
    // A replaced file keeps its own permission bits; a new one takes the source's.
    ASSERT_EQ(0, ::chmod(WStringToUtf8(source).c_str(), 0644));
    ASSERT_EQ(0, ::chmod(WStringToUtf8(destination).c_str(), 0600));
    ASSERT_TRUE(CopyFileOverwrite(source, destination));
    // The word struct is required, since a function of the same name hides the type.
    struct stat status;
    ASSERT_EQ(0, ::stat(WStringToUtf8(destination).c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 07777u);
    ASSERT_TRUE(CopyFileOverwrite(source, Path("new.bin")));
    ASSERT_EQ(0, ::stat(WStringToUtf8(Path("new.bin")).c_str(), &status));
    EXPECT_EQ(0644u, status.st_mode & 07777u);
}

// Bytes written before the start stay out of the sum, and both Write and WriteInt32 feed it.
// Taking the value ends the run, so the 5 bytes written afterwards leave the second result at 0.
TEST_F(FileTest, WriteCrcCoversTheBytesBetweenStartAndTake)
{
    CFile file;
    ASSERT_TRUE(file.OpenWrite(Path("crc.bin")));
    file.Write("ignored", 7);
    file.StartWriteCrc();
    file.Write("12345", 5);
    // Written low byte first, 0x39383736 becomes 36 37 38 39, the digits "6789".
    file.WriteInt32(0x39383736u); // "6789"
    EXPECT_EQ(0xCBF43926u, file.TakeWriteCrc()); // the CRC-32 of "123456789"
    file.Write("after", 5);
    EXPECT_EQ(0u, file.TakeWriteCrc());
}

// Neither an absent source nor a folder given as one may damage the old destination. A copy into a
// path whose folders do not exist fails too, and the final listing shows that none were created
// for it.
TEST_F(FileTest, FailedCopyKeepsTheDestination)
{
    const WString destination = WriteFile("dst.bin", "old contents");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    EXPECT_FALSE(CopyFileOverwrite(Path("missing.bin"), destination));
    EXPECT_FALSE(CopyFileOverwrite(Path("folder"), destination));
    EXPECT_EQ("old contents", ReadFile(destination));
    EXPECT_FALSE(CopyFileOverwrite(destination, Path("no/such/folder/x.bin")));
    EXPECT_EQ(QStringList({"dst.bin", "folder"}), Entries());
}

TEST_F(FileTest, CopiesThatTheDiskCannotHoldFailAndKeepTheDestination)
{
    // Small copies end in bytes still buffered when the copy is committed.
    using TCopy = bool (*)(const WString&, const WString&);
    const struct {
        const char* name;
        TCopy copy;
    } copies[] = {{"overwrite", CopyFileOverwrite}, {"stdio", CopyFileByStdio}};
    for (const auto& c : copies) {
        // Each size exceeds the cap of 100 bytes, but they meet it at different moments: 200 bytes
        // can sit in a buffer until the end, while 70000 have to be written out along the way.
        for (int size : {200, 5000, 70000}) {
            const WString source = WriteFile("src.bin", Pattern(size));
            const WString destination = WriteFile("dst.bin", "old contents");
            bool copied = true;
            {
                // Held around the copy alone, because the next round has to write a source larger
                // than 100 bytes.
                const CFileSizeLimit limit(100);
                ASSERT_TRUE(limit.IsSet());
                copied = c.copy(source, destination);
            }
            EXPECT_FALSE(copied) << c.name << " " << size;
            EXPECT_EQ("old contents", ReadFile(destination)) << c.name << " " << size;
            EXPECT_EQ(QStringList({"dst.bin", "src.bin"}), Entries()) << c.name << " " << size;
        }
    }
}

// The two functions answer differently, success from one and failure from the other, but both must
// leave the bytes alone. Opening the destination for writing before noticing would truncate the
// very file to be read.
TEST_F(FileTest, CopyOntoItselfKeepsTheFile)
{
    const WString path = WriteFile("self.bin", "contents");
    EXPECT_TRUE(CopyFileOverwrite(path, path));
    EXPECT_EQ("contents", ReadFile(path));
    EXPECT_FALSE(CopyFileByStdio(path, path));
    EXPECT_EQ("contents", ReadFile(path));
}

TEST_F(FileTest, CopyOntoAHardLinkOfTheSourceKeepsIt)
{
    const WString source = WriteFile("src.bin", "contents");
    // Two names for one file, which comparing path strings cannot reveal. The copy is tried in
    // both directions, as either name may be the one given as source.
    ASSERT_EQ(0, ::link(m_dir.filePath("src.bin").toUtf8().constData(), m_dir.filePath("link.bin").toUtf8().constData()));
    EXPECT_FALSE(CopyFileByStdio(source, Path("link.bin")));
    EXPECT_EQ("contents", ReadFile(source));
    EXPECT_FALSE(CopyFileByStdio(Path("link.bin"), source));
    EXPECT_EQ("contents", ReadFile(source));
}

TEST_F(FileTest, CopyFileByStdioReplacesTheDestinationInsteadOfWritingThroughIt)
{
    // Another name of the old destination keeps the old bytes, the destination
    // keeps its permissions, and no temporary file is left.
    const WString source = WriteFile("src.bin", Pattern(5000));
    const WString destination = WriteFile("dst.bin", "old");
    ASSERT_EQ(0, ::link(m_dir.filePath("dst.bin").toUtf8().constData(), m_dir.filePath("other.bin").toUtf8().constData()));
    // Tighter than the permissions a new file normally gets, so the check below can tell kept bits
    // from default ones.
    ASSERT_EQ(0, ::chmod(m_dir.filePath("dst.bin").toUtf8().constData(), 0600));
    ASSERT_TRUE(CopyFileByStdio(source, destination));
    EXPECT_EQ(Pattern(5000), ReadFile(destination));
    EXPECT_EQ("old", ReadFile(Path("other.bin")));
    struct stat info;
    ASSERT_EQ(0, ::stat(m_dir.filePath("dst.bin").toUtf8().constData(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    EXPECT_EQ(QStringList({"dst.bin", "other.bin", "src.bin"}), Entries());
}

TEST_F(FileTest, CloseRecordsBytesThatCouldNotBeWritten)
{
    // The full device takes writes into the stream's buffer and fails when they are flushed.
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    CFile file;
    ASSERT_TRUE(file.OpenWrite(u"/dev/full"));
    // True here means only that the bytes were buffered. Whoever writes a file has to ask
    // IsWriteFailed again after Close to know that they arrived.
    EXPECT_TRUE(file.Write("abcd", 4));
    EXPECT_FALSE(file.IsWriteFailed());
    file.Close();
    EXPECT_TRUE(file.IsWriteFailed());
    EXPECT_EQ(nullptr, file.GetHandle());

    // A seek back flushes the bytes; the failure is still told at the close.
    CFile patched;
    ASSERT_TRUE(patched.OpenWrite(u"/dev/full"));
    EXPECT_TRUE(patched.Write("abcd", 4));
    // The result is left unchecked on purpose of the case: what matters is that an error met
    // during the seek is still on record after Close.
    patched.Rewind();
    patched.Close();
    EXPECT_TRUE(patched.IsWriteFailed());

    // Closing what was read changes no flag.
    const WString path = WriteFile("read.bin", "abc");
    CFile reader;
    ASSERT_TRUE(reader.OpenRead(path));
    reader.Close();
    EXPECT_FALSE(reader.IsReadFailed());
}

TEST_F(FileTest, CopyFileByStdioCopiesEverySize)
{
    // Sizes sit on both sides of 4096, where copying in blocks of that size tends to go wrong,
    // plus an empty file and one of a single byte. The destination is reused, so each round after
    // the first also replaces an older copy.
    for (int size : {0, 1, 4095, 4096, 4097, 8192, 10000}) {
        const WString source = WriteFile("src.bin", Pattern(size));
        EXPECT_TRUE(CopyFileByStdio(source, Path("dst.bin"))) << size;
        EXPECT_EQ(Pattern(size), ReadFile(Path("dst.bin"))) << size;
    }
    EXPECT_FALSE(CopyFileByStdio(Path("missing.bin"), Path("dst2.bin")));
    EXPECT_FALSE(FileExists(Path("dst2.bin")));
}

TEST_F(FileTest, CompareFilesComparesSizeAndEveryByte)
{
    std::string changed = Pattern(9000);
    // Flipping the lowest bit always changes the byte, so the files differ in one bit at the very
    // end and agree in length.
    changed.back() = static_cast<char>(changed.back() ^ 1);
    const WString a = WriteFile("a.bin", Pattern(9000));
    EXPECT_TRUE(CompareFiles(a, WriteFile("same.bin", Pattern(9000))));
    EXPECT_FALSE(CompareFiles(a, WriteFile("last.bin", changed)));
    EXPECT_FALSE(CompareFiles(a, WriteFile("short.bin", Pattern(8999))));
    EXPECT_TRUE(CompareFiles(WriteFile("e1.bin", ""), WriteFile("e2.bin", "")));
    // Both missing paths have length 0, yet they must not pass for two equal empty files.
    EXPECT_FALSE(CompareFiles(Path("missing1"), Path("missing2")));
}

// On Linux the C library opens a folder for reading without complaint and fails only at the first
// read. The refusal therefore has to come from a separate check when opening.
TEST_F(FileTest, FoldersAreNoFiles)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("f1"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("f2"));
    CFile file;
    EXPECT_FALSE(file.OpenRead(Path("f1")));
    EXPECT_EQ(nullptr, OpenFile(Path("f1"), u"rb"));
    EXPECT_FALSE(CompareFiles(Path("f1"), Path("f2")));
    EXPECT_FALSE(CopyFileByStdio(Path("f1"), Path("copy.bin")));
}

// Points both environment variables that decide the temp folder into the fixture's own directory,
// so the user's real folders stay untouched.
class TempFolderTest : public FileTest {
protected:
    void SetUp() override
    {
        m_tmp.emplace("TMPDIR", m_dir.filePath("tmp").toStdString());
        m_cache.emplace("XDG_CACHE_HOME", m_dir.filePath("cache").toStdString());
        // Only "tmp" is made. The "cache" folder is left out, so code that falls back to it has to
        // create it.
        QDir(m_dir.path()).mkdir("tmp");
    }

    // Ends the environment changes while m_dir still exists, so the variables do not go on naming
    // a deleted folder.
    void TearDown() override
    {
        m_tmp.reset();
        m_cache.reset();
    }

    static bool IsPrivateFolder(const WString& folder)
    {
        struct stat info;
        // lstat looks at the entry itself, so a link to a folder is not taken for a folder.
        return lstat(WStringToUtf8(folder).c_str(), &info) == 0 && S_ISDIR(info.st_mode)
            && info.st_uid == getuid() && (info.st_mode & 0777) == 0700;
    }

    // The user id is part of the name, so users who share one temp folder get separate entries.
    QString OwnName() const { return m_dir.filePath("tmp/quillmoss-" + QString::number(getuid())); }

    std::optional<CScopedEnv> m_tmp;
    std::optional<CScopedEnv> m_cache;
};

TEST_F(TempFolderTest, IsAPrivateFolderOfTheUserEndingInSlash)
{
    const WString folder = GetTempFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(u'/', folder.back());
    EXPECT_EQ(FromQString(OwnName() + "/"), folder);
    // The slash is cut off first, since a trailing slash makes the system follow a link even under
    // lstat.
    EXPECT_TRUE(IsPrivateFolder(folder.substr(0, folder.size() - 1)));
    // The second call finds the folder already there and must accept it rather than fail or choose
    // another.
    EXPECT_EQ(folder, GetTempFolder());
}

TEST_F(TempFolderTest, AnOpenFolderOfTheUserIsClosed)
{
    ASSERT_TRUE(QDir().mkdir(OwnName()));
    // Set explicitly because mkdir alone is subject to the umask. The folder is then kept under
    // its name and narrowed to 0700.
    ASSERT_EQ(0, chmod(OwnName().toUtf8().constData(), 0777));
    const WString folder = GetTempFolder();
    EXPECT_EQ(FromQString(OwnName() + "/"), folder);
    EXPECT_TRUE(IsPrivateFolder(FromQString(OwnName())));
}

// A link under the expected name leads to the folder below the cache directory being used instead.
// The link itself stays in place, neither removed nor replaced.
TEST_F(TempFolderTest, APlantedLinkIsNotFollowed)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("elsewhere"));
    ASSERT_TRUE(QFile::link(m_dir.filePath("elsewhere"), OwnName()));
    const WString folder = GetTempFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(FromQString(m_dir.filePath("cache/quillmoss-temp/")), folder);
    EXPECT_TRUE(IsPrivateFolder(folder.substr(0, folder.size() - 1)));
    EXPECT_TRUE(QFileInfo(OwnName()).isSymLink());
}

} // namespace
} // namespace vask
