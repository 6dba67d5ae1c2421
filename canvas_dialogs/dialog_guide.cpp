/*
 * Builds a small form that starts from three file-level variables and writes them back when it is
 * hidden, so a later dialog begins where the previous one ended. The size widget is given the
 * number, the unit index and the canvas resolution by the constructor, and getPosition() later
 * asks it for the result.
 */
#include "canvas_dialogs/dialog_guide.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "dialogs/widget_size_unit.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const int kGuideTitle = 3600;
const int kGuideDirection = 3601;
const int kGuideVertical = 3602;
const int kGuideHorizontal = 3603;
const int kGuidePosition = 3604;
const int kGuideDefaultDpi = 600;

// What the last dialog of this run was hidden with.
bool g_guideHorizontal = false;
// Kept in the unit of g_guideUnit rather than in pixels, so 2.5 centimetres comes back as 2.5 even
// if the next canvas has another resolution.
double g_guideNumber = 100.0;
int g_guideUnit = 0;

int currentCanvasDpi()
{
    WidgetCanvas* canvas = windowHost() != nullptr ? windowHost()->currentCanvas() : nullptr;
    return canvas != nullptr ? canvas->mangaCanvas()->GetDoc()->GetDpi() : kGuideDefaultDpi;
}

} // namespace

DialogGuide::DialogGuide(QWidget* parent)
    : OptionDialog(parent), m_groupDirection(new QGroupBox(textGeneral(kGuideDirection))),
      m_radioVertical(new QRadioButton(textGeneral(kGuideVertical))),
      m_radioHorizontal(new QRadioButton(textGeneral(kGuideHorizontal))), m_size(new WidgetSizeUnit)
{
    auto* directions = new QVBoxLayout(m_groupDirection);
    directions->addWidget(m_radioVertical);
    directions->addWidget(m_radioHorizontal);
    m_top->addWidget(m_groupDirection);
    QHBoxLayout* position = addRow();
    position->addWidget(new QLabel(textGeneral(kGuidePosition)), 1);
    position->addWidget(m_size, 2);
    addOkCancelRow();
    installLayout(textGeneral(kGuideTitle));
    (g_guideHorizontal ? m_radioHorizontal : m_radioVertical)->setChecked(true);
    // Six significant digits are restored, so 12.3456789 reappears as 12.3457.
    m_size->setValue(QString::number(g_guideNumber, 'g', 6), g_guideUnit, currentCanvasDpi());
}

bool DialogGuide::isHorizontal() const
{
    return m_radioHorizontal->isChecked();
}

double DialogGuide::getPosition() const
{
    return m_size->getPixel();
}

void DialogGuide::hideEvent(QHideEvent* event)
{
    // This runs after Cancel as well as OK, so a rejected entry is remembered too.
    g_guideHorizontal = isHorizontal();
    g_guideNumber = m_size->getNumber();
    g_guideUnit = m_size->m_comboUnit->currentIndex();
    OptionDialog::hideEvent(event);
}
