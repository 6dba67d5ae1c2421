// The brush-list file ("BrushNew.xml", "EraserNew.xml"): the brushes of one
// list of the brush panel with their groups, the active brush and the
// list's scroll position, as XML.
#pragma once

#include <vector>

#include "_manga/core/wstring.h"

namespace vask {

class CBrushInfo;

struct TBrushGroup {
    // Shown expanded in the brush panel.
    bool m_expand = false;
    WString m_name;
};

// The most brushes read from one list; further "Brush" elements are ignored.
constexpr int kMaxListBrushes = 4096;

// Writes the list; the file is replaced only by a complete, verified copy.
// False when that could not be done.
bool WriteBrushList(const WString& path, const std::vector<CBrushInfo>& brushes,
                    const std::vector<TBrushGroup>& groups, int activeIndex, int scrollPos);
// Replaces the lists from the file. True when at least one brush was read
// whole; a brush that failed to read is kept as far as it was read. A missing
// file, unreadable XML or no "Root" leave both lists as they were. Every
// group index outside the groups becomes -1, an active index outside the
// brushes 0.
bool ReadBrushList(const WString& path, std::vector<CBrushInfo>& brushes, std::vector<TBrushGroup>& groups,
                   int& activeIndex, int& scrollPos);

} // namespace vask
