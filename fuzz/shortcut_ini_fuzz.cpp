// Feeds arbitrary bytes as "Shortcut.ini" and as a legacy brush-list INI
// file, each opened as the program opens it. Nothing may crash, hang or
// allocate without bound. The shortcut map keeps its commands in their
// order, and the keys it took save and load back the same; the legacy
// brushes keep sizes, ratios and opacity inside the brush ranges, and their
// list saves as the XML list and reads back as as many brushes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_list.h"
#include "_manga/core/text_encoding.h"
#include "controls/settings_lists.h"
#include "controls/shortcut_key_map.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void LoadShortcuts(const QString& path, const QString& again)
{
    static const ShortcutKeyMap defaults;
    ShortcutKeyMap map;
    map.load(path);
    Check(map.commands.size() == defaults.commands.size());
    for (int i = 0; i < map.commands.size(); ++i)
        Check(map.commands[i].id == defaults.commands[i].id);
    map.save(again);
    ShortcutKeyMap reloaded;
    reloaded.load(again);
    for (int i = 0; i < map.commands.size(); ++i)
        Check(reloaded.commands[i].sameKey(map.commands[i]));
}

bool InRange(double value, double low, double high)
{
    return value >= low && value <= high;
}

void LoadLegacyBrushes(const QString& path, const QString& again)
{
    std::vector<vask::CBrushInfo> brushes;
    int active = -1;
    const int count = readBrushListIni(path, brushes, active);
    Check(count == static_cast<int>(brushes.size()) && count <= vask::kMaxListBrushes);
    Check(active >= 0 && (count == 0 || active < count));
    for (const vask::CBrushInfo& brush : brushes) {
        Check(InRange(brush.m_R, vask::kMinBrushSize, vask::kMaxBrushSize) && brush.m_curR == brush.m_R);
        Check(InRange(brush.m_minR, 0.0, 1.0) && InRange(brush.m_alpha, 0.0, 1.0));
    }
    const std::vector<vask::TBrushGroup> groups;
    Check(writeBrushListFile(again, brushes, groups, active));
    std::vector<vask::CBrushInfo> reloaded;
    std::vector<vask::TBrushGroup> reloadedGroups;
    int reloadedActive = -1;
    // A list reads as read only with a brush in it.
    Check(readBrushListFile(again, reloaded, reloadedGroups, reloadedActive) == !brushes.empty());
    Check(reloaded.size() == brushes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile file("shortcut-ini", ".ini");
    static const fuzz_support::CScratchFile again("shortcut-ini-again", ".ini");
    static const fuzz_support::CScratchFile list("legacy-brushes", ".xml");
    if (size > 1 << 16)
        return 0;
    qInstallMessageHandler(fuzz_support::QuietQtMessages);
    file.Fill(data, size);
    const QString path = vask::ToQString(file.Path());
    LoadShortcuts(path, vask::ToQString(again.Path()));
    LoadLegacyBrushes(path, vask::ToQString(list.Path()));
    return 0;
}
