// The shape fill through a coverage image on each layer kind and on a mask,
// the layers that take shapes, and the texture fill's target rectangle.
#include "_manga/edit/shape_fill.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/fill_texture.h"
#include "_manga/kernel/texture_fill.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Wraps a 300 x 200 document with one layer of the given kind and the objects FillShape works on.
// Nothing here undoes a step, so the undo position m_index doubles as the number of records made.
struct TShapeFixture {
    explicit TShapeFixture(int32_t kind) { BuildSizedDoc(m_doc, 300, 200, {{1, -1, kind}}); }
    CMangaLayer& Layer() { return *m_doc.GetLayer(0); }
    int32_t Records() const { return m_undo.m_index; }
    // Reads the record just before m_index, so at least one fill must have been recorded first.
    std::string LastCaption() { return m_undo.GetRecord(m_undo.m_index - 1)->caption; }
    void Fill(uint32_t colour, bool empty = false)
    {
        CImageTile8 coverage(300, 200);
        // The covered square spans 10..29 on both axes, so (15, 15) is inside it and (35, 15) is
        // not.
        if (!empty)
            coverage.FillRect(10, 10, 20, 20, TPixel8{255});
        FillShape(&m_edit, &Layer(), coverage, static_cast<int32_t>(colour));
    }

    // Members are built in this order and destroyed in reverse. Each one takes pointers to members
    // above it, so the order must stay.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

TEST(ShapeFill, PaintsEachKindAndRecordsOnce)
{
    TShapeFixture c32(4);
    c32.Layer().m_image32.FillRect(0, 0, 300, 200, TPixel32{0xFFFFFFFFu});
    c32.Fill(0xFF112233u);
    ASSERT_EQ(1, c32.Records());
    EXPECT_EQ("Fill Shape (Layer)", c32.LastCaption());
    EXPECT_EQ(0xFF112233u, c32.Layer().m_image32.GetPixel(15, 15).m_v);
    // Colour 0 has zero alpha but still changes the covered pixels: it erases them instead of
    // leaving the earlier fill.
    c32.Fill(0);
    EXPECT_EQ(0u, c32.Layer().m_image32.GetPixel(15, 15).m_v >> 24);
    EXPECT_EQ(0xFFFFFFFFu, c32.Layer().m_image32.GetPixel(35, 15).m_v);

    TShapeFixture mono(1);
    mono.Fill(0xFF000000u);
    EXPECT_EQ(1, mono.Layer().m_image1.GetPixel(15, 15).m_v);
    mono.Fill(0);
    EXPECT_EQ(0, mono.Layer().m_image1.GetPixel(15, 15).m_v);
    EXPECT_EQ(2, mono.Records());

    // A layer of kind 3 is not painted, and the refused fill must not leave an undo record behind.
    TShapeFixture grey16(3);
    grey16.Fill(0xFF000000u);
    EXPECT_EQ(0, grey16.Records());

    TShapeFixture empty(4);
    empty.Fill(0xFF000000u, true);
    EXPECT_EQ(0, empty.Records());
}

TEST(ShapeFill, MaskTakesTheInkOfTheColour)
{
    for (uint32_t colour : {0xFF000000u, 0xFFFFFFFFu}) {
        TShapeFixture f(4);
        f.Layer().CreateMask(true);
        // 1000 is neither end of the 16-bit range, so both results below prove a write: black
        // gives 65535 and white gives 0.
        f.Layer().GetMask()->m_image.FillRect(0, 0, 300, 200, TPixel16{1000});
        f.Fill(colour);
        ASSERT_EQ(1, f.Records());
        EXPECT_EQ("Fill Shape (Mask)", f.LastCaption());
        EXPECT_EQ(colour == 0xFF000000u ? 65535 : 0, f.Layer().GetMask()->m_image.GetPixel(15, 15).m_v);
    }
}

TEST(ShapeFill, TargetLayerKinds)
{
    for (int32_t kind = 1; kind <= 8; ++kind) {
        TShapeFixture f(kind);
        EXPECT_EQ(kind <= 7, IsShapeTargetLayer(&f.m_edit)) << kind;
    }
}

TEST(FillTexture, FillsTheSelectionTilesOrTheWholeImage)
{
    CImageTile32 texture(4, 4);
    texture.FillRect(0, 0, 4, 4, TPixel32{0xFF000000u});
    for (int32_t kind : {1, 2, 3, 4, 5}) {
        TShapeFixture f(kind);
        TTextureParam param;
        FillTexture(&f.m_edit, &texture, nullptr, nullptr, &param);
        // Kinds 3 and 5 are left alone and must not leave an undo record.
        const bool fills = kind == 1 || kind == 2 || kind == 4;
        ASSERT_EQ(fills ? 1 : 0, f.Records()) << kind;
        if (fills) {
            EXPECT_EQ("Fill (Texture)", f.LastCaption());
            EXPECT_EQ(TRect(0, 0, 300, 200), f.m_undo.GetRecord(0)->rect);
        }
    }
    TShapeFixture selected(4);
    // The selection covers 150..159 by 20..29, inside the second 128-pixel tile of the first row,
    // hence the record rectangle (128, 0, 128, 128). The paint still follows the selection: (140,
    // 25) is in that tile but stays 0.
    selected.m_doc.GetCurrentSelectMask()->GetMask().FillRect(150, 20, 10, 10, TPixel8{255});
    TTextureParam param;
    FillTexture(&selected.m_edit, &texture, nullptr, nullptr, &param);
    ASSERT_EQ(1, selected.Records());
    EXPECT_EQ(TRect(128, 0, 128, 128), selected.m_undo.GetRecord(0)->rect);
    EXPECT_EQ(0xFF000000u, selected.Layer().m_image32.GetPixel(155, 25).m_v);
    EXPECT_EQ(0u, selected.Layer().m_image32.GetPixel(140, 25).m_v);
}

} // namespace
} // namespace vask
