// The bytes of Little CMS's built-in sRGB profile, for documents and files
// that carry a colour profile, and of profiles a test makes.
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <vector>

// The profile's bytes; the profile is closed.
inline std::vector<uint8_t> SavedProfileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

inline std::vector<uint8_t> SrgbProfileBytes()
{
    return SavedProfileBytes(cmsCreate_sRGBProfile());
}
