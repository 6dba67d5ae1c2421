// The drawing half of an edit context: turns the pen samples of one stroke
// of the brush group (brush, eraser, dot pen, clone stamp, liquify) and of
// the selection pen into pixels. The first point starts the stroke on the
// brush engine; every point is mapped into the edit target's coordinates and
// the engine draws what is new, into the current layer, its mask or the
// selection, keeping the view up to date; the release drains the smoothing
// window, records one undo step from the document's working copy and makes
// the copy equal to the layer again.
//
// All stroke calls of one edit context come from one thread at a time (the
// canvas thread in threaded drawing, else the GUI thread). The active flag
// is also read on the GUI thread (repaint, key handling), so it is atomic.
#pragma once

#include "_manga/brush/pen_sample.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/dirty_region.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vask {

class CBrushEngine;
class CBrushInfo;
class CMangaDoc;
class CMangaEdit;
class CMangaLayer;
class CMangaSettings;
class CPenStroke;
class CVectorObject;

class CMangaTools {
public:
    // Why the current layer cannot take a stroke.
    enum : int32_t {
        kDrawable = 0,
        kBlockHidden = 1,
        kBlockLocked = 2,
        kBlockPenRendering = 3,
        kBlockBrushDepth = 4,
    };

    // The edit context is not owned.
    explicit CMangaTools(CMangaEdit* owner);
    CMangaTools(const CMangaTools&) = delete;
    CMangaTools& operator=(const CMangaTools&) = delete;

    // ---- the stroke ----
    // One input point in document coordinates. With force 0 it is taken
    // only while the tool input holds a press; draw 0 defers the drawing.
    void StrokePoint(const TPenSample& sample, bool force, bool draw);
    // The stroke drawn up to a resting pen: what a throttled draw held back
    // is drawn, then the segment the newest sample has already made final
    // (ahead of the next sample, which would draw it the same way); once no
    // pen sample came for a short while the smoothing window fills with the
    // pen's last sample, as a tablet's samples of a pen held still fill it.
    // True when anything was drawn.
    bool DrawToRestingPen(int64_t now);
    // Release: finishes the stroke at the sample, records the undo step and
    // syncs the working copy. Always 0.
    int32_t StrokeEnd(const TPenSample& end);
    int32_t EndAtLastSample();
    // Abandons the stroke and puts back what it drew; a liquify stroke is
    // committed instead (committed set).
    void CancelStroke(bool& committed);
    // A stroke that lost its press before the release (the window was
    // deactivated): the newest stretch drawn ahead to the pen is put back
    // and what the stroke showed until then is recorded as a step of its own
    // and taken into the working copy, as a release would; nothing more is
    // drawn. Then Reset.
    void DropStroke();
    // Idle, recording nothing: the environment's stroke emptied, the
    // engine's drawn area and dirty region cleared, its start flags set.
    void Reset();
    // Puts back what the newest stretch drew ahead to the pen and refreshes
    // the caches and the view over it now: before a stroke ends, is
    // cancelled or is dropped. Nothing is drawn ahead again before the
    // next pen sample.
    void PutBackTail();

    // ---- queries ----
    // The brush strokes draw with: the stroke's own copy while one is drawn,
    // else the brush the press being run took, else the environment's
    // current brush.
    CBrushInfo* GetBrush() const;
    int32_t GetBlockReason() const;
    bool CanDraw() const { return GetBlockReason() == kDrawable; }
    bool BrushFitsLayer() const;
    bool IsSnapping() const;
    bool IsBrushReady();
    // The current layer's depth code a brush draws on: 8 for the selection
    // pen, 16 for an edited mask, else 64, 32, 8 or 1 by layer kind, 0 for
    // the rest.
    int32_t GetTargetDepth() const;

    // ---- stroke start helpers ----
    void SetupStrokeSmoothing(CPenStroke& stroke);
    int32_t SetupEngine(CBrushEngine& engine, bool penInverted);
    // From the stroke's brush and the options it took (CMangaEdit::TakeStrokeBrush).
    void SetupStrokeColor(TStrokeColor& color, const CBrushInfo& brush, const CBrushEngine& engine);

    // ---- texts (info_text.cpp) ----
    // False while a held modifier key blocks the brush: its hint ("[Space]",
    // "[Alt]", ...) becomes the edit context's second information text. A
    // curve ruler also blocks while Ctrl is held, while no curve point was
    // hit and for 300 ms after it was finished. True when nothing blocks.
    bool UpdateModifierHint();

    // The smoothed pointer velocity (view pixels): every pointer update makes
    // it 0.7 x (old value + the pointer's view delta), per axis.
    void AddPointerDelta(double dx, double dy)
    {
        m_velocityX = 0.7 * (m_velocityX + dx);
        m_velocityY = 0.7 * (m_velocityY + dy);
    }
    double GetPointerVelocityX() const { return m_velocityX; }
    double GetPointerVelocityY() const { return m_velocityY; }

    // The active flag: a stroke is being drawn. Read on the GUI thread.
    bool IsStroking() const { return m_active.load(); }
    void SetStroking(bool on) { m_active.store(on); }
    // No stroke drawn any more, kept or dropped: the levels its moves left
    // waiting are brought up to date, not left to a reader on another thread.
    void StopStroking();
    // Whether the current tool's stroke may run on the canvas event thread:
    // not while a stroke fed by tablet samples (on the GUI thread) runs, nor
    // in the brush-size key mode, whose drag resizes the brush every canvas
    // shares, which the GUI thread reads.
    bool MayRunThreaded() const;
    void SetMayRunThreaded(bool on) { m_mayRunThreaded.store(on); }

    bool GetFlushAtEnd() const { return m_flushAtEnd != 0; }
    void SetFlushAtEnd(bool on) { m_flushAtEnd = on ? 1 : 0; }
    const TStrokeColor& GetStrokeColor() const { return m_color; }
    const std::vector<TPenSample>& GetProcessedSamples() const { return m_processed; }
    const TPenSample& GetLastSample() const { return m_lastSample; }
    int32_t GetDrawnCount() const { return m_drawnCount; }
    bool IsThrottled() const { return m_throttle != 0; }
    // While held, the stroke draws as ever but leaves the caches and the
    // view as they are: what it drew is shown with the next draw that is not
    // held, the catch-up (DrawToRestingPen) or the stroke's end. The canvas
    // thread holds it while more of the pen's moves wait in its queue, so
    // that a backlog is shown in one refresh.
    void SetDrawHeld(bool on) { m_drawHeld = on; }
    double m_directionX = 0.0;
    double m_directionY = 0.0;

    // ---- snapping to the ruler (stroke_snap.cpp) ----
    // Decides the ruler line from the stroke's direction (kinds 1, 2, 7, 8,
    // 9), snaps every processed sample onto it and redraws the stroke from
    // the working copies.
    void RedrawStroke();
    // The newest sample (layer coordinates) projected by the ruler kind:
    // vanishing-point and radial rulers always, the line kinds once engaged.
    void SnapSample(TPenSample& sample);
    // One document point onto the chosen line through the press point.
    void SnapParallel(double x, double y, double& outX, double& outY);
    void SnapCrisscross(double x, double y, double& outX, double& outY);
    void SnapPerspective(double x, double y, double& outX, double& outY);
    void SnapGrid(double x, double y, double& outX, double& outY);
    void SnapGuide(double x, double y, double& outX, double& outY);
    // The same for every processed sample of the stroke, in place; the sample count.
    int32_t SnapAllParallel(CPenStroke& stroke);
    int32_t SnapAllCrisscross(CPenStroke& stroke);
    int32_t SnapAllPerspective(CPenStroke& stroke);
    int32_t SnapAllGrid(CPenStroke& stroke);
    int32_t SnapAllGuide(CPenStroke& stroke);
    // The curve-ruler point within 100 UI pixels of the ruler's pointer
    // position (the nearest, the first of equals), or -1.
    int32_t CurveHandleAt() const;
    // ---- liquify and multi-layer strokes (liquify_strokes.cpp) ----
    // The layers an erase-through stroke over the area (the layer's
    // coordinates) touched: shown, unlocked, not folders, clipping layers
    // left out while the settings say so. Their saved tiles are swapped in
    // (they show their pixels from before the stroke); docRect gets the area
    // in document coordinates.
    std::vector<int32_t> CollectStrokeLayers(CMangaLayer* layer, const TRect& area, TRect& docRect);
    // Records the layers an erase-through stroke changed ("Brushes") and
    // drops their saved tiles.
    void PaintBrushes(CMangaLayer* layer, const TRect& area);
    // Records one pending liquify stroke ("Liquify") over the area aligned
    // out to whole tiles; the saved tiles stay until the commit.
    void PaintLiquify(CMangaLayer* layer, const TRect& area);
    // The layer's tiles in the rectangle optimised and the working copy of
    // its depth made equal to it there.
    void SyncWorkingCopies(CMangaLayer* layer, const TRect& rect);

private:
    typedef void (CMangaTools::*TSnapPointFunc)(double x, double y, double& outX, double& outY);
    int32_t SnapAll(CPenStroke& stroke, TSnapPointFunc snap);
    TPointD GetSnapPressPoint() const;
    // The 3D ruler object the pick names, or null.
    const CVectorObject* GetPicked3DObject() const;
    // The 3D object at or nearest to the view centre, then its vanishing
    // point or line angle best along the stroke direction.
    void Pick3DObject(const TPointD& last);
    void ChooseVanishingPart(const CVectorObject& object, const TPointD& last);
    // The guide line nearest to the stroke's last point (document).
    void ChooseGuide(const TPointD& last);
    // Redraw steps 2 and 3: the direction, the line and the snapped samples.
    void SnapStrokeToLine(CPenStroke& stroke);
    void RedrawSelection(CMangaDoc& doc, const TRect& previous, bool redraw);
    void RedrawLayer(CMangaDoc& doc, CMangaLayer& layer, const TRect& previous, bool redraw);

    // Feeds the new samples to the stroke and draws what is new.
    void DrawIncremental(std::vector<TPenSample>& samples, bool draw);
    // The processed samples from the drawn count on, drawn now (also the
    // ones a throttled draw left).
    void DrawPending();
    // The segment the newest sample has made final, drawn before the next
    // sample asks for it, while every sample is drawn and the stroke is not
    // snapped. Only while the pointer feeds the stroke and a release where
    // it is would drain the window: a release that drains nothing leaves
    // that segment undrawn. True when something was drawn.
    bool DrawSegmentAhead();
    // Stroke start steps 1 to 7; false when the stroke cannot start.
    bool BeginStroke(const TPenSample& sample, CMangaDoc& doc, CMangaLayer& layer, CBrushInfo& brush);
    // What DrawToTarget draws from the drawn count: the segments made
    // final, the segment drawn ahead, or the provisional tail.
    enum TDrawSpan { kDrawFinal, kDrawAhead, kDrawTail };
    // The engine bound to the edit target and drawn from the drawn count
    // (ahead: its segment drawn ahead), then, after a pen sample's final
    // draw, the provisional tail; the caches and the view follow, also over
    // what a take-back put back. True when something was drawn or put back.
    bool DrawAndRefresh(CMangaDoc& doc, CMangaLayer& layer, int32_t start, bool ahead);
    // The engine bound to the edit target and drawn as the span says;
    // area and the dirty region get what changed.
    bool DrawToTarget(CMangaDoc& doc, CMangaLayer& layer, int32_t start, TDrawSpan span, TRect& area,
                      CDirtyRegion& region);
    // The dirty region of a draw on the edit target, empty.
    void InitDrawRegion(const CMangaDoc& doc, const CMangaLayer& layer, CDirtyRegion& region) const;
    // The provisional tail: once every final segment of a pen sample is
    // drawn, the stroke drawn on to the pen as if it rested there now (the
    // rest fill's samples added for the draw and taken away after it), so
    // that the ink reaches the pen before the next sample. Not while the
    // stroke snaps. True when something was drawn.
    bool DrawTail(CMangaDoc& doc, CMangaLayer& layer, TRect& area, CDirtyRegion& region);
    // Puts back what the tail drew (the area joins m_takenBack) before
    // anything else draws or the stroke ends.
    void TakeBackTail();
    // The caches and the view over what a take-back put back and what held
    // draws drew, now. True when there was any.
    bool RefreshUnshown();
    // What a take-back put back and held draws drew, joined to area and
    // region and forgotten here.
    void TakeUnshown(TRect& area, CDirtyRegion& region);
    // The caches and the view after an incremental draw of the target.
    void RefreshAfterDraw(CMangaDoc& doc, CMangaLayer& layer, const TRect& area, const CDirtyRegion& region);
    // Whether this draw renders the layer thumbnail: at most one draw in
    // kThumbStepMs does, the first kThumbStepMs into the stroke; the others
    // leave it pending.
    bool TakeThumbTurn();
    // The thumbnail a stroke's draws left pending, rendered now.
    void RenderPendingThumb(CMangaLayer* layer);
    // Stroke end steps: drain, record, commit.
    // Whether a release at the sample (document coordinates) drains the
    // smoothing window: not at the stroke's first sample.
    bool ReleaseDrains(const TPenSample& end) const;
    void Drain(const TPenSample& end);
    // The caption of the stroke's record; for the selection pen also the
    // colour that whatever the end still draws takes.
    std::string PrepareRecord();
    void RecordAndCommit(CMangaDoc& doc, CMangaLayer& layer, const TRect& area, const CDirtyRegion& region,
                         const std::string& caption);
    // The stroke redrawn with corrected pressures over the pre-stroke pixels
    // and recorded; the area the record covers.
    TRect RedrawCorrected(CMangaDoc& doc, CMangaLayer& layer, const TRect& drawn, const std::string& caption);
    bool RecordLayerPixels(CMangaDoc& doc, CMangaLayer& layer, const TRect& area, const CDirtyRegion& region,
                           const std::string& caption);
    // Adds the stroke to the pen layer's strokes.
    void KeepPenStroke(CMangaLayer& layer, const TRect& area, const CDirtyRegion& region);
    void RecordPenLayer(CMangaDoc& doc, CMangaLayer& layer, const TRect& area, const CDirtyRegion& region,
                        const std::string& caption);
    void RecordMask(CMangaDoc& doc, CMangaLayer& layer, const TRect& area, const std::string& caption);
    void RecordSelection(CMangaDoc& doc, const TRect& area, const std::string& caption);
    void RegenerateNoiseIfAsked(const CMangaLayer& layer, const CBrushInfo& brush) const;

    CMangaDoc* GetDoc() const;
    CMangaLayer* GetCurrentLayer() const;
    CMangaSettings* GetSettings() const;
    bool IsSelectionPen() const;
    int32_t GetUndoIndex() const;

    CMangaEdit* m_owner;
    uint8_t m_flushAtEnd = 1;
    uint8_t m_snapEngaged = 0;
    TStrokeColor m_color;
    std::atomic<bool> m_active{false};
    double m_velocityX = 0.0;
    double m_velocityY = 0.0;
    std::atomic<bool> m_mayRunThreaded{true};
    int32_t m_drawnCount = 0;
    int64_t m_lastDrawTime = 0;
    // The last pen sample (document coordinates) and when it came; whether
    // the window was filled with it since.
    TPenSample m_lastInput;
    int64_t m_lastInputTime = 0;
    bool m_restFilled = false;
    // When a draw of the stroke last rendered the layer thumbnail; whether one skipped it since.
    int64_t m_lastThumbTime = 0;
    bool m_thumbPending = false;
    uint8_t m_throttle = 0;
    bool m_drawHeld = false;
    TPenSample m_lastSample;
    // The sample being drawn came from the pen (not the rest fill or the
    // release's drain): a tail follows its draw.
    bool m_tailWanted = false;
    // What take-backs put back (target coordinates) that no refresh has covered yet.
    TRect m_takenBack;
    // What held draws drew (target coordinates) that no refresh has covered
    // yet; the region is set up with its first draw.
    TRect m_heldArea;
    CDirtyRegion m_heldRegion;
    // A draw's region and its tail's, kept from draw to draw: each draw
    // clears the cells the last one marked instead of setting up a region of
    // the layer's size.
    CDirtyRegion m_drawRegion;
    CDirtyRegion m_tailRegion;
    std::vector<TPenSample> m_processed;
};

// The sample moved into the edit target's coordinates (minus the layer's or
// the edited mask's offset) / back; neither moves while the selection pen is on.
void ToLayerCoords(const CMangaSettings* settings, const CMangaLayer* layer, TPenSample& sample);
void ToDocCoords(const CMangaSettings* settings, const CMangaLayer* layer, TPenSample& sample);

// (dx, dy) normalised (kept when its length is 0); angle += pi when the
// direction points along the angle (dx cos + dy sin > 0).
void OrientAngle(double& dx, double& dy, double& angle);

} // namespace vask
