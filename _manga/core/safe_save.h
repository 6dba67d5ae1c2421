// Saving without ever leaving a half-written file behind: the bytes go to a
// new temporary file beside the target (the file a link leads to), are
// flushed to the disk and read back, and only a copy that reads back equal
// is renamed over the target, with the target's permission bits. A failure
// at any step removes the temporary file and leaves the target as it was;
// errno then holds the failed call's error (EIO for a copy that read back
// otherwise).
#pragma once

#include <cstddef>

#include "_manga/core/wstring.h"

namespace vask {

// A new temporary file beside path (MakeFileBeside: beside the file a link
// at path leads to, under a name that fits however long the file's is)
// holding the bytes, flushed and read back equal; its path, or empty
// (nothing left behind) on failure.
WString WriteVerifiedTemp(const WString& path, const void* data, size_t size);
// Gives temp the permission bits of the file at path and renames it over
// that file (a link at path followed, the link itself kept), replacing it in
// one step, then forces the folder; on failure temp is removed and path left
// as it was.
bool ReplaceWithTemp(const WString& temp, const WString& path);
// WriteVerifiedTemp, then ReplaceWithTemp.
bool SaveFileSafely(const WString& path, const void* data, size_t size);

// For tests: ReplaceWithTemp calls the hook with the temporary path before it
// renames; a false answer interrupts the save there, as an I/O error would.
// Null: no hook.
using TSaveFaultHook = bool (*)(const WString& temp);
void SetSaveFaultHook(TSaveFaultHook hook);

} // namespace vask
