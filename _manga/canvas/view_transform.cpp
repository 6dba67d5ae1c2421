/*
 * Keeps the pan, zoom, angle and mirror signs of a canvas view, and picks the reduced image level
 * that a zoom is composed from. Zoom changes go through the step list of the document's settings,
 * which must be non-empty and ascending. Angle changes go through one normalising function. The
 * point mappings read the view and document sizes at each call, so they need a view with a
 * document.
 */
#include "_manga/canvas/view_transform.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const double kTwoPi = 2.0 * kPi;
const int32_t kMipLevels = 9;

} // namespace

double NormalizeViewAngle(double angle)
{
    // For example, -pi/2 gets one turn added and becomes 3 pi/2, while 5 pi loses two turns and
    // becomes pi.
    if (angle < 0.0)
        angle += (std::trunc(-angle / kTwoPi) + 1.0) * kTwoPi;
    if (angle > kTwoPi)
        angle -= (std::trunc((angle - kTwoPi) / kTwoPi) + 1.0) * kTwoPi;
    return angle;
}

CViewTransform::CViewTransform(CMangaView* view)
    : m_view(view), m_panX(0.0), m_panY(0.0), m_zoom(1.0), m_angle(0.0), m_scaleX(1.0), m_scaleY(1.0)
{
}

void CViewTransform::CopyFrom(const CViewTransform& other)
{
    // m_view stays as it was, and the zoom is taken over without clamping to this view's own
    // steps.
    m_panX = other.m_panX;
    m_panY = other.m_panY;
    m_zoom = other.m_zoom;
    m_angle = other.m_angle;
    m_scaleX = other.m_scaleX;
    m_scaleY = other.m_scaleY;
}

// A view without a document, or a document without settings, uses the
// default steps.
const std::vector<double>& CViewTransform::GetZoomSteps() const
{
    const CMangaDoc* doc = m_view != nullptr ? m_view->GetDocConst() : nullptr;
    if (doc != nullptr && doc->GetSettings() != nullptr)
        return doc->GetSettings()->m_zoomSteps;
    // Static, because the returned reference must outlive the call.
    static const CMangaSettings defaults;
    return defaults.m_zoomSteps;
}

void CViewTransform::SetZoom(double zoom)
{
    const std::vector<double>& steps = GetZoomSteps();
    m_zoom = std::clamp(zoom, steps.front(), steps.back());
}

double CViewTransform::FindZoomStep(double zoom, int32_t& index, bool& exact) const
{
    const std::vector<double>& steps = GetZoomSteps();
    index = 0;
    exact = false;
    double result = steps.front();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == zoom) {
            index = static_cast<int32_t>(i);
            exact = true;
            return steps[i];
        }
        // The scan does not stop at a larger step, so the last smaller one in list order wins;
        // this is the nearest lower step only while the list ascends.
        if (steps[i] < zoom) {
            index = static_cast<int32_t>(i);
            result = steps[i];
        }
    }
    return result;
}

double CViewTransform::GetZoomStep(int32_t index) const
{
    const std::vector<double>& steps = GetZoomSteps();
    if (index < 0)
        return steps.front();
    if (static_cast<size_t>(index) >= steps.size())
        return steps.back();
    return steps[static_cast<size_t>(index)];
}

void CViewTransform::ZoomIn()
{
    int32_t index = 0;
    bool exact = false;
    FindZoomStep(m_zoom, index, exact);
    m_zoom = GetZoomStep(index + 1);
}

void CViewTransform::ZoomOut()
{
    int32_t index = 0;
    bool exact = false;
    FindZoomStep(m_zoom, index, exact);
    // Between two steps the index found is already the lower one. With steps 0.5, 1 and 2, zoom
    // 1.5 goes to 1, and zoom 1 goes to 0.5.
    m_zoom = GetZoomStep(exact ? index - 1 : index);
}

void CViewTransform::SetPan(double x, double y)
{
    m_panX = x;
    m_panY = y;
}

void CViewTransform::ScrollBy(double dx, double dy)
{
    m_panX += dx;
    m_panY += dy;
}

void CViewTransform::ScrollRotated(double dx, double dy)
{
    // The mirror signs apply before the rotation. At a quarter turn, (10, 0) moves the pan by (0,
    // 10), or by (0, -10) when mirrored.
    const double mx = dx * m_scaleX;
    const double my = dy * m_scaleY;
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    m_panX += mx * c - my * s;
    m_panY += mx * s + my * c;
}

void CViewTransform::SnapPan()
{
    if (m_zoom >= 1.0)
        return;
    // Truncation goes towards zero, so -3.7 becomes -3.
    m_panX = std::trunc(m_panX);
    m_panY = std::trunc(m_panY);
}

void CViewTransform::SetAngle(double radians)
{
    m_angle = NormalizeViewAngle(radians);
}

void CViewTransform::Rotate(double delta)
{
    m_angle = NormalizeViewAngle(m_angle + delta);
}

bool CViewTransform::IsRotatedOrMirrored() const
{
    return m_angle != 0.0 || m_scaleX != 1.0 || m_scaleY != 1.0;
}

void CViewTransform::ViewToCanvasPlain(double vx, double vy, double& x, double& y) const
{
    // Inverse of CanvasToViewPlain. With a document 1000 wide, a view 800 wide, pan 20 and zoom 2,
    // view x 620 gives 500 + 200 / 2 = 600.
    x = m_view->GetDocConst()->GetWidth() / 2.0 + (vx - m_view->GetWidth() / 2.0 - m_panX) / m_zoom;
    y = m_view->GetDocConst()->GetHeight() / 2.0 + (vy - m_view->GetHeight() / 2.0 - m_panY) / m_zoom;
}

void CViewTransform::CanvasToViewPlain(double x, double y, double& vx, double& vy) const
{
    vx = m_view->GetWidth() / 2.0 + m_panX + (x - m_view->GetDocConst()->GetWidth() / 2.0) * m_zoom;
    vy = m_view->GetHeight() / 2.0 + m_panY + (y - m_view->GetDocConst()->GetHeight() / 2.0) * m_zoom;
}

void CViewTransform::ScaleExtent(double offsetX, double offsetY, double width, double height, double& outW,
                                 double& outH) const
{
    // The offset is added after scaling, so it counts in view pixels: width 100 at zoom 2 with
    // offset -30 gives 170.
    outW = width * m_zoom + std::min(offsetX, 0.0);
    outH = height * m_zoom + std::min(offsetY, 0.0);
}

TViewMipChoice::TViewMipChoice(double zoom) : m_levelScale(1.0), m_residualScale(1.0), m_level(-1)
{
    if (zoom > 0.5) {
        m_level = 0;
        m_residualScale = zoom;
        return;
    }
    double scale = 0.5;
    for (int32_t i = 1; i <= kMipLevels; ++i, scale *= 0.5) {
        // Zoom 0.2 fails 0.2 > 0.25, then passes 0.2 > 0.125, giving level 2, scale 0.25 and
        // residual 0.8. If no level matches, the initial -1 and unit scales remain.
        if (zoom > scale * 0.5) {
            m_level = i;
            m_levelScale = scale;
            m_residualScale = zoom / scale;
            return;
        }
    }
}

TViewMipChoice::TViewMipChoice(const CViewTransform& transform) : TViewMipChoice(transform.GetZoom())
{
}

} // namespace vask
