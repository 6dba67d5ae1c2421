// The snap sets of a document: the ruler stored under a name, loaded back
// from the Snap menu's ten entries, and the list edited.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/ruler/saved_snap.h"
#include "_manga/document/manga_doc.h"
#include "dialogs/dialog_snap.h"
#include "canvas_dialogs/dialog_snap_edit.h"
#include "host/snap_set_label.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QLineEdit>

namespace {

// Keeps a document's saved rulers with the latest saved or loaded one in front, and cuts the list
// to this length after a save. The methods change the list in place through the reference
// snapSetsOf returns, so there is no separate step that writes it back. Saving copies the ruler in
// use into a new first entry; loading moves an entry to the front, copies it into the ruler and
// then brings the snap buttons into line.
const size_t kMaxSnapSets = 10;

std::vector<vask::TSavedSnap>& snapSetsOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetDoc()->GetSavedSnaps();
}

} // namespace

// The kind's name is tool text 75 plus the kind. A kind outside the range from SNAP_PARALLEL to
// SNAP_VANISH gets no name, and its label starts with the colon.
QString snapSetLabel(const vask::TSavedSnap& snap)
{
    const bool known = snap.m_kind >= vask::SNAP_PARALLEL && snap.m_kind <= vask::SNAP_VANISH;
    return (known ? textTool(75 + snap.m_kind) : QString()) + QStringLiteral(": ") +
           QString::fromStdU16String(snap.m_name);
}

void MainWindow::saveSnapSet()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    auto* dialog = new DialogSnap(this);
    dialog->m_editName->setText(toolText(72));
    dialog->m_editName->setFocus(Qt::OtherFocusReason);
    if (dialog->exec() == QDialog::Accepted) {
        vask::TSavedSnap snap;
        snap.FromRuler(*snapRuler());
        snap.m_name = dialog->m_editName->text().toStdU16String();
        std::vector<vask::TSavedSnap>& sets = snapSetsOf(canvas);
        // With ten sets stored, the new one makes eleven and the resize drops the last.
        sets.insert(sets.begin(), snap);
        if (sets.size() > kMaxSnapSets)
            sets.resize(kMaxSnapSets);
    }
    delete dialog;
}

void MainWindow::loadSnap(int index)
{
    WidgetCanvas* canvas = currentCanvas();
    // A stroke under way snaps to the ruler.
    if (canvas == nullptr || isMenuForbidden())
        return;
    std::vector<vask::TSavedSnap>& sets = snapSetsOf(canvas);
    if (index < 0 || static_cast<size_t>(index) >= sets.size())
        return;
    // A copy, not a reference: the erase and insert below shift the elements. Loading index 2 of
    // A, B, C leaves C, A, B, so the same set is then found at index 0.
    const vask::TSavedSnap snap = sets[static_cast<size_t>(index)];
    if (index != 0) {
        sets.erase(sets.begin() + index);
        sets.insert(sets.begin(), snap);
    }
    snap.ToRuler(*snapRuler());
    // The buttons follow the kind just loaded. Going through onSnap instead could start a new
    // placement and clear the loaded points.
    applySnapButton();
    canvas->onUpdateDirty();
}

void MainWindow::onSnapSave()
{
    saveSnapSet();
}

void MainWindow::onSnap0()
{
    loadSnap(0);
}

void MainWindow::onSnap1()
{
    loadSnap(1);
}

void MainWindow::onSnap2()
{
    loadSnap(2);
}

void MainWindow::onSnap3()
{
    loadSnap(3);
}

void MainWindow::onSnap4()
{
    loadSnap(4);
}

void MainWindow::onSnap5()
{
    loadSnap(5);
}

void MainWindow::onSnap6()
{
    loadSnap(6);
}

void MainWindow::onSnap7()
{
    loadSnap(7);
}

void MainWindow::onSnap8()
{
    loadSnap(8);
}

void MainWindow::onSnap9()
{
    loadSnap(9);
}

void MainWindow::onSnapEdit()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    std::vector<vask::TSavedSnap>& sets = snapSetsOf(canvas);
    // The dialog is given the document itself, so this copy is what undoes its changes to the list
    // when it is closed in any way but Accepted.
    const std::vector<vask::TSavedSnap> before = sets;
    auto* dialog = new DialogSnapEdit(this);
    dialog->fillList(canvas->mangaCanvas()->GetDoc());
    if (dialog->exec() != QDialog::Accepted)
        sets = before;
    delete dialog;
}
