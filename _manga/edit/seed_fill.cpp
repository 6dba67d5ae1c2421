#include "_manga/edit/seed_fill.h"

#include "_manga/document/manga_doc.h"
#include "_manga/edit/row_cache8.h"
#include "_manga/edit/seed_queue.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/pixel/blend.h"

#include <algorithm>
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
    // Bits are not compared a word at a time.
    bool IsExact() const { return false; }
    uint8_t m_seed;
};

struct TValueMatcher {
    TValueMatcher(int32_t seed, int64_t reach) : m_seed(seed), m_reach(reach) {}
    bool operator()(int32_t v) const { return v == m_seed || std::llabs(static_cast<int64_t>(v) - m_seed) <= m_reach; }
    bool IsExact() const { return m_reach <= 0; }
    int32_t m_seed;
    int64_t m_reach;
};

template <>
struct TMatcher<TPixel8> {
    TMatcher(TPixel8 seed, int32_t tolerance) : m_match(seed.m_v, tolerance) {}
    bool operator()(TPixel8 v) const { return m_match(v.m_v); }
    bool IsExact() const { return m_match.IsExact(); }
    TValueMatcher m_match;
};

template <>
struct TMatcher<TPixel16> {
    TMatcher(TPixel16 seed, int32_t tolerance) : m_match(seed.m_v, static_cast<int64_t>(tolerance) * 256) {}
    bool operator()(TPixel16 v) const { return m_match(v.m_v); }
    bool IsExact() const { return m_match.IsExact(); }
    TValueMatcher m_match;
};

// Equal colours always match; at a tolerance of 1 or less nothing else does.
struct TColourMatcher32 {
    TColourMatcher32(uint32_t seed, int32_t tolerance) : m_seed(seed), m_tolerance(tolerance) {}
    bool operator()(uint32_t v) const
    {
        return v == m_seed || (m_tolerance > 1 && IsBeyondTolerance32(v, m_seed, m_tolerance) == 0);
    }
    bool IsExact() const { return m_tolerance <= 1; }
    uint32_t m_seed;
    int32_t m_tolerance;
};

template <>
struct TMatcher<TPixel32> {
    TMatcher(TPixel32 seed, int32_t tolerance) : m_match(seed.m_v, tolerance) {}
    bool operator()(TPixel32 v) const { return m_match(v.m_v); }
    bool IsExact() const { return m_match.IsExact(); }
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
    bool IsExact() const { return m_tolerance <= 1; }
    uint64_t m_seed;
    int32_t m_tolerance;
};

// ---- row sources of the scanline fill ----
// Each gives the source size, reads the seed value, opens one of three
// lines (0 the run's row, 1 the row above, 2 the row below) and skips along
// an open line: Skip (line, x, end, step, wanted) moves from x by step (+1 or
// -1) while a pixel's match against the seed value is wanted and returns
// the first position where it is not, or end.

// ---- exact matches, eight bytes at a time ----
// When only pixels equal to the seed match, runs of matching pixels are
// passed by comparing eight bytes of the row with the seed repeated.

// The seed's bytes repeated over eight bytes.
template <class TValue>
uint64_t RepeatPixel(const TValue& v)
{
    static_assert(8 % sizeof(TValue) == 0, "pixels must tile eight bytes");
    uint64_t pattern = 0;
    for (size_t i = 0; i < 8; i += sizeof v)
        std::memcpy(reinterpret_cast<uint8_t*>(&pattern) + i, &v, sizeof v);
    return pattern;
}

// From x by step (+1 or -1), passes whole words of pixels equal to the seed
// without reaching end; returns where the pixel-by-pixel test goes on.
template <class TValue>
int32_t SkipEqualWords(const uint8_t* row, uint64_t pattern, int32_t x, int32_t end, int32_t step)
{
    constexpr int32_t kPerWord = static_cast<int32_t>(8 / sizeof(TValue));
    const int32_t first = step > 0 ? 0 : kPerWord - 1;
    while (step > 0 ? x + kPerWord <= end : x - kPerWord >= end) {
        uint64_t word;
        std::memcpy(&word, row + static_cast<ptrdiff_t>(x - first) * static_cast<ptrdiff_t>(sizeof(TValue)), 8);
        if (word != pattern)
            break;
        x += step * kPerWord;
    }
    return x;
}

// Pixels of a flat row, moved over one at a time.
template <class TValue, class TMatch>
int32_t SkipFlat(const TValue* row, const TMatch& match, uint64_t pattern, int32_t x, int32_t end, int32_t step,
                 bool wanted)
{
    if (wanted && match.IsExact())
        x = SkipEqualWords<TValue>(reinterpret_cast<const uint8_t*>(row), pattern, x, end, step);
    for (; x != end; x += step)
        if (match(row[x]) != wanted)
            return x;
    return end;
}

// One row of a tiled image read through the tile grid, a tile's chunk of
// the row at a time: an absent tile is one value for its whole chunk. The
// chunk last looked up is kept, as short runs stay within one tile.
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

    template <class TMatch>
    int32_t Skip(const TMatch& match, uint64_t pattern, int32_t x, int32_t end, int32_t step, bool wanted)
    {
        const bool words = wanted && match.IsExact();
        while (x != end) {
            const int32_t col = x >> TTile::kTileShift;
            const int32_t chunkEnd = step > 0 ? std::min(end, (col + 1) << TTile::kTileShift)
                                              : std::max(end, (col << TTile::kTileShift) - 1);
            if (col != m_col)
                Seek(col);
            if (m_row == nullptr) {
                if (match(m_uniform) != wanted)
                    return x;
                x = chunkEnd;
                continue;
            }
            if (words)
                x = SkipEqualWordsInTile(pattern, x, chunkEnd, step);
            for (; x != chunkEnd; x += step)
                if (match(Load(m_row, x & TTile::kTileMask)) != wanted)
                    return x;
        }
        return end;
    }

private:
    // SkipEqualWords within the current tile's row (x and end in image columns).
    int32_t SkipEqualWordsInTile(uint64_t pattern, int32_t x, int32_t end, int32_t step) const
    {
        if constexpr (std::is_same<TPixel, TPixel1>::value) {
            return x;
        } else {
            const int32_t tx = x & TTile::kTileMask;
            return x + SkipEqualWords<TPixel>(m_row, pattern, tx, tx + (end - x), step) - tx;
        }
    }

    void Seek(int32_t col)
    {
        m_col = col;
        const TImage* tile = m_image->m_tiles[m_base + col];
        m_row = tile != nullptr ? tile->m_pixels + static_cast<ptrdiff_t>(m_tileY) * tile->m_stride : nullptr;
        if (tile == nullptr)
            m_uniform = m_image->m_uniform[m_base + col];
    }

    static TPixel Load(const uint8_t* row, int32_t tx)
    {
        if constexpr (std::is_same<TPixel, TPixel1>::value) {
            return TPixel1{static_cast<uint8_t>((row[tx >> 3] >> (tx & 7)) & 1)};
        } else {
            TPixel v;
            std::memcpy(&v, row + tx * static_cast<int32_t>(sizeof(TPixel)), sizeof v);
            return v;
        }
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
        const typename TTile::TPixel seed = m_source.GetPixel(x, y);
        m_match = TMatcher<typename TTile::TPixel>(seed, m_tolerance);
        if constexpr (!std::is_same<typename TTile::TPixel, TPixel1>::value)
            m_pattern = RepeatPixel(seed);
        return true;
    }
    bool Open(int32_t line, int32_t y)
    {
        m_lines[line].Open(m_source, y);
        return true;
    }
    int32_t Skip(int32_t line, int32_t x, int32_t end, int32_t step, bool wanted)
    {
        return m_lines[line].Skip(m_match, m_pattern, x, end, step, wanted);
    }

private:
    const TTile& m_source;
    int32_t m_tolerance;
    uint64_t m_pattern = 0;
    TMatcher<typename TTile::TPixel> m_match;
    CTileLine<TTile> m_lines[3];
};

// Rows that come whole from a source: the composite rows of a document
// (marked with its selection or not) or the rows of a row cache.
struct TCompositeRowSource {
    CMangaDoc& m_doc;
    bool m_mark;
    int32_t GetWidth() const { return m_doc.GetWidth(); }
    int32_t GetHeight() const { return m_doc.GetHeight(); }
    const uint32_t* GetRow(int32_t y) const { return m_doc.GetCompositeRow(y, m_mark); }
};

struct TGrayRowSource {
    TRowCache8& m_cache;
    bool m_flag;
    int32_t GetWidth() const { return m_cache.GetWidth(); }
    int32_t GetHeight() const { return m_cache.GetHeight(); }
    const uint8_t* GetRow(int32_t y) const { return m_cache.GetRow(y, m_flag); }
};

template <class TSource, class TValue, class TMatch>
class CFlatRows {
public:
    CFlatRows(const TSource& source, int32_t tolerance) : m_source(source), m_match(0, tolerance) {}
    int32_t GetWidth() const { return m_source.GetWidth(); }
    int32_t GetHeight() const { return m_source.GetHeight(); }
    bool ReadSeed(int32_t x, int32_t y)
    {
        const TValue* row = m_source.GetRow(y);
        if (row == nullptr)
            return false;
        m_match.m_seed = row[x];
        m_pattern = RepeatPixel(row[x]);
        return true;
    }
    bool Open(int32_t line, int32_t y)
    {
        m_rows[line] = m_source.GetRow(y);
        return m_rows[line] != nullptr;
    }
    int32_t Skip(int32_t line, int32_t x, int32_t end, int32_t step, bool wanted) const
    {
        return SkipFlat(m_rows[line], m_match, m_pattern, x, end, step, wanted);
    }

private:
    const TSource& m_source;
    TMatch m_match;
    uint64_t m_pattern = 0;
    const TValue* m_rows[3] = {};
};

// ---- the scanline fill ----
// A taken seed grows into the run of matching pixels around it on its row;
// each run of matching pixels beside it in the rows above and below queues
// one seed. A seed remembers the run that queued it: that part of its
// parent row is filled already and is not looked at again.

struct TSeedRun {
    int32_t x;
    int32_t y;
    // The parent run's columns (empty for the first seed) and the parent
    // row's offset from y (-1 above, 1 below, 0 none).
    int32_t parentLeft;
    int32_t parentRight;
    int32_t parentSide;
};

// Whether the mask pixel (x, y), inside the mask, is non-zero.
bool IsMaskSet(const CImageTile8& mask, int32_t x, int32_t y)
{
    const int32_t n = (x >> CImageTile8::kTileShift) + (y >> CImageTile8::kTileShift) * mask.m_tilesX;
    if (const CImage8* tile = mask.m_tiles[n])
        return tile->m_pixels[(y & CImageTile8::kTileMask) * tile->m_stride + (x & CImageTile8::kTileMask)] != 0;
    return mask.m_uniform[n].m_v != 0;
}

// Sets columns x0 .. x1 of mask row y to value, a tile chunk at a time;
// absent tiles already of that value stay absent.
void FillMaskSpan(CImageTile8& mask, int32_t x0, int32_t x1, int32_t y, uint8_t value)
{
    const int32_t row = y >> CImageTile8::kTileShift;
    const int32_t tileY = y & CImageTile8::kTileMask;
    for (int32_t x = x0; x <= x1;) {
        const int32_t col = x >> CImageTile8::kTileShift;
        const int32_t end = std::min(x1, ((col + 1) << CImageTile8::kTileShift) - 1);
        const int32_t n = col + row * mask.m_tilesX;
        CImage8* tile = mask.m_tiles[n];
        if (tile != nullptr)
            mask.TouchTile(n);
        else if (mask.m_uniform[n].m_v != value)
            tile = mask.GetTileForWrite(col, row);
        if (tile != nullptr)
            std::memset(tile->m_pixels + static_cast<ptrdiff_t>(tileY) * tile->m_stride + (x & CImageTile8::kTileMask),
                        value, static_cast<size_t>(end - x + 1));
        x = end + 1;
    }
}

template <class TRows>
class CScanlineFill {
public:
    CScanlineFill(TRows& rows, CImageTile8& mask, uint8_t value, const TRect* rect, TFillResult* result)
        : m_rows(rows), m_mask(mask), m_value(value), m_rect(rect), m_result(result), m_width(rows.GetWidth()),
          m_height(rows.GetHeight())
    {
        m_left = rect != nullptr ? static_cast<int32_t>(std::max<int64_t>(rect->x, 0)) : 0;
        m_right = rect != nullptr ? static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(rect->x) + rect->w, m_width))
                                  : m_width;
        m_edgeLeft = rect == nullptr || rect->x <= 0;
        m_edgeRight = rect == nullptr || static_cast<int64_t>(rect->x) + rect->w >= m_width;
    }

    // 1 when finished, 0 for a refused seed or a reached area limit.
    int32_t Run(int32_t sx, int32_t sy, const int32_t* areaLimit)
    {
        m_areaLimit = areaLimit;
        if (m_value == 0 || m_mask.m_width != m_width || m_mask.m_height != m_height)
            return 0;
        if (sx < 0 || sy < 0 || sx >= m_width || sy >= m_height || !m_rows.ReadSeed(sx, sy))
            return 0;
        m_queue.Push(TSeedRun{sx, sy, 0, -1, 0});
        while (!m_queue.IsEmpty()) {
            const TSeedRun seed = m_queue.Pop();
            if (ShouldFill(seed))
                FillRun(seed);
            if (areaLimit != nullptr && static_cast<int64_t>(m_box.w) * m_box.h >= *areaLimit)
                return 0;
        }
        return 1;
    }

private:
    // Seeds outside the rectangle's rows and columns, and filled ones, are skipped.
    bool ShouldFill(const TSeedRun& p) const
    {
        if (m_rect != nullptr && (p.y < m_rect->y || p.y >= static_cast<int64_t>(m_rect->y) + m_rect->h ||
                                  p.x < m_left || p.x >= m_right))
            return false;
        return !IsMaskSet(m_mask, p.x, p.y);
    }

    void SetEdge()
    {
        if (m_result != nullptr)
            m_result->edge = 1;
    }

    // One seed per run of matching pixels of the line within columns from .. to.
    void QueueRuns(int32_t line, const TSeedRun& child, int32_t from, int32_t to)
    {
        int32_t x = from;
        while (x <= to) {
            x = m_rows.Skip(line, x, to + 1, 1, false);
            if (x > to)
                return;
            TSeedRun seed = child;
            seed.x = x;
            m_queue.Push(seed);
            x = m_rows.Skip(line, x, to + 1, 1, true);
        }
    }

    // The neighbour row on side (-1 above, 1 below) of the run left .. right.
    void QueueSide(const TSeedRun& p, int32_t side, int32_t left, int32_t right)
    {
        const int32_t y = p.y + side;
        const int32_t line = side < 0 ? 1 : 2;
        if (y < 0 || y >= m_height || !m_rows.Open(line, y)) {
            SetEdge();
            return;
        }
        const TSeedRun child{0, y, left, right, -side};
        if (side != p.parentSide) {
            QueueRuns(line, child, left, right);
            return;
        }
        QueueRuns(line, child, left, std::min(right, p.parentLeft - 1));
        QueueRuns(line, child, std::max(left, p.parentRight + 1), right);
    }

    void FillRun(const TSeedRun& p)
    {
        if (!m_rows.Open(0, p.y))
            return;
        const int32_t left = m_rows.Skip(0, p.x, m_left - 1, -1, true) + 1;
        const int32_t right = m_rows.Skip(0, p.x, m_right, 1, true) - 1;
        if (right < left)
            return;
        if ((left == 0 && m_edgeLeft) || (right == m_width - 1 && m_edgeRight))
            SetEdge();
        QueueSide(p, -1, left, right);
        QueueSide(p, 1, left, right);
        FillMaskSpan(m_mask, left, right, p.y, m_value);
        if (m_areaLimit != nullptr)
            m_box.Include(TRect(left, p.y, right - left + 1, 1));
        if (m_result != nullptr)
            AddFillCount(m_result->count, right - left + 1);
    }

    TRows& m_rows;
    CImageTile8& m_mask;
    uint8_t m_value;
    const TRect* m_rect;
    TFillResult* m_result;
    int32_t m_width;
    int32_t m_height;
    // The columns a run may take: m_left .. m_right - 1.
    int32_t m_left;
    int32_t m_right;
    // Whether reaching the first (last) column touches the image border.
    bool m_edgeLeft;
    bool m_edgeRight;
    const int32_t* m_areaLimit = nullptr;
    // The bounding box of the runs, kept for the area limit.
    TRect m_box;
    CSeedQueue<TSeedRun> m_queue;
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
    const TCompositeRowSource source{doc, mark};
    CFlatRows<TCompositeRowSource, uint32_t, TColourMatcher32> rows(source, tolerance);
    return ScanlineFill(rows, mask, sx, sy, value, rect, areaLimit, nullptr);
}

int32_t SeedFillGray(TRowCache8& rowCache, CImageTile8& mask, int32_t sx, int32_t sy, uint8_t value,
                     int32_t tolerance, bool flag, const TRect* rect, const int32_t* areaLimit)
{
    const TGrayRowSource source{rowCache, flag};
    CFlatRows<TGrayRowSource, uint8_t, TValueMatcher> rows(source, tolerance);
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
