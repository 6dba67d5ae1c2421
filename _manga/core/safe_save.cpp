/*
 * Replaces a file's content in two halves: WriteVerifiedTemp produces a checked temporary file,
 * and ReplaceWithTemp renames it into place or removes it. A caller using the first half alone
 * owns the temporary file until it hands it on. Failures travel as an empty path or false, with
 * the reason in errno.
 */
#include "_manga/core/safe_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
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
    // Writing one item of size bytes returns 1 only when complete; zero bytes would return 0,
    // hence the separate test.
    bool ok = size == 0 || std::fwrite(data, size, 1, file) == 1;
    ok = std::fflush(file) == 0 && ok;
    // fsync sees only what fflush has already handed to the system. With ok tested last, each
    // step, fclose included, runs even after a failure.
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
    // A rename onto a link would replace the link itself, so its target is looked up first.
    const WString target = ResolveLinks(path);
    bool ok = !g_saveFaultHook || g_saveFaultHook(temp);
    if (ok)
        KeepFileMode(target, temp, false);
    else
        errno = EIO;
    ok = ok && RenameFile(temp, target);
    if (ok)
        SyncFolder(GetFileFolder(target));
    else
        RemoveKeepingError(temp);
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
