// test-program: own (runs the program itself on a virtual X display)
// The window under a window manager that frames it, as most desktops do: a
// window saved there comes back at its own place at the next start, not a
// title bar's height higher, however long the manager takes to map it.
#include "tests/app/program_on_display.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

// A small reparenting window manager: every window it maps goes into a frame
// with a 20-pixel title bar and 1-pixel borders, announced through
// _NET_FRAME_EXTENTS once mapped, as real managers do; a position asked for
// is the window's own under static gravity and its frame's otherwise. It
// maps a window half a second after the request, as a busy desktop may.
// Prints "ready" once it has taken the screen.
const char kFramingManagerScript[] = R"(
import sys, time
from Xlib import X, Xatom, display, error
from Xlib.protocol import event
LEFT, TOP, RIGHT, BOTTOM = 1, 20, 1, 1
# A window may end before its request is handled (a request waits half a
# second): what then fails is told and the manager goes on.
d = display.Display()
d.set_error_handler(lambda err, request: print('X error', err, file=sys.stderr, flush=True))
root = d.screen().root
root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
extents = d.intern_atom('_NET_FRAME_EXTENTS')
root.change_property(d.intern_atom('_NET_SUPPORTED'), Xatom.ATOM, 32, [extents])
frames = {}
def static_gravity(w):
    hints = w.get_wm_normal_hints()
    return hints is not None and (hints.flags & 512) != 0 and hints.win_gravity == X.StaticGravity
def place(w, x, y, width, height):
    fx, fy = (x - LEFT, y - TOP) if static_gravity(w) else (x, y)
    frames[w.id].configure(x=fx, y=fy, width=width + LEFT + RIGHT, height=height + TOP + BOTTOM)
    w.configure(x=LEFT, y=TOP, width=width, height=height)
    w.send_event(event.ConfigureNotify(window=w, event=w, x=fx + LEFT, y=fy + TOP, width=width, height=height,
                                       border_width=0, above_sibling=X.NONE, override=0), X.StructureNotifyMask)
d.sync()
print('ready', flush=True)
def handle(e):
    if e.type == X.MapRequest:
        w = e.window
        time.sleep(0.5)
        # A window of a later client may reuse an ended one's id.
        if w.query_tree().parent == root:
            g = w.get_geometry()
            frames[w.id] = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, background_pixel=0)
            w.reparent(frames[w.id], LEFT, TOP)
            place(w, g.x, g.y, g.width, g.height)
            frames[w.id].map()
        w.map()
        w.change_property(extents, Xatom.CARDINAL, 32, [LEFT, RIGHT, TOP, BOTTOM])
    elif e.type == X.ConfigureRequest:
        w = e.window
        asked = {k: getattr(e, k) for k, m in (('x', X.CWX), ('y', X.CWY), ('width', X.CWWidth),
                                               ('height', X.CWHeight)) if e.value_mask & m}
        if w.id in frames:
            g = w.get_geometry()
            f = frames[w.id].get_geometry()
            shift = (LEFT, TOP) if static_gravity(w) else (0, 0)
            place(w, asked.get('x', f.x + shift[0]), asked.get('y', f.y + shift[1]),
                  asked.get('width', g.width), asked.get('height', g.height))
        else:
            w.configure(**asked)
while True:
    e = d.next_event()
    try:
        handle(e)
    except error.XError as failure:
        print('X error', failure, file=sys.stderr, flush=True)
    d.flush()
)";

class WindowUnderManagerTest : public ProgramOnDisplayTest
{
protected:
    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(kStepTimeoutMs);
        }
        m_manager.kill();
        m_manager.waitForFinished(kStepTimeoutMs);
        ProgramOnDisplayTest::TearDown();
    }

    bool startManager(const QString& python)
    {
        m_manager.setProcessEnvironment(m_x11);
        m_manager.start(python, {QStringLiteral("-c"), QLatin1String(kFramingManagerScript)});
        return m_manager.waitForStarted(kStepTimeoutMs) &&
               waitFor([this] { return m_manager.canReadLine() || m_manager.waitForReadyRead(100); }) &&
               m_manager.readLine().trimmed() == "ready";
    }

    // What the stand-in manager did, for a failure's message.
    std::string managerReport()
    {
        const bool runs = m_manager.state() != QProcess::NotRunning;
        return std::string("; the stand-in window manager ") + (runs ? "runs" : "has ended") + ", its errors: " +
               m_manager.readAllStandardError().toStdString();
    }

    QProcess m_manager;
};

TEST_F(WindowUnderManagerTest, AWindowSavedUnderAFrameComesBackAtItsPlace)
{
    const QString python = pythonWithXlib();
    ASSERT_FALSE(python.isEmpty()) << "python3-xlib is needed to stand in for the window manager (scripts/deps.sh)";
    ASSERT_TRUE(startManager(python)) << "the stand-in window manager did not start";
    // A first start lays out the window for this screen and keeps that
    // layout: the next start restores its user's before the window shows.
    startProgram();
    QString mainWindow = waitForStartedMainWindow();
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear";
    ASSERT_TRUE(sendCloseMessage(python, mainWindow));
    ASSERT_TRUE(m_program.waitForFinished(kStepTimeoutMs))
        << "the program did not end at the close message" << managerReport();

    // As the program saves it under this manager's frame, well inside the screen.
    const QRect normal(200, 150, 1000, 650);
    const QRect frame = normal.marginsAdded(QMargins(1, 20, 1, 1));
    {
        QSettings config(settingsFolder() + QStringLiteral("Config.ini"), QSettings::IniFormat);
        config.setValue(QStringLiteral("main/geometry2"), savedGeometry(frame, normal, false, normal, 1600));
    }
    startProgram();
    mainWindow = waitForStartedMainWindow();
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear again";
    // Where the start left it is what the close saves (xdotool reads a framed
    // window's place wrong).
    ASSERT_TRUE(sendCloseMessage(python, mainWindow));
    ASSERT_TRUE(m_program.waitForFinished(kStepTimeoutMs))
        << "the program did not end at the close message" << managerReport();
    const QSettings config(settingsFolder() + QStringLiteral("Config.ini"), QSettings::IniFormat);
    const QRect saved = savedNormalGeometry(config.value(QStringLiteral("main/geometry2")).toByteArray());
    EXPECT_EQ(saved, normal) << "saved at " << saved.x() << "," << saved.y() << " " << saved.width() << "x"
                             << saved.height();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
