#include "_manga/core/safe_save.h"

#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "platform/wide_file.h"

namespace vask {

namespace {

TSaveFaultHook g_saveFaultHook = nullptr;

// Writes the bytes and forces them to the disk before the file is closed.
bool WriteAndFlush(const WString& path, const void* data, size_t size)
{
    FILE* file = WideFOpen(path, "wb");
    if (!file)
        return false;
    bool ok = size == 0 || std::fwrite(data, size, 1, file) == 1;
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    return std::fclose(file) == 0 && ok;
}

// A copy that reads back otherwise fails as the disk's own error would.
bool ReadsBackEqual(const WString& path, const void* data, size_t size)
{
    CMemBlock block;
    const bool equal = GetFileLength(path) == static_cast<int64_t>(size) &&
                       (size == 0 || (block.LoadFile(path) && std::memcmp(block.GetData(), data, size) == 0));
    if (!equal)
        errno = EIO;
    return equal;
}

// The regular file at the path, opened so that it outlives the rename over
// it; -1 for anything else (a pipe is not waited on).
int OpenReplacedFile(const WString& path)
{
    std::string native;
    if (!WidePathToNative(path, native))
        return -1;
    const int descriptor = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Closes the descriptor leaving errno as the failure before it set it.
void CloseKeepingError(int descriptor)
{
    const int error = errno;
    ::close(descriptor);
    errno = error;
}

// Closes the replaced file's last descriptor on a thread of its own: the
// system gives a file's space back at that close, which for a file of
// hundreds of megabytes takes longer than the rest of the rename. Waited
// for when the program ends.
void ReleaseReplacedFile(int descriptor)
{
    static QThreadPool* const s_releases = [] {
        static QThreadPool pool;
        pool.setMaxThreadCount(1);
        return &pool;
    }();
    try {
        s_releases->start([descriptor] { ::close(descriptor); });
    } catch (...) {
        ::close(descriptor);
    }
}

} // namespace

WString WriteVerifiedTemp(const WString& path, const void* data, size_t size)
{
    if (path.empty() || (size > 0 && !data))
        return WString();
    const WString temp = MakeFileBeside(path, u".tmp");
    if (temp.empty())
        return WString();
    if (!WriteAndFlush(temp, data, size) || !ReadsBackEqual(temp, data, size)) {
        RemoveKeepingError(temp);
        return WString();
    }
    return temp;
}

bool ReplaceWithTemp(const WString& temp, const WString& path)
{
    const WString target = ResolveLinks(path);
    bool ok = !g_saveFaultHook || g_saveFaultHook(temp);
    if (ok)
        KeepFileMode(target, temp, false);
    else
        errno = EIO;
    const int replaced = ok ? OpenReplacedFile(target) : -1;
    ok = ok && RenameFile(temp, target);
    if (ok)
        SyncFolder(GetFileFolder(target));
    else
        RemoveKeepingError(temp);
    if (replaced >= 0 && ok)
        ReleaseReplacedFile(replaced);
    else if (replaced >= 0)
        CloseKeepingError(replaced);
    return ok;
}

bool SaveFileSafely(const WString& path, const void* data, size_t size)
{
    const WString temp = WriteVerifiedTemp(path, data, size);
    return !temp.empty() && ReplaceWithTemp(temp, path);
}

void SetSaveFaultHook(TSaveFaultHook hook)
{
    g_saveFaultHook = hook;
}

} // namespace vask
