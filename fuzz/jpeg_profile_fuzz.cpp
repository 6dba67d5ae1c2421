// Feeds arbitrary bytes as a JPEG file to the APP2 profile reader. Nothing may
// crash, loop or read outside the file; the joined profile stays within the
// cap and no longer than the file, and colour management goes on only with it.
#include <cstdint>
#include <cstdlib>

#include "_manga/document/color_manager.h"
#include "fuzz/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile file("jpeg-profile");
    file.Fill(data, size);
    vask::CColorManager manager;
    manager.LoadProfileFromJpeg(file.Path());
    const size_t kept = manager.GetRgbProfileData()->size();
    if (kept > size || kept > static_cast<size_t>(vask::CColorManager::kMaxEmbeddedProfile) ||
        (manager.IsEnabled() && !manager.HasRgbProfile()))
        std::abort();
    return 0;
}
