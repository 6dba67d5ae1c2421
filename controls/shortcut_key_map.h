// The keyboard shortcut model held by the UI hub: the fixed list of the 144
// commands that can take a key, their keys (a key name plus Ctrl, Shift and
// Alt), the default keys, the reserved combination no command may hold
// (Ctrl+W) and the file "Shortcut.ini" in which the user's keys persist.
// GUI thread only.
#pragma once

#include <QList>
#include <QString>

// One command and its key; a plain value record.
struct ShortcutCommand {
    ShortcutCommand() = default;
    // A record named id, captioned with its id, without category or key.
    explicit ShortcutCommand(const QString& commandId) : id(commandId), caption(commandId) {}

    QString id;
    // Plain title of the command's menu; empty until the registration.
    QString category;
    QString caption;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    // "0".."9", "A".."Z", "F1".."F24", "Backspace", "Return", "Insert",
    // "Delete", "Up", "Down", "Left", "Right" or one punctuation character;
    // empty: no key.
    QString key;

    // Same key text and the same three flags; the names play no part.
    bool sameKey(const ShortcutCommand& other) const
    {
        return key == other.key && ctrl == other.ctrl && shift == other.shift && alt == other.alt;
    }
};

class ShortcutKeyMap
{
public:
    // The command list with its default keys and the reserved entry.
    ShortcutKeyMap();

    // The 144 commands in their fixed order; only keys, captions and
    // categories change.
    QList<ShortcutCommand> commands;
    // The copy the shortcut command restores when the editor is cancelled.
    QList<ShortcutCommand> saved;
    // Combinations no command may hold: Ctrl+W.
    QList<ShortcutCommand> reserved;

    // Empties commands and appends the 144 records; appends the reserved entry.
    void buildCommandList();
    // Every key cleared, then the 71 default keys.
    void setDefaultKeys();
    void clearAllKeys();
    // Caption and category of the first command with the id; unknown ids change nothing.
    void setCommandText(const QString& id, const QString& caption, const QString& category);
    // The record's key and flags into the first command with its id.
    void assignKey(const ShortcutCommand& record);
    // Every command with the id loses its key and flags.
    void clearKey(const QString& id);
    // The first command (or reserved entry) with the record's key, copied
    // into found; false and found untouched when none.
    bool findCommandByKey(const ShortcutCommand& record, ShortcutCommand& found) const;
    bool findReservedByKey(const ShortcutCommand& record, ShortcutCommand& found) const;
    // Appends copies of the commands whose id begins with the prefix, in order.
    void commandsWithPrefix(QList<ShortcutCommand>& out, const QString& prefix) const;
    // "Ctrl+Shift+Alt+Key" of the command, in portable-text form; empty for
    // an unknown id. A reserved key is removed from the command by this read.
    QString keyText(const QString& id);
    // Writes every command's id, key and flags, group "0".."143"; false,
    // the old file kept, when the file could not be written whole.
    bool save(const QString& path) const;
    // Replaces every key by the file's, up to its first group without "id";
    // a missing file changes nothing.
    void load(const QString& path);

private:
    ShortcutCommand* findCommand(const QString& id);
};

// Appends the part to the text, with "+" between them when the text is not empty.
void appendKeyPart(QString& text, const QString& part);
