/*
 * Checks the table that ties command ids to shortcut keys: its defaults, lookups by key, edits by
 * id and its INI file. The commands form a fixed list, and edits and loading change entries in
 * place without adding or reordering any. One key is held apart as reserved, and a command that
 * takes it loses it again. Saving writes one numbered group per command in list order, while
 * loading reads groups from 0 and matches them by id. Most checks go through keyText, the joined
 * form such as "Ctrl+N".
 */
#include "controls/shortcut_key_map.h"

#include "tests/support/file_size_limit.h"

#include <QFile>
#include <QKeySequence>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts by the key text alone, so a command with only modifier flags is not counted.
int keyedCount(const ShortcutKeyMap& map)
{
    int count = 0;
    for (const ShortcutCommand& command : map.commands)
        count += command.key.isEmpty() ? 0 : 1;
    return count;
}

// Builds a loose record that is not part of any map. It serves as the new key for assignKey and as
// the pattern for findCommandByKey, where the tests pass the id "x", which names no command.
ShortcutCommand keyOf(const char* id, const char* key, bool ctrl, bool shift = false, bool alt = false)
{
    ShortcutCommand record{QLatin1String(id)};
    record.key = QLatin1String(key);
    record.ctrl = ctrl;
    record.shift = shift;
    record.alt = alt;
    return record;
}

// A "Shortcut.ini" of the given groups: {group, id, key, ctrl}; a null id leaves "id" out.
struct TGroup {
    // Written as given, so a table can leave a gap between group numbers.
    int group;
    const char* id;
    const char* key;
    bool ctrl;
};

QString writeFile(const QTemporaryDir& dir, const std::vector<TGroup>& groups)
{
    const QString path = dir.filePath(QStringLiteral("Shortcut.ini"));
    // QSettings writes its changes at the latest when destroyed, so the file is complete once this
    // function returns. It also merges with a file already at that path, so old groups survive
    // unless the caller deletes it first.
    QSettings store(path, QSettings::IniFormat);
    for (const TGroup& g : groups) {
        store.beginGroup(QString::number(g.group));
        if (g.id != nullptr)
            store.setValue(QStringLiteral("id"), QLatin1String(g.id));
        store.setValue(QStringLiteral("key"), QLatin1String(g.key));
        store.setValue(QStringLiteral("ctrl"), g.ctrl);
        store.endGroup();
    }
    return path;
}

TEST(ShortcutKeyMapTest, HoldsTheFixedCommandListWithItsDefaultKeys)
{
    ShortcutKeyMap map;
    ASSERT_EQ(map.commands.size(), 144);
    EXPECT_EQ(map.commands.front().id, QStringLiteral("FileNew"));
    EXPECT_EQ(map.commands.back().id, QStringLiteral("ToolHand"));
    // Until setCommandText is called the caption equals the id and the category is empty.
    EXPECT_EQ(map.commands.front().caption, QStringLiteral("FileNew"));
    EXPECT_TRUE(map.commands.front().category.isEmpty());
    EXPECT_EQ(keyedCount(map), 71);
    ASSERT_EQ(map.reserved.size(), 1);
    EXPECT_EQ(map.reserved[0].id, QStringLiteral("Researved::FileClose"));

    // The last row holds commands that exist without a key or are not in the list; keyText gives
    // an empty text for them.
    const struct {
        const char* id;
        const char* text;
    } cases[] = {
        {"FileNew", "Ctrl+N"},         {"FileNewClip", "Ctrl+Shift+N"},     {"ViewZoomIn", "Ctrl++"},
        {"ViewZoomOut", "Ctrl+-"},     {"LayerClearThrough", "Shift+Delete"}, {"BrushPrevSize", "["},
        {"EditResolution", "Ctrl+Alt+I"}, {"AnimeOnionLower", "Ctrl+Down"}, {"SnapSettings", "0"},
        {"FileExport", ""},            {"EditRotLeft", ""},                 {"FileClose", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.keyText(QLatin1String(c.id)), QLatin1String(c.text)) << c.id;
}

// Each keyed command is looked up by its own key. If two shared one, a single command would be
// found for both and the id check would fail for the other.
TEST(ShortcutKeyMapTest, DefaultKeysAreDistinctFreeOfTheReservedKeyAndReadByQt)
{
    ShortcutKeyMap map;
    ShortcutCommand found;
    for (const ShortcutCommand& command : map.commands) {
        if (command.key.isEmpty())
            continue;
        EXPECT_TRUE(map.findCommandByKey(command, found));
        EXPECT_EQ(found.id, command.id) << "shared key " << command.id.toStdString();
        EXPECT_FALSE(map.findReservedByKey(command, found)) << command.id.toStdString();
        const QString text = map.keyText(command.id);
        // Portable text does not depend on the language of the system. The sequence must hold
        // exactly one key combination that Qt recognises.
        const QKeySequence sequence(text, QKeySequence::PortableText);
        EXPECT_EQ(sequence.count(), 1) << text.toStdString();
        EXPECT_NE(sequence[0], static_cast<int>(Qt::Key_unknown)) << text.toStdString();
    }
    // In "Ctrl++" the first plus joins and the second is the key itself, a form worth comparing
    // with the Qt constants.
    EXPECT_EQ(QKeySequence(map.keyText(QStringLiteral("ViewZoomIn")), QKeySequence::PortableText),
              QKeySequence(Qt::CTRL + Qt::Key_Plus));
    EXPECT_EQ(QKeySequence(map.keyText(QStringLiteral("LayerClearThrough")), QKeySequence::PortableText),
              QKeySequence(Qt::SHIFT + Qt::Key_Delete));
    EXPECT_EQ(QKeySequence(map.keyText(QStringLiteral("BrushPrevSize")), QKeySequence::PortableText),
              QKeySequence(Qt::Key_BracketLeft));
}

TEST(ShortcutKeyMapTest, KeyTextJoinsTheFlagsInFixedOrderAndKeepsFlagsWithoutKey)
{
    ShortcutKeyMap map;
    map.assignKey(keyOf("FileExport", "F13", true, true, true));
    EXPECT_EQ(map.keyText(QStringLiteral("FileExport")), QStringLiteral("Ctrl+Shift+Alt+F13"));
    // The flags are joined whether or not a key follows, so an empty key with ctrl leaves "Ctrl+"
    // with its trailing plus.
    map.assignKey(keyOf("FileExport", "", true));
    EXPECT_EQ(map.keyText(QStringLiteral("FileExport")), QStringLiteral("Ctrl+"));
}

TEST(ShortcutKeyMapTest, ReadingAReservedKeyRemovesItFromTheCommand)
{
    ShortcutKeyMap map;
    // Ctrl+W is the reserved key. assignKey accepts it, and the first lookup still reports a
    // match, but afterwards the command has neither key nor flags and the same lookup fails.
    map.assignKey(keyOf("FileSave", "W", true));
    ShortcutCommand found;
    ASSERT_TRUE(map.findCommandByKey(keyOf("x", "W", true), found));
    EXPECT_EQ(map.keyText(QStringLiteral("FileSave")), QString());
    EXPECT_FALSE(map.findCommandByKey(keyOf("x", "W", true), found));
    EXPECT_EQ(map.commands[4].id, QStringLiteral("FileSave"));
    EXPECT_TRUE(map.commands[4].key.isEmpty());
    EXPECT_FALSE(map.commands[4].ctrl);
}

TEST(ShortcutKeyMapTest, EditingByIdTouchesOnlyThatCommandAndIgnoresUnknownIds)
{
    ShortcutKeyMap map;
    map.setCommandText(QStringLiteral("FileNew"), QStringLiteral("New"), QStringLiteral("File"));
    // No command has this id, so this call and the assignKey after it change nothing and the count
    // stays at 71.
    map.setCommandText(QStringLiteral("FilterColorBalance"), QStringLiteral("x"), QStringLiteral("y"));
    map.assignKey(keyOf("FilterColorBalance", "Q", true));
    EXPECT_EQ(map.commands[0].caption, QStringLiteral("New"));
    EXPECT_EQ(map.commands[0].category, QStringLiteral("File"));
    EXPECT_EQ(keyedCount(map), 71);

    ShortcutCommand renamed = keyOf("FileNew", "F2", false);
    // assignKey takes over only the key and its flags; a caption in the record is ignored.
    renamed.caption = QStringLiteral("other");
    map.assignKey(renamed);
    EXPECT_EQ(map.commands[0].caption, QStringLiteral("New"));
    EXPECT_EQ(map.keyText(QStringLiteral("FileNew")), QStringLiteral("F2"));
    map.clearKey(QStringLiteral("FileNew"));
    EXPECT_EQ(map.keyText(QStringLiteral("FileNew")), QString());
    // Swapping Ctrl+N for F2 kept the count at 71, and clearing F2 brings it to 70.
    EXPECT_EQ(keyedCount(map), 70);
}

TEST(ShortcutKeyMapTest, PrefixSelectsTheCategoryCommandsInOrder)
{
    ShortcutKeyMap map;
    const struct {
        const char* prefix;
        int count;
        const char* first;
    } cases[] = {{"File", 15, "FileNew"},  {"Filter", 16, "FilterLevel"}, {"Anime", 9, "AnimeOnion"},
                 {"Tool", 18, "ToolBrush"}, {"", 144, "FileNew"}};
    for (const auto& c : cases) {
        QList<ShortcutCommand> out;
        map.commandsWithPrefix(out, QLatin1String(c.prefix));
        ASSERT_EQ(out.size(), c.count) << c.prefix;
        EXPECT_EQ(out.front().id, QLatin1String(c.first)) << c.prefix;
    }
    QList<ShortcutCommand> files;
    map.commandsWithPrefix(files, QStringLiteral("File"));
    // "File" and "Filter" share their first three letters, so a comparison that is too short would
    // mix the two categories.
    for (const ShortcutCommand& command : files)
        EXPECT_FALSE(command.id.startsWith(QLatin1String("Filter"))) << command.id.toStdString();
}

TEST(ShortcutKeyMapTest, SaveAndLoadRoundTripEveryCommand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shortcut.ini"));
    ShortcutKeyMap written;
    written.assignKey(keyOf("FileExport", "F13", true, true, true));
    // The backslash is the escape character of the INI format, so this key comes back intact only
    // if it is escaped on writing and read back accordingly.
    written.assignKey(keyOf("LayerVisible", "\\", false, false, true));
    written.clearKey(QStringLiteral("ToolHand"));
    written.save(path);
    {
        QSettings file(path, QSettings::IniFormat);
        EXPECT_EQ(file.value(QStringLiteral("0/id")).toString(), QStringLiteral("FileNew"));
        EXPECT_EQ(file.value(QStringLiteral("0/key")).toString(), QStringLiteral("N"));
        EXPECT_TRUE(file.value(QStringLiteral("0/ctrl")).toBool());
        EXPECT_FALSE(file.value(QStringLiteral("0/shift")).toBool());
        // Group numbers are positions in the list, so 144 commands fill groups 0 to 143.
        EXPECT_EQ(file.value(QStringLiteral("143/id")).toString(), QStringLiteral("ToolHand"));
        EXPECT_FALSE(file.contains(QStringLiteral("144/id")));
    }
    ShortcutKeyMap read;
    // Removes the defaults first, so that each key found below must come from the file.
    read.clearAllKeys();
    read.load(path);
    // Both maps hold the same fixed list in the same order, which allows comparison by index.
    for (int i = 0; i < written.commands.size(); ++i) {
        EXPECT_TRUE(read.commands[i].sameKey(written.commands[i])) << written.commands[i].id.toStdString();
        EXPECT_EQ(read.keyText(read.commands[i].id), written.keyText(written.commands[i].id));
    }
}

TEST(ShortcutKeyMapTest, ASaveTheDiskCannotHoldFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shortcut.ini"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[0]\nid=FileNew\nkey=N\n");
    }
    // Starts as true, so only a failing save can turn it false.
    bool saved = true;
    {
        // The limit of 4096 bytes is too small for all 144 groups. It ends with this block, so the
        // checks and the second save run without it.
        const vask::CFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        saved = ShortcutKeyMap().save(path);
    }
    EXPECT_FALSE(saved);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old file must be unchanged to the last byte, not cut short or partly overwritten.
    EXPECT_EQ(old.readAll(), QByteArray("[0]\nid=FileNew\nkey=N\n"));
    // The same save to the same path succeeds once the limit is gone, so the size was what stopped
    // it.
    EXPECT_TRUE(ShortcutKeyMap().save(path));
}

// FileNew and FileSave both have default keys, so an empty result shows that loading cleared them
// first. Groups apply in order: a repeated id overwrites the earlier key, an unknown id is passed
// over, and a group without an id ends the reading.
TEST(ShortcutKeyMapTest, LoadClearsEveryKeyAndReadsUpToTheFirstGroupWithoutId)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        std::vector<TGroup> groups;
        const char* fileSave;
        const char* fileNew;
        int keyed;
    } cases[] = {
        {"group 0 without id", {{0, nullptr, "N", true}, {1, "FileSave", "S", true}}, "", "", 0},
        {"only some commands", {{0, "FileSave", "S", true}}, "Ctrl+S", "", 1},
        {"later duplicate wins", {{0, "FileSave", "S", true}, {1, "FileSave", "F5", false}}, "F5", "", 1},
        {"unknown id skipped", {{0, "Nothing", "S", true}, {1, "FileNew", "N", true}}, "", "Ctrl+N", 1},
        {"a gap ends the file", {{0, "FileNew", "N", true}, {2, "FileSave", "S", true}}, "", "Ctrl+N", 1},
    };
    for (const auto& c : cases) {
        // Without this, groups from the previous case would be merged into the new file.
        QFile::remove(dir.filePath(QStringLiteral("Shortcut.ini")));
        const QString path = writeFile(dir, c.groups);
        ShortcutKeyMap map;
        map.load(path);
        EXPECT_EQ(map.keyText(QStringLiteral("FileSave")), QLatin1String(c.fileSave)) << c.what;
        EXPECT_EQ(map.keyText(QStringLiteral("FileNew")), QLatin1String(c.fileNew)) << c.what;
        EXPECT_EQ(keyedCount(map), c.keyed) << c.what;
    }
}

TEST(ShortcutKeyMapTest, MissingFileKeepsTheKeysAndAReservedKeyIsDroppedByTheNextSave)
{
    QTemporaryDir dir;
    ShortcutKeyMap map;
    map.load(dir.filePath(QStringLiteral("none.ini")));
    // A file that does not exist leaves all 71 default keys, whereas an existing file clears them
    // even if it supplies none.
    EXPECT_EQ(keyedCount(map), 71);

    const QString path = writeFile(dir, {{0, "FileSave", "W", true}, {1, "FileNew", "N", true}});
    map.load(path);
    EXPECT_EQ(map.keyText(QStringLiteral("FileSave")), QString());
    map.save(path);
    QSettings file(path, QSettings::IniFormat);
    // FileSave was read from group 0 but is saved as group 4, its place in the list, now with an
    // empty key and no ctrl flag.
    EXPECT_EQ(file.value(QStringLiteral("4/id")).toString(), QStringLiteral("FileSave"));
    EXPECT_EQ(file.value(QStringLiteral("4/key")).toString(), QString());
    EXPECT_FALSE(file.value(QStringLiteral("4/ctrl")).toBool());
}

} // namespace
