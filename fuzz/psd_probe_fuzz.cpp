// Feeds arbitrary bytes as a PSD file to the header probes and the thumbnail
// reader. Whatever the bytes, nothing may crash or read outside its buffers;
// a missing thumbnail leaves the 128 x 128 checkerboard.
#include <cstdint>
#include <cstdlib>

#include "_manga/format/psd_probe.h"
#include "_manga/image/image.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

bool DecodeNothing(vask::CImage32&, const uint8_t* bytes, int32_t count)
{
    volatile uint8_t sum = 0;
    for (int32_t k = 0; k < count; ++k)
        sum = static_cast<uint8_t>(sum + bytes[k]);
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const fuzz_support::CScratchFile scratch("psd_probe");
    (void)quiet;
    if (size > 1 << 16)
        return 0;
    scratch.Fill(data, size);
    int32_t depth = 0;
    vask::ProbePsdDepth(scratch.Path(), depth);
    vask::IsPsdGrey(scratch.Path());
    vask::CImage32 thumbnail;
    int32_t width = 0;
    int32_t height = 0;
    if (!vask::ReadPsdThumbnail(scratch.Path(), thumbnail, width, height, DecodeNothing) &&
        thumbnail.m_width != 128)
        std::abort();
    return 0;
}
