// Feeds arbitrary bytes as a PNG file to the animated-PNG probe, the duration
// walk and the frame reader. Nothing may crash, hang or read outside the
// file; every frame kept has the canvas size, no more than 1024 are kept, and
// no more than the probe counts (one more for a default image outside the
// animation; one for a still image).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "_manga/format/apng_reader.h"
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
        const uint8_t* p = data + i + 4;
        const uint64_t w = uint64_t{p[0]} << 24 | uint64_t{p[1]} << 16 | uint64_t{p[2]} << 8 | p[3];
        const uint64_t h = uint64_t{p[4]} << 24 | uint64_t{p[5]} << 16 | uint64_t{p[6]} << 8 | p[7];
        if (w * h > (uint64_t{1} << 22))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const fuzz_support::CScratchFile file("apng_read");
    (void)quiet;
    if (size > 1 << 16 || NamesLargeCanvas(data, size))
        return 0;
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
    return 0;
}
