// The canvas grid options kept in the engine settings record and persisted
// under the "view/grid" keys. No option is held yet: the canvas engine adds
// them with the grid drawing.
#pragma once

namespace vask {

class CGridSettings {
};

} // namespace vask
