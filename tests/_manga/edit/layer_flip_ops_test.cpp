#include "_manga/edit/layer_flip_ops.h"

#include "_manga/edit/layer_move_ops.h"
#include "_manga/image/image.h"
#include "_manga/image/image_block_pool.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "_manga/undo/undo_record.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/edit_ops_fixture.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vask {
namespace {

const uint32_t kFlipInk = 0xFF00FF00u;

class LayerFlipOpsTest : public EditOpsFixture {
protected:
    void Build(const std::vector<TLayerSpec>& specs, int32_t current)
    {
        EditOpsFixture::Build(200, 100, specs, current);
    }
    CSelectMask& Selection() { return *m_doc.GetCurrentSelectMask(); }
};

TEST_F(LayerFlipOpsTest, RectangleShapesFlipTheContentRectangleInPlace)
{
    for (const int32_t kind : {1, 2}) {
        Build({{1, -1, 4}}, 0);
        Layer(0).SetOfs(0, 0);
        Layer(0).m_image32.SetPixel(12, 11, TPixel32{kFlipInk});
        Layer(0).m_image32.SetPixel(40, 11, TPixel32{kFlipInk});
        Selection().GetMask().FillRect(10, 10, 20, 20, TPixel8{255});
        Selection().SetKind(kind);
        EXPECT_EQ(289, Mirror(&m_edit));
        EXPECT_EQ("Layer Mirror", Last().caption);
        EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(27, 11).m_v);
        EXPECT_EQ(0u, Layer(0).m_image32.GetPixel(12, 11).m_v);
        EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(40, 11).m_v);
        EXPECT_EQ(TRect(10, 10, 20, 20), Selection().GetMask().GetContentBounds());
        EXPECT_EQ(289, UpsideDown(&m_edit));
        EXPECT_EQ("Layer Upside Down", Last().caption);
        EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(27, 28).m_v);
    }
}

TEST_F(LayerFlipOpsTest, AFreeShapeFlipsItsPixelsAndTheSelectionTogether)
{
    Build({{1, -1, 4}}, 0);
    // An L shape: rows 10..29 of column 10, and row 29 of columns 10..29.
    Selection().GetMask().FillRect(10, 10, 1, 20, TPixel8{255});
    Selection().GetMask().FillRect(10, 29, 20, 1, TPixel8{255});
    Selection().SetKind(3);
    Layer(0).m_image32.SetPixel(10, 12, TPixel32{kFlipInk});
    Layer(0).m_image32.SetPixel(20, 12, TPixel32{kFlipInk}); // inside the bounds, not selected
    EXPECT_EQ(289, Mirror(&m_edit));
    EXPECT_EQ(UNDO_LAYER_SELECT, Last().kind);
    EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(29, 12).m_v);
    EXPECT_EQ(0u, Layer(0).m_image32.GetPixel(10, 12).m_v);
    EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(20, 12).m_v);
    EXPECT_EQ(255, Selection().GetMask().GetPixel(29, 12).m_v);
    EXPECT_EQ(0, Selection().GetMask().GetPixel(10, 12).m_v);
}

TEST_F(LayerFlipOpsTest, APartlySelectedGreyPixelEndsAsTheOrOfWhatStayedAndWhatMoved)
{
    CImageTile8 bitmap(8, 8);
    CImageTile8 selection(8, 8);
    bitmap.SetPixel(0, 0, TPixel8{100});
    bitmap.SetPixel(1, 0, TPixel8{200});
    selection.SetPixel(0, 0, TPixel8{255});
    selection.SetPixel(1, 0, TPixel8{128});
    FlipTile8InSelection(bitmap, selection, TRect(0, 0, 2, 1), 0, 0, true);
    // Stayed: 0 and 200 - 128; moved: 200 - 127 and 100.
    EXPECT_EQ(73, bitmap.GetPixel(0, 0).m_v);
    EXPECT_EQ(72 | 100, bitmap.GetPixel(1, 0).m_v);
}

TEST_F(LayerFlipOpsTest, FolderUpsideDownFlipsEveryMemberAndLeavesMasks)
{
    Build({{1, 3, 2}, {2, 3, 7}, {3, -1, 6}}, 2);
    Layer(0).m_image8.SetPixel(5, 0, TPixel8{77});
    CLayerMask* mask = Layer(0).CreateMask(false);
    mask->m_image.SetPixel(5, 0, TPixel16{999});
    CVectorObject* object = m_doc.InsertVectorObject(&Layer(1), -1);
    object->SetRect(10, 10, 20, 20);
    EXPECT_EQ(2849, UpsideDown(&m_edit));
    EXPECT_EQ("Folder Upside Down", Last().caption);
    EXPECT_EQ(77, Layer(0).m_image8.GetPixel(5, 99).m_v);
    EXPECT_EQ(999, mask->m_image.GetPixel(5, 0).m_v);
    EXPECT_EQ(70, Layer(1).GetVectorList().GetItem(0)->GetY());
    EXPECT_EQ(2592, Mirror(&m_edit));
    EXPECT_EQ("Folder Mirror", Last().caption);
    EXPECT_EQ(77, Layer(0).m_image8.GetPixel(194, 99).m_v);
}

// Whether the layer holds ink at a document point, inside its bitmap or
// past the page edge.
bool InkAt(const CMangaLayer& layer, int32_t x, int32_t y)
{
    const int32_t lx = x - layer.GetOfsX();
    const int32_t ly = y - layer.GetOfsY();
    if (lx < 0 || ly < 0 || lx >= layer.GetWidth() || ly >= layer.GetHeight())
        return false;
    if (layer.IsKind64())
        return layer.m_image64.GetPixel(lx, ly).m_a != 0;
    if (layer.IsKind32())
        return layer.m_image32.GetPixel(lx, ly).m_v != 0;
    if (layer.IsKind16())
        return layer.m_image16.GetPixel(lx, ly).m_v != 0;
    if (layer.IsKind8())
        return layer.m_image8.GetPixel(lx, ly).m_v != 0;
    return layer.m_image1.GetPixel(lx, ly).m_v != 0;
}

void PaintBlock(CMangaLayer& layer, const TRect& r)
{
    if (layer.IsKind64())
        Paint(layer.m_image64, r, ToPixel64(TPixel32{kFlipInk}));
    else if (layer.IsKind32())
        Paint(layer.m_image32, r, TPixel32{kFlipInk});
    else if (layer.IsKind16())
        Paint(layer.m_image16, r, TPixel16{0xC000});
    else if (layer.IsKind8())
        Paint(layer.m_image8, r, TPixel8{200});
    else
        Paint(layer.m_image1, r, TPixel1{1});
    layer.UpdateAll();
}

// A rectangle or a free shape flips only what it selects, on every depth:
// ink outside it stays where it was.
TEST_F(LayerFlipOpsTest, OnlyTheSelectionFlipsOnEveryDepth)
{
    for (const int32_t kind : {5, 4, 3, 2, 1}) {
        for (const int32_t shape : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", selection " << shape);
            Build({{1, -1, kind}}, 0);
            PaintBlock(Layer(0), TRect(12, 12, 2, 2));
            PaintBlock(Layer(0), TRect(150, 50, 2, 2));
            Selection().GetMask().FillRect(10, 10, 20, 20, TPixel8{255});
            Selection().SetKind(shape);
            EXPECT_EQ(289, Mirror(&m_edit));
            EXPECT_TRUE(InkAt(Layer(0), 27, 12));
            EXPECT_FALSE(InkAt(Layer(0), 12, 12));
            EXPECT_TRUE(InkAt(Layer(0), 150, 50));
            EXPECT_FALSE(InkAt(Layer(0), 48, 50));
            EXPECT_EQ(289, UpsideDown(&m_edit));
            EXPECT_TRUE(InkAt(Layer(0), 27, 27));
            EXPECT_TRUE(InkAt(Layer(0), 150, 50));
        }
    }
}

// A 40 x 40 block moved 30 px past the left (or top) page edge, alone or in
// a folder beside a page-sized member, flipped about the page: the block
// lands at the page's mirror, its off-page part kept, and the page-sized
// member with it; undo gives the layer back exactly, redo the flip.
TEST_F(LayerFlipOpsTest, ALayerPastThePageEdgeFlipsAboutThePage)
{
    for (const int32_t kind : {4, 2, 1}) {
        for (const bool folder : {false, true}) {
            for (const bool horizontal : {true, false}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << (folder ? " in a folder" : "")
                                                << (horizontal ? " mirror" : " upside down"));
                if (folder)
                    Build({{1, 3, kind}, {2, 3, kind}, {3, -1, 6}}, 2);
                else
                    Build({{1, -1, kind}}, 0);
                PaintBlock(Layer(0), TRect(0, 0, 40, 40));
                horizontal ? Layer(0).Move(-30, 0) : Layer(0).Move(0, -30);
                if (folder)
                    PaintBlock(Layer(1), TRect(0, 0, 5, 5));
                const TRect block = horizontal ? TRect(-30, 0, 40, 40) : TRect(0, -30, 40, 40);
                ASSERT_EQ(block, Layer(0).GetDetailRectInDoc());
                ASSERT_TRUE(horizontal ? Layer(0).GetOfsX() < 0 : Layer(0).GetOfsY() < 0);
                const std::string before = Fingerprint(m_doc);
                EXPECT_NE(0, horizontal ? Mirror(&m_edit) : UpsideDown(&m_edit));
                const TRect flipped = horizontal ? TRect(200 - 10, 0, 40, 40) : TRect(0, 100 - 10, 40, 40);
                EXPECT_EQ(flipped, Layer(0).GetDetailRectInDoc());
                EXPECT_TRUE(InkAt(Layer(0), flipped.x, flipped.y));
                EXPECT_TRUE(InkAt(Layer(0), flipped.x + 39, flipped.y + 39)); // past the page edge
                EXPECT_FALSE(InkAt(Layer(0), 60, 10));
                if (folder) {
                    EXPECT_TRUE(InkAt(Layer(1), horizontal ? 199 : 0, horizontal ? 0 : 99));
                }
                const std::string after = Fingerprint(m_doc);
                UndoStep(&m_doc, &m_view, &m_undo, nullptr);
                EXPECT_EQ(before, Fingerprint(m_doc));
                RedoStep(&m_doc, &m_view, &m_undo, nullptr);
                EXPECT_EQ(after, Fingerprint(m_doc));
            }
        }
    }
}

// A text object far larger than the page draws only its part on the page:
// mirrored or turned upside down with its layer, the part the page then
// shows (the other end of the text) is drawn, as a text rendered there
// draws it; undo and redo are exact.
TEST_F(LayerFlipOpsTest, AHugeTextObjectDrawsThePartThePageShowsAfterAFlip)
{
    ASSERT_TRUE(LoadPinnedFonts());
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "mirror" : "upside down");
        Build({{1, -1, 7}}, 0);
        CVectorObject* text = m_doc.InsertVectorObject(&Layer(0), -1);
        ASSERT_NE(nullptr, text);
        text->SetText(u"M");
        AddLongLines(text->GetTextInfo(), kLongLineRepeats);
        text->m_prop.m_aa = true;
        text->SetPosition(0, 0);
        ASSERT_TRUE(text->RenderText());
        ASSERT_TRUE(text->IsTextPartial());
        const int32_t w = text->m_image32.m_width;
        const int32_t h = text->m_image32.m_height;
        const std::string before = Fingerprint(m_doc);
        EXPECT_NE(0, horizontal ? Mirror(&m_edit) : UpsideDown(&m_edit));
        text = Layer(0).GetVectorList().GetItem(0);
        const int32_t x = horizontal ? 200 - w : 0;
        const int32_t y = horizontal ? 0 : 100 - h;
        ASSERT_EQ(x, text->GetX());
        ASSERT_EQ(y, text->GetY());

        CVectorObject fresh;
        fresh.m_doc = &m_doc;
        fresh.CopyFrom(*text, &m_doc);
        fresh.RenderText();
        const TRect page(-x, -y, 200, 100);
        EXPECT_EQ(0, CountDifferingPixels(fresh.m_image32, text->m_image32, page, 100));

        const std::string after = Fingerprint(m_doc);
        UndoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(before, Fingerprint(m_doc));
        RedoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(after, Fingerprint(m_doc));
        EXPECT_EQ(0, CountDifferingPixels(fresh.m_image32, Layer(0).GetVectorList().GetItem(0)->m_image32, page, 100));
    }
}

// Every reduced level of the layer's pyramid, as text.
std::string LevelsPrint(const CMangaLayer& layer)
{
    std::string text;
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
        if (layer.IsKind64())
            text += PixelPrint(*layer.GetLevels64().GetLevel<CImageTile64>(k)) + " ";
        else if (layer.IsKind32())
            text += PixelPrint(*layer.GetLevels32().GetLevel<CImageTile32>(k)) + " ";
        else if (layer.IsKind16())
            text += PixelPrint(*layer.GetLevels16().GetLevel<CImageTile16>(k)) + " ";
        else if (layer.IsKind8())
            text += PixelPrint(*layer.GetLevels8().GetLevel<CImageTile8>(k)) + " ";
        else
            text += PixelPrint(*layer.GetLevels1().GetLevel<CImageTile8>(k)) + " ";
    }
    return text;
}

// Pixels that differ from their mirror images across both axes and across
// the tile edge at 128; a fifth of the 32-bit pixels are clear but keep
// their colour.
void PaintPattern(CMangaLayer& layer)
{
    for (int32_t y = 0; y < layer.GetHeight(); ++y) {
        for (int32_t x = 0; x < layer.GetWidth(); ++x) {
            const uint32_t v = static_cast<uint32_t>(x * 7 + y * 5);
            const uint32_t colour = v * 0x10203u & 0x00FFFFFFu;
            const TPixel32 pixel{v % 5 == 0 ? colour : 0x80000000u | colour};
            if (layer.IsKind64())
                layer.m_image64.SetPixel(x, y, ToPixel64(pixel));
            else if (layer.IsKind32())
                layer.m_image32.SetPixel(x, y, pixel);
            else if (layer.IsKind16())
                layer.m_image16.SetPixel(x, y, TPixel16{static_cast<uint16_t>(v * 97)});
            else if (layer.IsKind8())
                layer.m_image8.SetPixel(x, y, TPixel8{static_cast<uint8_t>(v)});
            else
                layer.m_image1.SetPixel(x, y, TPixel1{static_cast<uint8_t>(v % 3 == 0 ? 1 : 0)});
        }
    }
    layer.UpdateAll();
}

// Flip, undo, redo, undo on a layer with a painted mask under a clipped
// layer, with no selection (the whole layer), a rectangle or a free shape:
// each step gives back exactly the document it should, clear pixels with
// their colour, and the layer's reduced levels. A whole-layer flip records
// no pixels: it is undone and redone by flipping again.
TEST_F(LayerFlipOpsTest, FlipUndoRedoUndoIsExactWithAMaskAndASelection)
{
    for (const int32_t kind : {5, 4, 3, 2, 1}) {
        for (const int32_t shape : {0, 1, 3}) {
            for (const bool horizontal : {true, false}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", selection " << shape
                                                << (horizontal ? ", mirror" : ", upside down"));
                Build({{1, -1, kind}, {2, -1, 4}}, 0);
                PaintPattern(Layer(0));
                PaintPattern(Layer(1));
                Layer(1).SetClipping(true);
                CLayerMask* mask = Layer(0).CreateMask(false);
                ASSERT_NE(nullptr, mask);
                Paint(mask->m_image, TRect(20, 10, 150, 30), TPixel16{0x8000});
                mask->UpdateReductions();
                if (shape != 0) {
                    Selection().GetMask().FillRect(120, 20, 40, 50, TPixel8{255});
                    Selection().GetMask().FillRect(10, 60, 30, 5, TPixel8{shape == 3 ? 128 : 255});
                    Selection().SetKind(shape);
                }
                const std::string before = Fingerprint(m_doc);
                const std::string levelsBefore = LevelsPrint(Layer(0));
                ASSERT_EQ(289, horizontal ? Mirror(&m_edit) : UpsideDown(&m_edit));
                // The 16-bit grey bitmap has no tile-wise mirror: its record is a copy.
                if (shape == 0 && kind != 3) {
                    EXPECT_EQ(UNDO_LAYER_FLIP, Last().kind);
                    EXPECT_EQ(0, Last().GetMemoryUsage());
                }
                const std::string after = Fingerprint(m_doc);
                const std::string levelsAfter = LevelsPrint(Layer(0));
                ASSERT_NE(before, after);
                for (const bool redo : {false, true, false}) {
                    SCOPED_TRACE(redo ? "redo" : "undo");
                    ASSERT_NE(0, redo ? RedoStep(&m_doc, &m_view, &m_undo, nullptr)
                                      : UndoStep(&m_doc, &m_view, &m_undo, nullptr));
                    EXPECT_EQ(redo ? after : before, Fingerprint(m_doc));
                    EXPECT_EQ(redo ? levelsAfter : levelsBefore, LevelsPrint(Layer(0)));
                }
            }
        }
    }
}

// Rotate Layer turns about the page centre whatever the bitmap's extent: a
// block past the left page edge lands where the same block on a page-sized
// layer would, by a half turn at the point mirror of the page, by a quarter
// turn where the page-sized layer's mapping sends it (to the pixel: the
// turn rounds centres to whole pixels); undo is exact.
TEST_F(LayerFlipOpsTest, ARotationTurnsALayerPastThePageEdgeAboutThePage)
{
    // The page-sized layer's quarter turn about the page centre (100, 50)
    // sends the block centred at (-80, -30) from it to (30, -80) or (-30, 80).
    Build({{1, -1, 4}}, 0);
    PaintBlock(Layer(0), TRect(10, 10, 20, 20));
    ASSERT_NE(0u, RotateLayer(&m_edit, 90.0, 0, nullptr));
    const TRect turned = Layer(0).GetDetailRectInDoc();
    const int32_t qx = turned.x + turned.w / 2 - 100;
    const int32_t qy = turned.y + turned.h / 2 - 50;
    const bool clockwise = qx > 0;
    ASSERT_NEAR(clockwise ? 30 : -30, qx, 1);
    ASSERT_NEAR(clockwise ? -80 : 80, qy, 1);
    for (const double degrees : {180.0, 90.0}) {
        SCOPED_TRACE(degrees);
        Build({{1, -1, 4}}, 0);
        PaintBlock(Layer(0), TRect(0, 10, 40, 20));
        Layer(0).Move(-30, 0);
        ASSERT_EQ(TRect(-30, 10, 40, 20), Layer(0).GetDetailRectInDoc());
        ASSERT_LT(Layer(0).GetOfsX(), 0);
        const std::string before = Fingerprint(m_doc);
        ASSERT_NE(0u, RotateLayer(&m_edit, degrees, 0, nullptr));
        const TRect r = Layer(0).GetDetailRectInDoc();
        if (degrees == 180.0) {
            EXPECT_EQ(TRect(190, 70, 40, 20), r);
        } else {
            // (-110, -30) from the centre turns to (30, -110) or (-30, 110),
            // with the page-sized layer's rounding.
            EXPECT_EQ(20, r.w);
            EXPECT_EQ(40, r.h);
            EXPECT_EQ(turned.x + turned.w / 2, r.x + r.w / 2);
            EXPECT_EQ(turned.y + turned.h / 2 + (clockwise ? -30 : 30), r.y + r.h / 2);
        }
        UndoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(before, Fingerprint(m_doc));
    }
}

// Quarter and half turns of a page-sized layer move every pixel exactly:
// the corners of a 200 x 100 page land on the corners of the turned page
// centred where the page was, none a pixel off.
TEST_F(LayerFlipOpsTest, RightAngleTurnsMoveEveryPixelExactly)
{
    const struct {
        double degrees;
        int32_t x0, y0, x1, y1; // where (0, 0) and (199, 99) land
    } cases[] = {
        {180.0, 199, 99, 0, 0},
        {90.0, 50, 149, 149, -50},
        {-90.0, 149, -50, 50, 149},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        Build({{1, -1, 4}}, 0);
        PaintBlock(Layer(0), TRect(0, 0, 1, 1));
        PaintBlock(Layer(0), TRect(199, 99, 1, 1));
        ASSERT_NE(0u, RotateLayer(&m_edit, c.degrees, 0, nullptr));
        EXPECT_TRUE(InkAt(Layer(0), c.x0, c.y0));
        EXPECT_TRUE(InkAt(Layer(0), c.x1, c.y1));
        EXPECT_EQ(TRect(std::min(c.x0, c.x1), std::min(c.y0, c.y1), std::abs(c.x1 - c.x0) + 1,
                        std::abs(c.y1 - c.y0) + 1),
                  Layer(0).GetDetailRectInDoc());
    }
}

// Refuses the blocks of tiles (a one-bit tile takes 2048 bytes), not the
// small ones.
void* RefuseTileBlocks(size_t bytes)
{
    return bytes >= 2048 ? nullptr : std::malloc(bytes);
}

// A flip that cannot have the tiles it writes is refused and says so, the
// layer and the selection as they were, in a rectangle (the ink's mirror
// lands on a tile not there yet), in a free shape (no selected pixel erased
// and lost), whole past the page edge (the layer not moved unflipped) or as
// a folder whose every member runs short; nothing is recorded and the
// document is not marked. One thread: no allocation fails inside the
// thread pool.
TEST_F(LayerFlipOpsTest, AFlipShortOfMemoryChangesNothingAndSaysSo)
{
    CThreadSetting oneThread(1);
    enum { WHOLE, RECTANGLE, FREE_SHAPE = 3, FOLDER };
    for (const int32_t kind : {5, 4, 2, 1}) {
        for (const int32_t shape : {RECTANGLE, FREE_SHAPE, WHOLE, FOLDER}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", selection " << shape);
            if (shape == FOLDER)
                Build({{1, 3, kind}, {2, 3, kind}, {3, -1, 6}}, 2);
            else
                Build({{1, -1, kind}}, 0);
            for (int32_t i = 0; i < (shape == FOLDER ? 2 : 1); ++i) {
                PaintBlock(Layer(i), TRect(10, 10, 20, 20));
                if (shape == WHOLE || shape == FOLDER)
                    Layer(i).Move(-30, 0);
            }
            if (shape == RECTANGLE || shape == FREE_SHAPE) {
                Selection().GetMask().FillRect(0, 0, 150, 60, TPixel8{255});
                Selection().SetKind(shape);
            }
            m_doc.ClearModified();
            const std::string before = Fingerprint(m_doc);
            while (void* block = TakePooledImageBlock(65536, false))
                std::free(block);
            SetImageAllocator(RefuseTileBlocks);
            TFlipRefusal refusal = FLIP_REFUSAL_NONE;
            const int32_t flags = Mirror(&m_edit, &refusal);
            SetImageAllocator(nullptr);
            EXPECT_EQ(0, flags);
            EXPECT_EQ(FLIP_REFUSAL_MEMORY, refusal);
            EXPECT_EQ(before, Fingerprint(m_doc));
            EXPECT_EQ(0, m_undo.m_index);
            EXPECT_FALSE(m_doc.IsModified());
        }
    }
}

// What the Layer menu refuses, a flip refuses too however it is reached:
// several marked layers, a folder while a selection exists.
TEST_F(LayerFlipOpsTest, AFlipTheMenuRefusesChangesNothing)
{
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder with a selection" : "two marked layers");
        Build({{1, 3, 4}, {2, 3, 4}, {3, -1, 6}}, folder ? 2 : 1);
        PaintBlock(Layer(0), TRect(10, 10, 20, 20));
        if (folder)
            Selection().GetMask().FillRect(0, 0, 50, 50, TPixel8{255});
        else
            m_doc.SelectLayers({0});
        m_doc.ClearModified();
        const std::string before = Fingerprint(m_doc);
        EXPECT_EQ(0, Mirror(&m_edit));
        EXPECT_EQ(0, UpsideDown(&m_edit));
        EXPECT_EQ(before, Fingerprint(m_doc));
        EXPECT_EQ(0, m_undo.m_index);
        EXPECT_FALSE(m_doc.IsModified());
    }
}

// A locked current layer is flipped like any other, in one step that Undo
// and Redo take back and give again exactly.
TEST_F(LayerFlipOpsTest, ALockedLayerIsFlippedLikeAnyOther)
{
    Build({{1, -1, 4}}, 0);
    PaintBlock(Layer(0), TRect(0, 0, 10, 10));
    Layer(0).SetLocked(true);
    const std::string before = Fingerprint(m_doc);
    for (const bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "mirror" : "upside down");
        TFlipRefusal refusal = FLIP_REFUSAL_MEMORY;
        EXPECT_EQ(289, horizontal ? Mirror(&m_edit, &refusal) : UpsideDown(&m_edit, &refusal));
        EXPECT_EQ(FLIP_REFUSAL_NONE, refusal);
        EXPECT_EQ(1, m_undo.m_index);
        EXPECT_FALSE(InkAt(Layer(0), 0, 0));
        const std::string after = Fingerprint(m_doc);
        UndoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(before, Fingerprint(m_doc));
        RedoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(after, Fingerprint(m_doc));
        UndoStep(&m_doc, &m_view, &m_undo, nullptr);
    }
}

// A hidden layer is flipped like any other, as the current layer or as a
// folder member, and so is a locked member beside it. Undo and redo are
// exact.
TEST_F(LayerFlipOpsTest, AHiddenLayerIsFlippedAloneOrInAFolder)
{
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "in a folder" : "alone");
        if (folder)
            Build({{1, 3, 4}, {2, 3, 4}, {3, -1, 6}}, 2);
        else
            Build({{1, -1, 4}}, 0);
        PaintBlock(Layer(0), TRect(0, 0, 10, 10));
        Layer(0).SetVisible(false);
        if (folder) {
            PaintBlock(Layer(1), TRect(0, 0, 10, 10));
            Layer(1).SetLocked(true);
        }
        const std::string before = Fingerprint(m_doc);
        TFlipRefusal refusal = FLIP_REFUSAL_MEMORY;
        EXPECT_EQ(folder ? 2592 : 289, Mirror(&m_edit, &refusal));
        EXPECT_EQ(FLIP_REFUSAL_NONE, refusal);
        EXPECT_EQ(1, m_undo.m_index);
        EXPECT_TRUE(InkAt(Layer(0), 199, 0));
        EXPECT_FALSE(InkAt(Layer(0), 0, 0));
        if (folder) {
            EXPECT_TRUE(InkAt(Layer(1), 199, 0));
            EXPECT_FALSE(InkAt(Layer(1), 0, 0));
        }
        const std::string after = Fingerprint(m_doc);
        UndoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(before, Fingerprint(m_doc));
        RedoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(after, Fingerprint(m_doc));
    }
}

TEST_F(LayerFlipOpsTest, CombineInFolderMovesAMarkedFolderWithItsContents)
{
    // 0 a, 1 b in folder 3 (index 2), 3 d; d and folder 3 marked.
    Build({{1, 3, 4}, {2, 3, 4}, {3, -1, 6}, {4, -1, 4}, {5, -1, 4}}, 4);
    m_doc.SelectLayers({2});
    CombineInFolder(&m_edit);
    EXPECT_EQ("Combine In Folder", Last().caption);
    ASSERT_EQ(6, m_doc.GetLayerCount());
    const int32_t folderId = Layer(5).GetId();
    EXPECT_EQ((std::vector<int32_t>{4, 1, 2, 3, 5, folderId}), Ids());
    EXPECT_EQ(-1, Layer(0).GetParentId());
    EXPECT_EQ(3, Layer(1).GetParentId());
    EXPECT_EQ(3, Layer(2).GetParentId());
    EXPECT_EQ(folderId, Layer(3).GetParentId());
    EXPECT_EQ(folderId, Layer(4).GetParentId());
    EXPECT_TRUE(Layer(5).IsFolder());
}

} // namespace
} // namespace vask
