// Numbered brushes and the state a brush list panel owns, for the tests of
// the brush list engine.
#pragma once

#include "_manga/core/lexical.h"
#include "panels/brush_list_view.h"

#include <QScrollBar>

#include <string>
#include <vector>

// Brush i is named "i", has an id of its own and the group groups[i] (-1
// when not given).
inline std::vector<vask::CBrushInfo> numberedBrushes(int count, const std::vector<int>& groups = {})
{
    std::vector<vask::CBrushInfo> brushes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        brushes[i].RenewId();
        brushes[i].m_name = vask::IntToWStr(i);
        brushes[i].m_group = i < static_cast<int>(groups.size()) ? groups[i] : -1;
    }
    return brushes;
}

// The names in list order, each followed by a space.
inline std::string brushNames(const std::vector<vask::CBrushInfo>& brushes)
{
    std::string text;
    for (const vask::CBrushInfo& b : brushes)
        text += std::string(b.m_name.begin(), b.m_name.end()) + " ";
    return text;
}

struct BrushListFixture {
    std::vector<vask::CBrushInfo> brushes;
    std::vector<vask::TBrushGroup> groups;
    int current = 0;
    int scroll = 0;
    QScrollBar bar{Qt::Vertical};
    vask::CBrushListView view;

    void attach(int width = 200, int height = 300)
    {
        view.SetList(&bar, 0, &brushes, &groups, &current, &scroll);
        view.Resize(width, height);
    }
};
