/*
 * Builds, transforms and samples paths whose segments are pairs of cubic polynomials, one for x
 * and one for y, kept at the same index in two arrays. A third array marks the segments that open
 * a subpath. The drawing commands and the SVG parser reduce to AppendCubic, which starts each
 * segment at the pen and leaves the pen at its end. The smooth builders instead size the arrays
 * with Resize and overwrite the segments in place. Flattening, bounds and nearest-point search
 * read the cubics back through Eval, with step counts taken from a rough chord length.
 */
#include "_manga/core/curve_path.h"

#include <algorithm>
#include <cmath>

#include <boost/lexical_cast.hpp>

#include "_manga/core/lexical.h"
#include "_manga/core/spline.h"

namespace vask {

namespace {

// Flattening and nearest-point sampling take about one step per unit of
// length; a segment never takes more than this, so that hostile coordinates
// (say near 1e9) cannot exhaust memory.
constexpr double kMaxSegmentSteps = 16384.0;

// Truncates a step count into 0 .. kMaxSegmentSteps (0 for NaN).
int ClampStepCount(double count)
{
    // Written as a negated comparison because NaN fails every comparison and so lands here
    // together with negative counts.
    if (!(count >= 0.0))
        return 0;
    // The limit has to come before the cast, since converting a double too large for int is
    // undefined. 250.7 gives 250, and infinity gives 16384.
    return static_cast<int>(std::min(count, kMaxSegmentSteps));
}

bool IsFiniteCubic(const TCubic& c)
{
    return std::isfinite(c.p0) && std::isfinite(c.p1) && std::isfinite(c.p2) && std::isfinite(c.p3);
}

void ScaleCubic(TCubic& c, double s)
{
    c.Set(c.p0 * s, c.p1 * s, c.p2 * s, c.p3 * s);
}

// v rescaled to the given length; a zero vector stays zero.
TPointD Rescaled(double dx, double dy, double length)
{
    const double len = std::hypot(dx, dy);
    // Coinciding points have no direction, and the division below would give NaN. Otherwise (3, 4)
    // rescaled to length 10 is (6, 8).
    if (len == 0.0)
        return TPointD();
    return TPointD(dx * length / len, dy * length / len);
}

// SVG command letters: kind and the count of numbers each command takes.
struct TSvgCommand {
    char letter;
    int kind;
    int numbers;
};

// The kind numbers are repeated as the cases of ApplySvgCommand and as the literals 1, 2 and 9 in
// SetSvgPath, so renumbering one here means changing those too.
const TSvgCommand kSvgCommands[] = {
    {'M', 1, 2}, {'L', 2, 2}, {'H', 3, 1}, {'V', 4, 1}, {'C', 5, 6},
    {'S', 6, 4}, {'Q', 7, 4}, {'T', 8, 2}, {'Z', 9, 0},
};

// Matches either case; the caller reads relative or absolute from the original letter. Null for a
// letter outside the table, which makes SetSvgPath fail.
const TSvgCommand* FindSvgCommand(char letter)
{
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    for (const TSvgCommand& c : kSvgCommands) {
        if (c.letter == upper)
            return &c;
    }
    return nullptr;
}

// 0 both for Z and for a kind not in the table, such as the 0 that SetSvgPath starts with;
// ApplySvgCommand takes it as nothing to draw.
int GetSvgNumberCount(int kind)
{
    for (const TSvgCommand& c : kSvgCommands) {
        if (c.kind == kind)
            return c.numbers;
    }
    return 0;
}

// The value of a number token; false for a token that is no number (such as
// "-" or ".") or does not fit a finite double.
bool ParseSvgNumber(const std::string& token, double& value)
{
    try {
        value = StrToDouble(token);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    return std::isfinite(value);
}

} // namespace

// The Bernstein form of the cubic: t = 0 gives p0 and t = 1 gives p3. Controls 0, 0, 10, 10 at t =
// 0.5 give 3.75 + 1.25 = 5.
double TCubic::Eval(double t) const
{
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * t * u * u * p1 + 3.0 * t * t * u * p2 + t * t * t * p3;
}

// The four weights in Eval sum to 1, so moving every control by d moves the whole curve by d.
void TCubic::Offset(double d)
{
    Set(p0 + d, p1 + d, p2 + d, p3 + d);
}

// Sums n straight chords between evenly spaced parameters, so apart from rounding the result never
// exceeds the true length and approaches it as n grows.
double GetCubicLength(const TCubic& x, const TCubic& y, int n)
{
    if (n <= 0)
        return 0.0;
    const double dt = 1.0 / n;
    double t = 0.0;
    double px = x.Eval(t);
    double py = y.Eval(t);
    double length = 0.0;
    for (int k = 0; k < n; ++k) {
        t += dt;
        const double qx = x.Eval(t);
        const double qy = y.Eval(t);
        length += std::hypot(qx - px, qy - py);
        px = qx;
        py = qy;
    }
    return length;
}

// The curve runs from p1 to p2; p0 and p3 only set the tangents. With k = 1/6, the usual uniform
// Catmull-Rom, coordinates 0, 1, 2, 3 give the controls 1, 1.333, 1.667, 2.
void CatmullRomToBezier(const TPointD& p0, const TPointD& p1, const TPointD& p2, const TPointD& p3,
                        TCubic& x, TCubic& y, double k)
{
    x.Set(p1.x, p1.x + k * (p2.x - p0.x), p2.x - k * (p3.x - p1.x), p2.x);
    y.Set(p1.y, p1.y + k * (p2.y - p0.y), p2.y - k * (p3.y - p1.y), p2.y);
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Counts every dot it sees in dots, including the one that turns out to be too many, so the caller
// must check the count after the call.
bool IsNumberChar(char c, bool minusAllowed, int& dots)
{
    if (c >= '0' && c <= '9')
        return true;
    if (c == '.') {
        ++dots;
        return true;
    }
    return c == '-' && minusAllowed;
}

// Letters become one-character tokens, numbers become runs, and any other character merely
// separates. Tokens are never empty, which lets SetSvgPath look at token[0] unchecked.
void SplitSvgPathData(const std::string& text, std::vector<std::string>& tokens)
{
    tokens.clear();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        int dots = 0;
        if (IsAsciiLetter(c)) {
            tokens.emplace_back(1, c);
            ++i;
        } else if (IsNumberChar(c, true, dots)) {
            size_t end = i + 1;
            // A minus or a second dot ends the run and starts the next number, as compact path
            // data needs: "1-2" gives "1" and "-2", and "1.5.5" gives "1.5" and ".5".
            while (end < n && IsNumberChar(text[end], false, dots) && dots <= 1)
                ++end;
            tokens.push_back(text.substr(i, end - i));
            i = end;
        } else {
            ++i;
        }
    }
}

CPath::CPath() = default;

CPath::~CPath()
{
    std::vector<TCubic>().swap(m_xCubics);
    std::vector<TCubic>().swap(m_yCubics);
    std::vector<int32_t>().swap(m_commands);
}

// Puts the pen back at the origin as well, so a relative command that comes first is measured from
// (0, 0).
void CPath::Clear()
{
    m_xCubics.clear();
    m_yCubics.clear();
    m_commands.clear();
    m_startX = m_startY = 0.0;
    m_curX = m_curY = 0.0;
    m_newSubpath = true;
}

// Adds no segment; it only flags the next one as the start of a subpath. Of several moves in a row
// just the last has an effect.
void CPath::MoveTo(double x, double y)
{
    m_startX = m_curX = x;
    m_startY = m_curY = y;
    m_newSubpath = true;
}

void CPath::MoveToRel(double dx, double dy)
{
    MoveTo(m_curX + dx, m_curY + dy);
}

// Grows the three arrays together so that an index means the same segment in each, and consumes
// the flag MoveTo set so that only the first segment after a move is marked.
void CPath::AppendSegment(const TCubic& x, const TCubic& y)
{
    m_xCubics.push_back(x);
    m_yCubics.push_back(y);
    m_commands.push_back(m_newSubpath ? 1 : 0);
    m_newSubpath = false;
    m_curX = x.p3;
    m_curY = y.p3;
}

void CPath::AppendCubic(double x1, double y1, double x2, double y2, double x, double y)
{
    TCubic cx;
    TCubic cy;
    cx.Set(m_curX, x1, x2, x);
    cy.Set(m_curY, y1, y2, y);
    AppendSegment(cx, cy);
}

// The controls sit on the two end points, so the segment is straight but not evenly paced: from 0
// to 10, t = 0.25 gives 1.5625 rather than 2.5.
void CPath::LineTo(double x, double y)
{
    AppendCubic(m_curX, m_curY, x, y, x, y);
}

void CPath::LineToRel(double dx, double dy)
{
    LineTo(m_curX + dx, m_curY + dy);
}

void CPath::HLineTo(double x)
{
    LineTo(x, m_curY);
}

void CPath::HLineToRel(double dx)
{
    LineTo(m_curX + dx, m_curY);
}

void CPath::VLineTo(double y)
{
    LineTo(m_curX, y);
}

void CPath::VLineToRel(double dy)
{
    LineTo(m_curX, m_curY + dy);
}

void CPath::CubicTo(double x1, double y1, double x2, double y2, double x, double y)
{
    AppendCubic(x1, y1, x2, y2, x, y);
}

// All three points are relative to the pen at the start of the segment, not to one another.
void CPath::CubicToRel(double x1, double y1, double x2, double y2, double x, double y)
{
    const double ox = m_curX;
    const double oy = m_curY;
    CubicTo(ox + x1, oy + y1, ox + x2, oy + y2, ox + x, oy + y);
}

void CPath::QuadTo(double x1, double y1, double x, double y)
{
    CubicTo(x1, y1, x1, y1, x, y);
}

void CPath::QuadToRel(double x1, double y1, double x, double y)
{
    CubicToRel(x1, y1, x1, y1, x, y);
}

// Mirrors the last segment's second control through the pen, which keeps the tangent direction
// across the joint: pen (10, 0) and control (8, 3) give (12, -3). With no segment yet, the pen
// itself serves as control.
TPointD CPath::GetReflectedControl() const
{
    if (m_xCubics.empty())
        return TPointD(m_curX, m_curY);
    return TPointD(2.0 * m_curX - m_xCubics.back().p2, 2.0 * m_curY - m_yCubics.back().p2);
}

void CPath::SmoothCubicTo(double x2, double y2, double x, double y)
{
    const TPointD r = GetReflectedControl();
    AppendCubic(r.x, r.y, x2, y2, x, y);
}

void CPath::SmoothCubicToRel(double x2, double y2, double x, double y)
{
    SmoothCubicTo(m_curX + x2, m_curY + y2, m_curX + x, m_curY + y);
}

void CPath::SmoothQuadTo(double x, double y)
{
    const TPointD r = GetReflectedControl();
    AppendCubic(r.x, r.y, r.x, r.y, x, y);
}

void CPath::SmoothQuadToRel(double x, double y)
{
    SmoothQuadTo(m_curX + x, m_curY + y);
}

void CPath::CurveToV(double x2, double y2, double x, double y)
{
    AppendCubic(m_curX, m_curY, x2, y2, x, y);
}

void CPath::CurveToY(double x1, double y1, double x, double y)
{
    AppendCubic(x1, y1, x, y, x, y);
}

void CPath::ClosePath()
{
    LineTo(m_startX, m_startY);
}

// Each corner is replaced by a curve between two cut points, joined by straight lines, giving 2n
// segments. Fewer than three corners leave the path empty.
void CPath::SetRoundPolygon(const std::vector<TPointD>& polygon, double ratio)
{
    Clear();
    const size_t n = polygon.size();
    if (n < 3)
        return;
    // Halving the ratio keeps the cuts of two neighbouring corners from passing each other: at
    // ratio 1 they meet in the middle of an edge at most.
    const double t = std::min(std::max(ratio, 0.0), 1.0) * 0.5;
    // Corner i: its cut points on the edges to the previous and the next corner.
    const auto cut = [&](size_t i, bool next) {
        const TPointD& p = polygon[i];
        const TPointD& prev = polygon[(i + n - 1) % n];
        const TPointD& succ = polygon[(i + 1) % n];
        const double lp = std::hypot(prev.x - p.x, prev.y - p.y);
        const double ls = std::hypot(succ.x - p.x, succ.y - p.y);
        // The shorter edge sets the distance for both sides. With a zero-length edge d is 0 and
        // the corner stays sharp.
        const double d = t * std::min(lp, ls);
        const TPointD& to = next ? succ : prev;
        const double l = next ? ls : lp;
        return l > 0.0 ? TPointD{p.x + (to.x - p.x) * d / l, p.y + (to.y - p.y) * d / l} : p;
    };
    const TPointD first = cut(0, true);
    MoveTo(first.x, first.y);
    // Starts at corner 1 and finishes with corner 0, whose second cut is the point moved to above,
    // so the outline closes without ClosePath.
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = k % n;
        const TPointD& p = polygon[i];
        const TPointD a = cut(i, false);
        const TPointD b = cut(i, true);
        LineTo(a.x, a.y);
        // Two thirds of the way to the corner is the exact cubic form of a quadratic curve with
        // the corner as its control. In a square of side 10 at ratio 0.5, the corner (10, 0) is
        // cut at (7.5, 0) and (10, 2.5), and the first control is (9.167, 0).
        CubicTo(a.x + (p.x - a.x) * 2.0 / 3.0, a.y + (p.y - a.y) * 2.0 / 3.0, b.x + (p.x - b.x) * 2.0 / 3.0,
                b.y + (p.y - b.y) * 2.0 / 3.0, b.x, b.y);
    }
}

void CPath::Resize(int n)
{
    const size_t size = n > 0 ? static_cast<size_t>(n) : 0;
    m_xCubics.resize(size);
    m_yCubics.resize(size);
}

void CPath::Offset(double dx, double dy)
{
    for (TCubic& c : m_xCubics)
        c.Offset(dx);
    for (TCubic& c : m_yCubics)
        c.Offset(dy);
}

void CPath::Scale(double sx, double sy)
{
    for (TCubic& c : m_xCubics)
        ScaleCubic(c, sx);
    for (TCubic& c : m_yCubics)
        ScaleCubic(c, sy);
}

// Turns about the origin; an angle of pi/2 takes (1, 0) to (0, 1). Rotation mixes the axes, so
// both cubics of a segment are changed together.
void CPath::Rotate(double angle)
{
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    const auto rotate = [cs, sn](double& x, double& y) {
        // The new x waits in a temporary because the line for y still needs the old one.
        const double rx = x * cs - y * sn;
        y = x * sn + y * cs;
        x = rx;
    };
    for (size_t i = 0; i < m_xCubics.size(); ++i) {
        TCubic& x = m_xCubics[i];
        TCubic& y = m_yCubics[i];
        rotate(x.p0, y.p0);
        rotate(x.p1, y.p1);
        rotate(x.p2, y.p2);
        rotate(x.p3, y.p3);
    }
}

// Moves the mean of all control points to the origin, which is not generally the middle of the
// bounds. A line from 0 to 10 has controls 0, 0, 10, 10 and shifts by -5.
void CPath::Center()
{
    if (m_xCubics.empty())
        return;
    double sx = 0.0;
    double sy = 0.0;
    for (size_t i = 0; i < m_xCubics.size(); ++i) {
        const TCubic& x = m_xCubics[i];
        const TCubic& y = m_yCubics[i];
        sx += x.p0 + x.p1 + x.p2 + x.p3;
        sy += y.p0 + y.p1 + y.p2 + y.p3;
    }
    const double count = 4.0 * static_cast<double>(m_xCubics.size());
    Offset(-sx / count, -sy / count);
}

// Scales both axes alike by the smaller ratio, so the shape keeps its proportions: bounds of 20 by
// 10 fitted to 100 by 100 scale by 5 to 100 by 50.
void CPath::FitTo(double cx, double cy, double w, double h)
{
    const TRectD b = GetBounds();
    // A path without width or height, such as a horizontal line, is left where it is, since the
    // ratios below would divide by zero.
    if (b.w * b.h == 0.0)
        return;
    const double s = std::min(w / b.w, h / b.h);
    // Scale works about the origin, so the centre of the bounds has to be there first; only then
    // is it moved to (cx, cy).
    Offset(-(b.x + b.w / 2.0), -(b.y + b.h / 2.0));
    Scale(s, s);
    Offset(cx, cy);
}

const TCubic* CPath::GetXCubic(int i) const
{
    if (i < 0 || i >= GetSegmentCount())
        return nullptr;
    return &m_xCubics[i];
}

const TCubic* CPath::GetYCubic(int i) const
{
    if (i < 0 || i >= GetSegmentCount())
        return nullptr;
    return &m_yCubics[i];
}

// Leaves x and y untouched when the index is out of range. t is not clamped, so values outside 0
// to 1 extrapolate the curve.
bool CPath::EvalSegment(int i, double t, double& x, double& y) const
{
    if (i < 0 || i >= GetSegmentCount())
        return false;
    x = m_xCubics[i].Eval(t);
    y = m_yCubics[i].Eval(t);
    return true;
}

double CPath::GetSegmentLength(int i, int n) const
{
    if (i < 0 || i >= GetSegmentCount())
        return 0.0;
    return GetCubicLength(m_xCubics[i], m_yCubics[i], n);
}

// Between 10 and 16384 steps, about one per unit of a length estimated from five chords; the lower
// limit keeps short curves round.
int CPath::GetSegmentSteps(int i) const
{
    return std::max(10, ClampStepCount(GetSegmentLength(i, 5)));
}

bool CPath::HasSeveralSubpaths() const
{
    return std::count(m_commands.begin(), m_commands.end(), 1) >= 2;
}

// False, with nothing appended, for a bad index or a control that is NaN or infinite.
bool CPath::AppendSegmentPoints(int i, std::vector<TPointD>& polyline) const
{
    if (i < 0 || i >= GetSegmentCount())
        return false;
    const TCubic& x = m_xCubics[i];
    const TCubic& y = m_yCubics[i];
    if (!IsFiniteCubic(x) || !IsFiniteCubic(y))
        return false;
    // The start point goes only into an empty list; otherwise the last point already there serves
    // as the joint and is not doubled.
    if (polyline.empty())
        polyline.emplace_back(x.p0, y.p0);
    if (x.IsLine() && y.IsLine()) {
        polyline.emplace_back(x.p3, y.p3);
        return true;
    }
    const int n = GetSegmentSteps(i);
    for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / n;
        polyline.emplace_back(x.Eval(t), y.Eval(t));
    }
    return true;
}

void CPath::GetPoints(std::vector<TPointD>& polyline) const
{
    polyline.clear();
    for (int i = 0; i < GetSegmentCount(); ++i)
        AppendSegmentPoints(i, polyline);
}

// A segment list longer than its subpath marks (after Resize or the smooth
// builders) continues the last subpath; the first segment always opens one.
void CPath::GetPolylines(std::vector<std::vector<TPointD>>& polylines) const
{
    polylines.clear();
    for (int i = 0; i < GetSegmentCount(); ++i) {
        const bool starts = static_cast<size_t>(i) < m_commands.size() && m_commands[i] == 1;
        if (starts || polylines.empty())
            polylines.emplace_back();
        AppendSegmentPoints(i, polylines.back());
    }
}

// The points of GetPolylines, one segment at a time: a path from a file may
// have millions of segments of thousands of points each.
TRectD CPath::GetBounds() const
{
    TRectD bounds;
    std::vector<TPointD> points;
    for (int i = 0; i < GetSegmentCount(); ++i) {
        const bool starts = i == 0 || (static_cast<size_t>(i) < m_commands.size() && m_commands[i] == 1);
        if (starts)
            points.clear();
        else if (points.size() > 1)
            points.erase(points.begin(), points.end() - 1);
        AppendSegmentPoints(i, points);
        for (const TPointD& p : points)
            bounds.IncludePoint(p.x, p.y);
    }
    return bounds;
}

// A coarse pass over all segments picks one, then a fine pass searches only that one, so the
// result is approximate. An empty path returns 0 just like an exact hit, so callers must tell the
// two apart themselves.
double CPath::GetNearestPoint(double px, double py, int& segment, double& t) const
{
    segment = 0;
    t = 0.0;
    if (m_xCubics.empty())
        return 0.0;
    const auto squaredDistance = [&](int s, double at) {
        const double dx = m_xCubics[s].Eval(at) - px;
        const double dy = m_yCubics[s].Eval(at) - py;
        return dx * dx + dy * dy;
    };
    double best = 0.0;
    for (int s = 0; s < GetSegmentCount(); ++s) {
        for (int j = 0; j < 6; ++j) {
            const double d = squaredDistance(s, j / 6.0);
            // The strict comparison keeps the earliest of equally near samples.
            if ((s == 0 && j == 0) || d < best) {
                best = d;
                segment = s;
                t = j / 6.0;
            }
        }
    }
    // Two steps per unit of length: a segment 40 long is sampled every 1/80 of t. The search
    // restarts from t = 0, as the coarse sample need not lie on this grid.
    const int m = ClampStepCount(2.0 * GetSegmentLength(segment, 16));
    best = squaredDistance(segment, 0.0);
    t = 0.0;
    for (int i = 1; i < m; ++i) {
        const double at = static_cast<double>(i) / m;
        const double d = squaredDistance(segment, at);
        if (d < best) {
            best = d;
            t = at;
        }
    }
    return best == 0.0 ? 0.0 : std::sqrt(best);
}

// Called after each number, it does nothing until the queue holds enough for the command, then
// draws and empties the queue.
void CPath::ApplySvgCommand(int kind, bool relative, std::vector<double>& queue)
{
    const int needed = GetSvgNumberCount(kind);
    if (needed == 0 || static_cast<int>(queue.size()) < needed)
        return;
    const double* v = queue.data();
    switch (kind) {
    case 1:
        relative ? MoveToRel(v[0], v[1]) : MoveTo(v[0], v[1]);
        break;
    case 2:
        relative ? LineToRel(v[0], v[1]) : LineTo(v[0], v[1]);
        break;
    case 3:
        relative ? HLineToRel(v[0]) : HLineTo(v[0]);
        break;
    case 4:
        relative ? VLineToRel(v[0]) : VLineTo(v[0]);
        break;
    case 5:
        relative ? CubicToRel(v[0], v[1], v[2], v[3], v[4], v[5]) : CubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
    case 6:
        relative ? SmoothCubicToRel(v[0], v[1], v[2], v[3]) : SmoothCubicTo(v[0], v[1], v[2], v[3]);
        break;
    case 7:
        relative ? QuadToRel(v[0], v[1], v[2], v[3]) : QuadTo(v[0], v[1], v[2], v[3]);
        break;
    case 8:
        relative ? SmoothQuadToRel(v[0], v[1]) : SmoothQuadTo(v[0], v[1]);
        break;
    default:
        break;
    }
    queue.clear();
}

// A letter only selects the command; the numbers after it trigger the drawing, so further groups
// repeat the command without a new letter. On false, the segments built before the bad token
// remain.
bool CPath::SetSvgPath(const std::string& text)
{
    Clear();
    std::vector<std::string> tokens;
    SplitSvgPathData(text, tokens);
    if (tokens.empty())
        return false;
    int kind = 0;
    bool relative = false;
    std::vector<double> queue;
    for (const std::string& token : tokens) {
        if (IsAsciiLetter(token[0])) {
            const TSvgCommand* command = FindSvgCommand(token[0]);
            if (!command)
                return false;
            kind = command->kind;
            relative = token[0] >= 'a';
            // Z takes no numbers, so nothing later would trigger it and it has to act at the
            // letter.
            if (kind == 9)
                ClosePath();
            continue;
        }
        double value = 0.0;
        if (!ParseSvgNumber(token, value))
            return false;
        queue.push_back(value);
        // Tested before ApplySvgCommand, which empties the queue. After a move, further pairs draw
        // lines, relative if the move was: "M0 0 10 0 10 10" is one move and two lines.
        const bool wasMove = kind == 1 && static_cast<int>(queue.size()) >= GetSvgNumberCount(kind);
        ApplySvgCommand(kind, relative, queue);
        if (wasMove)
            kind = 2;
    }
    return true;
}

// Writes the curve from a to b, with z and c as the points before and after. The tangent at b
// follows c - a, the same direction the next segment uses at its start, so the joint is smooth.
// Segment s must already exist.
void CPath::SetSmoothSegment(int s, const TPointD& z, const TPointD& a, const TPointD& b, const TPointD& c,
                             double factor)
{
    TCubic& x = m_xCubics[s];
    TCubic& y = m_yCubics[s];
    // Two equal points make a segment that stays in place, whatever its neighbours are.
    if (a == b) {
        x.Set(a.x, a.x, a.x, a.x);
        y.Set(a.y, a.y, a.y, a.y);
        return;
    }
    // Handle lengths follow the segment's own chord, however far away the neighbours are. For
    // points at -10, 0, 10, 20 and factor 0.7, half is 5 and the controls fall at 3.5 and 6.5.
    const double half = std::hypot(b.x - a.x, b.y - a.y) / 2.0;
    const TPointD t0 = Rescaled(b.x - z.x, b.y - z.y, half);
    const TPointD t1 = Rescaled(c.x - a.x, c.y - a.y, half);
    x.Set(a.x, a.x + factor * t0.x, b.x - factor * t1.x, b.x);
    y.Set(a.y, a.y + factor * t0.y, b.y - factor * t1.y, b.y);
}

// One segment per point, the last leading back to the first. Fewer than three points leave the
// path as it was.
void CPath::SetClosedSmooth(const std::vector<TPointD>& points, double tension)
{
    const int n = static_cast<int>(points.size());
    if (n < 3)
        return;
    Resize(n);
    for (int s = 0; s < n; ++s) {
        // Indices wrap around, and adding n - 1 avoids a negative one: with four points, s = 0
        // takes 3, 0, 1, 2 and s = 3 takes 2, 3, 0, 1.
        SetSmoothSegment(s, points[(s + n - 1) % n], points[s], points[(s + 1) % n], points[(s + 2) % n],
                         0.7 * tension);
    }
}

void CPath::SetOpenSmooth(const std::vector<TPointD>& points, double tension)
{
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return;
    // Two points give a straight line: a factor of 0 puts the controls on the end points.
    const double k = n == 2 ? 0.0 : tension;
    Resize(n - 1);
    for (int s = 0; s < n - 1; ++s) {
        // The first segment has no point before it and the last none after it, so indices -1 and n
        // are asked of GetExtrapolatedPoint.
        SetSmoothSegment(s, GetExtrapolatedPoint(points, s - 1), points[s], points[s + 1],
                         GetExtrapolatedPoint(points, s + 2), 0.6 * k);
    }
}

} // namespace vask
