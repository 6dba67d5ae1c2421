/*
 * Recognises four points as an upright rectangle, and turns tiled images with a scratch image that
 * lives for one call.
 */
#include "_manga/layer/vector_helpers.h"

#include "_manga/core/rect.h"
#include "_manga/image/tiled_turn.h"
#include "_manga/image/image_tile.h"

namespace vask {

// On false the four outputs keep their old values. Coordinates are compared exactly, so a corner
// off by a rounding error is refused.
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
        // First edge vertical: (0,0), (0,5), (8,5), (8,0) gives width 8 from p3 and height 5 from
        // p1.
        const bool verticalFirst = p1.x == p0.x && p2.x == p3.x && p1.y == p2.y && p0.y == p3.y;
        if (verticalFirst)
            take(p3.x - p0.x, p1.y - p0.y);
        else if (!horizontalFirst)
            return false;
    }
    // Sizes are still signed here: starting at (10,0) towards (4,0) gives w = -6.
    NormalizeRect(x, y, w, h);
    return true;
}

template <class TTile>
void RotateInPlace180(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    RotateTiled180(image, scratch, progress);
}

template <class TTile>
void RotateInPlace90(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    RotateTiledRight(image, scratch, progress);
}

// The template bodies are in this source file, so another tile type needs its own instantiations
// here.
template void RotateInPlace180<CImageTile1>(CImageTile1&, TProgressFunc);
template void RotateInPlace90<CImageTile1>(CImageTile1&, TProgressFunc);

} // namespace vask
