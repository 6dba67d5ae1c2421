#include "_manga/core/zlib_block.h"

#include "_manga/core/lexical.h"

#include <QByteArray>

#include <climits>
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
    if (!IsUsableLength(length))
        return false;
    if (length == 0)
        return true;
    const QByteArray inflated = Inflate(source, length, capacity > 0 ? capacity : 0);
    if (inflated.isNull())
        return false;
    inflatedLength = inflated.size();
    if (inflatedLength > capacity)
        return false;
    if (inflatedLength > 0)
        std::memcpy(destination, inflated.constData(), static_cast<size_t>(inflatedLength));
    return true;
}

bool UncompressZlibToBuffer(const void* source, int length, CStringBuffer& buffer)
{
    if (!IsUsableLength(length) || length == 0)
        return false;
    const QByteArray inflated = Inflate(source, length, 0);
    return !inflated.isEmpty() && buffer.Append(inflated.constData(), inflated.size());
}

} // namespace vask
