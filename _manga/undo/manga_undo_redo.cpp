#include "_manga/undo/manga_undo.h"

namespace vask {

// The per-kind capture of the state an undo overwrites; until it is built
// a twin carries only the members TakeUndo copies.
bool CMangaUndo::CaptureRedo(TUndoRecord&, const TUndoRecord&, CMangaDoc*)
{
    return true;
}

} // namespace vask
