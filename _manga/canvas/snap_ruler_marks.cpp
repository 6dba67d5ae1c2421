// The overlay painter's snap-ruler marks: parallel lines, the crisscross
// lattice, the vanishing point, radial lines, concentric circles and the grid
// ruler in the work image, and the curve ruler with its handles in the view.
#include "_manga/canvas/view_overlay.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/polyline.h"
#include "_manga/core/spline.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/blt.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/raster/line_draw.h"
#include "_manga/brush/tool_state.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Takes the place of the parallel, radial, circle and curve opacities while the ruler is being
// edited, so the marks stand out more.
const int32_t kEditOpacity = 196;
const int32_t kParallelOpacity = 64;
const int32_t kRadialOpacity = 96;
const int32_t kCircleOpacity = 128;
const int32_t kCurveOpacity = 96;
// Counted in work-image pixels and not multiplied by the scale, so the lattice keeps its cell size
// at each zoom.
const int32_t kCrisscrossCell = 111;
const int32_t kCrisscrossOpacity = 64;
const int32_t kScriptGuideOpacity = 128;
const int32_t kRadialRays = 32;
const double kRadialInner = 25.0;
const double kVanishCross = 30.0;
// An odd count leaves one middle ray, index 4, with four turned to each side of it.
const int32_t kVanishRays = 9;
const uint32_t kGridRulerColour = 0xffff0000;
const uint32_t kGripOuter = 0xffff0000;
const uint32_t kGripInner = 0xffffffff;

// The work-image position of a document point.
struct TWorkMap {
    // Work-image pixels per document pixel; m_ox and m_oy are where document point (0, 0) lands.
    double m_scale;
    int32_t m_ox;
    int32_t m_oy;

    // With scale 0.5 and origin (10, 20), document point (100, 40) lands at (60, 40). The result
    // keeps its fraction, and callers that fill rectangles truncate it themselves.
    TPointD operator()(double x, double y) const { return TPointD(m_ox + m_scale * x, m_oy + m_scale * y); }
};

// The drawing state of one snap-ruler pass.
struct TRulerInk {
    CImage32* m_target;
    uint32_t m_c1;
    uint32_t m_c2;
    TRect m_clip;

    // Drops a segment that misses m_clip entirely. One that touches it is passed on with its full
    // end points, so the clip saves work here but does not cut the line.
    void Line(double x0, double y0, double x1, double y1, int32_t opacity) const
    {
        if (SegmentTouchesRect(x0, y0, x1, y1, m_clip))
            DrawDoubleLine(*m_target, x0, y0, x1, y1, m_c1, m_c2, opacity);
    }
    // Each arm goes through Line on its own, so one can be skipped while the other is drawn. The
    // arms reach half to each side, making the cross twice that wide.
    void Cross(const TPointD& p, double half, int32_t opacity) const
    {
        Line(p.x - half, p.y, p.x + half, p.y, opacity);
        Line(p.x, p.y - half, p.x, p.y + half, opacity);
    }
};

// The crossing of the lines a-b and c-d; false when they are parallel.
bool IntersectLines(const TPointD& a, const TPointD& b, const TPointD& c, const TPointD& d, TPointD& out)
{
    const double rx = b.x - a.x;
    const double ry = b.y - a.y;
    const double sx = d.x - c.x;
    const double sy = d.y - c.y;
    // The cross product of the two directions. It is zero for parallel lines and also when either
    // pair is one repeated point, so both cases leave before the division.
    const double den = rx * sy - ry * sx;
    if (den == 0.0 || !std::isfinite(den))
        return false;
    // Position along a-b, not limited to 0..1, so the crossing may lie far outside both segments.
    // For (0,0)-(10,0) and (5,5)-(5,-5), den is -100, t is 0.5 and the crossing is (5, 0).
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
    out = TPointD(a.x + t * rx, a.y + t * ry);
    // Nearly parallel lines can pass the first test and still overflow here. By then out has been
    // written, so a caller must go by the return value and not by out.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

} // namespace

// Paints the marks that live in the work image. The visibility test comes first because it also
// establishes that the ruler read by the switch exists. The curve ruler has no case here, since
// DrawCurveRuler paints it in view space.
void CViewOverlay::DrawSnapRuler(CImage32* target, double scale, int32_t ox, int32_t oy, const TRect& clip)
{
    if (!IsSnapGuideShown())
        return;
    // Comes before the switch, so a brush's guide point shows even when the ruler is off, and
    // ruler marks land on top of it.
    DrawScriptGuide(*target, scale, ox, oy);
    switch (m_view->GetDoc()->GetSnapRuler()->GetKind()) {
    case kSnapParallel:
        DrawParallelRuler(*target, scale, ox, oy, clip);
        break;
    case kSnapCrisscross:
        DrawCrisscross(*target, scale, ox, oy, clip);
        break;
    case kSnapVanish:
        DrawVanishingRuler(*target, scale, ox, oy, clip);
        break;
    case kSnapRadial:
        DrawRadialRuler(*target, scale, ox, oy);
        break;
    case kSnapCircle:
        DrawCircleRuler(*target, scale, ox, oy, clip);
        break;
    case kSnapGrid:
        // The grid ruler borrows the grid painter with a fixed colour in place of the two guide
        // colours from the settings.
        DrawGridUnit(*target, scale, ox, oy, clip, kGridRulerColour, true, nullptr);
        break;
    default:
        break;
    }
}

// A true result means that both the ruler and the tool state exist, which lets callers use the
// ruler without another null test. Unless the settings ask for the guide at all times, the current
// tool must also pass IsBrushOrSelectPen.
bool CViewOverlay::IsSnapGuideShown() const
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CMangaSettings& settings = *doc->GetSettings();
    const CToolState* tools = doc->GetToolState();
    return doc->GetSnapRuler() != nullptr && settings.m_showSnapGuide != 0 && tools != nullptr &&
           (settings.m_snapGuideAlways != 0 || tools->IsBrushOrSelectPen());
}

// Tells whether there is anything to mark without painting it. IsSnapGuideShown must stay first,
// because the right-hand side dereferences the ruler.
bool CViewOverlay::DrawsSnapMarks() const
{
    return IsSnapGuideShown() &&
           (GetScriptGuideBrush() != nullptr || m_view->GetDocConst()->GetSnapRuler()->GetKind() != kSnapOff);
}

// Returns null when there is no brush environment, no current brush, a brush that is not a
// program, or one without a guide point. A non-null result therefore has guide coordinates that
// can be read directly.
const CBrushInfo* CViewOverlay::GetScriptGuideBrush() const
{
    CBrushEnv* env = m_view->GetDocConst()->GetBrushEnv();
    const CBrushInfo* brush = env != nullptr ? env->GetCurrentBrush() : nullptr;
    if (brush == nullptr || !brush->IsProgram() || !brush->m_params.HasGuidePoint())
        return nullptr;
    return brush;
}

void CViewOverlay::DrawScriptGuide(CImage32& target, double scale, int32_t ox, int32_t oy)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CBrushInfo* brush = GetScriptGuideBrush();
    if (brush == nullptr)
        return;
    const CMangaSettings& settings = *doc->GetSettings();
    // The clip is the whole target, as this method is given no smaller rectangle.
    const TRulerInk ink{&target, settings.m_snapGuideColor1, settings.m_snapGuideColor2,
                        TRect(target.GetWidth(), target.GetHeight())};
    const TPointD p = TWorkMap{scale, ox, oy}(brush->m_params.m_guideX, brush->m_params.m_guideY);
    // Dividing by the residual scale lengthens the arms as that scale shrinks: at UI scale 1 and a
    // residual scale of 0.5 each arm is 60 work pixels.
    ink.Cross(p, std::floor(30.0 * GetUIScale() / m_view->GetResidualScale()), kScriptGuideOpacity);
    const int32_t x = static_cast<int32_t>(p.x);
    const int32_t y = static_cast<int32_t>(p.y);
    // Two squares about the same pixel. At UI scale 1 the first covers x-3 to x+3 and the second
    // x-2 to x+2, which leaves a one-pixel rim of the second colour around the first.
    target.BlendRect(x - ScaleUI(3), y - ScaleUI(3), ScaleUI(7), ScaleUI(7), TPixel32{ink.m_c2}, kScriptGuideOpacity);
    target.BlendRect(x - ScaleUI(2), y - ScaleUI(2), ScaleUI(5), ScaleUI(5), TPixel32{ink.m_c1}, kScriptGuideOpacity);
}

// Draws a family of lines at the ruler's angle, spread about the view centre rather than the
// anchor, so they fill the view wherever the document is scrolled.
void CViewOverlay::DrawParallelRuler(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CMangaSettings& settings = *doc->GetSettings();
    const CSnapRuler& ruler = *doc->GetSnapRuler();
    const TRulerInk ink{&target, settings.m_snapGuideColor1, settings.m_snapGuideColor2, clip};
    const TWorkMap work{scale, ox, oy};
    const int32_t opacity = ruler.m_editing != 0 ? kEditOpacity : kParallelOpacity;
    const double a = ruler.m_parallelAngle;
    // Half the length of each line. Twice the zoomed width plus height exceeds the document's
    // diagonal at that zoom: a 1000 x 2000 document at zoom 1 gives 6000.
    const double e = 2.0 * m_view->GetViewTransform()->GetZoom() * (doc->GetWidth() + doc->GetHeight());
    const double spacing = ruler.m_parallelSpacing;
    // Turns the spacing into a step of 10 to 500 work pixels; 1.5 gives 75. The lower limit also
    // keeps the divisions by p below away from zero.
    const int32_t p = spacing < 0.2 ? 10 : (spacing > 10.0 ? 500 : static_cast<int32_t>(std::floor(spacing * 50.0)));
    const TPointD centre = m_view->GetCenter();
    const TPointD c = work(centre.x, centre.y);
    // Flatter lines are stepped down the view and steeper ones across it, so the offset never runs
    // along the lines. The step is measured on that axis, so slanted lines sit closer together
    // than p.
    const bool horizontal = std::fabs(std::cos(a)) > std::fabs(std::sin(a));
    const int32_t n = horizontal ? m_view->GetHeight() : m_view->GetWidth();
    const double ex = e * std::cos(a);
    const double ey = e * std::sin(a);
    // Covers one view extent to either side of the centre. With n 800 and p 100, j runs from -8 to
    // 7 and the offsets from -800 to 700; Line drops those outside the clip.
    for (int32_t j = -(n / p); j < n / p; ++j) {
        const double dx = horizontal ? 0.0 : j * p;
        const double dy = horizontal ? j * p : 0.0;
        ink.Line(c.x + ex + dx, c.y + ey + dy, c.x - ex + dx, c.y - ey + dy, opacity);
    }
    if (ruler.m_editing != 0) {
        const TPointD anchor = work(ruler.m_anchorX, ruler.m_anchorY);
        target.BlendRect(static_cast<int32_t>(anchor.x) - 3, static_cast<int32_t>(anchor.y) - 3, 6, 6,
                         TPixel32{ink.m_c1}, static_cast<uint32_t>(opacity));
    }
}

// Draws a lattice that starts at the document's origin and moves with it. Nothing is read from the
// ruler, so editing does not change its look.
void CViewOverlay::DrawCrisscross(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CMangaSettings& settings = *doc->GetSettings();
    const TRulerInk ink{&target, settings.m_snapGuideColor1, settings.m_snapGuideColor2, clip};
    // Rounded up so the last partial cell still gets its line. A height of 2000 at scale 0.5 gives
    // 1000 / 111, hence 10 rows, the last at oy + 999.
    const int32_t rows = static_cast<int32_t>(std::ceil(scale * doc->GetHeight() / kCrisscrossCell));
    const int32_t columns = static_cast<int32_t>(std::ceil(scale * doc->GetWidth() / kCrisscrossCell));
    // The last column inside the clip, as x + w is already one past it.
    const double right = clip.x + clip.w - 1;
    const double bottom = clip.y + clip.h - 1;
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t y = oy + kCrisscrossCell * k;
        // The line spans the clip and not the document, so it runs on past the page where the clip
        // does.
        if (y >= clip.y && y < clip.y + clip.h)
            ink.Line(clip.x, y, right, y, kCrisscrossOpacity);
    }
    for (int32_t k = 0; k < columns; ++k) {
        const int32_t x = ox + kCrisscrossCell * k;
        if (x >= clip.x && x < clip.x + clip.w)
            ink.Line(x, clip.y, x, bottom, kCrisscrossOpacity);
    }
}

// Shows the two guide lines while their four points are being set, then a fan of rays from where
// they cross. The document is taken non-const because drawing also stores the crossing in the
// ruler, or clears the points.
void CViewOverlay::DrawVanishingRuler(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip)
{
    CMangaDoc* doc = m_view->GetDoc();
    const CMangaSettings& settings = *doc->GetSettings();
    CSnapRuler& ruler = *doc->GetSnapRuler();
    const TRulerInk ink{&target, settings.m_snapGuideColor1, settings.m_snapGuideColor2, clip};
    const TWorkMap work{scale, ox, oy};
    const int32_t count = ruler.m_vanishCount;
    if (count < CSnapRuler::kVanishPoints) {
        const TPointD last = work(ruler.m_lastX, ruler.m_lastY);
        // An even count means the next point starts a new guide line, so there is nothing to join
        // it to and a cross marks the position instead.
        if (ruler.m_editing != 0 && (count == 0 || count == 2))
            ink.Cross(last, kVanishCross, kEditOpacity);
        // An odd count means a line is half set: it is drawn from the latest stored point, index 2
        // when count is 3, to the last position.
        if (count == 1 || count == 3) {
            const TPointD set = work(ruler.m_vanish[count - 1].x, ruler.m_vanish[count - 1].y);
            ink.Line(last.x, last.y, set.x, set.y, kEditOpacity);
        }
        if (count == 2 || count == 3) {
            const TPointD a = work(ruler.m_vanish[0].x, ruler.m_vanish[0].y);
            const TPointD b = work(ruler.m_vanish[1].x, ruler.m_vanish[1].y);
            ink.Line(a.x, a.y, b.x, b.y, kEditOpacity);
        }
        return;
    }
    const TPointD* p = ruler.m_vanish;
    TPointD v;
    // Parallel guide lines have no vanishing point, so the four points are dropped and no rays are
    // drawn.
    if (!IntersectLines(p[0], p[1], p[2], p[3], v)) {
        ruler.ClearVanishingPoints();
        return;
    }
    // The ruler keeps whole document pixels, while the rays below use the exact crossing.
    ruler.m_vanishX = TruncToInt32(v.x);
    ruler.m_vanishY = TruncToInt32(v.y);
    // Vectors from the crossing to the middle of each guide line; they set the direction and
    // length of the fan.
    const TPointD m1((p[0].x + p[1].x) / 2 - v.x, (p[0].y + p[1].y) / 2 - v.y);
    const TPointD m2((p[2].x + p[3].x) / 2 - v.x, (p[2].y + p[3].y) / 2 - v.y);
    // Half the angle between the two vectors, used as the step between rays. Directions of 30 and
    // -10 degrees give a step of 20.
    const double spread = (std::atan2(m1.y, m1.x) - std::atan2(m2.y, m2.x)) / 2.0;
    const double e = (m1.x + m2.x) / 2.0;
    const double h = (m1.y + m2.y) / 2.0;
    const TPointD start = work(v.x, v.y);
    for (int32_t j = 0; j < kVanishRays; ++j) {
        const double angle = (j - kVanishRays / 2) * spread;
        // Turns the mean vector by the ray's angle and stretches it tenfold, still in document
        // units. At j 4 the angle is zero, so a mean of (100, 0) reaches 1000 pixels to the right.
        const double ex = 10.0 * (e * std::cos(angle) - h * std::sin(angle));
        const double ey = 10.0 * (e * std::sin(angle) + h * std::cos(angle));
        const TPointD end = work(v.x + ex, v.y + ey);
        // Rays 2 and 6, two steps to either side of the middle, are drawn at twice the opacity of
        // the others.
        ink.Line(start.x, start.y, end.x, end.y, j == 2 || j == 6 ? 128 : 64);
    }
}

void CViewOverlay::DrawRadialRuler(CImage32& target, double scale, int32_t ox, int32_t oy)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CMangaSettings& settings = *doc->GetSettings();
    const CSnapRuler& ruler = *doc->GetSnapRuler();
    const TRulerInk ink{&target, settings.m_snapGuideColor1, settings.m_snapGuideColor2,
                        TRect(target.GetWidth(), target.GetHeight())};
    const TPointD c = TWorkMap{scale, ox, oy}(ruler.m_centerX, ruler.m_centerY);
    const int32_t opacity = ruler.m_editing != 0 ? kEditOpacity : kRadialOpacity;
    const double outer = 2.0 * m_view->GetViewTransform()->GetZoom() * (doc->GetWidth() + doc->GetHeight());
    for (int32_t i = 0; i < kRadialRays; ++i) {
        // 32 rays put neighbours 11.25 degrees apart.
        const double a = i * 2.0 * kPi / kRadialRays;
        // Starting 25 work pixels out keeps the rays from merging at the centre and leaves room
        // for the small cross drawn last.
        ink.Line(c.x + kRadialInner * std::cos(a), c.y + kRadialInner * std::sin(a), c.x + outer * std::cos(a),
                 c.y + outer * std::sin(a), opacity);
    }
    ink.Cross(c, 5.0, opacity);
}

// Builds each ring from short straight dashes that touch the circle, spaced evenly by angle.
void CViewOverlay::DrawCircleRuler(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CMangaSettings& settings = *doc->GetSettings();
    const CSnapRuler& ruler = *doc->GetSnapRuler();
    const TRulerInk ink{&target, settings.m_snapGuideColor1, settings.m_snapGuideColor2, clip};
    const TPointD c = TWorkMap{scale, ox, oy}(ruler.m_centerX, ruler.m_centerY);
    const int32_t opacity = ruler.m_editing != 0 ? kEditOpacity : kCircleOpacity;
    const int32_t extent = doc->GetWidth() + doc->GetHeight();
    // Ring distance in document pixels, with the finer step for small documents. A 2000 x 3000
    // document has extent 5000, so q is 100 and the rings run from 0 to 100.
    const double q = extent < 1000 ? ScaleUI(30) : 100.0;
    const int32_t rings = static_cast<int32_t>(2.0 * extent / q);
    const double zoom = m_view->GetViewTransform()->GetZoom();
    const int32_t longDash = ScaleUI(7);
    for (int32_t k = 0; k <= rings; ++k) {
        const double rho = zoom * k * q;
        const double circumference = 2.0 * kPi * rho;
        // Takes 48 long dashes once they fit with two pixels between them. With longDash 7 that
        // needs a circumference of 768, a radius of about 122. Smaller rings get an 8-pixel dash
        // per 10 pixels, so radius 50 gives 31, and never fewer than 4.
        const bool dense = (2.0 * longDash + 2.0) * 48.0 <= circumference;
        const int32_t g = dense ? 48 : std::max(4, static_cast<int32_t>(circumference / 10.0));
        const double half = dense ? longDash : 4.0;
        for (int32_t j = 0; j < g; ++j) {
            // Ring 0 has no radius, so its dashes all fall on the centre. Keeping the first and
            // the one a quarter turn on leaves one upright and one level dash, a small cross.
            if (k == 0 && j != 0 && j != g / 4)
                continue;
            const double a = 2.0 * kPi * j / g;
            const double px = c.x + rho * std::cos(a);
            const double py = c.y + rho * std::sin(a);
            const double tx = -std::sin(a) * half;
            const double ty = std::cos(a) * half;
            ink.Line(px - tx, py - ty, px + tx, py + ty, opacity);
        }
    }
}

// ---- the curve ruler (view space) ----

void CViewOverlay::DrawCurveRuler()
{
    CMangaDoc* doc = m_view->GetDoc();
    const CMangaSettings& settings = *doc->GetSettings();
    CSnapRuler* ruler = doc->GetSnapRuler();
    // Tests the setting and the ruler directly instead of calling IsSnapGuideShown, so the curve's
    // visibility does not depend on the current tool.
    if (ruler == nullptr || settings.m_showSnapGuide == 0 || !ruler->IsCurve())
        return;
    CImage32& image = Overlay();
    const TRulerInk ink{&image, settings.m_snapGuideColor1, settings.m_snapGuideColor2,
                        TRect(image.GetWidth(), image.GetHeight())};
    const bool editing = ruler->m_editing != 0;
    const TPointD last = ToView(TPointD(ruler->m_lastX, ruler->m_lastY));
    // With fewer than two stored points there may be no curve to show yet, so a cross marks the
    // last position.
    if (ruler->m_curvePoints.size() < 2 && editing)
        ink.Cross(last, ScaleUI(30), kEditOpacity);
    std::vector<TPointD> points;
    for (const TPointD& p : ruler->m_curvePoints) {
        const TPointD v = ToView(p);
        // Compared after mapping to the view, so neighbouring stored points that coincide there
        // count once and give the smoothing no zero-length step.
        if (points.empty() || points.back().x != v.x || points.back().y != v.y)
            points.push_back(v);
    }
    // The last position joins the list as a provisional point, so the curve previews the next
    // click. Holding Ctrl leaves it out; the ruler's own points are not changed.
    if (editing && !doc->IsCtrlDown())
        points.push_back(last);
    if (ruler->m_handlesOff == 0) {
        // Doubling the scaled half keeps the size even, so halving it again below centres the
        // square exactly.
        const int32_t outer = 2 * ScaleUI(3);
        const int32_t inner = 2 * ScaleUI(2);
        for (const TPointD& p : points) {
            const int32_t x = static_cast<int32_t>(p.x);
            const int32_t y = static_cast<int32_t>(p.y);
            image.BlendRect(x - outer / 2, y - outer / 2, outer, outer, TPixel32{ink.m_c2}, kEditOpacity);
            image.BlendRect(x - inner / 2, y - inner / 2, inner, inner, TPixel32{ink.m_c1}, kEditOpacity);
        }
    }
    if (points.size() >= 2) {
        std::vector<TPointD> smooth;
        SmoothPolyline(points, smooth);
        for (size_t i = 1; i < smooth.size(); ++i)
            ink.Line(smooth[i - 1].x, smooth[i - 1].y, smooth[i].x, smooth[i].y,
                     editing ? kEditOpacity : kCurveOpacity);
        // Keeps the smoothed curve in view coordinates, including the provisional point if there
        // was one. With fewer than two points the previous curve stays.
        ruler->m_viewCurve = smooth;
        // The box and its hit rectangles are refreshed only outside editing, so during it they
        // keep their earlier values.
        if (!editing)
            DrawCurveBox(smooth);
    }
    if ((ruler->m_movingCurve != 0 && ruler->m_pivotGiven != 0) || ruler->m_rotating != 0) {
        TPointD pivot(ruler->m_pivotX, ruler->m_pivotY);
        // A rotation without a given pivot turns about the mean of the reference points: (0, 0)
        // and (10, 20) give (5, 10). Without such points the stored pivot is used.
        if (ruler->m_pivotGiven == 0 && !ruler->m_referencePoints.empty()) {
            pivot = TPointD();
            for (const TPointD& p : ruler->m_referencePoints) {
                pivot.x += p.x / ruler->m_referencePoints.size();
                pivot.y += p.y / ruler->m_referencePoints.size();
            }
        }
        ink.Cross(ToView(pivot), ScaleUI(30), kEditOpacity);
    }
}

// The box around the curve with its title bar, icons and scaling grips; the
// rectangles go back into the ruler for the tool input's hit tests.
void CViewOverlay::DrawCurveBox(const std::vector<TPointD>& points)
{
    CMangaDoc* doc = m_view->GetDoc();
    const CMangaSettings& settings = *doc->GetSettings();
    CSnapRuler& ruler = *doc->GetSnapRuler();
    CImage32& image = Overlay();
    const uint32_t c1 = settings.m_snapGuideColor1;
    const uint32_t c2 = settings.m_snapGuideColor2;
    const TRectD bounds = GetPolylineBounds(points);
    const int32_t grow = ScaleUI(15);
    TRect box(static_cast<int32_t>(bounds.x) - grow, static_cast<int32_t>(bounds.y) - grow,
              static_cast<int32_t>(bounds.w) + 2 * grow, static_cast<int32_t>(bounds.h) + 2 * grow);
    // Widens a narrow box equally on both sides: a width of 100 at UI scale 1 moves x left by 25.
    // The minimum leaves room in the title bar for three icons on the left and one on the right.
    if (box.w < ScaleUI(150)) {
        box.x -= (ScaleUI(150) - box.w) / 2;
        box.w = ScaleUI(150);
    }
    // Stored after widening and without the title bar, which lies above it and has its own
    // rectangle in m_panelRect.
    ruler.m_curveBox = box;
    DrawRectOutline(image, box.x, box.y, box.w, box.h, TPixel32{c1}, kEditOpacity);
    DrawRectOutline(image, box.x + 1, box.y + 1, box.w - 2, box.h - 2, TPixel32{c2}, kEditOpacity);
    const int32_t barHeight = ScaleUI(24);
    const int32_t side = ScaleUI(20);
    const int32_t gap = ScaleUI(2);
    const int32_t barY = box.y - barHeight;
    image.BlendRect(box.x, barY, box.w, barHeight, TPixel32{c1}, kEditOpacity);
    ruler.m_panelRect = TRect(box.x, barY, box.w, barHeight);
    // The end of the left icon group with its gaps, box.x + 68 at UI scale 1.
    ruler.m_stripRight = box.x + gap + 3 * (side + gap);
    // Icons: 0 close, 1 mirror, 2 up-down, 3 rotate; rotate, up-down and
    // mirror from the left, close at the right end.
    const int32_t slots[CSnapRuler::kCurveIcons] = {-1, 2, 1, 0};
    TBltContext<CImage32> ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = 255;
    for (int32_t icon = 0; icon < CSnapRuler::kCurveIcons; ++icon) {
        // Slot -1 stands for the right end; other slots count from the left. At UI scale 1, slot 1
        // starts at box.x + 24.
        const int32_t x = slots[icon] < 0 ? box.x + box.w - gap - side : box.x + gap + slots[icon] * (side + gap);
        // Uses the same corner as the icon drawn next, so the clickable area follows the picture.
        ruler.m_iconRects[icon] = TRect(x, barY + gap, side, side);
        image.BltAll(ctx, x, barY + gap, GetCurveIcon(icon));
    }
    const int32_t radius = ScaleUI(16) / 2;
    // Right, bottom and corner grips, in the index order of m_gripRects. Each centre lies one
    // radius outside the box, so the discs touch its edge and do not cover the curve.
    const TPointD grips[CSnapRuler::kCurveGrips] = {
        TPointD(box.x + box.w + radius, box.y + box.h / 2.0), TPointD(box.x + box.w / 2.0, box.y + box.h + radius),
        TPointD(box.x + box.w + radius, box.y + box.h + radius)};
    for (int32_t i = 0; i < CSnapRuler::kCurveGrips; ++i) {
        // The square enclosing the disc, so hits in its corners count as well.
        ruler.m_gripRects[i] = TRect(static_cast<int32_t>(grips[i].x) - radius,
                                     static_cast<int32_t>(grips[i].y) - radius, 2 * radius, 2 * radius);
        FillDisc(grips[i], radius, kGripOuter);
        // A smaller disc over the first leaves the outer colour as a ring ScaleUI(2) wide.
        FillDisc(grips[i], radius - ScaleUI(2), kGripInner);
    }
}

} // namespace vask
