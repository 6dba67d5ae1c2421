// test-labels: threads
#include "_manga/document/compositor_drivers.h"

#include "_manga/core/text_encoding.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/seed_fill.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_object.h"
#include "tests/support/file_bytes.h"
#include "tests/support/layer_stack.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

bool KeepGoing(TProgressInfo)
{
    return true;
}

void AddStripedMask(CMangaLayer& layer, int32_t x0)
{
    layer.CreateMask();
    for (int32_t y = 0; y < layer.GetMask()->GetHeight(); ++y)
        layer.GetMask()->m_image.SetPixel(x0 + y % 11, y, TPixel16{0xFFFF});
}

void LoadDisplayProfiles(CColorManager& manager)
{
    const std::string rgb = GetFileBytes(u"/usr/share/color/icc/colord/AdobeRGB1998.icc");
    const std::string cmyk = GetFileBytes(u"/usr/share/color/icc/ghostscript/default_cmyk.icc");
    ASSERT_TRUE(manager.LoadRgbProfile(reinterpret_cast<const uint8_t*>(rgb.data()), rgb.size()));
    ASSERT_TRUE(manager.LoadCmykProfile(reinterpret_cast<const uint8_t*>(cmyk.data()), cmyk.size()));
    manager.SetCmykView(true);
    manager.SetEnabled(true);
}

// Bottom to top: an isolated folder ISO (mask) holding a clip group (base,
// clipping layer, stencil layer) and a pass-through folder P (mask, opacity
// 180) with a masked multiply layer; a grey layer; a one-bit layer; a grey
// layer drawn through its edge effect; a vector layer; a layer with a
// material frame; the display conversion on. A wider document stretches the
// layers that span it.
void BuildRichDoc(CMangaDoc& doc, int32_t width = 300)
{
    BuildSizedDoc(doc, width, 700,
                  {{1, 9, 4}, {2, 9, 4}, {3, 9, 4}, {4, 8, 4}, {8, 9, 6}, {9, -1, 6}, {5, -1, 2}, {6, -1, 1},
                   {10, -1, 2}, {11, -1, 7}, {12, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 10, 10, width - 100, 500, 0xFFFF0000u);
    FillLayerRect32(*doc.GetLayer(1), 0, 100, width, 300, 0x800000FFu);
    doc.GetLayer(1)->SetClipping(true);
    FillLayerRect32(*doc.GetLayer(2), 50, 0, 20, 700, 0xFF000000u);
    doc.GetLayer(2)->SetMasking(true);
    doc.GetLayer(2)->SetMaskingType(1);
    FillLayerRect32(*doc.GetLayer(3), 100, 200, width - 120, 450, 0xC040C040u);
    doc.GetLayer(3)->SetMode(2);
    AddStripedMask(*doc.GetLayer(3), 120);
    doc.GetLayer(4)->SetMode(0);
    doc.GetLayer(4)->SetAlpha(180);
    AddStripedMask(*doc.GetLayer(4), 200);
    doc.GetLayer(5)->SetMode(1);
    doc.GetLayer(5)->SetAlpha(230);
    AddStripedMask(*doc.GetLayer(5), 20);
    for (int32_t i = 0; i < width; ++i)
        doc.GetLayer(6)->m_image8.SetPixel(i, (i * 7) % 700, TPixel8{static_cast<uint8_t>(i)});
    doc.GetLayer(7)->SetOfs(3, 5);
    for (int32_t i = 0; i < width; ++i)
        doc.GetLayer(7)->m_image1.SetPixel(i, (i * 13) % 690, TPixel1{1});
    CMangaLayer& effect = *doc.GetLayer(8);
    effect.SetColor(0xFF2060A0u);
    for (int32_t y = 300; y < 420; ++y)
        for (int32_t x = 180; x < 260; ++x)
            effect.m_image8.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x + y)});
    effect.GetEffect().SetEffect(1);
    effect.GetEffect().SetEdgePx(4);
    effect.RenderEffect(nullptr);
    CMangaLayer& vector = *doc.GetLayer(9);
    doc.InsertVectorObject(&vector, 0)->SetRect(20, 120, 150, 200);
    doc.InsertVectorObject(&vector, 1)->SetRect(width - 60, 500, 50, 190);
    CMangaLayer& materials = *doc.GetLayer(10);
    TMaterialParam frame;
    frame.m_frameWidth = 5;
    frame.SetPlacement(150, 380, 1, 1, 0.3);
    materials.GetMaterials().Add(frame, true, true);
    materials.SetAlpha(200);
    LoadDisplayProfiles(*doc.GetColorManager());
    doc.UpdatePassThroughChains(false);
}

TRenderParam RichParam()
{
    TRenderParam param;
    param.m_colorManage = 1;
    return param;
}

void ExpectSame(const CImageTile32& a, const CImageTile32& b, int32_t threads)
{
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x)
            ASSERT_EQ(a.GetPixel(x, y).m_v, b.GetPixel(x, y).m_v) << x << "," << y << " threads " << threads;
}

bool SameTiles(const CImageTile32& a, const CImageTile32& b)
{
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x)
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v)
                return false;
    return true;
}

// The effect, vector and material layers and the display conversion each
// leave their mark on the fixture's composite.
TEST(CompositorDriversThreads, FixtureShowsEveryIngredient)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildRichDoc(doc);
    const TRenderParam param = RichParam();
    CImageTile32 all(300, 700);
    doc.GetCompositor()->RenderTile32(all, &param);
    for (int32_t hidden : {8, 9, 10}) {
        doc.GetLayer(hidden)->SetVisible(false);
        CImageTile32 without(300, 700);
        doc.GetCompositor()->RenderTile32(without, &param);
        doc.GetLayer(hidden)->SetVisible(true);
        EXPECT_FALSE(SameTiles(all, without)) << hidden;
    }
    TRenderParam plain = param;
    plain.m_colorManage = 0;
    CImageTile32 unconverted(300, 700);
    doc.GetCompositor()->RenderTile32(unconverted, &plain);
    EXPECT_FALSE(SameTiles(all, unconverted));
}

// The composite of every thread count, with and without progress, equals
// the serial one.
void ExpectParallelEqualsSerial(CMangaDoc& doc)
{
    const TRenderParam param = RichParam();
    const int32_t width = doc.GetWidth();
    CImageTile32 serial(width, 700);
    doc.GetCompositor()->RenderTile32(serial, &param);
    EXPECT_NE(serial.GetPixel(60, 30).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(serial.GetPixel(30, 30).m_v, 0xFFFFFFFFu); // outside the stencil
    for (int32_t threads : {1, 2, 4, 8, 16}) {
        CThreadSetting setting(threads);
        for (TProgressFunc progress : {static_cast<TProgressFunc>(nullptr), &KeepGoing}) {
            CImageTile32 parallel(width, 700);
            RenderDocumentParallel(parallel, doc, param, progress);
            ExpectSame(parallel, serial, threads);
        }
    }
}

// Also on a document wider than the pieces the workers render its bands in,
// whose last piece overlaps the one before it.
TEST(CompositorDriversThreads, ParallelEqualsSerial)
{
    for (int32_t width : {300, 1100}) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildRichDoc(doc, width);
        ExpectParallelEqualsSerial(doc);
    }
}

TEST(CompositorDriversThreads, ParallelMatchMapEqualsSerial)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildRichDoc(doc);
    TRenderParam param = RichParam();
    param.m_tolerance = 20;
    CImageTile8 serial(300, 700);
    doc.GetCompositor()->RenderMatchMap(serial, nullptr, &param, 0xFFFF0000u);
    CThreadSetting setting(8);
    CImageTile8 parallel(300, 700);
    RenderMatchMapParallel(&parallel, doc, param, 0xFFFF0000u, nullptr, &KeepGoing);
    for (int32_t y = 0; y < 700; ++y)
        for (int32_t x = 0; x < 300; ++x)
            ASSERT_EQ(parallel.GetPixel(x, y).m_v, serial.GetPixel(x, y).m_v) << x << "," << y;
}

// The bucket fill's composite walls, band by band and tile by tile, equal the
// walls of the composite rows that the seed fills read, at any thread count;
// the tile form only near the probe, the band form only within the rows.
TEST(CompositorDriversThreads, CompositeWallsEqualTheWallsOfTheFillRows)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildRichDoc(doc);
    TRenderParam param;
    param.m_background = 0;
    param.m_noHalftone = 1;
    param.m_tolerance = 30;
    const uint32_t seed = doc.GetCompositePixel(100, 300);
    CImageTile8 serial(300, 700);
    for (int32_t y = 0; y < 700; ++y) {
        const uint32_t* row = doc.GetCompositeRow(y, false);
        for (int32_t x = 0; x < 300; ++x)
            if (IsBeyondTolerance32(row[x], seed, param.m_tolerance) != 0)
                serial.SetPixel(x, y, TPixel8{255});
    }
    CImageTile8 probe(300, 700);
    probe.SetPixel(130, 300, TPixel8{255});
    const TRect rows(0, 200, 300, 100);
    for (int32_t threads : {1, 4, 16}) {
        CThreadSetting setting(threads);
        CImageTile8 bands(300, 700);
        ASSERT_TRUE(doc.BuildCompositeWallBands(bands, param, seed, nullptr, &KeepGoing));
        CImageTile8 clipped(300, 700);
        ASSERT_TRUE(doc.BuildCompositeWallBands(clipped, param, seed, &rows, nullptr));
        CImageTile8 tiles(300, 700);
        doc.GetCompositor()->BuildCompositeWallTiles(tiles, probe, &param, seed);
        for (int32_t y = 0; y < 700; ++y) {
            for (int32_t x = 0; x < 300; ++x) {
                const uint8_t expected = serial.GetPixel(x, y).m_v;
                ASSERT_EQ(expected, bands.GetPixel(x, y).m_v) << x << "," << y << " threads " << threads;
                const bool inRows = y >= 128 && y < 384;
                ASSERT_EQ(inRows ? expected : 0, clipped.GetPixel(x, y).m_v) << x << "," << y;
                const bool nearProbe = y >= 128 && y < 512;
                ASSERT_EQ(nearProbe ? expected : 0, tiles.GetPixel(x, y).m_v) << x << "," << y;
            }
        }
    }
    EXPECT_NE(0, serial.GetPixel(60, 30).m_v + serial.GetPixel(200, 450).m_v);
    CImageTile8 wrongSize(299, 700);
    EXPECT_FALSE(doc.BuildCompositeWallBands(wrongSize, param, seed, nullptr, nullptr));
}

} // namespace
} // namespace vask
