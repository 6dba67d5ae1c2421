// Whether the layer commands of the menus and option bars can act on the
// edit context's document now. Each answers false without a current layer.
#pragma once

#include <cstdint>

namespace vask {

class CMangaEdit;

// False while a free transform runs; else some selected layer converts to
// the depth 1, 8 or 32.
bool CanConvertLayers(CMangaEdit* edit, int32_t depth);
// At most one layer marked, and the current layer raster or vector, or a
// folder while no selection exists.
bool CanTransformCurrentLayer(CMangaEdit* edit);
// At most one layer marked, the current layer shown and unlocked, and a text
// layer, a folder or a raster layer with pixels.
bool CanAlignLayer(CMangaEdit* edit);
// A pending layer move; while a free transform runs, only when the move tool
// started it.
bool HasPendingLayerMove(CMangaEdit* edit);
// No free transform runs, or the move tool started the running one.
bool IsTransformIdleOrPreview(CMangaEdit* edit);

// The layer mask entries of the layer menu, on the current layer: add when
// it has no mask and is not a text layer, apply when it is a raster layer
// with an enabled mask, remove and enable/disable when it has a mask.
bool CanAddLayerMask(CMangaEdit* edit);
bool CanRemoveLayerMask(CMangaEdit* edit);
bool CanApplyLayerMask(CMangaEdit* edit);
bool CanToggleLayerMask(CMangaEdit* edit);

} // namespace vask
