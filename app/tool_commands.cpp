// The tool commands: each ends the floating state, asks the gate, sets its
// tool in the engine's tool state and switches to it.
#include "app/main_window.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/brush/tool_state.h"
#include "host/app_context.h"
#include "host/debug_log.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// No brush list change.
const int kNoList = -1;

// Not a copy: the tool commands change the state that strokes read, so a caller has to pass
// switchTool's gate first.
vask::CToolState* toolState()
{
    return vask::GetMangaEngine()->GetToolState();
}

// The shape combo box's index as a sub-kind: 0 rectangle, 1 ellipse, 2 super
// ellipse, 3 polygon.
uint32_t shapeIndex(const QComboBox* box)
{
    // A missing combo box counts as 0, and one with no current entry reports -1. Anything outside
    // 0..3 becomes the rectangle, so both -1 and 4 give 0.
    const int index = box != nullptr ? box->currentIndex() : 0;
    return index >= 0 && index <= 3 ? static_cast<uint32_t>(index) : 0;
}

} // namespace

// Runs the steps the tool commands share, in a fixed order: end the floating state, ask the gate,
// let select change the tool state, then update the index, the bar and, when asked, the brush
// list. Returns false when the gate refuses. In that case tool, bar and list stay as they were, so
// callers touch their own bar's controls only on true.
template <typename TSelect>
bool MainWindow::switchTool(int index, const char* barName, TSelect select, int listKind)
{
    // This comes before the gate, so a refused switch has still ended the floating state.
    endFloating(true);
    // The tool state and the selection-pen settings are the engine's, read by
    // the stroke of every canvas as it draws: a choice waits for every canvas.
    if (isMenuForbidden() || AppContext::instance()->isAnyCanvasDrawing())
        return false;
    // Has to be read before select runs, because setToolIndex is told which tool was left.
    const int previousTool = currentToolIndex();
    select(*toolState());
    const bool selectionPen = index == 12 || index == 13;
    // Tools 12 and 13 are the same engine tool, and this flag alone tells them apart: 12 - 12 = 0
    // selects, 13 - 12 = 1 erases.
    if (selectionPen)
        vask::GetMangaEngine()->GetSettings()->m_selectErase = index - 12;
    // The last argument is true for the path tool 15 and the division tool 16 alone.
    setToolIndex(selectionPen, previousTool, index == 15 || index == 16);
    showToolChoice(index, barName);
    // The eraser passes list 1. The brush, dot, liquify and selection pen tools pass 0, and the
    // others pass kNoList to leave the brush list as it is.
    if (listKind != kNoList)
        selectBrushList(listKind);
    return true;
}

void MainWindow::setBrushTool()
{
    // The edge box belongs to the eraser, which shares BrushBar with the brush. A refused switch
    // must leave it alone, since the old tool is still in use.
    if (switchTool(0, "BrushBar", [](vask::CToolState& t) { t.SetBrushTool(); }, 0))
        barEraserEdge->setEnabled(false);
}

void MainWindow::setEraserTool()
{
    if (switchTool(1, "BrushBar", [](vask::CToolState& t) { t.SetEraserTool(); }, 1))
        barEraserEdge->setEnabled(true);
}

void MainWindow::setDotTool()
{
    switchTool(2, "DotBar", [](vask::CToolState& t) { t.SetDotTool(); }, 0);
}

void MainWindow::setLiquifyTool()
{
    switchTool(3, "LiquifyBar", [](vask::CToolState& t) { t.SetLiquifyTool(); }, 0);
}

void MainWindow::setMoveTool()
{
    switchTool(4, "MoveBar", [](vask::CToolState& t) { t.SetMoveTool(); }, kNoList);
}

void MainWindow::setBucketTool()
{
    switchTool(5, "BucketBar", [](vask::CToolState& t) { t.SetBucketTool(); }, kNoList);
}

void MainWindow::setGradTool()
{
    switchTool(6, "GradBar", [](vask::CToolState& t) { t.SetGradTool(); }, kNoList);
}

void MainWindow::setFillTool()
{
    // The shape is read before the switch starts and captured by value, so select sets the
    // sub-kind shown when the command was given.
    const uint32_t shape = shapeIndex(barFillType);
    const bool switched = switchTool(7, "FillBar", [shape](vask::CToolState& t) {
        t.SetFillRectTool();
        t.SetSubKind(shape);
    }, kNoList);
    // The shape options follow the combo box, so they are enabled only after a successful switch
    // and only if the box exists.
    if (switched && barFillType != nullptr) {
        barFillType->setEnabled(true);
        enableFillShapeOptions();
    }
}

void MainWindow::setFillLassoTool()
{
    switchTool(8, "FillLassoBar", [](vask::CToolState& t) { t.SetFillLassoTool(); }, kNoList);
}

void MainWindow::setSelectTool()
{
    // Works as setFillTool does, but also hands the shape on, so that the options shown match it:
    // with entry 2 chosen, the sub-kind and the options both get 2.
    const uint32_t shape = shapeIndex(barSelectType);
    const bool switched = switchTool(9, "SelectBar", [shape](vask::CToolState& t) {
        t.SetSelectRectTool();
        t.SetSubKind(shape);
    }, kNoList);
    if (switched && barSelectType != nullptr) {
        barSelectType->setEnabled(true);
        enableSelectShapeOptions(static_cast<int>(shape));
    }
}

void MainWindow::setLassoTool()
{
    // The lasso shares SelectBar with the shape selection but has no shape of its own: the combo
    // box is disabled and -1 is passed in place of a shape. setSelectTool enables the box again.
    if (switchTool(10, "SelectBar", [](vask::CToolState& t) { t.SetLassoTool(); }, kNoList) &&
        barSelectType != nullptr) {
        barSelectType->setEnabled(false);
        enableSelectShapeOptions(-1);
    }
}

void MainWindow::setWandTool()
{
    switchTool(11, "WandBar", [](vask::CToolState& t) { t.SetWandTool(); }, kNoList);
}

void MainWindow::setSelectPenTool()
{
    switchTool(12, "SelectPenBar", [](vask::CToolState& t) { t.SetSelectPenTool(); }, 0);
}

void MainWindow::setSelectEraseTool()
{
    // Sets the same engine tool as setSelectPenTool. Index 13 is what makes switchTool turn
    // erasing on.
    switchTool(13, "SelectPenBar", [](vask::CToolState& t) { t.SetSelectPenTool(); }, 0);
}

void MainWindow::setTextTool()
{
    switchTool(14, "TextBar", [](vask::CToolState& t) { t.SetTextTool(); }, kNoList);
}

void MainWindow::setPathTool()
{
    switchTool(15, "PathBar", [](vask::CToolState& t) { t.SetPathTool(); }, kNoList);
}

void MainWindow::setDivTool()
{
    switchTool(16, "DivideBar", [](vask::CToolState& t) { t.SetDivTool(); }, kNoList);
}

void MainWindow::setSpoitTool()
{
    switchTool(17, "SpoitBar", [](vask::CToolState& t) { t.SetSpoitTool(); }, kNoList);
}

void MainWindow::setHandTool()
{
    switchTool(18, "NullBar", [](vask::CToolState& t) { t.SetHandTool(); }, kNoList);
}

// Goes through the tools' own commands, so the floating state, the gate and the bar controls are
// handled as for a click. The caller learns of a refusal only by comparing currentToolIndex before
// and after.
void MainWindow::setTool(int index)
{
    // A switch rather than a table of member-function pointers: GCC's
    // bounds sanitizer reports calls through such a table as out of bounds.
    switch (index) {
    case 0: setBrushTool(); break;
    case 1: setEraserTool(); break;
    case 2: setDotTool(); break;
    case 4: setMoveTool(); break;
    case 5: setBucketTool(); break;
    case 6: setGradTool(); break;
    case 7: setFillTool(); break;
    case 9: setSelectTool(); break;
    case 10: setLassoTool(); break;
    case 11: setWandTool(); break;
    case 12: setSelectPenTool(); break;
    case 13: setSelectEraseTool(); break;
    case 14: setTextTool(); break;
    case 15: setPathTool(); break;
    case 16: setDivTool(); break;
    case 17: setSpoitTool(); break;
    case 18: setHandTool(); break;
    default: break;
    }
}

// Lends the pen's tail an erasing tool and gives the former tool back afterwards. Starting from
// the brush, true stores 0 in penTailTool and switches to 1, and false calls setTool(0).
// penTailActive marks that a tool is waiting to be restored.
void MainWindow::switchPenTail(bool tail)
{
    if (huionTablet)
        return;
    const int current = currentToolIndex();
    if (tail) {
        // If an erasing tool is already chosen there is nothing to switch. penTailActive stays
        // false, so the end of the tail leaves that tool alone.
        if (penTailActive || current == 1 || current == 13)
            return;
        // The selection pen turns into its own erasing form, 13, so the tail edits the selection
        // and not the layer.
        if (current == 12)
            setSelectEraseTool();
        else
            setEraserTool();
        // An unchanged index means the gate refused. The tail then isn't marked active, and a
        // later call may try again.
        if (currentToolIndex() != current) {
            penTailActive = true;
            penTailTool = current;
        }
        debugLog(QStringLiteral("Begin Tail"));
    } else {
        if (!penTailActive)
            return;
        setTool(penTailTool);
        // A refused return keeps the flag and penTailTool, so the next call with false tries
        // again.
        if (currentToolIndex() != current)
            penTailActive = false;
        debugLog(QStringLiteral("End Tail"));
    }
}

void MainWindow::onSnapAdd3D()
{
    // The path tool is asked for after the layer has been added, and it passes switchTool's gate
    // on its own.
    addLayerOfKind(10);
    setTool(15);
}
