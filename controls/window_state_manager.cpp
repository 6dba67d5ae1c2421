#include "controls/window_state_manager.h"

#include "_manga/image/qt_bridge.h"

#include <QDataStream>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <memory>

namespace {

const char kGeometryKey[] = "main/geometry2";
const char kStateKey[] = "main/windowState2";
const char kInitialGeometryKey[] = "geometry2";
const char kInitialStateKey[] = "windowState2";
const char kVersionKey[] = "main/version";
const int kRestoreSettleMs = 60;
const quint32 kGeometryMagic = 0x1D9D0CB;

// The window's geometry as saved, when it had no frame then (no window
// manager) and was neither maximised nor full screen; an invalid rectangle
// otherwise or for an unknown blob.
QRect framelessGeometry(const QByteArray& saved)
{
    QDataStream stream(saved);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> magic >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen;
    if (stream.status() != QDataStream::Ok || magic != kGeometryMagic || frame != normal || maximized != 0 ||
        fullScreen != 0)
        return QRect();
    return normal;
}

} // namespace

const char* const WindowStateManager::kVersion = "2.13.26";

WindowStateManager::WindowStateManager(QSettings* settings, QMainWindow* window, const QString& initializeIniPath)
    : QObject(window), m_settings(settings), m_window(window), m_initializeIniPath(initializeIniPath)
{
    const std::unique_ptr<QSettings> initial(vask::NewSettings(m_initializeIniPath));
    if (initial->value(QLatin1String(kVersionKey)).toString() != QLatin1String(kVersion)) {
        initial->clear();
        initial->setValue(QLatin1String(kVersionKey), QLatin1String(kVersion));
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
    if (hasUserState()) {
        if (m_restoreTimer == nullptr) {
            restoreGeometry(m_settings->value(QLatin1String(kGeometryKey)).toByteArray());
        }
        m_window->restoreState(m_settings->value(QLatin1String(kStateKey)).toByteArray(), 0);
    }
    if (m_restoreTimer != nullptr) {
        m_restoreTimer->deleteLater();
        m_restoreTimer = nullptr;
        m_window->removeEventFilter(this);
        Q_EMIT restoreFinished();
    }
}

void WindowStateManager::restore()
{
    if (m_restoreTimer != nullptr)
        return;
    loadState();
    m_restoreTimer = new QTimer();
    m_restoreTimer->setSingleShot(true);
    m_restoreTimer->setInterval(kRestoreSettleMs);
    connect(m_restoreTimer, &QTimer::timeout, this, &WindowStateManager::loadState);
    m_window->installEventFilter(this);
    m_restoreTimer->start();
}

bool WindowStateManager::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_window && m_restoreTimer != nullptr &&
        (e->type() == QEvent::Move || e->type() == QEvent::Resize))
        m_restoreTimer->start();
    return false;
}

void WindowStateManager::saveInitialState()
{
    const std::unique_ptr<QSettings> initial(vask::NewSettings(m_initializeIniPath));
    initial->beginGroup(screenKey());
    initial->setValue(QLatin1String(kInitialGeometryKey), m_window->saveGeometry());
    initial->setValue(QLatin1String(kInitialStateKey), m_window->saveState(0));
    setHasInitialState(true);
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

void WindowStateManager::restoreGeometry(const QByteArray& saved)
{
    m_window->restoreGeometry(saved);
    // Qt keeps room for a title bar above the window, which a frameless one lacks.
    const QRect frameless = framelessGeometry(saved);
    if (frameless.isValid())
        m_window->setGeometry(frameless);
    keepOnScreen();
}

void WindowStateManager::keepOnScreen()
{
    const QRect frame = m_window->frameGeometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(frame))
            return;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr)
        m_window->move(primary->availableGeometry().topLeft());
}
