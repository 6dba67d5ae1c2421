/*
 * Lists a document's saved snap sets and deletes the chosen one at once. The list holds only
 * labels, so the item's index is the sole link to the set in the document's vector. fillList must
 * therefore have been run on the current canvas's document before onRemove is used.
 */
#include "canvas_dialogs/dialog_snap_edit.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/ruler/saved_snap.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "host/snap_set_label.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int kSnapEditTitle = 4200;
constexpr int kSnapEditDelete = 4201;

} // namespace

DialogSnapEdit::DialogSnapEdit(QWidget* parent)
    : OptionDialog(parent), m_list(new QComboBox), m_delete(new QPushButton(textGeneral(kSnapEditDelete)))
{
    QHBoxLayout* listRow = addRow();
    listRow->addWidget(m_list, 3);
    listRow->addWidget(m_delete, 1);
    addOkCancelRow();
    installLayout(textGeneral(kSnapEditTitle));
    connect(m_delete, SIGNAL(clicked(bool)), this, SLOT(onRemove(bool)));
}

QSize DialogSnapEdit::sizeHint() const
{
    return QSize(vask::ScaleUI(300), vask::ScaleUI(1));
}

void DialogSnapEdit::fillList(vask::CMangaDoc* doc)
{
    m_list->clear();
    // Added in vector order, so item i stands for set i.
    for (const vask::TSavedSnap& snap : doc->GetSavedSnaps())
        m_list->addItem(snapSetLabel(snap));
}

void DialogSnapEdit::onRemove(bool)
{
    CWindowHost* main = windowHost();
    WidgetCanvas* canvas = main != nullptr ? main->currentCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    // A reference to the document's own list; a copy here would leave the document unchanged.
    std::vector<vask::TSavedSnap>& sets = canvas->mangaCanvas()->GetDoc()->GetSavedSnaps();
    const int index = m_list->currentIndex();
    // The index is -1 when the combo box is empty, and it may exceed the list if the document's
    // sets have changed since fillList.
    if (sets.empty() || index < 0 || static_cast<size_t>(index) >= sets.size())
        return;
    sets.erase(sets.begin() + index);
    // Removed from both at the same index, which keeps the later items aligned with their sets.
    m_list->removeItem(index);
}
