/*
 * Keeps a table from action to icon path, so that a style change can pick every tracked icon
 * again. createAction enters its actions through the shared manager, whose constructor registers
 * the image resources before a path is resolved. loadIcon bypasses the table, so its icons do not
 * follow a later style change.
 */
#include "controls/ui_icon_manager.h"

#include "_manga/pixel/global_options.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/image.h"

#include <QAction>
#include <QCoreApplication>

namespace {

UIIconManager* s_manager = nullptr;

// At UI scale 2.0 "pen" becomes "pen_x2", at 1.5 it stays "pen"; callers add ".png" afterwards.
QString highResName(const QString& iconName, bool allowHighRes)
{
    return allowHighRes && vask::GetUIScale() >= 2.0 ? iconName + QLatin1String("_x2") : iconName;
}

} // namespace

void initIconResources()
{
    static bool registered = false;
    if (!registered) {
        // Q_INIT_RESOURCE cannot be used inside a namespace, so this function has to stay at
        // global scope.
        Q_INIT_RESOURCE(icons);
        registered = true;
    }
}

UIIconManager::UIIconManager(QObject* parent) : QObject(parent)
{
    initIconResources();
    selector.setExtraSelectors(QStringList{QString()});
    s_manager = this;
}

UIIconManager::~UIIconManager()
{
    // Destroying an older manager must not clear the pointer to a newer one.
    if (s_manager == this)
        s_manager = nullptr;
}

UIIconManager* UIIconManager::instance()
{
    // The constructor stores the new object in s_manager, and the application object as parent
    // deletes it.
    if (s_manager == nullptr)
        new UIIconManager(QCoreApplication::instance());
    return s_manager;
}

void UIIconManager::addAction(QAction* action, const QString& iconName)
{
    const QString path = iconName + QLatin1String(".png");
    // UniqueConnection keeps a repeated call for the same action from connecting twice.
    connect(action, &QObject::destroyed, this, &UIIconManager::onActionDestroyed, Qt::UniqueConnection);
    icons.insert(action, path);
    action->setIcon(QIcon(selector.select(path)));
}

QString UIIconManager::iconPath(const QAction* action) const
{
    return icons.value(action);
}

void UIIconManager::updateIcons(const QString& style)
{
    selector.setExtraSelectors(QStringList{style});
    for (auto it = icons.cbegin(); it != icons.cend(); ++it)
        static_cast<QAction*>(const_cast<QObject*>(it.key()))->setIcon(QIcon(selector.select(it.value())));
}

void UIIconManager::onActionDestroyed()
{
    // When destroyed is emitted the QAction part is already gone, so the sender serves only as a
    // key.
    icons.remove(sender());
}

QAction* createAction(const QString& iconName, const QString& text, QObject* parent, bool allowHighRes)
{
    auto* action = new QAction(text, parent);
    UIIconManager::instance()->addAction(action, highResName(iconName, allowHighRes));
    return action;
}

QIcon loadIcon(const QString& iconName)
{
    initIconResources();
    return QIcon(highResName(iconName, true) + QLatin1String(".png"));
}

void greyIcon(vask::CImage32& image)
{
    const uint32_t grey = vask::IsDarkTheme() ? 220 : 128;
    const uint32_t rgb = grey << 16 | grey << 8 | grey;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const vask::TPixel32 p = image.GetPixelUnchecked(x, y);
            // With grey 128, 0x40FF0000 becomes 0x40808080.
            image.SetPixelUnchecked(x, y, vask::TPixel32{(p.m_v & 0xFF000000u) | rgb});
        }
    }
}

void updateIconStyle(const QString& style)
{
    UIIconManager::instance()->updateIcons(style);
}

void setTabletPenProperty(QWidget* window)
{
    (void)window;
}

void afterWindowCreated()
{
}
