// The refreshes that end an edit operation: re-render what the edit changed,
// mark the layer changed for the compositor, invalidate the view and set the
// document modified.
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>

namespace vask {

class CMangaEdit;
class CMangaLayer;
class CMangaView;
class CVectorObject;

// After a change of a layer's pixels in a rectangle of layer coordinates:
// the layer's caches there, the document's working copy of the current
// layer there, the view invalidated over the rectangle moved by the layer
// offset; the document modified, the layer and its folders marked changed
// and the document bounds recomputed. The view may be null.
void UpdateLayerRect(CMangaView* view, CMangaLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h);
inline void UpdateLayerRect(CMangaView* view, CMangaLayer* layer, const TRect& rect)
{
    UpdateLayerRect(view, layer, rect.x, rect.y, rect.w, rect.h);
}
// After a change of a whole layer: its thumbnails cleared and every cache
// rebuilt, the working copy of the current layer taken again when snapshot
// is set, the whole view invalidated, then the document marks as above.
void UpdateLayerAll(CMangaView* view, CMangaLayer* layer, bool snapshot);
inline void UpdateLayerAll(CMangaView* view, CMangaLayer* layer)
{
    UpdateLayerAll(view, layer, true);
}
// After a change of a layer mask in a rectangle of mask coordinates (nothing
// without a mask): the mask's reductions there, the view invalidated over
// the rectangle moved by the mask offset, the document modified, the layer
// marked changed and the document's mask copy brought up to date there.
void UpdateMaskRect(CMangaView* view, CMangaLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h);
inline void UpdateMaskRect(CMangaView* view, CMangaLayer* layer, const TRect& rect)
{
    UpdateMaskRect(view, layer, rect.x, rect.y, rect.w, rect.h);
}
// UpdateMaskRect over the whole mask.
void UpdateMaskAll(CMangaView* view, CMangaLayer* layer);

// After an edit of a layer's vector objects or materials: the object, when
// given, re-rendered (its 3D scene first) with its thumbnail; a vector
// layer's objects rendered into its image; the layer's thumbnail; the layer
// and its folders marked changed; the whole view invalidated; the document
// modified. A null layer skips the layer steps.
void UpdateVectorLayer(CMangaEdit* edit, CMangaLayer* layer, CVectorObject* object);

} // namespace vask
