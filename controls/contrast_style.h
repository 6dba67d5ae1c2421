// The window style with check boxes and radio buttons whose box stands out
// from the panel behind it: the boxes get an edge halfway between the
// panel's colour and its text's, in the light and the dark style alike.
// Greyed text is drawn flat in the palette's greyed colour, never etched
// (a copy in the palette's light colour behind it, which made greyed menu
// entries look bolder than enabled ones).
#pragma once

#include <QProxyStyle>

class ContrastStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over the given style (owned); null: the platform's default style.
    explicit ContrastStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
