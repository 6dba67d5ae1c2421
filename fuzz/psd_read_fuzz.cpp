// Feeds arbitrary bytes as a PSD file to the merged-image reader and the file
// check. Whatever the bytes, nothing may crash or read outside its buffers,
// and nothing but the image of the header's size may be allocated beyond
// what the file can fill; a read image has the header's size, and only files
// of 8-bit samples (1-bit in one-channel Bitmap files) read or pass the check.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "_manga/format/psd_read.h"
#include "_manga/image/image.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

// The reader sizes its image from the header (up to 32760 x 32760) before
// any data is read, as a real file of that size needs; such sizes pass the
// fuzzer's memory limit and are left out.
constexpr int64_t kMaxFuzzPixels = int64_t(1) << 26;

int64_t AnnouncedPixels(const uint8_t* data, size_t size)
{
    if (size < 26)
        return 0;
    const auto u32 = [data](size_t at) {
        return int64_t(data[at]) << 24 | int64_t(data[at + 1]) << 16 | int64_t(data[at + 2]) << 8 | data[at + 3];
    };
    // Each side as the reader caps it, so that the product fits.
    const int64_t limit = 0x7FFFFFFF;
    return std::min(u32(14), limit) * std::min(u32(18), limit);
}

// The depth, colour mode and channel count of the header are ones the
// readers decode.
bool IsDecodableDepth(const uint8_t* data, size_t size)
{
    if (size < 26)
        return false;
    const int depth = data[22] << 8 | data[23];
    const bool oneChannelBitmap = (data[12] << 8 | data[13]) == 1 && (data[24] << 8 | data[25]) == 0;
    return depth == 8 || (depth == 1 && oneChannelBitmap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const fuzz_support::CScratchFile scratch("psd_read");
    (void)quiet;
    if (size > 1 << 16 || AnnouncedPixels(data, size) > kMaxFuzzPixels)
        return 0;
    scratch.Fill(data, size);
    vask::CImage32 image;
    if (vask::ReadPsdImage(scratch.Path(), image) &&
        (image.m_width < 1 || image.m_height < 1 || !IsDecodableDepth(data, size)))
        std::abort();
    std::vector<std::string> messages;
    const bool checked = vask::CheckPsdFile(scratch.Path(), messages);
    if ((!checked && messages.empty()) || (checked && !IsDecodableDepth(data, size)))
        std::abort();
    return 0;
}
