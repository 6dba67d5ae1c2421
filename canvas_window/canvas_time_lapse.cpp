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
#include "controls/unsaved_files.h"

#include <QDateTime>
#include <QMessageBox>
#include <QTimerEvent>

#include <cerrno>
#include <memory>

namespace {

const int kFileSavingLapse = 21;
const int kFileConvertLapse = 22;
const int kLapseFrameSide = 720;
const uint32_t kLapseFps = 15;
// How long a folder the always-record switch could not start in is left alone.
const uint32_t kLapseRetryMs = 60000;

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
        const int error = errno;
        indicator->m_visible = false;
        qWarning("time-lapse file cannot be written: %s", qPrintable(path));
        errno = error;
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
    // A recording the disk could not hold is no animation to convert.
    if (reportLapseEnd() && askConvert &&
        QMessageBox::question(this, QString(), textFile(kFileConvertLapse), QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
        ConvertApngToGifDialog(vask::ToQString(timeLapse.GetPath()));
    onUpdate();
}

bool WidgetCanvas::reportLapseEnd(bool tellFailure)
{
    debugLog(QStringLiteral("Time-lapse End"));
    const QString report = vask::ToQString(timeLapse.GetEndReport());
    debugLog(report.mid(report.indexOf(QStringLiteral("Cache: "))));
    const vask::CApngWriter& writer = timeLapse.GetWriter();
    if (!writer.HasWriteFailed())
        return true;
    if (tellFailure)
        WarnNotWritten(this,
                       unsavedFileLine(unsavedFile(vask::ToQString(timeLapse.GetPath()), writer.GetWriteError())));
    return false;
}

namespace {

// The last start of the always-record switch that failed, for every canvas
// window: its folder and when (the recorders' clock). The same folder is
// tried again only after kLapseRetryMs.
struct TLapseStartFailure {
    bool m_failed = false;
    QString m_folder;
    uint32_t m_at = 0;

    bool holdsBack(const QString& folder) const
    {
        return m_failed && m_folder == folder && vask::CTimeLapse::Now() - m_at < kLapseRetryMs;
    }
};

TLapseStartFailure s_lapseStartFailure;

// The folder is left alone for kLapseRetryMs, its failure counted as told.
void holdBackLapseFolder(const QString& folder)
{
    s_lapseStartFailure = TLapseStartFailure{true, folder, vask::CTimeLapse::Now()};
}

// A recording of the always-record switch: the time-lapse folder + the start
// time, the name claimed so that two starts in one second keep apart. False,
// errno telling why, when it cannot start.
bool startAutomaticLapse(WidgetCanvas* window, const QString& folder)
{
    const QString slash = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    const QString name = folder + slash + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hhmmss")) +
                         QStringLiteral(".png");
    const vask::WString claimed = vask::MakeUniqueFileName(vask::FromQString(name));
    if (claimed.empty())
        return false;
    if (window->startLapse(vask::ToQString(claimed)))
        return true;
    vask::RemoveKeepingError(claimed);
    return false;
}

} // namespace

void WidgetCanvas::recordAlways(const QString& folder)
{
    if (s_lapseStartFailure.holdsBack(folder))
        return;
    // A failure stays noted until the recording writes a frame: one that
    // starts on a disk still full fails at its first.
    if (startAutomaticLapse(this, folder))
        return;
    const int error = errno;
    // Told once, not at every failed try: noted before the box, whose
    // event loop runs the ticks of every window.
    const bool told = s_lapseStartFailure.m_failed && s_lapseStartFailure.m_folder == folder;
    holdBackLapseFolder(folder);
    if (!told)
        WarnNotWritten(this, unsavedFileLine(unsavedFile(folder, error)));
}

void WidgetCanvas::retryAutomaticLapse()
{
    s_lapseStartFailure = TLapseStartFailure();
}

void WidgetCanvas::tickLapse(CWindowHost* window)
{
    if (window != nullptr && window->lapseAlways() && placed && !timeLapse.IsRecording())
        recordAlways(window->lapseFolder());
    if (!timeLapse.IsRecording())
        return;
    vask::WString line;
    if (timeLapse.Tick(*canvas, &line)) {
        debugLog(vask::ToQString(line));
        s_lapseStartFailure = TLapseStartFailure();
        return;
    }
    if (timeLapse.IsRecording())
        return;
    // The file took no more frames: the recorder ended it. A recording of
    // the always-record switch that failed in its folder before is not told
    // again; held back before the box, whose event loop runs the ticks of
    // every window.
    canvas->GetView()->GetOverlay()->GetMark(kRecordingButton)->m_visible = false;
    const bool automatic = window != nullptr && window->lapseAlways();
    const QString folder = automatic ? window->lapseFolder() : QString();
    const bool told = automatic && s_lapseStartFailure.m_failed && s_lapseStartFailure.m_folder == folder;
    if (automatic)
        holdBackLapseFolder(folder);
    // A file without a frame holds nothing to keep.
    if (timeLapse.GetWriter().GetFramesWritten() == 0)
        vask::RemoveFile(timeLapse.GetPath());
    reportLapseEnd(!told);
    onUpdate();
}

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
    tickLapse(window);
    if (scrollTouched && !isDocumentHeld()) {
        scrollBarChanged();
        scrollTouched = false;
    }
    runDeferredRefresh();
    releaseDroppedKeys();
    composeAhead();
}
