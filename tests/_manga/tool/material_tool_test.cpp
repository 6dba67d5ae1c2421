/*
 * Drives the path tool over a layer's material items, which are frames or pictures, through the
 * press, move and release calls of the tool input. After each drag the tests read the item's
 * placement and the caption of the undo record, which tells a move from a stretch or a rotation.
 * One test cancels a drag and compares rendered images pixel by pixel.
 */
#include "_manga/tool/tool_input.h"

#include "_manga/engine/offscreen_render.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_update.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/material_list.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// A 32-bit canvas with the path tool, its layer holding one material item.
struct TMaterialCanvas : TStrokeCanvas {
    TMaterialCanvas() : TStrokeCanvas(4) { ToolState()->SetPathObjectMode(); }
    CMaterialList& List() const { return Layer()->GetMaterials(); }
    // Dereferences the current item, so one must have been added and be current.
    CMaterialItem& Item() const { return *List().GetItem(List().m_current); }
    void AddRect(double x0, double y0, double x1, double y1)
    {
        TMaterialParam param;
        param.SetFrameRect(x0, y0, x1, y1, 2);
        List().Add(param, true, true);
    }
    // A 40 x 30 picture centred at (100, 100).
    void AddPicture()
    {
        CImageTile32 picture(40, 30);
        picture.Fill(TPixel32{0xFF00FF00u});
        TMaterialParam param;
        param.SetPlacement(100, 100, 1.0, 1.0, 0.0);
        List().AddTiledImage(picture, param, true);
    }
    // Returns the flags of all steps joined together. With equal points no Move is sent, which
    // makes it a plain click. The pointer is updated before each Press and Move.
    uint32_t Drag(const TPointD& a, const TPointD& b)
    {
        CMangaToolInput* input = Edit()->GetToolInput();
        TPenState pen;
        input->UpdatePointer(a.x, a.y, false);
        uint32_t flags = input->Press(1, a.x, a.y, pen);
        if (a.x != b.x || a.y != b.y) {
            input->UpdatePointer(b.x, b.y, true);
            flags |= input->Move(1, b.x, b.y, pen);
        }
        return flags | input->Release(1, b.x, b.y, pen);
    }
    int32_t Records() const { return Undo()->m_index; }
};

// A drag cancelled mid-way puts the frame back and drops the panel tiles;
// the view and the layer compositor draw the borders where they were.
TEST(MaterialToolTest, ACancelledDragShowsTheBordersWhereTheyWere)
{
    TMaterialCanvas c;
    c.AddRect(20, 20, 120, 80);
    const int32_t w = c.Doc()->GetWidth();
    const int32_t h = c.Doc()->GetHeight();
    // Renders the document view and then the current layer alone, so both drawing paths are
    // compared before and after the drag.
    const auto show = [&](CImage32& view, CImage32& layer) {
        RenderDocumentView(*c.View(), view, 1.0, TRenderOptions(), -1, 0);
        RenderLayerImage(*c.View(), layer, c.Doc()->GetCurrentIndex(), 1.0, 0xFFFFFFFFu);
    };
    CImage32 view0(w, h), layer0(w, h), view1(w, h), layer1(w, h);
    show(view0, layer0);
    // Makes sure the border is really there, as two blank pictures would also compare equal.
    ASSERT_NE(0xFFFFFFFFu, view0.GetPixel(20, 50).m_v) << "the left border shows";
    ASSERT_NE(0xFFFFFFFFu, layer0.GetPixel(20, 50).m_v);

    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    input->UpdatePointer(60, 50, false);
    input->Press(1, 60, 50, pen);
    input->UpdatePointer(90, 70, true);
    input->Move(1, 90, 70, pen);
    ASSERT_NE(20.0, c.Item().m_param.m_x0) << "the drag moved the frame";
    bool committed = true;
    // Cancels with the button still down; no release is sent.
    c.Edit()->CancelPress(committed);
    EXPECT_EQ(20.0, c.Item().m_param.m_x0);

    show(view1, layer1);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            ASSERT_EQ(view0.GetPixel(x, y).m_v, view1.GetPixel(x, y).m_v) << x << "," << y;
            ASSERT_EQ(layer0.GetPixel(x, y).m_v, layer1.GetPixel(x, y).m_v) << x << "," << y;
        }
    }
}

TEST(MaterialToolTest, AHandlePressWithoutMovementStillRecordsTheStretch)
{
    TMaterialCanvas c;
    c.AddRect(20, 20, 120, 80);
    // The press falls exactly on the frame's corner, which takes it as a handle, not as a move of
    // the body.
    EXPECT_NE(0u, c.Drag(TPointD{120, 80}, TPointD{120, 80}) & 0x20);
    ASSERT_EQ(1, c.Records());
    EXPECT_EQ("Stretch Material", c.LastRecord()->caption);
    EXPECT_EQ(120.0, c.Item().m_param.m_x1);
    EXPECT_EQ(80.0, c.Item().m_param.m_y1);
}

TEST(MaterialToolTest, AMovedRectangleIsRoundedHalfAwayFromZeroAtRelease)
{
    TMaterialCanvas c;
    c.AddRect(0, 0, 100, 100);
    // Moving by 2.5 puts the sides at 2.5 and 102.5, which the release turns into 3 and 103.
    // Rounding halves to even would give 2 and 102.
    c.Drag(TPointD{50, 50}, TPointD{52.5, 50});
    ASSERT_EQ(1, c.Records());
    EXPECT_EQ("Move Material", c.LastRecord()->caption);
    const TMaterialParam& p = c.Item().m_param;
    EXPECT_EQ(3.0, p.m_x0);
    EXPECT_EQ(0.0, p.m_y0);
    EXPECT_EQ(103.0, p.m_x1);
    EXPECT_EQ(100.0, p.m_y1);
    EXPECT_EQ(0.0, c.LastRecord()->dparam[0]) << "the record holds the placement of the press";
}

TEST(MaterialToolTest, AnEdgeHandleScalesOneAxisACornerBoth)
{
    // The picture spans 80 to 120 across and 85 to 115 down, and scales about its centre (100,
    // 100). Pulling the top edge from 85 to 70 takes the half height from 15 to 30, a factor of 2.
    // The right edge from 120 to 130 takes the half width from 20 to 30, a factor of 1.5. The
    // corner does both: 20 to 40 and 15 to 30.
    const struct {
        TPointD press, to;
        double mulx, muly;
    } cases[] = {{{100, 85}, {100, 70}, 1.0, 2.0}, {{120, 100}, {130, 100}, 1.5, 1.0}, {{80, 85}, {60, 70}, 2.0, 2.0}};
    for (const auto& k : cases) {
        TMaterialCanvas c;
        c.AddPicture();
        c.Drag(k.press, k.to);
        EXPECT_EQ("Stretch Material", c.LastRecord()->caption);
        EXPECT_NEAR(k.mulx, c.Item().m_param.m_mulx, 1e-9) << k.press.x << "," << k.press.y;
        EXPECT_NEAR(k.muly, c.Item().m_param.m_muly, 1e-9) << k.press.x << "," << k.press.y;
    }
}

TEST(MaterialToolTest, TheRotateButtonTurnsPicturesOnly)
{
    for (const bool picture : {false, true}) {
        TMaterialCanvas c;
        if (picture) {
            c.AddPicture();
        } else {
            TMaterialParam param;
            param.SetFramePolygon({{20, 20}, {120, 30}, {60, 90}}, 2);
            c.List().Add(param, false, true);
        }
        // Drawing the overlays lays out the button bar, so its rectangle is read only after this.
        c.View()->DrawOverlaysFull(TViewUpdate());
        const TRect bar = c.View()->GetOverlay()->GetMaterialBarRect();
        ASSERT_GT(bar.h, 0);
        // The centre of the bar's first square cell, whose side is the bar's height.
        const TPointD button{bar.x + bar.h / 2.0, bar.y + bar.h / 2.0};
        c.Drag(button, button);
        // One click on a picture writes two records, the rotation and then a move, while a polygon
        // frame gets none.
        EXPECT_EQ(picture ? 2 : 0, c.Records());
        if (picture) {
            EXPECT_EQ("Rot Material", c.Undo()->GetRecord(0)->caption);
            EXPECT_EQ("Move Material", c.LastRecord()->caption);
        }
    }
}

} // namespace
} // namespace vask
