#include "_manga/format/apng_reader.h"

#include "_manga/core/text_encoding.h"
#include "_manga/core/qt_bridge.h"
#include "_manga/image/blt.h"
#include "_manga/raster/list_draw.h"

#include <QImage>

#include <vector>

namespace vask {

namespace {

constexpr int kAnimationControlData = 8;
constexpr int kFrameControlData = 26;

enum {
    kChunkIhdr = 1,
    kChunkIend = 2,
    kChunkIdat = 3,
    kChunkTrns = 4,
    kChunkPlte = 6,
    kChunkActl = 10,
    kChunkFctl = 11,
    kChunkFdat = 12,
};

bool IsImageSide(uint32_t side)
{
    return side > 0 && side <= static_cast<uint32_t>(kMaxImageSize);
}

// Opens the file and reads past the signature.
bool OpenPng(CFile& file, const WString& path, int64_t& fileLength)
{
    uint8_t signature[kPngSignatureSize];
    fileLength = GetFileLength(path);
    return file.OpenRead(path) && file.Read(signature, kPngSignatureSize) && IsPngSignature(signature);
}

// Moves on to the chunk's checksum, the data being read up to here.
bool SkipToChecksum(CFile& file, int64_t dataEnd)
{
    return dataEnd == file.GetPosition() || file.Skip(dataEnd - file.GetPosition());
}

// Reads the data of a chunk of at least size bytes (the rest stays unread).
bool ReadRecord(CFile& file, uint32_t length, uint8_t* record, int size)
{
    return length >= static_cast<uint32_t>(size) && file.Read(record, size);
}

bool ReadData(CFile& file, uint32_t length, std::vector<uint8_t>& data)
{
    data.resize(length);
    return length == 0 || file.Read(data.data(), static_cast<int>(length));
}

} // namespace

bool GetApngInfo(const WString& path, uint32_t& width, uint32_t& height, uint32_t& frameCount, uint32_t& playCount)
{
    CFile file;
    int64_t fileLength = 0;
    if (!OpenPng(file, path, fileLength))
        return false;
    uint32_t length = 0;
    char type[4];
    while (ReadPngChunkHeader(file, fileLength, length, type)) {
        const int64_t dataEnd = file.GetPosition() + length;
        const int32_t id = GetPngChunkId(type);
        uint8_t record[kPngHeaderSize];
        if (id == kChunkIhdr) {
            if (!ReadRecord(file, length, record, kPngHeaderSize))
                return false;
            TPngHeader header;
            LoadPngHeader(record, header);
            width = header.m_width;
            height = header.m_height;
        } else if (id == kChunkActl) {
            if (!ReadRecord(file, length, record, kAnimationControlData))
                return false;
            frameCount = LoadPngU32(record);
            playCount = LoadPngU32(record + 4);
            return true;
        }
        if (!SkipToChecksum(file, dataEnd) || !file.Skip(4) || file.GetPosition() >= fileLength)
            return false;
    }
    return false;
}

bool IsApng(const WString& path)
{
    uint32_t width = 0, height = 0, frameCount = 0, playCount = 0;
    return GetApngInfo(path, width, height, frameCount, playCount);
}

double GetApngDuration(const WString& path)
{
    CFile file;
    int64_t fileLength = 0;
    if (!IsApng(path) || !OpenPng(file, path, fileLength))
        return 0;
    double seconds = 0;
    uint32_t length = 0;
    char type[4];
    while (ReadPngChunkHeader(file, fileLength, length, type)) {
        const int64_t dataEnd = file.GetPosition() + length;
        if (GetPngChunkId(type) == kChunkFctl) {
            uint8_t record[kFrameControlData];
            if (!ReadRecord(file, length, record, kFrameControlData))
                break;
            const uint16_t denominator = LoadPngU16(record + 22);
            seconds += static_cast<double>(LoadPngU16(record + 20)) / (denominator == 0 ? 100 : denominator);
        }
        if (!SkipToChecksum(file, dataEnd) || !file.Skip(4))
            break;
    }
    return seconds;
}

bool CApngReader::Open(const WString& path)
{
    return OpenPng(m_file, path, m_fileLength);
}

bool CApngReader::ReadChunk(CImage32& frame, bool& gotFrame, int32_t& frameIndex, int32_t& delayNumerator,
                            int32_t& delayDenominator)
{
    gotFrame = false;
    frameIndex = m_frameCounter;
    uint32_t length = 0;
    char type[4];
    if (!ReadPngChunkHeader(m_file, m_fileLength, length, type))
        return false;
    const int64_t dataEnd = m_file.GetPosition() + length;
    const int32_t id = GetPngChunkId(type);
    const bool last = dataEnd + 4 >= m_fileLength;
    const bool fdatEnded = m_previousId == kChunkFdat && (id != kChunkFdat || last);
    const bool idatEnded = m_previousId == kChunkIdat && (id != kChunkIdat || last);
    if (fdatEnded || idatEnded) {
        if (!(idatEnded ? EmitDefaultImage(frame) : EmitAnimationFrame(frame)))
            return false;
        gotFrame = true;
        delayNumerator = m_frameControl.m_delayNumerator;
        delayDenominator = m_frameControl.m_delayDenominator;
    }
    if (id == kChunkIend)
        return false;
    if (length > 0) {
        if (!ProcessChunk(id, length))
            return false;
        m_previousId = id;
    }
    uint8_t checksum[4];
    if (!SkipToChecksum(m_file, dataEnd) || !m_file.Read(checksum, 4))
        return false;
    m_lastChecksum = LoadPngU32(checksum);
    return m_file.GetPosition() < m_fileLength;
}

bool CApngReader::ProcessChunk(int32_t id, uint32_t length)
{
    switch (id) {
    case kChunkIhdr: return ReadHeader(length);
    case kChunkIdat: return AppendData(length);
    case kChunkFdat:
        // No room for the sequence number: nothing to append.
        return length < 4 || (m_file.Skip(4) && AppendData(length - 4));
    case kChunkPlte:
    case kChunkTrns: return UpdatePalette(id, length);
    case kChunkActl: return ReadAnimationControl(length);
    case kChunkFctl: return ReadFrameControl(length);
    default: return true;
    }
}

bool CApngReader::ReadHeader(uint32_t length)
{
    uint8_t record[kPngHeaderSize];
    if (!ReadRecord(m_file, length, record, kPngHeaderSize))
        return false;
    LoadPngHeader(record, m_header);
    if (!IsImageSide(m_header.m_width) || !IsImageSide(m_header.m_height) ||
        !m_canvas.Resize(static_cast<int32_t>(m_header.m_width), static_cast<int32_t>(m_header.m_height)))
        return false;
    m_canvas.Fill(TPixel32{0});
    return true;
}

bool CApngReader::ReadAnimationControl(uint32_t length)
{
    uint8_t record[kAnimationControlData];
    if (!ReadRecord(m_file, length, record, kAnimationControlData))
        return false;
    m_frameCount = LoadPngU32(record);
    m_playCount = LoadPngU32(record + 4);
    return true;
}

bool CApngReader::ReadFrameControl(uint32_t length)
{
    uint8_t record[kFrameControlData];
    if (!ReadRecord(m_file, length, record, kFrameControlData))
        return false;
    TApngFrameControl& control = m_frameControl;
    control.m_sequence = LoadPngU32(record);
    control.m_width = LoadPngU32(record + 4);
    control.m_height = LoadPngU32(record + 8);
    control.m_x = LoadPngU32(record + 12);
    control.m_y = LoadPngU32(record + 16);
    control.m_delayNumerator = LoadPngU16(record + 20);
    control.m_delayDenominator = LoadPngU16(record + 22);
    control.m_disposeOp = record[24];
    control.m_blendOp = record[25];
    if (m_frameCounter == 1 && control.m_sequence == 0)
        m_defaultImage = false;
    const uint64_t right = uint64_t{control.m_x} + control.m_width;
    const uint64_t bottom = uint64_t{control.m_y} + control.m_height;
    return IsImageSide(control.m_width) && IsImageSide(control.m_height) &&
           right <= static_cast<uint64_t>(m_canvas.GetWidth()) && bottom <= static_cast<uint64_t>(m_canvas.GetHeight());
}

bool CApngReader::AppendData(uint32_t length)
{
    std::vector<uint8_t> data;
    return ReadData(m_file, length, data) && m_collector.Append(data.data(), static_cast<int>(length));
}

bool CApngReader::UpdatePalette(int32_t id, uint32_t length)
{
    std::vector<uint8_t> data;
    if (!ReadData(m_file, length, data))
        return false;
    if (id == kChunkPlte)
        SetPngPaletteColors(m_palette, data.data(), static_cast<int>(length));
    else
        SetPngPaletteAlphas(m_palette, data.data(), static_cast<int>(length));
    return true;
}

bool CApngReader::SaveAndDecode(uint32_t width, uint32_t height, CImage32& saved, CImage32& decoded)
{
    if (m_frameControl.m_disposeOp == 2 && !saved.Copy(m_canvas))
        return false;
    return DecodePngImage(static_cast<int32_t>(width), static_cast<int32_t>(height), m_header, m_collector, m_palette,
                          decoded);
}

bool CApngReader::EmitDefaultImage(CImage32& frame)
{
    CImage32 saved;
    CImage32 decoded;
    if (!SaveAndDecode(m_header.m_width, m_header.m_height, saved, decoded) || !m_canvas.Copy(decoded) ||
        !frame.Copy(m_canvas))
        return false;
    ++m_frameCounter;
    Dispose(saved, decoded.GetWidth(), decoded.GetHeight());
    return true;
}

bool CApngReader::EmitAnimationFrame(CImage32& frame)
{
    CImage32 saved;
    CImage32 decoded;
    if (!SaveAndDecode(m_frameControl.m_width, m_frameControl.m_height, saved, decoded))
        return false;
    TPaintContext32 ctx(m_frameControl.m_blendOp == 1 ? PAINT_NORMAL : PAINT_COPY);
    BltWhole(ctx, m_canvas, static_cast<int32_t>(m_frameControl.m_x), static_cast<int32_t>(m_frameControl.m_y),
             decoded);
    if (!frame.Copy(m_canvas))
        return false;
    if (m_frameCounter == 1 && !m_defaultImage)
        m_defaultImage = true;
    else
        ++m_frameCounter;
    Dispose(saved, decoded.GetWidth(), decoded.GetHeight());
    return true;
}

void CApngReader::Dispose(const CImage32& saved, int32_t width, int32_t height)
{
    if (m_frameControl.m_disposeOp == 1)
        m_canvas.FillRect(static_cast<int32_t>(m_frameControl.m_x), static_cast<int32_t>(m_frameControl.m_y), width,
                          height, TPixel32{0});
    else if (m_frameControl.m_disposeOp == 2)
        m_canvas.CopyFrom(saved);
}

namespace {

bool AddFrame(TImageList& list, const CImage32& frame, int64_t& pixels)
{
    pixels += static_cast<int64_t>(frame.GetPixelCount());
    if (list.m_count >= kMaxApngFrames || pixels > kMaxApngFramePixels)
        return false;
    std::unique_ptr<CImage32> copy(new CImage32);
    if (!copy->Copy(frame))
        return false;
    list.m_images[list.m_count] = std::move(copy);
    list.m_last = list.m_count++;
    return true;
}

void LoadInterlacedStill(const WString& path, TImageList& list)
{
    for (int i = 0; i < list.m_count; ++i)
        list.m_images[i].reset();
    list.m_count = 0;
    list.m_last = -1;
    QImage still;
    CImage32 image;
    int64_t pixels = 0;
    if (still.load(ToQString(path)) && QImageToImage(still, image))
        AddFrame(list, image, pixels);
}

} // namespace

bool LoadApngFrames(const WString& path, TImageList& list)
{
    CApngReader reader;
    if (!reader.Open(path))
        return false;
    int64_t pixels = 0;
    bool adding = true;
    bool more = true;
    while (more && adding) {
        CImage32 frame;
        bool gotFrame = false;
        int32_t index = 0, numerator = 0, denominator = 0;
        more = reader.ReadChunk(frame, gotFrame, index, numerator, denominator);
        if (reader.GetHeader().m_interlace != 0) {
            LoadInterlacedStill(path, list);
            break;
        }
        if (gotFrame)
            adding = AddFrame(list, frame, pixels);
    }
    return true;
}

} // namespace vask
