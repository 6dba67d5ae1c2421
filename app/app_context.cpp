/*
 * Sets up the program's per-user folders and answers application-wide key and menu-text requests
 * through a single shared object. The constructor settles the data folder once, from a marker file
 * in the user's own folder, and creates the other folders beneath it. Key events pass through
 * handleKeyEvent to handleKey, which report back through two flags.
 */
#include "host/app_context.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/core/file.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "host/debug_log.h"
#include "controls/menu_accelerator.h"
#include "app/program_start.h"
#include "controls/user_data_names.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QSettings>

namespace {

const int kKeyDebugLabel = 7;
const QLatin1String kSharedConfigMarker("use_shared_config");

// Creates the folder with its parents; failures are not reported.
QString madeFolder(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

// Created on the first call and never deleted, so it outlives the destructors of other static
// objects.
AppContext* AppContext::instance()
{
    static AppContext* context = new AppContext();
    return context;
}

AppContext::AppContext()
{
    setProgramNames();
    vask::GetMangaEngine()->GetSettings()->m_showBrushSize = 1;
    vask::SetBrushDirty(true);
    const QString own = madeFolder(userDataLocation());
    m_configSwitchPath = own + QLatin1Char('/') + kSharedConfigMarker;
    // This has to come before the next three lines, which build their paths on m_dataFolder and
    // rely on its trailing slash.
    m_dataFolder = settingsFolderOf(own);
    m_iccProfileFolder = madeFolder(m_dataFolder + iccProfileFolderName());
    m_tmpFolder = madeFolder(m_dataFolder + QStringLiteral("tmp")) + QLatin1Char('/');
    m_debugFolder = madeFolder(m_dataFolder + QStringLiteral("debug")) + QLatin1Char('/');
}

void AppContext::handleKeyEvent(bool& refreshMenus, bool& swallow, QEvent* e)
{
    refreshMenus = false;
    swallow = false;
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        refreshMenus = true;
        setDebugLabel(kKeyDebugLabel, QStringLiteral("QEvent::ShortcutOverride"));
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        handleKey(refreshMenus, swallow, static_cast<QKeyEvent*>(e));
        break;
    default:
        break;
    }
}

void AppContext::handleKey(bool& refreshMenus, bool& swallow, QKeyEvent* key)
{
    // A held key repeats: the repeat is swallowed and leaves the menus, m_altDown and the debug
    // label as the first press set them.
    if (key->isAutoRepeat()) {
        swallow = true;
        return;
    }
    const bool press = key->type() == QEvent::KeyPress;
    refreshMenus = press;
    if (key->key() == Qt::Key_Alt)
        m_altDown = press;
    const QString kind = press ? QStringLiteral("QEvent::KeyPress: ") : QStringLiteral("QEvent::KeyRelease: ");
    setDebugLabel(kKeyDebugLabel, kind + QString::number(key->key()));
}

// The marker's presence decides, not its content: for "/u/app" the result is "/u/app-free/" with
// the marker and "/u/app/" without it.
QString AppContext::settingsFolderOf(const QString& ownFolder)
{
    const bool shared = QFileInfo::exists(ownFolder + QLatin1Char('/') + kSharedConfigMarker);
    return madeFolder(shared ? ownFolder + QStringLiteral("-free") : ownFolder) + QLatin1Char('/');
}

bool AppContext::usesSharedConfig() const
{
    return vask::FileExists(vask::FromQString(m_configSwitchPath));
}

// Changes the marker alone. m_dataFolder keeps the value the constructor gave it, while
// usesSharedConfig looks at the disk on each call and sees the change at once.
void AppContext::setSharedConfig(bool on)
{
    const vask::WString path = vask::FromQString(m_configSwitchPath);
    if (!on) {
        vask::RemoveFile(path);
        return;
    }
    vask::CFile marker;
    marker.OpenWrite(path);
}

void AppContext::stripMenuTitle(QMenu* menu)
{
    const QString title = menu->title();
    const QString stripped = stripAccelerator(title);
    if (stripped != title)
        menu->setTitle(stripped);
}

void AppContext::stripActionText(QAction* action)
{
    const QString text = action->text();
    const QString stripped = stripAccelerator(text);
    if (stripped != text)
        action->setText(stripped);
}
