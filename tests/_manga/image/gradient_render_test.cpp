/*
 * Checks the two gradient painters: one looks colours up in a table of 65536 entries, the other
 * mixes two colours in fixed point. Most tests choose tables or colours that make a pixel reveal
 * the gradient position it was given, and compare that with a value worked out by hand. Shapes
 * come from MakeShape with smoothing off, and the smoothing tests switch it on or call the sampler
 * directly. The other tests cover masks, clipping, kept alpha, degenerate lengths, short tables
 * and cancelling.
 */
#include "_manga/image/gradient_render.h"

#include "tests/support/progress_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace vask;

const uint32_t kOpaque = 0xFF000000u;

// Entry i is opaque with i in its green and blue bytes, so that a pixel
// shows the index it was given.
std::vector<uint32_t> IndexTable()
{
    // The highest index is 65535, or 0xFFFF, so an index never reaches the red byte.
    std::vector<uint32_t> table(kGradientTableSize);
    for (int i = 0; i < kGradientTableSize; ++i)
        table[i] = kOpaque | static_cast<uint32_t>(i);
    return table;
}

// Smoothing is on by default and Set leaves it alone, so it is switched off here; otherwise pixels
// would hold averages instead of exact table entries. The points named 1 and 2 here are 0 and 1 in
// the shape.
TGradationShape MakeShape(double x1, double y1, double x2, double y2, int shape, int repeat)
{
    TGradationShape s;
    s.Set(x1, y1, x2, y2, shape, repeat);
    s.antiAlias = false;
    return s;
}

uint32_t PixelAt(const CImage32& image, int x, int y)
{
    return image.GetPixel(x, y).m_v;
}

// Set replaces the points, the type and the spread but leaves the two flags as they were. Only
// Reset brings the flags back to their defaults.
TEST(GradientShapeTest, DefaultsAndSetter)
{
    TGradationShape s;
    EXPECT_EQ(s.x0, 100);
    EXPECT_EQ(s.y0, 100);
    EXPECT_EQ(s.x1, 200);
    EXPECT_EQ(s.y1, 150);
    EXPECT_EQ(s.type, GRADIENT_LINEAR);
    EXPECT_EQ(s.spread, GRADIENT_REPEAT_NONE);
    EXPECT_TRUE(s.antiAlias);
    EXPECT_FALSE(s.protectAlpha);
    s.Set(1, 2, 3, 4, GRADIENT_ANGULAR, GRADIENT_REFLECT);
    EXPECT_EQ(s.x0, 1);
    EXPECT_EQ(s.y0, 2);
    EXPECT_EQ(s.x1, 3);
    EXPECT_EQ(s.y1, 4);
    EXPECT_EQ(s.type, GRADIENT_ANGULAR);
    EXPECT_EQ(s.spread, GRADIENT_REFLECT);
    s.antiAlias = false;
    s.protectAlpha = true;
    s.Set(5, 6, 7, 8, GRADIENT_CIRCULAR, GRADIENT_REPEAT);
    EXPECT_FALSE(s.antiAlias);
    EXPECT_TRUE(s.protectAlpha);
    s.Reset();
    EXPECT_EQ(s.x0, 100);
    EXPECT_EQ(s.y1, 150);
    EXPECT_EQ(s.type, GRADIENT_LINEAR);
    EXPECT_EQ(s.spread, GRADIENT_REPEAT_NONE);
    EXPECT_TRUE(s.antiAlias);
    EXPECT_FALSE(s.protectAlpha);
}

// Positions count 65536 steps to a period. Repeat wraps, so -100 becomes 65536 - 100 = 65436.
// Reflect runs back on odd periods, so 65636 becomes 131071 - 65636 = 65435, and it mirrors
// negative positions by dropping the sign. The very negative case ends at 0 because 2147483647
// modulo 131072 is 131071, the end of a falling period. An unknown mode such as 7 clamps like no
// repeat.
TEST(GradientRenderTest, TableIndexByRepeatMode)
{
    struct TCase {
        int repeat;
        int32_t t;
        int32_t index;
    };
    const TCase cases[] = {
        {GRADIENT_REPEAT_NONE, -100, 0},        {GRADIENT_REPEAT_NONE, 300, 300},
        {GRADIENT_REPEAT_NONE, 65535, 65535},   {GRADIENT_REPEAT_NONE, 70000, 65535},
        {GRADIENT_REPEAT, 65536 + 100, 100},    {GRADIENT_REPEAT, -100, 65436},
        {GRADIENT_REFLECT, 65536 + 100, 65435}, {GRADIENT_REFLECT, -100, 100},
        {GRADIENT_REFLECT, 131072 + 5, 5},      {GRADIENT_REFLECT, -2147483647, 0},
        {7, -5, 0},                             {7, 70000, 65535},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GetGradientTableIndex(c.t, c.repeat), c.index) << c.repeat << " " << c.t;
}

// Two equal points give no direction and no length to divide by, so both painters return false and
// must leave the image as it was.
TEST(GradientRenderTest, CoincidingPointsDrawNothing)
{
    CImage32 image(8, 8);
    image.Fill(TPixel32{0x12345678});
    std::vector<uint32_t> table = IndexTable();
    const TGradationShape shape = MakeShape(3, 3, 3, 3, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    EXPECT_FALSE(DrawGradient(image, nullptr, TRect(0, 0, 8, 8), 0, 0, shape, table));
    EXPECT_FALSE(DrawTwoColourGradient(image, nullptr, TRect(0, 0, 8, 8), 0, 0, shape, kOpaque, kOpaque,
                                       GRADIENT_COLOUR1_TO_COLOUR2, nullptr));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0x12345678}));
}

// One point of the plane, the shape and repeat mode to use there, and the table index expected for
// it.
struct TPositionCase {
    int shape;
    int repeat;
    int px;
    int py;
    uint32_t index;
};

// Lengths of 64 keep the positions exact: t = distance x 65535 / 64.
void ExpectTableIndices(double x1, double y1, double x2, double y2, const TPositionCase* cases, size_t count)
{
    std::vector<uint32_t> table = IndexTable();
    for (size_t i = 0; i < count; ++i) {
        const TPositionCase& c = cases[i];
        CImage32 image(1, 1);
        image.Fill(TPixel32{0});
        const TGradationShape shape = MakeShape(x1, y1, x2, y2, c.shape, c.repeat);
        // The one pixel evaluates the gradient at (gx, gy).
        ASSERT_TRUE(DrawGradient(image, nullptr, TRect(0, 0, 1, 1), c.px, c.py, shape, table));
        EXPECT_EQ(PixelAt(image, 0, 0), kOpaque | c.index)
            << "shape " << c.shape << " repeat " << c.repeat << " at " << c.px << "," << c.py;
    }
}

// Positions are cut towards zero. At x = 32 the value 32767.5 gives 32767, and at x = -6 the value
// -6143.9 gives -6143, which repeats to 65536 - 6143 = 59393 and reflects to 6143. At x = 70 the
// 71678 repeats to 6142 and reflects to 131071 - 71678 = 59393. The y values show that moving
// across the axis changes nothing.
TEST(GradientRenderTest, LinearPositionsBeforeInsideAndBeyond)
{
    const TPositionCase cases[] = {
        {GRADIENT_LINEAR, GRADIENT_REPEAT_NONE, -6, 0, 0},
        {GRADIENT_LINEAR, GRADIENT_REPEAT_NONE, 0, 5, 0},
        {GRADIENT_LINEAR, GRADIENT_REPEAT_NONE, 32, 9, 32767},
        {GRADIENT_LINEAR, GRADIENT_REPEAT_NONE, 70, 0, 65535},
        {GRADIENT_LINEAR, GRADIENT_REPEAT, -6, 0, 59393},
        {GRADIENT_LINEAR, GRADIENT_REPEAT, 70, 0, 6142},
        {GRADIENT_LINEAR, GRADIENT_REFLECT, -6, 0, 6143},
        {GRADIENT_LINEAR, GRADIENT_REFLECT, 70, 0, 59393},
    };
    ExpectTableIndices(0, 0, 64, 0, cases, sizeof(cases) / sizeof(cases[0]));
    const TPositionCase downwards[] = {
        {GRADIENT_LINEAR, GRADIENT_REPEAT_NONE, 7, 16, 16383},
        {GRADIENT_LINEAR, GRADIENT_REPEAT_NONE, -3, -1, 0},
    };
    ExpectTableIndices(0, 0, 0, 64, downwards, 2);
}

// The points form 3-4-5 triangles, so their distances are whole numbers. (13, 14) is 5 away from
// the centre: 5 x 65535 / 64 = 5119.9, cut to 5119. (58, 74) is 80 away, at position 81918, which
// is clamped, wraps to 16382 or reflects to 131071 - 81918 = 49153.
TEST(GradientRenderTest, CircularPositionsByDistanceFromTheStart)
{
    const TPositionCase cases[] = {
        {GRADIENT_CIRCULAR, GRADIENT_REPEAT_NONE, 10, 10, 0},
        {GRADIENT_CIRCULAR, GRADIENT_REPEAT_NONE, 13, 14, 5119},
        {GRADIENT_CIRCULAR, GRADIENT_REPEAT_NONE, -20, -30, 51199},
        {GRADIENT_CIRCULAR, GRADIENT_REPEAT_NONE, 58, 74, 65535},
        {GRADIENT_CIRCULAR, GRADIENT_REPEAT, 58, 74, 16382},
        {GRADIENT_CIRCULAR, GRADIENT_REFLECT, 58, 74, 49153},
    };
    ExpectTableIndices(10, 10, 74, 10, cases, sizeof(cases) / sizeof(cases[0]));
}

// Angles start at the direction from the first point to the second and grow clockwise on screen,
// since y points down. A quarter turn is 65535 / 4 = 16383.75, cut to 16383. The distance from the
// centre has no effect: the axis is 10 long and the points lie 5 away.
TEST(GradientRenderTest, AngularPositionsAroundTheStart)
{
    const TPositionCase cases[] = {
        {GRADIENT_ANGULAR, GRADIENT_REPEAT_NONE, 15, 10, 0},
        {GRADIENT_ANGULAR, GRADIENT_REPEAT_NONE, 10, 15, 16383},
        {GRADIENT_ANGULAR, GRADIENT_REPEAT_NONE, 5, 10, 32767},
        {GRADIENT_ANGULAR, GRADIENT_REPEAT_NONE, 10, 5, 49151},
    };
    ExpectTableIndices(10, 10, 20, 10, cases, sizeof(cases) / sizeof(cases[0]));
    // Turned a quarter: straight down is now the start of the circle.
    const TPositionCase turned[] = {
        {GRADIENT_ANGULAR, GRADIENT_REPEAT_NONE, 10, 15, 0},
        {GRADIENT_ANGULAR, GRADIENT_REPEAT_NONE, 15, 10, 49151},
    };
    ExpectTableIndices(10, 10, 10, 20, turned, 2);
}

TEST(GradientRenderTest, UnknownShapeTakesTheFirstEntry)
{
    // Type 9 is none of the known shapes. The call still succeeds and paints index 0, even though
    // the point lies well along the axis.
    const TPositionCase cases[] = {{9, GRADIENT_REPEAT_NONE, 40, 3, 0}};
    ExpectTableIndices(0, 0, 64, 0, cases, 1);
}

TEST(GradientRenderTest, TableGradientMaskOnlyGates)
{
    // The mask is narrower than the image. Pixels 0 and 3 lie under zeros and 4 and 5 outside the
    // mask, so they keep their colour, while mask value 1 lets through the same full colour as
    // 200.
    CImageTile8 mask(4, 1);
    mask.SetPixel(1, 0, TPixel8{1});
    mask.SetPixel(2, 0, TPixel8{200});
    CImage32 image(6, 1);
    image.Fill(TPixel32{0x11223344});
    std::vector<uint32_t> table(kGradientTableSize, 0xFF808080u);
    const TGradationShape shape = MakeShape(0, 0, 64, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    ASSERT_TRUE(DrawGradient(image, &mask, TRect(0, 0, 6, 1), 0, 0, shape, table));
    const uint32_t expected[6] = {0x11223344, 0xFF808080, 0xFF808080, 0x11223344, 0x11223344, 0x11223344};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(PixelAt(image, x, 0), expected[x]) << x;
}

TEST(GradientRenderTest, TableGradientPaintsOnlyTheRectangleAndCanKeepAlpha)
{
    std::vector<uint32_t> table(kGradientTableSize, 0xFFA0B0C0u);
    TGradationShape shape = MakeShape(0, 0, 64, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    CImage32 image(4, 4);
    image.Fill(TPixel32{0x40112233});
    // Reaching out of the image is harmless.
    ASSERT_TRUE(DrawGradient(image, nullptr, TRect(-5, 1, 7, 100), 0, 0, shape, table));
    EXPECT_EQ(PixelAt(image, 1, 1), 0xFFA0B0C0u);
    EXPECT_EQ(PixelAt(image, 1, 3), 0xFFA0B0C0u);
    EXPECT_EQ(PixelAt(image, 2, 1), 0x40112233u);
    EXPECT_EQ(PixelAt(image, 0, 0), 0x40112233u);
    shape.protectAlpha = true;
    ASSERT_TRUE(DrawGradient(image, nullptr, TRect(2, 0, 1, 1), 0, 0, shape, table));
    // With protectAlpha the colour is replaced and the pixel's own 0x40 stays.
    EXPECT_EQ(PixelAt(image, 2, 0), 0x40A0B0C0u);
}

TEST(GradientRenderTest, ShortOrEmptyTablesNeverReadPastTheirEnd)
{
    const TGradationShape shape = MakeShape(0, 0, 64, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    CImage32 image(64, 1);
    image.Fill(TPixel32{0xFF808080});
    std::vector<uint32_t> empty;
    // An empty table is enlarged in the caller's own vector to the full size and filled with
    // zeros. Those entries are transparent, so the draw succeeds without changing a pixel.
    ASSERT_TRUE(DrawGradient(image, nullptr, TRect(0, 0, 64, 1), 0, 0, shape, empty));
    EXPECT_EQ(empty.size(), static_cast<size_t>(kGradientTableSize));
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint32_t c) { return c == 0; }));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0xFF808080}));

    std::vector<uint32_t> shortTable(2000, 0xFF0000FFu);
    ASSERT_TRUE(DrawGradient(image, nullptr, TRect(0, 0, 64, 1), 0, 0, shape, shortTable));
    // A table that is too short but not empty keeps its length.
    EXPECT_EQ(shortTable.size(), 2000u);
    // Pixel 1 has index 1023, pixel 2 index 2047: past the table, transparent.
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(image, 2, 0), 0xFF808080u);
    EXPECT_EQ(PixelAt(image, 63, 0), 0xFF808080u);

    TGradationShape smooth = shape;
    smooth.antiAlias = true;
    // Smoothing looks the table up at further points inside a pixel, so the short table is tried
    // on that path too.
    ASSERT_TRUE(DrawGradient(image, nullptr, TRect(0, 0, 64, 1), 0, 0, smooth, shortTable));
}

TEST(GradientRenderTest, NearZeroLengthIsASharpStep)
{
    // Start and end differ by far less than a pixel: positions run out of
    // the int range and must saturate, not wrap.
    std::vector<uint32_t> table = IndexTable();
    // One pixel past the start is about 65535 / 1e-12, or 6.5e16, far above the int range. Wrapped
    // instead of held at the end, it could land on any index, even below zero.
    const TGradationShape shape = MakeShape(2, 0, 2 + 1e-12, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    CImage32 image(5, 1);
    image.Fill(TPixel32{0});
    ASSERT_TRUE(DrawGradient(image, nullptr, TRect(0, 0, 5, 1), 0, 0, shape, table));
    EXPECT_EQ(PixelAt(image, 1, 0), kOpaque | 0);
    EXPECT_EQ(PixelAt(image, 2, 0), kOpaque | 0);
    EXPECT_EQ(PixelAt(image, 3, 0), kOpaque | 65535);

    // The square of 1e-300 underflows to zero in a double, so a length taken from plain squares
    // would look like two equal points and nothing would be drawn.
    const TGradationShape tiny = MakeShape(0, 0, 1e-300, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    image.Fill(TPixel32{0});
    ASSERT_TRUE(DrawGradient(image, nullptr, TRect(0, 0, 5, 1), 0, 0, tiny, table));
    EXPECT_EQ(PixelAt(image, 4, 0), kOpaque | 65535);

    // The fixed-point painter must show the same step: opacity 0 before the start and full opacity
    // from the next pixel on.
    image.Fill(TPixel32{0});
    ASSERT_TRUE(DrawTwoColourGradient(image, nullptr, TRect(0, 0, 5, 1), 0, 0, shape, 0xFF102030u, 0,
                                      GRADIENT_COLOUR1_FADING_IN, nullptr));
    EXPECT_EQ(PixelAt(image, 1, 0), 0u);
    EXPECT_EQ(PixelAt(image, 3, 0), 0xFF102030u);
    EXPECT_EQ(PixelAt(image, 4, 0), 0xFF102030u);

    // Only the return value is checked here; the point is that the distances survive the tiny
    // radius.
    const TGradationShape tinyCircle = MakeShape(0, 0, 1e-300, 0, GRADIENT_CIRCULAR, GRADIENT_REFLECT);
    EXPECT_TRUE(DrawTwoColourGradient(image, nullptr, TRect(0, 0, 5, 1), 0, 0, tinyCircle, 0xFF102030u, 0,
                                      GRADIENT_COLOUR1_FADING_IN, nullptr));
}

TEST(GradientRenderTest, SmoothSampleOfAUniformTableIsTheTableColour)
{
    std::vector<uint32_t> table(kGradientTableSize, 0x80FF0000u);
    TGradationShape shape = MakeShape(0, 0, 64, 0, GRADIENT_ANGULAR, GRADIENT_REPEAT_NONE);
    shape.antiAlias = true;
    CImage32 image(16, 16);
    image.Fill(TPixel32{0});
    // The offset of -8 puts the centre of the angle in the middle of the image, so samples also
    // straddle the seam where the last index meets the first. With one colour throughout,
    // averaging must give back exactly that colour and alpha.
    ASSERT_TRUE(DrawGradient(image, nullptr, TRect(0, 0, 16, 16), -8, -8, shape, table));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0x80FF0000u}));
}

TEST(GradientRenderTest, SmoothSampleAveragesWeightedByAlphaAcrossAnEdge)
{
    // Transparent up to index 32767, opaque from 32768: the edge falls at
    // x = 32.0005, so 9 of the 10 sample columns of pixel 32 are opaque.
    std::vector<uint32_t> table(kGradientTableSize, 0);
    std::fill(table.begin() + 32768, table.end(), 0xFF3060F0u);
    TGradationShape shape = MakeShape(0, 0, 64, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    const TGradientAxis axis = GetGradientAxis(shape);
    // Alpha is 255 x 9 / 10 = 229.5, cut to 0xE5. The colour stays 0x3060F0 because the
    // transparent column has no weight; a plain average would darken it.
    EXPECT_EQ(SmoothGradientSample(shape, axis, table, 32, 0), 0xE53060F0u);
    // The samples here are all transparent, so the weights add up to 0 and the result must be
    // plain 0.
    EXPECT_EQ(SmoothGradientSample(shape, axis, table, 10, 0), 0u);
    shape.antiAlias = true;
    CImage32 image(40, 1);
    image.Fill(TPixel32{0});
    ASSERT_TRUE(DrawGradient(image, nullptr, TRect(0, 0, 40, 1), 0, 0, shape, table));
    EXPECT_EQ(PixelAt(image, 32, 0), 0xE53060F0u);
    EXPECT_EQ(PixelAt(image, 33, 0), 0xFF3060F0u);
}

TEST(GradientRenderTest, SmoothSampleKeepsTheCornerWhileChannelsDifferByAtMost16)
{
    // Blue = step x (index >> 10): pixel 4's corners are 3 step, 4 step, 3
    // step, 4 step; one sample column has 3 steps, nine have 4.
    struct TCase {
        // Multiplies the coarse index in the blue channel, which sets how far neighbouring corners
        // differ.
        uint32_t step;
        uint32_t colour;
    };
    const TCase cases[] = {
        {8, 0xFF000018u},  // differences 8 + 0 + 8: the first corner (24)
        {9, 0xFF000023u},  // differences 9 + 0 + 9: the mean (27 + 9 x 36) / 10
    };
    const TGradationShape shape = MakeShape(0, 0, 64, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    const TGradientAxis axis = GetGradientAxis(shape);
    for (const TCase& c : cases) {
        std::vector<uint32_t> table(kGradientTableSize);
        // The coarse index reaches 63 and 63 x 9 = 567 would spill into green, so blue is held at
        // 255. Pixel 4 has index 4095, which shifts to 3, and pixel 5 has 5119, which shifts to 4.
        for (int i = 0; i < kGradientTableSize; ++i)
            table[i] = kOpaque | std::min<uint32_t>(255, c.step * static_cast<uint32_t>(i >> 10));
        EXPECT_EQ(SmoothGradientSample(shape, axis, table, 4, 0), c.colour) << c.step;
    }
}

// Mode "colour 1 fading in" paints colour 1 with opacity p, so over a
// transparent image each pixel's alpha shows its position p.
void ExpectTwoColourPositions(const TGradationShape& shape, int width, int height,
                              const std::vector<std::pair<std::pair<int, int>, uint32_t>>& expected)
{
    // The expected list pairs a pixel (x, y) with its position p from 0 to 255.
    CImage32 image(width, height);
    image.Fill(TPixel32{0});
    ASSERT_TRUE(DrawTwoColourGradient(image, nullptr, TRect(0, 0, width, height), 0, 0, shape, 0xFF102030u,
                                      0xFFFFFFFFu, GRADIENT_COLOUR1_FADING_IN, nullptr));
    for (const auto& e : expected) {
        const uint32_t p = e.second;
        // At opacity 0 the pixel is skipped and keeps its zero, so colour 1 does not show in its
        // lower bytes.
        const uint32_t want = p == 0 ? 0u : p << 24 | 0x102030u;
        EXPECT_EQ(PixelAt(image, e.first.first, e.first.second), want)
            << "repeat " << shape.spread << " at " << e.first.first << "," << e.first.second;
    }
}

// One period is 256 positions. At x = 50 the position is -50, which clamps to 0, repeats to 256 -
// 50 = 206 and reflects to 50. At x = 400 it is 300, which clamps to 255, repeats to 44 and
// reflects to 511 - 300 = 211.
TEST(GradientRenderTest, TwoColourLinearPositionsInFixedPoint)
{
    // H = 256, I = 0, J = -25600: p = (x - 100) for x in 100 .. 355.
    ExpectTwoColourPositions(MakeShape(100, 0, 356, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE), 700, 2,
                             {{{50, 0}, 0}, {{228, 1}, 128}, {{354, 0}, 254}, {{355, 0}, 255}, {{400, 0}, 255}});
    ExpectTwoColourPositions(MakeShape(100, 0, 356, 0, GRADIENT_LINEAR, GRADIENT_REPEAT), 700, 1,
                             {{{50, 0}, 206}, {{228, 0}, 128}, {{400, 0}, 44}});
    ExpectTwoColourPositions(MakeShape(100, 0, 356, 0, GRADIENT_LINEAR, GRADIENT_REFLECT), 700, 1,
                             {{{50, 0}, 50}, {{228, 0}, 128}, {{400, 0}, 211}});
    // Downwards: the row step I carries the position.
    ExpectTwoColourPositions(MakeShape(0, 0, 0, 256, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE), 3, 300,
                             {{{1, 128}, 128}, {{2, 299}, 255}});
}

// Halfway out, at distance 50 of 100, the gradient without repeat gives 0.25 x 255 = 63.75, cut to
// 63. The repeating modes use the distance itself and give 127. At distance 200 they reach 510,
// which repeats to 510 - 256 = 254 and reflects to 511 - 510 = 1.
TEST(GradientRenderTest, TwoColourCircularFollowsTheSquaredDistanceWithoutRepeat)
{
    ExpectTwoColourPositions(MakeShape(0, 0, 100, 0, GRADIENT_CIRCULAR, GRADIENT_REPEAT_NONE), 200, 200,
                             {{{0, 0}, 0}, {{50, 0}, 63}, {{30, 40}, 63}, {{60, 80}, 255}, {{120, 160}, 255}});
    ExpectTwoColourPositions(MakeShape(0, 0, 100, 0, GRADIENT_CIRCULAR, GRADIENT_REPEAT), 200, 200,
                             {{{30, 40}, 127}, {{120, 160}, 254}});
    ExpectTwoColourPositions(MakeShape(0, 0, 100, 0, GRADIENT_CIRCULAR, GRADIENT_REFLECT), 200, 200,
                             {{{30, 40}, 127}, {{120, 160}, 1}});
}

TEST(GradientRenderTest, TwoColourModesAndMaskCoverage)
{
    const TGradationShape shape = MakeShape(0, 0, 256, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    CImage32 image(300, 1);
    image.Fill(TPixel32{0});
    ASSERT_TRUE(DrawTwoColourGradient(image, nullptr, TRect(0, 0, 300, 1), 0, 0, shape, 0xFF0000FFu, 0xFFFF0000u,
                                      GRADIENT_COLOUR1_TO_COLOUR2, nullptr));
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(image, 255, 0), 0xFFFF0000u);

    image.Fill(TPixel32{0});
    ASSERT_TRUE(DrawTwoColourGradient(image, nullptr, TRect(0, 0, 300, 1), 0, 0, shape, 0xFF0000FFu, 0,
                                      GRADIENT_COLOUR1_FADING_OUT, nullptr));
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF0000FFu);
    // The position is 64 and fading out turns it round: 255 - 64 = 191, or 0xBF.
    EXPECT_EQ(PixelAt(image, 64, 0), 0xBF0000FFu); // opacity 191
    EXPECT_EQ(PixelAt(image, 255, 0), 0u);         // opacity 0: skipped

    image.Fill(TPixel32{0x11223344});
    // Mode 3 does not exist, and this painter does not draw angular shapes. Both calls return true
    // and leave the image as it was.
    EXPECT_TRUE(DrawTwoColourGradient(image, nullptr, TRect(0, 0, 300, 1), 0, 0, shape, 0xFF0000FFu, 0, 3, nullptr));
    TGradationShape angular = shape;
    angular.type = GRADIENT_ANGULAR;
    EXPECT_TRUE(DrawTwoColourGradient(image, nullptr, TRect(0, 0, 300, 1), 0, 0, angular, 0xFF0000FFu, 0,
                                      GRADIENT_COLOUR1_TO_COLOUR2, nullptr));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0x11223344}));

    // The mask value at (mx + x, my + y) is the coverage; 0 and outside skip.
    CImageTile8 mask(8, 2);
    mask.SetPixel(3, 1, TPixel8{128});
    mask.SetPixel(4, 1, TPixel8{255});
    image.Fill(TPixel32{0});
    // The offset (2, 1) makes image pixel 1 read mask pixel (3, 1) and get alpha 128, while pixel
    // 6 would read column 8, just past the mask. Both colours are the same, so the position plays
    // no part.
    ASSERT_TRUE(DrawTwoColourGradient(image, &mask, TRect(0, 0, 300, 1), 2, 1, shape, 0xFF0000FFu, 0xFF0000FFu,
                                      GRADIENT_COLOUR1_TO_COLOUR2, nullptr));
    EXPECT_EQ(PixelAt(image, 0, 0), 0u);
    EXPECT_EQ(PixelAt(image, 1, 0), 0x800000FFu);
    EXPECT_EQ(PixelAt(image, 2, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(image, 6, 0), 0u);
}

TEST(GradientRenderTest, TwoColourKeepAlphaBlendsInsideTheImageOnly)
{
    TGradationShape shape = MakeShape(0, 0, 256, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    shape.protectAlpha = true;
    CImage32 image(4, 4);
    image.Fill(TPixel32{0x40FFFFFF});
    // The rectangle reaches over the image on all sides and must be clipped to it. Opaque black
    // replaces the white, and the alpha of 0x40 stays.
    ASSERT_TRUE(DrawTwoColourGradient(image, nullptr, TRect(-10, -10, 30, 30), 0, 0, shape, 0xFF000000u,
                                      0xFF000000u, GRADIENT_COLOUR1_TO_COLOUR2, nullptr));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0x40000000}));
}

// A global because the callback is a plain function and has no other way to hand its count to the
// test.
int g_progressCalls = 0;

// Returning false asks the painter to stop.
bool CancelAtOnce(TProgressInfo)
{
    ++g_progressCalls;
    return false;
}

TEST(GradientRenderTest, TwoColourStopsWhenTheProgressCallbackCancels)
{
    // Kept as a named object so that it lives through the draw call; a temporary would be gone
    // before the painting starts.
    const CEveryProgressReportDue due;
    g_progressCalls = 0;
    const TGradationShape shape = MakeShape(0, 0, 256, 0, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
    CImage32 image(4, 3);
    image.Fill(TPixel32{0});
    EXPECT_FALSE(DrawTwoColourGradient(image, nullptr, TRect(0, 0, 4, 3), 0, 0, shape, 0xFF0000FFu, 0xFF0000FFu,
                                       GRADIENT_COLOUR1_TO_COLOUR2, CancelAtOnce));
    // After the first refusal the callback is not asked again. Row 0 was painted before that
    // report and is not undone, and row 1 is not started.
    EXPECT_EQ(g_progressCalls, 1);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(image, 0, 1), 0u);
}

} // namespace
