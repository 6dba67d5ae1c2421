// The layer list's context menu: layer and foreground colours, folders,
// merges, selection from layer pixels, image import, text conversion, the
// debug id editor and the layers' label colours.
#include "panels/widget_layer.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_flip_ops.h"
#include "_manga/edit/layer_merge_ops.h"
#include "_manga/edit/layer_prop_ops.h"
#include "_manga/edit/select_pixels.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "host/debug_log.h"
#include "host/update_flags.h"
#include "dialogs/dialog_layer_id.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "panels/layer_panel_context.h"
#include "controls/ui_hub.h"
#include "panels/widget_color.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// The slot is a SLOT() string, so a misspelt name compiles and fails only at run time with a
// warning. The owner is both parent and receiver, so the actions live as long as the widget and
// are reused by each menu.
QAction* newMenuAction(const QString& text, QWidget* owner, const char* slot)
{
    auto* action = new QAction(text, owner);
    QObject::connect(action, SIGNAL(triggered()), owner, slot);
    return action;
}

// The edit context of the current canvas, null without one or while the
// canvas is busy: the menu's commands then do nothing.
vask::CMangaEdit* commandEdit()
{
    return isLayerPanelBlocked() ? nullptr : layerPanelEdit();
}

// The layer id dialog's entries given to the layer at index as one undo
// step (the layer and the members that follow its id), or refused with a
// message; entries left as they were change nothing.
void applyLayerIds(QWidget* parent, vask::CMangaEdit& edit, int index, const QString& idText,
                   const QString& parentText)
{
    vask::CMangaDoc& doc = *edit.GetDoc();
    const vask::CMangaLayer& layer = *doc.GetLayer(index);
    int32_t id = 0;
    int32_t parentId = 0;
    // CheckLayerIds fills both numbers and returns a message; an empty message means the entries
    // can be used.
    const QString problem = CheckLayerIds(doc, layer, idText, parentText, id, parentId);
    if (!problem.isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Edit Layer ID"), problem);
        return;
    }
    if (id == layer.GetId() && parentId == layer.GetParentId())
        return;
    if (!KeepsTreeSound(doc, index, id, parentId)) {
        QMessageBox::warning(parent, QStringLiteral("Edit Layer ID"),
                             QStringLiteral("A layer must lie inside the folder it belongs to; move it there first."));
        return;
    }
    // The affected layers and their properties are recorded before SetLayerIds changes them; in
    // the other order, undo would store the new ids.
    edit.GetUndo()->PushLayerPropMany(doc, LayersOfIdChange(doc, index), std::string());
    SetLayerIds(doc, index, id, parentId);
}

} // namespace

// Runs once, from the constructor. Enabled and checked states are not set here but by
// prepareLayerMenu each time the menu opens.
void WidgetLayerList::createMenuActions()
{
    m_actFore2Lc = newMenuAction(textLayer(100), this, SLOT(onMenuFore2Lc()));
    m_actLc2Fore = newMenuAction(textLayer(101), this, SLOT(onMenuLc2Fore()));
    m_actCombineInFolder = newMenuAction(textLayer(104), this, SLOT(onMenuCombineInFolder()));
    m_actCancelFolder = newMenuAction(textLayer(112), this, SLOT(onMenuCancelFolder()));
    m_actMergeFolder = newMenuAction(textLayer(110), this, SLOT(onMenuMergeFolder()));
    m_actMergeSelected = newMenuAction(textLayer(111), this, SLOT(onMenuMergeSelected()));
    m_actImportAsSelection = newMenuAction(textLayer(105), this, SLOT(onMenuImportAsSelection()));
    m_actImportAsSelectionAdd = newMenuAction(textLayer(106), this, SLOT(onMenuImportAsSelectionAdd()));
    m_actImportImageFile = newMenuAction(textLayer(107), this, SLOT(onMenuImportImageFile()));
    m_actTextToImage = newMenuAction(textLayer(109), this, SLOT(onMenuTextToImage()));
    m_actEditID = newMenuAction(QStringLiteral("Edit Layer ID..."), this, SLOT(onMenuEditID()));
    // triggered() is connected without arguments and cannot say which colour was chosen, so each
    // has its own slot. Position, text and slot number must agree: entry 3 shows text 123 and
    // calls onMenuUIColor3, which sets colour 3.
    static const char* const colourSlots[11] = {
        SLOT(onMenuUIColor0()), SLOT(onMenuUIColor1()), SLOT(onMenuUIColor2()), SLOT(onMenuUIColor3()),
        SLOT(onMenuUIColor4()), SLOT(onMenuUIColor5()), SLOT(onMenuUIColor6()), SLOT(onMenuUIColor7()),
        SLOT(onMenuUIColor8()), SLOT(onMenuUIColor9()), SLOT(onMenuUIColor10())};
    for (int n = 0; n < 11; ++n) {
        m_actUIColors[static_cast<size_t>(n)] = newMenuAction(textLayer(120 + n), this, colourSlots[n]);
        m_actUIColors[static_cast<size_t>(n)]->setCheckable(true);
    }
}

// Builds a fresh menu around the lasting actions and hands it to the caller. Adding an action to a
// QMenu does not transfer ownership, so deleting the menu leaves the actions usable. Without a
// document every command is disabled.
std::unique_ptr<QMenu> WidgetLayerList::prepareLayerMenu()
{
    const vask::CMangaDoc* doc = layerPanelDoc();
    const vask::CMangaLayer* clicked = doc != nullptr ? doc->GetLayer(m_rightClickedLayer) : nullptr;
    // The colour commands need a clicked layer of one of two kinds as well as at least one
    // selected raster layer.
    const bool colours = clicked != nullptr && (clicked->IsKind1() || clicked->IsKind8()) &&
                         !doc->GetSelectedRasterLayers().empty();
    m_actFore2Lc->setEnabled(colours);
    m_actLc2Fore->setEnabled(colours);
    m_actCombineInFolder->setEnabled(doc != nullptr && doc->CanCombineInFolder());
    m_actCancelFolder->setEnabled(doc != nullptr && doc->CanUngroup());
    m_actMergeFolder->setEnabled(doc != nullptr && doc->CanMergeFolder());
    m_actMergeSelected->setEnabled(doc != nullptr && doc->CanMergeSelected());
    m_actImportAsSelection->setEnabled(doc != nullptr && doc->CanSelectPixels());
    m_actImportAsSelectionAdd->setEnabled(doc != nullptr && doc->CanSelectPixels());
    m_actImportImageFile->setEnabled(doc != nullptr && doc->CanAddLayer());
    m_actTextToImage->setEnabled(clicked != nullptr && clicked->IsText());
    m_actEditID->setEnabled(doc != nullptr);

    std::unique_ptr<QMenu> menu(new QMenu(this));
    // A null entry stands for a separator. The casts are needed because a braced list in a range
    // loop must hold a single type, and a bare nullptr has its own.
    for (QAction* action : {m_actFore2Lc, m_actLc2Fore, static_cast<QAction*>(nullptr), m_actCombineInFolder,
                            m_actCancelFolder, static_cast<QAction*>(nullptr), m_actMergeFolder, m_actMergeSelected,
                            static_cast<QAction*>(nullptr), m_actImportAsSelection, m_actImportAsSelectionAdd,
                            static_cast<QAction*>(nullptr), m_actImportImageFile, static_cast<QAction*>(nullptr),
                            m_actTextToImage}) {
        if (action != nullptr)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
    if (vask::IsDebugLayer()) {
        menu->addSeparator();
        menu->addAction(m_actEditID);
    }
    menu->addSeparator();
    for (int n = 0; n < 11; ++n) {
        QAction* action = m_actUIColors[static_cast<size_t>(n)];
        action->setEnabled(clicked != nullptr);
        // The tick is worked out from the clicked layer's colour on every opening, which also
        // overrides the toggle Qt makes when a checkable action is clicked.
        action->setChecked(clicked != nullptr && clicked->GetUiColor() == vask::GetLayerUIColorOfEntry(n));
        menu->addAction(action);
    }
    return menu;
}

void WidgetLayerList::showLayerMenu(const QPoint& globalPos)
{
    std::unique_ptr<QMenu> menu = prepareLayerMenu();
    // Blocks until the menu closes; the chosen command's slot runs before it returns, and the menu
    // is deleted after that.
    menu->exec(globalPos);
}

// The clicked layer is only a condition here: the call gets the edit context and no layer index.
void WidgetLayerList::onMenuFore2Lc()
{
    // Asked again when the command runs, because the enabled states date from the menu's opening
    // and the canvas may have become busy since.
    vask::CMangaEdit* edit = commandEdit();
    if (edit == nullptr || m_rightClickedLayer < 0)
        return;
    vask::SetLayerColorFromForeground(edit);
    layerPanelUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R | UpdateFlags::CHILD_R);
}

// Reads the clicked layer, which need not be the current one. It changes the brush colour and not
// the document, so only the colour panel is refreshed.
void WidgetLayerList::onMenuLc2Fore()
{
    vask::CMangaEdit* edit = commandEdit();
    const vask::CMangaLayer* clicked = edit != nullptr ? edit->GetDoc()->GetLayer(m_rightClickedLayer) : nullptr;
    if (clicked == nullptr)
        return;
    vask::GetMangaEngine()->GetBrushEnv()->SetForeColor(clicked->GetColor());
    UIHub* hub = UIHub::instance();
    if (hub->m_mainWindow != nullptr && hub->m_widgetColor != nullptr)
        hub->m_widgetColor->updateColor();
}

void WidgetLayerList::onMenuCombineInFolder()
{
    vask::CMangaEdit* edit = commandEdit();
    if (edit == nullptr)
        return;
    // Only the folder operation is timed; the panel update comes after the measurement.
    benchBegin();
    vask::CombineInFolder(edit);
    benchEnd(QStringLiteral("CombineInFolder: "));
    layerPanelUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD | UpdateFlags::LAYER_R);
}

void WidgetLayerList::onMenuCancelFolder()
{
    vask::CMangaEdit* edit = commandEdit();
    if (edit == nullptr)
        return;
    vask::CancelFolder(edit);
    layerPanelUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD_R | UpdateFlags::LAYER_R);
}

// The common frame of both merges, which differ only in the function passed in and the log label.
// Every merge given here must have this exact signature.
void WidgetLayerList::runMerge(void (*merge)(vask::CMangaEdit*), const QString& label)
{
    vask::CMangaEdit* edit = commandEdit();
    if (edit == nullptr)
        return;
    benchBegin();
    merge(edit);
    benchEnd(label);
    // Read after the merge, so the log shows the undo push time next to the total.
    benchLog(QStringLiteral("PushUndo: ") + QString::number(edit->GetUndo()->m_pushTime) + QStringLiteral(" [ms]"));
    benchLog(QString());
    layerPanelUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD_R | UpdateFlags::LAYER_R);
}

void WidgetLayerList::onMenuMergeFolder()
{
    runMerge(vask::MergeFolder, QStringLiteral("MergeFolder: "));
}

void WidgetLayerList::onMenuMergeSelected()
{
    runMerge(vask::MergeMarked, QStringLiteral("MergeSelected: "));
}

// Works on the current layer, not on the remembered right-clicked one. With add set, the pixels
// join the existing selection instead of replacing it.
void WidgetLayerList::selectLayerPixels(bool add)
{
    vask::CMangaEdit* edit = commandEdit();
    if (edit == nullptr)
        return;
    vask::SelectPixels(edit, edit->GetDoc()->GetCurrentIndex(), 0, add);
    layerPanelUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD | UpdateFlags::LAYER_R);
}

void WidgetLayerList::onMenuImportAsSelection()
{
    selectLayerPixels(false);
}

void WidgetLayerList::onMenuImportAsSelectionAdd()
{
    selectLayerPixels(true);
}

void WidgetLayerList::onMenuImportImageFile()
{
    CWindowHost* main = UIHub::instance()->m_mainWindow;
    // The edit context serves only as a gate; the main window's command does the work, so no panel
    // update is made here.
    if (main != nullptr && commandEdit() != nullptr)
        main->onFileOpenAsLayer();
}

void WidgetLayerList::onMenuTextToImage()
{
    CWindowHost* main = UIHub::instance()->m_mainWindow;
    if (main != nullptr && commandEdit() != nullptr)
        main->onLayerConvert32();
}

// Edits the ids of the current layer. The fields start with its present ids, so accepting them
// untouched ends in applyLayerIds without an undo step.
void WidgetLayerList::onMenuEditID()
{
    vask::CMangaEdit* edit = commandEdit();
    const int index = edit != nullptr ? edit->GetDoc()->GetCurrentIndex() : -1;
    vask::CMangaLayer* layer = edit != nullptr ? edit->GetDoc()->GetLayer(index) : nullptr;
    if (layer == nullptr)
        return;
    std::unique_ptr<DialogLayerID> dialog(new DialogLayerID(this));
    dialog->m_editId->setText(QString::number(layer->GetId()));
    dialog->m_editParentId->setText(QString::number(layer->GetParentId()));
    // Index and edit context were taken before the dialog opened and are used again after it
    // closes. The entries go on as text, since applyLayerIds does the checking and reports
    // problems itself.
    if (dialog->exec() == QDialog::Accepted)
        applyLayerIds(this, *edit, index, dialog->m_editId->text(), dialog->m_editParentId->text());
    // The dialog is destroyed before the panels update, rather than at the end of the method.
    dialog.reset();
    layerPanelUpdate(UpdateFlags::LAYER);
}

// n is the menu entry, 0 to 10. It is mapped by the same GetLayerUIColorOfEntry that
// prepareLayerMenu compares with, so the entry chosen for a layer is the one ticked when its menu
// opens again.
void WidgetLayerList::setUIColor(int n)
{
    vask::CMangaEdit* edit = commandEdit();
    if (edit == nullptr)
        return;
    vask::SetLayersUIColor(edit, vask::GetLayerUIColorOfEntry(n));
    layerPanelUpdate(UpdateFlags::LAYER);
}

// This slot and those below differ only in their number. A further colour needs a slot here, its
// place in colourSlots, a text after 130, a larger m_actUIColors and a higher bound in both loops
// over the entries.
void WidgetLayerList::onMenuUIColor0()
{
    setUIColor(0);
}

void WidgetLayerList::onMenuUIColor1()
{
    setUIColor(1);
}

void WidgetLayerList::onMenuUIColor2()
{
    setUIColor(2);
}

void WidgetLayerList::onMenuUIColor3()
{
    setUIColor(3);
}

void WidgetLayerList::onMenuUIColor4()
{
    setUIColor(4);
}

void WidgetLayerList::onMenuUIColor5()
{
    setUIColor(5);
}

void WidgetLayerList::onMenuUIColor6()
{
    setUIColor(6);
}

void WidgetLayerList::onMenuUIColor7()
{
    setUIColor(7);
}

void WidgetLayerList::onMenuUIColor8()
{
    setUIColor(8);
}

void WidgetLayerList::onMenuUIColor9()
{
    setUIColor(9);
}

// The last entry: 10 is the highest index the loops up to 11 reach, and its label is text 130.
void WidgetLayerList::onMenuUIColor10()
{
    setUIColor(10);
}
