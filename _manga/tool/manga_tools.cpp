// The stroke from its first point on: the start on the brush engine, the
// mapping of every point into the edit target and the incremental drawing.
#include "_manga/tool/manga_tools.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/dirty_region.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Carries pen samples from input to pixels. StrokePoint begins the stroke on its first point and
// shifts each sample into the edit target's coordinates, DrawIncremental snaps and smooths it into
// the stroke, and DrawPending draws the points from m_drawnCount on. DrawAndRefresh joins the new
// ink with areas changed but not yet shown, and RefreshAfterDraw brings caches and view up to
// date. A provisional tail may lie past the final ink, so it has to be taken back before new
// points are drawn.
const int32_t kStrokeCellSize = 128;
// Multiplies the first sample's pressure when the soft start option is on: 0.8 becomes 0.28.
const double kTouchPressure = 0.35;
// One slower draw sets m_throttle until the next stroke begins. With the event thread setting on,
// DrawIncremental then skips draws that come less than kThrottleMs after the last one.
const int64_t kSlowDrawMs = 50;
const int64_t kThrottleMs = 100;
// A pen that sent no sample for this long rests.
const int64_t kRestMs = 20;
// The layer thumbnail follows a stroke's draws at most this often.
const int64_t kThumbStepMs = 100;
// Samples beyond the smoothing window that bring the drawn stroke to a
// resting pen, as at the stroke's end.
const int32_t kRestExtra = 3;
// Compared after CanvasToView, so it is a distance in view units and not in canvas pixels.
const double kSnapEngageDistance = 15.0;
// The samples a stroke's sample lists take before they have to move (half a
// minute of a 1 kHz pen): moving a long list writes it into fresh pages, which
// stalls the drawing in the middle of a stroke. Pages not written cost nothing.
const size_t kSampleListReserve = 32768;
// Profiling slots.
const int kSlotDraw = 11;
const int kSlotLayerCache = 12;
const int kSlotViewUpdate = 13;
const int kSlotHalftone = 14;

// The first test relies on the order of the brush constants: a type placed between kBrushBlur and
// kBrushMix counts as mixing too.
bool IsMixingDrawType(int32_t type)
{
    return (type >= kBrushBlur && type <= kBrushMix) || type == kBrushCopyStamp || type == kBrushPattern;
}

// The edit target's offset: the edited mask's or the layer's.
void GetTargetOffset(const CMangaLayer* layer, int32_t& dx, int32_t& dy)
{
    dx = 0;
    dy = 0;
    if (layer == nullptr)
        return;
    // The mask's offset replaces the layer's and is not added to it, because both are measured
    // from the document's origin.
    if (layer->IsEditingMask()) {
        dx = layer->GetMask()->GetOfsX();
        dy = layer->GetMask()->GetOfsY();
    } else {
        dx = layer->GetOfsX();
        dy = layer->GetOfsY();
    }
}

// Takes document coordinates, so callers that drew on a layer or mask add its offset first.
void UpdateView(CMangaView* view, const TRect& docRect)
{
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kSlotViewUpdate);
    view->InvalidateRect(docRect);
    view->UpdateRect(docRect);
    timer.Stop(kSlotViewUpdate);
}

} // namespace

namespace {

// The sample moved by sign times the edit target's offset, but not while
// the selection pen is on.
void MoveByTargetOffset(const CMangaSettings* settings, const CMangaLayer* layer, TPenSample& sample, int32_t sign)
{
    // The selection mask is drawn with the document's size and origin, so its samples stay in
    // document coordinates.
    if (settings != nullptr && settings->m_selectionPenMode != 0)
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    GetTargetOffset(layer, dx, dy);
    sample.m_x += sign * dx;
    sample.m_y += sign * dy;
}

} // namespace

void ToLayerCoords(const CMangaSettings* settings, const CMangaLayer* layer, TPenSample& sample)
{
    MoveByTargetOffset(settings, layer, sample, -1);
}

void ToDocCoords(const CMangaSettings* settings, const CMangaLayer* layer, TPenSample& sample)
{
    MoveByTargetOffset(settings, layer, sample, 1);
}

CMangaTools::CMangaTools(CMangaEdit* owner) : m_owner(owner) {}

CMangaDoc* CMangaTools::GetDoc() const
{
    return m_owner->GetDoc();
}

// Gives null without a document and for an index outside the layer list, so callers have one check
// for both.
CMangaLayer* CMangaTools::GetCurrentLayer() const
{
    const CMangaDoc* doc = GetDoc();
    if (doc == nullptr)
        return nullptr;
    const int32_t index = doc->GetCurrentIndex();
    return index >= 0 && index < doc->GetLayerCount() ? doc->GetLayer(index) : nullptr;
}

CMangaSettings* CMangaTools::GetSettings() const
{
    return m_owner->GetSettings();
}

bool CMangaTools::IsSelectionPen() const
{
    const CMangaSettings* settings = GetSettings();
    return settings != nullptr && settings->m_selectionPenMode != 0;
}

int32_t CMangaTools::GetUndoIndex() const
{
    const CMangaDoc* doc = GetDoc();
    return doc->GetLayerCount() > 0 ? doc->GetCurrentIndex() : -1;
}

// A stroke fed by the tablet or the brush size key mode turns this off even while the flag is set.
bool CMangaTools::MayRunThreaded() const
{
    return m_mayRunThreaded.load() && !(IsStroking() && m_owner->GetStrokeFeed() == CMangaEdit::kFeedTablet) &&
           m_owner->GetKeyMode() != CMangaEdit::kKeyModeBrushSize;
}

// ---- queries ----

CBrushInfo* CMangaTools::GetBrush() const
{
    // While stroking, the stroke's own brush answers, so picking another brush does not reach a
    // stroke half drawn.
    if (IsStroking())
        return m_owner->GetStroke().GetBrush();
    CBrushInfo* pressed = m_owner->GetPressBrush();
    return pressed != nullptr ? pressed : m_owner->GetEnv()->GetStrokeBrush();
}

// The order of the tests picks the reason reported: a layer both hidden and locked gives
// kBlockHidden, as does having no current layer.
int32_t CMangaTools::GetBlockReason() const
{
    const CMangaDoc* doc = GetDoc();
    const CMangaLayer* layer = GetCurrentLayer();
    if (layer == nullptr || !doc->IsLayerVisibleInTree(doc->GetCurrentIndex()))
        return kBlockHidden;
    if (doc->IsLayerLockedInTree(doc->GetCurrentIndex()))
        return kBlockLocked;
    if (layer->IsPenRendering())
        return kBlockPenRendering;
    return BrushFitsLayer() ? kDrawable : kBlockBrushDepth;
}

// The selection pen and mask editing come before the layer's kind: editing the mask of a kind 5
// layer gives 16, not 64. Zero means that there is no depth to draw on.
int32_t CMangaTools::GetTargetDepth() const
{
    if (IsSelectionPen())
        return 8;
    const CMangaLayer* layer = GetCurrentLayer();
    if (layer == nullptr)
        return 0;
    if (layer->IsEditingMask())
        return 16;
    switch (layer->GetKind()) {
    case 5:
        return 64;
    case 4:
    case 9:
        return 32;
    case 2:
        return 8;
    case 1:
        return 1;
    default:
        return 0;
    }
}

bool CMangaTools::BrushFitsLayer() const
{
    const CBrushInfo* brush = GetBrush();
    if (brush == nullptr)
        return false;
    const CToolState* tools = m_owner->GetToolState();
    // Tools other than brushes pass without a depth check. The selection pen goes on to that check
    // whatever the tool is.
    if (!IsSelectionPen() && !tools->IsBrush())
        return true;
    // A text layer, or a vector layer or folder without its mask, takes no
    // brush ink.
    if (!IsSelectionPen() && !GetDoc()->CanDrawOnCurrent(brush->IsEraseThrough(), brush->IsLiquify()))
        return false;
    return CBrushEngine::CanDrawOnDepth(brush->GetType(), GetTargetDepth());
}

// While this holds, the stroke gets no smoothing window, no tail and no segment drawn ahead.
bool CMangaTools::IsSnapping() const
{
    const CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    return ruler != nullptr && ruler->m_kind != kSnapOff && m_owner->GetEnv()->m_brushMode == 0;
}

bool CMangaTools::IsBrushReady()
{
    // Runs before the other tests, so the hint is updated on each call, even when a later test
    // refuses.
    if (!UpdateModifierHint())
        return false;
    if (!IsSelectionPen() && !m_owner->GetToolState()->IsBrushGroup())
        return false;
    if (m_owner->GetEnv()->m_brushMode != 0)
        return false;
    const int32_t button = m_owner->GetToolInput()->GetButton();
    const CMangaSettings* settings = GetSettings();
    // Button 2 draws unless m_rightSpoit claims it; 0 and 4 do not draw at all.
    if (button == 0 || button == 4 || (button == 2 && settings->m_rightSpoit != 0))
        return false;
    return !m_owner->IsFreeTransformActive() && m_owner->CanDrawOnCurrentLayer();
}

// ---- stroke start ----

void CMangaTools::SetupStrokeSmoothing(CPenStroke& stroke)
{
    stroke.SetAveragePos(true);
    stroke.SetAveragePressure(true);
    const TStrokeOptions& options = m_owner->GetStrokeOptions();
    const CBrushInfo* brush = stroke.GetBrush();
    int32_t window = 0;
    // Snapping leaves the window at 0. Otherwise a brush correction of 0 or more wins over the
    // option, and a pen in proximity adds one: brush -1, option 4 and a near pen give 5.
    if (!IsSnapping()) {
        window = brush->m_correction >= 0 ? brush->m_correction : options.m_brushCorrection;
        if (m_owner->IsPenInProximity())
            ++window;
    }
    // Clamped before the cast, since a negative value would turn into a huge unsigned window.
    stroke.m_windowSize = static_cast<uint32_t>(std::max(window, 0));
    // Values other than 0 and 1 leave m_curve as it was. The brush's override comes after and has
    // the last word: 1 turns the curve off, 2 turns it on.
    if (options.m_strokeCurve == 0 || options.m_strokeCurve == 1)
        stroke.m_curve = options.m_strokeCurve == 1;
    if (brush->m_curveOverride == 1)
        stroke.m_curve = false;
    else if (brush->m_curveOverride == 2)
        stroke.m_curve = true;
}

// Settles the draw type in steps, each able to replace the one before: the brush's own type, the
// clone tool's, the eraser's and last the selection pen's. SetupStrokeColor reads the erase mode
// left here, so it has to run afterwards.
int32_t CMangaTools::SetupEngine(CBrushEngine& engine, bool penInverted)
{
    const TStrokeOptions& options = m_owner->GetStrokeOptions();
    const CBrushInfo* brush = m_owner->GetStroke().GetBrush();
    SRand(static_cast<uint32_t>(GetTimeMs() * 10));
    // The engine is shared between strokes, so pattern images and erase mode from an earlier one
    // are cleared before this one chooses.
    engine.SetPatternImages(nullptr, nullptr, nullptr);
    engine.SetEraseMode(0);
    engine.SetSymmetry(m_owner->GetStrokeSymmetry());
    int32_t drawType = brush->GetType();
    if (m_owner->GetToolState()->IsClone()) {
        if (options.m_patternMode == 0) {
            drawType = kBrushCopyStamp;
        } else if (options.m_patternMode == 1) {
            drawType = kBrushPattern;
            const TPatternImages& images = options.m_patternImages;
            engine.SetPatternImages(images.m_image32, images.m_image8, images.m_image1);
        }
    }
    // One of these four conditions is enough to erase, whatever colour is chosen.
    const bool erase = brush->m_unified.m_blocks[0].IsStrokeColorTrans() ||
        options.m_transparentColor || m_owner->GetKeyQuery()->IsZ() || penInverted;
    if (erase) {
        engine.SetEraseMode(1);
        // Mixing types are replaced by the plain eraser; the others keep their type and erase
        // through the erase mode alone. A clone in pattern mode with Z held thus draws as
        // kBrushErase.
        if (IsMixingDrawType(drawType))
            drawType = kBrushErase;
    }
    // Drops both the clone type and the erase choice made above: for the selection pen only
    // m_selectErase decides the engine's mode.
    if (IsSelectionPen()) {
        drawType = brush->GetType();
        engine.SetEraseMode(GetSettings()->m_selectErase != 0 ? 1 : 0);
    }
    engine.SetDrawType(drawType);
    return 1;
}

void CMangaTools::SetupStrokeColor(TStrokeColor& color, const CBrushInfo& brush, const CBrushEngine& engine)
{
    const TStrokeOptions& options = m_owner->GetStrokeOptions();
    color.m_fore = options.m_foreColor;
    color.m_back = options.m_backColor;
    color.m_erase = engine.IsEraseMode() ? 1 : 0;
    color.m_antiAlias = options.m_brushAA ? 1 : 0;
    color.m_pressureGamma = options.m_pressureGamma;
    color.m_size = brush.GetType() == kBrushDot ? brush.m_params.m_dotSize : brush.GetSize();
    color.m_opacity = brush.m_alpha;
    const TUnifiedTip& block = brush.m_unified.m_blocks[0];
    // For a brush that is not unified, block 0 may override the options. An m_aa that is neither
    // kAAOn nor kAAOff keeps the option's anti-aliasing.
    if (!brush.IsUnified()) {
        if (block.m_aa == kAAOn || block.m_aa == kAAOff)
            color.m_antiAlias = block.m_aa == kAAOn ? 1 : 0;
        // The OR fills the top byte, so 0x00123456 becomes 0xFF123456.
        if (block.IsStrokeColorSpec())
            color.m_fore = block.m_strokeColorSpec | 0xFF000000u;
    }
    // Comes last because it replaces the colour and anti-aliasing chosen above, whatever the brush
    // says.
    if (IsSelectionPen()) {
        const bool erase = GetSettings()->m_selectErase == 1 || m_owner->GetKeyQuery()->IsZ();
        color.m_fore = erase ? 0xFFFFFFFFu : 0xFF000000u;
        color.m_antiAlias = options.m_selectPenAA ? 1 : 0;
    }
}

// Resets what the previous stroke left behind. StrokePoint calls it for the first point, after
// TakeStrokeBrush, because the smoothing and engine setup read the stroke's own brush.
bool CMangaTools::BeginStroke(const TPenSample& sample, CMangaDoc& doc, CMangaLayer& layer, CBrushInfo& brush)
{
    CBrushEngine& engine = m_owner->GetBrushEngine();
    m_throttle = 0;
    m_snapEngaged = 0;
    m_drawnCount = 0;
    // The press's own draw leaves the thumbnail for later: the stroke's
    // first moves do not wait for it.
    m_lastThumbTime = m_owner->NowMs();
    m_thumbPending = false;
    CPenStroke& current = m_owner->GetView()->GetCurrentStroke();
    current.Clear();
    current.GetSamples().reserve(kSampleListReserve);
    m_lastSample = sample;
    m_processed.clear();
    m_processed.reserve(kSampleListReserve);
    m_owner->GetStroke().GetSamples().reserve(kSampleListReserve);
    SetupStrokeSmoothing(m_owner->GetStroke());
    // A negative altitude is passed on as an inverted pen, which makes the stroke erase.
    SetupEngine(engine, sample.m_state.m_altitude < 0.0);
    SetupStrokeColor(m_color, brush, engine);
    // Shown only now: a key the GUI thread sees pressed once the stroke
    // shows as begun must not reach the erase and colour choice above.
    SetStroking(true);
    BeginEdgePenStroke(m_owner, &doc, &brush);
    engine.StartStrokeClock();
    // The engine is given the working copy next to the layer's pixels, so it has to belong to this
    // layer. It is taken here only when it still belongs to another one.
    if (doc.GetWorkingCopyLayerId() != layer.GetId()) {
        doc.SnapshotCurrentLayer();
        doc.SnapshotLayerMask();
    }
    if (IsSelectionPen()) {
        CSelectMask* selection = doc.GetCurrentSelectMask();
        const CImageTile8* copy = doc.GetSelectionCopy();
        if (selection != nullptr && (copy->m_width != selection->GetMask().m_width ||
                                     copy->m_height != selection->GetMask().m_height))
            doc.SnapshotSelection();
    }
    // The sample is still in document coordinates at this point, so the layer's offset is handed
    // over separately.
    engine.BuildGuidePath(doc.GetSnapRuler(), sample.m_x, sample.m_y, layer.GetOfsX(), layer.GetOfsY());
    return true;
}

// ---- every point ----

void CMangaTools::StrokePoint(const TPenSample& input, bool force, bool draw)
{
    // Forced points get through with the button up.
    if (!force && !m_owner->GetToolInput()->IsMouseDown())
        return;
    CMangaDoc* doc = GetDoc();
    CMangaLayer* layer = GetCurrentLayer();
    CPenStroke& stroke = m_owner->GetStroke();
    const bool first = stroke.GetCount() == 0;
    // The stroke's own copy of the brush from its first point on.
    CBrushInfo* brush = first ? GetBrush() : stroke.GetBrush();
    // This and the next two refusals come before TakeStrokeBrush, so a refused first point begins
    // no stroke and the next point is tried as the first again.
    if (layer == nullptr || brush == nullptr || GetBlockReason() != kDrawable)
        return;
    if (!IsSelectionPen() && !doc->CanDrawOnCurrent(brush->IsEraseThrough(), brush->IsLiquify()))
        return;
    if (brush->IsProgram() && brush->m_params.GetUseBase(brush->GetType()) &&
        m_owner->GetKeyQuery()->IsCtrl(m_owner->GetToolState()))
        return;
    CBrushEngine& engine = m_owner->GetBrushEngine();
    engine.SetSnapRuler(doc->GetSnapRuler());
    // Has to come before BeginStroke, whose argument is the brush held by the stroke.
    if (first)
        m_owner->TakeStrokeBrush();
    const TStrokeOptions& options = m_owner->GetStrokeOptions();
    TPenSample sample = input;
    // The pen's own samples; the forced ones are the stroke's already.
    if (!force && !options.m_usePressure)
        sample.m_state.m_pressure = 1.0;
    if (first && !BeginStroke(sample, *doc, *layer, *stroke.GetBrush()))
        return;

    m_tailWanted = !force;
    // Forced points do not count as input. If they did, the points DrawToRestingPen adds would
    // restart its own rest timer and clear m_restFilled, and the filling would repeat for as long
    // as the pen rests.
    if (!force) {
        m_lastInput = sample;
        m_lastInputTime = m_owner->NowMs();
        m_restFilled = false;
    }
    // The view's stroke gets the sample in document coordinates, before the first point's pressure
    // is softened or set to zero.
    m_owner->GetView()->GetCurrentStroke().AddSample(sample);
    if (first) {
        if (options.m_firstPressureSoft)
            sample.m_state.m_pressure *= kTouchPressure;
        if (options.m_brushBothZero)
            sample.m_state.m_pressure = 0.0;
    }
    m_owner->GetToolInput()->SetLastStrokePoint(sample.m_x, sample.m_y);
    // Kept from before the shift, since the speed below is measured in view units and needs
    // document positions.
    const double docX = sample.m_x;
    const double docY = sample.m_y;
    ToLayerCoords(GetSettings(), layer, sample);
    sample.m_speed = 0.0;
    if (!m_processed.empty() && options.m_speedScale != 0) {
        const TPenSample& last = m_processed.back();
        double vx = 0.0;
        double vy = 0.0;
        double lx = 0.0;
        double ly = 0.0;
        CMangaView* view = m_owner->GetView();
        view->CanvasToView(docX, docY, vx, vy);
        // docX - sample.m_x is the offset just removed, so adding it takes the last smoothed point
        // back to the document: with 130 and 30, a last x of 20 becomes 120. The distance over
        // m_speedScale is capped at 1, so 30 units at a scale of 60 give 0.5.
        view->CanvasToView(last.m_x + (docX - sample.m_x), last.m_y + (docY - sample.m_y), lx, ly);
        sample.m_speed = std::clamp(std::hypot(vx - lx, vy - ly) / options.m_speedScale, 0.0, 1.0);
    }
    std::vector<TPenSample> mapped = engine.MapToGuide(doc->GetSnapRuler(), sample, m_lastSample);
    // Replaced only after the mapping, which needs the previous sample. DrawTail later starts from
    // this unsmoothed position.
    m_lastSample = sample;
    DrawIncremental(mapped, draw);
}

// ---- incremental drawing ----

void CMangaTools::DrawIncremental(std::vector<TPenSample>& samples, bool draw)
{
    CMangaDoc* doc = GetDoc();
    CMangaLayer* layer = GetCurrentLayer();
    CPenStroke& stroke = m_owner->GetStroke();
    // Done before the early return, so the old tail goes even when this call adds no points. Its
    // area waits in m_takenBack for the next refresh.
    TakeBackTail();
    if (samples.empty() || layer == nullptr || stroke.GetBrush() == nullptr)
        return;
    const CSnapRuler* ruler = doc->GetSnapRuler();
    if (IsSnapping() && ruler->m_kind != kSnapCircle && ruler->m_kind != kSnapCurve) {
        const int32_t kind = ruler->m_kind;
        const bool lineKind = kind == 1 || kind == 2 || kind == 7 || kind == 8 || kind == 9;
        // For these kinds the stroke is redrawn once, when it has gone far enough from its first
        // point: from (10,10) to (19,22) in view units is exactly 15 and counts. m_snapEngaged
        // keeps it from happening again in the same stroke.
        if (lineKind && m_snapEngaged == 0 && m_processed.size() > 2) {
            double ax = 0.0;
            double ay = 0.0;
            double bx = 0.0;
            double by = 0.0;
            m_owner->GetView()->CanvasToView(m_processed.front().m_x, m_processed.front().m_y, ax, ay);
            m_owner->GetView()->CanvasToView(samples.back().m_x, samples.back().m_y, bx, by);
            if (std::hypot(bx - ax, by - ay) >= kSnapEngageDistance) {
                RedrawStroke();
                m_snapEngaged = 1;
            }
        }
        // Of the mapped samples only the last is snapped; the others are smoothed as they came.
        SnapSample(samples.back());
    }
    CBrushEngine& engine = m_owner->GetBrushEngine();
    const CViewTransform* transform = m_owner->GetView()->GetViewTransform();
    engine.SetCanvasInfo(doc->GetWidth(), doc->GetHeight(), doc->GetDpi(), transform->GetAngle(),
                         transform->GetZoom());
    engine.SetBrushFactors(stroke.GetBrush()->m_engineFactor1, stroke.GetBrush()->m_engineFactor2);
    const int64_t now = m_owner->NowMs();
    // Only the drawing is put off. The samples still join the stroke below, and as m_drawnCount
    // stays put, the next draw covers them.
    if (GetSettings()->m_eventThread != 0 && m_throttle != 0 && now - m_lastDrawTime < kThrottleMs)
        draw = false;
    bool produced = false;
    for (TPenSample& s : samples) {
        TPenSample out;
        // A false result means the sample gave no new point; if none does, there is nothing to
        // draw. m_processed keeps the smoothed points for the speed and snap distances.
        if (stroke.AddSmoothed(s, out)) {
            m_processed.push_back(out);
            produced = true;
        }
    }
    if (!produced || !draw)
        return;
    DrawPending();
    if (m_owner->NowMs() - now > kSlowDrawMs)
        m_throttle = 1;
}

// Brings the ink up to a pen that is held down but still, and returns whether there was something
// new to draw or show.
bool CMangaTools::DrawToRestingPen(int64_t now)
{
    if (!IsStroking() || !m_owner->GetToolInput()->IsMouseDown())
        return false;
    const int32_t drawn = m_drawnCount;
    // Smoothing makes the ink lag behind the pen, so the last input is repeated until it fills the
    // window: a window of 4 gives 7 copies. m_restFilled allows this once per rest, until a real
    // sample clears it.
    if (!m_restFilled && now - m_lastInputTime >= kRestMs) {
        m_restFilled = true;
        const int32_t repeats = static_cast<int32_t>(m_owner->GetStroke().m_windowSize) + kRestExtra;
        // Added without drawing, so the DrawPending below draws all the copies in one go.
        for (int32_t i = 0; i < repeats; ++i)
            StrokePoint(m_lastInput, true, false);
    }
    DrawPending();
    // Shows what is left when DrawPending had no points to draw and so refreshed nothing.
    const bool refreshed = RefreshUnshown();
    const bool ahead = DrawSegmentAhead();
    return m_drawnCount != drawn || ahead || refreshed;
}

void CMangaTools::DrawPending()
{
    CMangaDoc* doc = GetDoc();
    CMangaLayer* layer = GetCurrentLayer();
    const CPenStroke& stroke = m_owner->GetStroke();
    if (layer == nullptr || m_drawnCount >= stroke.GetCount())
        return;
    m_lastDrawTime = m_owner->NowMs();
    const int32_t start = m_drawnCount;
    // Moved on before the draw, because DrawTail runs inside it and refuses unless m_drawnCount
    // equals the stroke's count.
    m_drawnCount = stroke.GetCount();
    DrawAndRefresh(*doc, *layer, start, false);
}

bool CMangaTools::DrawSegmentAhead()
{
    CMangaDoc* doc = GetDoc();
    CMangaLayer* layer = GetCurrentLayer();
    const CPenStroke& stroke = m_owner->GetStroke();
    // Only for a pointer-fed stroke that is fully drawn, does not snap and has no tail on the
    // canvas.
    if (layer == nullptr || m_drawnCount != stroke.GetCount() || IsSnapping() ||
        m_owner->GetStrokeFeed() != CMangaEdit::kFeedPointer || m_owner->GetBrushEngine().HasTail())
        return false;
    const CMangaToolInput* input = m_owner->GetToolInput();
    TPenSample release;
    // The pointer's last position in the view, taken to the canvas, serves as the point where the
    // stroke would be released.
    m_owner->GetView()->ViewToCanvas(input->GetLastX(), input->GetLastY(), release.m_x, release.m_y);
    if (!ReleaseDrains(release))
        return false;
    // m_drawnCount is not moved, so the next final draw starts from the same point.
    return DrawAndRefresh(*doc, *layer, m_drawnCount, true);
}

bool CMangaTools::DrawAndRefresh(CMangaDoc& doc, CMangaLayer& layer, int32_t start, bool ahead)
{
    TRect area;
    CDirtyRegion& region = m_drawRegion;
    // A failed draw adds no area of its own, but areas still waiting to be shown are refreshed
    // below all the same.
    if (!DrawToTarget(doc, layer, start, ahead ? kDrawAhead : kDrawFinal, area, region))
        area = TRect();
    // While draws are held, the ink is in the target but the view is not told. The areas pile up
    // until TakeUnshown collects them.
    if (m_drawHeld) {
        if (area.IsEmpty())
            return false;
        // An empty m_heldArea marks the held region as unused. Setting it up again later in the
        // hold would lose the cells gathered so far.
        if (m_heldArea.IsEmpty())
            InitDrawRegion(doc, layer, m_heldRegion);
        m_heldArea.Include(area);
        m_heldRegion.AddRegion(region);
        return true;
    }
    TRect tail;
    // Merged with the final ink, so that both appear in a single refresh.
    if (!ahead && DrawTail(doc, layer, tail, m_tailRegion) && !tail.IsEmpty()) {
        area.Include(tail);
        region.AddRegion(m_tailRegion);
    }
    TakeUnshown(area, region);
    if (area.IsEmpty())
        return false;
    RefreshAfterDraw(doc, layer, area, region);
    return true;
}

bool CMangaTools::DrawTail(CMangaDoc& doc, CMangaLayer& layer, TRect& area, CDirtyRegion& region)
{
    CPenStroke& stroke = m_owner->GetStroke();
    if (!m_tailWanted || IsSnapping() || stroke.GetCount() == 0 || m_drawnCount != stroke.GetCount())
        return false;
    // The padding goes into the real stroke because the engine draws from it, so the state before
    // it is marked first. With a window of 2, five copies of the last sample follow.
    const TStrokeMark mark = stroke.GetMark();
    TPenSample rest = m_lastSample;
    rest.m_speed = 0.0;
    const int32_t repeats = static_cast<int32_t>(stroke.m_windowSize) + kRestExtra;
    for (int32_t i = 0; i < repeats; ++i) {
        TPenSample s = rest;
        TPenSample out;
        stroke.AddSmoothed(s, out);
    }
    const bool drew = DrawToTarget(doc, layer, m_drawnCount, kDrawTail, area, region);
    // Restored whether or not anything was drawn; otherwise the copies would stay as undrawn
    // points and become final ink.
    stroke.RestoreMark(mark);
    return drew;
}

// Changes the target only. The view still shows the tail until m_takenBack is refreshed, so the
// rectangles are gathered there.
void CMangaTools::TakeBackTail()
{
    TRect rect;
    if (m_owner->GetBrushEngine().TakeBackTail(rect))
        m_takenBack.Include(rect);
}

void CMangaTools::PutBackTail()
{
    // The draws that finish the stroke draw nothing ahead.
    m_tailWanted = false;
    TakeBackTail();
    RefreshUnshown();
}

bool CMangaTools::RefreshUnshown()
{
    CMangaDoc* doc = GetDoc();
    CMangaLayer* layer = GetCurrentLayer();
    const bool unshown = !m_takenBack.IsEmpty() || !m_heldArea.IsEmpty();
    // Without a document or layer there is nothing to refresh, so the records are dropped, yet the
    // result still tells that some were waiting.
    if (!unshown || doc == nullptr || layer == nullptr) {
        m_takenBack = TRect();
        m_heldArea = TRect();
        return unshown;
    }
    TRect area;
    CDirtyRegion region;
    InitDrawRegion(*doc, *layer, region);
    TakeUnshown(area, region);
    RefreshAfterDraw(*doc, *layer, area, region);
    return true;
}

// Moves the waiting areas into the caller's and empties them, so each is refreshed once. The
// region has to be set up for the current target beforehand.
void CMangaTools::TakeUnshown(TRect& area, CDirtyRegion& region)
{
    if (!m_takenBack.IsEmpty()) {
        area.Include(m_takenBack);
        region.AddRect(m_takenBack);
        m_takenBack = TRect();
    }
    if (!m_heldArea.IsEmpty()) {
        area.Include(m_heldArea);
        region.AddRegion(m_heldRegion);
        // Emptying the area is enough: DrawAndRefresh sets up m_heldRegion afresh when the next
        // held ink arrives.
        m_heldArea = TRect();
    }
}

// The size follows the edit target, since dirty cells are kept in its own coordinates and not in
// the document's.
void CMangaTools::InitDrawRegion(const CMangaDoc& doc, const CMangaLayer& layer, CDirtyRegion& region) const
{
    if (IsSelectionPen())
        region.Init(doc.GetWidth(), doc.GetHeight(), kStrokeCellSize, true);
    else if (layer.IsEditingMask())
        region.Init(layer.GetMask()->GetWidth(), layer.GetMask()->GetHeight(), kStrokeCellSize, true);
    else
        region.Init(layer.GetWidth(), layer.GetHeight(), kStrokeCellSize, true);
}

bool CMangaTools::DrawToTarget(CMangaDoc& doc, CMangaLayer& layer, int32_t start, TDrawSpan span, TRect& area,
                               CDirtyRegion& region)
{
    CBrushEngine& engine = m_owner->GetBrushEngine();
    CBrushInfo* brush = m_owner->GetStroke().GetBrush();
    CStrokeBuffer* buffer = &doc.GetStrokeBuffer();
    CSelectMask* selection = doc.GetCurrentSelectMask();
    CImageTile8* clip = selection != nullptr ? selection->GetTilesIfAny() : nullptr;
    // Set up before any early return, so the caller can add waiting areas to the region even when
    // nothing is drawn.
    InitDrawRegion(doc, layer, region);
    if (IsSelectionPen()) {
        if (selection == nullptr)
            return false;
        // No clip is passed here, because the selection is itself the target; the other targets
        // are clipped by it.
        engine.SetTarget8(&doc, &selection->GetMask(), doc.GetSelectionCopy(), nullptr, buffer, brush);
        engine.SetAreaOrigin(0, 0);
        engine.SetProtectAlpha(0);
    } else if (layer.IsEditingMask()) {
        CLayerMask* mask = layer.GetMask();
        engine.SetTarget16(&doc, &mask->m_image, doc.GetLayerMaskCopy(), clip, buffer, brush);
        engine.SetAreaOrigin(mask->GetOfsX(), mask->GetOfsY());
        engine.SetProtectAlpha(0);
    } else {
        switch (layer.GetKind()) {
        case 5:
            engine.SetTarget64(&doc, &layer.m_image64, doc.GetWorkingCopy64(), clip, buffer, brush);
            break;
        case 4:
        case 6:
        case 9:
            engine.SetTarget32(&doc, &layer.m_image32, doc.GetWorkingCopy32(), clip, buffer, brush);
            break;
        case 2:
            engine.SetTarget8(&doc, &layer.m_image8, doc.GetWorkingCopy8(), clip, buffer, brush);
            break;
        case 1:
            engine.SetTarget1(&doc, &layer.m_image1, doc.GetWorkingCopy1(), clip, buffer, brush);
            break;
        // Other kinds have no target here, so the stroke leaves them unchanged.
        default:
            return false;
        }
        engine.SetAreaOrigin(layer.GetOfsX(), layer.GetOfsY());
        // Alpha protection applies to the layer's own pixels only; masks and the selection turn it
        // off above.
        engine.SetProtectAlpha(layer.IsProtectAlpha() ? 1 : 0);
    }
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kSlotDraw);
    CPenStroke& stroke = m_owner->GetStroke();
    bool drew = false;
    if (span == kDrawAhead)
        drew = engine.DrawSegmentAhead(stroke, m_color, start, area, region);
    else if (span == kDrawTail)
        drew = engine.DrawTail(stroke, m_color, start, area, region);
    else
        drew = engine.DrawStrokeIncremental(stroke, m_color, start, area, region);
    timer.Stop(kSlotDraw);
    return drew;
}

// Receives the area in the target's coordinates and refreshes from the inside out: reductions or
// halftone first, then the layer cache, then the view, which gets document coordinates.
void CMangaTools::RefreshAfterDraw(CMangaDoc& doc, CMangaLayer& layer, const TRect& drawn,
                                   const CDirtyRegion& region)
{
    CMangaView* view = m_owner->GetView();
    CProfileTimer& timer = GetProfileTimer();
    if (IsSelectionPen()) {
        UpdateView(view, drawn);
        return;
    }
    if (layer.IsEditingMask()) {
        CLayerMask* mask = layer.GetMask();
        mask->UpdateReductionsRect(drawn);
        const TRect docRect(drawn, mask->GetOfsX(), mask->GetOfsY());
        timer.Start(kSlotLayerCache);
        // From mask to document to layer coordinates: with a mask offset of 50 and a layer offset
        // of 20, a left edge of 10 becomes 60 and then 40.
        layer.UpdateCacheRect(TRect(docRect, -layer.GetOfsX(), -layer.GetOfsY()));
        timer.Stop(kSlotLayerCache);
        UpdateView(view, docRect);
        return;
    }
    TRect area = drawn;
    // An edge effect changes pixels around the ink as well, so the area grows on each side: with
    // an edge of 4, a span from 10 to 20 becomes 6 to 24.
    if (layer.Is32Bit() && layer.GetEffect().HasEdgeEffect()) {
        const int32_t edge = layer.GetEffect().GetEdgePx();
        area.Inflate(edge, edge);
    }
    if (layer.IsKind8()) {
        timer.Start(kSlotHalftone);
        layer.UpdateHalftoneRect(area);
        timer.Stop(kSlotHalftone);
    }
    const CBrushEngine& engine = m_owner->GetBrushEngine();
    // Asked once per refresh, since the call itself uses up the turn.
    const bool thumb = TakeThumbTurn();
    // An erase-through stroke changed every layer it reached: they are all
    // refreshed over the area, whatever its cells.
    const CBrushInfo* brush = m_owner->GetStroke().GetBrush();
    const bool eraseThrough = brush != nullptr && brush->IsEraseThrough();
    if (!eraseThrough && IsBrushDirtyFor(region, engine.IsSingleCopy())) {
        for (const TRect& cell : region.GetDirtyRectList()) {
            timer.Start(kSlotLayerCache);
            layer.UpdateCacheRectDeferred(cell, false);
            timer.Stop(kSlotLayerCache);
            UpdateView(view, TRect(cell, layer.GetOfsX(), layer.GetOfsY()));
        }
        // The cells above were updated with the thumbnail left out, so it is redone once for all
        // of them.
        if (thumb)
            layer.UpdateThumb();
        return;
    }
    const TRect docArea(area, layer.GetOfsX(), layer.GetOfsY());
    timer.Start(kSlotLayerCache);
    if (eraseThrough)
        doc.UpdateLayersInRect(docArea);
    else
        layer.UpdateCacheRectDeferred(area, thumb);
    timer.Stop(kSlotLayerCache);
    UpdateView(view, docArea);
}

// Grants a turn no sooner than kThumbStepMs after the last one: after a turn at 1000, a draw at
// 1060 is refused and leaves m_thumbPending set, and one at 1100 is granted.
bool CMangaTools::TakeThumbTurn()
{
    const int64_t now = m_owner->NowMs();
    m_thumbPending = now - m_lastThumbTime < kThumbStepMs;
    if (!m_thumbPending)
        m_lastThumbTime = now;
    return !m_thumbPending;
}

// Makes up for a thumbnail update that TakeThumbTurn put off. The flag is cleared even without a
// layer, so it does not carry over to a later call.
void CMangaTools::RenderPendingThumb(CMangaLayer* layer)
{
    if (m_thumbPending && layer != nullptr)
        layer->UpdateThumb();
    m_thumbPending = false;
}

} // namespace vask
