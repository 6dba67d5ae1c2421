// The commit of the points a polyline tool collected.
#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/edit/add_shape.h"
#include "_manga/edit/brush_along_shape.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/lasso_fill.h"
#include "_manga/edit/select_shapes.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input_flags.h"
#include "_manga/brush/tool_state.h"

namespace vask {

namespace {

// The fill modes form an if-else chain, so at most one edit takes the points. With no fill mode
// on, nothing happens, which lets CommitPolyline call this for whatever tool is active. The lasso
// uses its own opacity setting; the other three share m_fillAlpha.
void CommitFillPolyline(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour)
{
    const CToolState* state = edit->GetToolState();
    const CBrushEnv* env = edit->GetEnv();
    if (state->IsFillPolygon())
        AddPolygonTool(edit, points, colour, env->m_fillAlpha);
    else if (state->IsFillLine() || state->IsFillLine2())
        AddLine(edit, points, colour, env->m_fillAlpha);
    else if (state->IsFillFrame())
        AddFrame(edit, points, colour, env->m_fillAlpha);
    else if (state->IsFillLasso())
        LassoFill(edit, points, colour, env->m_fillLassoAlpha);
}

void CommitSelectionPolyline(CMangaEdit* edit, std::vector<TPointD>& points, int32_t mode)
{
    // Other tools leave here with the points untouched, since CommitBrushPolyline still needs
    // them.
    const CToolState* state = edit->GetToolState();
    if (!state->IsSelectPolygon() && !state->IsLasso())
        return;
    if (edit->GetToolInput()->IsNotMovingSelection()) {
        if (state->IsSelectPolygon())
            SelectPolygon(edit, points, mode, true);
        else
            SelectCurve(edit, points, mode);
    }
    // Cleared even when a selection move kept the shape from being selected, so the points are
    // spent either way.
    points.clear();
}

// The brush's shape modes, the mode read again after each stroke.
void CommitBrushPolyline(CMangaEdit* edit, std::vector<TPointD>& points)
{
    if (!edit->GetToolState()->IsBrushGroup())
        return;
    const CBrushEnv* env = edit->GetEnv();
    if (env->m_brushMode == kShapePolyline)
        BrushAlongShape(edit, points, false, false);
    // The outline is closed on a copy: A, B, C is stroked as A, B, C, A while the collected points
    // stay as they were. The empty test comes first because front() needs an element.
    if (env->m_brushMode == kShapePolygon && !points.empty()) {
        std::vector<TPointD> closed = points;
        closed.push_back(points.front());
        BrushAlongShape(edit, closed, false, false);
    }
    if (env->m_brushMode == kShapeCurve)
        BrushAlongShape(edit, points, false, true);
}

} // namespace

uint32_t CMangaEdit::CommitPolyline()
{
    // Returns before the wait cursor and the repaint, so a commit with nothing collected reports
    // no change.
    if (m_polyline.empty())
        return 0;
    CWaitCursorScope wait;
    const int32_t mode = GetSelectionCombineMode();
    const int32_t colour = static_cast<int32_t>(GetPressOptions().GetPaintColor());
    CommitFillPolyline(this, m_polyline, colour);
    CommitSelectionPolyline(this, m_polyline, mode);
    CommitBrushPolyline(this, m_polyline);
    // Emptied for all tools, so a second commit finds no points and returns 0.
    m_polyline.clear();
    m_view->Update();
    return kToolFlagLayer | kToolFlagObject | kToolFlagNavi;
}

} // namespace vask
