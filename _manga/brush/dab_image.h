// The rotated and scaled image of one tip dab: a grey coverage mask or a
// colour image, and where it lies. Built per dab and dropped after it; a
// small image is kept for this thread's next dab.
#pragma once

#include "_manga/image/image.h"

#include <cstdint>
#include <memory>

namespace vask {

class CBrushEngine;
class CBrushInfo;
struct TDab;

struct TDabImage {
    TDabImage() = default;
    TDabImage(const TDabImage&) = delete;
    TDabImage& operator=(const TDabImage&) = delete;
    // Hands a small image to the next dab image this thread builds.
    ~TDabImage();

    // The image in mask mode (coverage 0..255); none otherwise.
    std::unique_ptr<CImage8> m_mask;
    // The image in colour mode; none otherwise.
    std::unique_ptr<CImage32> m_color;
    bool m_isMask = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // Top-left corner in work-area coordinates, and truncated toward zero.
    double m_left = 0.0;
    double m_top = 0.0;
    int32_t m_leftInt = 0;
    int32_t m_topInt = 0;
    // Minus (m_leftInt + area origin x) and minus (m_topInt + area origin y):
    // where document coordinates start inside the image.
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
};

// A dab image larger than this on a side is not built.
constexpr int32_t kMaxDabImageSide = 8192;

// Builds the dab's image from its tip: the tip image of the dab (the mip
// level that suits the dab's size when smooth is set, else the full image),
// mirrored as the dab says, turned by its angle and scaled to its size, in a
// cleared image of odd sides with a one-pixel border, placed so that the
// dab's centre lies on the image's centre. Mask mode resamples the tip's ink
// into m_mask, colour mode its colours into m_color. Measure only (and
// unified brushes that draw small dabs tri-linearly) fill the size and
// position alone. False, with nothing built, when the dab has no tip image
// or the image would exceed kMaxDabImageSide on a side.
bool BuildDabImage(const CBrushInfo& brush, const TDab& dab, const CBrushEngine& engine, bool maskMode,
                   TDabImage& out, bool measureOnly, bool smooth);

} // namespace vask
