/*
 * Writes small archives to a temporary directory and checks the exact bytes on disk as well as
 * what the readers give back. An archive is a chain of entries, a 132-byte header followed by its
 * payload, and a lookup walks the headers from a base offset until the name matches or a header is
 * not valid. The helper Read sends a lookup through the plain, kept and streamed reads and
 * requires them to agree, so most cases cover the three paths at once. DamagedArchive starts from
 * a good archive and changes single fields or cuts the end off, to show which entries stay
 * reachable.
 */
#include "_manga/core/chunk.h"

#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/zlib_block.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vask {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The values run 0, 1, 2, 4, 5, 7 and so on, cut to a byte. They repeat every 1280 bytes, since
// 1280 * 7 / 5 is 7 * 256, so zlib can shrink the larger payloads, which some tests rely on.
Bytes MakePayload(int size)
{
    Bytes data(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 / 5);
    return data;
}

Bytes LittleEndian(int32_t value)
{
    // Shifting the unsigned form keeps negative values well defined; 132 becomes 84 00 00 00 in
    // hex.
    const uint32_t v = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

void Append(Bytes& to, const Bytes& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// The 132 header bytes as the format lays them out.
Bytes ExpectedHeader(const std::string& name, int mode, int storedSize, int rawSize)
{
    // The fields are the magic at 0, entry size at 4, mode at 8, stored size at 12 and raw size at
    // 16. Zeros follow up to the name at 68, which is padded to the end of the header. The entry
    // size counts the header too: a 5-byte stored payload gives 137.
    Bytes header = ToBytes("PAC ");
    Append(header, LittleEndian(132 + storedSize));
    Append(header, LittleEndian(mode));
    Append(header, LittleEndian(storedSize));
    Append(header, LittleEndian(rawSize));
    header.resize(68, 0);
    Append(header, ToBytes(name));
    header.resize(132, 0);
    return header;
}

class ChunkArchive : public ::testing::Test {
protected:
    WString PathOf(const char* name) const { return Utf8ToWString(m_dir.filePath(name).toStdString()); }

    // A file that can't be opened gives an empty result, just as an empty file does.
    Bytes LoadBytes(const char* name) const
    {
        std::ifstream in(m_dir.filePath(name).toStdString(), std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Replaces the whole file. The stream is closed on return, so the bytes are written out before
    // a reader opens the file.
    void SaveBytes(const char* name, const Bytes& bytes) const
    {
        std::ofstream out(m_dir.filePath(name).toStdString(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Reads an entry through a fresh reader; the payload as bytes.
    bool Read(const char* file, const std::string& name, Bytes& payload, TChunkHeader* header = nullptr,
              int baseOffset = 0) const
    {
        CChunkReader reader;
        // On this early return the payload and header of the caller are left untouched.
        if (!reader.Open(PathOf(file)))
            return false;
        reader.SetBaseOffset(baseOffset);
        TChunkHeader found;
        // Starting from a pointer that is neither null nor usable shows whether ReadChunk sets it
        // on failure as well.
        uint8_t* data = reinterpret_cast<uint8_t*>(&payload); // must be replaced
        const bool ok = reader.ReadChunk(name, found, data);
        // After a failed read this is an empty range, so the payload is cleared and the
        // comparisons below can use it in both outcomes.
        payload.assign(data, data + (ok ? found.m_rawSize : 0));
        if (!ok) {
            EXPECT_EQ(nullptr, data);
        }
        // The plain read hands its block to the caller, who must release it with free. The kept
        // read below lends a block that stays with the reader and must not be freed here.
        std::free(data);
        if (header)
            *header = found;
        // The kept block's read answers the same, twice from one reader (the
        // second read into the block the first one left).
        CChunkReader kept;
        EXPECT_TRUE(kept.Open(PathOf(file)));
        kept.SetBaseOffset(baseOffset);
        for (int pass = 0; pass < 2; ++pass) {
            TChunkHeader keptHeader;
            const uint8_t placeholder = 0;
            const uint8_t* keptData = &placeholder; // must be replaced
            EXPECT_EQ(ok, kept.ReadChunkKept(name, keptHeader, keptData)) << name << pass;
            // Null stands for no bytes here, so a failed read and an empty entry both compare as
            // an empty payload.
            EXPECT_EQ(payload, keptData != nullptr ? Bytes(keptData, keptData + keptHeader.m_rawSize) : Bytes())
                << name << pass;
            // For an entry without bytes the kept read succeeds and still gives null, so callers
            // must look at the return value and not at the pointer.
            if (!ok || found.m_rawSize == 0) {
                EXPECT_EQ(nullptr, keptData) << name << pass;
            }
        }
        // The streamed read answers the same and hands on the same bytes
        // when it succeeds, in pieces of the largest size but the last.
        CChunkReader streamed;
        EXPECT_TRUE(streamed.Open(PathOf(file)));
        streamed.SetBaseOffset(baseOffset);
        Bytes pieces;
        bool shortPiece = false;
        TChunkHeader streamedHeader;
        // Once a piece shorter than kChunkStreamPiece has arrived, another call is an error: a
        // short piece must be the last one.
        EXPECT_EQ(ok, streamed.StreamChunk(name, streamedHeader, [&](const uint8_t* piece, int size) {
            EXPECT_FALSE(shortPiece) << name;
            EXPECT_LE(size, kChunkStreamPiece) << name;
            shortPiece = size < kChunkStreamPiece;
            pieces.insert(pieces.end(), piece, piece + size);
            return true;
        })) << name;
        // A damaged entry may have passed on some pieces before the fault was found, so they are
        // compared only after success. A consumer must discard what it got when the call answers
        // false.
        if (ok) {
            EXPECT_EQ(payload, pieces) << name;
        }
        return ok;
    }

    // The fixture is built anew for each test, so each one starts with an empty directory, which
    // is removed afterwards.
    QTemporaryDir m_dir;
};

TEST_F(ChunkArchive, EntriesAreWrittenByteForByteInTheHeaderLayout)
{
    const Bytes payload = MakePayload(3000);
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    ASSERT_TRUE(writer.WriteChunk("hello", 5, "_Version_", kChunkStored));
    ASSERT_TRUE(writer.WriteChunk(payload.data(), 3000, "thumb", kChunkZlib));
    ASSERT_TRUE(writer.WriteChunk(nullptr, 0, "empty", kChunkZlib));
    ASSERT_TRUE(writer.Close());

    std::vector<uint8_t> packed(4000);
    int packedLength = 0;
    // The payload on disk must equal the plain output of CompressZlib, with nothing added around
    // it.
    ASSERT_TRUE(CompressZlib(payload.data(), 3000, packed.data(), packedLength, 4000));
    packed.resize(static_cast<size_t>(packedLength));

    Bytes expected = ExpectedHeader("_Version_", 0, 5, 5);
    Append(expected, ToBytes("hello"));
    Append(expected, ExpectedHeader("thumb", 1, packedLength, 3000));
    Append(expected, packed);
    // An empty entry keeps the mode it was given, but has no compressed stream behind it: both
    // sizes are 0 and the next header would follow directly.
    Append(expected, ExpectedHeader("empty", 1, 0, 0));
    EXPECT_EQ(expected, LoadBytes("a.bin"));
}

TEST_F(ChunkArchive, ReadsBackStoredZlibAndEmptyEntries)
{
    const Bytes big = MakePayload(200000);
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    ASSERT_TRUE(writer.WriteChunk(big.data(), 200000, "stored", kChunkStored));
    ASSERT_TRUE(writer.WriteChunk(big.data(), 200000, "zlib", kChunkZlib));
    ASSERT_TRUE(writer.WriteChunk(nullptr, 0, "empty0", kChunkStored));
    ASSERT_TRUE(writer.WriteChunk(nullptr, 0, "empty1", kChunkZlib));
    const Bytes zeros(3000000, 0); // deflates close to the format's limit of 1:1032
    ASSERT_TRUE(writer.WriteChunk(zeros.data(), 3000000, "zeros", kChunkZlib));
    ASSERT_TRUE(writer.Close());

    Bytes payload;
    TChunkHeader header;
    ASSERT_TRUE(Read("a.bin", "stored", payload, &header));
    EXPECT_EQ(big, payload);
    EXPECT_EQ(kChunkStored, header.m_mode);
    ASSERT_TRUE(Read("a.bin", "zlib", payload, &header));
    EXPECT_EQ(big, payload);
    EXPECT_EQ(kChunkZlib, header.m_mode);
    // This holds because the pattern repeats; random bytes would not shrink.
    EXPECT_LT(header.m_storedSize, 200000);
    for (const char* name : {"empty0", "empty1"}) {
        ASSERT_TRUE(Read("a.bin", name, payload, &header)) << name;
        EXPECT_TRUE(payload.empty());
        EXPECT_EQ(0, header.m_storedSize);
        EXPECT_EQ(0, header.m_rawSize);
    }
    ASSERT_TRUE(Read("a.bin", "zeros", payload, &header));
    EXPECT_EQ(zeros, payload);
    // A consumer that answers false stops the stream at once.
    CChunkReader reader;
    ASSERT_TRUE(reader.Open(PathOf("a.bin")));
    int calls = 0;
    // The first call raises the counter to 1 and answers false, so a second call would show that
    // the answer was ignored.
    EXPECT_FALSE(reader.StreamChunk("zeros", header, [&calls](const uint8_t*, int) { return ++calls > 1; }));
    EXPECT_EQ(1, calls);
    // The division drops the fraction, so the stored size may be at most 3329 bytes for 3,000,000
    // raw ones. A reader that refuses high ratios as damaged must still let this one through.
    EXPECT_GT(header.m_rawSize / header.m_storedSize, 900); // deflate's best is about 1030 : 1
    // Names compare byte for byte, case and length included.
    EXPECT_FALSE(Read("a.bin", "Stored", payload));
    // A name that is only the beginning of a stored one must not match.
    EXPECT_FALSE(Read("a.bin", "store", payload));
    EXPECT_FALSE(Read("a.bin", "missing", payload));
}

TEST_F(ChunkArchive, KeptBlockServesSmallerAndLargerPayloadsInTurn)
{
    const Bytes big = MakePayload(300000);
    const Bytes small = ToBytes("small payload");
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    ASSERT_TRUE(writer.WriteChunk(big.data(), 300000, "big", kChunkZlib));
    ASSERT_TRUE(writer.WriteChunk(small.data(), static_cast<int>(small.size()), "small", kChunkStored));
    ASSERT_TRUE(writer.WriteChunk(big.data(), 300000 - 7, "bigger", kChunkStored));
    ASSERT_TRUE(writer.WriteChunk(big.data(), 300000, "biggest", kChunkStored));
    ASSERT_TRUE(writer.WriteChunk(nullptr, 0, "empty", kChunkStored));
    ASSERT_TRUE(writer.Close());

    CChunkReader reader;
    ASSERT_TRUE(reader.Open(PathOf("a.bin")));
    struct Case {
        const char* name;
        Bytes payload;
    };
    // One reader serves the whole list, so its block has to grow for "big", hold a short payload
    // again without old bytes showing, and then take 299,993 and 300,000 bytes. The empty entry
    // comes last, when the block still holds data.
    const Case cases[] = {{"small", small},
                          {"big", big},
                          {"small", small},
                          {"bigger", Bytes(big.begin(), big.end() - 7)},
                          {"biggest", big},
                          {"empty", {}}};
    for (const Case& c : cases) {
        TChunkHeader header;
        const uint8_t* data = nullptr;
        ASSERT_TRUE(reader.ReadChunkKept(c.name, header, data)) << c.name;
        EXPECT_EQ(c.payload, data != nullptr ? Bytes(data, data + header.m_rawSize) : Bytes()) << c.name;
    }
}

// A prefetched entry is taken by the next kept read of its name without
// reading the file again; a read of another name leaves it waiting.
TEST_F(ChunkArchive, PrefetchedEntryIsTakenByItsOwnKeptRead)
{
    const Bytes first = MakePayload(70000);
    const Bytes second = ToBytes("second payload");
    // Rewrites the archive under the open reader, changing just the second payload. Which spelling
    // a later read returns then tells whether it came from memory or from the file. A failed
    // ASSERT leaves only this lambda, not the test.
    auto write = [&](const Bytes& secondPayload) {
        CChunkWriter writer;
        ASSERT_TRUE(writer.Open(PathOf("a.bin")));
        ASSERT_TRUE(writer.WriteChunk(first.data(), 70000, "first", kChunkStored));
        ASSERT_TRUE(writer.WriteChunk(secondPayload.data(), static_cast<int>(secondPayload.size()), "second",
                                      kChunkZlib));
        ASSERT_TRUE(writer.Close());
    };
    write(second);
    CChunkReader reader;
    ASSERT_TRUE(reader.Open(PathOf("a.bin")));
    TChunkHeader header;
    const uint8_t* firstData = nullptr;
    ASSERT_TRUE(reader.ReadChunkKept("first", header, firstData));
    // The request for a missing name in between must not spoil the result: after the last call
    // "second" has to be waiting.
    reader.PrefetchChunk("second");
    reader.PrefetchChunk("missing");
    reader.PrefetchChunk("second");
    // A pointer from a kept read stays valid across prefetches, so the caller can go on using one
    // entry while the next is loaded.
    EXPECT_EQ(first, Bytes(firstData, firstData + 70000)) << "the block given before stays";
    write(ToBytes("SECOND PAYLOAD")); // the same size, other bytes
    const uint8_t* data = nullptr;
    ASSERT_TRUE(reader.ReadChunkKept("first", header, data));
    EXPECT_EQ(first, Bytes(data, data + header.m_rawSize));
    ASSERT_TRUE(reader.ReadChunkKept("second", header, data));
    EXPECT_EQ(second, Bytes(data, data + header.m_rawSize)) << "taken from the prefetch";
    // The prefetch is used up by the read before, so this one goes to the file and sees the new
    // bytes.
    ASSERT_TRUE(reader.ReadChunkKept("second", header, data));
    EXPECT_EQ(ToBytes("SECOND PAYLOAD"), Bytes(data, data + header.m_rawSize)) << "read again";

    // A prefetch reports no failure itself; the missing entry shows up at the read.
    reader.PrefetchChunk("missing");
    EXPECT_FALSE(reader.ReadChunkKept("missing", header, data));
    EXPECT_EQ(nullptr, data);

    // An empty name drops what was prefetched.
    reader.PrefetchChunk("second");
    reader.PrefetchChunk("");
    write(second);
    ASSERT_TRUE(reader.ReadChunkKept("second", header, data));
    EXPECT_EQ(second, Bytes(data, data + header.m_rawSize));
}

// What was prefetched belongs to the file and the base it was read from: a
// kept read after either changed answers as a plain read does.
TEST_F(ChunkArchive, PrefetchedEntryIsDroppedWithItsFileOrBase)
{
    const Bytes payload = ToBytes("first payload");
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    ASSERT_TRUE(writer.WriteChunk(payload.data(), static_cast<int>(payload.size()), "first", kChunkStored));
    ASSERT_TRUE(writer.Close());
    // A writer can be opened on another file once it has been closed.
    ASSERT_TRUE(writer.Open(PathOf("other.bin")));
    ASSERT_TRUE(writer.WriteChunk(nullptr, 0, "second", kChunkStored));
    ASSERT_TRUE(writer.Close());

    CChunkReader reader;
    TChunkHeader header;
    const uint8_t* data = nullptr;
    ASSERT_TRUE(reader.Open(PathOf("a.bin")));
    reader.PrefetchChunk("first");
    // This base is the end of the only entry and so the end of the file: a lookup finds nothing,
    // and success could only come from the stale prefetch.
    reader.SetBaseOffset(kChunkHeaderSize + static_cast<int64_t>(payload.size()));
    EXPECT_FALSE(reader.ReadChunkKept("first", header, data)) << "an entry before the new base";
    EXPECT_EQ(nullptr, data);

    reader.SetBaseOffset(0);
    reader.PrefetchChunk("first");
    // Opening another file on a reader in use replaces the first. The new file has no entry
    // "first", so any data returned would belong to the old one.
    ASSERT_TRUE(reader.Open(PathOf("other.bin")));
    EXPECT_FALSE(reader.ReadChunkKept("first", header, data)) << "an entry of the file read before";
    EXPECT_EQ(nullptr, data);
}

TEST_F(ChunkArchive, NamesUpTo63Bytes)
{
    const std::string name63(63, 'n');
    const std::string name64(64, 'n');
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    EXPECT_FALSE(writer.WriteChunk("x", 1, name64, kChunkStored));
    EXPECT_FALSE(writer.WriteChunk("x", 1, name64, kChunkZlib));
    // The name is checked before anything is written, so a refused entry leaves no partial header
    // behind.
    EXPECT_EQ(0, writer.GetFile().GetPosition());
    ASSERT_TRUE(writer.WriteChunk("x", 1, name63, kChunkStored));
    ASSERT_TRUE(writer.Close());

    const Bytes bytes = LoadBytes("a.bin");
    ASSERT_EQ(133u, bytes.size());
    EXPECT_EQ(0, bytes[68 + 63]); // the name is always NUL-terminated
    Bytes payload;
    EXPECT_TRUE(Read("a.bin", name63, payload));
    EXPECT_EQ(ToBytes("x"), payload);
    // The stored name is the first 63 bytes of this one. A lookup that cut the name to the field
    // width would match it by mistake.
    EXPECT_FALSE(Read("a.bin", name64, payload));
}

TEST_F(ChunkArchive, FirstOfDuplicateNamesWinsAndBaseOffsetHidesWhatIsBefore)
{
    const Bytes prefix = ToBytes("container header and XML");
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    // Writing through GetFile puts foreign bytes in front of the entries, so the first header
    // starts at offset 24 and readers must be told so.
    writer.GetFile().Write(prefix.data(), static_cast<int>(prefix.size()));
    ASSERT_TRUE(writer.WriteChunk("one", 3, "dup", kChunkZlib));
    ASSERT_TRUE(writer.WriteChunk("two", 3, "dup", kChunkStored));
    ASSERT_TRUE(writer.WriteChunk("other", 5, "other", kChunkStored));
    ASSERT_TRUE(writer.Close());
    const int base = static_cast<int>(prefix.size());

    Bytes payload;
    ASSERT_TRUE(Read("a.bin", "dup", payload, nullptr, base));
    EXPECT_EQ(ToBytes("one"), payload);
    EXPECT_FALSE(Read("a.bin", "dup", payload, nullptr, 0)) << "the prefix is not a header";
    EXPECT_FALSE(Read("a.bin", "dup", payload, nullptr, base + 1)) << "not on a header";
    // A negative base can be set without harm; the lookup then fails.
    EXPECT_FALSE(Read("a.bin", "dup", payload, nullptr, -4));

    CChunkReader reader;
    ASSERT_TRUE(reader.Open(PathOf("a.bin")));
    EXPECT_EQ(static_cast<int64_t>(LoadBytes("a.bin").size()), reader.GetFileSize());
    reader.SetBaseOffset(base);
    TChunkHeader header;
    // FindChunk fills in the header without handing out a payload, so nothing needs to be freed.
    ASSERT_TRUE(reader.FindChunk("dup", header));
    EXPECT_EQ("dup", header.GetName());
    EXPECT_EQ(kChunkZlib, header.m_mode);
    EXPECT_EQ(3, header.m_rawSize);
    // The next header lies 132 bytes plus the stored size, not the raw size, behind this one. With
    // the base moved there, the second "dup" becomes the first match.
    const int afterFirst = base + 132 + header.m_storedSize;
    reader.SetBaseOffset(afterFirst);
    uint8_t* data = nullptr;
    ASSERT_TRUE(reader.ReadChunk("dup", header, data));
    EXPECT_EQ(0, std::memcmp(data, "two", 3));
    std::free(data);

    uint8_t* oneShot = nullptr;
    ASSERT_TRUE(ReadChunkFromFile(PathOf("a.bin"), base, "other", header, oneShot));
    EXPECT_EQ(0, std::memcmp(oneShot, "other", 5));
    std::free(oneShot);
    // The pointer still holds the address freed above, so the check for null also shows that a
    // failed call resets it.
    EXPECT_FALSE(ReadChunkFromFile(PathOf("a.bin"), afterFirst + 1, "other", header, oneShot));
    EXPECT_EQ(nullptr, oneShot);
    EXPECT_FALSE(ReadChunkFromFile(PathOf("missing.bin"), 0, "other", header, oneShot));
}

TEST_F(ChunkArchive, ReservedHeaderIsPatchedAfterStreamingThePayload)
{
    const Bytes streamed = MakePayload(1000);
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    ASSERT_TRUE(writer.WriteChunk("abc", 3, "before", kChunkStored));
    int64_t position = -1;
    // The header is left open because the payload size is not known yet. Its position, 132 + 3 =
    // 135, is needed later to fill it in.
    writer.ReserveHeader(position);
    EXPECT_EQ(135, position);
    const int64_t start = writer.GetFile().GetPosition();
    writer.GetFile().Write(streamed.data(), 1000);
    const int size = static_cast<int>(writer.GetFile().GetPosition() - start);
    // A refused name writes nothing, so the same header can still be filled in by the next call.
    EXPECT_FALSE(writer.WriteHeaderAt(position, size, std::string(64, 's')));
    ASSERT_TRUE(writer.WriteHeaderAt(position, size, "streamed"));
    // Filling in the header must return the file position to the end, 1267. Otherwise the next
    // entry would overwrite the streamed payload.
    EXPECT_EQ(135 + 132 + 1000, writer.GetFile().GetPosition());
    ASSERT_TRUE(writer.WriteChunk("tail", 4, "after", kChunkZlib));
    ASSERT_TRUE(writer.Close());

    const Bytes bytes = LoadBytes("a.bin");
    ASSERT_GE(bytes.size(), 135u + 132u + 1000u);
    // A header filled in this way is marked as stored, with the raw size equal to the stored size,
    // so the streamed bytes have to be the final payload.
    EXPECT_EQ(ExpectedHeader("streamed", 0, 1000, 1000), Bytes(bytes.begin() + 135, bytes.begin() + 135 + 132));

    Bytes payload;
    TChunkHeader header;
    ASSERT_TRUE(Read("a.bin", "streamed", payload, &header));
    EXPECT_EQ(streamed, payload);
    EXPECT_EQ(kChunkStored, header.m_mode);
    EXPECT_EQ(1000, header.m_storedSize);
    EXPECT_EQ(1000, header.m_rawSize);
    EXPECT_EQ(1132, header.m_entrySize);
    ASSERT_TRUE(Read("a.bin", "after", payload));
    EXPECT_EQ(ToBytes("tail"), payload);
}

TEST_F(ChunkArchive, UnpatchedReservedHeaderEndsEveryWalk)
{
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    int64_t position = 0;
    // The reserved space is not a valid header until WriteHeaderAt fills it in. An entry behind it
    // is intact on disk but can't be reached, so a reservation must be completed before the
    // archive is of use.
    writer.ReserveHeader(position);
    ASSERT_TRUE(writer.WriteChunk("x", 1, "behind", kChunkStored));
    ASSERT_TRUE(writer.Close());
    Bytes payload;
    EXPECT_FALSE(Read("a.bin", "behind", payload));
}

TEST_F(ChunkArchive, CopiedZlibEntryReadsBackUnderItsNewName)
{
    const Bytes payload = MakePayload(150000); // more than one copy block
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("src.bin")));
    ASSERT_TRUE(writer.WriteChunk("a", 1, "first", kChunkStored));
    ASSERT_TRUE(writer.WriteChunk(payload.data(), 150000, "layer", kChunkZlib));
    ASSERT_TRUE(writer.Close());

    CChunkReader reader;
    ASSERT_TRUE(reader.Open(PathOf("src.bin")));
    TChunkHeader original;
    ASSERT_TRUE(reader.FindChunk("layer", original));
    CChunkWriter destination;
    ASSERT_TRUE(destination.Open(PathOf("dst.bin")));
    ASSERT_TRUE(destination.WriteChunk("zz", 2, "existing", kChunkStored));
    // Both refusals, for a missing source and for a name too long, must come before the first
    // write: the destination stays at 134, which is 132 + 2 for the entry "existing".
    EXPECT_FALSE(reader.CopyChunk("missing", "x", destination.GetFile()));
    EXPECT_FALSE(reader.CopyChunk("layer", std::string(64, 'x'), destination.GetFile()));
    EXPECT_EQ(134, destination.GetFile().GetPosition());
    ASSERT_TRUE(reader.CopyChunk("layer", "layer_0001", destination.GetFile()));
    ASSERT_TRUE(destination.Close());

    Bytes copied;
    TChunkHeader header;
    ASSERT_TRUE(Read("dst.bin", "layer_0001", copied, &header));
    EXPECT_EQ(payload, copied);
    EXPECT_EQ(kChunkZlib, header.m_mode);
    EXPECT_EQ(original.m_storedSize, header.m_storedSize);
    EXPECT_FALSE(Read("dst.bin", "layer", copied));
    // The stored bytes travel unchanged.
    const Bytes src = LoadBytes("src.bin");
    const Bytes dst = LoadBytes("dst.bin");
    ASSERT_EQ(134u + 132u + static_cast<size_t>(original.m_storedSize), dst.size());
    // The copied payload starts at 266, behind a 2-byte entry and two headers; in the source it
    // starts at 265, behind a 1-byte entry. Only the header differs, as it carries the new name.
    EXPECT_TRUE(std::equal(dst.begin() + 134 + 132, dst.end(), src.begin() + 133 + 132));
}

TEST_F(ChunkArchive, CloseReportsWritesThatFailed)
{
    CChunkWriter never;
    EXPECT_FALSE(never.Close());
    // Either call may report that no file is open; it is enough that the two don't both succeed.
    EXPECT_FALSE(never.WriteChunk("x", 1, "x", kChunkStored) && never.Close());

    CChunkWriter full;
    // This Linux device accepts being opened but fails writes as if the disk were full. Systems
    // without it skip the rest.
    if (!full.Open(Utf8ToWString("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(full.WriteChunk("x", 1, "small", kChunkStored)); // still buffered
    // The error appears only when the buffer is flushed, so a successful WriteChunk does not mean
    // the data is on disk. Callers have to check Close.
    EXPECT_FALSE(full.Close());
}

TEST_F(ChunkArchive, RefusesWhatReadersWouldRefuse)
{
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    // One byte stands behind sizes of more than kChunkMaxRawSize, so the limit must be checked
    // before the data is touched.
    const char byte = 0;
    // Nothing is read from the data before the size is refused.
    EXPECT_FALSE(writer.WriteChunk(&byte, kChunkMaxRawSize + 1, "huge", kChunkStored));
    EXPECT_FALSE(writer.WriteChunk(&byte, -1, "negative", kChunkStored));
    EXPECT_FALSE(writer.WriteChunk(&byte, 1, "mode", 2));
    EXPECT_FALSE(writer.WriteHeaderAt(0, kChunkMaxRawSize + 1, "huge"));
    EXPECT_FALSE(writer.WriteHeaderAt(0, -1, "negative"));
    EXPECT_EQ(0, writer.GetFile().GetPosition());
    ASSERT_TRUE(writer.Close());
    EXPECT_TRUE(LoadBytes("a.bin").empty());
}

// A valid archive: "first" stored at 0, "second" zlib at 137, "third" stored behind it.
class DamagedArchive : public ChunkArchive {
protected:
    // The good archive is loaded only after Close, when the buffered bytes have reached the file.
    // Tests change copies of m_good, never the file itself.
    void SetUp() override
    {
        const Bytes payload = MakePayload(5000);
        CChunkWriter writer;
        ASSERT_TRUE(writer.Open(PathOf("good.bin")));
        ASSERT_TRUE(writer.WriteChunk("first", 5, "first", kChunkStored));
        ASSERT_TRUE(writer.WriteChunk(payload.data(), 5000, "second", kChunkZlib));
        ASSERT_TRUE(writer.WriteChunk("third", 5, "third", kChunkStored));
        ASSERT_TRUE(writer.Close());
        m_good = LoadBytes("good.bin");
        // The stored size sits 12 bytes into the header. It depends on the compressor, so it is
        // read back here instead of being written down as a number.
        m_packed = GetInt32(m_good, kSecond + 12);
    }

    static int32_t GetInt32(const Bytes& bytes, size_t at)
    {
        // The top byte is shifted as unsigned, because a value of 128 or more would overflow a
        // signed int.
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                    static_cast<uint32_t>(bytes[at + 3]) << 24);
    }

    static void SetInt32(Bytes& bytes, size_t at, int32_t value)
    {
        const Bytes le = LittleEndian(value);
        std::copy(le.begin(), le.end(), bytes.begin() + static_cast<long>(at));
    }

    static const size_t kFirst = 0;
    // The first entry takes 132 header bytes and 5 payload bytes.
    static const size_t kSecond = 137;
    Bytes m_good;
    int32_t m_packed = 0;
};

TEST_F(DamagedArchive, BrokenHeadersEndTheWalk)
{
    struct Case {
        const char* what;
        size_t field;
        int32_t value;
    };
    // Each case spoils one header field at or before "second". A stored size of -132 would make a
    // step of 132 plus that size zero, so a walk that accepted it would never move on; 0x7FFFFFFF
    // would overflow 32 bits when the header size is added. The last case turns the A of the magic
    // into @ by flipping one bit.
    const Case cases[] = {
        {"negative stored size", kFirst + 12, -132},
        {"stored size beyond the end", kFirst + 12, 0x7FFFFFFF},
        {"mode 2", kSecond + 8, 2},
        {"negative mode", kSecond + 8, -1},
        {"raw size beyond 1 GiB", kSecond + 16, kChunkMaxRawSize + 1},
        {"negative raw size", kSecond + 16, -5},
        {"stored entry whose raw size differs", kFirst + 16, 6},
        {"magic", kSecond, 0x20434150 ^ 0x100},
    };
    for (const Case& c : cases) {
        Bytes bytes = m_good;
        SetInt32(bytes, c.field, c.value);
        SaveBytes("bad.bin", bytes);
        Bytes payload;
        // "second" and "third" are both out of reach, even where "third" itself is intact: with a
        // broken header the walk has no trusted way to the next one.
        EXPECT_FALSE(Read("bad.bin", "second", payload)) << c.what;
        EXPECT_FALSE(Read("bad.bin", "third", payload)) << c.what;
        CChunkReader reader;
        ASSERT_TRUE(reader.Open(PathOf("bad.bin")));
        TChunkHeader header;
        EXPECT_FALSE(reader.FindChunk("third", header)) << c.what;
    }
}

TEST_F(DamagedArchive, TruncatedArchivesKeepWhatIsWhole)
{
    // The cuts fall inside the header of "second", 10 bytes into its payload, and one byte before
    // the end of "third".
    for (size_t length : {kSecond + 100, kSecond + 132 + 10, m_good.size() - 1}) {
        SaveBytes("cut.bin", Bytes(m_good.begin(), m_good.begin() + static_cast<long>(length)));
        Bytes payload;
        EXPECT_TRUE(Read("cut.bin", "first", payload)) << length;
        EXPECT_EQ(ToBytes("first"), payload);
        // Only the last cut leaves "second" whole. An entry whose payload is cut short counts as
        // absent, while those before it still read normally.
        EXPECT_EQ(length == m_good.size() - 1, Read("cut.bin", "second", payload)) << length;
        EXPECT_FALSE(Read("cut.bin", "third", payload)) << length;
    }
}

TEST_F(DamagedArchive, DamagedZlibPayloadFailsToRead)
{
    struct Case {
        const char* what;
        size_t at;
        int32_t rawSize; // 0: keep
        uint8_t flip;
    };
    // Offsets in the cases count from the start of the file; a flip of 0 leaves the bytes alone,
    // as a raw size of 0 leaves that field alone.
    const size_t payloadStart = kSecond + 132;
    // The last byte of a zlib stream belongs to its checksum, so the second case unpacks to the
    // right bytes and must fail on the check alone. The last raw size is one more than deflate can
    // produce from m_packed bytes at 1032 to 1, so it can be refused without unpacking.
    const Case cases[] = {
        {"flipped byte in the stream", payloadStart + 20, 0, 0x5A},
        {"flipped check value", payloadStart + static_cast<size_t>(m_packed) - 1, 0, 0x01},
        {"raw size one too large", 0, 5001, 0},
        {"raw size one too small", 0, 4999, 0},
        {"raw size beyond what the stream can hold", 0, 1032 * m_packed + 1, 0},
    };
    for (const Case& c : cases) {
        Bytes bytes = m_good;
        if (c.flip)
            bytes[c.at] ^= c.flip;
        if (c.rawSize)
            SetInt32(bytes, kSecond + 16, c.rawSize);
        SaveBytes("bad.bin", bytes);
        Bytes payload;
        EXPECT_FALSE(Read("bad.bin", "second", payload)) << c.what;
        // Unlike a broken header, a damaged payload does not end the walk: the stored size of
        // "second" is still right, so "third" is found behind it.
        EXPECT_TRUE(Read("bad.bin", "third", payload)) << c.what;
    }
}

TEST_F(DamagedArchive, ZlibHeaderWithoutPayloadFails)
{
    // The file ends right after the second header. A stored size of 0 is valid for an empty entry
    // only, so the raw size of 5,000 must make the read fail and not return an empty payload.
    Bytes bytes(m_good.begin(), m_good.begin() + kSecond + 132);
    SetInt32(bytes, kSecond + 12, 0); // no stored bytes, yet 5,000 raw bytes
    SaveBytes("bad.bin", bytes);
    Bytes payload;
    EXPECT_FALSE(Read("bad.bin", "second", payload));
}

TEST_F(DamagedArchive, ListingWalksTheHeadersOnce)
{
    CChunkReader reader;
    ASSERT_TRUE(reader.Open(PathOf("good.bin")));
    std::vector<TChunkEntry> entries;
    // The second argument limits the number of entries. Reaching it exactly is no error as long as
    // no further entry follows.
    ASSERT_TRUE(reader.ListChunks(entries, 3));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_header.GetName(), "first");
    EXPECT_EQ(entries[1].m_header.GetName(), "second");
    EXPECT_EQ(entries[2].m_header.GetName(), "third");
    EXPECT_EQ(entries[0].m_payloadOffset, 132);
    EXPECT_EQ(entries[1].m_payloadOffset, static_cast<int>(kSecond + 132));
    uint8_t* data = nullptr;
    // The second entry is read before the first, so ReadChunkAt has to go by the offset in the
    // entry and not by where the last read ended. Each block it returns is freed by the caller.
    ASSERT_TRUE(reader.ReadChunkAt(entries[1], data));
    EXPECT_EQ(Bytes(data, data + 5000), MakePayload(5000));
    std::free(data);
    ASSERT_TRUE(reader.ReadChunkAt(entries[0], data));
    EXPECT_EQ(Bytes(data, data + 5), ToBytes("first"));
    std::free(data);

    // With one entry too many the call answers false but keeps the two that fitted.
    EXPECT_FALSE(reader.ListChunks(entries, 2));
    EXPECT_EQ(entries.size(), 2u);

    Bytes bytes = m_good;
    SetInt32(bytes, kSecond + 8, 2);
    SaveBytes("bad.bin", bytes);
    CChunkReader damaged;
    ASSERT_TRUE(damaged.Open(PathOf("bad.bin")));
    // A broken header ends the list without making the call fail, so success does not prove that
    // the archive is whole. The size of 1 also shows that the two entries from the call before are
    // replaced, not added to.
    EXPECT_TRUE(damaged.ListChunks(entries, 10));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_header.GetName(), "first");
}

TEST_F(ChunkArchive, StoredEntriesInMemoryMatchTheWriter)
{
    const Bytes payload = MakePayload(700);
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("a.bin")));
    ASSERT_TRUE(writer.WriteChunk(payload.data(), 700, "_ImageFile_", kChunkStored));
    ASSERT_TRUE(writer.WriteChunk(nullptr, 0, "empty", kChunkStored));
    ASSERT_TRUE(writer.Close());
    std::vector<uint8_t> memory;
    // The second call appends behind the first, so the buffer holds a complete archive of 132 +
    // 700 + 132 = 964 bytes, equal to the file.
    ASSERT_TRUE(AppendStoredChunk(memory, payload.data(), 700, "_ImageFile_"));
    ASSERT_TRUE(AppendStoredChunk(memory, nullptr, 0, "empty"));
    EXPECT_EQ(memory, LoadBytes("a.bin"));
    EXPECT_FALSE(AppendStoredChunk(memory, "x", 1, std::string(64, 'n')));
    EXPECT_FALSE(AppendStoredChunk(memory, nullptr, 5, "null"));
    // Refused entries, here for a long name and for a null pointer with a size of 5, must leave
    // the buffer at its old length, so a caller can go on appending.
    EXPECT_EQ(memory.size(), LoadBytes("a.bin").size());
}

} // namespace
} // namespace vask
