// Paths of cubic Bezier segments, built with move, line, curve and close
// commands (absolute and relative, as in SVG path data) or from SVG path-data
// text, transformed in place and flattened into polylines. Lines and
// quadratics are stored in the same cubic form, so one evaluator, one length
// estimate and one flattener serve every segment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "_manga/core/geometry_d.h"

namespace vask {

// Control values of one coordinate of a cubic Bezier segment.
struct TCubic {
    double p0 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
    double p3 = 0.0;

    TCubic() = default;

    void Set(double p0_, double p1_, double p2_, double p3_)
    {
        p0 = p0_;
        p1 = p1_;
        p2 = p2_;
        p3 = p3_;
    }
    double Eval(double t) const;
    void Offset(double d);
    // A straight segment has p0 = p1 and p2 = p3.
    bool IsLine() const { return p0 == p1 && p2 == p3; }
};

// Length of the segment (x, y) as the sum of n chords; 0 when n is 0.
double GetCubicLength(const TCubic& x, const TCubic& y, int n);
// The Bezier form of the Catmull-Rom segment p1 -> p2 with the control points
// p1 + k (p2 - p0) and p2 - k (p3 - p1).
void CatmullRomToBezier(const TPointD& p0, const TPointD& p1, const TPointD& p2, const TPointD& p3,
                        TCubic& x, TCubic& y, double k);

// Tokens of SVG path data: one-letter command tokens and number tokens.
void SplitSvgPathData(const std::string& text, std::vector<std::string>& tokens);
bool IsAsciiLetter(char c);
// A digit, '.' (counted in dots) or, when minusAllowed, '-'.
bool IsNumberChar(char c, bool minusAllowed, int& dots);

class CPath {
public:
    CPath();
    ~CPath();

    void Clear();
    void MoveTo(double x, double y);
    void MoveToRel(double dx, double dy);
    void LineTo(double x, double y);
    void LineToRel(double dx, double dy);
    void HLineTo(double x);
    void HLineToRel(double dx);
    void VLineTo(double y);
    void VLineToRel(double dy);
    void CubicTo(double x1, double y1, double x2, double y2, double x, double y);
    void CubicToRel(double x1, double y1, double x2, double y2, double x, double y);
    void QuadTo(double x1, double y1, double x, double y);
    void QuadToRel(double x1, double y1, double x, double y);
    // The first control point mirrors the last segment's second one.
    void SmoothCubicTo(double x2, double y2, double x, double y);
    void SmoothCubicToRel(double x2, double y2, double x, double y);
    void SmoothQuadTo(double x, double y);
    void SmoothQuadToRel(double x, double y);
    // Curve whose first control point is the start point.
    void CurveToV(double x2, double y2, double x, double y);
    // Curve whose second control point is the end point.
    void CurveToY(double x1, double y1, double x, double y);
    // A line back to the subpath's start; a segment drawn next continues the
    // same subpath from there.
    void ClosePath();
    // A closed path through the corners of the polygon (3 points at least,
    // else empty): each corner cut back along both of its edges by ratio / 2
    // of the shorter edge (ratio clamped to 0..1) and bridged by a cubic
    // that bends through the corner.
    void SetRoundPolygon(const std::vector<TPointD>& polygon, double ratio);
    // Resizes the segment lists to n (new segments zero); subpath marks untouched.
    void Resize(int n);

    // These change every control value, never the start and current points.
    void Offset(double dx, double dy);
    void Scale(double sx, double sy);
    void Rotate(double angle);
    // Moves the mean of all control values to the origin.
    void Center();
    // Centres the flattened curve on (cx, cy) and fits it into the w x h box,
    // keeping its aspect; a path of zero width or height is left alone.
    void FitTo(double cx, double cy, double w, double h);

    int GetSegmentCount() const { return static_cast<int>(m_xCubics.size()); }
    // The segment's cubics; null when i is out of range.
    const TCubic* GetXCubic(int i) const;
    const TCubic* GetYCubic(int i) const;
    bool EvalSegment(int i, double t, double& x, double& y) const;
    double GetSegmentLength(int i, int n) const;
    // Flattening steps of segment i: about one per unit of length, 10 at least.
    int GetSegmentSteps(int i) const;
    bool HasSeveralSubpaths() const;

    // Appends the flattened points of segment i after its start (the start
    // too when the polyline is empty). False, with nothing appended, for an
    // index out of range or a segment with non-finite control values.
    bool AppendSegmentPoints(int i, std::vector<TPointD>& polyline) const;
    // Every segment flattened into one polyline (subpaths not separated).
    void GetPoints(std::vector<TPointD>& polyline) const;
    // One polyline per subpath.
    void GetPolylines(std::vector<std::vector<TPointD>>& polylines) const;
    // Bounds of the flattened curve; the empty TRectD for an empty path.
    TRectD GetBounds() const;
    // Distance from (px, py) to the path, with the nearest segment and its t.
    double GetNearestPoint(double px, double py, int& segment, double& t) const;

    // Clears the path and parses SVG path data (commands M L H V C S Q T Z in
    // both cases). False when the text holds no token, an unsupported command
    // or a number that does not convert to a finite value; the segments parsed
    // before that stay.
    bool SetSvgPath(const std::string& text);
    // Replaces the segments by a smooth closed curve through the points (3 at least).
    void SetClosedSmooth(const std::vector<TPointD>& points, double tension);
    // Replaces the segments by a smooth open curve through the points (2 at least).
    void SetOpenSmooth(const std::vector<TPointD>& points, double tension);

private:
    void AppendSegment(const TCubic& x, const TCubic& y);
    void AppendCubic(double x1, double y1, double x2, double y2, double x, double y);
    // The first control point of a smooth curve: the current point mirrored at
    // the last segment's second control point.
    TPointD GetReflectedControl() const;
    void SetSmoothSegment(int s, const TPointD& z, const TPointD& a, const TPointD& b, const TPointD& c,
                          double factor);
    void ApplySvgCommand(int kind, bool relative, std::vector<double>& queue);

    bool m_newSubpath = true;
    double m_startX = 0.0;
    double m_startY = 0.0;
    double m_curX = 0.0;
    double m_curY = 0.0;
    std::vector<TCubic> m_xCubics;
    std::vector<TCubic> m_yCubics;
    std::vector<int32_t> m_commands;
};

} // namespace vask
