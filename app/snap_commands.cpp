// The Snap menu and the snap buttons: choosing the ruler kind, starting the
// placement of its points, and stroking the brush along the curve ruler.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/edit/brush_along_shape.h"
#include "_manga/tool/edit_frame.h"
#include "host/update_flags.h"
#include "canvas_window/widget_canvas.h"

#include <QAction>

#include <cmath>

// The commands here all work on the ruler this method picks: the current document's, or the
// engine's own when there is no current canvas. The ten choice slots go through chooseSnap to
// onSnap, which checks the buttons, sets the ruler kind and may start point placement through
// onSnapSettingButton; updateSnapButton then decides whether the setting button is enabled.
// Choices are numbered 1 to 10 and ruler kinds 0 to 9, so a kind is the choice less one. The
// ruler's m_editing, nonzero during a placement, is shared by these methods and has to be settled
// before updateSnapButton reads it.
vask::CSnapRuler* MainWindow::snapRuler() const
{
    WidgetCanvas* canvas = currentCanvas();
    return canvas != nullptr ? canvas->mangaCanvas()->GetDoc()->GetSnapRuler()
                             : vask::GetMangaEngine()->GetSnapRuler();
}

// A number outside 1 to 10 unchecks all ten buttons and leaves the ruler as it was.
void MainWindow::onSnap(int number)
{
    if (isMenuForbidden())
        return;
    // Ordered by ruler kind: snapCurve is choice 7, index 6 and kind 6. applySnapButton relies on
    // the same order.
    QAction* const actions[] = {snapOff, snapPara, snapXY, snapFour, snapRadial,
                                snapCircle, snapCurve, snap3D, snapGrid, snapGuide};
    for (int m = 1; m <= 10; ++m)
        actions[m - 1]->setChecked(m == number);
    if (number < 1 || number > 10)
        return;
    vask::CSnapRuler* ruler = snapRuler();
    // A placement left unfinished ends with its ruler: its next press would
    // otherwise be swallowed to end it, or adjust the new ruler unasked.
    if (ruler->GetKind() != number - 1)
        ruler->m_editing = 0;
    ruler->SetKind(number - 1);
    // m_editing can still be nonzero here only if the kind was already the curve. Choosing it
    // again ends the placement: five points are kept, while two fall under the minimum below,
    // which clears them and starts over.
    if (number == 7 && ruler->m_editing != 0 && !ruler->m_curvePoints.empty())
        ruler->m_editing = 0;
    snapSetting->setEnabled(ruler->HasSettings());
    if ((number == 4 && ruler->m_vanishCount <= 3) || (number == 7 && ruler->m_curvePoints.size() < 3))
        onSnapSettingButton();
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->onUpdateDirty();
}

void MainWindow::chooseSnap(int number)
{
    onSnap(number);
    updateSnapButton();
}

void MainWindow::onSnapOff()
{
    chooseSnap(1);
}

void MainWindow::onSnapParaButton()
{
    chooseSnap(2);
}

void MainWindow::onSnapXY()
{
    chooseSnap(3);
}

void MainWindow::onSnapFour()
{
    chooseSnap(4);
}

void MainWindow::onSnapRadial()
{
    chooseSnap(5);
}

void MainWindow::onSnapCircle()
{
    chooseSnap(6);
}

void MainWindow::onSnapCurve()
{
    chooseSnap(7);
}

void MainWindow::onSnap3D()
{
    chooseSnap(8);
}

void MainWindow::onSnapGrid()
{
    chooseSnap(9);
}

void MainWindow::onSnapGuide()
{
    chooseSnap(10);
}

void MainWindow::onSnapParaShortcut()
{
    onSnap(2);
    if (WidgetCanvas* canvas = currentCanvas()) {
        vask::CSnapRuler* ruler = snapRuler();
        // Coming from another kind, onSnap has just cleared m_editing, so this starts a placement;
        // using the shortcut again ends it. The anchor stays where it is, unlike in
        // onSnapSettingButton.
        ruler->m_editing = ruler->m_editing != 0 ? 0 : 1;
        canvas->onUpdate();
    }
    updateSnapButton();
}

void MainWindow::onSnapSettingButton()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || isMenuForbidden())
        return;
    vask::CSnapRuler* ruler = snapRuler();
    ruler->m_editing = 1;
    if (ruler->IsParallel()) {
        const vask::TPointD center = canvas->mangaCanvas()->GetView()->GetCenter();
        // Truncation goes towards zero: a view centre of (100.7, -3.5) puts the anchor at (100,
        // -3).
        ruler->m_anchorX = static_cast<int32_t>(std::trunc(center.x));
        ruler->m_anchorY = static_cast<int32_t>(std::trunc(center.y));
    } else if (ruler->IsVanishingPoint()) {
        ruler->m_vanishCount = 0;
    } else if (ruler->IsCurve()) {
        ruler->m_curvePoints.clear();
        ruler->m_referencePoints.clear();
    }
    canvas->onUpdate();
    updateSnapButton();
}

void MainWindow::updateSnapButton()
{
    const vask::CSnapRuler* ruler = snapRuler();
    const int32_t kind = ruler->GetKind();
    // Kinds 0, 2, 8 and 9 (off, XY, grid, guide) leave the setting button disabled, as does a
    // placement already under way.
    const bool placeable = kind == 1 || (kind >= 3 && kind <= 7);
    snapSetting->setEnabled(ruler->m_editing == 0 && placeable && currentCanvas() != nullptr);
}

void MainWindow::applySnapButton()
{
    QAction* const actions[] = {snapOff, snapPara, snapXY, snapFour, snapRadial,
                                snapCircle, snapCurve, snap3D, snapGrid, snapGuide};
    const int32_t kind = snapRuler()->GetKind();
    // setChecked does not emit triggered, so no snap slot runs and the ruler stays as it was
    // loaded.
    for (int32_t k = 0; k < 10; ++k)
        actions[k]->setChecked(k == kind);
}

void MainWindow::drawAlongSnapCurve(bool fade)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    {
        vask::CWaitCursorScope wait;
        vask::BrushAlongShape(canvas->mangaCanvas()->GetEdit(), snapRuler()->m_curvePoints, fade, true);
    }
    mangaUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD | UpdateFlags::LAYER_R);
}

void MainWindow::onSnapDraw()
{
    drawAlongSnapCurve(false);
}

void MainWindow::onSnapDrawFade()
{
    drawAlongSnapCurve(true);
}
