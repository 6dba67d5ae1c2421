// Feeds arbitrary bytes as a PSD file to the merged-image reader and the file
// check. Whatever the bytes, nothing may crash, read outside its buffers or
// allocate beyond what the file can fill; a read image has the header's size.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "_manga/format/psd_read.h"
#include "_manga/image/image.h"
#include "fuzz/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const fuzz_support::CScratchFile scratch("psd_read");
    (void)quiet;
    if (size > 1 << 16)
        return 0;
    scratch.Fill(data, size);
    vask::CImage32 image;
    if (vask::ReadPsdImage(scratch.Path(), image) && (image.m_width < 1 || image.m_height < 1))
        std::abort();
    std::vector<std::string> messages;
    if (!vask::CheckPsdFile(scratch.Path(), messages) && messages.empty())
        std::abort();
    return 0;
}
