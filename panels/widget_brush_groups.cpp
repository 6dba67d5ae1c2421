// The groups of the bound brush list: adding, renaming, deleting and moving.
// The brush-list files are written with the lists at the next save.
#include "panels/widget_brush.h"

#include "dialogs/dialog_brush_group_name.h"

#include <memory>

namespace {

// The name the user accepts, or false when the dialog was cancelled.
bool askBrushGroupName(const QString& proposed, QString& name)
{
    // The dialog has no parent widget, so the unique_ptr is its owner and frees it on every return
    // path.
    std::unique_ptr<DialogBrushFolder> dialog(new DialogBrushFolder(nullptr));
    dialog->setName(proposed);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    name = dialog->getName();
    return true;
}

} // namespace

// The new group goes to the end of the bound list, so the group indexes stored in existing brushes
// stay valid.
void WidgetBrushList::addGroup(const QString& proposedName)
{
    QString name;
    if (!askBrushGroupName(proposedName, name))
        return;
    vask::TBrushGroup group;
    group.m_expand = true;
    group.m_name = name.toStdU16String();
    boundGroups().push_back(group);
    updateList();
    activateBrush();
}

void WidgetBrushList::onMenuGroupName()
{
    std::vector<vask::TBrushGroup>& groups = boundGroups();
    // showContextMenu() sets m_menuGroup to -1 when the menu was not opened over a group, and this
    // check turns that into no action.
    if (m_menuGroup < 0 || m_menuGroup >= static_cast<int>(groups.size()))
        return;
    QString name;
    if (!askBrushGroupName(QString::fromStdU16String(groups[static_cast<size_t>(m_menuGroup)].m_name), name))
        return;
    groups[static_cast<size_t>(m_menuGroup)].m_name = name.toStdU16String();
    updateList();
    activateBrush();
}

void WidgetBrushList::onMenuGroupDelete()
{
    std::vector<vask::TBrushGroup>& groups = boundGroups();
    if (m_menuGroup < 0 || m_menuGroup >= static_cast<int>(groups.size()))
        return;
    // Brushes refer to groups by index, so indexes must shift along with the erase. Deleting group
    // 1 of 0 to 3 turns brushes of group 2 into 1 and those of 3 into 2, while group 0 is
    // untouched. The context menu enables the deletion for an empty group.
    for (vask::CBrushInfo& brush : boundBrushes()) {
        if (brush.m_group >= m_menuGroup)
            --brush.m_group;
    }
    groups.erase(groups.begin() + m_menuGroup);
    updateList();
}

void WidgetBrushList::onMenuGroupUpper()
{
    // For group 0 the neighbour is -1, which swapGroups() rejects.
    if (m_menuGroup >= 0)
        swapGroups(m_menuGroup, m_menuGroup - 1);
}

void WidgetBrushList::onMenuGroupLower()
{
    if (m_menuGroup >= 0)
        swapGroups(m_menuGroup, m_menuGroup + 1);
}

void WidgetBrushList::swapGroups(int group, int other)
{
    std::vector<vask::TBrushGroup>& groups = boundGroups();
    const int count = static_cast<int>(groups.size());
    if (other < 0 || other >= count || group < 0 || group >= count)
        return;
    // The else matters: a brush moved from other to group must not be moved back by the second
    // test. Swapping 1 and 2 turns brush groups 1, 2, 0 into 2, 1, 0, so each brush stays with its
    // group's name.
    for (vask::CBrushInfo& brush : boundBrushes()) {
        if (brush.m_group == other)
            brush.m_group = group;
        else if (brush.m_group == group)
            brush.m_group = other;
    }
    std::swap(groups[static_cast<size_t>(group)], groups[static_cast<size_t>(other)]);
    updateList();
}
