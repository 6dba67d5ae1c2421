// test-program: own (makes its own Qt application object, one per process)
// The program started with two files on its command line, closed, and
// started again over the same settings folder.
#include "app/main_window.h"
#include "host/app_context.h"

#include "tests/support/window_test_main.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A 1 x 1 PNG image.
const char kPng[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
                    "\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0"
                    "\x1f\x00\x05\x00\x01\xff\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// The list must not change once main() has put pointers to its strings into the argument array.
std::vector<std::string>& commandLineFiles()
{
    static std::vector<std::string> files;
    return files;
}

// Reverses the toLocal8Bit() conversion made in main(), giving the path as the window reports it.
QString fileArgument(size_t i)
{
    return QString::fromLocal8Bit(commandLineFiles()[i].c_str());
}

// Runs the event loop until the condition holds or the time is up. The last call to done() counts
// a condition met during the final round.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A hidden entry reads as an empty text, so an unused one can be compared with QString().
QString entryText(MainWindow& window, const char* name)
{
    QAction* action = window.findChild<QAction*>(QLatin1String(name));
    return action->isVisible() ? action->text() : QString();
}

TEST(StartupFilesTest, CommandLineFilesAreOpenedInOrderAndListedNewestFirstAfterARestart)
{
    AppContext* context = AppContext::instance();
    const QString marker = context->m_dataFolder + QStringLiteral("_Abort.dat");
    // A first start, also when the test runs again in this process.
    QFile::remove(context->m_dataFolder + QStringLiteral("Config.ini"));
    // The context outlives the windows, so its lists and closing flag are reset by hand.
    context->m_recentFiles.clear();
    context->m_recentFolders.clear();
    context->m_closing = false;
    {
        // The inner scope destroys the settings object, which writes the value to disk before the
        // window is made.
        QSettings preset(context->m_dataFolder + QStringLiteral("Config.ini"), QSettings::IniFormat);
        preset.setValue(QStringLiteral("env/tabletAPI3"), 0);
    }
    {
        MainWindow window;
        EXPECT_TRUE(QFile::exists(marker));
        window.show();
        // The marker exists while the program starts, so its removal tells that the start has
        // finished and the files were handled.
        ASSERT_TRUE(waitFor([&marker] { return !QFile::exists(marker); }, 30000));
        EXPECT_EQ(context->m_recentFiles, (std::vector<QString>{fileArgument(1), fileArgument(0)}));
        EXPECT_TRUE(window.close());
    }
    // What a new process starts with.
    context->m_recentFiles.clear();
    // With the lists emptied, the entries checked below must come from what the first window
    // stored.
    context->m_recentFolders.clear();
    context->m_closing = false;
    MainWindow restarted;
    EXPECT_EQ(restarted.tabletApi, 0);
    // Called directly, as no menu is opened here; the entries are read after it.
    restarted.onFileMenu();
    EXPECT_EQ(entryText(restarted, "action_File0"), fileArgument(1));
    EXPECT_EQ(entryText(restarted, "action_File1"), fileArgument(0));
    EXPECT_EQ(entryText(restarted, "action_File2"), QString());
}

} // namespace

// The two files go onto the command line after the program path.
int main(int argc, char** argv)
{
    // The files must exist for the whole run; the folder is removed when this object is destroyed
    // at exit.
    static QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    std::vector<char*> arguments(argv, argv + argc);
    for (const char* name : {"first.png", "second.png"}) {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        // The size less one leaves out the string literal's terminating zero.
        if (!file.open(QIODevice::WriteOnly) || file.write(kPng, sizeof kPng - 1) != qint64(sizeof kPng - 1))
            return 1;
        commandLineFiles().push_back(path.toLocal8Bit().toStdString());
    }
    // Pointers are taken after both strings are stored, since growth of the vector could move
    // them. The result is program, first, second, then the original arguments.
    arguments.insert(arguments.begin() + 1, const_cast<char*>(commandLineFiles()[0].c_str()));
    arguments.insert(arguments.begin() + 2, const_cast<char*>(commandLineFiles()[1].c_str()));
    // Counted before the closing null pointer is added, as argc doesn't include it.
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return runWindowTests(count, arguments.data());
}
