#include "_manga/resample/transform_polygon.h"

#include "_manga/pixel/mask_combine.h"
#include "_manga/resample/sampler.h"
#include "_manga/resample/sampler_read.h"
#include "_manga/resample/transform_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace vask {

namespace {

// One row's run of destination pixels [m_xs, m_xe) and the 16.16 source
// position of its first pixel with the step per pixel. Positions are 64-bit
// so that long spans over large layers cannot overflow.
struct TRowSpan {
    int32_t m_xs;
    int32_t m_xe;
    int64_t m_su;
    int64_t m_sv;
    int64_t m_dsu;
    int64_t m_dsv;
};

// The largest source step, in source pixels per destination pixel, a row may take.
constexpr double kMaxSourceStep = 1000;

// v x 65536 truncated toward zero; NaN gives 0 and the magnitude is capped
// far beyond any image.
int64_t ToFixed64(double v)
{
    constexpr double kLimit = 4611686018427387904.0; // 2^62
    const double p = v * 65536;
    if (std::isnan(p))
        return 0;
    if (p >= kLimit)
        return static_cast<int64_t>(kLimit);
    if (p <= -kLimit)
        return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(p);
}

// A 64-bit value the 32-bit sampler positions cannot hold is clamped: such
// positions lie outside every source the samplers address.
int32_t ClampToInt32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A 16.16 position of a repeating source of size n. Outside the 32-bit range
// it is first moved by whole periods, which leaves every wrapped read alike.
int32_t WrapFixed(int64_t s, int32_t n)
{
    if (s == ClampToInt32(s) || n < 1)
        return ClampToInt32(s);
    const int64_t period = static_cast<int64_t>(n) << 16;
    int64_t r = s % period;
    if (r < 0)
        r += period;
    return ClampToInt32(r);
}

// Pixel index of a 16.16 position wrapped into 0 .. n - 1 (n < 1: outside).
int32_t WrapIndex(int64_t s, int32_t n)
{
    const int64_t c = s >> 16;
    if (n < 1)
        return -1;
    int64_t r = c % n;
    if (r < 0)
        r += n;
    return static_cast<int32_t>(r);
}

// trunc(v) plus 1 when the fraction exceeds one half.
double RoundHalfUp(double v)
{
    const double t = std::trunc(v);
    return v - t > 0.5 ? t + 1 : t;
}

// trunc(v) minus 1 when the fraction is below one half.
double RoundHalfDown(double v)
{
    const double t = std::trunc(v);
    return v - t < 0.5 ? t - 1 : t;
}

int32_t ClampRow(double row, int32_t height)
{
    if (!(row > 0))
        return 0;
    if (row > height - 1)
        return height - 1;
    return static_cast<int32_t>(row);
}

void GetRowRange(const TQuadPoints& points, int32_t height, int32_t& yStart, int32_t& yEnd)
{
    double minY = points.PointAt(0)->m_y;
    double maxY = minY;
    for (int32_t i = 1; i < points.GetCount(); ++i) {
        minY = std::fmin(minY, points.PointAt(i)->m_y);
        maxY = std::fmax(maxY, points.PointAt(i)->m_y);
    }
    yStart = ClampRow(RoundHalfUp(minY), height);
    yEnd = ClampRow(RoundHalfDown(maxY), height);
}

void BuildEdges(const TQuadPoints& points, TQuadEdges& edges)
{
    const int32_t n = points.GetCount();
    edges.Clear();
    for (int32_t i = 0; i + 1 < n; ++i)
        edges.Add(points.PointAt(i), points.PointAt(i + 1));
    edges.Add(points.PointAt(n - 1), points.PointAt(0));
}

struct TCrossing {
    double m_x;
    double m_u;
    double m_v;
};

// The first crossing of the row and the first later one at another x; false
// when the row has no two such crossings.
bool FindCrossings(const TQuadEdges& edges, double yc, TCrossing& a, TCrossing& b)
{
    bool haveA = false;
    for (int32_t i = 0; i < edges.GetCount(); ++i) {
        TCrossing c;
        if (!edges.IntersectRow(i, yc, c.m_x, c.m_u, c.m_v))
            continue;
        if (!haveA) {
            a = c;
            haveA = true;
        } else if (c.m_x != a.m_x) {
            b = c;
            return true;
        }
    }
    return false;
}

// The span of row y of a destination width pixels wide; false when the row
// draws nothing. Filtered samplers take positions whose integers are pixel
// centres, so their positions move back half a pixel.
bool GetRowSpan(const TQuadEdges& edges, int32_t y, int32_t width, bool filtered, TRowSpan& span)
{
    TCrossing a;
    TCrossing b;
    if (!FindCrossings(edges, y + 0.5, a, b))
        return false;
    const TCrossing& left = a.m_x < b.m_x ? a : b;
    const TCrossing& right = a.m_x < b.m_x ? b : a;
    if (!(right.m_x > 0) || !(left.m_x < width))
        return false;
    const double du = (right.m_u - left.m_u) / (right.m_x - left.m_x);
    const double dv = (right.m_v - left.m_v) / (right.m_x - left.m_x);
    if (!(std::fabs(du) <= kMaxSourceStep) || !(std::fabs(dv) <= kMaxSourceStep))
        return false;
    double u = left.m_u;
    double v = left.m_v;
    double f = 0;
    if (left.m_x < 0) {
        u += du * -left.m_x;
        v += dv * -left.m_x;
        span.m_xs = 0;
    } else {
        span.m_xs = static_cast<int32_t>(RoundHalfUp(left.m_x));
        f = left.m_x - std::trunc(left.m_x);
    }
    span.m_xe = static_cast<int32_t>(RoundHalfUp(right.m_x > width ? width : right.m_x));
    if (span.m_xs >= span.m_xe)
        return false;
    const double o = f <= 0.5 ? 0.5 - f : 1.5 - f;
    span.m_su = ToFixed64(u + du * o);
    span.m_sv = ToFixed64(v + dv * o);
    span.m_dsu = ToFixed64(du);
    span.m_dsv = ToFixed64(dv);
    if (filtered) {
        span.m_su -= 32768;
        span.m_sv -= 32768;
    }
    return true;
}

// 255, or the mask's value, scaled by the repeating texture.
int32_t GetCoverage(const TTransformParam& param, const CImageTile8* mask, int32_t x, int32_t y)
{
    int32_t c = mask != nullptr ? ReadSourcePixel(*mask, x, y).m_v : 255;
    if (param.m_texture != nullptr && c != 0) {
        const TPixel8 t = param.m_texture->GetPixelWrap(x + param.m_textureOffsetX, y + param.m_textureOffsetY);
        CombineMaskPixel(c, t.m_v, param.m_textureMode, static_cast<uint32_t>(param.m_textureOpacity));
    }
    return c;
}

// ---- samplers at 64-bit 16.16 positions ----

template <class TSrc>
struct TNearestRead {
    const TSrc& m_src;
    typename TSrc::TPixel operator()(int64_t su, int64_t sv) const
    {
        return ReadSourcePixel(m_src, ClampToInt32(su >> 16), ClampToInt32(sv >> 16));
    }
};

template <class TSrc>
struct TNearestWrapRead {
    const TSrc& m_src;
    typename TSrc::TPixel operator()(int64_t su, int64_t sv) const
    {
        return ReadSourcePixel(m_src, WrapIndex(su, m_src.m_width), WrapIndex(sv, m_src.m_height));
    }
};

template <class TSrc>
struct TBilinearRead {
    const TSrc& m_src;
    typename TSrc::TPixel operator()(int64_t su, int64_t sv) const
    {
        typename TSrc::TPixel out;
        SampleBilinear(m_src, ClampToInt32(su), ClampToInt32(sv), &out);
        return out;
    }
};

// The samples of a run of positions read at once where a reader can (their
// count), else 0: the 32-bit tiled bilinear reader inside a present tile.
template <class TRead, class TPixel>
int32_t ReadRun(const TRead&, int64_t, int64_t, int64_t, int64_t, int32_t, TPixel*)
{
    return 0;
}

int32_t ReadRun(const TBilinearRead<CImageTile32>& read, int64_t su, int64_t sv, int64_t dsu, int64_t dsv,
                int32_t count, TPixel32* out)
{
    return SampleBilinearTileRun(read.m_src, su, sv, dsu, dsv, count, out);
}

template <class TSrc>
struct TBilinearWrapRead {
    const TSrc& m_src;
    typename TSrc::TPixel operator()(int64_t su, int64_t sv) const
    {
        typename TSrc::TPixel out;
        SampleBilinearWrap(m_src, WrapFixed(su, m_src.m_width), WrapFixed(sv, m_src.m_height), &out);
        return out;
    }
};

template <class TSrc>
struct TBicubicRead {
    const TSrc& m_src;
    typename TSrc::TPixel operator()(int64_t su, int64_t sv) const
    {
        typename TSrc::TPixel out;
        SampleBicubic(m_src, ClampToInt32(su), ClampToInt32(sv), &out, false);
        return out;
    }
};

// 1-bit sources have no filter: the wrapped form is the nearest wrapped read.
struct TBitWrapRead {
    const CImageTile1& m_src;
    TPixel1 operator()(int64_t su, int64_t sv) const
    {
        TPixel1 out;
        SampleNearestWrap(m_src, WrapFixed(su, m_src.m_width), WrapFixed(sv, m_src.m_height), &out);
        return out;
    }
};

// A run of samples at full coverage: one sample at a time, or the 32-bit
// tiled destination's run writer.
template <class TDst, class TSample>
void PlotRun(const TTransformParam& param, TDst& dst, int32_t x, int32_t y, const TSample* samples, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        PlotTransformedPixel(param, dst, x + i, y, samples[i], 255);
}

void PlotRun(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, const TPixel32* samples,
             int32_t count)
{
    PlotTransformedRun(param, dst, x, y, samples, count);
}

// Samples read at once along a row.
constexpr int32_t kRunSamples = 128;

// Where a draw lands: the frame (the whole destination, or, for a tile drawn
// alone, the image the tile belongs to; a size of 0 takes the destination's)
// and the frame rows and columns it may touch. The destination's pixel
// (0, 0) is frame pixel (m_originX, m_originY). Spans and source positions
// are always worked out in the frame, so a tile drawn alone gets exactly the
// pixels a draw of the whole frame gives it.
struct TRowLimit {
    int32_t m_first;
    int32_t m_last;
    int32_t m_left = 0;
    int32_t m_right = std::numeric_limits<int32_t>::max();
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

template <class TDst, class TRead>
void DrawRows(const TTransformParam& param, TDst& dst, const CImageTile8* mask, const TQuadPoints& points,
              const TRowLimit& limit, TRead read)
{
    const int32_t frameWidth = limit.m_width > 0 ? limit.m_width : dst.m_width;
    const int32_t frameHeight = limit.m_height > 0 ? limit.m_height : dst.m_height;
    int32_t yStart = 0;
    int32_t yEnd = 0;
    GetRowRange(points, frameHeight, yStart, yEnd);
    yStart = std::max(yStart, limit.m_first);
    yEnd = std::min(yEnd, limit.m_last);
    TQuadEdges edges;
    BuildEdges(points, edges);
    const bool filtered = param.m_interpolation != INTERPOLATION_NEAREST;
    const bool fullCoverage = mask == nullptr && param.m_texture == nullptr;
    typedef decltype(read(0, 0)) TSample;
    TSample samples[kRunSamples];
    for (int32_t y = yStart; y <= yEnd; ++y) {
        TRowSpan span;
        if (!GetRowSpan(edges, y, frameWidth, filtered, span))
            continue;
        const int32_t xs = std::max(span.m_xs, limit.m_left);
        const int32_t xe = std::min(span.m_xe, limit.m_right);
        int64_t su = span.m_su + static_cast<int64_t>(xs - span.m_xs) * span.m_dsu;
        int64_t sv = span.m_sv + static_cast<int64_t>(xs - span.m_xs) * span.m_dsv;
        const int32_t dy = y - limit.m_originY;
        for (int32_t x = xs; x < xe;) {
            int32_t run = ReadRun(read, su, sv, span.m_dsu, span.m_dsv, std::min(xe - x, kRunSamples), samples);
            if (run == 0) {
                samples[0] = read(su, sv);
                run = 1;
            }
            if (fullCoverage) {
                PlotRun(param, dst, x - limit.m_originX, dy, samples, run);
                x += run;
                su += run * span.m_dsu;
                sv += run * span.m_dsv;
                continue;
            }
            for (int32_t i = 0; i < run; ++i, ++x, su += span.m_dsu, sv += span.m_dsv) {
                const int32_t c = GetCoverage(param, mask, x, y);
                if (c != 0)
                    PlotTransformedPixel(param, dst, x - limit.m_originX, dy, samples[i], c);
            }
        }
    }
}

template <class TDst, class TSrc>
void DrawFiltered(const TTransformParam& param, TDst& dst, const TSrc& src, const CImageTile8* mask,
                  const TQuadPoints& points, const TRowLimit& limit)
{
    if (param.m_interpolation == INTERPOLATION_BICUBIC)
        DrawRows(param, dst, mask, points, limit, TBicubicRead<TSrc>{src});
    else if (param.m_wrap)
        DrawRows(param, dst, mask, points, limit, TBilinearWrapRead<TSrc>{src});
    else
        DrawRows(param, dst, mask, points, limit, TBilinearRead<TSrc>{src});
}

// A 1-bit source reads the nearest pixel at the filtered (half-pixel) position.
template <class TDst>
void DrawFiltered(const TTransformParam& param, TDst& dst, const CImageTile1& src, const CImageTile8* mask,
                  const TQuadPoints& points, const TRowLimit& limit)
{
    if (param.m_interpolation == INTERPOLATION_BILINEAR && param.m_wrap)
        DrawRows(param, dst, mask, points, limit, TBitWrapRead{src});
    else
        DrawRows(param, dst, mask, points, limit, TNearestRead<CImageTile1>{src});
}

template <class TDst, class TSrc>
bool DrawPolygon(const TTransformParam& param, TDst& dst, const TSrc& src, const CImageTile8* mask,
                 const TQuadPoints& points, const TRowLimit& limit)
{
    if (points.GetCount() < 3)
        return false;
    if (dst.m_width <= 0 || dst.m_height <= 0)
        return true;
    switch (param.m_interpolation) {
    case INTERPOLATION_NEAREST:
        if (param.m_wrap)
            DrawRows(param, dst, mask, points, limit, TNearestWrapRead<TSrc>{src});
        else
            DrawRows(param, dst, mask, points, limit, TNearestRead<TSrc>{src});
        break;
    case INTERPOLATION_BILINEAR:
    case INTERPOLATION_BICUBIC:
        DrawFiltered(param, dst, src, mask, points, limit);
        break;
    default:
        // Unknown kinds take no sample and draw nothing.
        break;
    }
    return true;
}

} // namespace

template <class TDst, class TSrc>
bool TransformPolygon(const TTransformParam& param, TDst& dst, const TSrc& src, const CImageTile8* mask,
                      const TQuadPoints& points)
{
    return DrawPolygon(param, dst, src, mask, points, TRowLimit{0, std::numeric_limits<int32_t>::max()});
}

template <class TDst, class TSrc>
bool TransformPolygonRows(const TTransformParam& param, TDst& dst, const TSrc& src, const CImageTile8* mask,
                          const TQuadPoints& points, int32_t first, int32_t count)
{
    const int64_t last = static_cast<int64_t>(first) + count - 1;
    const TRowLimit limit{first, static_cast<int32_t>(std::min<int64_t>(last, std::numeric_limits<int32_t>::max()))};
    return DrawPolygon(param, dst, src, mask, points, limit);
}

template <class TDst, class TSrc>
bool TransformPolygonTile(const TTransformParam& param, TDst& tile, const TSrc& src, const TQuadPoints& points,
                          int32_t x, int32_t y, int32_t frameWidth, int32_t frameHeight)
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return points.GetCount() >= 3;
    TRowLimit limit{y, y + tile.m_height - 1};
    limit.m_left = x;
    limit.m_right = x + tile.m_width;
    limit.m_originX = x;
    limit.m_originY = y;
    limit.m_width = frameWidth;
    limit.m_height = frameHeight;
    return DrawPolygon(param, tile, src, nullptr, points, limit);
}

#define VASK_TRANSFORM_POLYGON_TILE(TDst, TSrc)                                                                        \
    template bool TransformPolygonTile<TDst, TSrc>(const TTransformParam&, TDst&, const TSrc&, const TQuadPoints&,     \
                                                   int32_t, int32_t, int32_t, int32_t)

VASK_TRANSFORM_POLYGON_TILE(CImage1, CImageTile1);
VASK_TRANSFORM_POLYGON_TILE(CImage8, CImageTile8);
VASK_TRANSFORM_POLYGON_TILE(CImage16, CImageTile16);
VASK_TRANSFORM_POLYGON_TILE(CImage32, CImageTile32);
VASK_TRANSFORM_POLYGON_TILE(CImage64, CImageTile64);

#define VASK_TRANSFORM_POLYGON(TDst, TSrc)                                                                             \
    template bool TransformPolygon<TDst, TSrc>(const TTransformParam&, TDst&, const TSrc&, const CImageTile8*,         \
                                               const TQuadPoints&)

VASK_TRANSFORM_POLYGON(CImageTile1, CImageTile1);
VASK_TRANSFORM_POLYGON(CImageTile8, CImage8);
VASK_TRANSFORM_POLYGON(CImageTile8, CImageTile8);
VASK_TRANSFORM_POLYGON(CImageTile16, CImage8);
VASK_TRANSFORM_POLYGON(CImageTile16, CImageTile16);
VASK_TRANSFORM_POLYGON(CImageTile32, CImageTile1);
VASK_TRANSFORM_POLYGON(CImageTile32, CImageTile8);
VASK_TRANSFORM_POLYGON(CImageTile32, CImageTile16);
VASK_TRANSFORM_POLYGON(CImageTile32, CImageTile64);
VASK_TRANSFORM_POLYGON(CImageTile32, CImage32);
VASK_TRANSFORM_POLYGON(CImageTile32, CImageTile32);
VASK_TRANSFORM_POLYGON(CImageTile64, CImage32);
VASK_TRANSFORM_POLYGON(CImageTile64, CImageTile64);
VASK_TRANSFORM_POLYGON(CImage32, CImage32);
VASK_TRANSFORM_POLYGON(CImage1, CImageTile1);
VASK_TRANSFORM_POLYGON(CImage8, CImageTile8);
VASK_TRANSFORM_POLYGON(CImage16, CImageTile16);
VASK_TRANSFORM_POLYGON(CImage32, CImageTile32);
VASK_TRANSFORM_POLYGON(CImage64, CImageTile64);

template bool TransformPolygonRows<CImageTile32, CImageTile32>(const TTransformParam&, CImageTile32&,
                                                               const CImageTile32&, const CImageTile8*,
                                                               const TQuadPoints&, int32_t, int32_t);

} // namespace vask
