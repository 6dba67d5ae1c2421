// The edit operations that exchange images with the system clipboard: copy
// the current layer's selected pixels (or the merge of the marked layers, or
// the layer mask), copy the visible canvas, cut the selected pixels out of
// the current layer, paste a clipboard image as a new layer. Every copy and
// cut the clipboard takes records in the engine settings where its image lay
// in the document, so that a paste into the same document puts it back
// there. GUI thread only: elsewhere the clipboard refuses every image.
#pragma once

#include <cstdint>

namespace vask {

class CMangaEdit;

// Changes nothing in the document and pushes no undo record. False, with
// nothing copied and no origin recorded, when the clipboard refuses the
// image (none on this thread, or no memory for an image that large) or when
// a text far larger than the page (drawn only in its part on the page)
// would need more memory to be drawn whole than the system can give.
bool CopySelection(CMangaEdit* edit);
// The visible canvas; false, nothing recorded, when the clipboard refuses it.
bool CopyMerged(CMangaEdit* edit);
// 289 (LAYER, NAVI_R, CHILD) when the selection has content and the current
// layer is a bitmap layer, else 0; one undo step "Cut". With wholeLayer and
// no selection the whole document area is cut. The pixels go to the
// clipboard before they are erased: when it refuses them, refused is set
// and the result is 0 with the layer, the history and the clipboard origin
// as they were.
uint32_t CutSelection(CMangaEdit* edit, bool wholeLayer, bool& refused);
// CutSelection without the whole-layer option.
uint32_t Cut(CMangaEdit* edit);
// 2464 (NAVI_R, OBJECT_R, CHILD, LAYER_R) when the clipboard held an image,
// which then became a new layer at the paste origin; 0 otherwise.
uint32_t Paste(CMangaEdit* edit);

} // namespace vask
