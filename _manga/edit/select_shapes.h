// The shape selections: rectangle (plain, rounded, rotated with the view),
// ellipse, superellipse, polygon and smoothed curve, rasterised into the
// current selection with anti-aliasing (or hard edges when the tool's
// anti-alias setting is off) and combined by the mode (TSelectMode). Shape
// coordinates are document units; x, y, w, h is the dragged box and sw, sh
// the shape's size along the view's axes. A shape without area clears the
// selection instead ("Select (Clear)"), a non-finite one selects nothing.
#pragma once

#include "_manga/core/geometry_d.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaEdit;

void SelectRect(CMangaEdit* edit, double x, double y, double w, double h, double sw, double sh, int32_t mode);
void SelectEllipse(CMangaEdit* edit, double x, double y, double w, double h, double sw, double sh, int32_t mode);
void SelectSuperEllipse(CMangaEdit* edit, double x, double y, double w, double h, double sw, double sh,
                        double exponent, int32_t mode);
// allowRound: rounded corners when the tool setting asks for them.
void SelectPolygon(CMangaEdit* edit, const std::vector<TPointD>& points, int32_t mode, bool allowRound);
// The points smoothed into a curve, then selected as a polygon.
void SelectCurve(CMangaEdit* edit, const std::vector<TPointD>& points, int32_t mode);

} // namespace vask
