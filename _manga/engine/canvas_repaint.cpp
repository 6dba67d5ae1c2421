// The display side of the canvas controller: repainting the window from the
// view's dirty list, painting the view, and the cached snapshot of the
// merged document.
#include "_manga/engine/canvas_repaint.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/pixel/global_options.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/raster/overlay_segments.h"

#include <QColor>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <mutex>
#include <vector>

namespace vask {

namespace {

// Bounds larger than this many pixels repaint as one region of their cells
// mid-stroke.
const int64_t kLargeRegionArea = 0x3FFFF;

// The colour is read as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. Bits above the low 24
// are masked off, so the pen is opaque whatever they hold.
QPen SegmentPen(uint32_t colour)
{
    return QPen(QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
}

} // namespace

int PaintDebugShapes(QPainter* painter, COverlaySegments& segments)
{
    std::lock_guard<std::recursive_mutex> lock(segments.GetMutex());
    TSegmentList& list = segments.GetList();
    const int count = list.GetCount();
    for (const TSegmentLine& line : list.m_lines) {
        painter->setPen(SegmentPen(line.colour));
        painter->drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    for (const TSegmentEllipse& ellipse : list.m_ellipses) {
        painter->setPen(SegmentPen(ellipse.colour));
        painter->drawEllipse(ellipse.x1, ellipse.y1, ellipse.x2 - ellipse.x1 - 1, ellipse.y2 - ellipse.y1 - 1);
    }
    for (const TSegmentPoint& point : list.m_points) {
        painter->setPen(SegmentPen(point.colour));
        painter->drawPoint(point.x, point.y);
    }
    // Save has to run before Clear, because Clear empties the list that is being kept as the
    // previous set. The count was taken earlier for the same reason.
    segments.Save();
    list.Clear();
    return count;
}

// Returns false, with nothing repainted, when the list is empty. QWidget::repaint paints before it
// returns, so PaintView runs inside this call, with the view mutex already held and the list still
// filled.
bool CMangaCanvas::RepaintDirty(QWidget* widget)
{
    std::lock_guard<std::mutex> lock(m_view->GetViewMutex());
    CImageDirtyList& list = m_view->GetDirtyList();
    if (list.Count() == 0)
        return false;
    // The view mutex is a plain std::mutex, which a thread must not lock twice. The flag makes
    // PaintView skip its own lock; without it the nested paint would block on the one taken above.
    m_repaintingDirty = true;
    if (IsBrushDirty() && IsStroking())
        RepaintEachRegion(widget);
    else
        RepaintFirstImage(widget);
    // The list is emptied after the repaint, not before, because PaintView takes its image from
    // the first entry.
    list.Clear();
    m_repaintingDirty = false;
    return true;
}

void CMangaCanvas::RepaintRect(QWidget* widget, const TRect& rect)
{
    widget->repaint(rect.x, rect.y, rect.w, rect.h);
}

void CMangaCanvas::RepaintCells(QWidget* widget, const std::vector<TRect>& cells)
{
    QRegion region;
    for (const TRect& rect : cells)
        region += QRect(rect.x, rect.y, rect.w, rect.h);
    widget->repaint(region);
}

void CMangaCanvas::RepaintEachRegion(QWidget* widget)
{
    const CImageDirtyList& list = m_view->GetDirtyList();
    for (size_t i = 0; i < list.Count(); ++i) {
        const CDirtyRegion& region = list.GetAt(i).m_region;
        const TRect bounds = region.GetBounds();
        const std::vector<TRect> cells = region.GetDirtyRectList();
        // Widening to 64 bits before the product keeps large bounds from overflowing. The limit is
        // 262143: bounds of 512 by 512 (262144) go out as a single repaint, 512 by 511 (261632) as
        // one repaint per cell.
        if (static_cast<int64_t>(bounds.w) * bounds.h > kLargeRegionArea) {
            RepaintCells(widget, cells);
            continue;
        }
        for (const TRect& rect : cells)
            RepaintRect(widget, rect);
    }
}

void CMangaCanvas::RepaintFirstImage(QWidget* widget)
{
    const CImageDirtyList& list = m_view->GetDirtyList();
    const CImage32* first = list.GetFirstImage();
    std::vector<TRect> cells;
    for (size_t i = 0; i < list.Count(); ++i) {
        // Entries of other images are passed over, since PaintView draws the whole paint from the
        // list's first image.
        if (list.GetAt(i).m_image != first)
            continue;
        const std::vector<TRect> entry = list.GetAt(i).m_region.GetDirtyRectList();
        cells.insert(cells.end(), entry.begin(), entry.end());
    }
    RepaintCells(widget, cells);
}

void CMangaCanvas::PaintView(QPainter* painter, QPaintEvent* event)
{
    std::unique_lock<std::mutex> lock(m_view->GetViewMutex(), std::defer_lock);
    if (!m_repaintingDirty)
        lock.lock();
    const CImageDirtyList& list = m_view->GetDirtyList();
    const CImageView* image = m_view->GetViewImage();
    if (list.Count() != 0) {
        // Every dirty entry names a display image of the view.
        const CImageView* first = dynamic_cast<const CImageView*>(list.GetFirstImage());
        // A failed cast leaves the view's own image chosen, as an empty list does.
        if (first != nullptr)
            image = first;
    }
    for (const QRect& rect : event->region())
        image->DrawCorners(painter, rect);
}

// The snapshot is drawn again when the caller refuses the cache, when the document's change count
// has moved, or when the transform session's idle state differs. The result refers to a member, so
// the next redraw changes what an earlier caller still holds.
const CImage32& CMangaCanvas::RenderSnapshot(int32_t maxWidth, int32_t maxHeight, const TRenderOptions& options,
                                             bool useCache)
{
    const int32_t counter = GetDoc()->GetChangeCount();
    const bool idle = IsTransformIdle(m_view->GetTransformSession());
    if (!useCache || counter != m_snapshotCounter || idle != m_snapshotIdle) {
        m_snapshotCounter = counter;
        m_snapshotIdle = idle;
        RenderFitImage(*m_view, m_snapshot, maxWidth, maxHeight, options, m_snapshotScale);
    }
    return m_snapshot;
}

TRenderOptions CMangaCanvas::GetDocumentRenderOptions() const
{
    const CMangaDoc* doc = GetDoc();
    TRenderOptions options;
    options.m_background = GetRenderBackground(*doc);
    // RenderSnapshot compares this same idle state, so a cached snapshot made during a transform
    // is not reused after it.
    options.m_selection = IsTransformIdle(m_view->GetTransformSession()) ? 1 : 0;
    options.m_drafts = 1;
    options.m_mirror = 1;
    return options;
}

const CImage32& CMangaCanvas::RenderDocumentSnapshot(int32_t maxWidth, int32_t maxHeight, bool useCache)
{
    return RenderSnapshot(maxWidth, maxHeight, GetDocumentRenderOptions(), useCache);
}

} // namespace vask
