// The overlay segment list: thin guide graphics (frames of moved materials,
// outlines of vector shapes, handle lines) that tools hand to the canvas
// instead of drawing them into images. Each canvas view has its own: tools
// append to its current set; the canvas paint handler draws every element of
// it with a one-pixel pen on top of the picture (all lines, then all
// ellipses, then all points, in the element's red, green and blue at full
// alpha), then saves it as the previous set and clears the current one.
//
// Every guide is entered twice: a white copy shifted by one pixel, then the
// black original. Coordinates are window pixel coordinates of the canvas
// view; colours are 0xAARRGGBB.
//
// Tools may append from the canvas event thread while the view draws on the
// GUI thread: every operation of COverlaySegments takes its mutex, and a
// reader that walks the lists holds it meanwhile (it is recursive, so the
// reader may call these operations while holding it). Two canvases drawing
// at once each write their own.
#pragma once

#include "_manga/core/polyline.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace vask {

const uint32_t kSegmentWhite = 0xFFFFFFFFu;
const uint32_t kSegmentBlack = 0xFF000000u;

struct TSegmentPoint {
    int32_t x;
    int32_t y;
    uint32_t colour;
};

struct TSegmentLine {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    uint32_t colour;
};

// The bounding box of an ellipse, x1 < x2 and y1 < y2.
struct TSegmentEllipse {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    uint32_t colour;
};

// One set of guides.
struct TSegmentList {
    std::vector<TSegmentPoint> m_points;
    std::vector<TSegmentLine> m_lines;
    std::vector<TSegmentEllipse> m_ellipses;

    // Empties the three lists, keeping their storage.
    void Clear();
    // Points + lines + ellipses.
    int GetCount() const;
};

// The guides of one canvas view: the current set and the previous one.
class COverlaySegments {
public:
    // Guards both sets.
    std::recursive_mutex& GetMutex() const { return m_mutex; }
    // The current set.
    TSegmentList& GetList() { return m_current; }
    // Empties the current set.
    void Clear();
    int GetCount() const;
    // The previous set becomes a copy of the current one.
    void Save();
    // The current set becomes a copy of the previous one.
    void Restore();

    void AddPoint(int32_t x, int32_t y, uint32_t colour);
    // A guide line: the white line shifted down by one pixel when it runs
    // mostly horizontally (|x1 - x2| > |y1 - y2|), else shifted right by one,
    // then the black line in its place.
    void AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A guide line between every two consecutive points, each truncated
    // toward zero; nothing for fewer than two points.
    void AddPolyline(const TPolylineD& points);
    // The outline of the normalised rectangle as single points, both ends of
    // every edge included: first all white points shifted by (1, 1), then all
    // black ones; each pass runs top edge, bottom edge, left edge, right edge.
    void AddRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // A guide ellipse by its bounding box (corners put in order): the white
    // box, then the black box shifted by (1, 1); nothing when the box has no
    // width or no height.
    void AddEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

private:
    mutable std::recursive_mutex m_mutex;
    TSegmentList m_current;
    TSegmentList m_previous;
};

} // namespace vask
