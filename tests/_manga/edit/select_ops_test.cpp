// Exact results of the selection commands, shape selections, selection from
// layer pixels and picking on a small document.
#include "_manga/edit/object_pick.h"
#include "_manga/edit/select_ops.h"
#include "_manga/edit/select_pixels.h"
#include "_manga/edit/select_shapes.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <limits>

namespace vask {
namespace {

// A 300 x 400 document with its view, undo list and edit. The commands take m_edit, and the tests
// read the outcome from the mask and from m_undo.
struct TSelectFixture {
    explicit TSelectFixture(const std::vector<TLayerSpec>& specs = {{1, -1, 4}})
    {
        BuildSizedDoc(m_doc, 300, 400, specs);
    }
    CImageTile8& Mask() { return m_doc.GetCurrentSelectMask()->GetMask(); }
    int32_t Kind() { return m_doc.GetCurrentSelectMask()->GetKind(); }

    // Declared in order of use: m_edit holds pointers to the view, the undo list and the brush
    // settings, so they have to exist before it and go after it.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

TEST(SelectOps, APlainRectangleSelectsTruncatedPixels)
{
    TSelectFixture f;
    // Origin and size are truncated separately: 10 + 20 ends the box at column 29 and 5 + 10 at
    // row 14. Truncating the sum 10.7 + 20.9 = 31.6 would reach one column further.
    SelectRect(&f.m_edit, 10.7, 5.2, 20.9, 10.5, 20.9, 10.5, 0);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(x >= 10 && x <= 29 && y >= 5 && y <= 14 ? 255 : 0, f.Mask().GetPixel(x, y).m_v) << x << "," << y;
    EXPECT_EQ(1, f.Kind());
    EXPECT_EQ("Select (Rect)", f.m_undo.GetRecord(f.m_undo.m_index - 1)->caption);
}

TEST(SelectOps, CombineModesBlitWithTheirArithmetic)
{
    // Mode 1 joins without overflow: 128 + 128 - 128 x 128 / 255 is 191. Mode 2 subtracts and
    // stops at 0, so 50 - 200 gives 0. Mode 3 multiplies: 128 x 128 / 255 is 64.
    const struct {
        int32_t mode;
        uint8_t d;
        uint8_t s;
        uint8_t expected;
    } cases[] = {{1, 128, 128, 191}, {1, 0, 77, 77}, {2, 200, 50, 150}, {2, 50, 200, 0}, {3, 128, 128, 64}};
    for (const auto& c : cases) {
        CImageTile8 mask(10, 10);
        mask.Fill(TPixel8{c.d});
        CImageTile8 shape(10, 10);
        shape.Fill(TPixel8{c.s});
        TBltContext<CImageTile8> ctx;
        ctx.m_op = SelectModeToPaintOp(c.mode);
        ctx.m_color = TPixel8{255};
        BltWhole<CImageTile8, CImageTile8>(ctx, mask, 0, 0, shape);
        EXPECT_EQ(c.expected, mask.GetPixel(3, 3).m_v) << c.mode << " " << int(c.d) << " " << int(c.s);
    }
}

TEST(SelectOps, IntersectEmptiesEverythingOutsideTheShape)
{
    TSelectFixture f;
    // The selection and the ellipse, whose box is columns 10..69 and rows 10..49, do not meet, so
    // the intersection has to clear tiles the shape never touches.
    Paint(f.Mask(), TRect(200, 300, 50, 50), TPixel8{255});
    SelectEllipse(&f.m_edit, 10, 10, 60, 40, 60, 40, 3);
    EXPECT_FALSE(f.Mask().HasContent() && f.Mask().GetContentBounds().x >= 200);
    EXPECT_EQ(0, f.Mask().GetPixel(220, 320).m_v);
}

TEST(SelectOps, InverseMoveAndEmptyShapes)
{
    TSelectFixture f;
    SelectInverse(&f.m_edit);
    // Inverting an empty selection must give uniform tiles: a null tile pointer with the value 255
    // stands for the whole tile, so no pixel memory is used.
    for (int32_t n = 0; n < f.Mask().m_tileCount; ++n) {
        EXPECT_EQ(nullptr, f.Mask().m_tiles[n]);
        EXPECT_EQ(255, f.Mask().m_uniform[n].m_v);
    }
    EXPECT_EQ(3, f.Kind());
    // A shift by the canvas width pushes the whole selection off the right side; nothing wraps
    // round or moves in from the left.
    SelectMove(&f.m_edit, 300, 0);
    EXPECT_FALSE(f.Mask().HasContent());
    // A click of the rectangle tool on an empty selection records nothing;
    // on a selection it clears it.
    const int index = f.m_undo.m_index;
    SelectRect(&f.m_edit, 50, 50, 0, 0, 0, 0, 1);
    EXPECT_EQ(index, f.m_undo.m_index);
    // Gives the second click something to clear. A click is a rectangle of zero size, and it
    // clears the selection even in mode 2, where subtracting an empty shape would change nothing.
    SelectAll(&f.m_edit);
    SelectRect(&f.m_edit, 50, 50, 0, 0, 0, 0, 2);
    EXPECT_EQ("Select (Clear)", f.m_undo.GetRecord(f.m_undo.m_index - 1)->caption);
    EXPECT_EQ(0, f.Kind());
}

TEST(SelectOps, NonFiniteShapesSelectNothing)
{
    TSelectFixture f;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each call has one bad value in a different place: the origin, the size, the exponent and a
    // polygon point. None may reach the conversion to pixels, so none leaves a record.
    SelectRect(&f.m_edit, nan, 5, 20, 10, 20, 10, 0);
    SelectEllipse(&f.m_edit, 5, 5, inf, 10, 20, 10, 0);
    SelectSuperEllipse(&f.m_edit, 5, 5, 20, 10, 20, 10, nan, 0);
    SelectPolygon(&f.m_edit, {{0, 0}, {inf, 5}, {5, 50}}, 0, false);
    EXPECT_EQ(0, f.m_undo.m_index);
    // Huge but finite boxes saturate: the box ends left of the canvas.
    SelectRect(&f.m_edit, -1e30, -1e30, 2e30, 2e30, 2e30, 2e30, 0);
    // In exact terms the box runs from -1e30 to 1e30 and would cover the canvas. The saturated
    // origin and size end it before column 0, so it counts as empty and no record is made.
    EXPECT_EQ(0, f.m_undo.m_index);
    EXPECT_FALSE(f.Mask().HasContent());
}

TEST(SelectPixels, DepthsOffsetsAndBrightness)
{
    TSelectFixture f({{1, -1, 5}, {2, -1, 4}, {3, -1, 4}});
    CMangaLayer& deep = *f.m_doc.GetLayer(0);
    // The colour is black and alpha is half: mode 0 selects by alpha, and 0x8000 of 16 bits
    // becomes 128 in the 8-bit mask.
    Paint(deep.m_image64, TRect(0, 0, 10, 10), TPixel64{0, 0, 0, 0x8000});
    SelectPixels(&f.m_edit, 0, 0, false);
    EXPECT_EQ(128, f.Mask().GetPixel(5, 5).m_v);
    EXPECT_EQ("Select Pixels", f.m_undo.GetRecord(f.m_undo.m_index - 1)->caption);

    CMangaLayer& colour = *f.m_doc.GetLayer(1);
    colour.m_image32.Resize(512, 512);
    Paint(colour.m_image32, TRect(130, 260, 4, 4), TPixel32{0xFF000000u});
    Paint(colour.m_image32, TRect(134, 260, 4, 4), TPixel32{0xFFFFFFFFu});
    // Shifts layer pixel (130, 260) to canvas (2, 4) and (134, 260) to (6, 4).
    colour.SetOfs(-128, -256);
    // Mode 1 selects by darkness: opaque black gives 255 and opaque white 0. Canvas (10, 10) shows
    // an unpainted transparent pixel and gives 0 as well.
    SelectPixels(&f.m_edit, 1, 1, false);
    EXPECT_EQ(255, f.Mask().GetPixel(2, 4).m_v);
    EXPECT_EQ(0, f.Mask().GetPixel(6, 4).m_v);
    EXPECT_EQ(0, f.Mask().GetPixel(10, 10).m_v);

    // An offset off the tile grid reads each pixel at its own place; add keeps the larger value.
    CMangaLayer& moved = *f.m_doc.GetLayer(2);
    Paint(moved.m_image32, TRect(0, 0, 3, 3), TPixel32{0x40000000u});
    // Layer pixels 0..2 land on canvas columns 37..39 and rows 5..7, so column 40 stays empty.
    moved.SetOfs(37, 5);
    SelectPixels(&f.m_edit, 2, 0, true);
    EXPECT_EQ(0x40, f.Mask().GetPixel(37, 5).m_v);
    EXPECT_EQ(0x40, f.Mask().GetPixel(39, 7).m_v);
    EXPECT_EQ(0, f.Mask().GetPixel(40, 7).m_v);
    // Still set from the call before: with add, the transparent pixels of this layer do not lower
    // what is already selected.
    EXPECT_EQ(255, f.Mask().GetPixel(2, 4).m_v);
}

// Objects 0..3 of a vector layer: boxes along a row.
TEST(ObjectPick, ARectanglePassMarksEveryHitTheLastOneCurrent)
{
    TSelectFixture f({{1, -1, 7}});
    CMangaLayer& layer = *f.m_doc.GetLayer(0);
    // The left sides are at 10, 70, 130 and 190. Object 2 sits lower, at row 200, so a drag along
    // the upper row passes it by.
    for (int32_t i = 0; i < 4; ++i)
        f.m_doc.InsertVectorObject(&layer, -1)->SetRect(10 + 60 * i, i == 2 ? 200 : 10, 40, 40);
    layer.UpdateAll();
    // Each drag holds a corner of object 1, then of object 3.
    PickVectorObjects(&f.m_edit, 105, 45, 10, 10, 0);
    // Columns 185..194 and rows 45..54 reach the lower left corner of object 3, which starts at
    // column 190 and ends at row 49. Mode 1 adds, so object 1 keeps its mark.
    PickVectorObjects(&f.m_edit, 185, 45, 10, 10, 1);
    CVectorList& list = layer.GetVectorList();
    EXPECT_FALSE(list.IsMarked(0));
    EXPECT_TRUE(list.IsMarked(1));
    EXPECT_FALSE(list.IsMarked(2));
    EXPECT_TRUE(list.IsMarked(3));
    // A replace drag over both from scratch leaves object 1 current.
    list.ClearMarks();
    // Columns 105..194 touch the right side of object 1 and the left side of object 3. Both are
    // marked, and the current one is the hit with the lower index.
    PickVectorObjects(&f.m_edit, 105, 45, 90, 10, 0);
    EXPECT_TRUE(list.IsMarked(1));
    EXPECT_TRUE(list.IsMarked(3));
    EXPECT_FALSE(list.IsMarked(2));
    EXPECT_EQ(1, list.m_current);
    // Nothing hit: the object nearest the rectangle's centre.
    PickVectorObjects(&f.m_edit, 150, 300, 4, 4, 0);
    EXPECT_TRUE(list.IsMarked(2));
    EXPECT_EQ(2, list.m_current);
}

TEST(ObjectPick, LayersInTheRectangleAndRemoveKeepsTheCurrentOne)
{
    std::vector<TLayerSpec> specs;
    for (int32_t i = 0; i < 8; ++i)
        specs.push_back({i + 1, -1, 4});
    TSelectFixture f(specs);
    for (const int32_t i : {2, 5}) {
        // Layer 2 gets columns 22..31 and layer 5 columns 25..34, both in rows 20..29. The two
        // areas overlap, which the last click relies on.
        Paint(f.m_doc.GetLayer(i)->m_image32, TRect(20 + i, 20, 10, 10), TPixel32{0xFF0000FFu});
        // Refreshes the layer's bounds after painting past the layer, so that the pick sees the
        // new pixels.
        f.m_doc.GetLayer(i)->UpdateBounds();
    }
    f.m_doc.SetCurrentLayer(7);
    // Dragged up and to the left: the negative size spans 5..50 both ways and must hit the same
    // layers as a drag from the other corner.
    EXPECT_EQ(1u, PickLayers(&f.m_edit, 50, 50, -45, -45, 0));
    TLayerList& list = f.m_doc.GetLayerList();
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(i == 2 || i == 5, list.IsMarked(i)) << i;
    // The current layer moves from 7, which has no pixels, to 2, the lower of the two hits, by the
    // same rule as for objects.
    EXPECT_EQ(2, f.m_doc.GetCurrentIndex());
    EXPECT_TRUE(f.m_edit.IsLayerPicked());
    // Mode 2 takes marks away and the rectangle covers both marked layers, yet the current layer
    // has to stay marked so that the list is never left without one.
    PickLayers(&f.m_edit, 0, 0, 100, 100, 2);
    EXPECT_TRUE(list.IsMarked(f.m_doc.GetCurrentIndex()));
    // Zero size is a click at one point, (25, 25), which both painted layers cover. Its return
    // value differs from the plain 1 of the drag.
    EXPECT_EQ(0x20001u, PickLayers(&f.m_edit, 25, 25, 0, 0, 0));
}

} // namespace
} // namespace vask
