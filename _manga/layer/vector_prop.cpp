/*
 * Sets the defaults of a property block and the sizes of a comic paper, the block's Reset also
 * resetting the paper it holds.
 */
#include "_manga/layer/vector_prop.h"

namespace vask {

// Each preset ends here, so choosing one also turns a spread back into a single page.
void TComicPaper::SetSizes(double innerW, double innerH, double outerW, double outerH)
{
    m_innerWidth = innerW;
    m_innerHeight = innerH;
    m_outerWidth = outerW;
    m_outerHeight = outerH;
    m_cutSize = 0.5;
    m_open = false;
    m_openOffset = 0.0;
}

void TVectorProp::Reset()
{
    m_kind = 0;
    m_visible = true;
    m_name.clear();
    m_color = 0xFF000000u;
    m_alpha = 255;
    m_aa = false;
    m_oddEven = false;
    m_width = 1;
    m_round = false;
    m_roundRate = 1.0;
    m_strokeParam = 0.0;
    m_strokeFlag = true;
    m_dpi = 600;
    m_zoomX = 1.0;
    m_zoomY = 1.0;
    m_repeatX = 1;
    m_repeatY = 1;
    m_paper.Reset();
    m_reserved = false;
}

} // namespace vask
