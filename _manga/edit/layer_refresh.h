// The refreshes that end an edit operation: after pixels, a layer mask, a
// selection or a vector object changed, the caches, the document's working
// copies and the screen follow the change. Every rectangle is in the
// coordinates of the image that changed: layer bitmap, mask, or document
// (selection, vector layer). The view may be null.
#pragma once

#include "_manga/core/rect.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vask {

class CMangaDoc;
class CMangaEdit;
class CMangaLayer;
class CMangaView;
class CSelectMask;
class CVectorObject;

// The layer's caches over the rectangle, the document's working copy of the
// current layer there, the view invalidated over the rectangle moved by the
// layer offset, then NoteLayerChanged.
void UpdateLayerRect(CMangaView* view, CMangaLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h);
inline void UpdateLayerRect(CMangaView* view, CMangaLayer* layer, const TRect& rect)
{
    UpdateLayerRect(view, layer, rect.x, rect.y, rect.w, rect.h);
}
// After a change of a whole layer: its flat work images cleared and every
// cache rebuilt, the working copy of the current layer taken again when
// snapshot is set, the whole view invalidated, then NoteLayerChanged.
void UpdateLayerAll(CMangaView* view, CMangaLayer* layer, bool snapshot);
inline void UpdateLayerAll(CMangaView* view, CMangaLayer* layer)
{
    UpdateLayerAll(view, layer, true);
}
// After CMangaLayer::Move: UpdateLayerAll (snapshot as given) when the
// layer's own content moved, UpdateMaskAll when its mask did.
void UpdateMovedLayer(CMangaView* view, CMangaLayer* layer, bool snapshot);
// After CMangaDoc::MoveLayersAndSnapshot: UpdateMovedLayer for the layer of
// every move (a TLayerMove), the current one's working copy left as the
// moves took it.
void UpdateMovedLayers(CMangaView* view, CMangaDoc& doc, const std::vector<std::array<int32_t, 3>>& moves);
// The levels of the layer's edit target emptied, the working copy of the
// current layer taken again, the whole view invalidated, NoteLayerChanged.
void UpdateLayerCaches(CMangaView* view, CMangaLayer* layer);
// Every cache of the layer rebuilt, the document's mask copy taken again,
// then UpdateLayerCaches.
void UpdateLayerAndMask(CMangaView* view, CMangaLayer* layer);

// Nothing without a mask; else the mask's reductions over the rectangle, the
// view invalidated over the rectangle moved by the mask offset, the document
// modified, the layer marked changed and the document's mask copy brought up
// to date there.
void UpdateMaskRect(CMangaView* view, CMangaLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h);
inline void UpdateMaskRect(CMangaView* view, CMangaLayer* layer, const TRect& rect)
{
    UpdateMaskRect(view, layer, rect.x, rect.y, rect.w, rect.h);
}
// UpdateMaskRect over the whole mask.
void UpdateMaskAll(CMangaView* view, CMangaLayer* layer);

// The selection's uniform tiles folded into tile values (over the whole
// mask), its reduction levels rebuilt over the rectangle, the document's
// selection copy there, the whole view invalidated.
void UpdateSelectionRect(CMangaView* view, CSelectMask* selection, int32_t x, int32_t y, int32_t w, int32_t h);
inline void UpdateSelectionRect(CMangaView* view, CSelectMask* selection, const TRect& rect)
{
    UpdateSelectionRect(view, selection, rect.x, rect.y, rect.w, rect.h);
}
void UpdateSelectionAll(CMangaView* view, CSelectMask* selection);
// As UpdateSelectionRect, but every level emptied and rebuilt over the
// rectangle only (the mask must be 0 outside it) and the whole selection
// copy taken again.
void RebuildSelectionRect(CMangaView* view, CSelectMask* selection, int32_t x, int32_t y, int32_t w, int32_t h);
inline void RebuildSelectionRect(CMangaView* view, CSelectMask* selection, const TRect& rect)
{
    RebuildSelectionRect(view, selection, rect.x, rect.y, rect.w, rect.h);
}
// After the selection was emptied / filled whole: its levels and preview
// 0 / 255, the selection copy taken again, the whole view invalidated.
void UpdateSelectionCleared(CMangaView* view, CSelectMask* selection);
void UpdateSelectionFilled(CMangaView* view, CSelectMask* selection);

// After an edit of a layer's vector objects or materials: the view's
// vector outlines of the current layer refreshed; the object, when given,
// re-rendered (its 3D scene first) with its thumbnail; the layer's objects
// rendered into its image and its thumbnail; the layer marked changed; the
// whole view invalidated; the document modified. A null layer skips the
// layer steps.
void UpdateVectorLayer(CMangaEdit* edit, CMangaLayer* layer, CVectorObject* object);
// The same without the 3D render, invalidating only the rectangle
// (document coordinates).
void UpdateVectorLayerRect(CMangaEdit* edit, CMangaLayer* layer, CVectorObject* object, int32_t x, int32_t y,
                           int32_t w, int32_t h);
inline void UpdateVectorLayerRect(CMangaEdit* edit, CMangaLayer* layer, CVectorObject* object, const TRect& rect)
{
    UpdateVectorLayerRect(edit, layer, object, rect.x, rect.y, rect.w, rect.h);
}

} // namespace vask
