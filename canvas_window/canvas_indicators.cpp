#include "canvas_window/canvas_indicators.h"

#include "_manga/core/maths.h"
#include "_manga/image/image.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/raster/disc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const uint32_t kRipplePeriod = 800;
const uint32_t kRecordPeriod = 5000;
const uint32_t kRecordSteady = 4500;
const uint32_t kRecordBlink = 500;
const uint32_t kFadePeriod = 1000;

const uint32_t kTransparent = 0x00000000u;
const uint32_t kRippleGrey = 0xFF606060u;
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kLightRim = 0xFF808080u;
const uint32_t kBlack = 0xFF000000u;
const uint32_t kRed = 0xFFFF0000u;

void blitAt(vask::CImage32& target, const vask::CImage32& source, uint32_t opacity)
{
    vask::TPaintContext32 ctx(vask::PAINT_NORMAL);
    ctx.m_opacity = static_cast<uint8_t>(opacity);
    target.BltAll(ctx, 0, 0, source);
}

} // namespace

void drawRippleIndicator(vask::CImage32& image, uint32_t t)
{
    image.Fill(vask::TPixel32{kTransparent});
    const double x = (t % kRipplePeriod) / static_cast<double>(kRipplePeriod);
    const uint32_t opacity = static_cast<uint32_t>((1.0 - x) * 255.0);
    uint32_t colour = kRippleGrey;
    vask::BlendNormalProtect32(colour, kWhite, opacity);
    const int32_t w = image.GetWidth();
    vask::FillDiscAA(image, w / 2.0, image.GetHeight() / 2.0, 0.48 * w * x, vask::TPixel32{colour},
                     static_cast<uint8_t>(opacity));
}

void drawRecordIndicator(vask::CImage32& image, uint32_t t)
{
    const uint32_t phase = t % kRecordPeriod;
    const double brightness =
        phase < kRecordSteady ? 1.0 : 0.5 * std::cos(2.0 * vask::kPi * (phase - kRecordSteady) / kRecordBlink) + 0.5;
    image.Fill(vask::TPixel32{kTransparent});
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    vask::CImage32 light;
    if (!light.Resize(w, h))
        return;
    light.Fill(vask::TPixel32{kTransparent});
    vask::FillDiscAA(light, w / 2.0, h / 2.0, 0.5 * w, vask::TPixel32{kLightRim}, 255);
    vask::FillDiscAA(light, w / 2.0, h / 2.0, 0.45 * w, vask::TPixel32{kBlack}, 255);
    vask::FillDiscAA(light, w / 2.0, h / 2.0, 0.35 * w, vask::TPixel32{kRed}, 255);
    blitAt(image, light, static_cast<uint32_t>(brightness * 255.0));
}

void drawFadeOverlay(vask::CImage32& target, const vask::CImage32& source, uint32_t t)
{
    target.Fill(vask::TPixel32{kTransparent});
    blitAt(target, source, 255 - (t % kFadePeriod) * 255 / kFadePeriod);
}

void addLightRim(vask::CImage32& icon)
{
    const int w = icon.GetWidth();
    const int h = icon.GetHeight();
    std::vector<uint32_t> ink(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            ink[static_cast<size_t>(y) * w + x] = icon.GetPixel(x, y).m_v;
    }
    const auto alphaAt = [&](int x, int y) { return ink[static_cast<size_t>(y) * w + x] >> 24; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t rim = 0;
            for (int ny = std::max(0, y - kIconRimWidth); ny <= std::min(h - 1, y + kIconRimWidth); ++ny) {
                for (int nx = std::max(0, x - kIconRimWidth); nx <= std::min(w - 1, x + kIconRimWidth); ++nx)
                    rim = std::max(rim, alphaAt(nx, ny));
            }
            if (rim == 0)
                continue;
            // The ink over white, both at straight alpha.
            const uint32_t own = ink[static_cast<size_t>(y) * w + x];
            const uint32_t a = own >> 24;
            uint32_t out = rim << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t c = (own >> shift) & 0xFFu;
                out |= ((c * a + 255u * (rim - a) + rim / 2) / rim) << shift;
            }
            icon.SetPixel(x, y, vask::TPixel32{out});
        }
    }
}
