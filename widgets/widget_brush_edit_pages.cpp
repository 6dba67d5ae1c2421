/*
 * Fills two pages of the brush editor with controls. The option page builds a fixed grid of rows
 * in setup(), and setBrush() then only shows, hides and refills them, so setup() has to run first:
 * the row pointers are null until then. The texture page builds its controls in the constructor,
 * and refresh() makes three of them follow the enabled state of the texture list.
 */
#include "widgets/widget_brush_edit_pages.h"

#include "_manga/brush/brush_info.h"
#include "_manga/core/text_encoding.h"
#include "dialogs/dialog_brush_edit_captions.h"
#include "text/ui_language.h"
#include "widgets/widget_trackbar_simple.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

WidgetBrushEditOption::WidgetBrushEditOption(QWidget* parent) : QWidget(parent) {}

void WidgetBrushEditOption::setup()
{
    // Run this once per page: a widget takes only one layout, and a second run would overwrite the
    // row pointers.
    QGridLayout* grid = new QGridLayout(this);
    for (int i = 0; i < vask::kMaxBrushParams; ++i) {
        m_captions[i] = new QLabel(this);
        m_sliders[i] = new QSlider(Qt::Horizontal, this);
        m_checks[i] = new QCheckBox(this);
        m_values[i] = new QLabel(this);
        grid->addWidget(m_captions[i], i, 0);
        grid->addWidget(m_sliders[i], i, 1);
        grid->addWidget(m_checks[i], i, 2);
        grid->addWidget(m_values[i], i, 3);
        // An explicitly hidden child stays hidden when the page itself is shown, so empty rows do
        // not appear before a brush is loaded.
        m_captions[i]->hide();
        m_sliders[i]->hide();
        m_checks[i]->hide();
        m_values[i]->hide();
    }
    // The empty row after the last one takes the spare height and keeps the others packed at the
    // top.
    grid->setRowStretch(vask::kMaxBrushParams, 1);
}

void WidgetBrushEditOption::setBrush(const vask::CBrushInfo& brush)
{
    const vask::TBrushParams& params = brush.m_params;
    for (int i = 0; i < vask::kMaxBrushParams; ++i) {
        const bool used = i < params.m_count;
        // The test order means IsSwitch is asked only about rows below m_count; with a count of 3
        // those are rows 0 to 2.
        const bool isSwitch = used && params.IsSwitch(i);
        m_captions[i]->setVisible(used);
        m_sliders[i]->setVisible(used && !isSwitch);
        m_values[i]->setVisible(used && !isSwitch);
        m_checks[i]->setVisible(isSwitch);
        if (!used)
            continue;
        m_captions[i]->setText(vask::ToQString(params.m_caption[i]));
        // Blocked because a new range or value would emit valueChanged as if the user had moved
        // the slider. The range goes first, since a slider clamps its value: 50 set under an old
        // range of 0..10 would become 10.
        m_sliders[i]->blockSignals(true);
        m_sliders[i]->setRange(params.m_min[i], params.m_max[i]);
        m_sliders[i]->setValue(params.m_value[i]);
        m_sliders[i]->blockSignals(false);
        m_checks[i]->setChecked(params.m_value[i] != 0);
    }
    // Runs after the loop, whose setText calls would otherwise overwrite the captions set here.
    setBrushParamCaptions(brush, m_captions);
}

WidgetBrushEditTexture::WidgetBrushEditTexture(QWidget* parent)
    : QWidget(parent), m_list(new QComboBox(this)), m_operation(new QComboBox(this)),
      m_strength(new WidgetTrackbarSimple(this)), m_strengthLabel(new QLabel(this)), m_random(new QCheckBox(this))
{
    QVBoxLayout* box = new QVBoxLayout(this);
    // The list type is spelled out because the pointers have different classes, from which a plain
    // braced list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{m_list, m_operation, m_strength, m_strengthLabel, m_random})
        box->addWidget(w);
    box->addStretch();
    m_strength->m_model.SetRange(0, 100, 100);
    // The prefix, "ja:" for Japanese, is built once here, so the language has to be set before the
    // page is created.
    fillTextureList(m_names, m_list, UILanguage::instance()->code() + QLatin1Char(':'));
}

void WidgetBrushEditTexture::refresh()
{
    // The list's state is the source, so call this after changing it.
    m_operation->setEnabled(m_list->isEnabled());
    m_strength->setEnabled(m_list->isEnabled());
    m_random->setEnabled(m_list->isEnabled());
}
