// What a layer's edits go to (its pixels or its mask) and the link that has
// pixels and mask edited together, as undoable steps of the layer list.
#pragma once

#include <cstdint>
#include <string>

namespace vask {

class CMangaDoc;
class CMangaEdit;
class CMangaUndo;

// target 0 the pixels, 1 the mask. One property record with the caption
// when the target asked differs from the layer's; a missing or disabled
// mask keeps the pixels edited all the same. False (no record) for a target
// already in place, another target value or a missing layer.
bool SetLayerEditTarget(CMangaEdit* edit, int32_t index, int32_t target, const std::string& caption);
// Flips the mask link of a layer with a mask under one property record;
// false (no record) for a layer without a mask.
bool ToggleLayerMaskLink(CMangaEdit* edit, int32_t index, const std::string& caption);
// The "Layer Visible" record of every layer's visibility.
bool PushLayerVisibleUndo(const CMangaDoc& doc, CMangaUndo* undo);

} // namespace vask
