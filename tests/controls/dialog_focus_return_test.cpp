// test-program: own (makes its own Qt application object, one per process)
// A closed dialog hands the keyboard focus back to the window that opened it.
#include "controls/dialog_focus_return.h"

#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Runs the posted work of the close (the focus hand-back is posted).
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(DialogFocusReturnTest, TheOpenerIsActiveAgainAfterOkEscapeOrClose)
{
    DialogFocusReturn::install();
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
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
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        c.end(dialog);
        settle();
        ASSERT_FALSE(dialog.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &window);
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
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.hide();
    QApplication::setActiveWindow(&other);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
