// test-program: own (makes its own Qt application object, one per process)
// The 3D perspective editor dialog: its tools and hints, where it reopens,
// the canvas picture behind the scene, and how Ok, the window's close
// button and Escape end an opening.
#include "tests/canvas_dialogs/dialog_3d_fixture.h"

#include "_manga/document/manga_doc.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

using vask::C3DObject;

// Adds to the fixture what a modal opening needs: the actions that end it are set up first and run
// from inside its event loop. The dialog is one shared instance, so whatever a test leaves set in
// it can reach the next test.
class Dialog3DTest : public Dialog3DFixture
{
protected:
    void TearDown() override
    {
        // The dialog is hidden first and the canvases are closed after it, so the editor is never
        // on screen while the canvas behind its scene goes away.
        Dialog3DFixture::TearDown();
        closeMainCanvases();
    }

    // Runs the editor modally; `edit` runs once it is up and must end it.
    int runEditor(std::function<void(Dialog3D*)> edit)
    {
        // Arranged before exec(), which does not return until the dialog ends. An `edit` that
        // leaves the dialog open would keep the test waiting.
        answerModal<Dialog3D>(edit);
        return m_dialog->exec();
    }

    // Answers the next message box with the button and keeps its text.
    void answerNextBox(QMessageBox::StandardButton button)
    {
        // Has to be called before the step that brings up the box, since that step blocks until
        // the box is answered. The button is captured by value because the lambda runs after this
        // function has returned.
        answerModal<QMessageBox>([this, button](QMessageBox* box) {
            m_boxTexts << box->text();
            box->button(button)->click();
        });
    }

    // The texts in the order the boxes appeared; the size therefore also tells how many questions
    // were asked.
    QStringList m_boxTexts;
};

TEST_F(Dialog3DTest, TheSecondOpeningComesBackWhereTheFirstEndedWithSelectChosen)
{
    showDialog();
    m_dialog->setGeometry(120, 90, 760, 430);
    // Three settings are moved away from their defaults. After reopening, the place and Merge are
    // kept, while the tool returns to Select and camera mode is off.
    m_dialog->m_actionMerge->trigger();
    m_dialog->m_actionMove->trigger();
    m_dialog->m_actionCamera->trigger();
    // Read back instead of repeating the numbers above, since layout limits or the window system
    // may have adjusted the requested geometry.
    const QRect place = m_dialog->geometry();
    m_dialog->hide();

    m_dialog->setObject(m_object);
    showDialog();
    EXPECT_EQ(place, m_dialog->geometry());
    EXPECT_TRUE(m_dialog->m_actionSelect->isChecked());
    EXPECT_FALSE(m_dialog->m_actionMove->isChecked());
    EXPECT_FALSE(m_dialog->m_actionCamera->isChecked());
    EXPECT_TRUE(m_dialog->m_actionMove->isEnabled());
    EXPECT_TRUE(m_dialog->m_actionMerge->isChecked());
    EXPECT_EQ(vask::C3DCameraControl::TOOL_SELECT, control().m_tool);
    EXPECT_FALSE(control().m_cameraMode);
    // Merge outlives an opening, so it is turned off again for the tests that follow.
    m_dialog->m_actionMerge->trigger();
}

TEST_F(Dialog3DTest, CameraModeSetsTheToolsAsideAndGivesThemBack)
{
    showDialog();
    m_dialog->m_actionMove->trigger();
    EXPECT_EQ(vask::C3DCameraControl::TOOL_MOVE, control().m_tool);
    m_dialog->m_actionCamera->trigger();
    EXPECT_TRUE(control().m_cameraMode);
    // The control is put on Select while Move stays checked in the toolbar. That check mark shows
    // which tool returns when camera mode ends.
    EXPECT_EQ(vask::C3DCameraControl::TOOL_SELECT, control().m_tool);
    for (QAction* tool : {m_dialog->m_actionSelect, m_dialog->m_actionMove, m_dialog->m_actionRotate})
        EXPECT_FALSE(tool->isEnabled());
    EXPECT_TRUE(m_dialog->m_actionMove->isChecked());
    m_dialog->m_actionCamera->trigger();
    EXPECT_FALSE(control().m_cameraMode);
    EXPECT_EQ(vask::C3DCameraControl::TOOL_MOVE, control().m_tool);
    EXPECT_TRUE(m_dialog->m_actionSelect->isEnabled());
    m_dialog->m_actionRotate->trigger();
    EXPECT_EQ(vask::C3DCameraControl::TOOL_ROTATE, control().m_tool);
    EXPECT_FALSE(m_dialog->m_actionMove->isChecked());
}

TEST_F(Dialog3DTest, TheHintFollowsToolAndCurrentObject)
{
    showDialog();
    m_dialog->m_view->addCamera(); // object 2
    struct {
        // A pointer to a data member, so the table can name an action without having a dialog; it
        // is applied to m_dialog in the loop.
        QAction* Dialog3D::*tool;
        bool cameraMode;
        int current;
        const char* hint;
    } cases[] = {
        {&Dialog3D::m_actionSelect, false, 0, "Click to select an active object"},
        {&Dialog3D::m_actionMove, false, 1, "Drag to move an object, Right-drag to move up/down an object"},
        {&Dialog3D::m_actionMove, false, 0, "Stage cannot be controlled"},
        {&Dialog3D::m_actionRotate, false, 2, "Camera cannot be controlled"},
        {&Dialog3D::m_actionRotate, false, 1, "Use the slider control to rotate an object (Right-click to reset)"},
        {&Dialog3D::m_actionMove, true, 0,
         "Drag to rotate a camera, Right-drag to move a camera, Use the mouse wheel to zoom"},
    };
    for (const auto& c : cases) {
        // Camera mode disables the tool actions, and triggering a disabled action does nothing, so
        // the mode left by an earlier case is ended first.
        if (m_dialog->m_actionCamera->isChecked())
            m_dialog->m_actionCamera->trigger();
        // The object is chosen before the tool is triggered, so that the hint is read after both
        // are set. With Move, object 1 gives the drag hint and object 0 the stage message; in
        // camera mode object 0 no longer matters.
        scene().SelectOnly(c.current);
        (m_dialog->*c.tool)->trigger();
        if (c.cameraMode)
            m_dialog->m_actionCamera->trigger();
        EXPECT_EQ(QString::fromLatin1(c.hint), m_dialog->m_hint->text());
    }
}

TEST_F(Dialog3DTest, TheCanvasPictureNeedsACanvasWindowAndFollowsTheViewSize)
{
    showDialog();
    m_dialog->m_actionMerge->trigger();
    // Without a canvas there is no picture to show, so the background stays null although Merge is
    // on.
    EXPECT_EQ(nullptr, control().m_background);

    WidgetCanvas* canvas = openMainCanvas(800, 600);
    // The rectangle gives the object's place on the canvas. Its corner (10, 20) is the point
    // compared below with pixel (0, 0) of the picture.
    m_object.m_rect = vask::TRect(10, 20, 400, 300);
    m_dialog->setObject(m_object);
    ASSERT_EQ(&m_dialog->m_view->m_composite, control().m_background);
    Widget3D* view = m_dialog->m_view;
    // The picture has the size of the area fitted into the view, which may be smaller than the
    // view itself.
    const vask::TRect fit = control().GetFitRect(view->width(), view->height());
    EXPECT_EQ(fit.w, view->m_composite.GetWidth());
    EXPECT_EQ(fit.h, view->m_composite.GetHeight());
    // The canvas's white background shows through.
    EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetVisibleColorAt(10, 20), view->m_composite.GetPixel(0, 0).m_v);

    m_dialog->resize(m_dialog->width() + 200, m_dialog->height() + 100);
    // The new size reaches the view through events, so they are processed before its width is
    // read.
    QApplication::processEvents();
    const vask::TRect larger = control().GetFitRect(view->width(), view->height());
    EXPECT_EQ(larger.w, view->m_composite.GetWidth());

    m_dialog->m_actionMerge->trigger();
    EXPECT_EQ(nullptr, control().m_background);
}

TEST_F(Dialog3DTest, ClosingAfterAnEditAsksAndCancelKeepsTheWork)
{
    const int result = runEditor([this](Dialog3D* dialog) {
        dialog->m_view->addBox();
        // Set up before close(), which waits inside the question. Cancel keeps the dialog open
        // with the stage, Box1 and the new box; the second answer, Ok, lets it close.
        answerNextBox(QMessageBox::Cancel);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(3, scene().GetCount());
        answerNextBox(QMessageBox::Ok);
        dialog->close();
    });
    EXPECT_EQ(QDialog::Rejected, result);
    ASSERT_EQ(2, m_boxTexts.size());
    EXPECT_EQ(QStringLiteral("Close without applying updates?"), m_boxTexts[0]);
    // The editor changes its own copy of the scene, so the object still has its two entries.
    EXPECT_EQ(2, m_object.m_scene->GetCount());
}

TEST_F(Dialog3DTest, ClosingAfterOnlyARenameOrByEscapeAsksNothing)
{
    // The timer looks for a message box every 5 ms, notes its text and dismisses it. An unwanted
    // question thus fails the test at the end instead of blocking it.
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_boxTexts << box->text();
            box->reject();
        }
    });
    boxWatch.start(5);
    EXPECT_EQ(QDialog::Rejected, runEditor([this](Dialog3D* dialog) {
                  // A rename made straight in the scene does not count as an edit worth asking
                  // about.
                  scene().GetObject(1)->m_name = u"Renamed";
                  dialog->close();
              }));
    // Loads the object again, so the second opening starts without the rename.
    m_dialog->setObject(m_object);
    EXPECT_EQ(QDialog::Rejected, runEditor([](Dialog3D* dialog) {
                  dialog->m_view->addBox();
                  // Escape drops the added box without a question, although close() asks after the
                  // same edit.
                  QTest::keyClick(dialog, Qt::Key_Escape);
              }));
    EXPECT_TRUE(m_boxTexts.isEmpty());
    EXPECT_EQ(u"Box1", m_object.m_scene->GetObject(1)->m_name);
}

TEST_F(Dialog3DTest, OkHandsBackEveryChange)
{
    const int result = runEditor([this](Dialog3D* dialog) {
        dialog->m_view->addBox();
        scene().GetObject(1)->m_name = u"Tower";
        scene().GetObject(0)->m_visible = false;
        dialog->m_view->m_camera.m_angle = 70.0;
        dialog->m_view->addCamera(); // current: handed back as object 0
        QTest::mouseClick(dialog->m_panel->m_buttonOk, Qt::LeftButton);
    });
    ASSERT_EQ(QDialog::Accepted, result);
    // The changes reach the object through this call, made after Ok; until then the object keeps
    // its old scene.
    m_dialog->getObject(m_object);
    const vask::C3DScene& stored = *m_object.m_scene;
    // The stage, Box1, the added box and the added camera. The box counter started at 1, so the
    // new box is Box2 and the counter ends at 2.
    ASSERT_EQ(4, stored.GetCount());
    EXPECT_EQ(u"Tower", stored.GetObject(1)->m_name);
    EXPECT_EQ(u"Box2", stored.GetObject(2)->m_name);
    EXPECT_TRUE(stored.GetObject(3)->m_camera.isDefault);
    EXPECT_FALSE(stored.GetObject(0)->m_visible);
    EXPECT_EQ(0, stored.GetCurrentIndex());
    EXPECT_EQ(2, stored.m_boxCount);
    // The view's camera is handed back in the object's own camera, not as an entry of the scene.
    EXPECT_EQ(70.0, m_object.m_camera.m_angle);
}

TEST_F(Dialog3DTest, AnEmptySceneStillTakesToolsAndHintsButNoObjectOperations)
{
    vask::CVectorObject empty;
    // No default scene is built here, so there is not even a stage, and no object can be current.
    empty.Set3D(u"empty");
    m_dialog->setObject(empty);
    showDialog();
    m_dialog->m_actionMove->trigger();
    EXPECT_EQ(QStringLiteral("Drag to move an object, Right-drag to move up/down an object"),
              m_dialog->m_hint->text());
    m_dialog->m_actionRotate->trigger();
    m_dialog->m_actionGround->trigger();
    panel().m_actionDuplicate->trigger();
    panel().m_actionDelete->trigger();
    QTest::mouseClick(m_dialog->m_view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(0, scene().GetCount());
    // Nothing was changed, so the modified flag has to stay off even though the tools and commands
    // were used.
    EXPECT_FALSE(control().m_modified);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
