// Pins the coverage path's output when a shape is filled again over itself
// in the same colour, as a polygon tool repainting a shape or a benchmark
// loop does: the edge pixels then already hold the colour's channels, the
// gaps of self-crossing and toothed shapes hold transparent pixels that took
// the colour's channels, and the blends take their shortcuts. Every fill of
// the table is hashed after each of three passes over a background of
// random, opaque, half-transparent and transparent pixels.
#include "_manga/raster/polygon_raster.h"

#include "_manga/raster/polygon_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace vask {
namespace {

const int32_t kRepaintWidth = 240;
const int32_t kRepaintHeight = 160;

TPolygonPoints Regular(double cx, double cy, double r, int32_t n, int32_t step)
{
    TPolygonPoints p;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i * step / n - M_PI / 2 + 0.05;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// A bar with slanted teeth hanging from it, a few pixels apart.
TPolygonPoints Teeth()
{
    TPolygonPoints p{{3.5, 6.0}, {232.5, 6.0}};
    for (int32_t i = 22; i >= 0; --i) {
        p.push_back({10.0 * i + 8.5 + 3.5, 150.0});
        p.push_back({10.0 * i + 3.5 + 3.5, 150.0});
        if (i > 0) {
            p.push_back({10.0 * i + 3.5, 20.0});
            p.push_back({10.0 * i - 1.5, 20.0});
        }
    }
    return p;
}

// Left half random pixels of every alpha class, a band of the fill's own
// channels at half alpha, the rest transparent black.
void PaintBackground(CImage32& image, uint32_t colour, uint32_t seed)
{
    std::mt19937 random(seed);
    image.Fill(TPixel32{0});
    for (int32_t y = 0; y < kRepaintHeight; ++y) {
        for (int32_t x = 0; x < kRepaintWidth / 2; ++x) {
            const uint32_t r = static_cast<uint32_t>(random() % 4);
            const uint32_t alpha = r == 0 ? 0 : r == 1 ? 255 : static_cast<uint32_t>(random() % 256);
            image.SetPixel(x, y, TPixel32{alpha << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFFu)});
        }
        for (int32_t x = kRepaintWidth / 2; x < kRepaintWidth / 2 + 30; ++x)
            image.SetPixel(x, y, TPixel32{0x80000000u | (colour & 0xFFFFFF)});
    }
}

uint64_t HashPixels(const CImage32& image, uint64_t hash)
{
    for (int32_t y = 0; y < kRepaintHeight; ++y) {
        for (int32_t x = 0; x < kRepaintWidth; ++x) {
            const uint32_t v = image.GetPixel(x, y).m_v;
            for (int32_t b = 0; b < 4; ++b)
                hash = (hash ^ ((v >> (8 * b)) & 0xFF)) * 1099511628211ull;
        }
    }
    return hash;
}

struct TRepaintCase {
    const char* shape;
    TPolygonPoints (*build)();
    uint64_t hash;
};

TPolygonPoints Convex() { return Regular(120, 80, 75, 48, 1); }
TPolygonPoints Star() { return Regular(120, 80, 78, 5, 2); }

const TRepaintCase kRepaintCases[] = {
    {"convex", Convex, 10244891429931232524ull},
    {"star", Star, 15008880677880014341ull},
    {"teeth", Teeth, 14952921000259467197ull},
};

// Every sub-row level, opaque and half-transparent colours, full and partial
// opacity, three passes each.
uint64_t HashRepaints(TPolygonPoints (*build)())
{
    const TPolygonPoints points = build();
    uint64_t hash = 14695981039346656037ull;
    const uint32_t colours[] = {0xFF2050A0u, 0x80C03010u};
    const uint32_t opacities[] = {255, 170};
    uint32_t seed = 7;
    for (int32_t level = 1; level <= 4; ++level) {
        for (uint32_t colour : colours) {
            for (uint32_t opacity : opacities) {
                CImage32 image(kRepaintWidth, kRepaintHeight);
                PaintBackground(image, colour, seed++);
                TRasterParam param(true);
                param.SetAALevel(level);
                for (int32_t pass = 0; pass < 3; ++pass) {
                    EXPECT_TRUE(FillPolygon(param, image, points, TPixel32{colour}, opacity));
                    hash = HashPixels(image, hash);
                }
            }
        }
    }
    return hash;
}

// The default forms and the reference forms (the sub-row buffer and its
// run writes) alike.
TEST(PolygonRepaint, FillsOverTheirOwnPixelsKeepTheirBytes)
{
    for (const bool reference : {false, true}) {
        SetPolygonFillReference(reference);
        for (const TRepaintCase& c : kRepaintCases) {
            SCOPED_TRACE(std::string(c.shape) + (reference ? " reference" : ""));
            EXPECT_EQ(HashRepaints(c.build), c.hash);
        }
    }
    SetPolygonFillReference(false);
}

} // namespace
} // namespace vask
