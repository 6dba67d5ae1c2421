/*
 * Checks the zlib block functions against the system zlib in both directions: what one side packs,
 * the other must unpack. Sample data comes from a fixed generator, and the helpers wrap the
 * packing calls so that tests can compare whole vectors. Destinations are often filled with a
 * marker byte first, which shows whether a refused call wrote anything. The reported length has
 * its own meaning for each kind of failure, and the tests pin that down as well.
 */
#include "_manga/core/zlib_block.h"

#include "_manga/core/lexical.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vask {
namespace {

// Every seventh byte is pseudo-random and the rest rise by one every 13 bytes, so the data packs
// well but not trivially. The fixed seed makes each call with the same size return the same bytes,
// which the tests rely on when they call it again.
std::vector<uint8_t> MakeSample(int size)
{
    std::vector<uint8_t> data(static_cast<size_t>(size));
    uint32_t x = 12345;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[static_cast<size_t>(i)] = static_cast<uint8_t>((i % 7 == 0) ? (x >> 16) : i / 13);
    }
    return data;
}

std::vector<uint8_t> SystemDeflate(const std::vector<uint8_t>& data, int level)
{
    // compressBound gives the worst-case size, so the buffer cannot be too small. The size
    // variable carries the capacity in and the packed length out.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(Z_OK, compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level));
    out.resize(size);
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data)
{
    // The extra room covers streams that are longer than their data, as happens with very short or
    // random input.
    std::vector<uint8_t> out(data.size() + 1024);
    int length = -1;
    EXPECT_TRUE(CompressZlib(data.data(), static_cast<int>(data.size()), out.data(), length,
                             static_cast<int>(out.size())));
    out.resize(static_cast<size_t>(length));
    return out;
}

TEST(CompressZlib, WritesABareZlibStreamThatSystemZlibInflates)
{
    const std::vector<uint8_t> data = MakeSample(20000);
    const std::vector<uint8_t> packed = Deflate(data);
    ASSERT_GT(packed.size(), 2u);
    EXPECT_EQ(0x78, packed[0]);
    // A zlib header read as a big-endian number is a multiple of 31; 0x78 0x9C, for example, is
    // 30876 = 31 * 996.
    EXPECT_EQ(0, ((packed[0] << 8) | packed[1]) % 31) << "zlib header check bits";

    // With 16 spare bytes, a stream that inflates to slightly too much shows up as a wrong size in
    // the comparison instead of a buffer error.
    std::vector<uint8_t> inflated(data.size() + 16);
    uLongf size = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(Z_OK, uncompress(inflated.data(), &size, packed.data(), static_cast<uLong>(packed.size())));
    inflated.resize(size);
    EXPECT_EQ(data, inflated);
    // At most 2 % above the system zlib's default-level stream, and the same
    // bytes again when one thread deflates block after block.
    EXPECT_LE(packed.size() * 100, SystemDeflate(data, Z_DEFAULT_COMPRESSION).size() * 102);
    // A block of another size goes in between, so state left over from one block would change the
    // bytes of the next.
    const std::vector<uint8_t> small = Deflate(MakeSample(300));
    EXPECT_EQ(packed, Deflate(data));
    EXPECT_EQ(small, Deflate(MakeSample(300)));
}

TEST(CompressZlib, EmptyBlockHasEmptyStream)
{
    uint8_t destination = 0xAB;
    int length = -1;
    // Null source and no capacity are fine for an empty block, since nothing is read or written.
    EXPECT_TRUE(CompressZlib(nullptr, 0, &destination, length, 0));
    EXPECT_EQ(0, length);
    EXPECT_EQ(0xAB, destination);
}

TEST(CompressZlib, ResultTooLargeReportsFullLengthAndLeavesDestination)
{
    const std::vector<uint8_t> zeros(1000, 0);
    std::vector<uint8_t> destination(10, 0xCD);
    int length = -1;
    EXPECT_FALSE(CompressZlib(zeros.data(), 1000, destination.data(), length, 10));
    // On this failure the length is the size the caller has to provide, not the number of bytes
    // written.
    EXPECT_GT(length, 10);
    EXPECT_EQ(std::vector<uint8_t>(10, 0xCD), destination);

    // Retrying with the reported length succeeds.
    destination.assign(static_cast<size_t>(length), 0);
    int again = -1;
    EXPECT_TRUE(CompressZlib(zeros.data(), 1000, destination.data(), again, length));
    EXPECT_EQ(length, again);
}

TEST(CompressZlib, NegativeLengthFails)
{
    uint8_t destination[16] = {};
    int length = -1;
    EXPECT_FALSE(CompressZlib(destination, -5, destination, length, 16));
    // The length of 0 tells a bad argument from a small destination, which reports more than the
    // capacity.
    EXPECT_EQ(0, length);
}

TEST(UncompressZlib, InflatesStreamsOfAnyDeflater)
{
    const std::vector<uint8_t> data = MakeSample(5000);
    // Levels 1 and 9 make the system zlib choose different matches, so the inflater cannot depend
    // on the habits of its own deflater.
    for (const std::vector<uint8_t>& packed : {Deflate(data), SystemDeflate(data, 1), SystemDeflate(data, 9)}) {
        std::vector<uint8_t> out(data.size());
        int length = -1;
        EXPECT_TRUE(UncompressZlib(packed.data(), static_cast<int>(packed.size()), out.data(), length, 5000));
        EXPECT_EQ(5000, length);
        EXPECT_EQ(data, out);
    }
}

TEST(UncompressZlib, CapacityIsOnlyAnUpperBound)
{
    const std::vector<uint8_t> data = MakeSample(300);
    const std::vector<uint8_t> packed = Deflate(data);
    std::vector<uint8_t> out(1000, 0xEE);
    int length = -1;
    EXPECT_TRUE(UncompressZlib(packed.data(), static_cast<int>(packed.size()), out.data(), length, 1000));
    EXPECT_EQ(300, length);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
    // The first byte after the 300 results still has its marker, so spare capacity stays
    // untouched.
    EXPECT_EQ(0xEE, out[300]);
}

TEST(UncompressZlib, TooSmallCapacityStopsOneBytePastItAndLeavesDestination)
{
    const std::vector<uint8_t> packed = Deflate(MakeSample(5000));
    std::vector<uint8_t> out(4999, 0x11);
    int length = -1;
    EXPECT_FALSE(UncompressZlib(packed.data(), static_cast<int>(packed.size()), out.data(), length, 4999));
    // This is the capacity plus one, which here happens to equal the full size. It only says "too
    // large": the bomb below holds 67108864 bytes but reports 65537, so the value is no guide for
    // a retry, unlike the one from CompressZlib.
    EXPECT_EQ(5000, length);
    EXPECT_EQ(std::vector<uint8_t>(4999, 0x11), out);

    // A bomb is refused after capacity + 1 bytes, long before its end.
    const std::vector<uint8_t> bomb = Deflate(std::vector<uint8_t>(64 << 20, 0));
    std::vector<uint8_t> tile(65536, 0x11);
    EXPECT_FALSE(UncompressZlib(bomb.data(), static_cast<int>(bomb.size()), tile.data(), length, 65536));
    EXPECT_EQ(65537, length);
    EXPECT_EQ(std::vector<uint8_t>(65536, 0x11), tile);
}

TEST(UncompressZlib, EmptySourceAndEmptyStreamAreTheEmptyBlock)
{
    uint8_t out = 0x22;
    int length = -1;
    EXPECT_TRUE(UncompressZlib(nullptr, 0, &out, length, 100));
    EXPECT_EQ(0, length);

    // Packing nothing still gives a stream with header, end marker and checksum. It inflates to
    // zero bytes and so succeeds even with a capacity of 0.
    const std::vector<uint8_t> emptyStream = SystemDeflate({}, 6);
    length = -1;
    EXPECT_TRUE(UncompressZlib(emptyStream.data(), static_cast<int>(emptyStream.size()), &out, length, 0));
    EXPECT_EQ(0, length);
    EXPECT_EQ(0x22, out);
}

TEST(UncompressZlib, DamagedStreamsFail)
{
    const std::vector<uint8_t> data = MakeSample(4000);
    const std::vector<uint8_t> packed = Deflate(data);

    std::vector<uint8_t> truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    std::vector<uint8_t> badChecksum = packed;
    // The last four bytes are the checksum of the inflated data. Flipping a bit there leaves all
    // the data readable, so the error appears only at the very end, and the destination must not
    // have been written by then.
    badChecksum.back() ^= 0x01;
    std::vector<uint8_t> notZlib = MakeSample(64);
    // The low four bits of the first byte name the method and must be 8 for deflate; here they are
    // 3.
    notZlib[0] = 0x13;
    std::vector<uint8_t> headerOnly(packed.begin(), packed.begin() + 2);

    for (const std::vector<uint8_t>& bad : {truncated, badChecksum, notZlib, headerOnly}) {
        std::vector<uint8_t> out(data.size(), 0x33);
        int length = -1;
        EXPECT_FALSE(UncompressZlib(bad.data(), static_cast<int>(bad.size()), out.data(), length, 4000));
        EXPECT_EQ(0, length);
        EXPECT_EQ(std::vector<uint8_t>(data.size(), 0x33), out);
    }
}

// In place: the answers and lengths of UncompressZlib, the bytes when true.
TEST(UncompressZlibInto, AnswersAsUncompressZlib)
{
    const std::vector<uint8_t> data = MakeSample(4000);
    const std::vector<uint8_t> packed = Deflate(data);
    std::vector<uint8_t> badChecksum = packed;
    badChecksum.back() ^= 0x01;
    const std::vector<uint8_t> truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    struct TCase {
        const char* what;
        std::vector<uint8_t> source;
        int capacity;
    } cases[] = {
        {"sound", packed, 4000},
        {"room to spare", packed, 4100},
        {"one byte short", packed, 3999},
        {"bad checksum", badChecksum, 4000},
        {"truncated", truncated, 4000},
        {"empty source", {}, 4000},
        {"negative capacity", packed, -1},
    };
    for (const TCase& c : cases) {
        // Both buffers are as large as the biggest capacity in the table and start out equal, so
        // comparing them whole also covers the bytes after the 4000 results.
        std::vector<uint8_t> safe(4100, 0x44);
        std::vector<uint8_t> inPlace(4100, 0x44);
        int safeLength = -1;
        int inPlaceLength = -1;
        const int length = static_cast<int>(c.source.size());
        const bool expected = UncompressZlib(c.source.data(), length, safe.data(), safeLength, c.capacity);
        EXPECT_EQ(expected, UncompressZlibInto(c.source.data(), length, inPlace.data(), inPlaceLength, c.capacity))
            << c.what;
        EXPECT_EQ(safeLength, inPlaceLength) << c.what;
        // After a failure only the answer and the length have to agree. The in-place function may
        // have written part of the data by then, so its bytes mean nothing.
        if (expected) {
            EXPECT_EQ(safe, inPlace) << c.what;
        }
    }
}

TEST(UncompressZlibToBuffer, AppendsInflatedBytes)
{
    const std::vector<uint8_t> data = MakeSample(70000);
    const std::vector<uint8_t> packed = Deflate(data);
    CStringBuffer buffer;
    ASSERT_TRUE(buffer.AppendString("head"));
    EXPECT_TRUE(UncompressZlibToBuffer(packed.data(), static_cast<int>(packed.size()), buffer));
    // No capacity is passed here; the buffer has to take all 70000 bytes behind the four already
    // in it.
    ASSERT_EQ(4 + 70000, buffer.GetLength());
    EXPECT_EQ(0, std::memcmp(buffer.GetData(), "head", 4));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.GetData() + 4));
}

TEST(UncompressZlibToBuffer, NothingInflatedLeavesBufferUnchanged)
{
    const std::vector<uint8_t> emptyStream = SystemDeflate({}, 6);
    const std::vector<uint8_t> garbage = MakeSample(50);
    CStringBuffer buffer;
    ASSERT_TRUE(buffer.AppendString("keep"));
    // The stream is valid, and UncompressZlib answers true for such a one. Here true means that
    // bytes were appended, so an empty result counts as false, like garbage or no source.
    EXPECT_FALSE(UncompressZlibToBuffer(emptyStream.data(), static_cast<int>(emptyStream.size()), buffer));
    EXPECT_FALSE(UncompressZlibToBuffer(garbage.data(), static_cast<int>(garbage.size()), buffer));
    EXPECT_FALSE(UncompressZlibToBuffer(nullptr, 0, buffer));
    EXPECT_EQ(4, buffer.GetLength());
    EXPECT_STREQ("keep", buffer.GetString());
}

} // namespace
} // namespace vask
