// test-program: own (makes its own Qt application object, one per process)
// A closed dialog hands the keyboard focus back to the window that opened it.
#include "controls/dialog_focus_return.h"

#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Runs the posted work of the close (the focus hand-back is posted).
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Shown and made the active window, as a click on it does; true once it is.
bool showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

TEST(DialogFocusReturnTest, TheOpenerIsActiveAgainAfterOkEscapeOrClose)
{
    DialogFocusReturn::install();
    QWidget window;
    ASSERT_TRUE(showActive(window));
    const struct {
        const char* how;
        void (*end)(QDialog&);
    } cases[] = {
        {"OK", [](QDialog& d) { d.accept(); }},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"the close button", [](QDialog& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QDialog dialog(&window);
        ASSERT_TRUE(showActive(dialog));
        c.end(dialog);
        settle();
        ASSERT_FALSE(dialog.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &window);
    }
}

// A dialog made without a parent (as the settings dialogs are) returns the
// focus to the window active when it opened; one that opened while no window
// was active (a question at start) to the program's main window.
TEST(DialogFocusReturnTest, AParentlessDialogReturnsTheFocusToTheWindowItCameOver)
{
    DialogFocusReturn::install();
    QMainWindow main;
    QWidget window;
    main.show();
    ASSERT_TRUE(showActive(window));
    for (const bool opensOverAWindow : {true, false}) {
        SCOPED_TRACE(opensOverAWindow ? "over a window" : "with no window active");
        if (!opensOverAWindow)
            QApplication::setActiveWindow(nullptr);
        QDialog dialog;
        ASSERT_TRUE(showActive(dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        settle();
        ASSERT_FALSE(dialog.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), opensOverAWindow ? &window : static_cast<QWidget*>(&main));
    }
}

// A window the user activated meanwhile keeps the focus.
TEST(DialogFocusReturnTest, AnotherActiveWindowKeepsTheFocus)
{
    DialogFocusReturn::install();
    QWidget window;
    QWidget other;
    window.show();
    other.show();
    QDialog dialog(&window);
    ASSERT_TRUE(showActive(dialog));
    dialog.hide();
    QApplication::setActiveWindow(&other);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

// A dialog that opens as another closes (the next step of a command, the
// next test's dialog) keeps the focus the window system gives it: the
// opener of the closed one is not activated over it.
TEST(DialogFocusReturnTest, ADialogOpenedAsAnotherClosesKeepsTheFocus)
{
    DialogFocusReturn::install();
    QWidget window;
    ASSERT_TRUE(showActive(window));
    QDialog first(&window);
    ASSERT_TRUE(showActive(first));
    first.accept();
    QDialog next(&window);
    next.show();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &next);
}

// The window system hiding the dialog (minimised, another desktop) closes
// nothing: no window is activated then, which would bring the program back,
// and the dialog closed after it is restored still returns to its opener.
TEST(DialogFocusReturnTest, AMinimisedDialogActivatesNothingAndStillReturnsOnClose)
{
    DialogFocusReturn::install();
    QWidget window;
    ASSERT_TRUE(showActive(window));
    QDialog dialog(&window);
    ASSERT_TRUE(showActive(dialog));
    // Sent as the window system sends it: through notify, which keeps the
    // event's spontaneous mark.
    const auto fromTheWindowSystem = [&dialog](QEvent::Type type) {
        QEvent e(type);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::instance()->notify(&dialog, &e);
    };
    fromTheWindowSystem(QEvent::Hide);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &dialog);
    fromTheWindowSystem(QEvent::Show);
    dialog.accept();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
