// The materials of a layer: pictures and comic frames lying on it without
// being part of its pixels. A marked list of at most 1024 items in drawing
// order (the first drawn first), whose marks are the items' selection
// flags, and a layer-sized composite cache of every item with its
// reduction pyramid, which the compositor draws over the layer's pixels.
//
// The cache is redrawn only by Update (or an operation given its update
// flag) and, for a single level while an item is dragged, RenderPreview;
// the item setters and the queries leave it alone. ClearTiles leaves it
// stale: the next GetRenderedCache or GetRenderedCacheLevel runs Update
// first (once, under a lock, so the view's workers may call them at once).
#pragma once

#include "_manga/core/marked_list.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/layer/material_item.h"
#include "_manga/pixel/pixel.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vask {

class CMaterialList : public TMarkedList<CMaterialItem> {
public:
    CMaterialList();
    ~CMaterialList();
    CMaterialList(const CMaterialList&) = delete;
    CMaterialList& operator=(const CMaterialList&) = delete;

    bool HasItems() const { return m_count > 0; }
    bool CanAdd() const { return m_count != kCapacity; }
    // Some item is a frame.
    bool HasFrames() const;
    // The current item's scales differ from 1 / its rotation from 0; false
    // for an empty list or an invalid current index.
    bool IsCurrentScaled() const;
    bool IsCurrentRotated() const;

    // ---- insertion: the new item at index (-1, or one at or past the end,
    // appends) becomes current and the only selected item. A full list adds
    // nothing and only reduces the selection to its current item. ----
    // A bitmap item holding a copy of the image.
    void InsertImage(int32_t index, const CImage32& image, const TMaterialParam& param, bool update);
    void AddImage(const CImage32& image, const TMaterialParam& param, bool update)
    {
        InsertImage(-1, image, param, update);
    }
    // The same from a tiled picture.
    void InsertTiledImage(int32_t index, const CImageTile32& image, const TMaterialParam& param, bool update);
    void AddTiledImage(const CImageTile32& image, const TMaterialParam& param, bool update)
    {
        InsertTiledImage(-1, image, param, update);
    }
    // A rectangle frame (rect set) or a polygon frame.
    void Insert(int32_t index, const TMaterialParam& param, bool rect, bool update);
    void Add(const TMaterialParam& param, bool rect, bool update) { Insert(-1, param, rect, update); }
    // Makes something selected and the current item part of the selection.
    void NormalizeSelection() { Normalize(); }

    // ---- queries (layer coordinates) ----
    // The topmost item whose outline holds the position; false and -1 for none.
    bool HitTest(int32_t x, int32_t y, int32_t& index) const;
    // The topmost item pixel of non-zero alpha there, with its item's index;
    // index -1 and alpha 0 for none.
    TPixel32 PickPixel(int32_t x, int32_t y, int32_t& index) const;
    // Bytes of the items' pictures and levels; the cache is not counted.
    int64_t GetMemorySize() const;
    // Heap bytes of the list besides its items: the item and mark arrays and
    // the cache with its levels (objects, tables and tiles).
    int64_t GetListMemory() const;

    // ---- whole-list operations ----
    // Every bitmap item turned grey, its levels rebuilt; frames keep their colour.
    void ToGrey();
    // Resizes (empties) the cache and sizes its levels; Update follows.
    void SetSize(int32_t width, int32_t height);
    // Moves every item, sizes the cache width x height, Update.
    void Offset(int32_t dx, int32_t dy, int32_t width, int32_t height);
    // Scales every item and the cache (each side rounded, 1..32760), Update.
    void Scale(double sx, double sy);
    // Copies of other's items in order, its cache size, Update.
    void CopyFrom(const CMaterialList& other);
    // Deletes every item and flag, Update.
    void Clear();
    // Drops the cache's tiles and those of its levels; the list renders
    // anew at the next GetRenderedCache / GetRenderedCacheLevel.
    void ClearTiles();

    // ---- rendering of the cache ----
    // Clears the cache, draws every item in order and rebuilds the levels.
    void Update();
    // Redraws the bitmap items, unfiltered and without frames, into the
    // cache level matching zoom, then refreshes the next level.
    void RenderPreview(double zoom);
    void DrawBitmapItem(const CMaterialItem& item);
    void DrawFrameRect(const CMaterialItem& item);
    void DrawFramePolygon(const CMaterialItem& item);

    // The cache as it stands, stale or not.
    CImageTile32& GetCache() { return m_cache; }
    const CImageTile32& GetCache() const { return m_cache; }
    // Level 0 the cache itself; null for a level outside 0..10.
    CImageTile32* GetCacheLevel(int32_t level) const { return m_cacheLevels.GetLevel<CImageTile32>(level); }
    // The same for drawing and export: a stale cache of a list with items
    // is rendered (Update) first.
    const CImageTile32& GetRenderedCache() const;
    const CImageTile32* GetRenderedCacheLevel(int32_t level) const;

    // Pyramid level read for a mean scale (or zoom) f, with its scale g:
    // level 0 above 0.5, else the smallest L in 1..9 with f > 0.5^(L + 1),
    // else 10.
    static int32_t ChooseLevel(double f, double& g);

private:
    // A new item at index through the marked list; null (the selection
    // reduced to the current item) when the list is full.
    CMaterialItem* InsertItem(int32_t index);
    // The reductions and placement of an item whose picture is set.
    void PlaceImageItem(CMaterialItem& item, const TMaterialParam& param, bool update);
    void SizeCache(int32_t width, int32_t height);
    void DrawFrame(const CMaterialItem& item, const std::vector<TPointD>& outline);
    // Update when ClearTiles left the cache stale and there are items.
    void RenderIfStale() const;

    CImageTile32 m_cache;
    // Entry 0 the cache, 1..10 owned levels.
    TTilePyramid m_cacheLevels;
    // Set by ClearTiles, cleared by Update.
    std::atomic<bool> m_stale{false};
    mutable std::mutex m_renderLock;
};

} // namespace vask
