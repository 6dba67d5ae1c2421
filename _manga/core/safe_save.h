// Saving without ever leaving a half-written file behind: the bytes go to a
// new temporary file beside the target, are flushed to the disk and read back,
// and only a copy that reads back equal is renamed over the target. A failure
// at any step removes the temporary file and leaves the target as it was.
#pragma once

#include <cstddef>

#include "_manga/core/wstring.h"

namespace vask {

// A new temporary file in the folder of path holding the bytes, flushed and
// read back equal; its path, or empty (nothing left behind) on failure.
WString WriteVerifiedTemp(const WString& path, const void* data, size_t size);
// Renames temp over path, replacing a file there in one step; on failure
// temp is removed and path left as it was.
bool ReplaceWithTemp(const WString& temp, const WString& path);
// WriteVerifiedTemp, then ReplaceWithTemp.
bool SaveFileSafely(const WString& path, const void* data, size_t size);

// For tests: ReplaceWithTemp calls the hook with the temporary path before it
// renames; a false answer interrupts the save there. Null: no hook.
using TSaveFaultHook = bool (*)(const WString& temp);
void SetSaveFaultHook(TSaveFaultHook hook);

} // namespace vask
