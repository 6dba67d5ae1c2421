/*
 * Checks where a document puts a new layer, which parent, id, kind and name it gets, and what
 * happens when the stack is full. Most tests build a small stack, make one layer current and call
 * an adder, then compare the reported index with the list itself. The place depends on the current
 * layer: beside a plain layer or closed folder, inside an open one. Later tests cover copied
 * layers, whose ids and parent links are renumbered together, and the replacing of a slot.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/document/manga_anime.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vask {
namespace {

// Adders place a layer relative to the current one, so the current index, its mark and the mark
// set are moved together. An adder makes its new layer current, which is why tests call this again
// before the next add.
void MakeCurrent(CMangaDoc& doc, int32_t index)
{
    TLayerList& list = doc.GetLayerList();
    list.ClearMarks();
    list.SetMarked(index, true);
    list.m_current = list.m_currentMark = index;
}

// Bottom to top: child of F, F (open folder, id 1), top-level layer T.
class AddFixture : public ::testing::Test {
protected:
    AddFixture() : m_doc(nullptr, nullptr, nullptr, nullptr)
    {
        m_doc.Clear(64, 64);
        BuildStack(m_doc, {{10, 1, 4}, {1, -1, 6}, {2, -1, 4}});
        m_doc.GetLayer(1)->SetFolderOpen(true);
    }

    CMangaDoc m_doc;
    // Starts at a value that no test expects, so an adder that leaves the index unwritten shows up
    // as a mismatch.
    int32_t m_index = 99;
};

TEST(MangaDocAdd, EmptyDocumentAppends)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(32, 32);
    int32_t index = 99;
    CMangaLayer* layer = doc.AddLayer32(&index, true, false);
    ASSERT_NE(layer, nullptr);
    // In an empty document the reported index depends on the second argument: true gives -1
    // although the layer sits in slot 0, false gives 0.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(doc.GetLayer(0), layer);
    EXPECT_EQ(layer->GetKind(), 4);
    EXPECT_EQ(layer->GetId(), 1);
    EXPECT_EQ(layer->GetName(), u"Layer1");

    CMangaDoc loader(nullptr, nullptr, nullptr, nullptr);
    loader.Clear(32, 32);
    loader.AddLayer32(&index, false, false);
    EXPECT_EQ(index, 0);
}

TEST_F(AddFixture, BesideALayerInsideAFolder)
{
    MakeCurrent(m_doc, 0);
    CMangaLayer* above = m_doc.AddLayer32(&m_index, true, false);
    EXPECT_EQ(m_index, 1);
    EXPECT_EQ(m_doc.GetLayer(1), above);
    EXPECT_EQ(above->GetParentId(), 1);
    EXPECT_EQ(m_doc.GetCurrentIndex(), 1);
    MakeCurrent(m_doc, 0);
    // The last argument places the layer below the current one: it takes slot 0 and pushes the old
    // layer up. Either side keeps the neighbour's parent, id 1.
    CMangaLayer* below = m_doc.AddLayer64(&m_index, true, true);
    EXPECT_EQ(m_index, 0);
    EXPECT_EQ(m_doc.GetLayer(0), below);
    EXPECT_EQ(below->GetParentId(), 1);
    EXPECT_EQ(below->GetKind(), 5);
}

TEST_F(AddFixture, IntoAnOpenFolderWithContents)
{
    // The new layer becomes the folder's topmost child by taking the folder's own slot. The folder
    // moves from 1 to 2, so it has to be made current there for the second add.
    MakeCurrent(m_doc, 1);
    CMangaLayer* layer = m_doc.AddLayer1(&m_index, true);
    EXPECT_EQ(m_index, 1);
    EXPECT_EQ(m_doc.GetLayer(1), layer);
    EXPECT_EQ(m_doc.GetLayer(2)->GetId(), 1);
    EXPECT_EQ(layer->GetParentId(), 1);
    MakeCurrent(m_doc, 2);
    CMangaLayer* folder = m_doc.AddFolder(&m_index, true);
    EXPECT_EQ(m_index, 2);
    EXPECT_EQ(folder->GetParentId(), 1);
    EXPECT_EQ(folder->GetMode(), 0);
    EXPECT_EQ(folder->GetName(), u"Folder1");
}

TEST_F(AddFixture, BesideAClosedOrEmptyFolder)
{
    m_doc.GetLayer(1)->SetFolderOpen(false);
    MakeCurrent(m_doc, 1);
    CMangaLayer* layer = m_doc.AddLayer8(&m_index, true, 0);
    EXPECT_EQ(m_index, 2);
    EXPECT_EQ(layer->GetParentId(), -1);

    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(16, 16);
    // An open folder without children treats the two adders differently: a new folder goes beside
    // it, at index 1 and top level, while a new layer goes inside, taking slot 0 with parent 5.
    BuildStack(doc, {{5, -1, 6}});
    doc.GetLayer(0)->SetFolderOpen(true);
    MakeCurrent(doc, 0);
    CMangaLayer* folder = doc.AddFolder(&m_index, true);
    EXPECT_EQ(m_index, 1);
    EXPECT_EQ(folder->GetParentId(), -1);
    MakeCurrent(doc, 0);
    CMangaLayer* inside = doc.AddLayer32(&m_index, true, false);
    EXPECT_EQ(m_index, 0);
    EXPECT_EQ(inside->GetParentId(), 5);
}

TEST_F(AddFixture, FrameFolderInAnimationMode)
{
    BuildStack(m_doc, {{3, -1, 4}, {4, -1, 4}});
    // Animation mode changes both the place and the name: the folder is added at top level, and is
    // called a frame with a number instead of taking the usual folder name.
    m_doc.GetAnime()->SetEnabled(true);
    MakeCurrent(m_doc, 1);
    CMangaLayer* frame = m_doc.AddFolder(&m_index, true);
    EXPECT_EQ(m_index, 2);
    EXPECT_EQ(frame->GetParentId(), -1);
    EXPECT_EQ(frame->GetName(), u"Frame 5");
}

TEST(MangaDocAdd, KindsAndNames)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(600, 500);
    int32_t index = 0;
    CMangaLayer* grey16 = doc.AddLayer16(&index, true, 0);
    ASSERT_NE(grey16, nullptr);
    EXPECT_EQ(grey16->GetKind(), 3);
    // On a 600 x 500 page the new 16-bit layer is filled in x 100..499 and y 100..399, a centred
    // 400 x 300 block. The probes take two opposite corners and the pixels just outside each edge.
    const struct {
        int32_t x, y;
        uint16_t v;
    } probes[] = {{100, 100, 65535}, {499, 399, 65535}, {99, 100, 0}, {500, 100, 0}, {100, 400, 0}, {300, 99, 0}};
    for (const auto& p : probes)
        EXPECT_EQ(grey16->m_image16.GetPixel(p.x, p.y).m_v, p.v) << p.x << "," << p.y;

    // Names take the lowest free number, not the highest plus one: with Layer3 present the next
    // two are Layer1 and Layer2. Raster and vector layers share this numbering.
    doc.GetLayer(0)->SetName(u"Layer3");
    EXPECT_EQ(doc.AddLayer32(&index, true, false)->GetName(), u"Layer1");
    EXPECT_EQ(doc.AddVectorLayer(&index, true)->GetName(), u"Layer2");
    EXPECT_EQ(doc.AddTextLayer(&index, true)->GetKind(), 8);
    EXPECT_EQ(doc.AddPenLayer(&index, true)->GetKind(), 9);
    CMangaLayer* adjust = doc.AddLayerKind10(&index, true);
    EXPECT_EQ(adjust->GetKind(), 10);
    EXPECT_TRUE(adjust->GetName().empty());
    CMangaLayer* mask = doc.AddLayer8(&index, true, 1);
    EXPECT_TRUE(mask->IsMasking());
    EXPECT_EQ(mask->GetName(), u"Mask1");
    EXPECT_EQ(doc.AddGrayLayer(&index, true, 2)->GetName(), u"Stencil1");
    // The colour and grey adders choose their kind by the document's depth; at 16 bits per channel
    // they give kinds 5 and 3.
    doc.SetBitsPerChannel(16);
    EXPECT_EQ(doc.AddColorLayer(&index, true, false)->GetKind(), 5);
    EXPECT_EQ(doc.AddGrayLayer(&index, true, 0)->GetKind(), 3);
    EXPECT_EQ(doc.GetMaxLayerId(), doc.GetLayerCount());
}

TEST(MangaDocAdd, FullStackRefusesEveryAdder)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(16, 16);
    std::vector<TLayerSpec> specs;
    for (int32_t i = 0; i < CMangaDoc::kMaxLayers; ++i)
        specs.push_back({i + 1, -1, 4});
    BuildStack(doc, specs);
    int32_t index = 0;
    const std::vector<std::function<CMangaLayer*()>> adders = {
        [&] { return doc.AddLayer32(&index, true, false); }, [&] { return doc.AddLayer64(&index, true, true); },
        [&] { return doc.AddColorLayer(&index, true, false); }, [&] { return doc.AddLayer8(&index, true, 0); },
        [&] { return doc.AddLayer16(&index, true, 0); },      [&] { return doc.AddGrayLayer(&index, true, 1); },
        [&] { return doc.AddLayer1(&index, true); },          [&] { return doc.AddFolder(&index, true); },
        [&] { return doc.AddVectorLayer(&index, true); },     [&] { return doc.AddTextLayer(&index, true); },
        [&] { return doc.AddPenLayer(&index, true); },        [&] { return doc.AddLayerKind10(&index, true); },
        [&] { return doc.AddBackgroundLayer(0xFF000000u); },  [&] { return doc.InsertLayerCopy(0, doc.GetLayer(0)); }};
    for (size_t i = 0; i < adders.size(); ++i)
        EXPECT_EQ(adders[i](), nullptr) << i;
    // Nothing is read back from these two calls, so the unchanged layer count has to show that
    // they were refused.
    doc.InsertLayerCopies({doc.GetLayer(0)}, 0);
    CImageTile32 image(8, 8);
    doc.AddLayerFromImages(0, &image, nullptr, nullptr);
    EXPECT_EQ(doc.GetLayerCount(), CMangaDoc::kMaxLayers);
}

TEST(MangaDocAdd, CopiesTakeANewIdBlock)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildStack(doc, {{7, 9, 4}, {9, -1, 6}, {12, -1, 4}});
    // All copies are shifted by one amount that puts the lowest copied id just above the highest
    // in use: 12 + 1 - 7 = 6, so 7 becomes 13 and 9 becomes 15. Parent 9 was copied too, so the
    // link follows to 15. The copies go above index 1.
    doc.InsertLayerCopies({doc.GetLayer(0), doc.GetLayer(1)}, 1);
    ASSERT_EQ(doc.GetLayerCount(), 5);
    EXPECT_EQ(doc.GetLayer(2)->GetId(), 13);
    EXPECT_EQ(doc.GetLayer(2)->GetParentId(), 15);
    EXPECT_EQ(doc.GetLayer(3)->GetId(), 15);
    EXPECT_EQ(doc.GetLayer(3)->GetParentId(), -1);
    EXPECT_TRUE(doc.GetLayer(2)->IsModified());
    EXPECT_FALSE(doc.GetLayer(2)->IsNew());

    // The last copy keeps its source's parent.
    doc.InsertLayerCopies({doc.GetLayer(0)}, 4);
    EXPECT_EQ(doc.GetLayer(5)->GetId(), 16);
    EXPECT_EQ(doc.GetLayer(5)->GetParentId(), 9);
}

TEST(MangaDocAdd, CopiesNearTheIdLimitStayUnique)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // The plain shift would be 2147483000 + 1 + 5 = 2147483006, and adding it to the folder's id
    // exceeds the int32_t range. The test therefore asks for unique ids and intact parent links
    // instead of fixed numbers.
    BuildStack(doc, {{-5, 2147483000, 4}, {2147483000, -1, 6}});
    doc.InsertLayerCopies({doc.GetLayer(0), doc.GetLayer(1)}, 1);
    ASSERT_EQ(doc.GetLayerCount(), 4);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 4; ++i)
        ids.push_back(doc.GetLayer(i)->GetId());
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = i + 1; j < 4; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    EXPECT_EQ(doc.GetLayer(0)->GetParentId(), ids[1]);
    EXPECT_EQ(doc.GetLayer(2)->GetParentId(), ids[3]);
}

TEST(MangaDocAdd, BackgroundImagesAndSlots)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(200, 200);
    BuildStack(doc, {{4, -1, 4}});
    CMangaLayer* bg = doc.AddBackgroundLayer(0xFF102030u);
    EXPECT_EQ(doc.GetLayer(0), bg);
    EXPECT_EQ(bg->GetKind(), 1);
    EXPECT_EQ(bg->GetName(), u"BG");
    EXPECT_EQ(bg->GetColor(), 0xFF102030u);
    EXPECT_EQ(bg->GetId(), 5);
    EXPECT_EQ(bg->m_image1.GetPixel(199, 199).m_v, 1);

    CImageTile32 image(50, 40);
    image.SetPixel(49, 39, TPixel32{0xFF00FF00u});
    // The layer keeps the size of the image, 50 x 40, and is not widened to the 200 x 200 page.
    doc.AddLayerFromImages(2, &image, nullptr, nullptr);
    CMangaLayer* made = doc.GetLayer(2);
    EXPECT_EQ(made->GetKind(), 4);
    EXPECT_EQ(made->GetWidth(), 50);
    EXPECT_EQ(made->m_image32.GetPixel(49, 39).m_v, 0xFF00FF00u);

    CMangaLayer* replacement = new CMangaLayer();
    CMangaLayer* old = doc.GetLayer(1);
    doc.GetLayerList().SetMarked(0, true);
    // Replacing a layer hands the old one back to the caller, who deletes it below, and reduces
    // the marks to the current layer.
    doc.SetLayerAt(1, replacement);
    EXPECT_EQ(doc.GetLayer(1), replacement);
    EXPECT_EQ(doc.GetMarkedLayers(), (std::vector<int32_t>{doc.GetCurrentIndex()}));
    delete old;
    // The stack holds three layers, so index 3 is one past the end and the call leaves slot 1 as
    // it was.
    doc.SetLayerAt(3, nullptr);
    EXPECT_EQ(doc.GetLayer(1), replacement);
}

} // namespace
} // namespace vask
