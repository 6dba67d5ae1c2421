#include "_manga/layer/material_list.h"

#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

const uint32_t kMaterialRed = 0xFFFF0000u;
const uint32_t kMaterialGreen = 0xFF00FF00u;

// A w x h picture of one colour.
CImage32 MakePicture(int32_t w, int32_t h, uint32_t colour)
{
    CImage32 image(w, h);
    image.Fill(TPixel32{colour});
    return image;
}

TMaterialParam Placement(double x, double y, double mulx, double muly, double rot)
{
    TMaterialParam param;
    param.SetPlacement(x, y, mulx, muly, rot);
    return param;
}

// Frames tagged by their frame width, to tell the items apart.
void AddTaggedFrames(CMaterialList& list, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        TMaterialParam param;
        param.m_frameWidth = i;
        list.Add(param, true, false);
    }
}

std::vector<int32_t> Tags(const CMaterialList& list)
{
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        tags.push_back(list.GetItem(i)->m_param.m_frameWidth);
    return tags;
}

std::vector<int32_t> SelectedIndices(const CMaterialList& list)
{
    std::vector<int32_t> marked;
    for (int32_t i = 0; i < list.m_markCount; ++i) {
        if (list.IsMarked(i))
            marked.push_back(i);
    }
    return marked;
}

void ExpectPoint(double x, double y, const TPointD& p)
{
    EXPECT_NEAR(x, p.x, 1e-9);
    EXPECT_NEAR(y, p.y, 1e-9);
}

TEST(MaterialList, NewListAndParameterDefaults)
{
    const CMaterialList list;
    EXPECT_FALSE(list.HasItems());
    EXPECT_TRUE(list.CanAdd());
    EXPECT_FALSE(list.HasFrames());
    EXPECT_FALSE(list.IsCurrentScaled());
    EXPECT_FALSE(list.IsCurrentRotated());
    const TMaterialParam param;
    EXPECT_EQ(0xFF000000u, param.m_frameColor.m_v);
    EXPECT_EQ(1, param.m_frameWidth);
    TMaterialParam frame;
    frame.SetFrameRect(10.9, -3.5, 50.2, 40.0, 3);
    const TRect r = frame.GetFrameRect();
    EXPECT_EQ(10, r.x);
    EXPECT_EQ(-3, r.y);
    EXPECT_EQ(39, r.w);
    EXPECT_EQ(43, r.h);
}

TEST(MaterialList, InsertionPlacesTheNewItemAsTheOnlySelectedCurrentOne)
{
    CMaterialList list;
    AddTaggedFrames(list, 3);
    list.SetMarked(1, true);
    TMaterialParam param;
    param.m_frameWidth = 9;
    list.Insert(0, param, false, false);
    EXPECT_EQ((std::vector<int32_t>{9, 0, 1, 2}), Tags(list));
    EXPECT_EQ(0, list.m_current);
    EXPECT_EQ(0, list.m_currentMark);
    EXPECT_EQ(std::vector<int32_t>{0}, SelectedIndices(list));
    EXPECT_EQ(CMaterialItem::TYPE_FRAME_POLYGON, list.GetItem(0)->m_type);
    EXPECT_TRUE(list.HasFrames());

    // -1, the count and beyond all append.
    for (int32_t past : {-1, 0, 30}) {
        const int32_t index = past < 0 ? -1 : list.GetCount() + past;
        param.m_frameWidth = 10 + past;
        list.Insert(index, param, true, false);
        EXPECT_EQ(10 + past, Tags(list).back()) << index;
        EXPECT_EQ(list.GetCount() - 1, list.m_current) << index;
        EXPECT_EQ(std::vector<int32_t>{list.GetCount() - 1}, SelectedIndices(list)) << index;
    }
}

TEST(MaterialList, AFullListChangesOnlyTheSelection)
{
    CMaterialList list;
    AddTaggedFrames(list, CMaterialList::kCapacity);
    EXPECT_FALSE(list.CanAdd());
    list.m_current = 5;
    list.SetMarked(1023, false);
    list.SetMarked(7, true);
    list.SetMarked(9, true);
    list.Insert(0, TMaterialParam(), true, false);
    list.InsertImage(0, MakePicture(4, 4, kMaterialRed), TMaterialParam(), false);
    EXPECT_EQ(CMaterialList::kCapacity, list.GetCount());
    EXPECT_EQ(0, list.GetItem(0)->m_param.m_frameWidth);
    EXPECT_EQ(5, list.m_current);
    EXPECT_EQ(std::vector<int32_t>{5}, SelectedIndices(list));
}

TEST(MaterialList, BitmapItemsHoldOnlyTheTilesTheirPictureTouches)
{
    CMaterialList list;
    CImage32 image(300, 300);
    image.Fill(TPixel32{0});
    image.FillRect(125, 125, 10, 10, TPixel32{kMaterialRed});
    list.AddImage(image, Placement(150, 150, 1, 1, 0), false);
    const CMaterialItem& item = *list.GetItem(0);
    EXPECT_EQ(CMaterialItem::TYPE_BITMAP, item.m_type);
    EXPECT_EQ(300, item.m_image.m_width);
    EXPECT_EQ(4, CountPresentTiles(item.m_image));
    EXPECT_EQ(kMaterialRed, item.m_image.GetPixel(130, 130).m_v);
    EXPECT_EQ(150, item.m_param.m_x);
    // Level 1 (150 x 150) holds the reduced square; the item's memory counts both.
    const CImageTile32* level1 = item.m_imageLevels.GetLevel<CImageTile32>(1);
    ASSERT_NE(nullptr, level1);
    EXPECT_EQ(150, level1->m_width);
    EXPECT_EQ(kMaterialRed, level1->GetPixel(64, 64).m_v);
    int64_t tiles = CountPresentTiles(item.m_image);
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k)
        tiles += CountPresentTiles(*item.m_imageLevels.GetLevel<CImageTile32>(k));
    EXPECT_EQ(tiles * 65536, item.GetMemorySize());
    EXPECT_EQ(item.GetMemorySize(), list.GetMemorySize());
}

TEST(MaterialList, BitmapGeometryFollowsScaleThenRotationThenCentre)
{
    CMaterialList list;
    list.AddImage(MakePicture(200, 100, kMaterialRed), Placement(500, 300, 2, 1, M_PI / 2), false);
    const CMaterialItem& item = *list.GetItem(0);
    const std::vector<TPointD> corners = item.GetCorners();
    ASSERT_EQ(4u, corners.size());
    ExpectPoint(550, 100, corners[0]);
    ExpectPoint(550, 500, corners[1]);
    ExpectPoint(450, 500, corners[2]);
    ExpectPoint(450, 100, corners[3]);
    ExpectPoint(500, 300, item.GetCenter());
    ExpectPoint(550, 500, item.GetLowestPoint());
    const std::vector<TPointD> handles = item.GetHandles();
    ASSERT_EQ(8u, handles.size());
    ExpectPoint(550, 300, handles[1]);
    ExpectPoint(500, 100, handles[7]);
    EXPECT_TRUE(list.IsCurrentScaled());
    EXPECT_TRUE(list.IsCurrentRotated());
    double mulx = 0.0;
    double muly = 0.0;
    item.GetScaleTo(650, 325, mulx, muly);
    EXPECT_DOUBLE_EQ(1.5, mulx);
    EXPECT_DOUBLE_EQ(0.5, muly);
}

TEST(MaterialList, PixelUnderAPositionIsTheOneTheRendererDraws)
{
    CMaterialList list;
    CImage32 image(20, 10);
    image.Fill(TPixel32{kMaterialRed});
    image.FillRect(10, 0, 10, 10, TPixel32{kMaterialGreen});
    list.AddImage(image, Placement(100, 100, 1, 1, 0), false);
    EXPECT_EQ(image.GetPixel(10, 5).m_v, list.GetItem(0)->GetPixelAt(100, 100).m_v);
    EXPECT_EQ(0u, list.GetItem(0)->GetPixelAt(111, 100).m_v);

    // Turned a quarter and stretched: the right half of the picture lies below the centre.
    CMaterialItem& item = *list.GetItem(0);
    item.SetPlacement(100, 100, 3, 0.5, M_PI / 2);
    list.SetSize(200, 200);
    list.Update();
    for (int32_t y : {85, 95, 105, 125}) {
        EXPECT_EQ(list.GetCache().GetPixel(100, y).m_v, item.GetPixelAt(100, y).m_v) << y;
        EXPECT_NE(0u, item.GetPixelAt(100, y).m_v) << y;
    }
    EXPECT_EQ(kMaterialGreen, item.GetPixelAt(100, 125).m_v);
    EXPECT_EQ(kMaterialRed, item.GetPixelAt(100, 75).m_v);
    int32_t index = 0;
    EXPECT_EQ(kMaterialGreen, list.PickPixel(100, 125, index).m_v);
    EXPECT_EQ(0, index);
    EXPECT_EQ(0u, list.PickPixel(0, 0, index).m_v);
    EXPECT_EQ(-1, index);
}

TEST(MaterialList, HitTestReturnsTheTopmostItem)
{
    CMaterialList list;
    TMaterialParam frame;
    frame.SetFrameRect(0, 0, 100, 100, 2);
    list.Add(frame, true, false);
    frame.SetFrameRect(50, 50, 150, 150, 2);
    list.Add(frame, true, false);
    int32_t index = -5;
    EXPECT_TRUE(list.HitTest(75, 75, index));
    EXPECT_EQ(1, index);
    EXPECT_TRUE(list.HitTest(10, 10, index));
    EXPECT_EQ(0, index);
    EXPECT_FALSE(list.HitTest(200, 10, index));
    EXPECT_EQ(-1, index);

    TMaterialParam polygon;
    polygon.SetFramePolygon({{0, 0}, {10, 0}, {0, 10}}, 1);
    list.Add(polygon, false, false);
    EXPECT_TRUE(list.GetItem(2)->HitTest(2, 2));
    EXPECT_FALSE(list.GetItem(2)->HitTest(8, 8));
}

TEST(MaterialList, FrameGeometryAndRounding)
{
    CMaterialItem item;
    item.m_type = CMaterialItem::TYPE_FRAME_RECT;
    item.SetFrameRect(100.6, 80.2, 10.5, 20.5, 3);
    EXPECT_EQ(8u, item.GetHandles().size());
    item.RoundFrame();
    EXPECT_EQ(11, item.m_param.m_x0);
    EXPECT_EQ(21, item.m_param.m_y0);
    EXPECT_EQ(101, item.m_param.m_x1);
    EXPECT_EQ(80, item.m_param.m_y1);

    item.m_type = CMaterialItem::TYPE_FRAME_POLYGON;
    item.SetFramePolygon({{-0.5, 2.5}, {4, 9}, {1.4, 9}}, 2);
    item.RoundFrame();
    ExpectPoint(-1, 3, item.m_param.m_polygon[0]);
    ExpectPoint(4, 9, item.GetLowestPoint());
    EXPECT_TRUE(item.GetHandles().empty());
    ExpectPoint(0, 0, item.GetCorners()[2]);
    // A polygon without points has its centre at the origin.
    item.SetFramePolygon({}, 2);
    ExpectPoint(0, 0, item.GetCenter());
    ExpectPoint(0, 0, item.GetLowestPoint());
}

TEST(MaterialList, CurrentQueriesNeedAValidIndex)
{
    CMaterialList list;
    list.AddImage(MakePicture(4, 4, kMaterialRed), Placement(0, 0, 1, 1, 0.5), false);
    EXPECT_FALSE(list.IsCurrentScaled());
    EXPECT_TRUE(list.IsCurrentRotated());
    list.m_current = 3;
    EXPECT_FALSE(list.IsCurrentRotated());
    list.m_current = -1;
    EXPECT_FALSE(list.IsCurrentScaled());
}

TEST(MaterialList, WholeListMovesAndScales)
{
    CMaterialList list;
    list.SetSize(1001, 1001);
    list.AddImage(MakePicture(4, 4, kMaterialRed), Placement(10, 20, 1, 1, 0), false);
    TMaterialParam frame;
    frame.SetFrameRect(0, 0, 100, 50, 2);
    list.Add(frame, true, false);
    frame.SetFramePolygon({{10, 10}, {30, 10}, {20, 40}}, 2);
    list.Add(frame, false, false);

    list.Scale(0.5, 0.5);
    EXPECT_EQ(501, list.GetCache().m_width);
    EXPECT_EQ(501, list.GetCache().m_height);
    EXPECT_EQ(5, list.GetItem(0)->m_param.m_x);
    EXPECT_EQ(0.5, list.GetItem(0)->m_param.m_mulx);
    EXPECT_EQ(25, list.GetItem(1)->m_param.m_y1);
    ExpectPoint(10, 20, list.GetItem(2)->m_param.m_polygon[2]);

    list.Offset(-5, 3, 300, 200);
    EXPECT_EQ(300, list.GetCache().m_width);
    EXPECT_EQ(0, list.GetItem(0)->m_param.m_x);
    EXPECT_EQ(-5, list.GetItem(1)->m_param.m_x0);
    EXPECT_EQ(28, list.GetItem(1)->m_param.m_y1);
    ExpectPoint(5, 23, list.GetItem(2)->m_param.m_polygon[2]);

    list.Scale(0.0, 1e12);
    EXPECT_EQ(1, list.GetCache().m_width);
    EXPECT_EQ(32760, list.GetCache().m_height);
}

TEST(MaterialList, CopyKeepsItemsTypesParametersAndPictures)
{
    CMaterialList source;
    source.SetSize(64, 48);
    CImage32 picture(6, 4);
    picture.Fill(TPixel32{kMaterialRed});
    picture.SetPixel(5, 3, TPixel32{kMaterialGreen});
    source.AddImage(picture, Placement(20, 20, 2, 1, 0.25), false);
    TMaterialParam frame;
    frame.SetFrameRect(1, 2, 30, 40, 5);
    frame.m_frameColor = TPixel32{kMaterialGreen};
    source.Add(frame, true, false);
    frame.SetFramePolygon({{1, 1}, {9, 1}, {5, 9}}, 3);
    source.Add(frame, false, true);

    CMaterialList copy;
    copy.AddImage(MakePicture(2, 2, kMaterialGreen), TMaterialParam(), false);
    copy.CopyFrom(source);
    ASSERT_EQ(3, copy.GetCount());
    EXPECT_EQ(64, copy.GetCache().m_width);
    EXPECT_EQ(48, copy.GetCache().m_height);
    for (int32_t i = 0; i < 3; ++i) {
        const CMaterialItem& a = *source.GetItem(i);
        const CMaterialItem& b = *copy.GetItem(i);
        EXPECT_EQ(a.m_type, b.m_type) << i;
        EXPECT_EQ(a.m_param.m_rot, b.m_param.m_rot) << i;
        EXPECT_EQ(a.m_param.m_x1, b.m_param.m_x1) << i;
        EXPECT_EQ(a.m_param.m_polygon.size(), b.m_param.m_polygon.size()) << i;
        EXPECT_EQ(a.m_param.m_frameWidth, b.m_param.m_frameWidth) << i;
        EXPECT_EQ(a.m_param.m_frameColor.m_v, b.m_param.m_frameColor.m_v) << i;
    }
    EXPECT_EQ(kMaterialGreen, copy.GetItem(0)->m_image.GetPixel(5, 3).m_v);
    EXPECT_EQ(6, copy.GetItem(0)->m_image.m_width);
    EXPECT_EQ(2, copy.m_current);
    EXPECT_EQ(std::vector<int32_t>{2}, SelectedIndices(copy));
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x)
            ASSERT_EQ(source.GetCache().GetPixel(x, y).m_v, copy.GetCache().GetPixel(x, y).m_v) << x << "," << y;
    }

    copy.Clear();
    EXPECT_FALSE(copy.HasItems());
    EXPECT_EQ(0, copy.m_markCount);
    EXPECT_FALSE(copy.GetCache().HasContent());
}

TEST(MaterialList, GreyTurnsPicturesButNotFrames)
{
    CMaterialList list;
    list.AddImage(MakePicture(130, 2, kMaterialRed), TMaterialParam(), false);
    TMaterialParam frame;
    frame.m_frameColor = TPixel32{kMaterialRed};
    list.Add(frame, true, false);
    list.ToGrey();
    const CMaterialItem& item = *list.GetItem(0);
    const TPixel32 grey = item.m_image.GetPixel(129, 1);
    EXPECT_EQ(grey.m_v & 0xFF, (grey.m_v >> 8) & 0xFF);
    EXPECT_EQ(grey.m_v & 0xFF, (grey.m_v >> 16) & 0xFF);
    EXPECT_NE(kMaterialRed, grey.m_v);
    EXPECT_EQ(grey.m_v, item.m_imageLevels.GetLevel<CImageTile32>(1)->GetPixel(10, 0).m_v);
    EXPECT_EQ(kMaterialRed, list.GetItem(1)->m_param.m_frameColor.m_v);
}

// The selection normalisation after insertions, on five hand-made states.
TEST(MaterialList, NormalizeSelection)
{
    struct TCase {
        std::vector<int32_t> marked;
        int32_t current;
        int32_t anchor;
        std::vector<int32_t> wantMarked;
        int32_t wantCurrent;
        int32_t wantAnchor;
    };
    const TCase cases[] = {
        {{}, 2, 0, {2}, 2, 2},
        {{1, 3}, 0, 0, {1, 3}, 3, 3},
        {{1, 3}, 1, 0, {1, 3}, 1, 0},
        {{}, -1, 4, {}, -1, 4},
    };
    for (const TCase& c : cases) {
        CMaterialList list;
        AddTaggedFrames(list, 5);
        list.ClearMarks();
        for (int32_t i : c.marked)
            list.SetMarked(i, true);
        list.m_current = c.current;
        list.m_currentMark = c.anchor;
        list.NormalizeSelection();
        EXPECT_EQ(c.wantMarked, SelectedIndices(list)) << c.current;
        EXPECT_EQ(c.wantCurrent, list.m_current) << c.current;
        EXPECT_EQ(c.wantAnchor, list.m_currentMark) << c.current;
    }
    CMaterialList empty;
    empty.m_current = 3;
    empty.m_currentMark = 2;
    empty.NormalizeSelection();
    EXPECT_EQ(3, empty.m_current);
    EXPECT_EQ(2, empty.m_currentMark);
}

} // namespace
} // namespace vask
