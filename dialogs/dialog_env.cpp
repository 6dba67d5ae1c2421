/*
 * Moves the main window's two auto-save flags through a modal dialog. runEnvironmentDialog copies
 * them into the check boxes, waits in exec, and copies them back only after OK, so Cancel leaves
 * the window's settings as they were. It reads window without a null test, so the caller must pass
 * a real one.
 */
#include "dialogs/dialog_env.h"

#include "_manga/core/qt_bridge.h"
#include "app/main_window.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const int kEnvTextTitle = 4;
const int kEnvTextAutoSave = 50;
const int kEnvTextAutoSaveOn = 51;
const int kEnvTextAutoSaveHistory = 56;
// The history switch sits indented under the main one.
const int kEnvIndent = 20;

} // namespace

// Both boxes start without a parent. The layouts they are added to belong to the group, which
// makes the group their owner, so they are destroyed with the dialog.
DialogEnv::DialogEnv(QWidget* parent)
    : QDialog(parent), m_autoSave(new QCheckBox(textEnv(kEnvTextAutoSaveOn))),
      m_autoSaveHistory(new QCheckBox(textEnv(kEnvTextAutoSaveHistory)))
{
    vask::RemoveHelpButton(this);
    auto* group = new QGroupBox(textEnv(kEnvTextAutoSave), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_autoSave);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(kEnvIndent);
    indented->addWidget(m_autoSaveHistory);
    groupLayout->addLayout(indented);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(0);
    auto* buttonRow = new QHBoxLayout;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setWindowTitle(textEnv(kEnvTextTitle));
}

void runEnvironmentDialog(MainWindow* window)
{
    // No parent is given, so the delete below is what frees the dialog; it has to stay after the
    // boxes are read.
    auto* dialog = new DialogEnv;
    dialog->m_autoSave->setChecked(window->autoSave.enabled);
    dialog->m_autoSaveHistory->setChecked(window->autoSave.keepHistory);
    if (dialog->exec() == QDialog::Accepted) {
        window->autoSave.enabled = dialog->m_autoSave->isChecked();
        window->autoSave.keepHistory = dialog->m_autoSaveHistory->isChecked();
    }
    delete dialog;
}
