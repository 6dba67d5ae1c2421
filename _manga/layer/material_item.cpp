/*
 * Places a material in its layer and answers geometric questions about it: corners, handles, hits
 * and the pixel under a point. Each answer branches on m_type, since a bitmap derives its outline
 * from picture size and placement, while frames store theirs directly. MapLocal is the single
 * forward mapping for bitmaps, and GetPixelAt runs the same steps backwards, so the two must
 * change together. The setters store values only: they leave m_type and the reduction levels
 * alone, and RebuildLevels has to follow a change of the picture.
 */
#include "_manga/layer/material_item.h"

#include "_manga/core/maths.h"
#include "_manga/core/polyline.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/reduction_levels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vask {

namespace {

TPointD MeanOf(const std::vector<TPointD>& points)
{
    // An empty list would otherwise divide by zero below.
    if (points.empty())
        return TPointD();
    double x = 0.0;
    double y = 0.0;
    for (const TPointD& p : points) {
        x += p.x;
        y += p.y;
    }
    const double n = static_cast<double>(points.size());
    return TPointD(x / n, y / n);
}

TPointD LowestOf(const std::vector<TPointD>& points)
{
    if (points.empty())
        return TPointD();
    TPointD lowest = points[0];
    for (const TPointD& p : points) {
        // y grows downwards, so the largest y is the lowest point. The strict comparison keeps the
        // first of equals: (0, 5), (3, 9), (7, 9) gives (3, 9).
        if (p.y > lowest.y)
            lowest = p;
    }
    return lowest;
}

} // namespace

void TMaterialParam::SetPlacement(double x, double y, double mulx, double muly, double rot)
{
    m_x = x;
    m_y = y;
    m_mulx = mulx;
    m_muly = muly;
    m_rot = rot;
}

// The edges may come in either order; RoundFrame sorts them later.
void TMaterialParam::SetFrameRect(double x0, double y0, double x1, double y1, int32_t frameWidth)
{
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
    m_frameWidth = frameWidth;
}

void TMaterialParam::SetFramePolygon(const std::vector<TPointD>& points, int32_t frameWidth)
{
    m_polygon = points;
    m_frameWidth = frameWidth;
}

TRect TMaterialParam::GetFrameRect() const
{
    // The size is the truncated difference, not the difference of truncated edges: x0 = 1.6 and x1
    // = 4.4 give x 1 and width 2. Once RoundFrame has made the edges whole, both ways agree.
    return TRect(TruncToInt32(m_x0), TruncToInt32(m_y0), TruncToInt32(m_x1 - m_x0), TruncToInt32(m_y1 - m_y0));
}

CMaterialItem::CMaterialItem() : m_image(0, 0), m_type(TYPE_BITMAP)
{
    // Entry 0 points at this object's own member, so a copied item would refer to the other item's
    // picture; copying is deleted in the class.
    m_imageLevels.m_levels[0] = &m_image;
    AllocatePyramidLevels<CImageTile32>(m_imageLevels);
}

CMaterialItem::~CMaterialItem()
{
    FreePyramidLevels<CImageTile32>(m_imageLevels);
}

void CMaterialItem::SetPlacement(double x, double y, double mulx, double muly, double rot)
{
    m_param.SetPlacement(x, y, mulx, muly, rot);
}

void CMaterialItem::SetFrameRect(double x0, double y0, double x1, double y1, int32_t frameWidth)
{
    m_param.SetFrameRect(x0, y0, x1, y1, frameWidth);
}

void CMaterialItem::SetFramePolygon(const std::vector<TPointD>& points, int32_t frameWidth)
{
    m_param.SetFramePolygon(points, frameWidth);
}

bool CMaterialItem::IsIdentity() const
{
    // The comparison is exact and ignores the position, so a full turn stored as 2 pi does not
    // count as identity.
    return m_param.m_mulx == 1.0 && m_param.m_muly == 1.0 && m_param.m_rot == 0.0;
}

TPointD CMaterialItem::MapLocal(double u, double v) const
{
    const double c = std::cos(m_param.m_rot);
    const double s = std::sin(m_param.m_rot);
    const double su = m_param.m_mulx * u;
    const double sv = m_param.m_muly * v;
    // With centre (10, 10), mulx 2 and a quarter turn, local (1, 0) scales to (2, 0), turns to (0,
    // 2) and lands at (10, 12).
    return TPointD(m_param.m_x + c * su - s * sv, m_param.m_y + s * su + c * sv);
}

std::vector<TPointD> CMaterialItem::GetCorners() const
{
    if (m_type == TYPE_BITMAP) {
        // Dividing by 2.0 keeps the half pixel of odd sizes: width 5 gives 2.5.
        const double hw = m_image.m_width / 2.0;
        const double hh = m_image.m_height / 2.0;
        return {MapLocal(-hw, -hh), MapLocal(hw, -hh), MapLocal(hw, hh), MapLocal(-hw, hh)};
    }
    if (m_type == TYPE_FRAME_RECT) {
        const TMaterialParam& p = m_param;
        return {TPointD(p.m_x0, p.m_y0), TPointD(p.m_x1, p.m_y0), TPointD(p.m_x1, p.m_y1), TPointD(p.m_x0, p.m_y1)};
    }
    return std::vector<TPointD>(4);
}

TPointD CMaterialItem::GetCenter() const
{
    if (m_type == TYPE_BITMAP || m_type == TYPE_FRAME_RECT)
        return MeanOf(GetCorners());
    // Polygons use their own points, as GetCorners would give only zeros for them.
    if (m_type == TYPE_FRAME_POLYGON)
        return MeanOf(m_param.m_polygon);
    return TPointD();
}

TPointD CMaterialItem::GetLowestPoint() const
{
    if (m_type == TYPE_BITMAP || m_type == TYPE_FRAME_RECT)
        return LowestOf(GetCorners());
    if (m_type == TYPE_FRAME_POLYGON)
        return LowestOf(m_param.m_polygon);
    return TPointD();
}

std::vector<TPointD> CMaterialItem::GetHandles() const
{
    if (m_type == TYPE_BITMAP) {
        const double hw = m_image.m_width / 2.0;
        const double hh = m_image.m_height / 2.0;
        // Corners have even indices and side midpoints odd ones, so the handle opposite i is (i +
        // 4) % 8. The frame rectangle below keeps the same order.
        return {MapLocal(-hw, -hh), MapLocal(0.0, -hh), MapLocal(hw, -hh), MapLocal(hw, 0.0),
                MapLocal(hw, hh),   MapLocal(0.0, hh),  MapLocal(-hw, hh), MapLocal(-hw, 0.0)};
    }
    if (m_type == TYPE_FRAME_RECT) {
        const TMaterialParam& p = m_param;
        const double mx = (p.m_x0 + p.m_x1) / 2;
        const double my = (p.m_y0 + p.m_y1) / 2;
        return {TPointD(p.m_x0, p.m_y0), TPointD(mx, p.m_y0), TPointD(p.m_x1, p.m_y0), TPointD(p.m_x1, my),
                TPointD(p.m_x1, p.m_y1), TPointD(mx, p.m_y1), TPointD(p.m_x0, p.m_y1), TPointD(p.m_x0, my)};
    }
    return {};
}

void CMaterialItem::GetScaleTo(double x, double y, double& mulx, double& muly) const
{
    // The distance from the centre is measured along the layer's axes, without m_rot, and divided
    // by half the picture's size. Width 100, centre x 50 and x = 150 give 100 / 50 = 2. The
    // picture must not be empty.
    mulx = std::fabs(x - m_param.m_x) / (m_image.m_width * 0.5);
    muly = std::fabs(y - m_param.m_y) / (m_image.m_height * 0.5);
}

bool CMaterialItem::HitTest(int32_t x, int32_t y) const
{
    // A frame is hit anywhere inside its outline, not just on its band.
    const std::vector<TPointD> outline = m_type == TYPE_FRAME_POLYGON ? m_param.m_polygon : GetCorners();
    return PointInConvexPolygon(outline, x, y) == 1;
}

TPixel32 CMaterialItem::GetPixelAt(int32_t x, int32_t y) const
{
    // Undoes MapLocal in reverse order: first the move, then the rotation by the opposite angle,
    // and last the scales, which must not be 0.
    const double c = std::cos(-m_param.m_rot);
    const double s = std::sin(-m_param.m_rot);
    const double ox = x - m_param.m_x;
    const double oy = y - m_param.m_y;
    const double dx = (c * ox - s * oy) / m_param.m_mulx;
    const double dy = (s * ox + c * oy) / m_param.m_muly;
    // Local coordinates count from the picture's centre, so half the size is added to reach pixel
    // coordinates. The sum is 64-bit because a far-off point could overflow 32 bits before the
    // range check.
    const int64_t px = static_cast<int64_t>(m_image.m_width / 2) + TruncToInt32(dx);
    const int64_t py = static_cast<int64_t>(m_image.m_height / 2) + TruncToInt32(dy);
    if (px < 0 || py < 0 || px >= m_image.m_width || py >= m_image.m_height)
        return TPixel32{0};
    return m_image.GetPixel(static_cast<int32_t>(px), static_cast<int32_t>(py));
}

void CMaterialItem::RoundFrame()
{
    TMaterialParam& p = m_param;
    if (m_type == TYPE_FRAME_RECT) {
        // Edges dragged past each other are put back in order: x0 = 10.5 and x1 = 2.4 end as 2 and
        // 11.
        if (p.m_x0 > p.m_x1)
            std::swap(p.m_x0, p.m_x1);
        const double top = std::min(p.m_y0, p.m_y1);
        const double bottom = std::max(p.m_y0, p.m_y1);
        p.m_x0 = std::round(p.m_x0);
        p.m_x1 = std::round(p.m_x1);
        p.m_y0 = std::round(top);
        p.m_y1 = std::round(bottom);
    } else if (m_type == TYPE_FRAME_POLYGON) {
        // Points are rounded in place and keep their order, which defines the outline.
        for (TPointD& point : p.m_polygon) {
            point.x = std::round(point.x);
            point.y = std::round(point.y);
        }
    }
}

int64_t CMaterialItem::GetMemorySize() const
{
    return static_cast<int64_t>(GetTileMemory(m_image)) + GetLevelsMemory<CImageTile32>(m_imageLevels);
}

void CMaterialItem::RebuildLevels()
{
    m_imageLevels.m_levels[0] = &m_image;
    // Sizing comes first, since the reduction fills levels that must already match the picture's
    // current size.
    ResizeMipmapLevels<CImageTile32>(m_imageLevels);
    RebuildReductionLevels<CImageTile32>(m_imageLevels);
}

} // namespace vask
