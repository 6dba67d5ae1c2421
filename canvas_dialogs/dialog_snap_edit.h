// "Deleting a Saved Snap": the document's saved snap sets by label; the
// delete button removes the chosen set from the current canvas window's
// document at once. The edit command keeps a copy of the list and puts it
// back unless the dialog ends with OK.
#pragma once

#include "dialogs/option_dialog.h"

class QComboBox;
class QPushButton;

namespace vask {
class CMangaDoc;
}

class DialogSnapEdit : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogSnapEdit(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // One item per saved set of the document, in list order.
    void fillList(vask::CMangaDoc* doc);

    QComboBox* listBox() const { return m_list; }
    QPushButton* deleteButton() const { return m_delete; }

public Q_SLOTS:
    void onRemove(bool checked);

private:
    QComboBox* m_list;
    QPushButton* m_delete;
};
