// The brush dock: the search bar, the list and the tool bar, and the files
// dropped on it.
#include "panels/widget_brush.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/document/brush_preview.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/image/image.h"
#include "_manga/brush/brush_script_host.h"
#include "_manga/brush/script_time_limit.h"
#include "text/text_tables.h"
#include "panels/brush_thumb_worker.h"
#include "controls/file_dialog.h"
#include "controls/ui_hub.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QMutexLocker>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <atomic>
#include <ctime>
#include <string>
#include <thread>

namespace {

// Each of these three ids goes to its own text table: 67 to textTool, 7 to textBrushPanel and 6 to
// textBrushMenu. An id used with another table would give an unrelated text.
const int kTextFailedToOpen = 67;
const int kTextScriptError = 7;
const int kTextHighLoadScript = 6;
// A script's trial call and its sample stroke may take this long each.
const int64_t kScriptTrialMaxMs = 1000;
// The trial call is stopped after this long, so that an endless loop ends
// with an error instead of hanging the panel.
const int32_t kScriptTrialBudgetMs = 10000;
const double kScriptSampleSize = 50.0;
const int kScriptSampleWidth = 512;
const int kScriptSampleHeight = 256;

// What the trial run of a brush script found.
struct TScriptTrial {
    // The result of CallMain. importScript tests it last, after the stop flag and the two times.
    bool m_ran = false;
    // The time limit stopped the call.
    bool m_stopped = false;
    // Both times are taken on the trial thread. When the sample stroke is skipped, m_renderMs
    // stays 0 and only m_callMs can refuse the script.
    int64_t m_callMs = 0;
    int64_t m_renderMs = 0;
    std::string m_error;
};

// Calls the script's main function once and, when that was quick, draws its
// sample stroke. The script is read from the path itself: the script folder
// stays empty meanwhile, and the thumbnail lock keeps the thumbnail worker
// from seeing it so.
void runScriptTrial(const QString& path, TScriptTrial& trial)
{
    // Held until the function returns, so the folder is set back before another holder of this
    // lock can look at it. An early return added below would leave the folder empty.
    QMutexLocker lock(&vask::BrushThumbMutex());
    vask::SetThreadScriptTimeLimit(kScriptTrialBudgetMs);
    const vask::WString folder = vask::GetBrushScriptFolder();
    vask::SetBrushScriptFolder(vask::WString());
    vask::CBrushInfo brush;
    brush.SetTypeProgram();
    brush.m_params.m_scriptFile = vask::FromQString(path);
    vask::CPenStroke stroke;
    stroke.SetBrush(&brush);
    {
        // The engine lives only in this block, so the stop flag and the error text are copied into
        // the trial before it is destroyed.
        vask::CBrushEngine engine;
        const int64_t start = vask::GetTimeMs();
        trial.m_ran = engine.CallMain(stroke);
        trial.m_callMs = vask::GetTimeMs() - start;
        trial.m_stopped = engine.GetScriptLimits().WasStopped();
        trial.m_error = engine.GetScriptState().m_error;
    }
    vask::SetThreadScriptTimeLimit(0);
    // A call that ends by itself after 3000 ms is within the 10000 ms budget but over the 1000 ms
    // maximum, so no sample stroke is drawn and importScript refuses the script by m_callMs.
    if (!trial.m_stopped && trial.m_callMs <= kScriptTrialMaxMs) {
        brush.SetCurSize(kScriptSampleSize);
        vask::CImage32 image(kScriptSampleWidth, kScriptSampleHeight);
        const int64_t start = vask::GetTimeMs();
        vask::DrawBrushPreview(&brush, image, 0);
        trial.m_renderMs = vask::GetTimeMs() - start;
    }
    vask::SetBrushScriptFolder(folder);
}

// The trial on a thread of its own; the panel keeps repainting meanwhile
// but takes no input.
TScriptTrial runScriptTrialAside(const QString& path)
{
    // The worker uses these locals by reference. They stay valid because the function does not
    // return before join().
    TScriptTrial trial;
    std::atomic<bool> done(false);
    QEventLoop loop;
    QTimer poll;
    // The worker never touches the event loop. It only sets the flag, and this timer, running on
    // the calling thread, sees it and ends the loop.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&done, &loop] {
        if (done)
            loop.quit();
    });
    std::thread worker([&path, &trial, &done] {
        runScriptTrial(path, trial);
        // Set last, so that the loop cannot end before the trial is completely filled in.
        done = true;
    });
    // The end of the worker is noticed up to about 20 ms late. This does not count against the
    // script, whose times are measured in the worker.
    poll.start(20);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A std::thread destroyed while still joinable ends the program, so this must run on every way
    // out.
    worker.join();
    return trial;
}

// Copies the file into the folder under "<seconds>_<file name>", claiming a
// name of its own when that one is taken; the new file name, or empty when
// the folder is not set or the copy failed.
QString copyToBrushFolder(const QString& source, const vask::WString& folder, QString& baseName)
{
    const QFileInfo info(source);
    // Set before the checks, so the caller gets it even on failure. Only the last suffix is
    // dropped: "my.tip.png" gives "my.tip".
    baseName = info.completeBaseName();
    if (folder.empty() || !info.isFile())
        return QString();
    // The seconds alone do not make the name unique: two files called "a.png" from different
    // folders, copied in the same second, get the same name here. MakeUniqueFileName settles that.
    const QString name =
        QString::number(static_cast<qulonglong>(std::time(nullptr))) + QStringLiteral("_") + info.fileName();
    const vask::WString target = vask::MakeUniqueFileName(vask::JoinBrushFolder(folder, vask::FromQString(name)));
    if (target.empty())
        return QString();
    if (!vask::CopyFileOverwrite(vask::FromQString(source), target)) {
        // Removes what a failed copy may have left at the target, so that no partial file stays in
        // the folder.
        vask::RemoveFile(target);
        return QString();
    }
    // Only the name is returned, not the path, because the brush stores its tip or script file by
    // name.
    return vask::ToQString(vask::GetFileName(target));
}

} // namespace

WidgetBrush::WidgetBrush(QWidget* parent)
    : QWidget(parent),
      top(new WidgetBrushTop(this)),
      list(new WidgetBrushList(this)),
      bottom(new WidgetBrushBottom(this))
{
    // The list works with the search field that belongs to the top bar. Both are children of this
    // dock.
    list->m_searchEdit = top->searchEdit;
    auto* layout = new QVBoxLayout(this);
    const int margin = vask::ScaleUI(2);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    // The stretch factors 1, 100 and 1 give nearly all spare height to the list.
    layout->addWidget(top, 1);
    layout->addWidget(list, 100);
    layout->addWidget(bottom, 1);
    setMinimumHeight(vask::ScaleUI(100));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setAcceptDrops(true);
}

QSize WidgetBrush::sizeHint() const
{
    return QSize(vask::ScaleUI(240), vask::ScaleUI(80));
}

// Takes every drag without looking at its data. The choice by suffix is made in dropEvent, which
// passes over files of other types without a message.
void WidgetBrush::dragEnterEvent(QDragEnterEvent* event)
{
    event->accept();
}

// Imports the dropped files one after another. Bitmap and kzb failures are collected for a single
// message at the end, while importScript shows its own message for each script.
void WidgetBrush::dropEvent(QDropEvent* event)
{
    QStringList failed;
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        // Lower case makes "TIP.PNG" match too. A URL that is not a local file gives an empty
        // path, hence an empty suffix, and matches no branch.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("png") || suffix == QLatin1String("kzp")) {
            QString baseName;
            const QString name = copyToBrushBitmapFolder(path, baseName);
            if (name.isEmpty()) {
                failed.append(path);
                continue;
            }
            vask::CBrushInfo brush;
            brush.RenewId();
            setupBitmapBrush(brush, name, baseName);
            list->insertBrush(brush);
        } else if (suffix == QLatin1String("kzb")) {
            if (!list->insertBrushFile(path))
                failed.append(path);
        } else if (suffix == QLatin1String("bs")) {
            importScript(path);
        }
    }
    // Runs once for all files, and before the modal warning, so the list is up to date while the
    // message is open.
    list->updateList();
    warnBrushFiles(this, failed);
}

void WidgetBrush::showEvent(QShowEvent* event)
{
    // While startupGuard is set, showing and hiding the dock leave the hidden flag as it was.
    // hideEvent follows the same rule.
    if (!startupGuard)
        hidden = false;
    QWidget::showEvent(event);
}

void WidgetBrush::hideEvent(QHideEvent* event)
{
    if (!startupGuard)
        hidden = true;
    QWidget::hideEvent(event);
}

// Tries the script first and copies it only when the trial passed, so a refused script never
// reaches the script folder. Both the drop and the file dialog come through here.
void WidgetBrush::importScript(const QString& path)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const TScriptTrial trial = runScriptTrialAside(path);
    // Ended before any message box opens, so the user does not answer it under a wait cursor.
    vask::EndWaitCursor(cursor);
    const QString scriptError =
        textBrushPanel(kTextScriptError) + QStringLiteral("\n\n") + QString::fromStdString(trial.m_error);
    // Tested before the times: a call stopped by the budget has also run past the 1000 ms maximum
    // and would otherwise be reported as high load instead of as a script error.
    if (trial.m_stopped) {
        QMessageBox::warning(this, QString(), scriptError);
        return;
    }
    // Either time alone refuses the script: 400 ms for the call and 1200 ms for the stroke is too
    // much. Exactly 1000 ms still passes.
    if (trial.m_callMs > kScriptTrialMaxMs || trial.m_renderMs > kScriptTrialMaxMs) {
        QMessageBox::warning(this, QString(), textBrushMenu(kTextHighLoadScript));
        return;
    }
    if (!trial.m_ran) {
        QMessageBox::warning(this, QString(), scriptError);
        return;
    }
    QString baseName;
    const QString name = copyToBrushScriptFolder(path, baseName);
    if (name.isEmpty()) {
        warnBrushFiles(this, {path});
        return;
    }
    vask::CBrushInfo brush;
    brush.RenewId();
    setupScriptBrush(brush, name, baseName);
    // Must follow setupScriptBrush, which sets the script file the parameters are read from, and
    // the copy, because the brush now holds only the file's name.
    vask::ReadBrushScriptParams(brush, true, true);
    list->insertBrush(brush);
}

// An empty list shows nothing, so dropEvent can call this without a check.
void warnBrushFiles(QWidget* parent, const QStringList& lines)
{
    if (!lines.isEmpty())
        QMessageBox::warning(parent, QString(),
                             textTool(kTextFailedToOpen) + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
}

QString copyToBrushBitmapFolder(const QString& source, QString& baseName)
{
    return copyToBrushFolder(source, vask::GetBrushBitmapFolder(), baseName);
}

QString copyToBrushScriptFolder(const QString& source, QString& baseName)
{
    return copyToBrushFolder(source, vask::GetBrushScriptFolder(), baseName);
}

namespace {

const double kNewFileBrushSize = 70.0;
const double kNewFileBrushMinR = 0.8;

void setFileBrushBasics(vask::CBrushInfo& brush, const QString& name)
{
    brush.m_name = vask::FromQString(name);
    brush.SetMinR(kNewFileBrushMinR);
    brush.SetSize(kNewFileBrushSize, true);
}

} // namespace

void setupBitmapBrush(vask::CBrushInfo& brush, const QString& tipFile, const QString& name)
{
    brush.SetTypeBitmap();
    // The tip file goes into the first tip of the first block, as a bare name from
    // copyToBrushBitmapFolder.
    brush.m_unified.m_blocks[0].GetTipAt(0).m_file = vask::FromQString(tipFile);
    setFileBrushBasics(brush, name);
}

void setupScriptBrush(vask::CBrushInfo& brush, const QString& scriptFile, const QString& name)
{
    brush.SetTypeProgram();
    brush.m_params.m_scriptFile = vask::FromQString(scriptFile);
    setFileBrushBasics(brush, name);
}

// Runs the chosen script through the same trial and copy as a dropped one. A cancelled dialog
// gives an empty path and ends here; without a brush panel nothing is imported.
void addScriptBrushFromFile(QWidget* parent)
{
    const QString path =
        FileDialog::getOpenFileName(parent, QString(), vask::GetDesktopFolder(), QStringLiteral("Brush Script (*.bs)"));
    if (path.isEmpty())
        return;
    if (WidgetBrush* panel = UIHub::instance()->m_widgetBrush)
        panel->importScript(path);
}
