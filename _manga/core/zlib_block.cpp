#include "_manga/core/zlib_block.h"

#include "_manga/core/lexical.h"

#include <QByteArray>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vask {

namespace {

const int kQtPrefixSize = 4;

// Qt's compressed form: the expected inflated size, 32-bit big-endian, then the stream.
QByteArray WithQtPrefix(const void* source, int length, int expectedSize)
{
    QByteArray block(kQtPrefixSize + length, '\0');
    const unsigned size = static_cast<unsigned>(expectedSize);
    block[0] = static_cast<char>(size >> 24);
    block[1] = static_cast<char>(size >> 16);
    block[2] = static_cast<char>(size >> 8);
    block[3] = static_cast<char>(size);
    std::memcpy(block.data() + kQtPrefixSize, source, static_cast<size_t>(length));
    return block;
}

// qUncompress answers a damaged stream with a null array and a sound one,
// even an empty one, with a non-null array.
QByteArray Inflate(const void* source, int length, int expectedSize)
{
    const QByteArray block = WithQtPrefix(source, length, expectedSize);
    return qUncompress(reinterpret_cast<const uchar*>(block.constData()), block.size());
}

bool IsUsableLength(int length)
{
    return length >= 0 && length <= INT_MAX - kQtPrefixSize;
}

enum TInflateResult { INFLATE_DONE, INFLATE_DAMAGED, INFLATE_TOO_LARGE };

// Inflates into out until the stream ends or out is full. A full out means
// the stream holds more than out's size minus one: too large, with produced
// set to that size. A damaged or truncated stream gives produced 0. Bytes
// after the end of the stream are ignored.
TInflateResult InflateBounded(const void* source, int length, uint8_t* out, size_t outSize, int& produced)
{
    produced = 0;
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return INFLATE_DAMAGED;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    stream.avail_in = static_cast<uInt>(length);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(outSize);
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0)
        status = inflate(&stream, Z_NO_FLUSH);
    const size_t total = stream.total_out;
    inflateEnd(&stream);
    if (status == Z_STREAM_END && total < outSize) {
        produced = static_cast<int>(total);
        return INFLATE_DONE;
    }
    if (total == outSize) {
        produced = static_cast<int>(std::min<size_t>(outSize, INT_MAX));
        return INFLATE_TOO_LARGE;
    }
    return INFLATE_DAMAGED;
}

} // namespace

bool CompressZlib(const void* source, int length, void* destination, int& compressedLength, int capacity)
{
    compressedLength = 0;
    if (length < 0)
        return false;
    if (length == 0)
        return true;
    const QByteArray packed = qCompress(static_cast<const uchar*>(source), length, -1);
    if (packed.size() <= kQtPrefixSize)
        return false; // the deflater itself failed
    compressedLength = packed.size() - kQtPrefixSize;
    if (compressedLength > capacity)
        return false;
    std::memcpy(destination, packed.constData() + kQtPrefixSize, static_cast<size_t>(compressedLength));
    return true;
}

bool UncompressZlib(const void* source, int length, void* destination, int& inflatedLength, int capacity)
{
    inflatedLength = 0;
    if (!IsUsableLength(length) || capacity < 0)
        return false;
    if (length == 0)
        return true;
    // One byte beyond the capacity tells a stream that is too large without
    // inflating the rest of it; the scratch keeps the destination untouched
    // by a stream that turns out damaged.
    const size_t scratchSize = static_cast<size_t>(capacity) + 1;
    uint8_t* scratch = static_cast<uint8_t*>(std::malloc(scratchSize));
    if (scratch == nullptr)
        return false;
    const TInflateResult result = InflateBounded(source, length, scratch, scratchSize, inflatedLength);
    if (result == INFLATE_DONE && inflatedLength > 0)
        std::memcpy(destination, scratch, static_cast<size_t>(inflatedLength));
    std::free(scratch);
    return result == INFLATE_DONE;
}

bool UncompressZlibToBuffer(const void* source, int length, CStringBuffer& buffer)
{
    if (!IsUsableLength(length) || length == 0)
        return false;
    const QByteArray inflated = Inflate(source, length, 0);
    return !inflated.isEmpty() && buffer.Append(inflated.constData(), inflated.size());
}

} // namespace vask
