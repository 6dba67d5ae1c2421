// Where the installed ICC profiles of this machine live, in the order the
// freedesktop colour-management convention looks for them: icc and color/icc
// under the user's data folder ($XDG_DATA_HOME, ~/.local/share when unset),
// ~/.color/icc, then icc and color/icc under each of $XDG_DATA_DIRS
// (/usr/local/share and /usr/share when unset). Relative entries of the XDG
// variables are invalid and ignored.
#pragma once

#include "_manga/core/wstring.h"

#include <vector>

namespace vask {

// The first of those folders that exists; false (folder untouched) when none does.
bool GetSystemColorDirectory(WString& folder);

// The profiles (*.icc and *.icm, in any case) in every one of those folders
// and their sub-folders, down to a depth of kColorFolderDepth below the
// folder: each file once, by its canonical path, folder by folder, the
// entries of a folder in name order. Links are followed; a folder reached
// again (a link loop, a folder linked twice) is not searched again. The
// search ends after kColorFolderLimit folders (the top folders counted), so
// a link to a huge tree (the file system's root) cannot hold up the start.
constexpr int kColorFolderDepth = 8;
constexpr int kColorFolderLimit = 256;
std::vector<WString> FindSystemColorProfiles();

} // namespace vask
