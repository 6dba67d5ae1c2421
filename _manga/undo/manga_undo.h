// The undo history of a document holder: a ring of 128 records of what an
// edit changed, with its caption. Only what the edit operations call of it
// exists so far; the records, their capture and their replay come with the
// undo history itself.
#pragma once

#include <cstdint>

namespace vask {

class CMangaLayer;

class CMangaUndo {
public:
    static constexpr int32_t kRingSize = 128;

    // Slot the next record is written to, 0..127; advanced (modulo 128) by
    // every push. Auto-save reads it as the stamp of the document's state.
    int32_t GetWriteIndex() const { return m_writeIndex; }

    // Records a full snapshot of the layer at stack index under the caption
    // (the layer record). For now only the write index advances: the record
    // itself is kept once the history can replay it.
    void PushLayer(CMangaLayer* layer, int32_t index, const char* caption);

private:
    int32_t m_writeIndex = 0;
};

} // namespace vask
