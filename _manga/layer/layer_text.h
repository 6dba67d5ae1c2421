// The text record of a text layer. Empty for now; the text, its offsets and
// its rendering come with the text layers.
#pragma once

namespace vask {

class CLayerText {
};

} // namespace vask
