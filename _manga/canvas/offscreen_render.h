// Rendering a whole document away from any view: the merged picture scaled
// into an image of any size (thumbnails of saved projects).
#pragma once

namespace vask {

class CImage32;
class CMangaDoc;

// The document composited on its background and sampled (nearest pixel)
// into the image at the image's size; the image keeps its size. Only the
// sampled rows are composited, one at a time.
void RenderDocumentImage(CMangaDoc& doc, CImage32& image);

} // namespace vask
