/*
 * Fills its three controls from file-level defaults that last for the run. The dialog does not
 * change those defaults; setDefaults does, and the next dialog constructed picks them up.
 */
#include "dialogs/dialog_border.h"

#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kBorderTitle = 0;
// The position texts have consecutive ids, so box index i shows text i + 1: the default index 2
// shows text 3.
constexpr int kBorderFirstPosition = 1;
constexpr int kBorderPositionCount = 3;
constexpr int kBorderRoundText = 150;

int g_borderPosition = 2;
int g_borderWidth = 2;
bool g_borderRound = true;

} // namespace

DialogBorder::DialogBorder(QWidget* parent)
    : OptionDialog(parent), m_position(new QComboBox), m_width(new QSpinBox),
      m_round(new QCheckBox(textTool(kBorderRoundText)))
{
    for (int i = 0; i < kBorderPositionCount; ++i)
        m_position->addItem(textBorder(kBorderFirstPosition + i));
    m_position->setCurrentIndex(g_borderPosition);
    addRow()->addWidget(m_position);
    // Set before the value, as a new spin box would cut a width of 120 to 99.
    m_width->setRange(1, 128);
    m_width->setValue(g_borderWidth);
    QHBoxLayout* widthRow = addRow();
    widthRow->addWidget(m_width);
    widthRow->addWidget(new QLabel(QStringLiteral("pixel")));
    m_round->setChecked(g_borderRound);
    m_top->addWidget(m_round);
    addOkCancelRow();
    installLayout(textBorder(kBorderTitle));
}

void DialogBorder::setDefaults(int position, int width, bool round)
{
    // Stored unchecked; the next dialog's spin box limits the width, so 200 would show as 128.
    g_borderPosition = position;
    g_borderWidth = width;
    g_borderRound = round;
}
