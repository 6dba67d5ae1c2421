// "Specify Opacity": the layer opacity in percent typed for the layer
// panel's opacity menu.
#pragma once

#include "dialogs/option_dialog.h"

class QLineEdit;

// The custom opacity percentage offered by the layer panel's menu, 0..100
// (66 in a new installation); only the entry dialog changes it.
int layerCustomOpacity();
void setLayerCustomOpacity(int percent);

class DialogLayerOpacity : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogLayerOpacity(QWidget* parent = nullptr);

    // The entered percentage (0 for text that is no number) clamped to
    // 0..100, stored as the custom percentage; returned as 0..255.
    int getOpacity();

    QLineEdit* m_edit;
};
