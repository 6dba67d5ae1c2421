// Where the installed ICC profiles of this machine live, in the order the
// freedesktop colour-management convention looks for them: the user's
// $XDG_DATA_HOME/icc (~/.local/share/icc when unset), ~/.color/icc, then
// /usr/local/share/color/icc and /usr/share/color/icc.
#pragma once

#include "_manga/core/wstring.h"

namespace vask {

// The first of those folders that exists; false (folder untouched) when none does.
bool GetSystemColorDirectory(WString& folder);

} // namespace vask
