// test-program: own (makes its own Qt application object, one per process)
#include "_manga/edit/clipboard_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/clipboard.h"
#include "_manga/image/image.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// LeakSanitizer looks this function up by its plain C name and reads one pattern per line. Leaks
// whose stack passes through the named Qt libraries are then left out of its report; in a build
// without the sanitizer nothing calls it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\n";
}

namespace vask {
namespace {

const int32_t kDocW = 300;
const int32_t kDocH = 200;
const uint32_t kRed = 0xFFFF0000u;

// One document of the shared engine settings with a single layer of the kind.
struct TClipDoc {
    // The environment is passed in rather than owned, so two documents made from the same one
    // share its settings, the recorded clipboard origin among them.
    TClipDoc(TDocEnv* env, int32_t kind, int32_t width = kDocW, int32_t height = kDocH) : m_doc(env)
    {
        BuildSizedDoc(m_doc, width, height, {{1, -1, kind}});
        m_doc.SetCurrentLayer(0);
    }
    // This follows the current index, so after a paste it gives the pasted layer and no longer the
    // first one.
    CMangaLayer& Layer() { return *m_doc.GetLayer(m_doc.GetCurrentIndex()); }
    CImageTile8& Selection() { return m_doc.GetCurrentSelectMask()->GetMask(); }
    // Filling overwrites earlier values, so a second call can lower part of an area selected
    // before. The mask is brought to the document's size first if its width differs.
    void Select(const TRect& r, uint8_t v)
    {
        if (Selection().m_width != m_doc.GetWidth())
            Selection().Resize(m_doc.GetWidth(), m_doc.GetHeight());
        Selection().FillRect(r.x, r.y, r.w, r.h, TPixel8{v});
    }

    // The document has to come first: the view and the history take its address, and the edit
    // object also asks it for the brush environment.
    CMangaDoc m_doc;
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, m_doc.GetBrushEnv(), nullptr};
};

class ClipboardOpsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv for as long as it lives, so they are
        // static; locals would be gone after this function returns.
        static int argc = 1;
        static char name[] = "clipboard_ops_test";
        static char* argv[] = {name, nullptr};
        // The setup runs once for each suite, and the placement suite inherits it, while Qt allows
        // one application object per process. The object is left alive until the process ends.
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
    }
    // The clipboard outlives a single test, so an image left by an earlier one could otherwise
    // make a failed copy look like a good one.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    // Reads the clipboard back and expects the 32-bit form. The checks are EXPECT because an
    // ASSERT may only stand in a function that returns void.
    static CImage32 Clipboard32()
    {
        CImage32 image32;
        CImage8 image8;
        CImage1 image1;
        int32_t depth = 0;
        EXPECT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
        EXPECT_EQ(depth, 32);
        return image32;
    }
    static uint32_t Alpha(uint32_t v) { return v >> 24; }

    TDocEnv m_env;
};

TEST_F(ClipboardOpsTest, FeatheredSelectionLowersAlphaByItsComplement)
{
    TClipDoc d(&m_env, 4);
    FillLayerRect32(d.Layer(), 0, 0, kDocW, kDocH, kRed);
    d.Select(TRect(20, 30, 10, 5), 255);
    // The second call lowers the four left columns to 100, so one selection holds both a soft and
    // a full part.
    d.Select(TRect(20, 30, 4, 5), 100);
    CopySelection(&d.m_edit);
    const CImage32 image = Clipboard32();
    ASSERT_EQ(image.GetWidth(), 10);
    ASSERT_EQ(image.GetHeight(), 5);
    // The layer is opaque, so the copied alpha equals the selection value: 100 in the soft part
    // and 255 in the last column.
    EXPECT_EQ(Alpha(image.GetPixel(0, 0).m_v), 100u);
    EXPECT_EQ(Alpha(image.GetPixel(9, 4).m_v), 255u);
    // The copy notes where its rectangle began, which is what a later paste into the same document
    // can go by.
    EXPECT_EQ(m_env.m_settings.m_clipX, 20);
    EXPECT_EQ(m_env.m_settings.m_clipY, 30);
    EXPECT_EQ(d.m_undo.m_index, 0) << "copy pushes nothing";
}

TEST_F(ClipboardOpsTest, CutLeavesTheRectangleTransparentInOneStep)
{
    TClipDoc d(&m_env, 4);
    FillLayerRect32(d.Layer(), 0, 0, kDocW, kDocH, kRed);
    d.Select(TRect(40, 50, 20, 10), 255);
    // A cut that went ahead returns a set of flags, and one that did nothing returns 0, so callers
    // can tell them apart by the value.
    EXPECT_EQ(Cut(&d.m_edit), 289u);
    EXPECT_EQ(d.m_undo.m_index, 1);
    EXPECT_EQ(d.m_undo.GetRecord(0)->caption, "Cut");
    EXPECT_EQ(Alpha(d.Layer().m_image32.GetPixel(45, 55).m_v), 0u);
    // Column 39 is the last one before the selection and must keep its red.
    EXPECT_EQ(d.Layer().m_image32.GetPixel(39, 55).m_v, kRed);
    EXPECT_EQ(Clipboard32().GetWidth(), 20);
}

TEST_F(ClipboardOpsTest, CutWithoutSelectionDoesNothing)
{
    TClipDoc d(&m_env, 4);
    EXPECT_EQ(Cut(&d.m_edit), 0u);
    // With nothing selected the cut does not fall back to the whole layer, and the history stays
    // empty.
    EXPECT_EQ(d.m_undo.m_index, 0);
}

// Copy, then paste: in the same document the new layer covers the copied
// area, in another it starts at (0, 0).
struct TPasteCase {
    const char* name;
    int32_t layerOfsX;
    bool select;
    bool sameDoc;
    int32_t expectX;
    int32_t expectY;
};

class PastePlacementTest : public ClipboardOpsTest, public ::testing::WithParamInterface<TPasteCase> {};

TEST_P(PastePlacementTest, NewLayerLandsAtTheOrigin)
{
    const TPasteCase& c = GetParam();
    TClipDoc source(&m_env, 4);
    TClipDoc other(&m_env, 4);
    // With an offset of -128 the layer becomes 428 wide, so it still reaches the right edge of the
    // document. The painted block at document x = 60 then starts at layer x = 60 + 128 = 188.
    source.Layer().m_image32.Resize(kDocW - c.layerOfsX, kDocH);
    source.Layer().SetOfs(c.layerOfsX, 0);
    // Document rectangle (60, 40, 8, 6) painted in layer coordinates.
    FillLayerRect32(source.Layer(), 60 - c.layerOfsX, 40, 8, 6, kRed);
    // Without a selection the copy takes in only the painted block. That is why its corner can
    // land exactly at (0, 0) in another document, although the source layer is far larger.
    if (c.select)
        source.Select(TRect(60, 40, 8, 6), 255);
    CopySelection(&source.m_edit);
    // Both documents share the settings that hold the origin, so the paste has to notice by the
    // recorded document that the origin is not its own.
    TClipDoc& target = c.sameDoc ? source : other;
    EXPECT_EQ(Paste(&target.m_edit), 2464u);
    CMangaLayer& pasted = target.Layer();
    ASSERT_EQ(target.m_doc.GetLayerCount(), 2);
    // The expected place is given in document coordinates and turned into layer coordinates here,
    // so the test holds whatever offset the pasted layer is given.
    const int32_t lx = c.expectX - pasted.GetOfsX();
    const int32_t ly = c.expectY - pasted.GetOfsY();
    EXPECT_EQ(pasted.m_image32.GetPixel(lx, ly).m_v, kRed);
    // The block is 8 x 6, so its last pixel lies 7 columns and 5 rows from the first.
    EXPECT_EQ(pasted.m_image32.GetPixel(lx + 7, ly + 5).m_v, kRed);
    // The pixels just before the corner must be empty, or the block could have landed too far left
    // or too high. If the pasted layer starts at the corner itself, this reads column -1, which
    // has to come back as transparent.
    EXPECT_EQ(Alpha(pasted.m_image32.GetPixel(lx - 1, ly).m_v), 0u);
    EXPECT_EQ(Alpha(pasted.m_image32.GetPixel(lx, ly - 1).m_v), 0u);
}

// The name of each case becomes part of the test's name, where GoogleTest takes only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PastePlacementTest,
                         ::testing::Values(TPasteCase{"Selection", 0, true, true, 60, 40},
                                           TPasteCase{"NegativeOffset", -128, false, true, 60, 40},
                                           TPasteCase{"OtherDocument", 0, true, false, 0, 0},
                                           TPasteCase{"OtherDocumentNegativeOffset", -128, false, false, 0, 0}),
                         [](const ::testing::TestParamInfo<TPasteCase>& info) { return info.param.name; });

// A copy of several marked layers draws a text layer at its text offset,
// where the canvas shows it.
TEST_F(ClipboardOpsTest, AMergedCopyPutsATextWhereItStands)
{
    TClipDoc d(&m_env, 4);
    CMangaLayer* text = d.m_doc.InsertLayer(-1);
    text->Init(8, kDocW, kDocH, &d.m_doc);
    text->SetId(2);
    d.m_doc.UpdateParentIndices();
    // The text's picture is set by hand, so the test needs no fonts; only the offset decides where
    // the pixel lands.
    text->m_image32.Resize(10, 10);
    text->m_image32.SetPixel(2, 3, TPixel32{kRed});
    text->GetText().SetOfs(40, 25);
    d.m_doc.SetCurrentLayer(1);
    // With two layers marked the copy goes through the merged picture, which is as wide as the
    // page and not cropped to the ink.
    d.m_doc.SelectLayers({0, 1});
    CopySelection(&d.m_edit);
    const CImage32 image = Clipboard32();
    ASSERT_EQ(image.GetWidth(), kDocW);
    // The pixel at (2, 3) of the picture moves by the text offset (40, 25) to (42, 28). It would
    // show up at (2, 3) if the offset were ignored.
    EXPECT_EQ(image.GetPixel(42, 28).m_v, kRed);
    EXPECT_EQ(image.GetPixel(2, 3).m_v, 0u);
}

// Ink of a block of the layer, in its colour (red) or its own pixels.
void InkBlock(CMangaDoc& doc, CMangaLayer& layer, const TRect& r)
{
    // One-bit and grey layers hold only how much ink there is, so their red has to come from the
    // layer's colour.
    layer.SetColor(kRed);
    switch (layer.GetKind()) {
    case 1: layer.m_image1.FillRect(r.x, r.y, r.w, r.h, TPixel1{1}); break;
    case 2: layer.m_image8.FillRect(r.x, r.y, r.w, r.h, TPixel8{255}); break;
    case 3: layer.m_image16.FillRect(r.x, r.y, r.w, r.h, TPixel16{0xFFFF}); break;
    case 5: layer.m_image64.FillRect(r.x, r.y, r.w, r.h, ToPixel64(TPixel32{kRed})); break;
    case 7: {
        // A vector layer has no pixels to fill, so the block is an object with its own rectangle
        // and colour.
        CVectorObject* object = doc.InsertVectorObject(&layer, -1);
        object->SetRect(r.x, r.y, r.w, r.h);
        object->m_prop.m_color = kRed;
        break;
    }
    default: layer.m_image32.FillRect(r.x, r.y, r.w, r.h, TPixel32{kRed}); break;
    }
    layer.UpdateAll();
}

// Several marked layers of any kind copy as one image of their ink: 64-bit
// and 16-bit grey layers, pen and vector layers as the others do.
TEST_F(ClipboardOpsTest, MarkedLayersOfEveryKindCopyTheirInk)
{
    // The kind is put in the trace, since a failing line in the loop would not say which layer it
    // belongs to.
    for (const int32_t kind : {5, 4, 3, 2, 1, 9, 7}) {
        SCOPED_TRACE(kind);
        TClipDoc d(&m_env, kind);
        CMangaLayer* second = d.m_doc.InsertLayer(-1);
        second->Init(kind, kDocW, kDocH, &d.m_doc);
        second->SetId(2);
        d.m_doc.UpdateParentIndices();
        // The blocks lie apart on different layers, so finding both in one image shows that both
        // layers were drawn.
        InkBlock(d.m_doc, *d.m_doc.GetLayer(0), TRect(10, 10, 6, 6));
        InkBlock(d.m_doc, *second, TRect(40, 20, 6, 6));
        d.m_doc.SetCurrentLayer(1);
        d.m_doc.SelectLayers({0, 1});
        ASSERT_TRUE(CopySelection(&d.m_edit));
        const CImage32 image = Clipboard32();
        ASSERT_EQ(image.GetWidth(), kDocW);
        EXPECT_EQ(image.GetPixel(12, 12).m_v, kRed);
        EXPECT_EQ(image.GetPixel(42, 22).m_v, kRed);
        // The point lies between the blocks, where the copy must stay transparent and not take on
        // a paper colour.
        EXPECT_EQ(Alpha(image.GetPixel(30, 30).m_v), 0u);
    }
}

// A text layer far larger than the page holds only its part on the page;
// its copy is the whole text, as an ordinary render draws it.
TEST_F(ClipboardOpsTest, AHugeTextLayerIsCopiedWhole)
{
    // The size of the text depends on the font, so the test stops here if the pinned fonts cannot
    // be loaded.
    ASSERT_TRUE(LoadPinnedFonts());
    TClipDoc d(&m_env, 8);
    CMangaLayer& text = d.Layer();
    AddLongLines(text.GetText().GetTextObject(), kLongLineRepeats);
    ASSERT_TRUE(text.RenderText());
    // This proves that the text is large enough for the layer to hold only a part; otherwise the
    // comparison below would pass without testing anything.
    ASSERT_TRUE(text.GetText().m_partial);
    CImage32 flat;
    // The text object is drawn in full at the document's resolution, giving the picture the copy
    // has to equal.
    text.GetText().GetTextObject().Render32(flat, d.m_doc.GetDpi());
    // The tiles are kept from before the copy, so that a copy which leaves the full text in the
    // layer shows up as a higher count.
    const CImageTile32 held(text.m_image32);
    EXPECT_TRUE(CopySelection(&d.m_edit));
    const CImage32 image = Clipboard32();
    ASSERT_EQ(image.GetWidth(), flat.GetWidth());
    ASSERT_EQ(image.GetHeight(), flat.GetHeight());
    // Differing pixels are counted and checked once, since a check for each pixel would flood the
    // output when the sizes agree but the text is shifted.
    int64_t differ = 0;
    for (int32_t y = 0; y < flat.GetHeight(); ++y)
        for (int32_t x = 0; x < flat.GetWidth(); ++x)
            differ += image.GetPixel(x, y).m_v != flat.GetPixel(x, y).m_v;
    EXPECT_EQ(differ, 0);
    // The layer keeps what it held.
    EXPECT_TRUE(text.GetText().m_partial);
    EXPECT_EQ(GetPresentTileCount(held), GetPresentTileCount(text.m_image32));
}

// A text the system clipboard does not take (an image too large for it;
// here a copy off the GUI thread, which finds no clipboard) is a failed
// copy, which the window tells, not a copy that did nothing.
TEST_F(ClipboardOpsTest, ATextTheClipboardDoesNotTakeIsAFailedCopy)
{
    TClipDoc d(&m_env, 8);
    d.Layer().m_image32.Resize(10, 10);
    d.Layer().m_image32.SetPixel(2, 3, TPixel32{kRed});
    // Starting from true shows that the false checked below came from the copy itself.
    bool copied = true;
    std::thread worker([&copied, &d] { copied = CopySelection(&d.m_edit); });
    // Joining before the result is read makes the worker's write visible here and avoids a race on
    // the variable.
    worker.join();
    EXPECT_FALSE(copied);
    // The same layer copies well on the GUI thread, so the refusal came from the thread and not
    // from the text.
    EXPECT_TRUE(CopySelection(&d.m_edit));
}

TEST_F(ClipboardOpsTest, EmptyClipboardPastesNothing)
{
    TClipDoc d(&m_env, 4);
    // The setup has emptied the clipboard, so a return of 0 with the layer count unchanged is the
    // whole outcome.
    EXPECT_EQ(Paste(&d.m_edit), 0u);
    EXPECT_EQ(d.m_doc.GetLayerCount(), 1);
}

TEST_F(ClipboardOpsTest, SixtyFourBitLayerCopiesAsColour)
{
    TClipDoc d(&m_env, 5);
    // The channels run blue, green, red, alpha, so this is opaque red, and its 16-bit values of
    // 0xFFFF come down to 0xFF in the copy.
    d.Layer().m_image64.FillRect(0, 0, kDocW, kDocH, TPixel64{0, 0, 0xFFFF, 0xFFFF});
    d.Select(TRect(10, 10, 6, 4), 255);
    CopySelection(&d.m_edit);
    const CImage32 image = Clipboard32();
    EXPECT_EQ(image.GetWidth(), 6);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, kRed);
}

// Sixteen-bit grey layers and layer masks go through the grey clipboard
// form; a cut clears what the selection covers in one step.
TEST_F(ClipboardOpsTest, SixteenBitValuesAreCopiedAndCut)
{
    struct TCase {
        const char* name;
        bool mask;
    };
    for (const TCase& c : {TCase{"grey16", false}, TCase{"mask", true}}) {
        SCOPED_TRACE(c.name);
        TClipDoc d(&m_env, c.mask ? 4 : 3);
        // The layer's pixels and its mask are the same 16-bit image type, so one reference serves
        // both cases. It is read again after the cut, which therefore has to change that image in
        // place.
        CImageTile16& values = c.mask ? d.Layer().CreateMask(true)->m_image : d.Layer().m_image16;
        values.FillRect(0, 0, kDocW, kDocH, TPixel16{0xFFFF});
        d.Select(TRect(10, 20, 5, 5), 255);
        CopySelection(&d.m_edit);
        CImage32 image32;
        CImage8 image8;
        CImage1 image1;
        int32_t depth = 0;
        ASSERT_TRUE(PasteFromClipboard(image32, image8, image1, depth));
        // Grey values leave as an 8-bit image, so 0xFFFF arrives as 255.
        EXPECT_EQ(depth, 8);
        EXPECT_EQ(image8.GetWidth(), 5);
        EXPECT_EQ(image8.GetPixel(0, 0).m_v, 255);
        EXPECT_EQ(Cut(&d.m_edit), 289u);
        EXPECT_EQ(d.m_undo.m_index, 1);
        // The selection covers columns 10 to 14, so (12, 22) is cleared and (9, 22), just outside,
        // keeps its full value.
        EXPECT_EQ(values.GetPixel(12, 22).m_v, 0);
        EXPECT_EQ(values.GetPixel(9, 22).m_v, 0xFFFF);
    }
}

// The clipboard refuses what it cannot take: there is none on a thread
// other than the GUI thread, and Qt holds no image of 2^26 pixels of 32 bits
// in a row (a layer may be wider than its document). A refused copy returns false and records no origin; a refused
// cut keeps the pixels, the history and the origin, and says so.
const int32_t kTooWide = 1 << 26;

// Runs the action on a thread of its own and waits for it, so an action may hold references to the
// caller's locals.
template <class TAction>
void OnWorker(TAction action)
{
    std::thread worker(action);
    worker.join();
}

// Sets an origin that no copy in these tests would record, so that any write by a refused copy can
// be seen.
void MarkOrigin(CMangaSettings& settings)
{
    settings.m_clipX = -7;
    settings.m_clipY = -9;
    settings.m_clipDoc = nullptr;
}

void ExpectOriginKept(const CMangaSettings& settings)
{
    EXPECT_EQ(settings.m_clipX, -7);
    EXPECT_EQ(settings.m_clipY, -9);
    EXPECT_EQ(settings.m_clipDoc, nullptr);
}

TEST_F(ClipboardOpsTest, ARefusedCopyReportsItAndRecordsNothing)
{
    struct TCase {
        const char* name;
        int32_t width;
        bool worker;
        bool merged;
    };
    for (const TCase& c : {TCase{"selection off the GUI thread", kDocW, true, false},
                           TCase{"merged off the GUI thread", kDocW, true, true},
                           TCase{"layer too wide", kTooWide, false, false}}) {
        SCOPED_TRACE(c.name);
        // The wide case is a single row high, which keeps its pixel count down. Its row of 2^26
        // pixels takes 2^31 bits, one more than a signed 32-bit int can hold.
        TClipDoc d(&m_env, 4, c.width, c.worker ? kDocH : 1);
        // Only eight pixels are painted, so the wide copy is refused because of the layer's width
        // and not because of the amount of ink.
        FillLayerRect32(d.Layer(), 0, 0, 8, 1, kRed);
        // The mark is set again for each case because all cases share one environment.
        MarkOrigin(m_env.m_settings);
        bool copied = true;
        const auto copy = [&] { copied = c.merged ? CopyMerged(&d.m_edit) : CopySelection(&d.m_edit); };
        if (c.worker)
            OnWorker(copy);
        else
            copy();
        EXPECT_FALSE(copied);
        ExpectOriginKept(m_env.m_settings);
        // A refused copy must not leave an image behind; this is asked on the GUI thread, where
        // the clipboard can be read.
        EXPECT_FALSE(ClipboardHasImage());
    }
}

TEST_F(ClipboardOpsTest, ARefusedCutKeepsThePixelsTheHistoryAndTheOrigin)
{
    struct TCase {
        const char* name;
        int32_t kind;
        bool mask;
    };
    for (const TCase& c : {TCase{"32-bit", 4, false}, TCase{"8-bit", 2, false}, TCase{"1-bit", 1, false},
                           TCase{"64-bit", 5, false}, TCase{"16-bit", 3, false}, TCase{"mask", 4, true}}) {
        SCOPED_TRACE(c.name);
        TClipDoc d(&m_env, c.kind);
        CMangaLayer& layer = d.Layer();
        // Every pixel store is filled whatever the kind of the layer, so the same checks can
        // follow in all cases and also show that no other store was touched.
        layer.m_image32.FillRect(0, 0, kDocW, kDocH, TPixel32{kRed});
        layer.m_image8.FillRect(0, 0, kDocW, kDocH, TPixel8{200});
        layer.m_image1.FillRect(0, 0, kDocW, kDocH, TPixel1{1});
        layer.m_image64.FillRect(0, 0, kDocW, kDocH, TPixel64{0, 0, 0xFFFF, 0xFFFF});
        layer.m_image16.FillRect(0, 0, kDocW, kDocH, TPixel16{0xFFFF});
        if (c.mask)
            layer.CreateMask(true)->m_image.FillRect(0, 0, kDocW, kDocH, TPixel16{0xFFFF});
        d.Select(TRect(40, 50, 20, 10), 255);
        MarkOrigin(m_env.m_settings);
        // The setup itself may mark the document as modified, so the flag is cleared just before
        // the cut.
        d.m_doc.ClearModified();
        // Both results start at the opposite of what is expected, so the checks fail if the call
        // leaves either one unwritten.
        uint32_t flags = 1;
        bool refused = false;
        OnWorker([&] { flags = CutSelection(&d.m_edit, false, refused); });
        EXPECT_EQ(flags, 0u);
        EXPECT_TRUE(refused);
        // The copy has to succeed before anything is cleared: a cut that removed pixels first
        // would lose them when the clipboard refuses.
        EXPECT_EQ(d.m_undo.m_index, 0);
        EXPECT_FALSE(d.m_doc.IsModified());
        ExpectOriginKept(m_env.m_settings);
        EXPECT_EQ(layer.m_image32.GetPixel(45, 55).m_v, kRed);
        EXPECT_EQ(layer.m_image8.GetPixel(45, 55).m_v, 200);
        EXPECT_EQ(layer.m_image1.GetPixel(45, 55).m_v, 1);
        EXPECT_EQ(layer.m_image64.GetPixel(45, 55).m_a, 0xFFFF);
        EXPECT_EQ(layer.m_image16.GetPixel(45, 55).m_v, 0xFFFF);
        if (c.mask) {
            EXPECT_EQ(layer.GetMask()->m_image.GetPixel(45, 55).m_v, 0xFFFF);
        }

        // Where the clipboard takes it, the same cut goes ahead.
        EXPECT_EQ(CutSelection(&d.m_edit, false, refused), 289u);
        // The variable still holds true from the refused cut, so a cut that goes ahead has to
        // reset it.
        EXPECT_FALSE(refused);
        EXPECT_EQ(d.m_undo.m_index, 1);
        // Only now does the origin move, to the left edge of the selection at 40 and to this
        // document.
        EXPECT_EQ(m_env.m_settings.m_clipX, 40);
        EXPECT_EQ(m_env.m_settings.m_clipDoc, &d.m_doc);
    }
}

TEST_F(ClipboardOpsTest, OtherThreadsFindNoClipboard)
{
    // The image has no painted pixels, and the copy on the GUI thread still succeeds, so emptiness
    // is not what makes the worker's copy fail.
    CImageTile32 tiled(4, 4);
    bool copied = true;
    std::thread worker([&copied, &tiled] { copied = CopyTileImage32ToClipboard(tiled); });
    worker.join();
    EXPECT_FALSE(copied);
    EXPECT_TRUE(CopyTileImage32ToClipboard(tiled));
}

} // namespace
} // namespace vask
