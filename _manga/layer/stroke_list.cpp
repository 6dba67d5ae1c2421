// The stroke records: recording, copying, selection, hit tests, geometric
// edits of the samples and the regeneration of the dabs.
#include "_manga/layer/stroke_list.h"

#include "_manga/brush/dab_cells.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/core/vector_bytes.h"
#include "_manga/layer/manga_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vask {

namespace {

// Cell size in pixels of the region that records which part of the layer a stroke covers.
const int32_t kStrokeCell = 128;
// Hit tests reach this far, in screen pixels.
const double kHitReach = 7.0;
// In layer pixels and independent of the zoom, unlike the hit reach.
const int32_t kFrameMargin = 5;

double Distance(double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double squared = dx * dx + dy * dy;
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

// Calls f(x, y) with every sample position of the stroke, writing back what it changes.
template <class TFunc>
void ForEachSample(TStrokeRecord& record, TFunc f)
{
    for (TPenSample& sample : record.m_samples.GetSamples())
        f(sample.m_x, sample.m_y);
}

// The point's stroke within reach: a sample, or a segment it projects onto.
bool IsNearStroke(const CPenStroke& samples, const TPointD& point, double zoom)
{
    // Distances are measured in layer pixels and multiplied by the zoom, so the reach stays the
    // same on screen: at zoom 2 a point must be nearer than 3.5 layer pixels, at zoom 0.5 nearer
    // than 14. A stroke without samples is never hit.
    const int32_t count = samples.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const TPenSample& s = samples.GetSample(i);
        if (Distance(s.m_x, s.m_y, point.x, point.y) * zoom < kHitReach)
            return true;
    }
    // The samples were tested first because a point beyond the end of a segment has no foot inside
    // it. That pass alone serves a stroke of one sample, which has no segment.
    for (int32_t i = 0; i + 1 < count; ++i) {
        const TLineD segment(samples.GetSamplePos(i), samples.GetSamplePos(i + 1));
        TPointD foot;
        if (segment.IsFootInside(point) && segment.GetFoot(point, foot) * zoom < kHitReach)
            return true;
    }
    return false;
}

// Regenerates the record's dabs, bounds and area (a width x height region) with the engine.
void PrepareRecord(TStrokeRecord& record, CBrushEngine& engine, int32_t width, int32_t height)
{
    // Sized to the layer; the dabs' area below starts by clearing it.
    record.m_area.Init(width, height, kStrokeCell, false);
    record.m_bounds.Clear();
    // Reseeding with the record's own seed before the dabs are placed makes a regeneration repeat
    // the same random choices, whichever thread does it and whatever ran before.
    SRand(record.m_seed);
    record.m_dabs.clear();
    // The samples must refer to this record's brush before the engine reads them.
    record.Repoint();
    engine.SetDrawType(record.m_brush.GetType());
    engine.ComputeDabs(record.m_dabs, record.m_samples, record.m_color, record.m_area, 0);
    AddDabsToRegion(record.m_dabs, record.m_area, record.m_bounds);
    // Needs the finished dabs, as the runs are rectangles around them.
    record.CollectDabRuns();
    // Cleared last; from here on Prepare passes over the record until an edit marks it again.
    record.m_dirty = 0;
}

// Records whose dabs depend on nothing but the record and the engine's
// settings: no script state, no unified tip images.
bool MayPrepareOnWorker(const TStrokeRecord& record)
{
    const int32_t type = record.m_brush.GetType();
    return type != kBrushProgram && type != kBrushUnified;
}

// One task's share of a parallel regeneration, with the settings of the
// list's engine that placement reads.
struct TPrepareShare {
    // Shared by the tasks and only read while they run.
    const CBrushEngine* m_model;
    int32_t m_width;
    int32_t m_height;
    // No record appears in two shares, so tasks write to their records without locking.
    std::vector<TStrokeRecord*> m_records;
};

// Copies the settings over one by one, so a new engine setting that affects dab placement has to
// be added here too, or strokes prepared on workers would differ from those prepared on the
// calling thread. The random state needs no copying because PrepareRecord seeds it.
void ConfigureLike(CBrushEngine& engine, const CBrushEngine& model)
{
    engine.SetCanvasInfo(model.GetCanvasWidth(), model.GetCanvasHeight(), model.GetCanvasDpi(), model.GetViewAngle(),
                         model.GetViewZoom());
    engine.SetBrushFactors(model.GetBrushFactor1(), model.GetBrushFactor2());
    CSymmetryRuler symmetry;
    model.GetSymmetry(symmetry);
    engine.SetSymmetry(symmetry);
    engine.SetEraseMode(model.IsEraseMode() ? 1 : 0);
    engine.SetProtectAlpha(model.IsProtectAlpha() ? 1 : 0);
    engine.SetAreaOrigin(model.GetAreaOriginX(), model.GetAreaOriginY());
    engine.SetSnapRuler(model.GetSnapRuler());
    const TBrushTarget& target = model.GetTarget();
    // A 32-bit target is the only kind reproduced; PrepareRecordsInParallel lets no model with
    // another kind of target, apart from none, get this far.
    if (model.GetTargetKind() == kTarget32)
        engine.SetTarget32(target.m_doc, target.m_layer32, target.m_copy32, target.m_mask, target.m_buffer, nullptr);
}

void PrepareShareWorker(void* param)
{
    const TPrepareShare& share = *static_cast<const TPrepareShare*>(static_cast<TParallelFuncParam*>(param)->GetData());
    // An engine per task, since preparing a record changes the engine's draw type and may not
    // touch the shared model.
    CBrushEngine engine;
    ConfigureLike(engine, *share.m_model);
    for (TStrokeRecord* record : share.m_records)
        PrepareRecord(*record, engine, share.m_width, share.m_height);
}

// The records regenerated as one by one with the model engine would: the
// eligible ones dealt in turn to one task per worker thread, each with an
// engine set like the model, the others in order with the model itself.
void PrepareRecordsInParallel(const std::vector<TStrokeRecord*>& records, CBrushEngine& model, int32_t width,
                              int32_t height)
{
    // Without several threads, or with a target that ConfigureLike does not carry over, each
    // record takes the serial branch below.
    const bool parallel = IsMultiThread() && GetThreadCount() > 1 &&
                          (model.GetTargetKind() == kTargetNone || model.GetTargetKind() == kTarget32);
    std::vector<TStrokeRecord*> eligible;
    // The model prepares its own records in this loop, before any task starts, so the tasks later
    // read its settings while nothing changes them.
    for (TStrokeRecord* record : records) {
        if (parallel && MayPrepareOnWorker(*record))
            eligible.push_back(record);
        else
            PrepareRecord(*record, model, width, height);
    }
    if (eligible.empty())
        return;
    std::vector<TPrepareShare> shares;
    for (const std::vector<int32_t>& indices : SplitWorkItems(eligible.size(), 0)) {
        shares.push_back(TPrepareShare{&model, width, height, {}});
        for (int32_t index : indices)
            shares.back().m_records.push_back(eligible[static_cast<size_t>(index)]);
    }
    // The tasks must be finished when this returns: they point into the local shares, and Prepare
    // uses the model engine straight afterwards.
    TParallelFunc job(PrepareShareWorker);
    ParallelForEach(job, shares);
}

// The first sample, truncated, inside [x, x + w) x [y, y + h).
bool HasSampleIn(const CPenStroke& samples, const TRect& rect)
{
    // Only samples count, so a segment that crosses the rectangle without a sample inside does not
    // match. Truncation goes toward zero: a sample at -0.5 is tested as 0.
    for (const TPenSample& s : samples.GetSamples()) {
        if (rect.Contains(static_cast<int32_t>(s.m_x), static_cast<int32_t>(s.m_y)))
            return true;
    }
    return false;
}

} // namespace

// ---- records ----

TStrokeRecord::TStrokeRecord() : m_area(kStrokeCell, kStrokeCell, kStrokeCell)
{
    // The samples hold a pointer to the brush of the record they belong to, which has to be set
    // from the start. The area is just one cell until PrepareRecord gives it the layer's size.
    Repoint();
}

TStrokeRecord::TStrokeRecord(const CBrushInfo& brush) : m_brush(brush), m_area(kStrokeCell, kStrokeCell, kStrokeCell)
{
    Repoint();
}

// The copied samples and dabs may still point at the other record's brush, samples and colour, so
// Repoint has to follow the member copies. A new field must be added to this list, to the move
// constructor and to both assignments.
TStrokeRecord::TStrokeRecord(const TStrokeRecord& other)
    : m_dirty(other.m_dirty), m_selected(other.m_selected), m_color(other.m_color), m_brush(other.m_brush),
      m_drawType(other.m_drawType), m_symmetry(other.m_symmetry), m_samples(other.m_samples),
      m_dabs(other.m_dabs), m_dabRuns(other.m_dabRuns), m_bounds(other.m_bounds), m_area(other.m_area), m_seed(other.m_seed)
{
    Repoint();
}

TStrokeRecord& TStrokeRecord::operator=(const TStrokeRecord& other)
{
    if (this == &other)
        return *this;
    m_dirty = other.m_dirty;
    m_selected = other.m_selected;
    m_color = other.m_color;
    m_brush = other.m_brush;
    m_drawType = other.m_drawType;
    m_symmetry = other.m_symmetry;
    m_samples = other.m_samples;
    m_dabs = other.m_dabs;
    m_dabRuns = other.m_dabRuns;
    m_bounds = other.m_bounds;
    m_area = other.m_area;
    m_seed = other.m_seed;
    Repoint();
    return *this;
}

// Being noexcept lets std::vector move the records when it grows instead of copying their dabs and
// areas. A moved record has a new address, so its inner pointers are set again here as well.
TStrokeRecord::TStrokeRecord(TStrokeRecord&& other) noexcept
    : m_dirty(other.m_dirty), m_selected(other.m_selected), m_color(other.m_color),
      m_brush(std::move(other.m_brush)), m_drawType(other.m_drawType), m_symmetry(other.m_symmetry),
      m_samples(std::move(other.m_samples)), m_dabs(std::move(other.m_dabs)),
      m_dabRuns(std::move(other.m_dabRuns)), m_bounds(other.m_bounds),
      m_area(std::move(other.m_area)), m_seed(other.m_seed)
{
    Repoint();
}

TStrokeRecord& TStrokeRecord::operator=(TStrokeRecord&& other) noexcept
{
    // Moving a record onto itself could empty its vectors.
    if (this == &other)
        return *this;
    m_dirty = other.m_dirty;
    m_selected = other.m_selected;
    m_color = other.m_color;
    m_brush = std::move(other.m_brush);
    m_drawType = other.m_drawType;
    m_symmetry = other.m_symmetry;
    m_samples = std::move(other.m_samples);
    m_dabs = std::move(other.m_dabs);
    m_dabRuns = std::move(other.m_dabRuns);
    m_bounds = other.m_bounds;
    m_area = std::move(other.m_area);
    m_seed = other.m_seed;
    Repoint();
    return *this;
}

// Points the samples at this record's brush, and each dab at this record's samples and colour. The
// targets are members of the record itself, so this has to run whenever a record is constructed,
// assigned or given new samples.
void TStrokeRecord::Repoint()
{
    m_samples.SetBrush(&m_brush);
    for (TDab& dab : m_dabs) {
        dab.m_stroke = &m_samples;
        dab.m_color = &m_color;
    }
}

// Sums up each group of kDabRunLength consecutive dabs in one rectangle that encloses all their
// squares, so that a whole group can be judged by one test. Either the complete set of runs is
// stored or none, which is what HasDabRuns checks.
void TStrokeRecord::CollectDabRuns()
{
    m_dabRuns.clear();
    // The first dab answers for the whole stroke here.
    if (m_dabs.empty() || HasTipImageBounds(m_dabs.front(), 0))
        return;
    // Centres and radii within this reach keep every square's corners in range.
    const double reach = 1 << 29;
    // Division rounded up, so a shorter last group gets its run too: with a run length of 64, 130
    // dabs would need (130 + 63) / 64 = 3 runs.
    m_dabRuns.reserve((m_dabs.size() + kDabRunLength - 1) / kDabRunLength);
    for (size_t first = 0; first < m_dabs.size(); first += kDabRunLength) {
        const size_t end = std::min(m_dabs.size(), first + kDabRunLength);
        double left = reach;
        double top = reach;
        double right = -reach;
        double bottom = -reach;
        double radius = 0.0;
        for (size_t i = first; i < end; ++i) {
            const TDab& dab = m_dabs[i];
            // A run vouches for its dabs only when each square covers some pixel.
            if (!(dab.m_radius > 0.0 && dab.m_radius < reach && std::fabs(dab.m_x) < reach &&
                  std::fabs(dab.m_y) < reach)) {
                // A NaN centre or radius ends up here as well, because its comparisons are false
                // and the condition is negated. One such dab drops the runs of the whole stroke.
                m_dabRuns.clear();
                return;
            }
            left = std::min(left, dab.m_x);
            top = std::min(top, dab.m_y);
            right = std::max(right, dab.m_x);
            bottom = std::max(bottom, dab.m_y);
            radius = std::max(radius, dab.m_radius);
        }
        // A square (GetDabSquareBounds) reaches less than r + 4 beyond its
        // centre on the left and top and r + 5 on the right and bottom.
        const int32_t x0 = static_cast<int32_t>(std::floor(left - radius - 4.0));
        const int32_t y0 = static_cast<int32_t>(std::floor(top - radius - 4.0));
        const int32_t x1 = static_cast<int32_t>(std::ceil(right + radius + 5.0));
        const int32_t y1 = static_cast<int32_t>(std::ceil(bottom + radius + 5.0));
        // The largest radius of the group is used on each side, so the rectangle may be too wide
        // but never too narrow. Centres from x = 10 to 50 with radius 6.5 give floor(-0.5) = -1
        // and ceil(61.5) = 62, a width of 63.
        m_dabRuns.push_back(TRect(x0, y0, x1 - x0, y1 - y0));
    }
}

// Compares counts only, so whoever changes the dabs must call CollectDabRuns again. A stroke with
// dabs but dropped runs gives false; one without dabs gives true, as 0 runs are expected.
bool TStrokeRecord::HasDabRuns() const
{
    return m_dabRuns.size() == (m_dabs.size() + kDabRunLength - 1) / kDabRunLength;
}

uint64_t TStrokeRecord::GetMemoryUsage() const
{
    return m_samples.GetMemoryUsage() + GetVectorBytes(m_dabs) + GetVectorBytes(m_dabRuns) +
           m_area.GetMemoryUsage() + m_brush.GetMemoryUsage();
}

// ---- list ----

CStrokeList::CStrokeList()
    : m_layer(nullptr), m_renderTime(0), m_image(0, 0), m_dpi(600), m_needsFullPrepare(1), m_cellCopy(nullptr), m_rendering(0),
      m_next(0), m_dabPos(0)
{
}

CStrokeList::~CStrokeList() = default;

// The bounds and area given here serve until the next Prepare, which computes them anew because
// the record is added dirty.
void CStrokeList::AddStroke(const CPenStroke& stroke, const CBrushEngine& engine, const TStrokeColor& color,
                            const TRect& bounds, const CDirtyRegion& area)
{
    AddStroke(stroke, engine, color);
    m_items.back().m_bounds = bounds;
    m_items.back().m_area = area;
}

void CStrokeList::AddStroke(const CPenStroke& stroke, const CBrushEngine& engine, const TStrokeColor& color)
{
    // The record keeps its own copy of the brush, so later changes to the caller's brush do not
    // reach it.
    if (stroke.GetBrush() != nullptr)
        m_items.emplace_back(*stroke.GetBrush());
    else
        m_items.emplace_back();
    // Taken after the insertion, which may move the records; references to earlier records do not
    // survive this call.
    TStrokeRecord& record = m_items.back();
    record.m_samples = stroke;
    record.m_drawType = engine.GetDrawType();
    engine.GetSymmetry(record.m_symmetry);
    record.m_color = color;
    record.m_dirty = 1;
    // The assigned samples may still refer to the caller's brush; this directs them to the copy.
    record.Repoint();
}

void CStrokeList::CopyStrokes(const CStrokeList& other)
{
    // Selection and dirty flags come along with the records; the layer, the engine and the pending
    // region stay this list's own.
    if (&other != this)
        m_items = other.m_items;
}

uint64_t CStrokeList::GetMemoryUsage() const
{
    uint64_t bytes = GetVectorBytes(m_items);
    for (const TStrokeRecord& record : m_items)
        bytes += record.GetMemoryUsage();
    return bytes;
}

void CStrokeList::RequestFullPrepare(bool on)
{
    // Switching the request off leaves m_rendering as it is.
    m_needsFullPrepare = on ? 1 : 0;
    if (on)
        m_rendering = 1;
}

void CStrokeList::MarkAllDirty()
{
    for (TStrokeRecord& record : m_items)
        record.m_dirty = 1;
}

// ---- selection and hit tests ----

void CStrokeList::SelectByRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode)
{
    // Also protects the fallback at the end: NearestStroke returns 0 for an empty list, which
    // would index past it.
    if (m_items.empty())
        return;
    NormalizeRect(x, y, w, h);
    const TRect rect(x, y, w, h);
    bool hit = false;
    for (TStrokeRecord& record : m_items) {
        // Mode 0 replaces the selection, 1 adds the strokes hit and 2 removes them.
        if (mode == 0)
            record.m_selected = 0;
        if (!HasSampleIn(record.m_samples, rect))
            continue;
        hit = true;
        if (mode == 0 || mode == 1)
            record.m_selected = 1;
        else if (mode == 2)
            record.m_selected = 0;
    }
    // When the rectangle holds no sample of any stroke, the stroke nearest to its corner is
    // selected, whatever the mode.
    if (!hit)
        m_items[static_cast<size_t>(NearestStroke(x, y))].m_selected = 1;
}

void CStrokeList::ClearSelection()
{
    for (TStrokeRecord& record : m_items)
        record.m_selected = 0;
}

std::vector<int32_t> CStrokeList::GetSelectedIndices() const
{
    // Ascending, and a snapshot: later selection changes do not alter it.
    std::vector<int32_t> indices;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].m_selected != 0)
            indices.push_back(static_cast<int32_t>(i));
    }
    return indices;
}

int32_t CStrokeList::CountSelected() const
{
    return static_cast<int32_t>(GetSelectedIndices().size());
}

// Compares sample positions, not the segments between them. On a tie the lower index stays. The
// result is 0 also when there is no sample at all, so callers must rule out an empty list
// themselves.
int32_t CStrokeList::NearestStroke(int32_t x, int32_t y) const
{
    // From infinity, so that an empty first stroke cannot win.
    double best = std::numeric_limits<double>::infinity();
    int32_t nearest = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        for (const TPenSample& s : m_items[i].m_samples.GetSamples()) {
            const double d = Distance(s.m_x, s.m_y, x, y);
            if (d < best) {
                best = d;
                nearest = static_cast<int32_t>(i);
            }
        }
    }
    return nearest;
}

int32_t CStrokeList::HitTestStroke(double x, double y, double zoom) const
{
    const TPointD point(x, y);
    // From the last stroke to the first, so where strokes overlap the one added last is found.
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
        if (IsNearStroke(m_items[static_cast<size_t>(i)].m_samples, point, zoom))
            return i;
    }
    return -1;
}

TRect CStrokeList::GetSelectionFrame() const
{
    // Built from the sample positions, so the width of the brush plays no part; GetSelectedBounds
    // uses the bounds of the dabs instead.
    TRect frame;
    for (const TStrokeRecord& record : m_items) {
        if (record.m_selected == 0)
            continue;
        for (const TPenSample& s : record.m_samples.GetSamples())
            frame.IncludePoint(static_cast<int32_t>(s.m_x), static_cast<int32_t>(s.m_y));
    }
    frame.Inflate(kFrameMargin, kFrameMargin);
    return frame;
}

bool CStrokeList::IsInSelectionFrame(double x, double y) const
{
    return GetSelectionFrame().Contains(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

int32_t CStrokeList::HitTestHandle(double x, double y, double zoom) const
{
    const TRect frame = GetSelectionFrame();
    const double l = frame.x;
    const double t = frame.y;
    const double w = frame.w;
    const double h = frame.h;
    // Numbered row by row: 0 to 2 along the top, 3 and 4 at the left and right middle, 5 to 7
    // along the bottom. ResizeSelected relies on this numbering. Where handles lie close together,
    // the lower number wins.
    const TPointD handles[8] = {{l, t},         {l + w / 2, t},     {l + w, t},         {l, t + h / 2},
                                {l + w, t + h / 2}, {l, t + h},     {l + w / 2, t + h}, {l + w, t + h}};
    for (int32_t i = 0; i < 8; ++i) {
        if (Distance(handles[i].x, handles[i].y, x, y) * zoom < kHitReach)
            return i;
    }
    return -1;
}

TRect CStrokeList::GetSelectedBounds() const
{
    // The bounds date from each record's last preparation, so call Prepare first if edits are
    // outstanding.
    TRect bounds;
    for (const TStrokeRecord& record : m_items) {
        if (record.m_selected != 0)
            bounds.Include(record.m_bounds);
    }
    return bounds;
}

// ---- edits ----

void CStrokeList::QueueMovedStroke(TStrokeRecord& record)
{
    record.m_dirty = 1;
    // The old area is queued before Prepare overwrites it and the new one afterwards, so that both
    // the place the stroke left and the place it now covers are redrawn. Prepare does not resize
    // the list, which keeps the reference valid.
    m_pending.AddRegion(record.m_area);
    Prepare();
    m_pending.AddRegion(record.m_area);
}

void CStrokeList::MoveStroke(int32_t index, double dx, double dy)
{
    // A move by nothing returns early and spares the regeneration of the dabs.
    if ((dx == 0.0 && dy == 0.0) || index < 0 || index >= GetCount())
        return;
    TStrokeRecord& record = m_items[static_cast<size_t>(index)];
    ForEachSample(record, [dx, dy](double& x, double& y) {
        x += dx;
        y += dy;
    });
    QueueMovedStroke(record);
}

void CStrokeList::MoveStrokes(const std::vector<int32_t>& indices, double dx, double dy)
{
    // An index listed twice moves its stroke twice.
    for (int32_t index : indices)
        MoveStroke(index, dx, dy);
}

int32_t CStrokeList::MoveSelected(double dx, double dy)
{
    const std::vector<int32_t> indices = GetSelectedIndices();
    MoveStrokes(indices, dx, dy);
    // The number of selected strokes, also when the move was zero.
    return static_cast<int32_t>(indices.size());
}

int32_t CStrokeList::MoveAll(double dx, double dy)
{
    for (int32_t i = 0; i < GetCount(); ++i)
        MoveStroke(i, dx, dy);
    return GetCount();
}

void CStrokeList::ResizeSelected(const std::vector<TStrokeRecord>& copy, const TRect& frame, int32_t handle,
                                 double px, double py)
{
    // The frame's sides are divisors below and copy is indexed like the list. The 64-bit product
    // keeps a large frame from overflowing.
    if (static_cast<int64_t>(frame.w) * frame.h == 0 || copy.size() != m_items.size())
        return;
    const double l = frame.x;
    const double t = frame.y;
    const double r = frame.GetRight();
    const double b = frame.GetBottom();
    // A handle moves the sides it touches while the opposite ones stay. Handles 1 and 6 leave x
    // alone, 3 and 4 leave y alone.
    const bool left = handle == 0 || handle == 3 || handle == 5;
    const bool right = handle == 2 || handle == 4 || handle == 7;
    const bool top = handle == 0 || handle == 1 || handle == 2;
    const bool bottom = handle == 5 || handle == 6 || handle == 7;
    for (size_t i = 0; i < m_items.size(); ++i) {
        TStrokeRecord& record = m_items[i];
        if (record.m_selected == 0)
            continue;
        // Positions are computed from the copy, not from the current samples, so repeated calls
        // during one drag do not build on each other.
        const std::vector<TPenSample>& from = copy[i].m_samples.GetSamples();
        size_t j = 0;
        ForEachSample(record, [&](double& x, double& y) {
            if (j >= from.size())
                return;
            // Position as a fraction of the frame. With the frame at x = 10, 100 wide, and handle
            // 4 dragged to px = 210, a sample at 60 has u = 0.5 and lands at 10 + 200 * 0.5 = 110.
            const double u = (from[j].m_x - l) / frame.w;
            const double v = (from[j].m_y - t) / frame.h;
            if (left)
                x = px + (r - px) * u;
            else if (right)
                x = l + (px - l) * u;
            if (top)
                y = py + (b - py) * v;
            else if (bottom)
                y = t + (py - t) * v;
            ++j;
        });
        QueueMovedStroke(record);
    }
}

int32_t CStrokeList::Scale(double sx, double sy, bool scaleBrush)
{
    for (TStrokeRecord& record : m_items) {
        // Only marked here; the dabs follow at the next Prepare, and nothing is added to the
        // pending region.
        record.m_dirty = 1;
        ForEachSample(record, [sx, sy](double& x, double& y) {
            x *= sx;
            y *= sy;
        });
        // A brush has one size, so it grows by the mean factor: sx = 2 and sy = 1 make it 1.5
        // times as large.
        if (scaleBrush)
            record.m_brush.SetSize((sx + sy) * 0.5 * record.m_brush.GetSize(), true);
    }
    return GetCount();
}

// Width and height are those before the turn. Kind 0 is a quarter turn clockwise, 1
// counterclockwise, 2 mirrors left to right, 3 top to bottom, 4 is a half turn. On 200 x 100 the
// sample (30, 10) goes to (90, 30) with kind 0 and to (10, 170) with kind 1.
void CStrokeList::RotateFlip(int32_t kind, int32_t width, int32_t height)
{
    const double w = width;
    const double h = height;
    for (TStrokeRecord& record : m_items) {
        record.m_dirty = 1;
        ForEachSample(record, [kind, w, h](double& x, double& y) {
            // Kept because x is overwritten before y is computed from it.
            const double ox = x;
            const double oy = y;
            switch (kind) {
            case 0: x = h - oy; y = ox; break;
            case 1: x = oy; y = w - ox; break;
            case 2: x = w - ox; break;
            case 3: y = h - oy; break;
            case 4: x = w - ox; y = h - oy; break;
            default: break;
            }
        });
    }
}

void CStrokeList::Transform(const TStrokeTransform& tf, bool all)
{
    // Absolute values, so that mirroring by a negative scale does not shrink or negate the radius:
    // scales 2 and -1 give 1.5.
    const double factor = (std::fabs(tf.m_scaleX) + std::fabs(tf.m_scaleY)) * 0.5;
    const double c = std::cos(tf.m_angle);
    const double s = std::sin(tf.m_angle);
    for (TStrokeRecord& record : m_items) {
        if (!all && record.m_selected == 0)
            continue;
        record.m_dirty = 1;
        record.m_brush.m_curR *= factor;
        ForEachSample(record, [&tf, c, s](double& x, double& y) {
            // Scales about the centre first, then rotates, then moves. With centre (10, 10),
            // scales 2 and 1, a quarter turn and no move, (15, 10) gives u = 10, v = 0 and ends at
            // (10, 20).
            const double u = (x - tf.m_centerX) * tf.m_scaleX;
            const double v = (y - tf.m_centerY) * tf.m_scaleY;
            x = tf.m_centerX + tf.m_moveX + c * u - s * v;
            y = tf.m_centerY + tf.m_moveY + s * u + c * v;
        });
    }
}

void CStrokeList::MapToQuad(const TRectD& rect, const TPolylineD& corners, bool all)
{
    for (TStrokeRecord& record : m_items) {
        if (!all && record.m_selected == 0)
            continue;
        record.m_dirty = 1;
        ForEachSample(record, [&rect, &corners](double& x, double& y) {
            // Turns the position into fractions of the rectangle, whose sides must not be zero:
            // with x = 20 and w = 200, a sample at 70 becomes 0.25. The brush size is left
            // unchanged.
            TPointD point((x - rect.x) / rect.w, (y - rect.y) / rect.h);
            MapUnitToQuad(point, corners);
            x = point.x;
            y = point.y;
        });
    }
}

void CStrokeList::GetAreaSize(int32_t& width, int32_t& height) const
{
    // The layer decides the size when there is one, otherwise the list's own image does.
    width = m_layer != nullptr ? m_layer->GetWidth() : m_image.m_width;
    height = m_layer != nullptr ? m_layer->GetHeight() : m_image.m_height;
}

void CStrokeList::Prepare()
{
    // Pointers into m_items, so no stroke may be added or removed until this function is done.
    std::vector<TStrokeRecord*> dirty;
    for (TStrokeRecord& record : m_items) {
        if (record.m_dirty != 0)
            dirty.push_back(&record);
    }
    if (dirty.empty())
        return;
    // The last one on this thread's engine, so that the engine and this
    // thread's random sequence end as a serial run leaves them.
    TStrokeRecord* last = dirty.back();
    // Taken off the list so that no worker prepares it as well; with a single dirty record the
    // parallel step has nothing to do.
    dirty.pop_back();
    int32_t width = 0;
    int32_t height = 0;
    GetAreaSize(width, height);
    PrepareRecordsInParallel(dirty, m_engine, width, height);
    PrepareRecord(*last, m_engine, width, height);
}

} // namespace vask
