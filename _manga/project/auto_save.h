// Auto-save of one canvas window's document, a small step at a time: a pass
// writes the pixel entries of one layer per step into the binary part file,
// then the XML part with the rest of the binary part; the driver then packs
// the two part files into the auto-save container and records the
// document's path beside it. A pass starts once the document has changes
// no pass has saved, 60 s after they were first noticed and 5 s after the
// last stroke; the undo history's serial tells the document's state, and a
// change during a pass starts it again from the first layer. Short of
// memory, auto-save stops for the window; a part file that cannot be
// written (a full disk) drops the pass, and the next one comes when due.
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>
#include <memory>

namespace vask {

class CChunkWriter;
class CMangaDoc;
class CMangaUndo;

// Results of CAutoSaveState::Step.
enum TAutoSaveStep : int {
    AUTO_SAVE_STARTED = 0,   // a new pass began, the binary part file opened anew
    AUTO_SAVE_LAYER = 1,     // one layer's entries were written (or there was no layer)
    AUTO_SAVE_COMPLETE = 2,  // the XML part was written and the binary part file closed
    AUTO_SAVE_IDLE = 3,      // nothing to do now
    AUTO_SAVE_FAILED = 4,    // memory ran short; auto-save stays off for this window
    AUTO_SAVE_NOT_WRITTEN = 5, // a part file could not be written; the pass was dropped
};

class CAutoSaveState {
public:
    // The millisecond clock of the timers.
    typedef uint32_t (*TClock)();

    // Idle, every time now; the low 32 bits of GetTimeMs unless another clock is given.
    explicit CAutoSaveState(TClock clock = nullptr);
    ~CAutoSaveState();
    CAutoSaveState(const CAutoSaveState&) = delete;
    CAutoSaveState& operator=(const CAutoSaveState&) = delete;
    // Measures with another clock from now on (null: GetTimeMs); the change,
    // activity and pass times restart at its present time.
    void SetClock(TClock clock);

    // One step of the pass; a TAutoSaveStep. zlib: tiles compressed with
    // zlib, else with snappy. After AUTO_SAVE_NOT_WRITTEN the binary part
    // file is closed and the document waits for its next pass as after a
    // change first noticed now.
    int Step(CMangaDoc& doc, const CMangaUndo& undo, const WString& xmlPath, const WString& binPath, bool zlib);
    // Whether a pass may run now: not failed, the undo serial differs from
    // the saved one, 60000 ms since the change was first noticed (which arms
    // the timer), 5000 ms since the last activity and the document modified.
    bool IsDue(const CMangaDoc& doc, const CMangaUndo& undo);
    // Whether 32 MiB can be had; when not, the state fails and the binary
    // part file is closed.
    bool CheckMemory();
    // Creates or truncates the binary part file; a file that cannot be
    // opened shows at the first write.
    void OpenBinaryPart(const WString& binPath);
    // A stroke ended now.
    void Touch();
    // After a manual save.
    void ResetTimer();
    // The completed pass was not kept (its pack failed): the document counts
    // as unsaved again, and a new pass comes once it is due.
    void ForgetPass();

    // For the driver's log.
    int GetNextLayer() const { return m_nextLayer; }
    uint32_t GetWriteTime() const { return m_writeTime; }
    uint32_t GetPassStartTime() const { return m_passStartTime; }
    bool IsFailed() const { return m_failed; }

private:
    uint32_t Now() const { return m_clock(); }
    int WriteNextLayer(CMangaDoc& doc, bool zlib);
    int FinishPass(CMangaDoc& doc, const WString& xmlPath, int stamp);
    int DropPass();

    TClock m_clock;
    int m_passStamp = -1;
    int m_savedStamp = 0;
    bool m_timerArmed = false;
    uint32_t m_armedTime = 0;
    uint32_t m_lastActivityTime = 0;
    uint32_t m_writeTime = 0;
    uint32_t m_passStartTime = 0;
    std::unique_ptr<CChunkWriter> m_writer;
    bool m_failed = false;
    int m_nextLayer = -1;
};

// Packs the two part files into target as the full save does: a fresh file
// beside target, read back and verified, renamed over target; an
// interrupted or failed pack leaves the previous target whole. False on failure.
bool PackAutoSave(const WString& xmlPath, const WString& binPath, const WString& targetPath);

// The path record: an XML file whose root "Ostrel" holds the document's
// path in "path", replaced in one step; false when it could not be written.
bool WriteAutoSavePath(const WString& recordPath, const WString& docPath);
// The stored path ("" without the attribute), or "Untitled" for a missing
// or malformed record.
WString ReadAutoSavePath(const WString& recordPath);

} // namespace vask
