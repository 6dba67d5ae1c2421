// The symmetry ruler: how one drawn point is repeated, mirrored, rotated
// about a centre in N divisions (optionally also mirrored) or tiled, how many
// copies a point has and where copy k lies. Copied whole by assignment. Two
// process-wide rulers exist, the brush ruler and the shape ruler, which the
// option bars change on the GUI thread; a press takes a copy of both.
#pragma once

#include "_manga/core/geometry_d.h"

#include <cstdint>
#include <vector>

namespace vask {

enum TSymmetryMode : int32_t {
    kSymmetryOff = 0,
    kSymmetryMirror = 1,
    kSymmetryRotation = 2,
    kSymmetryTiling = 3,
};

class CSymmetryRuler {
public:
    static constexpr int32_t kMaxTiles = 16;

    uint32_t GetMode() const { return static_cast<uint32_t>(m_mode); }
    void SetMode(uint32_t mode) { m_mode = static_cast<int32_t>(mode); }
    bool IsOff() const { return m_mode == kSymmetryOff; }
    bool IsMirror() const { return m_mode == kSymmetryMirror; }
    bool IsRotation() const { return m_mode == kSymmetryRotation; }
    bool IsTiling() const { return m_mode == kSymmetryTiling; }
    bool IsNotTiling() const { return m_mode != kSymmetryTiling; }
    bool IsAxisVertical() const { return m_axis == 0; }
    bool IsAxisHorizontal() const { return m_axis == 1; }
    bool IsAxisLine() const { return m_axis == 2; }
    // Each count held at 1..16.
    void SetTileCounts(int32_t nx, int32_t ny);
    void SetStaggered(bool on) { m_staggered = on ? 1 : 0; }
    bool IsStaggered() const { return m_staggered != 0; }
    // Rotation divisions; below 1 they count as 1.
    int32_t GetDivisions() const { return m_divisions < 1 ? 1 : m_divisions; }

    // Mirror 2; rotation the divisions (twice that when mirrored); tiling
    // (tiles x + 2) x (tiles y + 2); otherwise 1.
    int32_t GetCopyCount() const;
    // Moves the point (document coordinates) to copy k on a width x height
    // canvas; the anchor (the stroke's first point) picks the tile of tiling.
    void MapPoint(double& x, double& y, int32_t copy, int32_t canvasWidth, int32_t canvasHeight, double anchorX,
                  double anchorY) const;
    void MapPoints(std::vector<TPointD>& points, int32_t copy, int32_t canvasWidth, int32_t canvasHeight,
                   const TPointD& anchor) const;
    void MapPaths(std::vector<std::vector<TPointD>>& paths, int32_t copy, int32_t canvasWidth, int32_t canvasHeight,
                  const TPointD& anchor) const;
    // The centre of rotation and of the mirror axes 0 and 1.
    TPointD GetCenter(int32_t canvasWidth, int32_t canvasHeight) const;
    // The centre, the free mirror axis and the centre-editing state of
    // placed: what placing the centre on the canvas changes.
    void TakePlacement(const CSymmetryRuler& placed);

    int32_t m_mode = kSymmetryOff;
    // Mirror axis: 0 vertical line through the centre, 1 horizontal, 2 the axis line.
    int32_t m_axis = 0;
    int32_t m_divisions = 2;
    uint8_t m_mirrored = 0;
    int32_t m_tilesX = 2;
    int32_t m_tilesY = 2;
    // Every other column shifted by half a tile height.
    uint8_t m_staggered = 0;
    // The centre's distance from the middle of the canvas, document pixels.
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    // The free mirror axis through two document points.
    double m_lineX0 = 0.0;
    double m_lineY0 = 0.0;
    double m_lineX1 = 100.0;
    double m_lineY1 = 100.0;
    // The tool input's centre-editing state.
    uint8_t m_centerFlag = 0;
};

// The rulers of the brush tools and of the shape tools together.
struct TSymmetryRulers {
    CSymmetryRuler m_brush;
    CSymmetryRuler m_shape;
};

// The process-wide rulers (GUI thread), together and one by one.
TSymmetryRulers& GetSymmetryRulers();
CSymmetryRuler& GetBrushSymmetry();
CSymmetryRuler& GetShapeSymmetry();

} // namespace vask
