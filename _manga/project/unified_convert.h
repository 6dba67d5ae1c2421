// Conversion of a classic brush into a unified brush (type 19) in place. A
// classic brush already keeps its general settings in tip block 0; the
// conversion sets what its type id and parameters expressed: destination,
// erasing, stroke mixing, scattering, the tip kind, the tip's opacity and the
// dab interval. Parameters without a unified counterpart are dropped.
#pragma once

namespace vask {

class CBrushInfo;

// False for the blur, program and unified types.
bool CanConvertToUnified(const CBrushInfo& brush);
// Nothing when the brush cannot be converted.
void ConvertToUnified(CBrushInfo& brush);
// When tip 0 of block 0 is a project file (".kzp") of the brush bitmap
// folder, appends one copy of it per further layer of the project (layer
// indices 1, 2, ...), while the block holds fewer than its most tips.
void ExpandProjectTips(CBrushInfo& brush);

} // namespace vask
