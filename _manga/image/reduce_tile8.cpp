// Whole-image half-size reduction of tiled images.
#include "_manga/image/reduce_tile8.h"

#include "_manga/core/parallel.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/image/tile_pyramid.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vask {

namespace {

// Calls put(x, y, mean) for the non-zero 2 x 2 means of source tile (c, r)
// inside dst, (x, y) within the tile's quarter of its destination tile,
// until put answers false; false then.
template <class TTile, class TPut>
bool ForEachNonZeroMean(const TTile& dst, const typename TTile::TImageType& tile, int32_t c, int32_t r, TPut put)
{
    const int32_t half = TTile::kTileSize / 2;
    const int32_t qx = (c & 1) * half;
    const int32_t qy = (r & 1) * half;
    for (int32_t k = 0; k < TTile::kTileSize; k += 2) {
        if (r * half + k / 2 >= dst.m_height)
            break;
        for (int32_t l = 0; l < TTile::kTileSize; l += 2) {
            if (c * half + l / 2 >= dst.m_width)
                break;
            const typename TTile::TPixel mean = tile.GetAverage2x2(l, k);
            if (TTileFormat<typename TTile::TImageType>::Bits(mean) != 0 && !put(qx + l / 2, qy + k / 2, mean))
                return false;
        }
    }
    return true;
}

// How a source tile reduces: a fill of its value, its means (present, not
// all one value, a non-zero mean inside dst), or nothing (all means 0).
enum TReduceKind : char { REDUCE_FILL, REDUCE_MEANS, REDUCE_NOTHING };

// The kinds of one source tile row and the values of its fills.
template <class TTile>
struct TReduceRowScan {
    const TTile* src;
    const TTile* dst;
    int32_t row;
    std::vector<char> kinds;
    std::vector<typename TTile::TPixel> values;
};

template <class TTile>
void ScanReduceRow(void* param)
{
    auto* scan = static_cast<TReduceRowScan<TTile>*>(static_cast<TParallelFuncParam*>(param)->GetData());
    const TTile& src = *scan->src;
    for (int32_t c = 0; c < src.m_tilesX; ++c) {
        const int32_t n = c + scan->row * src.m_tilesX;
        scan->values[c] = src.m_uniform[n];
        const typename TTile::TImageType* tile = src.m_tiles[n];
        scan->kinds[c] = REDUCE_FILL;
        if (tile != nullptr && !tile->IsUniform(scan->values[c])) {
            const bool allZero = ForEachNonZeroMean(*scan->dst, *tile, c, scan->row,
                                                    [](int32_t, int32_t, typename TTile::TPixel) { return false; });
            scan->kinds[c] = allZero ? REDUCE_NOTHING : REDUCE_MEANS;
        }
    }
}

// The source tiles of one source tile row that give means, and their
// destination tiles.
template <class TTile>
struct TReduceRowJob {
    const TTile* src;
    const TTile* dst;
    int32_t row;
    std::vector<std::pair<int32_t, typename TTile::TImageType*>> tiles;
};

// Writes the non-zero means of source tile (c, r) into its quarter of target.
template <class TTile>
void WriteMeans(typename TTile::TImageType& target, const TTile& dst, const typename TTile::TImageType& tile,
                int32_t c, int32_t r)
{
    ForEachNonZeroMean(dst, tile, c, r, [&target](int32_t x, int32_t y, typename TTile::TPixel mean) {
        target.SetPixelUnchecked(x, y, mean);
        return true;
    });
}

// 32 bits: the same means, four opaque blocks at a time where they are.
void WriteMeans(CImage32& target, const CImageTile32& dst, const CImage32& tile, int32_t c, int32_t r)
{
    const int32_t half = CImageTile32::kTileSize / 2;
    const int32_t w = std::min(half, dst.m_width - c * half);
    const int32_t h = std::min(half, dst.m_height - r * half);
    const int32_t stride = tile.m_width;
    const TPixel32* source = reinterpret_cast<const TPixel32*>(tile.m_pixels);
    TPixel32* quarter = reinterpret_cast<TPixel32*>(target.m_pixels) + (r & 1) * half * target.m_width + (c & 1) * half;
    for (int32_t j = 0; j < h; ++j) {
        const TPixel32* top = source + 2 * j * stride;
        TPixel32* out = quarter + j * target.m_width;
        for (int32_t i = 0; i < w;) {
            if (i + 4 <= w && ReduceOpaqueBlocks4(top + 2 * i, top + stride + 2 * i, out + i)) {
                i += 4;
                continue;
            }
            const TPixel32 mean = tile.GetAverage2x2(2 * i, 2 * j);
            if (mean.m_v != 0)
                out[i] = mean;
            ++i;
        }
    }
}

template <class TTile>
void ReduceRowWorker(void* param)
{
    auto* job = static_cast<TReduceRowJob<TTile>*>(static_cast<TParallelFuncParam*>(param)->GetData());
    for (const auto& entry : job->tiles) {
        const int32_t n = entry.first + job->row * job->src->m_tilesX;
        WriteMeans(*entry.second, *job->dst, *job->src->m_tiles[n], entry.first, job->row);
    }
}

// Whether the four source tiles of destination tile (col, row), which lies
// wholly inside dst, all fill their squares with one value, which the
// destination tile then takes whole. A tile that reaches past the edge of
// dst keeps its outside pixels clear, so it is filled square by square.
template <class TTile>
bool IsWholeFill(const std::vector<TReduceRowScan<TTile>>& scans, const TTile& dst, int32_t col, int32_t row)
{
    typedef TTileFormat<typename TTile::TImageType> F;
    const int32_t c = 2 * col;
    const int32_t r = 2 * row;
    if ((col + 1) * TTile::kTileSize > dst.m_width || (row + 1) * TTile::kTileSize > dst.m_height ||
        c + 1 >= scans[0].src->m_tilesX || r + 1 >= static_cast<int32_t>(scans.size()))
        return false;
    const uint64_t bits = F::Bits(scans[r].values[c]);
    for (int32_t k = 0; k < 4; ++k) {
        const TReduceRowScan<TTile>& scan = scans[r + k / 2];
        if (scan.kinds[c + k % 2] != REDUCE_FILL || F::Bits(scan.values[c + k % 2]) != bits)
            return false;
    }
    return true;
}

// A uniform or absent source tile fills its 64 x 64 square (an absent tile
// of value 0 writes nothing into the cleared dst; four that fill a whole
// destination tile with one value leave it absent with that value), any
// other tile gives its 2 x 2 means. The tiles are told apart and the means written on the
// workers, source tile row by row; the fills, the destination tiles the
// means go to and the edit counts are settled on the calling thread.
template <class TTile>
void ReduceWhole(TTile& dst, const TTile& src, TTile* touched = nullptr)
{
    const int32_t half = TTile::kTileSize / 2;
    dst.Clear();
    std::vector<TReduceRowScan<TTile>> scans;
    for (int32_t r = 0; r < src.m_tilesY; ++r) {
        scans.push_back({&src, &dst, r, std::vector<char>(static_cast<size_t>(src.m_tilesX)),
                         std::vector<typename TTile::TPixel>(static_cast<size_t>(src.m_tilesX))});
    }
    TParallelFunc scan(ScanReduceRow<TTile>);
    ParallelForEach(scan, scans);
    std::vector<TReduceRowJob<TTile>> jobs;
    for (int32_t r = 0; r < src.m_tilesY; ++r) {
        TReduceRowJob<TTile> job{&src, &dst, r, {}};
        for (int32_t c = 0; c < src.m_tilesX; ++c) {
            const int32_t n = c + r * src.m_tilesX;
            const typename TTile::TPixel value = scans[r].values[c];
            if (src.m_tiles[n] != nullptr && touched != nullptr)
                touched->TouchTile(n);
            if (scans[r].kinds[c] == REDUCE_NOTHING)
                continue;
            if (scans[r].kinds[c] == REDUCE_MEANS) {
                if (typename TTile::TImageType* target = dst.GetTileForWrite(c / 2, r / 2))
                    job.tiles.emplace_back(c, target);
                continue;
            }
            if (src.m_tiles[n] == nullptr && TTileFormat<typename TTile::TImageType>::Bits(value) == 0)
                continue;
            if (IsWholeFill(scans, dst, c / 2, r / 2)) {
                if (c % 2 == 0 && r % 2 == 0)
                    dst.FillTile(c / 2, r / 2, value);
                continue;
            }
            dst.FillRect(c * half, r * half, half, half, value);
        }
        if (!job.tiles.empty())
            jobs.push_back(std::move(job));
    }
    TParallelFunc reduce(ReduceRowWorker<TTile>);
    ParallelForEach(reduce, jobs);
    for (const TReduceRowJob<TTile>& job : jobs) {
        for (const auto& entry : job.tiles)
            dst.TouchTile(entry.first / 2 + (job.row / 2) * dst.m_tilesX);
    }
}

} // namespace

template <class TDst, class TSrc>
void Reduce2x(TDst* dst, const TSrc* src)
{
    if (dst != nullptr && src != nullptr && static_cast<const void*>(dst) != src)
        ReduceWhole(*dst, *src);
}

template <class TDst, class TSrc>
void Reduce2xAlt(TDst* dst, TSrc* src)
{
    if (dst != nullptr && src != nullptr && static_cast<const void*>(dst) != src)
        ReduceWhole(*dst, *src, src);
}

template void Reduce2x<CImageTile8, CImageTile8>(CImageTile8*, const CImageTile8*);
template void Reduce2x<CImageTile16, CImageTile16>(CImageTile16*, const CImageTile16*);
template void Reduce2x<CImageTile32, CImageTile32>(CImageTile32*, const CImageTile32*);
template void Reduce2x<CImageTile64, CImageTile64>(CImageTile64*, const CImageTile64*);
template void Reduce2xAlt<CImageTile8, CImageTile8>(CImageTile8*, CImageTile8*);

template <>
void Reduce2xAlt<CImageTile16, CImageTile16>(CImageTile16* dst, CImageTile16* src)
{
    Reduce2x(dst, src);
}

template <>
void Reduce2xAlt<CImageTile32, CImageTile32>(CImageTile32* dst, CImageTile32* src)
{
    Reduce2x(dst, src);
}

template <>
void Reduce2xAlt<CImageTile64, CImageTile64>(CImageTile64* dst, CImageTile64* src)
{
    Reduce2x(dst, src);
}

} // namespace vask
