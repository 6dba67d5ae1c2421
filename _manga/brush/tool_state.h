// The engine's current tool: a tool kind and, for each kind with variants,
// a sub-kind of its own, so that switching back to a kind restores its last
// variant. The main window's tool commands write it on the GUI thread; the
// edit context, the tool input, the drawing tools, the cursor choice and the
// edit operations read it through the small predicates below, the canvas
// event thread too (hover moves), so every field is a relaxed atomic.
//
// Kinds: 0 brush group (0 brush, 1 eraser, 2 dot pen, 3 clone stamp,
// 4 liquify), 1 shape fill (0 rectangle, 1 ellipse, 2 super-ellipse,
// 3 polygon, 4 line, 5 second line, 6 bucket, 7 frame, 8 rectangle frame,
// 9 ellipse box, 10 fill lasso), 3 path (0 object mode, 1 layer mode, 2..4
// vector edit variants), 4 frame division, 5 selection (0 rectangle,
// 1 ellipse, 2 super-ellipse, 3 polygon, 4 lasso, 5 magic wand, 6 selection
// pen), 6 move (0 layer, 1 rotate variant), 7 view (0 hand, 1 rotate, 2
// eyedropper, 3 zoom in, 4 zoom out, 5 line drag), 8 text, 9 gradation, 10
// reserved. Kind 2 does not occur.
#pragma once

#include <atomic>
#include <cstdint>

namespace vask {

class CBrushEnv;
class CSymmetryRuler;
struct TSymmetryRulers;

// Brush shape modes (the brush environment's brush mode).
enum : int32_t {
    kShapeFreehand = 0,
    kShapeLine = 1,
    kShapePolyline = 2,
    kShapePolygon = 3,
    kShapeRect = 4,
    kShapeEllipse = 5,
    kShapeSuperEllipse = 6,
    kShapeCurve = 7,
};

class CToolState {
public:
    enum : int32_t {
        kBrushGroup = 0,
        kFillGroup = 1,
        kPath = 3,
        kDiv = 4,
        kSelectGroup = 5,
        kMoveGroup = 6,
        kViewGroup = 7,
        kText = 8,
        kGrad = 9,
        kKind10 = 10,
    };

    // The brush (kind 0, sub-kind 0), every sub-kind 0, no emulation.
    CToolState() = default;
    CToolState(const CToolState& other) { Assign(other); }
    CToolState& operator=(const CToolState& other)
    {
        Assign(other);
        return *this;
    }
    // Every field but the edge-pen continuation flag.
    void Assign(const CToolState& other);

    int32_t GetKind() const { return Load(m_kind); }
    // The sub-kind field of the current kind (kinds 0, 1, 3, 5, 6, 7; other
    // kinds leave everything unchanged).
    void SetSubKind(uint32_t value);
    // The sub-kind field of the kind; 0 for kinds without one.
    uint32_t GetSubKind(int32_t kind) const;

    // Keep the edge pen's overlap buffer for the next stroke.
    bool GetEdgePenContinue() const { return m_edgePenContinue.load(std::memory_order_relaxed); }
    void SetEdgePenContinue(bool on) { m_edgePenContinue.store(on, std::memory_order_relaxed); }
    // 0 none; 1, 2, 3 answer the key queries as if Shift, Ctrl or Shift+Ctrl were held.
    uint32_t GetModifierEmulation() const { return Load(m_modifierEmulation); }
    void SetModifierEmulation(uint32_t value) { Store(m_modifierEmulation, value); }

    // ---- setters: the kind and, where it has one, its sub-kind ----
    void SetBrushTool() { SetTool(kBrushGroup, 0); }
    void SetEraserTool() { SetTool(kBrushGroup, 1); }
    void SetDotTool() { SetTool(kBrushGroup, 2); }
    void SetCloneTool() { SetTool(kBrushGroup, 3); }
    void SetLiquifyTool() { SetTool(kBrushGroup, 4); }
    void SetFillRectTool() { SetTool(kFillGroup, 0); }
    void SetFillEllipseTool() { SetTool(kFillGroup, 1); }
    void SetFillSuperEllipseTool() { SetTool(kFillGroup, 2); }
    void SetFillPolygonTool() { SetTool(kFillGroup, 3); }
    void SetFillLineTool() { SetTool(kFillGroup, 4); }
    void SetFillLine2Tool() { SetTool(kFillGroup, 5); }
    void SetBucketTool() { SetTool(kFillGroup, 6); }
    void SetFillFrameTool() { SetTool(kFillGroup, 7); }
    void SetFillRectFrameTool() { SetTool(kFillGroup, 8); }
    void SetFillSub9Tool() { SetTool(kFillGroup, 9); }
    void SetFillLassoTool() { SetTool(kFillGroup, 10); }
    // Keeps pathSub: the path tool reopens in its last mode.
    void SetPathTool() { SetKind(kPath); }
    void SetPathObjectMode() { SetTool(kPath, 0); }
    void SetPathLayerMode() { SetTool(kPath, 1); }
    void SetDivTool() { SetKind(kDiv); }
    void SetSelectRectTool() { SetTool(kSelectGroup, 0); }
    void SetSelectEllipseTool() { SetTool(kSelectGroup, 1); }
    void SetSelectSuperEllipseTool() { SetTool(kSelectGroup, 2); }
    void SetSelectPolygonTool() { SetTool(kSelectGroup, 3); }
    void SetLassoTool() { SetTool(kSelectGroup, 4); }
    void SetWandTool() { SetTool(kSelectGroup, 5); }
    void SetSelectPenTool() { SetTool(kSelectGroup, 6); }
    void SetMoveTool() { SetTool(kMoveGroup, 0); }
    void SetMoveSub1Tool() { SetTool(kMoveGroup, 1); }
    void SetHandTool() { SetTool(kViewGroup, 0); }
    void SetRotateTool() { SetTool(kViewGroup, 1); }
    void SetSpoitTool() { SetTool(kViewGroup, 2); }
    void SetZoomInTool() { SetTool(kViewGroup, 3); }
    void SetZoomOutTool() { SetTool(kViewGroup, 4); }
    void SetViewSub5Tool() { SetTool(kViewGroup, 5); }
    void SetTextTool() { SetKind(kText); }
    void SetGradTool() { SetKind(kGrad); }
    void SetKind10() { SetKind(kKind10); }

    // ---- single-value predicates ----
    bool IsBrushGroup() const { return GetKind() == kBrushGroup; }
    bool IsBrush() const { return Is(kBrushGroup, 0); }
    bool IsEraser() const { return Is(kBrushGroup, 1); }
    bool IsDot() const { return Is(kBrushGroup, 2); }
    bool IsClone() const { return Is(kBrushGroup, 3); }
    bool IsLiquify() const { return Is(kBrushGroup, 4); }
    bool IsFillGroup() const { return GetKind() == kFillGroup; }
    bool IsFillRect() const { return Is(kFillGroup, 0); }
    bool IsFillEllipse() const { return Is(kFillGroup, 1); }
    bool IsFillSuperEllipse() const { return Is(kFillGroup, 2); }
    bool IsFillPolygon() const { return Is(kFillGroup, 3); }
    bool IsFillLine() const { return Is(kFillGroup, 4); }
    bool IsFillLine2() const { return Is(kFillGroup, 5); }
    bool IsBucket() const { return Is(kFillGroup, 6); }
    bool IsFillFrame() const { return Is(kFillGroup, 7); }
    bool IsFillRectFrame() const { return Is(kFillGroup, 8); }
    bool IsFillSub9() const { return Is(kFillGroup, 9); }
    bool IsFillLasso() const { return Is(kFillGroup, 10); }
    bool IsPathTool() const { return GetKind() == kPath; }
    bool IsPathObjectMode() const { return Is(kPath, 0); }
    bool IsPathLayerMode() const { return Is(kPath, 1); }
    bool IsPathSub2() const { return Is(kPath, 2); }
    bool IsPathSub3() const { return Is(kPath, 3); }
    bool IsPathSub4() const { return Is(kPath, 4); }
    bool IsDivTool() const { return GetKind() == kDiv; }
    bool IsSelectGroup() const { return GetKind() == kSelectGroup; }
    bool IsSelectRect() const { return Is(kSelectGroup, 0); }
    bool IsSelectEllipse() const { return Is(kSelectGroup, 1); }
    bool IsSelectSuperEllipse() const { return Is(kSelectGroup, 2); }
    bool IsSelectPolygon() const { return Is(kSelectGroup, 3); }
    bool IsLasso() const { return Is(kSelectGroup, 4); }
    bool IsWand() const { return Is(kSelectGroup, 5); }
    bool IsSelectPen() const { return Is(kSelectGroup, 6); }
    bool IsMoveGroup() const { return GetKind() == kMoveGroup; }
    bool IsMoveLayer() const { return Is(kMoveGroup, 0); }
    bool IsMoveSub1() const { return Is(kMoveGroup, 1); }
    bool IsViewGroup() const { return GetKind() == kViewGroup; }
    bool IsHand() const { return Is(kViewGroup, 0); }
    bool IsRotateTool() const { return Is(kViewGroup, 1); }
    bool IsSpoit() const { return Is(kViewGroup, 2); }
    bool IsZoomIn() const { return Is(kViewGroup, 3); }
    bool IsZoomOut() const { return Is(kViewGroup, 4); }
    bool IsViewSub5() const { return Is(kViewGroup, 5); }
    bool IsTextTool() const { return GetKind() == kText; }
    bool IsGradTool() const { return GetKind() == kGrad; }
    bool IsKind10() const { return GetKind() == kKind10; }

    // ---- composite predicates (env gives the brush shape mode: 0 freehand,
    // 1 line, 2 polyline, 3 polygon, 4 rectangle, 5 ellipse, 6
    // super-ellipse, 7 curve) ----
    bool IsBoxShapeTool() const;
    bool IsBoxShapeTool2() const { return IsBoxShapeTool(); }
    bool IsPolylineTool(const CBrushEnv* env) const;
    bool IsCurveBrush(const CBrushEnv* env) const;
    bool IsLineDragTool(const CBrushEnv* env) const;
    bool EditsCurrentLayer() const;
    bool UsesBrushEngine() const;
    bool IsStrokeTool() const;
    bool IsNotClone() const { return !IsClone(); }
    bool ShowsBrushOutline(bool flag) const;
    bool UsesShapeSymmetry() const;
    bool IsFreehandTool() const;
    bool UsesShapeSnap() const;
    bool IsBrushOrSelectPen() const;
    bool IsRectLikeShape(const CBrushEnv* env) const;
    // With env: the brush group in shape mode 4, 5 or 6; without: IsBoxShapeTool.
    bool IsBoxShapeOrBrushBox(const CBrushEnv* env) const;

    // The ruler of rulers the current tool uses, or null: the brush ruler
    // for the brush group (and for the move and path tools on a pen layer),
    // the shape ruler for the shape tools that use it.
    const CSymmetryRuler* GetSymmetryRuler(bool penLayer, const TSymmetryRulers& rulers) const;
    CSymmetryRuler* GetSymmetryRuler(bool penLayer, TSymmetryRulers& rulers) const;

private:
    static uint32_t Load(const std::atomic<uint32_t>& v) { return v.load(std::memory_order_relaxed); }
    static int32_t Load(const std::atomic<int32_t>& v) { return v.load(std::memory_order_relaxed); }
    template <class T>
    static void Store(std::atomic<T>& v, T value)
    {
        v.store(value, std::memory_order_relaxed);
    }
    void SetKind(int32_t kind) { Store(m_kind, kind); }
    void SetTool(int32_t kind, uint32_t subKind);
    // The sub-kind field of a kind; null for kinds without one.
    std::atomic<uint32_t>* SubKindField(int32_t kind);
    bool Is(int32_t kind, uint32_t subKind) const { return GetKind() == kind && GetSubKind(kind) == subKind; }
    // The brush shape mode, 0 without an environment.
    static int32_t GetShapeMode(const CBrushEnv* env);

    std::atomic<bool> m_edgePenContinue{false};
    std::atomic<int32_t> m_kind{kBrushGroup};
    std::atomic<uint32_t> m_brushSub{0};
    std::atomic<uint32_t> m_fillSub{0};
    std::atomic<uint32_t> m_selectSub{0};
    std::atomic<uint32_t> m_pathSub{0};
    std::atomic<uint32_t> m_moveSub{0};
    std::atomic<uint32_t> m_viewSub{0};
    std::atomic<uint32_t> m_modifierEmulation{0};
};

// Fills ruler for the current tool from rulers: reset (off), then the brush
// ruler for the brush group (or the move and path tools on a pen layer),
// then the shape ruler when the tool uses shape symmetry.
void GetToolSymmetry(CSymmetryRuler& ruler, const CToolState& tools, bool penLayer, const TSymmetryRulers& rulers);

} // namespace vask
