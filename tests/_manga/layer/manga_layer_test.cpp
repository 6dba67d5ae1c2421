/*
 * Checks a CMangaLayer against fixed expectations, from its defaults and the sizes Init gives it
 * to blending, moves, edit targets, saving state and memory. Many tests run a table of cases
 * through one layer, so state carries over from case to case and each loop sets the fields its
 * expectations depend on. A layer with a document keeps a pointer to it and takes size, settings
 * and axis lock from there. Documents and settings are therefore declared ahead of the layers that
 * use them and are destroyed after them.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/heap_in_use.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace vask {
namespace {

int32_t KindBit(int32_t kind)
{
    return 1 << kind;
}

// A set of kinds packed into one integer, with bit k standing for kind k. Kinds({2, 4}) gives 4 |
// 16 = 20, and testing it against KindBit(4) = 16 is non-zero. The tests stay within kinds 0 to
// 11, well inside the 31 value bits.
int32_t Kinds(std::initializer_list<int32_t> kinds)
{
    int32_t bits = 0;
    for (int32_t kind : kinds)
        bits |= KindBit(kind);
    return bits;
}

TEST(MangaLayerTest, NewLayerHasEveryDefault)
{
    CMangaLayer layer;
    EXPECT_EQ(4, layer.GetKind());
    EXPECT_EQ(255, layer.GetAlpha());
    EXPECT_EQ(1, layer.GetMode());
    EXPECT_TRUE(layer.IsVisible());
    EXPECT_EQ(0xff000000u, layer.GetColor());
    EXPECT_EQ(60, layer.GetHalftoneLine());
    EXPECT_EQ(10, layer.GetProp().m_halftoneDensityValue);
    EXPECT_EQ(1, layer.GetFrameNum());
    EXPECT_TRUE(layer.IsFolderOpen());
    EXPECT_EQ(1, layer.GetProp().m_maskLinked);
    EXPECT_EQ(-1, layer.GetParentId());
    EXPECT_TRUE(layer.IsTopLevel());
    EXPECT_EQ(0, layer.GetId());
    EXPECT_EQ(-1, layer.GetParentIndex());
    EXPECT_EQ(-1, layer.GetActiveChildId());
    EXPECT_TRUE(layer.IsNew());
    EXPECT_TRUE(layer.NeedsSave());
    EXPECT_FALSE(layer.IsModified());
    EXPECT_EQ(0, layer.GetEditTarget());
    EXPECT_EQ(nullptr, layer.GetMask());
    EXPECT_EQ(nullptr, layer.GetDoc());
    EXPECT_EQ(&layer, layer.GetStrokes().GetLayer());
    EXPECT_FALSE(layer.HasEffect());
    EXPECT_TRUE(layer.GetName().empty());

    EXPECT_EQ(0, layer.m_image32.m_width);
    // The bitmap starts with width 0, but its reductions start as 1 x 1 images, so a reader of
    // levels 1 to 10 gets an image even before Init.
    for (int32_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(1, layer.GetLevels32().GetLevel<CImageTile32>(k)->m_width) << k;
        EXPECT_EQ(1, layer.GetLevels1().GetLevel<CImageTile8>(k)->m_height) << k;
    }
    // Level 0 of a pyramid is the layer's own bitmap, not a copy, so what is drawn into the bitmap
    // is at once level 0.
    EXPECT_EQ(&layer.m_image1, layer.GetLevels1().m_levels[0]);
    EXPECT_EQ(&layer.m_image64, layer.GetLevels64().m_levels[0]);
    for (const std::vector<int32_t>& bins : layer.m_histogram)
        EXPECT_EQ(std::vector<int32_t>(256, 0), bins);
    EXPECT_EQ(1, layer.GetBandImage32(15)->m_width);
    EXPECT_EQ(1, layer.GetClipImage64(3)->m_height);
    EXPECT_TRUE(layer.GetClipRect(7)->IsEmpty());
    EXPECT_TRUE(layer.m_throughAncestors.empty());
}

TEST(MangaLayerTest, KindPredicatesFollowTheirTable)
{
    struct TPredicate {
        const char* name;
        bool (CMangaLayer::*test)() const;
        int32_t kinds;
    };
    // Each row gives the kinds for which the predicate must hold. The number in an IsKind name is
    // not the kind: IsKind8 holds for kind 2 and IsKind32 for kind 4. IsEditingBitmap and
    // IsEditingVectorLayer also depend on the edit target, which stays 0 here because the layer
    // has no mask.
    const TPredicate predicates[] = {
        {"IsKind1", &CMangaLayer::IsKind1, Kinds({1})},
        {"IsKind8", &CMangaLayer::IsKind8, Kinds({2})},
        {"IsKind16", &CMangaLayer::IsKind16, Kinds({3})},
        {"IsKind32", &CMangaLayer::IsKind32, Kinds({4})},
        {"IsKind64", &CMangaLayer::IsKind64, Kinds({5})},
        {"IsFolder", &CMangaLayer::IsFolder, Kinds({6})},
        {"IsVector", &CMangaLayer::IsVector, Kinds({7})},
        {"IsText", &CMangaLayer::IsText, Kinds({8})},
        {"IsPen", &CMangaLayer::IsPen, Kinds({9})},
        {"IsAdjust", &CMangaLayer::IsAdjust, Kinds({10})},
        {"IsRaster", &CMangaLayer::IsRaster, Kinds({1, 2, 3, 4, 5})},
        {"IsRasterOrFolder", &CMangaLayer::IsRasterOrFolder, Kinds({1, 2, 3, 4, 5, 6})},
        {"IsRasterOrPen", &CMangaLayer::IsRasterOrPen, Kinds({1, 2, 3, 4, 5, 9})},
        {"IsRasterFolderOrPen", &CMangaLayer::IsRasterFolderOrPen, Kinds({1, 2, 3, 4, 5, 6, 9})},
        {"IsMono", &CMangaLayer::IsMono, Kinds({1, 2})},
        {"IsGrey", &CMangaLayer::IsGrey, Kinds({2, 3})},
        {"IsColor", &CMangaLayer::IsColor, Kinds({4, 5})},
        {"Is32Bit", &CMangaLayer::Is32Bit, Kinds({4, 9})},
        {"UsesImage32", &CMangaLayer::UsesImage32, Kinds({4, 8, 9})},
        {"UsesImage32OrVector", &CMangaLayer::UsesImage32OrVector, Kinds({4, 7, 8, 9})},
        {"Is8BitChannel", &CMangaLayer::Is8BitChannel, Kinds({2, 4})},
        {"Is16BitChannel", &CMangaLayer::Is16BitChannel, Kinds({3, 5})},
        {"IsEditingBitmap", &CMangaLayer::IsEditingBitmap, Kinds({1, 2, 3, 4, 5})},
        {"IsEditingVectorLayer", &CMangaLayer::IsEditingVectorLayer, Kinds({7})},
    };
    CMangaLayer layer;
    // Kinds 0 and 11 lie just outside the table. No row has their bits, so all the predicates must
    // be false for them.
    for (int32_t kind = 0; kind <= 11; ++kind) {
        layer.SetKind(kind);
        for (const TPredicate& p : predicates)
            EXPECT_EQ((p.kinds & KindBit(kind)) != 0, (layer.*p.test)()) << p.name << " kind " << kind;
    }
}

// Every kind with and without a document: no null document is read, and the
// stroke backup takes the 32-bit bitmap's size because Init sizes while kind
// 4 is in force.
TEST(MangaLayerTest, EveryKindInitialisesWithAndWithoutDocument)
{
    struct TCase {
        int32_t kind;
        bool ownsBitmap; // reports the size of its own bitmap
    };
    const TCase cases[] = {{1, true},  {2, true},  {3, true},  {4, true},  {5, true},
                           {6, false}, {7, false}, {8, true},  {9, false}, {10, false}};
    CMangaSettings settings;
    // Differs from the 36 that a layer without a document reports, so the check below can tell
    // whose settings are in use.
    settings.m_thumbSize = 48;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    doc.SetSizeValues(1000, 800);
    doc.SetMoveAxisLock(true);
    for (const TCase& c : cases) {
        for (CMangaDoc* owner : {static_cast<CMangaDoc*>(nullptr), &doc}) {
            CMangaLayer layer;
            layer.Init(c.kind, 300, 200, owner);
            const bool withDoc = owner != nullptr;
            EXPECT_EQ(c.kind, layer.GetKind());
            EXPECT_EQ(owner, layer.GetDoc());
            // Kinds without a bitmap of their own report the document's size, 1000 x 800, and 1 x
            // 1 when there is no document. The 300 x 200 passed to Init still sizes the bitmaps,
            // as the next checks show.
            EXPECT_EQ(c.ownsBitmap ? 300 : (withDoc ? 1000 : 1), layer.GetWidth()) << c.kind << " " << withDoc;
            EXPECT_EQ(c.ownsBitmap ? 200 : (withDoc ? 800 : 1), layer.GetHeight()) << c.kind << " " << withDoc;
            EXPECT_EQ(layer.GetWidth(), layer.GetEditWidth());
            EXPECT_EQ(300, layer.m_image1.m_width);
            EXPECT_EQ(200, layer.m_image64.m_height);
            EXPECT_EQ(300, layer.m_orig32.m_width) << c.kind;
            EXPECT_EQ(200, layer.m_orig1.m_height) << c.kind;
            EXPECT_EQ(300, layer.m_origDirty.GetWidth()) << c.kind;
            EXPECT_EQ(150, layer.GetLevels8().GetLevel<CImageTile8>(1)->m_width);
            EXPECT_EQ(100, layer.GetLevels64().GetLevel<CImageTile64>(1)->m_height);
            EXPECT_EQ(withDoc ? 48 : 36, layer.GetSettings().m_thumbSize);
            EXPECT_FALSE(layer.HasBackup());
            EXPECT_FALSE(layer.HasMask());
            layer.SetMoveOffset(3.0, -5.0);
            // The document has its axis lock on, so of (3, -5) the smaller x component reads as 0.
            // Without a document there is no lock and x stays 3.
            EXPECT_EQ(withDoc ? 0.0 : 3.0, layer.GetMoveDX()) << c.kind;
            EXPECT_EQ(-5.0, layer.GetMoveDY());
            EXPECT_EQ(c.kind == 9, layer.IsPen() && !layer.IsPenRendering());
        }
    }
}

TEST(MangaLayerTest, SixteenBitOpacityAndBlendOperations)
{
    CMangaLayer layer;
    const uint8_t alphas[] = {255, 128, 1, 0};
    // The 8-bit opacity is widened by multiplying with 257, which maps both ends exactly: 255 *
    // 257 = 65535, 128 * 257 = 32896 and 0 stays 0.
    const uint32_t alpha16[] = {65535, 32896, 257, 0};
    for (int i = 0; i < 4; ++i) {
        layer.SetAlpha(alphas[i]);
        EXPECT_EQ(alpha16[i], layer.GetAlpha16());
    }

    struct TCase {
        int32_t mode;
        uint8_t lumi;
        int32_t op;
        int32_t keepAlphaOp;
    };
    // Mode 3 is the one whose operation changes with m_lumi, 30 when set and 29 when clear, while
    // mode 4 gives 30 either way. In each row the keep-alpha operation is the plain one minus 24,
    // as in 30 and 6 or 28 and 4.
    const TCase cases[] = {
        {3, 1, 30, 6}, {3, 0, 29, 5}, {4, 1, 30, 6}, {4, 0, 30, 6}, {1, 1, 28, 4}, {2, 1, 32, 8}, {0, 1, 28, 4},
    };
    for (const TCase& c : cases) {
        layer.SetMode(c.mode);
        layer.GetProp().m_lumi = c.lumi;
        EXPECT_EQ(c.op, layer.GetBlendOp()) << c.mode << " " << int(c.lumi);
        EXPECT_EQ(c.keepAlphaOp, layer.GetBlendOpKeepAlpha()) << c.mode << " " << int(c.lumi);
    }
}

TEST(MangaLayerTest, AxisLockKeepsTheLargerMoveComponent)
{
    struct TCase {
        double x, y;
        double lockedX, lockedY;
    };
    // The lock zeroes the component with the smaller magnitude, so the sign plays no part: (-6, 2)
    // becomes (-6, 0). With equal magnitudes neither wins and both are kept, as for (-2.5, 2.5).
    const TCase cases[] = {
        {3, -5, 0, -5}, {4, 4, 4, 4}, {-6, 2, -6, 0}, {0, 0, 0, 0}, {-2.5, 2.5, -2.5, 2.5},
    };
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    CMangaLayer layer;
    layer.Init(4, 10, 10, &doc);
    for (const TCase& c : cases) {
        layer.SetMoveOffset(c.x, c.y);
        doc.SetMoveAxisLock(true);
        EXPECT_EQ(c.lockedX, layer.GetMoveDX()) << c.x << ", " << c.y;
        EXPECT_EQ(c.lockedY, layer.GetMoveDY()) << c.x << ", " << c.y;
        EXPECT_EQ(c.lockedX, layer.GetMoveStartDX());
        EXPECT_EQ(c.lockedY, layer.GetMoveStartDY());
        // The lock is applied when the offset is read, not when it is stored, so switching it off
        // brings the full offset back.
        doc.SetMoveAxisLock(false);
        EXPECT_EQ(c.x, layer.GetMoveDX());
        EXPECT_EQ(c.y, layer.GetMoveDY());
    }

    layer.SetMoveOffset(1, 1);
    // Adding moves the current offset and leaves the start at (1, 1) until KeepMoveStart takes the
    // sum over: 1 + 1.5 = 2.5 and 1 - 3.5 = -2.5.
    layer.AddMoveOffset(1.5, -3.5);
    EXPECT_EQ(1.0, layer.GetMoveStartDX());
    // Halves round upwards on both sides of zero, so 2.5 becomes 3 and -2.5 becomes -2, not -3.
    EXPECT_EQ(3, layer.GetMoveX()); // 2.5
    EXPECT_EQ(-2, layer.GetMoveY()); // -2.5
    layer.KeepMoveStart();
    EXPECT_EQ(2.5, layer.GetMoveStartDX());
    EXPECT_EQ(-2.5, layer.GetMoveStartDY());
    EXPECT_TRUE(layer.HasPendingMove());
    layer.SetMoveOffset(0, 0);
    EXPECT_FALSE(layer.HasPendingMove());
}

TEST(MangaLayerTest, BandSlotsMapOutOfRangeIndices)
{
    CMangaLayer layer;
    // There are 16 slots, 0 to 15. An index past the end yields null, which callers must check,
    // while a negative one yields slot 0.
    EXPECT_EQ(nullptr, layer.GetBandImage32(16));
    EXPECT_EQ(nullptr, layer.GetClipImage32(16));
    EXPECT_EQ(nullptr, layer.GetBandImage64(100));
    EXPECT_EQ(nullptr, layer.GetClipImage64(16));
    EXPECT_EQ(nullptr, layer.GetClipRect(16));
    EXPECT_EQ(layer.GetBandImage32(0), layer.GetBandImage32(-1));
    EXPECT_EQ(layer.GetClipImage32(0), layer.GetClipImage32(-7));
    EXPECT_EQ(layer.GetBandImage64(0), layer.GetBandImage64(-1));
    EXPECT_EQ(layer.GetClipImage64(0), layer.GetClipImage64(-1));
    EXPECT_EQ(layer.GetClipRect(0), layer.GetClipRect(-1));
    EXPECT_EQ(&layer.m_bandImage32[15], layer.GetBandImage32(15));
    EXPECT_NE(layer.GetBandImage32(0), layer.GetBandImage32(1));

    // The clear flags treat a high index differently from the images: 20 and 16 fall back to slot
    // 0 just as negative indices do, so this call marks slot 0.
    layer.SetBandClear(true, 20);
    EXPECT_EQ(1, layer.m_bandClear[0]);
    EXPECT_TRUE(layer.IsBandClear(-1));
    EXPECT_TRUE(layer.IsBandClear(16));
    EXPECT_FALSE(layer.IsBandClear(15));
    layer.SetBandClear(true, 15);
    EXPECT_EQ(1, layer.m_bandClear[15]);
    layer.SetClipClear(true, -2);
    EXPECT_EQ(1, layer.m_clipClear[0]);
    layer.SetClipClear(true, 9);
    EXPECT_EQ(1, layer.m_clipClear[9]);
    layer.SetBandClear(false, 0);
    EXPECT_FALSE(layer.IsBandClear(0));
}

TEST(MangaLayerTest, EditTargetsFollowTheMask)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.SetSizeValues(500, 400);
    CMangaLayer layer;
    layer.Init(6, 500, 400, &doc);
    layer.SetOfs(-128, 0);
    // Both start as the opposite of what is expected, so the first GetEditTargets call passes only
    // if it writes both.
    bool pixels = false;
    bool mask = true;

    // A request to edit the mask is dropped while there is no mask, and later while the mask is
    // disabled. The target then stays 0, so target 1 here implies an enabled mask.
    layer.SetEditTarget(1);
    EXPECT_EQ(0, layer.GetEditTarget());
    layer.GetEditTargets(pixels, mask);
    EXPECT_TRUE(pixels);
    EXPECT_FALSE(mask);
    EXPECT_TRUE(layer.IsEditingLayer());
    EXPECT_FALSE(layer.IsEditingMask());
    EXPECT_FALSE(layer.IsMaskEnabled());

    layer.m_mask = new CLayerMask;
    layer.m_mask->SetSize(640, 512);
    layer.m_mask->SetOfs(-256, -128);
    layer.m_mask->m_enabled = 0;
    layer.SetEditTarget(1);
    EXPECT_EQ(0, layer.GetEditTarget());
    EXPECT_FALSE(layer.IsMaskEnabled());

    layer.m_mask->m_enabled = 1;
    layer.SetEditTarget(1);
    EXPECT_EQ(1, layer.GetEditTarget());
    EXPECT_TRUE(layer.IsEditingMask());
    EXPECT_FALSE(layer.IsEditingLayer());
    EXPECT_TRUE(layer.IsEditingBitmap()); // a folder, but its mask is edited
    EXPECT_EQ(640, layer.GetEditWidth());
    EXPECT_EQ(512, layer.GetEditHeight());
    EXPECT_EQ(-256, layer.GetEditOfsX());
    EXPECT_EQ(-128, layer.GetEditOfsY());
    layer.GetEditTargets(pixels, mask); // linked: both
    EXPECT_TRUE(pixels);
    EXPECT_TRUE(mask);

    // Unlinked, just the edited target is reported. A linked mask brings the layer's pixels along
    // when the mask is edited.
    layer.GetProp().m_maskLinked = 0;
    layer.GetEditTargets(pixels, mask);
    EXPECT_FALSE(pixels);
    EXPECT_TRUE(mask);
    layer.SetEditTarget(0);
    layer.GetEditTargets(pixels, mask);
    EXPECT_TRUE(pixels);
    EXPECT_FALSE(mask);
    // Back on the layer, size and offset no longer come from the mask. The width of 500 is the
    // document's, since a folder has no bitmap of its own.
    EXPECT_EQ(500, layer.GetEditWidth());
    EXPECT_EQ(-128, layer.GetEditOfsX());

    layer.SetKind(7);
    EXPECT_TRUE(layer.IsEditingVectorLayer());
    layer.SetEditTarget(1);
    EXPECT_FALSE(layer.IsEditingVectorLayer());
    // The layer deletes its mask when it goes (the leak checker watches).
}

// Deleting a mask appends its stream entries to the layer's finalized list, so {1} and {5, 7}
// become {1, 5, 7} in that order. The edit target returns to 0 because its mask is gone, and the
// result is false when there was nothing to delete.
TEST(MangaLayerTest, DeletingTheMaskKeepsItsStreamEntries)
{
    CMangaLayer layer;
    EXPECT_FALSE(layer.DeleteMask());
    layer.m_finalizedStream = {1};
    layer.m_mask = new CLayerMask;
    layer.m_mask->m_stream = {5, 7};
    layer.SetEditTarget(1);
    ASSERT_EQ(1, layer.GetEditTarget());
    EXPECT_TRUE(layer.DeleteMask());
    EXPECT_EQ(nullptr, layer.GetMask());
    EXPECT_EQ(0, layer.GetEditTarget());
    EXPECT_EQ(std::vector<int64_t>({1, 5, 7}), layer.m_finalizedStream);
    EXPECT_FALSE(layer.DeleteMask());
}

TEST(MangaLayerTest, ClipBaseLockAndOffsetRules)
{
    struct TCase {
        int32_t kind;
        int32_t mode;
        bool clipping;
        bool masking;
        bool base;
    };
    // A kind 6 layer in mode 0 is a clip base whatever its flags. Any other combination is a base
    // just when it neither clips nor masks, so kind 4 in mode 0 with clipping is not.
    const TCase cases[] = {
        {6, 0, true, false, true},  {6, 0, false, true, true},  {6, 1, true, false, false},
        {4, 0, true, false, false}, {4, 1, true, false, false}, {2, 1, false, true, false},
        {4, 1, false, false, true}, {6, 1, false, false, true},
    };
    CMangaLayer layer;
    for (const TCase& c : cases) {
        layer.SetKind(c.kind);
        layer.SetMode(c.mode);
        layer.SetClipping(c.clipping);
        layer.SetMasking(c.masking);
        EXPECT_EQ(c.base, layer.IsClipBase()) << c.kind << " " << c.mode << " " << c.clipping << c.masking;
        EXPECT_EQ(c.clipping || c.masking, layer.IsClippingOrMasking());
    }

    layer.SetVisible(false);
    EXPECT_TRUE(layer.IsLockedOrHidden());
    layer.SetVisible(true);
    EXPECT_FALSE(layer.IsLockedOrHidden());
    layer.SetLocked(true);
    EXPECT_TRUE(layer.IsLockedOrHidden());

    layer.SetMaskingType(1);
    EXPECT_TRUE(layer.IsStencilType());
    EXPECT_FALSE(layer.IsMaskType());

    const struct {
        int32_t x, y;
        // Tiles are 128 pixels wide and high, and both coordinates must be multiples of that: -384
        // is -3 * 128 and passes, while (-128, 5) fails on y alone.
        bool aligned;
    } offsets[] = {{0, 0, true}, {-128, 0, true}, {-256, -384, true}, {-128, 5, false}, {64, 0, false}};
    for (const auto& o : offsets) {
        layer.SetOfs(o.x, o.y);
        EXPECT_EQ(o.aligned, layer.IsOfsTileAligned()) << o.x << ", " << o.y;
        EXPECT_EQ(o.x == 0 && o.y == 0, layer.IsOfsZero());
    }
}

TEST(MangaLayerTest, ModificationStateAndPropertyCopies)
{
    CMangaLayer layer;
    layer.SetModified();
    layer.SetModified();
    EXPECT_TRUE(layer.IsModified());
    EXPECT_FALSE(layer.IsNew());
    EXPECT_EQ(2u, layer.GetEditCount());
    EXPECT_TRUE(layer.IsHistogramStale());
    // Taking the flag also clears it, so one change is reported to a single caller even after two
    // SetModified calls.
    EXPECT_TRUE(layer.TakePanelStale());
    EXPECT_FALSE(layer.TakePanelStale());
    // A layer needs saving when it is modified or new. Clearing the flag leaves neither, SetNew
    // restores the need, and setting the flag again ends the new state but keeps the need.
    layer.SetModifiedFlag(false);
    EXPECT_FALSE(layer.NeedsSave());
    layer.SetNew(true);
    EXPECT_TRUE(layer.NeedsSave());
    layer.SetModifiedFlag(true);
    EXPECT_FALSE(layer.IsNew());
    EXPECT_TRUE(layer.NeedsSave());

    layer.SetName(u"Ink");
    layer.SetId(7);
    layer.SetOfs(-128, -256);
    layer.GetProp().m_halftoneDensityType = 1;
    TLayerProp copy;
    copy = layer.GetProp();
    EXPECT_EQ(u"Ink", copy.m_name);
    EXPECT_EQ(7, copy.m_id);
    EXPECT_EQ(-256, copy.m_ofsY);
    EXPECT_EQ(1, copy.m_halftoneDensityType);
    copy.Reset();
    EXPECT_TRUE(copy.m_name.empty());
    EXPECT_EQ(0, copy.m_id);
    EXPECT_EQ(4, copy.m_kind);
    EXPECT_EQ(0, copy.m_halftoneDensityType);
}

// A layer of 4000 x 6000 at 4 bytes a pixel would take 96,000,000 bytes if its pixels were
// allocated up front. The limit of 2 MiB holds only while empty tiles have no storage.
TEST(MangaLayerTest, EmptyLargeLayerHoldsOnlyTileTables)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.SetSizeValues(4000, 6000);
    const size_t before = HeapInUse();
    std::unique_ptr<CMangaLayer> layer(new CMangaLayer);
    layer->Init(4, 4000, 6000, &doc);
    const size_t used = HeapInUse() - before;
    // Partial tiles at the edges count as whole ones: 4000 / 128 rounds up to 32 and 6000 / 128 to
    // 47, and 32 * 47 = 1504.
    EXPECT_EQ(1504, layer->m_image32.m_tileCount);
    EXPECT_LT(used, size_t(2) << 20);
    // A measured growth of zero would meet the upper limit without proving anything.
    EXPECT_GT(used, size_t(0));
}

} // namespace
} // namespace vask
