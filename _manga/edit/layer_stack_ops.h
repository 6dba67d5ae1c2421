// The edit operations that change which layers the document holds and in
// which order: adding a layer of a kind, a folder above the current layer or
// a layer from an image, duplicating, deleting and moving layers in the
// stack. Each commits a pending liquify first, records one undo step and
// returns whether it did anything (false: nothing changed, nothing recorded;
// so too when a record of the whole document cannot be made for want of
// memory, which the history's TakeRecordFailed tells).
//
// Whether an operation acts on the current layer alone or on the marked
// layers: exactly one marked layer means the current one, any other count
// the marked ones.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <string>

namespace vask {

class CMangaEdit;
class CMangaLayer;
class CMangaView;

// kind: 0 pass-through folder, 1 normal folder, 2 one-bit, 3 eight-bit, 4
// sixteen-bit grey, 5 32-bit, 6 64-bit, 7 colour layer of the document's
// depth, 8 eight-bit, 9 vector, 10 vector with a 3D object, 11 text, 12 pen,
// 13 adjustment, 14 mask, 15 stencil layer. The layer goes where the
// document's placement puts it (inside an open folder as its top member)
// and joins the clipping group it lands in; undo "Layer Add (...)".
bool AddLayerOfKind(CMangaEdit* edit, int32_t kind);
// A folder directly above the current layer at its level; blend mode
// normal unless keepMode. Undo "Layer Add Above (Folder)".
bool AddFolderAbove(CMangaEdit* edit, bool keepMode);
// Exactly one image given, its top-left at document (x, y). On a vector
// layer the image becomes a new image object; otherwise a new raster layer
// of the image's depth holds it, no pixel clipped (a negative origin moves
// the layer offset to the multiple of 128 at or below it).
bool AddLayerFromImage(CMangaEdit* edit, const CImage32* image32, const CImage8* image8, const CImage1* image1,
                       int32_t x, int32_t y, const std::string& caption);
bool AddLayerFromImage32(CMangaEdit* edit, const CImage32* image, int32_t x, int32_t y, const std::string& caption);
bool AddLayerFromImage8(CMangaEdit* edit, const CImage8* image, int32_t x, int32_t y, const std::string& caption);
bool AddLayerFromImage1(CMangaEdit* edit, const CImage1* image, int32_t x, int32_t y, const std::string& caption);
// At the origin of the last copy when it was taken from this document, else (0, 0).
bool PasteImageAsLayer32(CMangaEdit* edit, const CImage32* image, const std::string& caption);
bool PasteImageAsLayer8(CMangaEdit* edit, const CImage8* image, const std::string& caption);
bool PasteImageAsLayer1(CMangaEdit* edit, const CImage1* image, const std::string& caption);

// Nothing when the copies would pass 1024 layers.
bool DuplicateLayers(CMangaEdit* edit);
// A copy above the current layer ("Layer (Duplicate)"), or of a folder with
// its members ("Folder (Duplicate)").
bool DuplicateCurrentLayer(CMangaEdit* edit);
// Copies of the marked layers and their members above the topmost ("Layers (Duplicate)").
bool DuplicateMarkedLayers(CMangaEdit* edit);

// Nothing when the document refuses the removal.
bool RemoveLayers(CMangaEdit* edit);
// The mask while it is edited; else the layer ("Layer (Delete)") or a folder
// with its members ("Layer (Deletes)"). False, the layer kept, when its
// record cannot be made for want of memory (the history's TakeRecordFailed
// tells).
bool RemoveCurrentLayer(CMangaEdit* edit);
bool RemoveMarkedLayers(CMangaEdit* edit);

// destination: the stack position the dragged layer is to take; parentId:
// the folder to hold it, -1 for the folder of the layer directly below the
// destination. A move that would put a folder inside itself is refused.
bool DropLayers(CMangaEdit* edit, int32_t destination, int32_t source, int32_t parentId);
bool MoveLayersInStack(CMangaEdit* edit, int32_t destination, int32_t source, int32_t parentId, bool recordUndo);
// One layer, or a folder with its members ("Layer (Insert)" / "Layer (Inserts)").
bool MoveLayerInStack(CMangaEdit* edit, int32_t destination, int32_t source, int32_t parentId, bool recordUndo);
// The marked layers and their members as one block ("Layer (Inserts)").
bool MoveMarkedLayersInStack(CMangaEdit* edit, int32_t destination, int32_t parentId, bool recordUndo);

// The document holds fewer than 1024 layers.
bool CanAddLayerInView(const CMangaView* view);
// parentId, or for -1 the layer's own parent (-1 for a null layer).
int32_t ResolveParentId(const CMangaLayer* layer, int32_t parentId);

} // namespace vask
