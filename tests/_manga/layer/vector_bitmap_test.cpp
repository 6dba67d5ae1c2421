#include "_manga/layer/vector_object.h"

#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/vector_list.h"
#include "_manga/resample/resize.h"
#include "_manga/ruler/grid_settings.h"
#include "_manga/ruler/snap_ruler.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/rect_print.h"
#include "tests/support/scene_3d.h"
#include "tests/support/tile_count.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace vask {
namespace {

const uint32_t kCheckerA = 0xFFFF0000u;
const uint32_t kCheckerB = 0xFF0000FFu;
const uint32_t kPictureWhite = 0xFFFFFFFFu;

// A w x h picture whose pixels alternate between two colours.
CImage32 Checker(int32_t w, int32_t h)
{
    CImage32 image(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            image.SetPixel(x, y, TPixel32{(x + y) % 2 == 0 ? kCheckerA : kCheckerB});
    }
    return image;
}

TRect OpaqueBounds(const CImageTile32& image, bool& onlyCheckerColours)
{
    TRect bounds;
    onlyCheckerColours = true;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint32_t v = image.GetPixel(x, y).m_v;
            if (v == 0)
                continue;
            bounds.IncludePoint(x, y);
            onlyCheckerColours = onlyCheckerColours && (v == kCheckerA || v == kCheckerB);
        }
    }
    return bounds;
}

// Image, text and 3D objects in a 1000 x 800 document of 600 dpi.
class VectorBitmap : public ::testing::Test {
protected:
    VectorBitmap() : m_doc(nullptr, nullptr, &m_ruler, &m_settings), m_target(1000, 800)
    {
        SetUIScale(1.0);
        m_doc.SetSizeValues(1000, 800);
        m_doc.SetDpi(600);
        m_object.m_doc = &m_doc;
    }

    // A 100 x 100 checker image object at the document's resolution, at (10, 20).
    void MakeCheckerImage(double zoom)
    {
        m_object.SetImage32(Checker(100, 100), 7);
        m_object.m_prop.m_dpi = 600;
        m_object.m_prop.m_zoomX = zoom;
        m_object.m_prop.m_zoomY = zoom;
        m_object.SetPosition(10, 20);
    }

    TRect Draw(bool& onlyCheckerColours, const TVectorRenderParam& param = TVectorRenderParam())
    {
        m_target.Clear();
        m_object.RenderWithOutline(m_target, param, 0);
        return OpaqueBounds(m_target, onlyCheckerColours);
    }

    CSnapRuler m_ruler;
    CMangaSettings m_settings;
    CMangaDoc m_doc;
    CVectorObject m_object;
    CImageTile32 m_target;
};

TEST_F(VectorBitmap, SettersStoreTheBitmapOfTheirDepth)
{
    CImageTile8 coverage(30, 40);
    coverage.Fill(TPixel8{200});
    m_object.CopyBitmap8(coverage, 7);
    EXPECT_EQ(8, m_object.m_bpp);
    EXPECT_EQ(7, m_object.GetKind());
    EXPECT_EQ(TRect(0, 0, 30, 40), m_object.m_rect);
    EXPECT_EQ(200, m_object.m_levels8.GetLevel<CImageTile8>(1)->GetPixel(3, 3).m_v);

    CImage1 bits(20, 10);
    bits.Fill(true);
    m_object.SetImage1(bits, 8);
    EXPECT_EQ(1, m_object.m_bpp);
    EXPECT_EQ(8, m_object.GetKind());
    EXPECT_EQ(TRect(0, 0, 20, 10), m_object.m_rect);
    EXPECT_EQ(255, m_object.m_levels1.GetLevel<CImageTile8>(1)->GetPixel(2, 2).m_v);
}

// Taking a bitmap of each depth moves its tiles into the object's bitmap of
// that depth, with the kind, the box and a rebuilt pyramid as the copying
// setters give, and leaves the source blank at its size.
TEST_F(VectorBitmap, TakingABitmapMovesItsTilesAndLeavesTheSourceBlank)
{
    const auto take = [this](auto& source, const auto& own, int32_t bpp, int32_t kind, const auto& level1,
                             uint32_t levelValue) {
        SCOPED_TRACE(bpp);
        Paint(source, TRect(0, 0, 30, 20));
        const void* tile = source.m_tiles[0];
        m_object.TakeBitmap(source, kind);
        EXPECT_EQ(bpp, m_object.m_bpp);
        EXPECT_EQ(kind, m_object.GetKind());
        EXPECT_EQ(TRect(0, 0, 300, 200), m_object.m_rect);
        EXPECT_EQ(tile, own.m_tiles[0]);
        EXPECT_EQ(1, CountPresentTiles(own));
        EXPECT_EQ(levelValue, level1().GetPixel(2, 2).m_v);
        EXPECT_EQ(300, source.m_width);
        EXPECT_EQ(200, source.m_height);
        EXPECT_EQ(0, CountPresentTiles(source));
    };
    CImageTile32 colour(300, 200);
    take(colour, m_object.m_image32, 32, 7, [this]() -> const CImageTile32& {
        return *m_object.m_levels32.GetLevel<CImageTile32>(1);
    }, TPixel32().m_v);
    CImageTile8 coverage(300, 200);
    take(coverage, m_object.m_image8, 8, 7, [this]() -> const CImageTile8& {
        return *m_object.m_levels8.GetLevel<CImageTile8>(1);
    }, 255u);
    CImageTile1 bits(300, 200);
    take(bits, m_object.m_image1, 1, 8, [this]() -> const CImageTile8& {
        return *m_object.m_levels1.GetLevel<CImageTile8>(1);
    }, 255u);
}

// A flat picture pasted or placed as an object keeps its flat tiles as
// uniform values, in the bitmap and in its reductions, and draws the same.
TEST_F(VectorBitmap, FlatPicturesCostNoTiles)
{
    CImage32 flat(1024, 768);
    flat.Fill(TPixel32{kCheckerA});
    m_object.SetImage32(flat, 7);
    m_object.m_prop.m_dpi = 600;
    EXPECT_EQ(0, CountPresentTiles(m_object.m_image32));
    EXPECT_EQ(0, CountPresentTiles(*m_object.m_levels32.GetLevel<CImageTile32>(1)));
    bool onlyCheckerColours = false;
    EXPECT_EQ(TRect(0, 0, 1000, 768), Draw(onlyCheckerColours));
    EXPECT_TRUE(onlyCheckerColours);
    CImage8 grey(256, 384);
    grey.Fill(TPixel8{90});
    m_object.SetImage8(grey, 7);
    EXPECT_EQ(0, CountPresentTiles(m_object.m_image8));
    EXPECT_EQ(90, m_object.m_image8.GetPixel(255, 383).m_v);
}

TEST_F(VectorBitmap, UnitFactorIsAnExactBlit)
{
    MakeCheckerImage(1.0);
    bool pure = false;
    EXPECT_EQ(TRect(10, 20, 100, 100), Draw(pure));
    EXPECT_TRUE(pure);
    EXPECT_EQ(kCheckerA, m_target.GetPixel(10, 20).m_v);
    EXPECT_EQ(kCheckerB, m_target.GetPixel(11, 20).m_v);
}

TEST_F(VectorBitmap, EnlargementSamplesTheNearestPixel)
{
    MakeCheckerImage(2.0);
    bool pure = false;
    EXPECT_EQ(TRect(10, 20, 200, 200), Draw(pure));
    EXPECT_TRUE(pure);
    EXPECT_EQ(kCheckerA, m_target.GetPixel(11, 21).m_v);
    EXPECT_EQ(kCheckerB, m_target.GetPixel(12, 21).m_v);
}

TEST_F(VectorBitmap, ReductionAboveHalfIsBilinearFromTheBitmap)
{
    MakeCheckerImage(0.75);
    bool pure = true;
    EXPECT_EQ(TRect(10, 20, 75, 75), Draw(pure));
    EXPECT_FALSE(pure);
}

// A marker planted in a level shows which one is drawn.
TEST_F(VectorBitmap, SmallerFactorsReadAReductionLevel)
{
    MakeCheckerImage(0.4);
    m_object.m_levels32.GetLevel<CImageTile32>(1)->Fill(TPixel32{kPictureWhite});
    bool pure = false;
    EXPECT_EQ(TRect(10, 20, 40, 40), Draw(pure));
    EXPECT_EQ(kPictureWhite, m_target.GetPixel(30, 40).m_v);

    // At or below 0.25 x 0.5^8 nothing is drawn, at any depth.
    m_object.m_prop.m_zoomX = 0.25 * std::ldexp(1.0, -8);
    EXPECT_TRUE(Draw(pure).IsEmpty());
    CImageTile8 coverage(100, 100);
    coverage.Fill(TPixel8{255});
    m_object.CopyBitmap8(coverage, 7);
    EXPECT_TRUE(Draw(pure).IsEmpty());
}

TEST_F(VectorBitmap, CoverageBitmapsAreNeverEnlarged)
{
    CImage8 coverage(100, 60);
    coverage.Fill(TPixel8{255});
    m_object.SetImage8(coverage, 7);
    m_object.m_prop.m_dpi = 600;
    m_object.m_prop.m_zoomX = 2.0;
    m_object.m_prop.m_color = 0xFF00FF00u;
    m_object.SetPosition(5, 5);
    bool pure = false;
    EXPECT_EQ(TRect(5, 5, 100, 60), Draw(pure));
    EXPECT_EQ(0xFF00FF00u, m_target.GetPixel(50, 30).m_v);
}

TEST_F(VectorBitmap, RepeatsDrawAGridOfCopies)
{
    MakeCheckerImage(1.0);
    m_object.m_prop.m_repeatX = 3;
    m_object.m_prop.m_repeatY = 0;
    bool pure = false;
    EXPECT_EQ(TRect(10, 20, 300, 100), Draw(pure));
    EXPECT_EQ(kCheckerA, m_target.GetPixel(210, 20).m_v);
    // Copies beyond the target are skipped.
    m_object.m_prop.m_repeatX = 1 << 30;
    m_object.m_prop.m_repeatY = 1 << 30;
    EXPECT_EQ(TRect(10, 20, 990, 780), Draw(pure));
}

// FNV-1a over the size and every pixel of the image.
template <class TImage>
uint64_t PixelDigest(const TImage& image)
{
    uint64_t h = 1469598103934665603ull;
    const auto add = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    add(static_cast<uint64_t>(image.m_width));
    add(static_cast<uint64_t>(image.m_height));
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            add(image.GetPixel(x, y).m_v);
    return h;
}

// Texts of every kind of render well within the page keep the pixels they
// had before the size check: mask, anti-aliased, edged, vertical, rotated,
// and a text layer's (the ideograph DejaVu Sans lacks drawn from the
// installed face fontconfig falls back to).
TEST_F(VectorBitmap, NormalTextsKeepTheirPixels)
{
    ASSERT_TRUE(LoadPinnedFonts());
    struct TCase {
        const char* name;
        bool aa;
        int32_t inner;
        int32_t outer;
        bool column;
        double rot;
        uint64_t digest;
    };
    const TCase cases[] = {
        {"mask", false, 0, 0, false, 0.0, 0xfc0c42c1788b5435ull},
        {"anti-aliased", true, 0, 0, false, 0.0, 0x64b4ee953062b480ull},
        {"edged", true, 3, 5, false, 0.0, 0x80d0ac485b2ccbb6ull},
        {"vertical", true, 0, 2, true, 0.0, 0x2271ecb717e43a84ull},
        {"rotated", true, 0, 0, false, 0.4, 0xf459895bd34dca4bull},
    };
    for (const TCase& c : cases) {
        CVectorObject object;
        object.m_doc = &m_doc;
        object.SetText(u"Aq");
        CTextInfo& info = object.GetTextInfo();
        info.SetFont(u"DejaVu Sans", 0);
        info.m_charSize = 24.0;
        info.AddLine(u"Aq \u65e5");
        info.AddLine(u"gW");
        info.m_edgePixel[0] = c.inner;
        info.m_edgePixel[1] = c.outer;
        info.m_column = c.column;
        info.m_rotRad = c.rot;
        object.m_prop.m_aa = c.aa;
        object.m_prop.m_color = 0xFF2040C0u;
        object.SetPosition(-30, 700);
        object.RenderText();
        const uint64_t digest = object.m_bpp == 1 ? PixelDigest(object.m_image1) : PixelDigest(object.m_image32);
        std::fprintf(stderr, "%s: %016llx\n", c.name, static_cast<unsigned long long>(digest));
        EXPECT_EQ(c.digest, digest) << c.name;
        EXPECT_EQ(-30, object.GetX()) << c.name;
        EXPECT_EQ(700, object.GetY()) << c.name;
    }
    CMangaLayer layer;
    layer.Init(8, 1000, 800, &m_doc);
    layer.GetText().AddLine(u"Hello");
    layer.GetText().GetTextObject().SetFont(u"DejaVu Sans", 0);
    layer.RenderText();
    std::fprintf(stderr, "layer: %d x %d, %016llx\n", layer.m_image32.m_width, layer.m_image32.m_height,
                 static_cast<unsigned long long>(PixelDigest(layer.m_image32)));
    EXPECT_EQ(0xf32d09babf4632a1ull, PixelDigest(layer.m_image32));
}

struct THugeTextCase {
    const char* name;
    bool aa;
    int32_t inner;
    int32_t outer;
    bool column;
};

const THugeTextCase kHugeTextCases[] = {
    {"mask", false, 0, 0, false},
    {"anti-aliased", true, 0, 0, false},
    {"edged", true, 2, 3, false},
    {"vertical", true, 0, 2, true},
};

// Pixels of the two bitmaps of one depth that differ in the rectangle.
int32_t CountDifferences(const CVectorObject& a, const CVectorObject& b, const TRect& r)
{
    int32_t differ = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            differ += a.m_bpp == 1 ? a.m_image1.GetPixel(x, y).m_v != b.m_image1.GetPixel(x, y).m_v
                                   : a.m_image32.GetPixel(x, y).m_v != b.m_image32.GetPixel(x, y).m_v;
    return differ;
}

int32_t CountDrawn(const CVectorObject& a, const TRect& r)
{
    int32_t drawn = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            drawn += a.m_bpp == 1 ? a.m_image1.GetPixel(x, y).m_v != 0 : a.m_image32.GetPixel(x, y).m_v != 0;
    return drawn;
}

// A text far larger than the page keeps its full size but draws only its
// part on the page, with the pixels of an ordinary render; a move that
// brings another part onto the page draws that part; a copy keeps it.
TEST_F(VectorBitmap, TextsFarLargerThanThePageDrawTheirPartOnThePage)
{
    ASSERT_TRUE(LoadPinnedFonts());
    m_doc.SetSizeValues(200, 200);
    m_doc.SetDpi(600);
    for (const THugeTextCase& c : kHugeTextCases) {
        CVectorObject huge;
        CVectorObject normal;
        for (CVectorObject* object : {&huge, &normal}) {
            object->m_doc = &m_doc;
            object->SetText(u"M");
            CTextInfo& info = object->GetTextInfo();
            AddLongLines(info, object == &huge ? kLongLineRepeats : 40);
            info.m_edgePixel[0] = c.inner;
            info.m_edgePixel[1] = c.outer;
            info.m_column = c.column;
            object->m_prop.m_aa = c.aa;
            object->m_prop.m_color = 0xFF2040C0u;
            object->SetPosition(0, 0);
            ASSERT_TRUE(object->RenderText()) << c.name;
        }
        ASSERT_EQ(c.aa ? 32 : 1, huge.m_bpp) << c.name;
        int32_t w = c.aa ? huge.m_image32.m_width : huge.m_image1.m_width;
        int32_t h = c.aa ? huge.m_image32.m_height : huge.m_image1.m_height;
        // The full size, in a few tiles.
        EXPECT_GT(int64_t(w) * h, GetTextPixelLimit(200, 200)) << c.name;
        EXPECT_TRUE(huge.IsTextPartial()) << c.name;
        EXPECT_FALSE(normal.IsTextPartial()) << c.name;
        EXPECT_EQ(TRect(0, 0, 512, 512), huge.m_picturePart) << c.name;
        EXPECT_LE(c.aa ? CountPresentTiles(huge.m_image32) : CountPresentTiles(huge.m_image1), 16) << c.name;
        EXPECT_EQ(huge.m_rect, TRect(0, 0, w, h)) << c.name;

        const TRect page(0, 0, 200, 200);
        EXPECT_GT(CountDrawn(huge, page), 1000) << c.name;
        EXPECT_EQ(0, CountDifferences(huge, normal, page)) << c.name;

        // Along the lines, 700 pixels on: the next squares are drawn.
        const TRect along = c.column ? TRect(0, 700, 200, 200) : TRect(700, 0, 200, 200);
        EXPECT_EQ(0, CountDrawn(huge, along)) << c.name;
        huge.Offset(-along.x, -along.y);
        EXPECT_EQ(-along.x, huge.GetX()) << c.name;
        EXPECT_EQ(-along.y, huge.GetY()) << c.name;
        EXPECT_TRUE(huge.m_picturePart.ContainsRect(along)) << c.name;
        EXPECT_GT(CountDrawn(huge, along), 1000) << c.name;
        EXPECT_EQ(0, CountDifferences(huge, normal, along)) << c.name;

        // A copy for the same page keeps the drawn part; the pyramid follows.
        CVectorObject copy;
        copy.CopyFrom(huge, &m_doc);
        EXPECT_EQ(huge.m_picturePart, copy.m_picturePart) << c.name;
        EXPECT_EQ(0, CountDifferences(huge, copy, along)) << c.name;
        // A copy for a wider page draws what that page shows.
        if (!c.column) {
            CMangaDoc wide(nullptr, nullptr, &m_ruler, &m_settings);
            wide.SetSizeValues(3000, 200);
            wide.SetDpi(600);
            CVectorObject far;
            far.CopyFrom(huge, &wide);
            const TRect beyond(along.x + 2600, 0, 200, 200);
            EXPECT_GT(CountDrawn(far, beyond), 1000) << c.name;
            EXPECT_EQ(0, CountDifferences(far, normal, beyond)) << c.name;
        }
    }
}

// A move that snaps a text far larger than the page to a coarse grid draws
// the part the page shows where the snap leaves it.
TEST_F(VectorBitmap, HugeTextSnappedToTheGridDrawsThePartThePageShows)
{
    ASSERT_TRUE(LoadPinnedFonts());
    m_doc.SetSizeValues(200, 200);
    m_doc.SetDpi(600);
    CVectorObject huge;
    huge.m_doc = &m_doc;
    huge.SetText(u"M");
    AddLongLines(huge.GetTextInfo(), kLongLineRepeats);
    huge.m_prop.m_aa = true;
    huge.SetPosition(0, 0);
    ASSERT_TRUE(huge.RenderText());
    huge.Offset(-1700, 0);
    CGridSettings grid;
    grid.SetGridVisible(true);
    grid.SetPixelGrid(1000, 1000);
    grid.SetSubdivisions(1);
    m_ruler.SetGridSnap(1);
    huge.SnapToRuler(m_ruler, &grid, 1.0, 600);
    // To the grid line at -1000, give or take the snap's rounding.
    ASSERT_NEAR(-1000, huge.GetX(), 1);

    CVectorObject fresh;
    fresh.CopyFrom(huge, &m_doc);
    ASSERT_TRUE(fresh.RenderText());
    const TRect page(-huge.GetX(), 0, 200, 200);
    ASSERT_GT(CountDrawn(fresh, page), 1000);
    EXPECT_EQ(0, CountDifferences(huge, fresh, page));
}

// A text layer far larger than the page draws its part on the page, and a
// move of the layer draws the part it brings on.
TEST_F(VectorBitmap, TextLayersFarLargerThanThePageDrawTheirPartOnThePage)
{
    ASSERT_TRUE(LoadPinnedFonts());
    m_doc.SetSizeValues(200, 200);
    m_doc.SetDpi(600);
    CMangaLayer huge;
    CMangaLayer normal;
    for (CMangaLayer* layer : {&huge, &normal}) {
        layer->Init(8, 200, 200, &m_doc);
        AddLongLines(layer->GetText().GetTextObject(), layer == &huge ? kLongLineRepeats : 40);
        ASSERT_TRUE(layer->RenderText());
    }
    EXPECT_TRUE(huge.GetText().m_partial);
    EXPECT_FALSE(normal.GetText().m_partial);
    EXPECT_GT(int64_t(huge.m_image32.m_width) * huge.m_image32.m_height, GetTextPixelLimit(200, 200));
    const auto differences = [&](const CMangaLayer& layer, const TRect& r) {
        return CountDifferingPixels(layer.m_image32, normal.m_image32, r, 1000);
    };
    EXPECT_EQ(0, differences(huge, TRect(0, 0, 200, 200)));
    huge.Move(-900, -100);
    EXPECT_EQ(-900, huge.GetText().GetOfsX());
    EXPECT_EQ(0, differences(huge, TRect(900, 100, 200, 200)));
    EXPECT_EQ(-1, differences(huge, TRect(2500, 100, 200, 200)));

    // A copy for a wider page draws what that page shows.
    CMangaDoc wide(nullptr, nullptr, &m_ruler, &m_settings);
    wide.SetSizeValues(3000, 200);
    CMangaLayer copy;
    copy.CopyFrom(huge, &wide);
    EXPECT_EQ(0, differences(copy, TRect(2500, 100, 200, 200)));
}

TEST_F(VectorBitmap, TextObjectsRenderTheirRecordAndHide)
{
    m_object.SetText(u"caption");
    m_object.m_rect.Set(100, 50, 0, 0);
    m_object.m_prop.m_aa = false;
    m_object.RenderText();
    EXPECT_EQ(1, m_object.m_bpp);
    EXPECT_EQ(8, m_object.GetKind());
    EXPECT_EQ(100, m_object.GetX());
    EXPECT_EQ(50, m_object.GetY());
    m_object.m_prop.m_aa = true;
    m_object.m_prop.m_color = 0xFF123456u;
    m_object.RenderText();
    EXPECT_EQ(32, m_object.m_bpp);
    EXPECT_EQ(0xFF123456u, m_object.GetTextInfo().m_color);
    EXPECT_TRUE(m_object.GetTextInfo().m_antiAlias);
    EXPECT_EQ(100, m_object.GetX());

    // Hidden text draws nothing; an image object draws as usual.
    m_object.SetImage32(Checker(10, 10), 8);
    TVectorRenderParam param;
    param.m_hideText = true;
    bool pure = false;
    EXPECT_TRUE(Draw(pure, param).IsEmpty());
    m_object.m_prop.m_kind = 7;
    m_object.m_prop.m_dpi = 600;
    EXPECT_FALSE(Draw(pure, param).IsEmpty());
}

TEST_F(VectorBitmap, NewSceneRendersAWhitePicture)
{
    m_object.Set3D(u"scene");
    m_object.Render3D();
    EXPECT_EQ(640, m_object.m_image32.m_width);
    EXPECT_EQ(480, m_object.m_image32.m_height);
    EXPECT_EQ(kPictureWhite, m_object.m_image32.GetPixel(0, 0).m_v);
    EXPECT_EQ(kPictureWhite, m_object.m_image32.GetPixel(639, 479).m_v);
    EXPECT_FALSE(m_object.m_camera.m_guideMode);
    m_ruler.m_kind = kSnap3D;
    m_object.Render3D();
    EXPECT_TRUE(m_object.m_camera.m_guideMode);

    // Scaling renders the picture again at the new size.
    m_object.Scale(0.5, 0.5, false);
    EXPECT_EQ(320, m_object.m_image32.m_width);
    EXPECT_EQ(240, m_object.m_image32.m_height);

    // Other kinds keep their bitmap.
    CVectorObject other;
    other.SetRect(0, 0, 5, 5);
    other.Render3D();
    EXPECT_EQ(1, other.m_image32.m_width);
}

TEST_F(VectorBitmap, SceneRendersThroughTheCamera)
{
    m_object.Set3D(u"scene");
    BuildDefault3DScene(*m_object.m_scene);
    m_object.Render3D();
    // The cube's far top edge, in its colour; the box's shadow darkens the ground.
    EXPECT_EQ(Default3DObjectColor(), m_object.m_image32.GetPixel(320, 90).m_v);
    const uint32_t shaded = m_object.m_image32.GetPixel(310, 250).m_v;
    EXPECT_LT(shaded & 0xFF, 0xFFu);
    EXPECT_GT(shaded & 0xFF, 0xE0u);
    EXPECT_EQ(kPictureWhite, m_object.m_image32.GetPixel(5, 5).m_v);
}

// A card reaching beyond the page is drawn only where the page is, pixel
// for pixel as the whole card; a move draws the parts it brings in.
TEST_F(VectorBitmap, OnlyTheCardsPartOnThePageIsDrawn)
{
    CVectorObject whole;
    whole.Set3D(u"scene");
    BuildDefault3DScene(*whole.m_scene);
    whole.m_rect.Set(0, 0, 1400, 1000);
    whole.Render3D();
    ASSERT_EQ(1400, whole.m_image32.m_width);

    m_object.Set3D(u"scene");
    BuildDefault3DScene(*m_object.m_scene);
    const struct {
        int32_t x;
        int32_t y;
        TRect part;
    } cases[] = {{-300, -150, TRect(300, 150, 1000, 800)}, {200, 100, TRect(0, 0, 800, 700)},
                 {1000, 0, TRect()}, {-1400, 0, TRect()}};
    for (const auto& c : cases) {
        m_object.m_rect.Set(c.x, c.y, 1400, 1000);
        m_object.Render3D();
        EXPECT_EQ(c.part, m_object.m_picturePart) << c.x;
        EXPECT_EQ(std::max(1, c.part.w), m_object.m_image32.m_width) << c.x;
        EXPECT_EQ(std::max(1, c.part.h), m_object.m_image32.m_height) << c.x;
        bool pure = false;
        Draw(pure);
        int32_t differing = 0;
        for (int32_t y = c.part.y; y < c.part.y + c.part.h; y += 3) {
            for (int32_t x = c.part.x; x < c.part.x + c.part.w; x += 3)
                differing += m_target.GetPixel(c.x + x, c.y + y).m_v != whole.m_image32.GetPixel(x, y).m_v;
        }
        EXPECT_EQ(0, differing) << c.x;
        EXPECT_EQ(whole.m_camera.m_vanishingPoints.size(), m_object.m_camera.m_vanishingPoints.size()) << c.x;
        for (size_t i = 0; i < whole.m_camera.m_vanishingPoints.size(); ++i) {
            EXPECT_NEAR(whole.m_camera.m_vanishingPoints[i].x, m_object.m_camera.m_vanishingPoints[i].x, 1e-6) << c.x;
            EXPECT_NEAR(whole.m_camera.m_vanishingPoints[i].y, m_object.m_camera.m_vanishingPoints[i].y, 1e-6) << c.x;
        }
    }

    // A move or a larger page brings the rest of the card in; a move that
    // keeps the part draws nothing again.
    m_object.m_rect.Set(-300, -150, 1400, 1000);
    m_object.Render3D();
    m_object.m_image32.SetPixel(0, 0, TPixel32{0xFF123456u});
    m_object.Offset(0, 0);
    EXPECT_EQ(0xFF123456u, m_object.m_image32.GetPixel(0, 0).m_v);
    m_doc.SetSizeValues(2000, 1500);
    m_object.RefreshPagePart();
    EXPECT_EQ(TRect(300, 150, 1100, 850), m_object.m_picturePart);
    m_object.Offset(300, 150);
    EXPECT_EQ(TRect(0, 0, 1400, 1000), m_object.m_picturePart);
    EXPECT_EQ(whole.m_image32.GetPixel(700, 300).m_v, m_object.m_image32.GetPixel(700, 300).m_v);
    m_object.m_image32.SetPixel(0, 0, TPixel32{0xFF123456u});
    m_object.Offset(100, 100);
    EXPECT_EQ(0xFF123456u, m_object.m_image32.GetPixel(0, 0).m_v);
}

TEST_F(VectorBitmap, PictureSitsOnAnOpaqueCard)
{
    m_object.Set3D(u"scene");
    m_object.m_rect.Set(100, 100, 40, 30);
    m_object.Render3D();
    m_object.m_image32.Fill(TPixel32{0xFF000000u});
    m_object.m_prop.m_alpha = 128;
    bool pure = false;
    const TRect drawn = Draw(pure);
    EXPECT_EQ(TRect(100, 100, 40, 30), drawn);
    const uint32_t v = m_target.GetPixel(120, 110).m_v;
    EXPECT_EQ(0xFFu, v >> 24);
    EXPECT_NEAR(127, static_cast<int32_t>(v & 0xFF), 1);

    // Scaled renders keep the picture's size; decorations off leave no trace.
    TVectorRenderParam param;
    param.m_scaleX = 0.5;
    param.m_scaleY = 0.5;
    param.m_moveX = 10;
    EXPECT_EQ(TRect(105, 100, 40, 30), Draw(pure, param));
    param.m_noDecorations = true;
    EXPECT_TRUE(Draw(pure, param).IsEmpty());
}

TEST_F(VectorBitmap, ThumbnailSizesByKind)
{
    const struct {
        int32_t kind;
        bool spread;
        int32_t w;
        int32_t h;
    } cases[] = {{1, false, 40, 20}, {7, false, 20, 40}, {11, false, 28, 40}, {11, true, 40, 28}};
    for (const auto& c : cases) {
        CVectorObject object;
        object.m_doc = &m_doc;
        if (c.kind == 1) {
            object.SetRect(10, 10, 200, 100);
            object.ResetThumb();
        } else if (c.kind == 7) {
            object.SetImage32(Checker(100, 200), 7);
        } else {
            object.m_prop.m_paper.m_open = c.spread;
            object.SetComic(u"page");
        }
        EXPECT_EQ(c.w, object.m_thumb.m_width) << c.kind;
        EXPECT_EQ(c.h, object.m_thumb.m_height) << c.kind;
        EXPECT_EQ(c.w, object.m_thumb8.m_width) << c.kind;
    }
}

TEST_F(VectorBitmap, ThumbnailPictures)
{
    // A comic guide shows its page outlines on white.
    m_object.SetComic(u"page");
    EXPECT_NE(kPictureWhite, m_object.m_thumb.GetPixel(4, 10).m_v);
    EXPECT_EQ(kPictureWhite, m_object.m_thumb.GetPixel(14, 20).m_v);

    // An 8-bit image draws into the coverage thumbnail only.
    CImage8 coverage(50, 50);
    coverage.Fill(TPixel8{255});
    m_object.SetImage8(coverage, 7);
    EXPECT_EQ(255, m_object.m_thumb8.GetPixel(20, 20).m_v);
    EXPECT_EQ(kPictureWhite, m_object.m_thumb.GetPixel(20, 20).m_v);

    // A shape is transparent around it and anti-aliased whatever its own setting.
    CVectorObject ellipse;
    ellipse.SetEllipse(0, 0, 200, 100);
    ellipse.m_prop.m_aa = false;
    ellipse.ResetThumb();
    ellipse.RenderThumb();
    EXPECT_EQ(0u, ellipse.m_thumb.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFF000000u, ellipse.m_thumb.GetPixel(20, 10).m_v);
    bool partial = false;
    for (int32_t y = 0; y < ellipse.m_thumb.m_height; ++y) {
        for (int32_t x = 0; x < ellipse.m_thumb.m_width; ++x) {
            const uint32_t a = ellipse.m_thumb.GetPixel(x, y).m_v >> 24;
            partial = partial || (a != 0 && a != 255);
        }
    }
    EXPECT_TRUE(partial);
}

TEST_F(VectorBitmap, CropOfTheListRendersThumbnailsAfresh)
{
    CVectorList list;
    CVectorObject* object = list.InsertNew(-1);
    object->SetRect(50, 50, 200, 100);
    list.OffsetAll(-10, -20);
    EXPECT_EQ(40, object->m_rect.x);
    EXPECT_EQ(40, object->m_thumb.m_width);
    EXPECT_EQ(20, object->m_thumb.m_height);
    EXPECT_EQ(0xFF000000u, object->m_thumb.GetPixel(20, 10).m_v);
}

// A w x h picture of colour and alpha ramps; its 1-bit form dithers the
// horizontal ramp.
template <class TImage>
TImage Ramps(int32_t w, int32_t h)
{
    TImage image(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t r = x * 255u / w;
            const uint32_t g = y * 255u / h;
            const uint32_t b = (x + y) * 255u / (w + h);
            const uint32_t a = 255u - b * 3 / 4;
            if constexpr (std::is_same<TImage, CImage32>::value)
                image.SetPixel(x, y, TPixel32{a << 24 | r << 16 | g << 8 | b});
            else if constexpr (std::is_same<TImage, CImage8>::value)
                image.SetPixel(x, y, TPixel8{static_cast<uint8_t>((r + g) / 2)});
            else
                image.SetPixel(x, y, TPixel1{static_cast<uint8_t>(r > ((x % 4) * 4u + y % 4) * 16u + 8u ? 1 : 0)});
        }
    return image;
}

// The largest difference of one channel between two images of one size.
template <class TImage>
int32_t LargestChannelDifference(const TImage& a, const TImage& b)
{
    int32_t largest = 0;
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x) {
            const uint32_t va = a.GetPixel(x, y).m_v;
            const uint32_t vb = b.GetPixel(x, y).m_v;
            for (int32_t shift = 0; shift < 32; shift += 8) {
                const int32_t d = std::abs(int32_t(va >> shift & 0xFFu) - int32_t(vb >> shift & 0xFFu));
                largest = std::max(largest, d);
            }
        }
    return largest;
}

// Image objects many times larger than their thumbnail, thin ones too, and
// a text far larger than the page make it from a reduction level: it stays
// within a few steps of every channel of the thumbnail the whole bitmap
// gives, at odd sides too, whose last pixels the levels lose or pad.
TEST_F(VectorBitmap, ThumbnailsOfLargeBitmapsMatchTheWholeBitmapsOnes)
{
    ASSERT_TRUE(LoadPinnedFonts());
    const int32_t kTolerance = 3;
    const struct {
        int32_t bpp, w, h;
    } cases[] = {{32, 3001, 1499}, {8, 3001, 1499}, {1, 3001, 1499}, {32, 6000, 5}, {8, 3, 4000}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " " << c.w << " x " << c.h);
        CVectorObject object;
        object.m_doc = &m_doc;
        if (c.bpp == 32) {
            object.SetImage32(Ramps<CImage32>(c.w, c.h), 7);
        } else if (c.bpp == 8) {
            object.SetImage8(Ramps<CImage8>(c.w, c.h), 7);
        } else if (c.bpp == 1) {
            object.SetImage1(Ramps<CImage1>(c.w, c.h), 7);
        } else {
            m_doc.SetSizeValues(200, 200);
            object.SetText(u"M");
            AddLongLines(object.GetTextInfo(), kLongLineRepeats);
            object.m_prop.m_aa = true;
            ASSERT_TRUE(object.RenderText());
            ASSERT_TRUE(object.IsTextPartial());
        }
        CImage32 whole(object.m_thumb.m_width, object.m_thumb.m_height);
        CImage8 wholeCoverage(whole.m_width, whole.m_height);
        whole.Fill(TPixel32{kPictureWhite});
        wholeCoverage.Fill(TPixel8{0});
        const auto resample = [](auto& dst, const auto& src) {
            Resize(dst, src, 0, 0, dst.m_width, dst.m_height, RESIZE_AREA, nullptr);
        };
        if (object.m_bpp == 32)
            resample(whole, object.m_image32);
        else if (object.m_bpp == 8)
            resample(wholeCoverage, object.m_image8);
        else
            resample(wholeCoverage, object.m_image1);
        EXPECT_LE(LargestChannelDifference(whole, object.m_thumb), kTolerance);
        EXPECT_LE(LargestChannelDifference(wholeCoverage, object.m_thumb8), kTolerance);
    }
}

} // namespace
} // namespace vask

