// Pins the exact pixels of the shapes the polygon benchmark fills (a convex
// 64-gon, a five-pointed star, a comb of 100 slanted teeth with 200
// crossings a row) into a 1000 x 1000 32-bit image: spans and 4 and 16
// sub-rows, both fill rules, an opaque and a translucent colour, each
// filled twice over itself as the benchmark refills its target. These are
// the rows the fast forms are tuned on (long edges carried across bands,
// rows of a few edges taken as runs, rows of a hundred short spans).
#include "_manga/raster/polygon_raster.h"

#include "tests/support/byte_hash.h"
#include "tests/support/polygon_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace vask {
namespace {

const int32_t kSize = 1000;

struct TShapeCase {
    const char* name;
    TPolygonPoints (*build)();
    // Per level (spans, 4, 16 sub-rows) the hash under even-odd, then
    // non-zero.
    uint64_t hashes[3][2];
};

uint64_t HashFills(const TPolygonPoints& points, bool aa, int32_t level, bool nonZero)
{
    CImage32 image(kSize, kSize);
    image.Fill(TPixel32{0});
    TRasterParam param(aa);
    param.SetAALevel(level);
    if (nonZero)
        param.SetNonZeroWinding();
    for (uint32_t colour : {0xFF2050A0u, 0x80104020u}) {
        for (int32_t pass = 0; pass < 2; ++pass)
            FillPolygon(param, image, points, TPixel32{colour}, 255);
    }
    uint64_t hash = kByteHashStart;
    for (int32_t y = 0; y < kSize; ++y)
        hash = AddToHash(hash, image.RowPtr(0, y), static_cast<size_t>(kSize) * sizeof(TPixel32));
    return hash;
}

const TShapeCase kShapeCases[] = {
    {"convex",
     polygon_shapes::Convex,
     {{11051458758790803281ull, 11051458758790803281ull},
      {7090098104763458230ull, 7090098104763458230ull},
      {3546712420371034074ull, 3546712420371034074ull}}},
    {"star",
     polygon_shapes::Star,
     {{15688166737857043789ull, 13303209321141434829ull},
      {9576708435521463459ull, 9538813456734764432ull},
      {3154619691796524021ull, 3483890218048178110ull}}},
    {"comb",
     polygon_shapes::Comb,
     {{4953904008688800565ull, 4953904008688800565ull},
      {7405590248079243253ull, 7405590248079243253ull},
      {2793347711046851669ull, 2793347711046851669ull}}},
};

TEST(PolygonBenchShapes, KeepTheirPixels)
{
    const bool aa[] = {false, true, true};
    const int32_t levels[] = {1, 1, 4};
    for (const TShapeCase& c : kShapeCases) {
        const TPolygonPoints points = c.build();
        for (int32_t m = 0; m < 3; ++m) {
            for (int32_t rule = 0; rule < 2; ++rule) {
                SCOPED_TRACE(::testing::Message() << c.name << " level " << m << " rule " << rule);
                EXPECT_EQ(HashFills(points, aa[m], levels[m], rule == 1), c.hashes[m][rule]);
            }
        }
    }
}

} // namespace
} // namespace vask
