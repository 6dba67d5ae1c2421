// The pattern fill dialog: one of the traditional repeat patterns in a line
// and a ground colour at a size, an angle and (polka dots) a density, chosen
// by name or from the thumbnail strip, previewed on the canvas and filled
// into the current layer inside the selection.
#pragma once

#include "_manga/image/image_fwd.h"
#include "canvas_dialogs/filter/filter_dialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QSliderHD;
class WidgetWagara;

// The pattern's tile (one repeat) in a tiled image; transparent: a ground
// of 0x00000000 instead of the ground colour.
void MakeWagaraTile(vask::CImageTile32& out, int index, int size, uint32_t line, uint32_t ground, int density,
                    bool transparent);

class DialogFilterWagara : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterWagara(QWidget* parent = nullptr);
    ~DialogFilterWagara() override;

    void updatePreview() override;
    // "Fill (Texture)" on the current layer.
    void apply() override;
    void updateValueLabels();
    // The combo box, the remembered pattern and the density row follow the
    // index; then a preview.
    void selectPattern(int index);
    // selectPattern for a pattern index only.
    void selectPatternChecked(int index);
    // Radians.
    double angle() const;
    bool usesDensity() const;
    static QString text(int n);

    QComboBox* m_combo;
    WidgetWagara* m_strip;
    QSliderHD* m_size;
    QLabel* m_sizeLabel;
    QSliderHD* m_angle;
    QLabel* m_angleLabel;
    QLabel* m_densityName;
    QSliderHD* m_density;
    QLabel* m_densityLabel;
    QCheckBox* m_transparent;
    uint32_t m_line = 0xFF000000u;
    uint32_t m_ground = 0xFFFFFFFFu;

    static TFilterDialogPlace s_place;
    static int s_pattern;
    static int s_size;
    static int s_density;
    // The open dialog, for the strip.
    static DialogFilterWagara* s_dialog;

public Q_SLOTS:
    void onSizeChange(int value);
    void onRotChange(int value);
    void onDensityChange(int value);
    void onComboType(int index);
    void onCheckTransparent(bool checked);
    void onButtonExchange(bool checked);
    void onButtonRandom(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void makeTile(vask::CImageTile32& tile) const;
    void setDensityEnabled(bool enabled);
};
