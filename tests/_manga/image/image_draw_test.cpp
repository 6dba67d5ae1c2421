// Drawing helpers and whole-image operations of the 32-bit image.
#include "_manga/image/image_draw.h"

#include "_manga/pixel/blend.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vask {
namespace {

// A pixel is one 32-bit word with alpha in the top byte, then red, green and blue, so 0x80FF0000
// is red at alpha 128. kClear has alpha 0 as well as black channels, which lets a test tell an
// untouched pixel from one painted black.
constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

CImage32 Filled(int32_t w, int32_t h, uint32_t v)
{
    CImage32 image(w, h);
    image.Fill(TPixel32{v});
    return image;
}

// Returns the raw word, so that comparisons cover alpha and colour together and gtest can print
// the value of a pixel that differs.
uint32_t At(const CImage32& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v;
}

// The columns of row y whose pixel equals v.
std::vector<int32_t> ColumnsWith(const CImage32& image, int32_t y, uint32_t v)
{
    std::vector<int32_t> cols;
    for (int32_t x = 0; x < image.m_width; ++x) {
        if (At(image, x, y) == v)
            cols.push_back(x);
    }
    return cols;
}

// ---- runs ----

TEST(ImageDrawRuns, HorizontalRunsSwapAndClip)
{
    // x0 and x1 are both inclusive and may come in either order. painted is the expected return
    // value: true only if at least one pixel of the run lies in the 8 x 4 image.
    struct TCase {
        int32_t x0, x1, y;
        bool painted;
        std::vector<int32_t> cols;
    };
    const TCase cases[] = {
        {5, 2, 1, true, {2, 3, 4, 5}},
        {-10, 3, 1, true, {0, 1, 2, 3}},
        {6, 20, 1, true, {6, 7}},
        {8, 12, 1, false, {}},
        {-5, -1, 1, false, {}},
        {0, 7, 4, false, {}},
        {0, 7, -1, false, {}},
    };
    for (const TCase& c : cases) {
        CImage32 image = Filled(8, 4, kClear);
        EXPECT_EQ(image.BlendHLine(c.x0, c.x1, c.y, TPixel32{kRed}, 255), c.painted) << c.x0 << ".." << c.x1;
        // Row 1 is read whatever c.y is. For the cases with y 4 and -1 the empty list therefore
        // says that a run off the image does not spill into a row inside it.
        EXPECT_EQ(ColumnsWith(image, 1, kRed), c.cols) << c.x0 << ".." << c.x1;
    }
}

TEST(ImageDrawRuns, VerticalRunKeepsOpaqueAlphaAndBlendsTheRest)
{
    CImage32 image = Filled(3, 6, kBlue);
    image.SetPixel(1, 4, TPixel32{0x80000000u});
    // The ends come bottom first and reach above the image, so 4 .. -3 covers rows 0 to 4. Column
    // 3 and rows 6 to 9 in the next two calls lie just past the 3 x 6 image and must report that
    // nothing was painted.
    EXPECT_TRUE(image.BlendVLine(1, 4, -3, TPixel32{0x80FF0000u}, 255));
    EXPECT_FALSE(image.BlendVLine(3, 0, 5, TPixel32{kRed}, 255));
    EXPECT_FALSE(image.BlendVLine(1, 6, 9, TPixel32{kRed}, 255));

    // The expected values come from the single-pixel kernels. Rows 0 to 3 are opaque and take the
    // one that keeps alpha. Row 4 has alpha 128 and takes the source-over one, so the choice is
    // made per pixel within one run.
    uint32_t opaque = kBlue;
    BlendNormalProtect32(opaque, 0x80FF0000u, 255);
    uint32_t translucent = 0x80000000u;
    BlendNormal32(translucent, 0x80FF0000u, 255);
    for (int32_t y = 0; y < 4; ++y)
        EXPECT_EQ(At(image, 1, y), opaque) << y;
    EXPECT_EQ(At(image, 1, 4), translucent);
    EXPECT_EQ(At(image, 1, 5), kBlue);
    EXPECT_EQ(At(image, 0, 0), kBlue);
}

// Vertical runs blend each pixel as the normal kernels do: the keep-alpha
// one over opaque pixels, the source-over one over the others; every
// opacity, colour alpha and channel extreme, and random pixels.
TEST(ImageDrawRuns, VerticalRunsBlendAsTheNormalKernels)
{
    const uint32_t alphas[] = {0, 1, 2, 127, 128, 254, 255};
    const uint32_t channels[] = {0x000000u, 0xFFFFFFu, 0x00FF00u, 0xFF00FFu, 0x7F807Fu, 0x010203u};
    std::vector<uint32_t> pixels;
    for (uint32_t a : alphas)
        for (uint32_t c : channels)
            pixels.push_back((a << 24) | c);
    // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same pixels on each
    // run, so a failure can be repeated.
    uint32_t state = 99;
    for (int32_t k = 0; k < 200; ++k) {
        state = state * 1103515245u + 12345u;
        // Odd steps force alpha to 255. Without that a random pixel would be opaque only about
        // once in 256, and the keep-alpha kernel would see few random colours.
        pixels.push_back((k & 1) ? (state | 0xFF000000u) : state);
    }
    // The image is one column wide with one row for each entry of pixels, 42 built from the tables
    // and 200 random ones. A single vertical run then blends a colour over every one of them.
    CImage32 image(1, static_cast<int32_t>(pixels.size()));
    for (uint32_t colour : pixels) {
        for (uint32_t o = 0; o <= 255; o += (o < 4 || o > 250) ? 1 : 17) {
            // Blending changes the image in place, so the column has to be written again before
            // each opacity; otherwise the expected value, which starts from pixels[y], would not
            // match.
            for (size_t y = 0; y < pixels.size(); ++y)
                image.SetPixel(0, static_cast<int32_t>(y), TPixel32{pixels[y]});
            const CImage32::TColumnRun run{0, 0, image.m_height - 1, TPixel32{colour}, o};
            image.BlendVLines(&run, 1);
            for (size_t y = 0; y < pixels.size(); ++y) {
                uint32_t expected = pixels[y];
                if ((expected >> 24) == 255)
                    BlendNormalProtect32(expected, colour, o);
                else
                    BlendNormal32(expected, colour, o);
                // An ASSERT ends the test at the first mismatch. With an EXPECT, one wrong kernel
                // could print a message for each pixel, colour and opacity.
                ASSERT_EQ(image.GetPixel(0, static_cast<int32_t>(y)).m_v, expected)
                    << std::hex << pixels[y] << " " << colour << " " << o;
            }
        }
    }
}

// A batch of vertical runs equals its runs blended one after another: runs
// in fours over distinct columns, a four with a repeated column, runs of
// different lengths and off the image, an opacity above 255, and pixels of
// every alpha under them.
TEST(ImageDrawRuns, BatchOfVerticalRunsEqualsTheRunsOneByOne)
{
    CImage32 base(40, 30);
    uint32_t state = 7;
    for (int32_t y = 0; y < base.m_height; ++y) {
        for (int32_t x = 0; x < base.m_width; ++x) {
            state = state * 1103515245u + 12345u;
            // Pixels on every seventh diagonal keep a random alpha and the others are made opaque.
            // Each column thus mixes both kinds, and neighbouring columns have their translucent
            // pixels in different rows.
            base.SetPixel(x, y, TPixel32{(x + y) % 7 == 0 ? state : (state | 0xFF000000u)});
        }
    }
    std::vector<CImage32::TColumnRun> runs;
    for (int32_t k = 0; k < 23; ++k) {
        state = state * 1103515245u + 12345u;
        // Column 40 lies off the image; runs 8 .. 15 cover every row, 9
        // repeats the column of 8, 14 has an opacity above 255; 3 and 10
        // give their ends bottom first.
        const bool whole = k >= 8 && k < 16;
        // 7 and 41 share no factor, so (k * 7) % 41 differs for all 23 runs, and run 9 is the only
        // repeat: it goes to column 15 with run 8. Two runs on one column must be blended in their
        // order, because the second one works on the result of the first.
        const int32_t x = k == 9 ? 15 : (k * 7) % 41;
        // The random start is 0 to 15 and the random end 12 to 27, so a run may also come bottom
        // first by chance. The fixed ends -4 and 40 lie outside the 30 rows and have to be
        // clipped.
        int32_t y0 = whole || k % 5 == 0 ? -4 : static_cast<int32_t>(state >> 28);
        int32_t y1 = whole || k % 3 == 0 ? 40 : 12 + static_cast<int32_t>((state >> 24) & 15);
        if (k == 3 || k == 10)
            std::swap(y0, y1);
        const uint32_t opacity = k == 14 ? 300 : (state >> 8) & 0xFF;
        const uint32_t colour = k == 14 ? 0xFF204060u : state * 2654435761u;
        runs.push_back(CImage32::TColumnRun{x, y0, y1, TPixel32{colour}, opacity});
    }
    CImage32 batch(40, 30);
    batch.CopyFrom(base);
    batch.BlendVLines(runs.data(), runs.size());
    CImage32 oneByOne(40, 30);
    oneByOne.CopyFrom(base);
    // The reference is built from BlendVLine, one run at a time and in the same order as the
    // batch, over an equal copy of the base.
    for (const CImage32::TColumnRun& r : runs)
        oneByOne.BlendVLine(r.m_x, r.m_y0, r.m_y1, r.m_colour, r.m_opacity);
    EXPECT_TRUE(batch.Equals(oneByOne));
    // Without this check the test would also pass if both ways of blending painted nothing.
    EXPECT_FALSE(batch.Equals(base));
}

// Batches whose runs pair up as eight distinct columns (the grid's case,
// taken eight pixels at a time with AVX2) equal their runs one by one: every
// row opaque, rows with a pixel that is not opaque under one of the columns,
// runs of different lengths, a leftover quad and runs past the pairs, and
// a pair of fours that share a column.
TEST(ImageDrawRuns, BatchOfDistinctColumnsEqualsTheRunsOneByOne)
{
    const int32_t w = 200;
    const int32_t h = 24;
    CImage32 base(w, h);
    uint32_t state = 5;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            state = state * 1103515245u + 12345u;
            // Puts a translucent pixel in rows 3, 8, 13, 18 and 23, at columns 31, 10, 17, 24 and
            // 31. These are columns of runs 4, 1, 2, 3 and 4, so such a row has one pixel that
            // needs the other kernel among opaque ones. Clearing the top bit keeps its alpha at
            // 127 or below.
            const bool clear = y % 5 == 3 && x == 7 * (y % 4 + 1) + 3;
            base.SetPixel(x, y, TPixel32{clear ? (state & 0x7FFFFFFFu) : (state | 0xFF000000u)});
        }
    }
    struct TCase {
        int32_t runs;
        bool sameRows;
        bool shared; // run 6 on run 2's column
    };
    // 8 and 16 runs fill one and two groups of eight. 27 leaves three runs after three groups, and
    // 20 leaves a four after two. The cases with sameRows false give each run its own first and
    // last row.
    const TCase cases[] = {{8, true, false},   {16, true, false},  {27, true, false},
                           {16, false, false}, {20, false, false}, {16, true, true}};
    for (const TCase& c : cases) {
        std::vector<CImage32::TColumnRun> runs;
        for (int32_t k = 0; k < c.runs; ++k) {
            state = state * 1103515245u + 12345u;
            // A random start is 0 to 7 and a random end 16 to 23, so the runs differ in length but
            // all of them cover rows 7 to 16.
            const int32_t y0 = c.sameRows ? 0 : static_cast<int32_t>(state >> 29);
            const int32_t y1 = c.sameRows ? h - 1 : h - 1 - static_cast<int32_t>((state >> 26) & 7);
            // The first four runs pin the extremes: run 0 has full opacity, run 1 opacity 0, run 2
            // opaque white and run 3 a colour whose alpha is 0.
            const uint32_t opacity = k == 0 ? 255 : k == 1 ? 0 : (state >> 8) & 0xFF;
            const uint32_t colour = k == 2 ? 0xFFFFFFFFu : k == 3 ? 0x00000000u : state * 2654435761u;
            // Columns are 7 apart starting at 3, so run 26, the last of the longest case, is at
            // 185 and still inside the width of 200. In the shared case run 6 moves to column 17,
            // that of run 2: each four alone has distinct columns, but the two together do not.
            const int32_t x = c.shared && k == 6 ? 7 * 2 + 3 : 7 * k + 3;
            runs.push_back(CImage32::TColumnRun{x, y0, y1, TPixel32{colour}, opacity});
        }
        CImage32 batch(w, h);
        batch.CopyFrom(base);
        batch.BlendVLines(runs.data(), runs.size());
        CImage32 oneByOne(w, h);
        oneByOne.CopyFrom(base);
        for (const CImage32::TColumnRun& r : runs)
            oneByOne.BlendVLine(r.m_x, r.m_y0, r.m_y1, r.m_colour, r.m_opacity);
        EXPECT_TRUE(batch.Equals(oneByOne)) << c.runs << " runs";
        EXPECT_FALSE(batch.Equals(base));
    }
}

// A set-up made once and blended band by band (the grid over the bands of a
// frame) equals the runs one by one over random batches (grids of distinct
// columns in steps, random columns with repeats and columns off the image,
// opacities above 255) and random band heights, with pixels of every alpha
// under them; a target of another size is left alone.
TEST(ImageDrawRuns, RunSetBlendedBandByBandEqualsTheRunsOneByOne)
{
    const int32_t w = 300;
    const int32_t h = 70;
    uint32_t state = 11;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The low bits of a generator modulo 2^32 repeat after short periods, so they are dropped.
        // This matters because the callers take small remainders and masks of the result, which is
        // below 2^24.
        return state >> 8;
    };
    CImage32 base(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = next() * 2654435761u;
            base.SetPixel(x, y, TPixel32{next() % 97 == 0 ? v & 0x7FFFFFFFu : v | 0xFF000000u});
        }
    }
    for (int32_t trial = 0; trial < 60; ++trial) {
        // n runs from 0 to 44, so empty batches are covered too, and the set and the batch call
        // must then leave the image as it is.
        const size_t n = next() % 45;
        const bool grid = trial % 2 == 0;
        const int32_t step = 2 + static_cast<int32_t>(next() % 9);
        const int32_t first = -static_cast<int32_t>(next() % 8);
        std::vector<CImage32::TColumnRun> runs;
        for (size_t k = 0; k < n; ++k) {
            // Grid trials have distinct, rising columns that may start left of the image and, with
            // step 10 and 44 runs, go past its right edge at 300. The other trials draw from -4 to
            // 303, where repeats and columns off either side can occur.
            const int32_t x = grid ? first + step * static_cast<int32_t>(k) : static_cast<int32_t>(next() % (w + 8)) - 4;
            const int32_t y0 = grid ? -3 : static_cast<int32_t>(next() % (h + 10)) - 5;
            const int32_t y1 = grid ? h + 2 : static_cast<int32_t>(next() % (h + 10)) - 5;
            const uint32_t opacity = next() % 23 == 0 ? 256 + next() % 100 : next() & 0xFF;
            runs.push_back(CImage32::TColumnRun{x, y0, y1, TPixel32{next() * 2654435761u}, opacity});
        }
        CImage32 oneByOne(w, h);
        oneByOne.CopyFrom(base);
        for (const CImage32::TColumnRun& r : runs)
            oneByOne.BlendVLine(r.m_x, r.m_y0, r.m_y1, r.m_colour, r.m_opacity);
        CColumnRunSet set;
        // The set is made once, outside the band loop, for a target of w x h, and is then used
        // again for every band.
        set.Set(runs.data(), runs.size(), w, h);
        CImage32 banded(w, h);
        banded.CopyFrom(base);
        // Bands are inclusive at both ends, so the next one starts at y + rows; an overlap would
        // blend a row twice and a gap would miss one. They start at row -2 and may begin as late
        // as row h + 1, so a band can lie wholly off the image, and Blend must still return true
        // for it.
        for (int32_t y = -2, rows = 0; y < h + 2; y += rows) {
            rows = 1 + static_cast<int32_t>(next() % 24);
            ASSERT_TRUE(set.Blend(banded, y, y + rows - 1));
        }
        EXPECT_TRUE(banded.Equals(oneByOne)) << "trial " << trial;
        CImage32 whole(w, h);
        whole.CopyFrom(base);
        whole.BlendVLines(runs.data(), runs.size());
        EXPECT_TRUE(whole.Equals(oneByOne)) << "trial " << trial;
    }
    CColumnRunSet set;
    const CImage32::TColumnRun run{1, 0, 5, TPixel32{0xFF123456u}, 200};
    set.Set(&run, 1, w, h);
    // One row taller than the size given to Set is enough for Blend to return false, and the
    // comparison below shows that nothing was painted before it did.
    CImage32 other(w, h + 1);
    other.Fill(TPixel32{0xFF808080u});
    CImage32 untouched(other);
    EXPECT_FALSE(set.Blend(other, 0, h));
    EXPECT_TRUE(other.Equals(untouched));
}

TEST(ImageDrawRuns, AntialiasedVerticalRunWeighsItsEnds)
{
    // Over transparent pixels the stored alpha is the weight at opacity 255.
    CImage32 image = Filled(2, 6, kClear);
    // Both ends fall in row 2, so the row gets one weight from the length between them, 2.75 -
    // 2.25 = 0.5, and is not blended once for each end.
    EXPECT_TRUE(image.BlendVLineAA(0, 2.25, 2.75, TPixel32{kRed}, 255));
    EXPECT_EQ(At(image, 0, 2), 0x7FFF0000u); // trunc(0.5 x 255) = 127

    image.Fill(TPixel32{kClear});
    // The ends are swapped to 1.5 .. 3.25. The first row takes 255 minus its truncated uncovered
    // part and the last row its truncated covered part, so half a row weighs 128 at the start but
    // 127 at the end.
    EXPECT_TRUE(image.BlendVLineAA(1, 3.25, 1.5, TPixel32{kRed}, 255));
    EXPECT_EQ(At(image, 1, 0), kClear);
    EXPECT_EQ(At(image, 1, 1) >> 24, 128u); // 255 - trunc(0.5 x 255)
    EXPECT_EQ(At(image, 1, 2), kRed);
    EXPECT_EQ(At(image, 1, 3) >> 24, 63u); // trunc(0.25 x 255)
    EXPECT_EQ(At(image, 1, 4), kClear);

    EXPECT_FALSE(image.BlendVLineAA(2, 0.0, 3.0, TPixel32{kRed}, 255));
    EXPECT_FALSE(image.BlendVLineAA(0, 6.0, 9.0, TPixel32{kRed}, 255));
}

TEST(ImageDrawRuns, AntialiasedRunStartingAboveTheImageKeepsFullWeight)
{
    // A negative start must not give the first row a weight above full
    // (which would wrap the stored alpha).
    CImage32 image = Filled(1, 4, kClear);
    // By the rule for a first row, a start of -0.25 would weigh 255 - trunc(-0.25 x 255) = 318,
    // which does not fit in eight bits. Rows 0 and 1 are wholly covered and must come out as plain
    // red.
    EXPECT_TRUE(image.BlendVLineAA(0, -0.25, 2.5, TPixel32{kRed}, 255));
    EXPECT_EQ(At(image, 0, 0), kRed);
    EXPECT_EQ(At(image, 0, 1), kRed);
    EXPECT_EQ(At(image, 0, 2) >> 24, 127u);

    image.Fill(TPixel32{kClear});
    // The run also ends in row 0. Its end fraction alone would give trunc(0.9 x 255) = 229, but
    // the row is expected at full weight.
    EXPECT_TRUE(image.BlendVLineAA(0, -0.9, 0.9, TPixel32{kRed}, 255));
    EXPECT_EQ(At(image, 0, 0), kRed);
}

TEST(ImageDrawRuns, AntialiasedHorizontalRunPaintsRowY)
{
    CImage32 image = Filled(6, 3, kClear);
    // The real-valued ends are columns here and the third argument is the row. Column 2 lies well
    // inside the run, so its weight does not depend on how the ends are treated.
    EXPECT_TRUE(image.BlendHLineAA(1.0, 4.0, 1, TPixel32{kRed}, 255));
    EXPECT_EQ(At(image, 2, 1), kRed);
    EXPECT_EQ(At(image, 2, 0), kClear);
    EXPECT_FALSE(image.BlendHLineAA(1.0, 4.0, 3, TPixel32{kRed}, 255));
}

// ---- discs ----

TEST(ImageDrawDisc, RowsAreSampledAtTheirIntegerCoordinate)
{
    CImage32 image = Filled(11, 11, kClear);
    // The half width of a row is sqrt(r^2 - dy^2). Row 4 has dy = -1, so it is 1.732 and the ends
    // 3.268 and 6.732 truncate to columns 3 and 6. That makes the row lopsided about column 5. Row
    // 5 has the full half width 2 and gives 3 to 7.
    EXPECT_TRUE(image.BlendDisc(5, 5, 2, TPixel32{kRed}, 255, false));
    EXPECT_EQ(ColumnsWith(image, 3, kRed), std::vector<int32_t>{}); // t = 0
    EXPECT_EQ(ColumnsWith(image, 4, kRed), (std::vector<int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(ColumnsWith(image, 5, kRed), (std::vector<int32_t>{3, 4, 5, 6, 7}));
    EXPECT_EQ(ColumnsWith(image, 6, kRed), (std::vector<int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(ColumnsWith(image, 7, kRed), std::vector<int32_t>{});
}

TEST(ImageDrawDisc, RejectsEmptyAndFarDiscsAndSurvivesHugeOnes)
{
    CImage32 image = Filled(8, 8, kClear);
    // A radius of 0 paints nothing, not even the centre pixel. The next two discs reach only
    // column -3 and row 9, so they miss the 8 x 8 image.
    EXPECT_FALSE(image.BlendDisc(4, 4, 0, TPixel32{kRed}, 255, false));
    EXPECT_FALSE(image.BlendDisc(-5, 4, 2, TPixel32{kRed}, 255, true));
    EXPECT_FALSE(image.BlendDisc(4, 11, 2, TPixel32{kRed}, 255, false));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{kClear}));

    // The row ends lie near 1e12, far outside the range of int32_t, so they have to be limited to
    // the image before they can serve as columns. The whole image must be painted with either
    // value of the last argument.
    EXPECT_TRUE(image.BlendDisc(4, 4, 1e12, TPixel32{kRed}, 255, false));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{kRed}));
    image.Fill(TPixel32{kClear});
    EXPECT_TRUE(image.BlendDisc(4, 4, 1e12, TPixel32{kRed}, 255, true));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{kRed}));
}

// ---- gradients, checkerboards, flattening ----

TEST(ImageDrawPatterns, VerticalGradientStartsAtTopAndKeepsItsAlpha)
{
    CImage32 image(3, 4);
    image.FillGradientV(TPixel32{0x80000000u}, TPixel32{kWhite});
    EXPECT_EQ(At(image, 2, 0), 0x80000000u);
    for (int32_t y = 1; y < 4; ++y) {
        uint32_t expected = 0x80000000u;
        // The weight of the bottom colour is y * 255 / height: 0, 63, 127 and 191 for the four
        // rows. The last row therefore stops short of pure white. The keep-alpha kernel leaves the
        // top colour's alpha 0x80 in every row.
        BlendNormalProtect32(expected, kWhite, static_cast<uint32_t>(y * 255 / 4));
        EXPECT_EQ(At(image, 0, y), expected) << y;
        EXPECT_EQ(At(image, 2, y), expected) << y;
        EXPECT_EQ(expected >> 24, 0x80u);
    }
}

TEST(ImageDrawPatterns, CheckerCellsAreHalfThePeriod)
{
    CImage32 image(16, 16);
    // Period 8 gives cells of 4 x 4 pixels. A pixel takes the first colour when its cell's column
    // and row numbers add up to an even number, so (4, 4) is red again and (8, 0) starts the next
    // period.
    EXPECT_TRUE(image.FillChecker(TPixel32{kRed}, TPixel32{kBlue}, 8));
    EXPECT_EQ(At(image, 0, 0), kRed);
    EXPECT_EQ(At(image, 3, 3), kRed);
    EXPECT_EQ(At(image, 4, 0), kBlue);
    EXPECT_EQ(At(image, 0, 4), kBlue);
    EXPECT_EQ(At(image, 4, 4), kRed);
    EXPECT_EQ(At(image, 8, 0), kRed);

    // The cell at the offset takes the first colour; negative offsets wrap.
    EXPECT_TRUE(image.FillCheckerShifted(TPixel32{kRed}, TPixel32{kBlue}, 8, -2, 3));
    // With offset (-2, 3), x = 6 lies 8 pixels on, in cell column 2, and y = 3 is in cell row 0:
    // even, so red. At y = 2 the distance is -1, which must round down to cell row -1, so (6, 2)
    // is blue. Rounding towards zero would make it red.
    EXPECT_EQ(At(image, 6, 3), kRed);
    EXPECT_EQ(At(image, 9, 6), kRed);
    EXPECT_EQ(At(image, 5, 3), kBlue);
    EXPECT_EQ(At(image, 6, 2), kBlue);
}

TEST(ImageDrawPatterns, CheckerRectClipsAndKeepAlphaWritesOnlyColour)
{
    CImage32 image = Filled(8, 8, 0x40000000u);
    EXPECT_FALSE(image.FillCheckerRect(8, 0, 4, 4, TPixel32{kRed}, TPixel32{kBlue}, 4, 0, 0));
    // Clipping leaves only columns and rows 0 and 1 of the rectangle, so (2, 2) keeps its old
    // value.
    EXPECT_TRUE(image.FillCheckerRect(-2, -2, 4, 4, TPixel32{kRed}, TPixel32{kBlue}, 4, 0, 0));
    EXPECT_EQ(At(image, 1, 1), kRed);
    EXPECT_EQ(At(image, 2, 2), 0x40000000u);

    // Cells are 2 x 2 here. The image holds alpha 0x40 at the pixels read, which has to survive
    // while the three colour channels are replaced.
    EXPECT_TRUE(image.FillCheckerKeepAlpha(TPixel32{kRed}, TPixel32{kBlue}, 4));
    EXPECT_EQ(At(image, 2, 2), 0x40FF0000u);
    EXPECT_EQ(At(image, 2, 0), 0x400000FFu);
    // Moving the pattern two columns right puts (2, 2) in cell (0, 1) instead of (1, 1), so it
    // changes from red to blue.
    EXPECT_TRUE(image.FillCheckerShiftedKeepAlpha(TPixel32{kRed}, TPixel32{kBlue}, 4, 2, 0));
    EXPECT_EQ(At(image, 2, 2), 0x400000FFu);
}

TEST(ImageDrawPatterns, CheckerWithoutAPositivePeriodPaintsNothing)
{
    CImage32 image = Filled(4, 4, kWhite);
    image.SetPixel(1, 1, TPixel32{kClear});
    // Period 0 has no cell size to divide by and -8 is negative, so both are refused before any
    // pixel is written. The clear pixel at (1, 1) would show the checkerboard if the flattening
    // call went ahead.
    for (int32_t period : {0, -8}) {
        EXPECT_FALSE(image.FillChecker(TPixel32{kRed}, TPixel32{kBlue}, period));
        EXPECT_FALSE(image.FillCheckerShiftedKeepAlpha(TPixel32{kRed}, TPixel32{kBlue}, period, 3, 3));
        EXPECT_FALSE(image.FlattenOnCheckerShifted(TPixel32{kRed}, TPixel32{kBlue}, period, 1, 1));
    }
    EXPECT_EQ(At(image, 0, 0), kWhite);
    EXPECT_EQ(At(image, 1, 1), kClear);
}

TEST(ImageDrawPatterns, FlatteningMakesEveryPixelOpaque)
{
    CImage32 image(3, 1);
    // The channels of a pixel with alpha 0 must not show: only the background remains.
    image.SetPixel(0, 0, TPixel32{0x00123456u});
    image.SetPixel(1, 0, TPixel32{0x80FF0000u});
    image.SetPixel(2, 0, TPixel32{0xFF123456u});
    EXPECT_TRUE(image.FlattenOnColor(TPixel32{kWhite}));
    EXPECT_EQ(At(image, 0, 0), kWhite);
    // R = Div255(255 x 128 + 255 x 127), G = B = Div255(255 x 127).
    EXPECT_EQ(At(image, 1, 0), 0xFFFF7F7Fu);
    EXPECT_EQ(At(image, 2, 0), 0xFF123456u);
    EXPECT_FALSE(image.HasNonOpaquePixel());

    CImage32 checker = Filled(8, 2, kClear);
    // A fully transparent image shows the pure checker colours, in cells of 4 pixels for period 8.
    EXPECT_TRUE(checker.FlattenOnChecker(TPixel32{kRed}, TPixel32{kBlue}, 8));
    EXPECT_EQ(At(checker, 0, 0), kRed);
    EXPECT_EQ(At(checker, 4, 0), kBlue);
    EXPECT_FALSE(checker.FlattenOnColorRect(0, 2, 8, 1, TPixel32{kWhite}));
}

// ---- per-pixel operations ----

TEST(ImageDrawPixelOperation, EveryKind)
{
    struct TCase {
        int32_t kind;
        uint32_t d, v, expected;
    };
    // v is the operand, and some kinds pass 0 for it. Kinds 0, 1 and 2 combine the words with and,
    // or and exclusive or: 0x10 ^ 0xFF = 0xEF. Kind 3 inverts all bits. Kind 4 turns alpha 0x80
    // into 1 and 0x7F into 0. In the kind 6 cases alpha 0xFF stays, 0x80 becomes 0, and the colour
    // comes from v without its alpha. Kind 8 makes alpha 0xFF - 0x30 = 0xCF from a grey pixel.
    // Unknown kinds, 9 and -1, change nothing.
    const TCase cases[] = {
        {0, 0x80402010u, 0xFF00FF00u, 0x80002000u},
        {1, 0x00402010u, 0xFF000000u, 0xFF402010u},
        {2, 0x80402010u, 0x000000FFu, 0x804020EFu},
        {3, 0x80402010u, 0, 0x7FBFDFEFu},
        {4, 0x80402010u, 0, 0x01402010u},
        {4, 0x7F402010u, 0, 0x00402010u},
        {5, 0xFF112233u, 0x00FFFFFFu, 0x00112233u},
        {5, 0x00112233u, 0xFFABCDEFu, 0xFFABCDEFu},
        {6, 0xFF000000u, 0x77123456u, 0xFF123456u},
        {6, 0x80FFFFFFu, 0x77123456u, 0x00123456u},
        {7, 0x80FF0000u, 0, 0x804C4C4Cu},
        {8, 0x00303030u, 0xFF123456u, 0xCF123456u},
        {9, 0x80402010u, 0xFFFFFFFFu, 0x80402010u},
        {-1, 0x80402010u, 0xFFFFFFFFu, 0x80402010u},
    };
    for (const TCase& c : cases) {
        CImage32 image = Filled(2, 2, c.d);
        image.PixelOperation(c.kind, c.v);
        EXPECT_TRUE(image.IsFilledWith(TPixel32{c.expected})) << "kind " << c.kind << " got " << std::hex
                                                              << At(image, 0, 0);
    }
}

TEST(ImageDrawPixelOperation, RectangleFormClips)
{
    CImage32 image = Filled(4, 4, 0x00FF0000u);
    EXPECT_FALSE(image.PixelOperationRect(4, 0, 2, 2, 1, 0xFF000000u));
    // The rectangle is cut to columns 0 and 1 and rows 2 and 3. Kind 1 with 0xFF000000 sets only
    // the alpha bits, so the pixels inside become opaque red.
    EXPECT_TRUE(image.PixelOperationRect(-1, 2, 3, 5, 1, 0xFF000000u));
    EXPECT_EQ(At(image, 1, 3), kRed);
    EXPECT_EQ(At(image, 2, 3), 0x00FF0000u);
    EXPECT_EQ(At(image, 0, 1), 0x00FF0000u);
}

TEST(ImageDrawPixelOperation, PremultiplyAndBack)
{
    CImage32 image(3, 1);
    image.SetPixel(0, 0, TPixel32{0x80FF8040u});
    image.SetPixel(1, 0, TPixel32{0xFF123456u});
    image.SetPixel(2, 0, TPixel32{0x00123456u});
    // Each channel becomes c x alpha / 255: 128 x 128 / 255 = 64.25 gives 0x40. A pixel with alpha
    // 0 keeps its channels instead of being set to 0, which is why it survives both steps.
    image.Premultiply();
    EXPECT_EQ(At(image, 0, 0), 0x80804020u);
    EXPECT_EQ(At(image, 1, 0), 0xFF123456u);
    EXPECT_EQ(At(image, 2, 0), 0x00123456u);
    // The round trip is not exact: 0xFF8040 comes back as 0xFE7F3F, each channel one lower,
    // because the division truncates.
    image.Unpremultiply();
    // c / (128 / 255) truncated in extended precision: 128 gives
    // 254.99999999999999998, 64 gives 127.49999999999999999, 32 gives 63.74999.
    EXPECT_EQ(At(image, 0, 0), 0x80FE7F3Fu);
    EXPECT_EQ(At(image, 1, 0), 0xFF123456u);
    EXPECT_EQ(At(image, 2, 0), 0x00123456u);

    // Channels above the alpha cannot come from Premultiply. 255 / (1 / 255) is 65025, so the
    // result has to be limited to 255 or it would spill into the neighbouring channels.
    image.SetPixel(0, 0, TPixel32{0x01FFFFFFu});
    image.Unpremultiply();
    EXPECT_EQ(At(image, 0, 0), 0x01FFFFFFu);
}

// ---- mirroring, tests, differences, cropping ----

CImage32 Numbered(int32_t w, int32_t h)
{
    // Each pixel holds its own position, row in the green byte and column in the blue one, so (1,
    // 2) is 0xFF000201. Values are unique as long as both sides are at most 256, and a moved pixel
    // tells where it came from.
    CImage32 image(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(0xFF000000u | (y << 8) | x)});
    }
    return image;
}

TEST(ImageDrawWhole, FlipsMirrorInPlace)
{
    CImage32 image = Numbered(3, 3);
    image.FlipHorizontal();
    EXPECT_EQ(At(image, 0, 1), 0xFF000102u);
    EXPECT_EQ(At(image, 1, 1), 0xFF000101u);
    EXPECT_EQ(At(image, 2, 2), 0xFF000200u);
    // This works on the image already mirrored left to right, so (0, 0) now holds the pixel from
    // the opposite corner, (2, 2). The middle pixel of an odd-sized image stays where it is.
    image.FlipVertical();
    EXPECT_EQ(At(image, 0, 0), 0xFF000202u);
    EXPECT_EQ(At(image, 0, 2), 0xFF000002u);
    EXPECT_EQ(At(image, 1, 1), 0xFF000101u);

    // An even number of rows has no middle row: rows 0 and 3 and rows 1 and 2 must each be swapped
    // exactly once.
    CImage32 even = Numbered(2, 4);
    even.FlipVertical();
    EXPECT_EQ(At(even, 1, 0), 0xFF000301u);
    EXPECT_EQ(At(even, 1, 2), 0xFF000101u);
}

TEST(ImageDrawWhole, TransparencyOpacityAndEquality)
{
    CImage32 image = Filled(3, 2, 0x00FFFFFFu);
    EXPECT_TRUE(image.IsTransparent());
    EXPECT_TRUE(image.HasNonOpaquePixel());
    // Alpha 1 in the very last pixel is enough, so the scan must reach the end of the last row.
    // Colour does not count: the fill above is white with alpha 0.
    image.SetPixel(2, 1, TPixel32{0x01000000u});
    EXPECT_FALSE(image.IsTransparent());

    CImage32 opaque = Filled(3, 2, kRed);
    EXPECT_FALSE(opaque.HasNonOpaquePixel());
    opaque.SetPixel(1, 1, TPixel32{0xFE000000u});
    EXPECT_TRUE(opaque.HasNonOpaquePixel());

    const CImage32 a = Numbered(3, 2);
    CImage32 b = Numbered(3, 2);
    EXPECT_TRUE(a.Equals(b));
    b.SetPixel(2, 1, TPixel32{0});
    EXPECT_FALSE(a.Equals(b));
    // 3 x 2 and 2 x 3 hold the same number of pixels, so the sizes themselves have to be compared.
    EXPECT_FALSE(a.Equals(Numbered(2, 3)));
}

TEST(ImageDrawWhole, DiffRectBoundsTheChangedPixels)
{
    const CImage32 a = Numbered(6, 5);
    CImage32 b = Numbered(6, 5);
    EXPECT_TRUE(GetDiffRect(a, b).IsEmpty());
    b.SetPixel(1, 2, TPixel32{0});
    b.SetPixel(4, 0, TPixel32{0});
    // TRect takes x, y, width and height. The changes at (1, 2) and (4, 0) span columns 1 to 4 and
    // rows 0 to 2, hence 4 x 3.
    EXPECT_EQ(GetDiffRect(a, b), TRect(1, 0, 4, 3));
    b.SetPixel(5, 4, TPixel32{0});
    EXPECT_EQ(GetDiffRect(a, b), TRect(1, 0, 5, 5));
    // Images of different sizes count as changed throughout, and the result is the whole of the
    // first image.
    EXPECT_EQ(GetDiffRect(a, Numbered(2, 2)), TRect(0, 0, 6, 5));
}

TEST(ImageDrawWhole, CropKeepsTheInsidePart)
{
    CImage32 image = Numbered(4, 4);
    // The crop moves pixel (1, 2) to the origin, and (2, 3) ends up at (1, 1).
    const TRect inner(1, 2, 2, 2);
    EXPECT_TRUE(image.Crop(&inner));
    ASSERT_EQ(image.m_width, 2);
    ASSERT_EQ(image.m_height, 2);
    EXPECT_EQ(At(image, 0, 0), 0xFF000201u);
    EXPECT_EQ(At(image, 1, 1), 0xFF000302u);

    CImage32 clipped = Numbered(4, 4);
    // Only columns and rows 0 and 1 of this rectangle lie in the image, so the result is 2 x 2 and
    // not 3 x 3, and its pixels do not shift.
    const TRect overhang(-1, -1, 3, 3);
    EXPECT_TRUE(clipped.Crop(&overhang));
    EXPECT_EQ(clipped.m_width, 2);
    EXPECT_EQ(At(clipped, 1, 1), 0xFF000101u);

    // A rectangle of the image's own size leaves it alone wherever it lies.
    CImage32 same = Numbered(4, 4);
    const TRect shifted(3, 3, 4, 4);
    EXPECT_TRUE(same.Crop(&shifted));
    EXPECT_TRUE(same.Equals(Numbered(4, 4)));
    EXPECT_TRUE(same.Crop(nullptr));
    EXPECT_TRUE(same.Equals(Numbered(4, 4)));

    // A rectangle wholly outside does not give an empty image: Crop still returns true and leaves
    // 1 x 1, so callers cannot learn from the return value that nothing overlapped.
    const TRect missing(10, 10, 2, 2);
    EXPECT_TRUE(same.Crop(&missing));
    EXPECT_EQ(same.m_width, 1);
    EXPECT_EQ(same.m_height, 1);
    EXPECT_EQ(At(same, 0, 0), 0xFF000000u);
}

} // namespace
} // namespace vask
