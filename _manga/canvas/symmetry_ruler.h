// The symmetry ruler of a canvas: how many copies of a stroke are drawn and
// where each copy of a point lies. Copied whole by assignment.
//
// Not built yet beyond its state and copy count: MapPoint leaves every point
// where it is.
#pragma once

#include <cstdint>

namespace vask {

enum TSymmetryMode : int32_t {
    kSymmetryOff = 0,
    kSymmetryMirror = 1,
    kSymmetryRotation = 2,
    kSymmetryTiling = 3,
};

class CSymmetryRuler {
public:
    // Mirror 2; rotation the divisions (twice that when mirrored); tiling
    // (tiles x + 2) x (tiles y + 2); otherwise 1.
    int32_t GetCopyCount() const;
    // Moves the point (document coordinates) to the given copy of it.
    void MapPoint(double& x, double& y, int32_t copy, int32_t canvasWidth, int32_t canvasHeight, double anchorX,
                  double anchorY) const;

    int32_t m_mode = kSymmetryOff;
    // Mirror: 0 or 1.
    int32_t m_axis = 0;
    // Rotation.
    int32_t m_divisions = 1;
    uint8_t m_mirrored = 0;
    // Tiling.
    int32_t m_tilesX = 0;
    int32_t m_tilesY = 0;
};

// The process-wide rulers the main window's symmetry commands set: one for
// the brush and dot tools, one for the shape tools. GUI thread writes; a
// stroke copies the brush ruler at its start.
extern CSymmetryRuler BrushSymmetryRuler;
extern CSymmetryRuler ShapeSymmetryRuler;

} // namespace vask
