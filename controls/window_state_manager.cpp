#include "controls/window_state_manager.h"

#include "_manga/core/settings_ini.h"
#include "_manga/image/qt_bridge.h"

#include <QDataStream>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

const char kGeometryKey[] = "main/geometry2";
const char kStateKey[] = "main/windowState2";
const char kInitialGeometryKey[] = "geometry2";
const char kInitialStateKey[] = "windowState2";
const char kVersionKey[] = "main/version";
const int kRestoreSettleMs = 60;
// A shown window the window system has not mapped yet is waited for this
// many settle times at most (a window shown minimised is never mapped).
const int kMapWaitSettles = 100;
const quint32 kGeometryMagic = 0x1D9D0CB;

// The rectangles of a saved window geometry (QWidget::saveGeometry): the
// outer frame and the window itself as they were at the save.
struct TSavedGeometry {
    QRect frame;
    QRect normal;
    bool plain = false; // neither maximised nor full screen
};

// False for an unknown blob.
bool readSavedGeometry(const QByteArray& saved, TSavedGeometry& geometry)
{
    QDataStream stream(saved);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> magic >> major >> minor >> geometry.frame >> geometry.normal >> screen >> maximized >> fullScreen;
    geometry.plain = maximized == 0 && fullScreen == 0;
    return stream.status() == QDataStream::Ok && magic == kGeometryMagic;
}

// The rectangle moved (and, where larger, shrunk) to lie inside the area.
QRect insideArea(const QRect& rect, const QRect& area)
{
    const QSize size = rect.size().boundedTo(area.size());
    const int x = std::max(area.left(), std::min(rect.left(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

} // namespace

const char* const WindowStateManager::kVersion = "2.13.26";

WindowStateManager::WindowStateManager(QSettings* settings, QMainWindow* window, const QString& initializeIniPath)
    : QObject(window), m_settings(settings), m_window(window), m_initializeIniPath(initializeIniPath)
{
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(kRestoreSettleMs);
    connect(&m_placeTimer, &QTimer::timeout, this, &WindowStateManager::keepOnScreen);
    m_window->installEventFilter(this);
    const std::unique_ptr<QSettings> initial(vask::NewSettings(m_initializeIniPath));
    if (initial->value(QLatin1String(kVersionKey)).toString() != QLatin1String(kVersion)) {
        initial->clear();
        initial->setValue(QLatin1String(kVersionKey), QLatin1String(kVersion));
        noteInitialWrite(*initial);
        return;
    }
    initial->beginGroup(screenKey());
    if (initial->contains(QLatin1String(kInitialGeometryKey)) && initial->contains(QLatin1String(kInitialStateKey)))
        setHasInitialState(true);
}

WindowStateManager::~WindowStateManager()
{
    delete m_restoreTimer;
}

QString WindowStateManager::screenKey()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return QString();
    const QRect area = screen->availableGeometry();
    return QStringLiteral("%1x%2_%3").arg(area.width()).arg(area.height()).arg(screen->logicalDotsPerInch());
}

bool WindowStateManager::hasUserState() const
{
    return m_settings != nullptr && !m_settings->value(QLatin1String(kGeometryKey)).isNull() &&
           !m_settings->value(QLatin1String(kStateKey)).isNull();
}

void WindowStateManager::save()
{
    if (m_settings == nullptr)
        return;
    m_settings->setValue(QLatin1String(kGeometryKey), m_window->saveGeometry());
    m_settings->setValue(QLatin1String(kStateKey), m_window->saveState(0));
}

void WindowStateManager::loadState()
{
    // Until a window manager has mapped the shown window its frame is not
    // known: a framed window would look frameless and be moved by its title
    // bar's height.
    if (m_restoreTimer != nullptr && m_window->isVisible() && !isMapped() && m_mapWaits < kMapWaitSettles) {
        ++m_mapWaits;
        m_restoreTimer->start();
        return;
    }
    if (hasUserState()) {
        const QByteArray geometry = m_settings->value(QLatin1String(kGeometryKey)).toByteArray();
        // Applied at once, before the window is shown; once it has settled
        // (shown) a missing frame can be seen, and the window placed for it.
        if (m_restoreTimer == nullptr)
            restoreGeometry(geometry);
        else if (isFramelessNow())
            placeRestored(geometry);
        else
            keepOnScreen();
        m_window->restoreState(m_settings->value(QLatin1String(kStateKey)).toByteArray(), 0);
    }
    if (m_restoreTimer != nullptr) {
        m_restoreTimer->deleteLater();
        m_restoreTimer = nullptr;
        Q_EMIT restoreFinished();
    }
}

void WindowStateManager::restore()
{
    if (m_restoreTimer != nullptr)
        return;
    loadState();
    m_mapWaits = 0;
    m_restoreTimer = new QTimer();
    m_restoreTimer->setSingleShot(true);
    m_restoreTimer->setInterval(kRestoreSettleMs);
    connect(m_restoreTimer, &QTimer::timeout, this, &WindowStateManager::loadState);
    m_restoreTimer->start();
}

bool WindowStateManager::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != m_window)
        return false;
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) {
        if (m_restoreTimer != nullptr)
            m_restoreTimer->start();
        if (m_placeTimer.isActive())
            m_placeTimer.start();
    } else if (e->type() == QEvent::Show) {
        m_shownLarge = isLarge();
    } else if (e->type() == QEvent::WindowStateChange && m_window->isVisible() && isMapped()) {
        // Made normal again after it was shown maximised, the window takes
        // the place the window manager kept for it, which may have been the
        // whole screen's with the frame outside it; once it has settled
        // there it is kept on the screen. (The window system's own account
        // of a state set before the window was mapped is no user's change.)
        if (isLarge()) {
            m_shownLarge = true;
        } else if (m_shownLarge && !m_window->isMinimized()) {
            m_shownLarge = false;
            m_placeTimer.start();
        }
    }
    return false;
}

void WindowStateManager::saveInitialState()
{
    const std::unique_ptr<QSettings> initial(vask::NewSettings(m_initializeIniPath));
    initial->beginGroup(screenKey());
    initial->setValue(QLatin1String(kInitialGeometryKey), m_window->saveGeometry());
    initial->setValue(QLatin1String(kInitialStateKey), m_window->saveState(0));
    setHasInitialState(true);
    noteInitialWrite(*initial);
}

void WindowStateManager::noteInitialWrite(QSettings& initial)
{
    m_initialFileSaved = vask::SyncSettingsFile(initial) == 0;
}

void WindowStateManager::restoreInitialState()
{
    if (!m_hasInitialState)
        return;
    const std::unique_ptr<QSettings> initial(vask::NewSettings(m_initializeIniPath));
    const QString key = screenKey();
    if (key.isEmpty())
        return;
    QStringList groups = initial->childGroups();
    groups.removeOne(QStringLiteral("main"));
    if (groups.isEmpty())
        return;
    initial->beginGroup(groups.contains(key) ? key : groups.front());
    const QByteArray geometry = initial->value(QLatin1String(kInitialGeometryKey)).toByteArray();
    const QByteArray state = initial->value(QLatin1String(kInitialStateKey)).toByteArray();
    if (geometry.isEmpty() || state.isEmpty())
        return;
    restoreGeometry(geometry);
    m_window->restoreState(state, 0);
}

void WindowStateManager::setHasInitialState(bool has)
{
    if (has == m_hasInitialState)
        return;
    m_hasInitialState = has;
    Q_EMIT hasInitialStateChanged(has);
}

bool WindowStateManager::isLarge() const
{
    return (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

bool WindowStateManager::isMapped() const
{
    const QWindow* handle = m_window->windowHandle();
    return handle != nullptr && handle->isExposed();
}

QRect WindowStateManager::frameNow() const
{
    // The window system's own answer: the widget's copy of the frame is
    // brought up to date only by the next move.
    const QWindow* handle = m_window->windowHandle();
    return handle != nullptr ? m_window->geometry().marginsAdded(handle->frameMargins()) : m_window->frameGeometry();
}

bool WindowStateManager::isFramelessNow() const
{
    return m_window->isVisible() && isMapped() && frameNow() == m_window->geometry();
}

void WindowStateManager::restoreGeometry(const QByteArray& saved)
{
    m_window->restoreGeometry(saved);
    placeRestored(saved);
}

void WindowStateManager::placeRestored(const QByteArray& saved)
{
    TSavedGeometry geometry;
    if (readSavedGeometry(saved, geometry) && geometry.plain) {
        // Qt keeps room for a title bar above the window, which a frameless
        // one lacks: saved without a frame, or shown without one now (no
        // window manager, whatever the last session ran under), the window
        // takes the place its frame had.
        if (geometry.frame == geometry.normal || isFramelessNow())
            m_window->setGeometry(QRect(geometry.frame.topLeft(), geometry.normal.size()));
    }
    keepOnScreen();
}

const QScreen* WindowStateManager::homeScreen() const
{
    const QRect frame = frameNow();
    const QScreen* home = nullptr;
    int shared = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(frame);
        if (!common.isEmpty() && common.width() * common.height() > shared) {
            shared = common.width() * common.height();
            home = screen;
        }
    }
    return home != nullptr ? home : QGuiApplication::primaryScreen();
}

void WindowStateManager::keepOnScreen()
{
    const QScreen* home = homeScreen();
    if (home == nullptr)
        return;
    if (m_window->isMaximized() || m_window->isFullScreen()) {
        // Without a window manager nobody maximises the window: it stays at
        // the saved normal place, which Qt puts a title bar's height low.
        // It takes the area itself and stays maximised (a new geometry ends
        // that state in Qt), as the next session under a manager shows it.
        const Qt::WindowStates state = m_window->windowState();
        const QRect area = m_window->isFullScreen() ? home->geometry() : home->availableGeometry();
        if (isFramelessNow() && m_window->geometry() != area) {
            m_window->setGeometry(area);
            m_window->setWindowState(state);
        }
        return;
    }
    // The whole frame inside its screen: the status line and the right
    // edge stay reachable.
    const QRect frame = frameNow();
    const QRect inside = insideArea(frame, home->availableGeometry());
    if (inside == frame)
        return;
    const QMargins margins(m_window->geometry().left() - frame.left(), m_window->geometry().top() - frame.top(),
                           frame.right() - m_window->geometry().right(), frame.bottom() - m_window->geometry().bottom());
    m_window->setGeometry(inside.marginsRemoved(margins));
}
