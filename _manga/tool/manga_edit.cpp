#include "_manga/tool/manga_edit.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"

#include <cmath>

namespace vask {

namespace {

const uint32_t kWheelZoomFlags = 0x40014; // CHILD_SCROLL | NAVI | BRUSHCONTROL

int32_t ToViewPixel(double v)
{
    return static_cast<int32_t>(std::floor(v + 0.5));
}

} // namespace

CMangaDoc* CMangaEdit::GetDoc() const
{
    return m_view != nullptr ? m_view->GetDoc() : nullptr;
}

uint32_t CMangaEdit::MouseDown(int32_t button, double x, double y, double)
{
    m_toolInput.SetLastPos(x, y);
    m_toolInput.SetButton(button);
    m_toolInput.SetMoveCount(0);
    m_toolInput.SetMouseDown(true);
    return 0;
}

uint32_t CMangaEdit::MouseMove(int32_t, double x, double y, double)
{
    m_toolInput.SetLastPos(x, y);
    m_toolInput.SetMoveCount(m_toolInput.GetMoveCount() + 1);
    return 0;
}

uint32_t CMangaEdit::MouseUp(int32_t, double x, double y, double)
{
    m_toolInput.SetLastPos(x, y);
    m_toolInput.SetButton(0);
    m_toolInput.SetMouseDown(false);
    return 0;
}

uint32_t CMangaEdit::MouseHover(double x, double y, bool)
{
    m_toolInput.SetLastPos(x, y);
    return 0;
}

uint32_t CMangaEdit::DoubleClick()
{
    return 0;
}

void CMangaEdit::AbortPress(bool& undo)
{
    undo = false;
    if (!m_toolInput.IsMouseDown())
        return;
    m_toolInput.SetMouseDown(false);
    m_toolInput.SetButton(0);
    m_tools.SetStroking(false);
}

uint32_t CMangaEdit::CommitFloating()
{
    return 0;
}

uint32_t CMangaEdit::TimerCheck(bool& first, bool& second)
{
    first = false;
    second = false;
    return 0;
}

uint32_t CMangaEdit::WheelSmooth(int32_t delta)
{
    m_view->GetViewControl()->WheelZoom(ToViewPixel(m_toolInput.GetLastX()), ToViewPixel(m_toolInput.GetLastY()),
                                        delta);
    return kWheelZoomFlags;
}

uint32_t CMangaEdit::WheelStepIn()
{
    m_view->GetViewControl()->ZoomInAt(ToViewPixel(m_toolInput.GetLastX()), ToViewPixel(m_toolInput.GetLastY()));
    return kWheelZoomFlags;
}

uint32_t CMangaEdit::WheelStepOut()
{
    m_view->GetViewControl()->ZoomOutAt(ToViewPixel(m_toolInput.GetLastX()), ToViewPixel(m_toolInput.GetLastY()));
    return kWheelZoomFlags;
}

} // namespace vask
