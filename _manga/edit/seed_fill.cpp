#include "_manga/edit/seed_fill.h"

#include "_manga/document/manga_doc.h"
#include "_manga/edit/row_cache8.h"
#include "_manga/edit/seed_queue.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/pixel/blend.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace vask {

namespace {

// ---- colour rules ----

uint32_t OnWhite32(uint32_t c)
{
    if (c == 0)
        return 0xFFFFFFFFu;
    if ((c >> 24) == 0xFF)
        return c;
    uint32_t white = 0xFFFFFFFFu;
    BlendNormalProtect32(white, c, 255);
    return white;
}

uint64_t OnWhite64(uint64_t c)
{
    if (c == 0)
        return ~0ull;
    if ((c >> 48) == 0xFFFF)
        return c;
    uint64_t white = ~0ull;
    BlendNormalProtect64(white, c, 0xFFFF);
    return white;
}

// Sum of the absolute differences of the three colour channels of bits bits each.
template <int TBits, class TValue>
int64_t ColourDistance(TValue a, TValue b)
{
    const TValue mask = (TValue(1) << TBits) - 1;
    int64_t sum = 0;
    for (int32_t channel = 0; channel < 3; ++channel) {
        const int64_t ca = static_cast<int64_t>((a >> (channel * TBits)) & mask);
        const int64_t cb = static_cast<int64_t>((b >> (channel * TBits)) & mask);
        sum += std::llabs(ca - cb);
    }
    return sum;
}

// ---- matchers: does a value match the seed value? ----

template <class TPixel>
struct TMatcher;

template <>
struct TMatcher<TPixel1> {
    TMatcher(TPixel1 seed, int32_t) : m_seed(seed.m_v) {}
    bool operator()(TPixel1 v) const { return v.m_v == m_seed; }
    uint8_t m_seed;
};

struct TValueMatcher {
    TValueMatcher(int32_t seed, int64_t reach) : m_seed(seed), m_reach(reach) {}
    bool operator()(int32_t v) const { return v == m_seed || std::llabs(static_cast<int64_t>(v) - m_seed) <= m_reach; }
    int32_t m_seed;
    int64_t m_reach;
};

template <>
struct TMatcher<TPixel8> {
    TMatcher(TPixel8 seed, int32_t tolerance) : m_match(seed.m_v, tolerance) {}
    bool operator()(TPixel8 v) const { return m_match(v.m_v); }
    TValueMatcher m_match;
};

template <>
struct TMatcher<TPixel16> {
    TMatcher(TPixel16 seed, int32_t tolerance) : m_match(seed.m_v, static_cast<int64_t>(tolerance) * 256) {}
    bool operator()(TPixel16 v) const { return m_match(v.m_v); }
    TValueMatcher m_match;
};

// Equal colours always match; at a tolerance of 1 or less nothing else does.
struct TColourMatcher32 {
    TColourMatcher32(uint32_t seed, int32_t tolerance) : m_seed(seed), m_tolerance(tolerance) {}
    bool operator()(uint32_t v) const
    {
        return v == m_seed || (m_tolerance > 1 && IsBeyondTolerance32(v, m_seed, m_tolerance) == 0);
    }
    uint32_t m_seed;
    int32_t m_tolerance;
};

template <>
struct TMatcher<TPixel32> {
    TMatcher(TPixel32 seed, int32_t tolerance) : m_match(seed.m_v, tolerance) {}
    bool operator()(TPixel32 v) const { return m_match(v.m_v); }
    TColourMatcher32 m_match;
};

template <>
struct TMatcher<TPixel64> {
    TMatcher(TPixel64 seed, int32_t tolerance) : m_seed(PixelBits64(seed)), m_tolerance(tolerance) {}
    bool operator()(TPixel64 v) const
    {
        const uint64_t bits = PixelBits64(v);
        return bits == m_seed || (m_tolerance > 1 && !IsBeyondTolerance64(bits, m_seed, m_tolerance));
    }
    uint64_t m_seed;
    int32_t m_tolerance;
};

// ---- row sources of the scanline fill ----
// Each gives the source size, reads the seed value, opens one of three
// lines (0 the run's row, 1 the row above, 2 the row below) and tests a
// pixel of an open line against the seed value.

// One row of a tiled image read through the tile grid, the current tile's
// row kept while the reads stay in it.
template <class TTile>
class CTileLine {
public:
    typedef typename TTile::TPixel TPixel;
    typedef typename TTile::TImageType TImage;

    void Open(const TTile& image, int32_t y)
    {
        m_image = &image;
        m_base = (y >> TTile::kTileShift) * image.m_tilesX;
        m_tileY = y & TTile::kTileMask;
        m_col = -1;
    }
    TPixel Get(int32_t x)
    {
        const int32_t col = x >> TTile::kTileShift;
        if (col != m_col)
            Seek(col);
        if (m_row == nullptr)
            return m_uniform;
        const int32_t tx = x & TTile::kTileMask;
        if constexpr (std::is_same<TPixel, TPixel1>::value) {
            return TPixel1{static_cast<uint8_t>((m_row[tx >> 3] >> (tx & 7)) & 1)};
        } else {
            TPixel v;
            std::memcpy(&v, m_row + tx * static_cast<int32_t>(sizeof(TPixel)), sizeof v);
            return v;
        }
    }

private:
    void Seek(int32_t col)
    {
        m_col = col;
        const TImage* tile = m_image->m_tiles[m_base + col];
        m_row = tile != nullptr ? tile->m_pixels + static_cast<ptrdiff_t>(m_tileY) * tile->m_stride : nullptr;
        if (tile == nullptr)
            m_uniform = m_image->m_uniform[m_base + col];
    }

    const TTile* m_image = nullptr;
    int32_t m_base = 0;
    int32_t m_tileY = 0;
    int32_t m_col = -1;
    const uint8_t* m_row = nullptr;
    TPixel m_uniform = TPaintTraits<TPixel>::Zero();
};

template <class TTile>
class CTiledRows {
public:
    CTiledRows(const TTile& source, int32_t tolerance)
        : m_source(source), m_tolerance(tolerance), m_match(TPaintTraits<typename TTile::TPixel>::Zero(), 0)
    {
    }
    int32_t GetWidth() const { return m_source.m_width; }
    int32_t GetHeight() const { return m_source.m_height; }
    bool ReadSeed(int32_t x, int32_t y)
    {
        m_match = TMatcher<typename TTile::TPixel>(m_source.GetPixel(x, y), m_tolerance);
        return true;
    }
    bool Open(int32_t line, int32_t y)
    {
        m_lines[line].Open(m_source, y);
        return true;
    }
    bool Matches(int32_t line, int32_t x) { return m_match(m_lines[line].Get(x)); }

private:
    const TTile& m_source;
    int32_t m_tolerance;
    TMatcher<typename TTile::TPixel> m_match;
    CTileLine<TTile> m_lines[3];
};

class CCompositeRows {
public:
    CCompositeRows(CMangaDoc& doc, bool mark, int32_t tolerance) : m_doc(doc), m_mark(mark), m_match(0, tolerance) {}
    int32_t GetWidth() const { return m_doc.GetWidth(); }
    int32_t GetHeight() const { return m_doc.GetHeight(); }
    bool ReadSeed(int32_t x, int32_t y)
    {
        const uint32_t* row = m_doc.GetCompositeRow(y, m_mark);
        if (row == nullptr)
            return false;
        m_match.m_seed = row[x];
        return true;
    }
    bool Open(int32_t line, int32_t y)
    {
        m_rows[line] = m_doc.GetCompositeRow(y, m_mark);
        return m_rows[line] != nullptr;
    }
    bool Matches(int32_t line, int32_t x) const { return m_match(m_rows[line][x]); }

private:
    CMangaDoc& m_doc;
    bool m_mark;
    TColourMatcher32 m_match;
    const uint32_t* m_rows[3] = {};
};

class CGrayRows {
public:
    CGrayRows(TRowCache8& cache, bool flag, int32_t tolerance) : m_cache(cache), m_flag(flag), m_match(0, tolerance)
    {
    }
    int32_t GetWidth() const { return m_cache.GetWidth(); }
    int32_t GetHeight() const { return m_cache.GetHeight(); }
    bool ReadSeed(int32_t x, int32_t y)
    {
        const uint8_t* row = m_cache.GetRow(y, m_flag);
        if (row == nullptr)
            return false;
        m_match.m_seed = row[x];
        return true;
    }
    bool Open(int32_t line, int32_t y)
    {
        m_rows[line] = m_cache.GetRow(y, m_flag);
        return m_rows[line] != nullptr;
    }
    bool Matches(int32_t line, int32_t x) const { return m_match(m_rows[line][x]); }

private:
    TRowCache8& m_cache;
    bool m_flag;
    TValueMatcher m_match;
    const uint8_t* m_rows[3] = {};
};

// ---- the scanline fill ----

template <class TRows>
class CScanlineFill {
public:
    CScanlineFill(TRows& rows, CImageTile8& mask, uint8_t value, const TRect* rect, TFillResult* result)
        : m_rows(rows), m_mask(mask), m_value(value), m_rect(rect), m_result(result), m_width(rows.GetWidth()),
          m_height(rows.GetHeight())
    {
        m_left = rect != nullptr ? rect->x : INT32_MIN;
        m_right = rect != nullptr ? static_cast<int64_t>(rect->x) + rect->w : INT64_MAX;
    }

    // 1 when finished, 0 for a refused seed or a reached area limit.
    int32_t Run(int32_t sx, int32_t sy, const int32_t* areaLimit)
    {
        if (m_value == 0 || m_mask.m_width != m_width || m_mask.m_height != m_height)
            return 0;
        if (sx < 0 || sy < 0 || sx >= m_width || sy >= m_height || !m_rows.ReadSeed(sx, sy))
            return 0;
        m_queue.Push(sx, sy);
        while (!m_queue.IsEmpty()) {
            const TSeedPoint p = m_queue.Pop();
            if (ShouldFill(p))
                FillRun(p.x, p.y);
            if (areaLimit != nullptr && static_cast<int64_t>(m_box.w) * m_box.h >= *areaLimit)
                return 0;
        }
        return 1;
    }

private:
    bool ShouldFill(TSeedPoint p) const
    {
        if (m_rect != nullptr && (p.y < m_rect->y || p.y >= static_cast<int64_t>(m_rect->y) + m_rect->h))
            return false;
        return m_mask.GetPixel(p.x, p.y).m_v == 0;
    }

    void SetEdge()
    {
        if (m_result != nullptr)
            m_result->edge = 1;
    }

    // The neighbour rows of a visited pixel: one seed per run of matching pixels.
    void VisitNeighbours(int32_t x, int32_t y, bool (&armed)[2])
    {
        for (int32_t side = 0; side < 2; ++side) {
            if (!m_hasLine[side]) {
                SetEdge();
                continue;
            }
            if (m_rows.Matches(side + 1, x)) {
                if (armed[side])
                    m_queue.Push(x, side == 0 ? y - 1 : y + 1);
                armed[side] = false;
            } else {
                armed[side] = true;
            }
        }
    }

    void FillRun(int32_t px, int32_t py)
    {
        if (!m_rows.Open(0, py))
            return;
        m_hasLine[0] = py > 0 && m_rows.Open(1, py - 1);
        m_hasLine[1] = py < m_height - 1 && m_rows.Open(2, py + 1);
        bool armed[2] = {true, true};
        int32_t k = px;
        for (; k >= 0 && k >= m_left && m_rows.Matches(0, k); --k)
            VisitNeighbours(k, py, armed);
        if (k < 0)
            SetEdge();
        armed[0] = armed[1] = true;
        int32_t j = px;
        for (; j < m_width && j < m_right && m_rows.Matches(0, j); ++j)
            VisitNeighbours(j, py, armed);
        if (j >= m_width)
            SetEdge();
        if (j - 1 < k + 1)
            return;
        m_mask.BlendHLine(k + 1, j - 1, py, TPixel8{m_value}, 255);
        m_box.Include(TRect(k + 1, py, j - 1 - k, 1));
        if (m_result != nullptr)
            AddFillCount(m_result->count, j - 1 - k);
    }

    TRows& m_rows;
    CImageTile8& m_mask;
    uint8_t m_value;
    const TRect* m_rect;
    TFillResult* m_result;
    int32_t m_width;
    int32_t m_height;
    int32_t m_left;
    int64_t m_right;
    bool m_hasLine[2] = {false, false};
    TRect m_box;
    CSeedQueue m_queue;
};

template <class TRows>
int32_t ScanlineFill(TRows& rows, CImageTile8& mask, int32_t sx, int32_t sy, uint8_t value, const TRect* rect,
                     const int32_t* areaLimit, TFillResult* result)
{
    CScanlineFill<TRows> fill(rows, mask, value, rect, result);
    return fill.Run(sx, sy, areaLimit);
}

} // namespace

void AddFillCount(int32_t& count, int64_t n)
{
    const int64_t sum = static_cast<int64_t>(count) + n;
    count = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

int32_t IsBeyondTolerance32(uint32_t pixel, uint32_t seed, int32_t tolerance)
{
    if (pixel == seed)
        return 0;
    if (tolerance <= 1)
        return 1;
    const int32_t alphaDiff = std::abs(static_cast<int32_t>(pixel >> 24) - static_cast<int32_t>(seed >> 24));
    if (alphaDiff > tolerance)
        return 1;
    return ColourDistance<8>(OnWhite32(pixel), OnWhite32(seed)) > 3 * static_cast<int64_t>(tolerance) ? 1 : 0;
}

bool IsBeyondTolerance64(uint64_t pixel, uint64_t seed, int32_t tolerance)
{
    if (pixel == seed)
        return false;
    if (tolerance <= 1)
        return true;
    const int64_t alphaDiff = std::llabs(static_cast<int64_t>(pixel >> 48) - static_cast<int64_t>(seed >> 48));
    if (alphaDiff > 256 * static_cast<int64_t>(tolerance))
        return true;
    return ColourDistance<16>(OnWhite64(pixel), OnWhite64(seed)) > 768 * static_cast<int64_t>(tolerance);
}

int32_t SeedFillComposite(CMangaDoc& doc, CImageTile8& mask, int32_t sx, int32_t sy, uint8_t value,
                          int32_t tolerance, bool mark, const TRect* rect, const int32_t* areaLimit)
{
    CCompositeRows rows(doc, mark, tolerance);
    return ScanlineFill(rows, mask, sx, sy, value, rect, areaLimit, nullptr);
}

int32_t SeedFillGray(TRowCache8& rowCache, CImageTile8& mask, int32_t sx, int32_t sy, uint8_t value,
                     int32_t tolerance, bool flag, const TRect* rect, const int32_t* areaLimit)
{
    CGrayRows rows(rowCache, flag, tolerance);
    return ScanlineFill(rows, mask, sx, sy, value, rect, areaLimit, nullptr);
}

template <class TTile>
bool SeedFillMask(const TTile& source, CImageTile8& mask, int32_t x, int32_t y, uint8_t value, int32_t tolerance,
                  const TRect* limit, TFillResult& result)
{
    if (x < 0 || y < 0 || x >= source.m_width || y >= source.m_height)
        return false;
    if (value == 0 || mask.m_width != source.m_width || mask.m_height != source.m_height)
        return false;
    CTiledRows<TTile> rows(source, tolerance);
    ScanlineFill(rows, mask, x, y, value, limit, nullptr, &result);
    return true;
}

template bool SeedFillMask(const CImageTile1&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t, const TRect*,
                           TFillResult&);
template bool SeedFillMask(const CImageTile8&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t, const TRect*,
                           TFillResult&);
template bool SeedFillMask(const CImageTile16&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t, const TRect*,
                           TFillResult&);
template bool SeedFillMask(const CImageTile32&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t, const TRect*,
                           TFillResult&);
template bool SeedFillMask(const CImageTile64&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t, const TRect*,
                           TFillResult&);

} // namespace vask
