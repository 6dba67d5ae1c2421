// Feeds arbitrary bytes as a PNG file to the embedded-profile reader. Nothing
// may crash or read outside the file; a profile it keeps came out of an iCCP
// chunk, within the cap, and colour management goes on only with it.
#include <cstdint>
#include <cstdlib>

#include "_manga/document/color_manager.h"
#include "fuzz/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile file("png-profile");
    file.Fill(data, size);
    vask::CColorManager manager;
    const bool met = manager.LoadProfileFromPng(file.Path());
    const size_t kept = manager.GetRgbProfileData()->size();
    if ((!met && kept != 0) || kept > static_cast<size_t>(vask::CColorManager::kMaxEmbeddedProfile) ||
        (manager.IsEnabled() && !manager.HasRgbProfile()))
        std::abort();
    return 0;
}
