/*
 * Keeps rendered square tiles of the document in a fixed array of slots, found through a hash
 * index on position and exact scale. A request takes a matching slot or a free one, evicting the
 * least recently used tile when none is free, and has the compositor render what is stale. A slot
 * with an image is held, and its dirty rectangle, relative to the tile, says what must be redrawn.
 * Freed images go to a spare list for reuse. The window class lets code address one tile through
 * shifted coordinates without owning its pixels.
 */
#include "_manga/canvas/view_tile_cache.h"

#include "_manga/canvas/view_compositor.h"
#include "_manga/core/stream_copy.h"
#include "_manga/image/blt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vask {

namespace {

const double kBytesPerMB = 1024.0 * 1024.0;
const double kSlotBytes = 65536.0;

// The address bytes after p: arithmetic on the value, as the window's rows
// may start outside the tile.
TPixel32* Offset(TPixel32* p, ptrdiff_t bytes)
{
    return reinterpret_cast<TPixel32*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(bytes));
}

} // namespace

// The CImage32 part gives up the buffer its constructor made: every pixel
// goes through the pixel-pointer members.
CTileWindow::CTileWindow(CImage32& tile, int32_t w, int32_t h, int32_t x0, int32_t y0)
    : m_tile(tile), m_x0(x0), m_y0(y0)
{
    // The qualified name is needed because this class's own Free does nothing. SetGeometry then
    // gives the window a size without a buffer.
    CImage32::Free();
    SetGeometry(w, h, kBits);
}

CTileWindow::~CTileWindow() = default;

bool CTileWindow::HasDirectPixels() const
{
    // Tells callers to use the pixel-pointer members, since the window has no buffer of its own to
    // walk.
    return false;
}

// Empty because the pixels belong to the tile, which must outlive the window.
void CTileWindow::Free()
{
}

bool CTileWindow::Resize(int32_t, int32_t)
{
    return false;
}

TPixel32* CTileWindow::PixelPtr(int32_t x, int32_t y)
{
    // The unsigned casts fold two tests into one: -1 becomes 4294967295 and fails like any x past
    // the width. The limits are the window's, not the tile's.
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(m_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(m_height))
        return nullptr;
    return PixelPtrUnchecked(x, y);
}

const TPixel32* CTileWindow::PixelPtrConst(int32_t x, int32_t y) const
{
    return const_cast<CTileWindow*>(this)->PixelPtr(x, y);
}

TPixel32* CTileWindow::PixelPtrUnchecked(int32_t x, int32_t y)
{
    // Moves the window's coordinates onto the tile: with m_x0 = 10 and m_y0 = 4, window point (10,
    // 4) is tile pixel (0, 0).
    TPixel32* row = Offset(m_tile.PixelPtrUnchecked(0, 0), static_cast<ptrdiff_t>(y - m_y0) * m_tile.m_stride);
    return Offset(row, static_cast<ptrdiff_t>(x - m_x0) * static_cast<ptrdiff_t>(sizeof(TPixel32)));
}

const TPixel32* CTileWindow::PixelPtrUncheckedConst(int32_t x, int32_t y) const
{
    return const_cast<CTileWindow*>(this)->PixelPtrUnchecked(x, y);
}

CViewTileCache::CViewTileCache(CMangaView* view)
    : m_view(view), m_slots(nullptr), m_slotCount(0), m_useCounter(0), m_hitPercent(0)
{
    // One tile by one tile gives (4 + 4) * (4 + 4) = 64 slots, so the cache is usable before the
    // view reports a size.
    Resize(kTileSize, kTileSize);
}

CViewTileCache::~CViewTileCache()
{
    FreeAll();
}

size_t CViewTileCache::TKeyHash::operator()(const TKey& k) const
{
    uint64_t h = static_cast<uint32_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint32_t>(k.y) + 0x7F4A7C15ull + (h << 6) + (h >> 2)) * 0xC2B2AE3D27D4EB4Full;
    h ^= k.scale + 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    // Folds the high bits into the low ones, so that tables which pick a bucket by the low bits
    // still spread well.
    return static_cast<size_t>(h ^ (h >> 29));
}

CViewTileCache::TKey CViewTileCache::MakeKey(int32_t x, int32_t y, double scale)
{
    TKey key{x, y, 0};
    // The scale is compared by its bits, without tolerance. Two scales that differ in the last bit
    // are different tiles, so callers must pass the same computed value.
    std::memcpy(&key.scale, &scale, sizeof key.scale);
    return key;
}

int32_t CViewTileCache::TileSpan(double scale)
{
    // Document pixels along one side of a tile: at scale 0.5 a tile covers twice kTileSize. The
    // scale must be above zero.
    return static_cast<int32_t>(std::floor(kTileSize / scale));
}

void CViewTileCache::FreeSlot(TViewTileSlot& slot)
{
    // A null image is the mark of a free slot. The test keeps a second call from queueing the same
    // index twice.
    if (slot.m_image != nullptr) {
        // The key is rebuilt from the slot's rectangle and scale, so neither may change while the
        // slot is in the index.
        m_index.erase(MakeKey(slot.m_rect.x, slot.m_rect.y, slot.m_scale));
        m_free.push(static_cast<int32_t>(&slot - m_slots));
        m_spareImages.push_back(slot.m_image);
    }
    slot.m_image = nullptr;
    slot.m_dirty = TRect();
    slot.m_version = 0;
}

void CViewTileCache::FreeAll()
{
    // Freeing the slots first moves their images to the spare list, so the one loop below deletes
    // held and spare images alike.
    for (int32_t i = 0; i < m_slotCount; ++i)
        FreeSlot(m_slots[i]);
    for (CImage32* image : m_spareImages)
        delete image;
    m_spareImages.clear();
    delete[] m_slots;
    m_slots = nullptr;
    m_slotCount = 0;
    m_index.clear();
    m_free = decltype(m_free)();
}

void CViewTileCache::Resize(int32_t w, int32_t h)
{
    FreeAll();
    // Leaves room well beyond the visible tiles: a view two tiles wide and one high gets (8 + 4) *
    // (4 + 4) = 96 slots. All earlier tiles are lost, and slot indices kept by callers go stale.
    m_slotCount = (w / kTileSize * 4 + 4) * (h / kTileSize * 4 + 4);
    m_slots = new TViewTileSlot[static_cast<size_t>(m_slotCount)];
    for (int32_t i = 0; i < m_slotCount; ++i)
        m_free.push(i);
}

void CViewTileCache::Clear()
{
    // A free slot is clear already: only the held tiles are written.
    for (int32_t i = 0; i < m_slotCount; ++i) {
        if (m_slots[i].m_image != nullptr)
            FreeSlot(m_slots[i]);
    }
}

void CViewTileCache::MakeRoom()
{
    // With a free slot nothing is evicted. Past this point all slots are held, so the scan for the
    // lowest stamp needs no test for an image.
    if (!m_free.empty())
        return;
    int32_t oldest = -1;
    for (int32_t i = 0; i < m_slotCount; ++i) {
        if (oldest == -1 || m_slots[i].m_stamp < m_slots[oldest].m_stamp)
            oldest = i;
    }
    if (oldest != -1)
        FreeSlot(m_slots[oldest]);
}

int32_t CViewTileCache::FindHeld(int32_t x, int32_t y, double scale, int32_t hint) const
{
    const TKey key = MakeKey(x, y, scale);
    // A hint is believed only after its slot proves to hold exactly this key, so an outdated one
    // merely costs the hash lookup.
    if (HoldsTile(hint) && MakeKey(m_slots[hint].m_rect.x, m_slots[hint].m_rect.y, m_slots[hint].m_scale) == key)
        return hint;
    const auto found = m_index.find(key);
    return found == m_index.end() ? -1 : found->second;
}

int32_t CViewTileCache::Lookup(const TRect& key, double scale, bool& match, int32_t hint)
{
    const int32_t index = FindHeld(key.x, key.y, scale, hint);
    match = index != -1;
    if (match) {
        m_slots[index].m_stamp = ++m_useCounter;
        return index;
    }
    // The free slot is offered, not taken: it stays in m_free until Occupy removes it, so a caller
    // may still decline.
    return m_free.empty() ? -1 : m_free.top();
}

void CViewTileCache::Occupy(int32_t index, const TRect& key, double scale)
{
    TViewTileSlot& slot = m_slots[index];
    if (!m_free.empty() && m_free.top() == index)
        m_free.pop();
    if (m_spareImages.empty()) {
        slot.m_image = new CImage32(kTileSize, kTileSize);
    } else {
        // A reused image still has the pixels of its former tile, so it must be rendered before it
        // is shown.
        slot.m_image = m_spareImages.back();
        m_spareImages.pop_back();
    }
    slot.m_scale = scale;
    slot.m_rect = key;
    // An empty dirty rectangle on a newly occupied slot means a whole render, as IsWholeRender
    // reads it.
    slot.m_dirty = TRect();
    slot.m_stamp = ++m_useCounter;
    slot.m_version = ++m_versionCounter;
    m_index[MakeKey(key.x, key.y, scale)] = index;
}

CImage32* CViewTileCache::GetTile(CViewCompositor* compositor, int32_t x, int32_t y, int32_t level, double scale,
                                  bool& current, bool existingOnly, int32_t* held)
{
    const TRect key(x, y, TileSpan(scale), TileSpan(scale));
    // Runs before the lookup so that a miss finds a free slot.
    MakeRoom();
    bool match = false;
    const int32_t index = Lookup(key, scale, match, held != nullptr ? *held : -1);
    const bool none = index == -1 || (!match && existingOnly);
    if (held != nullptr)
        *held = none ? -1 : index;
    if (none)
        return nullptr;
    TViewTileSlot& slot = m_slots[index];
    // Only a clean hit sets current. It is left untouched otherwise, even after a successful
    // render, so the caller must initialise it.
    if (match && slot.m_dirty.IsEmpty()) {
        current = true;
        return slot.m_image;
    }
    if (!match)
        Occupy(index, key, scale);
    // A matched stale tile still has its dirty rectangle here, so only that part may be rendered;
    // a new one is rendered whole.
    RenderTile(compositor, index, x, y, level, scale, -1);
    return slot.m_image;
}

CImage32* CViewTileCache::FindTile(int32_t x, int32_t y, double scale)
{
    const int32_t index = FindSlot(x, y, scale);
    return index == -1 ? nullptr : m_slots[index].m_image;
}

int32_t CViewTileCache::FindSlot(int32_t x, int32_t y, double scale, int32_t hint)
{
    const int32_t index = FindHeld(x, y, scale, hint);
    // Counts as a use and protects the tile from eviction for a while. The tile found may be
    // stale.
    if (index != -1)
        m_slots[index].m_stamp = ++m_useCounter;
    return index;
}

int32_t CViewTileCache::AcquireTile(int32_t x, int32_t y, double scale, int32_t* held)
{
    const TRect key(x, y, TileSpan(scale), TileSpan(scale));
    MakeRoom();
    bool match = false;
    const int32_t index = Lookup(key, scale, match, held != nullptr ? *held : -1);
    if (held != nullptr)
        *held = index;
    if (index == -1)
        return -1;
    // Returns an index only when there is something to render. A clean tile gives -1 as well, and
    // held then tells it apart from having no slot.
    if (match)
        return m_slots[index].m_dirty.IsEmpty() ? -1 : index;
    Occupy(index, key, scale);
    return index;
}

bool CViewTileCache::IsWholeRender(const TViewTileSlot& slot, int32_t t)
{
    // Empty stands for a new tile here, as callers pass over clean ones. A dirty area as large as
    // the span saves nothing over a full render.
    return slot.m_dirty.IsEmpty() || (slot.m_dirty.w == t && slot.m_dirty.h == t);
}

bool CViewTileCache::HoldsTile(int32_t index) const
{
    return index >= 0 && index < m_slotCount && m_slots[index].m_image != nullptr;
}

void CViewTileCache::MarkRendered(TViewTileSlot& slot)
{
    slot.m_dirty = TRect();
    slot.m_version = ++m_versionCounter;
}

void CViewTileCache::RenderTile(CViewCompositor* compositor, int32_t index, int32_t x, int32_t y, int32_t level,
                                double scale, int32_t worker)
{
    if (!HoldsTile(index))
        return;
    TViewTileSlot& slot = m_slots[index];
    const int32_t t = TileSpan(scale);
    if (IsWholeRender(slot, t)) {
        compositor->RenderTileEdge(slot.m_image, TRect(x, y, t, t), level, scale, worker);
        MarkRendered(slot);
        return;
    }
    TRect part = slot.m_dirty;
    // Widens the part to whole tile pixels. At scale 0.25 a tile pixel spans 4 document pixels, so
    // a dirty run from 5 to 7 grows to 4 to 8 and lands on tile pixel 1.
    part.AlignOutSquare(std::max(1, static_cast<int32_t>(std::floor(1.0 / scale))));
    // The dirty rectangle is relative to the tile, the compositor's is in document coordinates.
    const TRect docRect(x + part.x, y + part.y, part.w, part.h);
    CImage32 piece(std::max(1, static_cast<int32_t>(part.w * scale)), std::max(1, static_cast<int32_t>(part.h * scale)));
    compositor->RenderTileEdge(&piece, docRect, level, scale, worker);
    TBltContext<CImage32> ctx;
    ctx.m_op = PAINT_COPY;
    ctx.m_thread = worker;
    BltWhole<CImage32, CImage32>(ctx, *slot.m_image, static_cast<int32_t>(std::floor(part.x * scale)),
                                 static_cast<int32_t>(std::floor(part.y * scale)), piece);
    // Comes after the copy, which would otherwise overwrite what it fills in.
    compositor->FillBeyondDoc(slot.m_image, docRect, scale);
    MarkRendered(slot);
}

CImage32* CViewTileCache::RenderTileStreamed(CViewCompositor* compositor, int32_t index, int32_t x, int32_t y,
                                             int32_t level, double scale, int32_t worker)
{
    const int32_t t = TileSpan(scale);
    // Handles whole renders only. Null means nothing was rendered and the slot is unchanged, so
    // the caller can fall back to RenderTile.
    if (!HoldsTile(index) || worker < 0 || worker >= MAX_PARALLEL_TASKS || !IsWholeRender(m_slots[index], t))
        return nullptr;
    TViewTileSlot& slot = m_slots[index];
    // One scratch tile for each worker, made on first use. Tasks running at once must have
    // different worker numbers, or they would write the same pixels.
    std::unique_ptr<CImage32>& own = m_workerTiles[worker];
    if (!own)
        own.reset(new CImage32(kTileSize, kTileSize));
    compositor->RenderTileEdge(own.get(), TRect(x, y, t, t), level, scale, worker);
    const size_t rowBytes = static_cast<size_t>(kTileSize) * sizeof(TPixel32);
    // Copied by rows, which relies on neither image having its rows packed without gaps.
    for (int32_t row = 0; row < kTileSize; ++row)
        CopyStreaming(slot.m_image->PixelPtrUnchecked(0, row), own->PixelPtrUncheckedConst(0, row), rowBytes);
    // The streamed writes are completed before the slot is marked as rendered.
    FinishStreaming();
    MarkRendered(slot);
    // The result is the worker's scratch tile, not the cached one; the same worker's next streamed
    // render overwrites it.
    return own.get();
}

void CViewTileCache::Invalidate(const TRect& area, double scale)
{
    if (area.w <= 0 || area.h <= 0)
        return;
    const int32_t t = TileSpan(scale);
    TRect grid = area;
    // Widened to whole tile squares of this scale, which assumes tile origins are multiples of the
    // span.
    grid.AlignOutSquare(t);
    // Slots first: a small area meets few squares, but the slots are many.
    for (int32_t i = 0; i < m_slotCount; ++i) {
        TViewTileSlot& slot = m_slots[i];
        if (slot.m_image == nullptr || GetIntersectRect(slot.m_rect, grid).IsEmpty())
            continue;
        InvalidateSlot(slot, area, grid, t, scale);
    }
}

void CViewTileCache::InvalidateSlot(TViewTileSlot& slot, const TRect& area, const TRect& grid, int32_t t,
                                    double scale)
{
    for (int32_t ty = grid.y; ty < grid.GetBottom(); ty += t) {
        for (int32_t tx = grid.x; tx < grid.GetRight(); tx += t) {
            const TRect square(tx, ty, t, t);
            if (GetIntersectRect(slot.m_rect, square).IsEmpty())
                continue;
            const TRect part = GetIntersectRect(area, square);
            // A fully covered square has nothing left to keep. A tile of another scale is dropped
            // as well, because its span differs and the dirty part would be measured wrongly.
            if (part == square || slot.m_scale != scale) {
                FreeSlot(slot);
                return;
            }
            // Shifts the part to tile coordinates and merges it with earlier damage. With a span
            // of 256, a part at (300, 10) in the square at (256, 0) is stored at (44, 10).
            slot.m_dirty.Include(TRect(part, -tx, -ty));
        }
    }
}

void CViewTileCache::MarkAllDirty()
{
    for (int32_t i = 0; i < m_slotCount; ++i) {
        TViewTileSlot& slot = m_slots[i];
        // Keeps the images, so old content can still be shown, but the full size forces a whole
        // render next time.
        if (slot.m_image != nullptr)
            slot.m_dirty = TRect(0, 0, slot.m_rect.w, slot.m_rect.h);
    }
}

void CViewTileCache::KeepSurroundColour(uint32_t colour, int32_t docW, int32_t docH)
{
    if (colour == m_surroundColour)
        return;
    m_surroundColour = colour;
    for (int32_t i = 0; i < m_slotCount; ++i) {
        TViewTileSlot& slot = m_slots[i];
        // Only tiles reaching past the right or bottom edge can show the surround. With a width of
        // 1000 and a span of 256, the tile at 768 ends at 1024 and goes, while the one at 512
        // stays.
        if (slot.m_image != nullptr && (slot.m_rect.GetRight() > docW || slot.m_rect.GetBottom() > docH))
            FreeSlot(slot);
    }
}

bool CViewTileCache::HasDirtyTiles() const
{
    return CountDirtyTiles() > 0;
}

int32_t CViewTileCache::CountDirtyTiles() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_slotCount; ++i)
        n += m_slots[i].m_image != nullptr && !m_slots[i].m_dirty.IsEmpty() ? 1 : 0;
    return n;
}

CViewTileCache::TTileState CViewTileCache::GetTileState(int32_t x, int32_t y, double scale) const
{
    // Takes no stamp, so asking for the state does not alter the order of eviction.
    const int32_t index = FindHeld(x, y, scale, -1);
    if (index == -1)
        return TILE_MISSING;
    return m_slots[index].m_dirty.IsEmpty() ? TILE_CURRENT : TILE_STALE;
}

double CViewTileCache::GetUsedMemoryMB() const
{
    double bytes = 0.0;
    for (int32_t i = 0; i < m_slotCount; ++i) {
        // Counts held tiles only; spare images and the workers' scratch tiles are not included.
        if (const CImage32* image = m_slots[i].m_image)
            bytes += static_cast<double>(image->GetPixelBytes());
    }
    return bytes / kBytesPerMB;
}

double CViewTileCache::GetCapacityMB() const
{
    // Depends on the number of slots alone, whether or not they hold a tile.
    return m_slotCount * kSlotBytes / kBytesPerMB;
}

} // namespace vask
