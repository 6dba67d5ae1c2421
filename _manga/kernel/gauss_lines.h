// The building blocks the Gaussian blurs of every depth share: the integer
// Gaussian kernel, the line buffer, the exact convolution and the box
// average of one line of a tiled image, the passes that run them over a
// work rectangle, and the mix of a blurred result into an image by the
// selection.
//
// Every block is one template over the tiled image types, instantiated in
// gauss_lines.cpp for CImageTile8, 16, 32 and 64 (and the exact line and
// pass also for a 32-bit source with a 64-bit destination, each source pixel
// widened by ToPixel64 when read).
//
// Colours are averaged weighted by alpha; a single-channel value plays the
// part of an alpha without colour. A line whose source pixels are all 0 is
// skipped (nothing written). Taps and window pixels outside the line's work
// range are dropped and their weight not counted, so a uniform area keeps
// its value at every edge. Reads outside the source give 0; writes outside
// the destination are skipped and go through the tiled pixel write rules
// (an absent tile is created only for a value other than its uniform value;
// one edit count per pixel written unless counting is off).
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/image/image_tile.h"

#include <cstdint>
#include <memory>

namespace vask {

// R = trunc(3 sigma) and the R + 1 weights trunc(64 exp(-i^2 / (2 sigma^2)));
// null when they cannot be allocated.
std::unique_ptr<int32_t[]> MakeGaussKernel(double sigma, int32_t& radius);

// Whether copy has src's size and every tile src has (a tile allocation
// that failed during the copy leaves one absent).
template <class TImage>
bool IsWholeCopy(const TImage& copy, const TImage& src);

// Whether sigma can be blurred by: positive and not NaN.
bool IsBlurSigma(double sigma);
// The box half-width of sigma (>= 1), trunc(sigma) but at most the larger
// side of a w x h image (a window beyond that changes no result).
int32_t GetBoxRadius(double sigma, int32_t w, int32_t h);

// The line buffer of one pass or worker: a line of source pixels, their
// weighted channel values and the results, each indexed by the position
// along the line.
template <class TDst, class TSrc>
class CBlurLine {
public:
    CBlurLine();
    ~CBlurLine();
    CBlurLine(const CBlurLine&) = delete;
    CBlurLine& operator=(const CBlurLine&) = delete;
    // False when the arrays for lines of n pixels cannot be allocated.
    bool Allocate(int32_t n);

    struct TData;
    std::unique_ptr<TData> m_data;
};

// Progress of a pass: after each line whose index is a multiple of m_every,
// SetProgress with m_base + (line - m_first) / m_size * 100 * m_scale.
struct TLineProgress {
    TProgressFunc m_progress = nullptr;
    int32_t m_every = 100;
    double m_base = 0.0;
    double m_scale = 0.5;
    int32_t m_first = 0;
    int32_t m_size = 1;

    void Report(int32_t line) const;
};

// The exact convolution of row y (H) or column x (V) over [start, end);
// false when the line was skipped.
template <class TDst, class TSrc>
bool GaussLineH(int32_t line, int32_t start, int32_t end, int32_t radius, CBlurLine<TDst, TSrc>& buffer,
                const int32_t* kernel, const TSrc& src, TDst& dst);
template <class TDst, class TSrc>
bool GaussLineV(int32_t line, int32_t start, int32_t end, int32_t radius, CBlurLine<TDst, TSrc>& buffer,
                const int32_t* kernel, const TSrc& src, TDst& dst);

// The box average of half-width r of one line over [start, end); n is the
// line length (source width for rows, height for columns).
template <class TImage>
void BoxLineH(int32_t line, int32_t start, int32_t end, int32_t r, int32_t n, CBlurLine<TImage, TImage>& buffer,
              const TImage& src, TImage& dst);
template <class TImage>
void BoxLineV(int32_t line, int32_t start, int32_t end, int32_t r, int32_t n, CBlurLine<TImage, TImage>& buffer,
              const TImage& src, TImage& dst);

// One exact pass over every row (kVertical false) or column of the work
// rectangle clipped to src, reporting progress 0..50 for rows and 50..100
// for columns after each line whose index is a multiple of every (after
// skipped lines too when reportSkipped).
template <bool kVertical, class TDst, class TSrc>
void RunGaussPass(const TFilterContext& ctx, TDst& dst, const TSrc& src, double sigma, int32_t every,
                  bool reportSkipped);

// What a box pass or stage works on: the clipped lines and their range.
template <class TImage>
struct TBoxStageItem {
    int32_t m_first;    // first row (H) or column (V) of the clipped work range
    int32_t m_count;    // number of lines
    int32_t m_start;    // first pixel index along each line
    int32_t m_end;      // one past the last
    int32_t m_radius;
    int32_t m_length;   // line buffer size: source width (H) or height (V)
    TImage* m_source;   // read by the first box line
    TImage* m_destination;
};

// The item of a box pass or stage over the work rectangle clipped to src;
// false when nothing is left.
template <bool kVertical, class TImage>
bool MakeBoxStageItem(const TFilterContext& ctx, TImage& dst, TImage& src, int32_t r, TBoxStageItem<TImage>& item);

// Box lines over the item's rows first + offset, first + offset + step, ...
// (H) or over its columns in blocks of 16 (aligned to multiples of 16),
// blocks offset, offset + step, ... (V): rounds 1 runs source into
// destination; rounds 3 runs source into destination, destination into
// source and source into destination again. Progress is reported after
// each line.
template <bool kVertical, class TImage>
void RunBoxLines(const TBoxStageItem<TImage>& item, CBlurLine<TImage, TImage>& buffer, int32_t rounds,
                 int32_t offset, int32_t step, const TLineProgress& progress);

// Mixes result into image inside the work rectangle clipped to result's
// size by the selection m: 0 leaves the pixel, 255 takes the result, else
// per channel t = new * m + old * (255 - m) + 1, (t + (t >> 8)) >> 8. Alpha
// (or the single value) is always mixed; the colour of an old pixel with
// alpha 0 becomes the new colour unmixed; equal colour channels keep their value.
template <class TImage>
void MixBySelection(const TFilterContext& ctx, TImage& image, const TImage& result);

} // namespace vask
