/*
 * Saves the current canvas in small steps while the artist is idle, and offers what was left
 * behind when recover runs. A tick leads to save, which advances the canvas's auto-save state
 * layer by layer within a time budget; a completed pass goes to finishPass, which packs the
 * working files, writes the record and copies the pack to the backup folders. Each document has a
 * slot, a numbered folder below the auto-save folder, and the record in it decides whether
 * recoverSlot offers or deletes it. setFolder must run first, since the other paths are built on
 * the folders it sets.
 */
#include "app/auto_save.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/file.h"
#include "_manga/core/key_state.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "_manga/project/auto_save.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "text/text_tables.h"
#include "app/main_window.h"
#include "canvas_window/widget_canvas.h"

#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace {

const int kTextSaving = 130;
const int kTextDone = 131;
const int kTextLowMemory = 132;
const int kTextRecover = 133;
// Of the file texts.
const int kTextFailed = 34;
const int kTextNotWritten = 35;
// Space, Ctrl, Shift and Alt: any of them held keeps the tick from saving.
const int kHeldKeys[] = {0x20, 0x11, 0x10, 0x12};

// The time is cut to 32 bits, so compare times by unsigned subtraction, which stays right across
// the wrap: from 0xFFFFFFF0 to 0x10 gives 0x20, or 32 ms.
uint32_t systemClock()
{
    return static_cast<uint32_t>(vask::GetTimeMs());
}

vask::WString slotFile(const QString& slotFolder, const char* name)
{
    return vask::FromQString(slotFolder + QLatin1String(name));
}

QString secondsNow()
{
    return QString::number(static_cast<qulonglong>(QDateTime::currentSecsSinceEpoch()));
}

// Lists the folder's packed files and prunes the oldest one above the limit.
void pruneFolder(const QString& path, int limit)
{
    // One file at most goes per call. copyToBackup adds no more than one file to a folder before
    // it prunes, so a folder at its limit stays there.
    const QFileInfoList entries = QDir(path, QStringLiteral("*.kzp")).entryInfoList();
    if (entries.size() > limit)
        AutoSave::removeOldest(entries);
}

// The artist is working on the canvas: a button or a modifier held, a free
// transform or a filter preview running, the document or its pen-event
// thread busy.
bool isCanvasBusy(WidgetCanvas* canvas)
{
    vask::CMangaCanvas* controller = canvas->mangaCanvas();
    // A canvas without a controller or document counts as busy. This keeps tick from reaching
    // save, which uses the controller without a null check.
    if (controller == nullptr || controller->GetDoc() == nullptr || controller->GetDoc()->IsBusy())
        return true;
    if (canvas->isDocumentDrawing())
        return true;
    if (controller->GetEdit()->GetToolInput()->IsMouseDown())
        return true;
    for (int key : kHeldKeys) {
        if (vask::IsKeyDown(key))
            return true;
    }
    // A transform in progress in any view of the document has cut its pixels
    // out of the layers.
    if (canvas->isDocumentTransforming())
        return true;
    const vask::CMangaView* view = controller->GetView();
    const vask::CFilterPreview* preview = view != nullptr ? view->GetFilterPreview() : nullptr;
    return preview != nullptr && preview->IsActive();
}

} // namespace

bool isSlotName(const QString& name)
{
    // The largest 32-bit value, 4294967295, has ten digits. The length limit also keeps the
    // conversion below from overflowing, so 4294967296 is refused by its value.
    if (name.isEmpty() || name.size() > 10)
        return false;
    for (QChar c : name) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return name.toULongLong() <= 0xFFFFFFFFull;
}

AutoSave::AutoSave() : m_clock(systemClock) {}

// Null brings back the system clock, so m_clock can be called without a check.
void AutoSave::setClock(TClock clock)
{
    m_clock = clock != nullptr ? clock : systemClock;
}

// settingsFolder must end in a slash, as the names are appended directly. The two arrays pair up
// by position, so keep their order the same.
void AutoSave::setFolder(const QString& settingsFolder)
{
    QString* const folders[] = {&folder, &backupFolder, &historyFolder};
    const char* const names[] = {"autosave", "autosave_backup", "autosave_history"};
    for (int i = 0; i < 3; ++i) {
        *folders[i] = settingsFolder + QLatin1String(names[i]);
        QDir().mkpath(*folders[i]);
        folders[i]->append(QLatin1Char('/'));
    }
    // This folder is not created here; keepFailedSlot makes it when a slot has to be kept.
    failedFolder = settingsFolder + QStringLiteral("autosave_failed/");
}

// Creates the slot's folder when it is absent, so asking for the paths already changes the disk.
AutoSave::Paths AutoSave::getPaths(const QString& slot) const
{
    const QString slotFolder = folder + slot + QLatin1Char('/');
    if (!vask::FolderExists(vask::FromQString(slotFolder)))
        vask::MakeFolder(vask::FromQString(slotFolder));
    Paths paths;
    paths.kzq = slotFile(slotFolder, "auto_save.kzq");
    paths.kzqbin = slotFile(slotFolder, "auto_save.kzqbin");
    paths.record = slotFile(slotFolder, "auto_save_path.xml");
    paths.kzp = slotFile(slotFolder, "auto_save.kzp");
    return paths;
}

void AutoSave::removeFiles(const QString& slot, bool all) const
{
    const QString slotFolder = folder + slot + QLatin1Char('/');
    // An empty slot would name the auto-save folder itself, the parent of all slots.
    if (slot.isEmpty() || !vask::FolderExists(vask::FromQString(slotFolder)))
        return;
    vask::RemoveFile(slotFile(slotFolder, "auto_save.kzq"));
    vask::RemoveFile(slotFile(slotFolder, "auto_save.kzqbin"));
    // Without all, just the working pair goes; the record and the last finished pack remain, so
    // the slot can still be recovered.
    if (!all)
        return;
    vask::RemoveFile(slotFile(slotFolder, "auto_save_path.xml"));
    vask::RemoveFile(slotFile(slotFolder, "auto_save.kzp"));
    vask::RemoveFolder(vask::FromQString(slotFolder));
}

// Returns the targets that could not be written; an empty list means success. The backup is named
// after the slot, so each pass replaces that slot's file, while the history gets a file named by
// the current second.
QStringList AutoSave::copyToBackup(const QString& slot) const
{
    const vask::WString source = slotFile(folder + slot + QLatin1Char('/'), "auto_save.kzp");
    const QString backup = backupFolder + slot + QStringLiteral(".kzp");
    QStringList unwritten;
    // Each copy goes to a file beside its target and replaces it only when whole.
    if (!vask::CopyFileOverwrite(source, vask::FromQString(backup)))
        unwritten.append(backup);
    if (keepHistory) {
        // From the slot's pack: a failed backup copy leaves an older file there.
        const QString history = historyFolder + secondsNow() + QStringLiteral(".kzp");
        if (vask::CopyFileOverwrite(source, vask::FromQString(history)))
            debugLog(QStringLiteral("[AutoSave History] Copied - ") + history);
        else
            unwritten.append(history);
    }
    pruneFolder(backupFolder, kMaxBackups);
    pruneFolder(historyFolder, kMaxHistory);
    return unwritten;
}

// Age is judged by the number in the file name, not by file times. Of 500.kzp, 120.kzp and
// copy.kzp, 120.kzp goes; names that are not numbers are passed over, and if none is a number the
// first entry goes.
void AutoSave::removeOldest(const QFileInfoList& entries)
{
    if (entries.isEmpty())
        return;
    int oldest = -1;
    qulonglong smallest = 0;
    for (int i = 0; i < entries.size(); ++i) {
        bool number = false;
        const qulonglong value = entries[i].completeBaseName().toULongLong(&number, 10);
        if (number && (oldest < 0 || value < smallest)) {
            oldest = i;
            smallest = value;
        }
    }
    QFile::remove(entries[oldest < 0 ? 0 : oldest].absoluteFilePath());
}

void AutoSave::tick()
{
    if (mainWindow() == nullptr)
        return;
    // Runs before the enabled test, so a message still on show is cleared even after auto-save is
    // switched off.
    restoreStatusLine();
    if (!enabled)
        return;
    WidgetCanvas* canvas = mainWindow()->currentCanvas();
    if (canvas == nullptr || isCanvasBusy(canvas))
        return;
    save(canvas);
}

void AutoSave::save(WidgetCanvas* canvas)
{
    vask::CMangaCanvas* controller = canvas->mangaCanvas();
    vask::CMangaDoc* doc = controller->GetDoc();
    vask::CMangaUndo* undo = controller->GetHolder() != nullptr ? controller->GetHolder()->GetUndo() : nullptr;
    vask::CAutoSaveState& state = canvas->autoSaveState;
    const QString slot = canvas->documentId();
    if (doc == nullptr || undo == nullptr || slot.isEmpty() || !state.IsDue(*doc, *undo))
        return;
    const Paths paths = getPaths(slot);
    QString line;
    uint32_t total = 0;
    bool stepped = false, completed = false, stopped = false, dropped = false;
    // Each round is one step of the pass, and the state on the canvas carries the position over to
    // the next tick. Results other than a written layer or a completed pass end the loop; stopped
    // and dropped then hold what the last step reported.
    for (;;) {
        // Read before the step, so the log pairs the duration with the position the step began at.
        const int cursor = state.GetNextLayer();
        const uint32_t start = m_clock();
        const int result = state.Step(*doc, *undo, paths.kzq, paths.kzqbin, false);
        const uint32_t duration = m_clock() - start;
        if (result == vask::AUTO_SAVE_STARTED) {
            debugLog(QStringLiteral("[AutoSave] Begin/Reset..."));
            break;
        }
        stopped = result == vask::AUTO_SAVE_FAILED;
        dropped = result == vask::AUTO_SAVE_NOT_WRITTEN;
        if (result != vask::AUTO_SAVE_LAYER && result != vask::AUTO_SAVE_COMPLETE)
            break;
        line += QString::number(cursor) + QStringLiteral(" : ") + QString::number(duration) + QStringLiteral(" [ms], ");
        stepped = true;
        if (result == vask::AUTO_SAVE_COMPLETE) {
            completed = true;
            break;
        }
        total += duration;
        // Tested after the step, so a tick does at least one step and may overrun by one layer.
        // With a budget of 50, layers of 30 and 40 ms are both written, and the tick ends at 70.
        if (total > kTickBudgetMs)
            break;
    }
    const QString timing = QString::number(state.GetWriteTime()) + QLatin1Char('/') +
                           QString::number(m_clock() - state.GetPassStartTime()) + QStringLiteral(" [ms]");
    QString status = MainWindow::toolText(kTextSaving) + QLatin1Char(' ') + timing;
    if (stepped)
        debugLog(line);
    QStringList unwritten;
    // finishPass returns the files it could not write, so an empty list is what turns the status
    // into the done text.
    if (completed) {
        unwritten = finishPass(canvas, slot, paths, timing);
        status = unwritten.isEmpty() ? MainWindow::toolText(kTextDone) : textFile(kTextFailed);
    } else if (dropped) {
        // The pass never reached the pack: the last one stays whole.
        removeFiles(slot, false);
        unwritten.append(vask::ToQString(paths.kzp));
        status = textFile(kTextFailed);
    } else if (stopped) {
        debugLog(QStringLiteral("[AutoSave] Canceled (Low Memory)"));
        removeFiles(slot, false);
        QMessageBox::warning(mainWindow(), QString(), MainWindow::toolText(kTextLowMemory), QMessageBox::Ok);
    }
    // The status line after the warning: closing the box may set it anew.
    if (completed || dropped)
        warnUnwritten(slot, unwritten);
    // A tick that merely started a pass, or ran out of memory on its first step, leaves the status
    // line alone.
    if (stepped || dropped) {
        mainWindow()->setStatusText(status);
        m_statusShown = true;
        m_statusShownAt = m_clock();
    }
}

// Shows one box per run of failures: if a slot fails twice, succeeds and fails again, the box
// appears at the first and the last failure. An empty list marks the success that ends a run.
void AutoSave::warnUnwritten(const QString& slot, const QStringList& files)
{
    if (files.isEmpty()) {
        m_failingSlots.remove(slot);
        return;
    }
    debugLog(QStringLiteral("[AutoSave] Failed - ") + files.join(QStringLiteral(", ")));
    // A failing pass comes back every minute; the status line tells each one.
    if (m_failingSlots.contains(slot))
        return;
    // Entered before the box opens, because the box runs its own event loop and a failure reported
    // meanwhile must find the slot already listed.
    m_failingSlots.insert(slot);
    QMessageBox::warning(mainWindow(), QString(),
                         textFile(kTextNotWritten) + QStringLiteral("\n\n") + files.join(QLatin1Char('\n')),
                         QMessageBox::Ok);
}

void AutoSave::restoreStatusLine()
{
    if (!m_statusShown || m_clock() - m_statusShownAt < kStatusHoldMs)
        return;
    m_statusShown = false;
    AppContext::instance()->updateStatus();
}

// Returns the paths that could not be written. A failed pack ends the pass at once, whereas a
// failed record is just noted and the backup copies are still made.
QStringList AutoSave::finishPass(WidgetCanvas* canvas, const QString& slot, const Paths& paths,
                                 const QString& timing)
{
    debugLog(QStringLiteral("[AutoSave] Done - ") + timing);
    const uint32_t start = m_clock();
    const bool packed = vask::PackAutoSave(paths.kzq, paths.kzqbin, paths.kzp);
    debugLog(QStringLiteral("[AutoSave] Merge - ") + QString::number(m_clock() - start) + QStringLiteral(" [ms]"));
    // A failed pack leaves the last good one; this pass saved nothing, so the
    // next one comes without waiting for another change.
    if (!packed) {
        canvas->autoSaveState.ForgetPass();
        return {vask::ToQString(paths.kzp)};
    }
    // The record names a slot worth offering: it is written only beside a
    // finished pack, so a slot without one never reopens a half pack.
    QStringList unwritten;
    if (!vask::WriteAutoSavePath(paths.record, canvas->mangaCanvas()->GetDoc()->GetName()))
        unwritten.append(vask::ToQString(paths.record));
    return unwritten + copyToBackup(slot);
}

void AutoSave::recover()
{
    const QFileInfoList entries = QDir(folder).entryInfoList();
    // The list is read before the loop, so slots may be deleted or moved on the way. The "." and
    // ".." entries drop out because isSlotName wants digits.
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && isSlotName(entry.fileName()))
            recoverSlot(entry.fileName());
    }
}

void AutoSave::recoverSlot(const QString& slot)
{
    const Paths paths = getPaths(slot);
    // No record means that no pass of this slot was packed and recorded, so its remains are
    // deleted without asking.
    if (!vask::FileExists(paths.record)) {
        removeFiles(slot, true);
        return;
    }
    const vask::WString name = vask::ReadAutoSavePath(paths.record);
    QMessageBox box(QMessageBox::Question, QString(),
                    MainWindow::toolText(kTextRecover) + QStringLiteral("\n\n") + vask::ToQString(name),
                    QMessageBox::Yes | QMessageBox::No, mainWindow());
    // Esc and the close button answer neither: the slot stays for the next start.
    QPushButton* keep = box.addButton(QMessageBox::Cancel);
    keep->hide();
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::No)) {
        removeFiles(slot, true);
        return;
    }
    if (box.clickedButton() != box.button(QMessageBox::Yes))
        return;
    // The finished pack comes first; the working file is a fallback for a slot whose pack is gone.
    const vask::WString file = vask::FileExists(paths.kzp) ? paths.kzp : paths.kzq;
    WidgetCanvas* canvas = MainWindow::openFile(vask::ToQString(file), false, false);
    if (canvas == nullptr) {
        keepFailedSlot(slot);
        return;
    }
    // recover passes on just the names isSlotName accepts, so the number fits 32 bits and the
    // conversion succeeds.
    canvas->mangaCanvas()->GetHolder()->SetStamp(slot.toUInt());
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    doc->SetName(name.empty() ? vask::WString(u"Untitled") : name);
    canvas->updateTitle();
    doc->MarkAllLayersChanged();
    canvas->m_reopenedFromAutoSave = true;
}

void AutoSave::keepFailedSlot(const QString& slot) const
{
    const QString target = failedFolder + slot;
    QDir().mkpath(failedFolder);
    // QDir::rename does not replace an existing target, so a folder kept earlier for this slot
    // first moves aside, 123 becoming 123. plus the current seconds. With no such folder the call
    // fails, which does no harm.
    QDir().rename(target, target + QLatin1Char('.') + secondsNow());
    // If the move fails, the slot stays where it is with its record, so a later recover offers it
    // again.
    if (!QDir().rename(folder + slot, target))
        return;
    QMessageBox::warning(mainWindow(), QString(),
                         QStringLiteral("The auto-saved files could not be opened and were kept in:") +
                             QStringLiteral("\n\n") + target,
                         QMessageBox::Ok);
}

// Deletes the slot with its pack and record, leaving nothing to recover; copies in the backup and
// history folders stay. A null canvas, or one with an empty id, changes nothing.
void MainWindow::removeAutoSave(WidgetCanvas* canvas)
{
    if (canvas != nullptr)
        autoSave.removeFiles(canvas->documentId(), true);
}
