// Lens blur: every pixel of the work rectangle of a 32- or 64-bit tiled
// image becomes the alpha-weighted power mean (exponent gamma) of the
// pixels under a disc centred on it, so bright details spread into bright
// discs. The run works in time-boxed steps on its own copies of the image:
// a serial step computes one row per pass, a parallel step sixteen rows per
// pass. The caller copies the output back when the run is done.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/lens_blur_kernel.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

// The job of one row in a parallel step.
struct TLensBlurRow {
    int32_t m_depth;
    const CImageTile32* m_src32;
    CImageTile32* m_out32;
    const CImageTile64* m_src64;
    CImageTile64* m_out64;
    CLensBlurKernel m_kernel;
    double m_gamma;
    int32_t m_y;
    int32_t m_x0;
    int32_t m_width;
    const CImageTile8* m_mask;
    int32_t m_ofsX;
    int32_t m_ofsY;
};

class CLensBlur {
public:
    CLensBlur();
    ~CLensBlur();
    CLensBlur(const CLensBlur&) = delete;
    CLensBlur& operator=(const CLensBlur&) = delete;

    // Starts a run on copies of the image; every output tile is made present.
    // A gamma that is not above 0 leaves the run done with the output equal
    // to the image.
    void Init32(const TFilterContext& ctx, const CImageTile32& image, int32_t radius, double gamma);
    void Init64(const TFilterContext& ctx, const CImageTile64& image, int32_t radius, double gamma);
    // One row per pass until the budget (ms) is used; at least one pass.
    void Step(unsigned int budget);
    // Sixteen rows per pass on the parallel-for.
    void StepParallel(unsigned int budget);
    // Empties the four images; sizes, parameters and flags stay.
    void Reset();

    bool IsDone() const { return m_done; }
    bool IsCancelled() const { return m_cancelled; }
    const CImageTile32& GetOutput32() const { return m_out32; }
    const CImageTile64& GetOutput64() const { return m_out64; }

private:
    void InitCommon(const TFilterContext& ctx, int32_t w, int32_t h, int32_t radius, double gamma);
    // False when the run is done (a run without rows is done at once).
    bool HasRowsLeft();
    TLensBlurRow MakeRow(int32_t y);
    // Counts one revision of every output tile that rows y0 .. y1 - 1 touch.
    void TouchRows(int32_t y0, int32_t y1);
    // Reports progress and advances by rows; false when the run stops here.
    bool FinishPass(int32_t rows);

    TFilterContext m_ctx;
    CImageTile32 m_src32;
    CImageTile32 m_out32;
    CImageTile64 m_src64;
    CImageTile64 m_out64;
    int32_t m_depth;
    int32_t m_radius;
    double m_gamma;
    int32_t m_nextRow;
    int32_t m_x0;
    int32_t m_y0;
    int32_t m_width;
    int32_t m_height;
    bool m_done;
    bool m_cancelled;
};

// Computes one row of a job.
void RunLensBlurRow(TLensBlurRow& row);

} // namespace vask
