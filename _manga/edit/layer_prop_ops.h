// The edit operations that change layer properties without touching pixels:
// blend mode, opacity, clipping, draft, lock, protect alpha, the reference
// layer, the drawing colour of one-bit and grey layers, the list's colour
// label and the record before a visibility change. Each records the
// previous property records as one undo step.
//
// The toggles and the opacity follow the marking rule: exactly one marked
// layer means the current layer alone (caption "X"); otherwise every layer
// marked itself ("X2"; folder members are not added), all set to the one
// new value, the inverse of the current layer's flag for a toggle.
#pragma once

#include <cstdint>
#include <string>

namespace vask {

class CMangaDoc;
class CMangaEdit;
class CMangaLayer;
class CMangaUndo;

// One UNDO_LAYER_PROP record of the layer at index: its property record
// and its effect values as they are now.
void PushPropOf(CMangaUndo& undo, CMangaLayer& layer, int32_t index, const std::string& caption);

// The current layer's blend mode (0..24), "Layer Property (Blend)".
void SetLayerBlendMode(CMangaEdit* edit, int32_t mode);
void SetLayersOpacity(CMangaEdit* edit, int32_t opacity);
// Several layers: a layer inside a closed folder keeps its clipping.
void ToggleLayersClipping(CMangaEdit* edit);
void ToggleLayersDraft(CMangaEdit* edit);
void ToggleLayersLocked(CMangaEdit* edit);
void ToggleLayersProtectAlpha(CMangaEdit* edit);
// The flag of layer index toggled, every other layer's cleared ("Reference").
void ToggleReferenceLayer(CMangaEdit* edit, int32_t index);
// The foreground colour (opaque) as drawing colour of the selected one-bit
// and grey layers ("LayerColor"); nothing recorded without a selected
// raster layer.
void SetLayerColorFromForeground(CMangaEdit* edit);
// The label colour of the marked layers and their members ("UI Color").
void SetLayersUIColor(CMangaEdit* edit, uint32_t colour);
// The label colour of the layer list's menu entry 0..10 (0: none); 0 outside.
uint32_t GetLayerUIColorOfEntry(int32_t entry);
// Records every layer's visible flag ("Layer Visible") before the caller changes them.
void RecordLayerVisibility(const CMangaDoc& doc, CMangaUndo& undo);

} // namespace vask
