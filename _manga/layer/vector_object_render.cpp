// Rendering of vector objects: the outline cache built for the render
// parameters, and the filled shapes drawn from it.
#include "_manga/layer/vector_object.h"

#include "_manga/core/curve_path.h"
#include "_manga/core/maths.h"
#include "_manga/core/polygon.h"
#include "_manga/raster/polygon_raster.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// offset + scale * (p + move) per axis.
TPointD ToTarget(const TVectorRenderParam& param, double x, double y)
{
    // The move is added before scaling because it is in document pixels: offset 10, scale 2, move
    // 3 and x 5 give 10 + 2 * 8 = 26.
    return TPointD(param.m_offsetX + param.m_scaleX * (x + param.m_moveX),
                   param.m_offsetY + param.m_scaleY * (y + param.m_moveY));
}

std::vector<TPointD> ToTargetAll(const TVectorRenderParam& param, const std::vector<TPointD>& points)
{
    std::vector<TPointD> out;
    out.reserve(points.size());
    for (const TPointD& p : points)
        out.push_back(ToTarget(param, p.x, p.y));
    return out;
}

// Each point moved by (mx, my), the first again when closed and not empty.
void AppendMovedPoints(std::vector<TPointD>& handles, const std::vector<TPointD>& points, double mx, double my,
                       bool closed)
{
    for (const TPointD& p : points)
        handles.push_back(TPointD(p.x + mx, p.y + my));
    // Counting back from the end finds this call's first point even when handles already held
    // others: 4 held plus 3 added gives index 7 - 3 = 4.
    if (closed && !points.empty())
        handles.push_back(handles[handles.size() - points.size()]);
}

// The polygon moved by bandY; false, with out left empty, when none of
// its rows can reach the target's rows 0..height - 1.
bool MoveIntoBand(const std::vector<TPointD>& polygon, int32_t bandY, int32_t height, std::vector<TPointD>& out)
{
    out.clear();
    if (polygon.empty())
        return false;
    double top = polygon[0].y;
    double bottom = polygon[0].y;
    for (const TPointD& p : polygon) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Only y is tested, with one row of slack at either edge. For height 128 and bandY -128, a
    // bottom of 126 lands at -2 and is rejected, while 127.5 lands at -0.5 and is kept.
    if (bottom + bandY < -1.0 || top + bandY > height + 1.0)
        return false;
    out.reserve(polygon.size());
    for (const TPointD& p : polygon)
        out.push_back(TPointD(p.x, p.y + bandY));
    return true;
}

// Clockwise from the top-left corner.
std::vector<TPointD> GetRectCorners(const TRect& r)
{
    return {TPointD(r.x, r.y), TPointD(r.x + r.w, r.y), TPointD(r.x + r.w, r.y + r.h), TPointD(r.x, r.y + r.h)};
}

bool IsAntiAliased(const TVectorRenderParam& param, bool own)
{
    if (param.m_aaMode == 1)
        return true;
    if (param.m_aaMode == 2)
        return false;
    return own;
}

} // namespace

void CVectorObject::AppendBoxHandles(std::vector<TPointD>& handles, double mx, double my) const
{
    for (int32_t i = 0; i <= kHandleCount; ++i) {
        const TPointD h = GetHandle(i % kHandleCount);
        handles.push_back(TPointD(h.x + mx, h.y + my));
    }
}

void CVectorObject::BuildBoxOutline(TVectorOutline& cache, const TVectorRenderParam& param, bool rounded,
                                    bool ellipse) const
{
    // Position and size are mapped apart: the centre takes offset, scale and move, the sides only
    // the scale. With x 10, width 5, scale 2 and no offset or move, the centre is 25 and the width
    // 10.
    const TPointD c = ToTarget(param, m_rect.x + m_rect.w / 2.0, m_rect.y + m_rect.h / 2.0);
    const double w = param.m_scaleX * m_rect.w;
    const double h = param.m_scaleY * m_rect.h;
    CPolygon polygon;
    if (ellipse)
        polygon.SetEllipse(c.x, c.y, w, h, m_rotation);
    else if (rounded)
        polygon.SetRoundRect(c.x, c.y, w, h, m_rotation, m_prop.m_roundRate);
    else
        polygon.SetRect(c.x, c.y, w, h, m_rotation);
    cache.m_polygon.swap(polygon.m_points);
    AppendBoxHandles(cache.m_handles, param.m_moveX, param.m_moveY);
}

void CVectorObject::BuildPointOutline(TVectorOutline& cache, const TVectorRenderParam& param) const
{
    const int32_t kind = m_prop.m_kind;
    const std::vector<TPointD> points = ToTargetAll(param, m_points);
    if (kind == 2) {
        if (!m_prop.m_round) {
            cache.m_polygon = points;
        } else if (points.size() >= 3) {
            // Fewer than three points leave the polygon empty, which MoveIntoBand rejects, so
            // nothing is drawn.
            CPath path;
            path.SetClosedSmooth(points, m_prop.m_roundRate);
            path.GetPoints(cache.m_polygon);
        }
    } else if (kind == 10) {
        CPolygon polygon;
        polygon.SetThickLine(points, param.m_scaleX * m_prop.m_width);
        cache.m_polygon.swap(polygon.m_points);
    }
    // Taken from m_points, not the mapped points, because handles stay in document pixels; a line
    // (kind 10) is left open.
    AppendMovedPoints(cache.m_handles, m_points, param.m_moveX, param.m_moveY, kind != 10);
    if (kind == 5)
        BuildFrameContours(cache, param, points);
}

void CVectorObject::BuildFrameContours(TVectorOutline& cache, const TVectorRenderParam& param,
                                       const std::vector<TPointD>& frame) const
{
    if (frame.empty())
        return;
    cache.m_contours.resize(2);
    // At least one target pixel, so that a frame line does not vanish when zoomed out: width 4 at
    // x scale 0.1 gives 0.4, raised to 1.
    const double width = std::max(1.0, param.m_scaleX * m_prop.m_width);
    GetOffsetOutlines(cache.m_contours[0], cache.m_contours[1], frame, width, true);
}

void CVectorObject::BuildOutline(TVectorOutline& cache, const TVectorRenderParam& param) const
{
    // Handles are appended, so rebuilding into a used cache without this would keep the old ones
    // as well.
    cache.Clear();
    switch (m_prop.m_kind) {
    case 1:
        BuildBoxOutline(cache, param, m_prop.m_round, false);
        break;
    case 3:
        BuildBoxOutline(cache, param, false, true);
        break;
    case 7:
    case 8:
    case 12:
        BuildBoxOutline(cache, param, false, false);
        break;
    case 6:
        AppendBoxHandles(cache.m_handles, param.m_moveX, param.m_moveY);
        BuildFrameContours(cache, param, ToTargetAll(param, GetRectCorners(m_rect)));
        break;
    case 2:
    case 5:
    case 10:
        BuildPointOutline(cache, param);
        break;
    default:
        break;
    }
}

// Without rotation or rounding the rectangle is painted directly in whole pixels and raster goes
// unused; otherwise it is filled as a polygon. Corners 0, 1 and 3 give the origin, width and
// height, hence the need for four points.
bool CVectorObject::RenderRect(CImageTile32& target, const TRasterParam& raster,
                               const std::vector<TPointD>& polygon) const
{
    if (polygon.size() < 4)
        return false;
    if (m_rotation != 0.0 || m_prop.m_round)
        return FillPolygon(raster, target, polygon, TPixel32{m_prop.m_color}, m_prop.m_alpha);
    const TPointD& p0 = polygon[0];
    const TPointD& p1 = polygon[1];
    const TPointD& p3 = polygon[3];
    TPaintContext32 ctx;
    // The top byte of m_color gives way to m_alpha: 0xFF102030 with alpha 128 becomes 0x80102030.
    ctx.m_color = TPixel32{(static_cast<uint32_t>(m_prop.m_alpha) << 24) | (m_prop.m_color & 0xFFFFFFu)};
    ctx.m_op = m_prop.m_alpha == 255 ? PAINT_COPY : PAINT_NORMAL;
    // The origin is rounded down and the lengths, taken from corner differences, are rounded up: x
    // from 10.6 to 14.8 gives column 10 and width 5.
    return target.PaintRect(ctx, TruncToInt32(std::floor(p0.x)), TruncToInt32(std::floor(p0.y)),
                            TruncToInt32(std::ceil(p1.x - p0.x)), TruncToInt32(std::ceil(p3.y - p0.y)));
}

void CVectorObject::RenderShape(CImageTile32& target, const TVectorRenderParam& param, const TVectorOutline& cache,
                                int32_t bandY) const
{
    // A moved copy, so the cache stays as built and can serve further bands.
    std::vector<TPointD> polygon;
    if (!MoveIntoBand(cache.m_polygon, bandY, target.m_height, polygon))
        return;
    TRasterParam raster(IsAntiAliased(param, m_prop.m_aa));
    const int32_t kind = m_prop.m_kind;
    if (kind == 1) {
        RenderRect(target, raster, polygon);
        return;
    }
    // Ellipses keep the even-odd rule, polygons unless odd-even is off.
    if (kind == 10 || kind == 9 || (kind == 2 && !m_prop.m_oddEven))
        raster.SetNonZeroWinding();
    // Under the non-zero rule, parts of a thick line that overlap in the same direction stay
    // filled; even-odd would leave a hole there.
    FillPolygon(raster, target, polygon, TPixel32{m_prop.m_color}, m_prop.m_alpha);
}

// The cache must have been built with the same scale, offset and move as param. bandY is added to
// target rows, so a band starting at row 256 passes -256 and row 300 lands on 44. The result is
// true for every kind, even when nothing was painted.
bool CVectorObject::Render(CImageTile32& target, const TVectorRenderParam& param, const TVectorOutline& cache,
                           int32_t bandY, int32_t contextValue) const
{
    switch (m_prop.m_kind) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
        RenderShape(target, param, cache, bandY);
        break;
    case 5:
    case 6: {
        TRasterParam raster(IsAntiAliased(param, m_prop.m_aa));
        RenderFrame(target, param, cache, raster, bandY);
        break;
    }
    case 7:
    case 8:
        RenderBitmap(target, param, cache, bandY, contextValue);
        break;
    case 11:
        RenderComicGuide(target, param, bandY);
        break;
    case 12:
        if (!param.m_noDecorations)
            Composite3D(target, param, bandY, contextValue);
        break;
    default:
        break;
    }
    return true;
}

// Rewrites the object's own m_outline on each call, so two calls on one object must not overlap.
// To draw several bands, build a cache once and call Render for each band instead.
bool CVectorObject::RenderWithOutline(CImageTile32& target, const TVectorRenderParam& param, int32_t bandY)
{
    BuildOutline(m_outline, param);
    return Render(target, param, m_outline, bandY, -1);
}

} // namespace vask
