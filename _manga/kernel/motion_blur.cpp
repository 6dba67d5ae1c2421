/*
 * Blurs an image along a line by averaging weighted samples taken at half-pixel steps to both
 * sides of each pixel. MotionBlurOf turns distance and angle into a fixed-point step and builds a
 * job for each destination tile that source values can reach. RunTiles passes the jobs to
 * ParallelFor, whose worker functions lead back into BlurTile. Jobs share the source and the mask
 * for reading and write only their own tile, so destination tiles are obtained before the workers
 * start, and the in-place filters first copy the image.
 */
#include "_manga/kernel/motion_blur.h"

#include "_manga/core/parallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vask {

namespace {

// The tile constants of CImageTile8 are used for all depths here, which relies on the depths
// sharing one tile size.
const int32_t kTile = CImageTile8::kTileSize;

// Weighted sums of one output pixel (64-bit for every depth).
struct TMotionSums {
    uint64_t m_a = 0; // alpha-weighted weight (8 bits: the weighted value)
    // Colour sums weighted by tap weight times alpha; they stay 0 for 8-bit images.
    uint64_t m_r = 0;
    uint64_t m_g = 0;
    uint64_t m_b = 0;
    // Total weight of the samples actually taken, which is smaller near the image edge.
    uint64_t m_w = 0;
};

void AddSample(TMotionSums& s, TPixel8 p, uint32_t t)
{
    s.m_a += static_cast<uint64_t>(t) * p.m_v;
    s.m_w += t;
}

void AddSample(TMotionSums& s, TPixel32 p, uint32_t t)
{
    // Weighting colour by alpha keeps hidden colours out. Opaque black and transparent white at
    // weight 100 each give alpha 25500 / 200 = 127 and a colour of pure black.
    const uint64_t u = static_cast<uint64_t>(t) * (p.m_v >> 24);
    s.m_a += u;
    s.m_r += u * ((p.m_v >> 16) & 255u);
    s.m_g += u * ((p.m_v >> 8) & 255u);
    s.m_b += u * (p.m_v & 255u);
    s.m_w += t;
}

void AddSample(TMotionSums& s, TPixel64 p, uint32_t t)
{
    const uint64_t u = static_cast<uint64_t>(t) * p.m_a;
    s.m_a += u;
    s.m_r += u * p.m_r;
    s.m_g += u * p.m_g;
    s.m_b += u * p.m_b;
    s.m_w += t;
}

// The average; `last` is the sample at l = steps (0 when it lay outside).
TPixel8 GetResult(const TMotionSums& s, TPixel8)
{
    return TPixel8{static_cast<uint8_t>(s.m_w == 0 ? 0 : s.m_a / s.m_w)};
}

TPixel32 GetResult(const TMotionSums& s, TPixel32 last)
{
    // Step 0 lands on the pixel itself with weight 100, so BlurTile does not produce this case;
    // the test guards the division.
    if (s.m_w == 0)
        return TPixel32{0};
    const uint32_t a = static_cast<uint32_t>(s.m_a / s.m_w);
    // With no alpha there is no colour average to divide out, so the result takes the colour of
    // the last sample and stays transparent.
    if (s.m_a == 0)
        return TPixel32{last.m_v & 0x00FFFFFFu};
    return TPixel32{a << 24 | static_cast<uint32_t>(s.m_r / s.m_a) << 16 | static_cast<uint32_t>(s.m_g / s.m_a) << 8 |
                    static_cast<uint32_t>(s.m_b / s.m_a)};
}

TPixel64 GetResult(const TMotionSums& s, TPixel64 last)
{
    if (s.m_w == 0)
        return TPixel64{0, 0, 0, 0};
    const uint16_t a = static_cast<uint16_t>(s.m_a / s.m_w);
    if (s.m_a == 0)
        return TPixel64{last.m_b, last.m_g, last.m_r, 0};
    // The braces follow the member order blue, green, red, alpha.
    return TPixel64{static_cast<uint16_t>(s.m_b / s.m_a), static_cast<uint16_t>(s.m_g / s.m_a),
                    static_cast<uint16_t>(s.m_r / s.m_a), a};
}

// The division truncates: 200 over 100 at m 128 gives 38300 / 255 = 150. The ends are exact, with
// 255 returning the result and 0 the source.
uint32_t Mix(uint32_t result, uint32_t source, uint32_t m)
{
    return (result * m + source * (255 - m)) / 255;
}

TPixel8 Blend(TPixel8 result, TPixel8 source, uint32_t m)
{
    return TPixel8{static_cast<uint8_t>(Mix(result.m_v, source.m_v, m))};
}

TPixel32 Blend(TPixel32 result, TPixel32 source, uint32_t m)
{
    uint32_t out = 0;
    // Alpha is the fourth byte and is mixed like the colours, each channel on its own.
    for (int32_t shift = 0; shift < 32; shift += 8)
        out |= Mix((result.m_v >> shift) & 255u, (source.m_v >> shift) & 255u, m) << shift;
    return TPixel32{out};
}

TPixel64 Blend(TPixel64 result, TPixel64 source, uint32_t m)
{
    return TPixel64{static_cast<uint16_t>(Mix(result.m_b, source.m_b, m)),
                    static_cast<uint16_t>(Mix(result.m_g, source.m_g, m)),
                    static_cast<uint16_t>(Mix(result.m_r, source.m_r, m)),
                    static_cast<uint16_t>(Mix(result.m_a, source.m_a, m))};
}

// A pixel known to lie inside the image.
template <class TTiled>
typename TTiled::TPixel ReadInside(const TTiled& image, int32_t x, int32_t y)
{
    // Tiles are numbered row by row, and an absent tile stands for its one value in m_uniform.
    // There is no range check, so callers must test the position first.
    const int32_t n = (x >> CImageTile8::kTileShift) + (y >> CImageTile8::kTileShift) * image.m_tilesX;
    const auto* tile = image.m_tiles[n];
    if (tile == nullptr)
        return image.m_uniform[n];
    return tile->GetPixel(x & CImageTile8::kTileMask, y & CImageTile8::kTileMask);
}

// One sample position along the line: the offset and the summed weights of
// every half-pixel step that lands on it.
struct TMotionTap {
    int32_t m_dx;
    int32_t m_dy;
    uint32_t m_weight;
};

// The steps -e .. e merged into taps; equal offsets are consecutive because
// the offsets grow monotonically with the step.
std::vector<TMotionTap> GetMotionTaps(int32_t stepX, int32_t stepY, int32_t e)
{
    const std::vector<uint32_t> weights = GetMotionWeights(e);
    std::vector<TMotionTap> taps;
    for (int32_t l = -e; l <= e; ++l) {
        // The product needs 64 bits, as l can reach 2000000 and a step 32768. The shift rounds
        // down, so at angle 0 with e 2 the steps -2 .. 2 land on -1, -1, 0, 0, 1. Their weights 1,
        // 31, 100, 31, 1 merge into three taps of 32, 131 and 1.
        const int32_t dx = static_cast<int32_t>((static_cast<int64_t>(l) * stepX) >> 16);
        const int32_t dy = static_cast<int32_t>((static_cast<int64_t>(l) * stepY) >> 16);
        const uint32_t w = weights[static_cast<size_t>(std::abs(l))];
        if (!taps.empty() && taps.back().m_dx == dx && taps.back().m_dy == dy)
            taps.back().m_weight += w;
        else
            taps.push_back(TMotionTap{dx, dy, w});
    }
    return taps;
}

bool IsInsideImage(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // A negative coordinate becomes a huge unsigned number, so one comparison covers both ends of
    // the range.
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(w) && static_cast<uint32_t>(y) < static_cast<uint32_t>(h);
}

// The sums over the taps of centre (x, y) when the taps' bounding box lies
// in the single source tile n: its pixels are addressed directly, an absent
// tile's value counts once with the total weight.
template <class TTiled>
void SumInTile(const TTiled& src, int32_t n, int32_t x, int32_t y, const std::vector<TMotionTap>& taps,
               uint32_t totalWeight, TMotionSums& sums)
{
    typedef typename TTiled::TPixel TPixel;
    const auto* tile = src.m_tiles[n];
    if (tile == nullptr) {
        // All taps would read the same value, so one sample with the total weight gives the same
        // sums.
        AddSample(sums, src.m_uniform[n], totalWeight);
        return;
    }
    // The tile's stride is in bytes; in pixels it can be used for indexing from the centre.
    const ptrdiff_t stride = tile->m_stride / static_cast<ptrdiff_t>(sizeof(TPixel));
    // The bounding box starts from offset (0, 0), so the centre lies in tile n too, and taps with
    // negative offsets still index inside its pixels.
    const TPixel* centre = reinterpret_cast<const TPixel*>(tile->m_pixels) +
                           (y & CImageTile8::kTileMask) * stride + (x & CImageTile8::kTileMask);
    for (const TMotionTap& tap : taps)
        AddSample(sums, centre[tap.m_dy * stride + tap.m_dx], tap.m_weight);
}

template <class TTiled>
void BlurTile(const TMotionBlurTile<TTiled>& job)
{
    typedef typename TTiled::TPixel TPixel;
    const TTiled& src = *job.m_src;
    const std::vector<TMotionTap> taps = GetMotionTaps(job.m_stepX, job.m_stepY, job.m_steps);
    // Starting at 0 rather than at the first tap keeps the centre pixel inside the box, which
    // SumInTile depends on.
    int32_t minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
    uint32_t totalWeight = 0;
    for (const TMotionTap& tap : taps) {
        minDx = std::min(minDx, tap.m_dx);
        maxDx = std::max(maxDx, tap.m_dx);
        minDy = std::min(minDy, tap.m_dy);
        maxDy = std::max(maxDy, tap.m_dy);
        totalWeight += tap.m_weight;
    }
    // The step l = e, whose pixel colours a transparent result.
    const TMotionTap& last = taps.back();
    // Tiles at the right and bottom edges may extend past the image; only the part inside it is
    // computed.
    const int32_t rows = std::min(kTile, src.m_height - job.m_tileY);
    const int32_t cols = std::min(kTile, src.m_width - job.m_tileX);
    const int32_t shift = CImageTile8::kTileShift;
    for (int32_t ly = 0; ly < rows; ++ly) {
        const int32_t y = job.m_tileY + ly;
        // The vertical half of the single-tile test does not depend on x, so it is made once per
        // row.
        const bool rowsInOneTile = y + minDy >= 0 && y + maxDy < src.m_height && (y + minDy) >> shift == (y + maxDy) >> shift;
        for (int32_t lx = 0; lx < cols; ++lx) {
            const int32_t x = job.m_tileX + lx;
            TMotionSums sums;
            // Box edges with equal tile numbers mean that all taps fall into one tile, and the
            // per-tap checks can be skipped.
            if (rowsInOneTile && x + minDx >= 0 && x + maxDx < src.m_width &&
                (x + minDx) >> shift == (x + maxDx) >> shift) {
                SumInTile(src, ((x + minDx) >> shift) + ((y + minDy) >> shift) * src.m_tilesX, x, y, taps,
                          totalWeight, sums);
            } else {
                // Samples outside the image are left out together with their weight, so edge
                // pixels average what exists instead of fading towards 0.
                for (const TMotionTap& tap : taps)
                    if (IsInsideImage(x + tap.m_dx, y + tap.m_dy, src.m_width, src.m_height))
                        AddSample(sums, ReadInside(src, x + tap.m_dx, y + tap.m_dy), tap.m_weight);
            }
            TPixel lastPixel;
            // The last sample matters only when no alpha was gathered, so it is read just for that
            // case. Outside the image it counts as zero.
            if (sums.m_a == 0 && IsInsideImage(x + last.m_dx, y + last.m_dy, src.m_width, src.m_height))
                lastPixel = ReadInside(src, x + last.m_dx, y + last.m_dy);
            else
                std::memset(static_cast<void*>(&lastPixel), 0, sizeof lastPixel);
            TPixel result = GetResult(sums, lastPixel);
            if (job.m_mask != nullptr) {
                // The mask is read at image coordinates plus the offset. Values below 255 mix in
                // the unblurred source, and 0 restores it exactly.
                const uint32_t m = job.m_mask->GetPixel(x + job.m_ofsX, y + job.m_ofsY).m_v;
                if (m != 255)
                    result = Blend(result, ReadInside(src, x, y), m);
            }
            // The destination is a single tile, so it takes tile coordinates, not x and y.
            job.m_dst->SetPixel(lx, ly, result);
        }
    }
}

template <class TTiled>
void BlurTileOf(void* param)
{
    // GetData must yield a pointer to a job of this same image type, as RunTilesOf stored it; the
    // cast from void* cannot check that.
    BlurTile(*static_cast<const TMotionBlurTile<TTiled>*>(static_cast<const TParallelFuncParam*>(param)->GetData()));
}

template <class TTiled>
void RunTilesOf(std::vector<TMotionBlurTile<TTiled>>& jobs, TProgressFunc progress, TParallelWorkFunc worker)
{
    std::vector<void*> items;
    items.reserve(jobs.size());
    // The items point into the jobs vector, so it must not grow or move while the workers run.
    for (TMotionBlurTile<TTiled>& job : jobs)
        items.push_back(&job);
    TParallelFunc run(worker, progress);
    ParallelFor(run, items);
}

// These overloads let the template MotionBlurOf reach the runner of its depth by the type of the
// job list.
void RunTiles(std::vector<TMotionBlurTile<CImageTile8>>& jobs, TProgressFunc progress)
{
    RunMotionBlurTiles8(jobs, progress);
}

void RunTiles(std::vector<TMotionBlurTile<CImageTile32>>& jobs, TProgressFunc progress)
{
    RunMotionBlurTiles32(jobs, progress);
}

void RunTiles(std::vector<TMotionBlurTile<CImageTile64>>& jobs, TProgressFunc progress)
{
    RunMotionBlurTiles64(jobs, progress);
}

// True for a tile that exists, whatever its pixels, or for an absent one whose uniform value
// differs byte for byte from the image default.
template <class TTiled>
bool HasValue(const TTiled& image, int32_t n)
{
    const auto& u = image.m_uniform[n];
    const auto& d = image.m_default;
    return image.m_tiles[n] != nullptr ||
           std::memcmp(&u, &d, sizeof(typename TTiled::TPixel)) != 0;
}

template <class TTiled>
bool HasValueNear(const TTiled& src, int32_t col, int32_t row, int32_t reach)
{
    // The neighbourhood is clamped to the tile grid, so the index stays valid at the borders.
    for (int32_t r = std::max(row - reach, 0); r <= std::min(row + reach, src.m_tilesY - 1); ++r)
        for (int32_t c = std::max(col - reach, 0); c <= std::min(col + reach, src.m_tilesX - 1); ++c)
            if (HasValue(src, c + r * src.m_tilesX))
                return true;
    return false;
}

template <class TTiled>
bool MotionBlurOf(const TFilterContext& ctx, const TTiled& src, TTiled& dst, double distance, double angle)
{
    // Written as a negated comparison so that NaN is refused too. The upper limit keeps 2 *
    // distance within 2000000, and unequal sizes would break the shared tile coordinates. In all
    // these cases the destination is untouched and the result is still true.
    if (!(distance >= 0.5) || !std::isfinite(distance) || !std::isfinite(angle) || distance > 1e6 ||
        dst.m_width != src.m_width || dst.m_height != src.m_height)
        return true;
    // Half a pixel along the angle, in radians, with 16 fractional bits: angle 0 gives 32768 and
    // 0.
    const int32_t stepX = static_cast<int32_t>(std::cos(angle) * 65536 * 0.5);
    const int32_t stepY = static_cast<int32_t>(std::sin(angle) * 65536 * 0.5);
    // Two steps per pixel: distance 10 gives 20 steps to each side.
    const int32_t e = static_cast<int32_t>(2 * distance);
    // Offsets cover only about e / 2 pixels, so counting e as whole pixels and adding one tile is
    // a generous bound.
    const int32_t reach = e / kTile + 1;
    int32_t col0 = 0, row0 = 0, cols = 0, rows = 0;
    GetTileSpan(ctx.m_rect, col0, row0, cols, rows);
    std::vector<TMotionBlurTile<TTiled>> jobs;
    for (int32_t row = std::max(row0, 0); row < std::min(row0 + rows, dst.m_tilesY); ++row)
        for (int32_t col = std::max(col0, 0); col < std::min(col0 + cols, dst.m_tilesX); ++col) {
            // With nothing but default values in reach the average cannot differ from them, so no
            // tile is requested and the destination is left alone.
            if (!HasValueNear(src, col, row, reach))
                continue;
            auto* tile = dst.GetTileForWrite(col, row);
            if (tile == nullptr)
                continue;
            jobs.push_back(TMotionBlurTile<TTiled>{stepX, stepY, e, tile, &src, col * kTile, row * kTile, ctx.m_mask,
                                                   ctx.m_ofsX, ctx.m_ofsY});
        }
    RunTiles(jobs, ctx.m_progress);
    return true;
}

template <class TTiled>
bool FilterMotionBlurOf(const TFilterContext& ctx, TTiled& image, double distance, double angle)
{
    // Tested here as well, to avoid copying the image for a blur that would do nothing.
    if (!(distance >= 0.5))
        return true;
    // Samples reach into neighbouring tiles that other jobs overwrite, so reading needs an
    // unchanged copy.
    const TTiled copy(image);
    // A copy of another size cannot serve as the source; the image is then left as it was.
    if (copy.m_width != image.m_width || copy.m_height != image.m_height)
        return true;
    return MotionBlurOf(ctx, copy, image, distance, angle);
}

} // namespace

// A bell curve cut to whole numbers, from 100 at the centre. Sigma grows with the step count, so
// the outermost weight is 1 for any positive count: 100 * exp(-4.59) is about 1.01. Two steps give
// 100, 31, 1. With 0 steps the loop does not run, so the zero sigma is not divided by.
std::vector<uint32_t> GetMotionWeights(int32_t steps)
{
    std::vector<uint32_t> w(static_cast<size_t>(std::max(steps, 0) + 1), 100);
    const double sigma = 0.33 * steps;
    for (int32_t i = 1; i <= steps; ++i)
        w[static_cast<size_t>(i)] = static_cast<uint32_t>(100.0 * std::exp(-double(i) * i / (2 * sigma * sigma)));
    return w;
}

bool FilterMotionBlur8(const TFilterContext& ctx, CImageTile8& image, double distance, double angle)
{
    return FilterMotionBlurOf(ctx, image, distance, angle);
}

bool FilterMotionBlur32(const TFilterContext& ctx, CImageTile32& image, double distance, double angle)
{
    return FilterMotionBlurOf(ctx, image, distance, angle);
}

bool FilterMotionBlur64(const TFilterContext& ctx, CImageTile64& image, double distance, double angle)
{
    return FilterMotionBlurOf(ctx, image, distance, angle);
}

// Unlike FilterMotionBlur8, this makes no copy: src and dst must be different images, or jobs
// would read pixels already blurred.
bool MotionBlur8(const TFilterContext& ctx, const CImageTile8& src, CImageTile8& dst, double distance, double angle)
{
    return MotionBlurOf(ctx, src, dst, distance, angle);
}

bool MotionBlur32(const TFilterContext& ctx, const CImageTile32& src, CImageTile32& dst, double distance,
                  double angle)
{
    return MotionBlurOf(ctx, src, dst, distance, angle);
}

bool MotionBlur64(const TFilterContext& ctx, const CImageTile64& src, CImageTile64& dst, double distance,
                  double angle)
{
    return MotionBlurOf(ctx, src, dst, distance, angle);
}

// The worker must match the depth of the jobs, since it receives them as untyped pointers.
void RunMotionBlurTiles8(std::vector<TMotionBlurTile<CImageTile8>>& jobs, TProgressFunc progress)
{
    RunTilesOf(jobs, progress, &MotionBlurTile8);
}

void RunMotionBlurTiles32(std::vector<TMotionBlurTile<CImageTile32>>& jobs, TProgressFunc progress)
{
    RunTilesOf(jobs, progress, &MotionBlurTile32);
}

void RunMotionBlurTiles64(std::vector<TMotionBlurTile<CImageTile64>>& jobs, TProgressFunc progress)
{
    RunTilesOf(jobs, progress, &MotionBlurTile64);
}

// A plain function with the void* signature of the parallel runner; it only fixes the image type
// for BlurTileOf.
void MotionBlurTile8(void* param)
{
    BlurTileOf<CImageTile8>(param);
}

void MotionBlurTile32(void* param)
{
    BlurTileOf<CImageTile32>(param);
}

void MotionBlurTile64(void* param)
{
    BlurTileOf<CImageTile64>(param);
}

} // namespace vask
