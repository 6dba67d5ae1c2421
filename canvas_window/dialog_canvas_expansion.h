// "Canvas Expansion": space added above, below, left and right of the
// canvas, each side switched on or off with its amount in pixels,
// centimetres or inches. The switches, texts, units and the pixels behind
// them stay for the rest of the run. Its runner applies the new canvas as
// one undoable "Resize".
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class WidgetCanvas;

namespace vask {
class CMangaCanvas;
}

class DialogCanvasExpansion : public OptionDialog
{
    Q_OBJECT

public:
    // Sides in the order of the arrays below.
    enum { kAbove = 0, kBelow = 1, kLeft = 2, kRight = 3, kSides = 4 };

    explicit DialogCanvasExpansion(QWidget* parent = nullptr);

    // Applies the accepted amounts to the canvas window's document; false
    // when the dialog was cancelled.
    static bool run(WidgetCanvas* canvas);

    // The side's amount in pixels 0..20000 at the context's resolution
    // (600 without one); 0 while the side is off or its text is no number.
    int getAmount(int side) const;
    // Each side's field and unit enabled exactly while the side is on.
    void updateEnabled();
    void setContext(vask::CMangaCanvas* context);
    void updateAmount(int side);

    QCheckBox* m_checks[kSides];
    QLineEdit* m_edits[kSides];
    QComboBox* m_combos[kSides];
    int m_amounts[kSides];
    vask::CMangaCanvas* m_context = nullptr;

public Q_SLOTS:
    void onCheck(bool on);
    void onEdit0(const QString& text);
    void onEdit1(const QString& text);
    void onEdit2(const QString& text);
    void onEdit3(const QString& text);
    void onCombo0(int unit);
    void onCombo1(int unit);
    void onCombo2(int unit);
    void onCombo3(int unit);

private:
    int contextDpi() const;
    void editSide(int side);
    void changeUnit(int side, int unit);
};
