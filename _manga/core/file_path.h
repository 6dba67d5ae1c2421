// Taking paths apart and building new ones. Paths are wide strings with "/"
// separators.
#pragma once

#include <vector>

#include "_manga/core/wstring.h"

namespace vask {

// The part after the last separator; empty when the path ends with one.
WString GetFileName(const WString& path);
// From the file name's last "." to its end; empty without a ".".
WString GetFileExt(const WString& path);
WString GetFileExtLower(const WString& path);
// The absolute folder holding the file, ending in "/".
WString GetFileFolder(const WString& path);
// The file name's extension replaced by `extension` (which brings its own
// dot); the path unchanged when the file name has no extension.
WString ReplaceFileExt(const WString& path, const WString& extension);
// The path itself when it is free, else folder + base + "_" + n + extension
// for the first free n from 2. The returned name is claimed by creating an
// empty file there exclusively; empty when no name could be claimed.
WString MakeUniqueFileName(const WString& path);
WString GetPathSeparator();
// Lines showing the functions' results on built-in samples.
std::vector<WString> TestPathFunctions();

} // namespace vask
