#include "_manga/brush/brush_dab.h"

namespace vask {

void TDab::Init(CPenStroke* stroke, TStrokeColor* color)
{
    *this = TDab();
    m_stroke = stroke;
    m_color = color;
}

} // namespace vask
