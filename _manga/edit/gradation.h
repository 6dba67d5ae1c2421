// The gradation tool's edit operation: a two-colour gradient along a drag,
// drawn into the document's working copy of the current layer (or of its
// mask), clipped and weighted by the selection, then committed to the layer
// as the undo step "Gradation".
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

} // namespace vask
