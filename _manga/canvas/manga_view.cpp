/*
 * Builds the view with its parts and images and keeps the state that updates start from. Zoom,
 * angle, mirror and pan sit in the view transform: the coordinate functions read them, and the
 * centring and scroll bar functions turn positions on the screen or the page into a new pan. A
 * document change goes through the invalidation functions, which mark mipmaps and cached tiles
 * stale and draw nothing. Symmetry rulers placed during input gather in a copy of the view's own
 * until HandOnPlacedSymmetry passes them on. The view mutex is taken here to resize the display
 * and to add dirty rectangles.
 */
#include "_manga/canvas/manga_view.h"

#include "_manga/brush/tool_state.h"
#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/canvas/transform_session.h"

#include <QAbstractSlider>

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const int32_t kSelectionTileBytes = 16 * 1024;
const double kSnapStepDegrees = 45.0;
const double kSnapReachDegrees = 5.0;
const double kSnapLimitDegrees = 360.0;

// Sets the bar only when the value differs, so that no value-changed signal
// comes back for an unchanged bar.
void SetBarValue(QAbstractSlider* bar, int32_t value)
{
    if (bar->value() != value)
        bar->setValue(value);
}

} // namespace

// The parts receive this before the images, the mutex and the size members are constructed. Their
// constructors may keep the pointer, but must not read the view's size or images through it.
CMangaView::CMangaView(CMangaDoc* doc)
    : m_tileFactor(1.0), m_residualScale(1.0), m_workOriginX(0), m_workOriginY(0), m_doc(doc),
      m_transform(new CViewTransform(this)), m_overlay(new CViewOverlay(this)),
      m_transformSession(new CTransformSession(this)), m_compositor(new CViewCompositor(this)),
      m_filterPreview(new CFilterPreview(this)), m_control(new CViewControl(this)),
      m_tileCache(new CViewTileCache(this)), m_scrollH(nullptr), m_scrollV(nullptr), m_brush(nullptr), m_viewImage(8, 8),
      m_toolImage(8, 8), m_workImage(1, 1), m_layerImage(1, 1), m_overlayImage(1, 1), m_width(1), m_height(1)
{
    // Only the view writes and reads the layer image, on its workers too.
    // The display is written only by the view, under the view's mutex, and
    // read by painters under the same mutex that keep no copy of it: its
    // rows need no detach either, which would make every row a write to
    // the QImage's shared counters from every worker at once.
    m_layerImage.SetPlainAddressing(true);
    m_viewImage.SetPlainAddressing(true);
    // A scroll up or down the page moves the display over its buffer; the
    // layer image, which trades pixels with it, takes the same room.
    m_layerImage.SetRowRoom(true);
    m_viewImage.SetRowRoom(true);
    m_displayStale.Resize(m_width, m_height);
    m_overlayInk.Resize(m_width, m_height);
    m_layerStale.Resize(m_width, m_height);
    // No scroll has happened yet, so no layer cell may count as left behind; a marked one would be
    // fetched from a display that has shown nothing.
    m_layerStale.ClearAll();
}

CMangaView::~CMangaView()
{
    // The transform goes first, so the destructors of the other parts must not reach it through
    // the view.
    delete m_transform;
    delete m_overlay;
    delete m_transformSession;
    delete m_compositor;
    delete m_filterPreview;
    delete m_control;
    delete m_tileCache;
}

// ---- symmetry ----

void CMangaView::SetPressSymmetry(std::shared_ptr<const TSymmetryRulers> rulers)
{
    // Null ends the press rulers. Placements still waiting are handed on before the pointers are
    // dropped below, or they would be lost.
    if (rulers == nullptr)
        HandOnPlacedSymmetry();
    if (m_placedSymmetry == nullptr || rulers == nullptr) {
        m_placedSymmetry.reset();
        m_pressSymmetry = std::move(rulers);
        return;
    }
    // The press's rulers are shared and const, so a placement not yet handed on goes into a copy
    // of them. Only the rulers flagged as placed take it over; everything else, such as changed
    // options, comes from the new press.
    auto merged = std::make_shared<TSymmetryRulers>(*rulers);
    if (m_placedBrush)
        merged->m_brush.TakePlacement(m_placedSymmetry->m_brush);
    if (m_placedShape)
        merged->m_shape.TakePlacement(m_placedSymmetry->m_shape);
    // Both pointers share the merged copy, so a later PlaceSymmetry writes to the rulers that
    // GetSymmetry shows.
    m_placedSymmetry = merged;
    m_pressSymmetry = merged;
}

CSymmetryRuler* CMangaView::PlaceSymmetry(const CToolState& tools)
{
    // The first placement copies the rulers in use, and the press pointer then follows the copy,
    // so guides and strokes see the new centre at once. Further placements write to the same copy.
    if (m_placedSymmetry == nullptr) {
        m_placedSymmetry = std::make_shared<TSymmetryRulers>(GetSymmetry());
        m_pressSymmetry = m_placedSymmetry;
    }
    CSymmetryRuler* ruler = tools.GetSymmetryRuler(false, *m_placedSymmetry);
    // The address tells which ruler of the copy the tool places on; null matches neither. A flag
    // once set stays set, so placing a brush ruler and then a shape ruler hands on both. The
    // returned pointer leads into the copy and must not be kept past the next SetPressSymmetry,
    // which may replace it.
    m_placedBrush = m_placedBrush || ruler == &m_placedSymmetry->m_brush;
    m_placedShape = m_placedShape || ruler == &m_placedSymmetry->m_shape;
    return ruler;
}

void CMangaView::HandOnPlacedSymmetry()
{
    if (m_placedSymmetry == nullptr)
        return;
    // Only the placement of a flagged ruler is written, so a ruler that was merely copied cannot
    // overwrite newer values in the current rulers.
    if (m_placedBrush)
        GetBrushSymmetry().TakePlacement(m_placedSymmetry->m_brush);
    if (m_placedShape)
        GetShapeSymmetry().TakePlacement(m_placedSymmetry->m_shape);
    m_placedBrush = false;
    m_placedShape = false;
    // The view's rulers stay as placed until its next press.
    m_placedSymmetry.reset();
}

TSymmetryPlacement& CMangaView::GetSymmetryPlacement(uint32_t placement)
{
    // Points collected under placement 3 are dropped when 4 is asked for, and the empty record is
    // stamped 4; asking for 4 again keeps what was collected since.
    if (m_symmetryPlacement.m_placement != placement) {
        m_symmetryPlacement = TSymmetryPlacement();
        m_symmetryPlacement.m_placement = placement;
    }
    return m_symmetryPlacement;
}

void CMangaView::Resize(int32_t w, int32_t h)
{
    // At the same size the images keep their pixels, and the layer image
    // takes the cells the display shows for it before they are forgotten.
    if (w == m_width && h == m_height)
        EnsureLayer(TRect(m_width, m_height));
    {
        // A paint reads the display image under the view mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_viewImage.Resize(w, h);
    }
    m_toolImage.Resize(w, h);
    m_layerImage.Resize(w, h);
    m_overlayImage.Resize(w, h);
    m_overlay->Resize(w, h);
    m_tileCache->Resize(w, h);
    m_width = w;
    m_height = h;
    m_displayStale.Resize(w, h);
    m_overlayInk.Resize(w, h);
    m_layerStale.Resize(w, h);
    m_layerStale.ClearAll();
    // The remembered frame no longer describes the layer image, so the next whole update must
    // compose it afresh. Composing ahead waits for an update too.
    m_frameValid = false;
    m_aheadSettled = false;
    m_workStale = false;
}

CImage32* CMangaView::GetLayerImage()
{
    // A scroll can leave layer cells behind that the display alone shows. They are fetched first,
    // so that the caller gets complete pixels.
    EnsureLayer(TRect(m_width, m_height));
    m_frameValid = false;
    return &m_layerImage;
}

CImage32* CMangaView::GetOverlayImage()
{
    m_overlayTouched = true;
    return &m_overlayImage;
}

CImage32* CMangaView::GetWorkImage()
{
    // The last update may have passed the work image by in two ways: scaled in bands, which leaves
    // it unassembled, or composed straight in the layer image, which leaves it behind. Each call
    // makes up for one of them.
    AssembleWorkImage();
    RestoreWorkImage();
    return &m_workImage;
}

void CMangaView::CopyToToolImage()
{
    m_toolImage.CopyFrom(m_viewImage);
}

// ---- coordinates ----

void CMangaView::CanvasToView(double x, double y, double& vx, double& vy) const
{
    if (!m_transform->IsRotatedOrMirrored()) {
        m_transform->CanvasToViewPlain(x, y, vx, vy);
        return;
    }
    const double z = m_transform->GetZoom();
    const double angle = m_transform->GetAngle();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The document centre is the pivot: the offset from it is zoomed and panned, then turned,
    // mirrored and moved to the view centre. With a 1000 x 800 document, a 600 x 400 view, zoom 2,
    // pan 0, no mirror and a 90 degree angle, point (510, 400) gives u = 20 and v = 0 and lands on
    // (300, 180).
    const double u = m_transform->GetPanX() + z * (x - m_doc->GetWidth() / 2.0);
    const double v = m_transform->GetPanY() + z * (y - m_doc->GetHeight() / 2.0);
    vx = m_transform->GetScaleX() * (u * c + v * s) + m_width / 2.0;
    vy = m_transform->GetScaleY() * (-u * s + v * c) + m_height / 2.0;
}

void CMangaView::ViewToCanvas(double vx, double vy, double& x, double& y) const
{
    if (!m_transform->IsRotatedOrMirrored()) {
        m_transform->ViewToCanvasPlain(vx, vy, x, y);
        return;
    }
    const double z = m_transform->GetZoom();
    const double angle = m_transform->GetAngle();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The steps of CanvasToView undone in reverse order. Multiplying by the scale again undoes it
    // only because a mirror factor of 1 or -1 is its own inverse; the zoom must not be 0.
    const double t = m_transform->GetScaleX() * (vx - m_width / 2.0);
    const double w = m_transform->GetScaleY() * (vy - m_height / 2.0);
    x = m_doc->GetWidth() / 2.0 + ((t * c - w * s) - m_transform->GetPanX()) / z;
    y = m_doc->GetHeight() / 2.0 + ((t * s + w * c) - m_transform->GetPanY()) / z;
}

TPointD CMangaView::GetCenter() const
{
    TPointD p;
    ViewToCanvas(m_width / 2.0, m_height / 2.0, p.x, p.y);
    return p;
}

void CMangaView::CenterOn(double x, double y)
{
    const double z = m_transform->GetZoom();
    // The pan that makes u and v of CanvasToView zero for this point. With a document 1000 wide at
    // zoom 2, x = 600 gives a pan of -200, which cancels 2 * (600 - 500).
    m_transform->SetPan(z * (m_doc->GetWidth() / 2.0 - x), z * (m_doc->GetHeight() / 2.0 - y));
}

void CMangaView::CenterDocument()
{
    CenterOn(m_doc->GetWidth() / 2.0, m_doc->GetHeight() / 2.0);
}

void CMangaView::PanBy(double dx, double dy)
{
    m_transform->ScrollRotated(dx, dy);
}

void CMangaView::PlacePointAt(double x, double y, int32_t vx, int32_t vy)
{
    // Once the point is at the centre, only the offset from the centre to the target pixel is left
    // to add. It is measured on the screen, so it is turned back by the view angle before it joins
    // the pan.
    CenterOn(x, y);
    const double angle = m_transform->GetAngle();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A mirrored view flips x about its centre: in a view 600 wide, pixel 100 counts as 500, an
    // offset of 200 instead of -200.
    const double u = (m_transform->IsMirrored() ? m_width - vx : vx) - m_width / 2.0;
    const double v = vy - m_height / 2.0;
    m_transform->ScrollBy(u * c - v * s, u * s + v * c);
}

TRect CMangaView::GetVisibleDocRect() const
{
    const double z = m_transform->GetZoom();
    double left = 0.0;
    double top = 0.0;
    // The rectangle is first taken as if the view were not turned; the angle is dealt with below.
    m_transform->ViewToCanvasPlain(0.0, 0.0, left, top);
    TRect r(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(m_width / z),
            static_cast<int32_t>(m_height / z));
    const double angle = m_transform->GetAngle();
    if (angle != 0.0) {
        double bw = 0.0;
        double bh = 0.0;
        GetRotatedBoundsSize(r, angle, bw, bh);
        // The view centre shows the same document point at any angle, so the larger box of a
        // turned view is laid around the centre of the unturned rectangle.
        const double cx = r.x + r.w / 2.0;
        const double cy = r.y + r.h / 2.0;
        r = TRect(static_cast<int32_t>(cx - bw / 2.0), static_cast<int32_t>(cy - bh / 2.0), static_cast<int32_t>(bw),
                  static_cast<int32_t>(bh));
    }
    // The part left of the page comes off the width as well, so the right edge stays put: x = -50
    // with width 300 becomes x = 0 with width 250.
    if (r.x < 0) {
        r.w += r.x;
        r.x = 0;
    }
    if (r.y < 0) {
        r.h += r.y;
        r.y = 0;
    }
    r.w = std::min(r.w, m_doc->GetWidth());
    r.h = std::min(r.h, m_doc->GetHeight());
    return r;
}

void SnapAngle45(const TPointD& a, TPointD& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double degrees = std::atan2(dy, dx) * 180.0 / kPi;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The multiples lie 45 degrees apart and the reach is under 5, so at most one direction fits.
    // From (0, 0), an end at (100, 5) lies at about 2.9 degrees and moves to about (100.1, 0); one
    // at (100, 10), at about 5.7 degrees, stays. A segment of length 0 stays a point.
    for (double step = -kSnapLimitDegrees; step <= kSnapLimitDegrees; step += kSnapStepDegrees) {
        if (std::fabs(degrees - step) < kSnapReachDegrees) {
            const double radians = step * kPi / 180.0;
            b = TPointD(a.x + length * std::cos(radians), a.y + length * std::sin(radians));
            return;
        }
    }
}

void CMangaView::SnapScreen45(double x0, double y0, double& x1, double& y1) const
{
    TPointD a;
    TPointD b;
    // In a turned view the angle on the screen differs from the one in the document, so both ends
    // are snapped in view pixels and only the end point is converted back.
    CanvasToView(x0, y0, a.x, a.y);
    CanvasToView(x1, y1, b.x, b.y);
    SnapAngle45(a, b);
    ViewToCanvas(b.x, b.y, x1, y1);
}

void CMangaView::SnapScreen45(double x0, double y0, double& x1, double& y1, bool snap) const
{
    if (snap)
        SnapScreen45(x0, y0, x1, y1);
}

void CMangaView::SnapScreen45(int32_t x0, int32_t y0, int32_t& x1, int32_t& y1, bool keep) const
{
    if (keep)
        return;
    double ex = x1;
    double ey = y1;
    SnapScreen45(x0, y0, ex, ey);
    x1 = static_cast<int32_t>(ex);
    y1 = static_cast<int32_t>(ey);
}

// ---- scroll bars ----

void CMangaView::SetScrollBars(QAbstractSlider* horizontal, QAbstractSlider* vertical)
{
    m_scrollH = horizontal;
    m_scrollV = vertical;
}

void CMangaView::UpdateScrollBars()
{
    if (!HasScrollBars())
        return;
    const double z = m_transform->GetZoom();
    double bw = 0.0;
    double bh = 0.0;
    GetRotatedBoundsSize(TRect(0, 0, m_doc->GetWidth(), m_doc->GetHeight()), m_transform->GetAngle(), bw, bh);
    // The middle of the range stands for pan 0, and the two view sizes leave room to scroll past
    // the page. A view 600 wide over an unturned page of 1000 at zoom 2 gives 0 to 3200, with the
    // centre at 1600.
    m_scrollH->setRange(0, static_cast<int32_t>(2 * m_width + z * bw));
    m_scrollH->setPageStep(m_width);
    m_scrollV->setRange(0, static_cast<int32_t>(2 * m_height + z * bh));
    m_scrollV->setPageStep(m_height);
    // A new range can clamp a bar's value and moves its middle, so the positions are worked out
    // again from the pan, which is the value that counts.
    UpdateScrollPos();
}

void CMangaView::SyncScrollBars()
{
    if (HasScrollBars())
        UpdateScrollPos();
}

void CMangaView::UpdateScrollPos()
{
    if (!HasScrollBars())
        return;
    const double angle = m_transform->GetAngle();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double px = m_transform->GetPanX();
    const double py = m_transform->GetPanY();
    // The pan is kept along the document's axes and the bars run along the screen's, so it is
    // turned by the view angle as in CanvasToView.
    const double dx = px * c + py * s;
    const double dy = -px * s + py * c;
    const int32_t maxH = m_scrollH->maximum();
    const int32_t maxV = m_scrollV->maximum();
    SetBarValue(m_scrollV, static_cast<int32_t>(maxV / 2 - dy));
    // Moving the page right lowers the bar value: with a maximum of 3200, dx = 100 gives 1500, and
    // in a mirrored view 3200 - 1500 = 1700.
    int32_t h = static_cast<int32_t>(maxH / 2 - dx);
    if (m_transform->IsMirrored())
        h = maxH - h;
    SetBarValue(m_scrollH, h);
}

void CMangaView::OnScrollBarsMoved()
{
    if (!HasScrollBars())
        return;
    // UpdateScrollPos in reverse: value 1500 of 3200 gives 100. Mirrored, 1700 gives -100, and the
    // sign change brings back 100. The turn below takes the screen offset back to the document's
    // axes.
    double hx = m_scrollH->maximum() / 2 - m_scrollH->value();
    if (m_transform->IsMirrored())
        hx = -hx;
    const double hy = m_scrollV->maximum() / 2 - m_scrollV->value();
    const double angle = m_transform->GetAngle();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m_transform->SetPan(hx * c - hy * s, hx * s + hy * c);
}

// ---- invalidation ----

void CMangaView::InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    InvalidateMipRect(x, y, w, h);
    // The tile cache is told the scale of the mip level that the current zoom shows, since its
    // tiles are rendered from that level.
    m_tileCache->Invalidate(TRect(x, y, w, h), TViewMipChoice(*m_transform).m_levelScale);
}

void CMangaView::InvalidateMipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Stops composing ahead until an update has rendered tiles of the changed document. It is
    // cleared even when the document has no mipmap.
    m_aheadSettled = false;
    if (m_doc->GetMipmap() != nullptr)
        m_doc->GetMipmap()->InvalidateRect(x, y, w, h);
}

void CMangaView::InvalidateTiles()
{
    m_aheadSettled = false;
    if (m_doc->GetMipmap() != nullptr)
        m_doc->GetMipmap()->InvalidateAll();
    m_tileCache->MarkAllDirty();
}

void CMangaView::InvalidateAll()
{
    m_aheadSettled = false;
    if (m_doc->GetMipmap() != nullptr)
        m_doc->GetMipmap()->InvalidateAll();
    m_tileCache->Clear();
}

void CMangaView::RefreshVectorLayers(int32_t index)
{
    if (index >= 0) {
        RefreshVectorLayer(index);
        return;
    }
    for (int32_t i = 0; i < m_doc->GetLayerCount(); ++i)
        RefreshVectorLayer(i);
}

bool CMangaView::UsesPendingMove(int32_t index, const CMangaLayer* layer) const
{
    // With several layers marked, the pending move counts for whichever layer is asked about.
    if (m_doc->GetMarkedLayers().size() > 1)
        return true;
    const CMangaLayer* current = m_doc->GetLayer(m_doc->GetCurrentIndex());
    // Otherwise a layer moves as a whole only when the current layer is a folder that holds it.
    // The current layer itself gets false, and then just its marked objects are shown moved.
    return current != nullptr && current != layer && current->IsFolder() && m_doc->IsInFolder(index, current->GetId());
}

void CMangaView::RefreshVectorLayer(int32_t index)
{
    CMangaLayer* layer = m_doc->GetLayer(index);
    if (layer == nullptr || !layer->IsVector())
        return;
    CVectorList& objects = layer->GetVectorList();
    // Outlines are cleared before the visibility test, so a hidden layer keeps no outdated ones;
    // they are built again when it is refreshed while visible.
    for (int32_t i = 0; i < objects.GetCount(); ++i)
        objects.GetItem(i)->m_outline.Clear();
    if (!layer->IsVisible())
        return;
    const bool layerMoves = UsesPendingMove(index, layer);
    for (int32_t i = 0; i < objects.GetCount(); ++i) {
        CVectorObject* object = objects.GetItem(i);
        TVectorRenderParam param;
        param.m_aaMode = 1;
        // The move goes into the render parameters alone, so the outline is displaced while the
        // object's stored points are not written here.
        if (layerMoves || objects.IsMarked(i)) {
            param.m_moveX = layer->GetMoveDX();
            param.m_moveY = layer->GetMoveDY();
        }
        object->BuildOutline(object->m_outline, param);
    }
}

// ---- dirty list ----

void CMangaView::AddDirtyRect(const CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The mutex is not recursive and the other overloads end here, so none of them may be called
    // while holding it. Code that already holds it adds to the dirty list directly.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dirtyList.AddRect(image, x, y, w, h);
}

void CMangaView::AddDirtyRect(const TRect& rect)
{
    AddDirtyRect(&m_viewImage, rect.x, rect.y, rect.w, rect.h);
}

void CMangaView::AddDirtyRect()
{
    AddDirtyRect(&m_viewImage);
}

void CMangaView::AddDirtyRect(const CImage32* image)
{
    AddDirtyRect(image, 0, 0, image->m_width, image->m_height);
}

// ---- filters and memory ----

void CMangaView::GetFilterTarget(const CMangaLayer* layer, TFilterContext& out)
{
    out.m_rect = m_filterPreview->GetWorkRect(layer, 0);
    CSelectMask* selection = m_doc->GetCurrentSelectMask();
    // A selection mask without any present tile counts as no selection, and the filter then gets a
    // null mask. Otherwise the mask points at the filter preview's own source, which the context
    // does not own.
    const bool selected = selection != nullptr && GetPresentTileCount(selection->GetMask()) > 0;
    out.m_mask = selected ? m_filterPreview->GetSelectionSource() : nullptr;
    m_filterPreview->GetOffset(out.m_ofsX, out.m_ofsY);
}

int64_t CMangaView::GetBufferMemory() const
{
    // The display and the layer image count the bytes they hold, since their row room makes that
    // more than their visible pixels.
    int64_t bytes = static_cast<int64_t>(m_viewImage.GetHeldBytes() + m_toolImage.GetPixelBytes() +
                                          m_layerImage.GetHeldBytes() + m_overlayImage.GetPixelBytes() +
                                          m_workImage.GetBlockBytes());
    if (const CImageTile8* source = m_filterPreview->GetSelectionSource())
        bytes += static_cast<int64_t>(GetPresentTileCount(*source)) * kSelectionTileBytes;
    return bytes;
}

bool IsTransformIdle(const CTransformSession* session)
{
    return session == nullptr || !session->IsActive();
}


} // namespace vask
