// Geometry of vector objects: handles, bounds, moves, snapping, scaling and
// the mirrors and quarter turns that follow the whole document.
#include "_manga/layer/vector_object.h"

#include "_manga/core/maths.h"

#include "_manga/layer/layer_doc.h"
#include "_manga/image/tiled_turn.h"
#include "_manga/layer/vector_helpers.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Moves, scales and turns vector objects and reports their handles and bounds. Where the
// coordinates live depends on the kind: a box in m_rect, a polyline in m_points, kind 9 in
// m_strokePoints, and the operations branch on that. Images of kind 7 hold bitmap pixels in
// m_rect, so their displayed size needs the width and height factors. Offset and SnapToRuler end
// by refreshing the part on the page, Scale by rendering a 3D card again. A turn moves the
// geometry first and the pixels second, and needs the document's size from before the turn.
const int32_t kNoDocSize = 1;
const int32_t kNoDocDpi = 600;

// The document turns in the order the mapping table of each one is written.
enum TDocTurn { TURN_FLIP_H, TURN_FLIP_V, TURN_180, TURN_RIGHT, TURN_LEFT };

// Where a document point goes under the turn of a W x H document.
TPointD TurnPoint(TDocTurn turn, double x, double y, double w, double h)
{
    // Points are edge positions, not pixel indices, so a flip takes 0 to w and not to w - 1. In a
    // 1000 x 600 document (100, 50) goes to (550, 100) on a right turn and to (50, 900) on a left
    // one.
    switch (turn) {
    case TURN_FLIP_H:
        return TPointD(w - x, y);
    case TURN_FLIP_V:
        return TPointD(x, h - y);
    case TURN_180:
        return TPointD(w - x, h - y);
    case TURN_RIGHT:
        return TPointD(h - y, x);
    case TURN_LEFT:
        return TPointD(y, w - x);
    }
    return TPointD(x, y);
}

// A w x h image turned a quarter clockwise (right) or counter-clockwise.
template <class TImage>
void TurnQuarter(TImage& image, bool right)
{
    // The pixels are read from a copy, since image itself changes shape to h x w. If the copy
    // fails, image is not turned.
    TImage old(0, 0);
    if (!old.Copy(image))
        return;
    const int32_t w = old.m_width;
    const int32_t h = old.m_height;
    if (!image.Resize(h, w))
        return;
    // Here x and y run over the new image. In a 3 x 2 image the old top-left pixel lands at (1, 0)
    // on a right turn and at (0, 2) on a left one.
    for (int32_t y = 0; y < w; ++y) {
        for (int32_t x = 0; x < h; ++x)
            image.SetPixel(x, y, right ? old.GetPixel(y, h - 1 - x) : old.GetPixel(w - 1 - y, x));
    }
}

template <class TImage>
void TurnImage(TImage& image, TDocTurn turn)
{
    switch (turn) {
    case TURN_FLIP_H:
        image.FlipHorizontal();
        break;
    case TURN_FLIP_V:
        image.FlipVertical();
        break;
    case TURN_180:
        image.FlipHorizontal();
        image.FlipVertical();
        break;
    case TURN_RIGHT:
    case TURN_LEFT:
        TurnQuarter(image, turn == TURN_RIGHT);
        break;
    }
}

template <class TTile>
void TurnTiled(TTile& image, TDocTurn turn)
{
    // Work space for the rotations; the flips do without it.
    TTile scratch(0, 0);
    switch (turn) {
    case TURN_FLIP_H:
        FlipTiledHorizontal(image, nullptr);
        break;
    case TURN_FLIP_V:
        FlipTiledVertical(image, nullptr);
        break;
    case TURN_180:
        RotateTiled180(image, scratch, nullptr);
        break;
    case TURN_RIGHT:
        RotateTiledRight(image, scratch, nullptr);
        break;
    case TURN_LEFT:
        RotateTiledLeft(image, scratch, nullptr);
        break;
    }
}

// The one-bit half and quarter turns have their own in-place forms.
void TurnTiled1(CImageTile1& image, TDocTurn turn)
{
    // The flips and the left turn take the shared route at the end.
    if (turn == TURN_180)
        RotateInPlace180<CImageTile1>(image, nullptr);
    else if (turn == TURN_RIGHT)
        RotateInPlace90<CImageTile1>(image, nullptr);
    else
        TurnTiled(image, turn);
}

template <class TPoint>
void ScalePoints(std::vector<TPoint>& points, double sx, double sy, bool aboutMinimum)
{
    if (points.empty())
        return;
    double minX = 0.0;
    double minY = 0.0;
    // Otherwise the scaling is about the document's origin: x values of 100 and 300 doubled give
    // 200 and 600. About the minimum they give 100 and 500. The search starts from a real point,
    // because a start at 0 would win over points that all lie above 0.
    if (aboutMinimum) {
        minX = points[0].x;
        minY = points[0].y;
        for (const TPoint& p : points) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
    }
    for (TPoint& p : points) {
        p.x = minX + sx * (p.x - minX);
        p.y = minY + sy * (p.y - minY);
    }
}

template <class TPoint>
void OffsetPoints(std::vector<TPoint>& points, double dx, double dy)
{
    for (TPoint& p : points) {
        p.x += dx;
        p.y += dy;
    }
}

template <class TPoint>
void RotatePointsAbout(std::vector<TPoint>& points, double angle, double cx, double cy)
{
    // The angle is in radians. With y pointing down a positive one turns clockwise: a quarter turn
    // about (0, 0) takes (10, 0) to (0, 10).
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (TPoint& p : points) {
        // Both differences are taken before p.x changes, as the new y needs the old x.
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        p.x = cx + c * dx - s * dy;
        p.y = cy + s * dx + c * dy;
    }
}

template <class TPoint>
void IncludePoints(TRect& rect, const std::vector<TPoint>& points)
{
    for (const TPoint& p : points)
        rect.IncludePoint(TruncToInt32(p.x), TruncToInt32(p.y));
}

template <class TPoint>
void TurnPoints(std::vector<TPoint>& points, TDocTurn turn, double w, double h)
{
    for (TPoint& p : points) {
        const TPointD q = TurnPoint(turn, p.x, p.y, w, h);
        // Turned points lose their fractions, unlike scaled or rotated ones: x = 10.5 in a
        // document 100 wide flips to 89.
        p.x = TruncToInt32(q.x);
        p.y = TruncToInt32(q.y);
    }
}

} // namespace

int32_t CVectorObject::GetDocWidth() const
{
    return m_doc != nullptr ? GetLayerDocWidth(*m_doc) : kNoDocSize;
}

int32_t CVectorObject::GetDocHeight() const
{
    return m_doc != nullptr ? GetLayerDocHeight(*m_doc) : kNoDocSize;
}

int32_t CVectorObject::GetDocDpi() const
{
    return m_doc != nullptr ? GetLayerDocDpi(*m_doc) : kNoDocDpi;
}

double CVectorObject::GetResolutionRatio() const
{
    // A bitmap without a resolution (0 from a file) counts as 600 dpi.
    const int32_t dpi = m_prop.m_dpi > 0 ? m_prop.m_dpi : kNoDocDpi;
    // The casts matter: 300 / 600 in whole numbers would be 0, not 0.5.
    return static_cast<double>(GetDocDpi()) / static_cast<double>(dpi);
}

double CVectorObject::GetWidthFactor() const
{
    // AdoptBitmap sets an image's box to its pixel size, so the displayed width comes from this
    // factor: 400 pixels at 300 dpi in a 600 dpi document at zoom 1.5 give 400 * 2 * 1.5 = 1200.
    return m_prop.m_kind == 7 ? GetResolutionRatio() * m_prop.m_zoomX : 1.0;
}

double CVectorObject::GetHeightFactor() const
{
    return m_prop.m_kind == 7 ? GetResolutionRatio() * m_prop.m_zoomY : 1.0;
}

TPointD CVectorObject::GetHandle(int32_t index) const
{
    // Handles run clockwise from the top left: even numbers are corners, odd ones edge middles,
    // and any other index gives a default point. Repeats are left out, so an image's handles
    // enclose its first copy.
    const double x = m_rect.x;
    const double y = m_rect.y;
    const double w = m_rect.w * GetWidthFactor();
    const double h = m_rect.h * GetHeightFactor();
    switch (index) {
    case 0:
        return TPointD(x, y);
    case 1:
        return TPointD(x + w / 2, y);
    case 2:
        return TPointD(x + w, y);
    case 3:
        return TPointD(x + w, y + h / 2);
    case 4:
        return TPointD(x + w, y + h);
    case 5:
        return TPointD(x + w / 2, y + h);
    case 6:
        return TPointD(x, y + h);
    case 7:
        return TPointD(x, y + h / 2);
    default:
        return TPointD();
    }
}

TRect CVectorObject::GetHandleRect() const
{
    const TPointD a = GetHandle(0);
    const TPointD b = GetHandle(4);
    return TRect(TruncToInt32(a.x), TruncToInt32(a.y), TruncToInt32(b.x - a.x), TruncToInt32(b.y - a.y));
}

TRect CVectorObject::GetBoundingRect() const
{
    TRect r;
    switch (m_prop.m_kind) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 12:
        r = m_rect;
        break;
    case 7:
        r = m_rect;
        // The bounds take in the whole grid of copies, unlike the handles.
        r.w = TruncToInt32(m_rect.w * GetWidthFactor() * m_prop.m_repeatX);
        r.h = TruncToInt32(m_rect.h * GetHeightFactor() * m_prop.m_repeatY);
        break;
    case 2:
        IncludePoints(r, m_points);
        if (m_prop.m_round)
            r.Inflate(r.w / 8, r.h / 8);
        break;
    case 5:
        // The frame's line lies inside its polygon, so no line width is added.
        IncludePoints(r, m_points);
        break;
    case 10:
        IncludePoints(r, m_points);
        r.Inflate(m_prop.m_width, m_prop.m_width);
        break;
    case 9:
        IncludePoints(r, m_strokePoints);
        r.Inflate(m_prop.m_width, m_prop.m_width);
        break;
    case 11:
        r.Set(0, 0, GetDocWidth(), GetDocHeight());
        break;
    default:
        break;
    }
    // An empty result, as from a kind not listed above, becomes 1 x 1 at the origin, so that
    // callers get a rectangle with an area.
    if (r.IsEmpty())
        return TRect(0, 0, 1, 1);
    if (r.w == 0)
        r.w = 1;
    if (r.h == 0)
        r.h = 1;
    return r;
}

void CVectorObject::GetCenter(double& x, double& y) const
{
    const TRect r = GetBoundingRect();
    // The halves are whole numbers: a width of 5 at x = 10 gives 12. For an image this is the
    // centre of the whole grid.
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
}

void CVectorObject::Offset(int32_t dx, int32_t dy)
{
    if (HasBox())
        m_rect.Offset(dx, dy);
    else if (IsPolyline())
        OffsetPoints(m_points, dx, dy);
    else if (m_prop.m_kind == 9)
        OffsetPoints(m_strokePoints, dx, dy);
    // A card or a text drawn only in part may bring other parts onto the page.
    RefreshPagePart();
}

void CVectorObject::RotatePoints(double angle, double cx, double cy)
{
    // Boxes are left as they are; only objects made of points can turn by a free angle.
    if (IsPolyline())
        RotatePointsAbout(m_points, angle, cx, cy);
    else if (m_prop.m_kind == 9)
        RotatePointsAbout(m_strokePoints, angle, cx, cy);
}

void CVectorObject::SnapToRuler(const CSnapRuler& ruler, const CGridSettings* grid, double zoom, int32_t dpi)
{
    const int32_t w = GetDocWidth();
    const int32_t h = GetDocHeight();
    double x = 0.0;
    double y = 0.0;
    if (HasBox()) {
        // A box snaps by its top-left corner and keeps its size. A polyline snaps point by point,
        // so its shape may change, and it keeps the fractions that a box drops.
        ruler.SnapPoint(grid, zoom, w, h, dpi, m_rect.x, m_rect.y, x, y);
        m_rect.x = TruncToInt32(x);
        m_rect.y = TruncToInt32(y);
    } else if (IsPolyline()) {
        for (TPointD& p : m_points) {
            ruler.SnapPoint(grid, zoom, w, h, dpi, p.x, p.y, x, y);
            p = TPointD(x, y);
        }
    }
    // The snap may bring other parts of a card or a text drawn in part onto the page.
    RefreshPagePart();
}

void CVectorObject::Scale(double sx, double sy, bool keepPosition)
{
    const int32_t kind = m_prop.m_kind;
    // Without keepPosition the distance from the document's origin scales too; with it the
    // top-left corner stays put.
    if (HasBox() && !keepPosition) {
        m_rect.x = TruncToInt32(m_rect.x * sx);
        m_rect.y = TruncToInt32(m_rect.y * sy);
    }
    if (IsPlainBox()) {
        m_rect.w = TruncToInt32(m_rect.w * sx);
        m_rect.h = TruncToInt32(m_rect.h * sy);
    } else if (kind == 7) {
        // An image keeps its pixels and its box; the new size exists only in the zoom.
        m_prop.m_zoomX *= sx;
        m_prop.m_zoomY *= sy;
    } else if (IsPolyline()) {
        // For points, keepPosition holds the smallest x and y in place, the counterpart of a box's
        // corner.
        ScalePoints(m_points, sx, sy, keepPosition);
        // The line width follows the mean of both factors: 10 scaled by 2 and 1 becomes 15. Kind 2
        // keeps its width.
        if (kind != 2)
            m_prop.m_width = TruncToInt32(m_prop.m_width * (sx + sy) / 2);
    } else if (kind == 9) {
        ScalePoints(m_strokePoints, sx, sy, keepPosition);
        m_prop.m_width = TruncToInt32(m_prop.m_width * (sx + sy) / 2);
    }
    // Returns at once for kinds other than 12. RefreshPagePart would not do here: it skips a card
    // whose part on the page came out the same, even though the scene now has another size.
    Render3D();
}

void CVectorObject::FlipHorizontal()
{
    TurnWithDocument(TURN_FLIP_H);
}

void CVectorObject::FlipVertical()
{
    TurnWithDocument(TURN_FLIP_V);
}

void CVectorObject::Rotate180()
{
    TurnWithDocument(TURN_180);
}

void CVectorObject::RotateRight()
{
    TurnWithDocument(TURN_RIGHT);
}

void CVectorObject::RotateLeft()
{
    TurnWithDocument(TURN_LEFT);
}

// Moves the geometry for the document turn, then turns the pixels.
void CVectorObject::TurnWithDocument(int32_t turnValue)
{
    // The value must be one of TDocTurn's; the enum is local to this source, hence the plain
    // integer.
    const TDocTurn turn = static_cast<TDocTurn>(turnValue);
    const double w = GetDocWidth();
    const double h = GetDocHeight();
    if (HasBox()) {
        // The corner of the displayed box that becomes the new top-left one.
        const bool fromRight = turn == TURN_FLIP_H || turn == TURN_180 || turn == TURN_LEFT;
        const bool fromBottom = turn == TURN_FLIP_V || turn == TURN_180 || turn == TURN_RIGHT;
        // In a 1000 x 600 document a 200 x 80 box at (100, 50) turns right by its bottom-left
        // corner (100, 130), which goes to (470, 100); the box is then 80 x 200.
        const double x = fromRight ? m_rect.x + m_rect.w * GetWidthFactor() : m_rect.x;
        const double y = fromBottom ? m_rect.y + m_rect.h * GetHeightFactor() : m_rect.y;
        const TPointD corner = TurnPoint(turn, x, y, w, h);
        m_rect.x = TruncToInt32(corner.x);
        m_rect.y = TruncToInt32(corner.y);
        // The sides change places only now, because the corner had to be found with the old ones.
        if (turn == TURN_RIGHT || turn == TURN_LEFT)
            std::swap(m_rect.w, m_rect.h);
    } else if (IsPolyline()) {
        TurnPoints(m_points, turn, w, h);
    } else if (m_prop.m_kind == 9) {
        TurnPoints(m_strokePoints, turn, w, h);
    }
    TurnPixels(turnValue);
}

// An image object turns its three bitmaps and rebuilds its pyramid; any
// other kind turns its thumbnails.
void CVectorObject::TurnPixels(int32_t turnValue)
{
    const TDocTurn turn = static_cast<TDocTurn>(turnValue);
    if (m_prop.m_kind == 7) {
        TurnTiled(m_image32, turn);
        TurnTiled(m_image8, turn);
        TurnTiled1(m_image1, turn);
        // Has to follow the turns, as the pyramid is built from the turned pixels.
        UpdateBitmap();
        return;
    }
    TurnImage(m_thumb, turn);
    TurnImage(m_thumb8, turn);
}

std::vector<TPointD> CVectorObject::GetEdgePoints() const
{
    const std::vector<TPointD>& handles = m_outline.m_handles;
    std::vector<TPointD> points = handles;
    const size_t n = handles.size();
    for (size_t i = 0; i < n; ++i) {
        // These refer to m_handles and not to points, whose storage push_back may move. The middle
        // of edge i lands at index n + i, so 4 handles give 8 points; the last edge wraps round to
        // the first handle, and no handles give no points.
        const TPointD& a = handles[i];
        const TPointD& b = handles[(i + 1) % n];
        points.push_back(TPointD((a.x + b.x) / 2, (a.y + b.y) / 2));
    }
    return points;
}

} // namespace vask
