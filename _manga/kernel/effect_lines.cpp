/*
 * Paints comic effect lines into up to four tiled targets of different depths. An entry point
 * stores its target and colour, then Draw derives a line count from the span to cover and, for
 * each line, draws random numbers, computes two end points and tests them against the clip. Lines
 * that pass go to DrawShape, which scales them, builds an outline and paints it into every target
 * that is set. Area, clip and end points stay unscaled until DrawShape, so the same geometry
 * serves a preview and a full result. Draw also writes to its area argument when a mask is set.
 */
#include "_manga/kernel/effect_lines.h"

#include "_manga/core/maths.h"
#include "_manga/core/polygon.h"
#include "_manga/image/image_tile.h"
#include "_manga/raster/line_draw.h"
#include "_manga/raster/polygon_raster.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Line counts beyond this (or not finite) are held here.
constexpr double kMaxLineCount = 1048576.0;
// The full-width stretch of a spindle, as a share of its length.
constexpr double kSpindleSpan = 0.05;

// With this argument order a NaN comes out as 0, because max(0.0, NaN) keeps its first argument.
double Clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

TPointD Scaled(const TPointD& p, double scale)
{
    return TPointD(p.x * scale, p.y * scale);
}

// The largest distance from (cx, cy) to the corners of the area.
double GetCornerRadius(const TRect& area, double cx, double cy)
{
    // The four corners are enough, since the farthest point of a rectangle is a corner. An area of
    // 300 x 400 at the origin with its centre at (0, 0) gives 500.
    double radius = 0.0;
    // Adding in double keeps x + w from overflowing int32_t.
    const double right = static_cast<double>(area.x) + area.w;
    const double bottom = static_cast<double>(area.y) + area.h;
    UpdateMaxDistance(cx, cy, area.x, area.y, radius);
    UpdateMaxDistance(cx, cy, right, area.y, radius);
    UpdateMaxDistance(cx, cy, area.x, bottom, radius);
    UpdateMaxDistance(cx, cy, right, bottom, radius);
    return radius;
}

} // namespace

void UpdateMaxDistance(double x0, double y0, double x1, double y1, double& max)
{
    // A NaN distance fails the comparison below and leaves max as it was.
    const double distance = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    if (distance > max)
        max = distance;
}

// ---- shared steps ----

void CLineEffect::PrepareArea(TRect& area)
{
    // The bounds are written through the reference, so every size that Draw derives afterwards
    // follows the mask and the caller sees the change.
    if (m_mask != nullptr)
        area = m_mask->GetContentBounds();
    // The end points have the layer offset taken off, so the clip must lose it too before
    // IsClipped compares them. An empty clip means no clipping and stays as it is.
    if (!m_clip.IsEmpty())
        m_clip.Offset(-m_ofsX, -m_ofsY);
}

int32_t CLineEffect::GetLineCount(double span) const
{
    // With span 3141.6, width 10 and density 0.5 this is 157.08, so 157 lines. A width of 0 gives
    // infinity or NaN, which the next test catches before the cast, where it would be undefined.
    const double count = span / m_width * m_density;
    if (!std::isfinite(count) || count > kMaxLineCount)
        return static_cast<int32_t>(kMaxLineCount);
    // At least one line, because callers divide by the count. Negative values end here as well.
    return count < 1.0 ? 1 : static_cast<int32_t>(count);
}

double CLineEffect::GetWave(double theta) const
{
    if (m_waveCount == 0)
        return 0.0;
    // Adding the amplitude to the sine keeps the term between 0 and twice the amplitude: 0.1 gives
    // 0 to 0.2. Subtracted from a radius fraction, it therefore moves an end only towards the
    // centre. The whole-number wave count makes the pattern join up after a full turn.
    return m_waveAmplitude * std::sin(m_waveCount * (theta - 2.0 * kPi * m_wavePhase)) + m_waveAmplitude;
}

bool CLineEffect::IsClipped(const TPointD& p1, const TPointD& p2) const
{
    if (m_clip.IsEmpty())
        return false;
    const double left = m_clip.x;
    const double top = m_clip.y;
    const double right = left + m_clip.w;
    const double bottom = top + m_clip.h;
    // Both ends must lie beyond the same edge. A line passing diagonally outside a corner is kept,
    // which costs painting time but loses nothing visible. Only the centre line is tested, not the
    // width.
    return (p1.x < left && p2.x < left) || (p1.x > right && p2.x > right) || (p1.y < top && p2.y < top) ||
           (p1.y > bottom && p2.y > bottom);
}

void CLineEffect::DrawShape(TLineShape shape, TPointD first, TPointD second, double scale, double r,
                            double fadePos, int32_t index, int32_t count)
{
    // Ends and width are scaled before the outline is built, so its proportions do not depend on
    // the scale.
    first = Scaled(first, scale);
    second = Scaled(second, scale);
    // With m_width 10, scale 0.5, r 0.5 and m_widthRandom 1 this is 10 x 0.5 x 2.5 = 12.5. A
    // random share of 0 leaves every line at the same width.
    const double width = m_width * scale * (1.0 + 3.0 * r * m_widthRandom);
    CPolygon outline;
    if (shape == SHAPE_WEDGE)
        outline.SetWedge(first.x, first.y, second.x, second.y, width);
    else if (shape == SHAPE_BAR)
        outline.SetLineQuad(first.x, first.y, width, second.x, second.y, width);
    else
        SetSpindle(outline.m_points, first.x, first.y, second.x, second.y, width, fadePos, kSpindleSpan);
    PaintOutline(outline.m_points, first, second);
    // Clipped lines never reach this call, so the reported indices can have gaps.
    SetProgressRows(m_progress, index, count);
}

void CLineEffect::PaintOutline(const std::vector<TPointD>& outline, const TPointD& first, const TPointD& second)
{
    // The targets are tested one by one, not as alternatives, so a single line can be painted into
    // several depths in one go.
    TRasterParam param(m_antialias);
    if (m_fineAA)
        param.SetAALevel(4);
    if (m_target64 != nullptr)
        FillPolygon(param, *m_target64, outline, m_color64, 0xFFFF);
    // In line mode this target and the smaller ones take the two scaled ends directly and leave
    // the outline unused.
    if (m_target32 != nullptr) {
        if (m_lineMode)
            DrawLineAA(*m_target32, first.x, first.y, 255, second.x, second.y, 255, m_color32);
        else
            FillPolygon(param, *m_target32, outline, m_color32, 255);
    }
    if (m_target8 != nullptr) {
        if (m_lineMode)
            DrawLineAA(*m_target8, first.x, first.y, 255, second.x, second.y, 255, TPixel8{m_value8});
        else
            FillPolygon(param, *m_target8, outline, TPixel8{m_value8}, 255);
    }
    if (m_target1 != nullptr) {
        // A one-bit pixel cannot hold partial coverage, so the line here is drawn without
        // anti-aliasing.
        if (m_lineMode)
            DrawLine(*m_target1, first.x, first.y, second.x, second.y, TPixel1{m_value1}, 255);
        else
            FillPolygon(param, *m_target1, outline, TPixel1{m_value1}, 255);
    }
}

// Each overload sets only the target of its own depth; targets of other depths that are already
// set stay and are painted too. The casts cut out 16 bits each: low 0x22221111 gives blue 0x1111
// and green 0x2222.
void CLineEffect::SetTargets(CImageTile64* image, uint32_t low, uint32_t high)
{
    m_target64 = image;
    m_color64.m_b = static_cast<uint16_t>(low);
    m_color64.m_g = static_cast<uint16_t>(low >> 16);
    m_color64.m_r = static_cast<uint16_t>(high);
    m_color64.m_a = static_cast<uint16_t>(high >> 16);
}

void CLineEffect::SetTargets(CImageTile32* image, TPixel32 colour)
{
    m_target32 = image;
    m_color32 = colour;
}

void CLineEffect::SetTargets(CImageTile8* image, uint8_t value)
{
    m_target8 = image;
    m_value8 = value;
}

void CLineEffect::SetTargets(CImageTile1* image, uint8_t value)
{
    m_target1 = image;
    m_value1 = value;
}

// ---- the kinds drawn around a centre ----

template <class TKind>
void TCentredLineEffect<TKind>::Draw64(CImageTile64* image, TRect& area, double scale, double cx, double cy,
                                       uint32_t low, uint32_t high)
{
    SetTargets(image, low, high);
    // The cast reaches the kind's own Draw without a virtual call. It is valid because TKind
    // derives from this template with itself as the argument.
    static_cast<TKind*>(this)->Draw(area, scale, cx, cy);
}

template <class TKind>
void TCentredLineEffect<TKind>::Draw32(CImageTile32* image, TRect& area, double scale, double cx, double cy,
                                       TPixel32 colour)
{
    SetTargets(image, colour);
    static_cast<TKind*>(this)->Draw(area, scale, cx, cy);
}

template <class TKind>
void TCentredLineEffect<TKind>::Draw8(CImageTile8* image, TRect& area, double scale, double cx, double cy,
                                      uint8_t value)
{
    SetTargets(image, value);
    static_cast<TKind*>(this)->Draw(area, scale, cx, cy);
}

template <class TKind>
void TCentredLineEffect<TKind>::Draw1(CImageTile1* image, TRect& area, double scale, double cx, double cy,
                                      uint8_t value)
{
    SetTargets(image, value);
    static_cast<TKind*>(this)->Draw(area, scale, cx, cy);
}

// The member bodies exist only in this file, so a further kind needs its own instantiation here.
template class TCentredLineEffect<CLineConcent>;
template class TCentredLineEffect<CLineUrchin>;

// ---- concentration lines ----

void CLineConcent::Draw(TRect& area, double scale, double cx, double cy)
{
    PrepareArea(area);
    // Measured before the offset is taken off, while area and centre still share one coordinate
    // system.
    const double radius = GetCornerRadius(area, cx, cy);
    cx -= m_ofsX;
    cy -= m_ofsY;
    const int32_t count = GetLineCount(radius * 2.0 * kPi);
    const double step = 2.0 * kPi / count;
    // Only one axis shrinks, chosen by the sign, and the radius grows by the same half share to
    // make up for part of it. An aspect of 0.5 gives sy 0.75, sx 1 and outer 1.25 x radius, so the
    // vertical reach is 0.9375 x radius.
    const double sy = m_aspect > 0.0 ? 1.0 - m_aspect / 2.0 : 1.0;
    const double sx = m_aspect < 0.0 ? 1.0 + m_aspect / 2.0 : 1.0;
    const double outer = radius * (1.0 + std::fabs(m_aspect) / 2.0);
    for (int32_t i = 0; i < count; ++i) {
        // Each statement calls RandUnit once, which fixes the order in which the numbers are used.
        // Reordering these statements changes the picture for a given seed.
        const double theta = i * step + RandUnit() * step * m_densityRandom;
        // The fraction of outer where the ray ends. Length 0.5, random share 0.1 and a draw of 0.5
        // give 1 - 0.95 x 0.5 = 0.525; a wave of 0.1 then lowers it to 0.425. The limit of 1 keeps
        // a negative length from putting the apex beyond the base.
        double inner = std::min(1.0, 1.0 - (1.0 - RandUnit() * m_lengthRandom) * m_length);
        inner = Clamp01(inner - GetWave(theta));
        const double c = std::cos(theta) * sx;
        const double s = std::sin(theta) * sy;
        const TPointD p1(cx + outer * c, cy + outer * s);
        const TPointD p2(cx + inner * outer * c, cy + inner * outer * s);
        const double r = RandUnit();
        if (!IsClipped(p1, p2))
            DrawShape(SHAPE_WEDGE, p1, p2, scale, r, 0.0, i, count);
    }
}

// ---- sea-urchin flash lines ----

void CLineUrchin::Draw(TRect& area, double scale, double cx, double cy)
{
    PrepareArea(area);
    // Half axes of the inscribed ellipse, halved as integers: a width of 301 gives 150.
    const double a = area.w / 2;
    const double b = area.h / 2;
    cx -= m_ofsX;
    cy -= m_ofsY;
    // The count uses half the diagonal as the radius. An area without extent gets one line
    // directly, since a width of 0 would otherwise turn 0 / 0 into the maximum count.
    const int32_t count = a == 0.0 && b == 0.0 ? 1 : GetLineCount(std::sqrt(a * a + b * b) * 2.0 * kPi);
    const double step = 2.0 * kPi / count;
    for (int32_t i = 0; i < count; ++i) {
        const double theta = i * step + RandUnit() * step * m_densityRandom;
        const double length = (1.0 - RandUnit() * m_lengthRandom) * m_length;
        // Half of the length lost to chance is added as an inward shift, so a shortened line stays
        // centred in the ring. With m_length 0.5, length 0.4 and no random shift, the line runs
        // from 0.95 to 0.55 instead of 1.0 to 0.5; both have their middle at 0.75.
        const double offset = RandUnit() * m_offsetRandom + (m_length - length) * 0.5;
        const double wave = GetWave(theta);
        const double f1 = Clamp01(1.0 - offset - wave);
        const double f2 = Clamp01(1.0 - length - offset - wave);
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        const TPointD p1(cx + a * f1 * c, cy + b * f1 * s);
        const TPointD p2(cx + a * f2 * c, cy + b * f2 * s);
        const double r = RandUnit();
        if (IsClipped(p1, p2))
            continue;
        // Both flags give a spindle. Fade alone swaps the ends, putting the wedge's base inside
        // and its apex outside; taper alone keeps the base outside, and neither gives a bar.
        if (m_fadeInOut && m_taper)
            DrawShape(SHAPE_SPINDLE, p1, p2, scale, r, m_fadePos, i, count);
        else if (m_fadeInOut)
            DrawShape(SHAPE_WEDGE, p2, p1, scale, r, 0.0, i, count);
        else
            DrawShape(m_taper ? SHAPE_WEDGE : SHAPE_BAR, p1, p2, scale, r, 0.0, i, count);
    }
}

// ---- parallel speed lines ----

void CLineRyusen::Draw(TRect& area, double scale)
{
    PrepareArea(area);
    const double centreX = area.x + area.w / 2;
    const double centreY = area.y + area.h / 2;
    const double radius = GetCornerRadius(area, centreX, centreY);
    // The full diagonal, so the band of lines covers the area at any angle.
    const double span = 2.0 * radius;
    const double cx = centreX - m_ofsX;
    const double cy = centreY - m_ofsY;
    const int32_t count = radius == 0.0 ? 1 : GetLineCount(span);
    // Taken from the truncated count, so the lines still divide the whole span evenly.
    const double spacing = span / count;
    if (!m_clip.IsEmpty()) {
        // IsClipped ignores the width, so the clip grows by two spacings to keep lines whose
        // centre runs just outside it. A span of 1000 with 50 lines gives a spacing of 20 and a
        // growth of 40.
        const int32_t grow = TruncToInt32(2.0 * spacing);
        m_clip.Inflate(grow, grow);
    }
    const TPointD u(std::cos(m_angle), std::sin(m_angle));
    // u turned by a quarter turn: lines run along u and are spread along v.
    const TPointD v(-u.y, u.x);
    for (int32_t i = 0; i < count; ++i) {
        // Positions along u start at -radius. With radius 500, length 0.5 and no randomness, the
        // end is 0.5 x 1000 - 500 = 0, level with the centre.
        const double end = (1.0 - RandUnit() * m_lengthRandom) * m_length * span - radius;
        // The jitter only moves a line forward along v: a draw of 0.5 with m_densityRandom 0.2
        // shifts it by 0.2 spacings.
        const double across = i * spacing - radius + 2.0 * RandUnit() * m_densityRandom * spacing;
        const TPointD p1(cx - radius * u.x + across * v.x, cy - radius * u.y + across * v.y);
        const TPointD p2(cx + end * u.x + across * v.x, cy + end * u.y + across * v.y);
        const double r = RandUnit();
        if (!IsClipped(p1, p2))
            DrawShape(m_taper ? SHAPE_WEDGE : SHAPE_BAR, p1, p2, scale, r, 0.0, i, count);
    }
}

// These lines take their centre from the area, so the entry points pass none and call Draw
// directly.
void CLineRyusen::Draw64(CImageTile64* image, TRect& area, double scale, uint32_t low, uint32_t high)
{
    SetTargets(image, low, high);
    Draw(area, scale);
}

void CLineRyusen::Draw32(CImageTile32* image, TRect& area, double scale, TPixel32 colour)
{
    SetTargets(image, colour);
    Draw(area, scale);
}

void CLineRyusen::Draw8(CImageTile8* image, TRect& area, double scale, uint8_t value)
{
    SetTargets(image, value);
    Draw(area, scale);
}

void CLineRyusen::Draw1(CImageTile1* image, TRect& area, double scale, uint8_t value)
{
    SetTargets(image, value);
    Draw(area, scale);
}

} // namespace vask
