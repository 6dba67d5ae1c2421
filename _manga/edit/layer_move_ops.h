// Moving layers by their pending offsets: the move tool's drag sets the
// pending move of the layers it moves and its release commits it. Nothing
// moves yet: the layer moves come with the move operations.
#pragma once

#include <cstdint>

namespace vask {

class CMangaEdit;

// Sets (replace) or adds to the pending move of the moved layers.
inline void SetPendingMove(CMangaEdit*, double, double, bool) {}
// Commits the pending move of the moved layers (snap: to whole pixels),
// then clears every pending offset; update flags, 0 when nothing moved.
inline uint32_t FinishMove(CMangaEdit*, bool)
{
    return 0;
}

} // namespace vask
