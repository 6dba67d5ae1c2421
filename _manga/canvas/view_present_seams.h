// View operations the canvas controller calls that belong to the view's
// update pipeline and filter preview: the whole-view refresh and the filter
// preview of the current layer.
#pragma once

#include <cstdint>

namespace vask {

class CMangaView;

// Every mipmap stale and every cached tile dropped, then a whole update.
void UpdateViewAll(CMangaView* view);
// Starts the filter preview of the current layer with a margin in pixels.
void StartCurrentLayerPreview(CMangaView* view, int32_t margin);
// Ends the filter preview.
void EndFilterPreview(CMangaView* view);

} // namespace vask
