// What the layer pixel operations share: the bitmap of a raster layer by its
// kind, the rectangle undo record of that bitmap, and a colour painted
// through an 8-bit coverage (a selection or a band) into a bitmap or a mask.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"

#include <cstdint>
#include <string>

namespace vask {

class CMangaUndo;

// visit(bitmap) with the bitmap of kind 5, 4, 2 or 1; false for other kinds.
template <class TVisit>
bool VisitRasterBitmap(CMangaLayer& layer, TVisit visit)
{
    switch (layer.GetKind()) {
    case 5: visit(layer.m_image64); return true;
    case 4: visit(layer.m_image32); return true;
    case 2: visit(layer.m_image8); return true;
    case 1: visit(layer.m_image1); return true;
    default: return false;
    }
}

// The rectangle undo record of the image (layer coordinates) for the layer index.
void PushRectOf(CMangaUndo& undo, const CImageTile64& image, const TRect& rect, int32_t index, const std::string& caption);
void PushRectOf(CMangaUndo& undo, const CImageTile32& image, const TRect& rect, int32_t index, const std::string& caption);
void PushRectOf(CMangaUndo& undo, const CImageTile8& image, const TRect& rect, int32_t index, const std::string& caption);
void PushRectOf(CMangaUndo& undo, const CImageTile1& image, const TRect& rect, int32_t index, const std::string& caption);
void PushRectOf(CMangaUndo& undo, const CImageTile16& image, const TRect& rect, int32_t index, const std::string& caption);

// The value a colour (0xAARRGGBB) paints into each kind of image: 64 bits
// each channel times 257, 32 bits itself, 8 bits 255 minus its luminance,
// one bit 1, a 16-bit mask that grey value times 257.
TPixel64 ColourValue(const CImageTile64&, uint32_t colour);
TPixel32 ColourValue(const CImageTile32&, uint32_t colour);
TPixel8 ColourValue(const CImageTile8&, uint32_t colour);
TPixel1 ColourValue(const CImageTile1&, uint32_t colour);
TPixel16 ColourValue(const CImageTile16&, uint32_t colour);

// The paint op of a colour painted through a coverage: colour images normal
// (keeping every alpha with protectAlpha), grey images and masks keeping
// the destination's coverage, one bit OR.
int32_t FillOpOf(const CImageTile64&, bool protectAlpha);
int32_t FillOpOf(const CImageTile32&, bool protectAlpha);
int32_t FillOpOf(const CImageTile8&, bool protectAlpha);
int32_t FillOpOf(const CImageTile1&, bool protectAlpha);
int32_t FillOpOf(const CImageTile16&, bool protectAlpha);

// The source rectangle of the coverage painted at (x, y) of the image with
// the paint op and the colour's value for the image.
template <class TTile>
void PaintCoverage(TTile& image, int32_t x, int32_t y, const CImageTile8& coverage, const TRect& source, int32_t op,
                   uint32_t colour);
// The whole coverage at (x, y) with the paint op (the op's own colour).
template <class TTile>
void PaintCoverageWhole(TTile& image, int32_t x, int32_t y, const CImageTile8& coverage, int32_t op);

} // namespace vask
