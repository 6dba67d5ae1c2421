// Shared steps of the layer pixel operations.
#include "_manga/edit/selection_paint.h"

#include "_manga/image/blt.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

// The overloads let one template body use the same name for each image type; the type of the
// argument picks the matching undo record.
void PushRectOf(CMangaUndo& undo, const CImageTile64& image, const TRect& rect, int32_t index, const std::string& caption)
{
    undo.PushRect64(image, rect, index, caption);
}

void PushRectOf(CMangaUndo& undo, const CImageTile32& image, const TRect& rect, int32_t index, const std::string& caption)
{
    undo.PushRect32(image, rect, index, caption);
}

void PushRectOf(CMangaUndo& undo, const CImageTile8& image, const TRect& rect, int32_t index, const std::string& caption)
{
    undo.PushRect8(image, rect, index, caption);
}

void PushRectOf(CMangaUndo& undo, const CImageTile1& image, const TRect& rect, int32_t index, const std::string& caption)
{
    undo.PushRect1(image, rect, index, caption);
}

// Unlike the other types, the 16-bit image is recorded through PushRectLM.
void PushRectOf(CMangaUndo& undo, const CImageTile16& image, const TRect& rect, int32_t index, const std::string& caption)
{
    undo.PushRectLM(image, rect, index, caption);
}

namespace {

// Grey images hold ink, not light: black has luminance 0 and gives 255, white gives 0.
uint8_t InkOf(uint32_t colour)
{
    return static_cast<uint8_t>(255 - GetLuminance(TPixel32{colour}));
}

} // namespace

// The image parameter is unnamed because only its type matters, to select the overload. A channel
// of 128 becomes 128 x 257 = 32896.
TPixel64 ColourValue(const CImageTile64&, uint32_t colour)
{
    return ToPixel64(TPixel32{colour});
}

TPixel32 ColourValue(const CImageTile32&, uint32_t colour)
{
    return TPixel32{colour};
}

TPixel8 ColourValue(const CImageTile8&, uint32_t colour)
{
    return TPixel8{InkOf(colour)};
}

TPixel1 ColourValue(const CImageTile1&, uint32_t)
{
    return TPixel1{1};
}

// Goes through the 8-bit ink value first, so black gives 255 x 257 = 65535.
TPixel16 ColourValue(const CImageTile16&, uint32_t colour)
{
    return ToPixel16(TPixel8{InkOf(colour)});
}

int32_t FillOpOf(const CImageTile64&, bool protectAlpha)
{
    return protectAlpha ? PAINT_PROTECT_NORMAL : PAINT_NORMAL;
}

int32_t FillOpOf(const CImageTile32&, bool protectAlpha)
{
    return protectAlpha ? PAINT_PROTECT_NORMAL : PAINT_NORMAL;
}

// protectAlpha has no effect here: the op is the protecting one either way.
int32_t FillOpOf(const CImageTile8&, bool)
{
    return PAINT_PROTECT_NORMAL;
}

// OR with the value 1 can set bits but never clear one, whatever colour was asked for.
int32_t FillOpOf(const CImageTile1&, bool)
{
    return PAINT_OR;
}

int32_t FillOpOf(const CImageTile16&, bool)
{
    return PAINT_PROTECT_NORMAL;
}

template <class TTile>
void PaintCoverage(TTile& image, int32_t x, int32_t y, const CImageTile8& coverage, const TRect& source, int32_t op,
                   uint32_t colour)
{
    TBltContext<TTile> ctx(op);
    ctx.m_color = ColourValue(image, colour);
    Blt(ctx, image, x, y, coverage, source);
}

template <class TTile>
void PaintCoverageWhole(TTile& image, int32_t x, int32_t y, const CImageTile8& coverage, int32_t op)
{
    TBltContext<TTile> ctx(op);
    BltWhole(ctx, image, x, y, coverage);
}

// The template bodies live in this source file, so other files can link only to the instances
// listed below. A further image type needs a line here and its own ColourValue overload.
#define VASK_SELECTION_PAINT(TTILE)                                                                              \
    template void PaintCoverage<TTILE>(TTILE&, int32_t, int32_t, const CImageTile8&, const TRect&, int32_t,      \
                                       uint32_t);                                                                \
    template void PaintCoverageWhole<TTILE>(TTILE&, int32_t, int32_t, const CImageTile8&, int32_t);
VASK_SELECTION_PAINT(CImageTile64)
VASK_SELECTION_PAINT(CImageTile32)
VASK_SELECTION_PAINT(CImageTile8)
VASK_SELECTION_PAINT(CImageTile1)
VASK_SELECTION_PAINT(CImageTile16)
#undef VASK_SELECTION_PAINT

} // namespace vask
