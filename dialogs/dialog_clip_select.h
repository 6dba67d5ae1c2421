// The choice between the two clipboards for a new canvas from the clipboard.
#pragma once

#include <QDialog>

class QRadioButton;

class DialogClipSelect : public QDialog
{
    Q_OBJECT

public:
    explicit DialogClipSelect(QWidget* parent = nullptr);
    // 0 the multi-layer clipboard, 1 the system clipboard.
    int choice() const;

private:
    QRadioButton* m_layers = nullptr;
    QRadioButton* m_system = nullptr;
};
