/*
 * Turns zoom, rotation, mirror and fit commands into changes of the view's CViewTransform, then
 * has the view redraw itself. The zoom commands share one order: read the document point to hold
 * while the old transform still applies, clamp it to the page, change the zoom, put the point
 * back, update. Fit changes zoom and position only and leaves the redraw to its caller. The
 * selection outline goes another way: it is drawn into the view's overlay image and presented,
 * with the transform only read.
 */
#include "_manga/canvas/view_control.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/rect.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/canvas/transform_session.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const double kFullTurn = 2.0 * kPi;
const int32_t kWheelStep = 120;
const double kMaxWheelZoomOut = 0.99;
const double kFitMargin = 0.99;
const int32_t kMinFitArea = 10;
// The vertical ruler's width and the horizontal ruler's height.
const int32_t kRulerWidth = 35;
const int32_t kRulerHeight = 20;
// Selection display modes that show the outline, and the outline's dash colours.
const int32_t kOutlineShown = 1;
const int32_t kOutlineAndTint = 3;
const uint32_t kOutlineLight = 0xffffffff;
const uint32_t kOutlineDark = 0xff000000;

// doc must not be null. A document without settings counts as showing no rulers.
bool ShowsRulers(const CMangaDoc* doc)
{
    return doc->GetSettings() != nullptr && doc->GetSettings()->m_showRuler != 0;
}

// The wheel sensitivity as a factor (1 without settings).
double WheelSensitivity(const CMangaDoc* doc)
{
    return doc->GetSettings() != nullptr ? doc->GetSettings()->m_envSlider / 100.0 : 1.0;
}

} // namespace

// The upper bound is the size itself, not the last pixel, so the far edge stays a valid point: at
// width 1000, 1000.4 becomes 1000 and -3 becomes 0.
void CViewControl::ClampToDocument(double& x, double& y) const
{
    const CMangaDoc* doc = m_view->GetDocConst();
    x = std::min(std::max(x, 0.0), static_cast<double>(doc->GetWidth()));
    y = std::min(std::max(y, 0.0), static_cast<double>(doc->GetHeight()));
}

void CViewControl::Resize(int32_t width, int32_t height)
{
    m_view->Resize(width, height);
}

// The point is passed on unclamped, so a place outside the page can be centred too.
void CViewControl::CenterOn(double x, double y)
{
    m_view->CenterOn(x, y);
    m_view->Update();
}

void CViewControl::PlacePointAt(double x, double y, int32_t vx, int32_t vy)
{
    m_view->PlacePointAt(x, y, vx, vy);
    TViewUpdate options;
    options.m_quick = 1;
    m_view->UpdateWith(options);
}

// Must be called before the transform changes, since the view's centre is worked out from the
// current one. When the view centre lies off the page, the nearest page point is returned, so the
// following Recentre brings the page back to the middle.
TPointD CViewControl::GetClampedCentre() const
{
    TPointD centre = m_view->GetCenter();
    ClampToDocument(centre.x, centre.y);
    return centre;
}

void CViewControl::Recentre(const TPointD& centre)
{
    m_view->CenterOn(centre.x, centre.y);
    m_view->Update();
}

void CViewControl::ZoomIn()
{
    const TPointD centre = GetClampedCentre();
    m_view->GetViewTransform()->ZoomIn();
    Recentre(centre);
}

void CViewControl::ZoomOut()
{
    const TPointD centre = GetClampedCentre();
    m_view->GetViewTransform()->ZoomOut();
    Recentre(centre);
}

void CViewControl::SetZoom(double zoom)
{
    const TPointD centre = GetClampedCentre();
    m_view->GetViewTransform()->SetZoom(zoom);
    Recentre(centre);
}

// x and y must have been converted with the old zoom. With the pointer beside the page, the clamp
// picks the nearest edge point, and that point then moves under the pointer: document x -50
// becomes 0, so the left edge lands at vx.
void CViewControl::ZoomAbout(double x, double y, int32_t vx, int32_t vy, bool in)
{
    ClampToDocument(x, y);
    if (in)
        m_view->GetViewTransform()->ZoomIn();
    else
        m_view->GetViewTransform()->ZoomOut();
    m_view->PlacePointAt(x, y, vx, vy);
    m_view->Update();
}

void CViewControl::ZoomInAt(int32_t vx, int32_t vy)
{
    double x = 0.0;
    double y = 0.0;
    m_view->ViewToCanvas(vx, vy, x, y);
    ZoomAbout(x, y, vx, vy, true);
}

void CViewControl::ZoomOutAt(int32_t vx, int32_t vy)
{
    double x = 0.0;
    double y = 0.0;
    m_view->ViewToCanvas(vx, vy, x, y);
    ZoomAbout(x, y, vx, vy, false);
}

// Exactly one wheel step uses the transform's own zoom steps and ignores the sensitivity; only
// other deltas reach the calculation below, several steps at once included.
void CViewControl::WheelZoom(int32_t vx, int32_t vy, int32_t delta)
{
    if (delta == -kWheelStep) {
        ZoomInAt(vx, vy);
        return;
    }
    if (delta == kWheelStep) {
        ZoomOutAt(vx, vy);
        return;
    }
    double x = 0.0;
    double y = 0.0;
    m_view->ViewToCanvas(vx, vy, x, y);
    ClampToDocument(x, y);
    const double sensitivity = WheelSensitivity(m_view->GetDocConst());
    const double turns = static_cast<double>(delta) / kWheelStep;
    // A negative delta enlarges: -60 at sensitivity 1 gives turns -0.5 and factor 1.5.
    double factor = 1.0 - turns * sensitivity;
    // Zooming out works at half strength: +60 at sensitivity 1 gives q 0.25 and factor 0.75.
    // Capping q at 0.99 keeps the factor at 0.01 or more, so a large delta cannot make the zoom
    // zero or negative.
    if (delta > 0) {
        const double q = turns * 0.5 * sensitivity;
        factor = q > kMaxWheelZoomOut ? 1.0 - kMaxWheelZoomOut : 1.0 - q;
    }
    CViewTransform* transform = m_view->GetViewTransform();
    transform->SetZoom(transform->GetZoom() * factor);
    m_view->PlacePointAt(x, y, vx, vy);
    m_view->Update();
}

void CViewControl::FitToWindow()
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const bool rulers = ShowsRulers(doc);
    int32_t areaW = m_view->GetWidth();
    int32_t areaH = m_view->GetHeight();
    if (rulers) {
        areaW -= ScaleUI(kRulerWidth);
        areaH -= ScaleUI(kRulerHeight);
    }
    // Too small an area leaves zoom and position untouched; this also catches sizes that went
    // negative once the rulers were taken off.
    if (areaW < kMinFitArea || areaH < kMinFitArea)
        return;
    CViewTransform* transform = m_view->GetViewTransform();
    int32_t docW = doc->GetWidth();
    int32_t docH = doc->GetHeight();
    if (transform->GetAngle() != 0.0) {
        double bw = 0.0;
        double bh = 0.0;
        GetRotatedBoundsSize(TRect(0, 0, docW, docH), transform->GetAngle(), bw, bh);
        // Adding 1 before truncating keeps the whole size from falling below the rotated bounds:
        // 1414.2 becomes 1415.
        docW = static_cast<int32_t>(bw + 1.0);
        docH = static_cast<int32_t>(bh + 1.0);
    }
    // The tighter direction decides: an 800 x 600 area and a 1600 x 1000 page give min(0.5, 0.6) =
    // 0.5, and the margin makes it 0.495.
    const double zoom = std::min(static_cast<double>(areaW) / docW, static_cast<double>(areaH) / docH);
    transform->SetZoom(zoom * kFitMargin);
    m_view->CenterDocument();
    // CenterDocument knows nothing of the ruler strips taken off above, so half of each is added
    // as a shift. It has to follow the centring.
    if (rulers)
        transform->ScrollBy(ScaleUI(kRulerWidth) / 2, ScaleUI(kRulerHeight) / 2);
}

void CViewControl::SetAngle(double radians, bool forceFull)
{
    if (radians < 0.0)
        radians += kFullTurn;
    else if (radians >= kFullTurn)
        radians -= kFullTurn;
    CViewTransform* transform = m_view->GetViewTransform();
    // Read before SetAngle replaces it; the test below needs both the old angle and the new one as
    // the transform stored it.
    const double previous = transform->GetAngle();
    transform->SetAngle(radians);
    if (previous != 0.0 && transform->GetAngle() != 0.0 && !forceFull)
        m_view->UpdateQuick();
    else
        m_view->Update();
}

void CViewControl::ResetRotation()
{
    CViewTransform* transform = m_view->GetViewTransform();
    transform->SetAngle(0.0);
    transform->SetMirror(false);
    m_view->Update();
}

void CViewControl::ToggleMirror()
{
    // Flips the sign of the horizontal scale, so a second call restores the first state.
    CViewTransform* transform = m_view->GetViewTransform();
    transform->SetScaleX(-transform->GetScaleX());
    m_view->Update();
}

void CViewControl::ResetMirror()
{
    m_view->GetViewTransform()->SetMirror(false);
    m_view->Update();
}

bool CViewControl::DrawSelectionOutline(int32_t phase, int32_t x, int32_t y, bool force)
{
    CMangaDoc* doc = m_view->GetDoc();
    if (doc == nullptr || doc->GetSettings() == nullptr)
        return false;
    const CMangaSettings& settings = *doc->GetSettings();
    CSelectMask* selection = doc->GetCurrentSelectMask();
    if (selection == nullptr || settings.m_showSelection == 0 || settings.m_selectionPenMode != 0)
        return false;
    CSelectOutline& outline = selection->GetOutline();
    const CTransformSession* session = m_view->GetTransformSession();
    // During a transform the outline shows only once the session's tool has started. The session
    // is asked only when it is not idle.
    if (!outline.HasSelection() || (!IsTransformIdle(session) && !session->IsToolStarted()))
        return false;
    const int32_t mode = settings.m_selectionOutlineMode;
    if (mode != kOutlineShown && mode != kOutlineAndTint && !force)
        return false;
    double vx = 0.0;
    double vy = 0.0;
    m_view->CanvasToView(x, y, vx, vy);
    TRect area(m_view->GetWidth(), m_view->GetHeight());
    if (ShowsRulers(doc)) {
        const int32_t left = ScaleUI(kRulerWidth);
        const int32_t top = ScaleUI(kRulerHeight);
        // The last two values are sizes, not corners: an 800 x 600 view with strips of 35 and 20
        // gives (35, 20, 765, 580).
        area = TRect(left, top, m_view->GetWidth() - left, m_view->GetHeight() - top);
    }
    const CViewTransform* transform = m_view->GetViewTransform();
    const double zoom = transform->GetZoom();
    const uint8_t mirrored = transform->IsMirrored() ? 1 : 0;
    // Both branches prepare the outline alike; a true result from SelectLevel only adds the wait
    // cursor around the work.
    if (outline.SelectLevel(zoom)) {
        const TCursorHandle cursor = BeginWaitCursor();
        outline.Prepare(0, 0, -transform->GetAngle(), zoom, mirrored);
        EndWaitCursor(cursor);
    } else {
        outline.Prepare(0, 0, -transform->GetAngle(), zoom, mirrored);
    }
    outline.SetClipRect(area.x, area.y, area.w, area.h);
    // The overlays are redrawn before the outline goes into their image, and presenting comes last
    // so that the screen gets both.
    m_view->RedrawOverlays();
    // floor keeps rounding in one direction across zero: -0.5 becomes -1, where a plain cast would
    // give 0.
    outline.Draw(*m_view->GetOverlayImage(), phase, kOutlineLight, kOutlineDark, static_cast<int32_t>(std::floor(vx)),
                 static_cast<int32_t>(std::floor(vy)));
    m_view->PresentAll();
    return true;
}

} // namespace vask
