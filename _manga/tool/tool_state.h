// The engine's current tool and its options. Empty for now: documents only
// refer to it; the tools fill it.
#pragma once

namespace vask {

class CToolState {
};

} // namespace vask
