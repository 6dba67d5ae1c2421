/*
 * Runs one undo or redo step: it takes a record from the history, offers it to the document, layer
 * and object appliers in turn, then refreshes caches and view and returns the flags of the kind.
 * An applier short of memory reports through a shared flag, and the record then goes back to the
 * history without a refresh.
 */
#include "_manga/undo/undo_apply.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"

namespace vask {

namespace {

// LAYER 0x1, NAVI 0x10, NAVI_R 0x20, OBJECT_R 0x80, CHILD 0x100, CHILD_R
// 0x200, LAYER_R 0x800; by kind 0..49.
const int kKindFlags[] = {
    0xAA0, 0x200, 0x220, 0xA1,  0x220, 0x200, 0x11,  0x11,  0x11,  0x11,  // 0..9
    0x100, 0x11,  0x8A0, 0x8A0, 0x8A0, 0xAA0, 0xAA0, 0xAA0, 0xAA0, 0x8A0, // 10..19
    0x8A0, 0x8A0, 0x820, 0x820, 0x8A0, 0x8A0, 0x820, 0xAA0, 0xAA0, 0xAA0, // 20..29
    0xAA0, 0xAA0, 0x21,  0xA1,  0xA1,  0xA1,  0x81,  0x81,  0xA1,  0xA1,  // 30..39
    0xA1,  0xA1,  0x21,  0x21,  0x20,  0x21,  0x11,  0x11,  0x11,  0x8A0,  // 40..49
};
// Follows the table's length, so the range check in GetUndoKindFlags stays right when a kind is
// appended.
const int kKindCount = static_cast<int>(sizeof kKindFlags / sizeof kKindFlags[0]);

// The pixel-rectangle kinds redraw their own rectangle instead of the whole view.
bool IsPartialRefreshKind(int kind)
{
    return kind == UNDO_RECT_64 || kind == UNDO_RECT_32 || kind == UNDO_RECT_8 || kind == UNDO_RECT_1 ||
           kind == UNDO_RECT_LM || kind == UNDO_PEN_32 || kind == UNDO_PEN_64;
}

bool IsLiquifyKind(int kind)
{
    return kind == UNDO_LAYER_LIQUIFY || kind == UNDO_LAYER_LIQUIFY_DONE;
}

// Liquify kinds keep the saved tiles. The partial kinds return early because their appliers have
// already redrawn the rectangle; UNDO_RECT_S is not among them and gets the full redraw.
void Refresh(int kind, CMangaDoc& doc, CMangaView* view)
{
    if (!IsLiquifyKind(kind))
        doc.ClearSavedTiles();
    doc.ClearVectorObjectFlags();
    if (IsPartialRefreshKind(kind) || view == nullptr)
        return;
    view->InvalidateAll();
    view->Update();
}

// Only undo needs the document, as its twin is filled from it. The caller does not free the
// record.
TUndoRecord* TakeRecord(int direction, CMangaDoc* doc, CMangaUndo* undo)
{
    if (direction == 0)
        return undo->TakeUndo(doc);
    if (direction == 1)
        return undo->TakeRedo();
    return nullptr;
}

} // namespace

int GetUndoKindFlags(int kind)
{
    return kind >= 0 && kind < kKindCount ? kKindFlags[kind] : 0;
}

int UndoStep(CMangaDoc* doc, CMangaView* view, CMangaUndo* undo, int* kindOut, bool* failed)
{
    return ApplyUndoRecord(0, doc, view, undo, kindOut, failed);
}

int RedoStep(CMangaDoc* doc, CMangaView* view, CMangaUndo* undo, int* kindOut, bool* failed)
{
    return ApplyUndoRecord(1, doc, view, undo, kindOut, failed);
}

int ApplyUndoRecord(int direction, CMangaDoc* doc, CMangaView* view, CMangaUndo* undo, int* kindOut, bool* failed)
{
    if (kindOut != nullptr)
        *kindOut = -1;
    if (failed != nullptr)
        *failed = false;
    if (doc == nullptr || undo == nullptr || (!undo->CanUndo() && !undo->CanRedo()))
        return 0;
    // Must come before the stroke buffer is cleared, since filling a liquify twin reads the
    // displacement from that buffer.
    const TUndoRecord* record = TakeRecord(direction, doc, undo);
    doc->GetStrokeBuffer().Clear(true, false);
    if (record == nullptr)
        return 0;
    const TCursorHandle cursor = BeginWaitCursor();
    if (kindOut != nullptr)
        *kindOut = record->kind;
    // A local flag, because the caller's failed pointer may be null while TUndoApply needs
    // something to refer to.
    bool unapplied = false;
    const TUndoApply apply{direction, *doc, view, *record, doc->GetWidth(), doc->GetHeight(), unapplied};
    // An applier answers true for its own kind even when it failed, so the chain stops there and
    // the outcome is read from unapplied.
    if (!ApplyDocumentRecord(apply) && !ApplyLayerRecord(apply))
        ApplyObjectRecord(apply);
    if (unapplied) {
        undo->ReturnRecord(direction == 1);
        EndWaitCursor(cursor);
        if (kindOut != nullptr)
            *kindOut = -1;
        if (failed != nullptr)
            *failed = true;
        return 0;
    }
    Refresh(record->kind, *doc, view);
    EndWaitCursor(cursor);
    return GetUndoKindFlags(record->kind);
}

} // namespace vask
