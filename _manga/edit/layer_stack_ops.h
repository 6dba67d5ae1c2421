// The layer operations that re-order the stack. Not built yet: nothing moves
// and no update is reported.
#pragma once

#include <cstdint>

namespace vask {

class CMangaEdit;

// Moves the dragged layer (or, with several marked, the marked layers as one
// block) to the stack position under the parent id, recording the undo step
// when asked; the update flags.
uint32_t MoveLayersInStack(CMangaEdit* edit, int32_t destination, int32_t source, int32_t parentId, bool recordUndo);

} // namespace vask
