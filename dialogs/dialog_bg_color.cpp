/*
 * Joins a colour picker and a colour-code field above OK and Cancel. A colour set by the caller
 * goes to both, while the result is read from the picker alone. Accepting or cancelling only ends
 * the dialog, so the caller must check its result before using the colour.
 */
#include "dialogs/dialog_bg_color.h"

#include "_manga/core/qt_bridge.h"
#include "text/text_tables.h"
#include "widgets/widget_color_bg.h"
#include "widgets/widget_rgb_code.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

constexpr int kTitleBackgroundColor = 22;

} // namespace

DialogBgColor::DialogBgColor(WidgetCanvas* canvas, QWidget* parent)
    : QDialog(parent), m_colorBG(new WidgetColorBG(canvas, this)), m_rgbCode(new WidgetRGBCode(this))
{
    vask::RemoveHelpButton(this);
    setWindowTitle(textNewCanvas(kTitleBackgroundColor));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_colorBG);
    layout->addWidget(m_rgbCode);
    layout->addWidget(buttons);
}

void DialogBgColor::setColor(uint32_t color)
{
    // Both views are set so that they open on the same colour.
    m_rgbCode->setColor(color);
    m_colorBG->m_picker.SetColor(color);
}

uint32_t DialogBgColor::color() const
{
    return m_colorBG->m_picker.GetColor();
}
