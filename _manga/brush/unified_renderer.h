// The dab renderer of unified brushes (RenderDabUnified, declared with the
// other renderers) and the parts of it that live in their own sources: the
// canvas mixing of "layer" brushes (unified_mixing.cpp) and the roller strip
// (unified_roller.cpp). One dab deals with one tip block and one tip; what
// the stages work out for it travels in a TUnifiedDab.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <vector>

namespace vask {

class CBrushEngine;
class CBrushInfo;
class CImage32;
class CImage8;
class TUnifiedTip;
struct TBrushTip;
struct TDab;
struct TTipImage;

struct TUnifiedDab {
    CBrushEngine* m_engine = nullptr;
    TDab* m_dab = nullptr;
    CBrushInfo* m_brush = nullptr;
    // The dab's tip block and its tip.
    int32_t m_block = 0;
    TUnifiedTip* m_tips = nullptr;
    const TBrushTip* m_tip = nullptr;
    // Tip radius and axis radii.
    double m_radius = 0.0;
    double m_radiusX = 0.0;
    double m_radiusY = 0.0;
    // The centre after the position offset, document coordinates.
    double m_x = 0.0;
    double m_y = 0.0;
    bool m_antiAlias = false;
    uint32_t m_opacity16 = 0;
    uint32_t m_opacity8 = 0;
    // Drawn into the coverage image (else the colour image).
    bool m_coverage = true;
    bool m_canvasMix = false;
    bool m_smudge = false;
    bool m_blur = false;
    bool m_watercolor = false;
    TPixel64 m_colour;
    // The mixing region: layer coordinates until the capture, then document ones.
    TRect m_region;
    // Roller: whether the trail holds three centres, its band and advance.
    bool m_rollerReady = false;
    std::vector<TPointD> m_corners;
    double m_advance = 0.0;
};

// The block opacity f of a tip: its opacity percent times the block's
// opacity, raised to the opacity by interval (1 - (1 - f)^interval, 1 - f
// at least 0.001) for normal drawing below interval 1 without anti-aliasing
// priority.
double GetBlockOpacityFactor(const TUnifiedTip& block, const TBrushTip& tip);

// The paint operation of a bitmap dab on the colour path: 56 (57 keeping
// the alpha) for watercolour, else 58 (maximum) with anti-aliasing
// priority, else normal (keeping the alpha only when mixing with the canvas).
int32_t GetUnifiedBitmapOp(bool watercolor, bool prioritizeAA, bool canvasMix, bool protectAlpha);

// ---- canvas mixing (unified_mixing.cpp) ----
// The mix percentage of the watercolour model: the block's, with 100 held
// at 99 unless the water is 100.
int32_t GetWatercolorMix(const TUnifiedTip& block, int32_t water);
// Copies the stroke-start cells of the mixing region into the block's colour
// image (and, for blur, their blurred copy); moves the region into document
// coordinates for a normal block. The first dab restarts the block's cells.
void CaptureStrokeStart(TUnifiedDab& u);
// The watercolour model: the dab colour mixed with the canvas under the dab
// and the colour carried from the stroke's start. False when the result has
// no alpha (the dab draws nothing).
bool MixWatercolor(TUnifiedDab& u);
// The smudge post-pass: the colour image one dab step back laid over the
// colour image through the dab's coverage, which is then cleared.
void SmudgeCanvas(TUnifiedDab& u);
// The blur post-pass: the blurred stroke-start copy laid over the colour
// image through the stroke's accumulated coverage.
void BlurCanvas(TUnifiedDab& u);

// ---- roller strip (unified_roller.cpp) ----
// The trail takes the centre; with three centres the band's corners and advance.
void AdvanceRoller(TUnifiedDab& u);
// The dab's rectangle and the mixing region from the band.
void SetRollerBounds(TUnifiedDab& u);
// Lays the block's tips into a strip from where the roll stands and maps it
// onto the band; false when the draw count is used up, the block has no tip
// image cache or the strip cannot be made.
bool DrawRollerStrip(TUnifiedDab& u);

// The tip image cache entry of roll step n (modulo the block's tips); null
// without a cache.
const TTipImage* GetTipImageEntry(int32_t n, double pressure, double speed, TUnifiedTip& block, uint32_t startTime);
// The ink or colour level of that entry to draw at size (a level between
// one and two times the size; level 0 without smoothing); null without one.
const CImage8* GetTipInkLevel(int32_t n, double pressure, double speed, TUnifiedTip& block, uint32_t startTime,
                              double size, uint8_t smooth);
const CImage32* GetTipColorLevel(int32_t n, double pressure, double speed, TUnifiedTip& block, uint32_t startTime,
                                 double size, uint8_t smooth);

} // namespace vask
