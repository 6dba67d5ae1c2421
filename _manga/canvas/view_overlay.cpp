// The overlay painter's state, image buttons, grids, guides and the comic
// page guide.
#include "_manga/canvas/view_overlay.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/polyline.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/blt.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/raster/line_draw.h"
#include "_manga/brush/tool_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vask {

namespace {

const uint32_t kGridColour = 0xff0000ff;
const uint32_t kBlackColour = 0xff000000;
const uint32_t kWhiteColour = 0xffffffff;
const int32_t kGridMajorOpacity = 64;
const int32_t kGridMinorOpacity = 32;
const int32_t kHalfCmOpacity = 48;
const int32_t kPixelGridStrongOpacity = 112;
const int32_t kGuideOpacity = 224;
const uint32_t kComicGuideColour = 0xff4de2e2;
const int32_t kComicGuideOpacity = 196;
// Half-length of a comic-guide centre cross, centimetres.
const double kGuideCrossCm = 0.5;
// The longest a crop mark gets. DrawComicGuide takes a twentieth of document width plus height
// when that is less: 600 by 400 pixels at 300 dpi gives 50 pixels instead of about 236.
const double kCropMarkCm = 2.0;
// Fine centimetre lines once a centimetre covers this many work pixels.
const double kFineCmPixels = 100.0;

// Lines i = first..last of a family at floor(origin + step i) that can fall
// inside [low, high).
void GetLineRange(double origin, double step, int32_t count, int32_t low, int32_t high, int32_t& first,
                  int32_t& last)
{
    // Index 0, the line on the origin itself, is never listed. A count of 0 leaves last below
    // first, so the callers' loops do not run.
    first = 1;
    last = count;
    // A step of 0 would divide by zero below; the full range is kept instead.
    if (step <= 0.0)
        return;
    // One index of slack on each side covers the flooring of the positions. With origin 0, step
    // 10, low 99 and high 200 the range is 8 to 21; the lines outside the clip are dropped later,
    // when each is clipped.
    first = std::max(first, static_cast<int32_t>(std::floor((low - origin) / step)) - 1);
    last = std::min(last, static_cast<int32_t>(std::floor((high - origin) / step)) + 1);
}

// A vertical work-image line at x from y0 to y1 (both included) inside the clip.
// The run of column x from y0 to y1 inside clip; false when nothing is left.
bool ClipColumn(int32_t x, double y0, double y1, const TRect& clip, uint32_t colour, int32_t opacity,
                CImage32::TColumnRun& run)
{
    if (x < clip.x || x >= clip.x + clip.w)
        return false;
    // The clip ends before y + h while a run includes its last row, hence the - 1. A clip of rows
    // 128 to 255 cuts a line from 0 to 1000.5 down to 128..255, and a clip without rows gives
    // bottom < top, so false.
    const int32_t top = std::max(clip.y, static_cast<int32_t>(y0));
    const int32_t bottom = std::min(clip.y + clip.h - 1, static_cast<int32_t>(y1));
    run = CImage32::TColumnRun{x, top, bottom, TPixel32{colour}, static_cast<uint32_t>(opacity)};
    return top <= bottom;
}

// Draws one column at once, for the grids whose columns are not shared between tiles.
void BlendColumn(CImage32& target, int32_t x, double y0, double y1, const TRect& clip, uint32_t colour,
                 int32_t opacity)
{
    CImage32::TColumnRun run;
    if (ClipColumn(x, y0, y1, clip, colour, opacity, run))
        target.BlendVLine(run.m_x, run.m_y0, run.m_y1, run.m_colour, run.m_opacity);
}

// The clip's x and width are compared but not its y and height: bands of rows one above another
// use the same columns. Anything else that changes which columns are gathered, or how they look,
// has to be in the key, or a stale set would be drawn.
bool IsSameFamily(const TGridFamilyKey& a, const TGridFamilyKey& b)
{
    return a.m_scale == b.m_scale && a.m_step == b.m_step && a.m_bottom == b.m_bottom && a.m_origin == b.m_origin && a.m_oy == b.m_oy &&
           a.m_count == b.m_count && a.m_clipX == b.m_clipX && a.m_clipW == b.m_clipW && a.m_width == b.m_width &&
           a.m_height == b.m_height && a.m_opacity == b.m_opacity && a.m_colour == b.m_colour;
}

// Columns gathered to be blended in one pass over the rows of clip. They
// are gathered over the whole height of the target, so that a set-up shared
// through shared serves every band of rows with the same columns; a family
// made from the same key is not gathered again (IsKnown).
class CColumnBatch {
public:
    // The target is held by reference and shared by pointer, so both must outlive the batch. A
    // null shared means that the columns serve this batch alone.
    CColumnBatch(CImage32& target, const TRect& clip, TGridFamily* shared, const TGridFamilyKey& key)
        : m_target(target), m_clip(clip), m_columnClip(clip.x, 0, clip.w, target.GetHeight()), m_shared(shared),
          m_key(key)
    {
    }
    // Only Blend writes the shared key, so the answer cannot change while the columns are being
    // gathered. Callers test it in their loop condition to skip the gathering.
    bool IsKnown() const { return m_shared != nullptr && IsSameFamily(m_shared->m_key, m_key); }
    // Clips to the columns of the clip but to every row of the target. Clipping to the clip's own
    // rows would leave a shared set too short for the next band.
    void Add(int32_t x, double y0, double y1, uint32_t colour, int32_t opacity)
    {
        CImage32::TColumnRun run;
        if (ClipColumn(x, y0, y1, m_columnClip, colour, opacity, run))
            m_runs.push_back(run);
    }
    // Has to be called even when the family is known, since this is what draws. Nothing here locks
    // the shared family, so only one thread at a time may fill it.
    void Blend() const
    {
        CColumnRunSet own;
        CColumnRunSet& set = m_shared != nullptr ? m_shared->m_set : own;
        // For a known family m_runs is empty, the caller having skipped Add; setting it would wipe
        // the shared columns. The key is stored along with the set, so that the two always
        // describe the same columns.
        if (!IsKnown()) {
            set.Set(m_runs.data(), m_runs.size(), m_target.GetWidth(), m_target.GetHeight());
            if (m_shared != nullptr)
                m_shared->m_key = m_key;
        }
        // The set spans the full height; only the clip's rows are blended, the last one included.
        set.Blend(m_target, m_clip.y, m_clip.GetBottom() - 1);
    }

private:
    CImage32& m_target;
    TRect m_clip;
    TRect m_columnClip; // the clip's columns over every row
    TGridFamily* m_shared;
    TGridFamilyKey m_key;
    std::vector<CImage32::TColumnRun> m_runs;
};

// The row counterpart of BlendColumn. Rows are never shared, because each band of the target meets
// different ones.
void BlendRow(CImage32& target, int32_t y, double x0, double x1, const TRect& clip, uint32_t colour,
              int32_t opacity)
{
    if (y < clip.y || y >= clip.y + clip.h)
        return;
    const int32_t left = std::max(clip.x, static_cast<int32_t>(x0));
    const int32_t right = std::min(clip.x + clip.w - 1, static_cast<int32_t>(x1));
    if (left <= right)
        target.BlendHLine(left, right, y, TPixel32{colour}, static_cast<uint32_t>(opacity));
}

} // namespace

// m_action wins when both are set and receives the mark itself, while m_plainAction receives only
// m_argument. With neither set a click does nothing.
void TViewMark::Click()
{
    if (m_action != nullptr)
        m_action(this);
    else if (m_plainAction != nullptr)
        m_plainAction(m_argument);
}

// The view is used without a null check by the drawing methods. The ruler strips get their size
// only in Resize.
CViewOverlay::CViewOverlay(CMangaView* view) : m_view(view), m_enabled(1), m_rulersReady(0), m_markX(0), m_markY(0)
{
    m_textCache.SetCapacity(kTextCacheCapacity);
}

// Frees the marks too, so pointers handed out by AddMark and HitMark end here.
CViewOverlay::~CViewOverlay() = default;

// The horizontal strips follow the view's width and the vertical ones its height; their thickness
// follows the UI scale alone.
void CViewOverlay::Resize(int32_t w, int32_t h)
{
    const int32_t rulerH = ScaleUI(20);
    const int32_t rulerW = ScaleUI(35);
    m_rulerH.Resize(w, rulerH);
    m_rulerHMarked.Resize(w, rulerH);
    m_rulerV.Resize(rulerW, h);
    m_rulerVMarked.Resize(rulerW, h);
    // The strips have a new size, so rulers drawn for the old one no longer count as ready.
    m_rulersReady = 0;
}

void CViewOverlay::SetMaterialIcon(int32_t index, const CImage32& image)
{
    // An index outside the array is ignored, and the icons stay as they were.
    if (index < 0 || index >= kMaterialIcons)
        return;
    m_materialIcons[index].Resize(image.GetWidth(), image.GetHeight());
    m_materialIcons[index].CopyFrom(image);
}

// Only stores the position; nothing is drawn here.
void CViewOverlay::SetPointerMark(int32_t x, int32_t y)
{
    m_markX = x;
    m_markY = y;
}

// Used by DrawGuideLine to skip lines; an empty rectangle turns that test off. The grid methods
// take their own clip as a parameter instead.
void CViewOverlay::SetClipRect(const TRect& rect)
{
    m_clip = rect;
}

// The overlay owns the mark. Each one is allocated by itself, so the returned pointer stays valid
// when m_marks grows.
TViewMark* CViewOverlay::AddMark()
{
    m_marks.emplace_back(new TViewMark());
    return m_marks.back().get();
}

TViewMark* CViewOverlay::HitMark(int32_t x, int32_t y) const
{
    // Where visible marks overlap, the one added first is returned. Hidden marks are passed over,
    // so they cannot be clicked.
    for (const std::unique_ptr<TViewMark>& mark : m_marks) {
        if (mark->m_visible && mark->m_rect.Contains(x, y))
            return mark.get();
    }
    return nullptr;
}

void CViewOverlay::DrawMarks()
{
    TBltContext<CImage32> ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = 255;
    for (const std::unique_ptr<TViewMark>& mark : m_marks) {
        if (mark->m_visible)
            Overlay().BltAll(ctx, mark->m_rect.x, mark->m_rect.y, mark->m_image);
    }
}

// Takes a document point through the view's transform, so lines drawn between converted points
// turn and scale with the page.
TPointD CViewOverlay::ToView(const TPointD& p) const
{
    TPointD v;
    m_view->CanvasToView(p.x, p.y, v.x, v.y);
    return v;
}

CImage32& CViewOverlay::Overlay() const
{
    return *m_view->GetOverlayImage();
}

// ---- grids ----

void CViewOverlay::DrawGrid(CImage32* target, double scale, int32_t ox, int32_t oy, const TRect& clip)
{
    // No shared columns: every call gathers its own.
    DrawGridWith(*target, scale, ox, oy, clip, nullptr);
}

void CViewOverlay::DrawGridWith(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip,
                                TGridColumns* columns)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CToolState* tools = doc->GetToolState();
    const CSnapRuler* ruler = doc->GetSnapRuler();
    // MakeFrameKey puts this same condition into m_gridSuppressed. Change both together, or a
    // frame composed with the grid could be reused for one without it.
    if (tools != nullptr && tools->IsBrushGroup() && ruler != nullptr && ruler->IsGrid())
        return;
    DrawGridUnit(target, scale, ox, oy, clip, kGridColour, false, columns);
}

// Chooses the grid by unit and zoom. With forced set the visibility switch is ignored and the
// chosen unit is kept at high zoom, unless that unit is pixels. The coordinates are those of the
// target: document point p lies at ox + scale * p.
void CViewOverlay::DrawGridUnit(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip,
                                uint32_t colour, bool forced, TGridColumns* columns)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CGridSettings& grid = doc->GetSettings()->m_grid;
    const int32_t unit = grid.GetUnit();
    const bool on = forced || grid.IsGridVisible();
    const bool pixelGrid =
        m_view->GetViewTransform()->GetZoom() >= grid.GetPixelGridMinZoom() && grid.IsPixelGridVisible();
    // When not forced, the pixel grid takes the place of the pixel, centimetre and millimetre
    // grids once the zoom is high enough, even if the ordinary grid is switched off.
    if (pixelGrid && (!forced || unit == CGridSettings::kUnitPixels)) {
        DrawSpacingGrid(target, scale, ox, oy, clip, 1.0, 1.0, colour, true);
    } else if (on) {
        if (unit == CGridSettings::kUnitPixels)
            DrawSpacingGrid(target, scale, ox, oy, clip, grid.GetPixelWidth(), grid.GetPixelHeight(), colour, false);
        else if (unit == CGridSettings::kUnitCm)
            DrawCmGrid(target, scale, ox, oy, clip, colour, columns);
        else if (unit == CGridSettings::kUnitMm)
            DrawMmGrid(target, scale, ox, oy, clip, colour, columns);
    }
    // Tested apart from the chain above, so divisions are drawn over the pixel grid as well as
    // without it.
    if (on && unit == CGridSettings::kUnitDivisions)
        DrawDivisionGrid(target, scale, ox, oy, clip, colour);
}

// px and py are cell sizes in document pixels and must be above 0, since the line counts are
// divided by them.
void CViewOverlay::DrawSpacingGrid(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip,
                                   double px, double py, uint32_t colour, bool pixelGrid)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const double right = ox + scale * doc->GetWidth();
    const double bottom = oy + scale * doc->GetHeight();
    // The interval is a divisor in opacityOf, so it must not be 0.
    const int32_t m = std::max(1, doc->GetSettings()->m_grid.GetPixelGridInterval());
    const auto opacityOf = [pixelGrid, m](int32_t i) {
        if (!pixelGrid)
            return i % 10 == 0 ? kGridMajorOpacity : kGridMinorOpacity;
        if (i % (m * m) == 0)
            return kPixelGridStrongOpacity;
        return i % m == 0 ? kGridMajorOpacity : kGridMinorOpacity;
    };
    int32_t first = 0;
    int32_t last = 0;
    // The low bound is one pixel left of the clip: a black line there has its white companion on
    // the clip's first column.
    GetLineRange(ox, scale * px, static_cast<int32_t>(doc->GetWidth() / px), clip.x - 1, clip.x + clip.w, first,
                 last);
    for (int32_t i = first; i <= last; ++i) {
        // Computed from i each time rather than by adding steps, so rounding does not build up and
        // a line falls on the same pixel whichever tile draws it.
        const int32_t x = static_cast<int32_t>(std::floor(ox + scale * px * i));
        const int32_t o = opacityOf(i);
        BlendColumn(target, x, oy, bottom, clip, pixelGrid ? kBlackColour : colour, o);
        // A white line beside the black one keeps the pixel grid visible on dark and light pixels
        // alike.
        if (pixelGrid)
            BlendColumn(target, x + 1, oy, bottom, clip, kWhiteColour, o);
    }
    GetLineRange(oy, scale * py, static_cast<int32_t>(doc->GetHeight() / py), clip.y - 1, clip.y + clip.h, first,
                 last);
    for (int32_t j = first; j <= last; ++j) {
        const int32_t y = static_cast<int32_t>(std::floor(oy + scale * py * j));
        const int32_t o = opacityOf(j);
        BlendRow(target, y, ox, right, clip, pixelGrid ? kBlackColour : colour, o);
        if (pixelGrid)
            BlendRow(target, y + 1, ox, right, clip, kWhiteColour, o);
    }
}

// Draws the faint tenths first when there is room for them, then the cell lines over them.
void CViewOverlay::DrawCmGrid(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip,
                              uint32_t colour, TGridColumns* columns)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CGridSettings& grid = doc->GetSettings()->m_grid;
    const int32_t dpi = doc->GetDpi();
    const double right = ox + scale * doc->GetWidth();
    const double bottom = oy + scale * doc->GetHeight();
    const double cxPixels = CmToPixelF(grid.GetCmWidth(), dpi);
    const double cyPixels = CmToPixelF(grid.GetCmHeight(), dpi);
    const int32_t nx = static_cast<int32_t>(doc->GetWidth() / cxPixels);
    const int32_t ny = static_cast<int32_t>(doc->GetHeight() / cyPixels);
    // Tenths need cells of exactly 1 by 1 cm and enough room. At 300 dpi a centimetre is about 118
    // document pixels, so they show at scale 1 but not at 0.8, where it covers about 94.
    const bool fine =
        grid.GetCmWidth() == 1.0 && grid.GetCmHeight() == 1.0 && scale * CmToPixelF(1.0, dpi) >= kFineCmPixels;
    if (fine) {
        // Only the lines that can meet the clip: the view draws the grid
        // tile by tile.
        int32_t first = 0;
        int32_t last = 0;
        // The key holds the whole cell and one of the two opacities. That is enough, since the
        // tenths and the other opacity follow from them and m_fine holds no other kind of family.
        const TGridFamilyKey key{scale, cxPixels, bottom, ox, oy, nx, clip.x, clip.w, target.GetWidth(),
                                 target.GetHeight(), kHalfCmOpacity, colour};
        // Tenths and cell lines are kept in separate families. In a single one each would replace
        // the other on every tile, and nothing would be reused.
        CColumnBatch fineColumns(target, clip, columns != nullptr ? &columns->m_fine : nullptr, key);
        // The count comes to 10 * nx + 10, enough for the unfinished cell at the far edge: nx = 3
        // gives 40 lines. They end at the clip, not at the document's edge.
        GetLineRange(ox, scale * cxPixels / 10, 2 * (5 * nx + 5), clip.x - 1, clip.x + clip.w, first, last);
        for (int32_t i = first; i <= last && !fineColumns.IsKnown(); ++i) {
            const int32_t x = static_cast<int32_t>(std::floor(i * scale * cxPixels / 10 + ox));
            fineColumns.Add(x, oy, bottom, colour, i % 10 == 5 ? kHalfCmOpacity : kGridMinorOpacity);
        }
        fineColumns.Blend();
        GetLineRange(oy, scale * cyPixels / 10, 2 * (5 * ny + 5), clip.y - 1, clip.y + clip.h, first, last);
        for (int32_t j = first; j <= last; ++j) {
            const int32_t y = static_cast<int32_t>(std::floor(j * scale * cyPixels / 10 + oy));
            BlendRow(target, y, ox, right, clip, colour, j % 10 == 5 ? kHalfCmOpacity : kGridMinorOpacity);
        }
    }
    DrawLineFamily(target, scale, ox, oy, clip, cxPixels, cyPixels, colour, kGridMajorOpacity,
                   columns != nullptr ? &columns->m_coarse : nullptr);
}

// Draws evenly spaced lines of one opacity in both directions. The steps are in document pixels
// and must be above 0. Only the columns go through shared.
void CViewOverlay::DrawLineFamily(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip,
                                  double stepX, double stepY, uint32_t colour, int32_t opacity,
                                  TGridFamily* shared)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const double right = ox + scale * doc->GetWidth();
    const double bottom = oy + scale * doc->GetHeight();
    // Whole steps that fit: a width of 1000 with a step of 300 gives 3 lines, at 300, 600 and 900.
    const int32_t nx = static_cast<int32_t>(doc->GetWidth() / stepX);
    const int32_t ny = static_cast<int32_t>(doc->GetHeight() / stepY);
    int32_t first = 0;
    int32_t last = 0;
    const TGridFamilyKey key{scale, stepX, bottom, ox, oy, nx, clip.x, clip.w, target.GetWidth(), target.GetHeight(),
                             opacity, colour};
    CColumnBatch columns(target, clip, shared, key);
    GetLineRange(ox, scale * stepX, nx, clip.x - 1, clip.x + clip.w, first, last);
    for (int32_t i = first; i <= last && !columns.IsKnown(); ++i)
        columns.Add(static_cast<int32_t>(std::floor(ox + scale * stepX * i)), oy, bottom, colour, opacity);
    // Must follow the loop: Blend stores the key, after which IsKnown is true and further columns
    // would be skipped.
    columns.Blend();
    GetLineRange(oy, scale * stepY, ny, clip.y - 1, clip.y + clip.h, first, last);
    for (int32_t j = first; j <= last; ++j)
        BlendRow(target, static_cast<int32_t>(std::floor(oy + scale * stepY * j)), ox, right, clip, colour, opacity);
}

void CViewOverlay::DrawMmGrid(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip,
                              uint32_t colour, TGridColumns* columns)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CGridSettings& grid = doc->GetSettings()->m_grid;
    const int32_t dpi = doc->GetDpi();
    // Shares m_coarse with the centimetre grid; a change of unit changes the step in the key, so
    // the columns are gathered again.
    DrawLineFamily(target, scale, ox, oy, clip, MmToPixelF(grid.GetMmWidth(), dpi), MmToPixelF(grid.GetMmHeight(), dpi),
                   colour, kGridMajorOpacity, columns != nullptr ? &columns->m_coarse : nullptr);
}

void CViewOverlay::DrawDivisionGrid(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip,
                                    uint32_t colour)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const CGridSettings& grid = doc->GetSettings()->m_grid;
    const double right = ox + scale * doc->GetWidth();
    const double bottom = oy + scale * doc->GetHeight();
    const int32_t nx = grid.GetDivisionsX();
    const int32_t ny = grid.GetDivisionsY();
    // Only the inner lines are drawn, n - 1 for n divisions. With 1 or fewer the loop does not
    // run, so a count of 0 is never divided by.
    for (int32_t i = 1; i < nx; ++i) {
        // Rounded to a whole document pixel before scaling, so the division stays on the same
        // pixel at every zoom. A width of 1000 in 3 parts gives 333 and 667.
        const double x = std::round(static_cast<double>(doc->GetWidth()) / nx * i);
        BlendColumn(target, static_cast<int32_t>(std::floor(scale * x + ox)), oy, bottom, clip, colour,
                    kGridMajorOpacity);
    }
    for (int32_t j = 1; j < ny; ++j) {
        const double y = std::round(static_cast<double>(doc->GetHeight()) / ny * j);
        BlendRow(target, static_cast<int32_t>(std::floor(scale * y + oy)), ox, right, clip, colour,
                 kGridMajorOpacity);
    }
}

// ---- guides ----

void CViewOverlay::DrawGuides()
{
    // Guides go into the overlay image in view coordinates, unlike the grids, which are blended
    // into the given target.
    CMangaDoc* doc = m_view->GetDoc();
    if (doc->GetSettings()->m_showGuides == 0 || doc->GetGuides().empty())
        return;
    const double w = doc->GetWidth();
    const double h = doc->GetHeight();
    for (const TGuide& guide : doc->GetGuides()) {
        const bool vertical = guide.m_direction == 0;
        // Each guide runs from one document size before the page to one after it, so it continues
        // past the page's edges.
        const TPointD a = ToView(vertical ? TPointD(guide.m_position, -h) : TPointD(-w, guide.m_position));
        const TPointD b = ToView(vertical ? TPointD(guide.m_position, 2 * h) : TPointD(2 * w, guide.m_position));
        DrawLine(Overlay(), a.x, a.y, b.x, b.y, TPixel32{guide.m_color}, kGuideOpacity);
    }
}

// ---- comic guide ----

void CViewOverlay::DrawGuideLine(double x0, double y0, double x1, double y1)
{
    const TPointD a = ToView(TPointD(x0, y0));
    const TPointD b = ToView(TPointD(x1, y1));
    // A quick rejection, not a cut: a line that passes is drawn whole, even outside the clip.
    if (!m_clip.IsEmpty()) {
        // Only a line with both ends beyond the same side is dropped. For a clip of 0..100 both
        // ways, a line from (-50, 20) to (20, -50) misses it but is still drawn, which costs time
        // and nothing else.
        const bool left = a.x < m_clip.x && b.x < m_clip.x;
        const bool above = a.y < m_clip.y && b.y < m_clip.y;
        const bool right = a.x >= m_clip.x + m_clip.w && b.x >= m_clip.x + m_clip.w;
        const bool below = a.y >= m_clip.y + m_clip.h && b.y >= m_clip.y + m_clip.h;
        if (left || above || right || below)
            return;
    }
    DrawLine(Overlay(), a.x, a.y, b.x, b.y, TPixel32{kComicGuideColour}, kComicGuideOpacity);
}

// Takes the centre and full size in document pixels. The sides are converted one by one, so the
// rectangle turns with the view and each side is clipped on its own.
void CViewOverlay::DrawGuideRect(double cx, double cy, double w, double h)
{
    const double x0 = cx - w / 2;
    const double y0 = cy - h / 2;
    const double x1 = cx + w / 2;
    const double y1 = cy + h / 2;
    DrawGuideLine(x0, y0, x1, y0);
    DrawGuideLine(x1, y0, x1, y1);
    DrawGuideLine(x1, y1, x0, y1);
    DrawGuideLine(x0, y1, x0, y0);
}

void CViewOverlay::DrawGuideCross(double cx, double cy, double half)
{
    DrawGuideLine(cx - half, cy, cx + half, cy);
    DrawGuideLine(cx, cy - half, cx, cy + half);
}

// One page centred at (cx, cy): the bleed rectangle (moved by bleedShift),
// the trim rectangle, the inner frame and the centre cross.
void CViewOverlay::DrawComicPage(double cx, double cy, double bleedShift, double bleedW, double bleedH)
{
    CMangaDoc* doc = m_view->GetDoc();
    const TComicGuide& guide = doc->GetComicGuide();
    const int32_t dpi = doc->GetDpi();
    // bleedShift moves the bleed alone; the trim, the inner frame and the cross stay centred on
    // (cx, cy).
    DrawGuideRect(cx + bleedShift, cy, bleedW, bleedH);
    DrawGuideRect(cx, cy, guide.GetOuterWidthPx(dpi), guide.GetOuterHeightPx(dpi));
    const double innerW = guide.GetInnerWidthPx(dpi);
    const double innerH = guide.GetInnerHeightPx(dpi);
    // Margins that leave no inner area give no frame, rather than a point or an inverted
    // rectangle.
    if (innerW > 0 && innerH > 0)
        DrawGuideRect(cx, cy, innerW, innerH);
    DrawGuideCross(cx, cy, CmToPixelF(kGuideCrossCm, dpi));
}

// Lays the guide out from the document's centre, so a document larger or smaller than the page
// keeps an equal margin on opposite sides.
void CViewOverlay::DrawComicGuide()
{
    CMangaDoc* doc = m_view->GetDoc();
    const TComicGuide& guide = doc->GetComicGuide();
    const int32_t dpi = doc->GetDpi();
    const double cx = doc->GetWidth() / 2.0;
    const double cy = doc->GetHeight() / 2.0;
    const double w = guide.GetOuterWidthPx(dpi);
    const double h = guide.GetOuterHeightPx(dpi);
    const double b = CmToPixelF(guide.m_bleed, dpi);
    if (guide.m_spread == 0) {
        // A single page has bleed on all four sides, hence twice b in each direction.
        DrawComicPage(cx, cy, 0.0, w + 2 * b, h + 2 * b);
    } else {
        const double gap = CmToPixelF(guide.m_spineWidth, dpi);
        // Without a spine the two pages touch at the centre, and there is nothing to outline
        // between them.
        if (gap > 0) {
            DrawGuideRect(cx, cy, gap, h);
            DrawGuideCross(cx, cy, CmToPixelF(kGuideCrossCm, dpi));
        }
        // The bleed leaves out the spine side. With w = 100, gap = 10 and b = 6 the left page
        // spans cx - 105 to cx - 5; its bleed is 106 wide and centred 3 further left, so it spans
        // cx - 111 to cx - 5.
        DrawComicPage(cx - (gap + w) / 2, cy, -b / 2, w + b, h + 2 * b);
        // The mirror image: the shift is positive, so the extra width lies on the right.
        DrawComicPage(cx + (gap + w) / 2, cy, b / 2, w + b, h + 2 * b);
    }
    // Crop marks, two pixels wide, up and left by one pixel.
    const double length = std::min(CmToPixelF(kCropMarkCm, dpi), (doc->GetWidth() + doc->GetHeight()) / 20.0);
    for (const TCropMark& mark : guide.GetCropMarks(dpi, doc->GetWidth(), doc->GetHeight(), length)) {
        const TPointD a = ToView(TPointD(mark.x1, mark.y1));
        const TPointD e = ToView(TPointD(mark.x2, mark.y2));
        // The shift is applied after the conversion, so it is one view pixel at any zoom. These
        // lines do not pass through DrawGuideLine, so m_clip has no effect on them.
        DrawThickLine(Overlay(), a.x - 1, a.y - 1, e.x - 1, e.y - 1, TPixel32{kBlackColour}, 255);
    }
}

} // namespace vask
