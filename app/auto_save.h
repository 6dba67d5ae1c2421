// The main window's auto-save of open documents and the recovery of those an
// unfinished run left. Every document has a slot folder in the settings
// folder's "autosave" folder, named by its document number, that holds the
// two part files of the running pass, the packed project of the last
// completed pass and the record of the document's path. A completed pass is
// also copied into "autosave_backup" (at most 30 files) and, with history
// on, into "autosave_history" (at most 240). At start every slot still there
// is offered back. GUI thread only.
#pragma once

#include "_manga/core/wstring.h"

#include <QFileInfoList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

class WidgetCanvas;

class AutoSave
{
public:
    // The millisecond clock that times the steps.
    typedef uint32_t (*TClock)();

    static constexpr int kMaxBackups = 30;
    static constexpr int kMaxHistory = 240;
    // Steps of one tick go on while their summed time is at most this.
    static constexpr uint32_t kTickBudgetMs = 99;
    // A pass's status message stays this long before the canvas's status
    // line comes back.
    static constexpr uint32_t kStatusHoldMs = 3000;

    // The four files of a slot.
    struct Paths {
        vask::WString kzq, kzqbin, record, kzp;
    };

    AutoSave();

    // settingsFolder ends with a slash; the three folders are made below it.
    void setFolder(const QString& settingsFolder);
    // The slot's files; the slot folder is made when missing.
    Paths getPaths(const QString& slot) const;
    // The two part files; with all also the packed file, the path record and
    // the then empty slot folder. Missing files are no error.
    void removeFiles(const QString& slot, bool all) const;
    // The slot's packed file copied into the backup folder and, with history
    // on, into the history folder; each folder pruned to its limit. Returns
    // the files that could not be written (a failed copy leaves the old file).
    QStringList copyToBackup(const QString& slot) const;
    // Deletes the entry of the smallest decimal base name (the first entry
    // when none is a number).
    static void removeOldest(const QFileInfoList& entries);
    // One tick's steps of the canvas window's pass.
    void save(WidgetCanvas* canvas);
    // The timer entry: brings the status line back once a pass's message has
    // been held long enough, then saves the current canvas window unless
    // auto-save is off or the artist is busy with it.
    void tick();
    // Offers each slot of the folder, in name order: Yes reopens it, No
    // removes it, any other answer keeps it for the next start.
    void recover();
    // Steps are timed with this clock from now on (null: GetTimeMs).
    void setClock(TClock clock);

    bool enabled = true;
    bool keepHistory = false;
    QString folder, backupFolder, historyFolder;
    // Slots whose reopening failed are moved here, not deleted.
    QString failedFolder;

private:
    // A slot whose reopening failed goes aside, with a warning naming its new folder.
    void keepFailedSlot(const QString& slot) const;
    void recoverSlot(const QString& slot);
    // The end of a completed pass: packed, the path recorded, copied.
    // Returns the files that could not be written.
    QStringList finishPass(WidgetCanvas* canvas, const QString& slot, const Paths& paths, const QString& timing);
    // Files a pass could not write are warned of once, until a pass of the
    // slot writes everything again.
    void warnUnwritten(const QString& slot, const QStringList& files);

    void restoreStatusLine();

    TClock m_clock;
    // A pass's message is in the status line, shown at m_statusShownAt.
    bool m_statusShown = false;
    uint32_t m_statusShownAt = 0;
    // Slots whose last pass could not write every file, already warned of.
    QSet<QString> m_failingSlots;
};

// Whether the name is a slot name: decimal digits only, within 32 bits.
bool isSlotName(const QString& name);
