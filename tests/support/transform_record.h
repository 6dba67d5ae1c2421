#pragma once
// A free-transform record made by hand, for preview tests that need a
// running transform without copying layers.
#include "_manga/canvas/transform_session.h"

#include <cstdint>
#include <utility>

namespace vask {

// Activates the session with a record of the layer at index whose 32-bit
// copy at the level is a w x h image of one colour.
inline void AddTransformRecord32(CTransformSession& session, int32_t index, int32_t level, int32_t w, int32_t h,
                                 uint32_t colour)
{
    TTransformLayer record;
    record.m_layerIndex = index;
    record.m_pixels = true;
    record.m_work32.reset(new CImageTile32(level == 0 ? w : 1, level == 0 ? h : 1));
    record.m_levels32.reset(new TOwnedPyramid<CImageTile32>());
    record.m_levels32->m_pyramid.m_levels[0] = record.m_work32.get();
    CImageTile32* image = level == 0 ? record.m_work32.get() : new CImageTile32(w, h);
    if (level != 0)
        record.m_levels32->m_pyramid.m_levels[level] = image;
    image->FillRect(0, 0, w, h, TPixel32{colour});
    session.m_layers.push_back(std::move(record));
    session.SetActive(true);
}

} // namespace vask
