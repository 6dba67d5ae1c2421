// The edit operations that flatten parts of the layer stack: the current
// layer into the one below it, a folder into one layer, the marked layers
// into one layer, the whole stack into one 32-bit layer, and dissolving a
// folder while keeping its members. Each records one undo step; the pixel
// work of the first three is the document's. One whose record of the whole
// document cannot be made for want of memory changes nothing (the history's
// TakeRecordFailed tells).
#pragma once

namespace vask {

class CMangaEdit;

// What "Merge All" keeps as layers beside the composite.
struct TMergeAllOptions {
    bool keepHidden = false;
    bool keepText = false;
    bool includeBackground = true;
};

// The choices of the previous "Merge All" run, for the process's life.
TMergeAllOptions& LastMergeAllOptions();

// The current layer into the one below ("Merge Down"). False, with nothing
// recorded, for the bottom layer, an empty stack or a lower layer that takes
// no pixels (16-bit grey, folder, vector, text, pen, adjustment), so the
// upper layer is never lost.
bool MergeDown(CMangaEdit* edit);
// "Merge Folder": the current folder becomes one 32-bit layer. Nothing,
// with nothing recorded, unless CanMergeFolder (a folder with members,
// room for the new layer).
void MergeFolder(CMangaEdit* edit);
// "Merge Selected": the marked layers (two or more) become one layer;
// nothing, with nothing recorded, unless CanMergeSelected.
void MergeMarked(CMangaEdit* edit);
// "Cancel Folder": the current folder's direct members move out one level
// and the folder entry goes; nothing, with nothing recorded, unless
// CanUngroup.
void CancelFolder(CMangaEdit* edit);
// "Merge All": the composite (with the document background when asked,
// text left out when text layers are kept) becomes a new 32-bit layer at
// the bottom; only the layers the options keep stay above it. With the
// background option the document background becomes transparent.
void MergeAll(CMangaEdit* edit, const TMergeAllOptions& options);
// "Merge All": the document reset to one 32-bit layer holding the composite
// on the document background.
void MergeAllFlat(CMangaEdit* edit);

} // namespace vask
