// Dab renderers: one plain function per brush type that paints one dab into
// the engine's current target. A renderer first grows the dab's rect over
// what it may paint and sets *drawn to 1 when it drew for the target kind.
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

class CBrushEngine;
class CDirtyRegion;
struct TDab;

typedef void (*DabRenderer)(CBrushEngine* engine, TDab* dab, uint8_t* drawn);

// The renderer of a draw type; the pen for any id outside 0..20.
DabRenderer GetDabRenderer(int32_t drawType);

// The plain types (dab_renderers_plain.cpp).
void RenderDabPen(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabAir(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabErase(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabDot(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabEdge(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabEdge2(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabProgram(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabCopyStamp(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabLiquify(CBrushEngine* engine, TDab* dab, uint8_t* drawn);

// The wet and mixing types (wet_renderers.cpp).
void RenderDabWatercolor(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabBlur(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabFinger(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabMix(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
// The tip-image types (bitmap_renderers.cpp).
void RenderDabBitmap(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabBitmapWc(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabScatter(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabScatterWc(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabScatterMix(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
// Pattern (pattern_renderer.cpp) and roller (roller_renderer.cpp).
void RenderDabPattern(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
void RenderDabRoller(CBrushEngine* engine, TDab* dab, uint8_t* drawn);
// The unified type (unified_renderer.cpp).
void RenderDabUnified(CBrushEngine* engine, TDab* dab, uint8_t* drawn);

// The area of a stored dab list: region and rect are cleared, then each dab
// adds the square around its truncated centre grown by its truncated radius
// plus 2 on every side.
void AddDabsToRegion(const std::vector<TDab>& dabs, CDirtyRegion& region, TRect& rect);

} // namespace vask
