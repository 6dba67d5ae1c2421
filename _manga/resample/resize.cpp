// Image resizing: nearest, bilinear, bicubic and area-average scaling of flat
// and tiled images, computed over a destination rectangle.
#include "_manga/resample/resize.h"

#include "_manga/image/image_view.h"
#include "_manga/resample/sampler.h"
#include "_manga/resample/sampler_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace vask {

namespace {

// ---- source kinds ----

// What a source is sampled as: the display image as a plain 32-bit image,
// and the flat format that holds a copied neighbourhood of it.
template <class T>
struct TResizeSource {
    typedef T TSampled;
    typedef T TFlat;
};

template <>
struct TResizeSource<CImageView> {
    typedef CImage32 TSampled;
    typedef CImage32 TFlat;
};

template <class TImage, int TSize>
struct TResizeSource<CImageTile<TImage, TSize>> {
    typedef CImageTile<TImage, TSize> TSampled;
    typedef TImage TFlat;
};

// One source row read pixel by pixel: flat rows by address, tiled rows
// through the tile grid (an absent tile reads its uniform value).
template <class TImage>
class CSourceRow {
public:
    typedef typename TImage::TPixel TPixel;
    CSourceRow(const TImage& src, int32_t y) : m_row(src.PixelPtrConst(0, y)) {}
    TPixel Get(int32_t x) const { return m_row[x]; }

private:
    const TPixel* m_row;
};

template <class TImage, int TSize>
class CSourceRow<CImageTile<TImage, TSize>> {
public:
    typedef typename TImage::TPixel TPixel;
    typedef CImageTile<TImage, TSize> TTiled;
    CSourceRow(const TTiled& src, int32_t y)
        : m_src(src), m_y(y), m_inside(static_cast<uint32_t>(y) < static_cast<uint32_t>(src.m_height))
    {
    }
    // Reads keep the row of the last tile they touched, so a run along the
    // row looks a tile up once per 128 pixels.
    TPixel Get(int32_t x) const
    {
        if (!m_inside || static_cast<uint32_t>(x) >= static_cast<uint32_t>(m_src.m_width))
            return TPaintTraits<TPixel>::Zero();
        const int32_t col = x >> TTiled::kTileShift;
        if (col != m_col)
            Load(col);
        return m_row != nullptr ? m_row[x & TTiled::kTileMask] : m_value;
    }

private:
    void Load(int32_t col) const
    {
        m_col = col;
        const int32_t n = (m_y >> TTiled::kTileShift) * m_src.m_tilesX + col;
        const TImage* tile = m_src.m_tiles[n];
        m_value = m_src.m_uniform[n];
        m_row = tile != nullptr ? reinterpret_cast<const TPixel*>(
                                      tile->m_pixels + static_cast<ptrdiff_t>(m_y & TTiled::kTileMask) * tile->m_stride)
                                : nullptr;
    }

    const TTiled& m_src;
    int32_t m_y;
    bool m_inside;
    mutable int32_t m_col = -1;
    mutable const TPixel* m_row = nullptr;
    mutable TPixel m_value = TPaintTraits<TPixel>::Zero();
};

template <class TSrc>
CSourceRow<TSrc> SourceRow(const TSrc& src, int32_t y)
{
    return CSourceRow<TSrc>(src, y);
}

// ---- preparation ----

// trunc(v) as a 64-bit step; 0 for values that are not finite.
int64_t ToFixed64(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int64_t>(v);
}

// trunc(num / den x 65536); 0 for an empty denominator.
int64_t StepOf(double num, double den)
{
    return den > 0 ? ToFixed64(num / den * 65536.0) : 0;
}

// The region clipped to [0, size) along one axis; the length may go to 0 or below.
void ClipSpan(int32_t& pos, int32_t& len, int32_t size)
{
    int64_t p = pos;
    int64_t l = len;
    if (p < 0) {
        l += p;
        p = 0;
    }
    if (p + l > size)
        l = static_cast<int64_t>(size) - p;
    pos = static_cast<int32_t>(p);
    len = static_cast<int32_t>(std::max<int64_t>(l, std::numeric_limits<int32_t>::min()));
}

bool FitsInt32(int64_t v)
{
    return v <= std::numeric_limits<int32_t>::max();
}

// ---- per-pixel formats of the filtered kinds ----

inline TPixel8 Cubic(TPixel8 p0, TPixel8 p1, TPixel8 p2, TPixel8 p3, float t)
{
    return TPixel8{CubicInterpolate8(p0.m_v, p1.m_v, p2.m_v, p3.m_v, t)};
}
inline TPixel16 Cubic(TPixel16 p0, TPixel16 p1, TPixel16 p2, TPixel16 p3, float t)
{
    return TPixel16{CubicInterpolate16(p0.m_v, p1.m_v, p2.m_v, p3.m_v, t)};
}
inline TPixel32 Cubic(TPixel32 p0, TPixel32 p1, TPixel32 p2, TPixel32 p3, float t)
{
    return CubicInterpolate32(p0, p1, p2, p3, t);
}
inline TPixel64 Cubic(TPixel64 p0, TPixel64 p1, TPixel64 p2, TPixel64 p3, float t)
{
    return CubicInterpolate64(p0, p1, p2, p3, t);
}

// The fraction byte of a 16.16 position as the kernel's t (255 gives 1.0).
float FractionOf(int64_t pos)
{
    return static_cast<float>((pos >> 8) & 255) / 255.0f;
}

// Bicubic over the 4 x 4 window of columns ix - 1 .. ix + 2 and rows
// iy - 1 .. iy + 2 around the 16.16 position; pixels outside read 0.
template <class TSrc, class TPixel>
TPixel BicubicWindow(const TSrc& src, int64_t px, int64_t py)
{
    const int64_t ix = px >> 16;
    const int64_t iy = py >> 16;
    const bool inside = ix >= 1 && iy >= 1 && ix + 2 < src.m_width && iy + 2 < src.m_height;
    const float tx = FractionOf(px);
    TPixel rows[4];
    for (int32_t j = 0; j < 4; ++j) {
        const int32_t y = static_cast<int32_t>(iy - 1 + j);
        TPixel p[4];
        if (inside) {
            const auto row = SourceRow(src, y);
            for (int32_t i = 0; i < 4; ++i)
                p[i] = row.Get(static_cast<int32_t>(ix - 1 + i));
        } else {
            for (int32_t i = 0; i < 4; ++i) {
                const int64_t x = ix - 1 + i;
                p[i] = FitsInt32(x) ? src.GetPixel(static_cast<int32_t>(x), y) : TPixel{0};
            }
        }
        rows[j] = Cubic(p[0], p[1], p[2], p[3], tx);
    }
    return Cubic(rows[0], rows[1], rows[2], rows[3], FractionOf(py));
}

// Sources whose bicubic sampler builds the resize's window with the
// resize's kernel (single-precision t): the tiled ones and flat 32-bit.
template <class TSrc>
struct TBicubicSampler {
    static const bool kMatches = false;
};

template <>
struct TBicubicSampler<CImage32> {
    static const bool kMatches = true;
};

template <class TImage, int TSize>
struct TBicubicSampler<CImageTile<TImage, TSize>> {
    static const bool kMatches = true;
};

// The bicubic sample through the source's sampler where it matches and the
// position is within its 32-bit range, else through the window here.
template <class TSrc, class TPixel>
void ResizeBicubic(const TSrc& src, int64_t px, int64_t py, TPixel& out)
{
    if constexpr (TBicubicSampler<TSrc>::kMatches) {
        if (FitsInt32(px) && FitsInt32(py)) {
            SampleBicubic<TSrc>(src, static_cast<int32_t>(px), static_cast<int32_t>(py), &out, false);
            return;
        }
    }
    out = BicubicWindow<TSrc, TPixel>(src, px, py);
}

// The bilinear sample at a position beyond the samplers' 32-bit range: its
// 2 x 2 neighbourhood copied into near, a small flat image of the source's
// format, gives the same result. Positions whose pixel column or row leaves
// the int range lie outside every image and give false with 0.
template <class TSrc, class TFlat, class TPixel>
bool SampleBilinearNear(const TSrc& src, TFlat& near, int64_t px, int64_t py, TPixel& out)
{
    const int64_t ix = px >> 16;
    const int64_t iy = py >> 16;
    if (ix < -1 || iy < -1 || ix >= src.m_width || iy >= src.m_height) {
        out = TPaintTraits<TPixel>::Zero();
        return false;
    }
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i)
            near.SetPixel(i, j, src.GetPixel(static_cast<int32_t>(ix + i), static_cast<int32_t>(iy + j)));
    return SampleBilinear<TFlat>(near, static_cast<int32_t>(px & 0xFFFF), static_cast<int32_t>(py & 0xFFFF), &out);
}

// The bilinear sampler of a source. Positions beyond the sampler's 32-bit
// range sample a copy of their 2 x 2 neighbourhood in a small flat image of
// the same format, which gives the same result.
template <class TSrc>
class CResizeBilinear {
public:
    typedef typename TResizeSource<TSrc>::TSampled TSampled;
    typedef typename TResizeSource<TSrc>::TFlat TFlat;
    typedef typename TSrc::TPixel TPixel;

    explicit CResizeBilinear(const TSrc& src) : m_src(src) {}

    bool Sample(int64_t px, int64_t py, TPixel& out)
    {
        if (FitsInt32(px) && FitsInt32(py))
            return SampleBilinear<TSampled>(m_src, static_cast<int32_t>(px), static_cast<int32_t>(py), &out);
        if (!m_near)
            m_near.reset(new TFlat(2, 2));
        return SampleBilinearNear(m_src, *m_near, px, py, out);
    }

private:
    const TSampled& m_src;
    std::unique_ptr<TFlat> m_near;
};

// ---- the area average ----

__extension__ typedef unsigned __int128 TUInt128;

// The coverage of one box axis: source pixels first .. last, the first
// weighing wFirst, the last wLast (when last == first, wLast), the others 255.
struct TAreaAxis {
    int64_t m_first;
    int64_t m_last;
    int32_t m_wFirst;
    int32_t m_wLast;

    TAreaAxis(int64_t start, int64_t step, int32_t size)
    {
        const uint64_t p0 = static_cast<uint64_t>(start);
        const uint64_t p1 = p0 + static_cast<uint64_t>(step);
        const int32_t f0 = static_cast<int32_t>((p0 >> 8) & 255);
        const int32_t f1 = static_cast<int32_t>((p1 >> 8) & 255);
        const int64_t end = static_cast<int64_t>(p1 >> 16);
        m_first = static_cast<int64_t>(p0 >> 16);
        m_last = end >= size ? size - 1 : end;
        m_wFirst = 255 - f0;
        m_wLast = m_last == m_first ? m_wFirst : 255;
        if (end < size)
            m_wLast -= 255 - f1;
    }

    int32_t Weight(int64_t i) const { return i == m_last ? m_wLast : (i == m_first ? m_wFirst : 255); }
};

// How the average sees a pixel: its alpha (the value of one-channel
// formats) and its colour channels; the sums of the 16-bit channel formats
// are 128 bits wide so that no box overflows them.
template <class TPixel>
struct TAreaFormat;

template <>
struct TAreaFormat<TPixel8> {
    typedef uint64_t TSum;
    static const int kColours = 0;
    static uint32_t Alpha(TPixel8 p) { return p.m_v; }
    static void Colours(TPixel8, uint32_t*) {}
    static TPixel8 Make(uint64_t a, const uint64_t*) { return TPixel8{static_cast<uint8_t>(a)}; }
};

template <>
struct TAreaFormat<TPixel16> {
    typedef TUInt128 TSum;
    static const int kColours = 0;
    static uint32_t Alpha(TPixel16 p) { return p.m_v; }
    static void Colours(TPixel16, uint32_t*) {}
    static TPixel16 Make(uint64_t a, const uint64_t*) { return TPixel16{static_cast<uint16_t>(a)}; }
};

template <>
struct TAreaFormat<TPixel32> {
    typedef uint64_t TSum;
    static const int kColours = 3;
    static uint32_t Alpha(TPixel32 p) { return p.m_v >> 24; }
    static void Colours(TPixel32 p, uint32_t* c)
    {
        c[0] = p.m_v & 255;
        c[1] = (p.m_v >> 8) & 255;
        c[2] = (p.m_v >> 16) & 255;
    }
    static TPixel32 Make(uint64_t a, const uint64_t* c)
    {
        return TPixel32{static_cast<uint32_t>(a << 24 | c[2] << 16 | c[1] << 8 | c[0])};
    }
};

template <>
struct TAreaFormat<TPixel64> {
    typedef TUInt128 TSum;
    static const int kColours = 3;
    static uint32_t Alpha(TPixel64 p) { return p.m_a; }
    static void Colours(TPixel64 p, uint32_t* c)
    {
        c[0] = p.m_b;
        c[1] = p.m_g;
        c[2] = p.m_r;
    }
    static TPixel64 Make(uint64_t a, const uint64_t* c)
    {
        TPixel64 p;
        p.m_b = static_cast<uint16_t>(c[0]);
        p.m_g = static_cast<uint16_t>(c[1]);
        p.m_r = static_cast<uint16_t>(c[2]);
        p.m_a = static_cast<uint16_t>(a);
        return p;
    }
};

// a / b, through the cheaper 32-bit division when both fit in it.
inline uint64_t Quotient(uint64_t a, uint64_t b)
{
    if (((a | b) >> 32) == 0)
        return static_cast<uint32_t>(a) / static_cast<uint32_t>(b);
    return a / b;
}
inline uint64_t Quotient(TUInt128 a, uint64_t b)
{
    if ((a >> 64) == 0)
        return Quotient(static_cast<uint64_t>(a), b);
    return static_cast<uint64_t>(a / b);
}

// Weights of a box's pixels: a border pixel weighs wx x wy, at least 255; an
// interior pixel the full 255 x 255.
constexpr uint64_t kInteriorWeight = 65025;

uint64_t EdgeWeight(uint64_t weight)
{
    return std::max<uint64_t>(weight, 255);
}

// The running sums of one box.
template <class TPixel>
class CAreaSums {
public:
    typedef TAreaFormat<TPixel> F;
    typedef typename F::TSum TSum;

    // A pixel on the box's border.
    void AddEdge(TPixel p, uint64_t weight)
    {
        const uint64_t w = EdgeWeight(weight);
        const uint64_t t = static_cast<uint64_t>(F::Alpha(p)) * w + 1;
        Add(p, w, (t + (t >> 8)) >> 8);
    }

    void AddInterior(TPixel p) { Add(p, kInteriorWeight, static_cast<uint64_t>(F::Alpha(p)) * 255); }

    TPixel Result() const
    {
        uint64_t colours[3] = {0, 0, 0};
        if (m_sumWA == 0)
            return F::Make(0, colours);
        for (int i = 0; i < F::kColours; ++i)
            colours[i] = Quotient(m_sumC[i], m_sumWA);
        const uint64_t alpha = m_sameAlpha ? m_firstAlpha : Quotient(static_cast<TSum>(m_sumWA) * 255, m_sumW);
        return F::Make(alpha, colours);
    }

private:
    void Add(TPixel p, uint64_t w, uint64_t wa)
    {
        const uint32_t a = F::Alpha(p);
        if (m_count++ == 0)
            m_firstAlpha = a;
        else if (a != m_firstAlpha)
            m_sameAlpha = false;
        m_sumW += w;
        m_sumWA += wa;
        uint32_t c[3];
        F::Colours(p, c);
        for (int i = 0; i < F::kColours; ++i)
            m_sumC[i] += static_cast<TSum>(c[i]) * wa;
    }

    uint64_t m_count = 0;
    uint32_t m_firstAlpha = 0;
    bool m_sameAlpha = true;
    uint64_t m_sumW = 0;
    uint64_t m_sumWA = 0;
    TSum m_sumC[3] = {0, 0, 0};
};

// The area average over a box whose axes are not empty; rowOf(y) gives a
// reader of source row y.
template <class TPixel, class TRowOf>
TPixel SumArea(const TAreaAxis& ax, const TAreaAxis& ay, TRowOf rowOf)
{
    CAreaSums<TPixel> sums;
    const int32_t x0 = static_cast<int32_t>(ax.m_first);
    const int32_t xl = static_cast<int32_t>(ax.m_last);
    for (int64_t yy = ay.m_first; yy <= ay.m_last; ++yy) {
        const auto line = rowOf(yy);
        const uint64_t wy = static_cast<uint64_t>(ay.Weight(yy));
        if (yy == ay.m_first || yy == ay.m_last) {
            for (int32_t xx = x0; xx <= xl; ++xx)
                sums.AddEdge(line.Get(xx), static_cast<uint64_t>(ax.Weight(xx)) * wy);
            continue;
        }
        sums.AddEdge(line.Get(x0), static_cast<uint64_t>(ax.Weight(x0)) * wy);
        for (int32_t xx = x0 + 1; xx < xl; ++xx)
            sums.AddInterior(line.Get(xx));
        if (xl > x0)
            sums.AddEdge(line.Get(xl), static_cast<uint64_t>(ax.m_wLast) * wy);
    }
    return sums.Result();
}

template <class T>
struct TTiledSource {
    static const bool kTiled = false;
};
template <class TImage, int TSize>
struct TTiledSource<CImageTile<TImage, TSize>> {
    static const bool kTiled = true;
};

// A row of one tile read by image column.
template <class TPixel>
struct TTileRow {
    const TPixel* m_row;
    int32_t m_originX;
    TPixel Get(int32_t x) const { return m_row[x - m_originX]; }
};

// A box lying inside one tile: a present tile is read straight from its
// rows; an absent one averages its uniform value to that value (0 for a
// transparent colour). False for a box that crosses tiles.
template <class TTiled, class TPixel>
bool SampleAreaInTile(const TTiled& src, const TAreaAxis& ax, const TAreaAxis& ay, TPixel& out)
{
    const int64_t col = ax.m_first >> TTiled::kTileShift;
    const int64_t tileRow = ay.m_first >> TTiled::kTileShift;
    if ((ax.m_last >> TTiled::kTileShift) != col || (ay.m_last >> TTiled::kTileShift) != tileRow)
        return false;
    const int32_t n = static_cast<int32_t>(tileRow * src.m_tilesX + col);
    const auto* tile = src.m_tiles[n];
    if (tile == nullptr) {
        CAreaSums<TPixel> sums;
        sums.AddInterior(src.m_uniform[n]);
        out = sums.Result();
        return true;
    }
    const int32_t originX = static_cast<int32_t>(col << TTiled::kTileShift);
    out = SumArea<TPixel>(ax, ay, [tile, originX](int64_t yy) {
        return TTileRow<TPixel>{reinterpret_cast<const TPixel*>(
                                    tile->m_pixels + static_cast<ptrdiff_t>(yy & TTiled::kTileMask) * tile->m_stride),
                                originX};
    });
    return true;
}

// ---- the row loop ----

struct TResizeRegion {
    int32_t m_x;
    int32_t m_y;
    int32_t m_w;
    int32_t m_h;
};

// Writes the pixels of one destination row inside the clipped region:
// flat rows by address; tiled rows into the image's row buffer 0, loaded
// over the region's chunks first and stored back at the end, which creates
// a tile only for a chunk that is not all zero over an empty tile.
template <class TDst>
class CDestinationRow {
public:
    typedef typename TDst::TPixel TPixel;
    CDestinationRow(TDst& dst, int32_t x, int32_t y, int32_t) : m_row(dst.PixelPtr(x, y)), m_x(x) {}
    void Put(int32_t x, TPixel p) { m_row[x - m_x] = p; }

private:
    TPixel* m_row;
    int32_t m_x;
};

template <class TImage, int TSize>
class CDestinationRow<CImageTile<TImage, TSize>> {
public:
    typedef typename TImage::TPixel TPixel;
    typedef CImageTile<TImage, TSize> TTiled;
    CDestinationRow(TTiled& dst, int32_t x, int32_t y, int32_t w)
        : m_dst(dst), m_x(x), m_y(y), m_w(w), m_row(dst.LoadRow(dst.RowPtr(-1, y), x, y, w))
    {
    }
    ~CDestinationRow()
    {
        if (m_row != nullptr)
            m_dst.StoreRow(m_row, m_x, m_y, m_w);
    }
    CDestinationRow(const CDestinationRow&) = delete;
    CDestinationRow& operator=(const CDestinationRow&) = delete;
    void Put(int32_t x, TPixel p)
    {
        if (m_row != nullptr)
            m_row[x] = p;
        else
            m_dst.SetPixel(x, m_y, p);
    }

private:
    TTiled& m_dst;
    int32_t m_x;
    int32_t m_y;
    int32_t m_w;
    TPixel* m_row;
};

// Computes every pixel of the region with sample(column, row, out), writing
// it when sample answers true, and reports progress after each row.
template <class TDst, class TSampleFunc>
void ResizeRows(TDst& dst, const TResizeRegion& region, TProgressFunc progress, TSampleFunc sample)
{
    for (int32_t r = region.m_y; r < region.m_y + region.m_h; ++r) {
        if (region.m_w > 0) {
            CDestinationRow<TDst> row(dst, region.m_x, r, region.m_w);
            for (int32_t c = region.m_x; c < region.m_x + region.m_w; ++c) {
                typename TDst::TPixel out;
                if (sample(c, r, out))
                    row.Put(c, out);
            }
        }
        SetProgressCount(progress, r - region.m_y, region.m_h);
    }
}

// The nearest-pixel resize: one source row per destination row, read along
// the row (positions stay inside the source for these steps).
template <class TDst, class TSrc>
void ResizeNearestRows(TDst& dst, const TSrc& src, const TResizeRegion& region, int64_t stepX, int64_t stepY,
                       TProgressFunc progress)
{
    const int64_t halfX = stepX / 2;
    const int64_t halfY = stepY / 2;
    for (int32_t r = region.m_y; r < region.m_y + region.m_h; ++r) {
        if (region.m_w > 0) {
            const auto line = SourceRow(src, static_cast<int32_t>((halfY + r * stepY) >> 16));
            CDestinationRow<TDst> row(dst, region.m_x, r, region.m_w);
            for (int32_t c = region.m_x; c < region.m_x + region.m_w; ++c)
                row.Put(c, line.Get(static_cast<int32_t>((halfX + c * stepX) >> 16)));
        }
        SetProgressCount(progress, r - region.m_y, region.m_h);
    }
}

// The bilinear resize of a flat 32-bit source a row at a time, when every
// position of the region is within the samplers' 32-bit range (always inside
// the source then, so every pixel is written); false, doing nothing, otherwise.
template <class TDst>
bool ResizeBilinearRows32(TDst& dst, const CImage32& src, const TResizeRegion& region, int64_t stepX, int64_t stepY,
                          TProgressFunc progress)
{
    const auto fits = [](int64_t count, int64_t step) {
        return step >= 0 && (count <= 0 || step <= std::numeric_limits<int32_t>::max() / count);
    };
    if (region.m_w <= 0 || !fits(int64_t(region.m_x) + region.m_w, stepX) ||
        !fits(int64_t(region.m_y) + region.m_h, stepY))
        return false;
    // A flat destination takes the samples in place.
    constexpr bool kFlat = std::is_same<TDst, CImage32>::value;
    std::vector<TPixel32> samples(kFlat ? 0 : static_cast<size_t>(region.m_w));
    CBilinearGrid32 grid(src, static_cast<int32_t>(region.m_x * stepX), static_cast<int32_t>(stepX), region.m_w);
    for (int32_t r = region.m_y; r < region.m_y + region.m_h; ++r) {
        const int32_t y = static_cast<int32_t>(r * stepY);
        if constexpr (kFlat) {
            grid.SampleRow(y, dst.PixelPtr(region.m_x, r));
        } else {
            grid.SampleRow(y, samples.data());
            CDestinationRow<TDst> row(dst, region.m_x, r, region.m_w);
            for (int32_t c = 0; c < region.m_w; ++c)
                row.Put(region.m_x + c, samples[static_cast<size_t>(c)]);
        }
        SetProgressCount(progress, r - region.m_y, region.m_h);
    }
    return true;
}

} // namespace

// ---- the interfaces ----

template <class TDst, class TSrc>
bool PrepareResize(const TDst& dst, const TSrc& src, int32_t& x, int32_t& y, int32_t& w, int32_t& h,
                   int32_t& kind, int64_t& stepX, int64_t& stepY)
{
    const int32_t dw = dst.m_width;
    const int32_t dh = dst.m_height;
    const int32_t sw = src.m_width;
    const int32_t sh = src.m_height;
    ClipSpan(x, w, dw);
    ClipSpan(y, h, dh);
    stepX = 0;
    stepY = 0;
    if (sw <= 0 || sh <= 0)
        return false;
    const double rx = dw >= 2 ? static_cast<double>(sw - 1) / (dw - 1) : 0.0;
    const double ry = dh >= 2 ? static_cast<double>(sh - 1) / (dh - 1) : 0.0;
    if (dw % sw == 0 && dh % sh == 0)
        kind = RESIZE_NEAREST;
    if (kind == RESIZE_NEAREST || kind == RESIZE_AREA) {
        stepX = StepOf(sw, dw);
        stepY = StepOf(sh, dh);
    } else {
        stepX = ToFixed64(rx * 65536.0);
        stepY = ToFixed64(ry * 65536.0);
    }
    return true;
}

template <class TSrc>
void SampleArea(const TSrc& src, int64_t stepX, int64_t stepY, int32_t column, int32_t row,
                typename TSrc::TPixel& out)
{
    typedef typename TSrc::TPixel TPixel;
    const TAreaAxis ax(column * stepX, stepX, src.m_width);
    const TAreaAxis ay(row * stepY, stepY, src.m_height);
    if (ay.m_first > ay.m_last || ax.m_first > ax.m_last) {
        out = CAreaSums<TPixel>().Result();
        return;
    }
    if constexpr (TTiledSource<TSrc>::kTiled) {
        if (SampleAreaInTile(src, ax, ay, out))
            return;
    }
    out = SumArea<TPixel>(ax, ay, [&src](int64_t yy) { return SourceRow(src, static_cast<int32_t>(yy)); });
}

void AreaAveragePixel8(const CImage8& src, uint32_t stepX, uint32_t stepY, int32_t column, int32_t row, TPixel8& out)
{
    SampleArea(src, stepX, stepY, column, row, out);
}

void AreaAveragePixel32(const CImage32& src, uint32_t stepX, uint32_t stepY, int32_t column, int32_t row,
                        TPixel32& out)
{
    SampleArea(src, stepX, stepY, column, row, out);
}

template <class TSrc>
bool SampleBilinearWide(const TSrc& src, int64_t px, int64_t py, typename TSrc::TPixel& out)
{
    if (FitsInt32(px) && FitsInt32(py) && px >= std::numeric_limits<int32_t>::min() &&
        py >= std::numeric_limits<int32_t>::min())
        return SampleBilinear<TSrc>(src, static_cast<int32_t>(px), static_cast<int32_t>(py), &out);
    typename TResizeSource<TSrc>::TFlat near(2, 2);
    return SampleBilinearNear(src, near, px, py, out);
}

template <class TSrc>
void SampleBicubicWide(const TSrc& src, int64_t px, int64_t py, typename TSrc::TPixel& out)
{
    ResizeBicubic(src, px, py, out);
}

template <class TDst, class TSrc>
bool Resize(TDst& dst, const TSrc& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind,
            TProgressFunc progress)
{
    typedef typename TResizeSource<TSrc>::TSampled TSampled;
    typedef typename TDst::TPixel TPixel;
    int64_t stepX = 0;
    int64_t stepY = 0;
    if (!PrepareResize(dst, src, x, y, w, h, kind, stepX, stepY) || h <= 0)
        return true;
    const TResizeRegion region = {x, y, w, h};
    const TSampled& source = src;
    switch (kind) {
    case RESIZE_NEAREST:
        ResizeNearestRows(dst, source, region, stepX, stepY, progress);
        break;
    case RESIZE_BILINEAR: {
        if constexpr (std::is_same<TSampled, CImage32>::value) {
            if (ResizeBilinearRows32(dst, source, region, stepX, stepY, progress))
                break;
        }
        CResizeBilinear<TSrc> bilinear(src);
        ResizeRows(dst, region, progress,
                   [&](int32_t c, int32_t r, TPixel& out) { return bilinear.Sample(c * stepX, r * stepY, out); });
        break;
    }
    case RESIZE_BICUBIC:
        ResizeRows(dst, region, progress, [&](int32_t c, int32_t r, TPixel& out) {
            ResizeBicubic(source, c * stepX, r * stepY, out);
            return true;
        });
        break;
    case RESIZE_AREA:
        ResizeRows(dst, region, progress, [&](int32_t c, int32_t r, TPixel& out) {
            SampleArea<TSampled>(source, stepX, stepY, c, r, out);
            return true;
        });
        break;
    default:
        break;
    }
    return true;
}

bool Resize(CImage8& dst, const CImage8& src, int32_t kind, TProgressFunc progress)
{
    return Resize(dst, src, 0, 0, dst.m_width, dst.m_height, kind, progress);
}

bool Resize(CImage32& dst, const CImage32& src, int32_t kind, TProgressFunc progress)
{
    return Resize(dst, src, 0, 0, dst.m_width, dst.m_height, kind, progress);
}

#define VASK_RESIZE_PAIR(TDst, TSrc)                                                                             \
    template bool PrepareResize<TDst, TSrc>(const TDst&, const TSrc&, int32_t&, int32_t&, int32_t&, int32_t&,    \
                                            int32_t&, int64_t&, int64_t&);                                        \
    template bool Resize<TDst, TSrc>(TDst&, const TSrc&, int32_t, int32_t, int32_t, int32_t, int32_t,           \
                                     TProgressFunc);
VASK_RESIZE_PAIRS(VASK_RESIZE_PAIR)
#undef VASK_RESIZE_PAIR

#define VASK_SAMPLE_AREA(TSrc)                                                                                   \
    template void SampleArea<TSrc>(const TSrc&, int64_t, int64_t, int32_t, int32_t, TSrc::TPixel&);
VASK_RESIZE_SOURCES(VASK_SAMPLE_AREA)
#undef VASK_SAMPLE_AREA

#define VASK_SAMPLE_WIDE(TSrc)                                                                                   \
    template bool SampleBilinearWide<TSrc>(const TSrc&, int64_t, int64_t, TSrc::TPixel&);                       \
    template void SampleBicubicWide<TSrc>(const TSrc&, int64_t, int64_t, TSrc::TPixel&);
VASK_WIDE_SOURCES(VASK_SAMPLE_WIDE)
#undef VASK_SAMPLE_WIDE

// ---- grey resizing of 1-bit images ----

namespace {

bool IsBitSet(const CImageTile1& src, int32_t x, int32_t y)
{
    return (src.GetPixel(x, y).m_v & 1) != 0;
}

bool IsBitSet(const CImage1& src, int32_t x, int32_t y)
{
    return (src.GetPixel(x, y).m_v & 1) != 0;
}

// trunc(a / b x 65536) for the sizes of two images.
int64_t RatioStep(int32_t a, int32_t b)
{
    return b > 0 ? ToFixed64(static_cast<double>(a) / b * 65536.0) : 0;
}

template <class TSrc>
void ResizeBitsNearest(CImage8& dst, const TSrc& src, const TResizeRegion& region, int64_t stepX, int64_t stepY,
                       TProgressFunc progress)
{
    ResizeRows(dst, region, progress, [&](int32_t c, int32_t r, TPixel8& out) {
        const int64_t px = stepX / 2 + c * stepX;
        const int64_t py = stepY / 2 + r * stepY;
        const bool set = FitsInt32(px >> 16) && FitsInt32(py >> 16) &&
                         IsBitSet(src, static_cast<int32_t>(px >> 16), static_cast<int32_t>(py >> 16));
        out.m_v = set ? 255 : 0;
        return true;
    });
}

template <class TSrc>
bool ResizeBits(CImage8& dst, const TSrc& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind,
                TProgressFunc progress)
{
    const int32_t dw = dst.m_width;
    const int32_t dh = dst.m_height;
    const int32_t sw = src.m_width;
    const int32_t sh = src.m_height;
    ClipSpan(x, w, dw);
    ClipSpan(y, h, dh);
    if (sw <= 0 || sh <= 0 || h <= 0)
        return true;
    const TResizeRegion region = {x, y, std::max(w, 0), h};
    if (dw % sw == 0 && dh % sh == 0) {
        ResizeBitsNearest(dst, src, region, RatioStep(sw, dw), RatioStep(sh, dh), progress);
    } else if (kind == RESIZE_BILINEAR || kind == RESIZE_BICUBIC) {
        const int64_t stepX = dw >= 2 ? RatioStep(sw - 1, dw - 1) : 0;
        const int64_t stepY = dh >= 2 ? RatioStep(sh - 1, dh - 1) : 0;
        ResizeBitsNearest(dst, src, region, stepX, stepY, progress);
    } else if (kind == RESIZE_AREA) {
        const int64_t stepX = RatioStep(sw, dw);
        const int64_t stepY = RatioStep(sh, dh);
        ResizeRows(dst, region, progress, [&](int32_t c, int32_t r, TPixel8& out) {
            GetAreaCoverage(src, stepX, stepY, c, r, out.m_v);
            return true;
        });
    } else {
        ResizeBitsNearest(dst, src, region, RatioStep(sw, dw), RatioStep(sh, dh), progress);
    }
    return true;
}

} // namespace

template <class TSrc>
void GetAreaCoverage(const TSrc& src, int64_t stepX, int64_t stepY, int32_t column, int32_t row, uint8_t& out)
{
    const TAreaAxis ax(column * stepX, stepX, src.m_width);
    const TAreaAxis ay(row * stepY, stepY, src.m_height);
    out = 0;
    if (ay.m_first > ay.m_last || ax.m_first > ax.m_last)
        return;
    uint64_t sumW = 0;
    uint64_t sumSet = 0;
    for (int64_t yy = ay.m_first; yy <= ay.m_last; ++yy) {
        const bool edgeRow = yy == ay.m_first || yy == ay.m_last;
        const uint64_t wy = static_cast<uint64_t>(ay.Weight(yy));
        for (int64_t xx = ax.m_first; xx <= ax.m_last; ++xx) {
            const bool edge = edgeRow || xx == ax.m_first || xx == ax.m_last;
            const uint64_t w = edge ? EdgeWeight(static_cast<uint64_t>(ax.Weight(xx)) * wy) : kInteriorWeight;
            sumW += w;
            if (IsBitSet(src, static_cast<int32_t>(xx), static_cast<int32_t>(yy)))
                sumSet += w;
        }
    }
    if (sumSet != 0)
        out = static_cast<uint8_t>(sumSet * 255 / sumW);
}

template <>
bool Resize<CImage8, CImageTile1>(CImage8& dst, const CImageTile1& src, int32_t x, int32_t y, int32_t w, int32_t h,
                                  int32_t kind, TProgressFunc progress)
{
    return ResizeBits(dst, src, x, y, w, h, kind, progress);
}

template <>
bool Resize<CImage8, CImage1>(CImage8& dst, const CImage1& src, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t kind, TProgressFunc progress)
{
    return ResizeBits(dst, src, x, y, w, h, kind, progress);
}

template void GetAreaCoverage<CImageTile1>(const CImageTile1&, int64_t, int64_t, int32_t, int32_t, uint8_t&);
template void GetAreaCoverage<CImage1>(const CImage1&, int64_t, int64_t, int32_t, int32_t, uint8_t&);

} // namespace vask
