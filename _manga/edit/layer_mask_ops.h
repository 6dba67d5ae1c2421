// The edit operations on the current layer's mask.
#pragma once

namespace vask {

class CMangaEdit;

// Undo "Remove Mask"; the mask deleted (the layer edited again), the layer
// rebuilt and the current-layer working copies taken again. False without
// a current layer.
bool RemoveLayerMask(CMangaEdit* edit);

} // namespace vask
