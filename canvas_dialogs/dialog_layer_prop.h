// The layer property dialog: name, draft and emission flags, the drawing
// colour of 1-bit and 8-bit layers, the halftone of 8-bit layers, the
// watercolour edge of colour layers and, in an animation, the display frames
// of a top-level layer. Colour and edge changes go into the current layer of
// the current canvas at once; the layer list's runner records the snapshot
// from before the dialog on OK and puts it back on Cancel. Controls of a
// section the layer does not get are null.
#pragma once

#include "dialogs/option_dialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class WidgetColorLayer;
class WidgetTrackbarStep;

namespace vask {
class CImage32;
class CMangaLayer;
struct TLayerProp;
} // namespace vask

class DialogLayerProp : public OptionDialog
{
    Q_OBJECT

public:
    DialogLayerProp(const vask::CImage32& thumbnail, vask::CMangaLayer* layer, QWidget* parent = nullptr);
    ~DialogLayerProp() override;

    // The dialog the picker's and the width bar's callbacks talk to: the
    // last one constructed, null once it is gone.
    static DialogLayerProp* current();

    void setHalftone(const vask::TLayerProp& prop);
    void setEffect(vask::CMangaLayer* layer);
    void resetColorFromLayer();
    // The halftone controls enabled exactly while "Enable" is checked.
    void updateHalftoneEnabled();
    // The width bar and label for the layer's edge effect.
    void updateEffectControls(vask::CMangaLayer* layer);
    // The picker takes the colour, then the current layer and the canvas.
    void applyColor(uint32_t color);
    // The R, G and B fields from the current layer's colour.
    void showLayerColor();
    // The width label from the bar while the bar is active.
    void showEdgeWidth();

    // The picker's colour; opaque black without a picker.
    uint32_t getColor() const;
    // 0 off, else 1 circle, 2 horizontal, 3 vertical lines.
    int getHalftoneType() const;
    // The density text clamped to 10..100; the lines setHalftone showed (60
    // before) for text that is no whole number above 0.
    int getHalftoneLine() const;
    int getEffect() const;
    int getEdgeWidth() const;

    // Layer text 400 + n.
    static QString layerText(int n);

    QLineEdit* nameEdit;
    QCheckBox* draftCheck;
    QCheckBox* lumiCheck;
    QLineEdit* editR = nullptr;
    QLineEdit* editG = nullptr;
    QLineEdit* editB = nullptr;
    WidgetColorLayer* colorPicker = nullptr;
    QCheckBox* halftoneCheck = nullptr;
    QComboBox* halftoneTypeCombo = nullptr;
    QComboBox* halftoneLineCombo = nullptr;
    QLabel* linesLabel = nullptr;
    QComboBox* effectCombo = nullptr;
    WidgetTrackbarStep* edgeBar = nullptr;
    QLabel* edgeLabel = nullptr;
    // "Width" before the edge bar.
    QLabel* edgeCaption = nullptr;
    QSpinBox* frameSpin = nullptr;
    QLabel* framesLabel = nullptr;

public Q_SLOTS:
    void onEditR(const QString& text);
    void onEditG(const QString& text);
    void onEditB(const QString& text);
    void onCheckHalftone(bool on);
    void onComboEffect();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void addColorSection(uint32_t color);
    void addHalftoneSection();
    void addEffectSection();
    void addFramesSection(int frames);
    // The field's number, clamped to 0..255, into the picker's colour at
    // the bit shift; text that is no number changes nothing.
    void editChannel(const QString& text, int shift);

    int m_shownLines;
};

// The callbacks of the current dialog's picker (after a release) and width
// bar (press and move, release).
void onLayerPropColorPicked();
void onLayerPropEdgeMoved();
void onLayerPropEdgeReleased();
