// The pen-input API question: the question, three pictures of machines with a
// radio button under each, none checked until one is set or picked; OK and
// Cancel. It remembers nothing.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QRadioButton;
class WidgetResource;

class DialogTabletAPI : public QDialog
{
    Q_OBJECT

public:
    explicit DialogTabletAPI(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Checks the button of the value (0, 1 or 2); any other value checks none.
    void setStylusAPI(int api);
    // The value of the checked button; -1 when none is checked.
    int stylusAPI() const;
    // Where the dialog would be wider than the width, its pictures shrink
    // (keeping their shape) so that it is not; the dialog takes its new size.
    void fitWidth(int width);

    // In column order: "PC + Pen Tablet" (1), "Tablet PC" (2), "Touch PC +
    // Pen Tablet" (0).
    QRadioButton* m_buttons[3];
    WidgetResource* m_pictures[3];
    QDialogButtonBox* m_buttonBox;
};
