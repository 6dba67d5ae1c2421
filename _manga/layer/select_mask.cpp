#include "_manga/layer/select_mask.h"

#include "_manga/core/rect.h"
#include "_manga/image/tile_memory.h"

namespace vask {

namespace {

const int32_t kPreviewSide = 50;

} // namespace

CSelectMask::CSelectMask() : m_doc(nullptr), m_mask(0, 0), m_preview(1, 1), m_kind(0)
{
    m_levels.m_levels[0] = &m_mask;
    AllocatePyramidLevels<CImageTile8>(m_levels);
    ResizeMipmapLevels<CImageTile8>(m_levels);
}

CSelectMask::~CSelectMask()
{
    FreePyramidLevels<CImageTile8>(m_levels);
}

void CSelectMask::ResizePreview()
{
    const TRect fit = GetFitAspectRect(kPreviewSide, kPreviewSide, m_mask.m_width, m_mask.m_height);
    m_preview.Resize(fit.w, fit.h);
}

void CSelectMask::ClearPreview()
{
    m_preview.Fill(TPixel8{0});
}

uint64_t CSelectMask::GetMemoryUsage() const
{
    uint64_t bytes = GetTileMemory(m_mask);
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
        if (const CImageTile8* level = m_levels.GetLevel<CImageTile8>(k))
            bytes += GetTileMemory(*level);
    }
    return bytes;
}

} // namespace vask
