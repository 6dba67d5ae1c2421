// The File menu's command slots: each settles the floating state first and
// hands the work to the current canvas window, the open-file dispatcher or a
// dialog. The commands that read the current document (saves, exports,
// time lapse, rasterize, print) refuse while the menu gate forbids it: a
// canvas of the document draws or has pen events queued. Also the file
// choice of the open commands, the time-lapse folder and the always-record
// switch.
#include "app/main_window.h"

#include "_manga/core/wait_cursor.h"
#include "canvas_dialogs/dialog_env.h"
#include "canvas_dialogs/print_canvas.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "controls/file_dialog.h"
#include "dialogs/dialog_lapse.h"
#include "host/app_context.h"
#include "net/dialog_new_template.h"
#include "net/web_client.h"
#include "text/text_tables.h"

#include <QMdiArea>
#include <QMessageBox>
#include <QMdiSubWindow>

#include <memory>

namespace {

const int kToolOpenImage = 55;
const int kToolImages = 56;

// The canvas window of the File command, after the floating state is
// settled; null while the document is drawn on or busy (the menu gate).
WidgetCanvas* fileCommandCanvas(MainWindow* window)
{
    if (window->isMenuForbidden())
        return nullptr;
    window->endFloating(true);
    return window->currentCanvas();
}

// True, and the status line says why, while a stroke is drawn or queued on
// any canvas.
bool refusedWhileAnyCanvasDraws()
{
    AppContext* context = AppContext::instance();
    if (!context->isAnyCanvasDrawing())
        return false;
    context->sayFinishTheStroke();
    return true;
}

} // namespace

QString MainWindow::getOpenImageFileName(const QString& folder)
{
    const QString filter = textTool(kToolImages) + QStringLiteral(" (*.kzp *.png *.jpg *.jpeg *.jpe *.bmp *.gif *.psd)") +
                           QStringLiteral(";;") + QStringLiteral("Quillmoss") + QStringLiteral(" (*.kzp)") +
                           QStringLiteral(";;PNG (*.png)") + QStringLiteral(";;JPEG (*.jpg *.jpeg *.jpe)") +
                           QStringLiteral(";;Bitmap (*.bmp)") + QStringLiteral(";;GIF (*.gif)") +
                           QStringLiteral(";;PSD (*.psd)");
    return FileDialog::getOpenFileName(this, textTool(kToolOpenImage), folder, filter);
}

QString MainWindow::chooseOpenFile()
{
    return getOpenImageFileName(openFolder());
}

void MainWindow::onFileNewTemplate()
{
    endFloating(true);
    if (DialogNewTemplate::catalogueUrl().isEmpty()) {
        VornelNet::warnNotSetUp(this);
        return;
    }
    std::unique_ptr<DialogNewTemplate> dialog(new DialogNewTemplate(this));
    dialog->exec();
}

void MainWindow::onFileOpen()
{
    endFloating(true);
    const QString path = chooseOpenFile();
    if (!path.isEmpty())
        openFile(path, true, false);
}

void MainWindow::onFileAutoBackup()
{
    endFloating(true);
    const QString folder = AppContext::instance()->m_dataFolder;
    openFoldersInBrowser({folder + QStringLiteral("autosave_backup"), folder + QStringLiteral("autosave_history")});
}

void MainWindow::onFileSave()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileSave();
}

void MainWindow::onFileSaveAs()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileSaveAs();
}

void MainWindow::onFileSaveAsDate()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileSaveAsDate();
}

void MainWindow::onFileExport()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileExport();
}

void MainWindow::onFileExportCMYK()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileExportCMYK();
}

void MainWindow::onFileExportICO()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileExportICO();
}

void MainWindow::onFileExportBase64()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileExportBase64();
}

void MainWindow::onFileExportAGIF()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileExportAGIF();
}

void MainWindow::onFileExportAPNG()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileExportAPNG();
}

void MainWindow::onFileExportMP4()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileExportMP4();
}

void MainWindow::onFileLapseBegin()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileLapseBegin();
}

void MainWindow::onFileLapseEnd()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        canvas->fileLapseEnd(true);
}

void MainWindow::onFileRasterize()
{
    if (fileCommandCanvas(this) != nullptr)
        rasterizeToNewCanvas();
}

void MainWindow::onFileSerial()
{
    if (fileCommandCanvas(this) != nullptr)
        exportSerialPng();
}

void MainWindow::onFilePrint()
{
    if (WidgetCanvas* canvas = fileCommandCanvas(this))
        PrintCanvas(this, canvas);
}

// The environment's settings are the engine's, read by every canvas's
// worker as it runs its events: their dialogs wait for every canvas, and
// being modal, keep every canvas from taking a press while they are up.
void MainWindow::onFileEnv()
{
    if (refusedWhileAnyCanvasDraws())
        return;
    endFloating(true);
    DialogEnv::run(this);
}

void MainWindow::onFileEnvBrush()
{
    if (refusedWhileAnyCanvasDraws())
        return;
    endFloating(true);
    DialogEnvBrush::run(this);
}

void MainWindow::onFileStylusAPI()
{
    if (refusedWhileAnyCanvasDraws())
        return;
    endFloating(true);
    askTabletApi();
}

void MainWindow::onFileClose()
{
    endFloating(true);
    if (QMdiSubWindow* sub = central->mdiArea()->currentSubWindow())
        sub->close();
}

void MainWindow::onFileLapseAlways()
{
    endFloating(true);
    if (timelapseAlways) {
        for (WidgetCanvas* canvas : AppContext::instance()->canvasWindows())
            canvas->fileLapseEnd(false);
        timelapseAlways = false;
        return;
    }
    std::unique_ptr<DialogLapse> dialog(new DialogLapse);
    if (dialog->exec() != QDialog::Accepted)
        return;
    timelapseAlways = true;
    dialog->apply();
    WidgetCanvas::retryAutomaticLapse();
}

void MainWindow::onFileLapseFolder()
{
    endFloating(true);
    openFolderInBrowser(timelapseFolder);
}
