// The material list's items, selection, queries and whole-list operations;
// the drawing of its cache is in material_render.cpp.
#include "_manga/layer/material_list.h"

#include "_manga/core/maths.h"
#include "_manga/image/blt.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/raster/list_draw.h"

#include <cmath>

namespace vask {

namespace {

const int32_t kGreyOperation = 7;

// std::round takes halves away from zero, so a side of 101 at 0.5 gives 50.5 and then 51. The
// result can be 0 or very large, so Scale passes both sides through ClampImageSize before sizing
// the cache.
int32_t ScaleSide(int32_t side, double s)
{
    return TruncToInt32(std::round(s * side));
}

} // namespace

// Entry 0 of the pyramid borrows the m_cache member and must be set before the other levels are
// sized. That pointer into the object itself is also a reason the list can't be copied member by
// member; CopyFrom builds new items instead.
CMaterialList::CMaterialList() : m_cache(0, 0)
{
    m_cacheLevels.m_levels[0] = &m_cache;
    AllocatePyramidLevels<CImageTile32>(m_cacheLevels);
    ResizeMipmapLevels<CImageTile32>(m_cacheLevels);
}

CMaterialList::~CMaterialList()
{
    FreePyramidLevels<CImageTile32>(m_cacheLevels);
}

bool CMaterialList::HasFrames() const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_items[i]->m_type == CMaterialItem::TYPE_FRAME_RECT ||
            m_items[i]->m_type == CMaterialItem::TYPE_FRAME_POLYGON)
            return true;
    }
    return false;
}

bool CMaterialList::IsCurrentScaled() const
{
    // GetItem gives null for an invalid m_current, which counts as unscaled. The comparison with
    // 1.0 is exact, so a scale of 1.0001 already counts as scaled.
    const CMaterialItem* item = GetItem(m_current);
    return item != nullptr && (item->m_param.m_mulx != 1.0 || item->m_param.m_muly != 1.0);
}

bool CMaterialList::IsCurrentRotated() const
{
    const CMaterialItem* item = GetItem(m_current);
    return item != nullptr && item->m_param.m_rot != 0.0;
}

// Every insertion goes through here. When InsertNew refuses because the list is full, the marks
// are cleared and normalised so that just the current item stays selected, and callers must stop
// at the null.
CMaterialItem* CMaterialList::InsertItem(int32_t index)
{
    CMaterialItem* item = InsertNew(index);
    if (item == nullptr) {
        ClearMarks();
        NormalizeSelection();
    }
    return item;
}

void CMaterialList::InsertImage(int32_t index, const CImage32& image, const TMaterialParam& param, bool update)
{
    CMaterialItem* item = InsertItem(index);
    if (item == nullptr)
        return;
    item->m_image.CopyFromImage(image);
    item->m_image.Optimize();
    PlaceImageItem(*item, param, update);
}

void CMaterialList::InsertTiledImage(int32_t index, const CImageTile32& image, const TMaterialParam& param,
                                     bool update)
{
    CMaterialItem* item = InsertItem(index);
    if (item == nullptr)
        return;
    item->m_image.Copy(image);
    PlaceImageItem(*item, param, update);
}

// The picture must already be in m_image, because the levels are halved from it and DrawBitmapItem
// reads them for mean scales of 0.5 and below. With update false several items can be added and
// the cache drawn once at the end, as CopyFrom does.
void CMaterialList::PlaceImageItem(CMaterialItem& item, const TMaterialParam& param, bool update)
{
    item.RebuildLevels();
    item.m_param = param;
    if (update)
        Update();
}

void CMaterialList::Insert(int32_t index, const TMaterialParam& param, bool rect, bool update)
{
    CMaterialItem* item = InsertItem(index);
    if (item == nullptr)
        return;
    // A frame has no picture; its outline, width and colour are all read from m_param when it is
    // drawn.
    item->m_param = param;
    item->m_type = rect ? CMaterialItem::TYPE_FRAME_RECT : CMaterialItem::TYPE_FRAME_POLYGON;
    if (update)
        Update();
}

bool CMaterialList::HitTest(int32_t x, int32_t y, int32_t& index) const
{
    // Items are drawn from index 0 up, so the search runs backwards to meet the topmost one first.
    for (int32_t i = m_count - 1; i >= 0; --i) {
        if (m_items[i]->HitTest(x, y)) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

TPixel32 CMaterialList::PickPixel(int32_t x, int32_t y, int32_t& index) const
{
    for (int32_t i = m_count - 1; i >= 0; --i) {
        const TPixel32 pixel = m_items[i]->GetPixelAt(x, y);
        // The top eight bits are the alpha. A fully transparent pixel of an upper item lets the
        // search go on to the items below, whereas HitTest stops at the first outline.
        if ((pixel.m_v >> 24) != 0) {
            index = i;
            return pixel;
        }
    }
    index = -1;
    return TPixel32{0};
}

int64_t CMaterialList::GetMemorySize() const
{
    int64_t bytes = 0;
    for (int32_t i = 0; i < m_count; ++i)
        bytes += m_items[i]->GetMemorySize();
    return bytes;
}

int64_t CMaterialList::GetListMemory() const
{
    uint64_t bytes = GetArrayMemory() + GetTableMemory(m_cache) + GetTileMemory(m_cache);
    bytes += static_cast<uint64_t>(GetLevelsTableMemory<CImageTile32>(m_cacheLevels) +
                                   GetLevelsMemory<CImageTile32>(m_cacheLevels));
    return static_cast<int64_t>(bytes);
}

// Changes the items' own pictures and levels only; the cache shows the old colours until Update
// runs.
void CMaterialList::ToGrey()
{
    for (int32_t i = 0; i < m_count; ++i) {
        CMaterialItem& item = *m_items[i];
        if (item.m_type != CMaterialItem::TYPE_BITMAP)
            continue;
        CImageTile32& image = item.m_image;
        for (int32_t row = 0; row < image.m_tilesY; ++row) {
            for (int32_t col = 0; col < image.m_tilesX; ++col) {
                CImage32* tile = image.GetTileForWrite(col, row);
                // A null tile has no pixels to convert and is passed over.
                if (tile != nullptr)
                    tile->PixelOperation(kGreyOperation, 0);
            }
        }
        // Runs after the last tile of the picture, since the levels are halved from the finished
        // level 0.
        item.RebuildLevels();
    }
}

// The cache is resized first because its levels take their sizes from it. The resize empties the
// cache without marking it stale, so GetRenderedCache would not redraw it: an Update has to
// follow, which SetSize leaves to its caller.
void CMaterialList::SizeCache(int32_t width, int32_t height)
{
    m_cache.Resize(width, height);
    ResizeMipmapLevels<CImageTile32>(m_cacheLevels);
}

void CMaterialList::SetSize(int32_t width, int32_t height)
{
    SizeCache(width, height);
}

void CMaterialList::Offset(int32_t dx, int32_t dy, int32_t width, int32_t height)
{
    for (int32_t i = 0; i < m_count; ++i) {
        TMaterialParam& p = m_items[i]->m_param;
        // Each type keeps its position in different fields: a bitmap its centre, a rectangle two
        // opposite corners, a polygon its points. A new type needs its own case here, in Scale and
        // in Update.
        switch (m_items[i]->m_type) {
        case CMaterialItem::TYPE_BITMAP:
            p.m_x += dx;
            p.m_y += dy;
            break;
        case CMaterialItem::TYPE_FRAME_RECT:
            p.m_x0 += dx;
            p.m_x1 += dx;
            p.m_y0 += dy;
            p.m_y1 += dy;
            break;
        case CMaterialItem::TYPE_FRAME_POLYGON:
            for (TPointD& point : p.m_polygon) {
                point.x += dx;
                point.y += dy;
            }
            break;
        default:
            break;
        }
    }
    SizeCache(width, height);
    Update();
}

void CMaterialList::Scale(double sx, double sy)
{
    for (int32_t i = 0; i < m_count; ++i) {
        TMaterialParam& p = m_items[i]->m_param;
        switch (m_items[i]->m_type) {
        // The pixels are not resampled; only the placement changes. With sx 2, an item at m_x 100
        // with m_mulx 0.5 moves to 200 with 1.0.
        case CMaterialItem::TYPE_BITMAP:
            p.m_mulx *= sx;
            p.m_x *= sx;
            p.m_muly *= sy;
            p.m_y *= sy;
            break;
        case CMaterialItem::TYPE_FRAME_RECT:
            p.m_x0 *= sx;
            p.m_x1 *= sx;
            p.m_y0 *= sy;
            p.m_y1 *= sy;
            break;
        case CMaterialItem::TYPE_FRAME_POLYGON:
            for (TPointD& point : p.m_polygon) {
                point.x *= sx;
                point.y *= sy;
            }
            break;
        default:
            break;
        }
    }
    int32_t width = ScaleSide(m_cache.m_width, sx);
    int32_t height = ScaleSide(m_cache.m_height, sy);
    ClampImageSize(width, height);
    SizeCache(width, height);
    Update();
}

void CMaterialList::CopyFrom(const CMaterialList& other)
{
    // Without this test DeleteItems would destroy the items about to be copied.
    if (&other == this)
        return;
    DeleteMarks();
    DeleteItems();
    m_current = 0;
    m_currentMark = 0;
    for (int32_t i = 0; i < other.m_count; ++i) {
        const CMaterialItem& item = *other.m_items[i];
        // Pictures are copied but their levels are rebuilt. The selection of the other list is not
        // carried over: each addition makes the new item current, so the last one ends up
        // selected.
        if (item.m_type == CMaterialItem::TYPE_BITMAP)
            AddTiledImage(item.m_image, item.m_param, false);
        else
            Add(item.m_param, item.m_type == CMaterialItem::TYPE_FRAME_RECT, false);
    }
    SizeCache(other.m_cache.m_width, other.m_cache.m_height);
    Update();
}

void CMaterialList::Clear()
{
    DeleteMarks();
    DeleteItems();
    m_current = 0;
    m_currentMark = 0;
    // With no items left, Update just empties the cache and its levels and resets the stale flag.
    Update();
}

void CMaterialList::ClearTiles()
{
    m_cache.Clear();
    ClearReductionLevels<CImageTile32>(m_cacheLevels);
    // Set last, with release order, so that a thread which reads the flag as true in RenderIfStale
    // also sees the emptied tiles.
    m_stale.store(true, std::memory_order_release);
}

} // namespace vask
