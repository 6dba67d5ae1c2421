// Time-lapse recording of a canvas window and the window's 100 ms upkeep
// tick, which drives the recorder and the controller's periodic work.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "host/debug_log.h"
#include "dialogs/dialog_lapse.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/apng_gif_conversion.h"
#include "controls/file_dialog.h"

#include <QDateTime>
#include <QMessageBox>
#include <QTimerEvent>

#include <memory>

namespace {

const int kFileSavingLapse = 21;
const int kFileConvertLapse = 22;
const int kLapseFrameSide = 720;
const uint32_t kLapseFps = 15;

} // namespace

void WidgetCanvas::fileLapseBegin()
{
    CWindowHost* window = windowHost();
    if (window == nullptr)
        return;
    std::unique_ptr<DialogLapse> dialog(new DialogLapse);
    if (dialog->exec() != QDialog::Accepted)
        return;
    dialog->apply();
    dialog.reset();
    const QString path = FileDialog::getSaveFileName(this, textFile(kFileSavingLapse),
                                                     window->saveFolder() + QLatin1Char('/'),
                                                     QStringLiteral("APNG (*.png)"));
    if (path.isEmpty())
        return;
    if (!startLapse(path))
        WarnNotWritten(this, path);
}

bool WidgetCanvas::startLapse(const QString& path)
{
    if (timeLapse.IsRecording())
        return false;
    CWindowHost* window = windowHost();
    vask::TViewMark* indicator = canvas->GetView()->GetOverlay()->GetMark(kRecordingButton);
    indicator->m_visible = true;
    const bool mirror = window != nullptr && window->lapseMirror();
    const bool select = window != nullptr && window->lapseSelect();
    const bool draft = window == nullptr || window->lapseDraft();
    if (!timeLapse.Open(vask::FromQString(path), kLapseFrameSide, kLapseFrameSide, kLapseFps, mirror, select,
                        draft)) {
        indicator->m_visible = false;
        qWarning("time-lapse file cannot be written: %s", qPrintable(path));
        return false;
    }
    recordingStart = static_cast<int>(vask::GetTimeMs());
    if (window != nullptr)
        window->setSaveFolderFromFile(path);
    return true;
}

void WidgetCanvas::fileLapseEnd(bool askConvert)
{
    canvas->GetView()->GetOverlay()->GetMark(kRecordingButton)->m_visible = false;
    if (!timeLapse.IsRecording())
        return;
    timeLapse.Finish();
    debugLog(QStringLiteral("Time-lapse End"));
    const QString report = vask::ToQString(timeLapse.GetEndReport());
    debugLog(report.mid(report.indexOf(QStringLiteral("Cache: "))));
    // A recording the disk could not hold is no animation to convert.
    if (timeLapse.GetWriter().HasWriteFailed()) {
        WarnNotWritten(this, vask::ToQString(timeLapse.GetPath()));
        onUpdate();
        return;
    }
    if (askConvert && QMessageBox::question(this, QString(), textFile(kFileConvertLapse),
                                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        ConvertApngToGifDialog(vask::ToQString(timeLapse.GetPath()));
    onUpdate();
}

namespace {

// A recording of the always-record switch: the time-lapse folder + the start
// time, the name claimed so that two starts in one second keep apart.
void startAutomaticLapse(WidgetCanvas* window, const QString& folder)
{
    const QString slash = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    const QString name = folder + slash + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hhmmss")) +
                         QStringLiteral(".png");
    const vask::WString claimed = vask::MakeUniqueFileName(vask::FromQString(name));
    if (claimed.empty())
        return;
    if (!window->startLapse(vask::ToQString(claimed)))
        vask::RemoveFile(claimed);
}

} // namespace

void WidgetCanvas::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == aheadTimerId) {
        composeAhead();
        return;
    }
    if (e->timerId() != upkeepTimerId || canvas->GetDoc()->IsBusy())
        return;
    CWindowHost* window = windowHost();
    bool longHold = false;
    bool repaint = false;
    const uint32_t flags = canvas->TimerTick(longHold, repaint);
    if (longHold)
        debugLog(QStringLiteral("Long Hold"));
    if (flags != 0 && window != nullptr)
        window->mangaUpdate(flags);
    if (repaint)
        canvas->RepaintDirty(this);
    if (window != nullptr && window->lapseAlways() && placed && !timeLapse.IsRecording())
        startAutomaticLapse(this, window->lapseFolder());
    if (timeLapse.IsRecording()) {
        vask::WString line;
        if (timeLapse.Tick(*canvas, &line))
            debugLog(vask::ToQString(line));
    }
    if (scrollTouched && !isDocumentHeld()) {
        scrollBarChanged();
        scrollTouched = false;
    }
    runDeferredRefresh();
    releaseDroppedKeys();
    composeAhead();
}
