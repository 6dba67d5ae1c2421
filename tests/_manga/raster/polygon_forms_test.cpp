// The polygon fills' fast forms against their reference forms on the shapes
// that stress them: self-intersecting outlines, vertices on pixel borders,
// shapes clipped by the target, slivers, shapes far wider than the target
// and combs with many crossings whose teeth enter the edge bands at
// different rows. Also the sorted crossing order carried from band to band,
// and the span path's short opaque runs.
#include "_manga/raster/polygon_raster.h"

#include "_manga/raster/polygon_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace vask {
namespace {

const int32_t kFormsWidth = 230;
const int32_t kFormsHeight = 120;

class CShapeMaker {
public:
    explicit CShapeMaker(uint32_t seed) : m_random(seed) {}

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_random); }
    int32_t Below(int32_t n) { return static_cast<int32_t>(m_random() % static_cast<uint32_t>(n)); }
    uint32_t Bits() { return static_cast<uint32_t>(m_random()); }

    // Points anywhere around and beyond the target: crossing outlines,
    // clipped on every side.
    TPolygonPoints SelfIntersecting()
    {
        TPolygonPoints p;
        const int32_t count = 3 + Below(40);
        for (int32_t i = 0; i < count; ++i)
            p.push_back({Uniform(-40, kFormsWidth + 40), Uniform(-25, kFormsHeight + 25)});
        return p;
    }
    // Vertices on whole and half pixels.
    TPolygonPoints OnPixelBorders()
    {
        TPolygonPoints p;
        const int32_t count = 3 + Below(12);
        for (int32_t i = 0; i < count; ++i)
            p.push_back({Below(2 * kFormsWidth) * 0.5, Below(2 * kFormsHeight) * 0.5});
        return p;
    }
    // A slanted or level sliver narrower than a pixel.
    TPolygonPoints Sliver()
    {
        const double x = Uniform(0, kFormsWidth), y = Uniform(0, kFormsHeight);
        const double dx = Uniform(-150, 150), dy = Below(3) == 0 ? 0.0 : Uniform(-80, 80);
        const double w = Uniform(0.01, 0.4);
        return {{x, y}, {x + dx, y + dy}, {x + dx + w, y + dy + w * Uniform(-1, 1)}, {x + w, y}};
    }
    // Far wider (and taller) than the target.
    TPolygonPoints Wide()
    {
        const double y = Uniform(-10, kFormsHeight);
        return {{-1e4, y}, {1e4, y + Uniform(0.2, 3)}, {2e4, y + Uniform(5, 200)}, {-3e4, y + Uniform(5, 200)}};
    }
    // A bar with hanging teeth of random lengths and widths: up to ~150
    // crossings a line, teeth ending (and, upside down, starting) inside
    // every edge band.
    TPolygonPoints Comb()
    {
        const int32_t teeth = 5 + Below(70);
        const bool upsideDown = Below(2) == 0;
        const double lean = Uniform(-4, 4);
        const double flip = upsideDown ? kFormsHeight : 0;
        const auto at = [&](double x, double y) { return TPointD{x, upsideDown ? flip - y : y}; };
        TPolygonPoints p;
        const double pitch = double(kFormsWidth) / teeth;
        p.push_back(at(0.3, 2.5));
        p.push_back(at(kFormsWidth - 0.3, 2.5));
        for (int32_t i = teeth - 1; i >= 0; --i) {
            const double left = i * pitch + Uniform(0, pitch / 3);
            const double right = left + Uniform(0.2, pitch * 0.6);
            const double bottom = Uniform(6, kFormsHeight - 2);
            p.push_back(at(right, 5.0));
            p.push_back(at(right + lean, bottom));
            p.push_back(at(left + lean, bottom));
            p.push_back(at(left, 5.0));
        }
        return p;
    }
    // Many short edges: every band brings in many new edges.
    TPolygonPoints ManySided()
    {
        TPolygonPoints p;
        const double cx = Uniform(0, kFormsWidth), cy = Uniform(0, kFormsHeight), r = Uniform(5, 150);
        for (int32_t i = 0; i < 300; ++i) {
            const double a = 2 * M_PI * i / 300;
            p.push_back({cx + r * std::cos(a) * (1 + 0.1 * std::sin(7 * a)), cy + r * std::sin(a)});
        }
        return p;
    }

private:
    std::mt19937 m_random;
};

typedef TPolygonPoints (CShapeMaker::*TShapeBuilder)();

struct TShapeFamily {
    const char* name;
    TShapeBuilder build;
};

const TShapeFamily kFamilies[] = {
    {"self-intersecting", &CShapeMaker::SelfIntersecting},
    {"pixel borders", &CShapeMaker::OnPixelBorders},
    {"sliver", &CShapeMaker::Sliver},
    {"wide", &CShapeMaker::Wide},
    {"comb", &CShapeMaker::Comb},
    {"many-sided", &CShapeMaker::ManySided},
};

// How a shape is filled: the span path with whole or fractional ends, or
// the coverage path at a sub-row level with whole or fractional ends.
struct TFillKind {
    bool subRows;
    bool fractionalEnds;
    int32_t level;
};

const TFillKind kFillKinds[] = {
    {false, false, 1}, {false, true, 1}, {true, true, 1}, {true, false, 1}, {true, true, 4}, {true, true, 2},
    {true, true, 3},
};

template <class TImage>
void RandomBackground(TImage& image, CShapeMaker& maker)
{
    for (int32_t y = 0; y < kFormsHeight; ++y)
        for (int32_t x = 0; x < kFormsWidth; ++x) {
            const uint32_t bits = maker.Bits();
            const uint32_t alpha = (bits & 3) == 0 ? 0 : (bits & 3) == 1 ? 255 : bits >> 24;
            typename TImage::TPixel p;
            p.m_v = static_cast<decltype(p.m_v)>(sizeof(p.m_v) == 1 ? alpha : (alpha << 24) | (bits >> 8 & 0xFFFFFF));
            image.SetPixel(x, y, p);
        }
}

template <class TImage>
std::vector<uint32_t> PixelsOf(const TImage& image)
{
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < kFormsHeight; ++y)
        for (int32_t x = 0; x < kFormsWidth; ++x)
            out.push_back(image.GetPixel(x, y).m_v);
    return out;
}

// One shape filled twice over the same background, through the default
// and through the reference forms.
template <class TImage>
void ExpectBothFormsAgree(const TRasterParam& param, const TPolygonList& shape, typename TImage::TPixel colour,
                          uint32_t opacity, uint32_t seed)
{
    std::vector<uint32_t> results[2];
    bool drawn[2] = {false, false};
    for (int32_t form = 0; form < 2; ++form) {
        CShapeMaker background(seed);
        TImage image(kFormsWidth, kFormsHeight);
        RandomBackground(image, background);
        SetPolygonFillReference(form == 1);
        drawn[form] = FillPolygon(param, image, shape, colour, opacity);
        SetPolygonFillReference(false);
        results[form] = PixelsOf(image);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_TRUE(results[0] == results[1]);
}

TEST(PolygonFillForms, DefaultFormsGiveTheReferencePixelsOnHardShapes)
{
    CShapeMaker maker(20261217);
    for (const TShapeFamily& family : kFamilies) {
        for (int32_t round = 0; round < 6; ++round) {
            // One shape, or several filled together so that their edges share the bands.
            TPolygonList shape(1, (maker.*family.build)());
            if (round >= 4)
                shape.push_back((maker.*family.build)());
            for (const TFillKind& kind : kFillKinds) {
                for (int32_t rule = 0; rule < 2; ++rule) {
                    SCOPED_TRACE(testing::Message() << family.name << " round " << round << " rows " << kind.subRows
                                                    << " ends " << kind.fractionalEnds << " level " << kind.level
                                                    << " rule " << rule);
                    TRasterParam param;
                    param.m_aaRows = kind.subRows;
                    param.m_aaEnds = kind.fractionalEnds;
                    param.SetAALevel(kind.level);
                    param.m_winding = rule;
                    // Opaque at full opacity (the stored runs) and translucent.
                    const bool opaque = (round & 1) == 0;
                    const TPixel32 colour{opaque ? 0xFF3366CCu : 0x80A0B0C0u};
                    const uint32_t opacity = opaque ? 255 : 170;
                    const uint32_t seed = maker.Bits();
                    ExpectBothFormsAgree<CImage32>(param, shape, colour, opacity, seed);
                    ExpectBothFormsAgree<CImageTile8>(param, shape, TPixel8{opaque ? uint8_t(255) : uint8_t(90)},
                                                      opacity, seed);
                }
            }
        }
    }
}

// The crossings of one line as the default order gives them against the
// reference (list order, stable sort): the same values, and the same
// winding before every crossing but between equal values.
void ExpectSameLine(const TCrossing* order, const TCrossing* reference, int32_t count)
{
    int32_t windingOrder = 0;
    int32_t windingReference = 0;
    for (int32_t i = 0; i < count; ++i) {
        ASSERT_EQ(order[i].m_x, reference[i].m_x) << "crossing " << i;
        windingOrder += order[i].m_dir;
        windingReference += reference[i].m_dir;
        if (i + 1 == count || order[i + 1].m_x != order[i].m_x) {
            ASSERT_EQ(windingOrder, windingReference) << "crossing " << i;
        }
    }
}

TEST(PolygonFillForms, CarriedOrderSortsEveryLineAsTheReference)
{
    CShapeMaker maker(77);
    for (int32_t round = 0; round < 12; ++round) {
        const TPolygonPoints shape = round % 3 == 2 ? maker.ManySided() : maker.Comb();
        TEdgeList edges;
        for (size_t i = 0; i < shape.size(); ++i)
            edges.Add(&shape[i], &shape[(i + 1) % shape.size()]);
        TEdgeList active;
        CCrossingOrder order;
        std::vector<TCrossing> a(kMaxCrossings + 1), b(kMaxCrossings + 1), scratch(kMaxCrossings + 1);
        const int32_t first = -1 - round;
        for (int32_t y = first; y <= kFormsHeight; ++y) {
            if (RefreshActiveEdges(edges, active, y, y == first))
                order.Restart(active, y);
            for (int32_t k = 0; k < 4; ++k) {
                SCOPED_TRACE(testing::Message() << "round " << round << " row " << y << " line " << k);
                const double line = y + (k + 0.5) / 4;
                int32_t countA = 0;
                int32_t countB = 0;
                ASSERT_TRUE(order.Collect(line, a.data(), countA));
                ASSERT_TRUE(CollectCrossings(active, line, b.data(), countB));
                ASSERT_EQ(countA, countB);
                order.Sort(a.data(), countA, scratch.data());
                SortCrossings(b.data(), countB, scratch.data());
                ExpectSameLine(a.data(), b.data(), countA);
            }
        }
    }
}

TEST(PolygonFillForms, ShortOpaqueRunsStoreTheColourOnTheirPixelsOnly)
{
    // Whole-pixel rectangles 1 .. 20 pixels wide, a pixel apart, on the span path.
    TPolygonList bars;
    std::vector<int32_t> starts;
    int32_t x = 1;
    for (int32_t w = 1; w <= 20; ++w) {
        starts.push_back(x);
        bars.push_back({{double(x), 3.0}, {double(x + w), 3.0}, {double(x + w), 6.0}, {double(x), 6.0}});
        x += w + 1;
    }
    const TPixel32 background{0x80102030u};
    CImage32 image(x + 2, 10);
    image.Fill(background);
    const TPixel32 colour{0xFFC08040u};
    ASSERT_TRUE(FillPolygon(TRasterParam(), image, bars, colour, 255));
    for (int32_t row = 0; row < 10; ++row) {
        for (int32_t col = 0; col < image.m_width; ++col) {
            bool inside = false;
            for (int32_t w = 1; w <= 20; ++w)
                inside = inside || (col >= starts[w - 1] && col < starts[w - 1] + w);
            const uint32_t expected = inside && row >= 3 && row < 6 ? colour.m_v : background.m_v;
            ASSERT_EQ(image.GetPixel(col, row).m_v, expected) << col << ", " << row;
        }
    }
}

} // namespace
} // namespace vask
