// Saving a document's composite as a flat CMYK PSD file, 8 bits per channel,
// raw, with the colour manager's CMYK profile embedded.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"
#include "_manga/format/psd_layout.h"
#include "_manga/image/image_fwd.h"

namespace vask {

class CMangaDoc;

// The composite (a transparent background flattened over white) converted
// by the colour manager's RGB to CMYK transform; every sample is 255 minus
// the high byte of the ink. Written beside the path and renamed over it, so
// a failed export leaves an existing file as it was. True when every buffer
// was allocated and every write succeeded.
bool ExportPsdFlat(const WString& path, CMangaDoc& document, const CImage32* thumbnail, TPsdJpegEncoder encoder,
                   TProgressFunc progress);

} // namespace vask
