/*
 * Tests how a document keeps its layer list consistent: positions, marks, ids, parent links,
 * names, selection masks and vector objects. Layers refer to their folder by id, so much of the
 * file is about handing out free ids and shifting the ids and parent links of copied layers
 * together. The helpers fill a document and read its ids and marks back as plain vectors, which
 * lets whole lists be compared at once. New ids are found first, a copy base is taken once per
 * source, and each copied layer is then remapped with that base.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vask {
namespace {

// A document whose layers carry the given ids (bottom first), the top one current.
void AddLayers(CMangaDoc& doc, const std::vector<int32_t>& ids)
{
    // InsertLayer(-1) appends above the top and makes the new layer current. It starts with id 0,
    // so the wanted id is set afterwards.
    for (int32_t id : ids)
        doc.InsertLayer(-1)->SetId(id);
}

std::vector<int32_t> Ids(const CMangaDoc& doc)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        ids.push_back(doc.GetLayer(i)->GetId());
    return ids;
}

std::vector<int32_t> MarkedIndices(const CMangaDoc& doc)
{
    std::vector<int32_t> marked;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        if (doc.IsLayerMarked(i))
            marked.push_back(i);
    }
    return marked;
}

TEST(MangaDocLayersTest, InsertAndRemoveKeepMarksBesideTheirLayers)
{
    // In the expected id lists 0 stands for the freshly inserted layer. An insert moves the
    // current layer to the new one; a removal below the current layer lowers its index by one, so
    // it stays on the same layer: with ids 1..4 and current 1, removing index 0 leaves id 2
    // current at index 0.
    const struct {
        const char* name;
        int32_t start;  // layers 1..start, the top one current and marked
        int32_t current;  // made current and the only marked one before the change
        bool insert;
        int32_t index;
        std::vector<int32_t> ids;
        int32_t expectCurrent;
    } cases[] = {
        {"insert at 0 into three", 3, 2, true, 0, {0, 1, 2, 3}, 0},
        {"insert at 5 into three", 3, 2, true, 5, {1, 2, 3, 0}, 3},
        {"insert at -1 appends", 3, 0, true, -1, {1, 2, 3, 0}, 3},
        {"insert in the middle", 3, 0, true, 1, {1, 0, 2, 3}, 1},
        {"remove the current top of three", 3, 2, false, 2, {1, 2}, 1},
        {"remove below the current of four", 4, 1, false, 0, {2, 3, 4}, 0},
        {"remove above the current of four", 4, 1, false, 3, {1, 2, 3}, 1},
        {"remove outside the list", 3, 1, false, 3, {1, 2, 3}, 1},
    };
    for (const auto& c : cases) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        for (int32_t id = 1; id <= c.start; ++id)
            AddLayers(doc, {id});
        TLayerList& list = doc.GetLayerList();
        // The inserts above left the top layer current and marked. The mark, m_current and
        // m_currentMark are separate state, so all three are set by hand to describe the same
        // layer.
        list.ClearMarks();
        list.SetMarked(c.current, true);
        list.m_current = c.current;
        list.m_currentMark = c.current;
        // An insert index outside the list still succeeds and appends, while a removal outside the
        // list returns false and changes nothing.
        if (c.insert)
            EXPECT_NE(nullptr, doc.InsertLayer(c.index)) << c.name;
        else
            EXPECT_EQ(c.index < c.start, doc.RemoveLayer(c.index)) << c.name;
        EXPECT_EQ(c.ids, Ids(doc)) << c.name;
        EXPECT_EQ(c.expectCurrent, doc.GetCurrentIndex()) << c.name;
        EXPECT_EQ(c.expectCurrent, list.m_currentMark) << c.name;
        EXPECT_EQ(std::vector<int32_t>{c.expectCurrent}, MarkedIndices(doc)) << c.name;
        // m_markCount is the length of the mark list, one entry per layer marked or not, so it
        // must grow and shrink with the layers.
        EXPECT_EQ(doc.GetLayerCount(), list.m_markCount) << c.name;
    }
}

TEST(MangaDocLayersTest, TheListHoldsAtMost1024Layers)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Inserting at 0 each time keeps the current index at 0, so the refused insert at 3 below
    // would show if it moved it.
    for (int32_t i = 0; i < 1024; ++i)
        ASSERT_NE(nullptr, doc.InsertLayer(0));
    EXPECT_FALSE(doc.CanAddLayer());
    EXPECT_EQ(nullptr, doc.InsertLayer(3));
    EXPECT_EQ(1024, doc.GetLayerCount());
    EXPECT_EQ(1024, doc.GetLayerList().m_markCount);
    EXPECT_EQ(0, doc.GetCurrentIndex());
    // Removing one layer is enough to make room again.
    EXPECT_TRUE(doc.RemoveLayer(1023));
    EXPECT_TRUE(doc.CanAddLayer());

    CMangaLayer* fresh = doc.GetLayer(0);
    EXPECT_EQ(0, fresh->GetId());
    EXPECT_EQ(-1, fresh->GetParentId());
    EXPECT_EQ(4, fresh->GetKind());
    EXPECT_EQ(1, fresh->GetMode());
    EXPECT_EQ(nullptr, doc.GetLayer(1023));
    EXPECT_EQ(nullptr, doc.GetLayer(-1));
}

TEST(MangaDocLayersTest, IdLookupsAndBounds)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // These are the starting values of the searches: the largest id never comes out below 0, the
    // smallest starts from 9999999, and a new id is the largest plus one.
    EXPECT_EQ(0, doc.GetMaxLayerId());
    EXPECT_EQ(9999999, doc.GetMinLayerId());
    EXPECT_EQ(1, doc.GetNewLayerId());
    AddLayers(doc, {-4, -9, -1});
    EXPECT_EQ(0, doc.GetMaxLayerId());
    EXPECT_EQ(-9, doc.GetMinLayerId());
    // -1 is the parent id of top-level layers, so FindLayerById does not resolve it even though
    // index 2 carries that id. FindLayerIndex makes no such exception.
    EXPECT_EQ(nullptr, doc.FindLayerById(-1));
    EXPECT_EQ(2, doc.FindLayerIndex(-1));
    EXPECT_EQ(doc.GetLayer(1), doc.FindLayerById(-9));
    EXPECT_EQ(-1, doc.FindLayerIndex(5));
    // Where two layers share an id, the lower one is found: index 3, not 4.
    AddLayers(doc, {12000000, 12000000});
    EXPECT_EQ(-9, doc.GetMinLayerId());
    EXPECT_EQ(doc.GetLayer(3), doc.FindLayerById(12000000));
    EXPECT_EQ(12000001, doc.GetNewLayerId());
}

// New ids come above the largest one while they fit below the int limit,
// else from the lowest free run; no layer's id or folder link ever changes.
TEST(MangaDocLayersTest, NewIdsAtTheIntLimitTakeFreeOnesAndKeepEveryId)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    const int32_t top = std::numeric_limits<int32_t>::max();
    AddLayers(doc, {top - 5, top, 40, 1, 3});
    doc.GetLayer(0)->SetParentId(top);
    // The top id is taken, so nothing fits above it and the lowest gap that is long enough is
    // used. With 1, 3 and 40 taken, one id fits at 2, two start at 4, 36 just fill 4..39, and 37
    // have to start at 41. A count of 0 is answered like a count of 1.
    const struct {
        int64_t count;
        int32_t first;
    } cases[] = {{1, 2}, {2, 4}, {36, 4}, {37, 41}, {0, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.first, doc.FindFreeLayerIds(c.count)) << c.count;
    EXPECT_EQ(2, doc.GetNewLayerId());
    EXPECT_EQ((std::vector<int32_t>{top - 5, top, 40, 1, 3}), Ids(doc));
    EXPECT_EQ(top, doc.GetLayer(0)->GetParentId());

    CMangaDoc low(nullptr, nullptr, nullptr, nullptr);
    // Above top - 3 there are exactly three ids left, so three still go there. Four do not, and
    // fall back to 1..4, below the taken 7.
    AddLayers(low, {7, top - 3});
    EXPECT_EQ(top - 2, low.FindFreeLayerIds(3));
    EXPECT_EQ(1, low.FindFreeLayerIds(4));

    // Copies of a source whose ids spread 0..10 keep their spread in the
    // first free run of 11 ids; a source spread over the whole range is
    // numbered by place into free ids.
    CMangaDoc narrow(nullptr, nullptr, nullptr, nullptr);
    // The base is one less than the first id to be used, because a copy gets base + 1 + (its id -
    // the smallest source id). With base 3, ids 0 and 10 become 4 and 14.
    AddLayers(narrow, {0, 10});
    CMangaDoc wide(nullptr, nullptr, nullptr, nullptr);
    AddLayers(wide, {std::numeric_limits<int32_t>::min(), top});
    wide.GetLayer(0)->SetParentId(top);
    EXPECT_EQ(3, doc.GetCopyIdBase(narrow)) << "4..14";
    EXPECT_EQ(7, low.GetCopyIdBase(narrow)) << "8..18";
    const CMangaDoc empty(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, empty.GetCopyIdBase(narrow)) << "1..11";
    // Taken once for the whole source. Asking again after the first copy has taken id 4 would move
    // the base, and the link between the two copies would no longer match.
    const int32_t base = doc.GetCopyIdBase(wide);
    EXPECT_EQ(3, base);
    for (int32_t i = 0; i < 2; ++i) {
        CMangaLayer* copy = doc.InsertLayer(-1);
        copy->SetId(wide.GetLayer(i)->GetId());
        copy->SetParentId(wide.GetLayer(i)->GetParentId());
        doc.RemapCopiedLayerIds(copy, wide, wide.GetLayer(i), base);
    }
    EXPECT_EQ((std::vector<int32_t>{top - 5, top, 40, 1, 3, 4, 5}), Ids(doc));
    // The first copy's parent was the second source layer, with id top. It must follow that layer
    // to its new id 5.
    EXPECT_EQ(5, doc.GetLayer(5)->GetParentId());
}

TEST(MangaDocLayersTest, FixDuplicateIdsMovesTheDuplicateFoldersContentsToTheTop)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // The lower layer keeps 7 and the upper one becomes 8, the largest id plus one. The two layers
    // with parent 7 can't tell which of the pair was meant, so their link is cut to -1.
    AddLayers(doc, {1, 2, 7, 7});
    doc.GetLayer(0)->SetParentId(7);
    doc.GetLayer(1)->SetParentId(7);
    doc.GetLayer(2)->SetKind(6);
    doc.FixDuplicateLayerIds();
    EXPECT_EQ((std::vector<int32_t>{1, 2, 7, 8}), Ids(doc));
    EXPECT_EQ(-1, doc.GetLayer(0)->GetParentId());
    EXPECT_EQ(-1, doc.GetLayer(1)->GetParentId());

    CMangaDoc triple(nullptr, nullptr, nullptr, nullptr);
    // Each further duplicate gets an id above those already given, so the second and third 3 do
    // not collide on 4.
    AddLayers(triple, {3, 3, 3});
    triple.FixDuplicateLayerIds();
    EXPECT_EQ((std::vector<int32_t>{3, 4, 5}), Ids(triple));
}

TEST(MangaDocLayersTest, RemapCopiedIdsShiftsIdsAndParents)
{
    CMangaDoc source(nullptr, nullptr, nullptr, nullptr);
    // The smallest id is 5, so 5, 6 and 9 become 1, 2 and 5 plus the base, gaps included. Parent 5
    // shifts the same way, to 11 with base 10; parent 44 belongs to no source layer, so its link
    // is dropped to -1.
    AddLayers(source, {5, 6, 9});
    source.GetLayer(1)->SetParentId(5);
    source.GetLayer(2)->SetParentId(44);
    const struct {
        int32_t index;
        int32_t base;
        int32_t id;
        int32_t parent;
    } cases[] = {{0, 0, 1, -1}, {1, 0, 2, 1}, {2, 0, 5, -1}, {1, 10, 12, 11}};
    for (const auto& c : cases) {
        CMangaDoc target(nullptr, nullptr, nullptr, nullptr);
        CMangaLayer* copy = target.InsertLayer(-1);
        copy->SetId(source.GetLayer(c.index)->GetId());
        copy->SetParentId(source.GetLayer(c.index)->GetParentId());
        target.RemapCopiedLayerIds(copy, source, source.GetLayer(c.index), c.base);
        EXPECT_EQ(c.id, copy->GetId()) << c.index << " " << c.base;
        EXPECT_EQ(c.parent, copy->GetParentId()) << c.index << " " << c.base;
    }

    // Ids spread over the whole int range are numbered by their place instead.
    CMangaDoc spread(nullptr, nullptr, nullptr, nullptr);
    // The difference between these two ids does not fit in an int32_t, so the shift can't be used.
    // Places 1 and 2 become the ids, and the parent link is translated to 2 with them.
    AddLayers(spread, {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()});
    spread.GetLayer(0)->SetParentId(std::numeric_limits<int32_t>::max());
    CMangaDoc target(nullptr, nullptr, nullptr, nullptr);
    for (int32_t i = 0; i < 2; ++i) {
        CMangaLayer* copy = target.InsertLayer(-1);
        copy->SetId(spread.GetLayer(i)->GetId());
        copy->SetParentId(spread.GetLayer(i)->GetParentId());
        target.RemapCopiedLayerIds(copy, spread, spread.GetLayer(i), 0);
    }
    EXPECT_EQ((std::vector<int32_t>{1, 2}), Ids(target));
    EXPECT_EQ(2, target.GetLayer(0)->GetParentId());
    EXPECT_EQ(-1, target.GetLayer(1)->GetParentId());
}

TEST(MangaDocLayersTest, ParentIndicesNamesAndNewLayers)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(64, 64);
    AddLayers(doc, {1, 2, 3, 4});
    // Layer 0 points at id 3, found at index 2. Layer 1 names its own id and resolves to its own
    // index 1, so code that follows parent indices can meet a loop. Id 40 does not exist and gives
    // -1, the same as a top-level layer.
    doc.GetLayer(0)->SetParentId(3);
    doc.GetLayer(1)->SetParentId(2);
    doc.GetLayer(3)->SetParentId(40);
    doc.UpdateParentIndices();
    const int32_t expected[] = {2, 1, -1, -1};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], doc.GetLayer(i)->GetParentIndex()) << i;

    // The lowest unused number is taken for each base name: Layer1 and Layer3 leave Layer2 free,
    // and Stencil1 does not count against Mask.
    doc.GetLayer(0)->SetName(u"Layer1");
    doc.GetLayer(1)->SetName(u"Layer3");
    doc.GetLayer(2)->SetName(u"Stencil1");
    EXPECT_EQ(u"Layer2", doc.MakeUniqueLayerName(u"Layer"));
    EXPECT_EQ(u"Mask1", doc.MakeUniqueLayerName(u"Mask"));

    CMangaLayer* stencil = doc.InsertLayer(-1);
    // The arguments are bit depth, a masking choice, the parent layer or null, and the layer to
    // set up. Choice 2 gives a stencil with masking type 1, choice 1 below a mask with type 0. The
    // id 5 is the largest plus one, and the size comes from the document's 64 x 64.
    doc.InitNewLayer(8, 2, doc.GetLayer(2), stencil);
    EXPECT_EQ(u"Stencil2", stencil->GetName());
    EXPECT_EQ(2, stencil->GetKind());
    EXPECT_TRUE(stencil->IsMasking());
    EXPECT_EQ(1, stencil->GetMaskingType());
    EXPECT_EQ(5, stencil->GetId());
    EXPECT_EQ(3, stencil->GetParentId());
    EXPECT_EQ(64, stencil->GetWidth());

    CMangaLayer* mask = doc.InsertLayer(-1);
    doc.InitNewLayer(8, 1, nullptr, mask);
    EXPECT_EQ(u"Mask1", mask->GetName());
    EXPECT_EQ(0, mask->GetMaskingType());
    EXPECT_TRUE(mask->IsMasking());

    CMangaLayer* grey16 = doc.InsertLayer(-1);
    // At 16 bits the masking choice has no effect: the result is a plain kind 3 layer with an
    // ordinary layer name.
    doc.InitNewLayer(16, 2, nullptr, grey16);
    EXPECT_EQ(u"Layer2", grey16->GetName());
    EXPECT_EQ(3, grey16->GetKind());
    EXPECT_FALSE(grey16->IsMasking());
    EXPECT_EQ(-1, grey16->GetParentId());

    CMangaLayer* odd = doc.InsertLayer(-1);
    // A depth of 24 ends up as kind 4, the 32-bit kind. Layer1 to Layer3 are taken by now, hence
    // Layer4.
    doc.InitNewLayer(24, 0, nullptr, odd);
    EXPECT_EQ(4, odd->GetKind());
    EXPECT_EQ(u"Layer4", odd->GetName());
}

TEST(MangaDocLayersTest, PropsRowsAndSelectionSlots)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    AddLayers(doc, {1, 2});
    std::vector<TLayerProp> props(2);
    props[1].m_name = u"Ink";
    props[1].m_id = 9;
    // Three rows for two layers are refused as a whole, so no layer is changed.
    EXPECT_FALSE(doc.SetLayerProps(std::vector<TLayerProp>(3)));
    EXPECT_EQ(2, doc.GetLayer(1)->GetId());
    EXPECT_TRUE(doc.SetLayerProps(props));
    EXPECT_EQ(u"Ink", doc.GetLayer(1)->GetName());
    EXPECT_EQ(9, doc.GetLayer(1)->GetId());

    const std::vector<int32_t> rows = {5, 3};
    // A negative row gives 0 and a row past the end gives 2. Row 1 returns its entry 3 as it
    // stands, although the document has just two layers.
    EXPECT_EQ(0, doc.GetRowLayerIndex(rows, -2));
    EXPECT_EQ(3, doc.GetRowLayerIndex(rows, 1));
    EXPECT_EQ(2, doc.GetRowLayerIndex(rows, 2));

    // The seventeenth call finds all 16 slots in use, so the current index stays at 15.
    for (int32_t i = 0; i < 17; ++i)
        doc.AddSelectMask(300, 10);
    EXPECT_EQ(16, doc.GetSelectMaskCount());
    EXPECT_EQ(15, doc.GetCurrentSelectMaskIndex());
    int32_t index = -1;
    // A refused slot leaves the caller's index as it was.
    EXPECT_EQ(nullptr, doc.AddSelectMaskSlot(index));
    EXPECT_EQ(-1, index);
    CSelectMask* mask = doc.GetCurrentSelectMask();
    EXPECT_EQ(&doc, mask->GetOwner());
    // The preview is a sixth of the mask's size: 300 gives 50, and 10 gives 1 after rounding down.
    // Level 1 is half the width, 150.
    EXPECT_EQ(50, mask->GetPreview().m_width);
    EXPECT_EQ(1, mask->GetPreview().m_height);
    EXPECT_EQ(150, mask->GetLevel(1)->m_width);
    EXPECT_EQ(0u, mask->GetMemoryUsage());

    doc.DestroySelectMasks();
    doc.DestroyMarks();
    doc.DestroyLayers();
    EXPECT_EQ(0, doc.GetSelectMaskCount());
    EXPECT_EQ(0, doc.GetLayerCount());
    EXPECT_EQ(nullptr, doc.GetCurrentSelectMask());
}

TEST(MangaDocLayersTest, VectorObjectsGoIntoVectorLayersOnly)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    CMangaLayer* raster = doc.InsertLayer(-1);
    EXPECT_EQ(nullptr, doc.InsertVectorObject(raster, 0));
    EXPECT_EQ(nullptr, doc.InsertVectorObject(nullptr, 0));
    EXPECT_EQ(nullptr, doc.GetCurrentVectorList());
    CMangaLayer* vector = doc.InsertLayer(-1);
    vector->SetKind(7);
    // The second insert at 0 pushes the first object up to index 1; position 9 lies past the end,
    // so the third is appended at index 2. The newest object becomes current and carries the mark.
    CVectorObject* first = doc.InsertVectorObject(vector, 0);
    CVectorObject* second = doc.InsertVectorObject(vector, 0);
    CVectorObject* third = doc.InsertVectorObject(vector, 9);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(&doc, first->m_doc);
    EXPECT_EQ(second, doc.GetVectorObject(1, 0));
    EXPECT_EQ(first, doc.GetVectorObject(1, 1));
    EXPECT_EQ(third, doc.GetVectorObject(1, 2));
    EXPECT_EQ(nullptr, doc.GetVectorObject(1, 3));
    EXPECT_EQ(nullptr, doc.GetVectorObject(0, 0));
    CVectorList* list = doc.GetCurrentVectorList();
    ASSERT_EQ(&vector->GetVectorList(), list);
    EXPECT_EQ(2, list->m_current);
    EXPECT_TRUE(list->IsMarked(2));
    EXPECT_FALSE(list->IsMarked(0));
    // Three objects exist already, so 1021 more fill the list to 1024 and the next insert is
    // refused.
    for (int32_t i = 3; i < 1024; ++i)
        ASSERT_NE(nullptr, doc.InsertVectorObject(vector, -1));
    EXPECT_EQ(nullptr, doc.InsertVectorObject(vector, 0));
}

} // namespace
} // namespace vask
