// Feeds arbitrary bytes as a colour swatch file and as an XML palette. Nothing
// may crash or read outside the file; a swatch file adds at most its count
// of colours, all opaque.
#include <cstdint>
#include <cstdlib>

#include "_manga/format/palette_file.h"
#include "fuzz/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile file("palette");
    if (size > 1 << 16)
        return 0;
    file.Fill(data, size);
    vask::TPalette swatches;
    vask::LoadPalette(file.Path(), swatches);
    const size_t count = size >= 4 ? static_cast<size_t>(data[2] << 8 | data[3]) : 0;
    if (swatches.size() > count)
        std::abort();
    for (const vask::TPaletteColor& colour : swatches) {
        if ((colour.m_color.m_v >> 24) != 0xFF)
            std::abort();
    }
    vask::TPalette xml;
    vask::LoadPaletteXml(file.Path(), xml);
    return 0;
}
