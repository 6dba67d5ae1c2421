// Actions with icons from the built-in image resources, re-resolved for the
// window style through a file selector, and small helpers for icons and windows.
#pragma once

#include "_manga/image/image_fwd.h"

#include <QFileSelector>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>

class QAction;
class QWidget;

class UIIconManager : public QObject
{
    Q_OBJECT

public:
    explicit UIIconManager(QObject* parent = nullptr);
    ~UIIconManager() override;

    // The process-wide manager; null before program start creates it and after exit.
    static UIIconManager* instance();

    // Tracks the action with the icon name + ".png" (a later call replaces the
    // path) and sets its icon.
    void addAction(QAction* action, const QString& iconName);
    // The icon path tracked for the action; empty when none.
    QString iconPath(const QAction* action) const;
    int actionCount() const { return icons.size(); }

public Q_SLOTS:
    // Re-resolves every tracked icon with the style name as the one extra selector.
    void updateIcons(const QString& style);
    void onActionDestroyed();

private:
    QFileSelector selector;
    QHash<const QObject*, QString> icons;
};

// Registers the built-in icon images (":/images/..."); once per process.
void initIconResources();
// A new action(text, parent) whose icon is loaded from the resource name and
// tracked by the manager; "_x2" is appended when allowHighRes and the UI scale is 2 or more.
QAction* createAction(const QString& iconName, const QString& text, QObject* parent, bool allowHighRes);
// The icon of the name with "_x2" at UI scale 2 or more, then ".png"; not tracked.
QIcon loadIcon(const QString& iconName);
// Keeps each pixel's alpha; red, green and blue become 220 in the dark style, 128 otherwise.
void greyIcon(vask::CImage32& image);
// The window style changed: the lower-cased style name, empty for the default.
void updateIconStyle(const QString& style);
// Switches off the pen gestures of the window system on the window; nothing to do here.
void setTabletPenProperty(QWidget* window);
// Run right after a tool window is built on first use; does nothing.
void afterWindowCreated();

