// The disc kernel of the lens blur: one sliding window per span of the disc,
// each holding per pixel the alpha and the alpha-weighted colours raised to
// gamma, with running sums, so that moving the centre one pixel along a row
// costs one pixel per span. Source pixels are read with their coordinates
// clamped into the image (edge pixels repeat).
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/raster/disc.h"

#include <cstdint>
#include <vector>

namespace vask {

// Alpha, alpha x red^gamma, alpha x green^gamma, alpha x blue^gamma.
struct TLensSums {
    double m_v[4] = {0, 0, 0, 0};
};

class CLensBlurWindow {
public:
    // Fills the window from the pixels (x .. x + length - 1, y).
    template <class TTiled>
    void Start(const TTiled& src, int32_t x, int32_t y, int32_t length, double gamma);
    // Replaces the oldest entry by the pixel's entry.
    template <class TTiled>
    void PushPixel(const TTiled& src, int32_t x, int32_t y, double gamma);
    // Replaces the oldest entry by the channels (raw values) of one pixel.
    void Push(double a, double r, double g, double b, double gamma);
    const TLensSums& GetSums() const { return m_sums; }

private:
    std::vector<double> m_ring[4];
    int32_t m_length = 0;
    int32_t m_pos = 0; // the oldest entry
    TLensSums m_sums;
};

class CLensBlurKernel {
public:
    explicit CLensBlurKernel(int32_t radius);
    // Fills every window for the centre (x, y); N, the kernel's pixel count.
    template <class TTiled>
    int32_t Start(const TTiled& src, int32_t x, int32_t y, double gamma);
    // Moves every window from x - 1 to x.
    template <class TTiled>
    void Advance(const TTiled& src, int32_t x, int32_t y, double gamma);
    TLensSums Sum() const;

private:
    TDiscSpans m_spans;
    std::vector<CLensBlurWindow> m_windows;
};

// c^gamma (c * c for gamma 2).
double LensPower(double c, double gamma);

} // namespace vask
