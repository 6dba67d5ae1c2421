// The Help menu: the product web site, the About and credits boxes,
// restoring the built-in brushes and gradients, the UI language, the
// developer switches and the choice of configuration folder. No command here
// asks the command gate.
#include "app/main_window.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/parallel.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/gradient/gradient_builtin.h"
#include "_manga/layer/manga_settings.h"
#include "host/app_context.h"
#include "host/tool_windows.h"
#include "dialogs/dialog_about.h"
#include "panels/dialog_grad_edit.h"
#include "net/dialog_staff.h"
#include "net/web_client.h"
#include "text/text_tables.h"
#include "panels/widget_brush.h"
#include "canvas_window/widget_canvas.h"

#include <QMessageBox>
#include <QUrl>

namespace {

vask::CMangaSettings* engineSettings()
{
    return vask::GetMangaEngine()->GetSettings();
}

// Any non-zero value counts as on, so 2 becomes 0 and the next flip gives 1. The result is always
// 0 or 1.
void flip(uint8_t& value)
{
    value = value != 0 ? 0 : 1;
}

// Only the OK button gives true; dismissing the box with Escape counts as Cancel.
bool confirmed(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, QString(), text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// TDialog needs a constructor that takes the parent widget. exec blocks until the dialog closes,
// and the delete then frees it at once instead of leaving it to the parent for the rest of the
// window's life.
template <typename TDialog>
void runModal(QWidget* parent)
{
    auto* dialog = new TDialog(parent);
    dialog->exec();
    delete dialog;
}

} // namespace

void MainWindow::onHelpOfficial()
{
    const QString site = VornelNet::officialSite();
    if (site.isEmpty())
        VornelNet::warnNotSetUp(this);
    else
        VornelNet::openInBrowser(QUrl(site));
}

void MainWindow::onHelpAbout()
{
    runModal<DialogAbout>(this);
}

void MainWindow::onHelpStaff()
{
    // The address is checked before the dialog is built, so without one the user gets the warning
    // and no empty dialog.
    if (DialogStaff::pageUrl().isEmpty())
        VornelNet::warnNotSetUp(this);
    else
        runModal<DialogStaff>(this);
}

void MainWindow::onHelpRestoreBrushQJ()
{
    if (!confirmed(this, textGeneral(0)))
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    if (widgetBrush != nullptr)
        widgetBrush->list->restoreDefaultBrushes();
    vask::EndWaitCursor(cursor);
}

void MainWindow::onHelpRestoreGrads()
{
    if (!confirmed(this, textGeneral(1)))
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // The whole list is replaced, so gradients the user added are lost; that is why the command
    // asks first. The first gradient is selected only after the refill, since the old index may
    // lie beyond the new list, and an open editor is refreshed last so that it shows the final
    // state.
    gradients.clear();
    vask::makeDefaultGradients(gradients);
    selectFirstGradient();
    if (isGradientEditorVisible())
        refreshGradientEditor();
    vask::EndWaitCursor(cursor);
}

// The new language applies from the next start: the close writes it.
void MainWindow::onHelpLangIndex(int index)
{
    // Choosing the language already in use shows no message and does not close the window.
    if (index == languageIndex)
        return;
    QMessageBox::information(this, QString(), textTool(66), QMessageBox::Ok);
    // The index has to be set before close, because closing is what writes it.
    languageIndex = index;
    close();
}

// The language commands differ only in the number they pass, from 0 for automatic to 13 for
// Polish. That number is what gets written, so renumbering an entry would change the meaning of a
// choice already stored.
void MainWindow::onHelpLangAuto()
{
    onHelpLangIndex(0);
}

void MainWindow::onHelpLangEnglish()
{
    onHelpLangIndex(1);
}

void MainWindow::onHelpLangJapanese()
{
    onHelpLangIndex(2);
}

void MainWindow::onHelpLangChineseSimp()
{
    onHelpLangIndex(3);
}

void MainWindow::onHelpLangChineseTrad()
{
    onHelpLangIndex(4);
}

void MainWindow::onHelpLangKorean()
{
    onHelpLangIndex(5);
}

void MainWindow::onHelpLangPortugues()
{
    onHelpLangIndex(6);
}

void MainWindow::onHelpLangSpanish()
{
    onHelpLangIndex(7);
}

void MainWindow::onHelpLangGerman()
{
    onHelpLangIndex(8);
}

void MainWindow::onHelpLangFrench()
{
    onHelpLangIndex(9);
}

void MainWindow::onHelpLangRussian()
{
    onHelpLangIndex(10);
}

void MainWindow::onHelpLangHindi()
{
    onHelpLangIndex(11);
}

void MainWindow::onHelpLangBengali()
{
    onHelpLangIndex(12);
}

void MainWindow::onHelpLangPolish()
{
    onHelpLangIndex(13);
}

void MainWindow::onHelpDebugUpdateRegion()
{
    flip(engineSettings()->m_debugUpdateRegion);
}

void MainWindow::onHelpDebugShowStroke()
{
    // The setting flips even with no canvas open. With one, its layout is updated so that the
    // change shows at once, which the update region switch above does not do.
    flip(engineSettings()->m_debugShowStroke);
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->updateLayout();
}

void MainWindow::onHelpDebugShowFragment()
{
    flip(engineSettings()->m_debugShowFragment);
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->updateLayout();
}

void MainWindow::onHelpDebugChannel16()
{
    vask::CMangaSettings* settings16 = engineSettings();
    settings16->m_channel16 = settings16->m_channel16 != 0 ? 0 : 1;
}

void MainWindow::onHelpMT()
{
    // This switch is held by the parallel code itself, not by the engine settings that flip works
    // on.
    vask::SetMultiThread(!vask::IsMultiThread());
}

void MainWindow::onHelpEventThread()
{
    flip(engineSettings()->m_eventThread);
}

void MainWindow::onHelpBrushDirty()
{
    vask::SetBrushDirty(!vask::IsBrushDirty());
}

void MainWindow::onHelpFastKZP()
{
    // Kept in the window, unlike the switches stored in the engine settings.
    saveKzpFast = !saveKzpFast;
}

void MainWindow::onHelpUseQjConfig()
{
    AppContext* context = AppContext::instance();
    // Read once before the question, so the prompt and the new value agree: text 311 asks about
    // turning the shared folder off, 310 about turning it on. Cancel changes nothing and leaves
    // the window open.
    const bool present = context->usesSharedConfig();
    if (!confirmed(this, textTool(present ? 311 : 310)))
        return;
    context->setSharedConfig(!present);
    close();
}
