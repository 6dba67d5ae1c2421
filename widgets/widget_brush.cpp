#include "widgets/widget_brush.h"

#include "_manga/brush/brush_presets.h"

#include <algorithm>

void WidgetBrushList::resetBrushes()
{
    m_brushes.assign(1, vask::CBrushInfo());
    vask::PresetPen(m_brushes.front(), u"Pen");
    m_brushActive = 0;
}

void WidgetBrushList::resetErasers()
{
    m_erasers.assign(1, vask::CBrushInfo());
    vask::PresetEraser(m_erasers.front(), u"Eraser");
    m_eraserActive = 0;
}

void WidgetBrushList::selectBrush(int index)
{
    const int last = static_cast<int>(m_brushes.size()) - 1;
    m_brushActive = std::max(0, std::min(index, last));
}

int ReadBrushListIni(const QString& path, std::vector<vask::CBrushInfo>& brushes, int& activeIndex)
{
    (void)path;
    (void)brushes;
    (void)activeIndex;
    return 0;
}
