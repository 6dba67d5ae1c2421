/*
 * Routes the input of one canvas to the tool input and the drawing tools, and answers what those
 * tools ask about the document, brush and mode. Pointer events go through m_input, while brush
 * points reach m_tools either from AddStrokePoint or from TabletSample. Both claim m_strokeFeed
 * before they feed a point and free it once the tools are idle, which keeps a stroke on one path.
 * A stroke draws with copies taken by TakeStrokeBrush, not with the shared brush. Tick does the
 * periodic work, and the edge-pen helpers at the end bracket a stroke.
 */
#include "_manga/tool/manga_edit.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_env.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/canvas/filter_preview.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/canvas/tablet_state.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/noise_table.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/info_text.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"
#include "platform/window_at_qt.h"

#include <cmath>

namespace vask {

namespace {

const uint32_t kLayerNaviRedraw = 0x820;  // LAYER_R | NAVI_R
const int32_t kPenRenderBudgetMs = 100;
// The limit itself is already too large: size 499.9 may use the tablet path, 500 may not.
const double kTabletBrushSizeLimit = 500.0;

// Works for negative values too: 12.0 gives false, 12.25 true, and -0.5 true because its floor is
// -1.
bool HasFraction(double v)
{
    return v != std::floor(v);
}

} // namespace

// Members are built in the order the class declares them, not in the order of this list. m_tools,
// m_preview and m_input therefore receive a context whose later members do not exist yet, whereas
// m_keys is declared before m_keyQuery, which takes its address.
CMangaEdit::CMangaEdit(CMangaView* view, CMangaUndo* undo, CBrushEnv* env, CTabletState* tablet)
    : m_view(view), m_undo(undo), m_env(env), m_tablet(tablet), m_brushEngine(std::make_unique<CBrushEngine>()),
      m_tools(this), m_preview(this), m_input(this),
      m_keyQuery(&m_keys), m_windowAt(GetWindowAtViewPoint)
{
    // The view gets a plain pointer; the engine stays owned by this context.
    if (m_view != nullptr)
        m_view->SetStrokeEngine(m_brushEngine.get());
    // Has to run in the body, as it uses the tools, the input and the key query, which are all
    // built by now.
    ResetInput(true);
    BuildNoiseTable();
}

// Defaulted here rather than in the header, where CBrushEngine is just declared: unique_ptr needs
// the full type to delete it.
CMangaEdit::~CMangaEdit() = default;

void CMangaEdit::TakeStrokeBrush()
{
    // Moving the pointer out empties the member, so a later stroke without a new press brush falls
    // back to the environment. The local pointer keeps the copy alive until the end of this
    // method.
    const std::shared_ptr<TPressBrush> pressed = std::move(m_pressBrush);
    const CBrushInfo* brush = pressed ? &pressed->m_brush : m_env != nullptr ? m_env->GetStrokeBrush() : nullptr;
    if (brush != nullptr) {
        m_strokeBrush = *brush;
        TakeBrushImages(m_strokeImages, pressed ? pressed->m_images : m_env->GetBrushImages(), m_strokeBrush);
        // Applied to the stroke's copy, so the shared brush does not pick up the offset.
        m_input.ApplyCloneOffset(m_strokeBrush);
        m_strokeOptions = pressed ? pressed->m_options : m_env->GetStrokeOptions();
    }
    // Without a brush, m_strokeBrush still holds the values of an earlier stroke; attaching null
    // keeps them from being drawn with.
    m_stroke.SetBrush(brush != nullptr ? &m_strokeBrush : nullptr);
    m_strokeSymmetry = m_view != nullptr ? m_view->GetSymmetry().m_brush : GetBrushSymmetry();
}

void CMangaEdit::NoteRefusedText(const CMangaLayer& layer)
{
    // Asked before the lock is taken, so the layer's work does not hold up the thread that
    // collects the lists. A drawable size means the text was refused for another reason and goes
    // in by name.
    const bool sized = layer.IsTextSizeDrawable();
    const std::lock_guard<std::mutex> lock(m_refusedTextsMutex);
    if (sized)
        m_refusedTexts.push_back(layer.GetName());
    else
        m_refusedTextSizes.push_back(layer.GetTextSizeRefusal());
}

std::vector<WString> CMangaEdit::TakeRefusedTexts()
{
    const std::lock_guard<std::mutex> lock(m_refusedTextsMutex);
    std::vector<WString> names;
    // Swapping with an empty vector hands over the entries and clears the list under one lock, so
    // each entry is delivered once and none added meanwhile is lost.
    names.swap(m_refusedTexts);
    return names;
}

std::vector<TTextSizeRefusal> CMangaEdit::TakeRefusedTextSizes()
{
    const std::lock_guard<std::mutex> lock(m_refusedTextsMutex);
    std::vector<TTextSizeRefusal> sizes;
    sizes.swap(m_refusedTextSizes);
    return sizes;
}

std::shared_ptr<TPressBrush> CMangaEdit::TakePressBrush() const
{
    CBrushInfo* brush = m_env != nullptr ? m_env->GetStrokeBrush() : nullptr;
    if (brush == nullptr)
        return nullptr;
    auto pressed = std::make_shared<TPressBrush>();
    pressed->m_brush = *brush;
    // Runs after the brush is copied, since it works on the copy and on the images kept beside it
    // in the same object.
    TakeBrushImages(pressed->m_images, m_env->GetBrushImages(), pressed->m_brush);
    pressed->m_options = m_env->GetStrokeOptions();
    return pressed;
}

TStrokeOptions CMangaEdit::GetPressOptions() const
{
    return m_pressBrush ? m_pressBrush->m_options : m_env->GetStrokeOptions();
}

const CSymmetryRuler& CMangaEdit::GetPressShapeSymmetry() const
{
    return m_view != nullptr ? m_view->GetSymmetry().m_shape : GetShapeSymmetry();
}

CMangaDoc* CMangaEdit::GetDoc() const
{
    return m_view != nullptr ? m_view->GetDoc() : nullptr;
}

CToolState* CMangaEdit::GetToolState() const
{
    const CMangaDoc* doc = GetDoc();
    return doc != nullptr ? doc->GetToolState() : nullptr;
}

CMangaSettings* CMangaEdit::GetSettings() const
{
    const CMangaDoc* doc = GetDoc();
    return doc != nullptr ? doc->GetSettings() : nullptr;
}

int64_t CMangaEdit::NowMs() const
{
    return m_clock != nullptr ? m_clock() : GetTimeMs();
}

uint32_t CMangaEdit::Now() const
{
    // Keeps the low 32 bits, so the count wraps after about 49.7 days: 4294967301 becomes 5.
    // Compare two times by unsigned subtraction, not by which is larger.
    return static_cast<uint32_t>(NowMs());
}

// ---- reset ----

void CMangaEdit::ResetInput(bool resetKeys)
{
    // The input goes first, and the stroke is dropped while its points are still there;
    // m_stroke.Clear comes only after the tools have let go of it.
    m_input.ResetState();
    // A stroke dropped here keeps what it drew as a step of its own, but not
    // what was drawn ahead to the pen.
    if (m_env != nullptr)
        m_tools.DropStroke();
    m_tools.StopStroking();
    m_strokeFeed.store(kFeedNone);
    m_stroke.Clear();
    m_polyline.clear();
    ResetKeyMode(resetKeys);
}

void CMangaEdit::ResetKeyMode(bool resetKeys)
{
    m_input.ResetDrags();
    if (!resetKeys)
        return;
    m_keyMode.store(kKeyModeNone);
    m_keys.Clear();
    // The queries read the published copy, so without this call they would still report the keys
    // just cleared.
    m_keyQuery.Publish();
}

// ---- pointer input ----

uint32_t CMangaEdit::MouseDown(int32_t button, double x, double y, double pressure)
{
    TPenState state;
    state.SetPressure(pressure);
    return m_input.Press(button, x, y, state);
}

uint32_t CMangaEdit::MouseMove(int32_t button, double x, double y, double pressure)
{
    TPenState state;
    state.SetPressure(pressure);
    return m_input.Move(button, x, y, state);
}

uint32_t CMangaEdit::MouseUp(int32_t button, double x, double y, double pressure)
{
    // Both flags are cleared before the release is handled, so whatever it reaches starts from no
    // subpixel tablet and no ruler press.
    m_subpixel = false;
    m_rulerPress = false;
    TPenState state;
    state.SetPressure(pressure);
    return m_input.Release(button, x, y, state);
}

uint32_t CMangaEdit::UpdatePointer(double x, double y, bool primary)
{
    return m_input.UpdatePointer(x, y, primary);
}

uint32_t CMangaEdit::ResetGesture()
{
    return IsInputSuspended() ? 0 : m_input.ResetGesture();
}

void CMangaEdit::CancelPress(bool& committed)
{
    // Set first, so a call without a press in progress also reports that nothing was committed.
    committed = false;
    if (!m_input.IsMouseDown())
        return;
    m_input.SetMouseDown(false);
    m_tools.CancelStroke(committed);
    // Must follow CancelStroke, because the feed is freed only when the tools no longer report a
    // stroke.
    ReleaseFeedWhenIdle();
    m_input.CancelDrags();
    m_polyline.clear();
}

uint32_t CMangaEdit::CommitLayerMove()
{
    return m_input.CommitLayerMove();
}

uint32_t CMangaEdit::CancelLayerMove()
{
    return m_input.CancelLayerMove();
}

// ---- brush-group input ----

bool CMangaEdit::ClaimFeed(int32_t path)
{
    // A failed exchange writes the current owner into expected. With the pointer feeding (1), a
    // claim for 1 fails to exchange but returns true, and a claim for 2 returns false. Testing and
    // claiming in one atomic step keeps two threads from both taking a free stroke.
    int32_t expected = kFeedNone;
    if (m_strokeFeed.compare_exchange_strong(expected, path))
        return true;
    return expected == path;
}

void CMangaEdit::ReleaseFeedWhenIdle()
{
    if (!m_tools.IsStroking())
        m_strokeFeed.store(kFeedNone);
}

void CMangaEdit::AddStrokePoint(int32_t button, double x, double y, const TPenState& state)
{
    if (button != 1 && button != 2)
        return;
    const CMangaSettings* settings = GetSettings();
    // A stroke the pointer already feeds skips the pen test below, so a pen coming near halfway
    // does not cut off its points.
    const bool pointerFeeds = m_strokeFeed.load() == kFeedPointer;
    // With the pen near and the tablet path open, this pointer event is dropped and the tablet
    // samples draw instead; otherwise the same movement could arrive twice.
    if (!pointerFeeds && settings != nullptr && settings->GetTabletApi() < 2 && IsPenInProximity() &&
        !IsPressTabletPathBlocked())
        return;
    if (!ClaimFeed(kFeedPointer))
        return;
    // Changed on a copy, so the caller's pen state stays as it was.
    TPenState pen = state;
    if (button == 2)
        pen.m_altitude = -1.0;
    TPenSample sample;
    m_view->ViewToCanvas(x, y, sample.m_x, sample.m_y);
    sample.m_state = pen;
    sample.m_time = Now();
    m_tools.StrokePoint(sample, false, true);
    // Also needed after a point that started no stroke: the claim made above would otherwise keep
    // the tablet path out.
    ReleaseFeedWhenIdle();
}

uint32_t CMangaEdit::EndStroke(const TPenSample& sample)
{
    // The caller may pass a sample that lives in m_stroke, as EndCutTabletStroke does with the
    // last one; the copy stays valid whatever ending the stroke does to its points.
    const TPenSample copy = sample;
    const uint32_t flags = static_cast<uint32_t>(m_tools.StrokeEnd(copy));
    ReleaseFeedWhenIdle();
    return flags;
}

bool CMangaEdit::IsTabletPathBlocked() const
{
    return IsTabletPathBlockedWith(GetBrushSymmetry(), m_env->GetStrokeBrush());
}

bool CMangaEdit::IsPressTabletPathBlocked() const
{
    return IsTabletPathBlockedWith(m_view != nullptr ? m_view->GetSymmetry().m_brush : GetBrushSymmetry(),
                                   m_tools.GetBrush());
}

bool CMangaEdit::IsStrokeTabletPathBlocked() const
{
    return IsTabletPathBlockedWith(m_strokeSymmetry, m_stroke.GetBrush());
}

// The shared test behind the three public forms, which differ only in whose symmetry and brush
// they pass. Missing settings, document or brush do not block by themselves.
bool CMangaEdit::IsTabletPathBlockedWith(const CSymmetryRuler& symmetry, const CBrushInfo* brush) const
{
    const CMangaSettings* settings = GetSettings();
    const CMangaDoc* doc = GetDoc();
    if (settings != nullptr && (settings->m_docCoordStroke != 0 || settings->m_eventThread != 0))
        return true;
    if (m_rulerPress || (doc != nullptr && doc->GetSnapRuler() != nullptr && doc->GetSnapRuler()->IsDragging()))
        return true;
    if (symmetry.m_mode != kSymmetryOff)
        return true;
    if (brush == nullptr)
        return false;
    const int32_t type = brush->GetType();
    // The range test takes in every type from kBrushBlur to kBrushMix, so it depends on the order
    // of the enum: a type inserted between them is blocked too.
    return (type >= kBrushBlur && type <= kBrushMix) || brush->GetSize() >= kTabletBrushSizeLimit;
}

bool CMangaEdit::IsPenInProximity() const
{
    return m_tablet != nullptr && m_tablet->IsPenNear();
}

bool CMangaEdit::IsSubpixelTablet() const
{
    return m_env->m_tabletOption && m_subpixel;
}

uint32_t CMangaEdit::TabletSample(TPenSample& sample, bool& ended)
{
    if (IsInputSuspended())
        return 0;
    ended = false;
    // A stroke the pointer feeds (on the canvas thread) is none of this thread's business.
    const int32_t feed = m_strokeFeed.load();
    // Only a stroke not yet begun is tested against the blocking rules below. One the tablet
    // already feeds goes on, even if symmetry or the brush changes meanwhile.
    if (feed == kFeedPointer)
        return 0;
    if (feed == kFeedNone && (IsTabletPathBlocked() || !m_tools.IsBrushReady()))
        return 0;
    // One fractional coordinate is enough, and the flag then stays on until the pen lifts or the
    // mouse is released, so a later whole-number sample does not turn smoothing on in between.
    if (HasFraction(sample.m_x) || HasFraction(sample.m_y))
        m_subpixel = true;
    CPenStroke& stroke = m_stroke;
    const int32_t n = stroke.GetCount();
    const double tabletPressure = sample.m_state.m_pressure;
    // With pressure off, p stays 1.0. With it on, the first sample gets 0.0 and later ones the
    // tablet's value: readings 0.4, 0.6 become 0.0, 0.6 before any smoothing. The environment's
    // option decides for the first sample, the stroke's own copy after that.
    double p = 1.0;
    if (n > 0 ? m_strokeOptions.m_usePressure : m_env->m_usePressure)
        p = n > 0 ? tabletPressure : 0.0;
    double x = sample.m_x;
    double y = sample.m_y;
    TPenTrail& trail = m_input.GetPenTrail();
    // Smoothing is meant for whole-pixel input: it needs two points already in the stroke, a zoom
    // below the limit and a short step. Average3 changes x, y and p in place, so the trail
    // receives the smoothed values.
    if (!(m_env->m_tabletOption && m_subpixel) && n > 1 &&
        m_view->GetViewTransform()->GetZoom() < kSmoothingZoom && trail.DistanceTo(x, y) <= kSmoothingDistance)
        trail.Average3(x, y, p);
    trail.Push(x, y, p);
    const double viewX = x;
    const double viewY = y;
    m_view->ViewToCanvas(x, y, sample.m_x, sample.m_y);
    sample.m_state.m_pressure = p;
    // Tests the tablet's own reading and not p, which is 1.0 with pressure off, even for a lifted
    // pen, and 0.0 for a first sample that does touch.
    if (tabletPressure == 0.0) {
        // A zero-pressure sample with no stroke under way ends nothing and just resets the pen
        // state below.
        ended = n > 0;
        uint32_t flags = 0;
        if (n > 0)
            flags = EndStroke(sample);
        m_subpixel = false;
        m_penWindow = nullptr;
        return flags;
    }
    uint32_t flags = 0;
    const CMangaSettings* settings = GetSettings();
    // m_penWindow remembers that the pen is down, so the press is made at the first touching
    // sample and not repeated once a window was found.
    if (m_penWindow == nullptr && m_canvasWindow != nullptr && settings != nullptr && settings->m_wintabSens != 0) {
        // sample already holds document coordinates, while the press needs view pixels; the
        // smoothed view point is put into a copy.
        TPenSample viewSample = sample;
        viewSample.m_x = viewX;
        viewSample.m_y = viewY;
        flags = StartPenDown(viewSample);
    }
    if (!ClaimFeed(kFeedTablet))
        return flags;
    m_tools.StrokePoint(sample, false, true);
    ReleaseFeedWhenIdle();
    return flags;
}

uint32_t CMangaEdit::EndCutTabletStroke()
{
    if (m_strokeFeed.load() != kFeedTablet || m_stroke.GetCount() == 0)
        return 0;
    const uint32_t flags = EndStroke(m_stroke.GetSample(m_stroke.GetCount() - 1));
    // The same clean-up as after a zero-pressure sample, so that the next touch counts as a new
    // pen-down.
    m_subpixel = false;
    m_penWindow = nullptr;
    return flags;
}

uint32_t CMangaEdit::StartPenDown(const TPenSample& viewSample)
{
    const double x = viewSample.m_x;
    const double y = viewSample.m_y;
    const void* found = m_windowAt(m_canvasWindow, static_cast<int32_t>(x), static_cast<int32_t>(y));
    uint32_t flags = 0;
    // The window test alone does not bound the point to the view, so x and y are compared with its
    // size as well.
    if (found == m_canvasWindow && x < m_view->GetWidth() && y < m_view->GetHeight()) {
        m_input.SetPressPoint(x, y);
        bool handled = false;
        flags = m_input.PressRuler(1, handled);
        // A ruler that takes the press keeps the mouse state up, so the touch does not count as a
        // tool press too.
        if (!handled)
            m_input.SetMouseDown(true);
    }
    // Kept even when the pen came down over another window, which stops the following samples from
    // pressing again when they reach the canvas.
    m_penWindow = found;
    return flags;
}

// ---- tool mode ----

void CMangaEdit::SetToolMode(uint32_t mode)
{
    m_toolMode.store(mode, std::memory_order_relaxed);
    // Clears any callback, so a new one has to be set after the mode, not before.
    m_toolModeCallback = nullptr;
}

void CMangaEdit::CallToolModeCallback()
{
    if (IsFilterMode() && m_toolModeCallback != nullptr)
        m_toolModeCallback(this);
}

void CMangaEdit::RestartFilterPreview()
{
    if (!IsFilterMode() || m_toolModeCallback == nullptr)
        return;
    m_view->GetFilterPreview()->StartCurrentLayer(kFilterPreviewMargin);
    m_view->UpdateAll();
}

// ---- periodic work ----

uint32_t CMangaEdit::Tick(bool& longPressFired, bool& needsRepaint)
{
    if (IsInputSuspended())
        return 0;
    longPressFired = false;
    needsRepaint = false;
    uint32_t result = CheckLongPress();
    if (result != 0)
        longPressFired = true;
    // A free transform holds back the pen layers but not the long press, whose flags are returned
    // here.
    if (IsFreeTransformActive())
        return result;
    // The pen layers render on this thread; a stroke drawn meanwhile writes
    // into the same document, so they wait for its end.
    if (!m_tools.IsStroking())
        result |= RenderPendingPenLayers(needsRepaint);
    return result;
}

uint32_t CMangaEdit::CheckLongPress()
{
    return IsInputSuspended() ? 0 : m_input.CheckLongPress();
}

uint32_t CMangaEdit::RenderPendingPenLayers(bool& needsRepaint)
{
    CMangaDoc* doc = GetDoc();
    uint32_t result = 0;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        CMangaLayer* layer = doc->GetLayer(i);
        if (!layer->IsPenRendering())
            continue;
        TRect changed;
        bool finished = false;
        // The budget is per layer and not per tick: three pending layers get three steps of 100 ms
        // each. A layer that does not finish is taken up again on the next tick.
        layer->RenderPenStep(*doc->GetWorkingCopy32(), kPenRenderBudgetMs, changed, finished);
        const TRect whole(doc->GetWidth(), doc->GetHeight());
        m_view->InvalidateRect(whole);
        m_view->UpdateRect(whole);
        if (finished) {
            layer->UpdateThumb();
            // The layer and navigator redraw is asked for only once a layer is finished; the steps
            // before it just repaint the view.
            result |= kLayerNaviRedraw;
        }
        needsRepaint = true;
    }
    return result;
}

bool CMangaEdit::IsFilterPreviewBusy() const
{
    const CMangaSettings* settings = GetSettings();
    const CFilterPreview* preview = m_view->GetFilterPreview();
    // An active preview with nothing left to count is not busy, and neither is one while a stroke
    // is being drawn.
    return settings != nullptr && settings->m_liveFilterPreview != 0 && !m_tools.IsStroking() &&
           preview->IsActive() && preview->GetCount() > 0;
}

// ---- information texts ----

void CMangaEdit::UpdateInfoText()
{
    // The texts keep their last values during a stroke and are not rebuilt for each point.
    if (m_tools.IsStroking())
        return;
    m_infoText1 = PointerPositionText(this);
    m_infoText3 = ToolHintText(this);
}

void CMangaEdit::SetInfoTextA()
{
    m_infoText1 = ShapeSizeText(this);
}

void CMangaEdit::SetInfoTextB()
{
    m_infoText1 = EmptyText();
}

void CMangaEdit::SetInfoTextsC()
{
    m_infoText1 = PointerPositionText(this);
    m_infoText3 = PixelInfoText(this);
}

void CMangaEdit::SetInfoTextIfAny()
{
    const WString text = MoveOffsetText(this);
    // An empty result leaves the previous text in place, so the pointer position stays visible
    // when nothing is moving.
    if (!text.empty())
        m_infoText1 = text;
}

// ---- queries of the tools ----

bool CMangaEdit::IsFreeTransformActive() const
{
    return m_view != nullptr && !IsTransformIdle(m_view->GetTransformSession());
}

bool CMangaEdit::CanDrawOnCurrentLayer() const
{
    if (!IsToolModeNormal() || IsFreeTransformActive() || m_input.GetButton() == 4)
        return false;
    const CMangaSettings* settings = GetSettings();
    // Decided before the layer is looked at, so a hidden or locked layer does not stop the
    // selection pen.
    if (settings != nullptr && settings->m_selectionPenMode != 0)
        return true;
    const CMangaDoc* doc = GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    if (!doc->IsLayerVisibleInTree(index) || doc->IsLayerLockedInTree(index))
        return false;
    // Button 2 counts as a colour pick only while no polyline is being collected; with points in
    // m_polyline the same press still allows drawing.
    return !(m_polyline.empty() && settings != nullptr && settings->m_rightSpoit != 0 && m_input.IsMouseDown() &&
             m_input.GetButton() == 2);
}

bool CMangaEdit::HasPendingMove() const
{
    if (m_input.HasLayerMoveDrag())
        return true;
    const CTransformSession* session = m_view->GetTransformSession();
    // A free transform that has not been shifted does not count: offsets 0 and 0 give false, 0 and
    // 0.5 give true.
    return IsFreeTransformActive() && session->IsFreeMode() &&
           (session->GetOffsetX() != 0.0 || session->GetOffsetY() != 0.0);
}

// ---- stroke-level helpers ----

void BeginEdgePenStroke(CMangaEdit* edit, CMangaDoc* doc, CBrushInfo* brush)
{
    CToolState* tools = doc->GetToolState();
    const bool ctrl = edit->GetKeyQuery()->IsCtrl(tools);
    // Clears what an earlier run left behind. The old flag must be read here, before it is reset
    // below.
    if (tools->GetEdgePenContinue() && !ctrl)
        doc->GetStrokeBuffer().ClearEdgePair();
    // An edge pen that must not overlap itself continues the run while Ctrl
    // is held.
    tools->SetEdgePenContinue(false);
    // A brush that may overlap itself leaves the flag off, so EndEdgePenStroke then clears the
    // pair even with Ctrl held.
    if (brush != nullptr && brush->IsEdgeNoOverlap())
        tools->SetEdgePenContinue(ctrl);
}

void EndEdgePenStroke(CMangaEdit* edit, CMangaDoc* doc, CBrushInfo* brush)
{
    CToolState* tools = doc->GetToolState();
    // Both are needed to keep the pair: letting go of Ctrl during the stroke ends the run here.
    if (!(tools->GetEdgePenContinue() && edit->GetKeyQuery()->IsCtrl(tools))) {
        doc->GetStrokeBuffer().ClearEdgePair();
        tools->SetEdgePenContinue(false);
    }
    const bool liquifyPerStroke = tools->IsLiquify() && brush != nullptr && brush->m_params.m_liquifyFlag != 0;
    // The second argument is false only for a liquify tool whose brush lacks the per-stroke flag,
    // or that has no brush; such a change stays pending across strokes until CommitLiquify.
    doc->GetStrokeBuffer().Clear(false, !tools->IsLiquify() || liquifyPerStroke);
    if (brush != nullptr && (brush->IsEraseThrough() || liquifyPerStroke))
        doc->ClearSavedTiles();
}

void GetEditTarget(const CMangaLayer* layer, bool& layerPixels, bool& mask)
{
    // Exactly one of the two results is true; a layer marked as editing its mask but without one
    // counts as pixels.
    mask = layer->HasMask() && layer->IsEditingMask();
    layerPixels = !mask;
}

} // namespace vask
