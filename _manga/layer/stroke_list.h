// The recorded pen strokes of a pen layer. For now the list knows only its
// owning layer and whether a render of its strokes is in progress; the stroke
// records and their rendering come with the pen layers.
#pragma once

#include <cstdint>

namespace vask {

class CMangaLayer;

class CStrokeList {
public:
    // The owning layer (not owned), set by the layer right after construction.
    void SetLayer(CMangaLayer* layer) { m_layer = layer; }
    CMangaLayer* GetLayer() const { return m_layer; }
    bool IsRendering() const { return m_rendering != 0; }
    // Moves every recorded stroke. Nothing yet: the pen strokes fill it.
    void MoveAll(int32_t, int32_t) {}

private:
    CMangaLayer* m_layer = nullptr;
    uint8_t m_rendering = 0;
};

} // namespace vask
