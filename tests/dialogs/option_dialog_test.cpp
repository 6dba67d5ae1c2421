// test-program: own (makes its own Qt application object, one per process)
// The frame every option dialog shares: where a dialog class shows up, its
// title, size hint and buttons. Positions are kept per class for the whole
// process; each test starts with none kept.
#include "_manga/core/ui_scale.h"
#include "canvas_window/dialog_export.h"
#include "dialogs/dialog_agif.h"
#include "dialogs/dialog_apng.h"
#include "dialogs/dialog_convert_gif.h"
#include "dialogs/dialog_jpeg.h"
#include "dialogs/dialog_mp4.h"
#include "dialogs/dialog_open_apng.h"
#include "dialogs/dialog_png.h"
#include "dialogs/dialog_psd.h"
#include "dialogs/dialog_settings_import.h"
#include "dialogs/option_dialog.h"

#include "tests/support/answer_modal.h"
#include "tests/support/main_window_host.h"
#include "tests/support/window_test_main.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The position the dialog stands at while it runs, and the run's result.
struct TShown {
    QPoint pos;
    // Starts at a value that neither accepting (1) nor rejecting (0) gives, so a result that was
    // never set stands out.
    int result = -1;
};

// Runs the dialog modally and accepts it. The position is read inside the run, because the dialog
// is only placed when it is shown, and before accept() hides it.
TShown showAndAccept(QDialog& dialog)
{
    TShown shown;
    shown.result = execWith(dialog, [&] {
        shown.pos = dialog.pos();
        dialog.accept();
    });
    return shown;
}

class OptionDialogTest : public ::testing::Test
{
protected:
    // The positions outlive the dialogs and the tests; one left by an earlier test would replace
    // the centring that the next test expects.
    void SetUp() override { OptionDialog::forgetPositions(); }

    COwnMainWindow m_window;
};

TEST_F(OptionDialogTest, FirstShowCentresOnTheMainWindowByTheIntegerFormula)
{
    // Sizes are fixed before the run. (left + right) / 2 truncates toward
    // zero: -3 / 2 is -1 and -1003 / 2 is -501, where flooring gives -2 and
    // -502. The second main window is narrower than the dialog, which stands
    // out to its left; both are larger than the main window's least size.
    const struct {
        // Each call makes a new dialog that the caller owns; the loops put it into a unique_ptr at
        // once.
        std::function<QDialog*()> make;
        QRect main;
        QSize dialog;
        // The first window spans x 100 to 1700, so its centre is 900. The dialog's half is (302 -
        // 1) / 2, cut to 150, which gives 750. In the second case the centre is -1, and 2400 / 2
        // leaves -1201.
        QPoint expected;
    } cases[] = {
        {[] { return new DialogPng; }, QRect(100, 50, 1601, 801), QSize(302, 122), QPoint(750, 390)},
        {[] { return new DialogPsd; }, QRect(-801, -901, 1600, 800), QSize(2401, 901), QPoint(-1201, -951)},
    };
    for (const auto& c : cases) {
        m_window.widget()->setGeometry(c.main);
        // The window system may refuse or change a geometry; without this check a wrong centre
        // would look like a fault of the dialog.
        ASSERT_EQ(c.main, m_window.widget()->geometry());
        std::unique_ptr<QDialog> dialog(c.make());
        dialog->resize(c.dialog);
        const TShown shown = showAndAccept(*dialog);
        EXPECT_EQ(1, shown.result);
        EXPECT_EQ(c.expected, shown.pos) << dialog->metaObject()->className();
    }
}

TEST_F(OptionDialogTest, ACancelledDialogReopensWhereItWasDraggedWhileOtherClassesStillCentre)
{
    m_window.widget()->setGeometry(QRect(0, 0, 1601, 1001));
    {
        DialogJpeg first;
        first.resize(901, 201);
        const int result = execWith(first, [&] {
            // No position is kept yet, so it is centred: 1600 / 2 - 900 / 2 is 350 and 1000 / 2 -
            // 200 / 2 is 400.
            EXPECT_EQ(QPoint(350, 400), first.pos());
            first.move(37, 59);
            // The drag is followed by a rejection, so the position has to be kept whatever the
            // result.
            first.reject();
        });
        EXPECT_EQ(0, result);
    }
    {
        DialogJpeg again;
        execWith(again, [&] {
            EXPECT_EQ(QPoint(37, 59), again.pos());
            again.move(-5000, 7000);
            again.accept();
        });
    }
    // The kept point is used as stored, without a look at the screens.
    DialogJpeg far;
    EXPECT_EQ(QPoint(-5000, 7000), showAndAccept(far).pos);

    // Another class with the same size as the first dialog lands on the same centred point, which
    // shows that the far position belongs to DialogJpeg alone.
    DialogAGIF other;
    other.resize(901, 201);
    EXPECT_EQ(QPoint(350, 400), showAndAccept(other).pos);
}

TEST_F(OptionDialogTest, EscapeAndClosingReturnOtherThanOneAndStillKeepThePosition)
{
    const struct {
        std::function<QDialog*()> make;
        // Three ways out besides OK: the Escape key, closing the window and the Cancel button.
        // Each is tried on a different class with its own point, so no case can pass on another's
        // position.
        std::function<void(QDialog*)> end;
        QPoint dragged;
    } cases[] = {
        {[] { return new DialogAPNG; }, [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, QPoint(71, 83)},
        {[] { return new DialogConvertGif; }, [](QDialog* d) { d->close(); }, QPoint(11, 13)},
        {[] { return new DialogOpenApng; },
         [](QDialog* d) { d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); },
         QPoint(140, 15)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QDialog> first(c.make());
        const int result = execWith(*first, [&] {
            first->move(c.dragged);
            c.end(first.get());
        });
        EXPECT_NE(1, result) << first->metaObject()->className();
        // The first dialog still exists here, so its position must have been stored when its run
        // ended and not in its destructor.
        std::unique_ptr<QDialog> second(c.make());
        EXPECT_EQ(c.dragged, showAndAccept(*second).pos) << first->metaObject()->className();
    }
}

TEST_F(OptionDialogTest, TitlesSizeHintsAndButtons)
{
    const struct {
        std::function<QDialog*()> make;
        const char* title;
        // The expected sizes go through ScaleUI() as well, so the comparison follows the interface
        // scale and not fixed pixels.
        QSize hint;
    } cases[] = {
        {[] { return new DialogExport; }, "Export Settings", QSize(vask::ScaleUI(250), 1)},
        {[] { return new DialogPng; }, "Save Settings (PNG)", QSize(vask::ScaleUI(100), 1)},
        {[] { return new DialogJpeg; }, "Save Settings (JPEG)", QSize(vask::ScaleUI(100), 1)},
        {[] { return new DialogPsd; }, "Save PSD Settings", QSize(vask::ScaleUI(100), 1)},
        {[] { return new DialogAGIF; }, "Animated GIF Settings", QSize(vask::ScaleUI(240), 1)},
        {[] { return new DialogAPNG; }, "APNG Settings", QSize(vask::ScaleUI(240), 1)},
        {[] { return new DialogConvertGif; }, "Animated GIF Conversion", QSize(vask::ScaleUI(450), vask::ScaleUI(100))},
        {[] { return new DialogOpenApng; }, "Loading APNG Files", QSize(vask::ScaleUI(400), vask::ScaleUI(50))},
        {[] { return new DialogMP4; }, "MP4 Settings", QSize(vask::ScaleUI(240), 1)},
        {[] { return new DialogSettingsImport; }, "Import Settings", QSize(vask::ScaleUI(350), 1)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QDialog> dialog(c.make());
        EXPECT_EQ(QString::fromUtf8(c.title), dialog->windowTitle());
        EXPECT_EQ(c.hint, dialog->sizeHint()) << c.title;
        EXPECT_EQ(QSizePolicy::Minimum, dialog->sizePolicy().horizontalPolicy()) << c.title;
        // Without this flag cleared, Qt can put a question mark button into the title bar of a
        // dialog on Windows.
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint)) << c.title;
        const QList<QDialogButtonBox*> boxes = dialog->findChildren<QDialogButtonBox*>();
        // The index below needs exactly one button box. Comparing the whole set of standard
        // buttons also rules out extra ones.
        ASSERT_EQ(1, boxes.size()) << c.title;
        EXPECT_EQ(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, boxes[0]->standardButtons()) << c.title;
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
