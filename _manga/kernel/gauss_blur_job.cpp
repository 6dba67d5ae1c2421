/*
 * Holds private copies of one image and its selection and blurs the image in place on each Run.
 * m_depth ties the steps together: Init8 or Init32 sets it, a failed copy clears it, and Run and
 * GetResult use it to pick the image or do nothing. Another Init8 or Init32 replaces the selection
 * too.
 */
#include "_manga/kernel/gauss_blur_job.h"

#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/gauss_blur.h"
#include "_manga/kernel/gauss_blur_grey.h"
#include "_manga/kernel/gauss_lines.h"

#include <new>

namespace vask {

namespace {

// Depth of a job that holds nothing usable.
const int32_t kNoImage = 0;

} // namespace

CGaussBlurJob::CGaussBlurJob() : m_ofsX(0), m_ofsY(0), m_depth(kNoImage), m_image8(0, 0), m_image32(0, 0) {}

CGaussBlurJob::~CGaussBlurJob() = default;

void CGaussBlurJob::SetMask(const CImageTile8* mask, int32_t ofsX, int32_t ofsY)
{
    m_ofsX = ofsX;
    m_ofsY = ofsY;
    m_mask.reset();
    if (mask == nullptr || !HasAllocatedTile(*mask))
        return;
    m_mask.reset(new (std::nothrow) CImageTile8(*mask));
    // Giving up the job keeps Run from blurring unselected pixels when the selection could not be
    // copied.
    if (!m_mask || !IsWholeCopy(*m_mask, *mask))
        m_depth = kNoImage;
}

void CGaussBlurJob::Init8(const CImageTile8* mask, int32_t ofsX, int32_t ofsY, const CImageTile8& image)
{
    m_image8.Copy(image);
    m_depth = IsWholeCopy(m_image8, image) ? 8 : kNoImage;
    // SetMask comes last because it may clear m_depth, which the line above would otherwise set
    // again.
    SetMask(mask, ofsX, ofsY);
}

void CGaussBlurJob::Init32(const CImageTile8* mask, int32_t ofsX, int32_t ofsY, const CImageTile32& image)
{
    m_image32.Copy(image);
    m_depth = IsWholeCopy(m_image32, image) ? 32 : kNoImage;
    SetMask(mask, ofsX, ofsY);
}

void CGaussBlurJob::Run(double sigma)
{
    TFilterContext ctx;
    if (m_depth == 32) {
        ctx.Init32(m_image32, m_ofsX, m_ofsY, m_mask.get(), nullptr);
        FilterGauss32(&ctx, m_image32, sigma);
    } else if (m_depth == 8) {
        ctx.Init8(m_image8, m_ofsX, m_ofsY, m_mask.get(), nullptr);
        FilterGauss8(&ctx, m_image8, sigma);
    }
}

void CGaussBlurJob::GetResult(CImageTile8& result8, CImageTile32& result32) const
{
    if (m_depth == 32) {
        result32.Copy(m_image32);
        // Folds tiles in the caller's copy only; the held image stays as Run left it.
        result32.Optimize();
    } else if (m_depth == 8) {
        result8.Copy(m_image8);
        result8.Optimize();
    }
}

} // namespace vask
