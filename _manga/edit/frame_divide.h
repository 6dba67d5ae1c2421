// Undoable cuts of comic panel frames: a divider line across the current
// layer cuts every frame it crosses in two, or a grid divides one frame into
// rows and columns, leaving a gutter between the pieces. Frames are the
// rectangle and polygon frame objects of a vector layer, or the rectangular
// and polygonal frame materials of any other layer.
//
// Each operation works on the document's current layer, pushes one layer
// undo record just before its first change ("Div Frame", "Div Frame
// (Material)", "Div Frame (Vector)" for both grids) and none when it changes
// nothing, and returns true when it changed something. The line divisions
// end with the layer refresh (UpdateVectorLayer) also when nothing was cut,
// the grid divisions only when they divided.
//
// Gutters: on vector layers the document's frame gaps (pixels when the gap
// unit is 1, else millimetres), for frame materials and the grids of the
// divide command the divide-tool gaps of the brush environment (pixels for
// unit selector 0, else millimetres); millimetres become whole pixels at the
// document's resolution, truncated. A cut that runs mostly vertically (|dx| <
// |dy|) uses the gap across, any other the gap down.
//
// A division that would need more pieces than a frame list holds (1024)
// changes nothing.
#pragma once

#include <cstdint>

namespace vask {

class CMangaEdit;

// Points in document pixels; nothing for a zero-length line or while the
// edit context is busy. Vector layers cut their frames, any other layer its
// frame materials (which have no no-gap form). noGap (Ctrl) leaves only the
// odd pixel of the gap, overlapping the pieces by it.
bool DivideFramesByLine(CMangaEdit* edit, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool noGap);
bool DivideVectorFramesByLine(CMangaEdit* edit, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool noGap);
bool DivideMaterialFramesByLine(CMangaEdit* edit, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Nothing while the edit context is busy. Vector layers: the rectangle frame
// at (px, py) with the given gaps (millimetres unless gapInPixels); any other
// layer: the current frame material with the divide-tool gaps.
bool DivideFrameGrid(CMangaEdit* edit, int32_t px, int32_t py, int32_t rows, int32_t columns, int32_t gapX,
                     int32_t gapY, bool gapInPixels);
// Cell (r, c) is (x + c (cellW + gapX), y + r (cellH + gapY), cellW, cellH)
// with cellW = (w + (1 - columns) gapX) / columns (cellH likewise); cell
// (0, 0) is the frame itself, the others are copies inserted at the frame's
// index, the last one current. Needs cells of at least one pixel.
bool DivideVectorFrameGrid(CMangaEdit* edit, int32_t px, int32_t py, int32_t rows, int32_t columns, int32_t gapX,
                           int32_t gapY, bool gapInPixels);
bool DivideMaterialFrameGrid(CMangaEdit* edit, int32_t rows, int32_t columns);

// The first rectangle frame of the current vector layer that contains the
// point; false and -1 for none or another kind of layer.
bool FindRectFrameAt(CMangaEdit* edit, int32_t px, int32_t py, int32_t& index);
// Splits that rectangle frame at the point across (horizontal) or down, the
// document's gap halved on each side; nothing unless both pieces stay more
// than twice the line width wide.
bool SplitRectFrameAt(CMangaEdit* edit, int32_t px, int32_t py, bool horizontal);

} // namespace vask
