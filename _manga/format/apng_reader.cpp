/*
 * Checks a PNG's chunks against the order rules and composes its frames onto a canvas.
 * CApngChunkRules is a state machine used twice: Open runs a whole pass to settle the error and
 * whether the file is animated, then the reader opens the file again and feeds a second instance
 * while it decodes. Compressed data gathers in m_collector until the chunk after a data run shows
 * that the frame is complete. LoadApngFrames drives the reader and keeps copies within its limits;
 * the probes need the rules alone.
 */
#include "_manga/format/apng_reader.h"

#include "_manga/core/text_encoding.h"
#include "_manga/core/zlib_block.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/image/blt.h"
#include "_manga/raster/list_draw.h"

#include <QImage>

#include <vector>

namespace vask {

namespace {

constexpr int kAnimationControlData = 8;
constexpr uint8_t kDisposeBackground = 1;
constexpr uint8_t kDisposePrevious = 2;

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

bool IsAnimationChunk(int32_t id)
{
    return id == kChunkActl || id == kChunkFctl || id == kChunkFdat;
}

// Opens the file and reads past the signature.
bool OpenPng(CFile& file, const WString& path, int64_t& fileLength)
{
    uint8_t signature[kPngSignatureSize];
    fileLength = GetFileLength(path);
    return file.OpenRead(path) && file.Read(signature, kPngSignatureSize) && IsPngSignature(signature);
}

// Feeds every chunk of the file to the rules, up to IEND, the last whole
// chunk or the refusal, then settles them; a probe stops as soon as the file
// cannot be a sound animation. False when the file is not a PNG file.
bool ScanPng(const WString& path, CApngChunkRules& rules, bool probe)
{
    CFile file;
    int64_t fileLength = 0;
    if (!OpenPng(file, path, fileLength))
        return false;
    CCrc32 crc;
    TPngChunk chunk;
    std::vector<uint8_t> data;
    // Take answers kChunkIend for a refusal too, so this one test ends the walk in both cases.
    while (ReadPngChunk(file, fileLength, crc, chunk, data) && rules.Take(chunk, data.data()) != kChunkIend) {
        // Leaving without Finish keeps m_animated false, so ScanApng still answers false.
        if (probe && !rules.MayBeAnimated())
            return true;
    }
    rules.Finish();
    return true;
}

// A sound animation's rules, else false.
bool ScanApng(const WString& path, CApngChunkRules& rules)
{
    return ScanPng(path, rules, true) && rules.GetError() == kApngSound && rules.IsAnimated();
}

} // namespace

void LoadApngFrameControl(const uint8_t* data, TApngFrameControl& control)
{
    control.m_sequence = LoadPngU32(data);
    control.m_width = LoadPngU32(data + 4);
    control.m_height = LoadPngU32(data + 8);
    control.m_x = LoadPngU32(data + 12);
    control.m_y = LoadPngU32(data + 16);
    control.m_delayNumerator = LoadPngU16(data + 20);
    control.m_delayDenominator = LoadPngU16(data + 22);
    control.m_disposeOp = data[24];
    control.m_blendOp = data[25];
}

int32_t CApngChunkRules::Take(const TPngChunk& chunk, const uint8_t* data)
{
    const bool critical = IsCriticalPngChunk(chunk.m_type);
    if (m_error != kApngSound)
        return kChunkIend;
    // A damaged critical chunk refuses the file. A damaged ancillary one goes on as id -1: it is
    // passed over, yet it still counts as a chunk and still ends a run of IDAT or fdAT.
    if (!chunk.m_sound && critical)
        return Refuse(kApngBadChecksum);
    const int32_t id = chunk.m_sound ? chunk.m_id : -1;
    // The count goes up here, so TakeHeader sees 1 for the first chunk and more than 1 for a
    // repeated IHDR.
    if (m_chunks++ == 0 && id != kChunkIhdr)
        return Refuse(kApngBadHeader);
    if (id != kChunkIdat) {
        // Once set, this stays set: with IDAT, tEXt, IDAT the second IDAT finds m_dataEnded and is
        // refused.
        m_dataEnded = m_dataEnded || m_inData;
        m_inData = false;
    }
    // Only cleared here; TakeFrameData sets it after reading the old value, which tells it whether
    // the previous chunk was an fdAT too.
    m_inFrameData = m_inFrameData && id == kChunkFdat;
    switch (id) {
    case kChunkIhdr: return TakeHeader(chunk, data);
    case kChunkPlte: return TakePalette(chunk);
    case kChunkIdat: return TakeImageData();
    case kChunkTrns: return TakeTransparency();
    case kChunkActl: return TakeAnimationControl(chunk, data);
    case kChunkFctl: return TakeFrameControl(chunk, data);
    case kChunkFdat: return TakeFrameData(chunk, data);
    case kChunkIend: return kChunkIend;
    default: return critical ? Refuse(kApngUnknownCritical) : -1;
    }
}

void CApngChunkRules::Finish()
{
    if (m_chunks == 0)
        Refuse(kApngBadHeader);
    if (!m_seenData)
        Refuse(kApngBadImageData);
    // m_frameHasData covers the last frame only; an earlier frame without data was already caught
    // by the fcTL that followed it. m_frameHasData starts out true, so the acTL and the frame
    // count have to be tested as well.
    m_animated = m_error == kApngSound && m_animation && !m_animationFault && m_frames == m_expectedFrames &&
                 m_frameHasData;
}

int32_t CApngChunkRules::Refuse(int32_t error)
{
    // The first error is the one reported; later ones do not replace it.
    if (m_error == kApngSound)
        m_error = error;
    return kChunkIend;
}

int32_t CApngChunkRules::FaultAnimation()
{
    // The file stays readable: -1 passes over this chunk, and the fault only rules out animation.
    m_animationFault = true;
    return -1;
}

int32_t CApngChunkRules::TakeHeader(const TPngChunk& chunk, const uint8_t* data)
{
    if (m_chunks > 1 || chunk.m_length != kPngHeaderSize)
        return Refuse(kApngBadHeader);
    LoadPngHeader(data, m_header);
    if (!IsImageSide(m_header.m_width) || !IsImageSide(m_header.m_height) || !IsPngHeaderValid(m_header))
        return Refuse(kApngBadHeader);
    return kChunkIhdr;
}

int32_t CApngChunkRules::TakePalette(const TPngChunk& chunk)
{
    const bool indexed = m_header.m_colorType == 3;
    const bool badLength = chunk.m_length == 0 || chunk.m_length % 3 != 0 || chunk.m_length > 3 * 256;
    // Bit 2 is set in colour types 2, 3 and 6, so the grey types 0 and 4 are refused a palette.
    if ((m_header.m_colorType & 2) == 0 || m_seenPalette || m_seenData || (indexed && badLength))
        return Refuse(kApngBadPalette);
    m_seenPalette = true;
    // Only colour types 2 and 6 get here with a bad length. Their palette is optional, so it is
    // passed over, but it counts as seen and a second PLTE is still refused.
    return badLength ? -1 : kChunkPlte;
}

int32_t CApngChunkRules::TakeImageData()
{
    if (m_header.m_colorType == 3 && !m_seenPalette)
        return Refuse(kApngBadPalette);
    if (m_dataEnded)
        return Refuse(kApngBadImageData);
    m_seenData = true;
    m_inData = true;
    // The frame of an fcTL before the data is the IDAT image.
    if (m_frames > 0 && !m_frameAfterData)
        m_frameHasData = true;
    return kChunkIdat;
}

int32_t CApngChunkRules::TakeTransparency()
{
    // A palette image's transparency refers to palette entries, so it has to come after PLTE.
    if (m_seenData || m_seenTransparency || (m_header.m_colorType == 3 && !m_seenPalette))
        return -1;
    m_seenTransparency = true;
    return kChunkTrns;
}

int32_t CApngChunkRules::TakeAnimationControl(const TPngChunk& chunk, const uint8_t* data)
{
    if (m_seenData)
        return -1;
    // The length is tested first, so that the counts are not read from a shorter chunk.
    if (m_animation || chunk.m_length != kAnimationControlData || LoadPngU32(data) == 0)
        return FaultAnimation();
    m_animation = true;
    m_expectedFrames = LoadPngU32(data);
    m_playCount = LoadPngU32(data + 4);
    return kChunkActl;
}

int32_t CApngChunkRules::TakeFrameControl(const TPngChunk& chunk, const uint8_t* data)
{
    if (!m_animation || chunk.m_length != kApngFrameControlSize)
        return FaultAnimation();
    TApngFrameControl control;
    LoadApngFrameControl(data, control);
    const bool whole = control.m_x == 0 && control.m_y == 0 && control.m_width == m_header.m_width &&
                       control.m_height == m_header.m_height;
    // fcTL and fdAT share one counter that must run without gaps, for example fcTL 0, IDAT, fcTL
    // 1, fdAT 2, fdAT 3. m_frameHasData is false here when the previous fcTL got no data; its
    // initial true lets the first fcTL pass.
    if (control.m_sequence != m_sequence++ || !m_frameHasData || !IsFrameInCanvas(control) ||
        (!m_seenData && !whole) || control.m_disposeOp > 2 || control.m_blendOp > 1)
        return FaultAnimation();
    ++m_frames;
    m_frameHasData = false;
    // Decides which chunks may fill this frame: IDAT when the fcTL came before the data, fdAT when
    // it came after.
    m_frameAfterData = m_seenData;
    // A delay of 5 over 0 adds 5 / 100, or 0.05 seconds.
    m_seconds += static_cast<double>(control.m_delayNumerator) /
                 (control.m_delayDenominator == 0 ? 100 : control.m_delayDenominator);
    return kChunkFctl;
}

int32_t CApngChunkRules::TakeFrameData(const TPngChunk& chunk, const uint8_t* data)
{
    const bool continues = m_inFrameData;
    m_inFrameData = true;
    // The length test comes before the read of the sequence number. A frame that already has data
    // accepts more only directly after another fdAT; otherwise its run was split.
    if (!m_animation || chunk.m_length < 4 || LoadPngU32(data) != m_sequence++ || !m_frameAfterData ||
        (m_frameHasData && !continues))
        return FaultAnimation();
    m_frameHasData = true;
    return kChunkFdat;
}

bool CApngChunkRules::IsFrameInCanvas(const TApngFrameControl& control) const
{
    // The sums are made in 64 bits: an offset of 4294967295 plus a width of 2 would wrap to 1 in
    // 32 bits and pass.
    return IsImageSide(control.m_width) && IsImageSide(control.m_height) &&
           uint64_t{control.m_x} + control.m_width <= m_header.m_width &&
           uint64_t{control.m_y} + control.m_height <= m_header.m_height;
}

bool GetApngInfo(const WString& path, uint32_t& width, uint32_t& height, uint32_t& frameCount, uint32_t& playCount)
{
    CApngChunkRules rules;
    // The outputs keep their values when the probe fails.
    if (!ScanApng(path, rules))
        return false;
    width = rules.GetHeader().m_width;
    height = rules.GetHeader().m_height;
    frameCount = rules.GetFrameCount();
    playCount = rules.GetPlayCount();
    return true;
}

bool IsApng(const WString& path)
{
    uint32_t width = 0, height = 0, frameCount = 0, playCount = 0;
    return GetApngInfo(path, width, height, frameCount, playCount);
}

double GetApngDuration(const WString& path)
{
    CApngChunkRules rules;
    return ScanApng(path, rules) ? rules.GetSeconds() : 0;
}

bool CApngReader::Open(const WString& path)
{
    CApngChunkRules rules;
    // The whole file is walked, not probed, because a later chunk can still refuse it and a still
    // image is welcome here.
    if (!ScanPng(path, rules, false))
        return false;
    m_error = rules.GetError();
    m_animated = rules.IsAnimated();
    // The scan used a CFile of its own; m_file starts again just past the signature, where
    // ReadChunk expects the first chunk.
    if (m_error == kApngSound && !OpenPng(m_file, path, m_fileLength))
        m_error = kApngNotPng;
    return m_error == kApngSound;
}

bool CApngReader::ReadChunk(CImage32& frame, bool& gotFrame, int32_t& frameIndex, int32_t& delayNumerator,
                            int32_t& delayDenominator)
{
    gotFrame = false;
    frameIndex = m_frameCounter;
    const int32_t id = NextChunk();
    // A data run is known to be over only when another kind of chunk, or the end of the file,
    // follows it.
    const bool fdatEnded = m_previousId == kChunkFdat && id != kChunkFdat;
    const bool idatEnded = m_previousId == kChunkIdat && id != kChunkIdat;
    m_previousId = id;
    // The frame must go out before ProcessChunk: the chunk that ended it may be the next fcTL,
    // which overwrites the offsets, ops and delays this frame still needs.
    if (fdatEnded || idatEnded) {
        if (!(idatEnded ? EmitDefaultImage(frame) : EmitAnimationFrame(frame)))
            return false;
        gotFrame = true;
        delayNumerator = m_frameControl.m_delayNumerator;
        delayDenominator = m_frameControl.m_delayDenominator;
    }
    // The last frame is ended by IEND, so the result can be false while gotFrame is true; callers
    // must look at gotFrame first.
    return id != kChunkIend && ProcessChunk(id);
}

int32_t CApngReader::NextChunk()
{
    // A file cut short ends like one with IEND, so the data gathered so far is still tried as a
    // frame.
    if (!ReadPngChunk(m_file, m_fileLength, m_crc, m_chunk, m_data))
        return kChunkIend;
    const int32_t id = m_rules.Take(m_chunk, m_data.data());
    // The scan's verdict is needed here: these rules find a wrong frame count only at the end, so
    // without m_animated the first frames of such a file would come out as an animation.
    return m_animated || !IsAnimationChunk(id) ? id : -1;
}

bool CApngReader::ProcessChunk(int32_t id)
{
    switch (id) {
    case kChunkIhdr: return ReadHeader();
    case kChunkIdat: return AppendData(0);
    case kChunkFdat: return AppendData(4); // after the sequence number
    case kChunkPlte:
    case kChunkTrns: UpdatePalette(id); return true;
    case kChunkActl: ReadAnimationControl(); return true;
    case kChunkFctl: ReadFrameControl(); return true;
    default: return true;
    }
}

// A header whose image the rest of the file could never fill is refused
// before the canvas is sized by it.
bool CApngReader::ReadHeader()
{
    LoadPngHeader(m_data.data(), m_header);
    // The bytes left times the largest zlib ratio bound what the file can unpack to.
    const int64_t left = m_fileLength - m_file.GetPosition();
    if (GetPngMinimumRawBytes(m_header.m_width, m_header.m_height, m_header) > kZlibMaxRatio * left)
        return false;
    if (!m_canvas.Resize(static_cast<int32_t>(m_header.m_width), static_cast<int32_t>(m_header.m_height)))
        return false;
    m_canvas.Fill(TPixel32{0});
    return true;
}

void CApngReader::ReadAnimationControl()
{
    m_frameCount = LoadPngU32(m_data.data());
    m_playCount = LoadPngU32(m_data.data() + 4);
}

// A first fcTL after the default image: that image is no frame of the
// animation, which starts on transparent black.
void CApngReader::ReadFrameControl()
{
    LoadApngFrameControl(m_data.data(), m_frameControl);
    // The counter is 1 here only if the IDAT image went out before this first fcTL. With an fcTL
    // ahead of the data it is still 0, and the IDAT image is the first frame.
    if (m_frameCounter == 1 && m_frameControl.m_sequence == 0) {
        m_defaultImage = false;
        m_canvas.Fill(TPixel32{0});
    }
}

uint8_t CApngReader::GetDisposeOp() const
{
    // Before the first frame the canvas is all transparent, so clearing the frame's rectangle
    // gives the same result as restoring, without a saved copy.
    return m_frameControl.m_sequence == 0 && m_frameControl.m_disposeOp == kDisposePrevious
               ? kDisposeBackground
               : m_frameControl.m_disposeOp;
}

bool CApngReader::AppendData(uint32_t offset)
{
    // Cannot wrap below 0: the rules pass an fdAT only with at least 4 bytes.
    const uint32_t length = m_chunk.m_length - offset;
    return length == 0 || m_collector.Append(m_data.data() + offset, static_cast<int>(length));
}

void CApngReader::UpdatePalette(int32_t id)
{
    const int length = static_cast<int>(m_chunk.m_length);
    if (id == kChunkPlte)
        SetPngPaletteColors(m_palette, m_data.data(), length);
    else
        SetPngTransparency(m_palette, m_header.m_colorType, m_data.data(), length);
}

bool CApngReader::SaveAndDecode(uint32_t width, uint32_t height, CImage32& saved, CImage32& decoded)
{
    // The copy has to be taken before the frame is drawn; Dispose puts it back.
    if (GetDisposeOp() == kDisposePrevious && !saved.Copy(m_canvas))
        return false;
    return DecodePngImage(static_cast<int32_t>(width), static_cast<int32_t>(height), m_header, m_collector, m_palette,
                          decoded);
}

bool CApngReader::EmitDefaultImage(CImage32& frame)
{
    CImage32 saved;
    CImage32 decoded;
    // This image covers the whole canvas, so it replaces the content and the blend op does not
    // matter.
    if (!SaveAndDecode(m_header.m_width, m_header.m_height, saved, decoded) || !m_canvas.Copy(decoded) ||
        !frame.Copy(m_canvas))
        return false;
    ++m_frameCounter;
    // Comes after the copy into frame, which must show the canvas before disposal.
    Dispose(saved, decoded.GetWidth(), decoded.GetHeight());
    return true;
}

bool CApngReader::EmitAnimationFrame(CImage32& frame)
{
    CImage32 saved;
    CImage32 decoded;
    if (!SaveAndDecode(m_frameControl.m_width, m_frameControl.m_height, saved, decoded))
        return false;
    // Blend op 1 lays the frame over the canvas by its alpha; op 0 replaces the pixels, alpha
    // included.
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
    // Op 0 leaves the canvas for the next frame to draw on. Only the frame's own rectangle is
    // cleared for "background". m_frameControl has not changed since SaveAndDecode, so saved is
    // filled whenever it is restored here.
    const uint8_t op = GetDisposeOp();
    if (op == kDisposeBackground)
        m_canvas.FillRect(static_cast<int32_t>(m_frameControl.m_x), static_cast<int32_t>(m_frameControl.m_y), width,
                          height, TPixel32{0});
    else if (op == kDisposePrevious)
        m_canvas.CopyFrom(saved);
}

namespace {

bool AddFrame(TImageList& list, const CImage32& frame, int64_t& pixels)
{
    pixels += static_cast<int64_t>(frame.GetPixelCount());
    // The new frame is already in the total, so the limit holds with it included. At 1920 x 1080,
    // 2073600 pixels each, 517 frames fit and the 518th is refused.
    if (list.m_count >= kMaxApngFrames || pixels > kMaxApngFramePixels)
        return false;
    std::unique_ptr<CImage32> copy(new CImage32);
    if (!copy->Copy(frame))
        return false;
    list.m_images[list.m_count] = std::move(copy);
    // m_last takes the count before the increment, the index of the frame just stored.
    list.m_last = list.m_count++;
    return true;
}

void LoadInterlacedStill(const WString& path, TImageList& list)
{
    // The list is emptied first, so the still ends up at index 0 as its only image, or the list
    // stays empty if Qt cannot read the file.
    for (int i = 0; i < list.m_count; ++i)
        list.m_images[i].reset();
    list.m_count = 0;
    list.m_last = -1;
    QImage still;
    CImage32 image;
    int64_t pixels = 0;
    // Qt hands out palette, grey and 16-bit images as they are stored.
    if (still.load(ToQString(path)) && QImageToImage(still.convertToFormat(QImage::Format_ARGB32), image))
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
    // Ends at the end of the file, at a chunk the reader fails on, or at the first frame the list
    // does not take.
    while (more && adding) {
        CImage32 frame;
        bool gotFrame = false;
        int32_t index = 0, numerator = 0, denominator = 0;
        more = reader.ReadChunk(frame, gotFrame, index, numerator, denominator);
        // The first ReadChunk takes in IHDR, so an interlaced file leaves the loop before its data
        // is decoded.
        if (reader.GetHeader().m_interlace != 0) {
            LoadInterlacedStill(path, list);
            break;
        }
        // Tested even when more is false, since the last frame arrives with that result.
        if (gotFrame)
            adding = AddFrame(list, frame, pixels);
    }
    // True once the file opened, even if a frame failed to decode or a limit cut the list short.
    return true;
}

} // namespace vask
