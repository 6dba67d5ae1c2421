// Single-pixel blend and black-or-white helpers.
#include "_manga/document/probe_pixel.h"

#include "_manga/pixel/blend.h"

namespace vask {

namespace {

const uint32_t kOpaqueBlack32 = 0xFF000000u;
const uint32_t kOpaqueWhite32 = 0xFFFFFFFFu;
const uint16_t kMonoFull16 = 0xFFFF;

} // namespace

void BlendPixel32(int32_t mode, uint32_t& dst, uint32_t src, int32_t opacity)
{
    // Leaves dst untouched and keeps GetBlendFunc32 from being asked for a mode outside the range.
    if (mode < BLEND_NORMAL || mode > BLEND_HARDMIX)
        return;
    GetBlendFunc32(mode, false)(dst, src, static_cast<uint32_t>(opacity));
}

uint32_t ToBlackOrWhite32(uint32_t colour)
{
    // A luminance of 127 gives black and 128 gives white. The result is opaque even for a
    // transparent input.
    return GetLuminance(TPixel32{colour}) < 128 ? kOpaqueBlack32 : kOpaqueWhite32;
}

TPixel64 ToBlackOrWhite64(TPixel64 pixel)
{
    // The same cut at half of the 16-bit range; the last component is the alpha.
    if (GetLuminance64(pixel) < 0x8000)
        return TPixel64{0, 0, 0, kMonoFull16};
    return TPixel64{kMonoFull16, kMonoFull16, kMonoFull16, kMonoFull16};
}

} // namespace vask
