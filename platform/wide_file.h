// Opening files by UTF-16 paths: each path reaches the operating system as
// its UTF-8 encoding.
#pragma once

#include <cstdio>
#include <string>

#include "_manga/core/wstring.h"

namespace vask {

// The UTF-8 form of a path; false for an empty path or one holding a 0 unit,
// which could not reach the system unchanged.
bool WidePathToNative(const WString& path, std::string& native);

// fopen of a wide path; null when the path cannot be converted or opened, or
// names a folder.
FILE* WideFOpen(const WString& path, const char* mode);

enum TCreateResult { CREATE_DONE, CREATE_EXISTS, CREATE_FAILED };
// Creates an empty file only when nothing exists at the path (O_EXCL).
TCreateResult CreateFileExclusive(const WString& path);

// Makes sure the folder exists, is a real folder owned by this user and is
// closed to everyone else (mode 0700); false when that cannot be had.
bool EnsurePrivateFolder(const WString& path);

// The numeric id of the user running the process.
unsigned CurrentUserId();

} // namespace vask
