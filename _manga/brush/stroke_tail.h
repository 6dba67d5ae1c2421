// What the brush engine keeps of a stroke's provisional tail (the stretch
// from the last final sample to the pen, drawn before later samples fix its
// curve) to take it back exactly: the engine's per-stroke state as it stood
// before the tail, and the tiles the tail's dabs reach of the target image
// and of the coverage work images, copied before they were drawn on.
#pragma once

#include "_manga/brush/brush_dab.h"
#include "_manga/core/dirty_region.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vask {

class CBrushInfo;

struct TStrokeTail {
    static constexpr int kTipCount = 3;

    // ---- the engine's state before the tail ----
    int32_t m_lastEnd = 0;
    int32_t m_cachedSegment = 0;
    double m_cachedSegmentLength = 0.0;
    int32_t m_aheadFirst = 0;
    int32_t m_aheadEnd = 0;
    double m_walkEnd[kTipCount] = {};
    TDab m_walkDab[kTipCount];
    uint8_t m_firstDab[kTipCount] = {};
    uint8_t m_gateOpen[kTipCount] = {};
    TPointD m_lastDabPos[kTipCount];
    double m_lastDabRadius[kTipCount] = {};
    std::vector<int32_t> m_dabCounters[kTipCount];
    size_t m_dabCount[kTipCount] = {};
    double m_scatterRemainder[kTipCount] = {};
    double m_scatterTotal[kTipCount] = {};
    TRect m_dirtyBounds;
    CDirtyRegion m_dirtyRegion;
    uint32_t m_randState = 0;
    // Holds the scatter counts; not owned.
    CBrushInfo* m_brush = nullptr;

    // ---- the pixels ----
    // Set while the tail's dabs are placed: the first list placed has its
    // tiles saved before it is drawn.
    bool m_saving = false;
    // The tiles could not all be saved; nothing of the tail was drawn.
    bool m_failed = false;
    // The tail is drawn and not yet taken back.
    bool m_drawn = false;
    // The saved tiles: of the target image in target coordinates, and of
    // the work images at m_bufferRect (moved by the area origin).
    TRect m_targetRect;
    TRect m_bufferRect;
    // The area the tail applied to the target (target coordinates).
    TRect m_appliedRect;
    CImageTile64 m_target64{0, 0};
    CImageTile32 m_target32{0, 0};
    CImageTile16 m_target16{0, 0};
    CImageTile8 m_target8{0, 0};
    CImageTile1 m_target1{0, 0};
    CImageTile8 m_coverage8{0, 0};
    CImageTile16 m_coverage16{0, 0};
};

} // namespace vask
