// Painting an 8-bit coverage image (document coordinates, 0 = untouched, 255
// = fully painted) in one colour into the current layer of a document,
// restricted to the current selection, with one undo record.
//
// Every fill takes (result out, colour, coverage, document, undo stack,
// caption), pushes exactly one undo record before any pixel changes and
// returns the changed rectangle in layer coordinates, also written to
// result. Without a current layer, or with one of another kind (or without
// a mask for FillCoverageMask), the result is the empty rectangle and
// nothing is pushed. A colour of 0 erases. The selection is applied to the
// coverage itself, so the caller's coverage image may change.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <string>

namespace vask {

class CMangaDoc;
class CMangaLayer;
class CMangaUndo;
class CSelectMask;

// The coverage's content bounds (source, document coordinates) and the
// result: the source moved by minus the layer's edit offset, cut to the
// selection's tile bounds (moved the same way) when the selection has
// content. selection may be null.
void GetCoverageFillRects(const CMangaLayer& layer, const CSelectMask* selection, const CImageTile8& coverage,
                          TRect& source, TRect& result);

// 64, 32 and 8-bit layers: normal blend of the colour (32 and 64 bits;
// keeping the destination alpha when the layer protects it), ink of the
// colour's darkness (8 bits); with multi-threading on and a tile-aligned
// layer offset split over worker threads by destination tile. The painted
// tiles that became one colour are folded.
TRect FillCoverage64(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                     const std::string& caption);
TRect FillCoverage32(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                     const std::string& caption);
TRect FillCoverage8(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                    const std::string& caption);
// 1-bit layers: where the coverage is at least 128, dark colours set the
// bit, light colours and 0 clear it.
TRect FillCoverage1(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                    const std::string& caption);
// The current layer's mask: ink of the colour's darkness; the document's
// 16-bit working copy, when it has the mask's size, takes the painted tiles.
TRect FillCoverageMask(TRect& result, TPixel32 colour, CImageTile8& coverage, CMangaDoc* doc, CMangaUndo* undo,
                       const std::string& caption);
// 1-bit layers as halftone dots: the coverage screened with round dots of
// lines per inch at dpi (anchored to the document as the layer's halftone
// view is), then set (dark colour) or cleared (light colour) where a dot is
// and the selection is at least 128. Screen values below 1 paint nothing
// and push nothing.
TRect FillCoverage1Halftone(TRect& result, TPixel32 colour, CImageTile8& coverage, int32_t lines, int32_t dpi,
                            CMangaDoc* doc, CMangaUndo* undo, const std::string& caption);

} // namespace vask
