#include "_manga/core/zlib_block.h"

#include "_manga/core/lexical.h"

#include <QByteArray>

#include <libdeflate.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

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

struct TDecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// One decompressor per thread, made on first use; null when it cannot be had.
libdeflate_decompressor* ThreadDecompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, TDecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

struct TCompressorFree {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// Every zlib block is deflated at the default level, 6: libdeflate's packs
// layer tiles a little smaller than zlib's own, in about a third of the time.
const int kDeflateLevel = 6;

// One compressor per thread, made on first use (it holds a few hundred
// kilobytes of match tables, which many small blocks from many threads would
// otherwise map and unmap again and again); null when it cannot be had.
libdeflate_compressor* ThreadCompressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, TCompressorFree> compressor(
        libdeflate_alloc_compressor(kDeflateLevel));
    return compressor.get();
}

} // namespace

bool CompressZlib(const void* source, int length, void* destination, int& compressedLength, int capacity)
{
    compressedLength = 0;
    if (length < 0)
        return false;
    if (length == 0)
        return true;
    libdeflate_compressor* compressor = ThreadCompressor();
    if (compressor == nullptr)
        return false;
    const size_t bound = libdeflate_zlib_compress_bound(compressor, static_cast<size_t>(length));
    if (bound > INT_MAX)
        return false;
    // Straight into the destination when the worst case fits; otherwise
    // through a block of the worst case, which tells the full length.
    if (capacity >= 0 && bound <= static_cast<size_t>(capacity)) {
        const size_t packed = libdeflate_zlib_compress(compressor, source, static_cast<size_t>(length), destination,
                                                       bound);
        compressedLength = static_cast<int>(packed);
        return packed > 0;
    }
    uint8_t* scratch = static_cast<uint8_t*>(std::malloc(bound));
    if (scratch == nullptr)
        return false;
    const size_t packed = libdeflate_zlib_compress(compressor, source, static_cast<size_t>(length), scratch, bound);
    compressedLength = static_cast<int>(packed);
    const bool fits = packed > 0 && packed <= static_cast<size_t>(capacity > 0 ? capacity : 0);
    if (fits)
        std::memcpy(destination, scratch, packed);
    std::free(scratch);
    return fits;
}

bool UncompressZlibInto(const void* source, int length, void* destination, int& inflatedLength, int capacity)
{
    inflatedLength = 0;
    if (!IsUsableLength(length) || capacity < 0)
        return false;
    if (length == 0)
        return true;
    libdeflate_decompressor* decompressor = ThreadDecompressor();
    if (decompressor == nullptr)
        return false;
    // The inflater stops as soon as the output would pass the capacity and
    // ignores bytes after the end of the stream.
    size_t produced = 0;
    const libdeflate_result result = libdeflate_zlib_decompress(decompressor, source, static_cast<size_t>(length),
                                                                destination, static_cast<size_t>(capacity), &produced);
    if (result == LIBDEFLATE_SUCCESS)
        inflatedLength = static_cast<int>(produced);
    else if (result == LIBDEFLATE_INSUFFICIENT_SPACE)
        inflatedLength = capacity < INT_MAX ? capacity + 1 : INT_MAX;
    return result == LIBDEFLATE_SUCCESS;
}

bool UncompressZlib(const void* source, int length, void* destination, int& inflatedLength, int capacity)
{
    inflatedLength = 0;
    if (!IsUsableLength(length) || capacity < 0)
        return false;
    if (length == 0)
        return true;
    // The scratch keeps the destination untouched by a stream that turns out
    // damaged or too large.
    uint8_t* scratch = static_cast<uint8_t*>(std::malloc(capacity > 0 ? static_cast<size_t>(capacity) : 1));
    if (scratch == nullptr)
        return false;
    const bool inflated = UncompressZlibInto(source, length, scratch, inflatedLength, capacity);
    if (inflated && inflatedLength > 0)
        std::memcpy(destination, scratch, static_cast<size_t>(inflatedLength));
    std::free(scratch);
    return inflated;
}

bool UncompressZlibToBuffer(const void* source, int length, CStringBuffer& buffer)
{
    if (!IsUsableLength(length) || length == 0)
        return false;
    const QByteArray inflated = Inflate(source, length, 0);
    return !inflated.isEmpty() && buffer.Append(inflated.constData(), inflated.size());
}

} // namespace vask
