// The brush environment: brush slots, colours, textures and the brush engine
// a document refers to. Empty for now; the brush environment fills it.
#pragma once

namespace vask {

class CBrushEnv {
};

} // namespace vask
