// test-program: own (makes its own Qt application object, one per process)
// Dialogs kept inside their screen still come up where a dialog belongs:
// centred over the window that opened them.
#include "controls/dialog_screen_fit.h"

#include "tests/support/offscreen_screen.h"
#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Each case shows a warning box whose parent is a plain window, then compares frame rectangles.
// The box must fit the available area, and how close it must sit to the window depends on whether
// the window itself fits.
TEST(DialogScreenFitTest, AMessageBoxComesUpOverItsWindowAndInsideTheScreen)
{
    setOffscreenScreenSize(QSize(1920, 1080));
    DialogScreenFit::install();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* where;
        QRect window;
    } cases[] = {
        {"mid-screen", QRect(900, 500, 600, 400)},
        {"near the top left", QRect(40, 60, 500, 300)},
        {"partly past the right edge", QRect(1700, 700, 600, 400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Declared before the box, so the box is destroyed first; a parent widget going first
        // would delete a child that lives on the stack.
        QWidget window;
        window.setGeometry(c.window);
        window.show();
        QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("A question over the window"), QMessageBox::Ok,
                        &window);
        box.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(box.frameGeometry()));
        const QRect shown = window.frameGeometry().intersected(area);
        // A window wholly on the screen can have the box centred within 4 pixels, horizontal and
        // vertical offsets added. The window at x 1700 with width 600 reaches 2300, past 1920, so
        // there the box need only touch the visible part.
        if (area.contains(window.frameGeometry())) {
            const QPoint offset = box.frameGeometry().center() - window.frameGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << ", " << offset.y();
        } else {
            EXPECT_TRUE(shown.intersects(box.frameGeometry()));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
