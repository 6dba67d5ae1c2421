#include "_manga/resample/resize.h"

#include "_manga/image/image_view.h"
#include "_manga/resample/sampler.h"
#include "tests/support/progress_clock.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace vask;

// ---- pixel helpers shared by the templated cases ----

uint64_t Bits(TPixel8 p) { return p.m_v; }
uint64_t Bits(TPixel16 p) { return p.m_v; }
uint64_t Bits(TPixel32 p) { return p.m_v; }
uint64_t Bits(TPixel64 p)
{
    return uint64_t(p.m_a) << 48 | uint64_t(p.m_r) << 32 | uint64_t(p.m_g) << 16 | p.m_b;
}

void RandomPixel(std::mt19937& rng, TPixel8& p) { p.m_v = uint8_t(rng()); }
void RandomPixel(std::mt19937& rng, TPixel16& p) { p.m_v = uint16_t(rng()); }
void RandomPixel(std::mt19937& rng, TPixel32& p)
{
    // A quarter fully transparent, the rest any alpha.
    p.m_v = rng();
    if (rng() % 4 == 0)
        p.m_v &= 0x00FFFFFFu;
}
void RandomPixel(std::mt19937& rng, TPixel64& p)
{
    p.m_b = uint16_t(rng());
    p.m_g = uint16_t(rng());
    p.m_r = uint16_t(rng());
    p.m_a = rng() % 4 == 0 ? 0 : uint16_t(rng());
}

template <class TImage>
void FillRandom(TImage& image, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x) {
            typename TImage::TPixel p;
            RandomPixel(rng, p);
            image.SetPixel(x, y, p);
        }
}

template <class TImage>
void FillWith(TImage& image, typename TImage::TPixel p)
{
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, p);
}

CImage8 Row8(const std::vector<uint8_t>& values)
{
    CImage8 image(int32_t(values.size()), 1);
    for (size_t i = 0; i < values.size(); ++i)
        image.SetPixel(int32_t(i), 0, TPixel8{values[i]});
    return image;
}

std::vector<uint8_t> RowOf(const CImage8& image, int32_t y = 0)
{
    std::vector<uint8_t> values;
    for (int32_t x = 0; x < image.m_width; ++x)
        values.push_back(image.GetPixel(x, y).m_v);
    return values;
}

CImage32 Row32(const std::vector<uint32_t>& values)
{
    CImage32 image(int32_t(values.size()), 1);
    for (size_t i = 0; i < values.size(); ++i)
        image.SetPixel(int32_t(i), 0, TPixel32{values[i]});
    return image;
}

// ---- preparation ----

struct TPrepareCase {
    int32_t dstW, dstH, srcW, srcH;
    int32_t x, y, w, h, kind;
    int32_t wantX, wantY, wantW, wantH, wantKind;
    int64_t wantStepX, wantStepY;
};

TEST(PrepareResizeTest, ClipsTheRegionAndSettlesKindAndSteps)
{
    const TPrepareCase cases[] = {
        // Nearest: edge-to-edge steps, truncated (10 / 3).
        {3, 1, 10, 1, 0, 0, 3, 1, 0, 0, 0, 3, 1, 0, 218453, 65536},
        // Whole multiples in both directions run as nearest.
        {20, 20, 10, 10, 0, 0, 20, 20, 2, 0, 0, 20, 20, 0, 32768, 32768},
        {10, 10, 5, 5, 0, 0, 10, 10, 5, 0, 0, 10, 10, 0, 32768, 32768},
        // Twice the width but 1.5 times the height keeps the kind; corner-to-corner steps.
        {20, 15, 10, 10, 0, 0, 20, 15, 2, 0, 0, 20, 15, 2, 31043, 42130},
        // A destination of width 1 has ratio 0.
        {1, 5, 4, 3, 0, 0, 1, 5, 1, 0, 0, 1, 5, 1, 0, 32768},
        // Area steps; the region is clipped on every side.
        {10, 10, 3, 3, -3, 8, 10, 5, 3, 0, 8, 7, 2, 3, 19660, 19660},
        // Unknown kinds stay (and write nothing) unless the sizes are whole multiples.
        {10, 10, 3, 3, 0, 0, 10, 10, 5, 0, 0, 10, 10, 5, 14563, 14563},
    };
    for (const TPrepareCase& c : cases) {
        CImage8 dst(c.dstW, c.dstH);
        CImage8 src(c.srcW, c.srcH);
        int32_t x = c.x, y = c.y, w = c.w, h = c.h, kind = c.kind;
        int64_t stepX = -1, stepY = -1;
        EXPECT_TRUE(PrepareResize(dst, src, x, y, w, h, kind, stepX, stepY));
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
        EXPECT_EQ(kind, c.wantKind);
        EXPECT_EQ(stepX, c.wantStepX) << c.dstW << " from " << c.srcW;
        EXPECT_EQ(stepY, c.wantStepY) << c.dstH << " from " << c.srcH;
    }
}

// A source without pixels would divide by zero in the whole-multiple rule.
TEST(ResizeTest, EmptySourceWritesNothing)
{
    CImageTile8 src(0, 0);
    CImage8 dst(4, 4);
    dst.Fill(TPixel8{9});
    int32_t x = 0, y = 0, w = 4, h = 4, kind = 3;
    int64_t stepX = 0, stepY = 0;
    EXPECT_FALSE(PrepareResize(dst, src, x, y, w, h, kind, stepX, stepY));
    for (int32_t k = 0; k <= 3; ++k)
        EXPECT_TRUE(Resize(dst, src, 0, 0, 4, 4, k, nullptr));
    EXPECT_TRUE(dst.IsFilledWith(TPixel8{9}));
}

// ---- exact results of each kind ----

TEST(ResizeTest, EqualSizesCopyForEveryKind)
{
    CImage32 src(7, 5);
    FillRandom(src, 1);
    for (int32_t kind = 0; kind <= 3; ++kind) {
        CImage32 dst(7, 5);
        dst.Fill(TPixel32{0x12345678});
        EXPECT_TRUE(Resize(dst, src, kind, nullptr));
        EXPECT_TRUE(dst.Equals(src)) << "kind " << kind;
    }
}

TEST(ResizeTest, WholeMultipleGivesBlocksForEveryKind)
{
    CImage8 src(3, 2);
    FillRandom(src, 2);
    for (int32_t kind = 0; kind <= 3; ++kind) {
        CImage8 dst(6, 4);
        Resize(dst, src, kind, nullptr);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 6; ++x)
                ASSERT_EQ(dst.GetPixel(x, y).m_v, src.GetPixel(x / 2, y / 2).m_v) << "kind " << kind;
    }
}

TEST(ResizeTest, NearestSamplesPixelCentresWithTruncatedStep)
{
    const CImage8 src = Row8({0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    CImage8 dst(3, 1);
    Resize(dst, src, 0, nullptr);
    // Columns 1, 4 and 8: the second centre falls at 4.99998, not 5.
    EXPECT_EQ(RowOf(dst), (std::vector<uint8_t>{10, 40, 80}));
}

TEST(ResizeTest, BilinearMapsFirstAndLastPixels)
{
    CImage8 dst(3, 1);
    Resize(dst, Row8({0, 255}), 1, nullptr);
    EXPECT_EQ(RowOf(dst), (std::vector<uint8_t>{0, 128, 255}));
}

TEST(ResizeTest, BicubicUsesTheKernelAtTheFractionByte)
{
    // Step 1.25: column 1 samples between 20 and 30 at fraction byte 64.
    CImage8 dst(5, 1);
    Resize(dst, Row8({10, 20, 30, 40, 50, 60}), 2, nullptr);
    const std::vector<uint8_t> row = RowOf(dst);
    EXPECT_EQ(row[0], 10);
    EXPECT_EQ(row[1], 23);
    EXPECT_EQ(row[4], 60);
}

TEST(ResizeTest, BicubicReadsTransparentBlackOutsideTheSource)
{
    // One column 200, 100, 100, ...: destination row 1 lies half-way between
    // source rows 0 and 1 (t = 128 / 255), and its window's row -1 reads 0
    // (weight -0.0934), giving 168.46 + 0.45; an edge-clamped window would
    // give 149.
    CImage8 src(1, 6);
    src.Fill(TPixel8{100});
    src.SetPixel(0, 0, TPixel8{200});
    CImage8 dst(1, 11);
    Resize(dst, src, 2, nullptr);
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, 200);
    EXPECT_EQ(dst.GetPixel(0, 1).m_v, 168);
}

TEST(ResizeTest, AreaWeighsPartialColumns)
{
    // 3 -> 2: (255, 128) and (127, 255).
    CImage8 dst(2, 1);
    Resize(dst, Row8({100, 200, 50}), 3, nullptr);
    EXPECT_EQ(RowOf(dst), (std::vector<uint8_t>{133, 99}));

    // 200 -> 100: the third column of each box weighs the minimum; the last
    // box reaches the edge and averages 198 and 199 alone.
    std::vector<uint8_t> ramp;
    for (int i = 0; i < 200; ++i)
        ramp.push_back(uint8_t(i));
    CImage8 half(100, 1);
    Resize(half, Row8(ramp), 3, nullptr);
    const std::vector<uint8_t> row = RowOf(half);
    EXPECT_EQ(row[97], 194);
    EXPECT_EQ(row[98], 196);
    EXPECT_EQ(row[99], 198);
}

TEST(ResizeTest, AreaOfEqualValuesIsExact)
{
    for (uint8_t v : {uint8_t(0), uint8_t(77), uint8_t(255)}) {
        CImage8 src(7, 5);
        src.Fill(TPixel8{v});
        CImage8 dst(3, 2);
        Resize(dst, src, 3, nullptr);
        EXPECT_TRUE(dst.IsFilledWith(TPixel8{v})) << int(v);
    }
}

TEST(ResizeTest, AreaWeighsColourByAlpha)
{
    struct TCase {
        uint32_t a, b, want;
    };
    const TCase cases[] = {
        // Equal alphas stay exact; colours average by coverage.
        {0x80FF0000u, 0x800000FFu, 0x807F007Fu},
        // Transparent pixels give 0 whatever their colour.
        {0x00FF0000u, 0x0000FF00u, 0x00000000u},
        // Transparent pixels lend no colour.
        {0xFFFF0000u, 0x0000FF00u, 0x7FFF0000u},
    };
    for (const TCase& c : cases) {
        CImage32 dst(1, 1);
        Resize(dst, Row32({c.a, c.b}), 3, nullptr);
        EXPECT_EQ(dst.GetPixel(0, 0).m_v, c.want) << std::hex << c.a << " " << c.b;
    }
}

TEST(ResizeTest, AreaOfLarge64BitBoxDoesNotOverflow)
{
    // 25 million pixels under one destination pixel: the colour sums pass
    // 2^64 there. Half the tiles are half transparent, so the alpha comes
    // from the weighted formula.
    CImageTile64 src(5000, 5000);
    TPixel64 opaque;
    opaque.m_b = 1000;
    opaque.m_g = 40000;
    opaque.m_r = 65535;
    opaque.m_a = 65535;
    TPixel64 half = opaque;
    half.m_a = 32768;
    src.Fill(opaque);
    for (int32_t n = 0; n < src.m_tileCount; n += 2)
        src.FillTile(n % src.m_tilesX, n / src.m_tilesX, half);
    CImage64 dst(1, 1);
    Resize(dst, src, 0, 0, 1, 1, 3, nullptr);
    const TPixel64 out = dst.GetPixel(0, 0);
    EXPECT_EQ(out.m_b, 1000);
    EXPECT_EQ(out.m_g, 40000);
    EXPECT_EQ(out.m_r, 65535);
    EXPECT_GT(out.m_a, 32768);
    EXPECT_LT(out.m_a, 65535);
}

// Sources wider than 32767 pixels: positions leave the 32-bit range.
TEST(ResizeTest, WideSourcesUse64BitPositions)
{
    CImageTile8 src(40000, 2);
    for (int32_t x = 0; x < 40000; ++x) {
        src.SetPixel(x, 0, TPixel8{uint8_t(x)});
        src.SetPixel(x, 1, TPixel8{uint8_t(x * 7)});
    }
    CImage8 dst(20000, 1);
    Resize(dst, src, 0, 0, 20000, 1, 0, nullptr);
    // Nearest takes columns 2c + 1 of row 1.
    for (int32_t c : {0, 1, 16383, 16384, 19999})
        EXPECT_EQ(dst.GetPixel(c, 0).m_v, uint8_t((2 * c + 1) * 7)) << c;

    // The pattern repeats every 256 columns, so a far position samples
    // like the one 256 k columns nearer.
    const int64_t stepX = 131075; // trunc(39999 / 19999 x 65536)
    for (int32_t kind : {1, 2}) {
        Resize(dst, src, 0, 0, 20000, 1, kind, nullptr);
        for (int32_t c : {16383, 17000, 19998, 19999}) {
            const int64_t px = c * stepX;
            const int32_t near = int32_t(px % (int64_t(256) << 16) + (int64_t(256) << 16));
            TPixel8 want;
            if (kind == 1)
                SampleBilinear<CImageTile8>(src, near, 0, &want);
            else
                SampleBicubic<CImageTile8>(src, near, 0, &want, false);
            EXPECT_EQ(dst.GetPixel(c, 0).m_v, want.m_v) << "kind " << kind << " column " << c;
        }
    }
}

TEST(ResizeTest, UnknownKindWritesNothingUnlessWholeMultiple)
{
    CImage8 src(3, 3);
    FillRandom(src, 3);
    CImage8 dst(5, 5);
    dst.Fill(TPixel8{7});
    EXPECT_TRUE(Resize(dst, src, 5, nullptr));
    EXPECT_TRUE(dst.IsFilledWith(TPixel8{7}));

    CImage8 twice(6, 6);
    EXPECT_TRUE(Resize(twice, src, 5, nullptr));
    EXPECT_EQ(twice.GetPixel(5, 5).m_v, src.GetPixel(2, 2).m_v);
}

TEST(ResizeTest, RegionIsClippedAndComputedInAbsoluteCoordinates)
{
    CImage8 src(4, 4);
    FillRandom(src, 4);
    CImage8 whole(8, 8);
    Resize(whole, src, 0, nullptr);
    CImage8 part(8, 8);
    part.Fill(TPixel8{1});
    Resize(part, src, -3, 5, 10, 10, 0, nullptr);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const uint8_t want = (x <= 6 && y >= 5) ? whole.GetPixel(x, y).m_v : 1;
            ASSERT_EQ(part.GetPixel(x, y).m_v, want) << x << "," << y;
        }
}

// ---- a rectangle alone equals the same rectangle of the whole resize ----

template <class TDst, class TSrc>
void ExpectPartsMatchWhole(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH)
{
    TSrc src(srcW, srcH);
    FillRandom(src, uint32_t(srcW * 131 + dstW));
    const TRect parts[] = {{10, 20, 5, 5}, {0, 0, 3, 7}, {dstW - 4, dstH - 3, 9, 9}, {7, 1, 1, 1}};
    for (int32_t kind = 0; kind <= 3; ++kind) {
        TDst whole(dstW, dstH);
        Resize(whole, src, 0, 0, dstW, dstH, kind, nullptr);
        for (const TRect& r : parts) {
            TDst part(dstW, dstH);
            FillWith(part, typename TDst::TPixel{});
            Resize(part, src, r.x, r.y, r.w, r.h, kind, nullptr);
            for (int32_t y = r.y; y < r.y + r.h && y < dstH; ++y)
                for (int32_t x = r.x; x < r.x + r.w && x < dstW; ++x)
                    ASSERT_EQ(Bits(part.GetPixel(x, y)), Bits(whole.GetPixel(x, y)))
                        << "kind " << kind << " at " << x << "," << y << " of " << dstW << "x" << dstH;
        }
    }
}

TEST(ResizeTest, PartsMatchTheWholeResizeForEveryKind)
{
    ExpectPartsMatchWhole<CImage32, CImage32>(37, 29, 53, 41);
    ExpectPartsMatchWhole<CImage32, CImage32>(97, 83, 23, 31);
    ExpectPartsMatchWhole<CImage8, CImageTile8>(140, 150, 29, 37);
    ExpectPartsMatchWhole<CImage16, CImage16>(37, 29, 53, 41);
    ExpectPartsMatchWhole<CImage64, CImage64>(61, 47, 29, 37);
    ExpectPartsMatchWhole<CImageTile16, CImageTile16>(19, 23, 150, 140);
    ExpectPartsMatchWhole<CImageTile64, CImageTile64>(37, 29, 53, 41);
}

// Flat, tiled and display sources of equal pixels resize alike, into flat
// and tiled destinations.
TEST(ResizeTest, SourceKindsAgree)
{
    CImage32 flat(41, 33);
    FillRandom(flat, 5);
    CImageTile32 tiled(flat);
    CImageView view(41, 33);
    view.CopyFrom(flat);
    for (int32_t kind = 0; kind <= 3; ++kind) {
        CImage32 a(29, 47), b(29, 47), c(29, 47);
        Resize(a, flat, 0, 0, 29, 47, kind, nullptr);
        Resize(b, tiled, 0, 0, 29, 47, kind, nullptr);
        Resize(c, view, 0, 0, 29, 47, kind, nullptr);
        EXPECT_TRUE(a.Equals(b)) << "tiled, kind " << kind;
        EXPECT_TRUE(a.Equals(c)) << "view, kind " << kind;
        CImageTile32 d(29, 47);
        Resize(d, tiled, 0, 0, 29, 47, kind, nullptr);
        for (int32_t y = 0; y < 47; ++y)
            for (int32_t x = 0; x < 29; ++x)
                ASSERT_EQ(d.GetPixel(x, y).m_v, a.GetPixel(x, y).m_v) << "tiled into tiled, kind " << kind;
    }
}

// Boxes inside one tile, across tiles, on absent tiles of a colour and of a
// transparent colour: the tiled source averages exactly as the flat one.
TEST(ResizeTest, TiledAreaAgreesAcrossTilesAndUniformTiles)
{
    CImage32 flat(300, 270);
    FillRandom(flat, 9);
    flat.FillRect(128, 128, 128, 128, TPixel32{0x80102030u});
    flat.FillRect(0, 128, 128, 128, TPixel32{0x00FFFFFFu});
    CImageTile32 tiled(flat);
    tiled.FillTile(1, 1, TPixel32{0x80102030u});
    tiled.FillTile(0, 1, TPixel32{0x00FFFFFFu});
    for (int32_t w : {111, 150, 97}) {
        CImage32 a(w, w), b(w, w);
        Resize(a, flat, 0, 0, w, w, RESIZE_AREA, nullptr);
        Resize(b, tiled, 0, 0, w, w, RESIZE_AREA, nullptr);
        EXPECT_TRUE(a.Equals(b)) << w;
    }
}

// Every kind resizes a uniform source into a destination of the same uniform
// value without making a tile or counting an edit: zeros at 32 bits, and
// 90 at 8 bits (not the default value of the destination's tiles).
template <class TTiled>
void ExpectNoTilesForTheUniformValue(typename TTiled::TPixel value)
{
    TTiled src(300, 200);
    src.Fill(value);
    TTiled dst(400, 300);
    dst.Fill(value);
    const uint32_t edits = dst.m_revisions[0].m_edit;
    for (int32_t kind = 0; kind <= 3; ++kind)
        Resize(dst, src, 0, 0, 400, 300, kind, nullptr);
    for (int32_t n = 0; n < dst.m_tileCount; ++n) {
        EXPECT_EQ(dst.m_tiles[n], nullptr) << n;
        EXPECT_EQ(dst.m_revisions[n].m_edit, edits) << n;
    }
    EXPECT_EQ(dst.GetPixel(399, 299).m_v, value.m_v);
}

TEST(ResizeTest, TiledDestinationGetsNoTileForItsUniformValue)
{
    ExpectNoTilesForTheUniformValue<CImageTile32>(TPixel32{0});
    ExpectNoTilesForTheUniformValue<CImageTile8>(TPixel8{90});
}

// ---- progress ----

std::vector<double> g_percents;

bool Record(TProgressInfo info)
{
    g_percents.push_back(info.m_percent);
    return false;
}

TEST(ResizeTest, ReportsEachRowOfTheClippedRegionAndNever100)
{
    const CEveryProgressReportDue due;
    g_percents.clear();
    CImage8 src(5, 5);
    FillRandom(src, 6);
    CImage8 dst(9, 9);
    // Rows 5 .. 8 after clipping; the callback's "cancel" is ignored.
    EXPECT_TRUE(Resize(dst, src, 0, 5, 9, 20, 3, Record));
    EXPECT_EQ(g_percents, (std::vector<double>{0, 25, 50, 75}));
    EXPECT_NE(dst.GetPixel(8, 8).m_v, 0);
}

} // namespace
