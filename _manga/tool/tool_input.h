// The tool input of one edit context: the pointer handler that keeps the
// pointer in view and document coordinates, runs the hover tests, and turns
// each gesture of the current tool into a drag state and, at release, into
// an edit operation or a view change. Press, Move and Release run their
// steps in a fixed order; the specialised gestures (vector and material
// editing, shapes and selections, free-transform drags, rulers, navigation,
// the move tool) are members declared in blocks of their own below.
//
// Press, Move and Release run on the thread that dispatches the canvas's
// events (the canvas event thread in threaded drawing); the mouse-down and
// several-contacts flags are read on the GUI thread as well, so they are
// atomic.
#pragma once

#include "_manga/brush/pen_sample.h"
#include "_manga/core/geometry_d.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/material_item.h"
#include "_manga/layer/stroke_list.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace vask {

class CBrushInfo;
class CMangaEdit;
class CMangaLayer;
class CVectorObject;

// Below this zoom, pointer and tablet samples within this distance (view
// pixels) of the last one are averaged with the pen trail.
constexpr double kSmoothingZoom = 2.0;
constexpr double kSmoothingDistance = 3.0;

// The current and the previous pointer sample (view pixels and pressure).
struct TPenTrail {
    TPenSample m_current;
    TPenSample m_previous;

    // Both samples to one position and pressure.
    void Set(double x, double y, double pressure);
    // previous := current, then the new current position and pressure.
    void Push(double x, double y, double pressure);
    // Distance of the point from the current sample; 0 when the squared
    // distance is not positive.
    double DistanceTo(double x, double y) const;
    // The point and pressure become the mean of themselves and both samples.
    void Average3(double& x, double& y, double& pressure) const;
};

class CMangaToolInput {
public:
    // The edit context is not owned. Every flag cleared, button 1, both
    // trail samples at position 0 with pressure 0.
    explicit CMangaToolInput(CMangaEdit* owner);
    CMangaToolInput(const CMangaToolInput&) = delete;
    CMangaToolInput& operator=(const CMangaToolInput&) = delete;

    // ---- entry points (view pixels); each returns update flags ----
    uint32_t Press(int32_t button, double x, double y, const TPenState& pen);
    // With and without a button down.
    uint32_t Move(int32_t button, double x, double y, const TPenState& pen);
    uint32_t Release(int32_t button, double x, double y, const TPenState& pen);
    // Every press (pressing true) and every hover or drag move: the pointer
    // in view and document coordinates, the hover tests, the previews.
    uint32_t UpdatePointer(double x, double y, bool pressing);

    // ---- reset and cancel ----
    // The press flags and button back to idle.
    void ResetState();
    // The drags back to idle: the brush-size drag ends without its release.
    void ResetDrags();
    // A press abandoned by the edit context: the drags of the move and path
    // tools end without undo steps.
    void CancelDrags();
    // The move tool's part: a pending drag committed when moves are not
    // committed at each release, the drag and the current layer's offset cleared.
    void CancelMoveToolDrag();

    // ---- press bookkeeping ----
    bool IsMouseDown() const { return m_mouseDown.load(); }
    // Set during the brush presses that let the idle outline repaint run with
    // the mouse down. No press sets it yet.
    bool IsHolding() const { return false; }
    void SetMouseDown(bool on) { m_mouseDown.store(on); }
    // The button of the held press, 1 when idle.
    int32_t GetButton() const { return m_button; }
    void SetButton(int32_t button) { m_button = button; }
    // The press view point, the press document point and the snapped press
    // document point with its view point.
    void SetPressPoint(double x, double y);
    // The mouse-down flag, then SetPressPoint.
    void SetPressPointDown(bool down, double x, double y);
    // Between the entry of a press and the entry of its release.
    bool IsPressActive() const { return m_pressActive; }
    uint32_t GetPressTime() const { return m_pressTime; }
    uint32_t GetLastEventTime() const { return m_lastEventTime; }
    // A touch or pen contact reported by the pen-input window; restarts the
    // time of the last event.
    void SetContact(bool on);
    bool IsContact() const { return m_contact; }
    // More than one contact is down: set and cleared by the canvas
    // controller, read by the tools on the thread that runs the input.
    bool IsMultiContact() const { return m_multiContact.load(); }
    void SetMultiContact(bool on) { m_multiContact.store(on); }
    // Moves handed to the tools since the last press.
    int32_t GetMoveCount() const { return m_moveCount; }
    void SetMoveCount(int32_t count) { m_moveCount = count; }

    // ---- pointer coordinates ----
    // The current pointer position, view pixels.
    double GetLastX() const { return m_viewX; }
    double GetLastY() const { return m_viewY; }
    void SetLastPos(double x, double y)
    {
        m_viewX = x;
        m_viewY = y;
    }
    // ---- the points the previews, the picking and the cursor read ----
    // The pointer: document point, snapped document point and its view point.
    void SetDocPoints(const TPointD& doc, const TPointD& snapDoc, const TPointD& snapView)
    {
        m_docPoint = doc;
        m_snapDocPoint = snapDoc;
        m_snapViewPoint = snapView;
    }
    const TPointD& GetDocPoint() const { return m_docPoint; }
    const TPointD& GetSnapDocPoint() const { return m_snapDocPoint; }
    const TPointD& GetSnapViewPoint() const { return m_snapViewPoint; }
    // The press: view point, document point, snapped document point and its view point.
    void SetPressPoints(const TPointD& view, const TPointD& doc, const TPointD& snapDoc, const TPointD& snapView)
    {
        m_pressViewPoint = view;
        m_pressDocPoint = doc;
        m_snapPressDocPoint = snapDoc;
        m_snapPressViewPoint = snapView;
    }
    const TPointD& GetPressViewPoint() const { return m_pressViewPoint; }
    const TPointD& GetPressDocPoint() const { return m_pressDocPoint; }
    const TPointD& GetSnapPressDocPoint() const { return m_snapPressDocPoint; }
    const TPointD& GetSnapPressViewPoint() const { return m_snapPressViewPoint; }
    TPenTrail& GetPenTrail() { return m_trail; }
    // The last stroke point (document), written by the drawing tools.
    void SetLastStrokePoint(double x, double y)
    {
        m_strokeX = x;
        m_strokeY = y;
    }
    double GetLastStrokeX() const { return m_strokeX; }
    double GetLastStrokeY() const { return m_strokeY; }
    // The anchor of the zoom drags of key modes 6 and 7 (view pixels).
    void StoreKeyModePoint()
    {
        m_keyModeX = m_viewX;
        m_keyModeY = m_viewY;
    }
    double GetKeyModeX() const { return m_keyModeX; }
    double GetKeyModeY() const { return m_keyModeY; }
    // The edge auto-scroll's steps since the press (view pixels).
    void AddOffset(double dx, double dy)
    {
        m_offsetX += dx;
        m_offsetY += dy;
    }
    double GetOffsetX() const { return m_offsetX; }
    double GetOffsetY() const { return m_offsetY; }

    // ---- drags ----
    // A selection move in progress and its offset (document pixels; 0 while
    // none runs).
    bool IsSelectionMove() const { return m_selectionMove; }
    bool IsNotMovingSelection() const { return !m_selectionMove; }
    double GetMoveX() const { return m_selectionMove ? m_docPoint.x - m_pressDocPoint.x : 0.0; }
    double GetMoveY() const { return m_selectionMove ? m_docPoint.y - m_pressDocPoint.y : 0.0; }
    // The brush-size drag of key mode 10 is running.
    bool IsSizeDrag() const { return m_sizeDrag; }
    // The temporary pan and rotate key modes (1 and 2), set and cleared by
    // the edit context.
    bool IsPanKey() const { return m_panKey; }
    void SetPanKey(bool on) { m_panKey = on; }
    bool IsRotateKey() const { return m_rotateKey; }
    void SetRotateKey(bool on) { m_rotateKey = on; }
    // The hovered pen stroke of a pen layer with the path tool (-1 none).
    int32_t GetHoverStroke() const { return m_hoverStroke; }
    bool IsPenFrameMove() const { return m_frameMove; }
    int32_t GetFrameHandle() const { return m_frameHandle; }

    // ---- clone source of the clone stamp ----
    bool IsCloneSourceSet() const { return m_cloneSourceSet; }
    bool IsAwaitingCloneDestination() const { return m_cloneAwaiting; }
    // Gives a stroke's own brush copy the offset of the clone source this
    // view picked last (the brush's own offset while it has picked none).
    // The offset stays for later strokes; the shared brush, which the GUI
    // thread reads and other windows' presses copy, never holds it.
    void ApplyCloneOffset(CBrushInfo& brush) const;

    // ---- view overlay and previews ----
    // Clicks the view overlay's button under the view point when it is
    // enabled; that enabled state (false without a button there).
    bool ClickOverlayButton(int32_t x, int32_t y);
    // Previews are skipped during a temporary rotate, while Space is held or
    // while the brush size is dragged.
    bool CanRefreshPreview() const;
    // The outline of the current gesture on the view's overlay.
    void RefreshToolPreview(int32_t button);

    // ---- colour picks ----
    // The eyedropper (or the temporary one of key modes 3 and 4) picks at
    // the document point; COLOR_CHANGE or 0.
    uint32_t PickColorGesture(int32_t button, double x, double y);
    // A release of button 2 picks at the current point when the right-click
    // picker is on and no polyline or stroke is in the way.
    uint32_t RightClickPick(int32_t button);

    // ---- vector editing (tool_input_vector.cpp, tool_input_pen_frame.cpp) ----
    // The hovered anchor of the current object follows the pointer.
    uint32_t DragAnchor();
    // Anchors added, moved and removed, lines and stroke objects transformed:
    // each recorded with the object as it was at the press.
    uint32_t PressVectorEdit(int32_t button, bool canEdit);
    // The bend or stretch of a transform drag and the width edit.
    uint32_t DragVectorEdit();
    // The end of an anchor, transform or width edit; LAYER, OBJECT, NAVI.
    uint32_t ReleaseVectorEdit(double x, double y);
    // The frame of a pen layer's selected strokes: moved, or stretched by a
    // handle ("Move Corner" at the press); a move is recorded at release.
    uint32_t PressPenFrame(int32_t button, bool canEdit);
    uint32_t DragPenFrame();
    uint32_t ReleasePenFrame();

    // ---- material editing (tool_input_material.cpp) ----
    // A handle of the current item starts a stretch, the item bar's buttons
    // act, another press on an item makes it current and starts a move.
    uint32_t PressMaterial(int32_t button, bool canEdit);
    uint32_t DragMaterial();
    // "Move Material" / "Stretch Material" with the placement of the press;
    // NAVI_R when committed, else 0.
    uint32_t CommitMaterialMove();
    uint32_t CommitMaterialStretch();

    // ---- shape, fill and selection gestures (shape_gestures.cpp) ----
    // The dragged box (document units) from the snapped press point to the
    // snapped current point, with its size along the view's axes (vw, vh);
    // squared and view-aligned boxes follow the screen, centred boxes have
    // the press point in their middle.
    void GetShapeRect(double& x, double& y, double& w, double& h, double& vw, double& vh, bool square,
                      bool centred) const;
    // The releases of the box tools (fills, selections, the path tool's
    // picks); canEdit is 1 when the current layer takes drawing.
    uint32_t CommitRectShape(int32_t button, int32_t canEdit, bool canUse);
    uint32_t CommitEllipseShape(int32_t button, int32_t canEdit, bool canUse);
    // The brush's line, rectangle and ellipse shape modes stroked along.
    uint32_t CommitBrushLine();
    uint32_t CommitBrushRect();
    uint32_t CommitBrushEllipse();
    // The bucket: phase 0 press, 1 drag, 2 release.
    uint32_t BucketGesture(int32_t button, int32_t phase);
    uint32_t BucketGestureIfSingleContact(int32_t button, int32_t phase);
    uint32_t CommitAutoSelect(int32_t button);
    void StartSelectionMove() { m_selectionMove = true; }
    uint32_t CommitSelectionMove();
    uint32_t CommitGradation();
    uint32_t CommitFrameDivision();

    // ---- free-transform drags ----
    // hit: 0 a handle, 1 inside, 2 outside.
    void StartTransformDrag(int32_t) {}
    // One pointer move (view point and view delta) applied to the running
    // free transform by the drag its press chose.
    uint32_t DragTransform(double x, double y, double dx, double dy);

    // ---- move tool (tool_input_move_tool.cpp) ----
    // The press of the move tool: a free transform of the selection or a
    // layer-move drag (a running drag continues).
    uint32_t PressMoveTool();
    // The document delta of one move added to the pending layer move.
    uint32_t DragMoveTool(double dx, double dy);
    // A raster drag stays pending while "one undo step per move" is off;
    // else (and on a vector layer) CommitLayerMove.
    uint32_t ReleaseMoveTool();
    // The pending layer move committed as one step, then a free transform
    // the move tool started.
    uint32_t CommitLayerMove();
    // The pending moves dropped; NAVI_R, OBJECT_R, CHILD_R, or 0 without a drag.
    uint32_t CancelLayerMove();
    bool HasLayerMoveDrag() const { return m_layerMoveDrag; }
    // Set by the arrow keys that accumulate a move.
    void SetLayerMoveDrag(bool on) { m_layerMoveDrag = on; }
    bool IsLayerMoveOrPicked() const;
    // The mean centre of the selected point objects at the last press on a vector layer.
    double GetVectorCentreX() const { return m_vectorCentreX; }
    double GetVectorCentreY() const { return m_vectorCentreY; }

private:
    // floor(v + 0.5).
    static int32_t RoundToPixel(double v);
    // Steps shared by the entry points.
    bool IsBrushInput() const;
    // The document delta of the last view delta: divided by the zoom,
    // mirrored and rotated like the view.
    void DocumentDelta(double& dx, double& dy) const;
    // The document point snapped by the snap ruler, and its view point.
    void SnapDocPoint(const TPointD& doc, TPointD& snapDoc, TPointD& snapView) const;
    // The pointer's document points (plain and snapped) at the view point.
    void SetDocPointsAtView(double x, double y);
    void HoverPenStroke();
    uint32_t HoverTransform(bool pressing);
    void SetOverlayPointer();

    // Press steps.
    bool SwallowCancelledPress();
    void PressBrush(int32_t button, double x, double y, const TPenState& pen);
    uint32_t PressCloneSource();
    void PressStraightLine();
    uint32_t PressTextLayer(bool& picked);
    void PressTransformHandles();
    uint32_t PressTextObject();
    uint32_t PressMoveGroup(bool& canEdit, bool canUse, int32_t button);
    void PressSelectionMove(int32_t button, bool canUse);
    void PressPolylinePoint(int32_t button);
    // The curve brush's outline segments go so that its preview is built anew.
    void ClearCurveOutline();

    // Move steps.
    void SmoothPoint(double& x, double& y, double& pressure) const;
    // Feeds the stroke; true when Move ends here (a stroke is in progress).
    bool MoveStroke(int32_t button, double x, double y, const TPenState& pen, double pressure);
    void MovePickedObject(double dx, double dy);
    void MoveLassoPoint(int32_t button, double x, double y, bool canEdit, bool canUse);
    void MoveSelectionPreview();

    // Release steps.
    uint32_t ReleaseBrushAndShapes(int32_t button, double x, double y, const TPenState& pen, bool canEdit,
                                   bool canUse);
    uint32_t ReleaseLassos(int32_t button, bool canEdit, bool canUse);
    void ReleaseTransform();
    uint32_t ReleaseNavigation(bool navigating);
    uint32_t ReleasePickedObject(double x, double y);
    void ReleaseIdle();

    // The brush-size drag: started at a press in key mode 10, the size
    // follows the horizontal movement (twice as fast above 100), and a press
    // released without horizontal movement gives the base size back.
    void StartSizeDrag(double x);
    uint32_t DragSize(double x);
    uint32_t EndSizeDrag(bool changed);

    // Vector editing steps.
    CVectorObject* GetCurrentVectorObject() const;
    void RedrawVectorEdit();
    void PressAddAnchor(CVectorObject& object);
    void PressMoveAnchor(CVectorObject& object);
    void PressRemoveAnchor(CVectorObject& object);
    void PressTransformObject(CVectorObject& object);
    void DragBoxHandle(CVectorObject& object, int32_t h, const TPointD& p);
    CMangaLayer* GetPenFrameLayer() const;
    // Material editing steps.
    CMaterialItem* GetCurrentMaterial(CMangaLayer*& layer) const;
    uint32_t PressMaterialButton(int32_t button, CMangaLayer& layer, CMaterialItem& item);
    void RotateMaterial(const CMangaLayer& layer, CMaterialItem& item);
    void StretchMaterial(const CMangaLayer& layer, CMaterialItem& item, int32_t h, double dx, double dy);
    uint32_t CommitMaterialEdit(const char* caption);
    void RedrawPenFrame(CMangaLayer& layer);

    // Key questions of the gestures.
    bool IsSpaceHeld() const;
    bool IsShiftHeld() const;
    bool IsCtrlHeld() const;
    bool IsNoKeyHeld() const;
    bool IsNonConvertHeld() const;
    // No key, Shift, Ctrl or Shift+Ctrl.
    bool KeysAllowDrawing() const;

    CMangaEdit* m_owner;
    TPenTrail m_trail;

    // Press bookkeeping.
    bool m_pressActive = false;
    std::atomic<bool> m_mouseDown{false};
    int32_t m_button = 1;
    uint32_t m_pressTime = 0;
    uint32_t m_lastEventTime = 0;
    bool m_contact = false;
    bool m_polylineAtPress = false;
    bool m_spaceAtPress = false;
    std::atomic<bool> m_multiContact{false};
    int32_t m_moveCount = 0;

    // Coordinates: view points are view pixels, the others document units.
    double m_viewX = 0.0;
    double m_viewY = 0.0;
    double m_prevViewX = 0.0;
    double m_prevViewY = 0.0;
    double m_deltaX = 0.0;
    double m_deltaY = 0.0;
    TPointD m_docPoint;
    TPointD m_snapDocPoint;
    TPointD m_snapViewPoint;
    TPointD m_pressViewPoint;
    TPointD m_pressDocPoint;
    TPointD m_snapPressDocPoint;
    TPointD m_snapPressViewPoint;
    double m_panX = 0.0;
    double m_panY = 0.0;
    double m_keyModeX = 0.0;
    double m_keyModeY = 0.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    double m_strokeX = 0.0;
    double m_strokeY = 0.0;

    // Drag states.
    bool m_selectionMove = false;
    bool m_zoomDragged = false;
    bool m_sizeDrag = false;
    bool m_sizeChanged = false;
    int32_t m_sizeLastX = 0;
    bool m_panKey = false;
    bool m_rotateKey = false;
    bool m_materialMove = false;
    bool m_materialRotate = false;
    TMaterialParam m_materialAtPress;
    bool m_frameMove = false;
    int32_t m_hoverStroke = -1;
    int32_t m_prevHoverStroke = -1;
    int32_t m_frameHandle = -1;
    double m_frameMoveX = 0.0;
    double m_frameMoveY = 0.0;
    TRect m_frameAtPress;
    std::vector<TStrokeRecord> m_strokesAtPress;
    bool m_cloneSourceSet = false;
    bool m_cloneAwaiting = false;
    int32_t m_cloneSrcX = 0;
    int32_t m_cloneSrcY = 0;
    bool m_cloneOffsetSet = false;
    int32_t m_cloneOffsetX = 0;
    int32_t m_cloneOffsetY = 0;
    double m_vectorCentreX = 0.0;
    double m_vectorCentreY = 0.0;
    bool m_layerMoveDrag = false;
    // The bucket's drag fill: the areas filled since the press, whether the
    // drag fill started, and the composite colour at the press.
    CImageTile8 m_dragFillMask{1, 1};
    bool m_dragFillStarted = false;
    uint32_t m_pressColour = 0;

public:
    // ---- view navigation and gesture reset (view_navigation.cpp) ----
    enum : int32_t { kNavigationNone = 0, kNavigationPan = 1, kNavigationRotate = 2 };
    // The navigation drag the held press runs: none while a selection move
    // runs, while Ctrl is held or while the mouse is up; pan for the pan key
    // mode and the hand tool, rotate for the rotate key mode, the rotate tool
    // and the hand tool with Shift (none for both tools in a free transform).
    int32_t GetNavigationDrag() const;
    bool IsNoNavigationDrag() const { return GetNavigationDrag() == kNavigationNone; }
    bool IsPanDrag() const { return GetNavigationDrag() == kNavigationPan; }
    bool IsRotateDrag() const { return GetNavigationDrag() == kNavigationRotate; }
    // At every move of the drag (view pixels); each returns update flags.
    uint32_t DragPan(double x, double y);
    // Ignored within 500 ms of the last rotation reset.
    uint32_t DragRotate(double x, double y);
    // Zoom drags of key modes 6 and 7 from the key-mode anchor.
    uint32_t DragZoom(double x, double y);
    // The release of a pan or rotate drag with no key held: the view aligned; NAVI.
    uint32_t EndNavigationDrag();
    // Key modes 7 / 6 zoom about the pointer, the zoom tools about the centre.
    uint32_t ZoomClick(int32_t button);
    uint32_t ZoomClickUnlessDragged(int32_t button);
    // Polled: after 500 ms of a held press or contact, once per press, the
    // gesture reset with CHILD added.
    uint32_t CheckLongPress();
    // Double click or long press: the next polyline press swallowed, the
    // curve ruler's entry finished, the view rotation back to 0, pen strokes
    // deselected.
    uint32_t ResetGesture();
    // The press starts the pan and rotate drags at (x, y) and re-arms the long press.
    void StartNavigationPress(double x, double y);
    bool IsLongPressFired() const { return m_longPressFired; }
    // The next press of a polyline tool, the text tool or on a pen layer is
    // swallowed; the press clears it.
    bool TakeCancelNextPress();
    bool IsZoomDragged() const { return m_zoomDragged; }
    void ClearZoomDragged() { m_zoomDragged = false; }
    // The last press, release or contact (GetTimeMs milliseconds).
    void SetLastEventTime(uint32_t ms) { m_lastEventTime = ms; }

    // ---- ruler gestures (ruler_gestures.cpp) ----
    // A press on the snap ruler: point entry in its edit mode, the curve
    // ruler's vertices and controls; handled tells that the ruler took it.
    uint32_t PressRuler(int32_t button, bool& handled);
    // At every pointer move (view pixels, the document point already set):
    // live adjustment in edit mode, curve drags and the symmetry placement.
    uint32_t MoveRuler(double x, double y);
    // The release: curve drags end, a Ctrl drag makes an ellipse curve; ALIGN.
    uint32_t ReleaseRuler();
    // A press while the symmetry axis is being placed; false when none is.
    bool PressSymmetryPlacement();

private:
    // Parallel angle in edit mode: folded into (-90, 90] degrees, with Ctrl
    // to 15-degree steps.
    void AdjustParallelAngle();
    // The curve follows a move-all, vertex, rotate or scale drag by d.
    void DragCurve(double dx, double dy);
    uint32_t PressCurveControls(bool& handled);
    // The 3D ruler in edit mode: the part under the pointer of the last 3D
    // object (of every vector layer) that has one becomes its scene's only
    // selected part, and the object is drawn again.
    void Pick3DPartUnderPointer();
    void PlaceSymmetryAxis();

    TPointD m_rulerLastDoc;
    bool m_rulerCtrlPress = false;

    // The curve ruler's point entry finished by a reset; ALIGN or 0.
    uint32_t FinishCurveEntry();
    // The view angle back to 0; NAVI.
    uint32_t ResetRotation();
    void RedrawNavigation();

    bool m_longPressFired = false;
    bool m_cancelNextPress = false;
    uint32_t m_resetTime = 0;
    uint32_t m_navigationTime = 0;
};

} // namespace vask
