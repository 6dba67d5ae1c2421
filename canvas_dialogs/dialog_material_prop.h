// "Comic Panel Property" of an existing panel frame: its line width (1 to
// 100 pixels, shown in millimetres of the current document as well) and its
// colour, picked on a colour bar.
#pragma once

#include "dialogs/option_dialog.h"

#include <cstdint>

class QLabel;
class QSpinBox;
class WidgetColorLayer;

class DialogMaterialProp : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogMaterialProp(QWidget* parent = nullptr);

    void setLineWidth(int width);
    int lineWidth() const;
    // 0xAARRGGBB; the picker takes it when the dialog is shown.
    void setColor(uint32_t color) { m_initialColor = color; }
    // The picker's colour.
    uint32_t color() const;

    QSpinBox* m_width;
    QLabel* m_mm;
    WidgetColorLayer* m_picker;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void onSpin(int value);

private:
    uint32_t m_initialColor = 0xFF000000u;
};
