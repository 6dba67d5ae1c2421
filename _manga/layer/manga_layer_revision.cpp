// Tile revisions of a layer's bitmap and the stroke backup's upkeep.
#include "_manga/layer/manga_layer.h"

#include <algorithm>

namespace vask {

namespace {

// The revision records of one tiled image, whatever its format.
struct TRevisionTable {
    // Points at the image's own records, so writing through a table, even one returned by value,
    // changes the image. Use a table at once and don't store it.
    TTileRevision* m_records = nullptr;
    int32_t m_count = 0;
    bool m_suspended = false;
};

template <class TTile>
TRevisionTable TableOf(const TTile& image)
{
    TRevisionTable table;
    table.m_records = image.m_revisions;
    table.m_count = image.m_tileCount;
    table.m_suspended = image.m_noCount;
    return table;
}

// The table of the kind's bitmap; empty for kinds without one.
TRevisionTable KindTable(const CMangaLayer& layer)
{
    switch (layer.GetKind()) {
    case 1: return TableOf(layer.m_image1);
    case 2: return TableOf(layer.m_image8);
    case 3: return TableOf(layer.m_image16);
    // These kinds share the 32-bit bitmap, and so its revisions.
    case 4:
    case 8:
    case 9: return TableOf(layer.m_image32);
    case 5: return TableOf(layer.m_image64);
    // A count of 0 makes the loops of the callers do nothing, so they need no check for the kind.
    default: return TRevisionTable();
    }
}

} // namespace

// The highest edit revision of the tiles, 0 without any. Suspension does not matter for reading.
uint32_t CMangaLayer::GetTileRevision() const
{
    const TRevisionTable table = KindTable(*this);
    uint32_t largest = 0;
    for (int32_t n = 0; n < table.m_count; ++n)
        largest = std::max(largest, table.m_records[n].m_edit);
    return largest;
}

// Gives every tile the same revision, which wipes out differences between them. n is returned even
// when suspension left the records alone.
uint32_t CMangaLayer::SetTileRevision(uint32_t n)
{
    const TRevisionTable table = KindTable(*this);
    if (!table.m_suspended) {
        for (int32_t i = 0; i < table.m_count; ++i)
            table.m_records[i].m_edit = n;
    }
    return n;
}

void CMangaLayer::AddTileRevision(uint32_t n)
{
    const TRevisionTable table = KindTable(*this);
    if (table.m_suspended)
        return;
    // Differences between tiles survive, unlike in SetTileRevision; the unsigned sum wraps past
    // the 32-bit limit.
    for (int32_t i = 0; i < table.m_count; ++i)
        table.m_records[i].m_edit += n;
}

// Covers all five bitmaps whatever the kind, so the matching resume works even if the kind changes
// in between.
void CMangaLayer::SuspendTileRevisions()
{
    m_image64.SetNoCount(true);
    m_image32.SetNoCount(true);
    m_image16.SetNoCount(true);
    m_image8.SetNoCount(true);
    m_image1.SetNoCount(true);
}

void CMangaLayer::ResumeTileRevisions()
{
    m_image64.SetNoCount(false);
    m_image32.SetNoCount(false);
    m_image16.SetNoCount(false);
    m_image8.SetNoCount(false);
    m_image1.SetNoCount(false);
}

void CMangaLayer::ClearBackups()
{
    m_orig64.Clear();
    m_orig32.Clear();
    m_orig16.Clear();
    m_orig8.Clear();
    m_orig1.Clear();
    // Cleared together with the backup images, so that it does not outlast the pixels it belongs
    // to.
    m_origDirty.Clear();
}

} // namespace vask
