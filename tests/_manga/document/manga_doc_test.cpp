/*
 * Checks the document's own state: defaults, clamped setters, the sizes of its view images, memory
 * totals, bounds and the modified flag. The tests act through the public calls and read the
 * results back through getters, mostly on a document built with four null pointers; where the
 * settings matter, they are declared before the document so that they outlive it. Expected sizes
 * follow from the document size, so SetSize or Clear comes before the calls that depend on it.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace vask {
namespace {

// The cast comes before the multiplication, so the product is formed in 64 bits.
uint64_t ImageBytes(const CImage32& image)
{
    return static_cast<uint64_t>(image.m_stride) * image.m_height;
}

TEST(MangaDocTest, NewDocumentDefaults)
{
    TDocEnv env;
    CMangaDoc doc(&env);
    EXPECT_EQ(10, doc.GetWidth());
    EXPECT_EQ(10, doc.GetHeight());
    EXPECT_EQ(600, doc.GetDpi());
    EXPECT_EQ(u"Untitled", doc.GetName());
    EXPECT_EQ(8, doc.GetBitsPerChannel());
    EXPECT_EQ(8, doc.GetImageBitsPerChannel());
    EXPECT_TRUE(doc.IsCheckerBG());
    EXPECT_FALSE(doc.IsCheckerDark());
    EXPECT_EQ(0xFFFFFFFFu, doc.GetBackgroundColor());
    EXPECT_EQ(0, doc.GetLayerCount());
    EXPECT_EQ(0, doc.GetSelectMaskCount());
    EXPECT_EQ(0.25, doc.GetViewScale());
    EXPECT_EQ(-1, doc.GetVectorEditIndex());
    EXPECT_EQ(&env.m_settings, doc.GetSettings());
    EXPECT_EQ(&env.m_snapRuler, doc.GetSnapRuler());
    EXPECT_EQ(&env.m_brushEnv, doc.GetBrushEnv());
    EXPECT_EQ(&env.m_toolState, doc.GetToolState());
    EXPECT_NE(nullptr, doc.GetAnime());
    EXPECT_NE(nullptr, doc.GetMipmap());
    EXPECT_NE(nullptr, doc.GetCompositor());
    EXPECT_NE(nullptr, doc.GetMipmapList());
    EXPECT_NE(nullptr, doc.GetColorManager());
    // With no layers or selections yet, the two view images account for the whole total.
    EXPECT_EQ(ImageBytes(*doc.GetViewImage()) + ImageBytes(*doc.GetReducedViewImage()), doc.GetMemoryUsage());
    EXPECT_EQ(0u, doc.GetLargestLayerMemory());
}

TEST(MangaDocTest, ValueSettersRejectOutOfRangeValues)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    const struct {
        int32_t set;
        // What GetDpi returns afterwards. 0 and -5 give the default 600, not the 300 set just
        // before, while 1 is accepted as the smallest value.
        int32_t read;
    } dpis[] = {{300, 300}, {0, 600}, {-5, 600}, {1, 1}};
    for (const auto& c : dpis) {
        doc.SetDpi(c.set);
        EXPECT_EQ(c.read, doc.GetDpi()) << c.set;
    }
    doc.SetBitsPerChannel(16);
    // Unlike the resolution, an unsupported depth keeps the previous value, here 16.
    doc.SetBitsPerChannel(12);
    EXPECT_TRUE(doc.Is16BitsPerChannel());
    doc.SetImageBitsPerChannel(0);
    EXPECT_TRUE(doc.IsImage8BitsPerChannel());
    // Layer kind 5 selects 16 bits per channel and kind 4 selects 8.
    doc.SetDepthModeFromKind(5);
    EXPECT_TRUE(doc.IsDepthMode16());
    doc.SetDepthModeFromKind(4);
    EXPECT_TRUE(doc.IsDepthMode8());

    // Two commits, an undo and a redo.
    doc.IncrementChangeCount();
    doc.IncrementChangeCount();
    EXPECT_EQ(2, doc.GetChangeCount());
    doc.DecrementChangeCount();
    EXPECT_EQ(1, doc.GetChangeCount());
    doc.IncrementChangeCount();
    EXPECT_EQ(2, doc.GetChangeCount());
}

TEST(MangaDocTest, ClearClampsSizeAndLeavesOneSelectionAndAHiddenFittedGuide)
{
    TDocEnv env;
    CMangaDoc doc(&env);
    doc.GetComicGuide().m_visible = 1;
    doc.InsertLayer(0);
    // Both sides are clamped to 1..32760. The layer inserted above must be gone, and the guide
    // made visible above must end up hidden.
    doc.Clear(0, 40000);
    EXPECT_EQ(1, doc.GetWidth());
    EXPECT_EQ(32760, doc.GetHeight());
    EXPECT_EQ(0, doc.GetLayerCount());
    ASSERT_EQ(1, doc.GetSelectMaskCount());
    EXPECT_EQ(0, doc.GetCurrentSelectMaskIndex());
    CSelectMask* mask = doc.GetCurrentSelectMask();
    ASSERT_NE(nullptr, mask);
    EXPECT_EQ(1, mask->GetMask().m_width);
    EXPECT_EQ(32760, mask->GetMask().m_height);
    // Level 1 is half the mask's height, 32760 / 2.
    EXPECT_EQ(16380, mask->GetLevel(1)->m_height);
    const TComicGuide& guide = doc.GetComicGuide();
    EXPECT_EQ(0, guide.m_visible);
    // A single column leaves no room for a frame, so the width stops at 0.1 instead of reaching
    // zero or less.
    EXPECT_DOUBLE_EQ(0.1, guide.m_outerWidth);
    // At the default 600 dpi, 32760 rows are 54.6 inches or 138.684 cm, which is 0.6 more than the
    // height expected here.
    EXPECT_NEAR(138.084, guide.m_outerHeight, 1e-9);
    EXPECT_EQ(32760, doc.GetCompositeRowCount());
}

TEST(MangaDocTest, SizesOfViewImagesRowsAndAnchors)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.SetSize(40, 12);
    // A fresh document has a view scale of 0.25, so 40 x 12 reduces to 10 x 3.
    EXPECT_EQ(10, doc.GetReducedViewImage()->m_width);
    EXPECT_EQ(3, doc.GetReducedViewImage()->m_height);
    ASSERT_EQ(12, doc.GetCompositeRowCount());
    // There is one entry per document row, and each stays null until a row is supplied; the
    // fallback row spans the full width of 40.
    for (int32_t y = 0; y < 12; ++y)
        EXPECT_EQ(nullptr, doc.GetCompositeRow(y)) << y;
    ASSERT_NE(nullptr, doc.GetFallbackRow());
    EXPECT_EQ(0u, doc.GetFallbackRow()[39]);
    EXPECT_EQ(40, doc.GetWorkingCopy32()->m_width);
    EXPECT_EQ(12, doc.GetStrokeBuffer().m_coverage8.m_height);

    const struct {
        int32_t width, height, w, h;
        // The scale is halved as long as both reduced sides still cover the view. For 1000 x 800
        // in a 100 x 100 view, 1/8 gives 125 x 100, while 1/16 would give 62 x 50. An empty view
        // stops at 1/1024, where 1000 / 1024 is raised to 1 pixel and 32760 / 1024 is cut to 31.
        double scale;
        int32_t rw, rh;
    } views[] = {
        {1000, 800, 100, 100, 0.125, 125, 100},
        {100, 100, 100, 100, 1.0, 100, 100},
        {1000, 800, 0, 0, 1.0 / 1024, 1, 1},
        {32760, 32760, 0, 0, 1.0 / 1024, 31, 31},
    };
    for (const auto& v : views) {
        doc.SetSize(v.width, v.height);
        doc.SetViewImageSize(v.w, v.h);
        EXPECT_EQ(v.scale, doc.GetViewScale()) << v.width << " " << v.w;
        EXPECT_EQ(v.rw, doc.GetReducedViewImage()->m_width) << v.width << " " << v.w;
        EXPECT_EQ(v.rh, doc.GetReducedViewImage()->m_height) << v.width << " " << v.w;
    }

    doc.SetSize(100, 100);
    const struct {
        // Anchors run 0 to 8 in rows of three. The offset is the old size minus the new one, times
        // 0, 1/2 or 1 by column and row: anchor 5 is column 2, row 1, so -100 and -50. Anchors
        // outside that range leave x and y at 7.
        int32_t anchor, x, y;
    } anchors[] = {{0, 0, 0}, {4, -50, -50}, {5, -100, -50}, {8, -100, -100}, {9, 7, 7}, {-1, 7, 7}};
    for (const auto& a : anchors) {
        int32_t x = 7;
        int32_t y = 7;
        doc.GetAnchorOffset(200, 200, a.anchor, x, y);
        EXPECT_EQ(a.x, x) << a.anchor;
        EXPECT_EQ(a.y, y) << a.anchor;
    }
}

TEST(MangaDocTest, SaveAndRestoreViewImagesAndCopyBase)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.SetSize(64, 32);
    // The reduced image must cover 16 x 16, so the scale is 0.5 and the image 32 x 16; at 0.25 it
    // would be only 8 high.
    doc.SetViewImageSize(16, 16);
    CImage32 view;
    CImage32 reduced;
    double scale = 0;
    doc.SaveViewImages(view, reduced, scale);
    // Changes the size and scale, so the checks below can pass only through the restore.
    doc.SetViewImageSize(64, 64);
    doc.RestoreViewImages(view, reduced, scale);
    EXPECT_EQ(16, doc.GetViewImage()->m_width);
    EXPECT_EQ(0.5, doc.GetViewScale());
    EXPECT_EQ(32, doc.GetReducedViewImage()->m_width);

    CMangaDoc source(nullptr, nullptr, nullptr, nullptr);
    source.SetName(u"Page");
    source.SetCheckerDark(true);
    source.SetCheckerBG(false);
    source.SetDpi(350);
    source.GetGuides().push_back(TGuide());
    source.GetComicGuide().m_spread = 1;
    doc.SetValues(source.GetValues());
    EXPECT_EQ(u"Page", doc.GetName());
    // The dark checker setting is not among the values carried over: the source has it on and doc
    // keeps it off.
    EXPECT_FALSE(doc.IsCheckerDark());
    EXPECT_FALSE(doc.IsCheckerBG());
    EXPECT_EQ(350, doc.GetDpi());
    // The size is carried over too, replacing the 64 set above.
    EXPECT_EQ(10, doc.GetWidth());
    EXPECT_EQ(1u, doc.GetGuides().size());
    EXPECT_EQ(1, doc.GetComicGuide().m_spread);
}

TEST(MangaDocTest, MemoryCountsTilesAndTheLargestLayerIn64Bits)
{
    // The operand of decltype is never evaluated, so no document is built. A full 32760 x 32760
    // layer at 8 bytes per pixel takes 8585740800 bytes, more than 32 bits can hold.
    static_assert(std::is_same<uint64_t, decltype(CMangaDoc(nullptr, nullptr, nullptr, nullptr)
                                                      .GetLargestLayerMemory())>::value,
                  "8 GiB layers must not wrap");
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(512, 512);
    const uint64_t empty = doc.GetMemoryUsage();
    doc.GetWorkingCopy32()->SetPixel(0, 0, TPixel32{0xFF000000});
    // One pixel allocates one whole tile: 128 x 128 pixels of 4 bytes are 65536.
    EXPECT_EQ(empty + 65536, doc.GetMemoryUsage());

    CMangaLayer* wide = doc.InsertLayer(-1);
    wide->Init(5, 512, 512, &doc);
    // 129 pixels reach into a second tile, so this layer holds 2 x 128 x 128 x 8 = 262144 bytes.
    wide->m_image64.FillRect(0, 0, 129, 1, TPixel64{1, 2, 3, 0xFFFF});
    CMangaLayer* colour = doc.InsertLayer(-1);
    colour->Init(4, 512, 512, &doc);
    // 257 pixels need three tiles, but at 4 bytes per pixel they come to 196608, so the 64-bit
    // layer stays the largest.
    colour->m_image32.FillRect(0, 0, 257, 1, TPixel32{0xFF102030});
    EXPECT_EQ(262144u, doc.GetLargestLayerMemory());
    CMangaLayer* folder = doc.InsertLayer(-1);
    folder->SetKind(6);
    EXPECT_EQ(262144u, doc.GetLargestLayerMemory());
}

TEST(MangaDocTest, DestructorForgetsTheClipboardSource)
{
    CMangaSettings settings;
    std::unique_ptr<CMangaDoc> gone(new CMangaDoc(nullptr, nullptr, nullptr, &settings));
    CMangaDoc kept(nullptr, nullptr, nullptr, &settings);
    settings.m_clipDoc = &kept;
    // Destroying a document that is not the clipboard source must leave the pointer alone.
    gone.reset();
    EXPECT_EQ(&kept, settings.m_clipDoc);
    settings.m_clipDoc = nullptr;
    {
        CMangaDoc source(nullptr, nullptr, nullptr, &settings);
        settings.m_clipDoc = &source;
    }
    EXPECT_EQ(nullptr, settings.m_clipDoc);
}

TEST(MangaDocTest, DocumentBoundsJoinTheLayersThatAreNotFolders)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(300, 300);
    CMangaLayer* a = doc.InsertLayer(-1);
    a->Init(4, 300, 300, &doc);
    a->m_image32.FillRect(10, 20, 5, 5, TPixel32{0xFF000000});
    CMangaLayer* b = doc.InsertLayer(-1);
    b->Init(4, 300, 300, &doc);
    b->m_image32.FillRect(100, 100, 10, 10, TPixel32{0xFF000000});
    b->SetOfs(5, 0);
    doc.InsertLayer(-1)->SetKind(6);
    doc.UpdateDocumentBounds();
    // The second layer's offset moves its square to x 105..115, so the union runs from 10 to 115
    // and from 20 to 110. The rectangle stores width and height, 105 and 90. The folder adds
    // nothing.
    EXPECT_EQ(TRect(10, 20, 105, 90), *doc.GetDocumentBounds());
}

TEST(MangaDocTest, MonoColorSplitsAtLuminance127)
{
    EXPECT_EQ(0xFF000000u, CMangaDoc::GetMonoColor(0x007F7F7Fu));
    EXPECT_EQ(0xFFFFFFFFu, CMangaDoc::GetMonoColor(0x00808080u));
    // One full channel on its own is still dark enough for black. The input's alpha plays no part,
    // and the result is opaque.
    EXPECT_EQ(0xFF000000u, CMangaDoc::GetMonoColor(0xFF0000FFu));
    EXPECT_EQ(0xFFFFFFFFu, CMangaDoc::GetMonoColor(0x80FFFFFFu));
}

// The comic guide's show flag is saved with the project: showing or hiding
// the lines marks the document modified, setting it as it is does not.
TEST(MangaDocTest, ShowingTheComicGuideMarksTheDocument)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.GetComicGuide().m_visible = 0;
    doc.ClearModified();
    doc.ShowComicGuide(false);
    EXPECT_FALSE(doc.IsModified());
    for (const bool shown : {true, false}) {
        // Cleared on each pass, so that hiding is tested by itself and not by the flag left over
        // from showing.
        doc.ClearModified();
        doc.ShowComicGuide(shown);
        EXPECT_EQ(shown ? 1 : 0, doc.GetComicGuide().m_visible);
        EXPECT_TRUE(doc.IsModified());
    }
}

} // namespace
} // namespace vask
