// The main window's layout in the main settings store and the initial
// layouts per screen in "Initialize.ini".
#include "controls/window_state_manager.h"

#include "_manga/image/qt_bridge.h"

#include "tests/support/file_size_limit.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class WindowStateTest : public ::testing::Test
{
protected:
    WindowStateTest()
        : m_initPath(m_dir.filePath(QStringLiteral("Initialize.ini"))),
          m_settings(m_dir.filePath(QStringLiteral("Config.ini")), QSettings::IniFormat)
    {
        m_window.resize(400, 300);
        m_dock->setObjectName(QStringLiteral("DockColor"));
        m_window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    }

    std::unique_ptr<WindowStateManager> Make()
    {
        return std::unique_ptr<WindowStateManager>(new WindowStateManager(&m_settings, &m_window, m_initPath));
    }

    // Runs the event loop until the spy saw a signal; the deadline only
    // keeps a lost signal from hanging the run, however loaded the machine.
    static bool Wait(QSignalSpy& spy)
    {
        QElapsedTimer clock;
        clock.start();
        while (spy.isEmpty() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !spy.isEmpty();
    }

    QTemporaryDir m_dir;
    QString m_initPath;
    QSettings m_settings;
    QMainWindow m_window;
    QDockWidget* m_dock = new QDockWidget(&m_window);
};

TEST_F(WindowStateTest, AnotherVersionEmptiesTheInitialLayoutsAndStampsTheFile)
{
    {
        QSettings initial(m_initPath, QSettings::IniFormat);
        initial.setValue(QStringLiteral("main/version"), QStringLiteral("1.0"));
        initial.setValue(WindowStateManager::screenKey() + QStringLiteral("/geometry2"), QByteArray("g"));
        initial.setValue(WindowStateManager::screenKey() + QStringLiteral("/windowState2"), QByteArray("s"));
    }
    EXPECT_FALSE(Make()->hasInitialState());
    QSettings initial(m_initPath, QSettings::IniFormat);
    EXPECT_EQ(initial.allKeys(), QStringList{QStringLiteral("main/version")});
    EXPECT_EQ(initial.value(QStringLiteral("main/version")).toString(), QStringLiteral("2.13.26"));
}

TEST_F(WindowStateTest, TheFirstRunOnAScreenStoresItsLayoutForTheNextManager)
{
    std::unique_ptr<WindowStateManager> first = Make();
    EXPECT_FALSE(first->hasInitialState());
    QSignalSpy changed(first.get(), &WindowStateManager::hasInitialStateChanged);
    first->saveInitialState();
    first->saveInitialState();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(first->hasInitialState());
    EXPECT_TRUE(Make()->hasInitialState());
    EXPECT_FALSE(WindowStateManager::screenKey().isEmpty());
    EXPECT_TRUE(WindowStateManager::screenKey().contains(QLatin1Char('x')));
}

TEST_F(WindowStateTest, RestoreAppliesTheSavedLayoutAndEndsAfterTheWindowSettles)
{
    std::unique_ptr<WindowStateManager> manager = Make();
    m_window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    manager->save();
    m_window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    QSignalSpy finished(manager.get(), &WindowStateManager::restoreFinished);
    manager->restore();
    EXPECT_EQ(m_window.dockWidgetArea(m_dock), Qt::RightDockWidgetArea);
    manager->restore();  // one restore at a time
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_TRUE(Wait(finished));
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(WindowStateTest, RestoreWithoutASavedLayoutChangesNothingButStillFinishes)
{
    std::unique_ptr<WindowStateManager> manager = Make();
    const QByteArray before = m_window.saveState(0);
    QSignalSpy finished(manager.get(), &WindowStateManager::restoreFinished);
    manager->restore();
    ASSERT_TRUE(Wait(finished));
    EXPECT_EQ(m_window.saveState(0), before);
}

// The window's close deletes the main settings store, maybe while a restore
// is still waiting for the window to settle.
TEST_F(WindowStateTest, AStoreDeletedDuringARestoreEndsItWithoutTheLayout)
{
    auto* store = new QSettings(m_dir.filePath(QStringLiteral("Closing.ini")), QSettings::IniFormat);
    WindowStateManager manager(store, &m_window, m_initPath);
    m_window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    manager.save();
    QSignalSpy finished(&manager, &WindowStateManager::restoreFinished);
    manager.restore();
    EXPECT_TRUE(manager.hasUserState());
    delete store;
    m_window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    ASSERT_TRUE(Wait(finished));
    EXPECT_EQ(m_window.dockWidgetArea(m_dock), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(manager.hasUserState());
    manager.save();
}

TEST_F(WindowStateTest, InitialLayoutOfAnotherScreenIsUsedWhenThisScreenHasNone)
{
    std::unique_ptr<WindowStateManager> manager = Make();
    m_window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    const QByteArray state = m_window.saveState(0);
    const QByteArray geometry = m_window.saveGeometry();
    {
        QSettings initial(m_initPath, QSettings::IniFormat);
        initial.setValue(QStringLiteral("1x1_1/geometry2"), geometry);
        initial.setValue(QStringLiteral("1x1_1/windowState2"), state);
    }
    m_window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    manager->restoreInitialState();
    EXPECT_EQ(m_window.dockWidgetArea(m_dock), Qt::LeftDockWidgetArea) << "no initial state yet";
    manager->setHasInitialState(true);
    manager->restoreInitialState();
    EXPECT_EQ(m_window.dockWidgetArea(m_dock), Qt::RightDockWidgetArea);
}

// "Initialize.ini" is read as every settings file is: a serialized value of
// another type stays out of the program while the ordinary keys apply.
TEST_F(WindowStateTest, InitialLayoutsKeepOutSerializedValues)
{
    const QString key = WindowStateManager::screenKey();
    const QByteArray geometry = m_window.saveGeometry();
    const QByteArray state = m_window.saveState(0);
    // Qt's own INI writer makes the file elsewhere: Qt shares what it read
    // of a path between stores of every format.
    const QString source = m_dir.filePath(QStringLiteral("source.ini"));
    {
        QSettings plain(source, QSettings::IniFormat);
        plain.setValue(QStringLiteral("main/version"), QLatin1String(WindowStateManager::kVersion));
        plain.setValue(key + QStringLiteral("/geometry2"), QVariantList{geometry});
        plain.setValue(key + QStringLiteral("/windowState2"), state);
        plain.setValue(QStringLiteral("1x1_1/geometry2"), geometry);
        EXPECT_EQ(plain.value(key + QStringLiteral("/geometry2")), QVariant(QVariantList{geometry}));
    }
    ASSERT_TRUE(QFile::copy(source, m_initPath));
    EXPECT_FALSE(Make()->hasInitialState());
    const std::unique_ptr<QSettings> initial(vask::NewSettings(m_initPath));
    EXPECT_EQ(initial->value(QStringLiteral("1x1_1/geometry2")).toByteArray(), geometry) << "the file was kept";
    EXPECT_EQ(initial->value(key + QStringLiteral("/windowState2")).toByteArray(), state);
}

TEST_F(WindowStateTest, ARestoredWindowOffEveryScreenMovesOntoThePrimaryScreen)
{
    std::unique_ptr<WindowStateManager> manager = Make();
    m_window.move(-30000, -30000);
    manager->save();
    QSignalSpy finished(manager.get(), &WindowStateManager::restoreFinished);
    manager->restore();
    EXPECT_GT(m_window.frameGeometry().right(), -1000);
    Wait(finished);
}

// A window maximised at its first start, its normal size the whole screen
// (the most the window may take there), and then made normal again (a title
// bar's double click): it comes back with its frame, title bar and all,
// inside the screen, not with its title bar above the screen's top.
TEST_F(WindowStateTest, AWindowMadeNormalAgainKeepsItsFrameOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::unique_ptr<WindowStateManager> manager = Make();
    m_window.setGeometry(area);
    m_window.showMaximized();
    ASSERT_NE(m_window.frameGeometry(), m_window.geometry()) << "the offscreen platform drew no frame";
    const auto settled = [this](const std::function<bool()>& condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    };
    ASSERT_TRUE(settled([this] { return m_window.isMaximized(); }));
    m_window.showNormal();
    EXPECT_TRUE(settled([&] { return !m_window.isMaximized() && area.contains(m_window.frameGeometry()); }))
        << "frame at " << m_window.frameGeometry().y() << ", " << m_window.frameGeometry().height() << " tall";
    EXPECT_EQ(m_window.frameGeometry(), area) << "it takes what the screen has";
}

// Without a window manager the window has no frame: a window saved at the
// top of the screen comes back there, not a title bar's height lower, at
// every restart.
TEST_F(WindowStateTest, AFramelessWindowComesBackWhereItWasSaved)
{
    for (const QPoint place : {QPoint(0, 0), QPoint(30, 5), QPoint(100, 80)}) {
        m_window.setGeometry(QRect(place, QSize(400, 300)));
        std::unique_ptr<WindowStateManager> manager = Make();
        manager->save();
        m_window.move(200, 200);
        QSignalSpy finished(manager.get(), &WindowStateManager::restoreFinished);
        manager->restore();
        ASSERT_TRUE(Wait(finished));
        EXPECT_EQ(m_window.geometry(), QRect(place, QSize(400, 300))) << place.x() << "," << place.y();
    }
}

// A window saved under a window manager (its frame's top 20 pixels above
// it, its bottom at the screen's) and restored without one comes back at its
// frame's place, inside the screen, its status line on screen; one saved
// reaching past the screen comes back inside it.
TEST_F(WindowStateTest, AWindowSavedWithAFrameComesBackInsideTheScreenWithoutOne)
{
    QMainWindow window(nullptr, Qt::FramelessWindowHint);
    window.resize(400, 300);
    window.show();
    ASSERT_EQ(window.frameGeometry(), window.geometry()) << "a frame on a frameless window";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // As QWidget::saveGeometry writes it, with the frame and window rectangles given.
    const auto saved = [&window](const QRect& frame, const QRect& normal) {
        QByteArray bytes = window.saveGeometry();
        QDataStream stream(&bytes, QIODevice::ReadWrite);
        stream.setVersion(QDataStream::Qt_4_0);
        stream.skipRawData(8);
        stream << frame << normal;
        return bytes;
    };
    const struct {
        const char* what;
        QRect frame;
        QRect normal;
        QRect restored;
    } cases[] = {
        {"framed at the top", QRect(0, 0, 600, area.height()), QRect(1, 20, 598, area.height() - 21),
         QRect(0, 0, 598, area.height() - 21)},
        {"framed lower down", QRect(40, 100, 300, 200), QRect(41, 120, 298, 179), QRect(40, 100, 298, 179)},
        {"frameless past the bottom right", QRect(area.width() - 100, area.height() - 50, 300, 200),
         QRect(area.width() - 100, area.height() - 50, 300, 200),
         QRect(area.width() - 300, area.height() - 200, 300, 200)},
    };
    for (const auto& c : cases) {
        QSettings settings(m_dir.filePath(QStringLiteral("frames.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("main/geometry2"), saved(c.frame, c.normal));
        settings.setValue(QStringLiteral("main/windowState2"), window.saveState(0));
        WindowStateManager manager(&settings, &window, m_initPath);
        QSignalSpy finished(&manager, &WindowStateManager::restoreFinished);
        manager.restore();
        ASSERT_TRUE(Wait(finished));
        EXPECT_EQ(window.geometry(), c.restored) << c.what;
        EXPECT_TRUE(area.contains(window.frameGeometry())) << c.what;
    }
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A disk with room for the old "Initialize.ini" but not the new one: both
// writes (the stamp of another version's file, the first layout) keep the
// old file byte for byte and say they failed; the next write that fits
// clears that.
TEST_F(WindowStateTest, WritesOfTheInitialLayoutsTheDiskCannotHoldKeepTheOldFileAndSaySo)
{
    {
        QSettings initial(m_initPath, QSettings::IniFormat);
        initial.setValue(QStringLiteral("main/version"), QStringLiteral("1.0"));
        initial.setValue(QStringLiteral("1x1_1/geometry2"), QByteArray(256, 'g'));
    }
    QByteArray before = bytesOf(m_initPath);
    {
        const vask::CFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(Make()->isInitialFileSaved()) << "the stamp";
    }
    EXPECT_EQ(bytesOf(m_initPath), before);

    std::unique_ptr<WindowStateManager> manager = Make();
    ASSERT_TRUE(manager->isInitialFileSaved());
    before = bytesOf(m_initPath);
    {
        const vask::CFileSizeLimit limit(static_cast<rlim_t>(before.size() + 16));
        ASSERT_TRUE(limit.IsSet());
        manager->saveInitialState();
    }
    EXPECT_FALSE(manager->isInitialFileSaved()) << "the first layout";
    EXPECT_EQ(bytesOf(m_initPath), before);
    manager->saveInitialState();
    EXPECT_TRUE(manager->isInitialFileSaved());
    EXPECT_TRUE(Make()->hasInitialState());
}

} // namespace
