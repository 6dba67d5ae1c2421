#include "_manga/image/tile_pyramid.h"

#include "_manga/core/bitmask.h"
#include "_manga/image/blit_clip.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/image/reduce2x.h"
#include "_manga/pixel/value_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <new>
#include <vector>

namespace vask {

namespace {

const int32_t kTileSize = 128;
const int32_t kTileShift = 7;
const int32_t kHalfTile = 64;
// Levels with fewer tiles to reduce than this stay on the calling thread.
const int64_t kParallelTileCount = 16;

// ---- quadrant kernels ----

// Runs block(top-left source pixel) for every destination pixel of the
// quadrant, or fill(row) for every row when there is no source.
template <class TPixel, class TBlock, class TFill>
void ReduceQuadrantWith(const TPixel* src, TPixel* dst, TBlock block, TFill fill)
{
    for (int32_t j = 0; j < kHalfTile; ++j) {
        TPixel* out = dst + j * kTileSize;
        if (src == nullptr) {
            fill(out);
            continue;
        }
        const TPixel* in = src + 2 * j * kTileSize;
        for (int32_t i = 0; i < kHalfTile; ++i)
            out[i] = block(in + 2 * i);
    }
}

TPixel32 ReduceBlock32(const TPixel32* p)
{
    const uint32_t first = p[0].m_v;
    if (first == p[1].m_v && first == p[kTileSize].m_v && first == p[kTileSize + 1].m_v)
        return (first >> 24) != 0 ? p[0] : TPixel32{0};
    return Average2x2Pixel32(p, kTileSize);
}

// Equal alphas take the plain channel means (the weighted form would quarter
// the alpha first and round differently).
TPixel64 ReduceBlock64(const TPixel64* p)
{
    const uint16_t alpha = p[0].m_a;
    if (alpha != p[1].m_a || alpha != p[kTileSize].m_a || alpha != p[kTileSize + 1].m_a)
        return Average2x2Pixel64(p, kTileSize);
    if (alpha == 0)
        return TPixel64{0, 0, 0, 0};
    TPixel64 mean = Average2x2Pixel64Opaque(p, kTileSize);
    mean.m_a = alpha;
    return mean;
}

// ---- level formats ----

template <class TTile>
struct TLevelFormat;

template <>
struct TLevelFormat<CImageTile8> {
    typedef TPixel8 TPixel;
    typedef TReduceJob TJob;
    static TPixel8 Zero() { return TPixel8{0}; }
    static bool IsZero(TPixel8 v) { return v.m_v == 0; }
    static void Reduce(const TPixel8* s, TPixel8* d, TPixel8 v) { ReduceQuadrant8(s, d, v); }
    static TPixel8 Block(const TPixel8* p) { return Average2x2Value8(p, kTileSize); }
    static bool ReducesToItself(TPixel8) { return true; }
    static TJob MakeJob(const TPixel8* s, TPixel8* d, TPixel8 v) { return TJob{s, d, v.m_v}; }
    static void RunJobs(const std::vector<TJob>& jobs) { RunReduceJobsBatched8(jobs, 0); }
};

template <>
struct TLevelFormat<CImageTile16> {
    typedef TPixel16 TPixel;
    typedef TReduceJob TJob;
    static TPixel16 Zero() { return TPixel16{0}; }
    static bool IsZero(TPixel16 v) { return v.m_v == 0; }
    static void Reduce(const TPixel16* s, TPixel16* d, TPixel16 v) { ReduceQuadrant16(s, d, v); }
    static TPixel16 Block(const TPixel16* p) { return Average2x2Value16(p, kTileSize); }
    static bool ReducesToItself(TPixel16) { return true; }
    static TJob MakeJob(const TPixel16* s, TPixel16* d, TPixel16 v) { return TJob{s, d, v.m_v}; }
    static void RunJobs(const std::vector<TJob>& jobs) { RunReduceJobsBatched16(jobs, 0); }
};

template <>
struct TLevelFormat<CImageTile32> {
    typedef TPixel32 TPixel;
    typedef TReduceJob TJob;
    static TPixel32 Zero() { return TPixel32{0}; }
    static bool IsZero(TPixel32 v) { return v.m_v == 0; }
    static void Reduce(const TPixel32* s, TPixel32* d, TPixel32 v) { ReduceQuadrant32(s, d, v); }
    static TPixel32 Block(const TPixel32* p) { return ReduceBlock32(p); }
    static bool ReducesToItself(TPixel32 v) { return v.m_v == 0 || (v.m_v >> 24) != 0; }
    static TJob MakeJob(const TPixel32* s, TPixel32* d, TPixel32 v) { return TJob{s, d, v.m_v}; }
    static void RunJobs(const std::vector<TJob>& jobs) { RunReduceJobsBatched32(jobs, 0); }
};

template <>
struct TLevelFormat<CImageTile64> {
    typedef TPixel64 TPixel;
    typedef TReduceJob64 TJob;
    static TPixel64 Zero() { return TPixel64{0, 0, 0, 0}; }
    static bool IsZero(TPixel64 v) { return v.m_b == 0 && v.m_g == 0 && v.m_r == 0 && v.m_a == 0; }
    static void Reduce(const TPixel64* s, TPixel64* d, TPixel64 v) { ReduceQuadrant64(s, d, v); }
    static TPixel64 Block(const TPixel64* p) { return ReduceBlock64(p); }
    static bool ReducesToItself(TPixel64 v) { return IsZero(v) || v.m_a != 0; }
    static TJob MakeJob(const TPixel64* s, TPixel64* d, TPixel64 v) { return TJob{s, d, v}; }
    static void RunJobs(const std::vector<TJob>& jobs) { RunReduceJobsBatched64(jobs, 0); }
};

// First pixel of quadrant (qx, qy) (0 or 1 each) of a 128 x 128 tile.
template <class TPixel, class TImage>
TPixel* QuadrantOf(TImage& tile, int32_t qx, int32_t qy)
{
    return reinterpret_cast<TPixel*>(tile.m_pixels) + qy * kHalfTile * kTileSize + qx * kHalfTile;
}

template <class TPixel, class TImage>
const TPixel* PixelsOf(const TImage* tile)
{
    return tile != nullptr ? reinterpret_cast<const TPixel*>(tile->m_pixels) : nullptr;
}

// ---- level edges ----

// The pixels of dst's tiles in the tile range that lie past its right or
// bottom edge made clear, as the whole reduction (Reduce2x) leaves them: the
// next level reduces them into its own last column and row, which must hold
// what a reduction of the same image gives however the level was built.
template <class TTile>
void ClearPastEdge(TTile& dst, const TRect& tiles)
{
    typedef TLevelFormat<TTile> F;
    const int32_t lastCol = dst.m_tilesX - 1;
    const int32_t lastRow = dst.m_tilesY - 1;
    const int32_t lastW = dst.m_width - lastCol * kTileSize;
    const int32_t lastH = dst.m_height - lastRow * kTileSize;
    const int32_t c1 = std::min(tiles.x + tiles.w - 1, lastCol);
    const int32_t r1 = std::min(tiles.y + tiles.h - 1, lastRow);
    for (int32_t row = std::max(tiles.y, 0); row <= r1; ++row) {
        const int32_t h = row == lastRow ? lastH : kTileSize;
        for (int32_t col = std::max(tiles.x, 0); col <= c1; ++col) {
            const int32_t w = col == lastCol ? lastW : kTileSize;
            typename TTile::TImageType* tile = dst.m_tiles[col + row * dst.m_tilesX];
            if (tile == nullptr || (w == kTileSize && h == kTileSize))
                continue;
            typename F::TPixel* pixels = reinterpret_cast<typename F::TPixel*>(tile->m_pixels);
            for (int32_t j = 0; j < kTileSize; ++j)
                std::fill(pixels + j * kTileSize + (j < h ? w : 0), pixels + (j + 1) * kTileSize, F::Zero());
        }
    }
}

// ---- tile-range reduction ----

// What source tile (col, row) writes into its destination quadrant.
template <class TTile>
struct TQuadrantWork {
    typedef typename TLevelFormat<TTile>::TPixel TPixel;
    const TPixel* m_source;
    TPixel* m_destination;
    TPixel m_value;
    // The quadrant already holds the reduction of the source tile as it
    // was before the change: only the changed blocks need reducing.
    bool m_current;
};

// Decides what source tile (col, row) does to its quadrant and, when it
// writes, obtains the destination tile for writing. False when nothing is
// to be written or the destination tile cannot be had.
template <class TTile>
bool PlanQuadrant(TTile& dst, const TTile& src, int32_t col, int32_t row, TQuadrantWork<TTile>& work)
{
    typedef TLevelFormat<TTile> F;
    typedef typename F::TPixel TPixel;
    const typename TTile::TImageType* source = nullptr;
    TPixel value = F::Zero();
    const bool inSource = col < src.m_tilesX && row < src.m_tilesY;
    if (inSource) {
        const int32_t n = col + row * src.m_tilesX;
        source = src.m_tiles[n];
        value = src.m_uniform[n];
    }
    // A destination tile made now holds its uniform value, not the
    // reduction; a tile of the last column or row reduces pixels past the
    // image's edge, which writes may change outside their rectangle; a
    // source tile made now from a value that does not reduce to itself
    // changes all of its quadrant.
    work.m_current = source != nullptr && F::ReducesToItself(value) && col + 1 < src.m_tilesX &&
                     row + 1 < src.m_tilesY && dst.m_tiles[col / 2 + (row / 2) * dst.m_tilesX] != nullptr;
    if (source == nullptr && (!inSource || F::IsZero(value))) {
        // Zeroes the quadrant, but never over a destination tile that is
        // absent with value 0 already.
        if (col * kHalfTile >= dst.m_width || row * kHalfTile >= dst.m_height)
            return false;
        const int32_t n = col / 2 + (row / 2) * dst.m_tilesX;
        if (dst.m_tiles[n] == nullptr && F::IsZero(dst.m_uniform[n]))
            return false;
        value = F::Zero();
    }
    typename TTile::TImageType* tile = dst.GetTileForWrite(col / 2, row / 2);
    if (tile == nullptr)
        return false;
    work.m_source = PixelsOf<TPixel>(source);
    work.m_destination = QuadrantOf<TPixel>(*tile, col & 1, row & 1);
    work.m_value = value;
    return true;
}

// Reduces the destination pixels of the quadrant whose source blocks meet
// span, a rectangle of the source tile's pixels.
template <class TTile>
void ReduceQuadrantPart(const TQuadrantWork<TTile>& work, const TRect& span)
{
    typedef TLevelFormat<TTile> F;
    const int32_t i0 = span.x / 2;
    const int32_t i1 = (span.x + span.w + 1) / 2;
    const int32_t j1 = (span.y + span.h + 1) / 2;
    for (int32_t j = span.y / 2; j < j1; ++j) {
        typename F::TPixel* out = work.m_destination + j * kTileSize;
        const typename F::TPixel* in = work.m_source + 2 * j * kTileSize;
        for (int32_t i = i0; i < i1; ++i)
            out[i] = F::Block(in + 2 * i);
    }
}

// changed: the changed pixels of the source level, or null for whole
// quadrants.
template <class TTile>
void ReduceTilesSerial(TTile& dst, const TTile& src, const TRect& cells, const TRect* changed)
{
    for (int32_t row = cells.y; row < cells.y + cells.h; ++row) {
        for (int32_t col = cells.x; col < cells.x + cells.w; ++col) {
            TQuadrantWork<TTile> work;
            if (!PlanQuadrant(dst, src, col, row, work))
                continue;
            if (changed == nullptr || !work.m_current) {
                TLevelFormat<TTile>::Reduce(work.m_source, work.m_destination, work.m_value);
                continue;
            }
            TRect span;
            span.SetIntersect(TRect(*changed, -col * kTileSize, -row * kTileSize), TRect(kTileSize, kTileSize));
            if (!span.IsEmpty())
                ReduceQuadrantPart(work, span);
        }
    }
}

// Every destination tile is obtained on this thread; the workers only write
// their own quadrants.
template <class TTile>
void ReduceTilesParallel(TTile& dst, const TTile& src, const TRect& cells)
{
    typedef TLevelFormat<TTile> F;
    std::vector<typename F::TJob> jobs;
    jobs.reserve(static_cast<size_t>(cells.w) * static_cast<size_t>(cells.h));
    for (int32_t row = cells.y; row < cells.y + cells.h; ++row) {
        for (int32_t col = cells.x; col < cells.x + cells.w; ++col) {
            TQuadrantWork<TTile> work;
            if (PlanQuadrant(dst, src, col, row, work))
                jobs.push_back(F::MakeJob(work.m_source, work.m_destination, work.m_value));
        }
    }
    F::RunJobs(jobs);
}

// Source cells that can change anything: those inside src, or whose quadrant
// lies inside dst's tile grid.
template <class TTile>
TRect ClipCells(const TTile& dst, const TTile& src, TRect cells)
{
    const int32_t cols = std::max(src.m_tilesX, 2 * dst.m_tilesX);
    const int32_t rows = std::max(src.m_tilesY, 2 * dst.m_tilesY);
    cells.SetIntersect(cells, TRect(cols, rows));
    return cells;
}

template <class TTile>
void ReduceTilesChecked(TTile* dst, const TTile* src, const TRect& cells)
{
    if (dst != nullptr && src != nullptr)
        ReduceTilesSerial(*dst, *src, ClipCells(*dst, *src, cells), nullptr);
}

// ---- rectangle updates ----

// The source cells of level k under pixels [x, x + w) x [y, y + h) of level 0:
// every tile of level k that holds a pixel those pixels reduce into.
TRect GetLevelCells(int32_t x, int32_t y, int32_t w, int32_t h, int32_t k)
{
    const int32_t shift = kTileShift + k;
    const int64_t x0 = static_cast<int64_t>(x) >> shift;
    const int64_t y0 = static_cast<int64_t>(y) >> shift;
    const int64_t x1 = (static_cast<int64_t>(x) + w - 1) >> shift;
    const int64_t y1 = (static_cast<int64_t>(y) + h - 1) >> shift;
    const int64_t limit = INT32_MAX / 2;
    const int64_t left = std::clamp<int64_t>(x0, -1, limit);
    const int64_t top = std::clamp<int64_t>(y0, -1, limit);
    return TRect(static_cast<int32_t>(left), static_cast<int32_t>(top),
                 static_cast<int32_t>(std::clamp<int64_t>(x1, -1, limit) - left + 1),
                 static_cast<int32_t>(std::clamp<int64_t>(y1, -1, limit) - top + 1));
}

// The pixels of level k whose 2 x 2 blocks hold a level-k pixel that
// pixels [x, x + w) x [y, y + h) of level 0 reduce into, within the
// non-negative coordinates an int holds: every pixel of the widest level
// lies there, and a tile's offset taken from them cannot overflow.
TRect GetLevelPixels(int32_t x, int32_t y, int32_t w, int32_t h, int32_t k)
{
    const int32_t shift = k + 1;
    const auto inRange = [](int64_t v) { return std::clamp<int64_t>(v, 0, INT32_MAX); };
    const int64_t left = inRange((static_cast<int64_t>(x) >> shift) * 2);
    const int64_t top = inRange((static_cast<int64_t>(y) >> shift) * 2);
    const int64_t right = inRange(((static_cast<int64_t>(x) + w - 1) >> shift) * 2 + 2);
    const int64_t bottom = inRange(((static_cast<int64_t>(y) + h - 1) >> shift) * 2 + 2);
    return TRect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                 static_cast<int32_t>(bottom - top));
}

enum TUpdateMode { UPDATE_PARALLEL, UPDATE_SERIAL };

// The tile-range reduction, in parallel for 16 or more cells when allowed;
// changed as ReduceTilesSerial's.
template <class TTile>
void ReduceTilesIn(TTile& dst, const TTile& src, const TRect& cells, TUpdateMode mode, const TRect* changed)
{
    const TRect clipped = ClipCells(dst, src, cells);
    if (mode == UPDATE_PARALLEL && static_cast<int64_t>(clipped.w) * clipped.h >= kParallelTileCount)
        ReduceTilesParallel(dst, src, clipped);
    else
        ReduceTilesSerial(dst, src, clipped, changed);
}

template <class TTile>
void ReduceTilesInParallel(TTile* dst, const TTile* src, const TRect& cells)
{
    if (dst != nullptr && src != nullptr)
        ReduceTilesIn(*dst, *src, cells, UPDATE_PARALLEL, nullptr);
}

template <class TTile>
void UpdateLevels(const TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h, TUpdateMode mode,
                  int32_t last = TTilePyramid::kLevelCount - 1)
{
    if (w <= 0 || h <= 0)
        return;
    for (int32_t k = 0; k < last && k + 1 < TTilePyramid::kLevelCount; ++k) {
        const TTile* src = pyramid.GetLevel<TTile>(k);
        TTile* dst = pyramid.GetLevel<TTile>(k + 1);
        if (src == nullptr || dst == nullptr) {
            if (mode == UPDATE_SERIAL)
                return;
            continue;
        }
        const TRect changed = GetLevelPixels(x, y, w, h, k);
        const TRect cells = ClipCells(*dst, *src, GetLevelCells(x, y, w, h, k));
        ReduceTilesIn(*dst, *src, cells, mode, &changed);
        if (cells.w > 0 && cells.h > 0)
            ClearPastEdge(*dst, TRect(cells.x / 2, cells.y / 2, (cells.x + cells.w - 1) / 2 - cells.x / 2 + 1,
                                      (cells.y + cells.h - 1) / 2 - cells.y / 2 + 1));
    }
}

template <class TTile>
void UpdateWholeLevels(const TTilePyramid& pyramid, TUpdateMode mode)
{
    if (const TTile* base = pyramid.GetLevel<TTile>(0))
        UpdateLevels<TTile>(pyramid, 0, 0, base->m_width, base->m_height, mode);
}

// ---- full rebuilds ----

// What a level-0 or level tile of either source format gives a quadrant.
TPixel8 FillValueOf(TPixel8 v)
{
    return v;
}

TPixel8 FillValueOf(TPixel1 v)
{
    return TPixel8{static_cast<uint8_t>((v.m_v & 1) != 0 ? 255 : 0)};
}

void ReduceSourceTile(const CImage8* tile, TPixel8* dst, TPixel8 v)
{
    ReduceQuadrant8(PixelsOf<TPixel8>(tile), dst, v);
}

void ReduceSourceTile(const CImage1* tile, TPixel8* dst, TPixel8 v)
{
    ReduceQuadrant1To8(tile != nullptr ? tile->m_pixels : nullptr, dst, v);
}

enum TAbsentTiles { ABSENT_AS_VALUE, ABSENT_AS_ZERO };

// Builds every tile of dst from its four source tiles (reading a present
// source tile counts a revision on it).
template <class TSrcTile>
void RebuildLevelByTiles(CImageTile8& dst, TSrcTile& src, TAbsentTiles absent)
{
    typedef typename TSrcTile::TImageType TSrcImage;
    for (int32_t row = 0; row < dst.m_tilesY; ++row) {
        for (int32_t col = 0; col < dst.m_tilesX; ++col) {
            const TSrcImage* tiles[4];
            typename TSrcTile::TPixel values[4];
            bool clear = true;
            for (int32_t q = 0; q < 4; ++q) {
                tiles[q] = src.GetTileOrValue(2 * col + (q & 1), 2 * row + (q >> 1), values[q]);
                if (tiles[q] == nullptr && absent == ABSENT_AS_ZERO)
                    values[q].m_v = 0;
                clear = clear && tiles[q] == nullptr && values[q].m_v == 0;
            }
            if (clear) {
                dst.ClearTile(col, row);
                continue;
            }
            CImage8* tile = dst.GetTileForWrite(col, row);
            if (tile == nullptr)
                continue;
            for (int32_t q = 0; q < 4; ++q)
                ReduceSourceTile(tiles[q], QuadrantOf<TPixel8>(*tile, q & 1, q >> 1), FillValueOf(values[q]));
        }
    }
    ClearPastEdge(dst, TRect(dst.m_tilesX, dst.m_tilesY));
}

// Levels k + 1 = from .. 10 from the 8-bit level above, tile by tile while
// the source level is at least one tile in each direction.
void RebuildLevels8(const TTilePyramid& pyramid, int32_t from, TAbsentTiles absent)
{
    for (int32_t k = from - 1; k + 1 < TTilePyramid::kLevelCount; ++k) {
        CImageTile8* src = pyramid.GetLevel<CImageTile8>(k);
        CImageTile8* dst = pyramid.GetLevel<CImageTile8>(k + 1);
        if (src == nullptr || dst == nullptr)
            continue;
        if (src->m_width >= kTileSize && src->m_height >= kTileSize)
            RebuildLevelByTiles(*dst, *src, absent);
        else
            Reduce2x<CImageTile8>(dst, src);
    }
}

typedef int32_t (*TLevelSizeFunc)(int32_t size, int32_t level);

// Trunc(size / 2^level) with odd results rounded down to even, at least 1.
int32_t GetPyramidLevelSizeDown(int32_t size, int32_t level)
{
    const int32_t n = size > 0 ? size >> std::clamp(level, 0, 31) : 0;
    return std::max(n & ~1, 1);
}

// Resizes (and so clears) levels 1..10 after level 0's size; false without level 0.
template <class TBase, class TLevel = CImageTile8>
bool ResizeLevels(const TTilePyramid& pyramid, TLevelSizeFunc size)
{
    const TBase* base = pyramid.GetLevel<TBase>(0);
    if (base == nullptr)
        return false;
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
        if (TLevel* level = pyramid.GetLevel<TLevel>(k))
            level->Resize(size(base->m_width, k), size(base->m_height, k));
    }
    return true;
}

} // namespace

// ---- kernels ----

void ReduceQuadrant8(const TPixel8* src, TPixel8* dst, TPixel8 v)
{
    ReduceQuadrantWith(
        src, dst, [](const TPixel8* p) { return Average2x2Value8(p, kTileSize); },
        [v](TPixel8* row) { FillRow8(row, kHalfTile * sizeof(TPixel8), v.m_v); });
}

void ReduceQuadrant16(const TPixel16* src, TPixel16* dst, TPixel16 v)
{
    ReduceQuadrantWith(
        src, dst, [](const TPixel16* p) { return Average2x2Value16(p, kTileSize); },
        [v](TPixel16* row) { FillRow16(row, kHalfTile * sizeof(TPixel16), v.m_v); });
}

// Without SSE2 every block takes the one-block path.
bool ReduceOpaqueBlocks4(const TPixel32* top, const TPixel32* bottom, TPixel32* out)
{
#if defined(__SSE2__)
    const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
    const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 4));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 4));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i all = _mm_and_si128(_mm_and_si128(t0, t1), _mm_and_si128(b0, b1));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) != 0xFFFF)
        return false;
    const __m128i zero = _mm_setzero_si128();
    // Column sums of the two rows, 16 bits a channel: pixels 0 1, 2 3, 4 5, 6 7.
    const __m128i s01 = _mm_add_epi16(_mm_unpacklo_epi8(t0, zero), _mm_unpacklo_epi8(b0, zero));
    const __m128i s23 = _mm_add_epi16(_mm_unpackhi_epi8(t0, zero), _mm_unpackhi_epi8(b0, zero));
    const __m128i s45 = _mm_add_epi16(_mm_unpacklo_epi8(t1, zero), _mm_unpacklo_epi8(b1, zero));
    const __m128i s67 = _mm_add_epi16(_mm_unpackhi_epi8(t1, zero), _mm_unpackhi_epi8(b1, zero));
    // Each block's sum in the low half: block 0 from pixels 0 and 1, and so on.
    const __m128i m0 = _mm_add_epi16(s01, _mm_srli_si128(s01, 8));
    const __m128i m1 = _mm_add_epi16(s23, _mm_srli_si128(s23, 8));
    const __m128i m2 = _mm_add_epi16(s45, _mm_srli_si128(s45, 8));
    const __m128i m3 = _mm_add_epi16(s67, _mm_srli_si128(s67, 8));
    const __m128i lo = _mm_srli_epi16(_mm_unpacklo_epi64(m0, m1), 2);
    const __m128i hi = _mm_srli_epi16(_mm_unpacklo_epi64(m2, m3), 2);
    const __m128i means = _mm_or_si128(_mm_packus_epi16(lo, hi), alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), means);
    return true;
#else
    (void)top;
    (void)bottom;
    (void)out;
    return false;
#endif
}

void ReduceQuadrant32(const TPixel32* src, TPixel32* dst, TPixel32 v)
{
    for (int32_t j = 0; j < kHalfTile; ++j) {
        TPixel32* out = dst + j * kTileSize;
        if (src == nullptr) {
            FillRow32(out, kHalfTile * sizeof(TPixel32), v.m_v);
            continue;
        }
        const TPixel32* top = src + 2 * j * kTileSize;
        for (int32_t i = 0; i < kHalfTile;) {
            if (i + 4 <= kHalfTile && ReduceOpaqueBlocks4(top + 2 * i, top + kTileSize + 2 * i, out + i)) {
                i += 4;
                continue;
            }
            out[i] = ReduceBlock32(top + 2 * i);
            ++i;
        }
    }
}

void ReduceQuadrant64(const TPixel64* src, TPixel64* dst, TPixel64 v)
{
    const uint32_t low = v.m_b | (static_cast<uint32_t>(v.m_g) << 16);
    const uint32_t high = v.m_r | (static_cast<uint32_t>(v.m_a) << 16);
    ReduceQuadrantWith(src, dst, ReduceBlock64,
                       [low, high](TPixel64* row) { FillRow64(row, kHalfTile * sizeof(TPixel64), low, high); });
}

void ReduceQuadrant1To8(const uint8_t* src, TPixel8* dst, TPixel8 v)
{
    const int32_t rowBytes = kTileSize / 8;
    const TBitMaskTable& table = GetBitMaskTable();
    for (int32_t j = 0; j < kHalfTile; ++j) {
        TPixel8* out = dst + j * kTileSize;
        if (src == nullptr) {
            FillRow8(out, kHalfTile, v.m_v);
            continue;
        }
        const uint8_t* top = src + 2 * j * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        for (int32_t i = 0; i < kHalfTile; ++i) {
            const int32_t shift = (i & 3) * 2;
            const int32_t n = table[kBitCount2 + ((top[i >> 2] >> shift) & 3)] +
                              table[kBitCount2 + ((bottom[i >> 2] >> shift) & 3)];
            out[i] = TPixel8{static_cast<uint8_t>(n == 4 ? 255 : n * 64)};
        }
    }
}

void ReduceTiles8(CImageTile8* dst, const CImageTile8* src, const TRect& cells)
{
    ReduceTilesChecked(dst, src, cells);
}

void ReduceTiles16(CImageTile16* dst, const CImageTile16* src, const TRect& cells)
{
    ReduceTilesChecked(dst, src, cells);
}

void ReduceTiles32(CImageTile32* dst, const CImageTile32* src, const TRect& cells)
{
    ReduceTilesChecked(dst, src, cells);
}

void ReduceTiles64(CImageTile64* dst, const CImageTile64* src, const TRect& cells)
{
    ReduceTilesChecked(dst, src, cells);
}

void ReduceTilesParallel16(CImageTile16* dst, const CImageTile16* src, const TRect& cells)
{
    ReduceTilesInParallel(dst, src, cells);
}

void ReduceTilesParallel32(CImageTile32* dst, const CImageTile32* src, const TRect& cells)
{
    ReduceTilesInParallel(dst, src, cells);
}

void ReduceTilesParallel64(CImageTile64* dst, const CImageTile64* src, const TRect& cells)
{
    ReduceTilesInParallel(dst, src, cells);
}

int32_t GetPyramidLevelSize(int32_t size, int32_t level)
{
    const int32_t n = size > 0 ? size >> std::clamp(level, 0, 31) : 0;
    return std::max(n + (n & 1), 1);
}

// ---- owned levels ----

template <class TLevel>
bool AllocatePyramidLevels(TTilePyramid& pyramid)
{
    bool complete = true;
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
        if (pyramid.m_levels[k] == nullptr)
            pyramid.m_levels[k] = new (std::nothrow) TLevel(0, 0);
        complete = complete && pyramid.m_levels[k] != nullptr;
    }
    return complete;
}

template <class TTile>
void TTilePyramid::FreeLevels()
{
    for (int32_t k = 1; k < kLevelCount; ++k) {
        delete GetLevel<TTile>(k);
        m_levels[k] = nullptr;
    }
}

template <class TLevel, class TBase>
bool ResizeMipmapLevels(const TTilePyramid& pyramid)
{
    return ResizeLevels<TBase, TLevel>(pyramid, GetPyramidLevelSize);
}

#define VASK_PYRAMID_LEVELS(TLEVEL, TBASE)                                       \
    template bool AllocatePyramidLevels<TLEVEL>(TTilePyramid&);                 \
    template void TTilePyramid::FreeLevels<TLEVEL>();                          \
    template bool ResizeMipmapLevels<TLEVEL, TBASE>(const TTilePyramid&);
VASK_PYRAMID_LEVELS(CImageTile8, CImageTile8)
VASK_PYRAMID_LEVELS(CImageTile16, CImageTile16)
VASK_PYRAMID_LEVELS(CImageTile32, CImageTile32)
VASK_PYRAMID_LEVELS(CImageTile64, CImageTile64)
#undef VASK_PYRAMID_LEVELS
template bool ResizeMipmapLevels<CImageTile8, CImageTile1>(const TTilePyramid&);

// ---- pyramid ----

void TTilePyramid::Rebuild()
{
    ResizeLevels<CImageTile8>(*this, GetPyramidLevelSize);
    RebuildLevels8(*this, 1, ABSENT_AS_VALUE);
}

void TTilePyramid::RebuildFrom1Bit()
{
    if (!ResizeLevels<CImageTile1>(*this, GetPyramidLevelSize))
        return;
    if (CImageTile8* level1 = GetLevel<CImageTile8>(1))
        RebuildLevelByTiles(*level1, *GetLevel<CImageTile1>(0), ABSENT_AS_VALUE);
    RebuildLevels8(*this, 2, ABSENT_AS_VALUE);
}

void TTilePyramid::RebuildIgnoringValues()
{
    ResizeLevels<CImageTile8>(*this, GetPyramidLevelSizeDown);
    RebuildLevels8(*this, 1, ABSENT_AS_ZERO);
}

void TTilePyramid::UpdateRect8(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last)
{
    UpdateLevels<CImageTile8>(*this, x, y, w, h, UPDATE_PARALLEL, last);
}

void TTilePyramid::UpdateAll8()
{
    UpdateWholeLevels<CImageTile8>(*this, UPDATE_PARALLEL);
}

void TTilePyramid::UpdateRect16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last)
{
    UpdateLevels<CImageTile16>(*this, x, y, w, h, UPDATE_PARALLEL, last);
}

void TTilePyramid::UpdateAll16()
{
    UpdateWholeLevels<CImageTile16>(*this, UPDATE_PARALLEL);
}

void TTilePyramid::UpdateRect32(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last)
{
    UpdateLevels<CImageTile32>(*this, x, y, w, h, UPDATE_PARALLEL, last);
}

void TTilePyramid::UpdateAll32()
{
    UpdateWholeLevels<CImageTile32>(*this, UPDATE_PARALLEL);
}

void TTilePyramid::UpdateRect64(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last)
{
    UpdateLevels<CImageTile64>(*this, x, y, w, h, UPDATE_PARALLEL, last);
}

void TTilePyramid::UpdateAll64()
{
    UpdateWholeLevels<CImageTile64>(*this, UPDATE_PARALLEL);
}

void TTilePyramid::UpdateRectSerial8(int32_t x, int32_t y, int32_t w, int32_t h)
{
    UpdateLevels<CImageTile8>(*this, x, y, w, h, UPDATE_SERIAL);
}

void TTilePyramid::UpdateRectSerial32(int32_t x, int32_t y, int32_t w, int32_t h)
{
    UpdateLevels<CImageTile32>(*this, x, y, w, h, UPDATE_SERIAL);
}

void TTilePyramid::UpdateRectSerial64(int32_t x, int32_t y, int32_t w, int32_t h)
{
    UpdateLevels<CImageTile64>(*this, x, y, w, h, UPDATE_SERIAL);
}

namespace {

// Levels 1..last over the rectangle of level 0 through Reduce2xRect: clipped
// to level 0 and, per level k, aligned outwards to 2^(k + 1) pixels and
// divided by 2^k. Level 1 reads the base in its own format.
template <class TLevel, class TBase>
void UpdateLevelsPixelwise(const TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h, int32_t last)
{
    const TBase* base = pyramid.GetLevel<TBase>(0);
    TRect clipped(x, y, w, h);
    if (base == nullptr || !ClipRectToSize(base->m_width, base->m_height, clipped))
        return;
    for (int32_t k = 0; k < last && k + 1 < TTilePyramid::kLevelCount; ++k) {
        TRect rect = clipped;
        rect.AlignOutSquare(2 << k);
        rect.Divide(1 << k);
        TLevel* target = pyramid.GetLevel<TLevel>(k + 1);
        if (k == 0)
            Reduce2xRect<TLevel, TBase>(target, base, rect.x, rect.y, rect.w, rect.h);
        else
            Reduce2xRect<TLevel>(target, pyramid.GetLevel<TLevel>(k), rect.x, rect.y, rect.w, rect.h);
    }
}

} // namespace

void TTilePyramid::UpdateRectPixelwise16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last)
{
    UpdateLevelsPixelwise<CImageTile16, CImageTile16>(*this, x, y, w, h, last);
}

void TTilePyramid::UpdateRectPixelwise1To8(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last)
{
    UpdateLevelsPixelwise<CImageTile8, CImageTile1>(*this, x, y, w, h, last);
}

// ---- services of the layer model ----

void RefreshPyramidRect8(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h)
{
    pyramid.UpdateRect8(x, y, w, h);
}

void RefreshPyramidRect32(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h)
{
    pyramid.UpdateRect32(x, y, w, h);
}

void RefreshPyramidRect64(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h)
{
    pyramid.UpdateRect64(x, y, w, h);
}

void UpdatePyramidRect32(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h)
{
    pyramid.UpdateRectSerial32(x, y, w, h);
}

void UpdatePyramidRect64(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h)
{
    pyramid.UpdateRectSerial64(x, y, w, h);
}

} // namespace vask
