// Feeds arbitrary bytes to the zlib block functions and checks them against the
// system zlib: the first two bytes are the capacity (little-endian), the rest is the stream.
// A stream that does not inflate leaves the destination untouched; the in-place
// inflate answers the same and inflates the same bytes.
// The rest is also deflated and must inflate back unchanged.
#include <QtGlobal>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "_manga/core/lexical.h"
#include "_manga/core/zlib_block.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

// The system zlib's view of the stream: whether it is whole and sound, and its bytes.
bool SystemInflate(const uint8_t* data, int size, std::vector<uint8_t>& out)
{
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    uint8_t block[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = block;
        stream.avail_out = sizeof(block);
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), block, block + (sizeof(block) - stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

void CheckInflate(const uint8_t* stream, int size, int capacity)
{
    std::vector<uint8_t> expected;
    const bool sound = SystemInflate(stream, size, expected);

    std::vector<uint8_t> out(static_cast<size_t>(capacity) + 1, 0xA5);
    int length = -1;
    const bool ok = vask::UncompressZlib(stream, size, out.data(), length, capacity);
    Check(out[static_cast<size_t>(capacity)] == 0xA5); // nothing beyond the capacity
    if (ok) {
        Check(length <= capacity);
        // The inflater accepts a few codes zlib reserves (the output still
        // matches the stream's checksum); what zlib inflates must agree.
        Check(size == 0 || !sound ||
              (std::equal(expected.begin(), expected.end(), out.begin()) &&
               expected.size() == static_cast<size_t>(length)));
    } else {
        // Too large is told as capacity + 1 without inflating the rest, so a
        // stream damaged further on may be told too large as well.
        Check(length == 0 || length == capacity + 1);
        Check(!sound || expected.size() > static_cast<size_t>(capacity));
        Check(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xA5; })); // left untouched
    }
    // In place: the same answers, the same inflated bytes when true (those
    // after them may be changed), nothing beyond the capacity.
    std::vector<uint8_t> inPlace(static_cast<size_t>(capacity) + 1, 0xA5);
    int inPlaceLength = -1;
    Check(vask::UncompressZlibInto(stream, size, inPlace.data(), inPlaceLength, capacity) == ok);
    Check(inPlaceLength == length && inPlace[static_cast<size_t>(capacity)] == 0xA5);
    if (ok)
        Check(std::equal(out.begin(), out.begin() + length, inPlace.begin()));

    vask::CStringBuffer buffer;
    const bool appended = vask::UncompressZlibToBuffer(stream, size, buffer);
    Check(appended == (sound && !expected.empty()));
    if (appended)
        Check(buffer.GetLength() == static_cast<int>(expected.size()) &&
              std::memcmp(buffer.GetData(), expected.data(), expected.size()) == 0);
}

void CheckRoundTrip(const uint8_t* data, int size)
{
    std::vector<uint8_t> packed(static_cast<size_t>(size) + 64);
    int packedLength = -1;
    Check(vask::CompressZlib(data, size, packed.data(), packedLength, static_cast<int>(packed.size())));
    std::vector<uint8_t> back(static_cast<size_t>(size) + 1);
    int length = -1;
    Check(vask::UncompressZlib(packed.data(), packedLength, back.data(), length, size));
    Check(length == size && std::memcmp(back.data(), data, static_cast<size_t>(size)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(Quiet), true);
    (void)quiet;
    if (size < 2 || size > (1u << 20))
        return 0;
    const int capacity = data[0] | data[1] << 8;
    const uint8_t* stream = data + 2;
    const int streamSize = static_cast<int>(size - 2);
    CheckInflate(stream, streamSize, capacity);
    CheckRoundTrip(stream, streamSize);
    return 0;
}
