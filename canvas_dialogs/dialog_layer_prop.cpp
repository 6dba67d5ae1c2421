/*
 * Builds a property form whose sections depend on the kind of layer passed in, and connects its
 * colour and edge controls to live changes of the document. The constructor adds the sections, and
 * setHalftone() and setEffect() then fill theirs from outside. Live edits do not use the
 * constructor's layer: each looks up the current layer of the panel's canvas again and does
 * nothing to the document if there is none. The picker and the width bar report through plain
 * functions, which find the dialog through one shared pointer. Name, flags, halftone and frame
 * count are only held in the controls for the caller to read.
 */
#include "canvas_dialogs/dialog_layer_prop.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/ui_scale.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/layer_prop.h"
#include "_manga/layer/manga_layer.h"
#include "host/debug_log.h"
#include "text/text_tables.h"
#include "panels/layer_panel_context.h"
#include "controls/small_widgets.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_color_layer.h"
#include "controls/widget_trackbar_simple.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int kPropName = 0;
const int kPropDraft = 1;
const int kPropTitle = 2;
const int kPropColor = 3;
const int kPropEffect = 11;
const int kPropEffectNone = 12;
const int kPropEdgeWidth = 16;
const int kPropHalftoning = 18;
const int kPropDensity = 19;
const int kPropLines = 20;
const int kPropCircle = 22;
const int kPropEnable = 25;
const int kPropFrames = 26;
const int kPropFramesUnit = 27;
const int kPropEmission = 28;
const int kPropWidth = 300;
const int kFieldWidth = 40;
const int kEdgeMin = 1;
const int kEdgeMax = 10;
const int kLineMin = 10;
const int kLineMax = 100;
const int kLineDefault = 60;
const uint32_t kNoPickerColor = 0xFF000000u;

// The callbacks take no argument, so this is their only way to the dialog. It is set by the
// constructor and not owned.
DialogLayerProp* g_currentLayerProp = nullptr;

// The current canvas's current layer, or null.
vask::CMangaLayer* propLayer(WidgetCanvas* canvas)
{
    if (canvas == nullptr)
        return nullptr;
    // The count is tested before the index is used, so an empty document gives null instead of a
    // lookup.
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    return doc->GetLayerCount() > 0 ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
}

QString channelsText(uint32_t c)
{
    // The top byte is left out: 0xFFFF8000 gives "255,128,0".
    return QStringLiteral("%1,%2,%3").arg((c >> 16) & 0xFF).arg((c >> 8) & 0xFF).arg(c & 0xFF);
}

QString widthText(int width)
{
    return QString::number(width) + QStringLiteral(" px");
}

QLineEdit* channelEdit(QObject* owner, uint32_t value)
{
    // Only the low byte counts, so callers shift the wanted channel down first: 0xFF336699 >> 8
    // ends in 0x66 and the green field shows 102. The validator belongs to the owner and goes with
    // it.
    auto* edit = new QLineEdit(QString::number(value & 0xFF));
    edit->setValidator(new QIntValidator(0, 255, owner));
    edit->setMinimumWidth(vask::ScaleUI(kFieldWidth));
    return edit;
}

// A row whose control lines up under the captions' column.
QHBoxLayout* indentedRow(QHBoxLayout* row, QWidget* control)
{
    row->addStretch(1);
    row->addWidget(control);
    return row;
}

} // namespace

DialogLayerProp::DialogLayerProp(const vask::CImage32& thumbnail, vask::CMangaLayer* layer, QWidget* parent)
    : OptionDialog(parent), nameEdit(new QLineEdit), draftCheck(new QCheckBox(layerText(kPropDraft))),
      lumiCheck(new QCheckBox(layerText(kPropEmission))), m_shownLines(kLineDefault)
{
    g_currentLayerProp = this;
    addRow()->addWidget(new WidgetImage32(&thumbnail), 0, Qt::AlignCenter);
    QHBoxLayout* nameRow = addRow();
    nameRow->addWidget(new QLabel(layerText(kPropName)), 1);
    nameRow->addWidget(nameEdit, 2);
    if (layer->IsMono())
        addColorSection(layer->GetColor());
    if (layer->IsKind8())
        addHalftoneSection();
    if (layer->IsColor())
        addEffectSection();
    // Frame counts are offered only while the document's animation is enabled; a layer without a
    // document skips the section.
    const vask::CMangaDoc* doc = layer->GetDoc();
    if (doc != nullptr && doc->GetAnime()->IsEnabled() && layer->IsTopLevel())
        addFramesSection(layer->GetFrameNum());
    indentedRow(addRow(), draftCheck);
    indentedRow(addRow(), lumiCheck);
    addOkCancelRow();
    installLayout(layerText(kPropTitle), QSize(vask::ScaleUI(kPropWidth), 1));
}

DialogLayerProp::~DialogLayerProp()
{
    // If a newer dialog has already taken the pointer, destroying the older one must not cut the
    // newer one off from its callbacks.
    if (g_currentLayerProp == this)
        g_currentLayerProp = nullptr;
}

DialogLayerProp* DialogLayerProp::current()
{
    return g_currentLayerProp;
}

QString DialogLayerProp::layerText(int n)
{
    return textLayer(400 + n);
}

void DialogLayerProp::addColorSection(uint32_t color)
{
    editR = channelEdit(this, color >> 16);
    editG = channelEdit(this, color >> 8);
    editB = channelEdit(this, color);
    colorPicker = new WidgetColorLayer;
    auto* channels = new QVBoxLayout;
    const char* names[] = {"R", "G", "B"};
    QLineEdit* edits[] = {editR, editG, editB};
    for (int i = 0; i < 3; ++i) {
        auto* channel = new QHBoxLayout;
        channel->addWidget(new QLabel(QLatin1String(names[i])));
        channel->addWidget(edits[i]);
        channels->addLayout(channel);
    }
    QHBoxLayout* row = addRow();
    row->addWidget(new QLabel(layerText(kPropColor)), 0, Qt::AlignTop);
    row->addLayout(channels);
    row->addWidget(colorPicker);
    // textEdited is emitted for user input but not for setText(), so showLayerColor() can fill the
    // fields without setting off another colour change.
    connect(editR, SIGNAL(textEdited(QString)), this, SLOT(onEditR(QString)));
    connect(editG, SIGNAL(textEdited(QString)), this, SLOT(onEditG(QString)));
    connect(editB, SIGNAL(textEdited(QString)), this, SLOT(onEditB(QString)));
    colorPicker->setCallback(onLayerPropColorPicked);
}

void DialogLayerProp::addHalftoneSection()
{
    halftoneCheck = new QCheckBox(layerText(kPropEnable));
    halftoneTypeCombo = new QComboBox;
    // The order matters: getHalftoneType() turns the index into a type by adding one, and
    // setHalftone() does the reverse.
    for (int i = 0; i < 3; ++i)
        halftoneTypeCombo->addItem(layerText(kPropCircle + i));
    halftoneLineCombo = new QComboBox;
    halftoneLineCombo->setEditable(true);
    // The list ends at 80, but the box is editable and getHalftoneLine() accepts typed values up
    // to 100.
    for (int lines = 10; lines <= 80; lines += 10)
        halftoneLineCombo->addItem(QString::number(lines));
    halftoneLineCombo->setCurrentText(QStringLiteral("50"));
    linesLabel = new QLabel(layerText(kPropLines));
    QHBoxLayout* enableRow = addRow();
    enableRow->addWidget(new QLabel(layerText(kPropHalftoning)));
    enableRow->addWidget(halftoneCheck);
    indentedRow(addRow(), halftoneTypeCombo);
    QHBoxLayout* densityRow = addRow();
    densityRow->addWidget(new QLabel(layerText(kPropDensity)));
    densityRow->addWidget(halftoneLineCombo);
    densityRow->addWidget(linesLabel);
    // clicked is not emitted by setChecked(), which is why setHalftone() updates the enabled
    // states itself.
    connect(halftoneCheck, SIGNAL(clicked(bool)), this, SLOT(onCheckHalftone(bool)));
}

void DialogLayerProp::addEffectSection()
{
    effectCombo = new QComboBox;
    // The item index is used directly as the layer's effect number, so entries cannot be reordered
    // without changing what is applied.
    for (int i = 0; i < 3; ++i)
        effectCombo->addItem(layerText(kPropEffectNone + i));
    edgeBar = new WidgetTrackbarStep;
    edgeBar->m_model.SetRange(kEdgeMin, kEdgeMax, kEdgeMin);
    edgeLabel = new QLabel;
    QHBoxLayout* effectRow = addRow();
    effectRow->addWidget(new QLabel(layerText(kPropEffect)));
    effectRow->addWidget(effectCombo);
    edgeCaption = new QLabel(layerText(kPropEdgeWidth));
    QHBoxLayout* widthRow = addRow();
    widthRow->addWidget(edgeCaption);
    widthRow->addWidget(edgeBar, 1);
    widthRow->addWidget(edgeLabel);
    // activated comes only from a user's choice, so setEffect() can select an entry without
    // writing to the layer.
    connect(effectCombo, SIGNAL(activated(int)), this, SLOT(onComboEffect()));
    // Press and move only refresh the label; the costlier update of the layer waits for the
    // release.
    edgeBar->m_onPress = onLayerPropEdgeMoved;
    edgeBar->m_onMove = onLayerPropEdgeMoved;
    edgeBar->m_onRelease = onLayerPropEdgeReleased;
    edgeBar->m_model.m_enabled = true;
}

void DialogLayerProp::addFramesSection(int frames)
{
    frameSpin = new QSpinBox;
    // The range has to come before the value: a spin box starts with 0 to 99, so a count of 150
    // set first would be cut to 99.
    frameSpin->setRange(1, 9999);
    frameSpin->setValue(frames);
    framesLabel = new QLabel(layerText(kPropFramesUnit));
    QHBoxLayout* row = addRow();
    row->addWidget(new QLabel(layerText(kPropFrames)));
    row->addWidget(frameSpin);
    row->addWidget(framesLabel);
}

// Needs the halftone section, because its controls are null otherwise. Types 2 and 3 select the
// second and third entries, and any other type selects the first; type 0 also leaves the box
// unchecked.
void DialogLayerProp::setHalftone(const vask::TLayerProp& prop)
{
    halftoneCheck->setChecked(prop.m_halftoneType != 0);
    halftoneTypeCombo->setCurrentIndex(prop.m_halftoneType == 2 ? 1 : prop.m_halftoneType == 3 ? 2 : 0);
    halftoneLineCombo->setCurrentText(QString::number(prop.m_halftoneLine));
    // The field shows the stored number as it is, but the fallback for unreadable text must lie
    // within 10 to 100. A stored 150 is therefore displayed while the fallback becomes 60.
    const bool inRange = prop.m_halftoneLine >= kLineMin && prop.m_halftoneLine <= kLineMax;
    m_shownLines = inRange ? prop.m_halftoneLine : kLineDefault;
    updateHalftoneEnabled();
}

void DialogLayerProp::updateHalftoneEnabled()
{
    const bool on = halftoneCheck->isChecked();
    halftoneTypeCombo->setEnabled(on);
    halftoneLineCombo->setEnabled(on);
    linesLabel->setEnabled(on);
}

void DialogLayerProp::onCheckHalftone(bool /*on*/)
{
    updateHalftoneEnabled();
}

// Call this only for a layer that got the effect section. Selecting the entry does not run
// onComboEffect(), so the width controls are updated here explicitly.
void DialogLayerProp::setEffect(vask::CMangaLayer* layer)
{
    effectCombo->setCurrentIndex(layer->GetEffect().GetEffect());
    updateEffectControls(layer);
}

void DialogLayerProp::updateEffectControls(vask::CMangaLayer* layer)
{
    const int kind = layer->GetEffect().GetEffect();
    // Only effects 1 and 2 have a width. For others the bar is switched off and keeps its last
    // value, while the label shows dashes.
    const bool edge = kind == 1 || kind == 2;
    edgeBar->m_model.m_enabled = edge;
    edgeLabel->setEnabled(edge);
    edgeCaption->setEnabled(edge);
    if (edge) {
        edgeBar->m_model.SetValue(layer->GetEffect().GetEdgePx());
        edgeBar->update();
        // The text is read back from the bar, so the label and the bar agree.
        edgeLabel->setText(widthText(getEdgeWidth()));
    } else {
        edgeLabel->setText(QStringLiteral("---"));
    }
}

void DialogLayerProp::onComboEffect()
{
    WidgetCanvas* canvas = layerPanelCanvas();
    vask::CMangaLayer* layer = propLayer(canvas);
    if (layer == nullptr)
        return;
    vask::CWaitCursorScope wait;
    // The effect must be set before UpdateAll() so that the layer is rebuilt with it, and the
    // canvas is refreshed after that. The width controls come last because they read the effect
    // from the layer.
    layer->GetEffect().SetEffect(effectCombo->currentIndex());
    layer->UpdateAll();
    canvas->updateLayout();
    updateEffectControls(layer);
    repaint();
}

void DialogLayerProp::showEdgeWidth()
{
    if (edgeBar->m_model.m_enabled)
        edgeLabel->setText(widthText(getEdgeWidth()));
}

void DialogLayerProp::resetColorFromLayer()
{
    // Without a colour section there is no picker, and the call does nothing.
    if (colorPicker != nullptr)
        colorPicker->updateColor();
}

void DialogLayerProp::showLayerColor()
{
    vask::CMangaLayer* layer = propLayer(layerPanelCanvas());
    if (layer == nullptr || editR == nullptr)
        return;
    // The colour comes from the layer, not the picker, so the fields depend on the layer already
    // holding the picked colour when the callback runs.
    const uint32_t c = layer->GetColor();
    editR->setText(QString::number((c >> 16) & 0xFF));
    editG->setText(QString::number((c >> 8) & 0xFF));
    editB->setText(QString::number(c & 0xFF));
}

void DialogLayerProp::editChannel(const QString& text, int shift)
{
    // The picker's colour is the base, so the other two channels and the top byte survive. With
    // 0xFF102030 in the picker, typing 64 in the green field (shift 8) gives 0xFF104030.
    const uint32_t picked = colorPicker->m_picker.GetColor();
    debugLog(QStringLiteral("GetColor: ") + channelsText(picked));
    bool number = false;
    const int typed = text.toInt(&number);
    // A field that is empty while the user retypes it ends here, and the previous colour stays.
    if (!number)
        return;
    const uint32_t value = static_cast<uint32_t>(std::clamp(typed, 0, 255));
    applyColor((picked & ~(0xFFu << shift)) | (value << shift));
}

void DialogLayerProp::onEditR(const QString& text)
{
    editChannel(text, 16);
}

void DialogLayerProp::onEditG(const QString& text)
{
    editChannel(text, 8);
}

void DialogLayerProp::onEditB(const QString& text)
{
    editChannel(text, 0);
}

void DialogLayerProp::applyColor(uint32_t color)
{
    // The picker is set even when no layer is found, because editChannel() builds the next edit on
    // its colour.
    colorPicker->m_picker.SetColor(color);
    colorPicker->repaint();
    WidgetCanvas* canvas = layerPanelCanvas();
    vask::CMangaLayer* layer = propLayer(canvas);
    if (layer == nullptr)
        return;
    layer->SetColor(color);
    canvas->updateLayout();
    debugLog(QStringLiteral("afterEditRGB: ") + channelsText(color));
}

uint32_t DialogLayerProp::getColor() const
{
    return colorPicker != nullptr ? colorPicker->m_picker.GetColor() : kNoPickerColor;
}

int DialogLayerProp::getHalftoneType() const
{
    if (!halftoneCheck->isChecked())
        return 0;
    const int index = halftoneTypeCombo->currentIndex();
    // Entries 0, 1 and 2 become types 1, 2 and 3; a combo box without a selection has index -1 and
    // counts as off.
    return index >= 0 && index <= 2 ? index + 1 : 0;
}

int DialogLayerProp::getHalftoneLine() const
{
    bool number = false;
    const int lines = halftoneLineCombo->currentText().toInt(&number);
    // After setHalftone() showed 45, an empty field or 0 gives 45, while 5 gives 10 and 250 gives
    // 100.
    return number && lines > 0 ? std::clamp(lines, kLineMin, kLineMax) : m_shownLines;
}

int DialogLayerProp::getEffect() const
{
    return effectCombo->currentIndex();
}

int DialogLayerProp::getEdgeWidth() const
{
    // The cast drops any fraction, so a bar value of 3.9 counts as 3.
    return static_cast<int>(edgeBar->m_model.GetValue());
}

void DialogLayerProp::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    // With the name focused and selected, typing replaces it at once.
    nameEdit->setFocus(Qt::OtherFocusReason);
    nameEdit->selectAll();
}

void DialogLayerProp::hideEvent(QHideEvent* event)
{
    OptionDialog::hideEvent(event);
}

void onLayerPropColorPicked()
{
    if (DialogLayerProp* dialog = DialogLayerProp::current())
        dialog->showLayerColor();
}

void onLayerPropEdgeMoved()
{
    if (DialogLayerProp* dialog = DialogLayerProp::current())
        dialog->showEdgeWidth();
}

void onLayerPropEdgeReleased()
{
    DialogLayerProp* dialog = DialogLayerProp::current();
    WidgetCanvas* canvas = layerPanelCanvas();
    vask::CMangaLayer* layer = propLayer(canvas);
    // All three conditions are needed: the callback may run without a dialog or a current layer,
    // and a bar switched off by the chosen effect must not write a width.
    if (dialog == nullptr || layer == nullptr || !dialog->edgeBar->m_model.m_enabled)
        return;
    vask::CWaitCursorScope wait;
    // The width goes in before the layer is rebuilt, and the canvas is refreshed last, as after a
    // change of effect.
    layer->GetEffect().SetEdgePx(dialog->getEdgeWidth());
    layer->UpdateAll();
    canvas->updateLayout();
}
