// "Add Guide": the direction of a new guide line and its position in
// pixels, centimetres or inches at the current canvas's resolution (600
// without one). The direction, the number as typed and its unit are kept
// for the rest of the run whenever the dialog is hidden.
#pragma once

#include "dialogs/option_dialog.h"

class QGroupBox;
class QRadioButton;
class WidgetSizeUnit;

class DialogGuide : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogGuide(QWidget* parent = nullptr);

    bool isHorizontal() const;
    // In pixels.
    double getPosition() const;

    QGroupBox* m_groupDirection;
    QRadioButton* m_radioVertical;
    QRadioButton* m_radioHorizontal;
    WidgetSizeUnit* m_size;

public Q_SLOTS:
    void hideEvent(QHideEvent* event) override;
};
