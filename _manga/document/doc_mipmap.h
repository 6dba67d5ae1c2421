// The document's full-size composite for zoomed-out display, rendered one
// 128 x 128 tile at a time, with ten reduced levels kept current over every
// re-rendered tile, a done flag per tile, and the dirty rectangle of the
// navigator: the union of every area invalidated since its reader cleared it.
//
// m_dirty is grown on the GUI thread and on the canvas event thread and read
// and cleared by the navigator on the GUI thread: every access holds the
// dirty lock (GetDirtyLock). Tile rendering runs on one thread at a time with
// every other user of the document.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace vask {

class CMangaDoc;

class CDocMipmap {
public:
    // Disabled, 0 x 0, ten 1 x 1 levels, no tile flags.
    explicit CDocMipmap(CMangaDoc* doc);
    ~CDocMipmap();
    CDocMipmap(const CDocMipmap&) = delete;
    CDocMipmap& operator=(const CDocMipmap&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }
    // The canvas size: image and levels resized (emptied), one clear flag per tile.
    void Resize(int32_t width, int32_t height);
    int32_t GetWidth() const { return m_image.m_width; }
    int32_t GetHeight() const { return m_image.m_height; }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsRenderAtOnce() const { return m_renderAtOnce; }
    void SetRenderAtOnce(bool on) { m_renderAtOnce = on; }

    // The whole document dirty, every flag cleared; with render-at-once RenderAll.
    void InvalidateAll();
    // The rectangle dirty (not clipped); while enabled its tiles' flags
    // cleared; with renderNow and render-at-once RenderAll.
    void InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h, bool renderNow);
    void InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h) { InvalidateRect(x, y, w, h, true); }
    void InvalidateRect(const TRect& rect, bool renderNow) { InvalidateRect(rect.x, rect.y, rect.w, rect.h, renderNow); }
    // The dirty rectangle itself; read and clear it only while holding GetDirtyLock.
    TRect& GetDirtyRect() { return m_dirty; }
    std::mutex& GetDirtyLock() { return m_dirtyLock; }
    // Empties the dirty rectangle under the dirty lock.
    void ClearDirtyRect();

    // The done flags of the tiles the rectangle touches inside the grid.
    void ClearTileFlags(int32_t x, int32_t y, int32_t w, int32_t h);
    void ClearTileFlagsIfEnabled(int32_t x, int32_t y, int32_t w, int32_t h);
    void ClearAllTileFlags();
    // Enabled and every tile done.
    bool IsComplete() const;

    // Composites tile (column, row) into the image (kept absent when all
    // zero, else framed in half-transparent green) and refreshes the levels over it.
    void RenderTile(uint32_t column, uint32_t row);
    // The lowest pending tile; true (percent untouched) when none is left.
    bool RenderNextTile(int32_t* percent);
    // Percent 100 and true when disabled, else RenderNextTile.
    bool RenderStep(int32_t* percent);
    // Every pending tile while enabled.
    void RenderAll();
    // 65536 bytes for every present tile of the image and its levels.
    int64_t GetMemoryUsage() const;

    CImageTile32& GetImage() { return m_image; }
    CImageTile32* GetLevel(int32_t k) const { return m_levels.GetLevel<CImageTile32>(k); }
    int32_t GetTileFlagCount() const { return static_cast<int32_t>(m_tileDone.size()); }
    bool IsTileDone(int32_t i) const { return i >= 0 && i < GetTileFlagCount() && m_tileDone[static_cast<size_t>(i)]; }

private:
    void IncludeDirty(const TRect& rect);
    void RefreshLevels(int32_t column, int32_t row);

    CMangaDoc* m_doc; // not owned
    TRect m_dirty;
    bool m_enabled;
    bool m_renderAtOnce;
    CImageTile32 m_image;
    TTilePyramid m_levels; // entry 0 is m_image, 1..10 owned
    std::vector<bool> m_tileDone;
    std::mutex m_dirtyLock;
};

} // namespace vask
