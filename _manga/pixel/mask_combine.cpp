#include "_manga/pixel/mask_combine.h"

#include "_manga/pixel/pixel_math.h"

namespace vask {

namespace {

// Kind 1 amount: the inverted mask, scaled by the strength unless it is full.
uint32_t InvertedMaskAmount(uint8_t m, uint32_t s)
{
    uint32_t b = 255u - m;
    if (s != 255)
        b = Div255(b * s);
    return b;
}

// Kinds 0 and 2 share their steps between the widths; only kind 1 widens its amount.
void CombineMask(int32_t& v, uint8_t m, int32_t kind, uint32_t s, uint32_t kind1Scale)
{
    const uint32_t c = static_cast<uint32_t>(v);
    switch (kind) {
    case MASK_COMBINE_BLEND: {
        const uint32_t t = Div255(m * c);
        v = static_cast<int32_t>(Div255((255u - s) * c + s * t));
        break;
    }
    case MASK_COMBINE_SUBTRACT: {
        const uint32_t b = InvertedMaskAmount(m, s) * kind1Scale;
        v = c > b ? static_cast<int32_t>(c - b) : 0;
        break;
    }
    case MASK_COMBINE_MULTIPLY: {
        const uint32_t t = Div255(m * c);
        v = static_cast<int32_t>(s == 255 ? t : Div255(s * t));
        break;
    }
    default:
        break;
    }
}

} // namespace

void CombineMaskPixel(int32_t& v, uint8_t m, int32_t kind, uint32_t s)
{
    CombineMask(v, m, kind, s, 1);
}

void CombineMaskPixel16(int32_t& c, uint8_t m, int32_t kind, uint32_t s)
{
    CombineMask(c, m, kind, s, 257);
}

} // namespace vask
