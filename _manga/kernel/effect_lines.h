// Comic effect lines: many thin pointed polygons scattered with controlled
// randomness, drawn into any of four tiled targets (64, 32, 8 and 1 bits).
// - CLineConcent: concentration lines, rays aimed at a centre on a circle
//   that may be squeezed into an ellipse;
// - CLineRyusen: parallel speed lines across the area in one direction;
// - CLineUrchin: flash lines on the ellipse inscribed in the area, pointed
//   at both ends.
//
// A generator is a short-lived value: fill its parameters, call one Draw*
// entry point, drop it (Draw moves m_clip by the layer offset). Random
// numbers come from the C library generator, which the generators never
// seed; every line draws its random numbers (three, four for urchin lines)
// before the clip test, so a clipped, scaled preview and the full result of
// one seed show the same lines.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <vector>

namespace vask {

// Raises max to the distance between the two points when that is larger.
void UpdateMaxDistance(double x0, double y0, double x1, double y1, double& max);

// The parameters and targets shared by the three kinds; owns nothing.
class CLineEffect {
public:
    // Document coordinates; all zero: no clipping.
    TRect m_clip;
    // One-pixel lines instead of polygons (anti-aliased on 8 and 32 bits).
    bool m_lineMode = false;
    // Polygon anti-aliasing at quality 4.
    bool m_fineAA = false;
    CImageTile64* m_target64 = nullptr;
    CImageTile32* m_target32 = nullptr;
    CImageTile8* m_target8 = nullptr;
    CImageTile1* m_target1 = nullptr;
    // Blue and green in the low half, red and alpha in the high half.
    TPixel64 m_color64;
    TPixel32 m_color32;
    uint8_t m_value8 = 0;
    uint8_t m_value1 = 0;
    // Selection mask: when set, the area becomes its content bounds.
    CImageTile8* m_mask = nullptr;
    // The target layer's offset in the document.
    int32_t m_ofsX = 0;
    int32_t m_ofsY = 0;
    TProgressFunc m_progress = nullptr;
    bool m_antialias = true;
    // Share of the radius (or span) a line covers.
    double m_length = 0.5;
    // Half the base width of a line in pixels.
    double m_width = 10.0;
    double m_density = 0.5;
    double m_lengthRandom = 0.1;
    double m_densityRandom = 0.2;
    // A line's width is multiplied by 1 + 3 x r x m_widthRandom.
    double m_widthRandom = 0.0;
    // Periodic length modulation: waves around the circle (0 = off), their
    // amplitude as a radius fraction and their phase in turns.
    int32_t m_waveCount = 0;
    double m_waveAmplitude = 0.1;
    double m_wavePhase = 0.0;

protected:
    // The outlines a line can take, each from the first point to the second.
    enum TLineShape {
        SHAPE_WEDGE,   // base at the first point, apex at the second
        SHAPE_BAR,     // constant width
        SHAPE_SPINDLE, // pointed at both ends, widest at the fade position
    };

    // The area replaced by the mask's content bounds when a mask is set,
    // the clip moved into layer coordinates.
    void PrepareArea(TRect& area);
    // The line count of span / width x density, held at 2^20 when not
    // finite or larger, at least 1.
    int32_t GetLineCount(double span) const;
    // The wave term subtracted from a length fraction at angle theta.
    double GetWave(double theta) const;
    // Both ends strictly on the far side of one edge of the (moved) clip.
    bool IsClipped(const TPointD& p1, const TPointD& p2) const;
    // Scales, outlines and paints one line into every target, then reports
    // line index of count. fadePos is the spindle's widest point.
    void DrawShape(TLineShape shape, TPointD first, TPointD second, double scale, double r, double fadePos,
                   int32_t index, int32_t count);
    // Stores the first target of the entry points.
    void SetTargets(CImageTile64* image, uint32_t low, uint32_t high);
    void SetTargets(CImageTile32* image, TPixel32 colour);
    void SetTargets(CImageTile8* image, uint8_t value);
    void SetTargets(CImageTile1* image, uint8_t value);

private:
    void PaintOutline(const std::vector<TPointD>& outline, const TPointD& first, const TPointD& second);
};

// The entry points of the kinds drawn around a centre: each stores its
// target and colour or value, then calls TKind::Draw (area, scale, cx, cy).
template <class TKind>
class TCentredLineEffect : public CLineEffect {
public:
    void Draw64(CImageTile64* image, TRect& area, double scale, double cx, double cy, uint32_t low, uint32_t high);
    void Draw32(CImageTile32* image, TRect& area, double scale, double cx, double cy, TPixel32 colour);
    void Draw8(CImageTile8* image, TRect& area, double scale, double cx, double cy, uint8_t value);
    void Draw1(CImageTile1* image, TRect& area, double scale, double cx, double cy, uint8_t value);
};

class CLineConcent : public TCentredLineEffect<CLineConcent> {
public:
    // Positive squeezes the circle vertically, negative horizontally.
    double m_aspect = 0.0;

    void Draw(TRect& area, double scale, double cx, double cy);
};

class CLineUrchin : public TCentredLineEffect<CLineUrchin> {
public:
    // Pointed at both ends.
    bool m_fadeInOut = true;
    bool m_taper = true;
    // Where, from the outer end, a line pointed at both ends is widest (0..1).
    double m_fadePos = 0.5;
    // Random inward shift of a line, as a radius fraction.
    double m_offsetRandom = 0.0;

    void Draw(TRect& area, double scale, double cx, double cy);
};

extern template class TCentredLineEffect<CLineConcent>;
extern template class TCentredLineEffect<CLineUrchin>;

class CLineRyusen : public CLineEffect {
public:
    // Lines taper from their start to a point.
    bool m_taper = true;
    // Direction in radians: the lines run along (cos, sin), y downwards.
    double m_angle = 0.0;

    // The lines are centred on the area.
    void Draw(TRect& area, double scale);
    void Draw64(CImageTile64* image, TRect& area, double scale, uint32_t low, uint32_t high);
    void Draw32(CImageTile32* image, TRect& area, double scale, TPixel32 colour);
    void Draw8(CImageTile8* image, TRect& area, double scale, uint8_t value);
    void Draw1(CImageTile1* image, TRect& area, double scale, uint8_t value);
};

} // namespace vask
