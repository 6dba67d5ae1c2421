#pragma once
// Whole files as byte strings for tests that write inputs and check outputs.
#include "_manga/core/file.h"
#include "_manga/core/wstring.h"

#include <cstdio>
#include <string>

namespace vask {

// Creates or replaces the file with the bytes; false when it cannot be written.
inline bool PutFileBytes(const WString& path, const std::string& bytes)
{
    FILE* file = OpenFile(path, u"wb");
    if (!file)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    return std::fclose(file) == 0 && written;
}

// The file's bytes; empty when it is missing, empty or unreadable.
inline std::string GetFileBytes(const WString& path)
{
    CMemBlock block;
    if (!block.LoadFile(path))
        return std::string();
    return std::string(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetSize()));
}

} // namespace vask
