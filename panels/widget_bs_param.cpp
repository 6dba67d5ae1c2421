/*
 * Shows a brush's script parameters as sliders or check boxes and writes the settings back into a
 * brush record. Signals take two paths: dragging a slider refreshes the numbers beside the
 * controls, while pressing or releasing it, or clicking a box, also asks the enclosing dialog to
 * apply the parameters. Loading a brush sets the controls from code, which raises none of the
 * connected signals, so it starts no test run. The rows are created once and then shown or hidden
 * to suit the brush.
 */
#include "panels/widget_bs_param.h"

#include "_manga/brush/brush_info.h"
#include "_manga/core/text_encoding.h"
#include "_manga/brush/brush_script_host.h"
#include "panels/dialog_bs.h"
#include "text/text_tables.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpacerItem>

namespace {

QSpacerItem* gap()
{
    // The layout that receives the spacer takes ownership of it.
    return new QSpacerItem(1, 10, QSizePolicy::Minimum, QSizePolicy::Minimum);
}

} // namespace

WidgetBSParam::WidgetBSParam(QWidget* parent)
    : QWidget(parent),
      languageLabel(new QLabel(QStringLiteral("---"))),
      widthCaption(new QLabel(textGeneral(2022))),
      widthSlider(new QSlider(Qt::Horizontal)),
      widthValue(new QLabel(QStringLiteral("10"))),
      logCaption(new QLabel(QStringLiteral("Debug Log (See Sample 5)"))),
      log(new QPlainTextEdit)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout(this);
    column->addWidget(languageLabel, 0);
    column->addItem(gap());
    widthSlider->setRange(1, 200);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(widthCaption, 3);
    widthRow->addWidget(widthSlider, 6);
    widthRow->addWidget(widthValue, 1);
    column->addLayout(widthRow, 0);
    column->addItem(gap());
    // These are signals of user action, not valueChanged, so setValue in setFromBrush does not
    // reach the slots. Pressing and releasing a slider each trigger a run, while the moves between
    // them change just the labels.
    connect(widthSlider, &QSlider::sliderPressed, this, &WidgetBSParam::onControlChanged);
    connect(widthSlider, &QSlider::sliderReleased, this, &WidgetBSParam::onControlChanged);
    connect(widthSlider, &QSlider::sliderMoved, this, &WidgetBSParam::onControlChanging);
    for (int k = 0; k < kRows; ++k) {
        names[k] = new QLabel(QStringLiteral("AAA"));
        sliders[k] = new QSlider(Qt::Horizontal);
        checks[k] = new QCheckBox;
        checks[k]->hide();
        values[k] = new QLabel(QStringLiteral("100"));
        auto* row = new QHBoxLayout;
        row->addWidget(names[k], 50);
        row->addWidget(sliders[k], 45);
        row->addWidget(checks[k], 45);
        row->addWidget(values[k], 5);
        column->addLayout(row, 0);
        connect(sliders[k], &QSlider::sliderPressed, this, &WidgetBSParam::onControlChanged);
        connect(sliders[k], &QSlider::sliderReleased, this, &WidgetBSParam::onControlChanged);
        connect(checks[k], &QCheckBox::clicked, this, &WidgetBSParam::onControlChanged);
        connect(sliders[k], &QSlider::sliderMoved, this, &WidgetBSParam::onControlChanging);
    }
    column->addItem(gap());
    column->addWidget(logCaption, 0);
    column->addWidget(log, 0);
}

void WidgetBSParam::setFromBrush(const vask::CBrushInfo& brush)
{
    languageLabel->setText(QStringLiteral("bs_lang() == \"%1\"")
                               .arg(QString::fromStdString(vask::GetScriptLanguageCode())));
    // The cast drops the fraction and the slider's range bounds the rest: 12.7 becomes 12 and 350
    // becomes 200. The width is read from m_R here, whereas applyToBrush writes m_curR.
    widthSlider->setValue(static_cast<int>(brush.m_R));
    const vask::TBrushParams& params = brush.m_params;
    for (int k = 0; k < kRows; ++k) {
        const bool shown = k < params.m_count;
        names[k]->setVisible(shown);
        values[k]->setVisible(shown);
        if (!shown) {
            sliders[k]->hide();
            checks[k]->hide();
            continue;
        }
        names[k]->setText(vask::ToQString(params.m_caption[k]));
        const bool isSwitch = params.IsSwitch(k);
        sliders[k]->setVisible(!isSwitch);
        checks[k]->setVisible(isSwitch);
        if (isSwitch) {
            // A switch is on for exactly 1; other values show as off.
            checks[k]->setChecked(params.m_value[k] == 1);
        } else {
            sliders[k]->setValue(params.m_value[k]);
            sliders[k]->setRange(params.m_min[k], params.m_max[k]);
            // The value has to be set after the range, since the earlier call is limited by the
            // old one. For 150 in a range of 100 to 300, a new slider with Qt's default 0 to 99
            // first stops at 99, is raised to 100 by setRange, and reaches 150 here.
            sliders[k]->setValue(params.m_value[k]);
        }
    }
    updateValueLabels();
}

void WidgetBSParam::applyToBrush(vask::CBrushInfo& brush) const
{
    brush.m_curR = widthSlider->sliderPosition();
    vask::TBrushParams& params = brush.m_params;
    // The loop covers the hidden rows too, so entries past m_count also receive the position of
    // their unused control. The parameter arrays must therefore hold at least kRows entries.
    for (int k = 0; k < kRows; ++k)
        params.m_value[k] = params.IsSwitch(k) ? (checks[k]->isChecked() ? 1 : 0) : sliders[k]->sliderPosition();
}

void WidgetBSParam::updateValueLabels()
{
    // sliderPosition is read instead of value because Qt emits sliderMoved before value has caught
    // up with the drag.
    widthValue->setText(QString::number(widthSlider->sliderPosition()));
    for (int k = 0; k < kRows; ++k) {
        // A shown row has either its slider or its check box visible, and that one supplies the
        // text. Hidden rows keep their old text.
        if (sliders[k]->isVisible())
            values[k]->setText(QString::number(sliders[k]->sliderPosition()));
        if (checks[k]->isVisible())
            values[k]->setText(checks[k]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void WidgetBSParam::setControlsEnabled(bool enabled)
{
    widthCaption->setEnabled(enabled);
    widthSlider->setEnabled(enabled);
    widthValue->setEnabled(enabled);
    // Hidden rows are switched as well, so a row shown later has the same state as the others.
    for (int k = 0; k < kRows; ++k) {
        names[k]->setEnabled(enabled);
        sliders[k]->setEnabled(enabled);
        checks[k]->setEnabled(enabled);
        values[k]->setEnabled(enabled);
    }
}

void WidgetBSParam::onControlChanging()
{
    updateValueLabels();
}

void WidgetBSParam::onControlChanged()
{
    updateValueLabels();
    // Climbing the parents finds the dialog however deeply the panel is nested in its layout
    // widgets. The nearest one is used, and without one the labels are still updated.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<DialogBS*>(w)) {
            dialog->applyParameters();
            return;
        }
    }
}
