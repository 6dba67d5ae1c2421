// Feeds arbitrary bytes as a BMP file to the probe. Nothing may crash or read
// outside the file; a probe that succeeds reports 1, 8 or 24 bits, no
// compression, and colour only for 8 bits.
#include <cstdint>
#include <cstdlib>

#include "_manga/format/png_codec.h"
#include "fuzz/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile file("bmp_probe");
    if (size > 1 << 16)
        return 0;
    file.Fill(data, size);
    int32_t bits = 0;
    bool compressed = false, hasColor = false;
    const bool ok = vask::ProbeBmp(file.Path(), bits, compressed, hasColor);
    if (ok && (compressed || (bits != 1 && bits != 8 && bits != 24)))
        std::abort();
    if (hasColor && bits != 8)
        std::abort();
    return 0;
}
