#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_state.h"

#include <cmath>

namespace vask {

// ---- pen trail ----

void TPenTrail::Set(double x, double y, double pressure)
{
    m_current.m_x = m_previous.m_x = x;
    m_current.m_y = m_previous.m_y = y;
    m_current.m_state.m_pressure = m_previous.m_state.m_pressure = pressure;
}

void TPenTrail::Push(double x, double y, double pressure)
{
    m_previous = m_current;
    m_current.m_x = x;
    m_current.m_y = y;
    m_current.m_state.m_pressure = pressure;
}

double TPenTrail::DistanceTo(double x, double y) const
{
    const double dx = x - m_current.m_x;
    const double dy = y - m_current.m_y;
    const double squared = dx * dx + dy * dy;
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

void TPenTrail::Average3(double& x, double& y, double& pressure) const
{
    x = (x + m_current.m_x + m_previous.m_x) / 3.0;
    y = (y + m_current.m_y + m_previous.m_y) / 3.0;
    pressure = (pressure + m_current.m_state.m_pressure + m_previous.m_state.m_pressure) / 3.0;
}

// ---- entry points ----

bool CMangaToolInput::IsBrushInput() const
{
    const CToolState* tools = m_owner->GetToolState();
    const CMangaSettings* settings = m_owner->GetSettings();
    return (tools != nullptr && tools->IsBrushGroup()) ||
           (settings != nullptr && settings->m_selectionPenMode != 0);
}

uint32_t CMangaToolInput::Press(int32_t button, double x, double y, const TPenState& pen)
{
    if (m_owner->IsInputSuspended())
        return 0;
    m_trail.Set(x, y, pen.m_pressure);
    SetPressPoint(x, y);
    const uint32_t flags = UpdatePointer(x, y, true);
    m_moveCount = 0;
    SetMouseDown(true);
    m_button = button;
    if (IsBrushInput() && m_owner->IsToolModeNormal() && m_owner->GetEnv()->m_brushMode == 0 &&
        m_owner->GetTools()->IsBrushReady())
        m_owner->AddStrokePoint(button, x, y, pen);
    return flags;
}

uint32_t CMangaToolInput::Move(int32_t button, double x, double y, const TPenState& pen)
{
    SetLastPos(x, y);
    ++m_moveCount;
    if (IsMouseDown() && m_owner->GetTools()->IsStroking())
        m_owner->AddStrokePoint(button, x, y, pen);
    return 0;
}

uint32_t CMangaToolInput::Release(int32_t, double x, double y, const TPenState& pen)
{
    SetLastPos(x, y);
    uint32_t flags = 0;
    if (IsBrushInput() || m_owner->GetTools()->IsStroking()) {
        if (m_owner->GetTools()->IsStroking() && m_owner->GetStrokeFeed() != CMangaEdit::kFeedTablet) {
            TPenSample sample;
            m_owner->GetView()->ViewToCanvas(x, y, sample.m_x, sample.m_y);
            sample.m_state = pen;
            sample.m_time = m_owner->Now();
            flags |= m_owner->EndStroke(sample);
        }
        if (m_owner->GetStrokeFeed() == CMangaEdit::kFeedNone)
            m_owner->ResetInput(false);
    }
    SetMouseDown(false);
    m_button = 0;
    return flags;
}

uint32_t CMangaToolInput::UpdatePointer(double x, double y, bool)
{
    SetLastPos(x, y);
    return 0;
}

void CMangaToolInput::ResetState()
{
    SetMouseDown(false);
    m_button = 1;
    m_selectionMove = false;
}

} // namespace vask
