// What the drawing, pixel, buffer, average and reset functions of brush
// scripts do to the current brush engine's target: shapes land in the
// stroke work image, the stroke coverage mask or the layer by the script
// draw mode and the layer's depth, honour the selection and transparent
// drawing through the engine's scratch images, and mark their area in the
// current script slot. Positions are layer coordinates.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

class CBrushEngine;
class CPath;

// A colour (r, g, b) drawn at opacity a; channels use their low 8 bits,
// the opacity is held at 0..255.
struct TScriptColor {
    int32_t m_r = 0;
    int32_t m_g = 0;
    int32_t m_b = 0;
    int32_t m_a = 255;
};

// r, g, b, a as a script reads them.
struct TScriptRgba {
    double m_v[4] = {0.0, 0.0, 0.0, 0.0};
};

class CScriptShapes {
public:
    explicit CScriptShapes(CBrushEngine& engine) : m_engine(engine) {}

    void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h, const TScriptColor& color);
    // A circle for w == h <= 2000, else the ellipse's outline as a polygon.
    void DrawEllipse(double x, double y, double w, double h, double angle, const TScriptColor& color);
    // Fills and empties the polygon buffer, then the Bezier buffer.
    void Fill(const TScriptColor& color);
    void SetPixel(int32_t x, int32_t y, const TScriptColor& color);

    TScriptRgba GetPixel(int32_t x, int32_t y) const;
    int32_t GetPixelAlpha(int32_t x, int32_t y) const;
    // The pixel of the layer at the current layer's index plus offset.
    TScriptRgba GetLayerPixel(int32_t x, int32_t y, int32_t offset) const;
    // Integers 0..255, or fractions 0..1 in single precision.
    TScriptRgba GetCircleAverage(double x, double y, double d, bool fractions) const;

    // Restores the layer from its saved copy (first slot only), empties the
    // work images and the slot's changed area.
    void Reset();

private:
    struct TShape;

    void DrawShape(const TShape& shape, const TScriptColor& color);
    void DrawCircle(double x, double y, double r, const TScriptColor& color);
    void DrawColorShape(const TShape& shape, const TScriptColor& color);
    void DrawShape8(const TShape& shape, const TScriptColor& color);
    void DrawShape1(const TShape& shape, const TScriptColor& color);
    void DrawCoverageShape(const TShape& shape, const TScriptColor& color);
    void FillPolygons(const std::vector<std::vector<TPointD>>& polygons, bool evenOdd, const TScriptColor& color);
    // Adds the area to the current slot's changed rectangle and dirty region.
    void MarkArea(const TRect& area);

    CBrushEngine& m_engine;
};

// Bounding box (x, y, w, h) of the points; (0, 0, -1, -1) for none.
TRectD GetScriptPointsRegion(const std::vector<TPointD>& points);
// The same over every control point of the path's segments.
TRectD GetScriptPathRegion(const CPath& path);
// Moves the points so that their mean lies at (0, 0).
void CenterScriptPoints(std::vector<TPointD>& points);

} // namespace vask
