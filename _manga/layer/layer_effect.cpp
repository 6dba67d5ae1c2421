#include "_manga/layer/layer_effect.h"

namespace vask {

CLayerEffect::CLayerEffect() : m_render32(0, 0), m_render64(0, 0)
{
    m_renderLevels32.m_levels[0] = &m_render32;
    m_renderLevels64.m_levels[0] = &m_render64;
    AllocatePyramidLevels<CImageTile32>(m_renderLevels32);
    AllocatePyramidLevels<CImageTile64>(m_renderLevels64);
}

CLayerEffect::~CLayerEffect()
{
    FreePyramidLevels<CImageTile64>(m_renderLevels64);
    FreePyramidLevels<CImageTile32>(m_renderLevels32);
}

} // namespace vask
