/*
 * Checks which animation frames CMangaAnime shows as previous and next onion images around a given
 * frame. The fixture gives every frame its own ink column, so reading an image back tells which
 * frame it was made from. Settings and visibility are set first, since the images change when
 * UpdateOnionSkins runs.
 */
#include "_manga/document/manga_anime.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Frames 0..3 are top-level layers; frame k has one black pixel at (k, 0).
class OnionSkins : public ::testing::Test {
protected:
    OnionSkins() : m_doc(nullptr, nullptr, nullptr, nullptr)
    {
        BuildSizedDoc(m_doc, 130, 40, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 4}});
        for (int32_t k = 0; k < 4; ++k)
            FillLayerRect32(*m_doc.GetLayer(k), k, 0, 1, 1, 0xFF000000u);
        CMangaAnime& anime = *m_doc.GetAnime();
        anime.SetFrameList({0, 1, 2, 3});
        anime.SetOnionCount(2);
    }

    // The frame an onion image shows: the x of its one inked pixel, -1 for none.
    static int32_t ShownFrame(const CImageTile8& image)
    {
        int32_t shown = -1;
        for (int32_t x = 0; x < 4; ++x) {
            if (image.GetPixel(x, 0).m_v != 0) {
                // A second inked column means two frames were merged into one image, which fails
                // here. EXPECT is needed because ASSERT cannot be used in a function that returns
                // a value.
                EXPECT_EQ(shown, -1);
                shown = x;
            }
        }
        return shown;
    }

    CMangaDoc m_doc;
};

TEST_F(OnionSkins, BaseFrameIsSteppedOverWhenLooping)
{
    CMangaAnime& anime = *m_doc.GetAnime();
    anime.SetBaseLayer(true);
    anime.SetShowNextPrevLoop(true);
    // Frame 0 is the base, so going back from 1 skips it and wraps to 3, then 2. Going forward
    // gives 2 and 3.
    anime.UpdateOnionSkins(1);
    EXPECT_EQ(ShownFrame(*anime.GetPrevImage(0)), 3);
    EXPECT_EQ(ShownFrame(*anime.GetPrevImage(1)), 2);
    EXPECT_EQ(ShownFrame(*anime.GetNextImage(0)), 2);
    EXPECT_EQ(ShownFrame(*anime.GetNextImage(1)), 3);
    EXPECT_EQ(anime.GetNextImage(0)->m_width, 130);
    EXPECT_EQ(anime.GetNextPyramid(0)->GetLevel<CImageTile8>(1)->m_width, 66);
}

TEST_F(OnionSkins, NoFrameEmptiesTheImageKeepingItsSize)
{
    CMangaAnime& anime = *m_doc.GetAnime();
    anime.UpdateOnionSkins(1);
    EXPECT_EQ(ShownFrame(*anime.GetPrevImage(0)), 0);
    // Frame 0 has nothing before it without looping. The update at frame 1 came first so that
    // there is old ink to remove.
    anime.UpdateOnionSkins(0);
    EXPECT_EQ(ShownFrame(*anime.GetPrevImage(0)), -1);
    EXPECT_EQ(anime.GetPrevImage(0)->m_width, 130);
    EXPECT_FALSE(anime.GetPrevImage(0)->HasContent());
}

TEST_F(OnionSkins, InvisibleFrameGivesAnEmptyImage)
{
    // A hidden frame keeps its place: its image shrinks to 0 x 0, and frame 3 stays second instead
    // of moving up.
    m_doc.GetLayer(2)->SetVisible(false);
    CMangaAnime& anime = *m_doc.GetAnime();
    anime.UpdateOnionSkins(1);
    EXPECT_EQ(anime.GetNextImage(0)->m_width, 0);
    EXPECT_EQ(anime.GetNextImage(0)->m_height, 0);
    EXPECT_EQ(ShownFrame(*anime.GetNextImage(1)), 3);
}

} // namespace
} // namespace vask
