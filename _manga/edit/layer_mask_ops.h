// The edit operations on the current layer's mask.
#pragma once

namespace vask {

class CMangaEdit;

// Undo "Remove Mask"; the mask deleted (the layer edited again), the layer
// rebuilt and the current-layer working copies taken again. False without
// a current layer.
bool RemoveLayerMask(CMangaEdit* edit);
// Undo "Layer Mask", "Apply Mask" and "Enable LM" on the current layer's
// mask: add one when it has none, merge it into the layer, flip its enabled
// flag. Not built yet: each does nothing and returns false.
bool AddLayerMask(CMangaEdit* edit);
bool ApplyLayerMask(CMangaEdit* edit);
bool ToggleLayerMask(CMangaEdit* edit);

} // namespace vask
