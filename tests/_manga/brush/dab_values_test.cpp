// Pins every value of the dabs each brush kind places along one wavy stroke
// whose pressure, tilt and speed vary: drawn event by event as the canvas
// drives the engine (curve and straight interpolation), and placed in one go
// as a pen layer regenerates its strokes; and the dabs and pixels of the
// recorded pen stroke the stroke benchmark draws (fast, at low and high
// pressure). Any change to dab placement must leave every hash as it is.
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/brush/unified_presets.h"
#include "_manga/core/maths.h"
#include "tests/support/byte_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vask {
namespace dab_values {

const int32_t kSide = 400;

uint64_t HashDabs(const std::vector<TDab>& dabs)
{
    uint64_t h = kByteHashStart;
    for (const TDab& d : dabs) {
        for (int32_t v : {d.m_rect.x, d.m_rect.y, d.m_rect.w, d.m_rect.h, d.m_index, d.m_tip, d.m_copyCount,
                          d.m_copyIndex, d.m_mirror, d.m_samples, d.m_stepsX, d.m_stepsY, d.m_sampleIndex,
                          d.m_tipImage, static_cast<int32_t>(d.m_enabled), static_cast<int32_t>(d.m_first)})
            h = AddToHash(h, v);
        for (double v : {d.m_x, d.m_y, d.m_speed, d.m_pressure, d.m_altitude, d.m_azimuth, d.m_penFourth,
                         d.m_radius, d.m_distance, d.m_prevX, d.m_prevY, d.m_t, d.m_opacity, d.m_pressureOpacity,
                         d.m_angle, d.m_size, d.m_sizeX, d.m_sizeY, d.m_random[0], d.m_random[1], d.m_random[2],
                         d.m_random[3]})
            h = AddToHash(h, v);
    }
    return h;
}

// The stroke's samples: a wave with a wobble, pressure, tilt (its azimuth
// crossing the wrap at 1) and speed changing along it.
std::vector<TPenSample> MakeSamples()
{
    std::vector<TPenSample> samples;
    for (int32_t i = 0; i < 60; ++i) {
        const double t = i / 59.0;
        TPenState state;
        state.m_pressure = 0.15 + 0.85 * std::fabs(std::sin(t * 5.0));
        state.m_altitude = 0.4 + 0.5 * std::cos(t * 3.0);
        state.m_azimuth = std::fmod(0.8 + 0.4 * t, 1.0);
        TPenSample s(60.0 + 280.0 * t + 0.37 * std::sin(t * 31.0), 200.0 + 110.0 * std::sin(t * 7.0), state,
                     static_cast<uint32_t>(i * 7));
        s.m_speed = 0.5 + 0.5 * std::sin(t * 4.0);
        samples.push_back(s);
    }
    return samples;
}

enum TUnifiedCase { UNIFIED_NONE, UNIFIED_MONO, UNIFIED_MIX, UNIFIED_BITMAP };

// How the stroke's dabs are placed.
enum TPlacing { PLACE_EVENTS, PLACE_EVENTS_STRAIGHT, PLACE_WHOLE };

struct TDabCase {
    int32_t type;
    double diameter;
    bool antiAlias;
    int32_t unified;
    TPlacing placing;
    size_t count;
    uint64_t hash;
};

// How the size of block 0 follows the pen, set after the brush's defaults:
// the inputs switched on (the speed curve descending), the least size ratio
// and the pressure exponent.
struct TSizeRule {
    bool pressure;
    bool speed;
    double minR;
    double exponent;
};

void ApplySizeRule(CBrushInfo& brush, const TSizeRule& rule)
{
    TInputControl& control = brush.m_unified.m_blocks[0].m_sizeControl;
    control.Clear();
    control.m_enabled[kInputPressure] = rule.pressure;
    control.m_enabled[kInputSpeed] = rule.speed;
    control.m_curve[kInputSpeed].Invert();
    control.BuildTables();
    brush.SetMinR(rule.minR);
    brush.m_exponent2 = rule.exponent;
}

// The samples of bench/data/pen_stroke_2000.csv (x, y, pressure); empty
// when the file cannot be read.
std::vector<TPenSample> ReadRecordedStroke()
{
    std::vector<TPenSample> samples;
    const char* root = std::getenv("QM_SOURCE_DIR");
    const std::string path = std::string(root != nullptr ? root : ".") + "/bench/data/pen_stroke_2000.csv";
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return samples;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        int time = 0;
        double x = 0.0;
        double y = 0.0;
        double pressure = 0.0;
        if (line[0] != '#' && std::sscanf(line, "%d,%lf,%lf,%lf", &time, &x, &y, &pressure) == 4)
            samples.push_back(TPenSample(x, y, pressure));
    }
    std::fclose(file);
    return samples;
}

// The stroke's dabs of tip block 0 and the hash of the layer it painted.
struct TDrawnStroke {
    std::vector<TDab> dabs;
    uint64_t pixels = 0;
};

// Draws the samples onto a side x side layer, with the symmetry ruler and
// the area origin (-13, 7) when a ruler is given.
TDrawnStroke DrawStroke(const TDabCase& c, const std::vector<TPenSample>& samples, int32_t side,
                        const CSymmetryRuler* ruler, const TSizeRule* sizeRule)
{
    SRand(11);
    CBrushEngine engine;
    CBrushInfo brush;
    CStrokeBuffer buffer;
    buffer.Resize(side, side);
    brush.SetType(c.type);
    if (c.unified == UNIFIED_MIX) {
        MakeUnifiedColorMix(brush);
    } else if (c.unified != UNIFIED_NONE) {
        MakeUnifiedBase(brush);
        brush.m_unified.SetDest(kDestMono);
    }
    if (c.unified == UNIFIED_BITMAP)
        brush.m_unified.m_blocks[0].GetTipAt(0).SetKind(kTipBmp);
    if (c.type == kBrushBitmap)
        brush.m_params.m_value[1] = 1; // turned along the stroke
    brush.SetSize(c.diameter, true);
    if (sizeRule != nullptr)
        ApplySizeRule(brush, *sizeRule);
    TStrokeColor color(brush);
    color.m_fore = 0xFF3366CCu;
    color.m_antiAlias = c.antiAlias ? 1 : 0;
    CImageTile32 layer(side, side);
    CImageTile32 copy(side, side);
    engine.SetDrawType(c.type);
    engine.SetTarget32(nullptr, &layer, &copy, nullptr, &buffer, &brush);
    if (ruler != nullptr) {
        engine.SetSymmetry(*ruler);
        engine.SetAreaOrigin(-13, 7);
    }
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    stroke.m_curve = c.placing != PLACE_EVENTS_STRAIGHT;
    CDirtyRegion region(side, side, 128);
    TDrawnStroke drawn;
    if (c.placing == PLACE_WHOLE) {
        stroke.GetSamples() = samples;
        EXPECT_TRUE(engine.ComputeDabs(drawn.dabs, stroke, color, region, 0));
        return drawn;
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        stroke.AddSample(samples[i]);
        region.Clear();
        TRect rect;
        engine.DrawStrokeIncremental(stroke, color, static_cast<int32_t>(i), rect, region);
    }
    drawn.dabs = engine.GetDabList(0);
    drawn.pixels = kByteHashStart;
    // LoadRow fills whole tiles of 128 pixels.
    std::vector<CImageTile32::TRow> row(static_cast<size_t>((side + 127) / 128 * 128));
    for (int32_t y = 0; y < side; ++y)
        drawn.pixels = AddToHash(drawn.pixels, layer.LoadRow(row.data(), 0, y, side), side * sizeof row[0]);
    return drawn;
}

// The wavy stroke's dabs of tip block 0.
std::vector<TDab> PlaceStroke(const TDabCase& c, const CSymmetryRuler* ruler = nullptr,
                              const TSizeRule* sizeRule = nullptr)
{
    return DrawStroke(c, MakeSamples(), kSide, ruler, sizeRule).dabs;
}

TEST(DabValuesTest, DabsOfEveryBrushKeepTheirValues)
{
    const TDabCase cases[] = {
        {kBrushPen, 3.0, true, UNIFIED_NONE, PLACE_EVENTS, 4283, 0xf06918c3632f47c3},
        {kBrushPen, 8.0, true, UNIFIED_NONE, PLACE_EVENTS, 1910, 0xb7dabc3a5c5859d8},
        {kBrushPen, 8.0, true, UNIFIED_NONE, PLACE_EVENTS_STRAIGHT, 1826, 0xe0b8e24d227a45e8},
        {kBrushPen, 8.0, true, UNIFIED_NONE, PLACE_WHOLE, 1950, 0x78647b4d115c87cd},
        {kBrushPen, 30.0, true, UNIFIED_NONE, PLACE_EVENTS, 507, 0x5cecb85ba293c29a},
        {kBrushPen, 0.6, true, UNIFIED_NONE, PLACE_EVENTS, 5796, 0xd600f44ab9ce6e40},
        {kBrushPen, 0.6, false, UNIFIED_NONE, PLACE_EVENTS, 5777, 0xd6d49e97338f39c7},
        {kBrushAir, 5.0, true, UNIFIED_NONE, PLACE_EVENTS, 1582, 0x9ef55329f57c4777},
        {kBrushAir, 8.0, true, UNIFIED_NONE, PLACE_EVENTS, 1024, 0xacff58878758759a},
        {kBrushAir, 8.0, true, UNIFIED_NONE, PLACE_WHOLE, 1048, 0xf5c184417c495e25},
        {kBrushAir, 128.0, true, UNIFIED_NONE, PLACE_EVENTS, 66, 0x768f522425e23fc3},
        {kBrushWatercolor, 8.0, true, UNIFIED_NONE, PLACE_EVENTS, 1473, 0x14fdc465b3cf1928},
        {kBrushDot, 4.0, true, UNIFIED_NONE, PLACE_EVENTS, 11065, 0x501d6c2fafa0696b},
        {kBrushBitmap, 8.0, true, UNIFIED_NONE, PLACE_EVENTS, 243, 0x625b25aa4d44537a},
        {kBrushScatter, 16.0, true, UNIFIED_NONE, PLACE_EVENTS, 1531, 0x897e2658595103fa},
        {kBrushUnified, 8.0, true, UNIFIED_MONO, PLACE_EVENTS, 1236, 0xead029e95f1424a3},
        {kBrushUnified, 8.0, true, UNIFIED_MONO, PLACE_EVENTS_STRAIGHT, 1243, 0x8dfb96cfd6a0536b},
        {kBrushUnified, 130.0, true, UNIFIED_MONO, PLACE_EVENTS, 77, 0xae29df23c9dab97},
        {kBrushUnified, 8.0, true, UNIFIED_MIX, PLACE_EVENTS, 1030, 0x2e5b614c0f266f4},
        {kBrushUnified, 40.0, true, UNIFIED_MIX, PLACE_EVENTS, 206, 0x65f8497afb715a28},
        {kBrushUnified, 16.0, true, UNIFIED_BITMAP, PLACE_EVENTS, 611, 0xab62f137a8798d21},
    };
    for (const TDabCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " diameter " << c.diameter << " anti-alias "
                                        << c.antiAlias << " unified " << c.unified << " placing " << c.placing);
        const std::vector<TDab> dabs = PlaceStroke(c);
        EXPECT_EQ(dabs.size(), c.count);
        EXPECT_EQ(HashDabs(dabs), c.hash) << std::hex << "0x" << HashDabs(dabs);
    }
}

// The recorded stroke on the benchmark's 4096 x 4096 layer: fast movement
// at low pressure places many small dabs per segment.
TEST(DabValuesTest, DabsAndPixelsOfTheRecordedStrokeKeepTheirValues)
{
    const std::vector<TPenSample> samples = ReadRecordedStroke();
    ASSERT_EQ(samples.size(), 2000u);
    // pixels: the layer's hash (the empty layer's for the bitmap brush without
    // a tip image and for the colour mixing over an empty layer; 0 when the
    // dabs are placed in one go without drawing).
    struct TRecordedCase {
        TDabCase dabs;
        uint64_t pixels;
    };
    const TRecordedCase cases[] = {
        {{kBrushPen, 8.0, true, UNIFIED_NONE, PLACE_EVENTS, 43383, 0x97a8187cb202f4ad}, 0x33aa0808252c71e9},
        {{kBrushAir, 8.0, true, UNIFIED_NONE, PLACE_EVENTS, 22918, 0x7dcb318a39eb3e1c}, 0x2393a58e899b1bc7},
        {{kBrushAir, 32.0, true, UNIFIED_NONE, PLACE_EVENTS, 6245, 0xf94cf2b1cd4eeef0}, 0xc3560bbb18bf9cc7},
        {{kBrushAir, 128.0, true, UNIFIED_NONE, PLACE_EVENTS, 1570, 0x899ad649a2804483}, 0x6e93ce96e3704071},
        {{kBrushAir, 512.0, true, UNIFIED_NONE, PLACE_EVENTS, 404, 0x14807dffb591b697}, 0x3416fc154481a98},
        {{kBrushBitmap, 8.0, true, UNIFIED_NONE, PLACE_EVENTS, 5706, 0xebb10bf9ce4ccff}, 0x805f256ad4222325},
        {{kBrushUnified, 8.0, true, UNIFIED_MONO, PLACE_EVENTS, 29063, 0xc006fea08fc66531}, 0x769da0a0255f6724},
        {{kBrushUnified, 8.0, false, UNIFIED_MONO, PLACE_EVENTS, 29063, 0xc006fea08fc66531}, 0xccdda78c73ca67d5},
        {{kBrushUnified, 8.0, true, UNIFIED_MONO, PLACE_WHOLE, 29067, 0x7bd34914fca75df2}, 0},
        {{kBrushUnified, 8.0, true, UNIFIED_MIX, PLACE_EVENTS, 18563, 0x5d73aeaa48f61ffc}, 0x805f256ad4222325},
        {{kBrushUnified, 16.0, true, UNIFIED_BITMAP, PLACE_EVENTS, 14630, 0xe6f5b4288bcb82c7}, 0x805f256ad4222325},
    };
    for (const TRecordedCase& c : cases) {
        const TDabCase& d = c.dabs;
        SCOPED_TRACE(testing::Message() << "type " << d.type << " diameter " << d.diameter << " anti-alias "
                                        << d.antiAlias << " unified " << d.unified << " placing " << d.placing);
        const TDrawnStroke drawn = DrawStroke(d, samples, 4096, nullptr, nullptr);
        EXPECT_EQ(drawn.dabs.size(), d.count);
        EXPECT_EQ(HashDabs(drawn.dabs), d.hash) << std::hex << "0x" << HashDabs(drawn.dabs);
        EXPECT_EQ(drawn.pixels, c.pixels) << std::hex << "0x" << drawn.pixels;
    }
}

// A size fixed or following pressure, speed or both, through its least
// ratio and the pressure exponent, for a block of each of the two walks
// (the pen's and the unified brush's).
TEST(DabValuesTest, DabsOfEverySizeRuleKeepTheirValues)
{
    struct TSizeCase {
        int32_t type;
        int32_t unified;
        TSizeRule rule;
        size_t count;
        uint64_t hash;
    };
    const TSizeCase cases[] = {
        {kBrushPen, UNIFIED_NONE, {false, false, 0.25, 1.7}, 1102, 0x62f630558f228ad5},
        {kBrushPen, UNIFIED_NONE, {true, false, 0.25, 1.7}, 1806, 0xd03ab48a6d94f776},
        {kBrushPen, UNIFIED_NONE, {false, true, 0.25, 1.7}, 2777, 0x3d51149e47176d24},
        {kBrushPen, UNIFIED_NONE, {true, true, 0.25, 1.7}, 3309, 0xfd0f94a2460bc9},
        {kBrushPen, UNIFIED_NONE, {true, false, 0.25, 1.0}, 1514, 0xeaf8039a3dc2e9df},
        {kBrushUnified, UNIFIED_MONO, {false, false, 0.25, 1.7}, 706, 0xc925bdf35ceefb29},
        {kBrushUnified, UNIFIED_MONO, {true, true, 0.4, 0.6}, 1386, 0x756bd3c9bebd7097},
        {kBrushUnified, UNIFIED_MONO, {true, false, 0.4, 1.0}, 887, 0x389a7f017066124a},
    };
    for (const TSizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " pressure " << c.rule.pressure << " speed "
                                        << c.rule.speed << " ratio " << c.rule.minR << " exponent " << c.rule.exponent);
        const std::vector<TDab> dabs =
            PlaceStroke({c.type, 8.0, true, c.unified, PLACE_EVENTS, 0, 0}, nullptr, &c.rule);
        EXPECT_EQ(dabs.size(), c.count);
        EXPECT_EQ(HashDabs(dabs), c.hash) << std::hex << "0x" << HashDabs(dabs);
    }
}

// Every copy of every ruler, the first one included (tiling moves it too),
// placed in one go from a moved area origin.
TEST(DabValuesTest, DabsOfEverySymmetryKeepTheirValues)
{
    struct TSymmetryCase {
        int32_t mode;
        size_t count;
        uint64_t hash;
    };
    const TSymmetryCase cases[] = {
        {kSymmetryOff, 1950, 0x2b674592e1753d61},
        {kSymmetryMirror, 3900, 0x8988927c637e2ff0},
        {kSymmetryRotation, 11700, 0xeed93380e8719727},
        {kSymmetryTiling, 39000, 0x7fb1f0707c6d1932},
    };
    for (const TSymmetryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        CSymmetryRuler ruler;
        ruler.m_mode = c.mode;
        ruler.m_divisions = 3;
        ruler.m_mirrored = 1;
        ruler.m_tilesX = 3;
        ruler.m_staggered = 1;
        ruler.m_offsetX = 21.5;
        const std::vector<TDab> dabs = PlaceStroke({kBrushPen, 8.0, true, UNIFIED_NONE, PLACE_WHOLE, 0, 0}, &ruler);
        EXPECT_EQ(dabs.size(), c.count);
        EXPECT_EQ(HashDabs(dabs), c.hash) << std::hex << "0x" << HashDabs(dabs);
    }
}

} // namespace dab_values
} // namespace vask
