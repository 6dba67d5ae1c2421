// Feeds arbitrary bytes as a PNG file to the animated-PNG probe, the duration
// walk and the frame reader. Nothing may crash, hang or read outside the
// file; every frame kept has the canvas size, no more than 1024 are kept, and
// no more than the probe counts (one more for a default image outside the
// animation; one for a still image).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "_manga/core/maths.h"
#include "_manga/format/apng_reader.h"
#include "_manga/format/png_codec.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

// A canvas the size a header asks for is allocated whole: inputs naming a
// large one (in any "IHDR", to keep the test simple) only measure the
// allocator.
bool NamesLargeCanvas(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 12 <= size; ++i) {
        if (std::memcmp(data + i, "IHDR", 4) != 0)
            continue;
        const uint64_t w = vask::LoadPngU32(data + i + 4);
        const uint64_t h = vask::LoadPngU32(data + i + 8);
        if (w * h > (uint64_t{1} << 22))
            return true;
    }
    return false;
}

// Makes the checksum of every whole chunk after the signature right; false
// when none was wrong.
bool MendChecksums(std::vector<uint8_t>& bytes)
{
    vask::CCrc32 crc;
    bool mended = false;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = vask::LoadPngU32(bytes.data() + at);
        if (length > bytes.size() - at - 12)
            break;
        const uint32_t sum = crc.Calc(bytes.data() + at + 4, size_t{length} + 4);
        uint8_t* stored = bytes.data() + at + 8 + length;
        if (vask::LoadPngU32(stored) != sum) {
            vask::StorePngU32(stored, sum);
            mended = true;
        }
        at += size_t{length} + 12;
    }
    return mended;
}

void ReadFile(const fuzz_support::CScratchFile& file, const uint8_t* data, size_t size)
{
    file.Fill(data, size);
    const vask::WString path = file.Path();
    uint32_t width = 0, height = 0, frames = 0, plays = 0;
    const bool animated = vask::GetApngInfo(path, width, height, frames, plays);
    if (animated != vask::IsApng(path) || vask::GetApngDuration(path) < 0)
        std::abort();
    vask::TImageList list;
    const bool opened = vask::LoadApngFrames(path, list);
    if (list.m_count > vask::kMaxApngFrames || (!opened && list.m_count != 0) || list.m_last != list.m_count - 1 ||
        list.m_count > (animated ? int64_t{frames} + 1 : 1))
        std::abort();
    for (int i = 1; i < list.m_count; ++i) {
        if (list.m_images[i]->GetWidth() != list.m_images[0]->GetWidth() ||
            list.m_images[i]->GetHeight() != list.m_images[0]->GetHeight())
            std::abort();
    }
}

} // namespace

// Each input is read as it is and, when a chunk checksum in it is wrong, once
// more with every checksum made right, so that mutations reach past the
// checksum test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const fuzz_support::CScratchFile file("apng_read");
    (void)quiet;
    if (size > 1 << 16 || NamesLargeCanvas(data, size))
        return 0;
    ReadFile(file, data, size);
    std::vector<uint8_t> mended(data, data + size);
    if (MendChecksums(mended))
        ReadFile(file, mended.data(), mended.size());
    return 0;
}
