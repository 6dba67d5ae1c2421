// The edit context of one canvas view: the one entry point for the input of
// that canvas (pointer press, move and release, tablet samples, keys and the
// periodic tick) and the context object every tool handler and every
// undoable edit operation receives first, through which they reach the view,
// the document, the undo stack and the brush environment. It owns the
// drawing tools, the tool input, the tool preview builder, the key history
// with its key query and the three information texts shown by the cursor.
//
// Threads: with threaded canvas input, press, move and release arrive on the
// canvas event thread while tablet samples, keys and ticks arrive on the GUI
// thread. A stroke is fed by the path that gave its first point (pointer
// events or tablet samples) until it ends, so one stroke is never fed from
// both threads; the edit context takes no lock of its own but for the list
// of refused text moves, which the window takes.
#pragma once

#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_sample.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_options.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/key_state.h"
#include "_manga/core/wstring.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/text_render/text_info.h"
#include "_manga/tool/handle_hit.h"
#include "_manga/tool/key_query.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/tool/tool_input.h"
#include "_manga/tool/tool_preview.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vask {

class CBrushEngine;
class CBrushEnv;

// A copy of the current brush with its own tip and texture images, and the
// environment's colours and tool options, as a press found them.
struct TPressBrush {
    CBrushInfo m_brush;
    TBrushImages m_images;
    TStrokeOptions m_options;
};
class CMangaDoc;
class CMangaLayer;
class CMangaSettings;
class CMangaUndo;
class CMangaView;
class CToolState;
class CTabletState;
class CVectorList;

// The window under a view point of the canvas window; null for none.
typedef const void* (*TWindowAtFunc)(const void* canvasWindow, int32_t x, int32_t y);

class CMangaEdit {
public:
    // Tool modes: 0 normal, 1 a filter dialog owns the canvas, 2 and 3 set by no caller.
    enum : uint32_t { kModeNormal = 0, kModeFilter = 1, kMode2 = 2, kModeSuspended = 3 };
    typedef void (*TToolModeCallback)(CMangaEdit* edit);

    // None of them is owned; the tablet state may be null. Ends with
    // ResetInput(true) and fresh dither noise.
    CMangaEdit(CMangaView* view, CMangaUndo* undo, CBrushEnv* env, CTabletState* tablet);
    ~CMangaEdit();
    CMangaEdit(const CMangaEdit&) = delete;
    CMangaEdit& operator=(const CMangaEdit&) = delete;

    CMangaView* GetView() const { return m_view; }
    // The view's document.
    CMangaDoc* GetDoc() const;
    CMangaUndo* GetUndo() const { return m_undo; }
    CBrushEnv* GetEnv() const { return m_env; }
    CTabletState* GetTablet() const { return m_tablet; }

    // ---- what this context's strokes draw with ----
    // Its own pen stroke and brush engine (dab lists, walk state, the tail
    // drawn ahead and its saved tiles): two canvases draw at once, each on
    // its own thread. The environment keeps the shared brush settings.
    CPenStroke& GetStroke() { return m_stroke; }
    CBrushEngine& GetBrushEngine() { return *m_brushEngine; }
    // At a stroke's first point: a copy of the brush its press took (else of
    // the environment's current brush), with its tip and texture images,
    // attached to the stroke (nothing attached without a brush), so that the
    // stroke draws with the brush as it was at its press while the panels
    // change or load the shared one, and the engine keeps its per-stroke
    // state in the copy. The press's brush is used up. The brush symmetry
    // of the view (the press's, else the current one) is the stroke's too,
    // and so are the colours and tool options (the press's, else the
    // environment's now).
    void TakeStrokeBrush();
    const CSymmetryRuler& GetStrokeSymmetry() const { return m_strokeSymmetry; }
    const TStrokeOptions& GetStrokeOptions() const { return m_strokeOptions; }
    // The colours and tool options of the press being run: a queued
    // press's as it was queued, else the environment's now. Shapes and
    // fills take their colours from it.
    TStrokeOptions GetPressOptions() const;
    // The current brush and its images, the colours and the tool options as
    // a press queued for the canvas thread finds them, taken on the GUI
    // thread, where the panels change them; null without a current brush.
    std::shared_ptr<TPressBrush> TakePressBrush() const;
    // The shape symmetry of the view (the press's, else the current one).
    const CSymmetryRuler& GetPressShapeSymmetry() const;
    // The text layers a move or a turn left where they were, because the part the
    // page would show of them cannot be drawn (the move's thread), and the
    // window's take of them for its warnings (the GUI thread): the names of
    // those whose edges need too much work, the size refusals of those set
    // in a size that is not drawn (CMangaLayer::IsTextSizeDrawable).
    void NoteRefusedText(const CMangaLayer& layer);
    std::vector<WString> TakeRefusedTexts();
    std::vector<TTextSizeRefusal> TakeRefusedTextSizes();
    // The brush of the press being run (canvas thread), or none.
    void SetPressBrush(std::shared_ptr<TPressBrush> brush) { m_pressBrush = std::move(brush); }
    CBrushInfo* GetPressBrush() const { return m_pressBrush ? &m_pressBrush->m_brush : nullptr; }
    // The images the stroke's brush copy points into.
    TBrushImages& GetStrokeImages() { return m_strokeImages; }
    // Through the document; null without one.
    CToolState* GetToolState() const;
    CMangaSettings* GetSettings() const;

    // An edit operation is running: the operations return at once meanwhile.
    // Tool commits on the canvas thread and menu commands on the GUI thread
    // both take it, so it is one atomic test-and-set.
    bool IsBusy() const { return m_busy.load(); }
    void SetBusy(bool on) { m_busy.store(on); }
    // Sets the flag; false, changing nothing, when it was set already.
    bool TryBeginBusy() { return !m_busy.exchange(true); }

    CMangaToolInput* GetToolInput() { return &m_input; }
    CMangaTools* GetTools() { return &m_tools; }
    CToolPreview* GetPreview() { return &m_preview; }
    CKeyState* GetKeyState() { return &m_keys; }
    const CKeyQuery* GetKeyQuery() const { return &m_keyQuery; }
    // The temporary tool the held keys give (read on any thread).
    uint32_t GetKeyMode() const { return m_keyMode.load(); }
    void SetKeyMode(uint32_t mode) { m_keyMode.store(mode); }
    TVectorEditState& GetVectorEditState() { return m_vectorState; }
    const TVectorEditState& GetVectorEditState() const { return m_vectorState; }
    TTransformHandleState& GetTransformHandleState() { return m_transformState; }
    // The last free-transform hit: 0 handle, 1 inside, 2 outside, -1 none.
    int32_t GetTransformHit() const { return m_transformHit; }
    void SetTransformHit(int32_t hit) { m_transformHit = hit; }
    std::vector<TPointD>& GetPolyline() { return m_polyline; }
    const std::vector<TPointD>& GetPolyline() const { return m_polyline; }

    // ---- reset ----
    // The tool input's state, the tools' active flag (a stroke in progress
    // is dropped: CMangaTools::DropStroke), the environment's stroke and the
    // polyline; then ResetKeyMode.
    void ResetInput(bool resetKeys);
    // The tool input's drags; with resetKeys also key mode 0 and an empty key history.
    void ResetKeyMode(bool resetKeys);

    // ---- pointer input (view pixels); each returns update flags ----
    uint32_t MouseDown(int32_t button, double x, double y, double pressure);
    // Also with button 0 (no button).
    uint32_t MouseMove(int32_t button, double x, double y, double pressure);
    uint32_t MouseUp(int32_t button, double x, double y, double pressure);
    // primary: the moving pointer is the first active one; false for a hover.
    uint32_t UpdatePointer(double x, double y, bool primary);
    // A double click: 0 in tool mode 3, else the tool input's gesture reset.
    uint32_t ResetGesture();
    // Abandons a press in progress; committed tells whether its stroke was
    // committed instead (a liquify stroke), so that the caller undoes it.
    void CancelPress(bool& committed);
    uint32_t CommitLayerMove();
    uint32_t CancelLayerMove();

    // ---- keys (GUI thread; virtual-key numbers) ----
    // Key modes: the temporary tool the held keys choose.
    enum : uint32_t {
        kKeyModeNone = 0,
        kKeyModePan = 1,
        kKeyModeRotate = 2,
        kKeyModePick = 3,
        kKeyModePickOther = 4,
        kKeyModeCloneSource = 5,
        kKeyModeZoomIn = 6,
        kKeyModeZoomOut = 7,
        kKeyModeLine = 8,
        kKeyModeBrushSize = 10,
        kKeyModeLayerPick = 12,
        kKeyModeCtrl = 13,
    };
    uint32_t KeyDown(int32_t key);
    uint32_t KeyUp(int32_t key);
    // Derives the key mode from the held keys.
    void UpdateKeyMode();
    // Empties the key history, then UpdateKeyMode; the held-key hint goes.
    void ResetKeysAndMode();
    bool IsNoKeyHeld() const { return m_keyQuery.IsNoKeyHeld(); }
    bool IsSelectionModifierOnly() const;
    bool IsCtrlOnly() const { return m_keyQuery.IsCtrlKey(); }
    // 0 replace, 1 add, 2 subtract, 3 intersect: the settings' toggles
    // first, then Shift / Ctrl, then the environment's default.
    int32_t GetSelectionCombineMode() const;
    // Red lines with a white shadow through the pointer across the view's
    // second image.
    void DrawCrosshair();

    // ---- cursor ----
    // The cursor id for the pointer, the tool, the keys and what lies under
    // the pointer (0 arrow, 1 forbidden, 2 busy, 18..21 view navigation ...).
    int32_t ChooseCursor();
    // The tool input's document point lies inside the document.
    bool IsPointerOnCanvas() const;
    // The selection value under the pointer: 0 outside the document, -1
    // when the mask has no tile.
    int32_t GetSelectionValueAtPointer() const;
    bool IsPointerInSelection() const;
    // For the text tool: the current layer (current) or the layer at index.
    bool CanDrawOnLayer(bool current, int32_t index) const;
    bool IsGestureFree() const;

    // ---- picking (document coordinates) ----
    bool CanPickColorAt(int32_t x, int32_t y, bool shift) const;
    bool CanPickColorHere(bool shift) const;
    uint32_t SampleCanvasColor(int32_t x, int32_t y) const;
    uint32_t PickColorAt(int32_t x, int32_t y, bool shift);
    bool HitVectorTextObject(int32_t& layerIndex, int32_t& objectIndex, bool select);
    bool HitTextLayer(int32_t& layerIndex) const;
    // A new text may start at the document point: the text tool, no key held,
    // no free transform, the current layer editable, no text object of a
    // current vector layer holding the point and no text layer under the
    // pointer.
    bool CanPlaceText(int32_t x, int32_t y) const;
    // The current layer's topmost material item under the pointer, or -1.
    int32_t HitMaterialItem() const;
    std::vector<int32_t> GetLayersAtPoint(int32_t x, int32_t y) const;
    uint32_t PickLayerAt(int32_t x, int32_t y, bool toggle);
    uint32_t PickLayerAtPress(bool toggle);
    bool IsLayerPicked() const { return m_layerPicked; }
    void SetLayerPicked(bool on) { m_layerPicked = on; }
    bool IsShapeToolAllowed() const;
    // "Create ellipse snap by Ctrl + drag": the ellipse between press and
    // current point into the snap ruler; refuseSmall refuses tiny drags.
    bool MakeEllipseSnapFromDrag(bool refuseSmall);
    // "Move snap vertex by Ctrl + drag": the curve point near the ruler's
    // current point, or -1.
    int32_t HitSnapVertex() const;
    // The offset of a selection being moved (document units), else 0.
    double GetSelectionMoveDx() const;
    double GetSelectionMoveDy() const;

    // ---- brush-group input ----
    // Buttons 1 and 2 only; a point the tablet delivers is dropped.
    void AddStrokePoint(int32_t button, double x, double y, const TPenState& state);
    uint32_t EndStroke(const TPenSample& sample);
    // A tablet sample in view pixels with the tablet pressure, rewritten in
    // place into the document sample the tools got; ended is set when a
    // zero-pressure sample ended the stroke.
    uint32_t TabletSample(TPenSample& sample, bool& ended);
    // A stroke the tablet feeds whose zero-pressure sample will not come
    // (the pen left, the window lost it) ends at its last sample.
    uint32_t EndCutTabletStroke();
    // The tablet path is off: threaded or document-coordinate strokes, a
    // ruler pressed or dragged, symmetry on, or a brush the path cannot draw;
    // by the current symmetry and brush (GUI thread), by those of the press
    // being run (the pointer deciding a new stroke's path, on the thread
    // running the view's input), or by those the stroke took at its press.
    bool IsTabletPathBlocked() const;
    bool IsPressTabletPathBlocked() const;
    bool IsStrokeTabletPathBlocked() const;
    bool IsPenInProximity() const;
    bool IsSubpixelTablet() const;
    // Where the stroke being drawn is fed from: 0 no stroke, 1 pointer
    // events, 2 tablet samples.
    enum : int32_t { kFeedNone = 0, kFeedPointer = 1, kFeedTablet = 2 };
    int32_t GetStrokeFeed() const { return m_strokeFeed.load(); }

    // ---- tool mode ----
    // Also clears the callback.
    void SetToolMode(uint32_t mode);
    uint32_t GetToolMode() const { return m_toolMode.load(std::memory_order_relaxed); }
    void SetToolModeCallback(TToolModeCallback callback) { m_toolModeCallback = callback; }
    // Opens the properties of the current material item (the material
    // tool's fifth button); nothing while unset.
    void SetMaterialPropertiesHook(TToolModeCallback hook) { m_materialPropertiesHook = hook; }
    TToolModeCallback GetMaterialPropertiesHook() const { return m_materialPropertiesHook; }
    void CallToolModeCallback();
    void RestartFilterPreview();
    bool IsToolModeNormal() const { return GetToolMode() == kModeNormal; }
    bool IsFilterMode() const { return GetToolMode() == kModeFilter; }
    bool IsToolMode2() const { return GetToolMode() == kMode2; }
    bool IsInputSuspended() const { return GetToolMode() == kModeSuspended; }

    // ---- view navigation (edit_navigation.cpp) ----
    // The zoom commands return CHILD_SCROLL | NAVI | BRUSHCONTROL. The "At"
    // forms keep view point (x, y) fixed and, while the hand tool grabs the
    // view, replay a pointer move there; the "AtPointer" forms use the tool
    // input's last view point.
    uint32_t ZoomInAt(int32_t x, int32_t y);
    uint32_t ZoomInAtPointer();
    uint32_t ZoomOutAt(int32_t x, int32_t y);
    uint32_t ZoomOutAtPointer();
    // Exactly -120 / +120 one step in / out, other deltas continuously.
    uint32_t WheelZoomAt(int32_t x, int32_t y, int32_t delta);
    uint32_t WheelZoomAtPointer(int32_t delta);
    // About the view centre.
    uint32_t ZoomIn();
    uint32_t ZoomOut();
    uint32_t SetZoom(double zoom);
    uint32_t ScaleZoom(double factor);
    // Zoom times (1 - p / 100), clamped; document point (x, y) centred.
    void ZoomByPercent(double x, double y, double p);
    // Zoom times (1 - d / 125), clamped; document point (x, y) at view
    // point (vx, vy).
    void ZoomByWheelStep(double x, double y, int32_t vx, int32_t vy, double d);
    // Document point (x, y) centred; a filter dialog's preview restarted.
    void ScrollToAndRefresh(double x, double y);
    // Below zoom 1 the pan snapped to whole view pixels; redraw.
    void AlignViewAndRedraw();
    // AlignViewAndRedraw, then the filter dialog's callback in tool mode 1.
    void AlignViewAndNotify();
    // The view angle to the previous (back) or next multiple of step
    // degrees, the directions swapped in a mirrored view; NAVI. A step of 0
    // or less does nothing (0).
    uint32_t RotateViewStep(bool back, int32_t step);

    // ---- periodic work ----
    // The long press, then the pen layers' rendering step unless a stroke
    // is drawn here (the rendering writes the document). Not while a canvas
    // thread or another view of the document draws (CMangaCanvas::TimerTick).
    uint32_t Tick(bool& longPressFired, bool& needsRepaint);
    // The tool input's long-press check unless input is suspended.
    uint32_t CheckLongPress();
    bool IsFilterPreviewBusy() const;

    // ---- information texts ----
    void UpdateInfoText();
    void SetInfoTextA();
    void SetInfoTextB();
    void SetInfoTextsC();
    void SetInfoTextIfAny();
    const WString& GetInfoText1() const { return m_infoText1; }
    const WString& GetInfoText2() const { return m_infoText2; }
    const WString& GetInfoText3() const { return m_infoText3; }
    void SetInfoText2(const WString& text) { m_infoText2 = text; }

    // ---- queries of the tools ----
    // Neither a filter nor a suspended mode, no free transform, no button 4;
    // the selection pen always; else the current layer shown and unlocked in
    // the tree and no right-button pick in progress.
    bool CanDrawOnCurrentLayer() const;
    bool HasPendingMove() const;
    bool IsFreeTransformActive() const;

    // ---- the canvas window's handles ----
    void SetCanvasWindow(const void* window) { m_canvasWindow = window; }
    const void* GetPenWindow() const { return m_penWindow; }
    void SetWindowAtFunc(TWindowAtFunc func) { m_windowAt = func; }
    void SetRulerPress(bool on) { m_rulerPress = on; }
    bool IsRulerPress() const { return m_rulerPress; }

    // The millisecond clock of the edit context's timing: pointer event
    // times and the stroke's draw, rest and thumbnail steps (GetTimeMs
    // unless replaced; null restores it).
    typedef int64_t (*TClock)();
    void SetClock(TClock clock) { m_clock = clock; }
    int64_t NowMs() const;
    // NowMs as a 32-bit millisecond count.
    uint32_t Now() const;

    // A key went down during a stroke: the release aligns the view.
    bool IsAlignAtRelease() const { return m_alignAtRelease; }
    void SetAlignAtRelease(bool on) { m_alignAtRelease = on; }
    bool IsCrosshairShown() const { return m_crosshairShown; }
    // Hands the collected polyline to the operation of the current tool
    // (polygon, line, frame and lasso fills, polygon and lasso selections,
    // the brush's polyline, polygon and curve modes), then empties it and
    // redraws the view: LAYER | OBJECT | NAVI, or 0 for an empty polyline.
    uint32_t CommitPolyline();

private:
    bool IsTabletPathBlockedWith(const CSymmetryRuler& symmetry, const CBrushInfo* brush) const;
    // The cursor being chosen for the current layer.
    struct TCursorChoice {
        CMangaLayer* m_layer = nullptr;
        int32_t m_id = 0;
        // A brush, eraser or selection-pen cursor.
        bool m_brushLike = false;
        // The text tool: no text under the pointer, and the text layer hit.
        bool m_newText = false;
        int32_t m_hitIndex = -1;
    };
    void ChooseBrushCursor(TCursorChoice& choice);
    void RefineBrushCursor(TCursorChoice& choice, bool selectionPen, bool rulerOff);
    void ChooseToolCursor(TCursorChoice& choice);
    void ChooseMoveCursor(TCursorChoice& choice);
    void ChooseFillCursor(TCursorChoice& choice);
    void ChooseTextCursor(TCursorChoice& choice);
    void ChoosePathCursor(TCursorChoice& choice);
    void ChooseVectorPathCursor(TCursorChoice& choice);
    void ChooseAnchorCursor(TCursorChoice& choice, int32_t kind);
    void ChooseMaterialCursor(TCursorChoice& choice);
    void ChoosePenFrameCursor(TCursorChoice& choice);
    void ChooseDivCursor(TCursorChoice& choice);
    void ChooseSelectCursor(TCursorChoice& choice);
    void ChooseOverrideCursor(TCursorChoice& choice);
    void ChooseCurveRulerCursor(TCursorChoice& choice);
    // The layer's 32-bit pixel under the pointer; 0 outside its bitmap.
    uint32_t LayerPixelAtPointer(const CMangaLayer& layer) const;
    // The pen's eraser end is on the tablet.
    bool IsTabletEraserEnd() const;
    // The mouse is down with button 2 and "env/rightSpoit" is on.
    bool IsRightPickPress() const;
    // The mouse is down with the move tool, a free transform runs or a
    // vector object is being moved.
    bool IsMoveInProgress() const;
    // The text tool may hit text: no free transform, neither Space nor
    // Non-convert down.
    bool IsTextHitAllowed() const;
    // A visible, unlocked text layer whose text box holds the document point.
    bool IsTextLayerAt(int32_t index, int32_t x, int32_t y) const;
    // The topmost visible object with an opaque pixel at the document point, or -1.
    int32_t FindVectorObjectAt(CVectorList& list, int32_t x, int32_t y) const;
    // Step 10 of a tablet sample: the press of a pen that came down over the canvas.
    uint32_t StartPenDown(const TPenSample& viewSample);
    // Takes the stroke for the path; false when the other path feeds it.
    bool ClaimFeed(int32_t path);
    // Frees the path once the tools are idle again.
    void ReleaseFeedWhenIdle();
    // Tick step 6: the pen layers with strokes still to render.
    uint32_t RenderPendingPenLayers(bool& needsRepaint);

    CMangaView* m_view;
    CMangaUndo* m_undo;
    CBrushEnv* m_env;
    CTabletState* m_tablet;
    CPenStroke m_stroke;
    std::unique_ptr<CBrushEngine> m_brushEngine;
    CBrushInfo m_strokeBrush;
    TBrushImages m_strokeImages;
    CSymmetryRuler m_strokeSymmetry;
    TStrokeOptions m_strokeOptions;
    std::shared_ptr<TPressBrush> m_pressBrush;
    // Written at the release (event thread) and by tablet samples (GUI thread).
    std::atomic<bool> m_subpixel{false};
    std::atomic<bool> m_rulerPress{false};
    std::atomic<bool> m_busy{false};
    std::mutex m_refusedTextsMutex;
    std::vector<WString> m_refusedTexts;
    std::vector<TTextSizeRefusal> m_refusedTextSizes;
    CMangaTools m_tools;
    CToolPreview m_preview;
    CMangaToolInput m_input;
    std::atomic<uint32_t> m_toolMode{kModeNormal};
    TToolModeCallback m_toolModeCallback = nullptr;
    TToolModeCallback m_materialPropertiesHook = nullptr;
    const void* m_penWindow = nullptr;
    const void* m_canvasWindow = nullptr;
    WString m_infoText1;
    WString m_infoText2;
    WString m_infoText3;
    CKeyState m_keys;
    CKeyQuery m_keyQuery;
    std::atomic<uint32_t> m_keyMode{kKeyModeNone};
    TVectorEditState m_vectorState;
    TTransformHandleState m_transformState;
    bool m_alignAtRelease = false;
    bool m_crosshairShown = false;
    int32_t m_transformHit = -1;
    std::vector<TPointD> m_polyline;
    bool m_layerPicked = false;
    std::atomic<int32_t> m_strokeFeed{kFeedNone};
    TWindowAtFunc m_windowAt;
    TClock m_clock = nullptr;
};

// At a stroke's first point: drops the stroke buffer's overlap images
// unless an edge-pen run continues with Ctrl held, and remembers whether
// the next stroke continues it.
void BeginEdgePenStroke(CMangaEdit* edit, CMangaDoc* doc, CBrushInfo* brush);
// At stroke end: keeps the overlap images only while the run continues,
// clears the stroke buffer and drops saved tiles after an erase-through or
// per-stroke liquify stroke.
void EndEdgePenStroke(CMangaEdit* edit, CMangaDoc* doc, CBrushInfo* brush);
// mask: the layer has a mask and it is edited; otherwise layerPixels.
void GetEditTarget(const CMangaLayer* layer, bool& layerPixels, bool& mask);

// Makes a pending liquify change final: the layers it touched are recorded
// as the undo step "Liquify Done" over the displaced area grown by the
// largest displacement and one pixel, the working copy of the current layer
// brought in line, the displacement and every saved tile cleared. Nothing
// without a current layer or a pending change. Under the wait cursor.
void CommitLiquify(CMangaEdit* edit);

} // namespace vask
