// The paint a wet brush carries, one record per symmetry copy: picked up from
// the canvas at stroke begin and updated by the wet renderers.
#pragma once

#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

struct TPickupColor {
    // The per-dab update from four canvas samples: the carried colour moves
    // towards the samples' colour by mix (scaled by their mean alpha on
    // colour targets), then towards the refill colour by refill; the amount
    // drops by use (clamped to 0..1), never below 0.
    void Mix32(const TPixel32 samples[4], double mix, double refill, double use);
    void Mix64(const TPixel64 samples[4], double mix, double refill, double use);
    void Mix8(const TPixel8 samples[4], double mix, double refill, double use);
    // The carried colour, truncated: 0xAARRGGBB with alpha = amount x 255;
    // 16-bit channels with alpha = amount x 65535; the ink red x amount.
    uint32_t Get32() const;
    TPixel64 Get64() const;
    uint8_t Get8() const;

    // How much paint is loaded (the carried colour's alpha), 0..1.
    double m_amount = 0.0;
    // Channels in the target's scale (0..255 or 0..65535); for 8-bit targets
    // m_red is the carried ink value.
    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
    // The brush colour the paint returns to: blue, green, red (8-bit targets:
    // the ink value in red), and the same in 16 bits for 64-bit targets.
    uint8_t m_refill[3] = {};
    uint16_t m_refill16[3] = {};

private:
    void MixPicked(double red, double green, double blue, double k, const double refillColour[3], double refill,
                   double use);
    void Drain(double use);
};

} // namespace vask
