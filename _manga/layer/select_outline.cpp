/*
 * Traces the borders between zero and non-zero pixels of a tiled mask into unit edges and paints
 * them as moving dashes of two colours. Prepare picks the level for the zoom, stores the view's
 * parameters in it and lets Build trace only when the level's m_valid flag is 0. Draw then maps
 * the stored edges to window positions, so panning or rotating reuses them. The pixels are read
 * through a borrowed list of images, and a changed mask shows up only after Invalidate, which also
 * leaves no level chosen until the next Prepare or SelectLevel.
 */
#include "_manga/layer/select_outline.h"

#include <cmath>

namespace vask {

namespace {

constexpr int32_t kTile = 128;
constexpr double kPi = 3.14159265358979323846;

bool IsSet(const CImageTile8& mask, int32_t x, int32_t y)
{
    return mask.GetPixel(x, y).m_v != 0;
}

// Absent (or outside) with value 0, or present with every pixel 0.
bool IsEmptyTile(CImageTile8& mask, int32_t col, int32_t row)
{
    TPixel8 value;
    const CImage8* tile = mask.GetTileOrValue(col, row, value);
    return tile == nullptr ? value.m_v == 0 : tile->IsFilledWith(TPixel8{0});
}

void Append(std::vector<TOutlineEdge>& edges, int32_t x, int32_t y, bool vertical)
{
    edges.push_back(TOutlineEdge{x, y, static_cast<uint8_t>(vertical ? 1 : 0)});
}

// Edges inside a present tile, rows and columns 1..127, from its own pixels.
void TraceInner(const CImage8& tile, int32_t x0, int32_t y0, int32_t width, int32_t height,
                std::vector<TOutlineEdge>& edges)
{
    // Row 0 and column 0 are left out because a neighbour of theirs lies in another tile; Build
    // covers them with TraceSeamPixel. Starting at 1 keeps both neighbour reads inside this tile.
    for (int32_t i = 1; i < kTile; ++i) {
        const TPixel8* row = tile.PixelPtrConst(0, i);
        const TPixel8* up = tile.PixelPtrConst(0, i - 1);
        for (int32_t j = 1; j < kTile; ++j) {
            const int32_t x = x0 + j;
            const int32_t y = y0 + i;
            // The image may end inside a tile: at width 200, the tile starting at 128 yields x up
            // to 199 only.
            if (x >= width || y >= height)
                continue;
            const bool s = row[j].m_v != 0;
            if (s != (row[j - 1].m_v != 0))
                Append(edges, x, y, true);
            if (s != (up[j].m_v != 0))
                Append(edges, x, y, false);
        }
    }
}

// The edges of pixel (x, y) against its left and upper neighbours.
void TraceSeamPixel(const CImageTile8& mask, int32_t x, int32_t y, std::vector<TOutlineEdge>& edges)
{
    const bool s = IsSet(mask, x, y);
    if (s != IsSet(mask, x - 1, y))
        Append(edges, x, y, true);
    if (IsSet(mask, x, y - 1) != s)
        Append(edges, x, y, false);
}

void TraceBorder(const CImageTile8& mask, std::vector<TOutlineEdge>& edges)
{
    const int32_t w = mask.m_width;
    const int32_t h = mask.m_height;
    for (int32_t x = 0; x < w; ++x) {
        if (IsSet(mask, x, 0))
            Append(edges, x, 0, false);
        if (IsSet(mask, x, h - 1))
            Append(edges, x, h, false);
    }
    for (int32_t y = 0; y < h; ++y) {
        if (IsSet(mask, 0, y))
            Append(edges, 0, y, true);
        if (IsSet(mask, w - 1, y))
            Append(edges, w, y, true);
    }
}

// Corrects by one turn at most, so the angle must lie in [-2 pi, 4 pi) to end in [0, 2 pi). A full
// turn becomes exactly 0, which gives Draw its unrotated path.
double NormalizeAngle(double angle)
{
    if (angle < 0)
        angle += 2 * kPi;
    else if (angle >= 2 * kPi)
        angle -= 2 * kPi;
    return angle;
}

bool IsSteep(double angle)
{
    // Whole degrees after truncation: 44.9 is not steep, 135.9 still is.
    const int32_t deg = static_cast<int32_t>(angle / kPi * 180) % 360;
    return (deg >= 45 && deg <= 135) || (deg >= 225 && deg <= 315);
}

} // namespace

void TOutlineLevel::Build(CImageTile8& mask)
{
    m_edges.clear();
    const TRect bounds = GetIntersectRect(mask.GetTileBounds(), TRect(mask.m_width, mask.m_height));
    m_sourceWidth = mask.m_width;
    m_sourceHeight = mask.m_height;
    if (bounds.IsEmpty() || bounds.w <= 0 || bounds.h <= 0)
        return;
    const int32_t col0 = bounds.x / kTile;
    const int32_t row0 = bounds.y / kTile;
    // One tile further than the bounds on the right and below, because the right side of a
    // selected pixel is stored as the left side of the next one. With bounds 128 wide at x = 0,
    // the edges at x = 128 come from the seam of column 1.
    for (int32_t row = row0; row <= row0 + bounds.h / kTile + 1; ++row) {
        for (int32_t col = col0; col <= col0 + bounds.w / kTile + 1; ++col) {
            // The seams compare this tile with its left and upper neighbours only, so three empty
            // tiles cannot give an edge.
            if (IsEmptyTile(mask, col, row) && IsEmptyTile(mask, col - 1, row) && IsEmptyTile(mask, col, row - 1))
                continue;
            const int32_t x0 = col * kTile;
            const int32_t y0 = row * kTile;
            TPixel8 value;
            // A tile held as one value has no inner edges; only its seams can differ.
            if (const CImage8* tile = mask.GetTileOrValue(col, row, value))
                TraceInner(*tile, x0, y0, mask.m_width, mask.m_height, m_edges);
            for (int32_t y = y0; y < y0 + kTile; ++y)
                TraceSeamPixel(mask, x0, y, m_edges);
            // Starts one pixel in, since the loop above has already traced the corner pixel.
            for (int32_t x = x0 + 1; x < x0 + kTile; ++x)
                TraceSeamPixel(mask, x, y0, m_edges);
        }
    }
    TraceBorder(mask, m_edges);
}

bool CSelectOutline::HasSelection() const
{
    if (m_source == nullptr || m_source[0] == nullptr)
        return false;
    const CImageTile8& mask = *m_source[0];
    if (mask.m_tiles == nullptr)
        return false;
    // Tiles are judged without reading pixels: a present one counts even when its pixels are all
    // 0.
    for (int32_t n = 0; n < mask.m_tileCount; ++n)
        if (mask.m_tiles[n] != nullptr || mask.m_uniform[n].m_v != 0)
            return true;
    return false;
}

void CSelectOutline::Invalidate(const CImageTile8*)
{
    for (uint8_t& valid : m_valid)
        valid = 0;
    m_current = -1;
}

void CSelectOutline::Invalidate(const CImageTile8* mask, int32_t, int32_t, int32_t, int32_t)
{
    Invalidate(mask);
}

void CSelectOutline::Invalidate(const void*)
{
    // The cast selects the typed overload; handing on a const void* would call this function again
    // without end.
    Invalidate(static_cast<const CImageTile8*>(nullptr));
}

void CSelectOutline::ClearEdges()
{
    for (TOutlineLevel& level : m_levels)
        level.m_edges.clear();
    m_current = -1;
}

int32_t CSelectOutline::ChooseLevel(double zoom, double& scale)
{
    if (zoom > 0.5) {
        scale = zoom;
        return 0;
    }
    // The scale ends in (0.5, 1] for reduction levels. Zoom 0.1 fails 0.25 and 0.125 but exceeds
    // 0.0625, giving level 3 and scale 0.8.
    for (int32_t k = 1; k < kLevelCount; ++k) {
        if (zoom > 0.25 / (1 << (k - 1))) {
            scale = zoom * (1 << k);
            return k;
        }
    }
    return -1;
}

bool CSelectOutline::SelectLevel(double zoom)
{
    double scale;
    m_current = ChooseLevel(zoom, scale);
    return m_current >= 0 && m_valid[m_current] == 0;
}

void CSelectOutline::Prepare(int32_t offsetX, int32_t offsetY, double angle, double zoom, uint8_t flip)
{
    m_zoom = zoom;
    double scale = 1;
    m_current = ChooseLevel(zoom, scale);
    if (m_current < 0)
        return;
    TOutlineLevel& level = m_levels[m_current];
    level.m_offsetX = offsetX;
    level.m_offsetY = offsetY;
    level.m_angle = angle;
    level.m_scale = scale;
    level.m_flip = flip;
    if (m_valid[m_current] != 0)
        return;
    if (m_source != nullptr && m_source[m_current] != nullptr)
        level.Build(*m_source[m_current]);
    m_valid[m_current] = 1;
}

void CSelectOutline::SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    for (TOutlineLevel& level : m_levels) {
        level.m_clipX = x;
        level.m_clipY = y;
        level.m_clipWidth = w;
        level.m_clipHeight = h;
    }
}

void CSelectOutline::SetClipSize(int32_t w, int32_t h)
{
    for (TOutlineLevel& level : m_levels) {
        level.m_clipWidth = w;
        level.m_clipHeight = h;
    }
}

void CSelectOutline::CopyEdgesFrom(const CSelectOutline& other)
{
    // Only the edges are taken over; flags, source sizes and drawing parameters stay this
    // outline's own.
    for (int32_t k = 0; k < kLevelCount; ++k)
        m_levels[k].m_edges = other.m_levels[k].m_edges;
}

void CSelectOutline::Draw(CImage32& target, int32_t phase, uint32_t colour1, uint32_t colour2, int32_t dx,
                          int32_t dy)
{
    if (m_current < 0 || m_valid[m_current] == 0)
        return;
    TOutlineLevel& level = m_levels[m_current];
    const double scale = level.m_scale;
    // Rounded up so that neighbouring edges leave no gap: at scale 2.5 edges start at 0, 2, 5 and
    // 7, and three pixels bridge the widest step.
    const int32_t n = static_cast<int32_t>(std::ceil(scale));
    // Scale in 16.16 fixed point; 64 bits keep the product with a coordinate from overflowing. At
    // scale 0.75, x = 100 gives 100 * 49152 >> 16 = 75.
    const int64_t m = static_cast<int64_t>(scale * 65536);
    level.m_angle = NormalizeAngle(level.m_angle);
    const double angle = level.m_angle;
    const bool steep = IsSteep(angle);
    const bool unrotated = angle == 0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const bool flip = level.m_flip != 0;
    for (const TOutlineEdge& e : level.m_edges) {
        int32_t X;
        int32_t Y;
        if (unrotated && scale <= 1) {
            X = static_cast<int32_t>((e.x * m) >> 16);
            Y = static_cast<int32_t>((e.y * m) >> 16);
        } else if (unrotated) {
            X = static_cast<int32_t>(e.x * scale);
            Y = static_cast<int32_t>(e.y * scale);
        } else {
            const double xs = e.x * scale;
            const double ys = e.y * scale;
            X = static_cast<int32_t>(c * xs - s * ys);
            Y = static_cast<int32_t>(s * xs + c * ys);
        }
        const int32_t sx = level.m_offsetX + (flip ? -X : X) + dx;
        const int32_t sy = level.m_offsetY + Y + dy;
        // An edge is judged by its start position and skipped as a whole when that lies outside.
        if (sx < level.m_clipX || sy < level.m_clipY || sx >= level.m_clipX + level.m_clipWidth ||
            sy >= level.m_clipY + level.m_clipHeight)
            continue;
        const bool vertical = e.vertical != 0;
        // Edges on the right or bottom border lie one past the last pixel; b draws them one pixel
        // back.
        const int32_t b = vertical ? (e.x == level.m_sourceWidth ? 1 : 0) : (e.y == level.m_sourceHeight ? 1 : 0);
        const int32_t count = scale < 1 ? 1 : n;
        for (int32_t i = 0; i < count; ++i) {
            int32_t px;
            int32_t py;
            if (scale < 1) {
                px = vertical ? sx - b : sx;
                py = vertical ? sy : sy - b;
            } else if (unrotated) {
                px = vertical ? sx - b : sx + (flip ? -i : i);
                py = vertical ? sy + i : sy - b;
            } else {
                const double ox = vertical ? -b : i;
                const double oy = vertical ? i : -b;
                const double rx = c * ox - s * oy;
                px = sx + static_cast<int32_t>(flip ? -rx : rx);
                py = sy + static_cast<int32_t>(s * ox + c * oy);
            }
            // Dashes are counted along the axis the edge mostly follows in the window; a steep
            // rotation swaps the two.
            const int32_t dash = (vertical != steep) ? py : px;
            // Positions 0 to 3 modulo 8 take colour1, 4 to 7 colour2. With phase 0, position 5 is
            // colour2; with phase 3 it becomes (5 + 3) & 7 = 0, colour1. The mask keeps the
            // pattern unbroken across negative positions.
            target.SetPixel(px, py, TPixel32{((dash + phase) & 7) >> 2 ? colour2 : colour1});
        }
    }
}

} // namespace vask
