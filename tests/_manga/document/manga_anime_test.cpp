/*
 * Exercises the animation object reached through a document: first the clamping of its settings,
 * then the mapping between layer list indices and frames. A frame is a top-level layer counted
 * from the bottom, and layers inside a folder belong to that folder's frame. The frame tests share
 * a five-layer stack and move the list's current index by hand before asking for neighbours or
 * membership.
 */
#include "_manga/document/manga_anime.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

TEST(MangaAnime, SettingsAreClamped)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    CMangaAnime& anime = *doc.GetAnime();
    EXPECT_EQ(anime.GetFps(), 24);
    EXPECT_EQ(anime.SetFps(0), 1);
    EXPECT_EQ(anime.SetFps(500), 120);
    EXPECT_EQ(anime.GetFps(), 120);
    EXPECT_EQ(anime.SetFps(30), 30);
    // The onion count stays within 1..3, so 7 becomes 3 and -2 becomes 1.
    anime.SetOnionCount(7);
    EXPECT_EQ(anime.GetOnionCount(), 3);
    anime.SetOnionCount(-2);
    EXPECT_EQ(anime.GetOnionCount(), 1);
    for (int32_t i = 0; i < CMangaAnime::kOnionImages; ++i) {
        TTilePyramid* pyramid = anime.GetPrevPyramid(i);
        ASSERT_NE(pyramid, nullptr);
        EXPECT_EQ(pyramid->GetLevel<CImageTile8>(0), anime.GetPrevImage(i));
        EXPECT_EQ(anime.GetNextPyramid(i)->GetLevel<CImageTile8>(10)->m_width, 1);
    }
    EXPECT_EQ(anime.GetPrevPyramid(3), nullptr);
    EXPECT_EQ(anime.GetNextImage(-1), nullptr);
}

// Bottom to top: two layers in folder F1, F1, layer L, folder F2.
class FrameFixture : public ::testing::Test {
protected:
    FrameFixture() : m_doc(nullptr, nullptr, nullptr, nullptr), m_anime(*m_doc.GetAnime())
    {
        // Each entry is id, parent id and kind. Parent -1 means top level, and a folder (kind 6)
        // sits above its children, so F1 with id 1 lands at index 2.
        BuildStack(m_doc, {{10, 1, 4}, {11, 1, 4}, {1, -1, 6}, {2, -1, 4}, {3, -1, 6}});
    }

    void SetCurrent(int32_t index) { m_doc.GetLayerList().m_current = index; }

    CMangaDoc m_doc;
    CMangaAnime& m_anime;
};

TEST_F(FrameFixture, FramesAreTheTopLevelLayers)
{
    EXPECT_EQ(m_anime.BuildFrameList(), (std::vector<int32_t>{2, 3, 4}));
    const int32_t frames[] = {0, 0, 0, 1, 2};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_anime.GetFrameOfLayer(i), frames[i]) << i;
    EXPECT_EQ(m_anime.GetFrameOfLayer(-1), -1);
    EXPECT_EQ(m_anime.GetFrameOfLayer(5), -1);
    EXPECT_EQ(m_anime.GetFrameLayer(0), 2);
    EXPECT_EQ(m_anime.GetFrameLayer(2), 4);
    EXPECT_EQ(m_anime.GetFrameLayer(3), -1);
    EXPECT_EQ(m_anime.GetFrameLayer(-1), -1);
    EXPECT_EQ(m_anime.SetCurrentFrameFromLayer(3), 1);
    EXPECT_TRUE(m_anime.IsInCurrentFrame(3));
    EXPECT_FALSE(m_anime.IsInCurrentFrame(0));
    m_anime.SetBaseLayer(true);
    EXPECT_TRUE(m_anime.IsInCurrentFrame(0));
}

TEST_F(FrameFixture, BaseLayerTakesTheFirstFrame)
{
    int32_t base = -1;
    EXPECT_EQ(m_anime.GetFrameLayers(base), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(base, 0);
    // With a base layer, frame 0 leaves the list and its layer index, here 2, is reported instead.
    // A document with a single frame keeps it in the list, which therefore never becomes empty.
    m_anime.SetBaseLayer(true);
    EXPECT_EQ(m_anime.GetFrameLayers(base), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(base, 2);

    CMangaDoc single(nullptr, nullptr, nullptr, nullptr);
    BuildStack(single, {{5, -1, 4}});
    single.GetAnime()->SetBaseLayer(true);
    base = -1;
    EXPECT_EQ(single.GetAnime()->GetFrameLayers(base), (std::vector<int32_t>{0}));
    EXPECT_EQ(base, 0);
}

TEST_F(FrameFixture, NeighbourFramesStopAtTheEnds)
{
    SetCurrent(4);
    EXPECT_EQ(m_anime.GetNextFrameLayer(), -1);
    EXPECT_EQ(m_anime.GetPrevFrameLayer(), 3);
    // Index 0 is a child of F1, so the search starts from frame 0: the next frame is layer 3 and
    // nothing lies before it.
    SetCurrent(0);
    EXPECT_EQ(m_anime.GetNextFrameLayer(), 3);
    EXPECT_EQ(m_anime.GetPrevFrameLayer(), -1);
    CMangaDoc single(nullptr, nullptr, nullptr, nullptr);
    BuildStack(single, {{5, -1, 4}});
    EXPECT_EQ(single.GetAnime()->GetNextFrameLayer(), -1);
}

TEST_F(FrameFixture, DocumentFrameQueries)
{
    m_anime.SetEnabled(true);
    EXPECT_TRUE(m_doc.IsFrameFolder(2));
    EXPECT_FALSE(m_doc.IsFrameFolder(3));
    EXPECT_FALSE(m_doc.IsFrameFolder(0));
    m_anime.SetEnabled(false);
    EXPECT_FALSE(m_doc.IsFrameFolder(2));

    SetCurrent(0);
    EXPECT_TRUE(m_doc.IsInCurrentFrame(1));
    EXPECT_FALSE(m_doc.IsInCurrentFrame(4));
    EXPECT_TRUE(m_doc.IsInCurrentFrame(3)); // L has no top-level folder
    SetCurrent(4);
    EXPECT_FALSE(m_doc.IsInCurrentFrame(0));
    m_anime.SetBaseLayer(true);
    // The frame list is stored before the document is asked. F2 is current, yet child 0 counts,
    // because its frame is the base layer.
    m_anime.SetFrameList(m_anime.BuildFrameList());
    EXPECT_TRUE(m_doc.IsInCurrentFrame(0));
    EXPECT_FALSE(m_doc.IsInCurrentFrame(-1));
}

} // namespace
} // namespace vask
