// The gradation tool's edit operations: a two-colour or custom gradient along a drag,
// drawn into the document's working copy of the current layer (or of its
// mask), clipped and weighted by the selection, then committed to the layer
// as one undo step.
#pragma once

#include "_manga/core/progress.h"

namespace vask {

class CMangaEdit;

// Start and end in document coordinates. Nothing for a zero-length drag, a
// locked or hidden layer, a busy edit context, 16-bit layers and folders.
// The tool options give the colour mode (0 foreground to background, 1
// foreground to transparent, 2 transparent to foreground), the shape and
// the spread. A renderer stopped by the progress callback rolls the working
// copy back and records nothing.
void Gradation(CMangaEdit* edit, double x0, double y0, double x1, double y1, TProgressFunc progress);
// The custom gradient ("Gradation2"): the environment's 32 and 64-bit colour
// tables with the shape, spread and anti-aliasing kept in its 32-bit record.
// 64 and 32-bit layers draw through their working copies; 8-bit layers take
// the 32-bit table painted as ink, 1-bit layers the 32-bit table blended
// over their bits and dithered by the document's halftone over the whole
// layer, the mask the 64-bit table.
void Gradation2(CMangaEdit* edit, double x0, double y0, double x1, double y1, TProgressFunc progress);

} // namespace vask
