/*
 * Reads numbered INI entries into vectors and passes the brush-list XML files on to the brush
 * library. Each INI reader opens its own store, counts up from 0 and builds its keys with
 * entryKey. The numbers must run without a gap, since the first missing entry ends the list.
 */
#include "controls/settings_lists.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_list.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"

#include <QSettings>

#include <cmath>
#include <memory>

namespace {

const char kNoName[] = "NONAME";

QString entryKey(size_t i, const char* name)
{
    // Entry 3 with "size" gives "3/size"; QSettings takes the slash as the end of a group name.
    return QString::number(i) + QLatin1Char('/') + QLatin1String(name);
}

// The low 8 bits of the value as a component, shifted into place.
uint32_t component(const QVariant& value, int shift)
{
    // 300 gives 44 and -1 gives 255; a missing key converts to 0.
    return static_cast<uint32_t>(value.toInt() & 0xFF) << shift;
}

// Colour from the entry's "r", "g" and "b", alpha 255.
uint32_t entryColor(const QSettings& store, size_t i)
{
    // r = 255, g = 128, b = 0 give 0xFFFF8000.
    return 0xFF000000u | component(store.value(entryKey(i, "r")), 16) | component(store.value(entryKey(i, "g")), 8) |
           component(store.value(entryKey(i, "b")), 0);
}

std::unique_ptr<QSettings> openList(const QString& path)
{
    // The unique_ptr owns the store, which is deleted when the reader returns.
    return std::unique_ptr<QSettings>(vask::NewSettings(path));
}

} // namespace

std::vector<double> readBrushSizeIni(const QString& path)
{
    std::vector<double> sizes;
    const std::unique_ptr<QSettings> store = openList(path);
    for (size_t i = 0;; ++i) {
        const QVariant value = store->value(entryKey(i, "size"));
        // A missing key comes back as a null value: with entries 0, 1 and 3, entry 3 is not
        // reached.
        if (value.isNull())
            break;
        const double size = value.toDouble();
        // A bad size is passed over without ending the list. Text that is no number converts to 0
        // and is dropped here too.
        if (std::isfinite(size) && size > 0.0)
            sizes.push_back(std::min(size, vask::kMaxBrushSize));
    }
    return sizes;
}

std::vector<double> defaultBrushSizes()
{
    return {0.5, 0.7, 1,   1.5, 2,   3,   4,   5,   7,   10,   12,   15,   20,   25,
            30,  40,  50,  70,  100, 150, 200, 300, 400, 500, 700, 1000, 1500, 2000};
}

std::vector<PaletteEntry> readPaletteIni(const QString& path)
{
    std::vector<PaletteEntry> entries;
    const std::unique_ptr<QSettings> store = openList(path);
    for (size_t i = 0;; ++i) {
        const QVariant name = store->value(entryKey(i, "name"));
        if (name.isNull())
            break;
        PaletteEntry entry;
        entry.m_name = vask::FromQString(name.toString());
        // An entry that has only a name still counts and becomes opaque black.
        entry.m_color = entryColor(*store, i);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<PaletteEntry> readColorHistoryIni(const QString& path, size_t maxEntries)
{
    std::vector<PaletteEntry> entries;
    const std::unique_ptr<QSettings> store = openList(path);
    // These entries have no name to test, so "r" marks whether one exists; an entry without it
    // ends the list even if "g" and "b" are there.
    for (size_t i = 0; i < maxEntries && store->contains(entryKey(i, "r")); ++i) {
        PaletteEntry entry;
        entry.m_name = vask::FromQString(QLatin1String(kNoName));
        entry.m_color = entryColor(*store, i);
        entries.push_back(entry);
    }
    return entries;
}

void loadBrushGroupIni(const QString& path, std::vector<vask::TBrushGroup>& groups)
{
    const std::unique_ptr<QSettings> store = openList(path);
    // Cleared before the first entry is read, so a file without groups leaves the list empty.
    groups.clear();
    for (size_t i = 0;; ++i) {
        const QVariant name = store->value(entryKey(i, "name"));
        if (name.isNull())
            break;
        vask::TBrushGroup group;
        group.m_expand = true;
        group.m_name = vask::FromQString(name.toString());
        const QVariant expand = store->value(entryKey(i, "expand"));
        // Only a stored value replaces the true set above; converting a missing one would give
        // false.
        if (!expand.isNull())
            group.m_expand = expand.toBool();
        groups.push_back(group);
    }
}

bool readBrushListFile(const QString& path, std::vector<vask::CBrushInfo>& brushes,
                       std::vector<vask::TBrushGroup>& groups, int& activeIndex)
{
    // ReadBrushList needs somewhere to put the scroll position; this local takes it and is
    // dropped.
    int scroll = 0;
    return vask::ReadBrushList(vask::FromQString(path), brushes, groups, activeIndex, scroll);
}

bool writeBrushListFile(const QString& path, const std::vector<vask::CBrushInfo>& brushes,
                        const std::vector<vask::TBrushGroup>& groups, int activeIndex)
{
    return vask::WriteBrushList(vask::FromQString(path), brushes, groups, activeIndex, 0);
}
