// The outline previews of the tools (drag lines, rectangles, shapes,
// polylines, curves), drawn on the view's overlay segment list as two-tone
// lines: a white line one pixel aside under an opaque black one. Each
// drawing first marks the view's whole display image for repaint so the
// previous outline goes, and repeats the outline for every copy of the
// applicable symmetry ruler. The points come from the tool input: press and
// current point, their snapped forms and the last stroke point.
#pragma once

#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/core/geometry_d.h"

#include <cstdint>
#include <vector>

namespace vask {

class COverlaySegments;

class CMangaEdit;

class CToolPreview {
public:
    // The edit context is not owned.
    explicit CToolPreview(CMangaEdit* owner) : m_owner(owner) {}

    // The straight line of key mode 8: from the last stroke point to the
    // current point, with the brush symmetry ruler.
    void DrawLineFromLast();
    // The axis-aligned document rectangle between press and current point.
    void DrawDragRect();
    // The collected polyline, then on to the pointer (and back to the first
    // point when closed).
    void DrawPolyline(bool closed);
    // The line from the press point to the current point, snapped to 45
    // degrees where the tool asks.
    void DrawDragLine();
    // The rectangle or rounded rectangle of a shape drag.
    void DrawRectShape();
    // The ellipse or super-ellipse of a shape drag.
    void DrawEllipseShape(bool superEllipse);
    // A smooth curve through the polyline and the pointer.
    void DrawCurve();

private:
    TPointD ToView(const TPointD& p) const;
    TPointD ToDoc(const TPointD& p) const;
    static TPointD Truncated(const TPointD& p);
    // Marks the whole display image for repaint, so the last outline goes.
    void BeginDrawing() const;
    // The guides of the owner's view, which the outlines go to.
    COverlaySegments& Segments() const;
    // The symmetry ruler of the current tool (the brush ruler on pen layers).
    CSymmetryRuler GetSymmetry() const;
    // Copy i of a document point, and of document points then in view pixels.
    TPointD MapCopy(const CSymmetryRuler& ruler, int32_t copy, TPointD p, const TPointD& anchor) const;
    std::vector<TPointD> MapCopyToView(const CSymmetryRuler& ruler, int32_t copy, std::vector<TPointD> points,
                                       const TPointD& anchor) const;
    // The group's square option, or for brush shapes of the mode Shift or
    // the brush's square flag.
    bool IsSquare(int32_t brushMode) const;
    bool IsFromCentre() const;
    // Centre and size of the box from corner a to corner b (view pixels).
    void ShapeBox(const TPointD& a, const TPointD& b, bool square, TPointD& centre, double& w, double& h) const;
    void DrawOutlineCopies(std::vector<TPointD> outline) const;

    CMangaEdit* m_owner;
};

} // namespace vask
