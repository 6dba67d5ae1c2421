// The list-like INI files of the settings folder: entries numbered 0, 1, 2 ...
// as groups with the same keys; a reader stops at the first entry whose first
// key is missing. Brush sizes ("i/size"), palettes ("i/name", "i/r", "i/g",
// "i/b"), the colour history ("i/r", "i/g", "i/b") and the legacy brush-group
// states ("i/name", "i/expand"). Every file may come from the user: values
// are converted by the store and checked here.
#pragma once

#include "_manga/brush/brush_list.h"
#include "widgets/swatch_list.h"

#include <QString>

#include <vector>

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
