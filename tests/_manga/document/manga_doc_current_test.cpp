#include "_manga/document/manga_doc.h"

#include "_manga/core/profiling.h"
#include "_manga/document/manga_anime.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Bottom to top:
//  0 X   32-bit layer in P1
//  1 Y   32-bit layer in P1
//  2 P1  pass-through folder in N
//  3 N   normal folder in P2
//  4 P2  pass-through folder at the top level
//  5 T   32-bit layer at the top level
class CurrentFixture : public ::testing::Test {
protected:
    CurrentFixture() : m_doc(nullptr, nullptr, nullptr, nullptr)
    {
        m_doc.Clear(64, 64);
        BuildStack(m_doc, {{10, 3, 4}, {11, 3, 4}, {3, 2, 6}, {2, 1, 6}, {1, -1, 6}, {20, -1, 4}});
        m_doc.GetLayer(2)->SetMode(0);
        m_doc.GetLayer(4)->SetMode(0);
    }

    std::vector<CMangaLayer*> Layers(std::initializer_list<int32_t> indices)
    {
        std::vector<CMangaLayer*> list;
        for (int32_t i : indices)
            list.push_back(m_doc.GetLayer(i));
        return list;
    }

    CMangaDoc m_doc;
};

TEST_F(CurrentFixture, IndexIsClampedAndMarkedAlone)
{
    m_doc.GetLayerList().SetMarked(3, true);
    m_doc.SetCurrentLayer(-5);
    EXPECT_EQ(m_doc.GetCurrentIndex(), 0);
    EXPECT_EQ(m_doc.GetMarkedLayers(), (std::vector<int32_t>{0}));
    m_doc.SetCurrentLayer(m_doc.GetLayerCount() + 3);
    EXPECT_EQ(m_doc.GetCurrentIndex(), 5);
    EXPECT_EQ(m_doc.GetMarkedLayers(), (std::vector<int32_t>{5}));
    EXPECT_EQ(m_doc.GetWorkingCopyLayerId(), 20);

    m_doc.SelectLayers({0, 5, 9, -1, 2});
    EXPECT_EQ(m_doc.GetMarkedLayers(), (std::vector<int32_t>{0, 2, 5}));
    EXPECT_EQ(m_doc.GetCurrentIndex(), 5);

    CMangaDoc empty(nullptr, nullptr, nullptr, nullptr);
    empty.GetLayerList().m_current = 7;
    empty.SetCurrentLayer(3);
    EXPECT_EQ(empty.GetCurrentIndex(), 7);
    EXPECT_TRUE(empty.GetMarkedLayers().empty());
    empty.RefreshCurrentLayer();
    EXPECT_EQ(empty.GetCurrentIndex(), 7);
}

TEST_F(CurrentFixture, PassThroughChainsNearestFirst)
{
    m_doc.SetCurrentLayer(5);
    EXPECT_EQ(m_doc.GetLayer(0)->m_throughAncestors, Layers({2, 4}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(0, true), Layers({2}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(2, false), Layers({}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(5, false), Layers({}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(9, false), Layers({}));
    m_doc.GetLayer(2)->SetMode(1);
    EXPECT_EQ(m_doc.GetPassThroughAncestors(0, true), Layers({}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(0, false), Layers({4}));

    m_doc.GetLayer(1)->SetVisible(false);
    m_doc.GetLayer(3)->SetVisible(false);
    m_doc.RefreshCurrentLayer();
    EXPECT_TRUE(m_doc.GetLayer(0)->m_throughAncestors.empty());
    EXPECT_TRUE(m_doc.GetLayer(1)->m_throughAncestors.empty());
    m_doc.GetLayer(3)->SetVisible(true);
    m_doc.UpdatePassThroughChains(true);
    EXPECT_TRUE(m_doc.GetLayer(0)->m_throughAncestors.empty());
    EXPECT_TRUE(m_doc.GetLayer(1)->m_throughAncestors.empty());
}

TEST_F(CurrentFixture, FolderAndDocumentBounds)
{
    m_doc.GetLayer(0)->m_bounds = TRect(5, 5, 10, 10);
    m_doc.GetLayer(1)->m_bounds = TRect(30, 0, 4, 4);
    m_doc.GetLayer(5)->m_bounds = TRect(1, 1, 1, 1);
    m_doc.RefreshCurrentLayer();
    EXPECT_EQ(m_doc.GetLayer(2)->GetCachedBounds(), TRect(5, 0, 29, 15));
    EXPECT_EQ(m_doc.GetLayer(4)->GetCachedBounds(), TRect(5, 0, 29, 15));
    m_doc.GetLayer(0)->SetVisible(false);
    m_doc.GetLayer(1)->SetVisible(false);
    m_doc.UpdateAllFolderBounds();
    EXPECT_EQ(m_doc.GetLayer(2)->GetCachedBounds(), TRect());
    EXPECT_TRUE(m_doc.GetLayer(4)->GetCachedBounds().IsEmpty());
}

TEST_F(CurrentFixture, SelectionIsRememberedByEveryEnclosingFolder)
{
    for (int32_t i = 2; i <= 4; ++i)
        m_doc.GetLayer(i)->SetActiveChildId(-1);
    m_doc.SetCurrentLayer(3);
    for (int32_t i = 2; i <= 4; ++i)
        EXPECT_EQ(m_doc.GetLayer(i)->GetActiveChildId(), -1) << i;
    m_doc.SetCurrentLayer(1);
    for (int32_t i = 2; i <= 4; ++i)
        EXPECT_EQ(m_doc.GetLayer(i)->GetActiveChildId(), 11) << i;
}

TEST_F(CurrentFixture, AnimationStepAndProfilingSlots)
{
    CProfileTimer& timer = GetProfileTimer();
    timer.ResetAll();
    timer.SetEnabled(true);
    m_doc.GetAnime()->SetEnabled(true);
    m_doc.SetCurrentLayer(1);
    timer.SetEnabled(false);
    for (int slot = 81; slot <= 86; ++slot)
        EXPECT_GT(timer.GetTicks(slot), 0u) << slot;
    EXPECT_EQ(timer.GetTicks(80), 0u);
    EXPECT_EQ(timer.GetTicks(87), 0u);
    timer.ResetAll();
    EXPECT_EQ(m_doc.GetAnime()->GetFrameList(), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(m_doc.GetAnime()->GetCurrentFrame(), 0);
    m_doc.SetCurrentLayer(5);
    EXPECT_EQ(m_doc.GetAnime()->GetCurrentFrame(), 1);
}

TEST_F(CurrentFixture, MaskCommandsRefresh)
{
    m_doc.GetLayer(5)->Init(4, 64, 64, &m_doc);
    CLayerMask* mask = m_doc.GetLayer(5)->CreateMaskSized(64, 64, true);
    mask->m_image.SetPixel(1, 1, TPixel16{0xFFFF});
    m_doc.SetCurrentLayer(5);
    EXPECT_EQ(m_doc.GetLayerMaskCopy()->GetPixel(1, 1).m_v, 0xFFFF);
    m_doc.RemoveCurrentLayerMask();
    EXPECT_FALSE(m_doc.GetLayer(5)->HasMask());
    EXPECT_EQ(m_doc.GetLayerMaskCopy()->GetPixel(1, 1).m_v, 0);

    m_doc.GetLayer(5)->m_image32.SetPixel(1, 1, TPixel32{0xFF0000FFu});
    m_doc.GetLayer(5)->CreateMaskSized(64, 64, true)->m_image.SetPixel(1, 1, TPixel16{0xFFFF});
    m_doc.ApplyCurrentLayerMask();
    EXPECT_FALSE(m_doc.GetLayer(5)->HasMask());
    EXPECT_EQ(m_doc.GetLayer(5)->m_image32.GetPixel(1, 1).m_v >> 24, 0u);
    m_doc.ApplyCurrentLayerMask();
}

} // namespace
} // namespace vask
