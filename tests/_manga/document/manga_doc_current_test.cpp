/*
 * Checks what follows when a document's current layer changes: clamped indices and marks,
 * pass-through chains, folder bounds, remembered children, the animation frame and the mask copy.
 * The fixture builds one six-layer stack; its tests drive it through SetCurrentLayer,
 * RefreshCurrentLayer or the narrower update calls, then read what those left on the layers and
 * the document. A change made straight on a layer, such as SetVisible, reaches the cached chains
 * and bounds through such a call. The damaged-tree test builds its own documents and runs the
 * bounds pass directly.
 */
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
        // Each entry is id, parent id and kind, with parent -1 for the top level. X is {10, 3, 4}:
        // id 10 inside the folder with id 3, which is P1 at index 2. Ids differ from indices here,
        // so mixing the two up makes the tests fail.
        BuildStack(m_doc, {{10, 3, 4}, {11, 3, 4}, {3, 2, 6}, {2, 1, 6}, {1, -1, 6}, {20, -1, 4}});
        // Mode 0 is what makes a folder pass-through. N at index 3 is left out, so a normal folder
        // sits between P1 and P2.
        m_doc.GetLayer(2)->SetMode(0);
        m_doc.GetLayer(4)->SetMode(0);
    }

    // Keeps the order of the indices, so comparing the result with a chain also checks that the
    // nearest folder comes first.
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
    // This mark must be gone after the next call: SetCurrentLayer leaves the new current layer as
    // the sole marked one.
    m_doc.GetLayerList().SetMarked(3, true);
    m_doc.SetCurrentLayer(-5);
    EXPECT_EQ(m_doc.GetCurrentIndex(), 0);
    EXPECT_EQ(m_doc.GetMarkedLayers(), (std::vector<int32_t>{0}));
    // With six layers this asks for index 9, which is clamped to 5, the top layer T with id 20.
    m_doc.SetCurrentLayer(m_doc.GetLayerCount() + 3);
    EXPECT_EQ(m_doc.GetCurrentIndex(), 5);
    EXPECT_EQ(m_doc.GetMarkedLayers(), (std::vector<int32_t>{5}));
    EXPECT_EQ(m_doc.GetWorkingCopyLayerId(), 20);

    // SelectLayers adds to the marks and does not move the current layer: 5 stays marked from
    // before, 0 and 2 join it, and 9 and -1 are dropped as out of range.
    m_doc.SelectLayers({0, 5, 9, -1, 2});
    EXPECT_EQ(m_doc.GetMarkedLayers(), (std::vector<int32_t>{0, 2, 5}));
    EXPECT_EQ(m_doc.GetCurrentIndex(), 5);

    CMangaDoc empty(nullptr, nullptr, nullptr, nullptr);
    // With no layers there is no index to clamp to, so both calls must leave the value 7 alone.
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
    // The stored chain steps over the normal folder N and still reaches P2. With true, as below,
    // the walk ends at the first folder that is not pass-through, so P2 is not reached.
    EXPECT_EQ(m_doc.GetLayer(0)->m_throughAncestors, Layers({2, 4}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(0, true), Layers({2}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(2, false), Layers({}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(5, false), Layers({}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(9, false), Layers({}));
    // GetPassThroughAncestors works from the present modes, with no refresh in between. P1 is now
    // normal, so true stops at once, while false passes P1 and N and finds P2.
    m_doc.GetLayer(2)->SetMode(1);
    EXPECT_EQ(m_doc.GetPassThroughAncestors(0, true), Layers({}));
    EXPECT_EQ(m_doc.GetPassThroughAncestors(0, false), Layers({4}));

    m_doc.GetLayer(1)->SetVisible(false);
    // X is itself visible, but a hidden folder further out is enough to empty its chain.
    m_doc.GetLayer(3)->SetVisible(false);
    m_doc.RefreshCurrentLayer();
    EXPECT_TRUE(m_doc.GetLayer(0)->m_throughAncestors.empty());
    EXPECT_TRUE(m_doc.GetLayer(1)->m_throughAncestors.empty());
    m_doc.GetLayer(3)->SetVisible(true);
    // Showing N again does not bring a chain back here: P1 still has mode 1, the same case in
    // which GetPassThroughAncestors(0, true) is empty.
    m_doc.UpdatePassThroughChains(true);
    EXPECT_TRUE(m_doc.GetLayer(0)->m_throughAncestors.empty());
    EXPECT_TRUE(m_doc.GetLayer(1)->m_throughAncestors.empty());
}

TEST_F(CurrentFixture, FolderAndDocumentBounds)
{
    // Rectangles are x, y, width, height. X covers 5..15 both ways and Y covers 30..34 by 0..4, so
    // their union is x 5..34, y 0..15, that is (5, 0, 29, 15). P2 gets it through N and P1; T lies
    // outside the folders and adds nothing.
    m_doc.GetLayer(0)->m_bounds = TRect(5, 5, 10, 10);
    m_doc.GetLayer(1)->m_bounds = TRect(30, 0, 4, 4);
    m_doc.GetLayer(5)->m_bounds = TRect(1, 1, 1, 1);
    m_doc.RefreshCurrentLayer();
    EXPECT_EQ(m_doc.GetLayer(2)->GetCachedBounds(), TRect(5, 0, 29, 15));
    EXPECT_EQ(m_doc.GetLayer(4)->GetCachedBounds(), TRect(5, 0, 29, 15));
    // Hidden layers add nothing, so folders left without visible content must drop their old
    // bounds.
    m_doc.GetLayer(0)->SetVisible(false);
    m_doc.GetLayer(1)->SetVisible(false);
    m_doc.UpdateAllFolderBounds();
    EXPECT_EQ(m_doc.GetLayer(2)->GetCachedBounds(), TRect());
    EXPECT_TRUE(m_doc.GetLayer(4)->GetCachedBounds().IsEmpty());
}

// Trees a damaged file can make: a hidden folder still bounds what is
// visible inside it, parents linked in a cycle, two folders sharing an id,
// a parent that is not there. Kind 6 is a folder.
TEST(FolderBounds, DamagedTrees)
{
    const TRect a(0, 0, 2, 2);
    const TRect b(10, 10, 1, 1);
    // One damaged stack: layerBounds and expected run parallel to stack, and hidden is the index
    // of a layer to hide or -1 for none. The union of a and b is (0, 0, 11, 11), which a folder
    // must get when both count.
    struct TCase {
        const char* name;
        std::vector<TLayerSpec> stack;
        std::vector<TRect> layerBounds;
        std::vector<TRect> expected; // of every layer, folders recomputed
        int32_t hidden;
    } const cases[] = {
        {"hidden folder",
         {{10, 2, 4}, {11, 1, 4}, {2, 1, 6}, {1, -1, 6}, {12, -1, 4}},
         {a, b, TRect(), TRect(), TRect(3, 3, 1, 1)},
         {a, b, a, TRect(0, 0, 11, 11), TRect(3, 3, 1, 1)},
         2},
        {"cycle", {{10, 1, 4}, {1, 2, 6}, {2, 1, 6}}, {a, TRect(), TRect()}, {a, a, a}, -1},
        {"shared id", {{10, 5, 4}, {5, -1, 6}, {11, 5, 4}, {5, -1, 6}}, {a, TRect(), b, TRect()},
         {a, TRect(0, 0, 11, 11), b, TRect(0, 0, 11, 11)},
         -1},
        {"missing parent", {{10, 99, 4}, {11, 1, 4}, {1, 98, 6}}, {a, b, TRect()}, {a, b, b}, -1},
    };
    for (const TCase& c : cases) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        doc.Clear(64, 64);
        BuildStack(doc, c.stack);
        for (size_t i = 0; i < c.stack.size(); ++i)
            doc.GetLayer(static_cast<int32_t>(i))->m_bounds = c.layerBounds[i];
        if (c.hidden >= 0)
            doc.GetLayer(c.hidden)->SetVisible(false);
        doc.UpdateAllFolderBounds();
        // Plain layers are compared too, so the pass must leave their own bounds as they were.
        for (size_t i = 0; i < c.stack.size(); ++i)
            EXPECT_EQ(c.expected[i], doc.GetLayer(static_cast<int32_t>(i))->GetCachedBounds()) << c.name << " " << i;
    }
}

TEST_F(CurrentFixture, SelectionIsRememberedByEveryEnclosingFolder)
{
    for (int32_t i = 2; i <= 4; ++i)
        m_doc.GetLayer(i)->SetActiveChildId(-1);
    // Choosing folder N records nothing, neither in N itself nor in P2 around it. Choosing layer Y
    // below stores its id 11, not its index 1, in all three folders.
    m_doc.SetCurrentLayer(3);
    for (int32_t i = 2; i <= 4; ++i)
        EXPECT_EQ(m_doc.GetLayer(i)->GetActiveChildId(), -1) << i;
    m_doc.SetCurrentLayer(1);
    for (int32_t i = 2; i <= 4; ++i)
        EXPECT_EQ(m_doc.GetLayer(i)->GetActiveChildId(), 11) << i;
}

TEST_F(CurrentFixture, AnimationStepAndProfilingSlots)
{
    // The timer is shared by the whole process, so it is reset before and after; it runs just for
    // the one SetCurrentLayer call.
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
    // Frames are the indices of the top-level entries, P2 at 4 and T at 5. Layer 1 lies deep
    // inside P2, so it selects frame 0.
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
    // Making the layer current brings its mask into the document's copy; removing the mask must
    // also clear that copy, not leave the old pixel behind.
    m_doc.SetCurrentLayer(5);
    EXPECT_EQ(m_doc.GetLayerMaskCopy()->GetPixel(1, 1).m_v, 0xFFFF);
    m_doc.RemoveCurrentLayerMask();
    EXPECT_FALSE(m_doc.GetLayer(5)->HasMask());
    EXPECT_EQ(m_doc.GetLayerMaskCopy()->GetPixel(1, 1).m_v, 0);

    m_doc.GetLayer(5)->m_image32.SetPixel(1, 1, TPixel32{0xFF0000FFu});
    // A mask value of 0xFFFF hides fully: applying it takes the pixel's alpha from 0xFF to 0.
    m_doc.GetLayer(5)->CreateMaskSized(64, 64, true)->m_image.SetPixel(1, 1, TPixel16{0xFFFF});
    m_doc.ApplyCurrentLayerMask();
    EXPECT_FALSE(m_doc.GetLayer(5)->HasMask());
    EXPECT_EQ(m_doc.GetLayer(5)->m_image32.GetPixel(1, 1).m_v >> 24, 0u);
    // The mask is gone by now, so this call just has to return without one.
    m_doc.ApplyCurrentLayerMask();
}

} // namespace
} // namespace vask
