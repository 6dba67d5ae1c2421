#include "_manga/brush/stroke_color.h"

#include "_manga/brush/brush_info.h"

namespace vask {

TStrokeColor::TStrokeColor(const CBrushInfo& brush) : m_size(brush.GetSize()), m_opacity(brush.m_alpha)
{
}

} // namespace vask
