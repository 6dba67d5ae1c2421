// The keyboard shortcut model held by the UI hub: the commands that can take
// a key, the copy the shortcut editor restores on cancel, and the reserved
// key combinations. The command list and its default keys are not built yet:
// the three lists start empty.
#pragma once

#include <QList>
#include <QString>

// One command and its key.
struct ShortcutCommand {
    QString id;
    QString category;
    QString caption;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    QString key;
};

class ShortcutKeyMap
{
public:
    QList<ShortcutCommand> commands;
    QList<ShortcutCommand> saved;
    QList<ShortcutCommand> reserved;
};
