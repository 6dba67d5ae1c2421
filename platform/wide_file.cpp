#include "platform/wide_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "_manga/core/text_encoding.h"

namespace vask {

bool WidePathToNative(const WString& path, std::string& native)
{
    if (path.empty() || path.find(WChar(0)) != WString::npos) {
        return false;
    }
    native = WStringToUtf8(path);
    return true;
}

FILE* WideFOpen(const WString& path, const char* mode)
{
    std::string native;
    if (mode == nullptr || !WidePathToNative(path, native)) {
        return nullptr;
    }
    FILE* file = std::fopen(native.c_str(), mode);
    // A folder opens for reading here, but is no file to read.
    struct stat info;
    if (file != nullptr && (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode))) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

TCreateResult CreateFileExclusive(const WString& path)
{
    std::string native;
    if (!WidePathToNative(path, native)) {
        return CREATE_FAILED;
    }
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno == EEXIST ? CREATE_EXISTS : CREATE_FAILED;
    }
    ::close(fd);
    return CREATE_DONE;
}

bool EnsurePrivateFolder(const WString& path)
{
    std::string native;
    if (!WidePathToNative(path, native)) {
        return false;
    }
    if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    // Open without following a link, then check what was opened, so nothing
    // can be swapped in between the check and the repair of the mode.
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
    if (ok && (info.st_mode & 077) != 0) {
        ok = ::fchmod(fd, 0700) == 0;
    }
    ::close(fd);
    return ok;
}

unsigned CurrentUserId()
{
    return static_cast<unsigned>(::getuid());
}

} // namespace vask
