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

// A document of width x height with one layer per spec, each initialised to
// its kind at the document's size.
inline void BuildSizedDoc(CMangaDoc& doc, int32_t width, int32_t height, const std::vector<TLayerSpec>& specs)
{
    doc.Clear(width, height);
    BuildStack(doc, specs);
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        doc.GetLayer(i)->Init(specs[i].kind, width, height, &doc);
        doc.GetLayer(i)->SetId(specs[i].id);
        doc.GetLayer(i)->SetParentId(specs[i].parentId);
    }
    doc.UpdateParentIndices();
}

// A new layer of the kind at the document's size on top of the stack, with
// a fresh id, made current; its index.
inline int32_t AddCurrentLayer(CMangaDoc& doc, int32_t kind)
{
    const int32_t id = doc.GetNewLayerId();
    CMangaLayer* layer = doc.InsertLayer(-1);
    layer->Init(kind, doc.GetWidth(), doc.GetHeight(), &doc);
    layer->SetId(id);
    doc.UpdateParentIndices();
    const int32_t index = doc.GetLayerCount() - 1;
    doc.SetCurrentLayer(index);
    return index;
}

// Sets every pixel of the rectangle of a layer's 32-bit bitmap and brings
// the layer's reduction levels up to date, as an edit does.
inline void FillLayerRect32(CMangaLayer& layer, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i)
            layer.m_image32.SetPixel(i, j, TPixel32{colour});
    layer.UpdateLevelsRect(x, y, w, h);
}

} // namespace vask
