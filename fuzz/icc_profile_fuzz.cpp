// Feeds arbitrary bytes as a file of a colour-profile folder: the probe on
// the bytes and the profile list that files it. Nothing may crash or read
// outside the bytes; a probe that fails leaves the space as it was, one that
// succeeds gives RGB or CMYK, and the list files the file at most once, under
// the space the probe gave, with a description of at most 255 characters.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "_manga/brush/brush_env.h"
#include "_manga/document/color_manager.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr int32_t kUntouched = -7;
// The probe's spaces.
constexpr int32_t kRgb = 0;
constexpr int32_t kCmyk = 1;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile file("icc-profile", ".icc");
    int32_t space = kUntouched;
    std::string description;
    const bool probed = vask::ProbeIccProfile(data, size, space, description);
    Check(probed ? (space == kRgb || space == kCmyk) : space == kUntouched);
    Check(description.size() <= 255);

    file.Fill(data, size);
    vask::TIccProfileList list;
    list.AddProfileFile(file.Path());
    const size_t rgb = list.m_rgbPaths.size();
    const size_t cmyk = list.m_cmykPaths.size();
    Check(rgb == list.m_rgbDescriptions.size() && cmyk == list.m_cmykDescriptions.size());
    Check(rgb == (probed && space == kRgb ? 1u : 0u) && cmyk == (probed && space == kCmyk ? 1u : 0u));
    for (const std::string& text : list.m_rgbDescriptions)
        Check(text == description);
    for (const std::string& text : list.m_cmykDescriptions)
        Check(text == description);
    return 0;
}
