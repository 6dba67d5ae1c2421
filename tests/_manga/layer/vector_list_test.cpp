#include "_manga/layer/vector_list.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

class VectorList : public ::testing::Test {
protected:
    VectorList() : m_doc(nullptr, nullptr, nullptr, &m_settings) { m_doc.SetSizeValues(300, 300); }

    // count rectangles (10 i, 10 i, 5, 5) appended in order.
    void AddRects(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            CVectorObject* object = m_list.InsertNew(m_list.GetCount());
            object->m_doc = &m_doc;
            object->SetRect(10 * i, 10 * i, 5, 5);
        }
    }
    std::vector<int32_t> Marked() const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < m_list.GetCount(); ++i) {
            if (m_list.IsMarked(i))
                out.push_back(i);
        }
        return out;
    }

    CMangaSettings m_settings;
    CMangaDoc m_doc;
    CVectorList m_list;
};

TEST_F(VectorList, InsertIndexAndObjectNumbers)
{
    EXPECT_EQ(0, m_list.GetInsertIndex());
    EXPECT_EQ(1, m_list.NextObjectNumber());
    EXPECT_EQ(2, m_list.NextObjectNumber());
    EXPECT_EQ(2, m_list.GetObjectCounter());

    AddRects(5);
    m_list.SelectByIndices({2});
    EXPECT_EQ(3, m_list.GetInsertIndex());
    m_list.SelectByIndices({3, 1});
    m_list.m_current = 1;
    EXPECT_EQ(4, m_list.GetInsertIndex());
}

TEST_F(VectorList, SelectByIndicesMakesTheFirstValidIndexCurrent)
{
    AddRects(3);
    m_list.SelectByIndices({1});
    m_list.SelectByIndices({});
    EXPECT_EQ(std::vector<int32_t>({1}), Marked());
    EXPECT_EQ(1, m_list.m_current);

    m_list.SelectByIndices({2, 0});
    EXPECT_EQ(std::vector<int32_t>({0, 2}), Marked());
    EXPECT_EQ(2, m_list.m_current);
    EXPECT_EQ(2, m_list.m_currentMark);

    m_list.SelectByIndices({7, -1});
    EXPECT_EQ(std::vector<int32_t>({2}), Marked());
}

TEST_F(VectorList, QueriesOverTheMarkedObjects)
{
    AddRects(2);
    double x = -1.0;
    double y = -1.0;
    EXPECT_EQ(0, m_list.GetSelectedPointsCenter(x, y));
    EXPECT_EQ(0.0, x);
    EXPECT_EQ(0.0, y);
    EXPECT_FALSE(m_list.HasEditablePathObject());
    EXPECT_TRUE(m_list.HasMovableObject());
    EXPECT_FALSE(m_list.HasTextObject());
    EXPECT_EQ(TRect(0, 0, 15, 15), m_list.GetBounds());

    m_list.GetItem(0)->SetPolygon({{0, 0}, {10, 20}}, false, 1.0);
    m_list.GetItem(1)->SetLine({{20, 0}, {30, 0}}, false, 1.0, 2.0);
    m_list.SelectByIndices({0, 1});
    EXPECT_EQ(2, m_list.GetSelectedPointsCenter(x, y));
    EXPECT_EQ((5.0 + 25.0) / 2, x);
    EXPECT_EQ((10.0 + 0.0) / 2, y);
    EXPECT_TRUE(m_list.HasEditablePathObject());

    m_list.MoveAll(3, 4);
    EXPECT_EQ(TPointD(13, 24), m_list.GetItem(0)->m_points[1]);
    m_list.GetItem(1)->SetComic(u"page");
    m_list.GetItem(0)->m_prop.m_visible = false;
    EXPECT_FALSE(m_list.HasMovableObject());
    m_list.GetItem(0)->SetText(u"t");
    EXPECT_TRUE(m_list.HasTextObject());
}

TEST_F(VectorList, RenderSkipsHiddenAndMovesMarkedObjects)
{
    AddRects(3);
    m_list.SelectByIndices({1});
    m_list.GetItem(2)->m_prop.m_visible = false;
    CImageTile32 target(300, 300);
    m_list.Render(300, 300, target, 0, 100, 0);
    EXPECT_EQ(TRect(0, 0, 115, 15), target.GetContentBounds());
    EXPECT_NE(0u, target.GetPixel(110, 10).m_v);
    EXPECT_EQ(0u, target.GetPixel(10, 10).m_v);

    CImageTile32 empty(300, 300);
    m_list.Render(0, 300, empty, 0, 0, 0);
    EXPECT_FALSE(empty.HasContent());
}

TEST_F(VectorList, BandsOf128RowsCoverTheTarget)
{
    for (int32_t i = 0; i < 3; ++i) {
        CVectorObject* object = m_list.InsertNew(i);
        object->SetRect(10, 100 * i + 20, 50, 60);
    }
    CImageTile32 serial(300, 300);
    CImageTile32 banded(300, 300);
    m_list.Render(300, 300, serial, 0, 0, 0);
    m_list.RenderParallel(300, 300, banded, 0);
    EXPECT_EQ(TRect(10, 20, 50, 260), banded.GetContentBounds());
    for (int32_t y = 0; y < 300; ++y) {
        for (int32_t x = 0; x < 300; ++x)
            ASSERT_EQ(serial.GetPixel(x, y).m_v, banded.GetPixel(x, y).m_v) << x << ", " << y;
    }
}

TEST_F(VectorList, BandItemDrawsOnlyItsRows)
{
    CVectorObject* object = m_list.InsertNew(0);
    object->SetRect(0, 0, 20, 300);
    object->BuildOutline(object->m_outline, TVectorRenderParam());
    CImageTile32 target(40, 300);
    RenderVectorBand(TVectorBandItem{&target, &m_list, -256, 0}, 0);
    EXPECT_EQ(TRect(0, 256, 20, 44), target.GetContentBounds());
    object->m_prop.m_visible = false;
    CImageTile32 untouched(40, 300);
    RenderVectorBand(TVectorBandItem{&untouched, &m_list, -128, 0}, 3);
    EXPECT_FALSE(untouched.HasContent());
}

TEST_F(VectorList, VectorLayerRendersItsObjects)
{
    CMangaLayer layer;
    layer.Init(7, 300, 300, &m_doc);
    CVectorObject* object = m_doc.InsertVectorObject(&layer, 0);
    ASSERT_NE(nullptr, object);
    object->SetRect(140, 150, 20, 10);
    layer.UpdateVector();
    EXPECT_EQ(TRect(140, 150, 20, 10), layer.m_image32.GetContentBounds());
    EXPECT_NE(0u, layer.GetLevels32().GetLevel<CImageTile32>(1)->GetPixel(70, 75).m_v);
}

} // namespace
} // namespace vask
