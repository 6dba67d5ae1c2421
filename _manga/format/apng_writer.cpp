#include "_manga/format/apng_writer.h"

#include "_manga/format/apng_reader.h"
#include "_manga/format/png_codec.h"
#include "_manga/image/image.h"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace vask {

namespace {

// Compressed rows go out in data chunks of at most this many bytes.
constexpr int kDataChunkSize = 8192;
// Length, type, 8 data bytes and checksum of the animation control chunk.
constexpr int kAnimationControlSize = 20;

} // namespace

CApngWriter::~CApngWriter()
{
    Finish();
    m_file.Close();
}

void CApngWriter::Reset()
{
    m_open = false;
    m_framesPerSecond = 24;
    m_playCount = 0;
    m_framesWritten = 0;
    m_sequence = 0;
    m_animationControlPosition = 0;
    m_completeLength = 0;
    m_writeError = 0;
}

bool CApngWriter::Open(const WString& path, int32_t framesPerSecond, int32_t playCount)
{
    m_file.Close();
    m_framesWritten = 0;
    m_sequence = 0;
    m_animationControlPosition = 0;
    m_completeLength = 0;
    m_writeError = 0;
    m_path = path;
    m_framesPerSecond = framesPerSecond;
    m_playCount = playCount;
    uint8_t signature[kPngSignatureSize];
    // Written out at once: a full disk shows here, not at the first frame.
    m_open = m_file.OpenWrite(path) && m_file.Write(WritePngSignature(signature), kPngSignatureSize) &&
             m_file.Flush();
    m_completeLength = m_file.GetPosition();
    return m_open;
}

void CApngWriter::NoteWriteError()
{
    if (m_writeError == 0)
        m_writeError = errno != 0 ? errno : -1;
}

bool CApngWriter::IsAtItsPath()
{
    if (m_file.IsAtPath(m_path))
        return true;
    errno = ENOENT;
    return false;
}

bool CApngWriter::AddFrame(const CImage32& image, const TRect& rect, int32_t delay)
{
    if (!m_open || m_file.GetHandle() == nullptr || m_writeError != 0)
        return false;
    // Packed before anything is written, so that no frame control goes out
    // without its data.
    std::unique_ptr<uint8_t[]> data;
    int length = 0;
    if (!PackPngRows(image, rect, data, length))
        return false;
    errno = 0;
    if (m_framesWritten == 0)
        WriteHeader(image);
    WriteFrameControl(rect, delay);
    WriteFrameData(data.get(), length);
    // Written out at once, so that a full disk shows at its frame and the
    // frames before it stay whole.
    if (m_file.IsWriteFailed() || !m_file.Flush() || !IsAtItsPath()) {
        NoteWriteError();
        return false;
    }
    ++m_framesWritten;
    m_completeLength = m_file.GetPosition();
    return true;
}

bool CApngWriter::AddFullFrame(const CImage32& image, int32_t delay)
{
    return AddFrame(image, TRect(0, 0, image.GetWidth(), image.GetHeight()), delay);
}

void CApngWriter::WriteHeader(const CImage32& image)
{
    uint8_t header[13] = {};
    StorePngU32(header, static_cast<uint32_t>(image.GetWidth()));
    StorePngU32(header + 4, static_cast<uint32_t>(image.GetHeight()));
    header[8] = 8; // bit depth
    header[9] = 6; // colour type RGBA
    WritePngChunk(m_file, m_crc, "IHDR", header, sizeof header);
    m_animationControlPosition = m_file.GetPosition();
    const uint8_t reserved[kAnimationControlSize] = {};
    m_file.Write(reserved, kAnimationControlSize);
}

void CApngWriter::WriteFrameControl(const TRect& rect, int32_t delay)
{
    uint8_t control[26] = {};
    StorePngU32(control, static_cast<uint32_t>(m_sequence++));
    StorePngU32(control + 4, static_cast<uint32_t>(rect.w));
    StorePngU32(control + 8, static_cast<uint32_t>(rect.h));
    StorePngU32(control + 12, static_cast<uint32_t>(rect.x));
    StorePngU32(control + 16, static_cast<uint32_t>(rect.y));
    StorePngU16(control + 20, static_cast<uint16_t>(delay));
    StorePngU16(control + 22, static_cast<uint16_t>(m_framesPerSecond));
    // Dispose op 0 and blend op 0 stay.
    WritePngChunk(m_file, m_crc, "fcTL", control, sizeof control);
}

void CApngWriter::WriteFrameData(const uint8_t* data, int length)
{
    const bool defaultImage = m_framesWritten == 0;
    for (int offset = 0; offset < length; offset += kDataChunkSize) {
        const int part = std::min(kDataChunkSize, length - offset);
        if (defaultImage) {
            WritePngChunk(m_file, m_crc, "IDAT", data + offset, part);
        } else {
            uint8_t sequence[4];
            StorePngU32(sequence, static_cast<uint32_t>(m_sequence++));
            WritePngChunk(m_file, m_crc, "fdAT", sequence, 4, data + offset, part);
        }
    }
}

void CApngWriter::Finish()
{
    if (!m_open || m_file.GetHandle() == nullptr)
        return;
    errno = 0;
    // A frame the file could not take is cut off; a file that cannot be cut
    // is left without the end, not passed off as complete.
    if (m_writeError != 0 && !m_file.Truncate(m_completeLength)) {
        m_file.Close();
        return;
    }
    if (m_framesWritten > 0) {
        WritePngChunk(m_file, m_crc, "IEND", nullptr, 0);
        uint8_t control[8];
        StorePngU32(control, static_cast<uint32_t>(m_framesWritten));
        StorePngU32(control + 4, static_cast<uint32_t>(m_playCount));
        m_file.Rewind();
        m_file.Skip(m_animationControlPosition);
        WritePngChunk(m_file, m_crc, "acTL", control, sizeof control);
    }
    const bool atPath = IsAtItsPath();
    m_file.Close();
    if (m_file.IsWriteFailed() || !atPath)
        NoteWriteError();
}

bool SavePng(const WString& path, const CImage32& image)
{
    CReplacingFile target(path);
    const WString& temporary = target.GetTemporaryPath();
    if (temporary.empty())
        return false;
    bool ok = false;
    {
        CApngWriter writer;
        ok = writer.Open(temporary, 1, 0) && writer.AddFullFrame(image, 1);
        writer.Finish();
        ok = ok && !writer.HasWriteFailed();
    }
    uint32_t width = 0, height = 0, frameCount = 0, playCount = 0;
    ok = target.Sync() && ok && GetApngInfo(temporary, width, height, frameCount, playCount) &&
         width == static_cast<uint32_t>(image.GetWidth()) && height == static_cast<uint32_t>(image.GetHeight()) &&
         frameCount == 1;
    return target.Commit(ok);
}

} // namespace vask
