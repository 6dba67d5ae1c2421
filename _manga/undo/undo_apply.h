// Undo and redo of one recorded edit: the record that the undo stack hands
// out (for undo the step's record, its twin first filled with the state it
// overwrites; for redo that twin) is applied to the document, the document's
// derived caches and the view are refreshed, and the UpdateFlags bits of
// the user-interface parts to refresh come back.
//
// A record always describes the state to put in place; only the kinds that
// redo by running the step again, or that move by a signed amount, read the
// direction. An index of a record outside its stack or list skips that
// payload; the refresh still runs.
#pragma once

#include "_manga/core/rect.h"

namespace vask {

class CMangaDoc;
class CMangaUndo;
class CMangaView;
struct TUndoRecord;

// ApplyUndoRecord with direction 0 / 1.
int UndoStep(CMangaDoc* doc, CMangaView* view, CMangaUndo* undo, int* kindOut, bool* failed = nullptr);
int RedoStep(CMangaDoc* doc, CMangaView* view, CMangaUndo* undo, int* kindOut, bool* failed = nullptr);
// direction 0 undo, 1 redo (any other value applies nothing). kindOut gets
// -1, then the applied kind. The view may be null. Returns the kind's
// UpdateFlags, 0 when nothing was applied. failed (when given) tells
// whether the record could not be put in place for want of memory: the
// document and the history are then as they were before the call.
int ApplyUndoRecord(int direction, CMangaDoc* doc, CMangaView* view, CMangaUndo* undo, int* kindOut,
                    bool* failed = nullptr);
// A new layer at index of the stack, current and the only marked one,
// restored from the record's layer snapshot and marked modified. Nothing
// when the stack is full.
void ReinsertLayer(CMangaDoc& doc, const TUndoRecord& record, int index);

// The UpdateFlags of a record kind (0 outside 0..49).
int GetUndoKindFlags(int kind);

// What the appliers of the record kinds receive.
struct TUndoApply {
    bool IsRedo() const { return direction == 1; }
    // The sign of a signed amount: +1 redo, -1 undo.
    int Sign() const { return IsRedo() ? 1 : -1; }

    int direction;
    CMangaDoc& doc;
    CMangaView* view;
    const TUndoRecord& record;
    // The document's size before the record was applied.
    int width;
    int height;
    // Set by an applier whose pixels could not be put back for want of
    // memory; it has then changed nothing.
    bool& failed;
};

// The appliers of the record kinds; each returns false for a kind that is
// not its own. Document, pixel, selection, liquify and pen records:
bool ApplyDocumentRecord(const TUndoApply& apply);
// Layer contents, stack order, folders, masks, properties and moves:
bool ApplyLayerRecord(const TUndoApply& apply);
// Vector objects and material items:
bool ApplyObjectRecord(const TUndoApply& apply);

} // namespace vask
