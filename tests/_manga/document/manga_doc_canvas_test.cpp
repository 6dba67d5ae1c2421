/*
 * Checks that whole-canvas operations (turns, mirrors, resizing, scaling and cropping) move
 * everything on the page consistently. Each test builds a sized document, places recognisable
 * content in it, runs an operation and looks the content up again in document coordinates, which
 * are bitmap coordinates plus the layer's offset. Besides bitmaps this covers masks, the
 * selection, guides, pen points, 3D cards, comic guides and text. The helpers for the half-turn
 * test compare two documents pixel by pixel, whatever offsets or bitmap sizes they ended up with.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/layer_bitmaps.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "tests/support/layer_stack.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pen_layer.h"
#include "tests/support/pinned_fonts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vask {
namespace {

// Colours a single pixel so that one corner of a filled block can be followed through a turn.
const uint32_t kCanvasMark = 0xFF00FF00u;

TGuide MakeGuide(int32_t direction, double position)
{
    // Direction 0 holds an x position and follows the page width; direction 1 holds a y position
    // and follows the height.
    TGuide guide;
    guide.m_direction = direction;
    guide.m_position = position;
    return guide;
}

// The layer's 32-bit content in document coordinates.
TRect DocContentBounds32(const CMangaLayer& layer)
{
    const TRect b = layer.m_image32.GetContentBounds();
    return TRect(b.x + layer.GetOfsX(), b.y + layer.GetOfsY(), b.w, b.h);
}

uint32_t DocPixel32(const CMangaLayer& layer, int32_t x, int32_t y)
{
    // The bitmap starts at the layer's offset, so a document position has to be moved back by it
    // before the lookup.
    return layer.m_image32.GetPixel(x - layer.GetOfsX(), y - layer.GetOfsY()).m_v;
}

TEST(MangaDocCanvas, RotateRightMovesLayersAndSwapsTheSize)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 300, 200, {{1, -1, 4}});
    CMangaLayer& layer = *doc.GetLayer(0);
    layer.Init(4, 50, 40, &doc);
    layer.SetOfs(10, 20);
    FillLayerRect32(layer, 0, 0, 50, 40, kInk.m_v);
    layer.m_image32.SetPixel(0, 0, TPixel32{kCanvasMark});
    doc.GetGuides().push_back(MakeGuide(0, 100.0));

    // A right turn sends pixel (x, y) to (oldHeight - 1 - y, x), so the marked corner (10, 20)
    // goes to (199 - 20, 10) = (179, 10).
    EXPECT_EQ(1, doc.RotateCanvasRight(nullptr));
    EXPECT_EQ(200, doc.GetWidth());
    EXPECT_EQ(300, doc.GetHeight());
    // The 50 x 40 block at (10, 20) turns into a 40 x 50 block at (140, 10);
    // its top-left corner becomes the top-right one.
    EXPECT_EQ(TRect(140, 10, 40, 50), DocContentBounds32(layer));
    EXPECT_EQ(kCanvasMark, DocPixel32(layer, 179, 10));
    EXPECT_EQ(kInk.m_v, DocPixel32(layer, 140, 10));
    // Guides do not take part in a turn: the position stays 100 although the page is now 200 wide.
    EXPECT_EQ(100.0, doc.GetGuides()[0].m_position);
    EXPECT_FALSE(doc.IsBusy());
}

// A 3D card draws the part of the page it stands on after the page grows,
// shrinks or turns.
TEST(MangaDocCanvas, ThreeDCardsDrawTheirPartOfTheNewPage)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 300, 200, {{1, -1, 7}});
    CVectorObject* card = doc.InsertVectorObject(doc.GetLayer(0), -1);
    card->Set3D(u"3D");
    card->m_rect.Set(100, 50, 400, 250);
    card->Render3D();
    // The picture covers just the visible part, in the card's own coordinates. The card starts at
    // (100, 50) on a 300 x 200 page, which leaves 300 - 100 = 200 by 200 - 50 = 150.
    ASSERT_EQ(TRect(0, 0, 200, 150), card->m_picturePart);
    // The 600 x 400 page leaves 500 x 350 for the card, so all of its 400 x 250 is drawn. The
    // later 250 x 120 page leaves only 150 x 70. Anchor 0 keeps the card's position in both steps.
    doc.ResizeCanvas(600, 400, 0, false, nullptr);
    EXPECT_EQ(TRect(0, 0, 400, 250), card->m_picturePart) << "grown";
    EXPECT_EQ(400, card->m_image32.m_width);
    doc.ResizeCanvas(250, 120, 0, false, nullptr);
    EXPECT_EQ(TRect(0, 0, 150, 70), card->m_picturePart) << "shrunk";
    doc.RotateCanvasRight(nullptr);
    const TRect& r = card->m_rect;
    ASSERT_EQ(250, r.w) << "turned";
    ASSERT_EQ(400, r.h) << "turned";
    TRect part;
    // The expected part is the page rectangle moved into card coordinates and cut to the card,
    // taken from the turned rectangle instead of fixed numbers.
    part.SetIntersect(TRect(0, 0, r.w, r.h), TRect(-r.x, -r.y, doc.GetWidth(), doc.GetHeight()));
    EXPECT_EQ(part, card->m_picturePart) << "turned";
    EXPECT_EQ(part.w, card->m_image32.m_width) << "turned";
}

TEST(MangaDocCanvas, MirrorKeepsGuidesAndMovesTheContent)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 300, 200, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 5, 10, 1, kInk.m_v);
    doc.GetGuides().push_back(MakeGuide(0, 100.0));
    // The run covers x 0..9, so mirroring moves its left edge to 300 - 0 - 10 = 290. The vertical
    // flip then moves row 5 to 200 - 5 - 1 = 194. The guide is left at 100 and not mirrored to
    // 200.
    doc.FlipCanvasHorizontal(nullptr);
    EXPECT_EQ(100.0, doc.GetGuides()[0].m_position);
    EXPECT_EQ(TRect(290, 5, 10, 1), DocContentBounds32(*doc.GetLayer(0)));
    doc.FlipCanvasVertical(nullptr);
    EXPECT_EQ(TRect(290, 194, 10, 1), DocContentBounds32(*doc.GetLayer(0)));
}

TEST(MangaDocCanvas, PenPointsFollowTheTurn)
{
    TDocEnv env;
    CMangaDoc doc(&env);
    BuildSizedDoc(doc, 300, 200, {{1, -1, 9}});
    CStrokeList& strokes = doc.GetLayer(0)->GetStrokes();
    AddPenStroke(strokes, {{0.0, 0.0}, {10.0, 0.0}});
    doc.RotateCanvasRight(nullptr);
    const TPenSample& first = strokes.m_items[0].m_samples.GetSample(0);
    // Pen points are continuous positions, not pixels, so x becomes the old height minus y, 200 -
    // 0 = 200, without the further minus one that a pixel index needs.
    EXPECT_EQ(200.0, first.m_x);
    EXPECT_EQ(0.0, first.m_y);
}

TEST(MangaDocCanvas, QuarterTurnsSwapASinglePageComicGuideOnly)
{
    // A quarter turn swaps width and height of the inner and outer frames for a single page, while
    // a spread keeps its values. A half turn leaves both cases unchanged, as the last check shows.
    for (const bool spread : {false, true}) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 300, 200, {{1, -1, 4}});
        TComicGuide& guide = doc.GetComicGuide();
        guide.m_configured = 1;
        guide.m_spread = spread ? 1 : 0;
        guide.m_innerWidth = 18.0;
        guide.m_innerHeight = 25.7;
        guide.m_outerWidth = 21.0;
        guide.m_outerHeight = 29.7;
        doc.RotateCanvasRight(nullptr);
        EXPECT_EQ(spread ? 18.0 : 25.7, guide.m_innerWidth);
        EXPECT_EQ(spread ? 25.7 : 18.0, guide.m_innerHeight);
        EXPECT_EQ(spread ? 21.0 : 29.7, guide.m_outerWidth);
        EXPECT_EQ(spread ? 29.7 : 21.0, guide.m_outerHeight);
        doc.RotateCanvas180(nullptr);
        EXPECT_EQ(spread ? 18.0 : 25.7, guide.m_innerWidth);
    }
}

TEST(MangaDocCanvas, ResizeAroundTheCentreMovesContentAndGuides)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 100, 100, {{1, -1, 4}});
    doc.GetLayer(0)->m_image32.SetPixel(0, 0, kInk);
    doc.GetCurrentSelectMask()->GetMask().SetPixel(1, 2, TPixel8{255});
    doc.GetGuides().push_back(MakeGuide(0, 10.0));
    doc.GetGuides().push_back(MakeGuide(1, 20.0));

    // Anchor 4 is the centre, so the growth is split evenly: (200 - 100) / 2 = 50 on each axis.
    // The layer pixel, the selection pixel and both guides all move by that amount.
    EXPECT_EQ(1, doc.ResizeCanvas(200, 200, 4, true, nullptr));
    EXPECT_EQ(200, doc.GetWidth());
    EXPECT_EQ(200, doc.GetHeight());
    EXPECT_EQ(kInk.m_v, DocPixel32(*doc.GetLayer(0), 50, 50));
    EXPECT_EQ(255, doc.GetCurrentSelectMask()->GetMask().GetPixel(51, 52).m_v);
    EXPECT_EQ(60.0, doc.GetGuides()[0].m_position);
    EXPECT_EQ(70.0, doc.GetGuides()[1].m_position);
}

// Only bitmap layers count: an offset or a bitmap of another size.
TEST(MangaDocCanvas, LayerOutsideCanvasLooksAtBitmapLayersOnly)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 100, 80, {{1, -1, 4}, {2, -1, 6}, {3, -1, 2}});
    EXPECT_FALSE(doc.IsLayerOutsideCanvas());
    doc.GetLayer(1)->SetOfs(5, 5);
    EXPECT_FALSE(doc.IsLayerOutsideCanvas()) << "a folder";
    doc.GetLayer(2)->SetOfs(0, -1);
    EXPECT_TRUE(doc.IsLayerOutsideCanvas());
    doc.GetLayer(2)->SetOfs(0, 0);
    // One extra row, 81 against a page height of 80, is enough to count as outside even with the
    // offset back at zero. The crop below, with its second argument true, cuts the bitmap to the
    // page, which clears the condition.
    doc.GetLayer(0)->m_image32.Resize(100, 81);
    EXPECT_TRUE(doc.IsLayerOutsideCanvas());
    doc.CropCanvas(TRect(0, 0, 100, 80), true, nullptr);
    EXPECT_FALSE(doc.IsLayerOutsideCanvas());
}

TEST(MangaDocCanvas, ScalingScalesGuidesByTheirOwnAxis)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 1000, 500, {{1, -1, 4}});
    doc.GetGuides().push_back(MakeGuide(0, 400.0));
    doc.GetGuides().push_back(MakeGuide(1, 300.0));
    // The width factor is 500 / 1000 = 0.5 and the height factor 1, so the x guide goes from 400
    // to 200 while the y guide stays at 300.
    EXPECT_EQ(1, doc.ScaleCanvas(500, 500, 0, nullptr));
    EXPECT_EQ(200.0, doc.GetGuides()[0].m_position);
    EXPECT_EQ(300.0, doc.GetGuides()[1].m_position);
    EXPECT_EQ(500, doc.GetLayer(0)->m_image32.m_width);
    EXPECT_EQ(500, doc.GetCurrentSelectMask()->GetMask().m_width);
}

// A request outside 1..32760 is clamped by SetSize; everything follows the
// clamped size, not the requested one.
TEST(MangaDocCanvas, FactorsAndRectanglesFollowTheClampedSize)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 100, 100, {{1, -1, 4}});
    doc.GetGuides().push_back(MakeGuide(0, 50.0));
    // Width 0 is clamped to 1, which makes the factor 1 / 100 and moves the guide from 50 to 0.5.
    // With the requested width it would have landed on 0.
    doc.ScaleCanvas(0, 100, 0, nullptr);
    EXPECT_EQ(1, doc.GetWidth());
    EXPECT_EQ(0.5, doc.GetGuides()[0].m_position);
    EXPECT_EQ(1, doc.GetCurrentSelectMask()->GetMask().m_width);

    doc.CropCanvas(TRect(0, 0, -5, 40), true, nullptr);
    EXPECT_EQ(1, doc.GetWidth());
    EXPECT_EQ(40, doc.GetHeight());
    EXPECT_EQ(1, doc.GetLayer(0)->m_image32.m_width);
    EXPECT_EQ(1, doc.GetCurrentSelectMask()->GetMask().m_width);
}

TEST(MangaDocCanvas, LayerSelectionSurvivesByIndex)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 32, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}});
    // The current layer and the marked one are different on purpose, so the test can tell whether
    // the turn keeps both or resets one to the other.
    doc.SetCurrentLayer(1);
    doc.SelectLayers({2});
    doc.RotateCanvasLeft(nullptr);
    EXPECT_EQ(1, doc.GetCurrentIndex());
    EXPECT_TRUE(doc.IsLayerMarked(2));
    EXPECT_FALSE(doc.IsLayerMarked(0));
    EXPECT_EQ(32, doc.GetWidth());
}

// ---- two right turns equal one half turn ----

TPixel1 CanvasInk(TPixel1*, int32_t) { return TPixel1{1}; }
// The pointer parameter just selects the overload for a pixel type and is never read, so callers
// pass a null pointer.
TPixel8 CanvasInk(TPixel8*, int32_t v) { return TPixel8{static_cast<uint8_t>(v)}; }
TPixel16 CanvasInk(TPixel16*, int32_t v) { return TPixel16{static_cast<uint16_t>(v * 251)}; }
TPixel32 CanvasInk(TPixel32*, int32_t v) { return TPixel32{0xFF000000u | static_cast<uint32_t>(v)}; }
TPixel64 CanvasInk(TPixel64*, int32_t v) { return TPixel64{static_cast<uint16_t>(v), 2, 3, 0xFFFF}; }

// An uneven pattern in the layer's bitmap, its mask and the selection.
void PaintAsymmetric(CMangaDoc& doc, CMangaLayer& layer)
{
    // The bitmap is smaller than the page and starts away from its corner, so an error in an
    // offset shows up as well as one in the pixels.
    layer.SetOfs(7, 3);
    WithRasterBitmap(layer, [](auto& bitmap, auto&) {
        typedef typename std::decay<decltype(bitmap)>::type::TPixel TPixel;
        bitmap.Resize(150, 90);
        // The steps 37 and 11 wrap around the bitmap's sides and scatter the points: k = 5 lands
        // on (185 % 150, 55) = (35, 55). Each point has its own value except in the 1-bit case.
        for (int32_t k = 0; k < 60; ++k)
            bitmap.SetPixel((k * 37) % 150, (k * 11) % 90, CanvasInk(static_cast<TPixel*>(nullptr), k + 1));
        bitmap.FillRect(0, 0, 20, 5, CanvasInk(static_cast<TPixel*>(nullptr), 77));
    });
    CLayerMask* mask = layer.CreateMask(false);
    mask->SetOfs(-2, 4);
    mask->m_image.SetPixel(30, 1, TPixel16{0x8000});
    doc.GetCurrentSelectMask()->GetMask().FillRect(3, 140, 40, 9, TPixel8{200});
}

template <class TTile>
void ExpectSameInDocument(const TTile& a, int32_t ax, int32_t ay, const TTile& b, int32_t bx, int32_t by,
                          int32_t width, int32_t height)
{
    // Each bitmap is read at the document position minus its own offset, so differing offsets
    // still match if the page looks the same. The scan runs past the bitmap edges, so GetPixel
    // must accept such positions. A failed ASSERT leaves only this function, and the caller goes
    // on.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const auto pa = a.GetPixel(x - ax, y - ay);
            const auto pb = b.GetPixel(x - bx, y - by);
            ASSERT_EQ(0, std::memcmp(&pa, &pb, sizeof(pa))) << x << " " << y;
        }
    }
}

void ExpectSameLayerPixels(const CMangaLayer& a, const CMangaLayer& b)
{
    const int32_t ax = a.GetOfsX();
    const int32_t ay = a.GetOfsY();
    const int32_t bx = b.GetOfsX();
    const int32_t by = b.GetOfsY();
    // The kind of the first layer selects the bitmap on both sides, so the two layers must be of
    // the same kind.
    switch (a.GetKind()) {
    case 1: ExpectSameInDocument(a.m_image1, ax, ay, b.m_image1, bx, by, 300, 200); break;
    case 2: ExpectSameInDocument(a.m_image8, ax, ay, b.m_image8, bx, by, 300, 200); break;
    case 3: ExpectSameInDocument(a.m_image16, ax, ay, b.m_image16, bx, by, 300, 200); break;
    case 4: ExpectSameInDocument(a.m_image32, ax, ay, b.m_image32, bx, by, 300, 200); break;
    default: ExpectSameInDocument(a.m_image64, ax, ay, b.m_image64, bx, by, 300, 200); break;
    }
}

TEST(MangaDocCanvas, TwoRightTurnsEqualOneHalfTurn)
{
    for (int32_t kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        CMangaDoc twice(nullptr, nullptr, nullptr, nullptr);
        CMangaDoc once(nullptr, nullptr, nullptr, nullptr);
        for (CMangaDoc* doc : {&twice, &once}) {
            BuildSizedDoc(*doc, 300, 200, {{1, -1, kind}});
            PaintAsymmetric(*doc, *doc->GetLayer(0));
        }
        // Two quarter turns take the page from 300 x 200 through 200 x 300 and back, so both
        // documents can be compared over 300 x 200.
        twice.RotateCanvasRight(nullptr);
        twice.RotateCanvasRight(nullptr);
        once.RotateCanvas180(nullptr);
        ASSERT_EQ(once.GetWidth(), twice.GetWidth());
        const CMangaLayer& a = *twice.GetLayer(0);
        const CMangaLayer& b = *once.GetLayer(0);
        ExpectSameLayerPixels(a, b);
        ExpectSameInDocument(a.GetMask()->m_image, a.GetMask()->GetOfsX(), a.GetMask()->GetOfsY(),
                             b.GetMask()->m_image, b.GetMask()->GetOfsX(), b.GetMask()->GetOfsY(), 300, 200);
        ExpectSameInDocument(twice.GetCurrentSelectMask()->GetMask(), 0, 0, once.GetCurrentSelectMask()->GetMask(),
                             0, 0, 300, 200);
        // A fixed check, since two documents that were wrong in the same way would still match.
        // The selection's corner (3, 140) goes to (299 - 3, 199 - 140) = (296, 59).
        EXPECT_EQ(200, once.GetCurrentSelectMask()->GetMask().GetPixel(296, 59).m_v);
    }
}

// The drawn pixels of the 200 x 200 page in a bitmap whose corner is at (x, y).
template <class TTile>
int32_t DrawnOnPage(const TTile& image, int32_t x, int32_t y)
{
    // Page positions are turned into bitmap positions: with the corner at x = -1400, page column 0
    // reads bitmap column 1400.
    int32_t drawn = 0;
    for (int32_t py = 0; py < 200; ++py)
        for (int32_t px = 0; px < 200; ++px)
            drawn += image.GetPixel(px - x, py - y).m_v != 0;
    return drawn;
}

// A crop that brings another part of a text far larger than the page onto
// it draws that part, in a text object and in a text layer.
TEST(MangaDocCanvas, ACropDrawsThePartOfAHugeTextItBringsOn)
{
    ASSERT_TRUE(LoadPinnedFonts());
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 200, 200, {{1, -1, 7}, {2, -1, 8}});
    CVectorObject* object = doc.InsertVectorObject(doc.GetLayer(0), -1);
    object->SetText(u"M");
    AddLongLines(object->GetTextInfo(), kLongLineRepeats);
    object->m_prop.m_aa = true;
    ASSERT_TRUE(object->RenderText());
    CMangaLayer& text = *doc.GetLayer(1);
    AddLongLines(text.GetText().GetTextObject(), kLongLineRepeats);
    ASSERT_TRUE(text.RenderText());
    // Both texts must be only partly drawn at this point. The region from column 1400 is still
    // empty, so ink found there after the crop can only come from a new rendering.
    ASSERT_TRUE(object->IsTextPartial());
    ASSERT_TRUE(text.GetText().m_partial);
    ASSERT_EQ(0, DrawnOnPage(object->m_image32, -1400, 0));
    ASSERT_EQ(0, DrawnOnPage(text.m_image32, -1400, 0));

    doc.CropCanvas(TRect(1400, 0, 200, 200), false, nullptr);
    // The object is fetched from the list again after the crop instead of relying on the earlier
    // pointer.
    object = doc.GetLayer(0)->GetVectorList().GetItem(0);
    EXPECT_EQ(-1400, object->GetX());
    EXPECT_GT(DrawnOnPage(object->m_image32, object->GetX(), object->GetY()), 1000);
    // A text layer's position is the sum of the layer's offset and the text's own offset, so the
    // test does not depend on which of the two the crop changes.
    const int32_t x = text.GetOfsX() + text.GetText().GetOfsX();
    const int32_t y = text.GetOfsY() + text.GetText().GetOfsY();
    EXPECT_EQ(-1400, x);
    EXPECT_GT(DrawnOnPage(text.m_image32, x, y), 1000);
}

} // namespace
} // namespace vask
