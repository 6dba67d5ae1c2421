#pragma once
// Builds a document's layer stack from (id, parent id, kind) records in test set-ups.
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <vector>

namespace vask {

// Opaque red: the pixel the document tests paint to give a layer content.
inline const TPixel32 kInk{0xFF0000FFu};

struct TLayerSpec {
    int32_t id;
    int32_t parentId;
    int32_t kind;
};

// Appends the layers bottom to top and caches their parent indices.
inline void BuildStack(CMangaDoc& doc, const std::vector<TLayerSpec>& specs)
{
    for (const TLayerSpec& s : specs) {
        CMangaLayer* layer = doc.InsertLayer(-1);
        layer->SetId(s.id);
        layer->SetParentId(s.parentId);
        layer->SetKind(s.kind);
    }
    doc.UpdateParentIndices();
}

} // namespace vask
