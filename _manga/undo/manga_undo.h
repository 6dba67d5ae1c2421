// The undo history of one document: a ring of 128 record slots, each with a
// twin that receives, when the record is undone, the state the undo
// overwrites (so that redo can apply it). The history holds at most 64 MiB
// of records and twins, of which the newest record always survives.
//
// Every push runs NewRecord, fills the record of its kind and, when its
// captures kept everything, Commit. Every commit, undo and redo marks the
// document modified, so that closing asks (an undo or redo handed back
// unapplied leaves the mark as it was); a push whose capture failed
// marks it too. A push whose capture failed (a stream
// that could not grow) commits nothing: it clears its slot, drops the whole
// history (the change goes ahead unrecorded, so older records no longer
// match the document) and returns false. Rectangle and region pushes record
// nothing for an empty rectangle or region and return false. The whole
// document push is the exception: it captures before it takes a slot, so a
// capture short of memory leaves the history as it was and returns false;
// its caller then refuses the change, which could not be undone. Either
// failure is noted for TakeRecordFailed.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"
#include "_manga/undo/undo_record.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vask {

class CDirtyRegion;
class CMangaDoc;
class CMangaLayer;
class CSelectMask;
class CVectorObject;
class TUndoDocument;
struct TLayerProp;
struct TVectorProp;

class CMangaUndo {
public:
    static constexpr int kSlots = 128;
    static constexpr int64_t kBudget = 67108864;

    explicit CMangaUndo(CMangaDoc* doc);
    ~CMangaUndo();
    CMangaUndo(const CMangaUndo&) = delete;
    CMangaUndo& operator=(const CMangaUndo&) = delete;

    void SetDocument(CMangaDoc* doc) { m_doc = doc; }
    // Empties every slot; the serial, tile mode and push time stay.
    void Clear();
    bool CanUndo() const { return m_count != 0 && m_count + m_undone != 0; }
    bool CanRedo() const { return m_undone != 0; }
    // Records pushed and kept.
    int GetCount() const { return m_count; }
    TUndoRecord* GetRecord(int slot) { return &m_undo[Wrap(slot)]; }
    TUndoRecord* GetTwin(int slot) { return &m_redo[Wrap(slot)]; }
    int64_t GetMemoryUsage() const;

    // The two halves of every push.
    TUndoRecord* NewRecord();
    void Commit();
    // Steps one record back: the record to apply (its twin filled with the
    // state it will overwrite), or null with nothing to undo.
    TUndoRecord* TakeUndo(CMangaDoc* doc);
    // The record that TakeUndo (redo: the twin TakeRedo) handed out could
    // not be applied: the history steps back to where it was before, an
    // undo's twin dropped, and the document's change count and modified
    // mark are again what they were before the take.
    void ReturnRecord(bool redo);
    // Steps one record forward: the twin to apply, or null.
    TUndoRecord* TakeRedo();
    // Forgets the undone records: nothing is left to redo.
    void DropUndone();

    // Whether a push could not make its record for want of memory since the
    // last call (a whole-document change was then refused, any other went
    // ahead unrecorded with the history dropped): the user is to be told.
    // Asking clears it.
    bool TakeRecordFailed() { return m_recordFailed.exchange(false); }

    // ---- pushes (manga_undo_push.cpp) ----
    bool PushAll(CMangaDoc& doc, TProgressFunc progress, const std::string& caption);
    // The same with the document captured before the step (not null).
    bool PushAll(std::unique_ptr<TUndoDocument> before, const std::string& caption);
    bool PushDpi(int oldDpi, int newDpi, const std::string& caption);
    bool PushBg(const CMangaDoc& doc, const std::string& caption);
    bool PushRot(int rotation, const std::string& caption);
    bool PushCanvasLC(const CMangaDoc& doc, const std::string& caption);
    bool PushGuide(CMangaDoc& doc, const std::string& caption);

    bool PushRect64(const CImageTile64& image, const TRect& rect, int layer, const std::string& caption);
    bool PushRect32(const CImageTile32& image, const TRect& rect, int layer, const std::string& caption);
    bool PushRect8(const CImageTile8& image, const TRect& rect, int layer, const std::string& caption);
    bool PushRect1(const CImageTile1& image, const TRect& rect, int layer, const std::string& caption);
    bool PushRectS(const CImageTile8& image, const TRect& rect, int slot, int selState, const std::string& caption);
    bool PushRectLM(const CImageTile16& image, const TRect& rect, int layer, const std::string& caption);
    bool PushPenRect32(const CImageTile32& image, const TRect& rect, int layer, const std::string& caption);
    bool PushPenRect64(const CImageTile64& image, const TRect& rect, int layer, const std::string& caption);

    bool PushTiles64(const CImageTile64& image, const CDirtyRegion& region, int layer, const std::string& caption);
    bool PushTiles32(const CImageTile32& image, const CDirtyRegion& region, int layer, const std::string& caption);
    bool PushTiles8(const CImageTile8& image, const CDirtyRegion& region, int layer, const std::string& caption);
    bool PushTiles1(const CImageTile1& image, const CDirtyRegion& region, int layer, const std::string& caption);
    bool PushTilesS(const CImageTile8& image, const CDirtyRegion& region, int slot, int selState,
                    const std::string& caption);
    bool PushTilesLM(const CImageTile16& image, const CDirtyRegion& region, int layer, const std::string& caption);
    bool PushPenTiles32(const CImageTile32& image, const CDirtyRegion& region, int layer,
                        const std::string& caption);
    bool PushPenTiles64(const CImageTile64& image, const CDirtyRegion& region, int layer,
                        const std::string& caption);

    bool PushLayer(const CMangaLayer& layer, int index, const std::string& caption);
    // A flip of the layer at index that is its own inverse (IsSelfInverseFlip),
    // pushed once the flip is done: it keeps no pixels.
    bool PushLayerFlip(int index, bool horizontal, const std::string& caption);
    bool PushLayer2(const CMangaLayer& first, const CMangaLayer& second, int firstIndex, int secondIndex,
                    const std::string& caption);
    bool PushLayerSelect(const CMangaLayer& layer, int index, CSelectMask& selection, const std::string& caption);
    bool PushLayerIndex(CMangaDoc& doc, const std::vector<int>& indexes, bool selection, const std::string& caption);
    bool PushLayerIndexRect(CMangaDoc& doc, const std::vector<int>& indexes, const TRect& rect, bool preStroke,
                            const std::string& caption);
    bool PushLayerLiquify(CMangaDoc& doc, const std::vector<int>& indexes, const CImageTile64& image,
                          const TRect& rect, const std::string& caption);
    bool PushLayerLiquifyDone(CMangaDoc& doc, const std::vector<int>& indexes, const CImageTile64& image,
                              const TRect& rect, const std::string& caption);
    bool PushLayerAdd(int added, int previous, const std::string& caption);
    bool PushLayerDelete(const CMangaLayer& layer, int index, const std::string& caption);
    bool PushLayerCancelFolder(const CMangaDoc& doc, const CMangaLayer& folder, int index,
                               const std::string& caption);
    bool PushLayerInsert(const CMangaDoc& doc, int first, int second, const std::string& caption);
    bool PushLayerInsertMany(const CMangaDoc& doc, const std::string& caption);
    bool PushLayerMerge(const CMangaLayer& layer, int index, const CMangaLayer& into, int intoIndex, bool flag,
                        const std::string& caption);
    bool PushLayerMove(const CMangaLayer& layer, int index, int dx, int dy, const std::string& caption);
    bool PushLayerMoveMany(const std::vector<int>& indexes, int dx, int dy, const std::string& caption);
    bool PushLayerMoveEach(const std::vector<int>& indexes, const std::string& caption);

    bool PushLayerAddLM(int index, const std::string& caption);
    bool PushLayerRemoveLM(const CMangaLayer& layer, int index, const std::string& caption);
    bool PushLayerProp(int index, const TLayerProp& prop, int effect, int edgeWidth, int edgeAlpha, bool ignore,
                       const std::string& caption);
    bool PushLayerPropMany(const CMangaDoc& doc, const std::vector<int>& indexes, const std::string& caption);
    bool PushLayerPropLM(const CMangaLayer& layer, int index, const std::string& caption);
    bool PushLayerVisibles(const CMangaDoc& doc, const std::string& caption);
    bool PushLayerCombineInFolder(const CMangaDoc& doc, const std::string& caption);

    bool PushVector(const CVectorObject& object, int layer, int index, const std::string& caption);
    bool PushVectorAdd(int layer, int index, const std::string& caption);
    bool PushVectorDelete(const CVectorObject& object, int layer, int index, const std::string& caption);
    bool PushVectorProp(const TVectorProp& prop, int layer, int index, const std::string& caption);
    bool PushVectorInsert(int first, int second, int third, const std::string& caption);
    // With wholeObjects the moved objects are also kept as they stand, for a
    // move that a snap finishes with a shift of each object's own: undo and
    // redo then put back those copies rather than offsetting by (dx, dy).
    bool PushVectorMoves(CMangaLayer& layer, int index, double dx, double dy, const std::string& caption,
                         bool wholeObjects = false);
    bool PushVectorRotates(CMangaLayer& layer, int index, double a, double b, double c, const std::string& caption);

    bool PushMatAdd(const CMangaLayer& layer, int index, const CImageTile32& image, const std::string& caption);
    bool PushMatDelete(const CMangaLayer& layer, int index, const std::string& caption);
    bool PushMatMove(const CMangaLayer& layer, int index, const std::string& caption);
    bool PushMatInsert(const CMangaLayer& layer, int index, int from, int to, const std::string& caption);
    bool PushPenMove(int index, double dx, double dy, const std::vector<int>& strokes, const std::string& caption);

    CMangaDoc* m_doc;
    int m_tileMode = 2;
    int m_serial = 1;
    TUndoRecord m_undo[kSlots];
    TUndoRecord m_redo[kSlots];
    int m_count = 0;
    int m_index = 0;
    int m_undone = 0;
    int m_pushTime = 0;
    int m_steps = 0;

private:
    static int Wrap(int slot) { return ((slot % kSlots) + kSlots) % kSlots; }
    // Drops the oldest records until records and twins fit the budget.
    void TrimToBudget();
    // After an undo's capture: drops the oldest records not undone, then the
    // newest undone ones, until records and twins fit the budget; the record
    // just undone and its twin always stay.
    void TrimAfterUndo();
    // Clears the record and twin of a slot.
    void ClearSlot(int slot);
    int64_t GetSlotMemory(int slot) const;
    // Every record committed, undone or redone marks the document modified
    // and steps its change count by step (+1 or -1).
    void MarkChange(int step);
    // Notes whether the document is marked modified, for ReturnRecord.
    void KeepMarkForReturn();
    // Commits the record when its captures kept everything; otherwise
    // clears it and the history. Returns captured.
    bool Finish(bool captured);
    // NewRecord with the kind and caption set.
    TUndoRecord& Begin(int kind, const std::string& caption);
    // Fills the twin with what undoing record will overwrite in doc; false
    // when a capture could not keep it (the twin is then never redone).
    bool CaptureRedo(TUndoRecord& twin, const TUndoRecord& record, CMangaDoc* doc);
    // Per twin: whether its capture kept everything.
    bool m_redoable[kSlots] = {};
    bool m_markedBeforeTake = false;
    std::atomic<bool> m_recordFailed{false};
};

} // namespace vask
