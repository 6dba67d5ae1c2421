// Keeping a document consistent after one of its layers changed.
#pragma once

namespace vask {

class CMangaDoc;
class CMangaLayer;

// The document modified, the layer and every folder around it marked
// changed, and the union of the layers' document bounds recomputed.
void NoteLayerChanged(CMangaDoc* doc, CMangaLayer* layer);

// After the 3D editor changed the current vector layer's current object:
// its scene and thumbnail rendered again, the layer re-rendered with its
// caches, the document modified. False without a current layer or without
// such an object.
bool Refresh3DObject(CMangaDoc* doc);

} // namespace vask
