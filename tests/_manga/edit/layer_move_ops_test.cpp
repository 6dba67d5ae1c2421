#include "_manga/edit/layer_move_ops.h"

#include "_manga/document/doc_mipmap.h"
#include "_manga/edit/vector_object_ops.h"
#include "_manga/image/image.h"
#include "_manga/layer/layer_effect.h"

#include "_manga/layer/manga_settings.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/tool/tool_input.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/edit_ops_fixture.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace vask {
namespace {

const int32_t kMoveW = 256;
const int32_t kMoveH = 192;
const TPixel32 kMoveInk{0xFFFF0000u};

class LayerMoveOpsTest : public EditOpsFixture {
protected:
    // Two 32-bit layers, each with a 10 x 10 square: layer 0 at (20, 30),
    // layer 1 at (100, 50); layer 0 current.
    void BuildTwo(const std::vector<int32_t>& marked = {})
    {
        Build(kMoveW, kMoveH, {{1, -1, 4}, {2, -1, 4}}, 0, marked);
        Paint(Layer(0).m_image32, TRect(20, 30, 10, 10), kMoveInk);
        Paint(Layer(1).m_image32, TRect(100, 50, 10, 10), kMoveInk);
        for (int32_t i = 0; i < 2; ++i)
            Layer(i).UpdateAll();
    }
    // The alpha of the layer's pixel at document point (x, y).
    int32_t AlphaAt(int32_t index, int32_t x, int32_t y)
    {
        CMangaLayer& layer = Layer(index);
        const int32_t lx = x - layer.GetOfsX();
        const int32_t ly = y - layer.GetOfsY();
        if (lx < 0 || ly < 0 || lx >= layer.m_image32.m_width || ly >= layer.m_image32.m_height)
            return 0;
        return static_cast<int32_t>(layer.m_image32.GetPixel(lx, ly).m_v >> 24);
    }
    int32_t Records() const { return m_undo.m_index; }
};

TEST_F(LayerMoveOpsTest, APendingMoveCommitsRoundedToWholePixels)
{
    const struct {
        double dx, dy;
        bool axisLock;
        int32_t ex, ey;
    } cases[] = {{2.5, -0.4, false, 3, 0}, {10, 3, true, 10, 0}, {-7.6, 4.49, false, -8, 4}};
    for (const auto& c : cases) {
        BuildTwo();
        m_doc.SetMoveAxisLock(c.axisLock);
        SetPendingMove(&m_edit, c.dx, c.dy, false);
        EXPECT_EQ(kLayerMoveFlags, FinishMove(&m_edit, false));
        ASSERT_EQ(1, Records());
        EXPECT_EQ(UNDO_LAYER_MOVE, Last().kind);
        EXPECT_EQ("Move Layer", Last().caption);
        EXPECT_EQ(c.ex, Last().iparam[1]);
        EXPECT_EQ(c.ey, Last().iparam[2]);
        EXPECT_EQ(255, AlphaAt(0, 20 + c.ex, 30 + c.ey));
        EXPECT_EQ(0, AlphaAt(0, 20 + c.ex - 1, 30 + c.ey - 1));
        EXPECT_FALSE(Layer(0).HasPendingMove());
        EXPECT_FALSE(Layer(1).HasPendingMove());
        m_doc.SetMoveAxisLock(false);
    }
}

TEST_F(LayerMoveOpsTest, AMoveRoundingToNothingOrOnALockedLayerRecordsNothing)
{
    BuildTwo();
    SetPendingMove(&m_edit, 0.4, -0.49, false);
    EXPECT_EQ(kLayerMoveNothing, FinishMove(&m_edit, false));
    EXPECT_EQ(0, Records());

    Layer(0).SetLocked(true);
    SetPendingMove(&m_edit, 5, 5, false);
    EXPECT_EQ(0u, CommitPendingMove(&m_edit, false));
    EXPECT_EQ(0, Records());
    EXPECT_FALSE(Layer(0).HasPendingMove());
    EXPECT_EQ(255, AlphaAt(0, 20, 30));
}

TEST_F(LayerMoveOpsTest, TwoMarkedLayersMoveAsOneStepHoldingBoth)
{
    BuildTwo({1});
    SetPendingMove(&m_edit, 6, -4, false);
    EXPECT_EQ(kLayerMoveFlags, FinishMove(&m_edit, false));
    ASSERT_EQ(1, Records());
    EXPECT_EQ(UNDO_LAYER_MOVE_MANY, Last().kind);
    EXPECT_EQ("Move Layers", Last().caption);
    EXPECT_EQ((std::vector<int>{0, 1}), Last().indexes);
    EXPECT_EQ(255, AlphaAt(0, 26, 26));
    EXPECT_EQ(255, AlphaAt(1, 106, 46));
    UndoStep(&m_doc, &m_view, &m_undo, nullptr);
    EXPECT_EQ(255, AlphaAt(0, 20, 30));
    EXPECT_EQ(255, AlphaAt(1, 100, 50));
}

// Offsets left by an align-each preview differ per layer: each layer moves
// by its own, and undo puts each back.
TEST_F(LayerMoveOpsTest, LayersMovedByDifferentOffsetsComeBackWhereTheyWere)
{
    BuildTwo({1});
    Layer(0).SetMoveOffset(5, 0);
    Layer(1).SetMoveOffset(-12, 7);
    EXPECT_EQ(kLayerMoveFlags, CommitPendingMove(&m_edit, false));
    ASSERT_EQ(1, Records());
    EXPECT_EQ("Move Layers", Last().caption);
    EXPECT_EQ(255, AlphaAt(0, 25, 30));
    EXPECT_EQ(255, AlphaAt(1, 88, 57));
    UndoStep(&m_doc, &m_view, &m_undo, nullptr);
    EXPECT_EQ(255, AlphaAt(0, 20, 30));
    EXPECT_EQ(0, AlphaAt(0, 25 + 9, 30));
    EXPECT_EQ(255, AlphaAt(1, 100, 50));
    EXPECT_EQ(0, AlphaAt(1, 88, 57));
}

TEST_F(LayerMoveOpsTest, OnlyTheSelectedVisibleObjectsOfAVectorLayerMove)
{
    Build(kMoveW, kMoveH, {{1, -1, 7}}, 0);
    CVectorObject* a = m_doc.InsertVectorObject(&Layer(0), -1);
    a->SetRect(10, 10, 20, 20);
    CVectorObject* b = m_doc.InsertVectorObject(&Layer(0), -1);
    b->SetRect(50, 50, 20, 20);
    Layer(0).GetVectorList().Select(1);
    SetPendingMove(&m_edit, 4.6, -2, false);
    EXPECT_EQ(kLayerMoveFlags, FinishMove(&m_edit, false));
    EXPECT_EQ(UNDO_VECTOR_MOVES, Last().kind);
    EXPECT_EQ("Move Vector", Last().caption);
    EXPECT_EQ(10, a->GetX());
    EXPECT_EQ(55, b->GetX());
    EXPECT_EQ(48, b->GetY());
}

// Where the selected objects stand: each box's corner and each polyline's points.
std::vector<double> ObjectPlaces(CVectorList& objects)
{
    std::vector<double> places;
    for (int32_t k = 0; k < objects.GetCount(); ++k) {
        const CVectorObject* object = objects.GetItem(k);
        places.push_back(object->GetX());
        places.push_back(object->GetY());
        for (const TPointD& p : object->m_points) {
            places.push_back(p.x);
            places.push_back(p.y);
        }
    }
    return places;
}

// A snapped move lands off the dragged distance; undo and redo give back the
// exact places and pixels from before and after it, cycle after cycle.
TEST_F(LayerMoveOpsTest, UndoAndRedoOfAGridSnappedVectorMoveAreExact)
{
    Build(kMoveW, kMoveH, {{1, -1, 7}}, 0);
    CVectorObject* box = m_doc.InsertVectorObject(&Layer(0), -1);
    box->SetRect(10, 10, 20, 20);
    CVectorObject* line = m_doc.InsertVectorObject(&Layer(0), -1);
    line->m_prop.m_kind = 2;
    line->m_points = {TPointD(40, 41), TPointD(70, 45), TPointD(61, 80)};
    Layer(0).GetVectorList().SelectList(std::vector<int32_t>{0, 1});
    Layer(0).UpdateAll();
    m_doc.GetSettings()->m_grid.SetGridVisible(true);
    m_doc.GetSettings()->m_grid.SetPixelGrid(16, 16);
    m_doc.GetSettings()->m_grid.SetSubdivisions(1);
    m_doc.GetSnapRuler()->SetGridSnap(1);
    CVectorList& objects = Layer(0).GetVectorList();
    const std::vector<double> before = ObjectPlaces(objects);
    const CImageTile32 pixelsBefore(Layer(0).m_image32);

    SetPendingMove(&m_edit, 5, 3, false);
    EXPECT_EQ(kLayerMoveFlags, FinishMove(&m_edit, true));
    ASSERT_EQ(1, Records());
    EXPECT_EQ("Move Vector", Last().caption);
    const std::vector<double> after = ObjectPlaces(objects);
    const CImageTile32 pixelsAfter(Layer(0).m_image32);
    EXPECT_EQ(16, box->GetX());
    EXPECT_EQ(16, box->GetY());
    ASSERT_FALSE(SameTilePixels(pixelsBefore, pixelsAfter));

    for (int cycle = 0; cycle < 2; ++cycle) {
        UndoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(before, ObjectPlaces(objects)) << cycle;
        EXPECT_TRUE(SameTilePixels(pixelsBefore, Layer(0).m_image32)) << cycle;
        RedoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(after, ObjectPlaces(objects)) << cycle;
        EXPECT_TRUE(SameTilePixels(pixelsAfter, Layer(0).m_image32)) << cycle;
    }
}

TEST_F(LayerMoveOpsTest, AligningMovesTheContentToTheGridPositionOnce)
{
    BuildTwo();
    const struct {
        int32_t position, x, y;
    } cases[] = {{0, 0, 0}, {4, 123, 91}, {8, 246, 182}};
    for (const auto& c : cases) {
        const int32_t before = Records();
        AlignLayer(&m_edit, c.position);
        EXPECT_EQ(before + 1, Records());
        EXPECT_EQ("Align Layer", Last().caption);
        EXPECT_EQ(255, AlphaAt(0, c.x, c.y)) << c.position;
        EXPECT_EQ(255, AlphaAt(0, c.x + 9, c.y + 9)) << c.position;
        AlignLayer(&m_edit, c.position);
        EXPECT_EQ(before + 1, Records()) << "already in place";
    }
}

TEST_F(LayerMoveOpsTest, HomogenizeSetsEveryInkedGreyPixelAndLeavesEmptyOnesEmpty)
{
    Build(kMoveW, kMoveH, {{1, -1, 2}}, 0);
    Paint(Layer(0).m_image8, TRect(10, 10, 4, 1), TPixel8{30});
    Paint(Layer(0).m_image8, TRect(10, 11, 4, 1), TPixel8{250});
    Layer(0).UpdateAll();
    HomogenizeLayer(&m_edit, 128, nullptr);
    EXPECT_EQ(UNDO_RECT_8, Last().kind);
    EXPECT_EQ("Layer (Homogenize)", Last().caption);
    EXPECT_EQ(128, Layer(0).m_image8.GetPixel(10, 10).m_v);
    EXPECT_EQ(128, Layer(0).m_image8.GetPixel(13, 11).m_v);
    EXPECT_EQ(0, Layer(0).m_image8.GetPixel(14, 11).m_v);
    EXPECT_EQ(0, Layer(0).m_image8.GetPixel(200, 150).m_v);
}

TEST_F(LayerMoveOpsTest, CentringMovesTheSelectedObjectsMeanCentreToTheCanvasCentre)
{
    Build(kMoveW, kMoveH, {{1, -1, 7}}, 0);
    CVectorObject* a = m_doc.InsertVectorObject(&Layer(0), -1);
    a->SetRect(10, 10, 20, 20);
    CVectorObject* b = m_doc.InsertVectorObject(&Layer(0), -1);
    b->SetRect(50, 30, 20, 20);
    CVectorObject* c = m_doc.InsertVectorObject(&Layer(0), -1);
    c->SetRect(0, 0, 4, 4);
    Layer(0).GetVectorList().SelectList(std::vector<int32_t>{0, 1});
    EXPECT_EQ(kLayerMoveFlags, CenterVectorObjects(&m_edit));
    EXPECT_EQ("Vector Centering", Last().caption);
    // Centres (20, 20) and (60, 40): mean (40, 30) to (128, 96).
    EXPECT_EQ(98, a->GetX());
    EXPECT_EQ(76, a->GetY());
    EXPECT_EQ(138, b->GetX());
    EXPECT_EQ(0, c->GetX());

    Layer(0).SetLocked(true);
    EXPECT_EQ(0u, CenterVectorObjects(&m_edit));
}

TEST_F(LayerMoveOpsTest, AnImageObjectGoesAboveTheCurrentObjectOfAVectorLayerOnly)
{
    CImage32 image;
    image.Resize(8, 6);
    Build(kMoveW, kMoveH, {{1, -1, 4}, {2, -1, 7}}, 0);
    AddVectorImageObject(&m_edit, image, u"pic");
    EXPECT_EQ(0, m_undo.m_index);
    m_doc.SetCurrentLayer(1);
    m_doc.InsertVectorObject(&Layer(1), -1)->SetRect(0, 0, 5, 5);
    m_doc.InsertVectorObject(&Layer(1), -1)->SetRect(0, 0, 5, 5);
    Layer(1).GetVectorList().Select(0);
    AddVectorImageObject(&m_edit, image, u"pic");
    EXPECT_EQ("Vector (Add)", Last().caption);
    EXPECT_EQ(1, Last().iparam[1]);
    CVectorObject* added = Layer(1).GetVectorList().GetItem(1);
    EXPECT_EQ(7, added->GetKind());
    EXPECT_EQ(u"pic", added->m_prop.m_name);
    EXPECT_EQ(m_doc.GetDpi(), added->m_prop.m_dpi);
}

// A text far wider than the page whose edges are too wide to draw any part
// of it, or whose size is too large to draw (as a file from a larger page,
// or of a size the text dialog does not take, may hold), moves only while
// its drawn part covers the page; a move or an alignment that needs a part
// it cannot draw leaves the layer as it was, records nothing and names the
// layer for the window, with its size when that is why.
TEST_F(LayerMoveOpsTest, AMoveOfATextThatCannotBeDrawnThereIsRefusedAndNamed)
{
    ASSERT_TRUE(LoadPinnedFonts());
    const auto drag = [this](int32_t dx) {
        SetPendingMove(&m_edit, dx, 0, false);
        FinishMove(&m_edit, false);
    };
    const struct {
        const char* step;
        std::function<void()> run;
        const char* caption;
    } cases[] = {
        {"short drag", [&] { drag(-10); }, "Move Text"},
        {"long drag", [&] { drag(-1400); }, nullptr},
        {"align right", [&] { AlignLayer(&m_edit, 2); }, nullptr},
    };
    for (const bool bySize : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(bySize ? "size" : "edges");
            SCOPED_TRACE(c.step);
            Build(kMoveW, kMoveH, {{1, -1, 8}}, 0);
            CMangaLayer& layer = Layer(0);
            layer.SetName(u"wide");
            CTextInfo& text = layer.GetText().GetTextObject();
            AddLongLines(text, kLongLineRepeats);
            ASSERT_TRUE(layer.RenderText());
            ASSERT_TRUE(layer.GetText().m_partial);
            if (bySize) {
                text.m_charSize = 25000.0;
            } else {
                text.m_edgePixel[0] = 5000;
                text.m_edgePixel[1] = 5000;
            }
            const CImageTile32 pixels(layer.m_image32);
            const TRect drawn = layer.GetText().m_drawnPart;
            m_doc.ClearModified();
            c.run();
            EXPECT_FALSE(layer.HasPendingMove());
            if (c.caption != nullptr) {
                ASSERT_EQ(1, Records());
                EXPECT_EQ(c.caption, Last().caption);
                EXPECT_NE(0, layer.GetText().GetOfsX());
                EXPECT_TRUE(m_edit.TakeRefusedTexts().empty());
                EXPECT_TRUE(m_edit.TakeRefusedTextSizes().empty());
                continue;
            }
            EXPECT_EQ(0, Records());
            EXPECT_EQ(0, layer.GetText().GetOfsX());
            EXPECT_EQ(drawn, layer.GetText().m_drawnPart);
            EXPECT_TRUE(SameTilePixels(pixels, layer.m_image32));
            EXPECT_FALSE(m_doc.IsModified());
            const std::vector<TTextSizeRefusal> sizes = m_edit.TakeRefusedTextSizes();
            EXPECT_EQ(bySize ? std::vector<WString>() : std::vector<WString>{u"wide"}, m_edit.TakeRefusedTexts());
            ASSERT_EQ(bySize ? 1u : 0u, sizes.size());
            if (bySize) {
                EXPECT_EQ(u"wide", sizes[0].m_name);
                EXPECT_EQ(25000.0, sizes[0].m_size);
                EXPECT_EQ(1, sizes[0].m_unit);
                EXPECT_EQ(25000.0, sizes[0].m_pixels);
                EXPECT_EQ(m_doc.GetDpi(), sizes[0].m_dpi);
            }
            EXPECT_TRUE(m_edit.TakeRefusedTexts().empty());
            EXPECT_TRUE(m_edit.TakeRefusedTextSizes().empty());
        }
    }
}

// A text set in a size that is not drawn (as a file may hold) keeps its
// angle and its pixels when its layer is turned: nothing is recorded, the
// document is not marked and its size is named for the window. At a size
// that is drawn the same text turns.
TEST_F(LayerMoveOpsTest, ATurnOfATextOfASizeThatIsNotDrawnIsRefusedAndNamed)
{
    ASSERT_TRUE(LoadPinnedFonts());
    Build(kMoveW, kMoveH, {{1, -1, 8}}, 0);
    CMangaLayer& layer = Layer(0);
    layer.SetName(u"huge");
    CTextInfo& text = layer.GetText().GetTextObject();
    AddLongLines(text, 2);
    ASSERT_TRUE(layer.RenderText());
    text.m_charSize = 25000.0;
    const CImageTile32 pixels(layer.m_image32);
    m_doc.ClearModified();
    EXPECT_EQ(0u, RotateLayer(&m_edit, 30.0, 1, nullptr));
    EXPECT_EQ(0, Records());
    EXPECT_EQ(0.0, text.m_rotRad);
    EXPECT_TRUE(SameTilePixels(pixels, layer.m_image32));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_edit.TakeRefusedTexts().empty());
    const std::vector<TTextSizeRefusal> sizes = m_edit.TakeRefusedTextSizes();
    ASSERT_EQ(1u, sizes.size());
    EXPECT_EQ(u"huge", sizes[0].m_name);
    EXPECT_EQ(25000.0, sizes[0].m_pixels);

    text.m_charSize = 48.0;
    EXPECT_NE(0u, RotateLayer(&m_edit, 30.0, 1, nullptr));
    EXPECT_EQ(1, Records());
    EXPECT_NEAR(-M_PI / 6.0, text.m_rotRad, 1e-12);
    EXPECT_TRUE(m_edit.TakeRefusedTextSizes().empty());
}

// Texts far wider than the page, drawn only in their part on it, in two
// text layers (the first with an edge effect) and a vector layer, all
// selected. The screen's composite is drawn once.
class TextLayerMoveTest : public LayerMoveOpsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadPinnedFonts());
        Build(kMoveW, kMoveH, {{1, -1, 8}, {2, -1, 8}, {3, -1, 7}}, 0, {1, 2});
        Layer(0).GetEffect().SetEffect(1);
        for (int32_t i = 0; i < 2; ++i) {
            AddLongLines(Layer(i).GetText().GetTextObject(), kLongLineRepeats);
            ASSERT_TRUE(Layer(i).RenderText());
            Layer(i).UpdateAll();
            ASSERT_TRUE(Layer(i).GetText().m_partial);
        }
        CVectorObject* object = m_doc.InsertVectorObject(&Layer(2), -1);
        object->SetText(u"M");
        AddLongLines(object->GetTextInfo(), kLongLineRepeats);
        object->m_prop.m_aa = true;
        ASSERT_TRUE(object->RenderText());
        ASSERT_TRUE(object->IsTextPartial());
        Layer(2).UpdateAll();
        m_doc.GetMipmap()->SetEnabled(true);
        m_doc.GetMipmap()->RenderAll();
    }
    CVectorObject& Object() { return *Layer(2).GetVectorList().GetItem(0); }
    // The page in the pixels of text layer index.
    TRect PageInLayer(int32_t index)
    {
        CMangaLayer& layer = Layer(index);
        return TRect(-(layer.GetOfsX() + layer.GetText().GetOfsX()), -(layer.GetOfsY() + layer.GetText().GetOfsY()),
                     kMoveW, kMoveH);
    }
    static int32_t DrawnIn(const CImageTile32& image, const TRect& rect)
    {
        const CImageTile32 empty(image.m_width, image.m_height);
        return CountDifferingPixels(image, empty, rect, 0);
    }
    // Whether the edge effect's render on the page is what rendering it again gives.
    bool EffectIsCurrent(int32_t index)
    {
        CLayerEffect& effect = Layer(index).GetEffect();
        const CImageTile32 shown(effect.m_render32);
        Layer(index).RenderEffect(nullptr);
        return CountDifferingPixels(shown, effect.m_render32, PageInLayer(index), 100) == 0;
    }
    // Whether the screen's composite is what compositing the page afresh gives.
    bool ScreenIsCurrent()
    {
        CDocMipmap& mipmap = *m_doc.GetMipmap();
        mipmap.RenderAll();
        const CImageTile32 shown(mipmap.GetImage());
        mipmap.InvalidateAll();
        mipmap.RenderAll();
        return SameTilePixels(shown, mipmap.GetImage());
    }
};

// Every path that moves the selected layers together brings the part of
// each text that comes onto the page to the screen, with its edges, and
// marks the layers changed, as a move of one layer does; undo and redo too.
TEST_F(TextLayerMoveTest, TextsMovedTogetherShowThePartThatComesOntoThePage)
{
    const int32_t textWidth = Layer(0).m_image32.m_width;
    const struct {
        const char* step;
        std::function<void()> run;
        int32_t x;
    } steps[] = {
        {"move", [&] { MoveLayersBy(&m_edit, -1400, 0); }, -1400},
        {"undo move", [&] { UndoStep(&m_doc, &m_view, &m_undo, nullptr); }, 0},
        {"redo move", [&] { RedoStep(&m_doc, &m_view, &m_undo, nullptr); }, -1400},
        {"align right edges", [&] { MoveEachLayer(&m_edit, 2, 0, 1); }, kMoveW - textWidth},
        {"undo align", [&] { UndoStep(&m_doc, &m_view, &m_undo, nullptr); }, -1400},
        {"redo align", [&] { RedoStep(&m_doc, &m_view, &m_undo, nullptr); }, kMoveW - textWidth},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        uint32_t edits[3];
        for (int32_t i = 0; i < 3; ++i)
            edits[i] = Layer(i).GetEditCount();
        s.run();
        for (int32_t i = 0; i < 2; ++i) {
            ASSERT_EQ(s.x, -PageInLayer(i).x) << i;
            EXPECT_GT(DrawnIn(Layer(i).m_image32, PageInLayer(i)), 1000) << i;
        }
        const TRect pageInObject(-Object().GetX(), -Object().GetY(), kMoveW, kMoveH);
        EXPECT_GT(DrawnIn(Object().m_image32, pageInObject), 1000);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_GT(Layer(i).GetEditCount(), edits[i]) << i << " marked changed";
        EXPECT_TRUE(EffectIsCurrent(0));
        EXPECT_TRUE(ScreenIsCurrent());
    }
}

// Of texts moved together, one whose edges are too wide to draw the part
// the new place shows stays where it was, unrecorded, and is named; the
// others move as one step, and undo and redo put them back and forth.
TEST_F(TextLayerMoveTest, ATextMovedWithOthersThatCannotBeDrawnThereStaysAndIsNamed)
{
    CMangaLayer& wide = Layer(1);
    wide.SetName(u"wide");
    wide.GetText().GetTextObject().m_edgePixel[0] = 5000;
    wide.GetText().GetTextObject().m_edgePixel[1] = 5000;
    const int32_t textWidth = Layer(0).m_image32.m_width;
    const struct {
        const char* step;
        std::function<void()> run;
        int32_t x;
    } moves[] = {
        {"move", [&] { MoveLayersBy(&m_edit, -1400, 0); }, -1400},
        {"align right edges", [&] { MoveEachLayer(&m_edit, 2, 0, 1); }, kMoveW - textWidth},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.step);
        const int32_t records = Records();
        const int32_t startX = -PageInLayer(0).x;
        const CImageTile32 pixels(wide.m_image32);
        const TRect drawn = wide.GetText().m_drawnPart;
        const TRect page = PageInLayer(1);
        m.run();
        EXPECT_EQ(records + 1, Records());
        EXPECT_EQ(m.x, -PageInLayer(0).x);
        EXPECT_EQ(page, PageInLayer(1));
        EXPECT_EQ(drawn, wide.GetText().m_drawnPart);
        EXPECT_TRUE(SameTilePixels(pixels, wide.m_image32));
        EXPECT_EQ(std::vector<WString>{u"wide"}, m_edit.TakeRefusedTexts());
        UndoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(startX, -PageInLayer(0).x);
        EXPECT_EQ(page, PageInLayer(1));
        RedoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ(m.x, -PageInLayer(0).x);
        EXPECT_EQ(page, PageInLayer(1));
        EXPECT_TRUE(SameTilePixels(pixels, wide.m_image32));
    }
}

// "BOO" at 1024 pt (the text dialog's largest size, 8533 pixels) on a
// 1000 x 800 page at 600 dpi, inside the 20000-pixel box a text is drawn in
// but far larger than the page and so drawn only in its part on it, beside
// a second text layer that renders the same text afresh wherever the first
// now stands.
class HugeTextMoveTest : public LayerMoveOpsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadPinnedFonts());
        Build(1000, 800, {{1, -1, 8}, {2, -1, 8}}, 0);
        m_doc.SetDpi(600);
        m_env.m_toolState.SetMoveTool();
        for (int32_t i = 0; i < 2; ++i) {
            CTextInfo& info = Layer(i).GetText().GetTextObject();
            info.SetFont(u"DejaVu Sans", 0);
            info.m_unit = 0;
            info.m_charSize = 1024.0;
            info.AddLine(u"BOO");
        }
        Layer(0).GetText().SetOfs(20, 20);
        ASSERT_TRUE(Layer(0).RenderText());
        ASSERT_TRUE(Layer(0).GetText().m_partial);
    }
    // A drag of the move tool by (dx, dy), committed, snapped, as its release
    // or the next press commits it.
    void Drag(double dx, double dy)
    {
        CMangaToolInput* input = m_edit.GetToolInput();
        input->SetLayerMoveDrag(true);
        input->DragMoveTool(dx, dy);
        input->CommitLayerMove();
    }
    // The page's pixel (x, y) of text layer index.
    uint32_t PagePixel(int32_t index, int32_t x, int32_t y)
    {
        CMangaLayer& layer = Layer(index);
        const int32_t lx = x - layer.GetOfsX() - layer.GetText().GetOfsX();
        const int32_t ly = y - layer.GetOfsY() - layer.GetText().GetOfsY();
        const CImageTile32& image = layer.m_image32;
        return lx >= 0 && ly >= 0 && lx < image.m_width && ly < image.m_height ? image.GetPixel(lx, ly).m_v : 0;
    }
    // The page pixels of the moved text that differ from a fresh render of it where it stands.
    int32_t DifferFromFreshRender(int32_t& inked)
    {
        CMangaLayer& moved = Layer(0);
        Layer(1).GetText().SetOfs(moved.GetOfsX() + moved.GetText().GetOfsX(),
                                  moved.GetOfsY() + moved.GetText().GetOfsY());
        EXPECT_TRUE(Layer(1).RenderText());
        int32_t differ = 0;
        inked = 0;
        for (int32_t y = 0; y < 800; ++y)
            for (int32_t x = 0; x < 1000; ++x) {
                const uint32_t shown = PagePixel(0, x, y);
                differ += shown != PagePixel(1, x, y);
                inked += shown >> 24 != 0;
            }
        return differ;
    }
};

// Every way the move tool moves the text brings the part the page now shows
// onto it, drawn where it belongs: after each step the page is what a fresh
// render of the text there gives.
TEST_F(HugeTextMoveTest, EachMoveShowsWhatAFreshRenderOfTheTextThereShows)
{
    const struct {
        const char* step;
        std::function<void()> run;
    } steps[] = {
        {"drag", [&] { Drag(-480, -2496); }},
        {"drag in two pieces", [&] { Drag(-350.25, 150); Drag(-350.5, 150); }},
        {"undo", [&] { UndoStep(&m_doc, &m_view, &m_undo, nullptr); }},
        {"undo again", [&] { UndoStep(&m_doc, &m_view, &m_undo, nullptr); }},
        {"redo", [&] { RedoStep(&m_doc, &m_view, &m_undo, nullptr); }},
        {"arrow keys", [&] { NudgeLayers(&m_edit, -900, -900); m_edit.GetToolInput()->CommitLayerMove(); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.run();
        // Each place shows ink on the page, so that the comparison tells.
        int32_t inked = 0;
        EXPECT_EQ(0, DifferFromFreshRender(inked));
        EXPECT_GT(inked, 10000);
    }
}

} // namespace
} // namespace vask
