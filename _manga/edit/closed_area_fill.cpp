/*
 * Fills the area around a seed run by run, in up to two stages. Run pops seeds and hands them to
 * FillRun, which walks left and right along the row while VisitNeighbours queues seeds in the rows
 * above and below. Gap pixels met on the way stop the walk and collect in a second queue, which
 * FillGaps drains afterwards when nothing leaked. The output mask doubles as the record of what is
 * done, so the fill value must not be 0.
 */
#include "_manga/edit/closed_area_fill.h"

#include "_manga/edit/seed_queue.h"
#include "_manga/image/image_tile.h"

namespace vask {

namespace {

// Works on references to the caller's images and result for the length of one fill. The result is
// not reset here: a leak or edge flag already set in it stays set.
class CClosedAreaFill {
public:
    CClosedAreaFill(const CImageTile1& line, CImageTile8& out, const CImageTile8& region, const CImageTile1* gap,
                    uint8_t value, TFillResult& result)
        : m_line(line), m_out(out), m_region(region), m_gap(gap), m_value(value), m_result(result),
          m_width(line.m_width), m_height(line.m_height)
    {
    }

    void Run(int32_t x, int32_t y)
    {
        // Taken from the seed, so a seed on a line pixel fills the connected line pixels instead
        // of the space between them.
        m_bit = LineBit(x, y);
        m_queue.Push(x, y);
        while (!m_queue.IsEmpty()) {
            const TSeedPoint p = m_queue.Pop();
            // A pixel can be queued more than once, or be filled by another run before its turn;
            // such seeds are dropped here.
            if (!IsFilled(p.x, p.y) && !IsGap(p.x, p.y))
                FillRun(p.x, p.y);
        }
        // After a leak the queued gap pixels are left alone, since the area they border is not
        // closed.
        if (m_gap != nullptr && m_result.leak == 0)
            FillGaps();
    }

private:
    uint8_t LineBit(int32_t x, int32_t y) const { return m_line.GetPixel(x, y).m_v; }
    bool IsFilled(int32_t x, int32_t y) const { return m_out.GetPixel(x, y).m_v != 0; }
    bool InRegion(int32_t x, int32_t y) const { return m_region.GetPixel(x, y).m_v != 0; }
    bool IsGap(int32_t x, int32_t y) const { return m_gap != nullptr && m_gap->GetPixel(x, y).m_v != 0; }

    // Whether the scan continues past (x, y): inside the region, not a gap
    // pixel (kept for the gap stage), of the seed's line bit.
    bool Passes(int32_t x, int32_t y)
    {
        if (!InRegion(x, y)) {
            m_result.leak = 1;
            return false;
        }
        if (IsGap(x, y)) {
            m_gaps.Push(x, y);
            return false;
        }
        return LineBit(x, y) == m_bit;
    }

    // The rows above and below a visited pixel: leaks, borders, gap pixels
    // and one seed per run of pixels of the seed's line bit.
    void VisitNeighbours(int32_t x, int32_t y, bool (&armed)[2])
    {
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t ny = side == 0 ? y - 1 : y + 1;
            // A row outside the image counts as touching the border, not as a leak.
            if (ny < 0 || ny >= m_height) {
                m_result.edge = 1;
                continue;
            }
            if (IsGap(x, ny))
                m_gaps.Push(x, ny);
            if (!InRegion(x, ny)) {
                m_result.leak = 1;
                armed[side] = true;
            } else if (LineBit(x, ny) == m_bit) {
                if (armed[side])
                    m_queue.Push(x, ny);
                armed[side] = false;
            } else {
                armed[side] = true;
            }
        }
    }

    void FillRun(int32_t px, int32_t py)
    {
        bool armed[2] = {true, true};
        int32_t k = px;
        for (; k >= 0 && Passes(k, py); --k)
            VisitNeighbours(k, py, armed);
        if (k < 0)
            m_result.edge = 1;
        // The right scan starts again at px, so a seed above or below px can be queued twice; Run
        // drops the second.
        armed[0] = armed[1] = true;
        int32_t j = px;
        for (; j < m_width && Passes(j, py); ++j)
            VisitNeighbours(j, py, armed);
        if (j >= m_width)
            m_result.edge = 1;
        // Both scans stop one pixel outside the run: with px = 5 and pixels 3 to 7 passing, k is 2
        // and j is 8, so 8 - 1 - 2 = 5 pixels are filled. A seed that fails Passes leaves k = j =
        // px and nothing is written.
        if (j - 1 >= k + 1) {
            m_out.BlendHLine(k + 1, j - 1, py, TPixel8{m_value}, 255);
            AddFillCount(m_result.count, j - 1 - k);
        }
    }

    // The gap stage: the gap pixels met by the area, and those connected to them.
    void FillGaps()
    {
        while (!m_gaps.IsEmpty()) {
            const TSeedPoint p = m_gaps.Pop();
            if (!IsFilled(p.x, p.y))
                FillGapRun(p.x, p.y);
        }
    }

    // A gap pixel of the line image's area not filled yet.
    bool IsOpenGap(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && !IsFilled(x, y) && IsGap(x, y);
    }

    void FillGapRun(int32_t gx, int32_t gy)
    {
        int32_t k = gx;
        for (; IsOpenGap(k, gy); --k)
            QueueGapNeighbours(k, gy);
        // Nothing is written until both scans end, so gx is still open when this one starts from
        // it.
        int32_t j = gx;
        for (; IsOpenGap(j, gy); ++j)
            QueueGapNeighbours(j, gy);
        if (j - 1 >= k + 1) {
            m_out.BlendHLine(k + 1, j - 1, gy, TPixel8{m_value}, 255);
            AddFillCount(m_result.gapCount, j - 1 - k);
        }
    }

    void QueueGapNeighbours(int32_t x, int32_t y)
    {
        if (IsOpenGap(x, y - 1))
            m_gaps.Push(x, y - 1);
        if (IsOpenGap(x, y + 1))
            m_gaps.Push(x, y + 1);
    }

    const CImageTile1& m_line;
    CImageTile8& m_out;
    const CImageTile8& m_region;
    const CImageTile1* m_gap;
    uint8_t m_value;
    TFillResult& m_result;
    int32_t m_width;
    int32_t m_height;
    uint8_t m_bit = 0;
    CSeedQueue<> m_queue;
    // May hold the same pixel several times; FillGaps skips it once it is filled.
    CSeedQueue<> m_gaps;
};

bool RunClosedAreaFill(int32_t x, int32_t y, const CImageTile1& line, CImageTile8& out, const CImageTile8& region,
                       const CImageTile1* gap, uint8_t value, TFillResult& result)
{
    if (x < 0 || y < 0 || x >= line.m_width || y >= line.m_height)
        return false;
    // With value 0 a filled pixel would still look unfilled to IsFilled, and its neighbours would
    // keep queueing it.
    if (value == 0 || out.m_width != line.m_width || out.m_height != line.m_height)
        return false;
    CClosedAreaFill fill(line, out, region, gap, value, result);
    fill.Run(x, y);
    return true;
}

} // namespace

bool FillClosedArea(int32_t x, int32_t y, const CImageTile1& line, CImageTile8& out, const CImageTile8& region,
                    uint8_t value, int32_t, TFillResult& result)
{
    // Without a gap image IsGap is false everywhere and the second stage is skipped.
    return RunClosedAreaFill(x, y, line, out, region, nullptr, value, result);
}

bool FillClosedAreaGap(int32_t x, int32_t y, const CImageTile1& line, CImageTile8& out, const CImageTile8& region,
                       const CImageTile1& gap, uint8_t value, int32_t, TFillResult& result)
{
    return RunClosedAreaFill(x, y, line, out, region, &gap, value, result);
}

} // namespace vask
