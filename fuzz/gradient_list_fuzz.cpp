// Feeds arbitrary bytes as the gradient list file. Nothing may crash, hang
// or allocate without bound. A file that does not read leaves an empty list
// and is moved aside; one that reads gives gradients within the stop limit
// whose colour tables come out whole, and the list saves and loads back
// as as many gradients, with the same text from the second save on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "_manga/core/file.h"
#include "_manga/gradient/gradient_file.h"
#include "_manga/gradient/gradient_xml.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string FileText(const vask::WString& path)
{
    vask::CMemBlock block;
    Check(block.LoadFile(path));
    return std::string(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetSize()));
}

// Saves the list to path and loads it back, as many gradients; the text written.
std::string SaveAndReload(const vask::WString& path, std::vector<vask::CGradient>& list,
                          std::vector<vask::CGradient>& reloaded)
{
    Check(vask::SaveGradientList(path, list));
    Check(vask::LoadGradientList(path, reloaded) && reloaded.size() == list.size());
    return FileText(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile file("gradient-list", ".xml");
    static const fuzz_support::CScratchFile again("gradient-list-again", ".xml");
    if (size > 1 << 20)
        return 0;
    file.Fill(data, size);
    std::vector<vask::CGradient> list(1);
    if (!vask::LoadGradientList(file.Path(), list)) {
        // The unreadable file went aside: the scratch name is free again.
        Check(list.empty() && !vask::FileExists(file.Path()));
        vask::RemoveFile(file.Path() + u".unreadable");
        return 0;
    }
    std::vector<uint32_t> table;
    for (const vask::CGradient& gradient : list) {
        Check(gradient.GetStopCount() <= vask::kMaxGradientStops);
        gradient.MakeTable32(table, 0xFF102030u, 0xFFF0E0D0u);
        Check(table.size() == 65536);
    }
    // Reading settles a foreign list (a flat stop hands the colour it was
    // given to the last, but only specified colours are written), so the
    // text stays the same from the second save on.
    std::vector<vask::CGradient> once;
    std::vector<vask::CGradient> twice;
    SaveAndReload(again.Path(), list, once);
    const std::string second = SaveAndReload(again.Path(), once, twice);
    std::vector<vask::CGradient> thrice;
    Check(SaveAndReload(again.Path(), twice, thrice) == second);
    return 0;
}
