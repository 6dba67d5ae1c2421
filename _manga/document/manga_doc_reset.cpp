#include "_manga/document/manga_doc.h"

namespace vask {

// Only the document-wide values and the size so far: the layer copies and
// the crop to the selection come with the document resets.
void CMangaDoc::CopySelectedLayersFrom(const CMangaDoc& source)
{
    CopyBaseFrom(source);
    Clear(source.GetWidth(), source.GetHeight());
}

} // namespace vask
