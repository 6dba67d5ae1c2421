/*
 * Blurs the work rectangle in resumable passes over its rows. Init32 or Init64 copies the image
 * twice, as an untouched source and as the output, and sets the first row; Step and StepParallel
 * then compute rows from m_nextRow on, and FinishPass closes each pass by counting tile changes,
 * reporting progress and advancing. Rows read just the source copy and write their own output
 * pixels, so they do not depend on each other and can run side by side. The output has to be
 * fetched before Reset empties it.
 */
#include "_manga/kernel/lens_blur.h"

#include "_manga/core/parallel.h"
#include "_manga/core/timing.h"
#include "_manga/kernel/selection_mix.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vask {

namespace {

// Budget and progress are looked at between passes, so this is also the smallest amount of work a
// parallel step can stop after.
const int32_t kRowsPerPass = 16;

// Inverse of LensPower. The negated test also catches NaN and the slightly negative sums that
// rounding in the sliding windows can leave, for which pow would give NaN.
double LensRoot(double q, double gamma)
{
    if (!(q > 0))
        return 0.0;
    return gamma == 2.0 ? std::sqrt(q) : std::pow(q, 1.0 / gamma);
}

// Truncates, so 254.9 gives 254. The limits come before the cast because converting an
// out-of-range double to an integer is undefined.
uint32_t ToChannel(double v, uint32_t maxValue)
{
    return static_cast<uint32_t>(std::min(std::max(v, 0.0), static_cast<double>(maxValue)));
}

// Alpha is averaged over all n pixels, colours over the alpha sum, so transparent pixels thin the
// result without tinting it. With gamma 2, one pixel of alpha 255 and red 200 beside one of alpha
// 0 gives alpha 127 and red 200.
void GetLensResult(const TLensSums& s, int32_t n, double gamma, TPixel32& out)
{
    const double sa = s.m_v[0];
    // Alpha sums add and subtract whole numbers and stay exact, so a fully transparent disc really
    // reaches 0; leaving here avoids dividing by it.
    if (sa / n == 0) {
        out.m_v = 0;
        return;
    }
    out.m_v = ToChannel(sa / n, 255) << 24 | ToChannel(LensRoot(s.m_v[1] / sa, gamma), 255) << 16 |
              ToChannel(LensRoot(s.m_v[2] / sa, gamma), 255) << 8 | ToChannel(LensRoot(s.m_v[3] / sa, gamma), 255);
}

void GetLensResult(const TLensSums& s, int32_t n, double gamma, TPixel64& out)
{
    const double sa = s.m_v[0];
    if (sa / n == 0) {
        out = TPixel64{0, 0, 0, 0};
        return;
    }
    out = TPixel64{static_cast<uint16_t>(ToChannel(LensRoot(s.m_v[3] / sa, gamma), 65535)),
                   static_cast<uint16_t>(ToChannel(LensRoot(s.m_v[2] / sa, gamma), 65535)),
                   static_cast<uint16_t>(ToChannel(LensRoot(s.m_v[1] / sa, gamma), 65535)),
                   static_cast<uint16_t>(ToChannel(sa / n, 65535))};
}

// Writes into a present tile without counting; the callers count per pass.
template <class TTiled>
void WritePixel(TTiled& out, int32_t x, int32_t y, typename TTiled::TPixel v)
{
    // The unsigned casts fold both limits into one test: -1 becomes a huge number and fails it
    // too.
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(out.m_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(out.m_height))
        return;
    const int32_t n = (x >> CImageTile8::kTileShift) + (y >> CImageTile8::kTileShift) * out.m_tilesX;
    if (auto* tile = out.m_tiles[n])
        tile->SetPixel(x & CImageTile8::kTileMask, y & CImageTile8::kTileMask, v);
}

// The kernel slides along the row, so x must go up by one with no pixel left out. Every skip
// therefore comes after Start or Advance; skipping unselected pixels earlier would leave the
// windows behind.
template <class TTiled>
void BlurRow(const TTiled& src, TTiled& out, TLensBlurRow& row)
{
    const int32_t y = row.m_y;
    int32_t n = 0;
    for (int32_t x = row.m_x0; x < row.m_x0 + row.m_width; ++x) {
        if (x == row.m_x0)
            n = row.m_kernel.Start(src, x, y, row.m_gamma);
        else
            row.m_kernel.Advance(src, x, y, row.m_gamma);
        if (n <= 0)
            continue;
        typename TTiled::TPixel result;
        GetLensResult(row.m_kernel.Sum(), n, row.m_gamma, result);
        if (row.m_mask != nullptr) {
            // Mask coordinates are image coordinates plus the offset. A pixel outside the mask
            // counts as unselected and keeps the source colour already in the output.
            const int32_t mx = x + row.m_ofsX, my = y + row.m_ofsY;
            if (static_cast<uint32_t>(mx) >= static_cast<uint32_t>(row.m_mask->m_width) ||
                static_cast<uint32_t>(my) >= static_cast<uint32_t>(row.m_mask->m_height))
                continue;
            const uint32_t m = row.m_mask->GetPixel(mx, my).m_v;
            if (m == 0)
                continue;
            // Mixes with the source copy, which no row writes to.
            if (m != 255)
                result = MixSelection(result, src.GetPixel(x, y), m);
        }
        WritePixel(out, x, y, result);
    }
}

void RunRowItem(void* param)
{
    RunLensBlurRow(*static_cast<TLensBlurRow*>(static_cast<const TParallelFuncParam*>(param)->GetData()));
}

// With every tile present, WritePixel has no tile to create, so rows running in parallel that
// share a tile never allocate it at the same time.
template <class TTiled>
void MakeAllPresent(TTiled& image)
{
    for (int32_t row = 0; row < image.m_tilesY; ++row)
        for (int32_t col = 0; col < image.m_tilesX; ++col)
            image.GetTileForWrite(col, row);
}

} // namespace

// A depth other than 32 or 64, such as the -1 set at construction, does nothing.
void RunLensBlurRow(TLensBlurRow& row)
{
    if (row.m_depth == 32)
        BlurRow(*row.m_src32, *row.m_out32, row);
    else if (row.m_depth == 64)
        BlurRow(*row.m_src64, *row.m_out64, row);
}

// Starts out done, so a step before any Init returns at once.
CLensBlur::CLensBlur()
    : m_src32(0, 0), m_out32(0, 0), m_src64(0, 0), m_out64(0, 0), m_depth(-1), m_radius(1), m_gamma(2.0),
      m_nextRow(0), m_x0(0), m_y0(0), m_width(0), m_height(0), m_done(true), m_cancelled(false)
{
}

CLensBlur::~CLensBlur()
{
    Reset();
}

void CLensBlur::InitCommon(const TFilterContext& ctx, int32_t w, int32_t h, int32_t radius, double gamma)
{
    // The context is copied but its mask is a pointer that later steps still read, so the mask
    // must outlive the run.
    m_ctx = ctx;
    m_radius = radius;
    m_gamma = gamma;
    const TRect rect = ClipWorkRect(ctx.m_rect, w, h);
    m_x0 = rect.x;
    m_y0 = rect.y;
    m_width = rect.w;
    m_height = rect.h;
    m_nextRow = m_y0;
    m_cancelled = false;
    // Gamma 0 or below (or NaN) has no power mean: the output stays the source.
    m_done = !(gamma > 0) || !std::isfinite(gamma);
}

void CLensBlur::Init32(const TFilterContext& ctx, const CImageTile32& image, int32_t radius, double gamma)
{
    m_depth = 32;
    m_src32.Copy(image);
    m_out32.Copy(image);
    MakeAllPresent(m_out32);
    InitCommon(ctx, image.m_width, image.m_height, radius, gamma);
}

void CLensBlur::Init64(const TFilterContext& ctx, const CImageTile64& image, int32_t radius, double gamma)
{
    m_depth = 64;
    m_src64.Copy(image);
    m_out64.Copy(image);
    MakeAllPresent(m_out64);
    InitCommon(ctx, image.m_width, image.m_height, radius, gamma);
}

// Each row gets a kernel of its own, because the windows change as they slide; the images and mask
// are shared by pointer. Both image pairs are filled in and m_depth decides which one is used.
TLensBlurRow CLensBlur::MakeRow(int32_t y)
{
    return TLensBlurRow{m_depth, &m_src32, &m_out32, &m_src64, &m_out64, CLensBlurKernel(m_radius), m_gamma, y, m_x0, m_width,
                        m_ctx.m_mask, m_ctx.m_ofsX, m_ctx.m_ofsY};
}

void CLensBlur::TouchRows(int32_t y0, int32_t y1)
{
    if (m_width <= 0 || y1 <= y0)
        return;
    // Both ends are inclusive, hence the - 1: a rectangle ending exactly on a tile border must not
    // touch the next tile.
    const int32_t c0 = m_x0 >> CImageTile8::kTileShift, c1 = (m_x0 + m_width - 1) >> CImageTile8::kTileShift;
    const int32_t r0 = y0 >> CImageTile8::kTileShift, r1 = (y1 - 1) >> CImageTile8::kTileShift;
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) {
            if (m_depth == 32)
                m_out32.TouchTile(c + r * m_out32.m_tilesX);
            else
                m_out64.TouchTile(c + r * m_out64.m_tilesX);
        }
}

bool CLensBlur::FinishPass(int32_t rows)
{
    TouchRows(m_nextRow, std::min(m_nextRow + rows, m_y0 + m_height));
    // The percentage counts the rows before this pass: with 64 rows in passes of 16, the third
    // pass reports 50. m_height is not 0 here, as HasRowsLeft has already ended empty runs. A
    // cancelled run leaves m_done false, so a caller looping on IsDone must test IsCancelled as
    // well.
    if (!SetProgress(m_ctx.m_progress, (m_nextRow - m_y0) * 100.0 / m_height)) {
        m_cancelled = true;
        return false;
    }
    m_nextRow += rows;
    if (m_nextRow >= m_y0 + m_height) {
        m_done = true;
        return false;
    }
    return true;
}

// An empty work rectangle is noticed here, not in Init, so IsDone turns true at the first step.
bool CLensBlur::HasRowsLeft()
{
    if (m_height <= 0)
        m_done = true;
    return !m_done;
}

void CLensBlur::Step(unsigned int budget)
{
    if (!HasRowsLeft())
        return;
    const int64_t start = GetTimeMs();
    // One job serves all rows of the step; its kernel can be reused because Start refills every
    // window at the beginning of a row.
    TLensBlurRow row = MakeRow(m_nextRow);
    do {
        row.m_y = m_nextRow;
        RunLensBlurRow(row);
        if (!FinishPass(1))
            return;
    } while (GetTimeMs() - start < static_cast<int64_t>(budget));
}

void CLensBlur::StepParallel(unsigned int budget)
{
    if (!HasRowsLeft())
        return;
    const int64_t start = GetTimeMs();
    do {
        std::vector<TLensBlurRow> rows;
        for (int32_t y = m_nextRow; y < std::min(m_nextRow + kRowsPerPass, m_y0 + m_height); ++y)
            rows.push_back(MakeRow(y));
        // Pointers are taken only after all rows are added, since a growing vector moves its
        // elements. They point into this local vector, so ParallelFor must have finished every
        // item when it returns.
        std::vector<void*> items;
        for (TLensBlurRow& row : rows)
            items.push_back(&row);
        TParallelFunc job(&RunRowItem);
        ParallelFor(job, items);
        if (!FinishPass(kRowsPerPass))
            return;
    } while (GetTimeMs() - start < static_cast<int64_t>(budget));
}

void CLensBlur::Reset()
{
    m_src32.Clear();
    m_out32.Clear();
    m_src64.Clear();
    m_out64.Clear();
}

} // namespace vask
