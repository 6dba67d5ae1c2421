// test-program: own (makes its own Qt application object, one per process)
// The 3D editor's view, object list and side panel, driven through the one
// editor with mouse, wheel and key events.
#include "tests/canvas_dialogs/dialog_3d_fixture.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/layer/manga_settings.h"
#include "dialogs/dialog_3d_prop.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QMouseEvent>
#include <QSpinBox>

#include <vector>

namespace {

using vask::C3DObject;
using vask::C3DObjectList;

// Reads the view's camera through the fixture's dialog, so a test must call showDialog() before it
// uses distance() or scene(). The fixture's scene starts with two objects, the stage at index 0
// and Box1 at index 1, and the tests count on from there.
class View3DTest : public Dialog3DFixture
{
protected:
    double distance() { return m_dialog->m_view->m_camera.m_distance; }

    // One zoom step from d: nearer (in) or farther.
    static double stepped(double d, bool in)
    {
        // The step is asked for at the distance held before the move, so the caller must read that
        // distance before it sends any wheel event. Zooming in shortens the distance and zooming
        // out lengthens it.
        const double step = vask::C3DCameraControl::GetZoomStep(d);
        return in ? d - step : d + step;
    }

    void fillScene(int count)
    {
        // Adds plain objects through the scene, not through the view, so the box counter that
        // names new boxes stays where it was. The loop ends when the count is reached and does
        // nothing if the scene already holds that many.
        while (scene().GetCount() < count)
            scene().AddObject();
    }
};

// Each case sends a run of wheel deltas and compares the distance with at most one zoom step.
// Small deltas add up across events: -40 twice gives -80 and no step, a third gives -120 and one
// step in. A single event of -360 also gives one step, not three. Outside camera mode the same
// -360 leaves the distance alone.
TEST_F(View3DTest, TheWheelZoomsOneStepPerCrossingOnlyInCameraMode)
{
    showDialog();
    struct {
        bool cameraMode;
        bool inverted;
        std::vector<int> deltas;
        int steps; // -1 in, 1 out, 0 none
    } cases[] = {
        {true, false, {-40, -40}, 0},
        {true, false, {-40, -40, -40}, -1},
        {true, false, {-360}, -1},
        {true, false, {120}, 1},
        {true, true, {120}, -1},
        {true, true, {-40, -40, -40}, 1},
        {false, false, {-360}, 0},
    };
    // A reference into the engine's settings, which outlive this test. The loop writes each case's
    // wheel direction through it, and the last line puts 0 back so that later tests in the process
    // zoom the normal way.
    uint8_t& wheelSetting = vask::GetMangaEngine()->GetSettings()->m_wheel;
    for (const auto& c : cases) {
        // The action is a toggle, so it is triggered only when its state differs from the case's;
        // triggering it every time would flip the mode back.
        if (m_dialog->m_actionCamera->isChecked() != c.cameraMode)
            m_dialog->m_actionCamera->trigger();
        wheelSetting = c.inverted ? 1 : 0;
        // The accumulator is static and keeps what earlier deltas left in it. The first case ends
        // with -80 pending; without this reset the second would cross -120 on its first event.
        Widget3D::s_wheelAccumulator = 0;
        const double before = distance();
        for (int delta : c.deltas)
            wheel(delta);
        // The comparison works on the distance before the deltas, because that is where the zoom
        // step was measured. With no step expected the distance must be exactly what it was.
        const double expected = c.steps == 0 ? before : stepped(before, c.steps < 0);
        EXPECT_DOUBLE_EQ(expected, distance()) << c.deltas.size() << " notches, inverted " << c.inverted;
    }
    wheelSetting = 0;
}

// Fills the scene to one below the limit, lets the panel add the last object, then checks that
// nothing further gets in, whether through the disabled actions or through direct calls to the
// view.
TEST_F(View3DTest, AddsStopAtTheObjectLimit)
{
    showDialog();
    fillScene(vask::C3DScene::kMaxObjects - 1);
    panel().m_actionAddBox->trigger();
    ASSERT_EQ(vask::C3DScene::kMaxObjects, scene().GetCount());
    // The filler objects did not touch the box counter, so the box added last is the second one
    // counted, after Box1.
    EXPECT_EQ(u"Box2", scene().GetCurrentObject()->m_name);
    for (QAction* action : {panel().m_actionAddBox, panel().m_actionAddPlane, panel().m_actionAddCamera,
                            panel().m_actionDuplicate})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(panel().m_actionDelete->isEnabled());
    // A disabled action would ignore trigger(), so the view's methods are called directly to show
    // that they hold the limit themselves.
    m_dialog->m_view->addBox();
    m_dialog->m_view->addCamera();
    m_dialog->m_view->duplicateObject();
    EXPECT_EQ(vask::C3DScene::kMaxObjects, scene().GetCount());
    // A refused box must not use up a number either: the counter still stands at 2 after the extra
    // addBox().
    EXPECT_EQ(2, scene().m_boxCount);

    // The stage current: Delete too is off.
    scene().SelectOnly(0);
    // SelectOnly() is called on the scene here, behind the panel's back, so the panel is told to
    // work out its actions again before they are checked.
    panel().updateActions();
    EXPECT_FALSE(panel().m_actionDelete->isEnabled());
    EXPECT_TRUE(control().m_modified);
}

// Names come from counters that never go back: deleting Box2 does not free its number, so the next
// box is Box3. Cameras count separately from boxes, and the first one added becomes the default.
TEST_F(View3DTest, NamesCountOnAndOnlyTheFirstCameraIsDefault)
{
    showDialog();
    panel().m_actionAddBox->trigger();
    EXPECT_EQ(u"Box2", scene().GetCurrentObject()->m_name);
    panel().m_actionDelete->trigger();
    panel().m_actionAddBox->trigger();
    EXPECT_EQ(u"Box3", scene().GetCurrentObject()->m_name);

    // A new camera takes its field of view from the view at the moment it is added, so the angle
    // is set first and then expected in the object.
    m_dialog->m_view->m_camera.m_angle = 50.0;
    panel().m_actionAddCamera->trigger();
    const C3DObject& first = *scene().GetCurrentObject();
    EXPECT_EQ(u"Camera1", first.m_name);
    EXPECT_TRUE(first.m_camera.isDefault);
    EXPECT_EQ(50.0, first.m_camera.angle);
    panel().m_actionAddCamera->trigger();
    EXPECT_EQ(u"Camera2", scene().GetCurrentObject()->m_name);
    EXPECT_FALSE(scene().GetCurrentObject()->m_camera.isDefault);

    // A duplicate keeps the name of its source rather than taking the next number.
    panel().m_actionDuplicate->trigger();
    EXPECT_EQ(u"Camera2", scene().GetCurrentObject()->m_name);
    // Stage, Box1, Box3, Camera1, Camera2 and the copy make six; the deleted Box2 is no longer
    // among them.
    EXPECT_EQ(6, scene().GetCount());
}

// The box's starting height serves as the expected grounded height. The stage goes first, while
// the modified flag is still clear, so that the flag shows grounding the stage counts as no edit.
TEST_F(View3DTest, GroundingLowersAFloatingBoxButNeverTheStage)
{
    showDialog();
    C3DObject& box = *scene().GetObject(1);
    const double standing = box.m_position.y;
    scene().SelectOnly(0);
    const double stageY = scene().GetObject(0)->m_position.y;
    m_dialog->m_actionGround->trigger();
    EXPECT_EQ(stageY, scene().GetObject(0)->m_position.y);
    EXPECT_FALSE(control().m_modified);

    scene().SelectOnly(1);
    box.MoveY(75.0);
    m_dialog->m_actionGround->trigger();
    EXPECT_DOUBLE_EQ(standing, box.m_position.y);
    EXPECT_TRUE(control().m_modified);
}

// Each case picks a tool, an object and a mode, then reads the cursor. Moving or rotating shows
// the forbidden cursor on the stage, and moving shows it on a camera too. Camera mode overrides
// the tool: Move on the stage then shows the open hand.
TEST_F(View3DTest, TheCursorFollowsToolAndCurrentObject)
{
    showDialog();
    panel().m_actionAddCamera->trigger(); // object 2
    struct {
        // A pointer to a Dialog3D member, so that the table can name an action before it is looked
        // up in the dialog that is open.
        QAction* Dialog3D::*tool;
        int current;
        bool cameraMode;
        Qt::CursorShape shape;
    } cases[] = {
        {&Dialog3D::m_actionSelect, 1, false, Qt::ArrowCursor},
        {&Dialog3D::m_actionMove, 1, false, Qt::SizeAllCursor},
        {&Dialog3D::m_actionMove, 0, false, Qt::ForbiddenCursor},
        {&Dialog3D::m_actionMove, 2, false, Qt::ForbiddenCursor},
        {&Dialog3D::m_actionRotate, 1, false, Qt::ArrowCursor},
        {&Dialog3D::m_actionRotate, 0, false, Qt::ForbiddenCursor},
        {&Dialog3D::m_actionMove, 0, true, Qt::OpenHandCursor},
    };
    Widget3D* view = m_dialog->m_view;
    for (const auto& c : cases) {
        QAction* tool = m_dialog->*c.tool;
        // Camera mode is switched off before the tool is chosen and on again afterwards if the
        // case asks for it, so no case inherits the mode of the one before.
        if (m_dialog->m_actionCamera->isChecked())
            m_dialog->m_actionCamera->trigger();
        tool->trigger();
        if (c.cameraMode)
            m_dialog->m_actionCamera->trigger();
        scene().SelectOnly(c.current);
        // The selection was changed on the scene directly, so the view is asked to work out its
        // cursor again.
        view->updateCursor();
        EXPECT_EQ(c.shape, view->cursor().shape()) << tool->text().toStdString() << " " << c.current;
    }
    // In camera mode a held button closes the hand.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // These checks rely on the last table row having left the dialog in camera mode. A row added
    // after it must also end in that mode.
    EXPECT_EQ(Qt::ClosedHandCursor, view->cursor().shape());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(Qt::OpenHandCursor, view->cursor().shape());
}

TEST_F(View3DTest, APressOnEmptySpaceMakesTheStageCurrentAndRefreshesThePanel)
{
    showDialog();
    // The default view looks down on the scene: the corner shows no object.
    QTest::mouseClick(m_dialog->m_view, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Index 0 is the stage, so a click that hits no object still leaves a current one. The two
    // checks below then show that both the actions and the property controls followed the change.
    EXPECT_EQ(0, scene().GetCurrentIndex());
    EXPECT_FALSE(panel().m_actionDelete->isEnabled());
    EXPECT_TRUE(prop().m_sizeEdit[1]->isHidden()); // a plane shows no height
}

// ---- the object list ----

class List3DTest : public Dialog3DFixture
{
protected:
    // Rows are numbered from the top, while objects are numbered from the bottom: with n objects,
    // row r shows object n - 1 - r. With Stage, Box1 and Box2, row 0 is Box2 (object 2) and row 2
    // is Stage (object 0).
    void SetUp() override
    {
        Dialog3DFixture::SetUp();
        showDialog();
        // Room for six rows.
        m_dialog->resize(800, 800);
        // The resize reaches the list through the layout, so pending events are handled before its
        // height is read. The assertion is fatal, and a test whose SetUp fails does not run its
        // body.
        QApplication::processEvents();
        ASSERT_GE(list().height(), 6 * H);
    }

    // The middle of the name column of the list row.
    QPoint rowPoint(int row, int dy = 0) const
    {
        // The 20 pixels carry the point past the eye column into the name. dy shifts it from the
        // row's middle, for drags that stop short of the next row.
        return QPoint(C3DObjectList::EyeWidth() + 20, row * H + H / 2 + dy);
    }

    QPoint eyePoint(int row) const { return QPoint(C3DObjectList::EyeWidth() / 2, row * H + H / 2); }

    // The pointer over the list, as mouse tracking reports it.
    void hover(const QPoint& at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // A move event names no button as its cause, so that argument is NoButton; the buttons
        // held down during the move go in the next one. sendEvent() delivers at once, so the list
        // has reacted when this returns.
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&list(), &move);
    }

    void click(const QPoint& at)
    {
        // The pointer arrives before the button goes down, as it would with a real mouse, since
        // mouseClick() by itself sends no move.
        hover(at);
        QTest::mouseClick(&list(), Qt::LeftButton, Qt::NoModifier, at);
    }

    void drag(const QPoint& from, const QPoint& to)
    {
        hover(from);
        QTest::mousePress(&list(), Qt::LeftButton, Qt::NoModifier, from);
        // The move reports the left button as held, which is what makes it a drag rather than a
        // plain hover.
        hover(to, Qt::LeftButton);
        QTest::mouseRelease(&list(), Qt::LeftButton, Qt::NoModifier, to);
    }

    // Set when the fixture object is constructed, before SetUp() and the point helpers use it.
    const int H = C3DObjectList::RowHeight();
};

// Goes through what a click in the list can do: select a row, take over a camera's view, or switch
// visibility through the eye column. The scene grows on the way, so the same row number means
// different objects before and after the camera is added.
TEST_F(List3DTest, APressSelectsAndACameraRowMovesTheView)
{
    panel().m_actionAddBox->trigger(); // Box2, object 2, top row
    // Rows: Box2, Box1, Stage.
    click(rowPoint(1));
    EXPECT_EQ(1, scene().GetCurrentIndex());
    EXPECT_FALSE(prop().m_sizeEdit[1]->isHidden());

    // The camera is added while the view stands at 45 and the view is then turned to 100, so
    // getting 45 back shows that the click read the camera's stored angle.
    m_dialog->m_view->m_camera.m_angle = 45.0;
    panel().m_actionAddCamera->trigger(); // object 3, top row, current
    m_dialog->m_view->m_camera.m_angle = 100.0;
    click(rowPoint(0));
    EXPECT_EQ(45.0, m_dialog->m_view->m_camera.m_angle);

    // The eye of a camera changes nothing; a box's hides it.
    control().m_modified = false;
    click(eyePoint(0));
    EXPECT_TRUE(scene().GetObject(3)->m_visible);
    // Four objects now, so row 1 is object 4 - 1 - 1 = 2, which is Box2. The current object stays
    // the camera, because a click on an eye does not select.
    click(eyePoint(1));
    EXPECT_FALSE(scene().GetObject(2)->m_visible);
    EXPECT_EQ(3, scene().GetCurrentIndex());
    // Ctrl on Box1's eye: every other non-camera object toggles.
    hover(eyePoint(2));
    // The key event goes to the list as well as the modifier on the click, so the list sees Ctrl
    // go down and up around the click as it would from a keyboard.
    QTest::keyPress(&list(), Qt::Key_Control, Qt::ControlModifier);
    QTest::mouseClick(&list(), Qt::LeftButton, Qt::ControlModifier, eyePoint(2));
    QTest::keyRelease(&list(), Qt::Key_Control);
    // Box2 was hidden and comes back, the stage was visible and goes, and Box1, whose eye was
    // clicked, stays as it was. None of this sets the modified flag.
    EXPECT_TRUE(scene().GetObject(2)->m_visible);
    EXPECT_TRUE(scene().GetObject(1)->m_visible);
    EXPECT_FALSE(scene().GetObject(0)->m_visible);
    EXPECT_FALSE(control().m_modified);
}

// The first drag moves one pixel less than half a row and must leave the order alone. The second
// takes the top row to the bottom: Box2 goes from index 2 to 0, Stage and Box1 each move up one
// index, and the current index follows the moved object.
TEST_F(List3DTest, DragsReorderOnlyPastHalfARow)
{
    panel().m_actionAddBox->trigger(); // Box2, object 2
    drag(rowPoint(0), rowPoint(0, H / 2 - 1));
    EXPECT_EQ(u"Box2", scene().GetObject(2)->m_name);
    drag(rowPoint(0), rowPoint(2));
    EXPECT_EQ(u"Box2", scene().GetObject(0)->m_name);
    EXPECT_EQ(u"Stage", scene().GetObject(1)->m_name);
    EXPECT_EQ(u"Box1", scene().GetObject(2)->m_name);
    EXPECT_EQ(0, scene().GetCurrentIndex());
}

TEST_F(List3DTest, ADoubleClickRenamesUnlessCancelled)
{
    // The answer is set up before the double click that opens the dialog. The first round types a
    // new name and rejects, so it shows that the typed text is dropped; the second accepts the
    // same text.
    answerModal<Dialog3DProp>([](Dialog3DProp* dialog) {
        EXPECT_EQ(QStringLiteral("Box1"), dialog->text());
        dialog->m_edit->setText(QStringLiteral("Tower"));
        dialog->reject();
    });
    hover(rowPoint(0));
    QTest::mouseDClick(&list(), Qt::LeftButton, Qt::NoModifier, rowPoint(0));
    EXPECT_EQ(u"Box1", scene().GetObject(1)->m_name);
    answerModal<Dialog3DProp>([](Dialog3DProp* dialog) {
        dialog->m_edit->setText(QStringLiteral("Tower"));
        dialog->accept();
    });
    hover(rowPoint(0));
    QTest::mouseDClick(&list(), Qt::LeftButton, Qt::NoModifier, rowPoint(0));
    EXPECT_EQ(u"Tower", scene().GetObject(1)->m_name);
    EXPECT_FALSE(control().m_modified);
}

TEST_F(List3DTest, ObjectsAddedPastThePageCanBeScrolledToButNotByTheWheel)
{
    // Three rows more than fit, on top of the stage and Box1. With a list 200 high and rows of 30
    // this adds 200 / 30 + 3 = 9 boxes, which makes 11 rows and a scroll range of 330 - 200 = 130.
    const int rows = list().height() / H + 3;
    for (int i = 0; i < rows; ++i)
        panel().m_actionAddBox->trigger();
    QScrollBar* bar = list().m_scrollBar;
    EXPECT_EQ(scene().GetCount() * H - list().height(), bar->maximum());
    // One ordinary notch downwards, sent to the list itself. The bar has room to move, so a value
    // still at 0 shows that the list left the wheel alone.
    QWheelEvent event(QPointF(rowPoint(0)), list().mapToGlobal(rowPoint(0)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&list(), &event);
    EXPECT_EQ(0, bar->value());
}

// ---- the property controls ----

class Prop3DTest : public Dialog3DFixture
{
protected:
    void SetUp() override
    {
        Dialog3DFixture::SetUp();
        showDialog();
    }

    void select(int index)
    {
        // Selecting on the scene does not refresh the controls, so they are loaded from the new
        // current object by hand.
        scene().SelectOnly(index);
        prop().updateControl();
    }

    // Adds a camera of the field of view, current.
    C3DObject& addCamera(double angle)
    {
        // The angle goes into the view first because addCamera() copies it from there. The
        // returned reference is to the scene's own object, so later changes made through the
        // controls can be read from it.
        m_dialog->m_view->m_camera.m_angle = angle;
        m_dialog->m_view->addCamera();
        return *scene().GetCurrentObject();
    }
};

// The table's indexes follow the order of the adds: stage 0, box 1, camera 2, roof 3, stairway 4,
// mesh 5. Moving or adding a line above the table shifts them.
TEST_F(Prop3DTest, OnlyTheControlsOfTheKindShow)
{
    addCamera(90.0);
    C3DObject* roof = scene().AddRoof(0xFF0000FFu);
    ASSERT_NE(nullptr, roof);
    scene().AddStairway(0xFF0000FFu);
    // A plain object whose kind is overwritten is enough here, since the test looks at which
    // controls show and loads no mesh data.
    scene().AddObject()->m_kind = C3DObject::KIND_MESH;
    Widget3DPanelProp& p = prop();
    struct {
        int index;
        bool x, y, divisions, camera;
    } cases[] = {
        {1, true, true, true, false},     // box
        {0, true, false, true, false},    // plane
        {2, false, false, false, true},   // camera
        {3, false, false, false, false},  // roof
        {4, false, false, false, false},  // stairway
        {5, false, false, false, false},  // mesh
    };
    for (const auto& c : cases) {
        select(c.index);
        // isHidden() tells whether the control itself was hidden, whereas isVisible() would also
        // be false when a parent widget is not shown. The width and depth fields share one column
        // because they always show together.
        EXPECT_EQ(c.x, !p.m_sizeEdit[0]->isHidden()) << c.index;
        EXPECT_EQ(c.x, !p.m_sizeEdit[2]->isHidden()) << c.index;
        EXPECT_EQ(c.y, !p.m_sizeEdit[1]->isHidden()) << c.index;
        EXPECT_EQ(c.divisions, !p.m_divLong->isHidden()) << c.index;
        EXPECT_EQ(c.divisions, !p.m_divShort->isHidden()) << c.index;
        EXPECT_EQ(c.camera, !p.m_fovSlider->isHidden()) << c.index;
        EXPECT_EQ(c.camera, !p.m_defaultCheck->isHidden()) << c.index;
        EXPECT_EQ(c.camera, !p.m_updateButton->isHidden()) << c.index;
    }
}

// Starts with a 100 x 50 x 80 box divided in 4 along its long side, then types the other two sides
// to 100. With equal sides no side is the long one, so the count drops to 1 and its control is
// disabled.
TEST_F(Prop3DTest, EqualSidesFixTheLongSideCountAtOne)
{
    C3DObject& box = *scene().GetObject(1);
    box.SetBox(100, 50, 80);
    box.m_divLong = 4;
    select(1);
    Widget3DPanelProp& p = prop();
    EXPECT_EQ(QStringLiteral("100"), p.m_sizeEdit[0]->text());
    ASSERT_TRUE(p.m_divLong->isEnabled());
    EXPECT_EQ(4, p.m_divLong->value());
    for (int axis : {1, 2}) {
        p.m_sizeEdit[axis]->selectAll();
        // Typed key by key over the selected text, so the field passes through 1 and 10 before it
        // reaches 100.
        QTest::keyClicks(p.m_sizeEdit[axis], QStringLiteral("100"));
    }
    EXPECT_EQ(100.0, box.m_boxY);
    EXPECT_FALSE(p.m_divLong->isEnabled());
    EXPECT_EQ(1, p.m_divLong->value());
    EXPECT_EQ(1, box.m_divLong);
    EXPECT_TRUE(control().m_modified);

    // Turns 100 into 10 and so makes the sides unequal again. The control comes back, but the
    // earlier count of 4 does not: it was overwritten with 1.
    QTest::keyClick(p.m_sizeEdit[1], Qt::Key_Backspace);
    EXPECT_EQ(10.0, box.m_boxY);
    EXPECT_TRUE(p.m_divLong->isEnabled());
    EXPECT_EQ(1, box.m_divLong);
    // Text that is no finite number above 0 keeps the size.
    p.m_sizeEdit[2]->selectAll();
    QTest::keyClicks(p.m_sizeEdit[2], QStringLiteral("x"));
    EXPECT_EQ(100.0, box.m_boxZ);
    for (const char* text : {"", "nan", "inf", "-5", "0", "1e400"}) {
        // setText() is not typing and takes any text, so the edit handler is called directly to
        // read it. 1e400 is beyond the range of a double, nan and inf are not finite, and -5 and 0
        // are not above 0.
        p.m_sizeEdit[2]->setText(QLatin1String(text));
        p.onEditControl();
        EXPECT_EQ(100.0, box.m_boxZ) << text;
    }
}

// Moving the slider changes the view alone; the camera keeps its 90 until the update button copies
// the view's 60 into it. The button is enabled just while the two differ, and storing the angle
// must leave the default mark in place.
TEST_F(Prop3DTest, TheSliderMovesTheViewAndUpdateStoresIt)
{
    C3DObject& camera = addCamera(90.0);
    prop().updateControl();
    // Adding the camera set the flag, so it is cleared here to let the last line show that neither
    // the slider nor the update sets it.
    control().m_modified = false;
    Widget3DPanelProp& p = prop();
    EXPECT_FALSE(p.m_updateButton->isEnabled());
    p.m_fovSlider->setValue(60);
    EXPECT_EQ(QStringLiteral("60 deg"), p.m_fovValue->text());
    EXPECT_EQ(60.0, m_dialog->m_view->m_camera.m_angle);
    EXPECT_EQ(90.0, camera.m_camera.angle);
    ASSERT_TRUE(p.m_updateButton->isEnabled());
    QTest::mouseClick(p.m_updateButton, Qt::LeftButton);
    EXPECT_EQ(60.0, camera.m_camera.angle);
    EXPECT_TRUE(camera.m_camera.isDefault);
    EXPECT_FALSE(p.m_updateButton->isEnabled());
    EXPECT_FALSE(control().m_modified);
}

TEST_F(Prop3DTest, ANarrowFieldOfViewShowsTheSliderAtItsBound)
{
    addCamera(20.0);
    prop().updateControl();
    // The slider cannot go below 30, so it rests there while the label gives the true 20. The view
    // must still be at 20: loading the controls may not write the slider's clamped value back.
    EXPECT_EQ(30, prop().m_fovSlider->value());
    EXPECT_EQ(QStringLiteral("20 deg"), prop().m_fovValue->text());
    EXPECT_EQ(20.0, m_dialog->m_view->m_camera.m_angle);
}

// The first camera added holds the mark and the second is current, so its box starts unchecked and
// enabled. Checking it takes the mark from the first camera and disables the box, so the mark
// cannot be cleared by a second click. The list shows the mark as a leading asterisk.
TEST_F(Prop3DTest, CheckingDefaultCameraMovesTheMark)
{
    C3DObject& first = addCamera(90.0);
    C3DObject& second = addCamera(70.0);
    prop().updateControl();
    QCheckBox* check = prop().m_defaultCheck;
    EXPECT_FALSE(check->isChecked());
    ASSERT_TRUE(check->isEnabled());
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(second.m_camera.isDefault);
    EXPECT_FALSE(first.m_camera.isDefault);
    EXPECT_EQ(u"*Camera2", C3DObjectList::RowName(second));
    EXPECT_EQ(u"Camera1", C3DObjectList::RowName(first));
    EXPECT_FALSE(check->isEnabled());
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
