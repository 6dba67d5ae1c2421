// The list-like INI files of the settings folder: entries numbered 0, 1, 2 ...
// as groups with the same keys; a reader stops at the first entry whose first
// key is missing. Brush sizes ("i/size"), palettes ("i/name", "i/r", "i/g",
// "i/b"), the colour history ("i/r", "i/g", "i/b"), the legacy brush lists
// ("i/name", "i/type" ...) and their group states ("i/name", "i/expand"). The
// brush-list XML files are read and written here too. Every file may come from the user: values
// are converted by the store and checked here.
#pragma once

#include "_manga/brush/brush_list.h"
#include "controls/swatch_list.h"

#include <QString>

#include <vector>

namespace vask {
class CBrushInfo;
}

// The sizes of the file, in order. A size that is not finite or not above 0
// is skipped, one above the brush record's maximum is clamped to it.
std::vector<double> readBrushSizeIni(const QString& path);
// The brush-size panel's list when the file gives none: 0.5 to 2000, 28 sizes.
std::vector<double> defaultBrushSizes();
// The entries of a palette file, alpha 255 and components from the low 8
// bits; a missing "r", "g" or "b" leaves that component 0.
std::vector<PaletteEntry> readPaletteIni(const QString& path);
// The colour history's entries, named "NONAME"; at most maxEntries.
std::vector<PaletteEntry> readColorHistoryIni(const QString& path, size_t maxEntries);
// Replaces the list by the groups of the file; a group without "expand" is expanded.
void loadBrushGroupIni(const QString& path, std::vector<vask::TBrushGroup>& groups);

// The brush-list XML file ("BrushNew.xml", "EraserNew.xml"); the stored
// scroll position is dropped on reading and written as 0.
bool readBrushListFile(const QString& path, std::vector<vask::CBrushInfo>& brushes,
                       std::vector<vask::TBrushGroup>& groups, int& activeIndex);
bool writeBrushListFile(const QString& path, const std::vector<vask::CBrushInfo>& brushes,
                        const std::vector<vask::TBrushGroup>& groups, int activeIndex);
// Appends the brushes of a legacy brush-list INI file ("Brush.ini",
// "Eraser.ini"), up to the first entry without "name"; keys that are absent
// leave a default brush's values. The number of brushes read, 0 meaning
// failure; activeIndex gets "activeIndex" (0 when absent or outside the
// brushes read).
int readBrushListIni(const QString& path, std::vector<vask::CBrushInfo>& brushes, int& activeIndex);
