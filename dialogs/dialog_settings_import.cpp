#include "dialogs/dialog_settings_import.h"

#include "_manga/core/ui_scale.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const int kTextTitle = 4100;
const int kTextPrompt = 4101;
const int kVisibleItems = 30;

} // namespace

const char DialogSettingsImport::kSeparator[] = "----------";

DialogSettingsImport::DialogSettingsImport(QWidget* parent) : OptionDialog(parent), m_list(new QComboBox)
{
    m_top->addWidget(new QLabel(textGeneral(kTextPrompt)));
    m_list->setMaxVisibleItems(kVisibleItems);
    m_top->addWidget(m_list);
    addOkCancelRow();
    m_top->addStretch();
    // As tall as its rows.
    installLayout(textGeneral(kTextTitle), QSize(vask::ScaleUI(350), 1));
    fillList();
}

void DialogSettingsImport::fillList()
{
    m_list->clear();
    m_list->addItem(QLatin1String(kSeparator));
    if (windowHost() == nullptr)
        return;
    const QDir folder(windowHost()->settingsBackupFolder());
    m_list->addItems(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

QString DialogSettingsImport::selectedBackup() const
{
    return m_list->currentIndex() <= 0 ? QString() : m_list->currentText();
}
