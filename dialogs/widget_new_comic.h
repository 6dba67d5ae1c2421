// The "Comic" page of the new-canvas dialog: a manuscript page with its trim
// and safe frames, bleed and resolution. Only the controls the File > New
// runner restores and reads exist yet, with their starting values, plainly
// stacked; the templates, the spread, the caption and the comic guide of the
// new canvas are not built.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace vask {
class CMangaView;
}

class WidgetNewComic : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetNewComic(QWidget* parent = nullptr);

    // The resolution text clamped to 1..2400.
    int getDpi() const;
    // The canvas size in pixels: the trim size (twice the width and the
    // spine for a spread) plus the bleed on both sides, rounded.
    int getCanvasWidth() const;
    int getCanvasHeight() const;
    // 0 "Transparent", 1 "White".
    int getBGIndex() const;
    void setBGIndex(int index);
    void updateFrameWidthState() {}
    void updateCaption() {}
    // The four stored pixel sizes from their fields, each in its recorded unit.
    void updateSizes();
    // The comic guide, background and frames of the new canvas.
    void applyToDocument(vask::CMangaView*) {}

    QComboBox* m_comboTemplate;
    QComboBox* m_comboDpi;
    QComboBox* m_comboBG;
    QLineEdit* m_editOuterWidth;
    QLineEdit* m_editOuterHeight;
    QComboBox* m_comboOuterWidthUnit;
    QComboBox* m_comboOuterHeightUnit;
    QLineEdit* m_editInnerWidth;
    QLineEdit* m_editInnerHeight;
    QComboBox* m_comboInnerWidthUnit;
    QComboBox* m_comboInnerHeightUnit;
    QLineEdit* m_editBleed;
    QSpinBox* m_spinFrameWidth;
    QCheckBox* m_checkSpread;
    QLineEdit* m_editSpine;
    int m_outerWidthUnit;
    int m_outerHeightUnit;
    int m_outerWidth;
    int m_outerHeight;
    int m_innerWidthUnit;
    int m_innerHeightUnit;
    int m_innerWidth;
    int m_innerHeight;

private:
    double lengthPixels(const QLineEdit* edit, const QComboBox* unit, int dpi) const;
};
