// The edit operations that exchange images with the system clipboard: copy
// the current layer's selected pixels, cut them, paste a clipboard image as
// a new layer. Not built yet: they change nothing and report no update.
#pragma once

#include <cstdint>

namespace vask {

class CMangaEdit;

void CopySelection(CMangaEdit* edit);
// The update flags of the cut.
uint32_t CutSelection(CMangaEdit* edit, bool wholeLayer);
// The update flags of the paste.
uint32_t Paste(CMangaEdit* edit);

} // namespace vask
