// Keeping a document consistent after one of its layers changed.
#pragma once

namespace vask {

class CMangaDoc;
class CMangaLayer;

// The document modified, the layer and every folder around it marked
// changed, and the union of the layers' document bounds recomputed.
void NoteLayerChanged(CMangaDoc* doc, CMangaLayer* layer);

} // namespace vask
