// "Comic Panel Property" of an existing frame: its line width (1 to 100) and
// colour. Only the values exist yet: running it accepts them as they were set.
#pragma once

#include <QDialog>

#include <algorithm>
#include <cstdint>

class DialogMaterialProp : public QDialog
{
public:
    using QDialog::QDialog;

    void setLineWidth(int width) { m_lineWidth = std::min(std::max(width, 1), 100); }
    int lineWidth() const { return m_lineWidth; }
    // 0xAARRGGBB.
    void setColor(uint32_t colour) { m_colour = colour; }
    uint32_t color() const { return m_colour; }
    int exec() override { return QDialog::Accepted; }

private:
    int m_lineWidth = 1;
    uint32_t m_colour = 0xFF000000u;
};
