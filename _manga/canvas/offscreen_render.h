// Rendering a whole document away from any view: the merged picture scaled
// into an image of any size (thumbnails of saved projects).
#pragma once

namespace vask {

class CImage32;
class CMangaDoc;

// The document composited on its background, band by band, and sampled
// (nearest pixel) into the image at the image's size; the image keeps its
// size. Holds one band of the document's width at a time.
void RenderDocumentImage(CMangaDoc& doc, CImage32& image);

} // namespace vask
