// test-labels: threads
// Two canvas windows drawing at once, each on its own canvas thread: on two
// documents each stroke draws with what its own canvas owns; on two views
// of one document the second press waits for the first view's stroke.
#include "_manga/engine/canvas_thread.h"

#include "_manga/brush/brush_images.h"
#include "_manga/brush/unified_presets.h"
#include "_manga/brush/unified_tip.h"
#include "_manga/document/brush_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/undo/undo_record.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/stroke_canvas.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vask {
namespace {

bool WaitDrained(const VornelCanvasThread& thread)
{
    return WaitUntil([&] { return thread.IsDrained() && !thread.IsBusy(); });
}

// A long wavy stroke across the canvas, or a short one lower down.
std::vector<TPointD> LongStroke()
{
    std::vector<TPointD> points;
    for (int i = 0; i <= 300; ++i)
        points.push_back(TPointD(20.0 + i, 60.0 + 30.0 * ((i / 25) % 2 == 0 ? i % 25 : 25 - i % 25) / 25.0));
    return points;
}

std::vector<TPointD> ShortStroke()
{
    std::vector<TPointD> points;
    for (int i = 0; i <= 40; ++i)
        points.push_back(TPointD(60.0 + 4.0 * i, 200.0 + (i % 7)));
    return points;
}

// Queues the stroke's press and moves on the canvas thread.
void QueuePressAndMoves(VornelCanvasThread& thread, const std::vector<TPointD>& points,
                        const TPenState& pen = TPenState())
{
    thread.Press(points.front().x, points.front().y, pen, -1, kContactMouse);
    for (size_t i = 1; i < points.size(); ++i)
        thread.Move(points[i].x, points[i].y, pen, -1, kContactMouse);
}

void QueueRelease(VornelCanvasThread& thread, const std::vector<TPointD>& points,
                  const TPenState& pen = TPenState())
{
    thread.Release(points.back().x, points.back().y, pen, -1, kContactMouse);
}

// Queues the whole stroke on the canvas thread.
void QueueStroke(VornelCanvasThread& thread, const std::vector<TPointD>& points, const TPenState& pen = TPenState())
{
    QueuePressAndMoves(thread, points, pen);
    QueueRelease(thread, points, pen);
}

// The same stroke at once on the calling thread, through the controller.
void DrawStroke(CMangaCanvas& canvas, const std::vector<TPointD>& points, int32_t pointerId = -1,
                int32_t kind = kContactMouse, const TPenState& pen = TPenState())
{
    canvas.PenDown(points.front().x, points.front().y, pen, pointerId, kind);
    for (size_t i = 1; i < points.size(); ++i)
        canvas.PenMove(points[i].x, points[i].y, pen, pointerId, kind);
    canvas.PenUp(points.back().x, points.back().y, pen, pointerId, kind);
}

// Where a view holds the document with its pen down.
const TPointD kHoldPoint(380.0, 280.0);

// A canvas window over the stroke canvas's engine: a new document, or a
// second view of another window's document.
struct TWindow {
    TWindow(CMangaEngine* engine, CMangaDocHolder* holder)
        : m_canvas(holder != nullptr ? new CMangaCanvas(engine, holder) : new CMangaCanvas(engine))
    {
        if (holder == nullptr)
            m_canvas->ResetDocument(400, 300, 4, 350);
        m_canvas->ResizeView(400, 300);
        m_canvas->GetView()->GetViewTransform()->SetZoom(1.0);
        m_canvas->GetView()->PlacePointAt(0.0, 0.0, 0, 0);
        m_thread.SetCanvas(m_canvas.get());
    }
    CMangaUndo* Undo() const { return m_canvas->GetHolder()->GetUndo(); }
    // The pen pressed at the hold point through the window's direct calls:
    // the document is this view's until LetGo, other views' events queue.
    void Hold() { m_thread.DirectPress(kHoldPoint.x, kHoldPoint.y, TPenState(), -1, kContactMouse); }
    void LetGo() { m_thread.DirectRelease(kHoldPoint.x, kHoldPoint.y, TPenState(), -1, kContactMouse); }
    const CImageTile32& Pixels() const
    {
        const CMangaDoc* doc = m_canvas->GetDoc();
        return doc->GetLayer(doc->GetCurrentIndex())->m_image32;
    }

    std::unique_ptr<CMangaCanvas> m_canvas;
    VornelCanvasThread m_thread;
};

class CanvasStrokesThreadsTest : public ::testing::Test {
protected:
    CanvasStrokesThreadsTest() { GetMangaEngine()->GetSettings()->m_eventThread = 1; }
    ~CanvasStrokesThreadsTest() override { GetMangaEngine()->GetSettings()->m_eventThread = 0; }

    // The pixels of the strokes drawn one after the other on one canvas
    // alone, and its undo depth.
    std::string DrawnAlone(const std::vector<std::vector<TPointD>>& strokes, int32_t& records)
    {
        TStrokeCanvas alone(4);
        for (const std::vector<TPointD>& points : strokes)
            DrawStroke(*alone.m_canvas, points);
        records = alone.Undo()->m_index;
        return PixelPrint(alone.Layer()->m_image32);
    }

    // The long stroke on a new window, `change` called on this (the GUI)
    // thread with a count meanwhile: again and again until the stroke has
    // begun (early), else 20 times once it has; the window's pixels and
    // undo depth when drained.
    std::string DrawLongStrokeWhile(bool early, const std::function<void(int)>& change, int32_t& records)
    {
        TWindow a(m_base.m_engine.get(), nullptr);
        QueuePressAndMoves(a.m_thread, LongStroke());
        int count = 0;
        const auto begun = [&] { return a.m_canvas->GetEdit()->GetTools()->IsStroking(); };
        EXPECT_TRUE(WaitUntil([&] {
            if (!early)
                return begun();
            change(count++);
            return begun();
        }));
        while (!early && count < 20)
            change(count++);
        QueueRelease(a.m_thread, LongStroke());
        EXPECT_TRUE(WaitDrained(a.m_thread));
        records = a.Undo()->m_index;
        return PixelPrint(a.Pixels());
    }

    // View b holds the document with its pen down while `queue` queues
    // another window's events: `pressed(true)` before them, `pressed(false)`
    // after, as the GUI thread changes what the presses took; then b lets go.
    static void QueueBehindHold(TWindow& b, const std::function<void(bool)>& pressed,
                                const std::function<void()>& queue)
    {
        pressed(true);
        b.Hold();
        ASSERT_TRUE(b.m_canvas->IsMouseDown());
        queue();
        pressed(false);
        b.LetGo();
    }

    // The windows' brush, as TStrokeCanvas sets it up.
    TStrokeCanvas m_base{4};
};

TEST_F(CanvasStrokesThreadsTest, TwoDocumentsDrawnAtOnceEachKeepExactlyTheirOwnStroke)
{
    int32_t recordsA = 0;
    int32_t recordsB = 0;
    const std::string aloneA = DrawnAlone({LongStroke()}, recordsA);
    const std::string aloneB = DrawnAlone({ShortStroke()}, recordsB);
    ASSERT_EQ(recordsA, 1);
    ASSERT_EQ(recordsB, 1);
    ASSERT_NE(aloneA, aloneB);

    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), nullptr);
    ASSERT_NE(a.m_canvas->GetDoc(), b.m_canvas->GetDoc());
    QueueStroke(a.m_thread, LongStroke());
    QueueStroke(b.m_thread, ShortStroke());
    ASSERT_TRUE(WaitDrained(a.m_thread));
    ASSERT_TRUE(WaitDrained(b.m_thread));

    EXPECT_EQ(PixelPrint(a.Pixels()), aloneA);
    EXPECT_EQ(PixelPrint(b.Pixels()), aloneB);
    ASSERT_EQ(a.Undo()->m_index, 1);
    ASSERT_EQ(b.Undo()->m_index, 1);
    EXPECT_EQ(a.Undo()->GetRecord(0)->caption, "Brush");
    EXPECT_EQ(b.Undo()->GetRecord(0)->caption, "Brush");
    // Each record gives back exactly its own document's blank layer.
    const std::string blank = PixelPrint(CImageTile32(400, 300));
    a.m_canvas->Undo();
    b.m_canvas->Undo();
    EXPECT_EQ(PixelPrint(a.Pixels()), blank);
    EXPECT_EQ(PixelPrint(b.Pixels()), blank);
}

TEST_F(CanvasStrokesThreadsTest, TwoViewsOfOneDocumentDrawTheirStrokesOneAfterTheOther)
{
    int32_t records = 0;
    const std::string alone = DrawnAlone({LongStroke(), ShortStroke()}, records);
    ASSERT_EQ(records, 2);

    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    ASSERT_EQ(a.m_canvas->GetDoc(), b.m_canvas->GetDoc());
    QueueStroke(a.m_thread, LongStroke());
    QueueStroke(b.m_thread, ShortStroke());
    ASSERT_TRUE(WaitDrained(a.m_thread));
    ASSERT_TRUE(WaitDrained(b.m_thread));

    EXPECT_EQ(PixelPrint(a.Pixels()), alone);
    ASSERT_EQ(a.Undo()->m_index, 2);
    EXPECT_EQ(a.Undo()->GetRecord(0)->caption, "Brush");
    EXPECT_EQ(a.Undo()->GetRecord(1)->caption, "Brush");
    // The second record holds the short stroke alone, the first the long one.
    int32_t ignored = 0;
    b.m_canvas->Undo();
    EXPECT_EQ(PixelPrint(a.Pixels()), DrawnAlone({LongStroke()}, ignored));
    b.m_canvas->Undo();
    EXPECT_EQ(PixelPrint(a.Pixels()), PixelPrint(CImageTile32(400, 300)));
}

// A finger painting on view A runs on the GUI thread through the window's
// direct calls while view B's queue is idle; B's pen stroke, queued
// meanwhile, waits until the finger is lifted instead of drawing into the
// middle of A's stroke.
TEST_F(CanvasStrokesThreadsTest, AStrokeOfDirectCallsHoldsTheDocumentUntilItsRelease)
{
    m_base.m_engine->SetSingleTouchPaint(true);
    const int32_t finger = 7;
    TStrokeCanvas alone(4);
    alone.m_engine->SetSingleTouchPaint(true);
    DrawStroke(*alone.m_canvas, LongStroke(), finger, kContactTouch);
    const std::string fingerAlone = PixelPrint(alone.Layer()->m_image32);
    ASSERT_EQ(alone.Undo()->m_index, 1);

    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    const std::vector<TPointD> points = LongStroke();
    const TPenState pen;
    a.m_thread.DirectPress(points.front().x, points.front().y, pen, finger, kContactTouch);
    const size_t half = points.size() / 2;
    for (size_t i = 1; i < half; ++i)
        a.m_thread.DirectMove(points[i].x, points[i].y, pen, finger, kContactTouch);
    ASSERT_TRUE(a.m_canvas->IsStroking());
    QueueStroke(b.m_thread, ShortStroke());
    for (size_t i = half; i < points.size(); ++i)
        a.m_thread.DirectMove(points[i].x, points[i].y, pen, finger, kContactTouch);
    a.m_thread.DirectRelease(points.back().x, points.back().y, pen, finger, kContactTouch);
    ASSERT_TRUE(WaitDrained(b.m_thread));
    ASSERT_TRUE(WaitUntil([&] { return !a.m_thread.IsBusy(); }));

    // The finger's record first, the pen's second: undoing once leaves the finger's stroke alone.
    ASSERT_EQ(a.Undo()->m_index, 2);
    b.m_canvas->Undo();
    EXPECT_EQ(PixelPrint(a.Pixels()), fingerAlone);
    b.m_canvas->Undo();
    EXPECT_EQ(PixelPrint(a.Pixels()), PixelPrint(CImageTile32(400, 300)));
}

// The brush preview a panel draws of the current brush on the GUI thread
// while a press is queued leaves the brush as it is: the stroke takes the
// brush's own size at its press, not the preview's smaller one.
TEST_F(CanvasStrokesThreadsTest, BrushPreviewsDrawnAtThePressLeaveTheStrokeAsPressed)
{
    int32_t records = 0;
    const std::string alone = DrawnAlone({LongStroke()}, records);
    // A preview 8 pixels high draws the size-12 brush at size 4.
    CImage32 preview(40, 8);
    const auto drawPreview = [&](int) { DrawBrushPreview(&m_base.m_brush, preview, 0); };
    EXPECT_EQ(DrawLongStrokeWhile(true, drawPreview, records), alone);
    EXPECT_EQ(records, 1);
    EXPECT_EQ(m_base.m_brush.GetSize(), 12.0);
}

// A 48-pixel tip image: a disc, or the whole square.
CImage32 TipImage(bool disc)
{
    CImage32 tip(48, 48);
    tip.Fill(TPixel32{0});
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 48; ++x)
            if (!disc || std::hypot(x - 23.5, y - 23.5) < 20.0)
                tip.SetPixel(x, y, TPixel32{0xFF000000u});
    return tip;
}

// A unified brush with one bitmap tip, the disc, in the environment's tip images.
void UseBitmapBrush(TStrokeCanvas& c)
{
    MakeUnifiedBase(c.m_brush);
    c.m_brush.SetSize(16.0, true);
    TBrushImages& images = c.Env()->GetBrushImages();
    images.m_tips[0].SetSlot(TipImage(true), u"disc", 0, 0);
    TUnifiedTip& block = c.m_brush.m_unified.m_blocks[0];
    block.SetImageCache(&images.m_tips[0]);
    block.GetTipAt(0).SetKind(kTipBmp);
    block.GetTipAt(0).m_rotType = kRotNone;
    c.m_engine->SelectBrush(&c.m_brush);
}

// The GUI thread resizes the shared brush and loads other tips into the
// shared images while one window's stroke draws on its canvas thread, or
// after its press was queued and before the thread has begun the stroke
// (another view's stroke may hold it back that long): the stroke draws with
// the brush and tip the press found.
TEST_F(CanvasStrokesThreadsTest, TheSharedBrushChangedAfterThePressLeavesTheStrokeAsPressed)
{
    TStrokeCanvas alone(4);
    UseBitmapBrush(alone);
    DrawStroke(*alone.m_canvas, LongStroke());
    const std::string expected = PixelPrint(alone.Layer()->m_image32);
    ASSERT_NE(expected, PixelPrint(CImageTile32(400, 300)));

    const auto changeBrush = [&](int count) {
        m_base.m_brush.SetSize(count % 2 == 0 ? 40.0 : 8.0, true);
        m_base.Env()->GetBrushImages().m_tips[0].SetSlot(TipImage(count % 2 != 0), u"tip", 0, 0);
    };
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "before the stroke begins" : "while it draws");
        UseBitmapBrush(m_base);
        int32_t records = 0;
        EXPECT_EQ(DrawLongStrokeWhile(early, changeBrush, records), expected);
        EXPECT_EQ(records, 1);
    }
}


// What the last stroke of a canvas drew and drew with: the layer's pixels,
// the stroke's colours, its smoothing, the engine's draw type and erase
// mode, and its processed samples.
std::string StrokePrint(CMangaCanvas& canvas)
{
    const CMangaDoc* doc = canvas.GetDoc();
    CMangaEdit* edit = canvas.GetEdit();
    const TStrokeColor& color = edit->GetTools()->GetStrokeColor();
    std::ostringstream out;
    out << PixelPrint(doc->GetLayer(doc->GetCurrentIndex())->m_image32) << std::hex << " fore " << color.m_fore
        << " back " << color.m_back << std::dec << " erase " << int(color.m_erase) << " aa " << int(color.m_antiAlias)
        << " gamma " << color.m_pressureGamma << " window " << edit->GetStroke().m_windowSize << " curve "
        << edit->GetStroke().m_curve << " type " << edit->GetBrushEngine().GetDrawType() << " engine erase "
        << edit->GetBrushEngine().IsEraseMode();
    std::ostringstream samples;
    for (const TPenSample& s : edit->GetTools()->GetProcessedSamples())
        samples << " " << s.m_x << "," << s.m_y << "," << s.m_state.m_pressure << "," << s.m_speed;
    out << " samples " << std::hash<std::string>()(samples.str());
    return out.str();
}

// Every environment setting a stroke draws with, changed on the GUI thread
// after window A's press was queued behind view B's held stroke: A's stroke
// draws as pressed. Each case's change alone would draw otherwise.
TEST_F(CanvasStrokesThreadsTest, EverySettingChangedWhileTheStrokeWaitsLeavesItAsPressed)
{
    const struct {
        const char* name;
        std::function<void(TStrokeCanvas&, bool)> set;
    } cases[] = {
        {"foreground colour",
         [](TStrokeCanvas& c, bool pressed) { c.Env()->SetForeColor(pressed ? 0xFFFF0000u : 0xFF0000FFu); }},
        {"background colour",
         [](TStrokeCanvas& c, bool pressed) { c.Env()->SetBackColor(pressed ? 0xFF00FF00u : 0xFF808080u); }},
        {"transparent colour",
         [](TStrokeCanvas& c, bool pressed) { c.Env()->SetForeColor(pressed ? 0u : 0xFF000000u); }},
        {"anti-aliasing", [](TStrokeCanvas& c, bool pressed) { c.Env()->m_brushAA = !pressed; }},
        {"pressure gamma", [](TStrokeCanvas& c, bool pressed) { c.Env()->m_pressureGamma = pressed ? 3.0 : 0.3; }},
        {"pressure", [](TStrokeCanvas& c, bool pressed) { c.Env()->m_usePressure = !pressed; }},
        {"stroke curve", [](TStrokeCanvas& c, bool pressed) { c.Env()->m_strokeCurve = pressed ? 0 : 1; }},
        {"stabilizer window", [](TStrokeCanvas& c, bool pressed) { c.Env()->m_brushCorrection = pressed ? 12 : 0; }},
        {"first-pressure softening", [](TStrokeCanvas& c, bool pressed) { c.Env()->m_firstPressureSoft = pressed; }},
        {"pressure zero at both ends", [](TStrokeCanvas& c, bool pressed) { c.Env()->m_brushBothZero = pressed; }},
        {"speed scale", [](TStrokeCanvas& c, bool pressed) { c.Env()->m_speedScale = pressed ? 4 : 0; }},
        {"pattern mode",
         [](TStrokeCanvas& c, bool pressed) {
             c.ToolState()->SetCloneTool();
             c.Env()->m_patternMode = pressed ? 0 : 2;
         }},
        {"selection pen anti-aliasing",
         [](TStrokeCanvas& c, bool pressed) {
             c.Settings()->m_selectionPenMode = 1;
             c.Env()->m_selectPenAA = !pressed;
         }},
    };
    TPenState pen;
    pen.SetPressure(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawnAlone = [&](bool pressed) {
            TStrokeCanvas alone(4);
            c.set(alone, pressed);
            DrawStroke(*alone.m_canvas, {kHoldPoint});
            DrawStroke(*alone.m_canvas, LongStroke(), -1, kContactMouse, pen);
            return StrokePrint(*alone.m_canvas);
        };
        const std::string expected = drawnAlone(true);
        ASSERT_NE(drawnAlone(false), expected);

        TStrokeCanvas base(4);
        TWindow a(base.m_engine.get(), nullptr);
        TWindow b(base.m_engine.get(), a.m_canvas->GetHolder());
        QueueBehindHold(
            b, [&](bool pressed) { c.set(base, pressed); }, [&] { QueueStroke(a.m_thread, LongStroke(), pen); });
        ASSERT_TRUE(WaitDrained(a.m_thread));
        EXPECT_EQ(StrokePrint(*a.m_canvas), expected);
        EXPECT_EQ(a.Undo()->m_index, 2);
    }
}

// A filled rectangle, a filled polygon and a bucket fill queued behind view
// B's press of the same tool, pressed in red; blue is picked on the GUI
// thread before they run: each is filled red, as after a press of B's in
// another view of a canvas alone (B's own bucket fill, released after the
// change, lies under A's).
TEST_F(CanvasStrokesThreadsTest, ShapesAndFillsQueuedBeforeAColourChangeFillWithThePressedColour)
{
    const std::vector<TPointD> drag = {TPointD(40.0, 40.0), TPointD(70.0, 60.0), TPointD(100.0, 90.0)};
    const std::vector<TPointD> corners = {TPointD(40.0, 40.0), TPointD(120.0, 40.0), TPointD(80.0, 120.0)};
    const struct {
        const char* name;
        std::function<void(CToolState&)> tool;
        std::vector<std::vector<TPointD>> presses;
        bool doubleClick;
    } cases[] = {
        {"rectangle", [](CToolState& t) { t.SetFillRectTool(); }, {drag}, false},
        {"polygon", [](CToolState& t) { t.SetFillPolygonTool(); }, {{corners[0]}, {corners[1]}, {corners[2]}}, true},
        {"bucket", [](CToolState& t) { t.SetBucketTool(); }, {{TPointD(60.0, 60.0)}}, false},
    };
    const uint32_t red = 0xFFFF0000u;
    const auto setUp = [&](TStrokeCanvas& c, const std::function<void(CToolState&)>& tool) {
        c.Env()->SetForeColor(red);
        c.Env()->m_bucketBlackGuard = false;
        tool(*c.ToolState());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStrokeCanvas alone(4);
        setUp(alone, c.tool);
        TWindow other(alone.m_engine.get(), alone.m_canvas->GetHolder());
        DrawStroke(*other.m_canvas, {kHoldPoint});
        for (const std::vector<TPointD>& points : c.presses)
            DrawStroke(*alone.m_canvas, points);
        if (c.doubleClick)
            alone.m_canvas->DoubleClick();
        const std::string expected = PixelPrint(alone.Layer()->m_image32);
        ASSERT_NE(expected, PixelPrint(CImageTile32(400, 300)));

        TStrokeCanvas base(4);
        setUp(base, c.tool);
        TWindow a(base.m_engine.get(), nullptr);
        TWindow b(base.m_engine.get(), a.m_canvas->GetHolder());
        QueueBehindHold(
            b, [&](bool pressed) { base.Env()->SetForeColor(pressed ? red : 0xFF0000FFu); },
            [&] {
                for (const std::vector<TPointD>& points : c.presses)
                    QueueStroke(a.m_thread, points);
                if (c.doubleClick)
                    a.m_thread.DoubleClick();
            });
        ASSERT_TRUE(WaitDrained(a.m_thread));
        EXPECT_EQ(PixelPrint(a.Pixels()), expected);
        EXPECT_EQ(a.Undo()->m_index, alone.Undo()->m_index);
    }
}

// The clone stamp on a painted layer: the source is picked by a press with
// its key mode, a plain press then sets the offset, which later strokes keep.
const uint32_t kKeyModeCloneSource = 5;
const TPointD kCloneSource(60.0, 70.0);

std::vector<TPointD> CloneStroke(double y)
{
    std::vector<TPointD> points;
    for (int i = 0; i <= 30; ++i)
        points.push_back(TPointD(200.0 + 4.0 * i, y));
    return points;
}

// The clone source picked on the GUI thread's edit of the window, run to the end.
void PickCloneSource(VornelCanvasThread& thread, CMangaEdit* edit)
{
    edit->SetKeyMode(kKeyModeCloneSource);
    QueueStroke(thread, {kCloneSource});
    EXPECT_TRUE(WaitDrained(thread));
    edit->SetKeyMode(0);
}

// A second view of the document holds its turn with the pen down while
// window A's clone strokes are queued: both presses are queued before the
// first has set the offset. Both strokes copy from the source the user
// picked, and the shared brush, which other windows' presses copy, is left
// alone.
TEST_F(CanvasStrokesThreadsTest, CloneStrokesQueuedBehindAnotherViewKeepTheSourceTheUserPicked)
{
    std::string expected;
    {
        TStrokeCanvas alone(4);
        alone.ToolState()->SetBrushTool();
        DrawStroke(*alone.m_canvas, LongStroke());
        alone.ToolState()->SetCloneTool();
        // The other view's press, with no source of its own.
        DrawStroke(*alone.m_canvas, {kHoldPoint});
        alone.Edit()->SetKeyMode(kKeyModeCloneSource);
        DrawStroke(*alone.m_canvas, {kCloneSource});
        alone.Edit()->SetKeyMode(0);
        DrawStroke(*alone.m_canvas, CloneStroke(200.0));
        DrawStroke(*alone.m_canvas, CloneStroke(215.0));
        expected = PixelPrint(alone.Layer()->m_image32);
        alone.ToolState()->SetBrushTool();
    }

    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    m_base.ToolState()->SetBrushTool();
    QueueStroke(a.m_thread, LongStroke());
    ASSERT_TRUE(WaitDrained(a.m_thread));
    const std::string painted = PixelPrint(a.Pixels());
    m_base.ToolState()->SetCloneTool();
    PickCloneSource(a.m_thread, a.m_canvas->GetEdit());

    b.Hold();
    ASSERT_TRUE(b.m_canvas->IsMouseDown());
    QueueStroke(a.m_thread, CloneStroke(200.0));
    QueueStroke(a.m_thread, CloneStroke(215.0));
    b.LetGo();
    // Meanwhile other windows' presses take their copies of the shared brush.
    const auto drained = [&] { return a.m_thread.IsDrained() && !a.m_thread.IsBusy(); };
    EXPECT_TRUE(WaitUntil([&] {
        for (int i = 0; i < 1000 && !drained(); ++i)
            EXPECT_NE(m_base.Edit()->TakePressBrush(), nullptr);
        return drained();
    }));
    m_base.ToolState()->SetBrushTool();

    EXPECT_EQ(m_base.m_brush.GetCloneOffsetX(), 0);
    EXPECT_EQ(m_base.m_brush.GetCloneOffsetY(), 0);
    EXPECT_NE(PixelPrint(a.Pixels()), painted);
    EXPECT_EQ(PixelPrint(a.Pixels()), expected);
}


// The process-wide symmetry rulers, put back to none at the end of the test.
struct TSymmetryScope {
    ~TSymmetryScope()
    {
        GetBrushSymmetry() = CSymmetryRuler();
        GetShapeSymmetry() = CSymmetryRuler();
    }
};

CSymmetryRuler Symmetry(int32_t mode, int32_t divisions)
{
    CSymmetryRuler ruler;
    ruler.m_mode = mode;
    ruler.m_divisions = divisions;
    return ruler;
}

// The shape symmetry a mirror, or off.
void ShapeMirror(bool on)
{
    GetShapeSymmetry() = on ? Symmetry(kSymmetryMirror, 2) : CSymmetryRuler();
}

// The option bar replaces the brush symmetry after a press was queued
// behind another view's stroke, and again and again while that stroke
// draws: the stroke draws with the mirror it was pressed with, the next one
// with the rotation chosen meanwhile.
TEST_F(CanvasStrokesThreadsTest, ASymmetryChosenAfterThePressAppliesFromTheNextStroke)
{
    TSymmetryScope restore;
    const CSymmetryRuler mirror = Symmetry(kSymmetryMirror, 2);
    const CSymmetryRuler rotation = Symmetry(kSymmetryRotation, 6);
    std::string expected;
    {
        TStrokeCanvas alone(4);
        GetBrushSymmetry() = mirror;
        DrawStroke(*alone.m_canvas, {kHoldPoint});
        DrawStroke(*alone.m_canvas, LongStroke());
        GetBrushSymmetry() = rotation;
        DrawStroke(*alone.m_canvas, ShortStroke());
        expected = PixelPrint(alone.Layer()->m_image32);
    }

    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    QueueBehindHold(
        b, [&](bool on) { GetBrushSymmetry() = on ? mirror : rotation; },
        [&] { QueuePressAndMoves(a.m_thread, LongStroke()); });
    int count = 0;
    EXPECT_TRUE(WaitUntil([&] {
        GetBrushSymmetry() = ++count % 2 == 0 ? rotation : CSymmetryRuler();
        return a.m_canvas->GetEdit()->GetTools()->IsStroking();
    }));
    for (int i = 0; i < 20; ++i)
        GetBrushSymmetry() = i % 2 == 0 ? rotation : CSymmetryRuler();
    GetBrushSymmetry() = rotation;
    QueueRelease(a.m_thread, LongStroke());
    ASSERT_TRUE(WaitDrained(a.m_thread));
    QueueStroke(a.m_thread, ShortStroke());
    ASSERT_TRUE(WaitDrained(a.m_thread));

    EXPECT_EQ(PixelPrint(a.Pixels()), expected);
    EXPECT_EQ(a.Undo()->m_index, 3);
}


// A filled rectangle dragged while another view holds the document: the
// option bar turns the shape symmetry off after the drag was queued; the
// rectangle is filled with its mirror copy as pressed.
TEST_F(CanvasStrokesThreadsTest, AShapeQueuedBeforeTheSymmetryChangedIsFilledWithItsPressedSymmetry)
{
    TSymmetryScope restore;
    const std::vector<TPointD> drag = {TPointD(40.0, 40.0), TPointD(70.0, 60.0), TPointD(100.0, 90.0)};
    std::string expected;
    {
        TStrokeCanvas alone(4);
        alone.ToolState()->SetFillRectTool();
        GetShapeSymmetry() = Symmetry(kSymmetryMirror, 2);
        DrawStroke(*alone.m_canvas, {kHoldPoint});
        DrawStroke(*alone.m_canvas, drag);
        expected = PixelPrint(alone.Layer()->m_image32);
        ASSERT_EQ(alone.Undo()->m_index, 1);
    }

    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    m_base.ToolState()->SetFillRectTool();
    QueueBehindHold(b, ShapeMirror, [&] { QueueStroke(a.m_thread, drag); });
    ASSERT_TRUE(WaitDrained(a.m_thread));
    m_base.ToolState()->SetBrushTool();

    EXPECT_EQ(PixelPrint(a.Pixels()), expected);
    EXPECT_EQ(a.Undo()->m_index, 1);
}


// The leftmost x of the black guide lines of a view's tool previews (each
// has a white shadow), and whether there are any at all from x on.
bool HasGuideFrom(CMangaView* view, int32_t x)
{
    COverlaySegments& segments = view->GetSegments();
    std::lock_guard<std::recursive_mutex> lock(segments.GetMutex());
    for (const TSegmentLine& line : segments.GetList().m_lines) {
        if (line.colour == kSegmentBlack && std::min(line.x1, line.x2) >= x)
            return true;
    }
    return false;
}

// A rectangle dragged while another view holds the document, pressed with
// the shape mirror on; the option bar turns the mirror off before the drag
// runs: its outline on the canvas shows the mirror copy it was pressed with
// (the document's middle is x 200).
TEST_F(CanvasStrokesThreadsTest, AQueuedDragOutlinesTheMirrorCopyItWasPressedWith)
{
    TSymmetryScope restore;
    const std::vector<TPointD> drag = {TPointD(40.0, 40.0), TPointD(100.0, 90.0)};
    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    m_base.ToolState()->SetFillRectTool();
    a.m_canvas->GetView()->GetSegments().Clear();
    QueueBehindHold(b, ShapeMirror, [&] { QueuePressAndMoves(a.m_thread, drag); });
    ASSERT_TRUE(WaitUntil([&] { return a.m_thread.GetReadIndex() == 2; }));

    EXPECT_TRUE(HasGuideFrom(a.m_canvas->GetView(), 300));
    QueueRelease(a.m_thread, drag);
    ASSERT_TRUE(WaitDrained(a.m_thread));
    m_base.ToolState()->SetBrushTool();
}


// While the symmetry centre is being placed the mirror axis follows the
// pointer. A hover move queued behind another view's stroke places it on
// window A's canvas thread: A's guides show it at once, the option bar's
// ruler takes it only when the GUI thread hands it on after the queue has
// drained (the document's middle is x 200).
TEST_F(CanvasStrokesThreadsTest, AnAxisPlacedOnTheCanvasThreadReachesTheCurrentRulerOnTheGuiThread)
{
    TSymmetryScope restore;
    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    GetBrushSymmetry() = Symmetry(kSymmetryMirror, 2);
    b.Hold();
    ASSERT_TRUE(b.m_canvas->IsMouseDown());
    m_base.Env()->ToggleSymmetryCenterMode();
    a.m_thread.Move(260.0, 50.0, TPenState(), -1, kContactMouse);
    ASSERT_TRUE(a.m_thread.IsBusy());
    b.LetGo();
    ASSERT_TRUE(WaitDrained(a.m_thread));

    EXPECT_EQ(a.m_canvas->GetView()->GetSymmetry().m_brush.m_offsetX, 60.0);
    EXPECT_EQ(GetBrushSymmetry().m_offsetX, 0.0);
    // The option bar's own change meanwhile stays.
    GetBrushSymmetry().m_axis = 1;
    a.m_canvas->FollowCurrentSymmetry();
    EXPECT_EQ(GetBrushSymmetry().m_offsetX, 60.0);
    EXPECT_EQ(GetBrushSymmetry().m_axis, 1);
    EXPECT_EQ(a.m_canvas->GetView()->GetSymmetry().m_brush.m_axis, 1);
    m_base.Env()->ToggleSymmetryCenterMode();
}

// The symmetry centre placed by hover moves on window A's canvas thread
// while the GUI thread places it on a window of another document: each view
// keeps the point it placed; A's closing press, queued, ends the placement.
TEST_F(CanvasStrokesThreadsTest, ASymmetryCentrePlacedOnTheCanvasThreadStaysWithItsView)
{
    TSymmetryScope restore;
    CBrushEnv* env = m_base.Env();
    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    TWindow other(m_base.m_engine.get(), nullptr);
    GetBrushSymmetry() = Symmetry(kSymmetryMirror, 2);
    b.Hold();
    env->ToggleSymmetryCenterMode();
    const uint32_t placement = env->GetSymmetryPlacement();
    for (int i = 0; i < 40; ++i)
        a.m_thread.Move(220.0 + i, 50.0 + i, TPenState(), -1, kContactMouse);
    ASSERT_TRUE(a.m_thread.IsBusy());
    b.LetGo();
    for (int i = 0; i < 200 && !a.m_thread.IsDrained(); ++i)
        other.m_thread.Move(100.0 + i % 40, 80.0, TPenState(), -1, kContactMouse);
    ASSERT_TRUE(WaitDrained(a.m_thread));
    other.m_thread.Move(120.0, 90.0, TPenState(), -1, kContactMouse);
    ASSERT_FALSE(other.m_thread.IsBusy());

    EXPECT_EQ(a.m_canvas->GetView()->GetSymmetryPlacement(placement).m_center, TPointD(259.0, 89.0));
    EXPECT_EQ(other.m_canvas->GetView()->GetSymmetryPlacement(placement).m_center, TPointD(120.0, 90.0));
    EXPECT_TRUE(env->IsSymmetryCenterMode());
    const int32_t records = a.Undo()->m_index;
    a.m_thread.Press(259.0, 89.0, TPenState(), -1, kContactMouse);
    a.m_thread.Release(259.0, 89.0, TPenState(), -1, kContactMouse);
    ASSERT_TRUE(WaitDrained(a.m_thread));
    EXPECT_FALSE(env->IsSymmetryCenterMode());
    EXPECT_EQ(a.Undo()->m_index, records);
}


// With threaded drawing off and a pen near the tablet, a pointer stroke
// feeds only what the tablet path cannot draw: a mirrored stroke, or one of
// a brush of 500 pixels or more. Window A's stroke, pressed so, is queued
// behind another view's stroke and the GUI thread turns the mirror off or
// makes the shared brush small meanwhile: the pointer still feeds it, and
// it is drawn as pressed (the document's middle is x 200).
TEST_F(CanvasStrokesThreadsTest, AQueuedStrokeTakesThePointerPathItsPressNeeds)
{
    TSymmetryScope restore;
    GetMangaEngine()->GetSettings()->m_eventThread = 0;
    CTabletState* tablet = m_base.m_engine->GetTablet();
    tablet->m_connected = true;
    tablet->m_inProximity = true;
    const struct {
        const char* name;
        std::function<void(bool)> pressed;
        TPointD inked;
    } cases[] = {{"mirror", [](bool on) { GetBrushSymmetry() = on ? Symmetry(kSymmetryMirror, 2) : CSymmetryRuler(); },
                  TPointD(300.0, 203.0)},
                 {"large brush", [&](bool on) { m_base.m_brush.SetSize(on ? 600.0 : 12.0, true); },
                  TPointD(100.0, 280.0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWindow a(m_base.m_engine.get(), nullptr);
        TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
        ASSERT_LT(a.m_canvas->GetDoc()->GetSettings()->GetTabletApi(), 2);
        QueueBehindHold(b, c.pressed, [&] {
            QueueStroke(a.m_thread, ShortStroke());
            ASSERT_TRUE(a.m_thread.IsBusy());
        });
        ASSERT_TRUE(WaitDrained(a.m_thread));

        const auto alphaAt = [&](const TPointD& p) {
            return a.Pixels().GetPixel(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)).m_v >> 24;
        };
        EXPECT_GT(alphaAt(TPointD(100.0, 203.0)), 0u);
        EXPECT_GT(alphaAt(c.inked), 0u);
    }
    tablet->m_inProximity = false;
}


// A filled polygon clicked point by point while another view holds the
// document, pressed with the shape mirror on; the option bar turns the
// mirror off once the clicks have run, and the window's brush timer comes
// by; the double click that ends the polygon runs at once on the GUI thread
// after the queue has drained: the polygon is filled with its mirror copy
// as pressed (the document's middle is x 200).
TEST_F(CanvasStrokesThreadsTest, APolygonEndedAfterTheQueueDrainedIsFilledWithItsPressedSymmetry)
{
    TSymmetryScope restore;
    const std::vector<TPointD> corners = {TPointD(40.0, 40.0), TPointD(120.0, 40.0), TPointD(80.0, 120.0)};
    std::string expected;
    {
        TStrokeCanvas alone(4);
        alone.ToolState()->SetFillPolygonTool();
        GetShapeSymmetry() = Symmetry(kSymmetryMirror, 2);
        for (const TPointD& corner : corners)
            DrawStroke(*alone.m_canvas, {corner});
        alone.m_canvas->DoubleClick();
        ASSERT_EQ(alone.Undo()->m_index, 1);
        expected = PixelPrint(alone.Layer()->m_image32);
        EXPECT_GT(alone.Layer()->m_image32.GetPixel(320, 60).m_v >> 24, 0u);
    }

    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    m_base.ToolState()->SetFillPolygonTool();
    GetShapeSymmetry() = Symmetry(kSymmetryMirror, 2);
    b.Hold();
    ASSERT_TRUE(b.m_canvas->IsMouseDown());
    for (const TPointD& corner : corners)
        QueueStroke(a.m_thread, {corner});
    b.LetGo();
    ASSERT_TRUE(WaitDrained(a.m_thread));
    GetShapeSymmetry() = CSymmetryRuler();
    a.m_canvas->FollowCurrentSymmetry();
    a.m_thread.DoubleClick();
    m_base.ToolState()->SetBrushTool();

    EXPECT_EQ(a.Undo()->m_index, 1);
    EXPECT_EQ(PixelPrint(a.Pixels()), expected);
}


// Two documents drawn at once, one with a horizontal parallel ruler: its
// stroke is drawn along the ruler, the other document's freely, each as on
// a canvas of its own; the other document's ruler stays off.
TEST_F(CanvasStrokesThreadsTest, TwoDocumentsDrawnAtOnceEachSnapToTheirOwnRuler)
{
    const auto useParallel = [](CMangaDoc* doc) {
        doc->GetSnapRuler()->SetKind(kSnapParallel);
        doc->GetSnapRuler()->m_parallelAngle = 0.0;
    };
    std::string snappedAlone;
    {
        TStrokeCanvas alone(4);
        useParallel(alone.Doc());
        DrawStroke(*alone.m_canvas, LongStroke());
        snappedAlone = PixelPrint(alone.Layer()->m_image32);
    }
    int32_t records = 0;
    const std::string freeAlone = DrawnAlone({ShortStroke()}, records);

    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), nullptr);
    useParallel(a.m_canvas->GetDoc());
    QueueStroke(a.m_thread, LongStroke());
    QueueStroke(b.m_thread, ShortStroke());
    ASSERT_TRUE(WaitDrained(a.m_thread));
    ASSERT_TRUE(WaitDrained(b.m_thread));

    EXPECT_EQ(PixelPrint(a.Pixels()), snappedAlone);
    EXPECT_EQ(PixelPrint(b.Pixels()), freeAlone);
    EXPECT_TRUE(b.m_canvas->GetDoc()->GetSnapRuler()->IsOff());
}


// A finger stroke of direct calls on view A, pressed while view B holds the
// document, is queued behind B's stroke; the option bar turns the symmetry
// off meanwhile: the finger's stroke draws with the mirror of its press.
TEST_F(CanvasStrokesThreadsTest, ADirectPressQueuedBehindAnotherViewDrawsWithItsPressedSymmetry)
{
    TSymmetryScope restore;
    m_base.m_engine->SetSingleTouchPaint(true);
    const int32_t finger = 7;
    const CSymmetryRuler mirror = Symmetry(kSymmetryMirror, 2);
    std::string expected;
    {
        TStrokeCanvas alone(4);
        alone.m_engine->SetSingleTouchPaint(true);
        GetBrushSymmetry() = mirror;
        DrawStroke(*alone.m_canvas, {kHoldPoint});
        DrawStroke(*alone.m_canvas, ShortStroke(), finger, kContactTouch);
        expected = PixelPrint(alone.Layer()->m_image32);
    }

    TWindow a(m_base.m_engine.get(), nullptr);
    TWindow b(m_base.m_engine.get(), a.m_canvas->GetHolder());
    GetBrushSymmetry() = mirror;
    const TPenState pen;
    b.Hold();
    ASSERT_TRUE(b.m_canvas->IsMouseDown());
    const std::vector<TPointD> points = ShortStroke();
    a.m_thread.DirectPress(points.front().x, points.front().y, pen, finger, kContactTouch);
    ASSERT_TRUE(a.m_thread.IsBusy());
    GetBrushSymmetry() = CSymmetryRuler();
    for (size_t i = 1; i < points.size(); ++i)
        a.m_thread.DirectMove(points[i].x, points[i].y, pen, finger, kContactTouch);
    a.m_thread.DirectRelease(points.back().x, points.back().y, pen, finger, kContactTouch);
    b.LetGo();
    ASSERT_TRUE(WaitDrained(a.m_thread));

    EXPECT_EQ(PixelPrint(a.Pixels()), expected);
    EXPECT_EQ(a.Undo()->m_index, 2);
}

} // namespace
} // namespace vask
