/*
 * Finds the largest or smallest value in a disc around a pixel, keeping one ring of values for
 * each row of the disc along with the place of its best value. A step of one pixel to the right
 * replaces one value per ring; any other move refills them all. Only the last position is
 * remembered, so one set must stay with one unchanged image.
 */
#include "_manga/kernel/disc_window.h"

#include "_manga/raster/disc.h"

#include <algorithm>

namespace vask {

namespace {

uint8_t ReadWindowValue(const CImageTile8& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v;
}

} // namespace

void TDiscWindow::Slide(uint8_t v)
{
    const int32_t len = static_cast<int32_t>(m_ring.size());
    const int32_t pos = m_pos;
    m_ring[static_cast<size_t>(pos)] = v;
    m_pos = pos + 1 == len ? 0 : pos + 1;
    // A full search is needed only when the overwritten value, the oldest, was the best; otherwise
    // the new value is compared with the best alone.
    if (pos == m_bestPos)
        FindBest();
    else if (Beats(v, GetBest()))
        m_bestPos = pos;
}

void TDiscWindow::FindBest()
{
    const int32_t len = static_cast<int32_t>(m_ring.size());
    int32_t best = m_pos;
    for (int32_t k = 1; k < len; ++k) {
        const int32_t i = m_pos + k < len ? m_pos + k : m_pos + k - len;
        if (Beats(m_ring[static_cast<size_t>(i)], m_ring[static_cast<size_t>(best)]))
            best = i;
    }
    m_bestPos = best;
}

CDiscWindowSet::CDiscWindowSet(int32_t radius, bool max) : m_max(max)
{
    TDiscSpans spans;
    GetDiscSpans(spans, radius);
    // Spans are read in pairs: the first holds the row offset, the second the half width. A half
    // width of 3 makes a ring of 7.
    for (size_t i = 0; i + 1 < spans.size(); i += 2) {
        m_dy.push_back(spans[i].second);
        m_half.push_back(spans[i + 1].first);
    }
    m_windows.resize(m_dy.size());
    for (size_t k = 0; k < m_windows.size(); ++k) {
        m_windows[k].m_ring.assign(static_cast<size_t>(2 * m_half[k] + 1), 0);
        m_windows[k].m_max = max;
    }
}

template <class TTile>
void CDiscWindowSet::Refill(const TTile& image, int32_t x, int32_t y)
{
    for (size_t k = 0; k < m_windows.size(); ++k) {
        TDiscWindow& w = m_windows[k];
        for (size_t i = 0; i < w.m_ring.size(); ++i)
            w.m_ring[i] = ReadWindowValue(image, x - m_half[k] + static_cast<int32_t>(i), y + m_dy[k]);
        w.m_pos = 0;
        w.FindBest();
    }
}

template <class TTile>
void CDiscWindowSet::Advance(const TTile& image, int32_t x, int32_t y)
{
    for (size_t k = 0; k < m_windows.size(); ++k)
        m_windows[k].Slide(ReadWindowValue(image, x + m_half[k], y + m_dy[k]));
}

template <class TTile>
uint8_t CDiscWindowSet::GetExtreme(const TTile& image, int32_t x, int32_t y)
{
    if (y == m_lastY && x == m_lastX + 1)
        Advance(image, x, y);
    else
        Refill(image, x, y);
    m_lastX = x;
    m_lastY = y;
    // No value can beat this one, so the remaining rows need no look.
    const uint8_t stop = m_max ? 255 : 0;
    uint8_t best = m_max ? 0 : 255;
    for (const TDiscWindow& w : m_windows) {
        best = m_max ? std::max(best, w.GetBest()) : std::min(best, w.GetBest());
        if (best == stop)
            break;
    }
    return best;
}

template uint8_t CDiscWindowSet::GetExtreme<CImageTile8>(const CImageTile8&, int32_t, int32_t);

} // namespace vask
