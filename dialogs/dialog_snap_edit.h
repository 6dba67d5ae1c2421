// "Delete Stored Snaps": the document's snap sets by label; its remove
// button deletes the chosen set from the list at once. Only the list exists
// yet: running it accepts it unchanged.
#pragma once

#include "_manga/canvas/saved_snap.h"

#include <QDialog>

#include <vector>

class DialogSnapEdit : public QDialog
{
public:
    using QDialog::QDialog;

    void setList(std::vector<vask::TSavedSnap>* list) { m_list = list; }
    // Deletes the set at index from the list; nothing outside it.
    void removeAt(int index)
    {
        if (m_list != nullptr && index >= 0 && static_cast<size_t>(index) < m_list->size())
            m_list->erase(m_list->begin() + index);
    }
    int exec() override { return QDialog::Accepted; }

private:
    std::vector<vask::TSavedSnap>* m_list = nullptr;
};
