// The entries of the pop-up menu a function opens, read as it comes up.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>

// Runs the menu function and keeps, per entry text, whether it was enabled;
// the menu is closed as soon as it is up.
inline std::map<QString, bool> popupEntries(const std::function<void()>& open)
{
    std::map<QString, bool> entries;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&entries, &timer] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        timer.stop();
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                entries[action->text()] = action->isEnabled();
        }
        menu->close();
    });
    timer.start(10);
    open();
    return entries;
}
