// Brush previews: the sample stroke of a brush drawn into an image, as the
// brush panel and the brush-script editor show it.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

class CBrushInfo;

// Draws the sample stroke of the brush over the preview checkerboard into
// the image, seeding the C random generator with seed, and appends the
// brush script's debug-log lines to lines. Returns the brush script's error
// text (UTF-8), empty on success and for brushes without a script. A null
// brush or an empty image draws only the checkerboard.
std::string DrawBrushPreviewLog(CBrushInfo* brush, CImage32& image, int32_t seed, std::vector<std::string>& lines);

} // namespace vask
