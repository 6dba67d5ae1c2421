// One material of a layer: a picture placed by its centre, two scale
// factors and a rotation (type 0, "bitmap"), or a comic panel frame drawn
// as a band of a given width inside a rectangle (type 1, "frameRect") or a
// polygon (type 2, "framePoly"). TMaterialParam is the placement and frame
// record every item embeds and every caller fills to create one.
//
// A bitmap item's local point (u, v), relative to the picture's centre,
// lands at (x + cos(rot) mulx u - sin(rot) muly v, y + sin(rot) mulx u +
// cos(rot) muly v) of the layer: the scales act along the picture's axes,
// then the rotation, then the move to the centre.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <vector>

namespace vask {

// The placement and frame values in the order the project file stores them.
struct TMaterialParam {
    // Bitmap items: centre in layer pixels, scales and rotation in radians.
    double m_x = 0.0;
    double m_y = 0.0;
    double m_mulx = 1.0;
    double m_muly = 1.0;
    double m_rot = 0.0;
    // Rectangle frames: left, top, right and bottom edges.
    double m_x0 = 0.0;
    double m_y0 = 0.0;
    double m_x1 = 100.0;
    double m_y1 = 100.0;
    // Polygon frames: the corners in order.
    std::vector<TPointD> m_polygon;
    TPixel32 m_frameColor{0xFF000000u};
    // Carried with the values; nothing here reads it.
    int32_t m_extra = 0;
    // Width of a frame's band in pixels.
    int32_t m_frameWidth = 1;

    void SetPlacement(double x, double y, double mulx, double muly, double rot);
    void SetFrameRect(double x0, double y0, double x1, double y1, int32_t frameWidth);
    void SetFramePolygon(const std::vector<TPointD>& points, int32_t frameWidth);
    // (x0, y0, x1 - x0, y1 - y0), each truncated toward zero.
    TRect GetFrameRect() const;
};

class CMaterialItem {
public:
    enum TType : int32_t { TYPE_BITMAP = 0, TYPE_FRAME_RECT = 1, TYPE_FRAME_POLYGON = 2 };

    CMaterialItem();
    ~CMaterialItem();
    CMaterialItem(const CMaterialItem&) = delete;
    CMaterialItem& operator=(const CMaterialItem&) = delete;

    void SetPlacement(double x, double y, double mulx, double muly, double rot);
    void SetFrameRect(double x0, double y0, double x1, double y1, int32_t frameWidth);
    void SetFramePolygon(const std::vector<TPointD>& points, int32_t frameWidth);

    // Scales exactly 1 and no rotation.
    bool IsIdentity() const;
    // Top-left, top-right, bottom-right, bottom-left: the placed picture's
    // corners (type 0), the rectangle's (type 1), four (0, 0) for a polygon.
    std::vector<TPointD> GetCorners() const;
    // Mean of the corners (types 0 and 1) or of the polygon's points (type
    // 2; (0, 0) without points); (0, 0) for other types.
    TPointD GetCenter() const;
    // The corner or polygon point of largest y, the earliest on ties.
    TPointD GetLowestPoint() const;
    // Corners and side midpoints clockwise from the top-left corner (types
    // 0 and 1); none for polygons.
    std::vector<TPointD> GetHandles() const;
    // The scales that bring a half side of the picture to (x, y).
    void GetScaleTo(double x, double y, double& mulx, double& muly) const;
    // Inside the outline as a convex polygon.
    bool HitTest(int32_t x, int32_t y) const;
    // The picture's pixel under the layer position; 0 outside the picture.
    TPixel32 GetPixelAt(int32_t x, int32_t y) const;
    // Rectangles ordered and both kinds rounded to whole pixels, halves away from zero.
    void RoundFrame();
    // 65536 bytes for every present tile of the picture and its levels.
    int64_t GetMemorySize() const;
    // Levels 1..10 sized and reduced from the picture.
    void RebuildLevels();

    // The picture at its own size; 0 x 0 for frames.
    CImageTile32 m_image;
    // Entry 0 the picture, 1..10 owned half-size levels.
    TTilePyramid m_imageLevels;
    int32_t m_type;
    TMaterialParam m_param;

private:
    // The layer point of the picture's local point (u, v).
    TPointD MapLocal(double u, double v) const;
};

} // namespace vask
