// The 109 gradients the application ships: 16 built from a few stops, 93
// read from single-gradient files compiled in under ":/grads/".
#pragma once

#include <vector>

#include "_manga/core/wstring.h"
#include "_manga/gradient/gradient.h"

namespace vask {

// Appends the built-in set, in its fixed order, named in the UI language.
void makeDefaultGradients(std::vector<CGradient>& list);
// Appends the gradient of ":/grads/" + base + ".kzg" under the display
// name; nothing when there is no such resource or it does not read.
void loadBuiltinGradient(const WString& base, const WString& displayName, std::vector<CGradient>& list);

} // namespace vask
