// Feeds arbitrary bytes as a brush tip file under each extension the tip
// loader reads by (".psd" and ".tif" through the engine's readers, ".png",
// ".bmp" and ".jpg" through Qt's) and as a PNG texture. Nothing may crash or
// allocate without bound; a tip read is at most kMaxTipSide on a side, and
// any image read has pixels.
#include <cstdint>
#include <cstdlib>

#include "_manga/brush/brush_images.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ReadAs(const fuzz_support::CScratchFile& file, const uint8_t* data, size_t size, bool tip)
{
    file.Fill(data, size);
    vask::CImage32 image;
    if (!vask::ReadImageFile(image, file.Path(), tip))
        return;
    Check(image.m_width > 0 && image.m_height > 0 && image.m_pixels != nullptr);
    Check(!tip || (image.m_width <= vask::kMaxTipSide && image.m_height <= vask::kMaxTipSide));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    (void)quiet;
    static const fuzz_support::CScratchFile tips[] = {
        fuzz_support::CScratchFile("brush-tip", ".psd"), fuzz_support::CScratchFile("brush-tip", ".tif"),
        fuzz_support::CScratchFile("brush-tip", ".png"), fuzz_support::CScratchFile("brush-tip", ".bmp"),
        fuzz_support::CScratchFile("brush-tip", ".jpg"),
    };
    static const fuzz_support::CScratchFile texture("brush-texture", ".png");
    if (size > 1 << 20)
        return 0;
    for (const fuzz_support::CScratchFile& tip : tips)
        ReadAs(tip, data, size, true);
    ReadAs(texture, data, size, false);
    return 0;
}
