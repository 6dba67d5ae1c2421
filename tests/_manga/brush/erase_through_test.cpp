/*
 * Applies an erase stroke to one small area of a seven-layer document and checks which layers lose
 * their pixels. The fixture fills the layers, a test picks the current layer and in some cases an
 * erase-through type, then a square of coverage is written and the engine applies it. The type and
 * the current layer decide which layers are reached. Indices count from 0 at the bottom, so index
 * 0 is the layer with id 1 and index 6 the folder with id 9.
 */
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"

#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kRed = 0xFFFF0000u;

// Layers, bottom to top: 1 (32-bit, top level), 2 (32-bit), 3 (32-bit,
// hidden), 4 (16-bit), 5 (8-bit), 6 (1-bit), all in folder 9, then folder 9.
struct TEraseFixture {
    CMangaDoc doc{nullptr, nullptr, nullptr, nullptr};
    CBrushEngine engine;
    CBrushInfo brush;
    TStrokeColor color;
    CStrokeBuffer buffer;
    CImageTile32 copy32{256, 256};
    CImageTile16 copy16{256, 256};

    TEraseFixture()
    {
        BuildSizedDoc(doc, 256, 256, {{1, -1, 4}, {2, 9, 4}, {3, 9, 4}, {4, 9, 3}, {5, 9, 2}, {6, 9, 1}, {9, -1, 6}});
        for (int32_t i = 0; i < 3; ++i)
            Layer(i).m_image32.Fill(TPixel32{kRed});
        Layer(2).SetVisible(false);
        Layer(3).m_image16.Fill(TPixel16{30000});
        Layer(4).m_image8.Fill(TPixel8{200});
        Layer(5).m_image1.Fill(TPixel1{1});
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
            Layer(i).UpdateDraftRect();
        // Coverage is written into this buffer, so it needs its size before the first Erase.
        buffer.Resize(256, 256);
        brush.SetType(kBrushErase);
        brush.m_params.m_value[0] = 1;
        brush.m_alpha = 1.0;
        engine.SetDrawType(kBrushErase);
    }

    CMangaLayer& Layer(int32_t index) { return *doc.GetLayer(index); }

    void SetCurrent(int32_t index) { doc.GetLayerList().m_current = index; }

    // The target is the image at index 1 whichever layer is current, and being the target does not
    // make it erased: in the marked-layer test it stays opaque because its layer has no mark.
    void Erase(uint16_t coverage)
    {
        buffer.m_coverage16[0].FillRect(10, 10, 20, 20, TPixel16{coverage});
        engine.SetTarget32(&doc, &Layer(1).m_image32, &copy32, nullptr, &buffer, &brush);
        engine.ApplyArea32(&brush, &color, TRect(0, 0, 64, 64));
    }

    // The top byte of the pixel, read inside the covered square. It tells something only for
    // indices 0 to 2, the 32-bit layers.
    uint32_t Alpha(int32_t index) { return Layer(index).m_image32.GetPixel(15, 15).m_v >> 24; }
};

TEST(EraseThroughTest, FolderTypeReachesOnlyTheFoldersShownLayers)
{
    TEraseFixture f;
    f.brush.m_unified.SetEraseThroughType(kEraseThroughFolder);
    f.SetCurrent(1);
    f.Erase(0xFFFF);
    EXPECT_EQ(f.Alpha(0), 0xFFu);  // outside the folder
    EXPECT_EQ(f.Alpha(1), 0u);
    EXPECT_EQ(f.Alpha(2), 0xFFu);  // hidden
    EXPECT_EQ(f.Layer(3).m_image16.GetPixel(15, 15).m_v, 30000);
    EXPECT_EQ(f.Layer(4).m_image8.GetPixel(15, 15).m_v, 0);
    EXPECT_EQ(f.Layer(5).m_image1.GetPixel(15, 15).m_v, 0);
    // (40, 40) lies in the applied 64 x 64 area but outside the coverage, so it keeps its colour.
    EXPECT_EQ(f.Layer(1).m_image32.GetPixel(40, 40).m_v, kRed);
    // Each reached layer saved the cell's pre-stroke pixels and marked it.
    EXPECT_EQ(f.Layer(1).m_orig32.GetPixel(15, 15).m_v, kRed);
    EXPECT_FALSE(f.Layer(1).m_origDirty.IsEmpty());
    EXPECT_TRUE(f.Layer(0).m_origDirty.IsEmpty());

    // A folder as the current layer reaches its children.
    TEraseFixture g;
    g.brush.m_unified.SetEraseThroughType(kEraseThroughFolder);
    g.SetCurrent(6);
    g.Erase(0xFFFF);
    EXPECT_EQ(g.Alpha(0), 0xFFu);
    EXPECT_EQ(g.Alpha(1), 0u);
}

TEST(EraseThroughTest, SecondPassErasesFromTheSavedPixels)
{
    TEraseFixture f;
    f.SetCurrent(0);
    f.Erase(0x4000);
    // 0x4000 is a quarter of full coverage, which leaves about 191 of 255.
    const uint32_t first = f.Alpha(0);
    EXPECT_LT(first, 0xFFu);
    EXPECT_GT(first, 0x80u);
    // Half coverage taken from the saved 255 leaves 127; taken from the first pass's 191 it would
    // leave about 95.
    f.Erase(0x8000);
    EXPECT_NEAR(static_cast<int>(f.Alpha(0)), 127, 1);
    EXPECT_EQ(f.Layer(0).m_orig32.GetPixel(15, 15).m_v, kRed);
    // Every shown layer takes part when no type is chosen.
    EXPECT_NEAR(static_cast<int>(f.Alpha(1)), 127, 1);
}

TEST(EraseThroughTest, SixteenBitLayersNeverChange)
{
    TEraseFixture f;
    f.SetCurrent(3);
    f.buffer.m_coverage16[0].FillRect(10, 10, 20, 20, TPixel16{0xFFFF});
    // The 16-bit layer is both current and target here and still keeps its 30000. Layer 0 losing
    // its alpha shows that the pass did run.
    f.engine.SetTarget16(&f.doc, &f.Layer(3).m_image16, &f.copy16, nullptr, &f.buffer, &f.brush);
    f.engine.ApplyArea16(&f.brush, &f.color, TRect(0, 0, 64, 64));
    EXPECT_EQ(f.Layer(3).m_image16.GetPixel(15, 15).m_v, 30000);
    EXPECT_EQ(f.Alpha(0), 0u);
}

TEST(EraseThroughTest, SelectedTypeReachesMarkedLayersAndLockedOnesStay)
{
    TEraseFixture f;
    f.brush.m_unified.SetEraseThroughType(kEraseThroughSelected);
    f.SetCurrent(0);
    f.doc.GetLayerList().ClearMarks();
    f.doc.GetLayerList().SetMarked(0, true);
    f.doc.GetLayerList().SetMarked(4, true);
    // Marked but locked, so it keeps its 200, while index 0, marked and unlocked, is erased.
    f.Layer(4).SetLocked(true);
    f.Erase(0xFFFF);
    EXPECT_EQ(f.Alpha(0), 0u);
    EXPECT_EQ(f.Alpha(1), 0xFFu);
    EXPECT_EQ(f.Layer(4).m_image8.GetPixel(15, 15).m_v, 200);
}

} // namespace
} // namespace vask
