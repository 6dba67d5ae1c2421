// The stroke renderer: turns the pen samples of one stroke and the brush
// attached to it into paint on one target layer image. One draw call begins
// a stroke when its span starts before the end of the previous call, places
// the dabs of the span for every enabled tip block (and their symmetry
// copies), draws them with the renderer of the draw type into the stroke work
// buffers, and composites the changed area into the layer, growing the
// stroke's dirty bounds and region.
//
// All calls for one stroke come from one thread. The dab lists are the one
// exception: a GUI thread may read them (and empty list 0) while a drawing
// thread appends, so they are guarded by a mutex of the engine.
#pragma once

#include "_manga/brush/area_plan.h"
#include "_manga/brush/brush_dab.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/dab_trail.h"
#include "_manga/brush/pen_sample.h"
#include "_manga/brush/pickup_color.h"
#include "_manga/brush/script_slot.h"
#include "_manga/brush/stroke_tail.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/core/dirty_region.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/brush/brush_script_host.h"
#include "_manga/brush/script_sandbox.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace vask {

class CBrushInfo;
class CImage1;
class CImage32;
class CImage8;
class CMangaDoc;
class CPenStroke;
class CSnapRuler;
class CStrokeBuffer;
class CStrokeSegment;
struct TLastDab;
struct TStrokeColor;

// Target kinds: the layer kinds 1..5.
enum TTargetKind : int32_t {
    kTargetNone = 0,
    kTarget1 = 1,
    kTarget8 = 2,
    kTarget16 = 3,
    kTarget32 = 4,
    kTarget64 = 5,
};

// The images a stroke is drawn into; none owned. Only the layer image and
// working copy of the current kind are set.
struct TBrushTarget {
    CMangaDoc* m_doc = nullptr;
    CImageTile64* m_layer64 = nullptr;
    CImageTile32* m_layer32 = nullptr;
    CImageTile16* m_layer16 = nullptr;
    CImageTile8* m_layer8 = nullptr;
    CImageTile1* m_layer1 = nullptr;
    // The document's copy of the layer taken at stroke begin.
    CImageTile64* m_copy64 = nullptr;
    CImageTile32* m_copy32 = nullptr;
    CImageTile16* m_copy16 = nullptr;
    CImageTile8* m_copy8 = nullptr;
    CImageTile1* m_copy1 = nullptr;
    // The selection; null when nothing is selected.
    CImageTile8* m_mask = nullptr;
    // The work images (every member but the liquify base).
    CStrokeBuffer* m_buffer = nullptr;
};

// Every pointer of the record back to null.
void ClearTargetRecord(TBrushTarget& target);

// The blur brush's Gaussian radius for its size and amount (0..100), at
// least 0.5, and the margin the blur reads around a rectangle.
void GetBlurBrushRadius(double size, int32_t amount, double& radius, int32_t& margin);

// The copy stamp: every pixel of the rectangle (layer coordinates) with
// coverage k (at the pixel moved by the origin) takes the working copy's
// pixel at (x + dx, y + dy) blended in with opacity k.
void ApplyCopyStamp32(CImageTile32& layer, const CImageTile32& copy, const TRect& rect, const CImageTile8& coverage,
                      int32_t dx, int32_t dy, int32_t originX, int32_t originY);

class CBrushEngine {
public:
    static constexpr int kTipCount = 3;
    // m_lastEnd and m_cachedSegment meaning "none".
    static constexpr int32_t kNoSample = 999999;
    static constexpr int32_t kNoDrawType = 21;

    CBrushEngine();
    // Releases the script slots; clears the current engine only when it is this one.
    ~CBrushEngine();
    CBrushEngine(const CBrushEngine&) = delete;
    CBrushEngine& operator=(const CBrushEngine&) = delete;

    // ---- set-up ----
    void SetSnapRuler(CSnapRuler* ruler) { m_snapRuler = ruler; }
    CSnapRuler* GetSnapRuler() const { return m_snapRuler; }
    void SetCanvasInfo(int32_t width, int32_t height, int32_t dpi, double viewAngle, double viewZoom);
    int32_t GetCanvasWidth() const { return m_canvasWidth; }
    int32_t GetCanvasHeight() const { return m_canvasHeight; }
    int32_t GetCanvasDpi() const { return m_canvasDpi; }
    double GetViewAngle() const { return m_viewAngle; }
    double GetViewZoom() const { return m_viewZoom; }
    // The current brush's two engine factors.
    void SetBrushFactors(double factor1, double factor2);
    double GetBrushFactor1() const { return m_brushFactor1; }
    double GetBrushFactor2() const { return m_brushFactor2; }
    void SetSymmetry(const CSymmetryRuler& ruler) { m_symmetry = ruler; }
    void GetSymmetry(CSymmetryRuler& ruler) const { ruler = m_symmetry; }
    void SetDrawType(int32_t type) { m_drawType = type; }
    int32_t GetDrawType() const { return m_drawType; }
    // Blur, finger, mix, copy stamp and pattern: the brush tool erases with the eraser instead.
    bool IsBlendingType() const;
    void SetEraseMode(uint8_t on) { m_eraseMode = on; }
    bool IsEraseMode() const { return m_eraseMode != 0; }
    void SetProtectAlpha(uint8_t on) { m_protectAlpha = on; }
    bool IsProtectAlpha() const { return m_protectAlpha != 0; }
    // The pattern sources of type 17: 32-, 8- and 1-bit, each optional.
    void SetPatternImages(CImage32* image32, CImage8* image8, CImage1* image1);
    uint32_t StartStrokeClock();
    void SetAreaOrigin(int32_t x, int32_t y);
    int32_t GetAreaOriginX() const { return m_originX; }
    int32_t GetAreaOriginY() const { return m_originY; }
    // Each binds the target of one kind; the brush is not used.
    void SetTarget64(CMangaDoc* doc, CImageTile64* layer, CImageTile64* copy, CImageTile8* mask,
                     CStrokeBuffer* buffer, CBrushInfo* brush);
    void SetTarget32(CMangaDoc* doc, CImageTile32* layer, CImageTile32* copy, CImageTile8* mask,
                     CStrokeBuffer* buffer, CBrushInfo* brush);
    void SetTarget16(CMangaDoc* doc, CImageTile16* layer, CImageTile16* copy, CImageTile8* mask,
                     CStrokeBuffer* buffer, CBrushInfo* brush);
    void SetTarget8(CMangaDoc* doc, CImageTile8* layer, CImageTile8* copy, CImageTile8* mask,
                    CStrokeBuffer* buffer, CBrushInfo* brush);
    void SetTarget1(CMangaDoc* doc, CImageTile1* layer, CImageTile1* copy, CImageTile8* mask,
                    CStrokeBuffer* buffer, CBrushInfo* brush);
    const TBrushTarget& GetTarget() const { return m_target; }
    int32_t GetTargetKind() const { return m_targetKind; }
    void SetFirstDabFlags(uint8_t on);

    // ---- drawing; each true when something was drawn ----
    // Every segment of the stroke from a fresh start.
    bool DrawStroke(CPenStroke& stroke, TStrokeColor& color, TRect& rect, CDirtyRegion& region);
    // The segments made final since the last call; start = the sample count
    // before the new samples.
    bool DrawStrokeIncremental(CPenStroke& stroke, TStrokeColor& color, int32_t start, TRect& rect,
                               CDirtyRegion& region);
    // The segment the stroke's newest sample has made final (no later
    // sample moves it), drawn before the sample that would draw it comes:
    // exactly the draw the next incremental draw would make, just earlier.
    // start = the sample count, every earlier segment drawn. That draw then
    // skips the segment, and a draw reaching further goes on with each tip
    // block's dab walk from where it stopped, so the dabs are those of one
    // draw. Only for brushes whose pixels follow from their dabs alone, in
    // order (DrawsAlikeInPieces). True when something was drawn.
    bool DrawSegmentAhead(CPenStroke& stroke, TStrokeColor& color, int32_t start, TRect& rect, CDirtyRegion& region);
    // The stroke's provisional tail: what the incremental draw from start
    // (every earlier segment drawn) draws of the stroke as its samples stand
    // now, the caller having appended the samples that bring it to the
    // resting pen (and taking them away again after the call). What the draw
    // changes is kept: TakeBackTail puts the engine's state, the target and
    // the work images back as they were, so that the draws after it are
    // those a stroke without the tail would make. Only for brushes that
    // draw alike in pieces, and only going on from the last draw; false,
    // nothing kept, otherwise or when the tiles cannot be saved.
    bool DrawTail(CPenStroke& stroke, TStrokeColor& color, int32_t start, TRect& rect, CDirtyRegion& region);
    // Puts back what the tail changed, on the target bound when it was
    // drawn; rect receives the area the tail had applied (target
    // coordinates). False without a tail.
    bool TakeBackTail(TRect& rect);
    bool HasTail() const { return m_tail.m_drawn; }
    // An explicit span, drawn as a replay.
    bool DrawSpan(CPenStroke& stroke, TStrokeColor& color, int32_t first, int32_t end, TRect& rect,
                  CDirtyRegion& region);
    // True when a script's "last" ran.
    bool EndStroke(CPenStroke& stroke, TStrokeColor& color, double x, double y, double pressure);
    // Places every dab of the stroke for one tip block without drawing them;
    // list becomes the tip block's whole dab list. False for an empty stroke.
    bool ComputeDabs(std::vector<TDab>& list, CPenStroke& stroke, TStrokeColor& color, CDirtyRegion& region,
                     int32_t tip);
    // One time-boxed slice of a stored dab list: draws from position on
    // (position 0 restarts the stroke) until more than budgetMs have passed,
    // the list ends (position back to 0) or a dab draws nothing (position
    // past it), then applies what it drew, uniting it into rect and region;
    // true when it applied an area. False, nothing changed, for a stroke
    // without samples or brush, or a position outside the list.
    bool ReplayDabs(std::vector<TDab>& dabs, CPenStroke& stroke, TStrokeColor& color, TRect& rect,
                    CDirtyRegion& region, int32_t& position, uint32_t budgetMs);
    // The span DrawStrokeIncremental draws for a stroke of count samples.
    static void GetIncrementalSpan(const CPenStroke& stroke, int32_t start, int32_t& first, int32_t& end);

    // ---- pipeline steps ----
    // Stroke begin detection; false when the stroke has no sample or no brush.
    bool BeginIfNeeded(CPenStroke& stroke, TStrokeColor& color, int32_t first, int32_t end, CDirtyRegion& region);
    // The per-stroke state, the per-copy records (ResetPerCopy) and the
    // type's stroke start; the dab replay calls it directly. The stroke
    // must have a brush.
    void ResetStroke(CPenStroke& stroke, TStrokeColor& color, CDirtyRegion& region, const TPenSample& firstSample);
    void ResetPerCopy(CPenStroke& stroke, TStrokeColor& color, const TPenSample& firstSample);
    bool DrawDabs(std::vector<TDab>& list, CDirtyRegion& region);
    bool DrawDab(DabRenderer renderer, TDab& dab, CDirtyRegion& region);
    // Composites the region's area into the target; false when it is empty.
    bool UpdateArea(CBrushInfo* brush, TStrokeColor* color, TRect& rect, CDirtyRegion& region);
    // The rectangles the area update applies for a region whose bounds
    // (grown for scripts) are rect, into list.
    void GetAreaRects(const CDirtyRegion& region, const TRect& rect, std::vector<TRect>& list) const;
    // The copy's position of a work-area point. Inline: the placement maps
    // every dab with it.
    void MapToCopy(int32_t copy, double& x, double& y) const
    {
        x += m_originX;
        y += m_originY;
        // The first copy stays where it is on every ruler but tiling.
        if (copy != 0 || m_symmetry.IsTiling())
            m_symmetry.MapPoint(x, y, copy, m_canvasWidth, m_canvasHeight, m_tipStart[0].x, m_tipStart[0].y);
        x -= m_originX;
        y -= m_originY;
    }

    // ---- placement, scripts and area application (their own sources) ----
    // Places the dabs of the span first .. end for one tip block and its
    // symmetry copies, appending them to list and to the block's dab list;
    // false only when interpolating the stroke fails.
    bool PlaceDabs(CPenStroke& stroke, TStrokeColor& color, int32_t first, int32_t end, std::vector<TDab>& list,
                   int32_t tip);
    // Sets the template's distance from the block's last dab and gives it in
    // mean radii of the two dabs (1 while the block's first dab is pending).
    double MeasureDabDistance(TDab& dab, int32_t tip) const;
    // Whether a dab is due at the template: a scripted interval, the block's
    // first dab, or the pen interval mean radii from the block's last dab. A
    // distance plainly short of that needs no root and leaves the template's
    // distance unset; a due template has it.
    bool IsDabDue(TDab& dab, int32_t tip, double interval, bool scripted) const;
    // The step to the next position in sample units.
    double ComputeStep(const CBrushInfo& brush, double radius, double segmentLength, double baseInterval,
                       bool scatter) const;
    // Appends a placed list to the tip block's dab list.
    void AppendDabs(int32_t tip, const std::vector<TDab>& list);
    // Fills the copy's pick-up record from the layer around the mapped first
    // sample (x, y in layer coordinates): a 17 x 17 grid spanning half the
    // brush size, mixed into the fore colour by the type's colour refill.
    void PickupColor(int32_t copy, CPenStroke& stroke, TStrokeColor& color, double x, double y);
    // Appends the centre to the trail (three kept); with three points gives
    // the advance |p1 - p0| / 2r and the band p0 + r na, p1 + r nb,
    // p1 - r nb, p0 - r na. False while the trail has fewer than three.
    static bool AdvanceTrail(TDabTrail& trail, double x, double y, double r, std::vector<TPointD>& points,
                             double& advance);

    // ---- snap-ruler guide (work-area coordinates) ----
    // Builds the guide of a new stroke from the circle, curve or path ruler,
    // the first point and the layer offset; other kinds and no ruler leave it
    // empty.
    void BuildGuidePath(const CSnapRuler* ruler, double x, double y, int32_t offsetX, int32_t offsetY);
    // The samples to append for a new input point: walked along the guide
    // toward the point, the pen values spread from the previous sample over
    // them; the new sample alone without a guide.
    std::vector<TPenSample> MapToGuide(const CSnapRuler* ruler, const TPenSample& sample, const TPenSample& previous);
    const std::vector<TPointD>& GetGuidePath() const { return m_guidePath; }
    int32_t GetGuideIndex() const { return m_guideIndex; }

    // ---- pre-stroke backup (rectangles in document coordinates) ----
    // Copies every cell of the rectangle not yet copied this stroke from the
    // layer image (outside it: transparent black) into a backup image: the
    // 64-bit one (from 64 or 32-bit layers), the 16-bit one (from 8-bit
    // layers), or the tip block's own 64-bit one (kinds 5, 4, 2 and 1); the
    // blurred form also blurs the new cells into the blurred backup image:
    // from 64 and 32-bit layers, and on 8-bit layers from the cells just
    // copied into the tip block's image.
    void BackupLayer64(const TRect& rect);
    void BackupLayer32(const TRect& rect);
    void BackupLayer8(const TRect& rect);
    void BackupLayerTip(const TRect& rect, int32_t tip, int32_t kind);
    void BackupLayerTipBlurred(const TRect& rect, int32_t tip, double radius, int32_t kind);

    // ---- area application (rectangles in layer coordinates) ----
    // Rebuilds the rectangle of the layer image of the kind from the working
    // copy and the work images (see area_plan.h for the choice of steps).
    void ApplyArea64(CBrushInfo* brush, TStrokeColor* color, const TRect& rect);
    void ApplyArea32(CBrushInfo* brush, TStrokeColor* color, const TRect& rect);
    void ApplyArea16(CBrushInfo* brush, TStrokeColor* color, const TRect& rect);
    void ApplyArea8(CBrushInfo* brush, TStrokeColor* color, const TRect& rect);
    void ApplyArea1(CBrushInfo* brush, TStrokeColor* color, const TRect& rect);
    // The unified brush's application for a target kind 1..5.
    void ApplyUnifiedArea(CBrushInfo* brush, TStrokeColor* color, const TRect& rect, int32_t kind);
    // Erases the 16-bit coverage over the document rectangle out of every
    // eligible layer of the document, saving each reached cell's pre-stroke
    // pixels in the layer's backup first.
    void ApplyEraseThrough(CBrushInfo* brush, const TRect& docRect, const CImageTile16& coverage);
    // Liquify: the rectangle, moved by the current layer's offset, goes to
    // the document's liquify application.
    void ApplyLiquifyArea(CBrushInfo* brush, const TRect& rect);
    // The blur brush: the blurred working copy mixed into the layer by the
    // 8-bit coverage (document coordinates).
    void MixBlur8(const TRect& rect, CImageTile8& layer, const CImageTile8& blur, const CImageTile8& copy,
                  const CImageTile8& coverage);
    void MixBlur32(const TRect& rect, CImageTile32& layer, const CImageTile32& blur, const CImageTile32& copy,
                   const CImageTile8& coverage);
    void MixBlur64(const TRect& rect, CImageTile64& layer, const CImageTile64& blur, const CImageTile64& copy,
                   const CImageTile8& coverage);
    // The pattern brush: the brush's first tip image, else the pattern
    // images, repeated from the layer's origin, painted through the coverage.
    void ApplyPattern1(CBrushInfo* brush, const TRect& rect);
    void ApplyPattern8(CBrushInfo* brush, const TRect& rect);
    void ApplyPattern32(CBrushInfo* brush, TStrokeColor* color, const TRect& rect);
    // The inputs of the area plan as the engine stands.
    TAreaState GetAreaState() const;

    // ---- queries ----
    const TRect& GetDirtyBounds() const { return m_dirtyBounds; }
    const CDirtyRegion& GetDirtyRegion() const { return m_dirtyRegion; }
    void ClearDirty();
    // A copy of the tip block's dab list (empty for a bad index).
    std::vector<TDab> GetDabList(int32_t tip) const;
    void ClearDabList(int32_t tip);
    // Sum of the distances between consecutive dab centres; 0 below two dabs.
    double GetStrokeLength(int32_t tip) const;
    // Sum of the dabs' distances to their previous dab; 0 below two dabs.
    double GetDabDistanceSum(int32_t tip) const;
    // -1 for an empty list, else the nearest dab, the earliest on ties.
    int32_t FindNearestDab(int32_t tip, double x, double y) const;
    // The per-copy dab counters of a tip block.
    std::vector<int32_t> GetDabCounters(int32_t tip) const;
    int32_t GetTargetWidth() const;
    int32_t GetTargetHeight() const;
    TBrushScriptSlot& GetScriptSlot(int32_t index) { return m_scripts[static_cast<size_t>(index)]; }
    int32_t GetScriptSlotCount() const { return static_cast<int32_t>(m_scripts.size()); }
    TBrushScriptState& GetScriptState() { return m_scriptState; }
    int32_t GetCurrentCopy() const { return m_currentCopy; }
    bool IsSingleCopy() const { return m_symmetry.GetCopyCount() == 1; }
    bool IsFirstCopy() const { return m_currentCopy == 0; }
    uint32_t GetStrokeStartTime() const { return m_strokeTime; }
    double GetStrokeRandom() const { return m_strokeRandom; }
    // The texture offset of a tip block, chosen at stroke start.
    int32_t GetTexOffsetX(int32_t tip) const { return m_texOffset[tip][0]; }
    int32_t GetTexOffsetY(int32_t tip) const { return m_texOffset[tip][1]; }
    TDabTrail& GetTrail(int32_t tip, int32_t copy);
    TPickupColor& GetPickupColor(int32_t copy) { return m_pickup[static_cast<size_t>(copy)]; }
    int32_t GetPickupCount() const { return static_cast<int32_t>(m_pickup.size()); }
    int32_t GetTrailCount(int32_t tip) const { return static_cast<int32_t>(m_trails[tip].size()); }
    const TPixel64& GetTipColor(int32_t tip) const { return m_tipColor[tip]; }
    double GetTipRandom(int32_t tip) const { return m_tipRandom[tip]; }
    int32_t GetLastEnd() const { return m_lastEnd; }
    bool IsFirstDab(int32_t tip) const { return m_firstDab[tip] != 0; }
    const TPointD& GetTipStart(int32_t tip) const { return m_tipStart[tip]; }

    // Whether a brush type may paint on a target of the depth code (1, 8,
    // 16 for a layer mask, 32, 64; 0 otherwise).
    static bool CanDrawOnDepth(int32_t brushType, int32_t depth);

    // ---- brush scripts (one slot per symmetry copy) ----
    // Prepares the slot of the current copy: a fresh sandboxed state running
    // the brush's script file; copy 0 first releases every slot, resets the
    // script values and begins the stroke's script budget.
    void PrepareScript(CPenStroke& stroke);
    // Resets every slot, frees the colour and mask script images and clears
    // the current engine when it is this one.
    void DestroyScriptSlots();
    // Each prepares slot 0 for the stroke's brush, calls one script function
    // and releases every slot; true when the function ran and its results
    // could be read.
    // "main"(0, 0, 1), a trial run; a failure leaves its message as the error text.
    bool CallMain(CPenStroke& stroke);
    // "param1".."param10" for index 0..9 (any other index: "param1"): name,
    // range and default; the range is put in order and into 0..100.
    bool CallParam(CPenStroke& stroke, int32_t index, WString& name, int32_t& minimum, int32_t& maximum,
                   int32_t& value);
    bool CallUseBase(CPenStroke& stroke, bool& useBase);
    // Size clamped to 0.1..2000, the minimum-size ratio to 0..1.
    bool CallDefaultSize(CPenStroke& stroke, double& size, double& minRatio);
    bool CallDefaultName(CPenStroke& stroke, WString& name);
    const CBrushScriptLimits& GetScriptLimits() const { return m_scriptLimits; }
    void AddScriptRect(const TRect& rect);
    void AddScriptPixel(int32_t x, int32_t y);
    // Empties the backup region and the three tip backup regions.
    void ClearBackupRegions();

    // ---- wet, mixing, tip-image and roller renderers ----
    // The radius factor of size-boosted tip blocks (1.5).
    double GetSizeBoost() const { return m_sizeBoost; }
    // The backup region restarts empty with the size of the backup image
    // (the first dab of a stroke that reads the canvas).
    void InitBackupRegion(int32_t width, int32_t height);
    // The same for a tip block's own backup region and image.
    void InitTipBackupRegion(int32_t tip);

private:
    bool DrawRange(CPenStroke& stroke, TStrokeColor& color, int32_t first, int32_t end, TRect& rect,
                   CDirtyRegion& region);
    // Whether a stroke of the brush comes out the same however its span is
    // cut into draws, given the same dabs: one tip block and one copy (the
    // dabs keep their order), a type whose dabs read nothing a draw applied
    // (they paint the work images; the air brush on 1-bit layers paints the
    // layer itself, in the same order), and an area application that
    // rebuilds the layer from the working copy and those images (the draws'
    // applications add up to one).
    bool DrawsAlikeInPieces(const CBrushInfo& brush) const;
    // The start of a tip block's dab walk over a span from first: first with
    // a fresh template, or, going on after a segment drawn ahead, where the
    // last walk stopped with the template as it left it.
    double StartWalk(TDab& dab, int32_t tip, int32_t first) const;
    void EndWalk(const TDab& dab, int32_t tip, double position);
    // The layer image's size of the current kind; 1 x 1 without one.
    void GetTargetSize(int32_t& width, int32_t& height) const;
    void BindTarget(int32_t kind, CMangaDoc* doc, CImageTile8* mask, CStrokeBuffer* buffer);
    void BeginTipBlocks(CPenStroke& stroke, TStrokeColor& color, const TPenSample& firstSample);
    void ApplyAreaForKind(CBrushInfo* brush, TStrokeColor* color, const TRect& rect);
    // The tail's keeping (stroke_tail.cpp): the state before it, the tiles
    // a placed dab list will draw on (false when they cannot all be
    // copied), and the way back (the tiles put back, or only freed).
    void SaveTailState(CBrushInfo& brush);
    void RestoreTailState();
    bool SaveTailTiles(const std::vector<TDab>& list);
    void RestoreTailTiles(bool putBack);
    // Unified, liquify and erase-through; false for any other action.
    bool ApplyAreaElsewhere(const TAreaPlan& plan, CBrushInfo* brush, TStrokeColor* color, const TRect& rect);
    // Runs the plan's steps for the rectangle on the layer image of a kind.
    template <class TTile>
    void RunAreaPlan(const TAreaPlan& plan, TTile& layer, const TTile* copy, const TRect& rect);
    template <class TTile>
    void ApplyBlurArea(CBrushInfo* brush, const TRect& rect, TTile& layer, const TTile* copy, TTile& blur);
    // Copies the new cells of the rectangle from the layer image into the backup image.
    template <class TLayer, class TBackup>
    void BackupCells(CDirtyRegion& region, const TRect& rect, const TLayer* layer, TBackup& backup);
    void SetScriptHostValues(const CBrushInfo& brush, const TStrokeColor& color);
    bool IsScatterDrawBlock(const CBrushInfo& brush, int32_t tip) const;
    // The number of dabs a placement puts down for the block; carries the fraction.
    int32_t TakeDabCount(CBrushInfo& brush, const TDab& dab, int32_t first, int32_t tip) const;
    // The gate and draw-count conditions of placing the template.
    // gated: IsGatedBlock for the block, fixed while a placement call runs.
    bool MayPlace(const CBrushInfo& brush, const TDab& dab, int32_t tip, bool gated);
    // The block's last dab as the due test reads it (defined and used in the placement source).
    inline TLastDab GetLastDab(int32_t tip) const;
    // The rest of a due template at t of segment index, but its opacity.
    void FillDabState(TDab& dab, const CStrokeSegment& segment, int32_t index, double t) const;
    // The stroke's interpolated length of segment index, kept for the last index asked.
    double GetSegmentLength(const CPenStroke& stroke, int32_t index);
    void FillOpacity(const CBrushInfo& brush, TDab& dab, double pressure, double speed, int32_t tip) const;
    // The symmetry copies of the n base dabs of list, then the base dabs mapped to copy 0.
    void AddSymmetryCopies(std::vector<TDab>& list, int32_t tip);
    int32_t GetMirrorKind(int32_t copy) const;
    void CreateScriptImages();
    // One step of the guide index toward the point (the nearest point when
    // unset); false without a guide.
    bool StepGuide(const CSnapRuler& ruler, double x, double y);
    bool IsGuideClosed(const CSnapRuler& ruler) const;
    // PrepareScript without beginning a budget.
    void LoadScriptSlot(CPenStroke& stroke);
    // Prepares slot 0 and makes the call; every slot is released after it.
    // The one-off calls of an engine share one script budget.
    TScriptCallResult CallScriptOnce(CPenStroke& stroke, TScriptCall& call, std::string& error);

    int32_t m_texOffset[kTipCount][2] = {};
    int32_t m_drawType = kNoDrawType;
    int32_t m_targetKind = kTargetNone;
    CSnapRuler* m_snapRuler = nullptr;
    std::vector<TPointD> m_guidePath;
    int32_t m_guideIndex = -1;
    int32_t m_canvasWidth = 100;
    int32_t m_canvasHeight = 100;
    int32_t m_canvasDpi = 600;
    double m_viewAngle = 0.0;
    double m_viewZoom = 1.0;
    double m_brushFactor1 = 1.0;
    double m_brushFactor2 = 1.0;
    CSymmetryRuler m_symmetry;
    uint8_t m_replay = 0;
    double m_sizeBoost = 1.5;
    uint8_t m_protectAlpha = 0;
    uint8_t m_eraseMode = 0;
    // Guarded by m_dabMutex.
    std::vector<TDab> m_dabs[kTipCount];
    std::vector<int32_t> m_dabCounters[kTipCount];
    uint32_t m_strokeTime = 0;
    double m_strokeRandom = 0.0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    TBrushTarget m_target;
    CImage32* m_pattern32 = nullptr;
    CImage8* m_pattern8 = nullptr;
    CImage1* m_pattern1 = nullptr;
    TRect m_dirtyBounds;
    CDirtyRegion m_dirtyRegion;
    CDirtyRegion m_backupRegion;
    CDirtyRegion m_tipBackupRegions[kTipCount];
    std::vector<TDabTrail> m_trails[kTipCount];
    std::vector<TPickupColor> m_pickup;
    // Shared by every slot's state; outlives them.
    CBrushScriptLimits m_scriptLimits;
    std::vector<TBrushScriptSlot> m_scripts;
    int32_t m_currentCopy = 0;
    uint8_t m_firstDab[kTipCount] = {1, 1, 1};
    uint8_t m_gateOpen[kTipCount] = {};
    TPointD m_tipStart[kTipCount];
    TPointD m_lastDabPos[kTipCount];
    double m_lastDabRadius[kTipCount] = {};
    int32_t m_lastEnd = kNoSample;
    // The span drawn ahead of the sample that makes it due; kNoSample when none.
    int32_t m_aheadFirst = kNoSample;
    int32_t m_aheadEnd = kNoSample;
    // Set while the walks go on from where they stopped.
    uint8_t m_resumeWalk = 0;
    // Where each tip block's last walk stopped, and its template then.
    double m_walkEnd[kTipCount] = {};
    TDab m_walkDab[kTipCount];
    int32_t m_cachedSegment = kNoSample;
    double m_cachedSegmentLength = 0.0;
    // The dabs DrawRange places for one tip block and draws.
    std::vector<TDab> m_rangeDabs;
    // The area update's rectangles: every event reuses their storage.
    std::vector<TRect> m_areaRects;
    TPixel64 m_tipColor[kTipCount];
    double m_tipRandom[kTipCount] = {};
    TBrushScriptState m_scriptState;
    TStrokeTail m_tail;
    mutable std::mutex m_dabMutex;
};

} // namespace vask
