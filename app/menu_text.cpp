// The menus' and actions' texts in the UI language, walked from the
// localisation table over the main window's form.
#include "app/main_window.h"

#include "_manga/core/timing.h"
#include "app/menu_text_table.h"
#include "app/ui_main_window.h"
#include "host/app_context.h"
#include "text/text_tables.h"

#include <QAction>
#include <QMenu>

void MainWindow::translateMenu()
{
    translateMenuMs = static_cast<int32_t>(vask::GetTimeMs());
    for (const TMenuTextRow& row : kMenuTextRows) {
        QString text = row.table(row.id);
        if (row.appendDots)
            text += QLatin1String("...");
        if (row.menu != nullptr)
            setMenuTitle(ui->*row.menu, text);
        else
            setActionText(ui->*row.action, text);
    }
    translateMenuMs = static_cast<int32_t>(vask::GetTimeMs() - translateMenuMs);
}

void MainWindow::setMenuTitle(QMenu* menu, const QString& text)
{
    if (!text.isEmpty())
        menu->setTitle(text);
}

void MainWindow::setActionText(QAction* action, const QString& text)
{
    if (!text.isEmpty())
        action->setText(text);
}

QString MainWindow::toolText(int id)
{
    return textTool(id);
}

void MainWindow::stripMenuAccelerators()
{
    AppContext* context = AppContext::instance();
    for (const TMenuTextRow& row : kMenuTextRows) {
        if (!row.inStripList)
            continue;
        if (row.menu != nullptr)
            context->stripMenuTitle(ui->*row.menu);
        else
            context->stripActionText(ui->*row.action);
    }
    // Not in the localisation table, but on the list.
    context->stripActionText(ui->action_FilterRadialBlur);
}
