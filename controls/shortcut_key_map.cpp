/*
 * Holds the list of commands with their shortcut keys, and saves and loads those keys. The
 * constructor builds the list from the fixed ids and then gives out the default keys; from there
 * on, keys change through assignKey and clearKey, with the id as the link between tables, file and
 * list. A second list holds reserved combinations, and keyText takes such a combination away from
 * a command that has it. Files are written as numbered groups and read back until a number is
 * missing.
 */
#include "controls/shortcut_key_map.h"

#include "_manga/core/settings_ini.h"
#include "_manga/image/qt_bridge.h"

#include <QFile>
#include <QSettings>

#include <memory>

namespace {

// The commands in their fixed order, grouped by the prefix the editor shows.
const char* const kCommandIds[] = {
    // File
    "FileNew", "FileNewClip", "FileOpen", "FileOpenAsLayer", "FileSave", "FileSaveAs", "FileSaveAsDate",
    "FileLapseBegin", "FileLapseEnd", "FileExport", "FileExportCMYK", "FileExportICO", "FilePrint", "FileEnv",
    "FileShortcut",
    // Edit
    "EditUndo", "EditRedo", "EditCut", "EditCopy", "EditCopyMerged", "EditPaste", "EditTrim", "EditRotLeft",
    "EditRotRight", "EditRotMirror", "EditResolution", "EditResize", "EditExpansion",
    // Layer
    "LayerAdd32", "LayerAdd8", "LayerAdd1", "LayerAddMask", "LayerAddStencil", "LayerAddFolder", "LayerDuplicate",
    "LayerMerge", "LayerMergeFolder", "LayerCombineInFolder", "LayerMergeAll", "LayerAddKoma",
    "LayerRasterMaterial", "LayerRemove", "LayerHorizontally", "LayerVertically", "LayerVisible",
    "LayerPropProtect", "LayerPropClipping", "LayerPropLock", "LayerPropDraft", "LayerPropDialog", "LayerFill",
    "LayerClear", "LayerClearThrough",
    // Filter
    "FilterLevel", "FilterBrightness", "FilterHue", "FilterToneCurve", "FilterPoster", "FilterGradMap",
    "FilterNegaPosi", "FilterMonoY", "FilterMonoRGB", "FilterChannelOp", "FilterChromaticAberration",
    "FilterGauss", "FilterMosaic", "FilterExtract", "FilterCloud", "FilterSand",
    // Select
    "SelectAll", "SelectDeselect", "SelectInverse", "SelectExpand", "SelectContract", "SelectTransform",
    "SelectMesh", "SelectBorder", "SelectHighlight", "SelectFromOpacity", "SelectFromBrightness",
    // Snap
    "SnapOff", "SnapParallel", "SnapCrisscross", "SnapFour", "SnapRadial", "SnapCircle", "SnapCurve", "Snap3D",
    "SnapGrid", "SnapGuide", "SnapSettings", "SnapDrawCurve", "SnapDrawCurveFade",
    // Color
    "ColorTransparent", "ColorSwap", "ColorInit", "ColorGradEdit",
    // Brush
    "BrushPrev", "BrushNext", "BrushPrevSize", "BrushNextSize", "BrushBS", "BrushEdit",
    // View
    "ViewZoomIn", "ViewZoomOut", "ViewZoomAdjust", "ViewZoom100", "ViewZoom200", "ViewRight", "ViewLeft",
    "ViewFlipInit", "ViewFlip", "ViewActiveLayer", "ViewGrid", "ViewGridSettings", "ViewTrans", "ViewCheckerDark",
    // Anime
    "AnimeOnion", "AnimeOnionNextPrev", "AnimeOnionNextPrevLoop", "AnimeOnionBase", "AnimeOnionBright",
    "AnimeOnionOpacity", "AnimeOnionPlay", "AnimeOnionUpper", "AnimeOnionLower",
    // Tool
    "ToolBrush", "ToolEraser", "ToolDotBrush", "ToolMove", "ToolFill", "ToolFillLasso", "ToolBucket",
    "ToolGradient", "ToolSelect", "ToolLasso", "ToolWand", "ToolSelectPen", "ToolSelectErase", "ToolText",
    "ToolObject", "ToolDivide", "ToolSpoit", "ToolHand"};

// One bit each, so that a table row can combine them: kCtrl | kShift is 3.
enum : unsigned { kCtrl = 1, kShift = 2, kAlt = 4 };

// A row of the default table. The id has to be one of kCommandIds, because assignKey ignores an id
// that isn't in the list.
struct TDefaultKey {
    const char* id;
    unsigned modifiers;
    const char* key;
};

// Commands without a row here start with no key. Nothing checks the rows against each other: a
// combination entered twice would be stored for both commands, and findCommandByKey would report
// just the one that comes first in the command list.
const TDefaultKey kDefaultKeys[] = {
    {"FileNew", kCtrl, "N"},
    {"FileNewClip", kCtrl | kShift, "N"},
    {"FileOpen", kCtrl, "O"},
    {"FileSave", kCtrl, "S"},
    {"FileSaveAs", kCtrl | kShift, "S"},
    {"FilePrint", kCtrl, "P"},
    {"FileEnv", kCtrl, "K"},
    {"EditUndo", kCtrl, "Z"},
    {"EditRedo", kCtrl, "Y"},
    {"EditCut", kCtrl, "X"},
    {"EditCopy", kCtrl, "C"},
    {"EditCopyMerged", kCtrl | kShift, "C"},
    {"EditPaste", kCtrl, "V"},
    {"EditResolution", kCtrl | kAlt, "I"},
    {"EditResize", kCtrl | kAlt, "C"},
    {"LayerFill", 0, "Insert"},
    {"LayerClear", 0, "Delete"},
    {"LayerClearThrough", kShift, "Delete"},
    {"LayerDuplicate", kCtrl, "J"},
    {"LayerMerge", kCtrl, "E"},
    {"FilterLevel", kCtrl, "L"},
    {"FilterHue", kCtrl, "U"},
    {"SelectAll", kCtrl, "A"},
    {"SelectDeselect", kCtrl, "D"},
    {"SelectInverse", kCtrl | kShift, "I"},
    {"SelectTransform", kCtrl, "T"},
    {"SelectBorder", kCtrl, "B"},
    {"SnapOff", 0, "1"},
    {"SnapParallel", 0, "2"},
    {"SnapCrisscross", 0, "3"},
    {"SnapFour", 0, "4"},
    {"SnapRadial", 0, "5"},
    {"SnapCircle", 0, "6"},
    {"SnapCurve", 0, "7"},
    {"Snap3D", 0, "8"},
    {"SnapGrid", 0, "9"},
    {"SnapSettings", 0, "0"},
    {"ColorTransparent", kShift, "Z"},
    {"ColorSwap", 0, "X"},
    {"ColorInit", 0, "D"},
    {"BrushPrevSize", 0, "["},
    {"BrushNextSize", 0, "]"},
    {"ViewZoomIn", kCtrl, "+"},
    {"ViewZoomOut", kCtrl, "-"},
    {"ViewZoomAdjust", kCtrl, "0"},
    {"ViewRight", 0, "Right"},
    {"ViewLeft", 0, "Left"},
    {"ViewFlipInit", 0, "Up"},
    {"ViewFlip", 0, "Down"},
    {"ViewGrid", kCtrl, "G"},
    {"ViewGridSettings", kCtrl | kShift, "G"},
    {"AnimeOnionUpper", kCtrl, "Up"},
    {"AnimeOnionLower", kCtrl, "Down"},
    {"ToolBrush", 0, "B"},
    {"ToolDotBrush", kShift, "B"},
    {"ToolEraser", 0, "E"},
    {"ToolMove", 0, "V"},
    {"ToolBucket", 0, "G"},
    {"ToolGradient", kShift, "G"},
    {"ToolFill", 0, "N"},
    {"ToolFillLasso", kShift, "L"},
    {"ToolSelect", 0, "M"},
    {"ToolLasso", 0, "L"},
    {"ToolWand", 0, "W"},
    {"ToolSelectPen", 0, "S"},
    {"ToolSelectErase", kShift, "S"},
    {"ToolObject", 0, "O"},
    {"ToolDivide", kShift, "O"},
    {"ToolText", 0, "T"},
    {"ToolSpoit", 0, "I"},
    {"ToolHand", 0, "H"}};

// Spreads the modifier bits over the three flags: 3 sets ctrl and shift, and 3 & 4 = 0 leaves alt
// off.
ShortcutCommand keyRecord(const QString& id, unsigned modifiers, const QString& key)
{
    ShortcutCommand record(id);
    record.key = key;
    record.ctrl = (modifiers & kCtrl) != 0;
    record.shift = (modifiers & kShift) != 0;
    record.alt = (modifiers & kAlt) != 0;
    return record;
}

// Takes the key and its modifiers away; id, caption and category stay, so the command remains
// listed and can get a key again.
void clearRecordKey(ShortcutCommand& command)
{
    command.key.clear();
    command.ctrl = false;
    command.shift = false;
    command.alt = false;
}

// The first match in list order wins. It is handed out as a copy, so changing it doesn't change
// the list, and without a match found keeps its old content.
bool findByKey(const QList<ShortcutCommand>& list, const ShortcutCommand& record, ShortcutCommand& found)
{
    for (const ShortcutCommand& command : list) {
        if (command.sameKey(record)) {
            found = command;
            return true;
        }
    }
    return false;
}

} // namespace

// The plus goes in only when something is there already: "" and "Ctrl" give "Ctrl", then "Shift"
// gives "Ctrl+Shift".
void appendKeyPart(QString& text, const QString& part)
{
    if (!text.isEmpty())
        text += QLatin1Char('+');
    text += part;
}

ShortcutKeyMap::ShortcutKeyMap()
{
    // The list has to come first, since the default keys are assigned to commands found in it.
    buildCommandList();
    setDefaultKeys();
}

void ShortcutKeyMap::buildCommandList()
{
    commands.clear();
    for (const char* id : kCommandIds)
        commands.append(ShortcutCommand(QLatin1String(id)));
    // This record stays out of commands, so a lookup by id doesn't find it, save doesn't write it
    // and load can't change it.
    reserved.append(keyRecord(QStringLiteral("Researved::FileClose"), kCtrl, QStringLiteral("W")));
}

void ShortcutKeyMap::setDefaultKeys()
{
    // Cleared first so that a command without a default row also loses a key it was given later.
    clearAllKeys();
    for (const TDefaultKey& entry : kDefaultKeys)
        assignKey(keyRecord(QLatin1String(entry.id), entry.modifiers, QLatin1String(entry.key)));
}

void ShortcutKeyMap::clearAllKeys()
{
    for (ShortcutCommand& command : commands)
        clearRecordKey(command);
}

// Searches from the front for the exact id, case included. The pointer leads into the list itself:
// writing through it changes the command, and it must not be kept across a change of the list's
// size.
ShortcutCommand* ShortcutKeyMap::findCommand(const QString& id)
{
    for (ShortcutCommand& command : commands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

void ShortcutKeyMap::setCommandText(const QString& id, const QString& caption, const QString& category)
{
    ShortcutCommand* command = findCommand(id);
    if (command == nullptr)
        return;
    command->caption = caption;
    command->category = category;
}

// Copies the key and modifiers alone, so the texts set by setCommandText survive. An unknown id is
// ignored. Other commands aren't looked at: a caller that wants a combination to be unique has to
// ask findCommandByKey and findReservedByKey first.
void ShortcutKeyMap::assignKey(const ShortcutCommand& record)
{
    ShortcutCommand* command = findCommand(record.id);
    if (command == nullptr)
        return;
    command->key = record.key;
    command->ctrl = record.ctrl;
    command->shift = record.shift;
    command->alt = record.alt;
}

void ShortcutKeyMap::clearKey(const QString& id)
{
    for (ShortcutCommand& command : commands) {
        if (command.id == id)
            clearRecordKey(command);
    }
}

bool ShortcutKeyMap::findCommandByKey(const ShortcutCommand& record, ShortcutCommand& found) const
{
    return findByKey(commands, record, found);
}

bool ShortcutKeyMap::findReservedByKey(const ShortcutCommand& record, ShortcutCommand& found) const
{
    return findByKey(reserved, record, found);
}

// Adds copies behind whatever out already holds, in command order. The prefix must stand at the
// start of the id: "Select" brings "SelectAll" but not "ToolSelect".
void ShortcutKeyMap::commandsWithPrefix(QList<ShortcutCommand>& out, const QString& prefix) const
{
    for (const ShortcutCommand& command : commands) {
        if (command.id.startsWith(prefix))
            out.append(command);
    }
}

// More than a getter: it can take the key away from the command, which is why it isn't const. An
// empty text means an unknown id, a reserved combination or no key.
QString ShortcutKeyMap::keyText(const QString& id)
{
    ShortcutCommand* command = findCommand(id);
    if (command == nullptr)
        return QString();
    ShortcutCommand reservedEntry;
    if (findReservedByKey(*command, reservedEntry)) {
        // assignKey lets a reserved combination in, for example from a loaded file; it is removed
        // here, when the text is first asked for.
        clearRecordKey(*command);
        return QString();
    }
    QString text;
    // The order is fixed as Ctrl, Shift, Alt, key: "FileSaveAs" gives "Ctrl+Shift+S" by default,
    // and "LayerFill", without modifiers, just "Insert".
    if (command->ctrl)
        text = QStringLiteral("Ctrl");
    if (command->shift)
        appendKeyPart(text, QStringLiteral("Shift"));
    if (command->alt)
        appendKeyPart(text, QStringLiteral("Alt"));
    appendKeyPart(text, command->key);
    return text;
}

// QSettings writes the file through a temporary beside it and renames it
// over, so an interrupted save leaves the previous file whole.
bool ShortcutKeyMap::save(const QString& path) const
{
    std::unique_ptr<QSettings> store(vask::NewSettings(path));
    // Removes the groups of an earlier save; since load reads on until a number is missing, a
    // leftover one could be taken as a further entry.
    store->clear();
    for (int i = 0; i < commands.size(); ++i) {
        const ShortcutCommand& command = commands[i];
        // The group number only keeps the entries apart and countable; load finds the command by
        // the stored id, so the order of commands may change between save and load.
        store->beginGroup(QString::number(i));
        store->setValue(QStringLiteral("id"), command.id);
        store->setValue(QStringLiteral("key"), command.key);
        store->setValue(QStringLiteral("ctrl"), command.ctrl);
        store->setValue(QStringLiteral("shift"), command.shift);
        store->setValue(QStringLiteral("alt"), command.alt);
        store->endGroup();
    }
    return vask::SyncSettingsFile(*store) == 0;
}

void ShortcutKeyMap::load(const QString& path)
{
    // Tested before anything is cleared, so without a file the present keys stay, which after
    // construction are the defaults.
    if (!QFile::exists(path))
        return;
    // From here the file alone decides: a command it doesn't list ends up without a key, not with
    // its default.
    clearAllKeys();
    std::unique_ptr<QSettings> store(vask::NewSettings(path));
    for (int n = 0;; ++n) {
        store->beginGroup(QString::number(n));
        const QVariant id = store->value(QStringLiteral("id"));
        if (id.isNull()) {
            // The group is closed on this way out as well, so each beginGroup has its endGroup.
            store->endGroup();
            break;
        }
        ShortcutCommand record(id.toString());
        // A missing "key" reads as empty text and a missing modifier as false.
        record.key = store->value(QStringLiteral("key")).toString();
        record.ctrl = store->value(QStringLiteral("ctrl")).toBool();
        record.shift = store->value(QStringLiteral("shift")).toBool();
        record.alt = store->value(QStringLiteral("alt")).toBool();
        store->endGroup();
        // An entry whose id is no longer a command is dropped here, and the loop goes on with the
        // next one.
        assignKey(record);
    }
}
