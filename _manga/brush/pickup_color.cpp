/*
 * Keeps a paint colour that takes on sampled pixels and runs down with use. Each Mix call averages
 * four samples, moves the held colour toward that mean and then toward the refill colour, and
 * drains m_amount, where 1 stands for full. Channels are held on the scale of the samples mixed
 * in, so Mix and Get calls must be of the same depth.
 */
#include "_manga/brush/pickup_color.h"

#include "_manga/core/maths.h"

#include <algorithm>

namespace vask {

namespace {

// The alpha-weighted mean colour of the samples (black when all are
// transparent) and the sum of their alphas.
struct TPickedColor {
    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
    double m_alphaSum = 0.0;

    void Add(double r, double g, double b, double a)
    {
        // Weighting by alpha keeps the colour stored in fully transparent pixels out of the mean.
        m_red += r * a;
        m_green += g * a;
        m_blue += b * a;
        m_alphaSum += a;
    }
    void Finish()
    {
        if (m_alphaSum == 0.0)
            return;
        m_red /= m_alphaSum;
        m_green /= m_alphaSum;
        m_blue /= m_alphaSum;
    }
};

double Approach(double value, double target, double rate)
{
    return value + rate * (target - value);
}

// Truncates, so 254.9 gives 254; the limit keeps a channel from spilling into its neighbour's bits
// in Get32.
uint32_t TruncChannel(double v, uint32_t full)
{
    return static_cast<uint32_t>(std::min(std::max(TruncToInt32(v), 0), static_cast<int32_t>(full)));
}

} // namespace

// The picked colour mixed in at rate k, then the refill colour (red, green,
// blue) at rate refill; the amount drained by use.
void TPickupColor::MixPicked(double red, double green, double blue, double k, const double refillColour[3],
                             double refill, double use)
{
    // The refill acts on the mixed result: 100 with a picked 200 at k = 0.5 becomes 150, then a
    // refill of 50 at 0.2 gives 130.
    m_red = Approach(Approach(m_red, red, k), refillColour[0], refill);
    m_green = Approach(Approach(m_green, green, k), refillColour[1], refill);
    m_blue = Approach(Approach(m_blue, blue, k), refillColour[2], refill);
    Drain(use);
}

void TPickupColor::Drain(double use)
{
    // A negative use counts as 0 and so adds no paint; 0.3 less 0.5 stops at 0.
    m_amount = std::max(m_amount - std::min(std::max(use, 0.0), 1.0), 0.0);
}

void TPickupColor::Mix32(const TPixel32 samples[4], double mix, double refill, double use)
{
    TPickedColor picked;
    for (int i = 0; i < 4; ++i) {
        const uint32_t v = samples[i].m_v;
        picked.Add((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, v >> 24);
    }
    picked.Finish();
    // m_refill holds blue first, the reverse of refillColour.
    const double refillColour[3] = {static_cast<double>(m_refill[2]), static_cast<double>(m_refill[1]),
                                    static_cast<double>(m_refill[0])};
    // The rate shrinks with the mean alpha: two opaque and two clear samples sum to 510, which
    // halves mix, and four clear ones leave only the refill and the drain.
    MixPicked(picked.m_red, picked.m_green, picked.m_blue, mix * (picked.m_alphaSum / 4.0 / 255.0), refillColour,
              refill, use);
}

void TPickupColor::Mix64(const TPixel64 samples[4], double mix, double refill, double use)
{
    TPickedColor picked;
    for (int i = 0; i < 4; ++i)
        picked.Add(samples[i].m_r, samples[i].m_g, samples[i].m_b, samples[i].m_a);
    picked.Finish();
    const double refillColour[3] = {static_cast<double>(m_refill16[2]), static_cast<double>(m_refill16[1]),
                                    static_cast<double>(m_refill16[0])};
    MixPicked(picked.m_red, picked.m_green, picked.m_blue, mix * (picked.m_alphaSum / 4.0 / 65535.0), refillColour,
              refill, use);
}

void TPickupColor::Mix8(const TPixel8 samples[4], double mix, double refill, double use)
{
    const double mean = (samples[0].m_v + samples[1].m_v + samples[2].m_v + samples[3].m_v) / 4.0;
    // The single value lives in m_red; with no alpha to weigh by, mix applies in full.
    m_red = Approach(Approach(m_red, mean, mix), m_refill[2], refill);
    Drain(use);
}

uint32_t TPickupColor::Get32() const
{
    return TruncChannel(m_amount * 255.0, 255) << 24 | TruncChannel(m_red, 255) << 16 |
           TruncChannel(m_green, 255) << 8 | TruncChannel(m_blue, 255);
}

TPixel64 TPickupColor::Get64() const
{
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(TruncChannel(m_blue, 65535));
    p.m_g = static_cast<uint16_t>(TruncChannel(m_green, 65535));
    p.m_r = static_cast<uint16_t>(TruncChannel(m_red, 65535));
    p.m_a = static_cast<uint16_t>(TruncChannel(m_amount * 65535.0, 65535));
    return p;
}

uint8_t TPickupColor::Get8() const
{
    // No alpha is returned, so the amount scales the value instead: 200 at amount 0.5 gives 100.
    return static_cast<uint8_t>(TruncChannel(m_red * m_amount, 255));
}

} // namespace vask
