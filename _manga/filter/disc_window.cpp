/*
 * Finds the largest value under a disc by keeping one ring buffer per row of the disc. A step of
 * one pixel to the right replaces one entry in each ring, and any other move reloads them all. The
 * result is the largest of the ring maxima.
 */
#include "_manga/filter/disc_window.h"

#include "_manga/raster/disc.h"

#include <algorithm>

namespace vask {

void TDiscWindow::Slide(uint8_t v)
{
    const int32_t len = static_cast<int32_t>(m_ring.size());
    const int32_t pos = m_pos;
    m_ring[static_cast<size_t>(pos)] = v;
    m_pos = pos + 1 == len ? 0 : pos + 1;
    // A full rescan is needed only when the old maximum was overwritten. Otherwise a tie moves the
    // mark to the newer entry, which stays longest: sliding 9 into {5, 9, 2} at entry 0 marks
    // entry 0, so replacing entry 1 next needs no rescan.
    if (pos == m_maxPos)
        FindMax();
    else if (v >= GetMax())
        m_maxPos = pos;
}

void TDiscWindow::FindMax()
{
    int32_t best = 0;
    for (size_t i = 1; i < m_ring.size(); ++i)
        if (m_ring[i] > m_ring[static_cast<size_t>(best)])
            best = static_cast<int32_t>(i);
    m_maxPos = best;
}

CDiscWindowSet::CDiscWindowSet(int32_t radius)
{
    TDiscSpans spans;
    GetDiscSpans(spans, radius);
    // Spans come as pairs of points: the row offset is taken from the first and the half width
    // from the second. A half width of 3 makes a ring of 7 values.
    for (size_t i = 0; i + 1 < spans.size(); i += 2) {
        m_dy.push_back(spans[i].second);
        m_half.push_back(spans[i + 1].first);
    }
    m_windows.resize(m_dy.size());
    for (size_t k = 0; k < m_windows.size(); ++k)
        m_windows[k].m_ring.assign(static_cast<size_t>(2 * m_half[k] + 1), 0);
}

void CDiscWindowSet::Refill(const CImageTile8& image, int32_t x, int32_t y)
{
    for (size_t k = 0; k < m_windows.size(); ++k) {
        TDiscWindow& w = m_windows[k];
        for (size_t i = 0; i < w.m_ring.size(); ++i)
            w.m_ring[i] = image.GetPixel(x - m_half[k] + static_cast<int32_t>(i), y + m_dy[k]).m_v;
        // Entry 0 holds the leftmost pixel, the first to leave when the disc moves right.
        w.m_pos = 0;
        w.FindMax();
    }
}

void CDiscWindowSet::Advance(const CImageTile8& image, int32_t x, int32_t y)
{
    for (size_t k = 0; k < m_windows.size(); ++k)
        m_windows[k].Slide(image.GetPixel(x + m_half[k], y + m_dy[k]).m_v);
}

uint8_t CDiscWindowSet::GetMax(const CImageTile8& image, int32_t x, int32_t y)
{
    // Only coordinates are compared, so calls along a row must pass the same, unchanged image.
    if (y == m_lastY && x == m_lastX + 1)
        Advance(image, x, y);
    else
        Refill(image, x, y);
    m_lastX = x;
    m_lastY = y;
    uint8_t best = 0;
    for (const TDiscWindow& w : m_windows) {
        best = std::max(best, w.GetMax());
        // No byte can exceed 255. Stopping is harmless, as every window was already brought up to
        // date above.
        if (best == 255)
            break;
    }
    return best;
}

} // namespace vask
