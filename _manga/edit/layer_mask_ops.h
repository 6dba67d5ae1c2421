// The edit operations on the current layer's mask.
#pragma once

namespace vask {

class CMangaEdit;

// Undo "Layer Mask"; a layer without a mask gets a document-sized empty one
// that takes the edits. False without a current layer.
bool AddLayerMask(CMangaEdit* edit);
// Undo "Remove Mask"; the mask deleted (the layer edited again), the layer
// rebuilt and the current-layer working copies taken again. False without
// a current layer.
bool RemoveLayerMask(CMangaEdit* edit);
// Undo "Apply Mask" (the whole layer); a raster layer's pixels lose their
// alpha (or grey) by the mask, which goes. A vector layer keeps both.
bool ApplyLayerMask(CMangaEdit* edit);
// Undo "Enable LM" and the mask's enabled flag turned over; a disabled mask
// gives the edits back to the pixels. False without a mask.
bool ToggleLayerMaskEnabled(CMangaEdit* edit);

} // namespace vask
