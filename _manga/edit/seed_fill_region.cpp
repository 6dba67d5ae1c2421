/*
 * Fills a region in two queue-driven scanline passes, with out serving as the visited map. The
 * first pass spreads over pixels equal to the seed's region value, and a scan that meets a
 * non-zero stop pixel parks it in a second queue. Once the first queue is empty, the second pass
 * spreads from the parked pixels over stop value 255, no longer looking at region or allow. A
 * point is tested when it is taken, not when it is queued, so duplicates are dropped there.
 */
#include "_manga/edit/seed_fill_region.h"

#include "_manga/edit/seed_queue.h"
#include "_manga/image/image_tile.h"

#include <climits>

namespace vask {

namespace {

class CRegionFill {
public:
    CRegionFill(const CImageTile8& region, CImageTile8& out, const CImageTile8& stop, const CImageTile8& allow,
                uint8_t value, const TRect* rect, TFillResult& result)
        : m_region(region), m_out(out), m_stop(stop), m_allow(allow), m_value(value), m_rect(rect), m_result(result),
          m_width(region.m_width), m_height(region.m_height)
    {
        // Without a rect the limits let every column pass. The right limit is summed in 64 bits,
        // so x + w cannot overflow; x 10 and w 5 give columns 10 to 14.
        m_left = rect != nullptr ? rect->x : INT32_MIN;
        m_right = rect != nullptr ? static_cast<int64_t>(rect->x) + rect->w : INT64_MAX;
    }

    void Run(int32_t sx, int32_t sy)
    {
        m_seed = Value(m_region, sx, sy);
        m_queue.Push(sx, sy);
        while (!m_queue.IsEmpty()) {
            const TSeedPoint p = m_queue.Pop();
            if (ShouldFill(p))
                FillRegionRun(p.x, p.y);
        }
        while (!m_stopSeeds.IsEmpty()) {
            const TSeedPoint p = m_stopSeeds.Pop();
            if (ShouldFill(p))
                FillStopRun(p.x, p.y);
        }
    }

private:
    static uint8_t Value(const CImageTile8& image, int32_t x, int32_t y) { return image.GetPixel(x, y).m_v; }

    // Tests rows only, since a run stays in one row; the scans check columns through InColumns.
    bool ShouldFill(TSeedPoint p) const
    {
        if (m_rect != nullptr && (p.y < m_rect->y || p.y >= static_cast<int64_t>(m_rect->y) + m_rect->h))
            return false;
        return Value(m_out, p.x, p.y) == 0;
    }

    bool InColumns(int32_t x) const { return x >= 0 && x < m_width && x >= m_left && x < m_right; }

    void CheckRowEdges(int32_t y)
    {
        if (y == 0 || y == m_height - 1)
            m_result.edge = 1;
    }

    // Phase 1: the run of the seed's region value through (px, py).
    void FillRegionRun(int32_t px, int32_t py)
    {
        // Both directions start at px, so each scan needs its own armed flags and end; end stays
        // -1 when nothing was written.
        for (int32_t step = -1; step <= 1; step += 2) {
            bool armed[2] = {true, true};
            int32_t x = px;
            int32_t end = -1;
            for (; InColumns(x) && Value(m_region, x, py) == m_seed; x += step) {
                // Allow is tested before stop: a pixel with allow 0 sets leak and is not parked,
                // even on a line.
                if (Value(m_allow, x, py) == 0) {
                    m_result.leak = 1;
                    break;
                }
                if (Value(m_stop, x, py) != 0) {
                    m_stopSeeds.Push(x, py);
                    break;
                }
                m_out.SetPixel(x, py, TPixel8{m_value});
                VisitRegionNeighbours(x, x == px ? x : x - step, py, armed);
                end = x;
            }
            if (x < 0 || x >= m_width)
                m_result.edge = 1;
            if (end >= 0) {
                // Queued whatever armed says, which gives the far end of a neighbour run a seed
                // even if a stop pixel cuts that run.
                PushRegionPixel(end, py - 1);
                PushRegionPixel(end, py + 1);
            }
        }
    }

    void PushRegionPixel(int32_t x, int32_t y)
    {
        if (y >= 0 && y < m_height && Value(m_region, x, y) == m_seed)
            m_queue.Push(x, y);
    }

    // previous: the pixel the scan wrote before x (x itself for the first).
    void VisitRegionNeighbours(int32_t x, int32_t previous, int32_t y, bool (&armed)[2])
    {
        CheckRowEdges(y);
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t ny = side == 0 ? y - 1 : y + 1;
            if (ny < 0 || ny >= m_height)
                continue;
            // A change of allow splits the neighbour run, because a scan there ends at allow 0.
            // With matching region values and allow 255 255 0 255, pixels 0, 2 and 3 are queued.
            if (previous != x && Value(m_allow, x, ny) != Value(m_allow, previous, ny))
                armed[side] = true;
            if (Value(m_region, x, ny) == m_seed) {
                if (armed[side])
                    m_queue.Push(x, ny);
                armed[side] = false;
            } else {
                armed[side] = true;
            }
        }
    }

    // Phase 2: the run of stop value 255 through (px, py).
    void FillStopRun(int32_t px, int32_t py)
    {
        // A parked pixel with a stop value other than 255 fails the first test, so 128 ends a
        // first-pass scan but is not filled here.
        for (int32_t step = -1; step <= 1; step += 2) {
            bool armed[2] = {true, true};
            int32_t x = px;
            for (; InColumns(x) && Value(m_stop, x, py) == 255; x += step) {
                m_out.SetPixel(x, py, TPixel8{m_value});
                AddFillCount(m_result.count, 1);
                VisitStopNeighbours(x, py, armed);
            }
            if (x < 0 || x >= m_width)
                m_result.edge = 1;
        }
    }

    void VisitStopNeighbours(int32_t x, int32_t y, bool (&armed)[2])
    {
        CheckRowEdges(y);
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t ny = side == 0 ? y - 1 : y + 1;
            if (ny < 0 || ny >= m_height)
                continue;
            if (Value(m_stop, x, ny) == 255) {
                // Only the first pixel of each neighbour run is queued: for 255 255 0 255 that is
                // pixels 0 and 3.
                if (armed[side])
                    m_stopSeeds.Push(x, ny);
                armed[side] = false;
            } else {
                armed[side] = true;
            }
        }
    }

    const CImageTile8& m_region;
    CImageTile8& m_out;
    const CImageTile8& m_stop;
    const CImageTile8& m_allow;
    uint8_t m_value;
    const TRect* m_rect;
    TFillResult& m_result;
    int32_t m_width;
    int32_t m_height;
    int32_t m_left;
    int64_t m_right;
    uint8_t m_seed = 0;
    CSeedQueue<> m_queue;
    CSeedQueue<> m_stopSeeds;
};

bool SameSize(const CImageTile8& a, const CImageTile8& b)
{
    return a.m_width == b.m_width && a.m_height == b.m_height;
}

} // namespace

int32_t SeedFillRegion(const CImageTile8& region, CImageTile8& out, const CImageTile8& stop,
                       const CImageTile8& allow, int32_t sx, int32_t sy, uint8_t value, const TRect* rect,
                       TFillResult& result)
{
    if (sx < 0 || sy < 0 || sx >= region.m_width || sy >= region.m_height)
        return 0;
    // A filled pixel is known by out being non-zero, so with value 0 the queue would keep
    // refilling itself.
    if (value == 0 || !SameSize(region, out) || !SameSize(region, stop) || !SameSize(region, allow))
        return 0;
    CRegionFill fill(region, out, stop, allow, value, rect, result);
    fill.Run(sx, sy);
    // Says the arguments were accepted, not that a pixel was written: a seed outside rect also
    // gives 1.
    return 1;
}

} // namespace vask
