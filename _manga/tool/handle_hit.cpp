#include "_manga/tool/handle_hit.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"

#include <cmath>

namespace vask {

void TVectorEditState::Reset()
{
    *this = TVectorEditState();
}

void TVectorEditState::ClearHover()
{
    m_anchorHover = m_edgeHover = m_bodyHover = m_frameMidHover = false;
    m_anchorDrag = m_transformDrag = m_picked = m_widthEdit = false;
    m_edited = m_materialStretch = false;
    m_insertX = m_insertY = 0.0;
    m_segmentIndex = -1;
}

bool TVectorEditState::IsVerticalEdgeHovered() const
{
    return m_materialHandleHovered && IsVerticalEdgeHandle(m_materialHandleIndex);
}

bool TVectorEditState::IsHorizontalEdgeHovered() const
{
    return m_materialHandleHovered && IsHorizontalEdgeHandle(m_materialHandleIndex);
}

bool TVectorEditState::IsCornerHovered() const
{
    return m_materialHandleHovered && IsCornerHandle(m_materialHandleIndex);
}

void TTransformHandleState::Reset()
{
    m_handle = -1;
    m_handleDrag = m_moveDrag = m_rotateDrag = false;
}

bool TTransformHandleState::IsVerticalEdge() const
{
    return IsVerticalEdgeHandle(m_handle);
}

bool TTransformHandleState::IsHorizontalEdge() const
{
    return IsHorizontalEdgeHandle(m_handle);
}

bool IsVerticalEdgeHandle(int32_t index)
{
    return index == 3 || index == 7;
}

bool IsHorizontalEdgeHandle(int32_t index)
{
    return index == 1 || index == 5;
}

bool IsCornerHandle(int32_t index)
{
    return index == 0 || index == 2 || index == 4 || index == 6;
}

bool GetCentroid(const std::vector<TPointD>& points, double& x, double& y)
{
    x = y = 0.0;
    if (points.empty())
        return false;
    for (const TPointD& p : points) {
        x += p.x;
        y += p.y;
    }
    x /= static_cast<double>(points.size());
    y /= static_cast<double>(points.size());
    return true;
}

bool HitTestHandle(const CMangaEdit* edit, double x, double y, double px, double py, double& distance)
{
    double vx = 0.0;
    double vy = 0.0;
    edit->GetView()->CanvasToView(px, py, vx, vy);
    const double dx = x - vx;
    const double dy = y - vy;
    const double squared = dx * dx + dy * dy;
    distance = squared > 0.0 ? std::sqrt(squared) : 0.0;
    return distance < edit->GetSettings()->m_handleRadius;
}

int32_t HitTestMaterialHandle(const CMangaEdit*, int32_t, int32_t)
{
    return -1;
}

bool HitTestVectorHandles(const CMangaEdit*, int32_t, int32_t, TVectorEditState& state)
{
    state.m_layerIndex = state.m_objectIndex = -1;
    state.m_anchorHover = state.m_edgeHover = state.m_bodyHover = state.m_frameMidHover = false;
    return false;
}

int32_t HitTestTransformHandles(CMangaEdit* edit, int32_t, int32_t, TTransformHandleState& state, bool)
{
    state.m_handleDrag = state.m_moveDrag = state.m_rotateDrag = false;
    edit->SetTransformHit(-1);
    return -1;
}

} // namespace vask
