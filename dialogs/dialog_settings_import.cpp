#include "dialogs/dialog_settings_import.h"

#include "_manga/core/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "app/main_window.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const int kTextTitle = 4100;
const int kTextPrompt = 4101;
const int kVisibleItems = 30;

// Where the last dialog was hidden, for the rest of the run.
bool g_positionKnown = false;
QPoint g_position;

} // namespace

const char DialogSettingsImport::kSeparator[] = "----------";

DialogSettingsImport::DialogSettingsImport(QWidget* parent) : QDialog(parent), m_list(new QComboBox(this))
{
    vask::RemoveHelpButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(textGeneral(kTextPrompt), this));
    m_list->setMaxVisibleItems(kVisibleItems);
    layout->addWidget(m_list);
    auto* buttonRow = new QHBoxLayout;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);
    layout->addStretch();
    fillList();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    setWindowTitle(textGeneral(kTextTitle));
}

void DialogSettingsImport::fillList()
{
    m_list->clear();
    m_list->addItem(QLatin1String(kSeparator));
    if (mainWindow() == nullptr)
        return;
    const QDir folder(mainWindow()->backupSettingsFolder);
    m_list->addItems(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

QString DialogSettingsImport::selectedBackup() const
{
    return m_list->currentIndex() <= 0 ? QString() : m_list->currentText();
}

QSize DialogSettingsImport::sizeHint() const
{
    return QSize(vask::ScaleUI(350), vask::ScaleUI(200));
}

void DialogSettingsImport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (g_positionKnown)
        move(g_position);
    else
        vask::MoveToCenter(this, mainWindow());
}

void DialogSettingsImport::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    g_position = pos();
    g_positionKnown = true;
}
