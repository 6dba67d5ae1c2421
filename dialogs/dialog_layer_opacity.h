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

    // The entered percentage, at most 100, stored as the custom percentage
    // and returned as 0..255; -1, the custom percentage kept, for text that
    // is no whole number or a negative one.
    int getOpacity();

    QLineEdit* m_edit;
};
