/*
 * Answers what the current tool is and how it behaves, from one kind and a separately remembered
 * sub-kind for six of the kinds. Writes go through SetTool or SetSubKind, and both reads and
 * writes find the sub-kind through SubKindField. The composite predicates combine these values
 * with the environment's brush shape mode, and the symmetry functions at the end use them to pick
 * a ruler.
 */
#include "_manga/brush/tool_state.h"

#include "_manga/brush/brush_env.h"
#include "_manga/ruler/symmetry_ruler.h"

#include <initializer_list>

namespace vask {

namespace {

bool IsOneOf(uint32_t value, std::initializer_list<uint32_t> set)
{
    for (uint32_t v : set) {
        if (v == value)
            return true;
    }
    return false;
}

} // namespace

void CToolState::Assign(const CToolState& other)
{
    // The fields are copied one by one, so a thread reading meanwhile can see the new kind with an
    // old sub-kind.
    Store(m_kind, other.GetKind());
    Store(m_brushSub, Load(other.m_brushSub));
    Store(m_fillSub, Load(other.m_fillSub));
    Store(m_selectSub, Load(other.m_selectSub));
    Store(m_pathSub, Load(other.m_pathSub));
    Store(m_moveSub, Load(other.m_moveSub));
    Store(m_viewSub, Load(other.m_viewSub));
    Store(m_modifierEmulation, other.GetModifierEmulation());
}

std::atomic<uint32_t>* CToolState::SubKindField(int32_t kind)
{
    switch (kind) {
    case kBrushGroup:
        return &m_brushSub;
    case kFillGroup:
        return &m_fillSub;
    case kPath:
        return &m_pathSub;
    case kSelectGroup:
        return &m_selectSub;
    case kMoveGroup:
        return &m_moveSub;
    case kViewGroup:
        return &m_viewSub;
    default:
        return nullptr;
    }
}

void CToolState::SetSubKind(uint32_t value)
{
    if (std::atomic<uint32_t>* field = SubKindField(GetKind()))
        Store(*field, value);
}

uint32_t CToolState::GetSubKind(int32_t kind) const
{
    // The cast only lets the const and non-const callers share one switch; the field is just read
    // here.
    const std::atomic<uint32_t>* field = const_cast<CToolState*>(this)->SubKindField(kind);
    return field != nullptr ? Load(*field) : 0;
}

void CToolState::SetTool(int32_t kind, uint32_t subKind)
{
    // The kind goes first because SetSubKind picks its field by the current kind; in the other
    // order the value would overwrite the variant of the tool being left.
    SetKind(kind);
    SetSubKind(subKind);
}

int32_t CToolState::GetShapeMode(const CBrushEnv* env)
{
    // Without an environment the mode is 0, freehand, so no test for a line, box, polygon or curve
    // shape succeeds.
    return env != nullptr ? env->m_brushMode : 0;
}

bool CToolState::IsBoxShapeTool() const
{
    return (IsFillGroup() && IsOneOf(GetSubKind(kFillGroup), {0, 1, 2, 8, 9})) ||
           (IsSelectGroup() && IsOneOf(GetSubKind(kSelectGroup), {0, 1, 2}));
}

bool CToolState::IsPolylineTool(const CBrushEnv* env) const
{
    const int32_t mode = GetShapeMode(env);
    // The line sub-kinds 4 and 5 and the frame 7 count here along with the polygon 3.
    return (IsFillGroup() && IsOneOf(GetSubKind(kFillGroup), {3, 4, 5, 7})) || IsSelectPolygon() ||
           (IsBrushGroup() && (mode == kShapePolyline || mode == kShapePolygon));
}

bool CToolState::IsCurveBrush(const CBrushEnv* env) const
{
    return IsBrushGroup() && GetShapeMode(env) == kShapeCurve;
}

bool CToolState::IsLineDragTool(const CBrushEnv* env) const
{
    return IsGradTool() || IsViewSub5() || IsDivTool() || (IsBrushGroup() && GetShapeMode(env) == kShapeLine);
}

bool CToolState::EditsCurrentLayer() const
{
    const int32_t kind = GetKind();
    return kind == kBrushGroup || kind == kFillGroup || kind == kPath || kind == kMoveGroup || kind == kText ||
           kind == kGrad;
}

bool CToolState::UsesBrushEngine() const
{
    // The dot pen (sub-kind 2) is left out, while eraser, clone stamp and liquify count;
    // IsStrokeTool is narrower and takes only the brush and the selection pen.
    return (IsBrushGroup() && GetSubKind(kBrushGroup) != 2) || IsSelectPen();
}

bool CToolState::IsStrokeTool() const
{
    return IsBrush() || IsSelectPen();
}

bool CToolState::ShowsBrushOutline(bool flag) const
{
    return IsBrushGroup() || (flag && (IsMoveGroup() || IsPathTool()));
}

bool CToolState::UsesShapeSymmetry() const
{
    // Bucket (6), ellipse box (9) and lasso (10) have no shape symmetry; UsesShapeSnap differs in
    // the fill group by accepting 9 as well.
    return IsFillGroup() && IsOneOf(GetSubKind(kFillGroup), {0, 1, 2, 3, 4, 5, 7, 8});
}

bool CToolState::IsFreehandTool() const
{
    return UsesBrushEngine() || IsFillLasso() || IsLasso();
}

bool CToolState::UsesShapeSnap() const
{
    return (IsFillGroup() && IsOneOf(GetSubKind(kFillGroup), {0, 1, 2, 3, 4, 5, 7, 8, 9})) ||
           (IsSelectGroup() && IsOneOf(GetSubKind(kSelectGroup), {0, 1, 3}));
}

bool CToolState::IsBrushOrSelectPen() const
{
    return IsBrushGroup() || IsSelectPen();
}

bool CToolState::IsRectLikeShape(const CBrushEnv* env) const
{
    const int32_t mode = GetShapeMode(env);
    // Polygons (3) count in both groups, plain ellipses (1) in neither. The shape mode matters for
    // brush and eraser only, not for the rest of the brush group.
    return (IsFillGroup() && IsOneOf(GetSubKind(kFillGroup), {0, 2, 3})) ||
           (IsSelectGroup() && IsOneOf(GetSubKind(kSelectGroup), {0, 2, 3})) ||
           ((IsBrush() || IsEraser()) && (mode == kShapeRect || mode == kShapeSuperEllipse));
}

bool CToolState::IsBoxShapeOrBrushBox(const CBrushEnv* env) const
{
    const int32_t mode = GetShapeMode(env);
    const bool brushBox = mode == kShapeRect || mode == kShapeEllipse || mode == kShapeSuperEllipse;
    return (env != nullptr && IsBrushGroup() && brushBox) || IsBoxShapeTool();
}

const CSymmetryRuler* CToolState::GetSymmetryRuler(bool penLayer, const TSymmetryRulers& rulers) const
{
    // The result points into rulers, so it is valid only as long as that object lives.
    if (IsBrushGroup() || (penLayer && (IsMoveGroup() || IsPathTool())))
        return &rulers.m_brush;
    if (UsesShapeSymmetry())
        return &rulers.m_shape;
    return nullptr;
}

CSymmetryRuler* CToolState::GetSymmetryRuler(bool penLayer, TSymmetryRulers& rulers) const
{
    // The const reference selects the const overload; passing rulers itself would call this
    // function again without end. Casting const away is allowed because the caller's object is not
    // const.
    const TSymmetryRulers& chosenFrom = rulers;
    return const_cast<CSymmetryRuler*>(GetSymmetryRuler(penLayer, chosenFrom));
}

void GetToolSymmetry(CSymmetryRuler& ruler, const CToolState& tools, bool penLayer, const TSymmetryRulers& rulers)
{
    // The reset comes first so that a tool without a ruler does not keep the previous one's
    // settings. The target must not be a member of rulers, or the reset would wipe the source
    // before it is copied.
    ruler = CSymmetryRuler();
    if (const CSymmetryRuler* chosen = tools.GetSymmetryRuler(penLayer, rulers))
        ruler = *chosen;
}

} // namespace vask
