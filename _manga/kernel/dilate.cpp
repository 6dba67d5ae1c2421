/*
 * Dilates by spreading: each run of equal source values raises the destination pixels within the
 * radius to at least that value, along rows or along columns. DilatePass clears the destination,
 * plans the tile jobs and runs them in waves, one wave after another. The square chains a row pass
 * and a column pass, the cross merges two separate passes over the original, and the disc starts
 * from both and computes exact values only where they differ. The shapes work on temporaries and
 * replace the image as their last step.
 */
#include "_manga/kernel/dilate.h"

#include "_manga/core/parallel.h"
#include "_manga/kernel/disc_window.h"
#include "_manga/image/blt.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kTile = CImageTile8::kTileSize;

// Summed-area table over the tile grid of a per-tile flag.
class CTileCounts {
public:
    // The sums have one extra row and column of zeros, so entry (c + 1, r + 1) counts the flagged
    // tiles in columns 0..c and rows 0..r and the first row and column need no special case.
    template <class TFlag>
    CTileCounts(const CImageTile8& image, TFlag flag)
        : m_cols(image.m_tilesX), m_sums(static_cast<size_t>(image.m_tilesX + 1) * (image.m_tilesY + 1), 0)
    {
        // Row by row from the left, because each entry is built from those to its left and above;
        // the diagonal one is in both and is taken off once.
        for (int32_t row = 0; row < image.m_tilesY; ++row)
            for (int32_t col = 0; col < image.m_tilesX; ++col)
                At(col + 1, row + 1) = At(col, row + 1) + At(col + 1, row) - At(col, row) +
                                       (flag(image, col + row * image.m_tilesX) ? 1 : 0);
    }
    // Tiles flagged in columns c0..c1 and rows r0..r1 (clipped to the grid).
    int32_t Count(int32_t c0, int32_t r0, int32_t c1, int32_t r1, int32_t tilesY) const
    {
        // Callers pass a reach that may stick out of the grid on any side.
        c0 = std::max(c0, 0);
        r0 = std::max(r0, 0);
        c1 = std::min(c1, m_cols - 1);
        r1 = std::min(r1, tilesY - 1);
        if (c0 > c1 || r0 > r1)
            return 0;
        // In a 3 x 3 grid with every tile flagged, Count(1, 1, 2, 2) is 9 - 3 - 3 + 1 = 4.
        return Get(c1 + 1, r1 + 1) - Get(c0, r1 + 1) - Get(c1 + 1, r0) + Get(c0, r0);
    }

private:
    int32_t& At(int32_t c, int32_t r) { return m_sums[static_cast<size_t>(r) * (m_cols + 1) + c]; }
    int32_t Get(int32_t c, int32_t r) const { return m_sums[static_cast<size_t>(r) * (m_cols + 1) + c]; }

    int32_t m_cols;
    std::vector<int32_t> m_sums;
};

// An allocated tile counts as content without a look at its pixels, so one holding only zeros
// costs a job but does not change the result.
bool HasValue(const CImageTile8& image, int32_t n)
{
    return image.m_tiles[n] != nullptr || image.m_uniform[n].m_v != image.m_default.m_v;
}

// Only an absent tile of value 255 is recognised; an allocated one filled with 255 takes the
// ordinary path to the same result.
bool IsFull(const CImageTile8& image, int32_t n)
{
    return image.m_tiles[n] == nullptr && image.m_uniform[n].m_v == 255;
}

// Raises the destination pixels from a to b (along the pass) on line c
// (across it) to v. An absent tile above v is left alone.
template <bool kH>
void RaiseRun(CImageTile8& dst, int32_t c, int32_t a, int32_t b, uint8_t v)
{
    // A run widened by the radius can start before the image or end after it.
    a = std::max(a, 0);
    b = std::min(b, (kH ? dst.m_width : dst.m_height) - 1);
    if (a > b)
        return;
    const int32_t across = c >> CImageTile8::kTileShift;
    const int32_t inAcross = c & CImageTile8::kTileMask;
    for (int32_t t = a >> CImageTile8::kTileShift; t <= b >> CImageTile8::kTileShift; ++t) {
        const int32_t col = kH ? t : across;
        const int32_t row = kH ? across : t;
        const int32_t n = col + row * dst.m_tilesX;
        if (dst.m_tiles[n] == nullptr && dst.m_uniform[n].m_v > v)
            continue;
        CImage8* tile = dst.GetTileForWriteUnchecked(col, row);
        if (tile == nullptr)
            continue;
        // The part of the run inside tile t, counted from the tile's start. With tiles of 128, a
        // run 120..140 becomes 120..127 in tile 0 and 0..12 in tile 1.
        const int32_t first = std::max(a, t * kTile) - t * kTile;
        const int32_t last = std::min(b, t * kTile + kTile - 1) - t * kTile;
        const ptrdiff_t stride = tile->m_stride;
        const ptrdiff_t step = kH ? 1 : stride;
        uint8_t* p = tile->m_pixels + (kH ? inAcross * stride + first : first * stride + inAcross);
        for (int32_t i = first; i <= last; ++i, p += step)
            *p = std::max(*p, v);
    }
}

template <bool kH>
void DilateTile(int32_t col, int32_t row, const CImageTile8& src, CImageTile8& dst, int32_t r)
{
    // The casts turn negative indices into huge values, so one comparison rejects both ends. The
    // sizes must agree because source positions are used directly as destination positions.
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(src.m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(src.m_tilesY) || dst.m_width != src.m_width ||
        dst.m_height != src.m_height)
        return;
    const int32_t n = col + row * src.m_tilesX;
    const CImage8* tile = src.m_tiles[n];
    const uint8_t uniform = src.m_uniform[n].m_v;
    const int32_t alongStart = (kH ? col : row) * kTile;
    const int32_t acrossStart = (kH ? row : col) * kTile;
    // The last tile of a row or column may stick out of the image; the part outside must not
    // spread into it.
    const int32_t alongCount = std::min(kTile, (kH ? src.m_width : src.m_height) - alongStart);
    const int32_t acrossCount = std::min(kTile, (kH ? src.m_height : src.m_width) - acrossStart);
    for (int32_t q = 0; q < acrossCount; ++q) {
        const int32_t c = acrossStart + q;
        // Every line of an absent tile is a single run of its uniform value.
        if (tile == nullptr) {
            if (uniform != 0)
                RaiseRun<kH>(dst, c, alongStart - r, alongStart + alongCount - 1 + r, uniform);
            continue;
        }
        const ptrdiff_t stride = tile->m_stride;
        const ptrdiff_t step = kH ? 1 : stride;
        const uint8_t* line = tile->m_pixels + (kH ? q * stride : q);
        int32_t p = 0;
        while (p < alongCount) {
            // Equal neighbours are raised together: a value 7 at positions 10..12 with r = 5
            // becomes one RaiseRun over 5..17 instead of three overlapping ones. Runs of 0 are
            // skipped, as they cannot raise anything.
            const uint8_t v = line[p * step];
            int32_t j = p + 1;
            while (j < alongCount && line[j * step] == v)
                ++j;
            if (v != 0)
                RaiseRun<kH>(dst, c, alongStart + p - r, alongStart + j - 1 + r, v);
            p = j;
        }
    }
}

// Plans and runs one pass; false when the progress callback stopped it.
template <bool kH>
bool DilatePass(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress)
{
    // The destination is cleared next, which would wipe the source if both were one image.
    if (&src == &dst)
        return false;
    dst.Clear();
    if ((dst.m_width != src.m_width || dst.m_height != src.m_height) && !dst.Resize(src.m_width, src.m_height))
        return false;
    // A radius beyond the longer side reaches no further pixels. The limit keeps the number of
    // waves small and the additions in range: 300 x 200 with radius 10000 uses r = 300, s = 3 and
    // 7 waves.
    const int32_t r = std::min(std::max(radius, 0), std::max(src.m_width, src.m_height));
    const int32_t s = GetDilateReach(r);
    const CTileCounts content(src, &HasValue);
    const CTileCounts full(src, &IsFull);
    // A job writes at most s tiles to each side, so jobs 2 * s + 1 tiles apart share no
    // destination tile. With r = 100, s is 1 and there are 3 waves; tiles 0, 3 and 6 run together.
    const int32_t waves = 2 * s + 1;
    std::vector<std::vector<TDilateJob>> jobs(static_cast<size_t>(waves));
    for (int32_t row = 0; row < src.m_tilesY; ++row) {
        for (int32_t col = 0; col < src.m_tilesX; ++col) {
            if (content.Count(col - s, row - s, col + s, row + s, src.m_tilesY) == 0)
                continue;
            // Positions outside the grid hold nothing that could lower a maximum.
            const int32_t c0 = kH ? std::max(col - s, 0) : col;
            const int32_t c1 = kH ? std::min(col + s, src.m_tilesX - 1) : col;
            const int32_t r0 = kH ? row : std::max(row - s, 0);
            const int32_t r1 = kH ? row : std::min(row + s, src.m_tilesY - 1);
            // All tiles within reach along the pass are 255, so the result is 255 throughout. The
            // tile's own job can be left out as well: the tiles it would spread to are full
            // themselves and get 255 from their own fill or job.
            if (full.Count(c0, r0, c1, r1, src.m_tilesY) == (c1 - c0 + 1) * (r1 - r0 + 1)) {
                dst.FillTile(col, row, TPixel8{255});
                continue;
            }
            // Destination tiles are requested here, on the planning thread, before any worker
            // starts; the workers fetch theirs with the unchecked call.
            dst.GetTileForWrite(kH ? col - 1 : col, kH ? row : row - 1);
            dst.GetTileForWrite(col, row);
            jobs[static_cast<size_t>((kH ? col : row) % waves)].push_back(
                TDilateJob{kH, &src, &dst, col, row, r});
        }
    }
    for (std::vector<TDilateJob>& wave : jobs) {
        // One run of consecutive jobs per worker: a tile's job is short, so
        // a work item per tile would spend its time waking workers.
        const size_t count = wave.size();
        const size_t parts = std::min(count, static_cast<size_t>(IsMultiThread() ? GetThreadCount() : 1));
        std::vector<TDilateJobRange> ranges;
        // Cuts the wave into nearly equal consecutive parts: 10 jobs in 4 parts split at 0, 2, 5,
        // 7 and 10. An empty wave has no parts.
        for (size_t k = 0; k < parts; ++k)
            ranges.push_back(TDilateJobRange{wave.data() + count * k / parts, wave.data() + count * (k + 1) / parts});
        // The pointers are taken only after ranges has stopped growing, since push_back may move
        // its elements.
        std::vector<void*> items;
        for (TDilateJobRange& range : ranges)
            items.push_back(&range);
        TParallelFunc run(&RunDilateJob, progress);
        ParallelFor(run, items);
        if (run.m_state == PARALLEL_CANCELLED)
            return false;
    }
    return true;
}

// image = max(image - src, 0), saturating.
void Subtract(CImageTile8& image, const CImageTile8& src)
{
    TBltContext<CImageTile8> ctx;
    ctx.m_op = PAINT_PROTECT_SUB;
    BltWhole<CImageTile8, CImageTile8>(ctx, image, 0, 0, src);
}

// image = the pixel-wise maximum of a and b (both of its size), tile by
// tile: two absent tiles give an absent tile of the larger value.
void MergeMax(CImageTile8& image, const CImageTile8& a, const CImageTile8& b)
{
    // The image is cleared before a and b are read, so neither of them may be the image itself.
    image.Clear();
    for (int32_t n = 0; n < image.m_tileCount; ++n) {
        const int32_t col = n % image.m_tilesX;
        const int32_t row = n / image.m_tilesX;
        const CImage8* ta = a.m_tiles[n];
        const CImage8* tb = b.m_tiles[n];
        if (ta == nullptr && tb == nullptr) {
            image.FillTile(col, row, TPixel8{std::max(a.m_uniform[n].m_v, b.m_uniform[n].m_v)});
            continue;
        }
        CImage8* tile = image.GetTileForWrite(col, row);
        if (tile == nullptr)
            continue;
        for (int32_t y = 0; y < kTile; ++y) {
            uint8_t* d = tile->m_pixels + y * tile->m_stride;
            // Where only one of the two tiles exists, the uniform value of the absent one stands
            // in for its pixels.
            const uint8_t* pa = ta != nullptr ? ta->m_pixels + y * ta->m_stride : nullptr;
            const uint8_t* pb = tb != nullptr ? tb->m_pixels + y * tb->m_stride : nullptr;
            for (int32_t x = 0; x < kTile; ++x)
                d[x] = std::max(pa != nullptr ? pa[x] : a.m_uniform[n].m_v, pb != nullptr ? pb[x] : b.m_uniform[n].m_v);
        }
    }
}

// Pixels (x, y) where the square and the cross results differ get the
// maximum over the disc; everything else stays 0.
bool DilateDiscRows(const CImageTile8& image, const CImageTile8& differ, CImageTile8& exact, int32_t r,
                    TProgressFunc progress)
{
    // The windows slide cheaply only from one x to the next on the same row, which is why the walk
    // goes along whole rows and not tile by tile.
    CDiscWindowSet windows(r);
    for (int32_t y = 0; y < image.m_height; ++y) {
        const int32_t tileRow = y >> CImageTile8::kTileShift;
        for (int32_t col = 0; col < differ.m_tilesX; ++col) {
            const int32_t n = col + tileRow * differ.m_tilesX;
            const CImage8* tile = differ.m_tiles[n];
            if (tile == nullptr && differ.m_uniform[n].m_v == 0)
                continue;
            const int32_t x1 = std::min(image.m_width, (col + 1) * kTile);
            for (int32_t x = col * kTile; x < x1; ++x) {
                const uint8_t d =
                    tile != nullptr ? tile->m_pixels[(y & CImageTile8::kTileMask) * tile->m_stride + (x & CImageTile8::kTileMask)]
                                    : differ.m_uniform[n].m_v;
                if (d != 0)
                    exact.SetPixel(x, y, TPixel8{windows.GetMax(image, x, y)});
            }
        }
        if (y % 10 == 0 && !SetProgress(progress, y * 100.0 / image.m_height))
            return false;
    }
    return true;
}

} // namespace

// The extra tile is needed because even a radius of 1 crosses into the next tile from a pixel at
// the edge: 0..127 give 1, 128 gives 2.
int32_t GetDilateReach(int32_t radius)
{
    return radius / 128 + 1;
}

void DilateTileRows8(int32_t col, int32_t row, const CImageTile8& src, CImageTile8& dst, int32_t radius)
{
    DilateTile<true>(col, row, src, dst, radius);
}

void DilateTileColumns8(int32_t col, int32_t row, const CImageTile8& src, CImageTile8& dst, int32_t radius)
{
    DilateTile<false>(col, row, src, dst, radius);
}

void RunDilateJob(void* param)
{
    const auto* range = static_cast<const TDilateJobRange*>(static_cast<const TParallelFuncParam*>(param)->GetData());
    for (const TDilateJob* job = range->m_begin; job != range->m_end; ++job) {
        if (job->m_horizontal)
            DilateTileRows8(job->m_col, job->m_row, *job->m_src, *job->m_dst, job->m_radius);
        else
            DilateTileColumns8(job->m_col, job->m_row, *job->m_src, *job->m_dst, job->m_radius);
    }
}

bool DilateRows8(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress)
{
    return DilatePass<true>(src, dst, radius, progress);
}

bool DilateColumns8(const CImageTile8& src, CImageTile8& dst, int32_t radius, TProgressFunc progress)
{
    return DilatePass<false>(src, dst, radius, progress);
}

bool DilateSquare8(CImageTile8& image, int32_t radius, TProgressFunc progress)
{
    if (radius <= 0)
        return true;
    CImageTile8 rows(image.m_width, image.m_height);
    CImageTile8 result(image.m_width, image.m_height);
    // The column pass reads the row result, so each pixel gets the maximum of row maxima, which is
    // the whole square.
    if (!DilateRows8(image, rows, radius, progress) || !DilateColumns8(rows, result, radius, progress))
        return false;
    image.Copy(result);
    return true;
}

bool DilateCross8(CImageTile8& image, int32_t radius, TProgressFunc progress)
{
    if (radius <= 0)
        return true;
    CImageTile8 rows(image.m_width, image.m_height);
    CImageTile8 columns(image.m_width, image.m_height);
    // Both passes read the untouched image; feeding one into the other would give the square.
    if (!DilateRows8(image, rows, radius, progress) || !DilateColumns8(image, columns, radius, progress))
        return false;
    MergeMax(image, rows, columns);
    return true;
}

bool DilateDisc8(CImageTile8& image, int32_t radius, TProgressFunc progress)
{
    if (radius <= 0)
        return true;
    // The disc of radius 1 is the cross.
    if (radius == 1)
        return DilateCross8(image, radius, progress);
    CImageTile8 square(image);
    CImageTile8 cross(image);
    if (!DilateSquare8(square, radius, progress) || !DilateCross8(cross, radius, progress))
        return false;
    // The cross lies inside the disc and the disc inside the square, so where both results agree
    // the disc has that value too. What is left above 0 marks the pixels still to be computed.
    Subtract(square, cross);
    // DilateDiscRows can pass over a whole tile only if it is absent with value 0, so this comes
    // first.
    square.Optimize();
    CImageTile8 exact(image.m_width, image.m_height);
    if (!DilateDiscRows(image, square, exact, radius, progress))
        return false;
    // exact is 0 where nothing was computed, so the cross value stands there. With square 200,
    // cross 50 and a disc maximum of 120, the pixel gets max(50, 120) = 120.
    MergeMax(image, cross, exact);
    image.Optimize();
    return true;
}

} // namespace vask
