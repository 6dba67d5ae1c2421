// The brush store. Not built yet: nothing opens.
#pragma once

// Runs the brush store dialog modally, without a parent, and destroys it.
inline void runBrushStoreDialog() {}
