#include "platform/color_directory.h"

#include "_manga/core/text_encoding.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>
#include <filesystem>

namespace vask {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::vector<std::string> CandidateFolders()
{
    std::vector<std::string> folders;
    const std::string home = Environment("HOME");
    const std::string dataHome = Environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (!dataHome.empty() && dataHome[0] == '/')
        folders.push_back(dataHome + "/icc");
    else if (!home.empty())
        folders.push_back(home + "/.local/share/icc");
    if (!home.empty())
        folders.push_back(home + "/.color/icc");
    folders.push_back("/usr/local/share/color/icc");
    folders.push_back("/usr/share/color/icc");
    return folders;
}

} // namespace

bool GetSystemColorDirectory(WString& folder)
{
    for (const std::string& candidate : CandidateFolders()) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) {
            folder = Utf8ToWString(candidate);
            return true;
        }
    }
    return false;
}

} // namespace vask
