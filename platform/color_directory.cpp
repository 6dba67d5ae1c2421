/*
 * Finds ICC profile files in the user's and the system's data folders. CandidateFolders builds the
 * folder list from environment variables, and both public functions walk it in that order, user
 * folders first. One takes the first folder that exists; the other runs a single TProfileSearch
 * over them all, whose sets of canonical paths keep folders and files from being handled twice.
 * File system errors are taken as error codes and skip the item concerned.
 */
#include "platform/color_directory.h"

#include "_manga/core/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace vask {

namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one look the same to the callers.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

// The absolute entries of a colon-separated list; the fallback when it has none.
std::vector<std::string> AbsoluteEntries(const std::string& list, const std::vector<std::string>& fallback)
{
    std::vector<std::string> entries;
    size_t start = 0;
    while (start <= list.size()) {
        // A missing colon gives npos, which min turns into the end of the list. "/a::/b" yields
        // "/a", an empty entry that is dropped, and "/b"; start then becomes 7, past the size 6,
        // and the loop ends.
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string entry = list.substr(start, end - start);
        if (IsAbsolute(entry))
            entries.push_back(entry);
        start = end + 1;
    }
    return entries.empty() ? fallback : entries;
}

std::vector<std::string> CandidateFolders()
{
    std::vector<std::string> folders;
    const std::string home = Environment("HOME");
    std::string dataHome = Environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated as unset. With HOME "/h" the base becomes
    // "/h/.local/share"; without HOME the user's data folders are left out.
    if (!IsAbsolute(dataHome))
        dataHome = home.empty() ? std::string() : home + "/.local/share";
    if (!dataHome.empty()) {
        folders.push_back(dataHome + "/icc");
        folders.push_back(dataHome + "/color/icc");
    }
    if (!home.empty())
        folders.push_back(home + "/.color/icc");
    for (const std::string& data : AbsoluteEntries(Environment("XDG_DATA_DIRS"), {"/usr/local/share", "/usr/share"})) {
        folders.push_back(data + "/icc");
        folders.push_back(data + "/color/icc");
    }
    return folders;
}

bool IsProfileName(const fs::path& path)
{
    std::string extension = path.extension().string();
    // The lower-casing lets ".ICC" match too. The unsigned char parameter matters, since tolower
    // is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".icc" || extension == ".icm";
}

// The walk over the folders: the folders already searched and the profiles
// already found, both by canonical path.
class TProfileSearch
{
public:
    void SearchFolder(const fs::path& folder, int depth)
    {
        std::error_code error;
        // The limit counts folders across all candidates, as the set is shared by the whole
        // search.
        if (m_folders.size() >= static_cast<size_t>(kColorFolderLimit))
            return;
        // Resolving links first makes a link back to a searched folder fail the insert, which ends
        // cycles. A folder that does not exist gives an error and is skipped.
        const fs::path canonical = fs::canonical(folder, error);
        if (error || !m_folders.insert(canonical).second)
            return;
        for (const fs::path& entry : SortedEntries(canonical)) {
            if (fs::is_directory(entry, error)) {
                // Candidates start at depth 0, so folders at depth kColorFolderDepth are still
                // searched but not those below them.
                if (depth < kColorFolderDepth)
                    SearchFolder(entry, depth + 1);
            } else if (fs::is_regular_file(entry, error) && IsProfileName(entry)) {
                AddProfile(entry);
            }
        }
    }

    std::vector<WString> m_profiles;

private:
    static std::vector<fs::path> SortedEntries(const fs::path& folder)
    {
        std::vector<fs::path> entries;
        std::error_code error;
        fs::directory_iterator it(folder, error);
        // An error while reading stops the loop and keeps the entries gathered so far.
        for (; !error && it != fs::directory_iterator(); it.increment(error))
            entries.push_back(it->path());
        // Directory order is unspecified; sorting gives the same profile order on each run over
        // unchanged folders.
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    void AddProfile(const fs::path& file)
    {
        std::error_code error;
        const fs::path canonical = fs::canonical(file, error);
        // A profile reached through several links is listed once, under its resolved path.
        if (!error && m_files.insert(canonical).second)
            m_profiles.push_back(Utf8ToWString(canonical.string()));
    }

    std::set<fs::path> m_folders;
    std::set<fs::path> m_files;
};

} // namespace

bool GetSystemColorDirectory(WString& folder)
{
    for (const std::string& candidate : CandidateFolders()) {
        std::error_code error;
        if (fs::is_directory(candidate, error)) {
            // Written only on success, as the path was composed, with links unresolved.
            folder = Utf8ToWString(candidate);
            return true;
        }
    }
    return false;
}

std::vector<WString> FindSystemColorProfiles()
{
    TProfileSearch search;
    for (const std::string& candidate : CandidateFolders())
        search.SearchFolder(candidate, 0);
    return search.m_profiles;
}

} // namespace vask
