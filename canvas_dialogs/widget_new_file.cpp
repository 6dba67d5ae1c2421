/*
 * Fills a combo with the file names found in the main window's template folder and opens that
 * folder from a button. Both actions ask the window for the path afresh, so no path is stored
 * here, while the names stay as they were until updateList runs again.
 */
#include "canvas_dialogs/widget_new_file.h"

#include "_manga/core/ui_scale.h"
#include "dialogs/size_units.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum { kFileTextImages = 71, kFileTextOpenFolder = 72, kFileTextNote = 73 };

constexpr int kFolderSpacing = 8;

QString templateFolderPath()
{
    const CWindowHost* window = windowHost();
    return window != nullptr ? window->templateFolder() : QString();
}

} // namespace

WidgetNewFile::WidgetNewFile(QWidget* parent)
    : QWidget(parent), m_comboTemplate(new QComboBox),
      m_buttonFolder(new QPushButton(textNewCanvas(kFileTextOpenFolder)))
{
    auto* page = new QVBoxLayout(this);
    AddPageRow(page, {{new QLabel(textNewCanvas(kFileTextImages)), 1}, {m_comboTemplate, 4}});
    updateList();
    page->addSpacing(vask::ScaleUI(kFolderSpacing));
    AddPageRow(page, {{nullptr, 1}, {new QLabel(textNewCanvas(kFileTextNote)), 4}});
    AddPageRow(page, {{nullptr, 1}, {m_buttonFolder, 4}});
    page->addStretch(0);
    connect(m_buttonFolder, SIGNAL(clicked(bool)), this, SLOT(onButtonFolder(bool)));
}

void WidgetNewFile::updateList()
{
    m_comboTemplate->clear();
    const QString folder = templateFolderPath();
    // QDir takes an empty path as the current directory, so without this return the combo would
    // list unrelated files from there; it stays empty instead.
    if (folder.isEmpty())
        return;
    m_comboTemplate->addItems(
        QDir(folder).entryList(CWindowHost::openFileNameFilters(), QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void WidgetNewFile::onButtonFolder(bool)
{
    CWindowHost::openFolderInBrowser(templateFolderPath());
}
