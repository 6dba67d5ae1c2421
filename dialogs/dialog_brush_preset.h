// The preset brush dialog. Not built yet: nothing opens and nothing is added.
#pragma once

// Runs the preset brush dialog modally, without a parent; on OK the chosen
// preset is added to the brush list.
inline void runBrushPresetDialog() {}
