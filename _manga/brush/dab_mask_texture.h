// The texture of a tip block handed to the records a dab is painted with: the
// dab's mask record (TDabMask::FromBrush, declared with the record) and the
// paint contexts of every depth.
#pragma once

#include "_manga/pixel/paint_context.h"

#include <cstdint>

namespace vask {

class CBrushEngine;
class CBrushInfo;

// The block's dab texture, operation, strength at its current inputs and
// the engine's texture offset of the block, written into the context.
// Instances: 8, 16, 32 and 64-bit contexts.
template <class TPixel>
void SetContextTexture(TPaintContext<TPixel>& ctx, const CBrushInfo& brush, int32_t block, const CBrushEngine& engine);

extern template void SetContextTexture<TPixel8>(TPaintContext8&, const CBrushInfo&, int32_t, const CBrushEngine&);
extern template void SetContextTexture<TPixel16>(TPaintContext16&, const CBrushInfo&, int32_t, const CBrushEngine&);
extern template void SetContextTexture<TPixel32>(TPaintContext32&, const CBrushInfo&, int32_t, const CBrushEngine&);
extern template void SetContextTexture<TPixel64>(TPaintContext64&, const CBrushInfo&, int32_t, const CBrushEngine&);

} // namespace vask
