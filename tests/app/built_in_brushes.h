// The number of brushes of the built-in list a start falls back to when no
// brush list can be read.
#pragma once

#include "_manga/brush/brush_info.h"
#include "panels/brush_presets.h"

#include <vector>

inline size_t builtInBrushCount()
{
    std::vector<vask::CBrushInfo> brushes;
    TUnsavedFiles refused;
    appendDefaultBrushSet(brushes, brushPresetFolder(), refused);
    return brushes.size();
}
