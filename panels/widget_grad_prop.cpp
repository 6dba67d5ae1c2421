/*
 * Edits the current gradient and its selected stop through a column of controls. The selected
 * index lives in the anchor bar's m_bar, and currentStop turns it into the stop that the handlers
 * change. Most handlers write their value and call gradientChanged, which reloads the controls
 * through updateControl, refreshes the dialog and, in mode 1, updates the map preview. The two
 * sliders split this work: moving one writes the value and repaints the bar, and releasing it does
 * the refresh and the preview.
 */
#include "panels/widget_grad_prop.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/gradient/gradient.h"
#include "panels/dialog_grad_edit.h"
#include "panels/widget_grad_color.h"
#include "panels/widget_grad_edit.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The parent layout takes ownership of the new row, so callers only fill it.
QHBoxLayout* row(QVBoxLayout* parent)
{
    auto* layout = new QHBoxLayout;
    parent->addLayout(layout);
    return layout;
}

// The ids set the order of the entries, and the handlers store an entry's index as the gradient's
// or stop's value. Reordering the ids would therefore change what a stored value shows.
QComboBox* comboOf(QWidget* parent, std::initializer_list<int> ids)
{
    auto* box = new QComboBox(parent);
    for (int id : ids)
        box->addItem(textGeneral(id));
    return box;
}

QSlider* sliderOf(QWidget* parent, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, maximum);
    return slider;
}

} // namespace

WidgetGradProp::WidgetGradProp(QWidget* parent, DialogGradEdit* dialog) : QWidget(parent), m_dialog(dialog)
{
    m_name = new QLineEdit(this);
    m_shape = comboOf(this, {3010, 3011, 3012});
    m_spread = comboOf(this, {3031, 3032, 3033});
    m_hue = sliderOf(this, 360);
    m_hueLabel = new QLabel(QStringLiteral("0"), this);
    // The bar must exist before any call of currentStop or updateControl, since both read its
    // selected index.
    m_anchorBar = new WidgetGradEdit(this, dialog);
    m_add = new QPushButton(textGeneral(3015), this);
    m_remove = new QPushButton(textGeneral(3016), this);
    m_invert = new QPushButton(textGeneral(3034), this);
    m_position = new QLabel(QStringLiteral("Pos: "), this);
    m_group = new QGroupBox(textGeneral(3020), this);
    // The three radio buttons share m_group as parent, which makes them exclusive among
    // themselves.
    m_radioFore = new QRadioButton(textGeneral(3021), m_group);
    m_radioBG = new QRadioButton(textGeneral(3022), m_group);
    m_radioColor = new QRadioButton(textGeneral(3023), m_group);
    m_swatch = new WidgetGradColor(m_group, dialog);
    m_applyFore = new QPushButton(textGeneral(3036), m_group);
    m_opacity = sliderOf(m_group, 100);
    m_opacityLabel = new QLabel(QStringLiteral("100 %"), m_group);
    m_repeat = new QComboBox(this);
    // Entry i stands at index i - 1, so repeat counts 1 to 32 map to indexes 0 to 31.
    for (int i = 1; i <= 32; ++i)
        m_repeat->addItem(QString::number(i));
    m_repeat->setMaxVisibleItems(100);
    m_interpolate = comboOf(m_group, {3040, 3041, 3042, 3043, 3044, 3045});
    m_interpAll = new QPushButton(textGeneral(3053), m_group);
    m_restore = new QPushButton(textGeneral(3050), this);
    m_default = new QPushButton(textGeneral(3051), this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buildLayout();
    // The buttons stay hidden until the dialog's role asks for them through setButtonBoxVisible.
    m_buttons->hide();
    connectControls();
}

WidgetGradProp::~WidgetGradProp() = default;

QSize WidgetGradProp::sizeHint() const
{
    return QSize(1, vask::ScaleUI(320));
}

void WidgetGradProp::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    // The labelled rows down to the repeat count each share out a stretch of 6 with 2 for the
    // label, as in 2 + 4, 2 + 3 + 1 and 2 + 2 + 2, so that their controls line up. A new row
    // should keep that sum.
    const std::pair<int, QComboBox*> boxRows[] = {{3006, m_shape}, {3030, m_spread}};
    QHBoxLayout* line = row(layout);
    line->addWidget(new QLabel(textGeneral(3005), this), 2);
    line->addWidget(m_name, 4);
    for (const auto& boxRow : boxRows) {
        line = row(layout);
        line->addWidget(new QLabel(textGeneral(boxRow.first), this), 2);
        line->addWidget(boxRow.second, 4);
    }
    line = row(layout);
    line->addWidget(new QLabel(textGeneral(3029), this), 2);
    line->addWidget(m_hue, 3);
    line->addWidget(m_hueLabel, 1);
    line = row(layout);
    line->addWidget(new QLabel(textGeneral(3035), this), 2);
    line->addWidget(m_repeat, 2);
    line->addStretch(2);
    layout->addWidget(m_anchorBar);
    line = row(layout);
    line->addWidget(m_add);
    line->addWidget(m_remove);
    line = row(layout);
    line->addWidget(m_invert, 1);
    line->addWidget(m_position, 1);

    auto* group = new QVBoxLayout(m_group);
    group->addWidget(m_radioFore);
    group->addWidget(m_radioBG);
    group->addWidget(m_radioColor);
    line = row(group);
    line->addWidget(m_swatch, 1);
    line->addWidget(m_applyFore, 1);
    line->addStretch(1);
    line = row(group);
    line->addWidget(new QLabel(textGeneral(3024), m_group), 1);
    line->addWidget(m_opacity, 2);
    line->addWidget(m_opacityLabel, 1);
    line = row(group);
    line->addWidget(new QLabel(textGeneral(3025), m_group), 2);
    line->addWidget(m_interpolate, 3);
    line = row(group);
    line->addStretch(2);
    line->addWidget(m_interpAll, 3);
    layout->addWidget(m_group);

    layout->addStretch();
    line = row(layout);
    line->addWidget(m_restore, 1);
    line->addWidget(m_default, 1);
    line = row(layout);
    line->addWidget(m_buttons);
}

// The signals used here come from the user's actions and not from setText, setValue,
// setCurrentIndex or setChecked. This lets updateControl load the controls without calling the
// handlers back; with valueChanged or currentIndexChanged it would write into the gradient and
// loop through gradientChanged.
void WidgetGradProp::connectControls()
{
    connect(m_radioFore, SIGNAL(clicked(bool)), this, SLOT(onRadioFore(bool)));
    connect(m_radioBG, SIGNAL(clicked(bool)), this, SLOT(onRadioBG(bool)));
    connect(m_radioColor, SIGNAL(clicked(bool)), this, SLOT(onRadioColor(bool)));
    connect(m_applyFore, SIGNAL(clicked(bool)), this, SLOT(onApplyFore(bool)));
    connect(m_name, SIGNAL(textEdited(QString)), this, SLOT(onEditName(QString)));
    connect(m_shape, SIGNAL(activated(int)), this, SLOT(onComboType(int)));
    connect(m_spread, SIGNAL(activated(int)), this, SLOT(onComboSpread(int)));
    connect(m_add, SIGNAL(clicked(bool)), this, SLOT(onAnchorAdd(bool)));
    connect(m_remove, SIGNAL(clicked(bool)), this, SLOT(onAnchorRemove(bool)));
    connect(m_invert, SIGNAL(clicked(bool)), this, SLOT(onAnchorInvert(bool)));
    connect(m_opacity, SIGNAL(sliderMoved(int)), this, SLOT(onSliderOpacity(int)));
    connect(m_opacity, SIGNAL(sliderReleased()), this, SLOT(onSliderOpacityRelase()));
    connect(m_hue, SIGNAL(sliderMoved(int)), this, SLOT(onSliderHue(int)));
    connect(m_hue, SIGNAL(sliderReleased()), this, SLOT(onSliderHueRelase()));
    connect(m_interpolate, SIGNAL(activated(int)), this, SLOT(onComboInterpolate(int)));
    connect(m_repeat, SIGNAL(activated(int)), this, SLOT(onComboRepeat(int)));
    connect(m_interpAll, SIGNAL(clicked(bool)), this, SLOT(onButtonInterpAll(bool)));
    connect(m_restore, SIGNAL(clicked(bool)), this, SLOT(onButtonRevert(bool)));
    connect(m_default, SIGNAL(clicked(bool)), this, SLOT(onButtonDefault(bool)));
    connect(m_buttons, SIGNAL(accepted()), this, SLOT(onOk()));
    connect(m_buttons, SIGNAL(rejected()), this, SLOT(onCancel()));
}

// Looks the stop up anew on each call, because the gradient, its stops and the selection can
// change between events. Callers must test for null and should not keep the pointer.
vask::TGradientStop* WidgetGradProp::currentStop()
{
    vask::CGradient* gradient = currentGradient();
    return gradient != nullptr ? gradient->GetStop(m_anchorBar->m_bar.m_selected) : nullptr;
}

void WidgetGradProp::updatePosition()
{
    // The cast cuts the fraction off, so a position of 0.756 reads 75 %. Without a stop the old
    // text stays.
    if (const vask::TGradientStop* stop = currentStop())
        m_position->setText(textGeneral(3038) + QString::number(static_cast<int>(stop->pos * 100)) +
                            QStringLiteral(" %"));
}

void WidgetGradProp::updateControl()
{
    const vask::CGradient* g = currentGradient();
    if (g == nullptr)
        return;
    const QString name = QString::fromStdU16String(g->GetName());
    // setText moves the cursor to the end. As onEditName comes back here after each keystroke, an
    // unconditional call would throw the cursor out of the middle of a name.
    if (m_name->text() != name)
        m_name->setText(name);
    m_shape->setCurrentIndex(g->GetType());
    m_spread->setCurrentIndex(g->GetSpread());
    m_hue->setValue(g->GetHue());
    // The inverse of onComboRepeat: a count of 4 selects index 3.
    m_repeat->setCurrentIndex(g->GetRepeat() - 1);
    m_hueLabel->setText(QString::number(g->GetHue()));
    m_restore->setEnabled(g->CanRevert());
    m_default->setEnabled(g->IsModified());
    m_anchorBar->update();

    // The gradient's own controls are loaded by now; without a stop, those of the stop keep their
    // last state.
    const vask::TGradientStop* stop = currentStop();
    if (stop == nullptr)
        return;
    const int s = m_anchorBar->m_bar.m_selected;
    const int last = g->GetStopCount() - 1;
    updatePosition();
    m_add->setEnabled(s != last);
    // Both end stops must stay, so only an inner stop can be removed. With 4 stops, last is 3:
    // stop 1 can be removed and added after, stop 0 only added after, stop 3 neither.
    m_remove->setEnabled(s != 0 && s != last && g->GetStopCount() >= 3);
    QRadioButton* radios[] = {m_radioFore, m_radioBG, m_radioColor};
    // Checking one button unchecks the other two. Qt ignores setChecked(false) on the checked
    // button of such a group, so the switch happens when the loop reaches the matching type.
    for (int type = 0; type < 3; ++type)
        radios[type]->setChecked(stop->colorType == type);
    m_swatch->update();
    m_applyFore->setEnabled(stop->colorType == vask::GRADIENT_COLOR_SPEC);
    const int opacity = static_cast<int>(stop->alpha * 100);
    m_opacity->setValue(opacity);
    m_opacityLabel->setText(QString::number(opacity) + QStringLiteral(" %"));
    // A curve outside 0 to 5 has no entry and is shown as entry 1; the stop itself is not changed.
    m_interpolate->setCurrentIndex(stop->interp >= 0 && stop->interp <= 5 ? stop->interp : 1);
    // A curve shapes the stretch up to the next stop, and the last stop has none.
    m_interpolate->setEnabled(s != last);
}

void WidgetGradProp::refreshAndPreview()
{
    m_dialog->refresh();
    if (m_dialog->m_mode == 1)
        previewGradientMap();
}

// To be called after the gradient has been written, since updateControl reads everything back from
// it.
void WidgetGradProp::gradientChanged()
{
    updateControl();
    refreshAndPreview();
}

void WidgetGradProp::setColorType(int type)
{
    vask::TGradientStop* stop = currentStop();
    if (stop == nullptr)
        return;
    stop->colorType = type;
    updateControl();
    refreshAndPreview();
}

void WidgetGradProp::setShapeSpreadEnabled(bool enabled)
{
    m_shape->setEnabled(enabled);
    m_spread->setEnabled(enabled);
}

void WidgetGradProp::setButtonBoxVisible(bool visible)
{
    m_buttons->setVisible(visible);
}

void WidgetGradProp::onRadioFore(bool)
{
    setColorType(vask::GRADIENT_COLOR_FORE);
}

void WidgetGradProp::onRadioBG(bool)
{
    setColorType(vask::GRADIENT_COLOR_BG);
}

void WidgetGradProp::onRadioColor(bool)
{
    setColorType(vask::GRADIENT_COLOR_SPEC);
}

void WidgetGradProp::onApplyFore(bool)
{
    vask::TGradientStop* stop = currentStop();
    if (stop == nullptr)
        return;
    // Sets the top byte to 255, so 0x00336699 becomes 0xFF336699. The stop's opacity is kept apart
    // in alpha and does not change.
    stop->color = vask::GetMangaEngine()->GetBrushEnv()->GetForeColor() | 0xFF000000u;
    gradientChanged();
}

void WidgetGradProp::onEditName(const QString& text)
{
    if (vask::CGradient* g = currentGradient())
        g->SetName(text.toStdU16String());
    // Reloads this panel only; a new name needs no dialog refresh or map preview here.
    updateControl();
}

void WidgetGradProp::onComboType(int index)
{
    if (vask::CGradient* g = currentGradient())
        g->SetType(index);
    gradientChanged();
}

void WidgetGradProp::onComboSpread(int index)
{
    if (vask::CGradient* g = currentGradient())
        g->SetSpread(index);
    gradientChanged();
}

void WidgetGradProp::onComboRepeat(int index)
{
    if (vask::CGradient* g = currentGradient())
        g->SetRepeat(index + 1);
    gradientChanged();
}

// Runs for each step of a drag, so it repaints the bar and sets the label directly;
// onSliderHueRelase does the rest once.
void WidgetGradProp::onSliderHue(int value)
{
    if (vask::CGradient* g = currentGradient())
        g->SetHue(value);
    m_anchorBar->update();
    m_hueLabel->setText(QString::number(value));
}

void WidgetGradProp::onSliderHueRelase()
{
    refreshAndPreview();
}

void WidgetGradProp::onSliderOpacity(int value)
{
    vask::TGradientStop* stop = currentStop();
    if (stop == nullptr)
        return;
    // The slider counts whole percent and the stop holds a fraction: 45 is stored as 0.45.
    stop->alpha = value / 100.0;
    m_opacityLabel->setText(QString::number(value) + QStringLiteral(" %"));
    m_anchorBar->update();
}

void WidgetGradProp::onSliderOpacityRelase()
{
    refreshAndPreview();
}

void WidgetGradProp::onComboInterpolate(int index)
{
    vask::TGradientStop* stop = currentStop();
    if (stop == nullptr)
        return;
    // An index beyond the six entries, such as -1 for none, falls back to the linear curve.
    stop->interp = index >= 0 && index <= 5 ? index : vask::GRADIENT_CURVE_LINEAR;
    gradientChanged();
}

void WidgetGradProp::onButtonInterpAll(bool)
{
    const vask::TGradientStop* stop = currentStop();
    vask::CGradient* g = currentGradient();
    // A stop implies a gradient, since currentStop returns null without one, so g needs no test of
    // its own.
    if (stop == nullptr)
        return;
    const int interp = stop->interp;
    for (int i = 0; i < g->GetStopCount(); ++i)
        g->GetStop(i)->interp = interp;
    gradientChanged();
}

void WidgetGradProp::onAnchorAdd(bool)
{
    vask::CGradient* g = currentGradient();
    if (g == nullptr)
        return;
    const vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    // The selected index is passed on but not changed here; both brush colours go along for the
    // new stop.
    g->InsertStopAfter(m_anchorBar->m_bar.m_selected, env->GetForeColor(), env->GetBackColor());
    gradientChanged();
}

void WidgetGradProp::onAnchorRemove(bool)
{
    if (vask::CGradient* g = currentGradient())
        g->RemoveStop(m_anchorBar->m_bar.m_selected);
    gradientChanged();
}

void WidgetGradProp::onAnchorInvert(bool)
{
    if (vask::CGradient* g = currentGradient())
        g->Invert();
    gradientChanged();
}

// Throws the edits away for the saved copy, while onButtonDefault makes the edited state the saved
// copy. Either one can change CanRevert and IsModified, so both reload the controls to set the two
// buttons anew.
void WidgetGradProp::onButtonRevert(bool)
{
    if (vask::CGradient* g = currentGradient())
        g->Revert();
    gradientChanged();
}

void WidgetGradProp::onButtonDefault(bool)
{
    if (vask::CGradient* g = currentGradient())
        g->Commit();
    gradientChanged();
}

void WidgetGradProp::onOk()
{
    m_dialog->accept();
}

// The controls have already written into the gradient, and this handler itself puts nothing back.
void WidgetGradProp::onCancel()
{
    m_dialog->close();
}
