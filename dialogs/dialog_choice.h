// A modal question answered by one of a column of radio buttons, with OK
// and Cancel: the frame of the small choice dialogs.
#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

class DialogChoice : public QDialog
{
    Q_OBJECT

public:
    // One button per text, in order; the first is checked.
    DialogChoice(QWidget* parent, const QStringList& texts);
    // The position of the checked button; -1 when none is.
    int checkedIndex() const;
    // Checks the button at index; any other index checks none.
    void setCheckedIndex(int index);

private:
    QButtonGroup* m_group = nullptr;
    std::vector<QRadioButton*> m_buttons;
};
