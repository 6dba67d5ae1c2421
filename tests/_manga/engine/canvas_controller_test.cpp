/*
 * Drives a canvas with simulated pointer, wheel and document calls and checks what its contacts,
 * gestures, outline, undo and snapshot report. Time comes from g_now, which the tests advance by
 * hand, so time limits are tested to the millisecond. A press states the kind of its contact, and
 * later moves and releases find that contact by its id. Two touches form a gesture whose scale and
 * rotation are a preview until a finger lifts; then the view transform takes them over.
 */
#include "_manga/engine/manga_canvas.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/pressure_tracker.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace vask {
namespace {

const double kFullTurn = 2.0 * 3.14159265358979323846;

// The time in milliseconds that the canvas sees. It stands still unless a test moves it, so calls
// in a row happen at the same instant.
uint32_t g_now = 1000000;

// SetClock takes a plain function, which can hold no state of its own, so the time has to be a
// global.
uint32_t TestClock()
{
    return g_now;
}

class CanvasControllerTest : public ::testing::Test {
protected:
    CanvasControllerTest()
    {
        // Tests advance the shared clock, so it is put back here for each new one.
        g_now = 1000000;
        m_canvas->SetClock(&TestClock);
        m_engine->SetSingleTouchPaint(true);
        m_engine->SetMultiTouchRotate(true);
        m_canvas->ResetDocument(1000, 800, 600);
        m_canvas->ResizeView(800, 600);
        // The settings belong to the document, so they are read and changed after ResetDocument.
        CMangaSettings* settings = Settings();
        // Snapping is off so that gesture angles stay exact; the snapping test switches it on
        // itself.
        settings->m_rotateSnap = 0;
        settings->m_doubleTapUndo = 1;
        settings->m_tripleTapRedo = 1;
        settings->m_rulerEnabled = 1;
        // Without smoothing, a wheel step changes the zoom within the call, which the wheel test
        // relies on.
        settings->m_wheelSmooth = 0;
    }

    CMangaSettings* Settings() { return m_canvas->GetDoc()->GetSettings(); }
    CMangaToolInput* Input() { return m_canvas->GetEdit()->GetToolInput(); }
    CViewTransform* Transform() { return m_canvas->GetView()->GetViewTransform(); }

    uint32_t Down(double x, double y, int32_t id, int32_t kind) { return m_canvas->PenDown(x, y, TPenState(), id, kind); }
    // Move and Up pass the mouse kind even for touches and pens. The contact is looked up by id,
    // and the kind given at its press is the one that counts.
    uint32_t Move(double x, double y, int32_t id) { return m_canvas->PenMove(x, y, TPenState(), id, kContactMouse); }
    uint32_t Up(double x, double y, int32_t id) { return m_canvas->PenUp(x, y, TPenState(), id, kContactMouse); }

    // One tap of a contact of the kind, released at once.
    void Tap(int32_t id, int32_t kind)
    {
        Down(10, 10, id, kind);
        Up(10, 10, id);
    }

    // The canvas keeps using the engine through a raw pointer, so the engine is declared first and
    // destroyed last.
    std::unique_ptr<CMangaEngine> m_engine = std::make_unique<CMangaEngine>();
    std::unique_ptr<CMangaCanvas> m_canvas = std::make_unique<CMangaCanvas>(m_engine.get());
};

// ---- contacts and their rules ----

TEST_F(CanvasControllerTest, MousePressesWaitHalfASecondAfterTouchOrPenRelease)
{
    for (int32_t kind : {kContactTouch, kContactPen}) {
        SCOPED_TRACE(kind);
        Tap(7, kind);
        // 499 ms after the release a mouse press is still refused; one more millisecond reaches
        // the limit of 500 and it is accepted.
        g_now += 499;
        Down(5, 5, -1, kContactMouse);
        EXPECT_EQ(m_canvas->GetContactCount(), 0);
        g_now += 1;
        Down(5, 5, -1, kContactMouse);
        EXPECT_EQ(m_canvas->GetContactCount(), 1);
        EXPECT_TRUE(m_canvas->IsMouseDown());
        Up(5, 5, -1);
        EXPECT_FALSE(m_canvas->IsMouseDown());
        g_now += 1000;
    }
}

// No touch or pen was ever released: the guard does not refuse the first
// clicks of a canvas made right after the program started.
TEST_F(CanvasControllerTest, AMouseClickRightAfterTheStartIsAccepted)
{
    // This canvas is not given the test clock and has seen no release. A missing release must not
    // be treated as one that happened at time 0.
    CMangaCanvas fresh(m_engine.get());
    fresh.ResizeView(100, 100);
    fresh.PenDown(5, 5, TPenState(), -1, kContactRight);
    EXPECT_EQ(fresh.GetContactCount(), 1);
    EXPECT_EQ(fresh.GetEdit()->GetToolInput()->GetButton(), 2);
}

TEST_F(CanvasControllerTest, WhileATouchIsDownMouseAndPenAreRefusedAndASecondTouchStartsAGesture)
{
    Down(100, 100, 1, kContactTouch);
    Down(5, 5, -1, kContactMouse);
    Down(5, 5, -1, kContactRight);
    Down(5, 5, 9, kContactPen);
    EXPECT_EQ(m_canvas->GetContactCount(), 1);
    // Only the left and right mouse presses are counted as ignored; the pen press is refused
    // without being counted.
    EXPECT_EQ(m_canvas->GetIgnoredMouseCount(), 2);
    Down(200, 100, 2, kContactTouch);
    EXPECT_EQ(m_canvas->GetContactCount(), 2);
    EXPECT_TRUE(m_canvas->IsGestureActive());
    EXPECT_TRUE(Input()->IsMultiContact());
    // The second touch becomes a contact but not a second press, so the press count stays at 1
    // while two contacts are down.
    EXPECT_EQ(m_canvas->GetPressCount(), 1);
}

TEST_F(CanvasControllerTest, WhileAPenIsDownEveryPressIsRefusedButARepeatRefreshesItsPosition)
{
    Down(10, 10, 4, kContactPen);
    // The same id pressed again is taken as the same pen: it updates the position and adds neither
    // a contact nor a press.
    Down(30, 40, 4, kContactPen);
    Down(5, 5, 5, kContactTouch);
    Down(5, 5, 6, kContactPen);
    ASSERT_EQ(m_canvas->GetContactCount(), 1);
    EXPECT_EQ(m_canvas->FindContact(4)->m_x, 30);
    EXPECT_EQ(m_canvas->FindContact(4)->m_y, 40);
    EXPECT_EQ(m_canvas->GetPressCount(), 1);
    EXPECT_EQ(m_canvas->GetIgnoredMouseCount(), 0);
}

TEST_F(CanvasControllerTest, ATouchDuringAStrokeCancelsIt)
{
    Down(10, 10, -1, kContactMouse);
    // The stroking flag is set by hand, so the cancelling can be tested without painting anything.
    m_canvas->GetEdit()->GetTools()->SetStroking(true);
    Down(50, 50, 3, kContactTouch);
    EXPECT_EQ(m_canvas->GetCancelledStrokeCount(), 1);
    EXPECT_FALSE(m_canvas->IsStroking());
    EXPECT_FALSE(m_canvas->IsMouseDown());
    // Cancelling ends the stroke and the press, but the mouse stays listed as a contact beside the
    // touch.
    EXPECT_EQ(m_canvas->GetContactCount(), 2);
}

TEST_F(CanvasControllerTest, SingleTouchPaintingOffGivesTouchNoButton)
{
    m_engine->SetSingleTouchPaint(false);
    Down(10, 10, 3, kContactTouch);
    // The touch is still tracked as a contact but has button 0. Its moves keep updating the
    // pointer position, while no press is made that a release would have to end.
    EXPECT_EQ(m_canvas->GetButtonType(3), 0);
    EXPECT_FALSE(m_canvas->IsMouseDown());
    EXPECT_EQ(m_canvas->GetPressCount(), 0);
    Move(20, 20, 3);
    EXPECT_EQ(Input()->GetLastX(), 20);
    Up(20, 20, 3);
    EXPECT_EQ(m_canvas->GetPressCount(), 0);
    EXPECT_EQ(m_canvas->GetContactCount(), 0);
}

TEST_F(CanvasControllerTest, ARightPressWhileTheLeftIsHeldPressesAgainWithTheFirstButton)
{
    Down(10, 10, -1, kContactMouse);
    // Left and right share the id -1, so this updates the one contact and presses a second time.
    // The button stays 1, the one that went down first.
    Down(12, 14, -1, kContactRight);
    EXPECT_EQ(m_canvas->GetContactCount(), 1);
    EXPECT_EQ(m_canvas->GetPressCount(), 2);
    EXPECT_EQ(Input()->GetButton(), 1);
    EXPECT_EQ(m_canvas->FindContact(-1)->m_x, 12);
}

TEST_F(CanvasControllerTest, MovesAndReleasesOfUnknownPointersOnlyHover)
{
    // A move for an id without a contact returns 0 and still updates the last position, as a
    // hovering pointer needs.
    EXPECT_EQ(Move(33, 44, 8), 0u);
    EXPECT_EQ(Input()->GetLastX(), 33);
    EXPECT_EQ(Up(33, 44, 8), 0u);
    EXPECT_EQ(m_canvas->GetContactCount(), 0);
}

// The second touch ends the first one's press; the edit context's release
// then comes with the last contact.
TEST_F(CanvasControllerTest, ReleasingTheFirstOfTwoContactsLeavesTheReleaseToTheLast)
{
    Down(100, 100, 1, kContactTouch);
    EXPECT_TRUE(m_canvas->IsMouseDown());
    Down(200, 100, 2, kContactTouch);
    EXPECT_FALSE(m_canvas->IsMouseDown());
    Up(100, 100, 1);
    // The gesture ends with the first finger, but the press count stays at 1 until the last
    // contact is up.
    EXPECT_FALSE(m_canvas->IsGestureActive());
    EXPECT_EQ(m_canvas->GetPressCount(), 1);
    Up(200, 100, 2);
    EXPECT_EQ(m_canvas->GetPressCount(), 0);
    EXPECT_FALSE(Input()->IsMultiContact());
}

TEST_F(CanvasControllerTest, AReleaseEmptiesTheOverlaySegments)
{
    Down(10, 10, -1, kContactMouse);
    m_canvas->GetView()->GetSegments().AddPoint(1, 2, 0xFF000000u);
    Up(10, 10, -1);
    EXPECT_EQ(m_canvas->GetView()->GetSegments().GetCount(), 0);
}

TEST_F(CanvasControllerTest, ResetContactsForgetsContactsPressesAndTheGesture)
{
    Down(100, 100, 1, kContactTouch);
    Down(200, 100, 2, kContactTouch);
    // The distance between the fingers grows from 100 to 200, so the scale is 2.0. Checking it
    // first makes sure there is a running gesture for the reset to clear.
    m_canvas->PenMove(300, 100, TPenState(), 2, kContactTouch);
    ASSERT_DOUBLE_EQ(m_canvas->GetGestureScale(), 2.0);
    m_canvas->ResetContacts();
    EXPECT_EQ(m_canvas->GetContactCount(), 0);
    EXPECT_EQ(m_canvas->GetPressCount(), 0);
    EXPECT_FALSE(m_canvas->IsMouseDown());
    EXPECT_FALSE(m_canvas->IsGestureActive());
    EXPECT_EQ(m_canvas->GetGestureScale(), 1.0);
}

TEST_F(CanvasControllerTest, ResetOnActivateActsOnlyWithThePenInProximity)
{
    Down(10, 10, -1, kContactMouse);
    // The pen is not near the tablet yet, so the held mouse contact must survive this call.
    m_canvas->ResetContactsOnActivate();
    EXPECT_EQ(m_canvas->GetContactCount(), 1);
    m_engine->GetTablet()->m_inProximity = true;
    m_canvas->ResetContactsOnActivate();
    EXPECT_EQ(m_canvas->GetContactCount(), 0);
}

TEST_F(CanvasControllerTest, TheOutlineRefreshWaitsForAQuietCanvas)
{
    Down(10, 10, -1, kContactMouse);
    m_canvas->GetView()->GetSegments().AddPoint(1, 2, 0xFF000000u);
    // While a contact is down the refresh returns 0 and leaves the listed segments alone. After
    // the release the same call clears them.
    EXPECT_EQ(m_canvas->RefreshSelectionOutline(), 0u);
    EXPECT_EQ(m_canvas->GetView()->GetSegments().GetCount(), 1);
    Up(10, 10, -1);
    m_canvas->GetView()->GetSegments().AddPoint(1, 2, 0xFF000000u);
    m_canvas->RefreshSelectionOutline();
    EXPECT_EQ(m_canvas->GetView()->GetSegments().GetCount(), 0);
}

TEST_F(CanvasControllerTest, TheIdleOutlineFollowsTheRestingPointer)
{
    m_engine->GetToolState()->SetBrushTool();
    m_engine->GetBrushEnv()->GetCurrentBrush()->SetSize(20.0, true);
    Transform()->SetZoom(1.0);
    // A brush of size 20 at zoom 1 gives a diameter of 21, and the box coordinates below depend on
    // that number.
    ASSERT_EQ(m_canvas->GetBrushOutlineDiameter(), 21);
    m_canvas->GetView()->SetPointerInside(true);
    // No contact has this id, so the move just hovers: the position changes but no button goes
    // down, which the idle outline needs.
    Move(100, 60, -1);
    ASSERT_FALSE(m_canvas->IsMouseDown());
    // A reference to the list's own storage, so after each update it shows what is listed at that
    // moment.
    const std::vector<TSegmentEllipse>& ellipses = m_canvas->GetView()->GetSegments().GetList().m_ellipses;
    // The list is emptied before each update, so the ellipses counted afterwards come from that
    // update alone.
    m_canvas->GetView()->GetSegments().Clear();
    EXPECT_TRUE(m_canvas->UpdateIdleOutline());
    // The white box, then the black one a pixel further.
    ASSERT_EQ(ellipses.size(), 2u);
    // The box starts 10 left of and above the pointer at (100, 60) and is 21 wide: 90..111 across
    // and 50..71 down.
    EXPECT_EQ(ellipses[0].x1, 90);
    EXPECT_EQ(ellipses[0].y1, 50);
    EXPECT_EQ(ellipses[0].x2, 111);
    EXPECT_EQ(ellipses[0].y2, 71);
    // At rest: no repaint, but the outline stays listed for the next paint.
    m_canvas->GetView()->GetSegments().Clear();
    EXPECT_FALSE(m_canvas->UpdateIdleOutline());
    EXPECT_EQ(ellipses.size(), 2u);
    Move(130, 60, -1);
    m_canvas->GetView()->GetSegments().Clear();
    EXPECT_TRUE(m_canvas->UpdateIdleOutline());
    // The pointer is now at x = 130, so the left edge follows to 130 - 10 = 120.
    EXPECT_EQ(ellipses[0].x1, 120);
    // The pointer left: one repaint takes the outline away.
    m_canvas->GetView()->SetPointerInside(false);
    m_canvas->GetView()->GetSegments().Clear();
    EXPECT_TRUE(m_canvas->UpdateIdleOutline());
    EXPECT_EQ(m_canvas->GetView()->GetSegments().GetCount(), 0);
    // The outline is already gone, so a second update must not ask for another repaint.
    EXPECT_FALSE(m_canvas->UpdateIdleOutline());
}

TEST_F(CanvasControllerTest, AnOverlayButtonTakesTheClickOnlyWhenEnabled)
{
    // Static, because the action is a lambda without captures and can still reach a static
    // variable. It is set to 0 separately, since a static keeps its value if the test runs again
    // in the same process.
    static int32_t clicks = 0;
    clicks = 0;
    TViewMark* mark = m_canvas->GetView()->GetOverlay()->AddMark();
    mark->m_rect = TRect(10, 20, 30, 30);
    mark->m_plainAction = [](int32_t argument) { clicks += argument; };
    mark->m_argument = 1;
    // The mark covers 10..39 by 20..49, so (15, 25) hits it and (5, 5) misses.
    EXPECT_TRUE(Input()->ClickOverlayButton(15, 25));
    EXPECT_FALSE(Input()->ClickOverlayButton(5, 5));
    EXPECT_EQ(clicks, 1);
    mark->m_enabled = false;
    EXPECT_FALSE(Input()->ClickOverlayButton(15, 25));
    EXPECT_FALSE(m_canvas->HitOverlayButton(15, 25));
    EXPECT_EQ(clicks, 1);
    mark->m_enabled = true;
    EXPECT_TRUE(m_canvas->HitOverlayButton(15, 25));
    EXPECT_EQ(clicks, 2);
    // A button without an action lets the press through to the canvas.
    mark->m_plainAction = nullptr;
    EXPECT_FALSE(m_canvas->HitOverlayButton(15, 25));
}

TEST(PressureTrackerTest, PressureEdgesPressAndRelease)
{
    struct Step {
        double pressure;
        int32_t state;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The state comes from comparing each pressure with the one before. NaN and negative values
    // count as no pressure, so NaN after 0.5 is a release, and -1.0 after that is a plain move.
    const Step steps[] = {{0.0, CPressureTracker::kMove}, {0.3, CPressureTracker::kPress},
                          {0.5, CPressureTracker::kMove}, {nan, CPressureTracker::kRelease},
                          {-1.0, CPressureTracker::kMove}, {0.1, CPressureTracker::kPress},
                          {0.0, CPressureTracker::kRelease}};
    CPressureTracker tracker;
    for (const Step& step : steps) {
        tracker.Update(step.pressure);
        EXPECT_EQ(tracker.GetState(), step.state) << step.pressure;
    }
    tracker.Update(0.4);
    // Reset forgets the last pressure but leaves the reported state. The same 0.4 afterwards
    // therefore counts as a new press, where without the reset it would be a move.
    tracker.Reset();
    EXPECT_EQ(tracker.GetState(), CPressureTracker::kPress);
    tracker.Update(0.4);
    EXPECT_EQ(tracker.GetState(), CPressureTracker::kPress);
}

// ---- wheel, undo, documents ----

TEST_F(CanvasControllerTest, WheelDeltasAddUpToOneStepPerEvent)
{
    const double zoom = Transform()->GetZoom();
    // A step needs 120 units. The first -60 is just stored and returns 0; the second completes the
    // step and empties the accumulator.
    EXPECT_EQ(m_canvas->Wheel(-60), 0u);
    EXPECT_EQ(Transform()->GetZoom(), zoom);
    EXPECT_EQ(m_canvas->Wheel(-60), 0x40014u);
    const double zoomedIn = Transform()->GetZoom();
    EXPECT_GT(zoomedIn, zoom);
    EXPECT_EQ(m_canvas->GetWheelAccumulator(), 0);
    // 240 would be enough for two steps, but one event makes one step and the rest is dropped, as
    // the empty accumulator shows.
    EXPECT_EQ(m_canvas->Wheel(240), 0x40014u);
    EXPECT_LT(Transform()->GetZoom(), zoomedIn);
    EXPECT_EQ(m_canvas->GetWheelAccumulator(), 0);
}

TEST_F(CanvasControllerTest, UndoTestsSeeAPendingLayerMove)
{
    EXPECT_FALSE(m_canvas->CanUndo());
    EXPECT_FALSE(m_canvas->CanRedo());
    CMangaDoc* doc = m_canvas->GetDoc();
    // No record has been pushed, so the layer's move offset alone makes an undo possible. NaN is
    // not equal to 0 and therefore counts as a pending move too.
    doc->GetLayer(doc->GetCurrentIndex())->SetMoveOffset(0.0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(m_canvas->CanUndo());
    doc->GetLayer(doc->GetCurrentIndex())->SetMoveOffset(3.0, 0.0);
    EXPECT_TRUE(m_canvas->CanUndo());
}

TEST_F(CanvasControllerTest, UndoAndRedoStepTheDocumentsStack)
{
    CMangaUndo* undo = m_canvas->GetHolder()->GetUndo();
    // Puts one record on the stack, so a single undo uses it up and a single redo leaves nothing
    // more to redo.
    ASSERT_TRUE(undo->PushDpi(600, 300, "Resolution"));
    ASSERT_TRUE(m_canvas->CanUndo());
    EXPECT_NE(m_canvas->Undo(), 0u);
    EXPECT_TRUE(m_canvas->CanRedo());
    m_canvas->Redo();
    EXPECT_FALSE(m_canvas->CanRedo());
}

TEST_F(CanvasControllerTest, ResetDocumentSizesDpiAndPrecision)
{
    // A resolution of 5 is not accepted and becomes 600, while the 350 below is kept. The last
    // argument 0 selects 16-bit depth; leaving it out gives 8-bit.
    m_canvas->ResetDocument(64, 32, 5, 0);
    CMangaDoc* doc = m_canvas->GetDoc();
    EXPECT_EQ(doc->GetWidth(), 64);
    EXPECT_EQ(doc->GetHeight(), 32);
    EXPECT_EQ(doc->GetDpi(), 600);
    EXPECT_TRUE(doc->IsDepthMode16());
    m_canvas->ResetDocument(64, 32, 350);
    // The document pointer fetched before the second reset is still used: a reset changes the
    // document in place.
    EXPECT_EQ(doc->GetDpi(), 350);
    EXPECT_TRUE(doc->IsDepthMode8());
}

TEST_F(CanvasControllerTest, ToolModeAndCanvasIds)
{
    m_canvas->BeginToolMode();
    EXPECT_EQ(m_canvas->GetEdit()->GetToolMode(), 1);
    // The second canvas shares the holder, and with it the document, but still gets its own id,
    // one higher than the first.
    CMangaCanvas second(m_engine.get(), m_canvas->GetHolder());
    EXPECT_EQ(second.GetCanvasId(), m_canvas->GetCanvasId() + 1);
    EXPECT_EQ(second.GetDoc(), m_canvas->GetDoc());
}

// ---- snapshot ----

TEST_F(CanvasControllerTest, SnapshotFitsByPowersOfTwoAndIsCached)
{
    // The size is halved until it fits: 1000 x 800, 500 x 400, then 250 x 200, which is a scale of
    // 0.25. The returned reference is to the canvas's own image, so the later calls change what it
    // shows.
    const CImage32& snapshot = m_canvas->RenderDocumentSnapshot(300, 200, true);
    EXPECT_EQ(snapshot.GetWidth(), 250);
    EXPECT_EQ(snapshot.GetHeight(), 200);
    EXPECT_EQ(m_canvas->GetSnapshotScale(), 0.25);
    // Nothing changed: the cached image comes back as it was.
    m_canvas->RenderDocumentSnapshot(2000, 2000, true);
    EXPECT_EQ(snapshot.GetWidth(), 250);
    // Passing false renders again even though the document is unchanged. At full size the image
    // fits into 2000 x 2000, and it is not enlarged beyond that.
    m_canvas->RenderDocumentSnapshot(2000, 2000, false);
    EXPECT_EQ(snapshot.GetWidth(), 1000);
    EXPECT_EQ(m_canvas->GetSnapshotScale(), 1.0);
    // An edit renders it again.
    m_canvas->GetDoc()->IncrementChangeCount();
    m_canvas->RenderDocumentSnapshot(500, 500, true);
    EXPECT_EQ(snapshot.GetWidth(), 500);
}

TEST_F(CanvasControllerTest, SnapshotBackgroundIsThePaperOrTheCheckerMean)
{
    CMangaDoc* doc = m_canvas->GetDoc();
    doc->SetBackgroundColor(0xFF102030u);
    doc->SetCheckerBG(false);
    EXPECT_EQ(m_canvas->GetDocumentRenderOptions().m_background, 0xFF102030u);
    Settings()->m_checkerLight1 = 0x80FFFFFFu;
    Settings()->m_checkerLight2 = 0xFFCCCCCCu;
    Settings()->m_checkerDark1 = 0xFF404040u;
    Settings()->m_checkerDark2 = 0xFF202021u;
    doc->SetCheckerBG(true);
    doc->SetCheckerDark(false);
    // Each colour channel is the mean of the two checker colours, rounded down: (0xFF + 0xCC) / 2
    // = 0xE5. The alpha 0x80 is that of the first colour and not a mean.
    EXPECT_EQ(m_canvas->GetDocumentRenderOptions().m_background, 0x80E5E5E5u);
    doc->SetCheckerDark(true);
    const TRenderOptions options = m_canvas->GetDocumentRenderOptions();
    // The blue channel, (0x40 + 0x21) / 2, shows the rounding down to 0x30 once more.
    EXPECT_EQ(options.m_background, 0xFF303030u);
    EXPECT_EQ(options.m_selection, 1);
    EXPECT_EQ(options.m_drafts, 1);
    EXPECT_EQ(options.m_mirror, 1);
}

// ---- gestures ----

TEST_F(CanvasControllerTest, GestureAngleNormalisesAndSnapsNearAFullTurn)
{
    double angle = -0.1;
    m_canvas->NormalizeGestureAngle(angle);
    EXPECT_DOUBLE_EQ(angle, kFullTurn - 0.1);
    Settings()->m_rotateSnap = 1;
    // The snap range ends between 0.05 and 0.06 on both sides of a full turn. Angles are first
    // brought into 0 to one turn, so -0.05 becomes a full turn less 0.05 and then snaps to 0.
    const struct {
        double in;
        double out;
    } cases[] = {{0.05, 0.0}, {0.06, 0.06}, {kFullTurn - 0.05, 0.0}, {-0.05, 0.0}, {kFullTurn - 0.06, kFullTurn - 0.06}};
    for (const auto& c : cases) {
        angle = c.in;
        m_canvas->NormalizeGestureAngle(angle);
        EXPECT_NEAR(angle, c.out, 1e-12) << c.in;
    }
}

TEST_F(CanvasControllerTest, TwoFingersZoomAboutTheirCentroidAtTheEnd)
{
    Transform()->SetZoom(1.0);
    Down(100, 100, 1, kContactTouch);
    Down(200, 100, 2, kContactTouch);
    double docX = 0.0;
    double docY = 0.0;
    // Remembers the document point under the fingers' middle (150, 100), which has to stay under
    // their middle when the zoom is applied.
    m_canvas->GetView()->ViewToCanvas(150, 100, docX, docY);
    // The distance doubles from 100 to 200 and the middle moves to (200, 100), where the
    // remembered point is expected at the end.
    m_canvas->PenMove(300, 100, TPenState(), 2, kContactTouch);
    EXPECT_DOUBLE_EQ(m_canvas->GetGestureScale(), 2.0);
    EXPECT_DOUBLE_EQ(m_canvas->GetGestureRotation(), 0.0);
    // The preview leaves the stored transform alone.
    EXPECT_EQ(Transform()->GetZoom(), 1.0);
    // Long enough that lifting the finger ends a zoom and cannot be taken for a two-finger tap.
    g_now += 500;
    Up(300, 100, 2);
    EXPECT_EQ(Transform()->GetZoom(), 2.0);
    EXPECT_FALSE(m_canvas->IsGestureActive());
    double vx = 0.0;
    double vy = 0.0;
    m_canvas->GetView()->CanvasToView(docX, docY, vx, vy);
    EXPECT_NEAR(vx, 200.0, 1.0);
    EXPECT_NEAR(vy, 100.0, 1.0);
}

TEST_F(CanvasControllerTest, GestureRotationFollowsTheFingersUnlessSwitchedOff)
{
    struct Case {
        bool rotate;
        bool mirrored;
        double rotation;
    };
    // From pointing left (pi) to pointing up (-pi / 2); no normalisation.
    const double turn = kFullTurn * 0.75;
    // A mirrored view turns the sign around, and with rotation switched off the same movement
    // gives 0.
    for (const Case& c : {Case{true, false, turn}, Case{true, true, -turn}, Case{false, false, 0.0}}) {
        m_engine->SetMultiTouchRotate(c.rotate);
        Transform()->SetMirror(c.mirrored);
        Down(100, 100, 1, kContactTouch);
        Down(200, 100, 2, kContactTouch);
        m_canvas->PenMove(100, 200, TPenState(), 2, kContactTouch);
        EXPECT_NEAR(m_canvas->GetGestureRotation(), c.rotation, 1e-12);
        // Drops the gesture without releasing the fingers, so its zoom and rotation do not reach
        // the transform before the next case.
        m_canvas->ResetContacts();
    }
}

TEST_F(CanvasControllerTest, ContactsPressedTogetherKeepScaleOne)
{
    Down(100, 100, 1, kContactTouch);
    // Both fingers start at the same point, so the starting distance is 0 and no ratio can be
    // formed; the scale stays 1.
    Down(100, 100, 2, kContactTouch);
    m_canvas->PenMove(300, 250, TPenState(), 2, kContactTouch);
    EXPECT_EQ(m_canvas->GetGestureScale(), 1.0);
}

TEST_F(CanvasControllerTest, AThirdFingerNeitherChangesNorEndsTheGesture)
{
    Down(100, 100, 1, kContactTouch);
    Down(200, 100, 2, kContactTouch);
    m_canvas->PenMove(300, 100, TPenState(), 2, kContactTouch);
    // The third finger is far from the other two, so the scale would change if it took part in the
    // measurement.
    Down(400, 400, 3, kContactTouch);
    EXPECT_DOUBLE_EQ(m_canvas->GetGestureScale(), 2.0);
    Up(400, 400, 3);
    EXPECT_TRUE(m_canvas->IsGestureActive());
    // The gesture is still running, so its scale of 2 has not been written to the stored zoom.
    EXPECT_EQ(Transform()->GetZoom(), 1.0);
}

TEST_F(CanvasControllerTest, QuickTwoAndThreeFingerTapsUndoAndRedo)
{
    CMangaUndo* undo = m_canvas->GetHolder()->GetUndo();
    ASSERT_TRUE(undo->PushDpi(600, 300, "Resolution"));
    // Held for 200 ms: no tap.
    Down(100, 100, 1, kContactTouch);
    Down(200, 100, 2, kContactTouch);
    g_now += 200;
    Up(100, 100, 1);
    Up(200, 100, 2);
    EXPECT_FALSE(m_canvas->CanRedo());
    g_now += 1000;
    Down(100, 100, 1, kContactTouch);
    Down(200, 100, 2, kContactTouch);
    // One millisecond below the limit of 200, so this pair counts as a tap and undoes the pushed
    // record; the pair before was held for exactly 200.
    g_now += 199;
    Up(100, 100, 1);
    Up(200, 100, 2);
    EXPECT_TRUE(m_canvas->CanRedo());
    g_now += 1000;
    // Three fingers go down and up with the clock standing still. That tap redoes the step, so
    // nothing is left to redo and the record can be undone again.
    for (int32_t id = 1; id <= 3; ++id)
        Down(100.0 * id, 100, id, kContactTouch);
    for (int32_t id = 1; id <= 3; ++id)
        Up(100.0 * id, 100, id);
    EXPECT_FALSE(m_canvas->CanRedo());
    EXPECT_TRUE(m_canvas->CanUndo());
}

} // namespace
} // namespace vask
