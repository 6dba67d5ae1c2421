/*
 * Fills a strip of widgets from the current layer and turns what the user does with them into
 * edits of the document. The code keeps no layer pointer between calls: updateControl and the
 * commands look up the current canvas, document and layer afresh. The combo box, check boxes and
 * opacity presets pass through beginCommand before they change anything. The opacity bar reports
 * through plain functions rather than Qt signals, so it finds the strip by s_instance. The static
 * flag commands work on the document and do not need a strip to exist.
 */
#include "panels/widget_layer_panel.h"

#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_edit_target.h"
#include "_manga/edit/layer_prop_ops.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "host/app_context.h"
#include "host/update_flags.h"
#include "dialogs/dialog_layer_opacity.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "panels/layer_panel_context.h"
#include "controls/small_widgets.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_layer.h"
#include "controls/widget_trackbar_simple.h"
#include "canvas_window/widget_transform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// The text ids of the blend rows, in row order (modes by ListIndexToBlendMode).
const int kBlendTextIds[] = {310, 311, 312, 335, 330, 328, 313, 314, 316, 317, 318,
                             329, 319, 320, 333, 321, 322, 323, 324, 325, 326, 334};

// A check box of the flag grid, in its cell (row, column, columns spanned).
QCheckBox* newFlagBox(QGridLayout* grid, QPoint cell, int span, int textId, int tipId, QWidget* owner,
                      const char* slot)
{
    auto* box = new QCheckBox(textLayer(textId));
    box->setToolTip(textLayer(tipId));
    box->setCheckable(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(vask::ScaleUI(10));
    // clicked() comes from the user's action and not from setChecked(), so updateControl can set
    // the boxes without starting a command.
    QObject::connect(box, SIGNAL(clicked()), owner, slot);
    // The grid takes the row before the column, hence y before x: QPoint(1, 0) lands in row 0,
    // column 1.
    grid->addWidget(box, cell.y(), cell.x(), 1, span);
    return box;
}

QHBoxLayout* newRow(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout();
    column->addLayout(row, 0);
    return row;
}

void updateUndoActions()
{
    if (CWindowHost* main = UIHub::instance()->m_mainWindow)
        main->updateUndoButtons();
}

void repaintLayerList()
{
    if (WidgetLayer* layer = UIHub::instance()->m_widgetLayer)
        layer->list->repaintList();
}

void updateLayerBar()
{
    if (WidgetLayer* layer = UIHub::instance()->m_widgetLayer)
        layer->bottom->updatePanel();
}

// The current layer of the current canvas; null without a canvas or layer.
vask::CMangaLayer* currentLayer()
{
    vask::CMangaDoc* doc = layerPanelDoc();
    return doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
}

bool isFolderCurrent()
{
    const vask::CMangaLayer* layer = currentLayer();
    return layer != nullptr && layer->IsFolder();
}

// The first steps of the strip's commands: nothing while the canvas is busy;
// a running free transform is cancelled, floating content ended (when asked).
bool beginCommand(bool endFloating)
{
    // The test comes first so that a refused command leaves a running transform and floating
    // content untouched.
    if (isLayerPanelBlocked())
        return false;
    cancelCurrentTransform();
    if (endFloating)
        layerPanelEndFloating();
    return true;
}

} // namespace

// ---- MyLabel ----

MyLabel::MyLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void MyLabel::mousePressEvent(QMouseEvent*)
{
    // The base handler is not called, so the press stays accepted and does not travel on to the
    // strip behind the label.
    Q_EMIT clicked();
}

// ---- WidgetLayerPanel ----

WidgetLayerPanel* WidgetLayerPanel::s_instance = nullptr;

WidgetLayerPanel::WidgetLayerPanel(QWidget* parent)
    : QWidget(parent), m_blendCombo(new QComboBox()), m_opacityBar(new WidgetTrackbarSimple()),
      m_opacityLabel(new MyLabel(QStringLiteral("100 %")))
{
    s_instance = this;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    QHBoxLayout* row1 = newRow(column);
    row1->addWidget(new QLabel(textLayer(300)), 2);
    row1->addWidget(m_opacityBar, 5);
    // The value keeps its own width: a share of the row would widen the panel.
    row1->addWidget(m_opacityLabel, 0);
    // Press and move share one callback that only rewrites the label; the layer changes on
    // release, so one drag makes one edit.
    m_opacityBar->m_onPress = onOpacityTrackDrag;
    m_opacityBar->m_onMove = onOpacityTrackDrag;
    m_opacityBar->m_onRelease = onOpacityTrackRelease;
    m_opacityBar->m_model.SetRange(3, 255, 255);
    m_opacityBar->m_model.m_enabled = false;
    m_opacityLabel->setCursor(Qt::PointingHandCursor);
    connect(m_opacityLabel, SIGNAL(clicked()), this, SLOT(onLabelAlpha()));

    QHBoxLayout* row2 = newRow(column);
    row2->addWidget(new QLabel(textLayer(301)), 2);
    row2->addWidget(m_blendCombo, 6);
    m_blendCombo->setFocusPolicy(Qt::NoFocus);
    m_blendCombo->setMaxVisibleItems(30);
    // Building mode skips the folder test, so the constructor does not have to ask for a current
    // layer.
    fillBlendCombo(true);
    // activated(int) is sent for a choice made by the user, not for setCurrentIndex(), so
    // refilling the rows does not run modeChange.
    connect(m_blendCombo, SIGNAL(activated(int)), this, SLOT(modeChange(int)));

    // Two flags a row, so that the panel fits a narrow column.
    auto* flags = new QGridLayout();
    column->addLayout(flags, 0);
    m_protectAlphaBox = newFlagBox(flags, QPoint(0, 0), 1, 302, 350, this, SLOT(onProtect()));
    m_clippingBox = newFlagBox(flags, QPoint(1, 0), 1, 303, 351, this, SLOT(onClip()));
    m_lockBox = newFlagBox(flags, QPoint(0, 1), 1, 304, 352, this, SLOT(onLock()));
    m_referenceBox = newFlagBox(flags, QPoint(1, 1), 1, 308, 354, this, SLOT(onReference()));
    m_showActiveBox = newFlagBox(flags, QPoint(0, 2), 2, 331, 353, this, SLOT(onShowActive()));
    column->addStretch();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Room for every check box's text in full.
    setMinimumWidth(fullHintWidth(column));

    // SIGNAL/SLOT connections carry no extra argument, so each preset needs a slot of its own,
    // listed here in the order of k.
    static const char* const presetSlots[10] = {SLOT(onActAlpha0()), SLOT(onActAlpha1()), SLOT(onActAlpha2()),
                                                SLOT(onActAlpha3()), SLOT(onActAlpha4()), SLOT(onActAlpha5()),
                                                SLOT(onActAlpha6()), SLOT(onActAlpha7()), SLOT(onActAlpha8()),
                                                SLOT(onActAlpha9())};
    for (int k = 0; k < 10; ++k) {
        // The strip is the parent, so the actions outlive the menu that onLabelAlpha builds for
        // each press. k = 0 reads 10 percent and k = 9 reads 100.
        m_presetActions[k] = new QAction(UILanguage::percentText(10 * k + 10), this);
        connect(m_presetActions[k], SIGNAL(triggered()), this, presetSlots[k]);
    }
    m_customAction = new QAction(this);
    connect(m_customAction, SIGNAL(triggered()), this, SLOT(onActAlphaCustom()));
    m_dialogAction = new QAction(textGeneral(2902), this);
    connect(m_dialogAction, SIGNAL(triggered()), this, SLOT(onActAlphaDialog()));
}

WidgetLayerPanel::~WidgetLayerPanel()
{
    // A later strip may have registered itself, and its pointer must survive the end of this one.
    if (s_instance == this)
        s_instance = nullptr;
}

void WidgetLayerPanel::addLayerBlend(QComboBox* combo)
{
    for (int id : kBlendTextIds)
        combo->addItem(textLayer(id));
}

void WidgetLayerPanel::fillBlendCombo(bool building)
{
    m_blendCombo->clear();
    // The extra row moves the other rows down by one: the first blend row is row 0 for a layer and
    // row 1 for a folder. Whoever converts between row and mode therefore has to pass the folder
    // flag as well.
    if (!building && isFolderCurrent())
        m_blendCombo->addItem(textLayer(315));
    addLayerBlend(m_blendCombo);
}

void WidgetLayerPanel::clearControls()
{
    m_blendCombo->setEnabled(false);
    m_blendCombo->setCurrentIndex(0);
    m_opacityBar->m_model.m_enabled = false;
    for (QCheckBox* box : {m_protectAlphaBox, m_clippingBox, m_lockBox, m_showActiveBox, m_referenceBox}) {
        box->setEnabled(false);
        box->setChecked(false);
    }
    m_opacityLabel->setEnabled(false);
    m_opacityLabel->setText(tr("---"));
}

void WidgetLayerPanel::updateControl()
{
    vask::CMangaDoc* doc = layerPanelDoc();
    const vask::CMangaLayer* layer = currentLayer();
    if (doc == nullptr || layer == nullptr) {
        clearControls();
        update();
        m_opacityBar->update();
        return;
    }
    // Refill before setting the index: clearing the combo loses the selection, and the rows depend
    // on whether the layer is a folder.
    fillBlendCombo(false);
    // The blend mode can be chosen only while exactly one layer is marked; the opacity bar stays
    // enabled for several.
    m_blendCombo->setEnabled(doc->GetMarkedLayers().size() == 1);
    m_blendCombo->setCurrentIndex(vask::BlendModeToListIndex(layer->GetMode(), layer->IsFolder()));
    m_opacityBar->m_model.m_enabled = true;
    m_opacityBar->m_model.SetValue(0, layer->GetAlpha());
    // Layers of the two kinds tested here can have their alpha protected from the strip; for
    // others the box shows the flag but takes no click.
    m_protectAlphaBox->setEnabled(layer->IsKind32() || layer->IsKind64());
    m_protectAlphaBox->setChecked(layer->IsProtectAlpha());
    m_clippingBox->setEnabled(doc->CanSetClipping(doc->GetCurrentIndex()));
    m_clippingBox->setChecked(layer->IsClipping());
    m_lockBox->setEnabled(true);
    m_lockBox->setChecked(layer->IsLocked());
    m_showActiveBox->setEnabled(true);
    // This flag belongs to the document, so it stays the same when another layer becomes current.
    m_showActiveBox->setChecked(doc->IsShowActiveLayerOnly());
    m_referenceBox->setEnabled(true);
    m_referenceBox->setChecked(layer->IsReference());
    m_opacityLabel->setEnabled(true);
    m_opacityLabel->setText(UILanguage::percentTextOf(layer->GetAlpha()));
    update();
    m_opacityBar->update();
}

void WidgetLayerPanel::applyOpacity(int alpha)
{
    WidgetCanvas* canvas = layerPanelCanvas();
    if (canvas == nullptr)
        return;
    vask::CWaitCursorScope wait;
    vask::SetLayersOpacity(layerPanelEdit(), alpha);
    canvas->onUpdateDirty();
    // Puts the stored opacity back into the bar and the label, which may still show a value from
    // dragging.
    updateControl();
    layerPanelUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
}

void WidgetLayerPanel::modeChange(int row)
{
    if (!beginCommand(false) || layerPanelCanvas() == nullptr)
        return;
    // Row 3 is the fourth entry of kBlendTextIds for a layer but the third for a folder, so the
    // folder flag goes along.
    vask::SetLayerBlendMode(layerPanelEdit(), vask::ListIndexToBlendMode(row, isFolderCurrent()));
    layerPanelUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD);
}

void WidgetLayerPanel::onProtect()
{
    if (beginCommand(true))
        toggleProtectAlpha(m_protectAlphaBox->isChecked());
}

void WidgetLayerPanel::onClip()
{
    if (beginCommand(true))
        toggleClipping(m_clippingBox->isChecked());
}

void WidgetLayerPanel::onLock()
{
    if (beginCommand(true))
        toggleLock(m_lockBox->isChecked());
}

void WidgetLayerPanel::onShowActive()
{
    if (!beginCommand(true))
        return;
    if (WidgetCanvas* canvas = layerPanelCanvas())
        canvas->toggleShowActiveLayer();
}

void WidgetLayerPanel::onReference()
{
    if (beginCommand(true))
        toggleReference(m_referenceBox->isChecked());
}

void WidgetLayerPanel::onLabelAlpha()
{
    m_customAction->setText(UILanguage::percentText(layerCustomOpacity()));
    // The menu lives on the stack and does not own the strip's actions, so leaving this method
    // destroys the menu alone.
    QMenu menu(this);
    for (QAction* action : m_presetActions)
        menu.addAction(action);
    menu.addSeparator();
    menu.addAction(m_customAction);
    menu.addAction(m_dialogAction);
    menu.exec(QCursor::pos());
}

// Applies preset k, where k runs from 0 to 9: k = 4 gives 50 percent, which PercentTo255 turns
// into the 0..255 scale of the layer.
void WidgetLayerPanel::onActAlpha(int k)
{
    if (beginCommand(false) && layerPanelCanvas() != nullptr)
        applyOpacity(vask::PercentTo255(10 * k + 10));
}

// This slot and the nine after it only pass on their number; a new preset needs a slot here, an
// entry in presetSlots and a larger m_presetActions.
void WidgetLayerPanel::onActAlpha0()
{
    onActAlpha(0);
}

void WidgetLayerPanel::onActAlpha1()
{
    onActAlpha(1);
}

void WidgetLayerPanel::onActAlpha2()
{
    onActAlpha(2);
}

void WidgetLayerPanel::onActAlpha3()
{
    onActAlpha(3);
}

void WidgetLayerPanel::onActAlpha4()
{
    onActAlpha(4);
}

void WidgetLayerPanel::onActAlpha5()
{
    onActAlpha(5);
}

void WidgetLayerPanel::onActAlpha6()
{
    onActAlpha(6);
}

void WidgetLayerPanel::onActAlpha7()
{
    onActAlpha(7);
}

void WidgetLayerPanel::onActAlpha8()
{
    onActAlpha(8);
}

void WidgetLayerPanel::onActAlpha9()
{
    onActAlpha(9);
}

void WidgetLayerPanel::onActAlphaCustom()
{
    if (beginCommand(false) && layerPanelCanvas() != nullptr)
        applyOpacity(vask::PercentTo255(layerCustomOpacity()));
}

void WidgetLayerPanel::onActAlphaDialog()
{
    if (isLayerPanelBlocked())
        return;
    std::unique_ptr<DialogLayerOpacity> dialog(new DialogLayerOpacity(this));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const int alpha = dialog->getOpacity();
    // A negative result means there is no opacity to apply, so the layer stays as it was; 0 is a
    // valid choice.
    if (alpha >= 0)
        applyOpacity(alpha);
}

// ---- the layer flag commands ----

void WidgetLayerPanel::setLayerVisible(bool visible)
{
    vask::CMangaEdit* edit = layerPanelEdit();
    vask::CMangaLayer* layer = currentLayer();
    if (edit == nullptr || layer == nullptr)
        return;
    const vask::CMangaSettings* settings = edit->GetSettings();
    // The undo record has to be taken before SetVisible so that it holds the old state. The
    // settings decide whether one is taken at all; with no settings none is.
    if (settings != nullptr && settings->m_undoLayerVisible != 0)
        vask::PushLayerVisibleUndo(*edit->GetDoc(), edit->GetUndo());
    layer->SetVisible(visible);
    layerPanelUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R | UpdateFlags::CHILD_R);
    updateUndoActions();
}

void WidgetLayerPanel::toggleProtectAlpha(bool)
{
    if (vask::CMangaEdit* edit = layerPanelEdit()) {
        vask::ToggleLayersProtectAlpha(edit);
        updateUndoActions();
    }
}

void WidgetLayerPanel::toggleClipping(bool)
{
    WidgetCanvas* canvas = layerPanelCanvas();
    if (canvas == nullptr)
        return;
    vask::CWaitCursorScope wait;
    vask::ToggleLayersClipping(layerPanelEdit());
    // Clipping changes the picture as well as the list, so the canvas is refreshed here, which the
    // lock, reference and draft toggles do not ask for.
    canvas->onUpdateDirty();
    repaintLayerList();
    layerPanelUpdate(UpdateFlags::NAVI_R);
}

void WidgetLayerPanel::toggleLock(bool)
{
    if (vask::CMangaEdit* edit = layerPanelEdit()) {
        vask::ToggleLayersLocked(edit);
        repaintLayerList();
        updateLayerBar();
        updateUndoActions();
    }
}

void WidgetLayerPanel::toggleReference(bool)
{
    if (vask::CMangaEdit* edit = layerPanelEdit()) {
        const vask::CMangaDoc* doc = edit->GetDoc();
        // -1 stands for no layer when the document is empty, so the current index is not used
        // without a layer behind it.
        vask::ToggleReferenceLayer(edit, doc->GetLayerCount() > 0 ? doc->GetCurrentIndex() : -1);
        repaintLayerList();
        updateLayerBar();
        updateUndoActions();
    }
}

void WidgetLayerPanel::toggleDraft(bool)
{
    if (vask::CMangaEdit* edit = layerPanelEdit()) {
        vask::ToggleLayersDraft(edit);
        repaintLayerList();
        updateUndoActions();
    }
}

// ---- the opacity bar's notifications ----

void onOpacityTrackDrag()
{
    // Changes the label alone: the layer keeps its opacity until the release.
    WidgetLayerPanel* strip = WidgetLayerPanel::s_instance;
    if (strip != nullptr && layerPanelCanvas() != nullptr)
        strip->m_opacityLabel->setText(
            UILanguage::percentTextOf(static_cast<int>(strip->m_opacityBar->m_model.GetValue(0))));
}

void onOpacityTrackRelease()
{
    WidgetLayerPanel* strip = WidgetLayerPanel::s_instance;
    if (strip == nullptr)
        return;
    // The value is read before the transform is finished, so a refresh of the strip set off by
    // that step cannot replace what the user chose.
    const int alpha = static_cast<int>(strip->m_opacityBar->m_model.GetValue(0));
    // The bar's release finishes a running transform, where beginCommand cancels it.
    AppContext::instance()->finishTransform(layerPanelCanvas());
    if (layerPanelCanvas() != nullptr && !isLayerPanelBlocked())
        strip->applyOpacity(alpha);
}

// ---- the canvas's show-active-layer switch ----

void WidgetCanvas::toggleShowActiveLayer()
{
    vask::CMangaDoc* doc = mangaCanvas()->GetDoc();
    {
        // The inner block ends the wait cursor before the panels are told to refresh.
        vask::CWaitCursorScope wait;
        doc->SetShowActiveLayerOnly(!doc->IsShowActiveLayerOnly());
    }
    layerPanelUpdate(UpdateFlags::CHILD_R);
}
