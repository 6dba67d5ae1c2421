/*
 * Exercises CToolState through tables of member function pointers: one pairs each setter with the
 * predicate it must turn on, another lists the expected answers of the composite predicates. A
 * test selects a tool with a setter and then questions the state, directly or together with a
 * brush environment or the symmetry rulers. The tool state is local to each test; the symmetry
 * test alone also changes shared rulers, and it resets them before it ends.
 */
#include "_manga/brush/tool_state.h"

#include "_manga/brush/brush_env.h"
#include "_manga/ruler/symmetry_ruler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vask {
namespace {

// Predicates are const members and setters are not, so the two need separate pointer types.
typedef bool (CToolState::*TPredicate)() const;
typedef void (CToolState::*TSetter)();

// Every single-value predicate with the setter that selects its tool.
struct TToolRow {
    const char* name;
    TSetter set;
    TPredicate is;
};

// Returns a reference to one shared vector, so a row keeps the same address from call to call. The
// setter test relies on this: it recognises its own row by address, and a vector returned by value
// would make that comparison fail for every pair.
const std::vector<TToolRow>& ToolRows()
{
    // Built on the first call and kept for the rest of the run. Two rows must not share a
    // predicate, because both would then answer true for the same tool and break the
    // one-true-per-row rule.
    static const std::vector<TToolRow> rows = {
        {"brush", &CToolState::SetBrushTool, &CToolState::IsBrush},
        {"eraser", &CToolState::SetEraserTool, &CToolState::IsEraser},
        {"dot", &CToolState::SetDotTool, &CToolState::IsDot},
        {"clone", &CToolState::SetCloneTool, &CToolState::IsClone},
        {"liquify", &CToolState::SetLiquifyTool, &CToolState::IsLiquify},
        {"fill rect", &CToolState::SetFillRectTool, &CToolState::IsFillRect},
        {"fill ellipse", &CToolState::SetFillEllipseTool, &CToolState::IsFillEllipse},
        {"fill super", &CToolState::SetFillSuperEllipseTool, &CToolState::IsFillSuperEllipse},
        {"fill polygon", &CToolState::SetFillPolygonTool, &CToolState::IsFillPolygon},
        {"fill line", &CToolState::SetFillLineTool, &CToolState::IsFillLine},
        {"fill line2", &CToolState::SetFillLine2Tool, &CToolState::IsFillLine2},
        {"bucket", &CToolState::SetBucketTool, &CToolState::IsBucket},
        {"fill frame", &CToolState::SetFillFrameTool, &CToolState::IsFillFrame},
        {"fill rect frame", &CToolState::SetFillRectFrameTool, &CToolState::IsFillRectFrame},
        {"fill sub 9", &CToolState::SetFillSub9Tool, &CToolState::IsFillSub9},
        {"fill lasso", &CToolState::SetFillLassoTool, &CToolState::IsFillLasso},
        {"path object", &CToolState::SetPathObjectMode, &CToolState::IsPathObjectMode},
        {"path layer", &CToolState::SetPathLayerMode, &CToolState::IsPathLayerMode},
        {"div", &CToolState::SetDivTool, &CToolState::IsDivTool},
        {"select rect", &CToolState::SetSelectRectTool, &CToolState::IsSelectRect},
        {"select ellipse", &CToolState::SetSelectEllipseTool, &CToolState::IsSelectEllipse},
        {"select super", &CToolState::SetSelectSuperEllipseTool, &CToolState::IsSelectSuperEllipse},
        {"select polygon", &CToolState::SetSelectPolygonTool, &CToolState::IsSelectPolygon},
        {"lasso", &CToolState::SetLassoTool, &CToolState::IsLasso},
        {"wand", &CToolState::SetWandTool, &CToolState::IsWand},
        {"select pen", &CToolState::SetSelectPenTool, &CToolState::IsSelectPen},
        {"move", &CToolState::SetMoveTool, &CToolState::IsMoveLayer},
        {"move sub 1", &CToolState::SetMoveSub1Tool, &CToolState::IsMoveSub1},
        {"hand", &CToolState::SetHandTool, &CToolState::IsHand},
        {"rotate", &CToolState::SetRotateTool, &CToolState::IsRotateTool},
        {"spoit", &CToolState::SetSpoitTool, &CToolState::IsSpoit},
        {"zoom in", &CToolState::SetZoomInTool, &CToolState::IsZoomIn},
        {"zoom out", &CToolState::SetZoomOutTool, &CToolState::IsZoomOut},
        {"view sub 5", &CToolState::SetViewSub5Tool, &CToolState::IsViewSub5},
        {"text", &CToolState::SetTextTool, &CToolState::IsTextTool},
        {"grad", &CToolState::SetGradTool, &CToolState::IsGradTool},
        {"kind 10", &CToolState::SetKind10, &CToolState::IsKind10},
    };
    return rows;
}

// The composite predicates, each row a tool and the expected answers.
struct TCompositeRow {
    const char* name;
    TSetter set;
    // Filled by position in the composite table, so the order here must match the column heading
    // there; two swapped columns would still compile.
    bool box, editsLayer, brushEngine, strokeTool, shapeSymmetry, freehand, shapeSnap, brushOrPen;
};

TEST(ToolStateTest, AfterConstructionTheBrushIsCurrent)
{
    // No setter runs before the checks, so they see exactly what the constructor leaves.
    CToolState tools;
    EXPECT_EQ(tools.GetKind(), 0);
    EXPECT_TRUE(tools.IsBrush());
    // The bound is inclusive: eleven kinds, 0 to 10, are asked for their remembered sub kind.
    for (int32_t kind = 0; kind <= 10; ++kind)
        EXPECT_EQ(tools.GetSubKind(kind), 0u) << kind;
    EXPECT_EQ(tools.GetModifierEmulation(), 0u);
    EXPECT_FALSE(tools.GetEdgePenContinue());
}

// The 37 rows give 37 x 37 = 1369 checks, and a predicate may be true on the diagonal only. This
// catches a setter that picks the wrong sub kind as well as a predicate that accepts too many
// tools.
TEST(ToolStateTest, EachSetterMakesExactlyItsOwnPredicateTrue)
{
    for (const TToolRow& row : ToolRows()) {
        // A new state for each row keeps sub kinds remembered from earlier setters out of the
        // result.
        CToolState tools;
        (tools.*row.set)();
        for (const TToolRow& other : ToolRows())
            EXPECT_EQ((tools.*other.is)(), &other == &row) << row.name << " asks " << other.name;
    }
}

// Each kind remembers its own sub kind, so leaving a kind and coming back restores the last
// choice. The calls below visit several kinds first and look at what was kept afterwards.
TEST(ToolStateTest, SettersKeepTheOtherKindsSubKindsAndThePathMode)
{
    CToolState tools;
    tools.SetDotTool();
    tools.SetWandTool();
    tools.SetPathLayerMode();
    tools.SetBrushTool();
    // Returns to the path tool without naming a mode. The layer mode chosen two calls earlier must
    // still be there, although the brush was current in between.
    tools.SetPathTool();
    EXPECT_TRUE(tools.IsPathLayerMode());
    // The wand was the last selection tool chosen, and its sub kind is 5; the brush and path
    // setters that followed must not have touched it.
    EXPECT_EQ(tools.GetSubKind(CToolState::kSelectGroup), 5u);
    for (int32_t kind : {4, 8, 9})
        EXPECT_EQ(tools.GetSubKind(kind), 0u);
    tools.SetDivTool();
    // Acts on the current kind, here the div tool, which does not take the value: its sub kind
    // stays 0.
    tools.SetSubKind(7);
    EXPECT_EQ(tools.GetSubKind(CToolState::kDiv), 0u);
    tools.SetLassoTool();
    // In the selection group the same call does take effect. It replaces the lasso's sub kind with
    // 2, which is the super ellipse.
    tools.SetSubKind(2);
    EXPECT_TRUE(tools.IsSelectSuperEllipse());
}

// The source gets a non-default value in each of the three places, so a field that was left out of
// the copy would show up as a default in the target.
TEST(ToolStateTest, AssignCopiesAllButTheEdgePenFlag)
{
    CToolState a;
    a.SetFillLassoTool();
    a.SetModifierEmulation(3);
    a.SetEdgePenContinue(true);
    CToolState b;
    b.Assign(a);
    EXPECT_TRUE(b.IsFillLasso());
    EXPECT_EQ(b.GetModifierEmulation(), 3u);
    EXPECT_FALSE(b.GetEdgePenContinue());
}

// The rows include tools that separate similar predicates. Liquify uses the brush engine but is no
// stroke tool, dot counts as brush or pen without using the engine, and the super ellipse
// selection is a box shape without shape snapping.
TEST(ToolStateTest, CompositePredicates)
{
    const TCompositeRow rows[] = {
        // name, set, box, edits, engine, stroke, shapeSym, freehand, shapeSnap, brushOrPen
        {"brush", &CToolState::SetBrushTool, false, true, true, true, false, true, false, true},
        {"dot", &CToolState::SetDotTool, false, true, false, false, false, false, false, true},
        {"liquify", &CToolState::SetLiquifyTool, false, true, true, false, false, true, false, true},
        {"fill rect", &CToolState::SetFillRectTool, true, true, false, false, true, false, true, false},
        {"fill polygon", &CToolState::SetFillPolygonTool, false, true, false, false, true, false, true, false},
        {"bucket", &CToolState::SetBucketTool, false, true, false, false, false, false, false, false},
        {"fill sub 9", &CToolState::SetFillSub9Tool, true, true, false, false, false, false, true, false},
        {"fill lasso", &CToolState::SetFillLassoTool, false, true, false, false, false, true, false, false},
        {"select ellipse", &CToolState::SetSelectEllipseTool, true, false, false, false, false, false, true, false},
        {"select super", &CToolState::SetSelectSuperEllipseTool, true, false, false, false, false, false, false,
         false},
        {"lasso", &CToolState::SetLassoTool, false, false, false, false, false, true, false, false},
        {"select pen", &CToolState::SetSelectPenTool, false, false, true, true, false, true, false, true},
        {"move", &CToolState::SetMoveTool, false, true, false, false, false, false, false, false},
        {"text", &CToolState::SetTextTool, false, true, false, false, false, false, false, false},
        {"hand", &CToolState::SetHandTool, false, false, false, false, false, false, false, false},
    };
    for (const TCompositeRow& row : rows) {
        CToolState tools;
        (tools.*row.set)();
        // The trace lasts until the end of the loop body and adds the tool's name to any failure
        // below, which otherwise would show just the column.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tools.IsBoxShapeTool(), row.box);
        // Both box predicates are held to the same column, so they must agree for each listed
        // tool.
        EXPECT_EQ(tools.IsBoxShapeTool2(), row.box);
        EXPECT_EQ(tools.EditsCurrentLayer(), row.editsLayer);
        EXPECT_EQ(tools.UsesBrushEngine(), row.brushEngine);
        EXPECT_EQ(tools.IsStrokeTool(), row.strokeTool);
        EXPECT_EQ(tools.UsesShapeSymmetry(), row.shapeSymmetry);
        EXPECT_EQ(tools.IsFreehandTool(), row.freehand);
        EXPECT_EQ(tools.UsesShapeSnap(), row.shapeSnap);
        EXPECT_EQ(tools.IsBrushOrSelectPen(), row.brushOrPen);
    }
}

// No setter runs before the loop, so the brush is current and the environment's mode alone decides
// the answers. Modes 4 and 6 are rectangle-like and boxes, while 5 is a box without being
// rectangle-like.
TEST(ToolStateTest, ShapeModePredicatesFollowTheBrushEnvironment)
{
    CBrushEnv env;
    CToolState tools;
    struct {
        int32_t mode;
        bool polyline, curve, lineDrag, rectLike, brushBox;
    } cases[] = {{0, false, false, false, false, false}, {1, false, false, true, false, false},
                 {2, true, false, false, false, false},  {3, true, false, false, false, false},
                 {4, false, false, false, true, true},   {5, false, false, false, false, true},
                 {6, false, false, false, true, true},   {7, false, true, false, false, false}};
    for (const auto& c : cases) {
        env.m_brushMode = c.mode;
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(tools.IsPolylineTool(&env), c.polyline);
        EXPECT_EQ(tools.IsCurveBrush(&env), c.curve);
        EXPECT_EQ(tools.IsLineDragTool(&env), c.lineDrag);
        EXPECT_EQ(tools.IsRectLikeShape(&env), c.rectLike);
        EXPECT_EQ(tools.IsBoxShapeOrBrushBox(&env), c.brushBox);
    }
    // Without an environment the brush is freehand.
    EXPECT_FALSE(tools.IsPolylineTool(nullptr));
    tools.SetDotTool();
    // Mode 4 gave true for the brush above; with the dot tool current the mode no longer counts.
    env.m_brushMode = 4;
    EXPECT_FALSE(tools.IsRectLikeShape(&env));
    tools.SetGradTool();
    // The gradient tool is a line drag by itself, so no environment is needed for the answer.
    EXPECT_TRUE(tools.IsLineDragTool(nullptr));
    tools.SetFillEllipseTool();
    EXPECT_TRUE(tools.IsBoxShapeOrBrushBox(nullptr));
    EXPECT_TRUE(tools.IsBoxShapeOrBrushBox(&env));
    // The argument alone is not enough: fill ellipse refuses the outline even when it is true,
    // whereas the move tool below follows it.
    EXPECT_FALSE(tools.ShowsBrushOutline(true));
    tools.SetMoveTool();
    EXPECT_TRUE(tools.ShowsBrushOutline(true));
    EXPECT_FALSE(tools.ShowsBrushOutline(false));
}

TEST(ToolStateTest, SymmetryChoice)
{
    // The two shared rulers get different modes, so the mode found in the result tells which of
    // them was used.
    GetBrushSymmetry().m_mode = kSymmetryMirror;
    GetShapeSymmetry().m_mode = kSymmetryRotation;
    GetShapeSymmetry().m_divisions = 5;
    CToolState tools;
    CSymmetryRuler ruler;
    struct {
        TSetter set;
        bool penLayer;
        const CSymmetryRuler* chosen;
    } cases[] = {{&CToolState::SetDotTool, false, &GetBrushSymmetry()},
                 {&CToolState::SetMoveTool, true, &GetBrushSymmetry()},
                 {&CToolState::SetPathTool, false, nullptr},
                 {&CToolState::SetFillLineTool, false, &GetShapeSymmetry()},
                 {&CToolState::SetBucketTool, false, nullptr}};
    // The ruler is reused across cases on purpose: the path tool comes after a mirror result and
    // the bucket after a rotation result, so both must actively switch the mode back to off.
    for (const auto& c : cases) {
        (tools.*c.set)();
        // Compares addresses: the choice must be the shared ruler itself, or null when the tool
        // has no symmetry.
        EXPECT_EQ(tools.GetSymmetryRuler(c.penLayer, GetSymmetryRulers()), c.chosen);
        GetToolSymmetry(ruler, tools, c.penLayer, GetSymmetryRulers());
        EXPECT_EQ(ruler.m_mode, c.chosen != nullptr ? c.chosen->m_mode : kSymmetryOff);
    }
    // The rulers outlive this test, so leaving the modes set would carry symmetry into whatever
    // runs next in the process.
    GetBrushSymmetry() = CSymmetryRuler();
    GetShapeSymmetry() = CSymmetryRuler();
}

} // namespace
} // namespace vask
