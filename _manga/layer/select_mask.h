// A selection of the document: how much each pixel takes part in an edit (0
// not at all, 255 fully), held in an 8-bit tiled mask, with ten half-size
// reduction levels (level k holds the 2 x 2 reduction of level k - 1, the
// mask being level 0), a small preview fitted into 50 x 50 and the outline
// cache. The selection operations write into the mask and then bring the
// levels up to date and mark the outline stale.
//
// Level k has width int(W / 2^k) and height int(H / 2^k) of the mask's
// W x H, each made even by adding 1 when odd and 1 when not positive.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/select_outline.h"

#include <cstdint>

namespace vask {

class CMangaDoc;

class CSelectMask {
public:
    static constexpr int32_t kLevelCount = 10;

    // Empty 0 x 0 mask, 1 x 1 levels and preview, kind 0.
    CSelectMask();
    ~CSelectMask();
    CSelectMask(const CSelectMask&) = delete;
    CSelectMask& operator=(const CSelectMask&) = delete;

    CMangaDoc* GetOwner() const { return m_owner; }
    void SetOwner(CMangaDoc* owner) { m_owner = owner; }
    // 0 empty, 1 rectangle, 2 all, 3 any other shape.
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }
    CImageTile8& GetMask() { return m_mask; }
    // Level k = 0..10 (0 the mask); null outside.
    CImageTile8* GetLevel(int32_t k) const;
    CImage8& GetPreview() { return m_preview; }
    CSelectOutline& GetOutline() { return m_outline; }

    // Empties the mask, the levels and the outline's edges; kind 0.
    void Clear();
    // The mask when it has a present tile, else null (also for a selection
    // held only in tile values, such as after "Select (All)").
    CImageTile8* GetTilesIfAny();
    void ResizePreview();
    void ClearPreview();
    // Empties the levels / makes them uniform 255 without tiles; the preview
    // becomes 0 / 255.
    void ClearReductions();
    void FillReductions();
    // 16384 bytes per present tile of the mask and the levels.
    int32_t GetMemoryUsage() const;
    // A present tile and a kind other than rectangle and all.
    bool IsFreeShape() const;
    void CopyFrom(const CSelectMask& other);
    // Sizes the ten levels from the mask by the sizing rule (emptying them).
    void SizeLevels();
    // Rebuilds every level from the mask.
    void UpdateReductions();
    // Rebuilds the levels over the rectangle, aligned outward to 128 pixels.
    void UpdateReductionsRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void UpdateReductionsRect(const TRect& rect) { UpdateReductionsRect(rect.x, rect.y, rect.w, rect.h); }
    // Empties the levels and rebuilds them over the rectangle, outside which
    // the mask must be 0; the preview becomes 0.
    void RebuildReductionsInRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // The mask becomes w x h with its old pixel (x, y) at (0, 0).
    void ResizeCanvas(int32_t x, int32_t y, int32_t w, int32_t h);
    // The mask resampled (area averaging) to width x height.
    void Scale(int32_t width, int32_t height, TProgressFunc progress);
    // The target rectangle Scale computes for content bounds of a W x H mask.
    static TRect GetScaleTarget(const TRect& bounds, int32_t oldW, int32_t oldH, int32_t width, int32_t height);

private:
    // The rectangle rebuild over the already clipped and aligned rectangle.
    void ReduceRect(const TRect& aligned);

    CMangaDoc* m_owner = nullptr;
    CImageTile8 m_mask;
    // Entry 0 is the mask, entries 1..10 the owned levels; the outline reads this list.
    CImageTile8* m_levels[kLevelCount + 1];
    CImage8 m_preview;
    CSelectOutline m_outline;
    int32_t m_kind = 0;
};

} // namespace vask
