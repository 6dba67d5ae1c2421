/*
 * Stands in for the brush-list reader without opening the file.
 */
#include "widgets/widget_brush.h"

int ReadBrushListIni(const QString& path, std::vector<vask::CBrushInfo>& brushes, int& activeIndex)
{
    (void)path;
    (void)brushes;
    (void)activeIndex;
    // The list and the active index keep what the caller put in them.
    return 0;
}
