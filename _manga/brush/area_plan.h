// What area application does for one rectangle, decided from the draw type,
// the target kind, the erase and protect-alpha flags, the script mode and the
// stroke colour: whether the layer is first restored from the working copy,
// and which work images are composited into it with which paint operation,
// colour and opacity. The engine runs the plan; keeping the choice apart
// lets every combination be checked without pixels.
#pragma once

#include <cstdint>

namespace vask {

class CBrushInfo;
struct TStrokeColor;

// The work image a compositing step reads (document coordinates).
enum TAreaSource : int32_t {
    kAreaCoverage8 = 0,
    kAreaCoverage16 = 1,
    kAreaColor32 = 2,
    kAreaColor64 = 3,
    kAreaEdgeOuter8 = 4,
    kAreaEdgeInner8 = 5,
};

// How a step composites: tile by tile on the calling thread, tile by tile
// over the worker threads, or through the general (unaligned) blit.
enum TAreaForm : int32_t {
    kAreaTiled = 0,
    kAreaParallel = 1,
    kAreaBlit = 2,
};

// The work of the draw type beyond plain compositing.
enum TAreaAction : int32_t {
    kAreaNothing = 0,
    kAreaComposite = 1,
    kAreaBlurMix = 2,
    kAreaEraseThrough = 3,
    kAreaCopyStamp = 4,
    kAreaPattern = 5,
    kAreaLiquify = 6,
    kAreaUnified = 7,
};

struct TAreaComposite {
    int32_t m_source = kAreaCoverage8;
    int32_t m_form = kAreaTiled;
    int32_t m_op = 0;
    // In the destination's range: 0..255, or 0..65535 for 16 and 64 bits.
    uint32_t m_opacity = 0;
    // The destination pixel's value: the bit, grey or ink value, 0xAARRGGBB,
    // or a 64-bit pixel as A << 48 | R << 32 | G << 16 | B.
    uint64_t m_color = 0;
    // Painted into the edge brushes' colour image instead of the layer.
    bool m_toScratch = false;
};

struct TAreaPlan {
    static constexpr int kMaxSteps = 3;

    int32_t m_action = kAreaNothing;
    // The rectangle of the layer first goes back to the working copy.
    bool m_restore = false;
    // The layer's cells are first copied into the source work image.
    bool m_backup = false;
    // The edge brushes' colour image is emptied after the steps.
    bool m_clearScratch = false;
    int32_t m_count = 0;
    TAreaComposite m_steps[kMaxSteps];
};

// The inputs of the choice besides the brush and the colour record.
struct TAreaState {
    int32_t m_drawType = 0;
    // 1, 2, 3, 4 or 5 (1-, 8-, 16-, 32- and 64-bit targets).
    int32_t m_targetKind = 0;
    bool m_erase = false;
    bool m_protectAlpha = false;
    // The script's draw mode (draw type 10 only).
    int32_t m_scriptMode = 0;
};

TAreaPlan GetAreaPlan(const TAreaState& state, const CBrushInfo& brush, const TStrokeColor& color);

// The stroke colour of the plain types for a target kind: the 1-bit value,
// the 8-bit ink 255 - mean, the 16-bit ink (255 - mean) x 256 (65535 for
// black), the colour, or the colour widened to 64 bits.
uint64_t GetAreaColor(int32_t kind, uint32_t color);

} // namespace vask
