// Touch gestures of the canvas controller: two or more contacts zoom, rotate
// and pan the view (shown live, committed when the gesture ends), and short
// taps of two or three contacts undo or redo.
#include "_manga/engine/manga_canvas.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"

#include <cmath>

namespace vask {

namespace {

const double kTwoPi = 2.0 * 3.14159265358979323846;
// Rotate snap catches angles within 3 degrees of a full turn.
const double kRotateSnap = 3.0 / 360.0 * kTwoPi;

// The comparison also fails for NaN, which therefore gives 0 and is later treated as no distance.
double VectorLength(double x, double y)
{
    const double squared = x * x + y * y;
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

// Drops the fraction towards zero: 10.9 becomes 10 and -10.9 becomes -10.
int32_t TruncatePixel(double v)
{
    return static_cast<int32_t>(v);
}

} // namespace

// Averages at most the first two contacts, the same pair that gives scale and rotation, so a third
// finger does not shift the centre. One contact gives its own position; none gives (0, 0), as the
// loop that divides by n never runs.
void CMangaCanvas::GetCentroid(bool start, double& x, double& y) const
{
    x = 0.0;
    y = 0.0;
    const size_t n = m_contacts.size() < 2 ? m_contacts.size() : 2;
    for (size_t i = 0; i < n; ++i) {
        const TCanvasContact& contact = m_contacts[i];
        x += (start ? contact.m_startX : contact.m_x) / static_cast<double>(n);
        y += (start ? contact.m_startY : contact.m_y) / static_cast<double>(n);
    }
}

void CMangaCanvas::GetStartCentroid(double& x, double& y) const
{
    GetCentroid(true, x, y);
}

void CMangaCanvas::GetCurrentCentroid(double& x, double& y) const
{
    GetCentroid(false, x, y);
}

// Both results are measured from the contacts' start positions, not from the previous move, so
// they replace the stored values and are not accumulated. Fingers that start 100 apart and are now
// 150 apart give a scale of 1.5. With fewer than two contacts the result is neutral: 1 and 0.
void CMangaCanvas::GetGestureScaleRotation(double& scale, double& rotation) const
{
    scale = 1.0;
    rotation = 0.0;
    if (m_contacts.size() < 2)
        return;
    const TCanvasContact& a = m_contacts[0];
    const TCanvasContact& b = m_contacts[1];
    const double startX = a.m_startX - b.m_startX;
    const double startY = a.m_startY - b.m_startY;
    const double currentX = a.m_x - b.m_x;
    const double currentY = a.m_y - b.m_y;
    const double startDistance = VectorLength(startX, startY);
    const double currentDistance = VectorLength(currentX, currentY);
    if (m_engine->IsMultiTouchRotate()) {
        rotation = Atan2(startY, startX) - Atan2(currentY, currentX);
        if (m_view->GetViewTransform()->IsMirrored())
            rotation = -rotation;
    }
    // If the two contacts coincide, at the start or now, the scale stays 1; this avoids a division
    // by zero and a zoom of 0.
    if (startDistance > 0.0 && currentDistance > 0.0)
        scale = currentDistance / startDistance;
}

void CMangaCanvas::NormalizeGestureAngle(double& angle) const
{
    angle = NormalizeViewAngle(angle);
    // Two tests are needed because the snap zone lies on both sides of zero: 2 degrees passes the
    // second and 358 the first, while exactly 3 passes neither. They rely on the angle lying
    // within one turn. PreviewGesture does not go through this function.
    if (GetDoc()->GetSettings()->m_rotateSnap != 0 && (kRotateSnap > kTwoPi - angle || kRotateSnap > angle))
        angle = 0.0;
}

// Works out the final view without changing it. The document point that lay under the starting
// centroid is to end up under the current one, so it must be looked up while the transform still
// holds its values from before the gesture.
void CMangaCanvas::ComputeGestureView(double& zoom, double& angle, double& docX, double& docY, double& viewX,
                                      double& viewY) const
{
    const CViewTransform* transform = m_view->GetViewTransform();
    zoom = transform->GetZoom() * m_gestureScale;
    angle = transform->GetAngle() + m_gestureRotation;
    NormalizeGestureAngle(angle);
    double startX = 0.0;
    double startY = 0.0;
    GetStartCentroid(startX, startY);
    m_view->ViewToCanvas(startX, startY, docX, docY);
    GetCurrentCentroid(viewX, viewY);
}

void CMangaCanvas::ApplyGestureView(double zoom, double angle, double docX, double docY, double viewX, double viewY)
{
    CViewTransform* transform = m_view->GetViewTransform();
    transform->SetZoom(zoom);
    transform->SetAngle(angle);
    // Placed last, so that the point is positioned under the new zoom and angle.
    m_view->PlacePointAt(docX, docY, TruncatePixel(viewX), TruncatePixel(viewY));
}

void CMangaCanvas::PreviewGesture()
{
    CViewTransform* transform = m_view->GetViewTransform();
    const double panX = transform->GetPanX();
    const double panY = transform->GetPanY();
    const double zoom = transform->GetZoom();
    const double angle = transform->GetAngle();
    double startX = 0.0;
    double startY = 0.0;
    GetStartCentroid(startX, startY);
    double docX = 0.0;
    double docY = 0.0;
    // Must be read before the zoom and angle change below, or the anchor would be a different
    // document point.
    m_view->ViewToCanvas(startX, startY, docX, docY);
    double viewX = 0.0;
    double viewY = 0.0;
    GetCurrentCentroid(viewX, viewY);

    transform->SetZoom(zoom * m_gestureScale);
    transform->SetAngle(angle + m_gestureRotation);
    m_view->PlacePointAt(docX, docY, TruncatePixel(viewX), TruncatePixel(viewY));
    m_view->Update();

    // The old transform is put back once the view has been updated, since the next move applies
    // its scale to the original zoom again. Without this, two moves at scale 1.5 would compound to
    // 2.25.
    transform->SetPan(panX, panY);
    transform->SetZoom(zoom);
    transform->SetAngle(angle);
}

void CMangaCanvas::GesturePress()
{
    // The second contact restarts the measurement for both fingers, so movement of the first
    // finger before then does not count. A third contact leaves the start positions alone and the
    // gesture carries on.
    if (m_contacts.size() == 2) {
        for (TCanvasContact& contact : m_contacts) {
            contact.m_startX = contact.m_x;
            contact.m_startY = contact.m_y;
            contact.m_startPressure = contact.m_pressure;
        }
    }
    GetGestureScaleRotation(m_gestureScale, m_gestureRotation);
    m_gestureActive = true;
}

void CMangaCanvas::GestureMove(int32_t pointerId)
{
    GetGestureScaleRotation(m_gestureScale, m_gestureRotation);
    // Scale and rotation are refreshed on every call, but the preview is drawn only for the last
    // contact in the list, so a round of moves by all fingers draws once. The list must not be
    // empty here.
    if (m_contacts.back().m_pointerId == pointerId && GetDoc()->GetSettings()->m_rulerEnabled != 0)
        PreviewGesture();
}

void CMangaCanvas::GestureEnd()
{
    double zoom = 0.0;
    double angle = 0.0;
    double docX = 0.0;
    double docY = 0.0;
    double viewX = 0.0;
    double viewY = 0.0;
    // The centroids are read from m_contacts, so this has to run while the lifted fingers are
    // still listed; scale and rotation are the stored ones.
    ComputeGestureView(zoom, angle, docX, docY, viewX, viewY);
    ApplyGestureView(zoom, angle, docX, docY, viewX, viewY);
    m_view->Update();
    ResetGesture();
}

void CMangaCanvas::ResetGesture()
{
    m_gestureActive = false;
    m_gestureScale = 1.0;
    m_gestureRotation = 0.0;
}

// Uses the m_maxContacts count, which must match exactly: 2 undoes, 3 redoes, each only if its own
// setting is on. Otherwise no command runs and the flags are 0.
uint32_t CMangaCanvas::TapFlags()
{
    const CMangaSettings* settings = GetDoc()->GetSettings();
    if (settings->m_doubleTapUndo != 0 && m_maxContacts == 2)
        return UndoCommand();
    if (settings->m_tripleTapRedo != 0 && m_maxContacts == 3)
        return Redo();
    return 0;
}

} // namespace vask
