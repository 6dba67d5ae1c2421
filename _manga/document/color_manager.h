// The colour profiles of a document and the Little CMS transforms of
// finished 32-bit images: from the RGB working profile to the display
// profile (or sRGB), or through the CMYK profile and back as a soft proof,
// and RGB rows to 16-bit CMYK for the CMYK export. Profiles embedded in PNG
// (iCCP) and JPEG (APP2) files being opened are read here; those files come
// from users, so every length in them is checked against what is left.
//
// Profile slots: 0 the built-in sRGB, 1 the display, 2 the CMYK, 3 the RGB
// profile. Transforms: 0 RGB to output, 1 RGB to CMYK, 2 CMYK to output,
// where the output profile is the display profile when it is loaded and
// wanted, else sRGB. RGB pixels pass as bytes R, G, B (TYPE_RGB_8), CMYK as
// four 16-bit values (TYPE_CMYK_16); alpha is never changed.
//
// Threads: transforms are created on first use and cached. Workers that
// convert bands at once may share them; creating a transform and setting a
// failure flag take a lock, so a worker that gets there first is safe, but
// drivers call CreateTransforms before they start workers. Nothing may load
// profiles or reset transforms while workers convert.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/image/image_fwd.h"

#include <lcms2.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vask {

class CMangaDoc;

class CColorManager {
public:
    static constexpr int32_t kSlotSrgb = 0;
    static constexpr int32_t kSlotDisplay = 1;
    static constexpr int32_t kSlotCmyk = 2;
    static constexpr int32_t kSlotRgb = 3;
    static constexpr int32_t kSlotCount = 4;
    static constexpr int32_t kTransformRgbToOutput = 0;
    static constexpr int32_t kTransformRgbToCmyk = 1;
    static constexpr int32_t kTransformCmykToOutput = 2;
    static constexpr int32_t kTransformCount = 3;
    // The most bytes an embedded profile may inflate or join to.
    static constexpr int64_t kMaxEmbeddedProfile = 64 * 1024 * 1024;

    // Colour management off, intent setting 0, black-point compensation and
    // the display profile on; slot 0 holds the built-in sRGB profile.
    explicit CColorManager(CMangaDoc* doc = nullptr);
    ~CColorManager();
    CColorManager(const CColorManager&) = delete;
    CColorManager& operator=(const CColorManager&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }

    // ---- profiles ----
    // Slot 0 becomes a new built-in sRGB profile.
    void ResetDefaultProfile();
    // Clears the slot and opens the bytes there (slot 0..3); false when they
    // are not a profile (the slot stays empty). Clears the failure flags;
    // existing transforms stay until ResetTransforms.
    bool LoadProfile(int32_t slot, const uint8_t* bytes, size_t length);
    bool LoadDisplayProfile(const uint8_t* bytes, size_t length);
    bool LoadCmykProfile(const uint8_t* bytes, size_t length);
    bool LoadRgbProfile(const uint8_t* bytes, size_t length);
    // Closes the slot's profile and empties its bytes and description;
    // nothing for slots above 3.
    void ClearProfile(int32_t slot);
    void ClearDisplayProfile();
    void ClearCmykProfile();
    void ClearRgbProfile();
    // The profile of a PNG file's first iCCP chunk (compression method 0)
    // becomes the RGB profile, and colour management goes on when the
    // display transform can be built. True when an iCCP chunk was met,
    // whether or not its profile was usable; false for a missing or empty
    // file or one without the chunk. A chunk length beyond the bytes left
    // ends the walk; the name must end with a zero within the first 80 bytes.
    bool LoadProfileFromPng(const WString& path);
    // The same for the APP2 segments of a JPEG file, joined in file order.
    // The walk ends at the end of the image, at the start of scan, at a
    // marker below 0xFF00, at a failed read, at a segment length below 2 (16
    // for APP2) and when the joined profile would pass the cap (then nothing
    // is loaded).
    void LoadProfileFromJpeg(const WString& path);
    // Loads other's display profile where other holds one, its RGB and CMYK
    // profiles (a slot empty there is emptied here), takes its settings and
    // rebuilds the transforms.
    void CopyFrom(const CColorManager& other);

    // ---- queries ----
    bool HasRgbProfile() const { return m_profiles[kSlotRgb] != nullptr; }
    bool HasCmykProfile() const { return m_profiles[kSlotCmyk] != nullptr; }
    bool HasOutputProfile() const;
    cmsHPROFILE GetOutputProfile() const;
    cmsHPROFILE GetRgbProfile() const { return m_profiles[kSlotRgb]; }
    cmsHPROFILE GetCmykProfile() const { return m_profiles[kSlotCmyk]; }
    std::string GetOutputDescription() const;
    std::string GetRgbDescription() const { return m_descriptions[kSlotRgb]; }
    std::string GetCmykDescription() const { return m_descriptions[kSlotCmyk]; }
    const std::vector<uint8_t>* GetDisplayProfileData() const { return &m_profileData[kSlotDisplay]; }
    const std::vector<uint8_t>* GetRgbProfileData() const { return &m_profileData[kSlotRgb]; }
    const std::vector<uint8_t>* GetCmykProfileData() const { return &m_profileData[kSlotCmyk]; }

    // ---- settings: the setters only store (ResetTransforms applies them) ----
    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsCmykView() const { return m_cmykView != 0; }
    void SetCmykView(bool on) { m_cmykView = on ? 1 : 0; }
    int32_t GetRenderingIntent() const { return m_renderingIntent; }
    void SetRenderingIntent(int32_t setting) { m_renderingIntent = setting; }
    bool GetBlackPoint() const { return m_blackPoint != 0; }
    void SetBlackPoint(bool on) { m_blackPoint = on ? 1 : 0; }
    bool GetUseDisplayProfile() const { return m_useDisplayProfile != 0; }
    void SetUseDisplayProfile(bool on) { m_useDisplayProfile = on ? 1 : 0; }
    // Setting 0 perceptual, 1 saturation, 2 relative colorimetric, 3
    // absolute colorimetric, anything else perceptual.
    uint32_t GetLcmsIntent() const;
    // Black-point compensation when set, else 0.
    uint32_t GetTransformFlags() const;

    // ---- transforms ----
    // The transform of kind 0..2, created when missing and its profiles are
    // present; null when it cannot be had.
    cmsHTRANSFORM GetTransform(int32_t kind);
    bool HasTransform(int32_t kind);
    bool HasDisplayTransform() { return HasTransform(kTransformRgbToOutput); }
    // Transforms 1 and 2 both exist (created where needed).
    bool CanCmykView();
    void CreateTransforms();
    void DeleteTransforms();
    // Deletes the transforms, clears the failure flags and creates them again.
    void ResetTransforms();
    // count pixels through transform kind; false (the output untouched) for
    // a kind above 2 or a transform that failed before or cannot be built.
    bool DoTransform(int32_t kind, const void* input, void* output, int32_t count);

    // ---- conversions of 32-bit images in place ----
    // ConvertRect over the whole image / the rectangle, while enabled.
    void ConvertForDisplay(CImage32& image);
    void ConvertRectForDisplay(CImage32& image, const TRect& rect);
    // Through the CMYK profile when the CMYK view is on and possible, else
    // straight to the output profile; nothing without transform 0.
    void ConvertRect(CImage32& image, const TRect& rect);
    void ConvertRectDirect(CImage32& image, const TRect& rect);
    void ConvertRectViaCmyk(CImage32& image, const TRect& rect);
    // R, G, B bytes to 16-bit C, M, Y, K when transform 0 exists and the
    // CMYK view is on; otherwise, or when the conversion fails, the output
    // becomes zeros (no ink) and the result is false.
    bool RgbToCmyk(const uint8_t* rgb, uint16_t* cmyk, int32_t count);

private:
    bool IsOutputDisplay() const;
    // Loads an embedded profile as the RGB profile and switches colour
    // management on when the display transform can be built.
    void UseEmbeddedProfile(const std::vector<uint8_t>& bytes);
    cmsHTRANSFORM CreateTransformLocked(int32_t kind);

    CMangaDoc* m_doc; // not owned
    uint8_t m_enabled;
    uint8_t m_cmykView;
    int32_t m_renderingIntent;
    uint8_t m_blackPoint;
    uint8_t m_useDisplayProfile;
    cmsHTRANSFORM m_transforms[kTransformCount];
    cmsHPROFILE m_profiles[kSlotCount];
    std::string m_descriptions[kSlotCount];
    std::vector<uint8_t> m_profileData[kSlotCount];
    uint8_t m_transformFailed[kTransformCount];
    // Guards the creation of transforms and the failure flags.
    std::mutex m_transformLock;
};

// The profile's description, at most 255 characters.
std::string GetProfileDescription(cmsHPROFILE profile);
// Opens the bytes as a profile only to inspect it: false when they are not
// one (outs untouched); otherwise the description is written, and the result
// is true with space 0 for an RGB and 1 for a CMYK profile, false (space
// untouched) for any other colour space.
bool ProbeIccProfile(const uint8_t* bytes, size_t length, int32_t& space, std::string& description);
// The folder of installed colour profiles; empty when there is none.
WString GetColorDirectory();

} // namespace vask
