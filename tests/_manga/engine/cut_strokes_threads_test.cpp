// test-labels: threads
// A press whose release never comes (the window lost it, the touch was
// cancelled, the view closed) ends as a finished stroke of its own where
// the pen last was: one undo record, the document free again, undo and
// redo exact; a release or move that comes late draws nothing more.
#include "_manga/engine/canvas_thread.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/tool/tool_input.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/stroke_canvas.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vask {
namespace {

// The edit contexts' clock, stopped: a stroke draws alike however fast its
// events come, and the pen never rests long enough to be drawn ahead to.
int64_t CutStoppedClock()
{
    return 1000000;
}

// A wavy drag across the middle of the canvas.
std::vector<TPointD> CutDrag()
{
    std::vector<TPointD> points;
    for (int i = 0; i <= 120; ++i)
        points.push_back(TPointD(40.0 + 2.5 * i, 150.0 + 20.0 * ((i / 20) % 2 == 0 ? i % 20 : 20 - i % 20) / 20.0));
    return points;
}

// The drag pressed, moved and released at its last point at once, alone on a canvas.
std::string CutDragFinishedAlone()
{
    TStrokeCanvas alone(4);
    alone.Edit()->SetClock(&CutStoppedClock);
    const std::vector<TPointD> points = CutDrag();
    const TPenState pen;
    alone.m_canvas->PenDown(points.front().x, points.front().y, pen, -1, kContactMouse);
    for (size_t i = 1; i < points.size(); ++i)
        alone.m_canvas->PenMove(points[i].x, points[i].y, pen, -1, kContactMouse);
    alone.m_canvas->PenUp(points.back().x, points.back().y, pen, -1, kContactMouse);
    EXPECT_EQ(alone.Undo()->m_index, 1);
    return PixelPrint(alone.Layer()->m_image32);
}

// A canvas window's controller and event thread over the stroke canvas's
// engine: a new document, or a second view of another window's document.
struct TCutWindow {
    TCutWindow(CMangaEngine* engine, CMangaDocHolder* holder)
        : m_canvas(holder != nullptr ? new CMangaCanvas(engine, holder) : new CMangaCanvas(engine)),
          m_thread(new VornelCanvasThread)
    {
        if (holder == nullptr)
            m_canvas->ResetDocument(400, 300, 4, 350);
        m_canvas->ResizeView(400, 300);
        m_canvas->GetView()->GetViewTransform()->SetZoom(1.0);
        m_canvas->GetView()->PlacePointAt(0.0, 0.0, 0, 0);
        m_canvas->GetEdit()->SetClock(&CutStoppedClock);
        m_thread->SetCanvas(m_canvas.get());
    }
    ~TCutWindow() { m_thread.reset(); }
    CMangaUndo* Undo() const { return m_canvas->GetHolder()->GetUndo(); }
    std::string Pixels() const
    {
        const CMangaDoc* doc = m_canvas->GetDoc();
        return PixelPrint(doc->GetLayer(doc->GetCurrentIndex())->m_image32);
    }
    void PressAndMove(const std::vector<TPointD>& points)
    {
        m_thread->Press(points.front().x, points.front().y, TPenState(), -1, kContactMouse);
        for (size_t i = 1; i < points.size(); ++i)
            m_thread->Move(points[i].x, points[i].y, TPenState(), -1, kContactMouse);
    }
    // Every event run (the press may still be held) and nothing waiting for a turn.
    bool WaitIdle() const
    {
        return WaitUntil([&] {
            return m_thread->GetReadIndex() == m_thread->GetQueueSize() && !m_thread->IsWaitingForTurn();
        });
    }
    bool WaitDrained() const { return WaitUntil([&] { return !m_thread->IsBusy(); }); }

    std::unique_ptr<CMangaCanvas> m_canvas;
    std::unique_ptr<VornelCanvasThread> m_thread;
};

class CutStrokesTest : public ::testing::TestWithParam<bool> {
protected:
    CutStrokesTest() { GetMangaEngine()->GetSettings()->m_eventThread = GetParam() ? 1 : 0; }
    ~CutStrokesTest() override { GetMangaEngine()->GetSettings()->m_eventThread = 0; }

    // The drawn stroke's record and pixels: the one record, the document
    // free, undo giving back the blank layer and redo the stroke exactly.
    static void ExpectOneExactRecord(TCutWindow& w, const std::string& finished)
    {
        EXPECT_FALSE(w.m_canvas->GetHolder()->IsAnyCanvasDrawing());
        EXPECT_FALSE(w.m_canvas->IsStroking());
        EXPECT_FALSE(w.m_canvas->IsMouseDown());
        ASSERT_EQ(w.Undo()->m_index, 1);
        EXPECT_EQ(w.Pixels(), finished);
        w.m_canvas->Undo();
        EXPECT_EQ(w.Pixels(), PixelPrint(CImageTile32(400, 300)));
        w.m_canvas->Redo();
        EXPECT_EQ(w.Pixels(), finished);
    }

    TStrokeCanvas m_base{4};
};

TEST_P(CutStrokesTest, AResetContactEndsTheStrokeWhereThePenLastWasAndALateReleaseDrawsNothing)
{
    const std::string finished = CutDragFinishedAlone();
    TCutWindow w(m_base.m_engine.get(), nullptr);
    const std::vector<TPointD> points = CutDrag();
    w.PressAndMove(points);
    ASSERT_TRUE(w.WaitIdle());
    ASSERT_TRUE(w.m_canvas->IsStroking());
    w.m_thread->ResetContacts();
    ASSERT_TRUE(w.WaitDrained());
    EXPECT_EQ(w.m_canvas->GetContactCount(), 0);
    // The release the window lost comes after all, far from the pen, and a
    // move with no button: neither reaches the ended stroke.
    w.m_thread->Move(300, 40, TPenState(), -1, kContactMouse);
    w.m_thread->Release(300, 40, TPenState(), -1, kContactMouse);
    w.m_thread->Move(20, 280, TPenState(), -1, kContactMouse);
    ASSERT_TRUE(w.WaitDrained());
    ExpectOneExactRecord(w, finished);
}

// The view goes away with its pen down: the stroke is ended before its
// thread stops, and another view's stroke queued behind it then draws.
TEST_P(CutStrokesTest, AViewClosedMidStrokeLeavesItsStrokeAsAStepOfItsOwn)
{
    const std::string finished = CutDragFinishedAlone();
    TCutWindow a(m_base.m_engine.get(), nullptr);
    auto b = std::make_unique<TCutWindow>(m_base.m_engine.get(), a.m_canvas->GetHolder());
    b->PressAndMove(CutDrag());
    ASSERT_TRUE(b->WaitIdle());
    ASSERT_TRUE(b->m_canvas->IsStroking());
    b->m_thread.reset();
    EXPECT_FALSE(b->m_canvas->IsStroking());
    b.reset();
    ExpectOneExactRecord(a, finished);
}

INSTANTIATE_TEST_SUITE_P(ThreadedAndAtOnce, CutStrokesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Threaded" : "AtOnce";
                         });

// Drawing at once, a stroke the tablet's samples feed (the pen pressed on
// the window by its first sample) whose zero-pressure sample never comes
// ends at its last sample when the contacts are reset.
TEST(CutStrokesTabletTest, AStrokeTheTabletFeedsEndsAtItsLastSample)
{
    TStrokeCanvas c(4);
    c.Edit()->GetToolInput()->SetMouseDown(true);
    for (int i = 0; i <= 20; ++i) {
        TPenSample sample;
        sample.m_x = 40.0 + 10.0 * i;
        sample.m_y = 100.0 + i;
        sample.m_state.SetPressure(0.6);
        bool ended = false;
        c.Edit()->TabletSample(sample, ended);
    }
    ASSERT_TRUE(c.Tools()->IsStroking());
    ASSERT_EQ(c.Edit()->GetStrokeFeed(), CMangaEdit::kFeedTablet);
    c.m_canvas->ResetContacts();
    EXPECT_FALSE(c.Tools()->IsStroking());
    EXPECT_EQ(c.Edit()->GetStrokeFeed(), CMangaEdit::kFeedNone);
    ASSERT_EQ(c.Undo()->m_index, 1);
    const std::string drawn = PixelPrint(c.Layer()->m_image32);
    EXPECT_NE(drawn, PixelPrint(CImageTile32(400, 300)));
    c.m_canvas->Undo();
    EXPECT_EQ(PixelPrint(c.Layer()->m_image32), PixelPrint(CImageTile32(400, 300)));
    c.m_canvas->Redo();
    EXPECT_EQ(PixelPrint(c.Layer()->m_image32), drawn);
}

// The key history the window clears when it loses the keys belongs to the
// worker while events are queued: the clearing waits in the queue.
TEST(CutStrokesKeysTest, TheKeyResetIsQueuedWhileTheThreadIsBusy)
{
    GetMangaEngine()->GetSettings()->m_eventThread = 1;
    TStrokeCanvas base(4);
    {
        TCutWindow w(base.m_engine.get(), nullptr);
        CMangaEdit* edit = w.m_canvas->GetEdit();
        edit->KeyDown(16);
        ASSERT_FALSE(edit->IsNoKeyHeld());
        w.PressAndMove(CutDrag());
        const int32_t queued = w.m_thread->GetQueueSize();
        w.m_thread->ResetKeys();
        EXPECT_EQ(w.m_thread->GetQueueSize(), queued + 1);
        w.m_thread->ResetContacts();
        ASSERT_TRUE(w.WaitDrained());
        EXPECT_TRUE(edit->IsNoKeyHeld());
        EXPECT_EQ(w.Undo()->m_index, 1);
        // Idle: at once.
        edit->KeyDown(16);
        w.m_thread->ResetKeys();
        EXPECT_TRUE(edit->IsNoKeyHeld());
    }
    GetMangaEngine()->GetSettings()->m_eventThread = 0;
}

} // namespace
} // namespace vask
