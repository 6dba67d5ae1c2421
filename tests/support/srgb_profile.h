// The bytes of Little CMS's built-in sRGB profile, for documents and files
// that carry a colour profile.
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> SrgbProfileBytes()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}
