// The engine settings' pixel sizes that follow the UI scale.
#pragma once

namespace vask {
class CMangaSettings;
}

// The layer-thumbnail size times the UI scale, truncated; the control-handle
// size times the UI scale. Once, at start-up.
void scaleEngineStartSizes(vask::CMangaSettings& settings);
