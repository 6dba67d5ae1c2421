// Reads arbitrary bytes as each list-like INI file of the settings folder:
// brush sizes, a palette, the colour history, the legacy brush groups and
// brush lists. Nothing may crash; every size is finite, above 0 and at most
// the brush maximum, every colour opaque, the history at most its cap, a
// legacy brush's size inside the brush range and the active index inside the
// list.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "_manga/brush/brush_info.h"
#include "_manga/core/text_encoding.h"
#include "controls/settings_lists.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckOpaque(const std::vector<PaletteEntry>& entries)
{
    for (const PaletteEntry& entry : entries)
        Check((entry.m_color >> 24) == 0xFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile scratch("qm-settings-lists-fuzz");
    if (size > 1 << 16)
        return 0;
    scratch.Fill(data, size);
    const QString path = vask::ToQString(scratch.Path());
    for (double brushSize : readBrushSizeIni(path))
        Check(std::isfinite(brushSize) && brushSize > 0.0 && brushSize <= vask::kMaxBrushSize);
    CheckOpaque(readPaletteIni(path));
    const std::vector<PaletteEntry> history = readColorHistoryIni(path, 256);
    Check(history.size() <= 256);
    CheckOpaque(history);
    std::vector<vask::TBrushGroup> groups(3);
    loadBrushGroupIni(path, groups);
    std::vector<vask::CBrushInfo> brushes;
    int active = -1;
    const int count = readBrushListIni(path, brushes, active);
    Check(count == static_cast<int>(brushes.size()) && active >= 0 && (count == 0 || active < count));
    for (const vask::CBrushInfo& brush : brushes)
        Check(brush.m_R >= vask::kMinBrushSize && brush.m_R <= vask::kMaxBrushSize && brush.m_curR == brush.m_R);
    return 0;
}
