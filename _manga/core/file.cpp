/*
 * Reads, writes, copies and replaces files over stdio, POSIX calls and Qt. CFile pairs a stream
 * with a position counted by hand and failure flags that stay set, so a run of calls can be
 * checked once, after Close. SaveFileThrough, CReplacingFile and the two whole-file copies share
 * one path: MakeFileBeside makes a temporary next to the link-resolved target, the data is written
 * and synced, and ReplaceWithTemp puts it in place; until then the old file is untouched.
 * RemoveKeepingError lets errno outlive the removal of a failed temporary.
 */
#include "_manga/core/file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/wide_file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/maths.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/text_encoding.h"

namespace vask {

namespace {

const int kCopyBlockSize = 4096;

struct TFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<FILE, TFileCloser>;

// Whether the path leads to the open file (the same device and inode), under
// whatever name: a hard link is as much the file as its first name.
bool IsSameFile(FILE* file, const WString& path)
{
    std::string native;
    struct stat open;
    struct stat named;
    return WidePathToNative(path, native) && ::fstat(::fileno(file), &open) == 0 &&
           ::stat(native.c_str(), &named) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The absolute path with "." and ".." resolved and the links of its folder
// followed, also for a file that does not exist yet.
QString CanonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + "/" + info.fileName();
}

// Writes the blocks readBlock (buffer, capacity) hands out (their length, 0 at
// the end, -1 on failure) into a new file beside the destination, forced to
// the disk, which then replaces the destination (ReplaceWithTemp); without a
// destination yet it takes the source's permission bits. True when every
// block arrived whole and the destination was replaced; errno tells a failure.
template <class TReadBlock>
bool CopyIntoPlace(const WString& source, const WString& destination, size_t blockSize, TReadBlock readBlock)
{
    const WString temp = MakeFileBeside(destination, u".tmp");
    if (temp.empty())
        return false;
    // MakeFileBeside has already given the temporary the mode of an existing destination; the
    // source's mode is for a new one.
    if (!FileExists(ResolveLinks(destination)))
        KeepFileMode(source, temp, true);
    std::vector<char> buffer(blockSize);
    FILE* out = WideFOpen(temp, "wb");
    bool ok = out != nullptr;
    // got starts at 1 merely to enter the loop; a block of 0 ends it with ok still true, a
    // negative one with ok false.
    for (qint64 got = 1; ok && got > 0;) {
        got = readBlock(buffer.data(), static_cast<qint64>(buffer.size()));
        ok = got >= 0 && (got == 0 || std::fwrite(buffer.data(), static_cast<size_t>(got), 1, out) == 1);
    }
    if (out != nullptr) {
        // The calls stand before ok so that they run after a failed block too: the stream has to
        // be closed in any case, and an error may show up as late as fclose.
        ok = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0 && ok;
        ok = std::fclose(out) == 0 && ok;
    }
    if (!ok) {
        RemoveKeepingError(temp);
        return false;
    }
    return ReplaceWithTemp(temp, destination);
}

// The size of an open file from its end; -1 when it cannot be told.
int64_t OpenFileSize(FILE* file)
{
    // Leaves the stream at its start, where the callers begin to read.
    if (fseeko(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const off_t size = ftello(file);
    if (fseeko(file, 0, SEEK_SET) != 0) {
        return -1;
    }
    return static_cast<int64_t>(size);
}

} // namespace

// ---- CFile ----

CFile::~CFile()
{
    // A write that fails at this point goes unseen; call Close first and then ask IsWriteFailed
    // when the outcome matters.
    Close();
}

bool CFile::Open(const WString& path, const char* mode, bool& clearedFlag)
{
    Close();
    m_handle = WideFOpen(path, mode);
    if (m_handle == nullptr) {
        return false;
    }
    clearedFlag = false;
    std::fseek(m_handle, 0, SEEK_SET);
    return true;
}

bool CFile::OpenRead(const WString& path)
{
    return Open(path, "rb", m_readFailed);
}

bool CFile::OpenWrite(const WString& path)
{
    return Open(path, "wb", m_writeFailed);
}

bool CFile::OpenAppend(const WString& path)
{
    // "ab" creates a missing file as "wb" would.
    return Open(path, "ab", m_writeFailed);
}

void CFile::Close()
{
    if (m_handle != nullptr) {
        // Buffered bytes that cannot be written out (a full disk) are a failed
        // write, also when a seek flushed them before and left only the
        // stream's error indicator.
        const bool streamError = std::ferror(m_handle) != 0;
        if (std::fclose(m_handle) != 0 || streamError) {
            m_writeFailed = true;
        }
        m_handle = nullptr;
    }
    m_position = 0;
}

// Bounds a move so that m_position stays within 0 and INT64_MAX: from 10, a step of -10 passes and
// -11 does not.
bool CFile::CanAdvance(int64_t length) const
{
    // m_position is never negative, so only a forward step can overflow.
    return length >= 0 ? length <= INT64_MAX - m_position : -length <= m_position;
}

bool CFile::Read(void* buffer, int length)
{
    if (length <= 0 || m_handle == nullptr) {
        return false;
    }
    if (buffer == nullptr || !CanAdvance(length)) {
        m_readFailed = true;
        return false;
    }
    // Asking for one item of length bytes makes a short read fail as a whole. m_position moves by
    // the full length all the same.
    const bool whole = std::fread(buffer, static_cast<size_t>(length), 1, m_handle) == 1;
    m_position += length;
    if (!whole) {
        m_readFailed = true;
    }
    return whole;
}

bool CFile::Write(const void* buffer, int length)
{
    if (length <= 0 || m_handle == nullptr) {
        return false;
    }
    if (buffer == nullptr || !CanAdvance(length)) {
        m_writeFailed = true;
        return false;
    }
    const bool whole = std::fwrite(buffer, static_cast<size_t>(length), 1, m_handle) == 1;
    m_position += length;
    if (!whole) {
        m_writeFailed = true;
    }
    // The checksum covers what went through Write, also when the write fell short, which
    // m_writeFailed tells; WriteAt and Skip leave it alone.
    if (m_crcOn) {
        m_crc = CCrc32().Update(m_crc, buffer, static_cast<size_t>(length));
    }
    return whole;
}

void CFile::StartWriteCrc()
{
    m_crcOn = true;
    m_crc = 0xFFFFFFFFu;
}

uint32_t CFile::TakeWriteCrc()
{
    // The running value starts with all bits set and is inverted here; a second call without
    // StartWriteCrc in between returns 0.
    const uint32_t crc = ~m_crc;
    m_crcOn = false;
    m_crc = 0xFFFFFFFFu;
    return crc;
}

bool CFile::WriteBytes(const void* buffer, int length)
{
    return Write(buffer, length);
}

bool CFile::Skip(int64_t offset)
{
    // Seeking past the end of the file succeeds, so skipping too far in a short file shows at the
    // next Read.
    if (m_handle == nullptr || !CanAdvance(offset)) {
        return false;
    }
    const bool ok = fseeko(m_handle, static_cast<off_t>(offset), SEEK_CUR) == 0;
    m_position += offset;
    return ok;
}

// Reads through the descriptor, leaving the stream's position, m_position and the flags as they
// were. Bytes still in the stream's buffer have not reached the descriptor, so Flush has to come
// before reading back fresh writes.
bool CFile::ReadAt(int64_t offset, void* buffer, int length) const
{
    if (m_handle == nullptr || buffer == nullptr || length <= 0 || offset < 0 || length > INT64_MAX - offset)
        return false;
    const int descriptor = ::fileno(m_handle);
    char* bytes = static_cast<char*>(buffer);
    for (int done = 0; done < length;) {
        const ssize_t got = ::pread(descriptor, bytes + done, static_cast<size_t>(length - done),
                                    static_cast<off_t>(offset + done));
        // An interrupted call is repeated; 0 means the end of the file, which makes a partly
        // filled buffer a failure.
        if (got <= 0 && !(got < 0 && errno == EINTR))
            return false;
        done += got > 0 ? static_cast<int>(got) : 0;
    }
    return true;
}

bool CFile::Flush()
{
    if (m_handle == nullptr || std::fflush(m_handle) != 0) {
        m_writeFailed = true;
        return false;
    }
    return true;
}

// Bypasses the stream's buffer, m_position and the checksum, and does not set m_writeFailed: the
// result is the sole sign of failure. On Linux pwrite ignores the offset on a file opened for
// appending, so this does not suit files from OpenAppend.
bool CFile::WriteAt(int64_t offset, const void* buffer, int length) const
{
    if (m_handle == nullptr || buffer == nullptr || length <= 0 || offset < 0 || length > INT64_MAX - offset)
        return false;
    const int descriptor = ::fileno(m_handle);
    const char* bytes = static_cast<const char*>(buffer);
    for (int done = 0; done < length;) {
        const ssize_t put = ::pwrite(descriptor, bytes + done, static_cast<size_t>(length - done),
                                     static_cast<off_t>(offset + done));
        if (put <= 0 && !(put < 0 && errno == EINTR))
            return false;
        done += put > 0 ? static_cast<int>(put) : 0;
    }
    return true;
}

// Asks the system, so bytes waiting in the stream's buffer are not counted until Flush.
int64_t CFile::GetLength() const
{
    struct stat status;
    if (m_handle == nullptr || ::fstat(::fileno(m_handle), &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_size);
}

bool CFile::IsAtPath(const WString& path) const
{
    return m_handle != nullptr && IsSameFile(m_handle, path);
}

bool CFile::Truncate(int64_t length)
{
    if (m_handle == nullptr || length < 0)
        return false;
    // Drops buffered bytes; otherwise the seek below would write them out after the cut.
    __fpurge(m_handle);
    if (::ftruncate(::fileno(m_handle), static_cast<off_t>(length)) != 0 ||
        fseeko(m_handle, static_cast<off_t>(length), SEEK_SET) != 0)
        return false;
    // Close takes a standing error indicator for a failed write, so it is cleared together with
    // m_writeFailed; after the cut the file counts as unfailed again.
    std::clearerr(m_handle);
    m_position = length;
    m_writeFailed = false;
    return true;
}

bool CFile::Rewind()
{
    if (m_handle == nullptr) {
        return false;
    }
    m_position = 0;
    return std::fseek(m_handle, 0, SEEK_SET) == 0;
}

// Writes the low byte first on any machine: 0x01020304 with byteCount 2 gives 04 03. A count of
// zero or less is refused by Write.
bool CFile::WriteValue(uint32_t value, int byteCount)
{
    if (byteCount > 4) {
        return false;
    }
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>((value >> (8 * i)) & 255);
    }
    return Write(bytes, byteCount);
}

bool CFile::WriteInt32(uint32_t value)
{
    return WriteValue(value, 4);
}

bool CFile::WritePadding4(int count, bool fill)
{
    // The doubled remainder brings negative counts into 0..3 as well. A count of 5 gives (4 - 1) %
    // 4 = 3 bytes; 8 gives 4 % 4 = 0.
    const int pad = (4 - ((count % 4) + 4) % 4) % 4;
    if (pad == 0) {
        return true;
    }
    const uint8_t value = fill ? 0xFF : 0x00;
    const uint8_t bytes[3] = {value, value, value};
    return Write(bytes, pad);
}

void CFile::SkipToMultiple(int n)
{
    // At position 10 with n = 4 the remainder is 2, so 2 bytes are skipped to reach 12.
    if (n > 0 && m_position % n != 0) {
        Skip(n - m_position % n);
    }
}

void CFile::PadToMultiple(int n)
{
    if (n > 0 && m_position % n != 0) {
        const std::vector<uint8_t> zeros(static_cast<size_t>(n - m_position % n), 0);
        Write(zeros.data(), static_cast<int>(zeros.size()));
    }
}

void CopyFileBytes(CFile& destination, CFile& source, void* buffer, int bufferSize, int64_t count)
{
    if (buffer == nullptr || bufferSize <= 0) {
        return;
    }
    // The last block is shortened: 10000 bytes through a 4096-byte buffer go as 4096, 4096 and
    // 1808. A failure ends the copy without a result, so the caller has to look at both files'
    // flags.
    while (count > 0) {
        const int block = count < bufferSize ? static_cast<int>(count) : bufferSize;
        if (!source.Read(buffer, block) || !destination.Write(buffer, block)) {
            return;
        }
        count -= block;
    }
}

// ---- CMemBlock ----

CMemBlock::~CMemBlock()
{
    std::free(m_data);
}

// Owns data from here on and releases it with free, so it must come from malloc or be null.
void CMemBlock::Take(uint8_t* data, int size)
{
    std::free(m_data);
    m_data = data;
    m_size = size;
}

bool CMemBlock::LoadFile(const WString& path)
{
    TFilePtr file(WideFOpen(path, "rb"));
    if (!file) {
        return false;
    }
    const int64_t size = OpenFileSize(file.get());
    if (size <= 0 || size > INT_MAX) {
        return false;
    }
    uint8_t* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (data == nullptr) {
        return false;
    }
    if (std::fread(data, static_cast<size_t>(size), 1, file.get()) != 1) {
        std::free(data);
        return false;
    }
    // The old block is given up here, after the whole file has arrived; the failures above leave
    // it as it was.
    Take(data, static_cast<int>(size));
    return true;
}

bool CMemBlock::Assign(const void* source, int size)
{
    if (size < 0 || (size > 0 && source == nullptr)) {
        return false;
    }
    if (size == 0) {
        Take(nullptr, 0);
        return true;
    }
    uint8_t* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (data == nullptr) {
        return false;
    }
    // Copied before Take frees the old block, so source may point into this very block.
    std::memcpy(data, source, static_cast<size_t>(size));
    Take(data, size);
    return true;
}

// ---- file-system helpers ----

FILE* OpenFile(const WString& path, const WString& mode)
{
    return WideFOpen(path, WStringToUtf8(mode).c_str());
}

bool FileExists(const WString& path)
{
    return QFile::exists(ToQString(path));
}

bool FolderExists(const WString& path)
{
    // Qt reads an empty path as the current folder, hence the test; MakeFolder and RemoveFolder
    // guard likewise.
    return !path.empty() && QDir(ToQString(path)).exists();
}

int64_t GetFileLength(const WString& path)
{
    const QFileInfo info(ToQString(path));
    return info.isFile() ? static_cast<int64_t>(info.size()) : 0;
}

bool GetFileStamp(const WString& path, int64_t& size, int64_t& modTime)
{
    std::string native;
    struct stat status;
    if (!WidePathToNative(path, native) || ::stat(native.c_str(), &status) != 0)
        return false;
    size = static_cast<int64_t>(status.st_size);
    modTime = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

bool RemoveFile(const WString& path)
{
    return QFile::remove(ToQString(path));
}

bool RenameFile(const WString& path, const WString& newPath)
{
    std::string from;
    std::string to;
    // std::rename replaces an existing file at newPath in one step, which QFile::rename refuses to
    // do; it fails between file systems.
    return WidePathToNative(path, from) && WidePathToNative(newPath, to) && std::rename(from.c_str(), to.c_str()) == 0;
}

bool MakeFolder(const WString& path)
{
    return !path.empty() && QDir().mkpath(ToQString(path));
}

bool RemoveFolder(const WString& path)
{
    return !path.empty() && QDir().rmdir(ToQString(path));
}

bool FlushToDisk(QFileDevice& file)
{
    return file.flush() && file.handle() >= 0 && ::fsync(file.handle()) == 0;
}

bool SaveFileThrough(const WString& path, const std::function<bool(QFileDevice&)>& write)
{
    const WString temp = MakeFileBeside(path, u".tmp");
    if (temp.empty())
        return false;
    QFile file(ToQString(temp));
    // Cleared so that a stale value is not taken for this save's error; when write fails without
    // setting errno, EIO stands in. The value is read before close can change it.
    errno = 0;
    const bool written = file.open(QIODevice::WriteOnly) && write(file) && FlushToDisk(file);
    const int error = errno != 0 ? errno : EIO;
    file.close();
    if (!written) {
        errno = error;
        RemoveKeepingError(temp);
        return false;
    }
    return ReplaceWithTemp(temp, path);
}

bool CopyFileOverwrite(const WString& source, const WString& destination)
{
    QFile in(ToQString(source));
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    return CopyIntoPlace(source, destination, 64 * 1024,
                         [&in](char* buffer, qint64 capacity) { return in.read(buffer, capacity); });
}

bool CopyFileByStdio(const WString& source, const WString& destination)
{
    TFilePtr in(WideFOpen(source, "rb"));
    if (!in) {
        return false;
    }
    // Copying a file over itself, under any name, could only lose it.
    if (IsSameFile(in.get(), destination)) {
        return false;
    }
    // The size is fixed at the start: bytes appended during the copy are left out, and a source
    // that shrinks makes fread come up short and the copy fail.
    int64_t remaining = OpenFileSize(in.get());
    if (remaining < 0) {
        return false;
    }
    return CopyIntoPlace(source, destination, kCopyBlockSize, [&](char* buffer, qint64 capacity) -> qint64 {
        const qint64 block = remaining < capacity ? remaining : capacity;
        if (block > 0 && std::fread(buffer, static_cast<size_t>(block), 1, in.get()) != 1) {
            return -1;
        }
        remaining -= block;
        return block;
    });
}

WString ResolveLinks(const WString& path)
{
    QString current = ToQString(path);
    // The limit ends a ring of links, such as a to b to a, which would otherwise loop forever.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            break;
        // symLinkTarget returns an absolute path, also for a target that does not exist, so a
        // dangling link resolves to the file it names.
        current = info.symLinkTarget();
    }
    return FromQString(current);
}

bool IsSameFilePath(const WString& first, const WString& second)
{
    if (first == second)
        return true;
    std::string a;
    std::string b;
    struct stat sa;
    struct stat sb;
    // When both exist, device and inode decide, which also matches hard links. Otherwise the names
    // have to be compared, links resolved.
    if (WidePathToNative(first, a) && WidePathToNative(second, b) && ::stat(a.c_str(), &sa) == 0 &&
        ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return CanonicalPath(ToQString(ResolveLinks(first))) == CanonicalPath(ToQString(ResolveLinks(second)));
}

void KeepFileMode(const WString& from, const WString& to, bool ownerWrites)
{
    std::string source;
    std::string target;
    struct stat status;
    if (!WidePathToNative(from, source) || !WidePathToNative(to, target) || ::stat(source.c_str(), &status) != 0)
        return;
    // Masks off the file type. ownerWrites keeps a temporary writable when its model is read-only:
    // 0444 becomes 0644.
    const mode_t mode = status.st_mode & 07777;
    ::chmod(target.c_str(), ownerWrites ? (mode | S_IRUSR | S_IWUSR) : mode);
}

void RemoveKeepingError(const WString& path)
{
    // Removal may set errno itself and hide the cause the caller is to see.
    const int error = errno;
    RemoveFile(path);
    errno = error;
}

// A rename is sure to outlast a power cut once the folder's entry is on the disk too, which takes
// an fsync of the folder itself. Failure is not reported.
void SyncFolder(const WString& folder)
{
    std::string native;
    if (!WidePathToNative(folder.empty() ? WString(u".") : folder, native))
        return;
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

WString NameCutToFit(const WString& name, size_t maxBytes)
{
    size_t bytes = 0;
    size_t kept = 0;
    while (kept < name.size()) {
        const char16_t unit = name[kept];
        // A surrogate pair is one character of 4 UTF-8 bytes and must stay whole. An "a", an "é"
        // and an emoji take 1 + 2 + 4 = 7 bytes, so with maxBytes 6 the cut leaves "aé".
        const bool pair = unit >= 0xD800 && unit < 0xDC00 && kept + 1 < name.size() && name[kept + 1] >= 0xDC00 &&
                          name[kept + 1] < 0xE000;
        const size_t length = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + length > maxBytes)
            break;
        bytes += length;
        kept += pair ? 2 : 1;
    }
    return name.substr(0, kept);
}

WString MakeFileBeside(const WString& path, const WString& suffix)
{
    // With links resolved the temporary lies in the real file's folder, so replacing the target
    // neither crosses file systems nor overwrites the link.
    const WString target = ResolveLinks(path);
    const size_t suffixBytes = WStringToUtf8(suffix).size();
    // Keeps the subtraction below from wrapping around and leaves at least one byte for the name.
    if (suffixBytes + kUniqueNumberBytes >= kMaxNameBytes)
        return WString();
    const WString name = NameCutToFit(GetFileName(target), kMaxNameBytes - kUniqueNumberBytes - suffixBytes);
    const WString made = MakeUniqueFileName(GetFileFolder(target) + name + suffix);
    if (!made.empty())
        KeepFileMode(target, made, true);
    return made;
}

CReplacingFile::CReplacingFile(const WString& path)
    : m_target(ResolveLinks(path)), m_temporary(MakeFileBeside(path, u".tmp"))
{
    if (!m_temporary.empty())
        m_file.OpenWrite(m_temporary);
}

CReplacingFile::~CReplacingFile()
{
    // After an earlier Commit the temporary's name is empty and this does nothing; without one it
    // discards the temporary.
    Commit(false);
}

bool CopyFileRange(const CFile& source, int64_t sourceOffset, const CFile& destination, int64_t destinationOffset,
                   int64_t count)
{
    if (source.GetHandle() == nullptr || destination.GetHandle() == nullptr || count < 0 || sourceOffset < 0 ||
        destinationOffset < 0 || count > INT64_MAX - sourceOffset || count > INT64_MAX - destinationOffset)
        return false;
    const int from = ::fileno(source.GetHandle());
    const int to = ::fileno(destination.GetHandle());
    // copy_file_range advances both offsets itself, so the loop with the buffer resumes exactly
    // where the kernel stopped.
    off_t in = static_cast<off_t>(sourceOffset);
    off_t out = static_cast<off_t>(destinationOffset);
    int64_t left = count;
    while (left > 0) {
        const ssize_t moved = ::copy_file_range(from, &in, to, &out, static_cast<size_t>(left), 0);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            break; // no such copy here (another file system, an old system): the buffer takes the rest
        left -= moved;
    }
    const int kBlock = 1 << 20;
    std::unique_ptr<char[]> buffer;
    while (left > 0) {
        if (!buffer)
            buffer.reset(new (std::nothrow) char[kBlock]);
        if (!buffer)
            return false;
        const int block = static_cast<int>(std::min<int64_t>(left, kBlock));
        if (!source.ReadAt(in, buffer.get(), block) || !destination.WriteAt(out, buffer.get(), block))
            return false;
        in += block;
        out += block;
        left -= block;
    }
    return true;
}

bool CReplacingFile::Sync()
{
    // The work is done once, and later calls repeat the stored outcome. Close may still find a
    // failed write, which is why IsWriteFailed is asked after it.
    if (!m_synced) {
        m_synced = true;
        FILE* handle = m_file.GetHandle();
        m_syncFailed = handle == nullptr || std::fflush(handle) != 0 || ::fsync(::fileno(handle)) != 0;
        m_file.Close();
    }
    return !m_syncFailed && !m_file.IsWriteFailed();
}

bool CReplacingFile::Commit(bool ok)
{
    if (m_temporary.empty())
        return false;
    // Sync stands first so that the file is closed even when ok is false, before it is replaced or
    // removed.
    const bool replaced = Sync() && ok && ReplaceWithTemp(m_temporary, m_target);
    if (!replaced && FileExists(m_temporary))
        RemoveFile(m_temporary);
    m_temporary.clear();
    return replaced;
}

bool SaveFileReplacing(const WString& path, const std::string& bytes)
{
    // An empty string is refused, so this cannot be used to empty a file.
    return !bytes.empty() && bytes.size() <= INT_MAX && SaveFileSafely(path, bytes.data(), bytes.size());
}

bool CompareFiles(const WString& first, const WString& second)
{
    const int64_t size = GetFileLength(first);
    // Two missing files both have length 0 and get past this; opening them then fails, so they
    // compare as different. Two empty files that open compare equal.
    if (size != GetFileLength(second)) {
        return false;
    }
    TFilePtr a(WideFOpen(first, "rb"));
    TFilePtr b(WideFOpen(second, "rb"));
    if (!a || !b) {
        return false;
    }
    std::vector<char> bufferA(kCopyBlockSize);
    std::vector<char> bufferB(kCopyBlockSize);
    int64_t remaining = size;
    while (remaining > 0) {
        const size_t block = static_cast<size_t>(remaining < kCopyBlockSize ? remaining : kCopyBlockSize);
        if (std::fread(bufferA.data(), block, 1, a.get()) != 1 || std::fread(bufferB.data(), block, 1, b.get()) != 1
            || std::memcmp(bufferA.data(), bufferB.data(), block) != 0) {
            return false;
        }
        remaining -= static_cast<int64_t>(block);
    }
    return true;
}

WString GetTempFolder()
{
    const QStringList bases = QStandardPaths::standardLocations(QStandardPaths::TempLocation);
    const QString base = bases.isEmpty() ? QDir::tempPath() : bases.first();
    // The user id keeps users of a shared temp folder apart. The slash added to the result lets a
    // file name be appended directly.
    const WString shared = FromQString(base + QStringLiteral("/quillmoss-") + QString::number(CurrentUserId()));
    if (EnsurePrivateFolder(shared)) {
        return shared + u"/";
    }
    // Someone else holds that name: fall back to the user's own cache folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const WString own = FromQString(cache + QStringLiteral("/quillmoss-temp"));
    if (!cache.isEmpty() && MakeFolder(own) && EnsurePrivateFolder(own)) {
        return own + u"/";
    }
    // Neither folder could be had; callers have to test for the empty string.
    return WString();
}

} // namespace vask
