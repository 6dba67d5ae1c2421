// test-program: own (runs the program itself on a virtual X display)
// A filter dialog closed from outside the program, on a display without a
// window manager: by a close message to its window (what a window manager's
// close button sends) and by another client destroying its window outright
// (`xdotool windowclose`). Either is Cancel: the layer keeps its pixels, the
// history gains no step, and the program goes on taking commands.
#include "tests/app/program_on_display.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class FilterWindowCloseTest : public ProgramOnDisplayTest
{
protected:
    // The filter dialog the menu keys open, once it is up. They are typed
    // once the Filter menu shows, a window the program did not show before.
    QString openFilter(const QString& mainWindow, const QStringList& menuKeys, const QString& title)
    {
        const QStringList before = shownWindows();
        keys(mainWindow, QStringLiteral("alt+r"));
        const bool menuShown = waitFor([&] {
            for (const QString& window : shownWindows()) {
                if (!before.contains(window))
                    return true;
            }
            return false;
        });
        if (!menuShown)
            return QString();
        for (const QString& key : menuKeys)
            xdotool({QStringLiteral("key"), key});
        return waitForWindow(QStringLiteral("^") + title + QStringLiteral("$"));
    }
};

TEST_F(FilterWindowCloseTest, ADialogClosedFromOutsideCancelsItsFilter)
{
    const QString python = pythonWithXlib();
    startProgram();
    const QString mainWindow = waitForStartedMainWindow();
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear";
    ASSERT_TRUE(newCanvas(mainWindow)) << "File > New made no canvas";
    const QPoint centre = windowGeometry(mainWindow).center();
    drag({centre.x() - 120, centre.y() - 40, centre.x() + 120, centre.y() + 40});
    const QString folder = m_home.filePath(QStringLiteral("saved"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(saveAs(mainWindow, folder + QStringLiteral("/painted.png")));
    const QImage painted(folder + QStringLiteral("/painted.png"));
    ASSERT_FALSE(painted.isNull());

    const struct {
        const char* title;
        QStringList menuKeys;
    } filters[] = {
        {"Mosaic", {QStringLiteral("s")}},
        // "g" first reaches the gradient map, which shares the letter.
        {"Gaussian Blur", {QStringLiteral("g"), QStringLiteral("g"), QStringLiteral("Return")}},
    };
    const struct {
        const char* name;
        bool message;  // false: the window destroyed outright
        int waitMs;    // after the dialog is up: within or after its first preview
    } routes[] = {{"close message", true, 0}, {"close message", true, 2000}, {"destroyed", false, 0},
                  {"destroyed", false, 2000}};
    int saved = 0;
    for (const auto& f : filters) {
        for (const auto& r : routes) {
            if (r.message && python.isEmpty()) {
                ADD_FAILURE() << "python3-xlib is needed to send the close message (scripts/deps.sh installs it)";
                continue;
            }
            const QString what = QLatin1String(f.title) + QStringLiteral(" / ") + QLatin1String(r.name) +
                                 QStringLiteral(" after ") + QString::number(r.waitMs);
            const QString dialog = openFilter(mainWindow, f.menuKeys, QLatin1String(f.title));
            ASSERT_FALSE(dialog.isEmpty()) << what.toStdString();
            QThread::msleep(static_cast<unsigned long>(r.waitMs));
            const auto closed = [&] { return !windowShown(QStringLiteral("^") + QLatin1String(f.title) + "$"); };
            if (r.message) {
                // A message that reaches the window in the instant it is
                // mapped may come before the toolkit listens for it (seen on
                // a loaded machine): sent again, as a user clicks again.
                for (int attempt = 0; attempt < 5 && !closed(); ++attempt) {
                    ASSERT_TRUE(sendCloseMessage(python, dialog)) << what.toStdString();
                    waitFor(closed, 3000);
                }
            } else {
                xdotool({QStringLiteral("windowclose"), dialog});
            }
            EXPECT_TRUE(waitFor(closed)) << what.toStdString();
            const QString path = folder + QStringLiteral("/closed%1.png").arg(++saved);
            ASSERT_TRUE(saveAs(mainWindow, path)) << "no command after " << what.toStdString();
            EXPECT_EQ(QImage(path), painted) << what.toStdString();
        }
    }
    // The last step of the history is still the stroke.
    keys(mainWindow, QStringLiteral("ctrl+z"));
    const QString undone = folder + QStringLiteral("/undone.png");
    ASSERT_TRUE(saveAs(mainWindow, undone));
    const QImage blank(undone);
    ASSERT_EQ(blank.size(), painted.size());
    int marked = 0;
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            marked += blank.pixel(x, y) != blank.pixel(0, 0) ? 1 : 0;
    EXPECT_EQ(marked, 0) << "Undo took back something other than the stroke";
    EXPECT_NE(blank, painted);
    m_program.kill();
    m_program.waitForFinished(kStepTimeoutMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
