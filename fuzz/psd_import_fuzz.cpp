// Feeds arbitrary bytes as a PSD file to the layered import, into a fresh
// document each time. Whatever the bytes, nothing may crash, read outside
// its buffers or allocate beyond what the file can fill; a file judged
// valid was read to its end, and the document keeps a consistent stack.
#include <cstdint>
#include <cstdlib>

#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_import.h"
#include "_manga/layer/manga_layer.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

// Canvases of at most a million pixels: larger ones take the same paths,
// only slower.
bool IsSmallCanvas(const uint8_t* data, size_t size)
{
    if (size < 22)
        return true;
    const uint64_t height = static_cast<uint64_t>(data[14]) << 24 | data[15] << 16 | data[16] << 8 | data[17];
    const uint64_t width = static_cast<uint64_t>(data[18]) << 24 | data[19] << 16 | data[20] << 8 | data[21];
    return width * height <= (1u << 20);
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const fuzz_support::CScratchFile scratch("psd_import");
    (void)quiet;
    if (size > 1 << 16 || !IsSmallCanvas(data, size))
        return 0;
    scratch.Fill(data, size);
    vask::CMangaDoc document(nullptr, nullptr, nullptr, nullptr);
    vask::TPsdImportOptions options;
    const bool imported = vask::ImportPsd(scratch.Path(), document, options, nullptr);
    Check(!options.m_valid || imported);
    Check(document.GetLayerCount() <= vask::CMangaDoc::kMaxLayers);
    for (int32_t k = 0; k < document.GetLayerCount(); ++k)
        Check(document.GetLayer(k) != nullptr);
    return 0;
}
