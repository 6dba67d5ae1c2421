#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_state.h"

#include <cmath>

namespace vask {

namespace {

const uint32_t kKeyModeSize = 10;
const double kSizeDragRate = 0.25;
const double kSizeDragFastAbove = 100.0;
const uint32_t kFlagBrushControl = 0x4;
const uint32_t kFlagBrushList = 0x400;

} // namespace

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
    m_pressActive = true;
    m_offsetX = m_offsetY = 0.0;
    m_lastEventTime = m_owner->Now();
    if (m_owner->IsInputSuspended())
        return 0;
    m_trail.Set(x, y, pen.m_pressure);
    SetPressPoint(x, y);
    const uint32_t flags = UpdatePointer(x, y, true);
    const CMangaView* view = m_owner->GetView();
    if (x < 0.0 || y < 0.0 || x >= view->GetWidth() || y >= view->GetHeight())
        return flags;
    m_moveCount = 0;
    SetMouseDown(true);
    m_button = button;
    m_keyModeX = x;
    m_keyModeY = y;
    if (IsBrushInput() && m_owner->IsToolModeNormal()) {
        if (m_owner->GetEnv()->m_brushMode == 0 && m_owner->GetTools()->IsBrushReady())
            m_owner->AddStrokePoint(button, x, y, pen);
        const CBrushInfo* brush = m_owner->GetEnv()->GetStrokeBrush();
        if (m_owner->GetKeyMode() == kKeyModeSize && brush != nullptr && brush->GetType() != kBrushDot)
            StartSizeDrag(x);
    }
    return flags;
}

uint32_t CMangaToolInput::Move(int32_t button, double x, double y, const TPenState& pen)
{
    SetLastPos(x, y);
    ++m_moveCount;
    if (IsMouseDown() && m_owner->GetTools()->IsStroking())
        m_owner->AddStrokePoint(button, x, y, pen);
    return m_sizeDrag ? DragSize(x) : 0;
}

uint32_t CMangaToolInput::Release(int32_t, double x, double y, const TPenState& pen)
{
    m_pressActive = false;
    m_lastEventTime = m_owner->Now();
    SetLastPos(x, y);
    // Ending the stroke resets the drags; the size drag ends after it.
    const bool sizeDrag = m_sizeDrag;
    const bool sizeChanged = m_sizeChanged;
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
    if (sizeDrag)
        flags |= EndSizeDrag(sizeChanged);
    SetMouseDown(false);
    m_button = 0;
    return flags;
}

// ---- brush-size drag ----

void CMangaToolInput::StartSizeDrag(double x)
{
    m_sizeDrag = true;
    m_sizeChanged = false;
    m_sizeLastX = static_cast<int32_t>(x);
    m_owner->UpdateInfoText();
}

uint32_t CMangaToolInput::DragSize(double x)
{
    CBrushInfo* brush = m_owner->GetEnv()->GetStrokeBrush();
    if (brush == nullptr)
        return 0;
    const int32_t dx = static_cast<int32_t>(x) - m_sizeLastX;
    m_sizeChanged = m_sizeChanged || dx != 0;
    const double size = brush->GetSize();
    const double step = dx * kSizeDragRate / m_owner->GetView()->GetViewTransform()->GetZoom();
    brush->SetCurSize(size + (size > kSizeDragFastAbove ? 2.0 * step : step));
    m_sizeLastX = static_cast<int32_t>(x);
    return kFlagBrushControl;
}

uint32_t CMangaToolInput::EndSizeDrag(bool changed)
{
    m_sizeDrag = false;
    m_sizeChanged = false;
    CBrushInfo* brush = m_owner->GetEnv()->GetStrokeBrush();
    if (!changed && brush != nullptr)
        brush->SetCurSize(brush->m_R);
    m_owner->GetView()->Update();
    return kFlagBrushControl | kFlagBrushList;
}

uint32_t CMangaToolInput::UpdatePointer(double x, double y, bool)
{
    SetLastPos(x, y);
    return 0;
}

void CMangaToolInput::ResetState()
{
    m_pressActive = false;
    SetMouseDown(false);
    m_contact = false;
    m_button = 1;
    m_selectionMove = false;
}

void CMangaToolInput::ResetDrags()
{
    m_sizeDrag = false;
    m_sizeChanged = false;
}

void CMangaToolInput::SetContact(bool on)
{
    m_contact = on;
    m_lastEventTime = m_owner->Now();
}

} // namespace vask
