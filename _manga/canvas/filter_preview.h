// The view's filter preview: while a filter dialog is open, private copies of
// the pixels (and masks) of the layers a filter will change, at the reduced
// level the view displays and restricted to the visible part plus a margin.
// The filter kernels run on the copies and the view compositor shows them in
// place of the layers. The full-size mode gives the filter empty full-size
// buffers for its final result.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vask {

class CMangaLayer;
class CMangaView;

// Pixels added around the visible area when a preview copies a layer.
constexpr int32_t kFilterPreviewMargin = 32;

// One previewed layer: its index (-1 when there was no layer) and the copies
// of its depth, each null unless the layer has that depth or an edited mask.
// The entry owns the images; CFilterPreview::Clear deletes them.
struct TFilterPreviewEntry {
    int32_t m_layerIndex = -1;
    CImageTile64* m_image64 = nullptr;
    CImageTile32* m_image32 = nullptr;
    CImageTile8* m_image8 = nullptr;
    CImageTile1* m_image1 = nullptr;
    CImageTile16* m_mask = nullptr;
};

class CFilterPreview {
public:
    // Empty, inactive, scale 1.
    explicit CFilterPreview(CMangaView* view);
    ~CFilterPreview();
    CFilterPreview(const CFilterPreview&) = delete;
    CFilterPreview& operator=(const CFilterPreview&) = delete;

    // The reduced preview of the listed layers: copies over the work
    // rectangle grown by the margin on every side.
    void Start(const std::vector<int32_t>& layers, int32_t margin);
    void StartCurrentLayer(int32_t margin);
    // Empty full-size 64- or 32-bit buffers for the listed layers.
    void StartFull(const std::vector<int32_t>& layers);
    void StartCurrentLayerFull();
    // After a full-size preview every target layer refreshes its caches;
    // then inactive with no entries.
    void End();
    // Deletes every entry's images and empties the list.
    void Clear();

    bool IsActive() const { return m_active; }
    bool IsFull() const { return m_full; }
    double GetScale() const { return m_scale; }
    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    // The entry's layer index; -1 for an index out of range.
    int32_t GetLayerIndex(int32_t i) const;
    // The position of the entry of the layer index, or -1.
    int32_t FindLayer(int32_t layerIndex) const;
    const TFilterPreviewEntry& GetEntry(int32_t i) const { return m_entries[static_cast<size_t>(i)]; }

    // The layer's work rectangle at the preview level for offset kind 0
    // (edit offset), 1 (layer offset) or 2 (mask offset): the visible
    // document part less the offset, extended by 128 document pixels right
    // and down, scaled. Sets the scale, the selection source and the offset.
    TRect GetWorkRect(const CMangaLayer* layer, int32_t kind);
    // The layer offset at the preview level.
    void GetOffset(int32_t& x, int32_t& y) const
    {
        x = m_offsetX;
        y = m_offsetY;
    }
    // The current selection's mask at the preview level; not owned.
    const CImageTile8* GetSelectionSource() const { return m_selectionSource; }

private:
    // The level of the view's zoom and its scale.
    int32_t ChooseLevel(double& scale) const;
    std::vector<int32_t> CurrentLayerList() const;
    // The copies of one layer at the level.
    void CopyLayer(TFilterPreviewEntry& entry, CMangaLayer& layer, int32_t level, int32_t margin);

    CMangaView* m_view; // not owned
    const CImageTile8* m_selectionSource;
    int32_t m_offsetX;
    int32_t m_offsetY;
    double m_scale;
    bool m_active;
    bool m_full;
    std::vector<TFilterPreviewEntry> m_entries;
};

} // namespace vask
