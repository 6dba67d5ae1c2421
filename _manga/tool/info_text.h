// The information texts the canvas window shows next to the cursor: the
// pointer position, the size of a shape being dragged, the offset of a move,
// the pixel values under the eyedropper and a one-line hint for the current
// tool. The edit context decides when each is built (its SetInfoText*
// calls); the modifier-key hint is CMangaTools::UpdateModifierHint.
#pragma once

#include "_manga/core/wstring.h"

namespace vask {

class CMangaEdit;

// "( x, y )": rounded half away from zero and grid-snapped for the select and
// fill groups, the floor of the raw point for the brush group, else the
// floor of the grid-snapped point.
WString PointerPositionText(CMangaEdit* edit);
// The size of the dragged rectangle; without square and from-centre
// options also its corners and its size in centimetres.
WString ShapeSizeText(CMangaEdit* edit);
// "-> ( dx, dy )" of a drag, a free transform or a layer move; empty otherwise.
WString MoveOffsetText(CMangaEdit* edit);
// The composite colour, the current layer's and mask's values under the
// pointer (means over the eyedropper square), or the liquify displacement.
WString PixelInfoText(CMangaEdit* edit);
// The hint for the current tool, the held keys and the ruler; empty
// without a current layer.
WString ToolHintText(CMangaEdit* edit);
// Why a tool of the brush group cannot draw on the current layer:
// hidden, locked, being processed, or of a kind the brush cannot draw on (a
// text layer among them); empty when it can, or for another tool.
WString BrushRefusalText(CMangaEdit* edit);
WString EmptyText();

} // namespace vask
