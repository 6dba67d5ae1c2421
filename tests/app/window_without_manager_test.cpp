// test-program: own (runs the program itself on a virtual X display)
// A window saved under a window manager, its frame's title bar above it,
// and opened on a display without one: the whole window is on the screen,
// its top at its frame's place, its status line above the screen's bottom.
#include "tests/app/program_on_display.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class WindowWithoutManagerTest : public ProgramOnDisplayTest
{
};

const QRect kScreen(0, 0, 1600, 1200);

TEST_F(WindowWithoutManagerTest, AWindowSavedUnderAFrameOpensWhollyOnTheScreen)
{
    const struct {
        const char* what;
        QRect frame;
        QRect normal;
        bool maximized;
        QRect shown;
        QRect opened;
    } cases[] = {
        // As a window manager leaves a maximised window: its title bar 19
        // pixels high at the screen's top.
        {"maximised", kScreen, kScreen, true, QRect(0, 19, 1600, 1181), kScreen},
        {"at the top", QRect(0, 0, 1000, 800), QRect(1, 20, 998, 779), false, QRect(1, 20, 998, 779),
         QRect(0, 0, 998, 779)},
        // Its frame's place would leave the status line below the screen.
        {"near the bottom", QRect(300, 500, 1000, 800), QRect(301, 520, 998, 779), false, QRect(301, 520, 998, 779),
         QRect(300, 421, 998, 779)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QDir().mkpath(settingsFolder()));
        {
            QSettings config(settingsFolder() + QStringLiteral("Config.ini"), QSettings::IniFormat);
            config.setValue(QStringLiteral("main/geometry2"), savedGeometry(c.frame, c.normal, c.maximized, c.shown, kScreen.width()));
            // The dock layout is not what is tried here; one that does not
            // restore leaves the first layout.
            config.setValue(QStringLiteral("main/windowState2"), QByteArray("layout"));
        }
        startProgram();
        const QString mainWindow = waitForWindow(QStringLiteral("^Quillmoss"));
        ASSERT_FALSE(mainWindow.isEmpty()) << c.what << ": the main window did not appear";
        // The restore ends once the shown window has settled.
        waitFor([&] { return windowGeometry(mainWindow) == c.opened; });
        const QRect opened = windowGeometry(mainWindow);
        EXPECT_EQ(opened, c.opened) << c.what << ": opened at " << opened.x() << "," << opened.y() << " "
                                    << opened.width() << "x" << opened.height();
        EXPECT_TRUE(kScreen.contains(opened)) << c.what;
        m_program.kill();
        m_program.waitForFinished(kStepTimeoutMs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
