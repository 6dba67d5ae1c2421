// The R, G, B edits and the colour-code label of the colour panel and the
// background-colour dialog. Mode 0 edits the brush environment's fore
// colour; mode 1 edits an attached picker model and then runs a callback.
// A click on the code label opens a menu to copy the code or paste one.
#pragma once

#include "_manga/raster/color_picker.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class ClickableLabel;
class QAction;
class QLineEdit;

// Six upper-case hexadecimal digits of R, G and B: orange gives "FF8000".
QString ColorToHexCode(uint32_t color);

class WidgetRGBCode : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetRGBCode(QWidget* parent = nullptr);

    // The edits show R, G and B, the label the code.
    void setColor(uint32_t color);
    void setCodeLabel(uint32_t color);
    // Mode 0: the fore colour, the colour panel and the palette selection
    // follow. Mode 1 with a model and a callback: the model takes the colour,
    // the label shows it, then the callback runs. Other modes: nothing.
    void applyColor(uint32_t color);
    // Puts the code of the current colour on the clipboard, with "#" when asked.
    void copyCode(bool withHash);
    // The code menu's texts and the paste item's state from the current
    // colour and the clipboard (what a click on the label shows).
    void prepareCodeMenu();

    // -1 unset, 0 the brush fore colour, 1 the attached model.
    int m_mode = -1;
    vask::CColorPicker* m_picker = nullptr;
    void (*m_callback)() = nullptr;
    // The clipboard's colour when the menu was last prepared, alpha 255.
    uint32_t m_pasteColor = 0;
    QLineEdit* m_editRed;
    QLineEdit* m_editGreen;
    QLineEdit* m_editBlue;
    ClickableLabel* m_codeLabel;
    QAction* m_actCopy1;
    QAction* m_actCopy2;
    QAction* m_actPaste;

public Q_SLOTS:
    void onActCopy1(bool checked);
    void onActCopy2(bool checked);
    void onActPaste(bool checked);
    void onEditRed();
    void onEditGreen();
    void onEditBlue();
    void onColorCode();

private:
    // Mode 0 the fore colour (alpha 255), mode 1 the model's colour, else 0.
    uint32_t currentColor() const;
    // The edit's value (when a number) into the channel at the bit shift.
    void editChannel(const QLineEdit* edit, int shift);
};
