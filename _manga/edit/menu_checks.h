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
bool CanFlipLayers(CMangaEdit* edit);
// At most one layer marked, the current layer shown and unlocked, and a text
// layer, a folder or a raster layer with pixels.
bool CanAlignLayer(CMangaEdit* edit);
// A pending layer move, except while a running free transform is unchanged.
bool CanDeterminePosition(CMangaEdit* edit);
// No free transform runs, or the running one has changes.
bool CanNudgeLayer(CMangaEdit* edit);

} // namespace vask
