/*
 * Keeps the weighted sums of a disc of pixels up to date as its centre moves along a row. A kernel
 * owns one window per horizontal span; Start fills them all, each Advance feeds every window one
 * pixel, and Sum adds up their totals. Start has to come first on every row, with the same gamma
 * in the calls that follow.
 */
#include "_manga/kernel/lens_blur_kernel.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Both overloads deliver alpha, red, green, blue as raw values, the order used in TLensSums.
void SplitPixel(TPixel32 p, double c[4])
{
    c[0] = p.m_v >> 24;
    c[1] = (p.m_v >> 16) & 255u;
    c[2] = (p.m_v >> 8) & 255u;
    c[3] = p.m_v & 255u;
}

void SplitPixel(TPixel64 p, double c[4])
{
    c[0] = p.m_a;
    c[1] = p.m_r;
    c[2] = p.m_g;
    c[3] = p.m_b;
}

// In an image 100 wide, x = -3 reads column 0 and x = 104 reads column 99. The image must not be
// empty: a width of 0 would give column -1.
template <class TTiled>
typename TTiled::TPixel ReadClamped(const TTiled& src, int32_t x, int32_t y)
{
    return src.GetPixel(std::min(std::max(x, 0), src.m_width - 1), std::min(std::max(y, 0), src.m_height - 1));
}

} // namespace

double LensPower(double c, double gamma)
{
    return gamma == 2.0 ? c * c : std::pow(c, gamma);
}

template <class TTiled>
void CLensBlurWindow::Start(const TTiled& src, int32_t x, int32_t y, int32_t length, double gamma)
{
    m_length = length;
    m_pos = 0;
    m_sums = TLensSums();
    // Zeroed slots let the first pushes subtract nothing. After length pushes m_pos is back at 0,
    // where the leftmost pixel, the oldest, lies.
    for (std::vector<double>& ring : m_ring)
        ring.assign(static_cast<size_t>(length), 0.0);
    for (int32_t i = 0; i < length; ++i)
        PushPixel(src, x + i, y, gamma);
}

template <class TTiled>
void CLensBlurWindow::PushPixel(const TTiled& src, int32_t x, int32_t y, double gamma)
{
    double c[4];
    SplitPixel(ReadClamped(src, x, y), c);
    Push(c[0], c[1], c[2], c[3], gamma);
}

void CLensBlurWindow::Push(double a, double r, double g, double b, double gamma)
{
    const double entry[4] = {a, a * LensPower(r, gamma), a * LensPower(g, gamma), a * LensPower(b, gamma)};
    for (int32_t k = 0; k < 4; ++k) {
        double& slot = m_ring[k][static_cast<size_t>(m_pos)];
        // The leaving entry goes out and the new one comes in, so the cost does not depend on the
        // length. Rounding in the colour sums lasts until the next Start.
        m_sums.m_v[k] = m_sums.m_v[k] - slot + entry[k];
        slot = entry[k];
    }
    m_pos = m_pos + 1 == m_length ? 0 : m_pos + 1;
}

// Spans come as pairs of points, left end at 2k and right end at 2k + 1, hence half as many
// windows.
CLensBlurKernel::CLensBlurKernel(int32_t radius)
{
    GetDiscSpans(m_spans, radius);
    m_windows.resize(m_spans.size() / 2);
}

template <class TTiled>
int32_t CLensBlurKernel::Start(const TTiled& src, int32_t x, int32_t y, double gamma)
{
    int32_t n = 0;
    for (size_t k = 0; k < m_windows.size(); ++k) {
        const int32_t x0 = m_spans[2 * k].first;
        // Both ends belong to the span: -3 to 3 gives 7 pixels.
        const int32_t length = m_spans[2 * k + 1].first - x0 + 1;
        m_windows[k].Start(src, x + x0, y + m_spans[2 * k].second, length, gamma);
        n += length;
    }
    return n;
}

// Reads just the pixel entering at each right end. For a span of -3 to 3, moving the centre from
// 10 to 11 brings in column 14 and drops column 7.
template <class TTiled>
void CLensBlurKernel::Advance(const TTiled& src, int32_t x, int32_t y, double gamma)
{
    for (size_t k = 0; k < m_windows.size(); ++k)
        m_windows[k].PushPixel(src, x + m_spans[2 * k + 1].first, y + m_spans[2 * k].second, gamma);
}

TLensSums CLensBlurKernel::Sum() const
{
    TLensSums total;
    for (const CLensBlurWindow& w : m_windows)
        for (int32_t k = 0; k < 4; ++k)
            total.m_v[k] += w.GetSums().m_v[k];
    return total;
}

// The template bodies are in this file, so other files can link only to the instances listed here;
// another image type needs its own lines.
template void CLensBlurWindow::Start<CImageTile32>(const CImageTile32&, int32_t, int32_t, int32_t, double);
template void CLensBlurWindow::Start<CImageTile64>(const CImageTile64&, int32_t, int32_t, int32_t, double);
template int32_t CLensBlurKernel::Start<CImageTile32>(const CImageTile32&, int32_t, int32_t, double);
template int32_t CLensBlurKernel::Start<CImageTile64>(const CImageTile64&, int32_t, int32_t, double);
template void CLensBlurKernel::Advance<CImageTile32>(const CImageTile32&, int32_t, int32_t, double);
template void CLensBlurKernel::Advance<CImageTile64>(const CImageTile64&, int32_t, int32_t, double);

} // namespace vask
