/*
 * Mixes a filtered pixel with its source pixel channel by channel, weighted by a selection value.
 * The overloads unpack their pixel type and send each channel through one of two helpers, which
 * differ only in how they round. No state is kept, and m must not exceed 255, since 255 - m is
 * unsigned and would wrap.
 */
#include "_manga/kernel/selection_mix.h"

#include "_manga/pixel/pixel_math.h"

namespace vask {

namespace {

uint32_t MixChannel(uint32_t result, uint32_t source, uint32_t m)
{
    return Div255(result * m + source * (255 - m));
}

uint16_t MixChannelRounded(uint32_t result, uint32_t source, uint32_t m)
{
    // Adding 127 before dividing by 255 rounds to nearest, and as 255 is odd there are no ties.
    // 1000 over 0 at m 128 is 501.96 and gives 502, where plain truncation gives 501.
    return static_cast<uint16_t>((result * m + source * (255 - m) + 127) / 255);
}

} // namespace

TPixel8 MixSelection(TPixel8 result, TPixel8 source, uint32_t m)
{
    return TPixel8{static_cast<uint8_t>(MixChannel(result.m_v, source.m_v, m))};
}

TPixel16 MixSelection(TPixel16 result, TPixel16 source, uint32_t m)
{
    return TPixel16{static_cast<uint16_t>(MixChannel(result.m_v, source.m_v, m))};
}

TPixel32 MixSelection(TPixel32 result, TPixel32 source, uint32_t m)
{
    uint32_t out = 0;
    // Alpha is the fourth byte of the loop and is mixed like a colour; the colours are not
    // weighted by it.
    for (int32_t shift = 0; shift < 32; shift += 8)
        out |= MixChannel((result.m_v >> shift) & 255u, (source.m_v >> shift) & 255u, m) << shift;
    return TPixel32{out};
}

TPixel64 MixSelection(TPixel64 result, TPixel64 source, uint32_t m)
{
    return TPixel64{static_cast<uint16_t>(MixChannel(result.m_b, source.m_b, m)),
                    static_cast<uint16_t>(MixChannel(result.m_g, source.m_g, m)),
                    static_cast<uint16_t>(MixChannel(result.m_r, source.m_r, m)),
                    static_cast<uint16_t>(MixChannel(result.m_a, source.m_a, m))};
}

TPixel16 MixSelectionRounded(TPixel16 result, TPixel16 source, uint32_t m)
{
    return TPixel16{MixChannelRounded(result.m_v, source.m_v, m)};
}

TPixel64 MixSelectionRounded(TPixel64 result, TPixel64 source, uint32_t m)
{
    return TPixel64{MixChannelRounded(result.m_b, source.m_b, m), MixChannelRounded(result.m_g, source.m_g, m),
                    MixChannelRounded(result.m_r, source.m_r, m), MixChannelRounded(result.m_a, source.m_a, m)};
}

} // namespace vask
