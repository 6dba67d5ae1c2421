// The operations of the shape fill tools. On a layer whose pixels (or whose
// mask) are edited, the shape is rasterised into a document-sized coverage
// image at the tool's opacity and painted with the colour through FillShape
// ("Fill Shape (Layer)" / "Fill Shape (Mask)"); on a vector layer a new
// vector object of the matching kind is inserted as the undo step "Add
// (Rect)", "Add (Ellipse)", "Add (Polygon)", "Add (Line)", "Add (Frame)" or
// "Add (RectFrame)".
//
// x, y, w, h is the shape's box in document coordinates; vw, vh its size
// measured along the view's axes (w and h in a view that is not turned).
// Pixel shapes follow the view's angle and are repeated by the shape
// symmetry ruler; vector objects keep the axis-aligned box. A busy edit
// context, a layer that takes no shape, a locked or hidden layer and too
// few points end without an undo step. The point-based operations empty the
// caller's list (also when it held too few points).
#pragma once

#include "_manga/core/geometry_d.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaEdit;

void AddRect(CMangaEdit* edit, double x, double y, double w, double h, double vw, double vh, int32_t colour,
             int32_t opacity);
void AddEllipse(CMangaEdit* edit, double x, double y, double w, double h, double vw, double vh, int32_t colour,
                int32_t opacity);
// Pixels only: a vector layer gets nothing.
void AddSuperEllipse(CMangaEdit* edit, double x, double y, double w, double h, double vw, double vh, int32_t colour,
                     int32_t opacity, double exponent);
// The band of the line width inside the box.
void AddRectFrame(CMangaEdit* edit, double x, double y, double w, double h, double vw, double vh, int32_t colour,
                  int32_t opacity);

// At least 3 points; a last point equal to the first is dropped. aa: the
// edge anti-aliased (also stored in the vector object). Mirrored by the
// shape symmetry only while the polygon tool is the current tool.
void AddPolygon(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity, bool aa);
// AddPolygon with the fill tools' anti-aliasing option.
void AddPolygonTool(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity);
// At least 2 points: the open polyline drawn with the line width.
void AddLine(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity);
// At least 3 points: the band of the line width inside the closed outline.
void AddFrame(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity);

} // namespace vask
