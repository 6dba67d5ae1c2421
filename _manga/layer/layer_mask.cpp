#include "_manga/layer/layer_mask.h"

namespace vask {

CLayerMask::CLayerMask()
    : m_doc(nullptr), m_enabled(1), m_ofsX(0), m_ofsY(0), m_image(0, 0)
{
    AllocatePyramidLevels<CImageTile16>(m_levels);
}

CLayerMask::~CLayerMask()
{
    FreePyramidLevels<CImageTile16>(m_levels);
}

bool CLayerMask::IsOfsTileAligned() const
{
    return m_ofsX % 128 == 0 && m_ofsY % 128 == 0;
}

void CLayerMask::SetSize(int32_t w, int32_t h)
{
    m_image.Resize(w, h);
    ResizeLevels();
}

void CLayerMask::ResizeLevels()
{
    TTilePyramid fromImage = m_levels;
    fromImage.m_levels[0] = &m_image;
    ResizeMipmapLevels<CImageTile16>(fromImage);
}

void CLayerMask::Clear()
{
    m_image.Clear();
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
        if (CImageTile16* level = m_levels.GetLevel<CImageTile16>(k))
            level->Clear();
    }
}

void CLayerMask::ClearThumb()
{
    m_thumb.Fill(TPixel16{0});
}

} // namespace vask
