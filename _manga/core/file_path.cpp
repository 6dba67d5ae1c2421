/*
 * Takes paths apart with QFileInfo and string searches and joins the pieces into new paths. The
 * extension functions search the result of GetFileName, so a dot in a folder's name never counts
 * as an extension. MakeUniqueFileName combines the other helpers and is the one function here that
 * creates a file.
 */
#include "_manga/core/file_path.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <climits>

#include "_manga/core/lexical.h"
#include "platform/wide_file.h"
#include "_manga/core/text_encoding.h"

namespace vask {

namespace {

// Where the file name starts in the path; npos when the path has none.
size_t FileNameStart(const WString& path, const WString& name)
{
    // The size test keeps the subtraction below from wrapping around, and an empty name is refused
    // because it would match the end of any path.
    if (name.empty() || name.size() > path.size()
        || path.compare(path.size() - name.size(), name.size(), name) != 0) {
        return WString::npos;
    }
    return path.size() - name.size();
}

void AppendSampleLines(std::vector<WString>& lines, const WString& path)
{
    lines.push_back(WString(37, u'='));
    for (const WString& line : {WString(u"Path ->"), path, WString(),
                                WString(u"GetFileName ->"), GetFileName(path), WString(),
                                WString(u"GetFileFolder ->"), GetFileFolder(path), WString(),
                                WString(u"GetFileExt ->"), GetFileExt(path), WString()}) {
        lines.push_back(line);
    }
}

} // namespace

WString GetFileName(const WString& path)
{
    return FromQString(QFileInfo(ToQString(path)).fileName());
}

WString GetFileExt(const WString& path)
{
    const WString name = GetFileName(path);
    // The last dot decides: "a.tar.gz" gives ".gz", and ".profile" is an extension as a whole.
    const size_t dot = name.rfind(u'.');
    return dot == WString::npos ? WString() : name.substr(dot);
}

WString GetFileExtLower(const WString& path)
{
    return GetLower(GetFileExt(path));
}

WString GetFileFolder(const WString& path)
{
    // A relative path is resolved against the current directory. The root folder already ends in
    // "/", so the separator is added only when missing.
    WString folder = FromQString(QFileInfo(ToQString(path)).absoluteDir().absolutePath());
    if (folder.empty() || folder.back() != u'/') {
        folder += u'/';
    }
    return folder;
}

WString ReplaceFileExt(const WString& path, const WString& extension)
{
    const WString name = GetFileName(path);
    const size_t start = FileNameStart(path, name);
    const size_t dot = name.rfind(u'.');
    if (start == WString::npos || dot == WString::npos) {
        return path;
    }
    // For "/a.b/c.txt", start is 5 and dot is 1, so the six characters "/a.b/c" are kept.
    return path.substr(0, start + dot) + extension;
}

WString MakeUniqueFileName(const WString& path)
{
    const WString folder = GetFileFolder(path);
    const WString name = GetFileName(path);
    const WString base = ReplaceFileExt(name, WString());
    const WString extension = GetFileExt(name);
    // The first try is the path as given, possibly relative; numbered ones such as "page_2.png"
    // carry the absolute folder.
    WString candidate = path;
    for (int number = 2;; ++number) {
        // Claiming the name by creating it leaves no gap between the test
        // and the use in which another process could take it.
        const TCreateResult result = CreateFileExclusive(candidate);
        if (result == CREATE_DONE) {
            return candidate;
        }
        // Stopping at INT_MAX keeps ++number from overflowing.
        if (result == CREATE_FAILED || number == INT_MAX) {
            return WString();
        }
        candidate = folder + base + u"_" + IntToWStr(number) + extension;
    }
}

WString GetPathSeparator()
{
    return u"/";
}

std::vector<WString> TestPathFunctions()
{
    // The folder shown for "a" depends on the current directory, and "README" gives an empty
    // extension line.
    const WString samples[] = {
        u"C:/Program Files/Quillmoss/bin/release/x64/QuillmossPaint.exe",
        u"/home/artist/\u7D75\u306E\u30D5\u30A1\u30A4\u30EB/\u30DA\u30FC\u30B8\u0031.PnG",
        u"/home/artist/drawings/README",
        u"a",
    };
    std::vector<WString> lines;
    for (const WString& sample : samples) {
        AppendSampleLines(lines, sample);
    }
    const WString text = u"AbCdEf \u6F22\u5B57 Image.PNG Brush.KZB";
    lines.push_back(WString(37, u'='));
    lines.push_back(u"Source String ->");
    lines.push_back(text);
    lines.push_back(u"GetLower ->");
    lines.push_back(GetLower(text));
    return lines;
}

} // namespace vask
