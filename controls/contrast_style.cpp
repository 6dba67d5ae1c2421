/*
 * Passes drawing on to a base style, then outlines check box and radio button indicators in a
 * colour mixed from the palette, and switches etched disabled text off.
 */
#include "controls/contrast_style.h"

#include <QPainter>
#include <QStyleOption>

namespace {

// The edge's share of the text colour: 0.55 gives about 4.5:1 against the
// panel in both styles.
const double kEdgeTextShare = 0.55;

// Each channel is mixed and rounded on its own: panel 240 and text 0 give 240 - 132 = 108.
QColor edgeColour(const QPalette& palette)
{
    const QColor panel = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const auto mix = [](int a, int b) { return static_cast<int>(a + (b - a) * kEdgeTextShare + 0.5); };
    return QColor(mix(panel.red(), text.red()), mix(panel.green(), text.green()), mix(panel.blue(), text.blue()));
}

} // namespace

ContrastStyle::ContrastStyle(QStyle* base) : QProxyStyle(base)
{
    // Known by the name of the style it draws over ("fusion", ...).
    setObjectName(baseStyle()->objectName());
}

void ContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    // The base style draws first, so that the edge lies on top of its indicator.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(edgeColour(option->palette), 1.0));
    painter->setBrush(Qt::NoBrush);
    // Half a pixel inwards puts the 1-wide pen on pixel centres: a box 16 wide is outlined from
    // 0.5 to 15.5, sharp and inside its rectangle.
    const QRectF edge = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(edge);
    else
        painter->drawRect(edge);
    painter->restore();
}

int ContrastStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == SH_EtchDisabledText)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
