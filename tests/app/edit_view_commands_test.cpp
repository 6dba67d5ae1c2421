// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_canvas.h"
#include "_manga/canvas/manga_doc_holder.h"
#include "_manga/canvas/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/geometry_d.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/edit/select_ops.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/tool/tool_state.h"
#include "_manga/tool/transform_session.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "app/main_window.h"
#include "dialogs/dialog_clip_select.h"
#include "dialogs/dialog_grid.h"
#include "widgets/widget_canvas.h"
#include "widgets/widget_central.h"
#include "widgets/widget_transform.h"

#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"
#include "tests/widgets/main_window_canvas.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const double kPi = 3.14159265358979323846;

class CommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        closeMainCanvases();
        window = theMainWindow();
        window->tabletApi = 0;
        canvas = openMainCanvas(200, 150);
        canvas->placed = true;
        canvas->updateLayout();
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
    }

    void TearDown() override { closeMainCanvases(); }

    vask::CMangaCanvas* manga() const { return canvas->mangaCanvas(); }
    vask::CMangaDoc* doc() const { return manga()->GetDoc(); }
    vask::CMangaUndo* undo() const { return manga()->GetHolder()->GetUndo(); }
    vask::CViewTransform* view() const { return manga()->GetView()->GetViewTransform(); }
    double angleDegrees() const { return view()->GetAngle() * 180.0 / kPi; }
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }

    // A press of the left button through the controller: the tool input holds the pointer down.
    void pressPointer()
    {
        vask::TPenState pen;
        manga()->PenDown(50.0, 50.0, pen, -1, vask::kContactMouse);
        ASSERT_TRUE(manga()->GetEdit()->GetToolInput()->IsMouseDown());
    }

    void releasePointer()
    {
        vask::TPenState pen;
        manga()->PenUp(50.0, 50.0, pen, -1, vask::kContactMouse);
    }

    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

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
        const double got = std::fmod(angleDegrees() + 360.0, 360.0);
        EXPECT_NEAR(got, c.expected, 1e-6) << c.start << (c.mirrored ? " mirrored" : "");
    }
    view()->SetAngle(0.0);
    view()->SetMirror(false);
    window->onViewLeft();
    EXPECT_NEAR(angleDegrees(), 15.0, 1e-6);
}

TEST_F(CommandsTest, FlipTwiceReturnsToTheSameView)
{
    view()->SetZoom(2.0);
    manga()->GetView()->CenterOn(40.0, 30.0);
    const vask::TPointD before = manga()->GetView()->GetCenter();
    window->onViewFlip();
    EXPECT_TRUE(view()->IsMirrored());
    window->onViewFlip();
    EXPECT_FALSE(view()->IsMirrored());
    const vask::TPointD after = manga()->GetView()->GetCenter();
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
}

TEST_F(CommandsTest, FitOnATinyViewChangesNothing)
{
    view()->SetZoom(3.0);
    manga()->GetView()->Resize(9, 200);
    canvas->zoomFit();
    EXPECT_DOUBLE_EQ(view()->GetZoom(), 3.0);
    manga()->GetView()->Resize(300, 200);
    canvas->zoomFit();
    EXPECT_NE(view()->GetZoom(), 3.0);
}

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
    window->onEditRotateLeft();
    window->onEditRotateRight();
    window->onEditRotateRight();
    const vask::TPointD back = manga()->GetView()->GetCenter();
    EXPECT_EQ(doc()->GetWidth(), 200);
    EXPECT_NEAR(back.x, start.x, 1e-6);
    EXPECT_NEAR(back.y, start.y, 1e-6);
    EXPECT_EQ(lastCaption(), "Rotate (Right)");
}

TEST_F(CommandsTest, GridDialogClampsWhatItReads)
{
    const struct {
        int tab;
        const char* text;
        int pixels;
        double mm;
    } cases[] = {{0, "3", 5, -1}, {0, "2000", 1000, -1}, {0, "x", 5, -1}, {2, "2.5", -1, 1.0}, {2, "40", -1, 40.0}};
    vask::CGridSettings& grid = vask::GetMangaEngine()->GetSettings()->m_grid;
    for (const auto& c : cases) {
        answerModal<DialogGrid>([&c](DialogGrid* dialog) {
            dialog->tabs->setCurrentIndex(c.tab);
            for (QLineEdit* edit : {dialog->pixelX, dialog->pixelY, dialog->mmX, dialog->mmY})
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
    EXPECT_EQ(undo()->GetRecord(undo()->m_index - 2)->caption, "Change Background Color");
}

TEST_F(CommandsTest, DocumentCommandsRefuseWhilePointerIsDown)
{
    pressPointer();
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
    window->onLayerAdd32();
    EXPECT_EQ(doc()->GetLayerCount(), layers + 1);
    EXPECT_EQ(lastCaption(), "Layer Add (32bpp)");
}

TEST_F(CommandsTest, AFullDocumentRefusesEveryAddAndMaskCommand)
{
    while (doc()->CanAddLayer())
        ASSERT_NE(doc()->InsertLayer(0), nullptr);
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
    EXPECT_EQ(doc()->GetLayerCount(), vask::CMangaDoc::kMaxLayers);
    EXPECT_EQ(undo()->GetCount(), count);
}

// The free transform starts only on a layer with pixels. Undo then steps
// the transform's own saved states and pushes nothing; at the first state it
// cancels the transform and hides its bar.
TEST_F(CommandsTest, UndoDuringAFreeTransformStepsItsStates)
{
    vask::CTransformSession* session = manga()->GetView()->GetTransformSession();
    window->onSelectTransformFree();  // a blank layer: nothing to transform
    EXPECT_FALSE(session->IsActive());
    doc()->GetLayer(doc()->GetCurrentIndex())->m_image32.SetPixel(10, 10, vask::TPixel32{0xFF000000u});
    window->onSelectTransformFree();
    ASSERT_TRUE(session->IsActive());
    EXPECT_FALSE(window->widgetCentral()->transformBar()->isHidden());
    session->PushState();
    session->PushState();
    const int count = undo()->GetCount();
    const int states = session->GetHistoryCount();
    window->onEditUndo();
    EXPECT_TRUE(session->IsActive());
    EXPECT_EQ(session->GetHistoryCount(), states - 1);
    EXPECT_FALSE(window->widgetCentral()->transformBar()->isHidden());
    while (session->IsActive() && session->GetHistoryCount() > 0)
        window->onEditUndo();
    EXPECT_FALSE(session->IsActive());
    EXPECT_TRUE(window->widgetCentral()->transformBar()->isHidden());
    EXPECT_EQ(undo()->GetCount(), count);
}

TEST_F(CommandsTest, SelectionModeButtonsKeepExactlyOneChecked)
{
    window->onSelectAdd();
    window->onSelectAdd();
    EXPECT_TRUE(window->barSelectAdd->isChecked());
    EXPECT_FALSE(window->barSelectNew->isChecked());
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->m_selectMode, 1);
    window->onSelectAnd();
    EXPECT_FALSE(window->barSelectAdd->isChecked());
    EXPECT_TRUE(window->barSelectAnd->isChecked());
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->m_selectMode, 3);
    window->onSelectNew();
}

// Trimming to a 50 x 40 selection: No keeps the cut-off pixels (the canvas
// shrinks, the layer does not), Cancel leaves everything.
TEST_F(CommandsTest, TrimmingAnswersDecideTheOutsidePixels)
{
    vask::SelectAll(manga()->GetEdit());
    vask::SelectClear(manga()->GetEdit());
    ASSERT_FALSE(doc()->HasSelection());
    canvas->trimming();  // no selection: no question, nothing
    EXPECT_EQ(doc()->GetWidth(), 200);

    vask::SelectAll(manga()->GetEdit());
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No}) {
        const int count = undo()->GetCount();
        answerModal<QMessageBox>([answer](QMessageBox* box) { box->button(answer)->click(); });
        canvas->trimming();
        if (answer == QMessageBox::Cancel) {
            EXPECT_EQ(undo()->GetCount(), count);
        } else {
            EXPECT_EQ(undo()->GetCount(), count + 1);
            EXPECT_EQ(lastCaption(), "Trimming");
        }
    }
}

// Which clipboard a paste takes, in one process (X11 clipboards die with their owner).
TEST_F(CommandsTest, PasteChoosesTheSourceOrAsks)
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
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
    ASSERT_FALSE(engine->IsLayerClipboardPlain());
    answerModal<DialogClipSelect>([](DialogClipSelect* dialog) { dialog->reject(); });
    canvas->paste();
    EXPECT_EQ(doc()->GetLayerCount(), layers + 1);
    answerModal<DialogClipSelect>([](DialogClipSelect* dialog) {
        dialog->setCheckedIndex(0);
        dialog->accept();
    });
    canvas->paste();
    EXPECT_EQ(doc()->GetLayerCount(), layers + 3);
    EXPECT_EQ(lastCaption(), "Paste Own Clipboard");

    // Only the layer clipboard: taken without a question.
    QGuiApplication::clipboard()->clear();
    const int before = undo()->GetCount();
    canvas->paste();
    EXPECT_EQ(undo()->GetCount(), before + 1);
    engine->GetOwnClipboard()->Clear();
}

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
    const struct {
        int x, y;
        double dx, dy;
    } cases[] = {{w - 1, h / 2, -30, 0}, {0, 0, 30, 30}, {3, 3, 0, 0}, {w - 3, h - 3, 0, 0}, {w / 2, h - 2, 0, -30}};
    for (const auto& c : cases) {
        pressPointer();
        QCursor::setPos(canvas->mapToGlobal(QPoint(c.x, c.y)));
        const double panX = view()->GetPanX();
        const double panY = view()->GetPanY();
        window->autoScrollCanvas();
        EXPECT_DOUBLE_EQ(view()->GetPanX() - panX, c.dx) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(view()->GetPanY() - panY, c.dy) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(manga()->GetEdit()->GetToolInput()->GetOffsetX(), c.dx);
        releasePointer();
    }
    // The hand tool does not scroll.
    vask::GetMangaEngine()->GetToolState()->SetHandTool();
    pressPointer();
    QCursor::setPos(canvas->mapToGlobal(QPoint(w - 1, h / 2)));
    const double panX = view()->GetPanX();
    window->autoScrollCanvas();
    EXPECT_DOUBLE_EQ(view()->GetPanX(), panX);
    releasePointer();
    vask::GetMangaEngine()->GetToolState()->SetBrushTool();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
