#include "_manga/core/safe_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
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

// The regular file at the path, held (not opened for reading or writing) so
// that it outlives the rename over it; -1 for anything else. Holding a pipe
// or a device opens neither.
int OpenReplacedFile(const WString& path)
{
    std::string native;
    if (!WidePathToNative(path, native))
        return -1;
    const int descriptor = ::open(native.c_str(), O_PATH | O_CLOEXEC);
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

// The end of a socket pair that a thread of its own reads descriptors from,
// one a message, and closes; -1 when it could not be started. The thread
// does nothing but wait in the system and close: it takes no lock and no
// memory that a child forked meanwhile would inherit held. It is running
// when this returns, and it runs until the program ends.
int StartCloser()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends) != 0)
        return -1;
    const int reading = ends[0];
    try {
        std::thread([reading] {
            const char ready = 1;
            ::send(reading, &ready, 1, MSG_NOSIGNAL);
            for (;;) {
                int descriptor = -1;
                const ssize_t got = ::recv(reading, &descriptor, sizeof descriptor, 0);
                if (got == sizeof descriptor)
                    ::close(descriptor);
                else if (got == 0 || (got < 0 && errno != EINTR))
                    return;
            }
        }).detach();
    } catch (const std::system_error&) {
        ::close(ends[0]);
        ::close(ends[1]);
        return -1;
    }
    char ready = 0;
    while (::recv(ends[1], &ready, 1, 0) < 0 && errno == EINTR) {
    }
    return ends[1];
}

// Closes the replaced file's last descriptor on the closing thread: the
// system gives a file's space back at that close, which for a file of
// hundreds of megabytes takes longer than the rest of the rename. Here when
// the thread cannot take it.
void ReleaseReplacedFile(int descriptor)
{
    static const int s_closer = StartCloser();
    if (s_closer < 0 ||
        ::send(s_closer, &descriptor, sizeof descriptor, MSG_NOSIGNAL | MSG_DONTWAIT) != sizeof descriptor)
        ::close(descriptor);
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
