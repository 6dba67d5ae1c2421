// A length typed in pixels, centimetres or inches beside its unit combo,
// kept as whole pixels at a resolution. Pixels are taken as typed up to
// 20000 (a larger number is rewritten as 20000); centimetres and inches
// give 1..20000 pixels. A choice of another unit shows the same pixels in
// it, centimetres and inches truncated to two decimals.
#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

class WidgetSizeUnit : public QWidget
{
    Q_OBJECT

public:
    // The parent is not used: the widget gets one when its layout is installed.
    explicit WidgetSizeUnit(QWidget* parent = nullptr);

    // Unit 0 pixel, 1 cm, 2 inch; the text is read into pixels at once.
    void setValue(const QString& text, int unit, int dpi);
    int getPixel() const;
    int getUnit() const;
    // The text as a number, 0 when it is none.
    double getNumber() const;

    int m_pixels = 0;
    int m_unit = 0;
    QLineEdit* m_edit;
    QComboBox* m_comboUnit;
    int m_dpi = 600;

public Q_SLOTS:
    void onSizeKeyUp();
    void onUnitChanged(int unit);
};
