// The program itself on a virtual X display of its own, driven by xdotool
// the way a user would drive it: keys, mouse drags and typed file names.
#pragma once

#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_xml.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

inline const int kStepTimeoutMs = 30000;
// Every xdotool call ends within this many seconds, found or not.
inline const char kToolTimeoutSeconds[] = "20";

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = kStepTimeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The project read with its layers' pixels; false when it cannot be read.
inline bool readProject(vask::CMangaDoc& doc, const QString& path)
{
    vask::TProjectLoadInfo info;
    info.m_loadPixels = true;
    return vask::LoadProject(doc, vask::FromQString(path), nullptr, info, nullptr);
}

// The bytes QWidget::saveGeometry writes (its third version) for a window on
// a screen of the given width.
inline QByteArray savedGeometry(const QRect& frame, const QRect& normal, bool maximized, const QRect& shown,
                                int screenWidth)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << normal << qint32(0)
           << quint8(maximized ? Qt::WindowMaximized : 0) << quint8(0) << qint32(screenWidth) << shown;
    return bytes;
}

// The window's own rectangle (not its frame's) in saveGeometry's bytes.
inline QRect savedNormalGeometry(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    stream >> magic >> major >> minor >> frame >> normal;
    return stream.status() == QDataStream::Ok ? normal : QRect();
}

// Sends WM_DELETE_WINDOW to the window given as the first argument.
inline const char kCloseMessageScript[] = R"(
import sys
from Xlib import X, display
from Xlib.protocol import event
d = display.Display()
w = d.create_resource_object('window', int(sys.argv[1]))
message = event.ClientMessage(window=w, client_type=d.intern_atom('WM_PROTOCOLS'),
                              data=(32, [d.intern_atom('WM_DELETE_WINDOW'), X.CurrentTime, 0, 0, 0]))
w.send_event(message, event_mask=X.NoEventMask)
d.flush()
)";

// The screen's pixels of one drag, from (x0, y0) to (x1, y1).
struct TDrag {
    int x0, y0, x1, y1;
};

// A virtual X display for the life of the object (xvfb-run ends it when its
// command, which waits for this process's input to close, ends), the
// program on it and xdotool driving it.
class ProgramOnDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xvfb-run and xdotool are needed to drive the program (scripts/deps.sh installs them)";
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_runtime.isValid());
        startDisplay();
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(kStepTimeoutMs);
        }
        if (m_display.state() != QProcess::NotRunning) {
            m_display.closeWriteChannel();
            if (!m_display.waitForFinished(kStepTimeoutMs))
                m_display.kill();
            m_display.waitForFinished(kStepTimeoutMs);
        }
    }

    void startDisplay()
    {
        m_display.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_display.start(QStringLiteral("xvfb-run"),
                        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1200x24"),
                         QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("echo \"$DISPLAY $XAUTHORITY\"; exec cat > /dev/null")});
        ASSERT_TRUE(m_display.waitForStarted(kStepTimeoutMs));
        ASSERT_TRUE(waitFor([this] { return m_display.canReadLine() || m_display.waitForReadyRead(100); }));
        const QStringList words = QString::fromLocal8Bit(m_display.readLine()).trimmed().split(QLatin1Char(' '));
        ASSERT_EQ(words.size(), 2);
        m_x11 = QProcessEnvironment::systemEnvironment();
        m_x11.insert(QStringLiteral("DISPLAY"), words[0]);
        m_x11.insert(QStringLiteral("XAUTHORITY"), words[1]);
    }

    // The program over settings folders of its own, its pen-input choice
    // made; extra variables are added to its environment.
    void startProgram(const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcessEnvironment environment = m_x11;
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
            // A runtime folder is short, as the system's are: a local socket's
            // path must fit 107 bytes, and the test's own temporary folder
            // may lie deep in the build tree.
            const QString path = qstrcmp(name, "XDG_RUNTIME_DIR") == 0 ? m_runtime.path()
                                                                     : m_home.filePath(QLatin1String(name));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QLatin1String(name), path);
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const QString dataFolder = settingsFolder();
        QDir().mkpath(dataFolder);
        {
            QSettings preset(dataFolder + QStringLiteral("Config.ini"), QSettings::IniFormat);
            preset.setValue(QStringLiteral("env/tabletAPI3"), 0);
        }
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        environment.insert(extra);
        m_program.setProcessEnvironment(environment);
        m_program.start(qEnvironmentVariable("QM_PROGRAM"), QStringList());
        ASSERT_TRUE(m_program.waitForStarted(kStepTimeoutMs));
    }

    // The program's settings folder, with a slash at the end.
    QString settingsFolder() const { return m_home.filePath(QStringLiteral("XDG_DATA_HOME/Quillmoss/Quillmoss/")); }

    // The main window of a start that offers nothing back, once the start
    // has finished: the window makes the crash marker as it is built, and
    // the start's last step removes it. Empty when it did not come to that.
    QString waitForStartedMainWindow()
    {
        const QString mainWindow = waitForWindow(QStringLiteral("^Quillmoss"));
        const QString marker = settingsFolder() + QStringLiteral("_Abort.dat");
        if (mainWindow.isEmpty() || !waitFor([&] { return !QFile::exists(marker); }))
            return QString();
        return mainWindow;
    }

    // xdotool's output; empty when it failed or found nothing in time.
    QString xdotool(const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(m_x11);
        tool.start(QStringLiteral("timeout"), QStringList{QLatin1String(kToolTimeoutSeconds), QStringLiteral("xdotool")} +
                                                  arguments);
        if (!tool.waitForFinished(kStepTimeoutMs)) {
            tool.kill();
            tool.waitForFinished(kStepTimeoutMs);
            return QString();
        }
        return tool.exitCode() == 0 ? QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed() : QString();
    }

    // A Python with the X library, or "".
    static QString pythonWithXlib()
    {
        for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess probe;
            probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import Xlib")});
            if (probe.waitForFinished(kStepTimeoutMs) && probe.exitStatus() == QProcess::NormalExit &&
                probe.exitCode() == 0)
                return candidate;
        }
        return QString();
    }

    // What a window manager's close button sends.
    bool sendCloseMessage(const QString& python, const QString& window)
    {
        QProcess sender;
        sender.setProcessEnvironment(m_x11);
        sender.start(python, {QStringLiteral("-c"), QLatin1String(kCloseMessageScript), window});
        return sender.waitForFinished(kStepTimeoutMs) && sender.exitCode() == 0;
    }

    // The first visible window whose title matches the pattern, waited for.
    QString waitForWindow(const QString& titlePattern)
    {
        const QString found =
            xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), titlePattern});
        return found.section(QLatin1Char('\n'), 0, 0);
    }

    bool windowShown(const QString& titlePattern)
    {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         titlePattern})
                    .isEmpty();
    }

    QRect windowGeometry(const QString& window)
    {
        QRect box;
        const QStringList lines =
            xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (key == QLatin1String("X"))
                box.moveLeft(value);
            else if (key == QLatin1String("Y"))
                box.moveTop(value);
            else if (key == QLatin1String("WIDTH"))
                box.setWidth(value);
            else if (key == QLatin1String("HEIGHT"))
                box.setHeight(value);
        }
        return box;
    }

    // Keys go to the window under the pointer and holding the focus.
    void focus(const QString& window)
    {
        const QRect box = windowGeometry(window);
        xdotool({QStringLiteral("mousemove"), QString::number(box.center().x()), QString::number(box.center().y())});
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    }

    void keys(const QString& window, const QString& combination)
    {
        focus(window);
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combination});
    }

    void drag(const TDrag& d)
    {
        const int steps = 24;
        xdotool({QStringLiteral("mousemove"), QString::number(d.x0), QString::number(d.y0)});
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= steps; ++i) {
            xdotool({QStringLiteral("mousemove"), QString::number(d.x0 + (d.x1 - d.x0) * i / steps),
                     QString::number(d.y0 + (d.y1 - d.y0) * i / steps)});
            QThread::msleep(20);
        }
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    // The Save As dialog, its shortcut given again while the program
    // refuses the command (a stroke still holds the document, no canvas is
    // open yet) or a modal window blocks it; empty when it never came up.
    QString openSaveDialog(const QString& mainWindow)
    {
        const QString title = QStringLiteral("^Save Image$");
        const bool shown = waitFor([&] {
            keys(mainWindow, QStringLiteral("ctrl+shift+s"));
            // A shortcut the program takes brings the dialog up: looked for
            // a while before the next one, which a shown dialog blocks.
            return waitFor([&] { return windowShown(title); }, 3000);
        });
        return shown ? waitForWindow(title) : QString();
    }

    // File > New answered with its defaults; true once its canvas is there:
    // Save As, which needs a canvas, brings its dialog up (and Escape closes
    // it). A drag after it reaches the canvas, not the empty document area.
    bool newCanvas(const QString& mainWindow)
    {
        keys(mainWindow, QStringLiteral("ctrl+n"));
        const QString dialog = waitForWindow(QStringLiteral("^Create New Image$"));
        if (dialog.isEmpty())
            return false;
        keys(dialog, QStringLiteral("Return"));
        const QString save = openSaveDialog(mainWindow);
        if (save.isEmpty())
            return false;
        keys(save, QStringLiteral("Escape"));
        return waitFor([&] { return !windowShown(QStringLiteral("^Save Image$")); });
    }

    // Save As with the path typed into the file dialog; true once the file
    // is there. A question on the way (flattening layers) is answered OK.
    bool saveAs(const QString& mainWindow, const QString& path)
    {
        const QString dialog = openSaveDialog(mainWindow);
        if (dialog.isEmpty())
            return false;
        focus(dialog);
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        return waitFor([&] {
            if (QFile::exists(path) && !windowShown(QStringLiteral("^Save Image$")))
                return true;
            const QString question = waitForQuestion(mainWindow);
            if (!question.isEmpty())
                keys(question, QStringLiteral("Return"));
            return false;
        });
    }

    // The windows of the program shown now (its menus among them).
    QStringList shownWindows()
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--pid"), QString::number(m_program.processId()), QStringLiteral("--name"),
                        QStringLiteral(".*")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A shown window of the program other than the main window and the file
    // dialog, or "".
    QString waitForQuestion(const QString& mainWindow)
    {
        for (const QString& window : shownWindows()) {
            const QString title = xdotool({QStringLiteral("getwindowname"), window});
            if (window != mainWindow && title != QLatin1String("Save Image") && windowGeometry(window).width() > 50)
                return window;
        }
        return QString();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_runtime{QStringLiteral("/tmp/qm-run-XXXXXX")};
    QProcess m_display;
    QProcess m_program;
    QProcessEnvironment m_x11;
};

