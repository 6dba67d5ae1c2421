// The colour-code field. Only the attachment to a picker model (edit mode 1)
// exists yet; the three channel edits and the code label are not built.
#pragma once

#include "_manga/core/color_picker.h"

#include <QWidget>

#include <cstdint>

class WidgetRGBCode : public QWidget
{
public:
    using QWidget::QWidget;

    // Shows the colour in the field.
    void setColor(uint32_t color) { m_shownColor = color; }
    // Mode 1 with a model and a callback: the model takes the colour, the
    // field shows it, then the callback runs.
    void applyColor(uint32_t color)
    {
        if (m_mode != 1 || m_callback == nullptr || m_picker == nullptr)
            return;
        m_picker->SetColor(color);
        m_shownColor = color;
        m_callback();
    }

    // -1 unset, 0 the brush fore colour, 1 the attached model.
    int m_mode = -1;
    vask::CColorPicker* m_picker = nullptr;
    void (*m_callback)() = nullptr;

private:
    uint32_t m_shownColor = 0;
};
