// test-program: own (makes its own Qt application object, one per process)
#include "host/app_context.h"
#include "host/debug_log.h"
#include "app/main_window.h"
#include "app/program_start.h"
#include "host/tool_windows.h"
#include "_manga/brush/brush_script_host.h"
#include "canvas_dialogs/dialog_debug.h"
#include "text/ui_language.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include "tests/support/window_test_main.h"
#include "tests/text/language_scope.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// One main window at a time, constructed by each test. The start-up marker
// and log, the instance lock and the application context are process-wide:
// a test that needs a start without a marker or a log removes those an
// earlier test left, and the instance lock, once taken, stays taken.
namespace {

// Counts the folders the program asks the desktop to open.
class FolderOpener : public QObject
{
    Q_OBJECT

public:
    // Starts at 0 for each test, because the fixture object that holds the opener is built anew
    // for each one.
    int m_count = 0;
    QUrl m_last;

public Q_SLOTS:
    // The desktop services find this slot by the name given in SetUp and call it with the URL, so
    // its name and its parameter have to stay as they are.
    void open(const QUrl& url)
    {
        ++m_count;
        m_last = url;
    }
};

// Routes "file" URLs to the opener while a test runs, so a folder the program opens is counted and
// no file manager starts.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open"); }
    // The handler refers to m_opener, so it is removed here, before the fixture and the opener in
    // it are destroyed.
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // The data folder's path ends in a slash, so the name is simply appended.
    static QString dataPath(const char* name) { return AppContext::instance()->m_dataFolder + QLatin1String(name); }

    FolderOpener m_opener;
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be read gives a marker text, so a missing file never compares equal to an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces the values that change between runs and machines, the date, thread count and memory
// sizes, so that the rest can be compared with a fixture. "CPU Threads: 8" becomes "CPU Threads:
// <n>"; the label is kept through the captured group.
QString maskedStartupLog(const QString& path)
{
    QString text = QString::fromUtf8(readFile(path));
    text.replace(QRegularExpression(QStringLiteral("^Startup Log: .+$"), QRegularExpression::MultilineOption),
                 QStringLiteral("Startup Log: <date>"));
    text.replace(QRegularExpression(QStringLiteral("^(CPU Threads|TotalPhys|AvailPhys): \\d+"),
                                    QRegularExpression::MultilineOption),
                 QStringLiteral("\\1: <n>"));
    return text;
}

// Sends the key straight to the target without going through the window system. When asked, it
// also hands back what sendEvent returned, which is true for an event that was swallowed.
void sendKey(QWidget* target, QEvent::Type type, int key, bool autoRepeat, bool* delivered = nullptr)
{
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    const bool result = QCoreApplication::sendEvent(target, &e);
    if (delivered != nullptr)
        *delivered = result;
}

TEST_F(MainWindowTest, ContextHasOneInstanceAndItsFolders)
{
    AppContext* context = AppContext::instance();
    EXPECT_EQ(AppContext::instance(), context);
    EXPECT_TRUE(context->m_dataFolder.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    EXPECT_TRUE(context->m_dataFolder.endsWith(QLatin1String("/Quillmoss/Quillmoss/")));
    EXPECT_EQ(context->m_tmpFolder, context->m_dataFolder + QStringLiteral("tmp/"));
    EXPECT_EQ(context->m_debugFolder, context->m_dataFolder + QStringLiteral("debug/"));
    // Unlike the tmp and debug folders, this path has no slash at its end.
    EXPECT_EQ(context->m_iccProfileFolder, context->m_dataFolder + QStringLiteral("icc_profile"));
    for (const QString& folder :
         {context->m_dataFolder, context->m_tmpFolder, context->m_debugFolder, context->m_iccProfileFolder})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_FALSE(context->usesSharedConfig());
}

TEST_F(MainWindowTest, NormalStartLeavesAnEmptyMarkerAndNoLog)
{
    // A window ended before its start-up step leaves its marker.
    QFile::remove(dataPath("_Abort.dat"));
    QFile::remove(dataPath("StartupLog.txt"));
    ASSERT_FALSE(QFile::exists(dataPath("_Abort.dat")));
    {
        // The inner block ends the window's life before the checks on mainWindow() and
        // windowHost() below, which must both be null again by then.
        MainWindow window;
        EXPECT_EQ(mainWindow(), &window);
        // The window is reached as a host and as a widget. The cast is needed because the host
        // part of the object may sit at another address than the object itself.
        EXPECT_EQ(windowHost(), static_cast<CWindowHost*>(&window));
        EXPECT_EQ(windowHostWidget(), &window);
        EXPECT_FALSE(window.startupLogActive);
        EXPECT_EQ(window.abortMarkerPath, dataPath("_Abort.dat"));
        EXPECT_EQ(window.brushScriptFolder, dataPath("brush_script/"));
        EXPECT_TRUE(QFileInfo(window.brushScriptFolder).isDir());
        EXPECT_FALSE(window.testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_EQ(window.contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_NE(window.settings, nullptr);
        EXPECT_NE(window.windowState, nullptr);
        // Until the start-up step has run the start is unfinished: the marker
        // is there, empty. It is checked before any event pass, since a busy
        // machine can let the start-up timer fire inside one.
        EXPECT_TRUE(QFile::exists(dataPath("_Abort.dat")));
        EXPECT_EQ(QFileInfo(dataPath("_Abort.dat")).size(), 0);
        window.show();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(windowHost(), nullptr);
    EXPECT_EQ(m_opener.m_count, 0);
    // Without a left-over marker the start counts as normal: no folder was opened and no log was
    // written.
    EXPECT_FALSE(QFile::exists(dataPath("StartupLog.txt")));
}

TEST_F(MainWindowTest, StoredLanguageIndexChoosesTheLanguage)
{
    // The language is the stored index less one: 4 gives 3 and 2 gives 1. Index 1 gives language 0
    // with localisation switched off, while 14, past the last language, gives language 0 with
    // localisation left on.
    const struct {
        int index;
        int language;
        bool enabled;
        const char* scriptCode;
        bool qtTranslated;
    } cases[] = {{4, 3, true, "zh_Hant", true}, {2, 1, true, "ja", true}, {1, 0, false, "en", false},
                 {14, 0, true, "en", false}};
    const QString cancel = QStringLiteral("Cancel");
    for (const auto& c : cases) {
        // Puts the language back to 0 before each window is built, so a window that ignored its
        // stored index could not pass on the previous case's language.
        LanguageScope scope(0);
        {
            QSettings language(dataPath("Language.ini"), QSettings::IniFormat);
            language.setValue(QStringLiteral("language/index"), c.index);
        }
        MainWindow window;
        EXPECT_EQ(window.languageIndex, c.index);
        EXPECT_EQ(UILanguage::instance()->language(), c.language) << c.index;
        EXPECT_EQ(UILanguage::instance()->isEnabled(), c.enabled) << c.index;
        EXPECT_EQ(vask::GetScriptLanguageCode(), c.scriptCode) << c.index;
        // Qt's own texts follow the UI language.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel") != cancel, c.qtTranslated) << c.index;
    }
    // The translations that the Chinese and Japanese cases brought in must be gone after the last
    // window.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // A stored index left behind would choose the language of windows in later tests.
    QFile::remove(dataPath("Language.ini"));
}

TEST_F(MainWindowTest, KeyHookSwallowsAutoRepeatAndFollowsAlt)
{
    MainWindow window;
    window.show();
    showDebugLog();
    AppContext* context = AppContext::instance();
    DialogDebug* debug = debugLogWindow();
    ASSERT_NE(debug, nullptr);

    // A key press sent by hand goes first as a shortcut override; the
    // auto-repeated press itself is swallowed and writes no line.
    bool delivered = false;
    sendKey(&window, QEvent::KeyPress, Qt::Key_B, true, &delivered);
    EXPECT_TRUE(delivered);
    EXPECT_FALSE(debug->labelText(7).startsWith(QStringLiteral("QEvent::KeyPress")));
    sendKey(&window, QEvent::KeyPress, Qt::Key_A, false);
    // 65 is the value of Qt::Key_A.
    EXPECT_EQ(debug->labelText(7), QStringLiteral("QEvent::KeyPress: 65"));
    EXPECT_FALSE(context->m_altDown);
    sendKey(&window, QEvent::KeyPress, Qt::Key_Alt, false);
    EXPECT_TRUE(context->m_altDown);
    // An auto-repeated release arrives while the key is still held, so it must not clear the flag;
    // the real release below does.
    sendKey(&window, QEvent::KeyRelease, Qt::Key_Alt, true);
    EXPECT_TRUE(context->m_altDown);
    sendKey(&window, QEvent::KeyRelease, Qt::Key_Alt, false);
    EXPECT_FALSE(context->m_altDown);
    EXPECT_EQ(debug->labelText(7), QStringLiteral("QEvent::KeyRelease: ") + QString::number(Qt::Key_Alt));

    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QString(), true);
    // Both flags start at the opposite of what is expected, so the call has to write them and
    // cannot pass by leaving them alone.
    bool refreshMenus = true;
    bool swallow = false;
    context->handleKeyEvent(refreshMenus, swallow, &press);
    EXPECT_TRUE(swallow);
    EXPECT_FALSE(refreshMenus);
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    context->handleKeyEvent(refreshMenus, swallow, &shortcut);
    EXPECT_TRUE(refreshMenus);
    // The swallow flag is still true from the previous call, so this also shows that the handler
    // resets it.
    EXPECT_FALSE(swallow);
    EXPECT_EQ(debug->labelText(7), QStringLiteral("QEvent::ShortcutOverride"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier);
    context->handleKeyEvent(refreshMenus, swallow, &release);
    EXPECT_FALSE(refreshMenus);
}

TEST_F(MainWindowTest, ResizeBelow800PixelsAsksForSmallIcons)
{
    MainWindow window;
    window.adjustIconSize = true;  // "main/adjustIconSize" on
    window.show();
    // The width stays at 1000, so the height alone decides: 799 asks for small icons and 800, the
    // limit itself, does not.
    window.resize(1000, 799);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.smallIcon);
    window.resize(1000, 800);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.smallIcon);
}

// A later start brings the running window to the front: a minimised or
// covered window shows again, on top and active.
TEST_F(MainWindowTest, ALaterStartBringsTheWindowToTheFront)
{
    MainWindow window;
    window.show();
    QWidget cover;
    cover.show();
    QApplication::setActiveWindow(&cover);
    window.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMinimized());
    window.comeToFront();
    // The window system activates a window in its own time, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

TEST_F(MainWindowTest, CurrentCanvasFollowsTheCurrentSubwindow)
{
    MainWindow window;
    window.show();
    QMdiArea* area = window.widgetCentral()->mdiArea();
    EXPECT_EQ(window.currentCanvas(), nullptr);
    // A subwindow holding a plain widget. While it is the active one there is no current canvas,
    // although two canvases are open.
    QMdiSubWindow* other = area->addSubWindow(new QWidget());
    auto* first = new WidgetCanvas();
    auto* second = new WidgetCanvas();
    QMdiSubWindow* firstWindow = area->addSubWindow(first);
    QMdiSubWindow* secondWindow = area->addSubWindow(second);
    for (QMdiSubWindow* sub : {other, firstWindow, secondWindow})
        sub->show();
    area->setActiveSubWindow(other);
    EXPECT_EQ(window.currentCanvas(), nullptr);
    area->setActiveSubWindow(firstWindow);
    EXPECT_EQ(window.currentCanvas(), first);
    area->setActiveSubWindow(secondWindow);
    EXPECT_EQ(window.currentCanvas(), second);
}

TEST_F(MainWindowTest, LogLinesGoToTheDebugLogInOrder)
{
    MainWindow window;
    showDebugLog();
    DialogDebug* debug = debugLogWindow();
    ASSERT_NE(debug, nullptr);
    // One counter numbers the lines of the whole run; the window's own start
    // may already have written some.
    const QString before = debug->logText();
    window.debugLogLines({u"one", u"two \u00e9"});
    // Compares just the part added by this call. The two lines must carry consecutive numbers,
    // such as [7] and [8], with an empty line between them.
    const QString added = debug->logText().mid(before.size());
    const QRegularExpressionMatch numbered =
        QRegularExpression(QStringLiteral("^\\[(\\d+)\\] one\n\n\\[(\\d+)\\] two \u00e9\n$")).match(added);
    ASSERT_TRUE(numbered.hasMatch()) << added.toStdString();
    EXPECT_EQ(numbered.captured(2).toInt(), numbered.captured(1).toInt() + 1);
}

TEST_F(MainWindowTest, MarkerOfAnUnfinishedStartOpensTheFolderWithoutTheLock)
{
    // The lock is never given back within a process, so this case can run only before the test
    // that takes it.
    if (isFirstInstance())
        GTEST_SKIP() << "this process holds the instance lock";
    QFile::remove(dataPath("StartupLog.txt"));
    {
        QFile marker(dataPath("_Abort.dat"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        // Four bytes of content, so the size of 0 checked at the end shows that the window's start
        // replaced the marker with an empty one.
        marker.write("left");
    }
    {
        MainWindow window;
        EXPECT_FALSE(window.startupLogActive);
    }
    EXPECT_EQ(m_opener.m_count, 1);
    EXPECT_EQ(m_opener.m_last, QUrl::fromLocalFile(AppContext::instance()->m_dataFolder));
    EXPECT_FALSE(QFile::exists(dataPath("StartupLog.txt")));
    EXPECT_EQ(QFileInfo(dataPath("_Abort.dat")).size(), 0);
}

TEST_F(MainWindowTest, FirstInstanceAfterAnUnfinishedStartWritesTheStartupLog)
{
    // The process id in the name keeps test processes that run at the same time from taking each
    // other's lock.
    ASSERT_EQ(acquireInstanceLock(QStringLiteral("Quillmoss main window test ") +
                                  QString::number(QCoreApplication::applicationPid())),
              InstanceLock::First);
    ASSERT_TRUE(isFirstInstance());
    // The marker an unfinished start leaves behind, made here rather than
    // left by an earlier test (whose window's timer may already have removed it).
    QFile marker(dataPath("_Abort.dat"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    {
        MainWindow window;
        // The log needs both conditions, a marker left by an earlier start and the instance lock;
        // the test before this one has the marker alone and gets no log.
        EXPECT_TRUE(window.startupLogActive);
    }
    EXPECT_EQ(m_opener.m_count, 1);
    const QString fixture =
        QString::fromLatin1(std::getenv("QM_SOURCE_DIR")) + QStringLiteral("/tests/app/fixtures/startup_log.txt");
    // Read after the window is gone, with the changing values masked, so the whole text can be
    // compared at once.
    EXPECT_EQ(maskedStartupLog(dataPath("StartupLog.txt")), QString::fromUtf8(readFile(fixture)));
    EXPECT_EQ(QFileInfo(dataPath("_Abort.dat")).size(), 0);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}

#include "main_window_test.moc"
