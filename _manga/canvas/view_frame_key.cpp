/*
 * Compares two whole-view updates to tell whether one's layer image can serve the other, with the
 * work origin tested apart so that ReuseFrame can accept a scrolled view.
 */
#include "_manga/canvas/view_frame_key.h"

namespace vask {

bool TViewFrameKey::EqualsButOrigin(const TViewFrameKey& o) const
{
    // A key that is not reusable equals nothing, not even itself; doubles must match exactly.
    return m_reusable && o.m_reusable && m_viewW == o.m_viewW && m_viewH == o.m_viewH && m_workW == o.m_workW &&
           m_workH == o.m_workH && m_docW == o.m_docW && m_docH == o.m_docH && m_zoom == o.m_zoom &&
           m_angle == o.m_angle && m_scaleX == o.m_scaleX && m_scaleY == o.m_scaleY &&
           m_levelScale == o.m_levelScale && m_factor == o.m_factor && m_residual == o.m_residual &&
           m_level == o.m_level && m_outside == o.m_outside && m_smooth == o.m_smooth && m_plain == o.m_plain &&
           m_docOverlays == o.m_docOverlays && m_gridSuppressed == o.m_gridSuppressed && m_dpi == o.m_dpi &&
           m_grid == o.m_grid;
}

bool TViewFrameKey::operator==(const TViewFrameKey& o) const
{
    return EqualsButOrigin(o) && m_originX == o.m_originX && m_originY == o.m_originY;
}

} // namespace vask
