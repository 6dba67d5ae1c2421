/*
 * Resets the free transform to the identity and derives its frame from rectangle, scales, angle
 * and move. GetFramePoint reads the stored corners, so in free mode UpdateCorners has to run after
 * a change.
 */
#include "_manga/tool/transform_session.h"

#include <cmath>

namespace vask {

void CTransformSession::UpdateCorners()
{
    const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    const double cx = m_rectX + m_rectW / 2.0 + m_moveX;
    const double cy = m_rectY + m_rectH / 2.0 + m_moveY;
    for (int32_t i = 0; i < 4; ++i) {
        // Offsets from the centre along the box's own axes; a negative scale swaps sides and so
        // mirrors the frame.
        const double u = signs[i][0] * m_rectW / 2.0 * m_scaleX;
        const double v = signs[i][1] * m_rectH / 2.0 * m_scaleY;
        m_corners[i] = TPointD(cx + u * c - v * s, cy + u * s + v * c);
    }
}

TPointD CTransformSession::GetFramePoint(int32_t i) const
{
    const TPointD& a = m_corners[(i / 2) % 4];
    if (i % 2 == 0)
        return a;
    // Odd indices lie between two corners; 7 wraps round to join corners 3 and 0.
    const TPointD& b = m_corners[(i / 2 + 1) % 4];
    return TPointD((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

bool CTransformSession::IsChanged() const
{
    if (m_mode != TRANSFORM_FREE)
        return true;
    return m_moveX != 0.0 || m_moveY != 0.0 || m_angle != 0.0 || m_scaleX != 1.0 || m_scaleY != 1.0 ||
           m_flipH != 0 || m_flipV != 0;
}

void CTransformSession::Begin(int32_t mode)
{
    m_mode = mode;
    m_moveX = 0.0;
    m_moveY = 0.0;
    m_angle = 0.0;
    m_scaleX = 1.0;
    m_scaleY = 1.0;
    m_flipH = 0;
    m_flipV = 0;
    m_preview = mode == TRANSFORM_FREE ? 1 : 0;
    m_active = 1;
}

} // namespace vask
