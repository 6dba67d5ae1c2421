// The bucket fill: the connected region around a clicked point, found on a
// reference image (the visible canvas, the current layer or the reference
// layers) by a tolerance against the colour under the point, optionally with
// the gaps of line art closed first, then grown or shrunk, softened and
// painted into the current layer or its mask as one undo step. The
// automatic selection shares the wall masks and the gap-closing fills.
//
// Wall masks are 8-bit tiled masks: 0 similar to the seed pixel, 255 wall.
// Similarity: 1 bit equal; 8 bits |v - s| <= t; 16 bits |v - s| <= 256 t;
// 32 and 64 bits equal, or (t > 1) within the alpha and colour-sum limits of
// IsBeyondTolerance32/64.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CMangaDoc;
class CMangaEdit;
class CMangaLayer;

// Tiles of the reference are tested pixel by pixel; absent tiles (and tiles
// beyond the reference's grid, as its default value) once, giving a uniform
// wall tile. A seed outside the reference counts as value 0. The wall mask
// must be empty on entry.
void BuildFillWalls64(const CImageTile64& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance);
void BuildFillWalls32(const CImageTile32& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance);
void BuildFillWalls16(const CImageTile16& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance);
void BuildFillWalls8(const CImageTile8& ref, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance);
void BuildFillWalls1(const CImageTile1& ref, CImageTile8& wall, int32_t x, int32_t y);

// Walls of the layer's edit target (its mask, or its 64, 32 (with its
// materials drawn over), 8 or 1-bit image) in the layer's own coordinates;
// false, writing nothing, for other kinds.
bool BuildLayerWalls(CMangaLayer& layer, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance);
// The same in document coordinates into a document-sized wall mask.
bool BuildLayerWallsDoc(CMangaLayer& layer, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance);
// Walls of the visible composite. A probe fill bounded to a 2048 x 2048 box
// of spans limits the work to the tiles around what it reached when it
// completes; tiles far from it stay 0.
void BuildCompositeWalls(CMangaDoc& doc, CImageTile8& wall, int32_t x, int32_t y, int32_t tolerance);
// Walls of the whole composite at tolerance 1; with addSelection and a
// current selection of content, selected pixels are walls too.
void BuildCompositeWallsForWand(CMangaDoc& doc, CImageTile8& wall, int32_t x, int32_t y, bool addSelection);

// The region around (x, y) of the visible composite, with the current
// selection marked in it when addSelection is set, found with the wand's gap
// setting into mask; true when a region was found.
bool WandCompositeWithGapClosing(CMangaEdit* edit, int32_t x, int32_t y, CImageTile8& mask, bool addSelection);
// The same over the layer's edit target (its image or its mask) in the
// layer's coordinates, within the clip rectangle when one is given.
bool WandLayerWithGapClosing(CMangaEdit* edit, int32_t x, int32_t y, CMangaLayer* layer, const TRect* clip,
                             CImageTile8& mask);

// The composite region with the bucket's gap setting into a document-sized
// mask; true when a region was produced.
bool FillCompositeWithGapClosing(CMangaEdit* edit, int32_t x, int32_t y, CImageTile8& region, const TRect* clip);
// The gap-closing paths: find, apply and OR the region into the
// accumulation mask.
void BucketFillCompositeGap(CMangaEdit* edit, int32_t x, int32_t y, uint32_t colour, CMangaLayer* layer,
                            const TRect* clip, CImageTile8& accumulation);
void BucketFillLayerGap(CMangaEdit* edit, int32_t x, int32_t y, uint32_t colour, CMangaLayer* layer,
                        const TRect* clip, CImageTile8& accumulation);

// ORs the region's non-empty tiles into the accumulation mask.
void Accumulate(const CImageTile8& region, CImageTile8& accumulation);

// Grows or shrinks (the bucket's expansion) and softens (its anti-aliasing)
// the document-sized region, then paints it into the layer's edit target:
// "Fill (Bucket)" for the image (16-bit layers get nothing), "Fill Mask
// (Bucket)" for the mask. Colour 0 erases.
void ApplyBucketFill(CMangaEdit* edit, CImageTile8& region, uint32_t colour, CMangaLayer* layer);

// The bucket tool's press at document (x, y): nothing on a hidden, locked
// or non-bitmap layer, outside the selection, or (guard on, Ctrl not held)
// on black composite pixels; otherwise the fill by the bucket's settings,
// its region ORed into the accumulation mask of the drag.
void BucketFill(CMangaEdit* edit, int32_t x, int32_t y, uint32_t colour, CImageTile8& accumulation);

} // namespace vask
