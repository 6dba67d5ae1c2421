// What the filter operations do around a filter dialog on a canvas, and the
// commit of a pending liquify change before other input acts.
#pragma once

namespace vask {

class CMangaCanvas;
class CMangaEdit;

// Ends the view's filter preview, updates the whole view and sets the edit
// context's tool mode back to 0.
void EndFilterToolMode(CMangaCanvas* canvas);
// Nothing while the liquify tool is current; otherwise, when the document's
// liquify-pending flag is set or a layer holds pre-liquify tiles, commits the
// liquify change and clears the flag.
void CommitLiquifyUnlessLiquifyTool(CMangaEdit* edit);

} // namespace vask
