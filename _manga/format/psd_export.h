// Saving a document as a layered PSD file in RGB, 8 bits per channel: every
// layer a record with its pixels, mask, blend mode, opacity, flags and name,
// folders as groups bounded by divider records, the image resources and the
// merged image of the whole document. A document of one plain opaque layer
// of the canvas size on a transparent background is saved without layer
// records, as the merged image of that layer alone (RGB, Grayscale or
// Bitmap by its kind).
//
// The export changes the document while it runs (a temporary background
// layer, the folders' 32-bit images) and restores it before returning;
// nothing else may work on the document meanwhile.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"
#include "_manga/format/psd_layout.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CMangaDoc;

struct TPsdExportOptions {
    TPsdExportOptions();

    // PackBits for every layer channel and the merged image; false writes raw.
    bool m_compress;
    // 8-bit and 1-bit layers drawn in opaque black or white by the luminance
    // of their drawing colour.
    bool m_monoColor;
    // 8-bit layers with a halftone written from their grey values, not their dots.
    bool m_noHalftone;
    // The one-layer form of a colour layer without its transparency channel.
    bool m_noAlpha;
    // The bytes the whole drawings of the texts far larger than the page
    // (drawn only in their part on the page) may take while they are
    // written; 0: half the memory the system has available.
    uint64_t m_wholeTextBytes;
};

// Written beside the path and renamed over it, so a failed export leaves an
// existing file as it was. True when the file was written whole: every
// write succeeded and every section length fits its 32-bit field. A
// thumbnail is written as a JPEG resource when the encoder gives one. A
// text far larger than the page is written whole; when its whole drawing
// would take more than m_wholeTextBytes nothing is written, the result is
// false and shortOfMemory (when given) true.
bool ExportPsd(const WString& path, CMangaDoc& document, const TPsdExportOptions& options, const CImage32* thumbnail,
               TPsdJpegEncoder encoder, TProgressFunc progress, bool* shortOfMemory = nullptr);

} // namespace vask
