/*
 * Runs a second, self-contained engine and canvas for showing a reference picture. The constructor
 * switches the private engine to the hand tool, turns its overlays off and only then builds the
 * canvas on it. Mouse, wheel, zoom and angle calls are passed on to that canvas or its view
 * control, so this class keeps no view state itself. What it does hold is the path slots, and the
 * first of these decides whether a picture counts as shown.
 */
#include "_manga/engine/reference_view.h"

#include "_manga/brush/pen_sample.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/brush/tool_state.h"

#include <cmath>

namespace vask {

namespace {

const int32_t kBlankSide = 100;
const int32_t kBlankDpi = 600;
// Smallest display side, in pixels, for which Fit does anything.
const int32_t kMinFitSide = 10;

// The channel of a over white.
uint32_t overWhite(uint32_t channel, uint32_t alpha)
{
    // Adding 127 before the division rounds to nearest. Channel 0 at alpha 128 gives (0 + 255 *
    // 127 + 127) / 255 = 127, and alpha 0 gives 255 whatever the channel.
    return (channel * alpha + 255u * (255u - alpha) + 127u) / 255u;
}

} // namespace

CReferenceView::CReferenceView() : m_engine(new CMangaEngine())
{
    m_engine->GetToolState()->SetHandTool();
    CMangaSettings* settings = m_engine->GetSettings();
    settings->m_grid.SetGridVisible(false);
    settings->m_grid.SetPixelGridVisible(false);
    settings->m_showRuler = 0;
    m_canvas = new CMangaCanvas(m_engine);
    m_canvas->ResetDocument(kBlankSide, kBlankSide, kBlankDpi);
    // Must follow ResetDocument, because it paints the layer which that call leaves at index 0.
    FillBlank();
}

CReferenceView::~CReferenceView()
{
    // The canvas was built on the engine pointer, so it goes first and the engine after it.
    delete m_canvas;
    delete m_engine;
}

const WString& CReferenceView::GetPath(int32_t slot) const
{
    // A static empty string lets the function return a reference that stays valid for a slot
    // outside the range too.
    static const WString none;
    return slot >= 1 && slot <= kSlotCount ? m_paths[static_cast<size_t>(slot - 1)] : none;
}

void CReferenceView::SetPath(int32_t slot, const WString& path)
{
    if (slot >= 1 && slot <= kSlotCount)
        m_paths[static_cast<size_t>(slot - 1)] = path;
}

void CReferenceView::FillBlank()
{
    CMangaDoc* doc = m_canvas->GetDoc();
    if (CMangaLayer* layer = doc->GetLayer(0)) {
        layer->m_image32.Fill(TPixel32{m_engine->GetSettings()->m_outsideColor});
        layer->UpdateAll();
    }
}

void CReferenceView::Clear()
{
    // Emptying the first slot is what makes HasImage false; the other nine slots keep their paths.
    m_paths[0].clear();
    m_canvas->ResetDocument(kBlankSide, kBlankSide, kBlankDpi);
    m_canvas->GetView()->InvalidateAll();
    m_canvas->UpdateView();
}

void CReferenceView::ZoomIn()
{
    m_canvas->GetView()->GetViewControl()->ZoomIn();
}

void CReferenceView::ZoomOut()
{
    m_canvas->GetView()->GetViewControl()->ZoomOut();
}

void CReferenceView::Fit()
{
    CMangaView* view = m_canvas->GetView();
    const CImage32* display = view->GetDisplayImage();
    // A window that is collapsed or not yet laid out has almost no display image, so the zoom is
    // left as it was.
    if (display->m_width < kMinFitSide || display->m_height < kMinFitSide)
        return;
    view->GetViewControl()->FitToWindow();
    view->InvalidateAll();
}

double CReferenceView::GetAngle() const
{
    return m_canvas->GetView()->GetViewTransform()->GetAngle();
}

void CReferenceView::SetAngle(double radians)
{
    m_canvas->GetView()->GetViewControl()->SetAngle(radians, true);
}

void CReferenceView::MouseDown(int32_t x, int32_t y)
{
    m_canvas->PenDown(x, y, TPenState(), -1, kContactMouse);
}

bool CReferenceView::MouseMove(int32_t x, int32_t y)
{
    // Read before the move is passed on, so the answer describes the pointer as this event found
    // it.
    const bool down = m_canvas->IsMouseDown();
    m_canvas->PenMove(x, y, TPenState(), -1, kContactMouse);
    return down;
}

void CReferenceView::MouseUp(int32_t x, int32_t y)
{
    m_canvas->PenUp(x, y, TPenState(), -1, kContactMouse);
}

void CReferenceView::Wheel(int32_t delta)
{
    m_canvas->Wheel(delta);
}

bool CReferenceView::PickColor(int32_t x, int32_t y, uint32_t& color) const
{
    CMangaDoc* doc = m_canvas->GetDoc();
    double docX = 0.0;
    double docY = 0.0;
    m_canvas->GetView()->ViewToCanvas(x, y, docX, docY);
    // Written as a negated conjunction so that NaN coordinates are refused as well. Past this
    // point both values are at least 0 and below the document size, so the casts below truncate to
    // a valid pixel.
    if (!(docX >= 0.0 && docY >= 0.0 && docX < doc->GetWidth() && docY < doc->GetHeight()))
        return false;
    const uint32_t pixel = doc->GetCompositePixel(static_cast<uint32_t>(docX), static_cast<uint32_t>(docY));
    const uint32_t alpha = pixel >> 24;
    color = 0xFF000000u | overWhite((pixel >> 16) & 0xFF, alpha) << 16 | overWhite((pixel >> 8) & 0xFF, alpha) << 8 |
            overWhite(pixel & 0xFF, alpha);
    return true;
}

} // namespace vask
