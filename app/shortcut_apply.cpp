// The key map's keys as the shortcuts of the main window's command actions,
// and the File menu's shortcut editor command. Nothing else sets a shortcut
// on a command action.
#include "app/main_window.h"

#include "app/ui_main_window.h"
#include "controls/shortcut_key_map.h"
#include "controls/ui_hub.h"
#include "controls/unsaved_files.h"
#include "dialogs/dialog_shortcut.h"

#include <QAction>
#include <QKeySequence>

#include <cerrno>

namespace {

// The commands whose action is not named "action_" + id.
struct TActionName {
    // The key map's id, without the "action_" prefix.
    const char* id;
    // The full object name of the action, prefix included.
    const char* action;
};

// An entry is needed even for a difference in case: ToolDivide would otherwise become
// "action_ToolDivide" and miss the action spelled with a small t.
const TActionName kRenamedActions[] = {{"EditTrim", "action_EditTrimming"},
                                       {"EditRotLeft", "action_EditRotateLeft"},
                                       {"EditRotRight", "action_EditRotateRight"},
                                       {"EditRotMirror", "action_EditMirror"},
                                       {"LayerRasterMaterial", "action_LayerRasterizeMaterial"},
                                       {"LayerPropProtect", "action_LayerProtectAlpha"},
                                       {"LayerPropClipping", "action_LayerClipping"},
                                       {"LayerPropLock", "action_LayerLock"},
                                       {"LayerPropDraft", "action_LayerDraft"},
                                       {"FilterBrightness", "action_FilterBright"},
                                       {"SnapDrawCurve", "action_SnapDraw"},
                                       {"SnapDrawCurveFade", "action_SnapDrawFade"},
                                       {"ColorTransparent", "action_ColorTrans"},
                                       {"ColorInit", "action_ColorInitialize"},
                                       {"ToolDivide", "action_toolDivide"}};

// "EditTrim" is found in the table and gives "action_EditTrimming"; "FileNew" is not and gives
// "action_FileNew".
QString actionNameOf(const QString& id)
{
    for (const TActionName& entry : kRenamedActions) {
        if (id == QLatin1String(entry.id))
            return QLatin1String(entry.action);
    }
    return QStringLiteral("action_") + id;
}

// Returns the hub's own map by reference, so edits made through it are seen by every user of the
// hub.
ShortcutKeyMap& keyMap()
{
    return UIHub::instance()->m_shortcutKeyMap;
}

} // namespace

// An empty sequence leaves the action's shortcut as it was.
void setActionShortcut(QAction* action, const QKeySequence& sequence)
{
    if (action != nullptr && !sequence.isEmpty())
        action->setShortcut(sequence);
}

// Resolves only ids that the key map holds, so an action that merely fits the naming pattern is
// not treated as a command. The result is null for an unknown id or when the window has no such
// action, and callers must allow for that.
QAction* MainWindow::commandAction(const QString& id) const
{
    bool known = false;
    for (const ShortcutCommand& command : keyMap().commands)
        known = known || command.id == id;
    if (!known)
        return nullptr;
    // Only the window's direct children are searched, so an action of the same name inside a panel
    // is not picked up.
    return findChild<QAction*>(actionNameOf(id), Qt::FindDirectChildrenOnly);
}

void MainWindow::clearShortcuts()
{
    for (const ShortcutCommand& command : keyMap().commands) {
        QAction* action = commandAction(command.id);
        // Sets the shortcut directly, because setActionShortcut ignores an empty sequence and
        // could not take a key away.
        if (action != nullptr)
            action->setShortcut(QKeySequence(QString()));
    }
}

// Only adds or replaces keys: a command without a key keeps the shortcut its action already has.
// Where keys may have been removed, clearShortcuts has to run first.
void MainWindow::applyShortcuts()
{
    ShortcutKeyMap& map = keyMap();
    for (int i = 0; i < map.commands.size(); ++i) {
        const QString id = map.commands[i].id;
        // Portable text such as "Ctrl+S" is read the same way whatever the UI language.
        setActionShortcut(commandAction(id), QKeySequence(map.keyText(id), QKeySequence::PortableText));
    }
}

void MainWindow::applyFixedShortcuts()
{
    // On macOS, Qt uses these roles to move the two entries into the application menu.
    ui->action_HelpQt->setMenuRole(QAction::AboutQtRole);
    ui->action_HelpAbout->setMenuRole(QAction::AboutRole);
    // Set before the map is applied, so a key the map held for this action would replace Tab.
    setActionShortcut(ui->action_WindowShowHide, QKeySequence(Qt::Key_Tab));
    applyShortcuts();
}

void MainWindow::reloadShortcuts()
{
    // Load first, so that clearing and applying both walk the newly loaded commands.
    keyMap().load(shortcutIniPath);
    clearShortcuts();
    applyFixedShortcuts();
}

void MainWindow::onFileShortcut()
{
    endFloating(true);
    ShortcutKeyMap& map = keyMap();
    // Taken before the dialog runs, so the list can be put back if it is not accepted.
    map.saved = map.commands;
    // Created without a parent, so nothing else deletes it; the delete below is needed on both
    // outcomes.
    auto* dialog = new DialogShortcut(nullptr);
    if (dialog->exec() == QDialog::Accepted) {
        // Without this, a command whose key was emptied in the editor would go on answering to its
        // old key.
        clearShortcuts();
        applyShortcuts();
        // A failed save only warns: the new keys stay in force for this run.
        if (!map.save(shortcutIniPath))
            warnUnsavedFiles(this, {unsavedFile(shortcutIniPath, errno)});
    } else {
        // The actions were not touched yet, so restoring the list is enough.
        map.commands = map.saved;
    }
    delete dialog;
}
