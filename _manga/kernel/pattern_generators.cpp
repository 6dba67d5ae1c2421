/*
 * Each generator sizes and clears a tile through StartTile and then draws one repeat of its
 * pattern in a single colour. Simple shapes are filled straight into the tile as polygons, bands
 * or discs, while patterns that need parts cut out or combined are built in an 8-bit mask and
 * painted once through it. Many shapes run past the tile's edges or are repeated at opposite edges
 * and corners, so that the pieces join when the tile is laid side by side. DrawWagaraPattern
 * chooses the generator by index and adapts the size for some of them.
 */
#include "_manga/kernel/pattern_generators.h"

#include "_manga/core/polygon.h"
#include "_manga/image/blt.h"
#include "_manga/image/image.h"
#include "_manga/raster/disc.h"
#include "_manga/raster/polygon_raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vask {

namespace {

const double kSqrt3 = std::sqrt(3.0);

// The drawing state of one tile: its colour and how shapes are rasterised.
struct TPatternPen {
    // A reference to the caller's image: the pen draws straight into it and must not outlive it.
    CImage32& m_tile;
    TPixel32 m_colour;
    bool m_antiAlias;
};

TPatternPen StartTile(CImage32& tile, int32_t w, int32_t h, uint32_t colour, uint32_t background, bool antiAlias)
{
    // Sizes derived from a small a can come out as 0; the tile is still at least one pixel each
    // way. Its former size and content are lost.
    tile.Resize(std::max(1, w), std::max(1, h));
    tile.Fill(TPixel32{background});
    return TPatternPen{tile, TPixel32{colour}, antiAlias};
}

void FillShape(const TPatternPen& pen, const TPolygonPoints& points, bool nonZero, uint32_t opacity = 255)
{
    TRasterParam param(pen.m_antiAlias);
    // Stroke outlines can overlap themselves. Non-zero winding keeps an area filled when it is
    // wound twice the same way, where an even-odd count would leave a hole.
    if (nonZero)
        param.SetNonZeroWinding();
    FillPolygon(param, pen.m_tile, points, pen.m_colour, opacity);
}

void FillThickLine(const TPatternPen& pen, const std::vector<TPointD>& polyline, double width)
{
    CPolygon outline;
    outline.SetThickLine(polyline, width);
    FillShape(pen, outline.m_points, true);
}

// The band along the closed outline of the points (the first is repeated).
void FillClosedBand(const TPatternPen& pen, std::vector<TPointD> corners, double width)
{
    // The list is taken by value, so the caller's points stay open. It must hold at least one
    // point, because front() of an empty vector is undefined.
    corners.push_back(corners.front());
    std::vector<TPointD> outline;
    GetClosedThickLineOutline(outline, corners, width);
    FillShape(pen, outline, true);
}

void FillTapered(const TPatternPen& pen, const TPointD& p1, const TPointD& p2, double halfWidth)
{
    CPolygon quad;
    // Both ends get the same half width, so the stroke does not narrow. Callers that match it with
    // FillClosedBand pass twice this value there.
    quad.SetLineQuad(p1.x, p1.y, halfWidth, p2.x, p2.y, halfWidth);
    FillShape(pen, quad.m_points, true);
}

// A disc of the value at the opacity (rim pixels by coverage when anti-aliased).
void FillDisc32(const TPatternPen& pen, double cx, double cy, double radius, uint8_t opacity)
{
    FillSampledDisc(pen.m_tile, pen.m_colour, opacity, cx, cy, radius, pen.m_antiAlias, 16);
}

// A disc that sets the mask's pixels to value.
void FillMaskDisc(CImage8& mask, double cx, double cy, double radius, uint8_t value, bool antiAlias)
{
    FillSampledDisc(mask, TPixel8{value}, 255, cx, cy, radius, antiAlias, 16);
}

void NewMask(CImage8& mask, const CImage32& tile)
{
    // The mask takes its size from the tile, so StartTile must have run before. Calling this again
    // on a used mask clears it for another round.
    mask.Resize(tile.m_width, tile.m_height);
    mask.Fill(TPixel8{0});
}

// src combined into dst by an 8-bit paint operation.
void CombineMask(CImage8& dst, const CImage8& src, int32_t op)
{
    TPaintContext8 ctx(op);
    ctx.m_opacity = 255;
    BltWhole<CImage8, CImage8>(ctx, dst, 0, 0, src);
}

void PaintThroughMask(const TPatternPen& pen, const CImage8& mask)
{
    TPaintContext32 ctx(PAINT_NORMAL);
    ctx.m_opacity = 255;
    // The colour is laid down in one pass, so shapes that overlapped while the mask was built do
    // not blend over each other in the tile.
    ctx.m_color = pen.m_colour;
    BltWhole<CImage32, CImage8>(ctx, pen.m_tile, 0, 0, mask);
}

// Six discs of radius r k / 6 (truncated), k from 6 down: three rings of
// width about r / 6.
void AddRingSet(CImage8& mask, double cx, double cy, int32_t r, bool antiAlias)
{
    // The order must run from large to small, since each disc overwrites the middle of the one
    // before. With r = 100 the radii are 100, 83, 66, 50, 33 and 16 with values 255 and 0 in turn,
    // leaving rings at 83..100, 50..66 and 16..33. The zero discs also erase whatever earlier sets
    // left underneath.
    for (int32_t k = 6; k >= 1; --k)
        FillMaskDisc(mask, cx, cy, r * k / 6, k % 2 == 0 ? 255 : 0, antiAlias);
}

// The hexagon of centre (cx, cy), half-width hw and half-height hh.
std::vector<TPointD> Hexagon(double cx, double cy, double hw, double hh)
{
    // The tips point up and down at 2 hh from the centre, and the two vertical sides are 2 hh
    // long. All six sides are equal when hw = hh x sqrt(3), as the slanted ones then measure
    // sqrt(3 hh^2 + hh^2) = 2 hh.
    return {{cx - hw, cy - hh}, {cx, cy - 2 * hh}, {cx + hw, cy - hh},
            {cx + hw, cy + hh}, {cx, cy + 2 * hh}, {cx - hw, cy + hh}};
}

// The fret of the interlocking pattern from origin by the step vectors d.
std::vector<TPointD> SayagataFret(const TPointD& origin, const TPointD d[4])
{
    // Each pair is an index into d and a number of steps. The steps add up to 51, giving 52 points
    // with the origin. With d[2] = -d[0] and d[3] = -d[1], as WagaraSayagata passes them, the walk
    // ends one d[2] step from the origin, so the edge that closes the polygon is a single d[0]
    // step.
    static const int32_t kSteps[][2] = {{1, 7}, {2, 1}, {3, 1}, {2, 1}, {3, 1}, {0, 1}, {3, 1}, {2, 7},
                                        {1, 1}, {0, 1}, {1, 1}, {2, 1}, {1, 1}, {2, 1}, {3, 7}, {0, 1},
                                        {1, 1}, {0, 1}, {1, 1}, {2, 1}, {1, 1}, {0, 7}, {3, 1}, {2, 1},
                                        {3, 1}, {0, 1}, {3, 1}};
    std::vector<TPointD> points{origin};
    TPointD p = origin;
    for (const auto& step : kSteps)
        for (int32_t i = 0; i < step[1]; ++i) {
            p.x += d[step[0]].x;
            p.y += d[step[0]].y;
            points.push_back(p);
        }
    return points;
}

TPointD Sum(std::initializer_list<std::pair<double, TPointD>> terms)
{
    // An empty list gives the point (0, 0); {{15, d[0]}, {5, d[1]}} gives 15 d[0] + 5 d[1].
    TPointD p{0.0, 0.0};
    for (const auto& t : terms) {
        p.x += t.first * t.second.x;
        p.y += t.first * t.second.y;
    }
    return p;
}

// Horizontal (H) or vertical (V) bars of one half of the four-bar square.
void DrawSankiBars(const TPatternPen& pen, int32_t a, bool horizontal)
{
    // Polygons are used where eighths of a do not fall on whole pixels and the edges can be
    // smoothed; otherwise whole-pixel rectangles do.
    const bool polygons = pen.m_antiAlias && a % 8 != 0;
    const int32_t d = a / 8;
    const int32_t e = a / 16;
    for (int32_t k = 0; k < 4; ++k) {
        if (polygons) {
            // With a = 20 the bar k = 1 runs from 6.25 to 8.75 across and from 1.25 to 18.75
            // along, so it is a / 8 thick with a margin of a / 16.
            const double across0 = k * a / 4.0 + a / 16.0;
            const double across1 = k * a / 4.0 + 3.0 * a / 16.0;
            const double along0 = a / 16.0;
            const double along1 = 15.0 * a / 16.0;
            if (horizontal)
                FillShape(pen, {{along0, across0}, {along1, across0}, {along1, across1}, {along0, across1}}, false);
            else
                FillShape(pen, {{across0, along0}, {across1, along0}, {across1, along1}, {across0, along1}}, false);
        } else if (horizontal) {
            // With a = 16, d = 2 and e = 1: bars 2 thick start at 1, 5, 9 and 13 and are 14 long.
            // Below a = 8 the thickness d is 0.
            pen.m_tile.BlendRect(e, e + 2 * k * d, a - d, d, pen.m_colour, 255);
        } else {
            pen.m_tile.BlendRect(e + 2 * k * d, e, d, a - d, pen.m_colour, 255);
        }
    }
}

} // namespace

double PolkaDotRadius(int32_t a, int32_t dotSize)
{
    // The factor is continuous at both limits: a dot size of 5 gives 0.025 and one of 100 gives
    // 0.5. A size of 50 on a = 40 gives a radius of 10.
    double factor = 0.5;
    if (dotSize < 5)
        factor = 0.025;
    else if (dotSize <= 100)
        factor = dotSize / 200.0;
    return factor * a;
}

void WagaraSeigaiha(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const TPatternPen pen = StartTile(tile, 2 * a, a, colour, background, antiAlias);
    const int32_t h = a / 2;
    CImage8 mask;
    NewMask(mask, tile);
    // The sets go from the top centre downwards, and each covers the lower part of those before
    // it, which makes the overlapping scales; another order would change which scale lies in
    // front. The first and last centres are one tile height apart and the middle two one tile
    // width apart, so the arcs continue across the edges.
    AddRingSet(mask, a, h, a, antiAlias);
    AddRingSet(mask, 0, 2 * h, a, antiAlias);
    AddRingSet(mask, 2 * a, 2 * h, a, antiAlias);
    AddRingSet(mask, a, a + h, a, antiAlias);
    PaintThroughMask(pen, mask);
}

void WagaraHishiSeigaiha(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const TPatternPen pen = StartTile(tile, 2 * a, a, colour, background, antiAlias);
    const double A = a;
    const double w = A / 15.0;
    // The rhombus touches the middle of each tile edge. Its sides rise or fall by 1 in 2, and the
    // lines below keep that slope, so they run parallel to it.
    FillClosedBand(pen, {{A, 0}, {2 * A, A / 2}, {A, A}, {0, A / 2}}, w);
    // These four lines fill the lower corners. The first enters at (0, 0.75 A) and leaves at (A /
    // 2, A); the second passes through the corner (0, A), so little more than part of its width
    // shows. The other two mirror them.
    FillThickLine(pen, {{-A / 2, A / 2}, {A, 1.25 * A}}, w);
    FillThickLine(pen, {{-A / 2, 0.75 * A}, {A, 1.5 * A}}, w);
    FillThickLine(pen, {{2.5 * A, A / 2}, {A, 1.25 * A}}, w);
    FillThickLine(pen, {{2.5 * A, 0.75 * A}, {A, 1.5 * A}}, w);
    // The chevrons end on the lower sides of the rhombus, at x = A / 4, A / 2 and 3 A / 4 on the
    // left, and their tips sit at heights A / 4, A / 2 and 3 A / 4.
    FillThickLine(pen, {{A / 4, 5 * A / 8}, {A, A / 4}, {1.75 * A, 5 * A / 8}}, w);
    FillThickLine(pen, {{A / 2, 3 * A / 4}, {A, A / 2}, {1.5 * A, 3 * A / 4}}, w);
    FillThickLine(pen, {{0.75 * A, 7 * A / 8}, {A, 0.75 * A}, {1.25 * A, 7 * A / 8}}, w);
    // Each line starts on the upper left side of the rhombus and runs up and left out of the tile;
    // the next loop does the same from the upper right side.
    for (int32_t k = 1; k <= 3; ++k)
        FillThickLine(pen, {{k * A / 4, A / 2 - k * A / 8}, {k * A / 4 - 2 * A, -A / 2 - k * A / 8}}, w);
    for (int32_t k = 1; k <= 3; ++k)
        FillThickLine(pen, {{A + k * A / 4, k * A / 8}, {3 * A + k * A / 4, k * A / 8 - A}}, w);
}

void WagaraSippou(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const TPatternPen pen = StartTile(tile, a, a, colour, background, antiAlias);
    const int32_t h = a / 2;
    CImage8 corners;
    CImage8 centre;
    NewMask(corners, tile);
    NewMask(centre, tile);
    // Neighbouring corner discs of radius h just meet at the middle of an edge, while each
    // overlaps the central disc in a petal, as the centres are about 1.41 h apart.
    for (const TPointD& p : {TPointD{0, 0}, TPointD{double(a), 0}, TPointD{0, double(a)}, TPointD{double(a), double(a)}})
        FillMaskDisc(corners, p.x, p.y, h, 255, antiAlias);
    FillMaskDisc(centre, h, h, h, 255, antiAlias);
    // The two masks are combined before any colour is laid, so the tile receives just the combined
    // shape.
    CombineMask(corners, centre, PAINT_PROTECT_MUL);
    PaintThroughMask(pen, corners);
}

void WagaraSippou2(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const TPatternPen pen = StartTile(tile, a, a, colour, background, antiAlias);
    const int32_t h = a / 2;
    CImage8 pattern;
    CImage8 outer;
    CImage8 inner;
    NewMask(pattern, tile);
    const double A = a;
    for (const TPointD& p : {TPointD{double(h), double(h)}, TPointD{0, 0}, TPointD{A, 0}, TPointD{0, A}, TPointD{A, A}}) {
        // Both work masks start empty for each circle, while pattern collects the finished rings.
        NewMask(outer, tile);
        NewMask(inner, tile);
        // The radii differ by 0.14 h: with a = 100 they are 53.5 and 46.5, a ring 7 pixels wide
        // centred on the circle of radius h.
        FillMaskDisc(outer, p.x, p.y, 1.07 * h, 255, antiAlias);
        FillMaskDisc(inner, p.x, p.y, 0.93 * h, 255, antiAlias);
        CombineMask(outer, inner, PAINT_PROTECT_SUB);
        CombineMask(pattern, outer, PAINT_PROTECT_ADD);
    }
    PaintThroughMask(pen, pattern);
}

void WagaraSankiKuzushi(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    CImage32 across;
    CImage32 down;
    // The temporary pen lasts until the end of the call, and the bars go into across through its
    // reference.
    DrawSankiBars(StartTile(across, a, a, colour, background, antiAlias), a, true);
    DrawSankiBars(StartTile(down, a, a, colour, background, antiAlias), a, false);
    // Called for its sizing and clearing alone; the returned pen is not needed, as the squares are
    // copied in. Equal squares lie on a diagonal, so bar directions alternate both ways.
    StartTile(tile, 2 * a, 2 * a, colour, background, antiAlias);
    CopyAt<CImage32, CImage32>(tile, 0, 0, across);
    CopyAt<CImage32, CImage32>(tile, a, a, across);
    CopyAt<CImage32, CImage32>(tile, a, 0, down);
    CopyAt<CImage32, CImage32>(tile, 0, a, down);
}

void WagaraYagasuri(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool longFletching,
                    bool antiAlias)
{
    // With a = 50 the strip w is 10 and a column g is 110; f = 100 gives r = 150 and a tile of 220
    // x 300, while the long form gives f = 150, r = 200 and a height of 400.
    const int32_t w = a / 5;
    const int32_t f = longFletching ? 3 * a : 2 * a;
    const int32_t g = w + 2 * a;
    const int32_t r = a + f;
    const TPatternPen pen = StartTile(tile, 2 * g, 2 * r, colour, background, antiAlias);
    const double A = a;
    const double G = g;
    const double R = r;
    const double F = f;
    // These two triangles are the lower ends of the slanted shapes drawn from row R below: those
    // are cut at the tile's bottom edge and go on at the top of the next tile.
    FillShape(pen, {{0, 0}, {A, 0}, {A, A}}, false);
    FillShape(pen, {{G - A, 0}, {G, 0}, {G - A, A}}, false);
    tile.BlendRect(a, a, w, r, pen.m_colour, 255);
    FillShape(pen, {{0, R}, {A, R + A}, {A, 2 * R}, {0, 2 * R}}, false);
    FillShape(pen, {{G, R}, {G, 2 * R}, {G - A, 2 * R}, {G - A, R + A}}, false);
    // The right column has the same slanted shapes shifted by r rows, so here they fit into the
    // tile uncut.
    FillShape(pen, {{G, 0}, {G + A, A}, {G + A, 2 * A + F}, {G, A + F}}, false);
    FillShape(pen, {{2 * G, 0}, {2 * G, A + F}, {2 * G - A, 2 * A + F}, {2 * G - A, A}}, false);
    // The right strip covers rows 0..a and a + r..2r, exactly the rows the left strip leaves free;
    // 2a + f equals a + r.
    tile.BlendRect(g + a, 0, w, a, pen.m_colour, 255);
    tile.BlendRect(g + a, 2 * a + f, w, f, pen.m_colour, 255);
}

void WagaraUroko(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const int32_t r3 = static_cast<int32_t>(a * kSqrt3);
    const TPatternPen pen = StartTile(tile, a, r3, colour, background, antiAlias);
    // The divisions are done on integers before the conversion, so these corners lie on whole
    // pixels. With a = 100, r3 = 173 and mid = 86, close to the height of an equilateral triangle
    // of side 100.
    const double h = a / 2;
    const double A = a;
    const double mid = r3 / 2;
    const double R3 = r3;
    FillShape(pen, {{h, 0}, {A, mid}, {0, mid}}, false);
    // The two halves join into one triangle when tiles stand side by side, half a base away from
    // the row above.
    FillShape(pen, {{0, mid}, {h, R3}, {0, R3}}, false);
    FillShape(pen, {{A, mid}, {A, R3}, {h, R3}}, false);
}

void WagaraHoundsTooth(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const TPatternPen pen = StartTile(tile, 2 * a, 2 * a, colour, background, antiAlias);
    const double h = a / 2;
    const double A = a;
    // The tile is four squares of side a: this one is solid, the upper right one stays background,
    // and the other two get a diagonal band and a corner triangle or the reverse.
    tile.FillRect(0, a, a, a, pen.m_colour);
    FillShape(pen, {{h, 0}, {A, 0}, {0, A}, {0, h}}, false);
    FillShape(pen, {{A, h}, {A, A}, {h, A}}, false);
    FillShape(pen, {{A, A}, {A + h, A}, {A, A + h}}, false);
    FillShape(pen, {{2 * A, A}, {2 * A, A + h}, {A + h, 2 * A}, {A, 2 * A}}, false);
}

void WagaraPolkaDot(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, int32_t dotSize,
                    bool antiAlias)
{
    const TPatternPen pen = StartTile(tile, a, a, colour, background, antiAlias);
    const double radius = PolkaDotRadius(a, dotSize);
    const double A = a;
    // The quarters at the four corners make one full dot when the tile repeats. Corner and centre
    // dots begin to overlap once the radius passes about 0.354 a, a dot size of about 71.
    for (const TPointD& p : {TPointD{0, 0}, TPointD{A, 0}, TPointD{0, A}, TPointD{A, A}, TPointD{double(a / 2), double(a / 2)}})
        FillDisc32(pen, p.x, p.y, radius, 255);
}

void WagaraSuriBitta(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const TPatternPen pen = StartTile(tile, a, a, colour, background, antiAlias);
    const double c = a / 2;
    CPolygon square;
    square.SetRoundRect(c, c, 0.85 * a, 0.85 * a, 0.0, 0.4);
    // The square goes in at half opacity and the disc at full opacity after it, so one colour
    // gives two tones; the disc has to come second to stay on top.
    FillShape(pen, square.m_points, false, 128);
    FillDisc32(pen, c, c, 0.15 * a, 255);
}

void WagaraKikkou(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    // For a = 50, k = 86 and e = 10, and the tile is 172 x 300. The central hexagon then spans the
    // full width and rows 50 to 250. Below a = 5, e is 0.
    const int32_t k = static_cast<int32_t>(a * kSqrt3);
    const int32_t e = static_cast<int32_t>(0.2 * a);
    const TPatternPen pen = StartTile(tile, 2 * k, 6 * a, colour, background, antiAlias);
    const double innerW = static_cast<int32_t>(0.7 * k);
    const double innerH = static_cast<int32_t>(0.7 * a);
    FillClosedBand(pen, Hexagon(k, 3 * a, k, a), 3 * e);
    FillClosedBand(pen, Hexagon(k, 3 * a, innerW, innerH), e);
    // Neighbouring cells are centred on the tile's corners, so a quarter of each inner hexagon
    // falls inside.
    for (const TPointD& p : {TPointD{0, 0}, TPointD{2.0 * k, 0}, TPointD{0, 6.0 * a}, TPointD{2.0 * k, 6.0 * a}})
        FillClosedBand(pen, Hexagon(p.x, p.y, innerW, innerH), e);
    // These uprights run from the central hexagon's tips across the top and bottom edges. Together
    // with its slanted sides they complete the outlines of the corner cells, which therefore need
    // no outer band of their own.
    FillThickLine(pen, {{double(k), double(a)}, {double(k), double(-a)}}, 3 * e);
    FillThickLine(pen, {{double(k), 5.0 * a}, {double(k), 7.0 * a}}, 3 * e);
}

void WagaraChecker(CImage32& tile, int32_t a, uint32_t colour, uint32_t background)
{
    const TPatternPen pen = StartTile(tile, 2 * a, 2 * a, colour, background, false);
    // The edges lie on whole pixels, which is why no anti-aliasing flag is taken.
    tile.FillRect(0, 0, a, a, pen.m_colour);
    tile.FillRect(a, a, a, a, pen.m_colour);
}

void WagaraAsanoha(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const int32_t t = static_cast<int32_t>(2 * a * kSqrt3);
    const TPatternPen pen = StartTile(tile, t, 2 * a, colour, background, antiAlias);
    const double v = a / 30.0;
    // For a = 50 the tile is 173 x 100 and q is about 14.4, which gives the bands below sides of
    // about 57.7, or 2 a / sqrt(3), on all four edges.
    const double q = a / (2 * kSqrt3);
    const double T = t;
    const double A = a;
    const double half = t / 2;
    const double quarter = t / 4;
    const double threeQuarters = 3 * t / 4;
    FillTapered(pen, {half, 0}, {half, 3 * A}, v);
    // The uprights on the left and right edges each show half their width and make one full line
    // when tiles meet.
    FillTapered(pen, {0, 0}, {0, 3 * A}, v);
    FillTapered(pen, {T, 0}, {T, 3 * A}, v);
    FillTapered(pen, {0, 0}, {T, 2 * A}, v);
    FillTapered(pen, {0, 2 * A}, {T, 0}, v);
    // Four rhombi share the corner at the tile's centre, and each reaches out to one tile corner;
    // the last two mirror the first two about y = A.
    FillClosedBand(pen, {{half, A}, {quarter - q, A}, {0, 0}, {quarter + q, 0}}, 2 * v);
    FillClosedBand(pen, {{half, A}, {threeQuarters + q, A}, {T, 0}, {threeQuarters - q, 0}}, 2 * v);
    FillClosedBand(pen, {{half, A}, {quarter - q, A}, {0, 2 * A}, {quarter + q, 2 * A}}, 2 * v);
    FillClosedBand(pen, {{half, A}, {threeQuarters + q, A}, {T, 2 * A}, {threeQuarters - q, 2 * A}}, 2 * v);
}

void WagaraTatewaku(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const int32_t height = static_cast<int32_t>(2.5 * a);
    const TPatternPen pen = StartTile(tile, a, height, colour, background, antiAlias);
    const double halfRun = a / 16;
    for (int32_t y = 0; y < height; ++y) {
        // The cosine runs through one whole period over the height, so the last row leads on to
        // the first of the next tile.
        const double c = std::cos(2.0 * M_PI * y / height);
        // The two lines swing in opposite directions. With a = 64 the centres are about 25.1 and
        // 38.9 at y = 0 and about 6.9 and 57.1 at half height, with a half run of 4.
        for (const double centre : {a / 4 + a * c / 7.0, 3 * a / 4 - a * c / 7.0}) {
            if (antiAlias)
                tile.BlendHLineAA(centre - halfRun, centre + halfRun, y, pen.m_colour, 255);
            else
                tile.BlendHLine(static_cast<int32_t>(centre - halfRun), static_cast<int32_t>(centre + halfRun), y,
                                pen.m_colour, 255);
        }
    }
}

void WagaraHundouTsunagi(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const TPatternPen pen = StartTile(tile, a, a, colour, background, antiAlias);
    const double r = a / 2.0;
    CImage8 mask;
    NewMask(mask, tile);
    FillMaskDisc(mask, r, r, r, 255, antiAlias);
    // The zero discs must follow the full one, as they cut into it. With a = 100 the centres are
    // 70.7 apart and both radii are 50, so each cut is about 29.3 deep.
    FillMaskDisc(mask, 0, 0, r, 0, antiAlias);
    FillMaskDisc(mask, a, a, r, 0, antiAlias);
    PaintThroughMask(pen, mask);
}

void WagaraSayagata(CImage32& tile, int32_t a, uint32_t colour, uint32_t background, bool antiAlias)
{
    const double q = a / 4.0;
    const int32_t w = static_cast<int32_t>(std::round(8.66 * q));
    const int32_t h = static_cast<int32_t>(std::round(10.0 * q));
    const TPatternPen pen = StartTile(tile, w, h, colour, background, antiAlias);
    // Each step has length q and slopes 30 degrees from the horizontal. With a = 40, sx is 8.66
    // and sy is 5, so the 87 x 100 tile is about ten sx wide and twenty sy high.
    const double sx = q * std::sin(M_PI / 3);
    const double sy = q * std::cos(M_PI / 3);
    const TPointD d[4] = {{sx, -sy}, {sx, sy}, {-sx, sy}, {-sx, -sy}};
    // The origins sit on a grid of one tile width by half a tile height. For a = 40 they are (0,
    // 0), (86.6, -50), (86.6, 0), (173.2, -50), (0, 50), (173.2, 0) and (86.6, 50); several lie
    // outside the tile because their frets reach into it.
    const TPointD origins[] = {
        {0, 0},
        Sum({{10, d[0]}}),
        Sum({{5, d[0]}, {5, d[1]}}),
        Sum({{15, d[0]}, {5, d[1]}}),
        Sum({{15, d[0]}, {5, d[1]}, {20, d[2]}}),
        Sum({{10, d[0]}, {10, d[1]}}),
        Sum({{10, d[0]}, {10, d[1]}, {10, d[2]}}),
    };
    for (const TPointD& origin : origins)
        FillShape(pen, SayagataFret(origin, d), true);
}

void WagaraStripesV(CImage32& tile, int32_t a, uint32_t colour, uint32_t background)
{
    StartTile(tile, a, a, colour, background, false);
    // An odd a leaves the coloured half one pixel narrower: a = 5 gives 2 coloured columns and 3
    // of background.
    tile.FillRect(0, 0, a / 2, a, TPixel32{colour});
}

void WagaraStripesH(CImage32& tile, int32_t a, uint32_t colour, uint32_t background)
{
    StartTile(tile, a, a, colour, background, false);
    tile.FillRect(0, 0, a, a / 2, TPixel32{colour});
}

bool DrawWagaraPattern(int32_t index, CImage32& tile, int32_t size, uint32_t colour, uint32_t background,
                       int32_t dotSize, bool antiAlias)
{
    const int32_t s = size;
    // The tile's final size depends on the pattern: size 100 gives 200 x 100 for index 0, 100 x
    // 100 for index 2 and 220 x 300 for index 5, which halves the size first. The dot size matters
    // for index 9 alone, and indices 12, 17 and 18 ignore the anti-aliasing flag.
    switch (index) {
    case 0: WagaraSeigaiha(tile, s, colour, background, antiAlias); return true;
    case 1: WagaraHishiSeigaiha(tile, s, colour, background, antiAlias); return true;
    case 2: WagaraSippou(tile, s, colour, background, antiAlias); return true;
    case 3: WagaraSippou2(tile, s, colour, background, antiAlias); return true;
    case 4: WagaraSankiKuzushi(tile, s, colour, background, antiAlias); return true;
    case 5: WagaraYagasuri(tile, s / 2, colour, background, false, antiAlias); return true;
    case 6: WagaraYagasuri(tile, s / 2, colour, background, true, antiAlias); return true;
    case 7: WagaraUroko(tile, s, colour, background, antiAlias); return true;
    case 8: WagaraHoundsTooth(tile, s, colour, background, antiAlias); return true;
    case 9: WagaraPolkaDot(tile, s, colour, background, dotSize, antiAlias); return true;
    case 10: WagaraSuriBitta(tile, s, colour, background, antiAlias); return true;
    case 11: WagaraKikkou(tile, static_cast<int32_t>(s * 0.5), colour, background, antiAlias); return true;
    case 12: WagaraChecker(tile, s, colour, background); return true;
    case 13: WagaraAsanoha(tile, s, colour, background, antiAlias); return true;
    case 14: WagaraTatewaku(tile, s, colour, background, antiAlias); return true;
    case 15: WagaraHundouTsunagi(tile, s, colour, background, antiAlias); return true;
    case 16: WagaraSayagata(tile, s, colour, background, antiAlias); return true;
    case 17: WagaraStripesV(tile, s, colour, background); return true;
    case 18: WagaraStripesH(tile, s, colour, background); return true;
    // An unknown index leaves the tile as it was, neither resized nor cleared.
    default: return false;
    }
}

} // namespace vask
