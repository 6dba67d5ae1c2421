// The "Comic" page of the new-canvas dialog: a manuscript page with its trim
// and safe frames, bleed, an optional spread with its spine, resolution,
// background and paper templates, two of them four-panel layouts. The new
// canvas gets the page's comic guide and, for those two, the panel frames.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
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

    // Template indices of the two four-panel layouts.
    enum { kTemplateYonkoma = 5, kTemplateYonkomaTitle = 6 };

    // The resolution text clamped to 1..2400.
    int getDpi() const;
    // The canvas size in pixels at getDpi: the trim size (twice the width and
    // the spine for a spread) plus the bleed on both sides, rounded.
    int getCanvasWidth() const;
    int getCanvasHeight() const;
    // 0 "Transparent", 1 "White".
    int getBGIndex() const;
    void setBGIndex(int index);
    // The frame width is offered for the four-panel templates only.
    void updateFrameWidthState();
    // The four stored pixel sizes from their fields, each in its recorded unit.
    void updateSizes();
    // The comic guide, background and four-panel frames of the new canvas.
    void applyToDocument(vask::CMangaView* view);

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
    QLabel* m_labelFrameWidth;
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

public Q_SLOTS:
    // The frame width in millimetres at the typed resolution.
    void updateCaption();
    void onTemplateSelect(int index);
    void onCheckSpread();
    void onSpin(int value);
    void onKeyUp(const QString& text);
    void onWidthKeyUp();
    void onHeightKeyUp();
    void onUnitXChanged(int unit);
    void onUnitYChanged(int unit);
    void onWidthKeyUp2();
    void onHeightKeyUp2();
    void onUnitXChanged2(int unit);
    void onUnitYChanged2(int unit);

private:
    void buildRows();
    void connectSlots();
    double lengthPixels(const QLineEdit* edit, const QComboBox* unit, int dpi) const;
    void changeUnit(int unit, int pixels, QLineEdit* edit, int* recorded);
};
