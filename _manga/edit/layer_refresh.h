// The refreshes that end an edit operation: re-render what the edit changed,
// mark the layer changed for the compositor, invalidate the view and set the
// document modified.
#pragma once

namespace vask {

class CMangaEdit;
class CMangaLayer;
class CVectorObject;

// After an edit of a layer's vector objects or materials: the object, when
// given, re-rendered (its 3D scene first) with its thumbnail; a vector
// layer's objects rendered into its image; the layer's thumbnail; the layer
// and its folders marked changed; the whole view invalidated; the document
// modified. A null layer skips the layer steps.
void UpdateVectorLayer(CMangaEdit* edit, CMangaLayer* layer, CVectorObject* object);

} // namespace vask
