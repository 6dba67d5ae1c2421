// test-program: own (makes its own Qt application object, one per process)
// The commands behind the small option dialogs: selection grow and shrink,
// the selection border, the background colour and the clipboard choice of
// paste and of a new canvas from the clipboard, each driven through its
// real dialog.
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "host/app_context.h"
#include "app/main_window.h"
#include "host/tool_windows.h"
#include "canvas_dialogs/dialog_bg_color.h"
#include "dialogs/dialog_border.h"
#include "dialogs/dialog_clip_select.h"
#include "canvas_dialogs/dialog_debug.h"
#include "dialogs/dialog_select_expand.h"
#include "controls/small_widgets.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_color_bg.h"
#include "panels/widget_rgb_code.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs each menu command of the main window against a real canvas and answers the modal dialog it
// opens from a callback. The fixture opens a 200 by 150 canvas and the debug log for each test;
// its accessors then read the document, undo stack, current layer and last refresh afresh on every
// call. A dialog's command blocks until the dialog closes, so each test sets up its answer first,
// then calls the command, then checks the outcome. Checks made inside a callback see the state
// while the dialog is still open.
class DialogCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvas = openPlacedMainCanvas(200, 150);
        window = theMainWindow();
        // lastUpdate() reads its text from the debug log window, so the log has to be open before
        // a test runs a command.
        showDebugLog();
    }

    // GoogleTest calls this even after a fatal assertion has ended the test body, so a failed test
    // does not leave its canvases to the next one.
    void TearDown() override { closeMainCanvases(); }

    vask::CMangaDoc* doc() const { return canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaUndo* undo() const { return canvas->mangaCanvas()->GetHolder()->GetUndo(); }
    // Follows the current index, so after a layer is added and made current the same call returns
    // the new layer, not the one seen earlier.
    vask::CMangaLayer* layer() const { return doc()->GetLayer(doc()->GetCurrentIndex()); }
    // m_index is the position after the newest applied record, hence the minus one. There must be
    // at least one record.
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }
    void selectRect(int x, int y, int w, int h)
    {
        // Fills at full strength, 255. Nothing is cleared first, so an earlier selection outside
        // the rectangle would stay and widen selectionBounds().
        doc()->GetCurrentSelectMask()->GetMask().FillRect(x, y, w, h, vask::TPixel8{255});
    }
    vask::TRect selectionBounds() const { return doc()->GetCurrentSelectMask()->GetMask().GetContentBounds(); }
    // The flags of the last refresh, as the debug log shows them.
    static QString lastUpdate() { return debugLogWindow()->labelText(8).section(QStringLiteral("mangaUpdate: "), 1); }

    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

// ---- selection grow and shrink ----

TEST_F(DialogCommandsTest, ExpandAndContractRunWithTheDialogsWidthAndRefresh)
{
    selectRect(50, 40, 60, 50);
    const struct {
        // A pointer to member, so that one loop body can run both commands on the same window.
        void (MainWindow::*command)();
        const char* title;
        int width;
        vask::TRect bounds;
    } cases[] = {{&MainWindow::onSelectExpand, "Expand", 5, {45, 35, 70, 60}},
                 {&MainWindow::onSelectContract, "Contract", 7, {52, 42, 56, 46}}};
    // The cases build on each other and their order matters. Expanding x 50, y 40, 60 by 50 by 5
    // gives 45, 35, 70 by 60; contracting that result by 7 gives 52, 42, 56 by 46, since each side
    // moves and the size changes by twice the width.
    for (const auto& c : cases) {
        answerModal<DialogSelectExpand>([&c](DialogSelectExpand* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QLatin1String(c.title));
            dialog->widthBox()->setValue(c.width);
            dialog->roundBox()->setChecked(false);
            dialog->accept();
        });
        (window->*c.command)();
        const vask::TRect bounds = selectionBounds();
        EXPECT_EQ(bounds.x, c.bounds.x) << c.title;
        EXPECT_EQ(bounds.y, c.bounds.y) << c.title;
        EXPECT_EQ(bounds.w, c.bounds.w) << c.title;
        EXPECT_EQ(bounds.h, c.bounds.h) << c.title;
        EXPECT_EQ(lastUpdate(), QStringLiteral("33 (LAYER, NAVI_R, )"));
    }
    // Cancel leaves the selection.
    answerModal<DialogSelectExpand>([](DialogSelectExpand* dialog) { dialog->reject(); });
    window->onSelectExpand();
    // 56 is the width the contract step left, so a cancelled dialog must not have grown it.
    EXPECT_EQ(selectionBounds().w, 56);
}

// ---- selection border ----

TEST_F(DialogCommandsTest, BorderDrawsOneRecordInTheOpaqueForeColourAndRemembers)
{
    // The alpha byte is FF, so the drawn pixels can be compared with the whole value.
    vask::GetMangaEngine()->GetBrushEnv()->SetForeColor(0xFF204060u);
    selectRect(50, 40, 60, 50);
    // The checks compare with this count, not with a fixed number, so records made while the
    // canvas was set up do not matter.
    const int records = undo()->m_index;
    answerModal<DialogBorder>([](DialogBorder* dialog) {
        dialog->positionBox()->setCurrentIndex(1);
        dialog->widthBox()->setValue(10);
        // With rounded corners the outermost corner pixel would lie outside the band, so the check
        // at (40, 30) needs this off.
        dialog->roundBox()->setChecked(false);
        dialog->accept();
    });
    window->onSelectBorder();
    EXPECT_EQ(undo()->m_index, records + 1);
    EXPECT_EQ(lastCaption(), "Fill (Border)");
    // "Outside", 10 pixels, square corners: the band reaches the corner.
    EXPECT_EQ(layer()->m_image32.GetPixel(41, 31).m_v, 0xFF204060u);
    // The selection starts at (50, 40), so a band of 10 outside it starts at (40, 30). That pixel
    // is drawn, (39, 29) is just beyond the band, and (60, 60) lies inside the selection; both of
    // these must keep alpha 0.
    EXPECT_EQ(layer()->m_image32.GetPixel(40, 30).m_v, 0xFF204060u);
    EXPECT_EQ(layer()->m_image32.GetPixel(39, 29).m_v >> 24, 0u);
    EXPECT_EQ(layer()->m_image32.GetPixel(60, 60).m_v >> 24, 0u);
    EXPECT_EQ(lastUpdate(), QStringLiteral("17 (LAYER, NAVI, )"));

    // Cancel after changes keeps the drawn values.
    answerModal<DialogBorder>([](DialogBorder* dialog) {
        EXPECT_EQ(dialog->positionBox()->currentIndex(), 1);
        EXPECT_EQ(dialog->widthBox()->value(), 10);
        EXPECT_FALSE(dialog->roundBox()->isChecked());
        dialog->positionBox()->setCurrentIndex(0);
        dialog->widthBox()->setValue(3);
        dialog->reject();
    });
    window->onSelectBorder();
    EXPECT_EQ(undo()->m_index, records + 1);
    // Built but never shown: the constructor alone loads the remembered values, which must be 1
    // and 10 from the accepted run, not the 0 and 3 that were cancelled.
    DialogBorder reopened;
    EXPECT_EQ(reopened.positionBox()->currentIndex(), 1);
    EXPECT_EQ(reopened.widthBox()->value(), 10);
}

// A hidden, locked or vector layer keeps its pixels and gets no record, but
// the values are remembered and the refresh still runs.
TEST_F(DialogCommandsTest, BorderOnAnUnpaintableLayerChangesNothingButRemembers)
{
    selectRect(50, 40, 60, 50);
    const struct {
        const char* what;
        // Each case has its own width, so a value left from the round before cannot pass as
        // remembered.
        int width;
    } cases[] = {{"hidden", 4}, {"locked", 5}, {"vector", 6}};
    for (const auto& c : cases) {
        const std::string what = c.what;
        if (what == "vector")
            ASSERT_TRUE(vask::AddLayerOfKind(canvas->mangaCanvas()->GetEdit(), 9));
        // Both flags are set in every round, so the locked case is visible again after the hidden
        // one, and the vector layer is neither hidden nor locked.
        layer()->SetVisible(what != "hidden");
        layer()->SetLocked(what == "locked");
        // Taken after the layer is added and its flags are set, so only what the border command
        // does can make a difference.
        const std::string before = vask::Fingerprint(*doc());
        const int records = undo()->m_index;
        // Puts other flags in the debug log first; otherwise the 17 from the previous round could
        // satisfy the check below.
        window->mangaUpdate(0);
        answerModal<DialogBorder>([&c](DialogBorder* dialog) {
            dialog->positionBox()->setCurrentIndex(0);
            dialog->widthBox()->setValue(c.width);
            dialog->accept();
        });
        window->onSelectBorder();
        EXPECT_EQ(vask::Fingerprint(*doc()), before) << c.what;
        EXPECT_EQ(undo()->m_index, records) << c.what;
        EXPECT_EQ(lastUpdate(), QStringLiteral("17 (LAYER, NAVI, )")) << c.what;
        DialogBorder reopened;
        EXPECT_EQ(reopened.positionBox()->currentIndex(), 0) << c.what;
        EXPECT_EQ(reopened.widthBox()->value(), c.width) << c.what;
    }
}

// ---- background colour ----

void pickInTheMiddle(WidgetColorBG* picker)
{
    // Computed from the current size, so the click lands inside the picker whatever size the
    // dialog's layout gives it.
    const QPoint middle(picker->width() / 2, picker->height() / 2);
    QTest::mousePress(picker, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseRelease(picker, Qt::LeftButton, Qt::NoModifier, middle);
}

// A pick shows on the canvas and in the code field at once; Cancel gives
// the canvas its old background back, OK records one step.
TEST_F(DialogCommandsTest, BackgroundPicksShowAtOnceCancelRestoresOkRecords)
{
    doc()->SetCheckerBG(false);
    doc()->SetBackgroundColor(0xFFFFFFFFu);
    canvas->onUpdateDirty();
    const QImage before = canvas->grab().toImage();
    const int records = undo()->m_index;
    // Cancel goes first: it must bring back the white background and the record count, so both
    // starting values still hold for the accepting round.
    for (const bool accept : {false, true}) {
        uint32_t picked = 0;
        answerModal<DialogBgColor>([&](DialogBgColor* dialog) {
            pickInTheMiddle(dialog->colorBG());
            picked = dialog->colorBG()->m_picker.GetColor();
            // Checked before the dialog is answered, which shows that the pick reaches the
            // document without waiting for OK.
            EXPECT_EQ(doc()->GetBackgroundColor(), picked);
            EXPECT_NE(canvas->grab().toImage(), before);
            EXPECT_EQ(dialog->rgbCode()->m_codeLabel->text(), QStringLiteral("#") + ColorToHexCode(picked));
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        window->onViewBG();
        // If the pick were white, the colour checks for cancel and OK would expect the same value
        // and prove nothing. The mask drops alpha, so only the colour counts.
        ASSERT_NE(picked & 0xFFFFFFu, 0xFFFFFFu);
        if (!accept) {
            EXPECT_EQ(canvas->grab().toImage(), before);
            EXPECT_EQ(doc()->GetBackgroundColor(), 0xFFFFFFFFu);
            EXPECT_EQ(undo()->m_index, records);
        } else {
            EXPECT_EQ(doc()->GetBackgroundColor(), picked);
            EXPECT_EQ(undo()->m_index, records + 1);
            EXPECT_EQ(lastCaption(), "Change Background Color");
        }
    }
}

TEST_F(DialogCommandsTest, APickerWithoutACanvasChangesNoDocument)
{
    doc()->SetBackgroundColor(0xFFFFFFFFu);
    const std::string before = vask::Fingerprint(*doc());
    // The fixture's canvas stays open meanwhile, so its document would show the change if the
    // picker fell back to the current canvas.
    DialogBgColor dialog(nullptr);
    uint32_t picked = 0;
    execWith(dialog, [&dialog, &picked] {
        pickInTheMiddle(dialog.colorBG());
        picked = dialog.colorBG()->m_picker.GetColor();
        dialog.accept();
    });
    EXPECT_NE(picked & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(doc()->GetBackgroundColor(), 0xFFFFFFFFu);
    EXPECT_EQ(vask::Fingerprint(*doc()), before);
}

// ---- clipboard choice ----

// Which own-clipboard contents make paste and new-from-clipboard ask, with
// an image on the system clipboard; one process, since the system
// clipboard's image lives with its owner.
TEST_F(DialogCommandsTest, OnlyAnOwnClipboardThatIsNoPlainImageMakesBothCommandsAsk)
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(0xFF102030u);
    QGuiApplication::clipboard()->setImage(image);
    vask::CMangaEdit* edit = canvas->mangaCanvas()->GetEdit();
    const struct {
        const char* what;
        bool asks;
    } cases[] = {{"plain", false}, {"folder", true}, {"mask", true}};
    // The rounds share one document that keeps growing, which is why the layer count is read anew
    // each time.
    for (const auto& c : cases) {
        const std::string what = c.what;
        if (what == "folder")
            ASSERT_TRUE(vask::AddFolderAbove(edit, false));
        if (what == "mask") {
            ASSERT_TRUE(vask::AddLayerOfKind(edit, 5));
            layer()->CreateMask(true);
        }
        // Narrows the selection to the current layer, so that Store puts exactly one layer in the
        // own clipboard, as the assertion below requires.
        doc()->SelectLayers({doc()->GetCurrentIndex()});
        engine->GetOwnClipboard()->Store(engine, doc());
        ASSERT_EQ(engine->GetOwnClipboard()->GetHolder()->GetDoc()->GetLayerCount(), 1) << c.what;

        const int layers = doc()->GetLayerCount();
        // Here the dialog may rightly never appear, so the answer object is kept and its m_shown
        // tells whether it did.
        DialogAnswer<DialogClipSelect> pasteAnswer([](DialogClipSelect* dialog) { dialog->reject(); });
        canvas->paste();
        EXPECT_EQ(pasteAnswer.m_shown, c.asks) << c.what;
        // Not asked: the system image is pasted; asked and cancelled: nothing.
        EXPECT_EQ(doc()->GetLayerCount(), layers + (c.asks ? 0 : 1)) << c.what;

        const size_t windows = AppContext::instance()->canvasWindows().size();
        DialogAnswer<DialogClipSelect> newAnswer([](DialogClipSelect* dialog) {
            dialog->osButton()->setChecked(true);
            dialog->accept();
        });
        window->onFileNewClip();
        EXPECT_EQ(newAnswer.m_shown, c.asks) << c.what;
        // A new canvas is expected whether or not the dialog was shown. This must be fatal,
        // because back() would otherwise return some other window.
        ASSERT_EQ(AppContext::instance()->canvasWindows().size(), windows + 1) << c.what;
        WidgetCanvas* made = AppContext::instance()->canvasWindows().back();
        // The system image is 8 wide and the document 200, so the width tells which source the new
        // canvas was made from.
        EXPECT_EQ(made->mangaCanvas()->GetDoc()->GetWidth(), 8) << c.what;
        discardCanvasChanges();
        made->parentWidget()->close();
        // Deferred deletions normally wait for the event loop; running them here finishes the
        // window's removal before the next round counts the windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The engine and the system clipboard outlive the fixture, so both are emptied for later tests
    // in this process.
    engine->GetOwnClipboard()->Clear();
    QGuiApplication::clipboard()->clear();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
