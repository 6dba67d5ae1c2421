// "Clipboard Selection": which clipboard a paste or a new canvas takes when
// both hold something and the program's own holds more than a plain image.
// The choice is kept for the run whenever the dialog hides, OK or not.
#pragma once

#include "dialogs/option_dialog.h"

class QRadioButton;

class DialogClipSelect : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogClipSelect(QWidget* parent = nullptr);

    // 1 unless "Clipboard with Multiple Layers" is checked.
    int isOSClipboard() const;

    // "Clipboard with Multiple Layers".
    QRadioButton* ownButton() const { return m_own; }
    // "OS Standard Clipboard".
    QRadioButton* osButton() const { return m_os; }

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRadioButton* m_own;
    QRadioButton* m_os;
};
