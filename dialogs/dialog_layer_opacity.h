// The opacity entry of the layer panel's percentage menu: one line edit
// holding the custom percentage; its position is kept between openings.
#pragma once

#include <QDialog>

class QLineEdit;

// The custom opacity percentage offered by the layer panel's menu, 0..100
// (66 in a new installation); only the entry dialog changes it.
int layerCustomOpacity();
void setLayerCustomOpacity(int percent);

class DialogLayerOpacity : public QDialog
{
    Q_OBJECT

public:
    explicit DialogLayerOpacity(QWidget* parent = nullptr);
    ~DialogLayerOpacity() override;

    // The entered percentage (0 for text that is no number) clamped to
    // 0..100, stored as the custom percentage; returned as 0..255.
    int opacity();

    QLineEdit* m_edit;
};
