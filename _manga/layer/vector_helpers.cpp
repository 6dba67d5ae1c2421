#include "_manga/layer/vector_helpers.h"

#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"

namespace vask {

namespace {

// Writes every pixel of the tiles of source that are present or of a value
// other than 0 to its turned place in target (through SetPixel, so places
// outside target are skipped); progress after each tile row.
template <class TTile, class TPlace>
void WriteTurned(TTile& target, TTile& source, TPlace place, TProgressFunc progress)
{
    typedef typename TTile::TPixel TPixel;
    const int32_t size = TTile::kTileSize;
    for (int32_t row = 0; row < source.m_tilesY; ++row) {
        for (int32_t col = 0; col < source.m_tilesX; ++col) {
            TPixel value;
            const typename TTile::TImageType* tile = source.GetTileOrValue(col, row, value);
            if (tile == nullptr && value.m_v == 0)
                continue;
            for (int32_t y = row * size; y < row * size + size; ++y) {
                for (int32_t x = col * size; x < col * size + size; ++x) {
                    const TPointD to = place(x, y);
                    target.SetPixel(static_cast<int32_t>(to.x), static_cast<int32_t>(to.y),
                                    source.GetPixel(x, y));
                }
            }
        }
        SetProgressRows(progress, row, source.m_tilesY);
    }
}

} // namespace

bool GetAxisRect(const std::vector<TPointD>& points, double& x, double& y, double& w, double& h)
{
    if (points.size() != 4)
        return false;
    const TPointD& p0 = points[0];
    const TPointD& p1 = points[1];
    const TPointD& p2 = points[2];
    const TPointD& p3 = points[3];
    const auto take = [&](double width, double height) {
        x = p0.x;
        y = p0.y;
        w = width;
        h = height;
    };
    const bool horizontalFirst = p0.y == p1.y && p2.y == p3.y && p1.x == p2.x && p0.x == p3.x;
    if (horizontalFirst)
        take(p1.x - p0.x, p3.y - p0.y);
    const bool allXEqual = p0.x == p1.x && p1.x == p2.x && p2.x == p3.x;
    if (!horizontalFirst || allXEqual) {
        const bool verticalFirst = p1.x == p0.x && p2.x == p3.x && p1.y == p2.y && p0.y == p3.y;
        if (verticalFirst)
            take(p3.x - p0.x, p1.y - p0.y);
        else if (!horizontalFirst)
            return false;
    }
    NormalizeRect(x, y, w, h);
    return true;
}

template <class TTile>
void RotateInPlace180(TTile& image, TProgressFunc progress)
{
    TTile source(image);
    image.Clear();
    const int32_t w = source.m_width;
    const int32_t h = source.m_height;
    WriteTurned(
        image, source, [w, h](int32_t x, int32_t y) { return TPointD(w - 1 - x, h - 1 - y); }, progress);
}

template <class TTile>
void RotateInPlace90(TTile& image, TProgressFunc progress)
{
    TTile source(image);
    const int32_t h = source.m_height;
    if (!image.Resize(h, source.m_width))
        return;
    WriteTurned(
        image, source, [h](int32_t x, int32_t y) { return TPointD(h - 1 - y, x); }, progress);
}

template void RotateInPlace180<CImageTile1>(CImageTile1&, TProgressFunc);
template void RotateInPlace90<CImageTile1>(CImageTile1&, TProgressFunc);

} // namespace vask
