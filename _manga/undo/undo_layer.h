// Layer snapshot of the undo history: one layer's properties and non-pixel
// content (a layer copy made by CopyProps, pen strokes included), its bitmap
// in a snappy tile store, its mask, materials and changed-cell region; or,
// for the rectangle form, only the pixels under a rectangle (with the
// pre-stroke tiles when asked).
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>
#include <memory>

namespace vask {

class CDirtyRegion;
class CMangaDoc;
class CMangaLayer;
class CMaterialList;
class TUndoTiles;
class TUndoTiles64;

class TUndoLayer {
public:
    TUndoLayer();
    ~TUndoLayer();
    TUndoLayer(const TUndoLayer&) = delete;
    TUndoLayer& operator=(const TUndoLayer&) = delete;

    // Captures report false when a store could not keep its pixels.
    bool Capture(const CMangaLayer& layer, CMangaDoc* doc);
    bool CaptureRect(const CMangaLayer& layer, CMangaDoc* doc, const TRect& rect, bool preStroke);
    void Restore(CMangaLayer& layer, CMangaDoc* doc) const;
    void RestoreRect(CMangaLayer& layer, CMangaDoc* doc) const;
    void Clear();
    // Heap bytes the snapshot holds: itself, its stores, its layer copy
    // (content and object), its materials and its changed-cell region.
    int64_t GetMemoryUsage() const;

    std::unique_ptr<CMangaLayer> m_layer;
    int m_mode = 2;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<TUndoTiles64> m_tiles64;
    std::unique_ptr<TUndoTiles> m_tiles32;
    // The 16-bit grey bitmap, so that undoing a change of such a layer gives its pixels back.
    std::unique_ptr<TUndoTiles> m_tiles16;
    std::unique_ptr<TUndoTiles> m_tiles8;
    std::unique_ptr<TUndoTiles> m_tiles1;
    std::unique_ptr<TUndoTiles64> m_pre64;
    std::unique_ptr<TUndoTiles> m_pre32;
    std::unique_ptr<TUndoTiles> m_pre8;
    std::unique_ptr<TUndoTiles> m_pre1;
    std::unique_ptr<TUndoTiles> m_maskTiles;
    int32_t m_editTarget = 0;
    int32_t m_maskWidth = 0;
    int32_t m_maskHeight = 0;
    int32_t m_maskOfsX = 0;
    int32_t m_maskOfsY = 0;
    bool m_maskEnabled = false;
    std::unique_ptr<CMaterialList> m_materials;
    std::unique_ptr<CDirtyRegion> m_changed;

private:
    bool CaptureMask(const CMangaLayer& layer, const TRect* rect);
    void RestoreMask(CMangaLayer& layer) const;
};

} // namespace vask
