// The view's cache of rendered display tiles: 128 x 128 32-bit images of the
// composited document at the view's level scale, each covering a square of
// floor(128 / scale) document pixels on the grid of that size. Tiles are found
// by their document rectangle and exact scale, invalidated by document
// rectangles (a partly covered tile remembers the stale part), re-rendered by
// the view compositor and recycled least recently used once every slot holds
// a tile. The images of dropped tiles serve the next new ones.
//
// Threads: RenderTile and RenderTileStreamed may run for distinct slots on
// several workers at once (the view's parallel tile pass); the slot table
// does not change during such a pass. Everything else runs on the thread that
// updates the view.
#pragma once

#include "_manga/core/parallel.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

namespace vask {

class CMangaView;
class CViewCompositor;

// A w x h image whose pixel (x, y) is the tile's pixel (x - x0, y - y0): the
// tile seen at its place in a larger image, so that what the larger image
// gets over the tile can be drawn while the tile is still in cache. Only the
// pixels over the tile may be read or written; the tile outlives it.
class CTileWindow : public CImage32 {
public:
    CTileWindow(CImage32& tile, int32_t w, int32_t h, int32_t x0, int32_t y0);
    ~CTileWindow() override;
    CTileWindow(const CTileWindow&) = delete;
    CTileWindow& operator=(const CTileWindow&) = delete;

    bool HasDirectPixels() const override;
    void Free() override;
    // The size is the larger image's: nothing changes (false).
    bool Resize(int32_t w, int32_t h) override;
    TPixel32* PixelPtr(int32_t x, int32_t y) override;
    const TPixel32* PixelPtrConst(int32_t x, int32_t y) const override;
    TPixel32* PixelPtrUnchecked(int32_t x, int32_t y) override;
    const TPixel32* PixelPtrUncheckedConst(int32_t x, int32_t y) const override;

private:
    CImage32& m_tile;
    int32_t m_x0;
    int32_t m_y0;
};

// One slot of the cache.
struct TViewTileSlot {
    CImage32* m_image = nullptr; // owned; null for a free slot
    double m_scale = 1.0;        // the level scale it was rendered at
    TRect m_rect;                // document rectangle, corner on the tile grid
    // The use counter's value at the last use. 64 bits: a large view updated
    // many times a second would wrap a 32-bit counter within hours and turn
    // the least-recently-used order around.
    uint64_t m_stamp = 0;
    TRect m_dirty; // stale part, document pixels relative to the corner; empty when current
    // Changes whenever the slot takes a new tile or its pixels are rendered;
    // never 0 while the slot holds a tile.
    uint64_t m_version = 0;
};

class CViewTileCache {
public:
    static constexpr int32_t kTileSize = 128;

    // Empty, counter 0, sized for a 128 x 128 view (64 slots).
    explicit CViewTileCache(CMangaView* view);
    ~CViewTileCache();
    CViewTileCache(const CViewTileCache&) = delete;
    CViewTileCache& operator=(const CViewTileCache&) = delete;

    // Every tile dropped; (floor(w / 128) * 4 + 4) * (floor(h / 128) * 4 + 4) free slots.
    void Resize(int32_t w, int32_t h);
    // Every tile dropped, the slots kept.
    void Clear();

    // The tile of the key (x, y, floor(128 / scale)) at exactly this scale,
    // rendered by the compositor when missing, its stale part re-rendered
    // when stale (RenderTile, worker -1);
    // current reports a tile that was already current. With existingOnly a
    // missing tile gives null. held (when given) comes in as a hint (a slot
    // that held the tile lately, or -1), checked first: it spares the
    // search of the index while it still holds the tile; it goes out as the
    // slot that holds the tile after the call, -1 when none does.
    CImage32* GetTile(CViewCompositor* compositor, int32_t x, int32_t y, int32_t level, double scale, bool& current,
                      bool existingOnly, int32_t* held = nullptr);
    // The cached tile of the key, marked used; null when there is none.
    CImage32* FindTile(int32_t x, int32_t y, double scale);
    // The slot of that tile, marked used; -1 when there is none. hint as
    // held comes in to GetTile.
    int32_t FindSlot(int32_t x, int32_t y, double scale, int32_t hint = -1);
    // The slot of the key to render (a stale or a new empty tile), or -1
    // when the tile is current; held as for GetTile.
    int32_t AcquireTile(int32_t x, int32_t y, double scale, int32_t* held = nullptr);
    // Renders the slot's stale part (the whole tile when all or nothing of it
    // is stale) with the worker's buffers; nothing for -1 or a free slot.
    void RenderTile(CViewCompositor* compositor, int32_t index, int32_t x, int32_t y, int32_t level, double scale,
                    int32_t worker);
    // For a tile placed in a larger image right away: a slot that needs
    // rendering whole is rendered into the worker's own tile image, which
    // stays in the worker's cache, and streamed into the slot, whose lines
    // are then not fetched to be overwritten. The worker's image (its pixels
    // until the worker's next call), or null with nothing done for a slot
    // with a stale part only, a free slot, -1 or no worker of a parallel
    // pass (RenderTile then).
    CImage32* RenderTileStreamed(CViewCompositor* compositor, int32_t index, int32_t x, int32_t y, int32_t level,
                                 double scale, int32_t worker);

    // A document rectangle changed: wholly covered grid squares drop their
    // tiles at every scale; partly covered ones drop tiles of other scales
    // and mark the part stale in tiles of this scale.
    void Invalidate(const TRect& area, double scale);
    // Every cached tile wholly stale, kept for reuse.
    void MarkAllDirty();
    // Tiles reaching past the right or bottom edge of a docW x docH document
    // show the surround colour there: when the colour is not the one of the
    // last call, those tiles are dropped.
    void KeepSurroundColour(uint32_t colour, int32_t docW, int32_t docH);
    bool HasDirtyTiles() const;
    int32_t CountDirtyTiles() const;
    // Whether the tile of the key is cached, and current (nothing marked used).
    enum TTileState { TILE_MISSING, TILE_STALE, TILE_CURRENT };
    TTileState GetTileState(int32_t x, int32_t y, double scale) const;
    // Slots holding a tile / free slots.
    int32_t CountHeldTiles() const { return static_cast<int32_t>(m_index.size()); }
    int32_t CountFreeSlots() const { return static_cast<int32_t>(m_free.size()); }

    // Megabytes held by the tiles / the slots could hold.
    double GetUsedMemoryMB() const;
    double GetCapacityMB() const;

    int32_t GetSlotCount() const { return m_slotCount; }
    const TViewTileSlot& GetSlot(int32_t index) const { return m_slots[index]; }
    uint64_t GetUseCounter() const { return m_useCounter; }
    void SetUseCounter(uint64_t counter) { m_useCounter = counter; }
    // The tiles the current redraw needs (document rectangles), their
    // squares in the view's work image and hints of the slots that hold
    // them (-1: none known; the slots of the last tile pass); filled by the
    // view.
    std::vector<TRect>& GetTileRects() { return m_tileRects; }
    std::vector<TRect>& GetTileDestRects() { return m_tileDestRects; }
    std::vector<int32_t>& GetTileSlots() { return m_tileSlots; }
    int32_t GetHitPercent() const { return m_hitPercent; }
    void SetHitPercent(int32_t percent) { m_hitPercent = percent; }
    CMangaView* GetView() const { return m_view; }

private:
    // A tile's grid corner and scale (the scale's bits).
    struct TKey {
        int32_t x;
        int32_t y;
        uint64_t scale;
        bool operator==(const TKey& o) const { return x == o.x && y == o.y && scale == o.scale; }
    };
    struct TKeyHash {
        size_t operator()(const TKey& k) const;
    };
    static TKey MakeKey(int32_t x, int32_t y, double scale);

    // Side of the document square of a tile at the scale.
    static int32_t TileSpan(double scale);
    // Whether RenderTile renders the slot's tile whole (all or nothing of it stale).
    static bool IsWholeRender(const TViewTileSlot& slot, int32_t t);
    bool HoldsTile(int32_t index) const;
    // The slot just rendered whole: current, with a new version.
    void MarkRendered(TViewTileSlot& slot);
    void FreeSlot(TViewTileSlot& slot);
    void FreeAll();
    // Evicts the least recently used tile when no slot is free.
    void MakeRoom();
    // The slot holding the tile of the corner and scale: the hint when it
    // does, else the one the index gives; -1 when none does.
    int32_t FindHeld(int32_t x, int32_t y, double scale, int32_t hint) const;
    // The matching slot, marked used, or the lowest free one (match false),
    // or -1; hint as for FindHeld.
    int32_t Lookup(const TRect& key, double scale, bool& match, int32_t hint);
    // A fresh empty tile in the free slot.
    void Occupy(int32_t index, const TRect& key, double scale);
    // Invalidate for one tile over the grid squares (side t) of the area.
    void InvalidateSlot(TViewTileSlot& slot, const TRect& area, const TRect& grid, int32_t t, double scale);

    CMangaView* m_view; // not owned
    TViewTileSlot* m_slots;
    int32_t m_slotCount;
    uint64_t m_useCounter;
    // Slot versions come from here (tiles render on several workers at once).
    std::atomic<uint64_t> m_versionCounter{0};
    // The occupied slots by key, and the free ones, lowest first.
    std::unordered_map<TKey, int32_t, TKeyHash> m_index;
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<int32_t>> m_free;
    // The images of dropped tiles, owned, handed to the next new tiles: a
    // tile is rendered whole before it is read, so none is cleared or freed
    // until the slots go (at most one image per slot in all).
    std::vector<CImage32*> m_spareImages;
    // RenderTileStreamed's images, one per worker slot, made at first use.
    std::unique_ptr<CImage32> m_workerTiles[MAX_PARALLEL_TASKS];
    std::vector<TRect> m_tileRects;
    std::vector<TRect> m_tileDestRects;
    std::vector<int32_t> m_tileSlots;
    int32_t m_hitPercent;
    uint32_t m_surroundColour = 0;
};

} // namespace vask
