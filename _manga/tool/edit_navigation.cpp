// The zoom, scroll and rotation commands of the edit context: the canvas
// controller's wheel, the navigator panel, the tool input's zoom drags and
// the canvas window's rotate buttons all pass through them to the view.
#include "_manga/tool/manga_edit.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/tool/edit_frame.h"

#include <cmath>

namespace vask {

namespace {

// The bits 0x40000, 0x10 and 0x4 together. The 0x10 is the same bit that RotateViewStep returns
// alone as kNaviFlag.
const uint32_t kZoomFlags = 0x40014; // CHILD_SCROLL | NAVI | BRUSHCONTROL
const uint32_t kNaviFlag = 0x10;
const double kWheelStepDivisor = 125.0;

int32_t TruncatedView(double v)
{
    // Cuts toward zero, so 10.9 becomes 10 and -0.5 becomes 0.
    return static_cast<int32_t>(v);
}

// While the hand tool grabs the view, a move at the zoom's view point keeps
// the grab under the pointer.
uint32_t ReplayWhileGrabbing(CMangaEdit* edit, int32_t x, int32_t y)
{
    if (edit->GetView()->GetViewControl()->IsGrabbing())
        edit->MouseMove(1, x, y, 0.0);
    return kZoomFlags;
}

} // namespace

uint32_t CMangaEdit::ZoomInAt(int32_t x, int32_t y)
{
    m_view->GetViewControl()->ZoomInAt(x, y);
    // The replay has to follow the zoom, because the grab is to be kept under the pointer at the
    // new scale.
    return ReplayWhileGrabbing(this, x, y);
}

uint32_t CMangaEdit::ZoomInAtPointer()
{
    return ZoomInAt(TruncatedView(m_input.GetLastX()), TruncatedView(m_input.GetLastY()));
}

uint32_t CMangaEdit::ZoomOutAt(int32_t x, int32_t y)
{
    m_view->GetViewControl()->ZoomOutAt(x, y);
    return ReplayWhileGrabbing(this, x, y);
}

uint32_t CMangaEdit::ZoomOutAtPointer()
{
    return ZoomOutAt(TruncatedView(m_input.GetLastX()), TruncatedView(m_input.GetLastY()));
}

uint32_t CMangaEdit::WheelZoomAt(int32_t x, int32_t y, int32_t delta)
{
    m_view->GetViewControl()->WheelZoom(x, y, delta);
    return ReplayWhileGrabbing(this, x, y);
}

uint32_t CMangaEdit::WheelZoomAtPointer(int32_t delta)
{
    return WheelZoomAt(TruncatedView(m_input.GetLastX()), TruncatedView(m_input.GetLastY()), delta);
}

uint32_t CMangaEdit::ZoomIn()
{
    // No view point is given here, so there is none to replay a grabbed move at; the same goes for
    // ZoomOut and SetZoom.
    m_view->GetViewControl()->ZoomIn();
    return kZoomFlags;
}

uint32_t CMangaEdit::ZoomOut()
{
    m_view->GetViewControl()->ZoomOut();
    return kZoomFlags;
}

uint32_t CMangaEdit::SetZoom(double zoom)
{
    m_view->GetViewControl()->SetZoom(zoom);
    return kZoomFlags;
}

uint32_t CMangaEdit::ScaleZoom(double factor)
{
    return SetZoom(m_view->GetViewTransform()->GetZoom() * factor);
}

void CMangaEdit::ZoomByPercent(double x, double y, double p)
{
    CViewTransform* transform = m_view->GetViewTransform();
    // A p of 20 takes zoom 1.0 to 0.8, and -20 takes it to 1.2. The zoom is set on the transform
    // directly, and CenterOn then places the view using the new scale.
    transform->SetZoom(transform->GetZoom() * (1.0 - p / 100.0));
    m_view->GetViewControl()->CenterOn(x, y);
}

void CMangaEdit::ZoomByWheelStep(double x, double y, int32_t vx, int32_t vy, double d)
{
    CViewTransform* transform = m_view->GetViewTransform();
    // A d of 25 gives the factor 1 - 25 / 125 = 0.8, and a negative d enlarges.
    transform->SetZoom(transform->GetZoom() * (1.0 - d / kWheelStepDivisor));
    // Runs after the zoom change, so that the canvas point (x, y) lands on the view point (vx, vy)
    // at the new scale.
    m_view->PlacePointAt(x, y, vx, vy);
    m_view->Update();
}

void CMangaEdit::ScrollToAndRefresh(double x, double y)
{
    m_view->GetViewControl()->CenterOn(x, y);
    RestartFilterPreview();
}

void CMangaEdit::AlignViewAndRedraw()
{
    // The scope object covers both the snap and the redraw; its destructor brings the earlier
    // cursor back.
    CWaitCursorScope wait;
    m_view->GetViewTransform()->SnapPan();
    m_view->Update();
}

void CMangaEdit::AlignViewAndNotify()
{
    AlignViewAndRedraw();
    if (IsFilterMode())
        CallToolModeCallback();
}

uint32_t CMangaEdit::RotateViewStep(bool back, int32_t step)
{
    // Also keeps the remainder below from dividing by zero.
    if (step <= 0)
        return 0;
    CWaitCursorScope wait;
    CViewTransform* transform = m_view->GetViewTransform();
    // Rounding to whole degrees hides the error of the radian value: 29.9999 counts as 30, and the
    // next step starts from there.
    const int32_t g = static_cast<int32_t>(std::lround(transform->GetAngle() * 180.0 / kPi));
    const int32_t r = g % step;
    // In a mirrored view the two directions change places.
    if (transform->IsMirrored())
        back = !back;
    // With step 15, an angle of 20 has remainder 5 and goes forward to 30 or back to 15. At 30 the
    // remainder is 0, so back takes a whole step to 15 and forward gives 45.
    int32_t degrees = g + (step - r);
    if (back)
        degrees = r == 0 ? g - step : g - r;
    m_view->GetViewControl()->SetAngle(degrees * kPi / 180.0, true);
    m_view->UpdateScrollBars();
    return kNaviFlag;
}

} // namespace vask
