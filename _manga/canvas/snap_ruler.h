// The engine's snap and ruler state that documents refer to. Empty for now
// (no snapping); the rulers fill it.
#pragma once

namespace vask {

class CSnapRuler {
};

} // namespace vask
