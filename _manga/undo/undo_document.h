// Document snapshot of the undo history: the document-wide values and the
// counts of layers and selection slots, one layer snapshot per captured
// layer, the current selection mask within the bounds of its non-empty
// tiles, the layer selection and the snap ruler.
#pragma once

#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/progress.h"
#include "_manga/core/rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vask {

class CMangaDoc;
class TUndoLayer;
struct TDocValues;
class TUndoTiles;

class TUndoDocument {
public:
    TUndoDocument();
    ~TUndoDocument();
    TUndoDocument(const TUndoDocument&) = delete;
    TUndoDocument& operator=(const TUndoDocument&) = delete;

    // Captures report false when a store could not keep its pixels.
    bool Capture(CMangaDoc& doc, TProgressFunc progress);
    bool CaptureLayers(CMangaDoc& doc, const std::vector<int>& indexes, bool selection);
    bool CaptureLayersRect(CMangaDoc& doc, const std::vector<int>& indexes, const TRect& rect, bool preStroke);
    bool CaptureSelection(CMangaDoc& doc);
    void Restore(CMangaDoc& doc, TProgressFunc progress) const;
    // The i-th stored layer into the layer at the i-th index; an index
    // outside the stack is skipped.
    void RestoreLayers(CMangaDoc& doc, const std::vector<int>& indexes) const;
    void RestoreLayersRect(CMangaDoc& doc, const std::vector<int>& indexes, bool preStroke) const;
    void RestoreSelection(CMangaDoc& doc) const;
    void Clear();
    // The values, the selection store and every layer snapshot; a snapshot
    // that captured nothing counts 0.
    int64_t GetMemoryUsage() const;

    std::unique_ptr<TDocValues> m_values;
    int32_t m_selectMaskCount = 0;
    std::vector<std::unique_ptr<TUndoLayer>> m_layers;
    int m_mode = 2;
    int m_layerCount = 0;
    std::vector<int32_t> m_layerSel;
    std::unique_ptr<TUndoTiles> m_selTiles;
    int32_t m_selWidth = 0;
    int32_t m_selHeight = 0;
    int32_t m_selState = 0;
    CSnapRuler m_ruler;

private:
    void CaptureValues(const CMangaDoc& doc);
};

} // namespace vask
