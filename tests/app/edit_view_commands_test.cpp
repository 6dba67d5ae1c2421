// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_env.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/geometry_d.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/edit/select_ops.h"
#include "_manga/image/image.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "host/app_context.h"
#include "app/main_window.h"
#include "canvas_dialogs/dialog_bg_color.h"
#include "dialogs/dialog_clip_select.h"
#include "canvas_dialogs/dialog_cms.h"
#include "dialogs/dialog_grid.h"
#include "canvas_dialogs/dialog_guide.h"
#include "dialogs/widget_size_unit.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "panels/widget_rgb_code.h"
#include "canvas_window/widget_transform.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/window_test_main.h"
#include "tests/support/wait_until.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The view keeps its angle in radians while these tests state angles in degrees, so both
// directions of the conversion go through this constant.
const double kPi = 3.14159265358979323846;

// Each test gets a fresh 200 x 150 canvas in the main window, calls the window's or the canvas's
// commands directly, and reads the result back from the document, the view and the undo list. The
// engine's settings, tool state and layer clipboard are not part of that canvas, so a test that
// changes them can affect the ones after it; several tests put them back at their end.
class CommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Closing first means a test starts without canvases from earlier work, even if that work
        // ended without its own TearDown.
        closeMainCanvases();
        window = theMainWindow();
        window->tabletApi = 0;
        canvas = openMainCanvas(200, 150);
        canvas->setupDocumentView();
        canvas->placed = true;
        canvas->updateLayout();
        // The tool belongs to the engine, not to the canvas, so a new canvas alone would not bring
        // the brush back after a test that chose another tool.
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
    }

    void TearDown() override { closeMainCanvases(); }

    // These accessors walk from the canvas on every call and keep no pointer, so they stay right
    // when a command changes the current layer or its index.
    vask::CMangaCanvas* manga() const { return canvas->mangaCanvas(); }
    vask::CMangaDoc* doc() const { return manga()->GetDoc(); }
    vask::CMangaUndo* undo() const { return manga()->GetHolder()->GetUndo(); }
    vask::CViewTransform* view() const { return manga()->GetView()->GetViewTransform(); }
    double angleDegrees() const { return view()->GetAngle() * 180.0 / kPi; }
    // m_index stands one past the latest applied record, so the latest is at m_index - 1 and the
    // one before it at m_index - 2. There must be at least one record when this is called.
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }
    vask::CMangaLayer* layer() const { return doc()->GetLayer(doc()->GetCurrentIndex()); }
    // The current layer's pixel at a document point (which may lie beyond the canvas).
    vask::TPixel32 pixelAt(int x, int y) const
    {
        // A layer's image has its own origin, so the layer offset is taken off first. With an
        // offset of (-60, -50), document point (-50, -40) becomes image point (10, 10).
        const vask::CImageTile32& image = layer()->m_image32;
        const int bx = x - layer()->GetOfsX();
        const int by = y - layer()->GetOfsY();
        // A point outside the image reads as 0, the same as an empty pixel, and GetPixel is not
        // called with coordinates out of range. A result of 0 therefore does not tell whether the
        // layer's image reaches that point.
        if (bx < 0 || by < 0 || bx >= image.m_width || by >= image.m_height)
            return vask::TPixel32{0};
        return image.GetPixel(bx, by);
    }

    // A press of the left button through the controller: the tool input holds the pointer down.
    void pressPointer()
    {
        // A default pen state is enough here, because the contact is given as a mouse.
        vask::TPenState pen;
        manga()->PenDown(50.0, 50.0, pen, -1, vask::kContactMouse);
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on with
        // the failure recorded.
        ASSERT_TRUE(manga()->GetEdit()->GetToolInput()->IsMouseDown());
    }

    void releasePointer()
    {
        // The release uses the same point and contact kind as pressPointer, so the pair forms a
        // click without movement.
        vask::TPenState pen;
        manga()->PenUp(50.0, 50.0, pen, -1, vask::kContactMouse);
    }

    // Both pointers are set in SetUp. The window is fetched from theMainWindow and not deleted
    // here; the canvas is closed by TearDown, so neither pointer should be kept beyond a test.
    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

// Turning right goes to the next lower multiple of the step, and on a mirrored view to the next
// higher one. An angle already on a multiple moves a whole step (30 to 15), while one in between
// only moves to the nearest multiple in that direction (7 to 0).
TEST_F(CommandsTest, ViewRotationStepsToTheMultipleBelowOrAboveByMirror)
{
    vask::GetMangaEngine()->GetSettings()->m_rotateStep = 15;
    const struct {
        double start;
        bool mirrored;
        double expected;
    } cases[] = {{0.0, false, 345.0}, {0.0, true, 15.0}, {7.0, false, 0.0}, {30.0, false, 15.0}};
    for (const auto& c : cases) {
        view()->SetAngle(c.start * kPi / 180.0);
        view()->SetMirror(c.mirrored);
        window->onViewRight();
        // Turning right from 0 may give -15; adding 360 before fmod makes that 345, so the check
        // does not depend on whether the view stores negative angles.
        const double got = std::fmod(angleDegrees() + 360.0, 360.0);
        EXPECT_NEAR(got, c.expected, 1e-6) << c.start << (c.mirrored ? " mirrored" : "");
    }
    // The loop leaves the view at 15 degrees, so angle and mirroring are reset before the opposite
    // command is tried. Turning left from 0 must then give +15.
    view()->SetAngle(0.0);
    view()->SetMirror(false);
    window->onViewLeft();
    EXPECT_NEAR(angleDegrees(), 15.0, 1e-6);
}

TEST_F(CommandsTest, FlipTwiceReturnsToTheSameView)
{
    view()->SetZoom(2.0);
    // The view is centred away from the middle of the 200 x 150 canvas, so a flip that shifted the
    // view would show in the centre compared below.
    manga()->GetView()->CenterOn(40.0, 30.0);
    // The centre is read back from the view instead of being taken as (40, 30), so the comparison
    // covers only what the two flips do.
    const vask::TPointD before = manga()->GetView()->GetCenter();
    window->onViewFlip();
    EXPECT_TRUE(view()->IsMirrored());
    window->onViewFlip();
    EXPECT_FALSE(view()->IsMirrored());
    const vask::TPointD after = manga()->GetView()->GetCenter();
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
}

// One short side is enough to stop the fit: the view is 9 wide but 200 high. The second half
// repeats the call at 300 x 200, where the zoom must change, which shows that the size alone made
// the difference.
TEST_F(CommandsTest, FitOnATinyViewChangesNothing)
{
    // A zoom of 3 is set by hand so that an unwanted fit is visible as a different value.
    view()->SetZoom(3.0);
    manga()->GetView()->Resize(9, 200);
    canvas->zoomFit();
    EXPECT_DOUBLE_EQ(view()->GetZoom(), 3.0);
    manga()->GetView()->Resize(300, 200);
    canvas->zoomFit();
    EXPECT_NE(view()->GetZoom(), 3.0);
}

// A left turn makes the 200 x 150 canvas 150 x 200 and takes a point (x, y) to (y, 200 - x). A
// view centred on (60, 40) must therefore end up centred on (40, 140).
TEST_F(CommandsTest, TurningTheCanvasKeepsTheDocumentPointAtTheCentre)
{
    view()->SetZoom(1.0);
    manga()->GetView()->CenterOn(60.0, 40.0);
    const vask::TPointD start = manga()->GetView()->GetCenter();
    window->onEditRotateLeft();
    EXPECT_EQ(doc()->GetWidth(), 150);
    const vask::TPointD turned = manga()->GetView()->GetCenter();
    EXPECT_NEAR(turned.x, start.y, 1e-6);
    EXPECT_NEAR(turned.y, 200.0 - start.x, 1e-6);
    // One more left turn and two right turns cancel out, so size and centre must be back at their
    // starting values. The last caption then comes from a right turn.
    window->onEditRotateLeft();
    window->onEditRotateRight();
    window->onEditRotateRight();
    const vask::TPointD back = manga()->GetView()->GetCenter();
    EXPECT_EQ(doc()->GetWidth(), 200);
    EXPECT_NEAR(back.x, start.x, 1e-6);
    EXPECT_NEAR(back.y, start.y, 1e-6);
    EXPECT_EQ(lastCaption(), "Rotate (Right)");
}

// The setters' limits; text that is no whole number above 0 keeps the spacing.
TEST_F(CommandsTest, GridDialogClampsWhatItReads)
{
    // The cases build on each other, so their order matters: "x" and "-7" expect 1000 because
    // "2000" was clamped to that just before, and "2.5" and the empty text expect the 40 left by
    // the case ahead of them. A -1 marks the value a case does not check.
    const struct {
        int tab;
        const char* text;
        int pixels;
        double mm;
    } cases[] = {{0, "3", 5, -1},    {0, "2000", 1000, -1}, {0, "x", 1000, -1}, {0, "-7", 1000, -1},
                 {2, "40", -1, 40.0}, {2, "2.5", -1, 40.0},  {2, "", -1, 40.0}};
    // This is a reference to the live settings, so it shows what the dialog stored without being
    // fetched again after each run.
    vask::CGridSettings& grid = vask::GetMangaEngine()->GetSettings()->m_grid;
    for (const auto& c : cases) {
        // The answer has to be set up before the command, because the command does not return
        // until its modal dialog has closed.
        answerModal<DialogGrid>([&c](DialogGrid* dialog) {
            // The chosen page also decides the unit that is stored: page 0 gives unit 0 (pixels)
            // and page 2 gives unit 2 (millimetres), as checked below.
            dialog->setCurrentIndex(c.tab);
            // The text goes into the fields of both units, whichever page is chosen; the checks
            // then read only the values of the unit the case is about.
            for (QLineEdit* edit : {dialog->m_pixel->m_editWidth, dialog->m_pixel->m_editHeight,
                                    dialog->m_mm->m_editWidth, dialog->m_mm->m_editHeight})
                edit->setText(QLatin1String(c.text));
            dialog->accept();
        });
        window->onViewGridSettings();
        if (c.pixels >= 0) {
            EXPECT_EQ(grid.GetUnit(), 0) << c.text;
            EXPECT_EQ(grid.GetPixelWidth(), c.pixels) << c.text;
            EXPECT_EQ(grid.GetPixelHeight(), c.pixels) << c.text;
        } else {
            EXPECT_EQ(grid.GetUnit(), 2) << c.text;
            EXPECT_DOUBLE_EQ(grid.GetMmWidth(), c.mm) << c.text;
        }
    }
}

// Two toggles bring the flag back to where it started, yet they must leave two records: the second
// neither merges with the first nor cancels it.
TEST_F(CommandsTest, TransparentBackgroundTogglesRecordOneStepEach)
{
    const int count = undo()->GetCount();
    const bool transparent = doc()->IsCheckerBG();
    window->onViewTrans();
    EXPECT_NE(doc()->IsCheckerBG(), transparent);
    window->onViewTrans();
    EXPECT_EQ(doc()->IsCheckerBG(), transparent);
    EXPECT_EQ(undo()->GetCount(), count + 2);
    EXPECT_EQ(lastCaption(), "Change Background Color");
    // This is the first toggle's record, one below the latest.
    EXPECT_EQ(undo()->GetRecord(undo()->m_index - 2)->caption, "Change Background Color");
}

// The commands cover zoom, layers, canvas size, selection and background, and each is called
// directly, as a menu or shortcut would do. None may act between a press and its release.
TEST_F(CommandsTest, DocumentCommandsRefuseWhilePointerIsDown)
{
    pressPointer();
    // The starting values are read after the press, so anything the press itself does is not
    // blamed on the commands.
    const int layers = doc()->GetLayerCount();
    const int width = doc()->GetWidth();
    const double zoom = view()->GetZoom();
    window->onViewZoomIn();
    window->onLayerAdd32();
    window->onLayerAddFolder();
    window->onEditRotateLeft();
    window->onSelectAll();
    window->onViewTrans();
    EXPECT_EQ(doc()->GetLayerCount(), layers);
    EXPECT_EQ(doc()->GetWidth(), width);
    EXPECT_FALSE(doc()->HasSelection());
    EXPECT_EQ(view()->GetZoom(), zoom);
    releasePointer();
    // The same command succeeds once the pointer is up, which shows that the held pointer, and not
    // some other state, caused the refusals.
    window->onLayerAdd32();
    EXPECT_EQ(doc()->GetLayerCount(), layers + 1);
    EXPECT_EQ(lastCaption(), "Layer Add (32bpp)");
}

TEST_F(CommandsTest, AFullDocumentRefusesEveryAddAndMaskCommand)
{
    // Layers are inserted straight into the document until it takes no more; no command is used,
    // so the menu commands meet a stack that is already full.
    while (doc()->CanAddLayer())
        ASSERT_NE(doc()->InsertLayer(0), nullptr);
    // The count is taken after the filling, so only records made by the commands would change it.
    const int count = undo()->GetCount();
    // Called through a local pointer: GCC's undefined-behaviour checker
    // misreads the fixture when a member-function pointer is called through
    // one of its members.
    using TCommand = void (MainWindow::*)();
    const TCommand commands[] = {&MainWindow::onLayerAdd1,      &MainWindow::onLayerAdd8,     &MainWindow::onLayerAdd32,
                                 &MainWindow::onLayerAddARGB,   &MainWindow::onLayerAddDensity, &MainWindow::onLayerAddPen,
                                 &MainWindow::onLayerAddAdjust, &MainWindow::onLayerAddFolder, &MainWindow::onLayerAdd3D,
                                 &MainWindow::onLayerAddLM,     &MainWindow::onLayerRemoveLM, &MainWindow::onLayerApplyLM,
                                 &MainWindow::onLayerEnableLM};
    MainWindow* const target = window;
    for (const TCommand command : commands)
        (target->*command)();
    // The layer count alone would not notice a mask command that went through, since masks add no
    // layer; the undo count below catches that.
    EXPECT_EQ(doc()->GetLayerCount(), vask::CMangaDoc::kMaxLayers);
    EXPECT_EQ(undo()->GetCount(), count);
}

// The mask commands on the current layer, each one step: enabling a layer
// without a mask records nothing.
TEST_F(CommandsTest, MaskCommandsRecordTheirSteps)
{
    const int count = undo()->GetCount();
    window->onLayerEnableLM();
    EXPECT_EQ(undo()->GetCount(), count);
    window->onLayerAddLM();
    ASSERT_TRUE(layer()->HasMask());
    EXPECT_EQ(lastCaption(), "Layer Mask");
    // The command toggles the mask. The mask just added is enabled, so this call turns it off,
    // although the record's caption still reads "Enable LM".
    window->onLayerEnableLM();
    EXPECT_FALSE(layer()->GetMask()->IsEnabled());
    EXPECT_EQ(lastCaption(), "Enable LM");
    window->onLayerApplyLM();
    EXPECT_EQ(lastCaption(), "Apply Mask");
    window->onLayerRemoveLM();
    EXPECT_FALSE(layer()->HasMask());
    EXPECT_EQ(lastCaption(), "Remove Mask");
    // Four steps are add, toggle, apply and remove. The toggle before the mask existed is not
    // among them, and applying the mask does not stop the later removal from recording its own
    // step.
    EXPECT_EQ(undo()->GetCount(), count + 4);
}

// With the folder-type setting on, a new folder blends normally (mode 1)
// and its record has no caption.
TEST_F(CommandsTest, FolderTypeSettingMakesNormalFolders)
{
    vask::CMangaSettings* settings = vask::GetMangaEngine()->GetSettings();
    // The engine's settings outlive this test's canvas, so the value found here is put back at the
    // end.
    const int32_t folderType = settings->m_layerFolderType;
    for (const int32_t type : {1, 0}) {
        settings->m_layerFolderType = type;
        const int count = undo()->GetCount();
        window->onLayerAddFolder();
        ASSERT_TRUE(layer()->IsFolder()) << type;
        // Both kinds of folder record one step; only the caption and the blend mode differ with
        // the setting.
        EXPECT_EQ(undo()->GetCount(), count + 1);
        EXPECT_EQ(lastCaption(), type != 0 ? "" : "Layer Add (Folder)");
        if (type != 0) {
            EXPECT_EQ(layer()->GetMode(), 1);
        }
    }
    settings->m_layerFolderType = folderType;
}

// The free transform starts only on a layer with pixels. Undo then steps
// the transform's own saved states and pushes nothing; at the first state it
// cancels the transform and hides its bar.
TEST_F(CommandsTest, UndoDuringAFreeTransformStepsItsStates)
{
    // The session belongs to the view and is the same object before, during and after a transform,
    // so one pointer serves for the whole test.
    vask::CTransformSession* session = manga()->GetView()->GetTransformSession();
    window->onSelectTransformFree();  // a blank layer: nothing to transform
    EXPECT_FALSE(session->IsActive());
    // A single opaque pixel is enough to make the layer transformable. It is written directly and
    // leaves no record of its own.
    doc()->GetLayer(doc()->GetCurrentIndex())->m_image32.SetPixel(10, 10, vask::TPixel32{0xFF000000u});
    window->onSelectTransformFree();
    ASSERT_TRUE(session->IsActive());
    EXPECT_FALSE(window->widgetCentral()->transformBar()->isHidden());
    // Two extra states give the first undo something to step back to, so it can be checked apart
    // from the undo that cancels the transform.
    session->PushState();
    session->PushState();
    // From here on the document's own undo count must stay the same, however often undo is called
    // during the transform.
    const int count = undo()->GetCount();
    const int states = session->GetHistoryCount();
    window->onEditUndo();
    EXPECT_TRUE(session->IsActive());
    EXPECT_EQ(session->GetHistoryCount(), states - 1);
    EXPECT_FALSE(window->widgetCentral()->transformBar()->isHidden());
    // The loop stops when the transform ends or its states run out. If the states ran out with the
    // transform still running, the next check would fail.
    while (session->IsActive() && session->GetHistoryCount() > 0)
        window->onEditUndo();
    EXPECT_FALSE(session->IsActive());
    EXPECT_TRUE(window->widgetCentral()->transformBar()->isHidden());
    EXPECT_EQ(undo()->GetCount(), count);
}

// The mode buttons are checkable, so a second press of the same one could turn it off; "Add" is
// pressed twice to show that it stays checked.
TEST_F(CommandsTest, SelectionModeButtonsKeepExactlyOneChecked)
{
    window->onSelectAdd();
    window->onSelectAdd();
    EXPECT_TRUE(window->barSelectAdd->isChecked());
    EXPECT_FALSE(window->barSelectNew->isChecked());
    // The buttons and the brush environment must agree: Add is stored as mode 1 and And as mode 3.
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->m_selectMode, 1);
    window->onSelectAnd();
    EXPECT_FALSE(window->barSelectAdd->isChecked());
    EXPECT_TRUE(window->barSelectAnd->isChecked());
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->m_selectMode, 3);
    // The mode is held by the engine, so it is set back to New for the tests that follow.
    window->onSelectNew();
}

// Trimming to the 50 x 40 selection at (60, 50), one ink pixel inside and
// one outside: Cancel leaves the document as it was; No keeps the outside
// pixel in the layer beyond the new canvas; Yes cuts it away.
TEST_F(CommandsTest, TrimmingAnswersDecideTheOutsidePixels)
{
    canvas->trimming();  // no selection: no question, nothing
    EXPECT_EQ(doc()->GetWidth(), 200);

    const vask::TPixel32 ink{0xFF204060u};
    // The selection covers x 60 to 109 and y 50 to 89, so (10, 10) lies outside it and (70, 60)
    // inside.
    layer()->m_image32.SetPixel(10, 10, ink);
    layer()->m_image32.SetPixel(70, 60, ink);
    doc()->GetCurrentSelectMask()->GetMask().FillRect(60, 50, 50, 40, vask::TPixel8{255});
    ASSERT_TRUE(doc()->HasSelection());
    // The fingerprint is taken after the pixels and the selection are in place. It serves twice:
    // for Cancel, and for the undo that must restore the document before the next answer is tried.
    const std::string before = vask::Fingerprint(*doc());

    answerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
    canvas->trimming();
    EXPECT_EQ(vask::Fingerprint(*doc()), before) << vask::LineDiff(before, vask::Fingerprint(*doc()));

    answerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    canvas->trimming();
    EXPECT_EQ(doc()->GetWidth(), 50);
    EXPECT_EQ(doc()->GetHeight(), 40);
    EXPECT_EQ(lastCaption(), "Trimming");
    // The new origin is the selection's corner, so the inner pixel moves from (70, 60) to (10,
    // 10).
    EXPECT_EQ(pixelAt(10, 10).m_v, ink.m_v);
    // The outer pixel moves by the same amount, from (10, 10) to (-50, -40), and is still held by
    // the layer although the canvas no longer shows it.
    EXPECT_EQ(pixelAt(-50, -40).m_v, ink.m_v);
    canvas->undo();
    EXPECT_EQ(vask::Fingerprint(*doc()), before) << vask::LineDiff(before, vask::Fingerprint(*doc()));

    answerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    canvas->trimming();
    EXPECT_EQ(doc()->GetWidth(), 50);
    EXPECT_EQ(pixelAt(10, 10).m_v, ink.m_v);
    EXPECT_EQ(pixelAt(-50, -40).m_v, 0u);
    // pixelAt also returns 0 for points the image does not reach, so the whole layer image is
    // counted as well: exactly one painted pixel may remain.
    EXPECT_EQ(vask::CountPainted(layer()->m_image32).m_count, 1);
}

// Redo first ends a running free transform: applied (one "Transform"
// record) when it was changed, only ended when not.
TEST_F(CommandsTest, RedoDuringAFreeTransformAppliesItFirst)
{
    const vask::TPixel32 ink{0xFF000000u};
    layer()->m_image32.SetPixel(10, 10, ink);
    vask::CTransformSession* session = manga()->GetView()->GetTransformSession();
    // The unchanged case runs first and leaves the ink at (10, 10), so the checks after the loop
    // see the result of the one real move.
    for (const bool moved : {false, true}) {
        window->onSelectTransform();
        ASSERT_TRUE(session->IsActive());
        if (moved)
            session->SetOffsetX(20.0);
        // The count is read after the transform has started, so the difference belongs to the redo
        // command alone.
        const int count = undo()->GetCount();
        window->onEditRedo();
        EXPECT_FALSE(session->IsActive()) << moved;
        EXPECT_TRUE(window->widgetCentral()->transformBar()->isHidden()) << moved;
        EXPECT_EQ(undo()->GetCount(), count + (moved ? 1 : 0));
    }
    EXPECT_EQ(lastCaption(), "Transform");
    // An offset of 20 takes the pixel from x 10 to x 30, and its old place must be empty, which
    // shows the move reached the layer's own image.
    EXPECT_EQ(pixelAt(30, 10).m_v, ink.m_v);
    EXPECT_EQ(pixelAt(10, 10).m_v, 0u);
}

// A selection lifted by the move tool floats until a command puts it down:
// every guarded command first records the move, then runs.
TEST_F(CommandsTest, GuardedCommandsPutAFloatingSelectionDownFirst)
{
    using TCommand = void (MainWindow::*)();
    const struct {
        TCommand command;
        const char* caption;
    } cases[] = {{&MainWindow::onLayerAdd32, "Layer Add (32bpp)"},
                 {&MainWindow::onEditMirror, "Rotate (Mirror)"},
                 {&MainWindow::onSelectAll, "Select (All)"}};
    const vask::TPixel32 ink{0xFF000000u};
    vask::CTransformSession* session = manga()->GetView()->GetTransformSession();
    MainWindow* const target = window;
    for (const auto& c : cases) {
        // Adding a layer makes the new one current, so the index is kept and selected again at the
        // end of each round.
        const int index = doc()->GetCurrentIndex();
        // Earlier rounds leave ink in other places, so the layer is emptied before the one known
        // pixel is set.
        layer()->m_image32.Fill(vask::TPixel32{0});
        layer()->m_image32.SetPixel(10, 10, ink);
        // The session is begun directly with the flag that marks it as started by the tool;
        // IsToolStarted confirms that before the command runs.
        session->Begin(true);
        session->SetOffsetX(5.0);
        ASSERT_TRUE(session->IsToolStarted());
        const TCommand command = c.command;
        (target->*command)();
        EXPECT_FALSE(session->IsActive()) << c.caption;
        // The order of the records is the point here: "Transform" must lie directly below the
        // command's own record.
        EXPECT_EQ(undo()->GetRecord(undo()->m_index - 2)->caption, "Transform") << c.caption;
        EXPECT_EQ(lastCaption(), c.caption);
        if (command == &MainWindow::onLayerAdd32) {
            // Only the add is checked for the pixel, at 10 + 5 = 15. It leaves the old layer
            // alone, whereas mirroring would carry the pixel to another place.
            EXPECT_EQ(doc()->GetLayer(index)->m_image32.GetPixel(15, 10).m_v, ink.m_v);
        }
        doc()->SetCurrentLayer(index);
    }
}

// While the canvas thread holds a queued press, no command touches the
// document, even with the pointer flag already cleared; once the queue
// drains the same command runs.
TEST_F(CommandsTest, CommandsRefuseWhileCanvasEventsAreQueued)
{
    vask::GetMangaEngine()->GetToolState()->SetSelectRectTool();
    vask::TPenState pen;
    canvas->canvasThread->Enqueue(vask::kCanvasPress, 50.0, 50.0, pen, -1, vask::kContactMouse);
    // The thread must have taken the press before the pointer flag is cleared below; otherwise
    // handling the press later could set the flag again.
    ASSERT_TRUE(vask::WaitUntil([&] { return canvas->canvasThread->GetReadIndex() >= 1; }));
    // The thread counts as busy even after reading the press, because the matching release has not
    // been queued yet.
    ASSERT_TRUE(canvas->canvasThread->IsBusy());
    manga()->GetEdit()->GetToolInput()->SetMouseDown(false);
    // The queue alone closes the menu gate.
    EXPECT_TRUE(window->isMenuForbidden());
    // Fingerprint and undo count together cover both ways a command could slip through: a change
    // without a record, and a record without a visible change.
    const std::string before = vask::Fingerprint(*doc());
    const int count = undo()->GetCount();
    using TCommand = void (MainWindow::*)();
    const TCommand commands[] = {&MainWindow::onLayerAdd32, &MainWindow::onEditRotateLeft, &MainWindow::onSelectAll,
                                 &MainWindow::onEditUndo,   &MainWindow::onEditRedo,       &MainWindow::onLayerAddLM};
    MainWindow* const target = window;
    for (const TCommand command : commands)
        (target->*command)();
    EXPECT_EQ(undo()->GetCount(), count);
    EXPECT_EQ(vask::Fingerprint(*doc()), before) << vask::LineDiff(before, vask::Fingerprint(*doc()));

    // The release ends the gesture. The wait is needed because the thread works through its queue
    // on its own time, and a command called too early would still be refused.
    canvas->canvasThread->Enqueue(vask::kCanvasRelease, 50.0, 50.0, pen, -1, vask::kContactMouse);
    ASSERT_TRUE(vask::WaitUntil([&] { return !canvas->canvasThread->IsBusy(); }));
    window->onLayerAdd32();
    EXPECT_EQ(lastCaption(), "Layer Add (32bpp)");
    vask::GetMangaEngine()->GetToolState()->SetBrushTool();
}

// The material property button's hook opens the frame properties, then
// ends the pointer gesture that pressed the button.
TEST_F(CommandsTest, MaterialPropertyHookEndsThePointerGesture)
{
    vask::CMangaEdit::TToolModeCallback hook = manga()->GetEdit()->GetMaterialPropertiesHook();
    ASSERT_NE(hook, nullptr);
    vask::GetMangaEngine()->GetToolState()->SetSelectRectTool();
    // The pointer is held down as it would be when the button is pressed, so the hook has a
    // gesture to end.
    pressPointer();
    hook(manga()->GetEdit());
    EXPECT_FALSE(manga()->GetEdit()->GetToolInput()->IsMouseDown());
    // With the gesture over, the menu gate must be open again as well, or the following commands
    // would be refused.
    EXPECT_FALSE(window->isMenuForbidden());
    vask::GetMangaEngine()->GetToolState()->SetBrushTool();
}

// The background dialog records a step only for a change: the same colour
// on an opaque background records nothing, on a transparent one a step
// that turns transparency off; Cancel puts colour and transparency back.
TEST_F(CommandsTest, BackgroundColourRecordsOnlyAChange)
{
    // The first three cases must leave this colour in place, so the case that really changes it
    // comes last.
    const uint32_t start = doc()->GetBackgroundColor();
    const uint32_t other = 0xFF112233u;
    const struct {
        bool transparent;
        bool accept;
        uint32_t chosen;
        int records;
    } cases[] = {{false, true, start, 0}, {true, true, start, 1}, {true, false, other, 0}, {false, true, other, 1}};
    for (const auto& c : cases) {
        // Transparency is set directly on the document before the count is read, so this
        // preparation does not show up as a step.
        doc()->SetCheckerBG(c.transparent);
        const uint32_t before = doc()->GetBackgroundColor();
        const int count = undo()->GetCount();
        answerModal<DialogBgColor>([&c](DialogBgColor* dialog) {
            // The colour is applied before either answer, so Cancel has a change to take back in
            // the case that picks the other colour.
            dialog->rgbCode()->applyColor(c.chosen);
            if (c.accept)
                dialog->accept();
            else
                dialog->reject();
        });
        window->onViewBG();
        EXPECT_EQ(undo()->GetCount(), count + c.records) << c.transparent << c.accept;
        // Transparency survives only when it was on and nothing was recorded, which is the
        // cancelled case. The accepted one with the same colour turns it off and counts as a
        // change.
        EXPECT_EQ(doc()->IsCheckerBG(), c.transparent && c.records == 0);
        EXPECT_EQ(doc()->GetBackgroundColor(), c.records != 0 ? c.chosen : before);
        if (c.records != 0) {
            EXPECT_EQ(lastCaption(), "Change Background Color");
        }
    }
}

TEST_F(CommandsTest, AddingAGuideTurnsTheGuideDisplayOn)
{
    vask::CMangaSettings* settings = vask::GetMangaEngine()->GetSettings();
    // The display is switched off first, so finding it on afterwards can only come from adding the
    // guide.
    settings->m_showGuides = 0;
    answerModal<DialogGuide>([](DialogGuide* dialog) {
        dialog->m_radioHorizontal->setChecked(true);
        dialog->m_size->setValue(QStringLiteral("42"), 0, 600);
        dialog->accept();
    });
    window->onViewGuidesAdd();
    ASSERT_EQ(doc()->GetGuides().size(), 1u);
    // The horizontal choice is stored as direction 1, and the typed "42" as position 42.0.
    EXPECT_EQ(doc()->GetGuides()[0].m_direction, 1);
    EXPECT_DOUBLE_EQ(doc()->GetGuides()[0].m_position, 42.0);
    EXPECT_EQ(settings->m_showGuides, 1);
    EXPECT_EQ(lastCaption(), "Guide Add");
    window->onViewGuidesClear();
    EXPECT_TRUE(doc()->GetGuides().empty());
    EXPECT_EQ(lastCaption(), "Guide Clear");
}

// OK marks the document changed even without an edit; Cancel puts back what
// the dialog changed in the live colour manager.
TEST_F(CommandsTest, ColourManagementDialogMarksOrRestores)
{
    vask::CColorManager* cms = doc()->GetColorManager();
    // The mark is cleared first, so a modified document afterwards is the doing of OK alone.
    doc()->ClearModified();
    answerModal<DialogCMS>([](DialogCMS* dialog) { dialog->accept(); });
    window->onViewCMSSettings();
    EXPECT_TRUE(doc()->IsModified());

    // The starting values differ from those set inside the dialog (off and 0 against on and 3), so
    // a restore that missed either one would show.
    cms->SetEnabled(false);
    cms->SetRenderingIntent(0);
    answerModal<DialogCMS>([cms](DialogCMS* dialog) {
        // The colour manager is changed behind the dialog's back while it is open, so Cancel can
        // only succeed by going back to the values from before it opened.
        cms->SetEnabled(true);
        cms->SetRenderingIntent(3);
        dialog->reject();
    });
    window->onViewCMSSettings();
    EXPECT_FALSE(cms->IsEnabled());
    EXPECT_EQ(cms->GetRenderingIntent(), 0);
}

// The view set-up of each document: the eight context actions made once
// (a reader run again keeps them) and the monitor-profile choice copied
// into the document's colour manager.
TEST_F(CommandsTest, ViewSetUpMakesTheContextActionsOnceAndTakesTheDisplayOption)
{
    QAction* const actions[] = {canvas->actClear,     canvas->actShare,      canvas->actShareWeb, canvas->actWork,
                                canvas->actLapseBegin, canvas->actLapseEnd,  canvas->actPixivShare, canvas->actPixivWeb};
    // These text numbers run parallel to the actions above: the action at position i must carry
    // text i, so both lists have to change together.
    const int texts[] = {30, 31, 32, 41, 42, 43, 34, 35};
    for (size_t i = 0; i < 8; ++i) {
        ASSERT_NE(actions[i], nullptr) << i;
        EXPECT_EQ(actions[i]->text(), textGeneral(texts[i])) << i;
        EXPECT_EQ(actions[i]->parent(), canvas) << i;
    }
    // One label is also compared with its plain wording, because the checks above would pass with
    // whatever the text table holds.
    EXPECT_EQ(canvas->actClear->text(), QStringLiteral("Clear Layer"));
    // SetUp has already run the view set-up once, so this count includes the eight actions; the
    // two further runs below must not raise it.
    const int children = canvas->findChildren<QAction*>().size();
    AppContext* context = AppContext::instance();
    const bool useMonitor = context->m_useMonitorProfile;
    for (const bool on : {false, true}) {
        // The option has to be set before the set-up runs, as that is when it is copied into the
        // document's colour manager.
        context->m_useMonitorProfile = on;
        canvas->setupDocumentView();
        EXPECT_EQ(doc()->GetColorManager()->GetUseDisplayProfile(), on);
    }
    // The application context is shared by the whole process, so the option goes back to its
    // former value.
    context->m_useMonitorProfile = useMonitor;
    EXPECT_EQ(canvas->actClear, actions[0]);
    EXPECT_EQ(canvas->findChildren<QAction*>().size(), children);
}

// Which clipboard a paste takes, in one process (X11 clipboards die with their owner).
TEST_F(CommandsTest, PasteChoosesTheSourceOrAsks)
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    // Both clipboards outlive a canvas, so what earlier tests left in them is cleared first.
    engine->GetOwnClipboard()->Clear();
    QGuiApplication::clipboard()->clear();
    const int layers = doc()->GetLayerCount();
    canvas->paste();  // neither clipboard: nothing
    EXPECT_EQ(doc()->GetLayerCount(), layers);

    // One plain raster layer in the layer clipboard and an image on the system one: no question.
    engine->GetOwnClipboard()->Store(engine, doc());
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(0xFF102030u);
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(engine->IsLayerClipboardPlain());
    canvas->paste();
    EXPECT_EQ(doc()->GetLayerCount(), layers + 1);
    EXPECT_EQ(lastCaption(), "Paste (32bpp)");

    // Two layers: the question comes; Cancel pastes nothing, the first choice the layers.
    doc()->SelectLayers({0, 1});
    engine->GetOwnClipboard()->Store(engine, doc());
    // Two layers cannot be replaced by one image, so the layer clipboard no longer counts as plain
    // and the user has to choose.
    ASSERT_FALSE(engine->IsLayerClipboardPlain());
    answerModal<DialogClipSelect>([](DialogClipSelect* dialog) { dialog->reject(); });
    canvas->paste();
    EXPECT_EQ(doc()->GetLayerCount(), layers + 1);
    answerModal<DialogClipSelect>([](DialogClipSelect* dialog) {
        dialog->ownButton()->setChecked(true);
        dialog->accept();
    });
    canvas->paste();
    // One layer came from the image paste and two from this one, which makes three more than at
    // the start.
    EXPECT_EQ(doc()->GetLayerCount(), layers + 3);
    EXPECT_EQ(lastCaption(), "Paste Own Clipboard");

    // One layer with a mask cannot stand for a plain image either: the question comes.
    doc()->SelectLayers({doc()->GetCurrentIndex()});
    // The mask exists only while the layer is stored. After it is deleted from the document, the
    // clipboard still does not count as plain, so it goes by what was stored and not by the
    // layer's present state.
    layer()->CreateMask(true);
    engine->GetOwnClipboard()->Store(engine, doc());
    layer()->DeleteMask();
    ASSERT_FALSE(engine->IsLayerClipboardPlain());
    const int asked = doc()->GetLayerCount();
    answerModal<DialogClipSelect>([](DialogClipSelect* dialog) { dialog->reject(); });
    canvas->paste();
    EXPECT_EQ(doc()->GetLayerCount(), asked);

    // Only the layer clipboard: taken without a question.
    QGuiApplication::clipboard()->clear();
    const int before = undo()->GetCount();
    canvas->paste();
    // No answer is set up for this paste; a single new record shows that it went straight through.
    EXPECT_EQ(undo()->GetCount(), before + 1);
    engine->GetOwnClipboard()->Clear();
}

// Layers that do not fit under the layer limit are refused with the counts.
TEST_F(CommandsTest, LayersPastTheLayerLimitAreRefusedWithTheCounts)
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    QGuiApplication::clipboard()->clear();
    int32_t index = 0;
    // A second layer is added so that the clipboard can hold two, one more than there will be room
    // for.
    doc()->AddLayer32(&index, false, false);
    doc()->SelectLayers({0, 1});
    engine->GetOwnClipboard()->Store(engine, doc());
    // The stack stops one short of the limit of 1024. Each inserted layer is given a new id of its
    // own.
    while (doc()->GetLayerCount() < 1023)
        doc()->InsertLayer(-1)->SetId(doc()->GetNewLayerId());
    MessageBoxesAnswered boxes;
    canvas->paste();
    EXPECT_EQ(doc()->GetLayerCount(), 1023);
    // The number of messages is asserted before the first is read, so a missing message fails the
    // test instead of indexing an empty list.
    ASSERT_EQ(boxes.m_texts.size(), 1);
    EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("2 layers"))) << boxes.m_texts[0].toStdString();
    // The message names both sides: two layers wanted, and 1024 - 1023 = 1 that still fits.
    EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("1 more"))) << boxes.m_texts[0].toStdString();
    engine->GetOwnClipboard()->Clear();
}

// An image pasted into a full stack is refused with a message, not dropped
// without a word; into a vector layer it still becomes an object.
TEST_F(CommandsTest, AClipboardImageIntoAFullStackIsRefusedWithAMessage)
{
    vask::GetMangaEngine()->GetOwnClipboard()->Clear();
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(0xFF102030u);
    QGuiApplication::clipboard()->setImage(image);
    while (doc()->CanAddLayer())
        doc()->InsertLayer(-1)->SetId(doc()->GetNewLayerId());
    // The undo position is kept as well as the layer count, so a refused paste that still left a
    // step would be noticed.
    const int records = undo()->m_index;
    {
        // The inner block ends this collector before the second one is made, so the later check
        // for no messages starts from an empty list.
        MessageBoxesAnswered boxes;
        canvas->paste();
        EXPECT_EQ(doc()->GetLayerCount(), 1024);
        EXPECT_EQ(records, undo()->m_index);
        ASSERT_EQ(boxes.m_texts.size(), 1);
        EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("0 more"))) << boxes.m_texts[0].toStdString();
    }
    // Removing one layer makes room for the vector layer, which fills the stack again; the second
    // paste therefore meets a full stack too.
    doc()->RemoveLayer(doc()->GetLayerCount() - 1);
    int32_t index = 0;
    vask::CMangaLayer* frames = doc()->AddVectorLayer(&index, false);
    ASSERT_NE(frames, nullptr);
    doc()->SetCurrentLayer(index);
    MessageBoxesAnswered boxes;
    canvas->paste();
    EXPECT_TRUE(boxes.m_texts.isEmpty());
    // The image becomes an object inside the vector layer and needs no layer of its own, so the
    // limit does not apply.
    EXPECT_EQ(1, frames->GetVectorList().GetObjects().GetCount());
    QGuiApplication::clipboard()->clear();
}

// The image is 20001 pixels wide but a single row high, so its width alone must be enough to have
// it refused, with one message and no new layer.
TEST_F(CommandsTest, OversizedClipboardImageIsRefused)
{
    vask::GetMangaEngine()->GetOwnClipboard()->Clear();
    QImage image(20001, 1, QImage::Format_ARGB32);
    image.fill(0xFF000000u);
    QGuiApplication::clipboard()->setImage(image);
    const int layers = doc()->GetLayerCount();
    MessageBoxesAnswered boxes;
    canvas->paste();
    EXPECT_EQ(doc()->GetLayerCount(), layers);
    ASSERT_EQ(boxes.m_texts.size(), 1);
    QGuiApplication::clipboard()->clear();
}

// The rectangle selection dragged to the edge: 30 pixels a tick away from
// the edge the pointer rests on; 3 pixels inside nothing moves.
TEST_F(CommandsTest, EdgeAutoScrollPansTowardsTheEdge)
{
    vask::GetMangaEngine()->GetToolState()->SetSelectRectTool();
    vask::CMangaView* mv = manga()->GetView();
    const int w = mv->GetWidth();
    const int h = mv->GetHeight();
    // A pointer 1 or 2 pixels from the far edge still scrolls (w - 1, h - 2), while w - 3 and h -
    // 3 do not. Each axis is judged by itself, so the corner (0, 0) pans both ways and the middle
    // of the bottom edge only vertically.
    const struct {
        int x, y;
        double dx, dy;
    } cases[] = {{w - 1, h / 2, -30, 0}, {0, 0, 30, 30}, {3, 3, 0, 0}, {w - 3, h - 3, 0, 0}, {w / 2, h - 2, 0, -30}};
    for (const auto& c : cases) {
        // Each case has its own press and release, so the tool's offset starts from zero and can
        // be compared with that case's step alone.
        pressPointer();
        // autoScrollCanvas takes no position and reads the real cursor, which therefore has to be
        // moved in screen coordinates.
        QCursor::setPos(canvas->mapToGlobal(QPoint(c.x, c.y)));
        const double panX = view()->GetPanX();
        const double panY = view()->GetPanY();
        window->autoScrollCanvas();
        EXPECT_DOUBLE_EQ(view()->GetPanX() - panX, c.dx) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(view()->GetPanY() - panY, c.dy) << c.x << "," << c.y;
        // The tool input shifts by the same amount as the view, which keeps the drag's starting
        // point fixed to the document while it scrolls.
        EXPECT_DOUBLE_EQ(manga()->GetEdit()->GetToolInput()->GetOffsetX(), c.dx);
        releasePointer();
    }
    // The hand tool does not scroll.
    vask::GetMangaEngine()->GetToolState()->SetHandTool();
    pressPointer();
    // This is the position that scrolled by -30 in the first case, so only the tool differs here.
    QCursor::setPos(canvas->mapToGlobal(QPoint(w - 1, h / 2)));
    const double panX = view()->GetPanX();
    window->autoScrollCanvas();
    EXPECT_DOUBLE_EQ(view()->GetPanX(), panX);
    releasePointer();
    vask::GetMangaEngine()->GetToolState()->SetBrushTool();
}

} // namespace

// The result of runWindowTests becomes the exit code, so a failed test reaches whatever started
// the program.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
