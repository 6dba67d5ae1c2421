#pragma once
// A roller brush painting with the given tip images, named "0", "1", ...,
// with every roller parameter off.
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/image/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

inline void SetUpRollerBrush(TBrushImages& images, CBrushInfo& brush, const std::vector<CImage32>& tips)
{
    for (size_t i = 0; i < tips.size(); ++i) {
        const std::string name = std::to_string(i);
        images.m_tips[0].SetSlot(tips[i], WString(name.begin(), name.end()), static_cast<int32_t>(i), 0);
    }
    brush.SetType(kBrushRoller);
    brush.m_unified.m_blocks[0].SetImageCache(&images.m_tips[0]);
    for (int32_t p = 0; p < 6; ++p)
        brush.m_params.m_value[p] = 0;
}

} // namespace vask
