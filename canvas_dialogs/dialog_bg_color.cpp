/*
 * Pairs a colour picker with a colour-code field. A colour set from outside reaches the field at
 * once but the picker only on show, while a picked colour comes back through a static callback
 * that finds its dialog in a file-wide pointer.
 */
#include "canvas_dialogs/dialog_bg_color.h"

#include "_manga/core/ui_scale.h"
#include "panels/widget_color_bg.h"
#include "panels/widget_rgb_code.h"
#include "text/text_tables.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kBgColorTitle = 22;

// The dialog made last, while it lives: the picker's callback has no context.
DialogBgColor* g_bgColorDialog = nullptr;

} // namespace

DialogBgColor::DialogBgColor(WidgetCanvas* canvas, QWidget* parent)
    : OptionDialog(parent), m_colorBG(new WidgetColorBG(canvas, nullptr)), m_rgbCode(new WidgetRGBCode)
{
    g_bgColorDialog = this;
    QHBoxLayout* pickRow = addRow();
    pickRow->addWidget(m_colorBG);
    pickRow->addWidget(m_rgbCode);
    pickRow->addStretch();
    m_colorBG->m_callback = &DialogBgColor::showPickedColor;
    addOkCancelRow();
    m_top->addStretch();
    installLayout(textNewCanvas(kBgColorTitle), QSize(vask::ScaleUI(300), 1));
    setColor(m_color);
}

DialogBgColor::~DialogBgColor()
{
    // When a newer dialog has taken over the pointer, destroying an older one must leave it set,
    // or the newer one's code field would stop following its picker.
    if (g_bgColorDialog == this)
        g_bgColorDialog = nullptr;
}

void DialogBgColor::setColor(uint32_t color)
{
    m_color = color;
    m_rgbCode->setColor(color);
}

void DialogBgColor::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    m_colorBG->m_picker.SetColor(m_color);
    repaint();
}

void DialogBgColor::showPickedColor()
{
    if (g_bgColorDialog != nullptr)
        g_bgColorDialog->m_rgbCode->setColor(g_bgColorDialog->m_colorBG->m_picker.GetColor());
}
