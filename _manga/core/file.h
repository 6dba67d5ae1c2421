// Binary files over the C runtime's buffered streams, an owned heap block
// that can hold a whole file, and the file-system helpers of the core.
// Paths are UTF-16 wide strings with "/" separators.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "_manga/core/wstring.h"

class QFileDevice;

namespace vask {

// A binary file that counts the bytes it moves and remembers failures, so a
// writer can issue many writes and check once at the end. Both failure flags
// start set; a successful open clears the flag of its direction, and only a
// failed transfer, or a close that cannot write out the buffered bytes, sets
// it again. The position counts requested bytes, also of a short read or
// write, in 64 bits: project files beyond 2 GiB are read and written through
// it. Transfers and skips that would take the position outside 0..INT64_MAX
// fail without moving; a refused transfer sets its flag.
class CFile {
public:
    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    bool OpenRead(const WString& path);
    bool OpenWrite(const WString& path);
    bool OpenAppend(const WString& path);
    void Close();

    // Whole blocks only: false for length <= 0, a closed file or a short transfer.
    bool Read(void* buffer, int length);
    bool Write(const void* buffer, int length);
    bool WriteBytes(const void* buffer, int length);

    bool Skip(int64_t offset);
    bool Rewind();
    // Drops the bytes still buffered (those a failed write left), cuts the
    // open file to length and moves there, clearing the write flag; false
    // when closed or when the file cannot be cut (the flag then stays).
    bool Truncate(int64_t length);
    // Length bytes at offset of the open file, whatever its path now leads
    // to, without moving the position or touching the flags; threads may
    // read one file so at once. False for a short read.
    bool ReadAt(int64_t offset, void* buffer, int length) const;
    // The size of the open file; -1 when closed or when it cannot be told.
    int64_t GetLength() const;
    // Whether the path leads to the open file (the same device and inode):
    // false once the file was removed or renamed, and when closed.
    bool IsAtPath(const WString& path) const;
    // Writes out the buffered bytes; false (the write flag set) when that fails.
    bool Flush();
    // Length bytes at offset of the open file, without moving the position
    // or touching the flags, past the buffered bytes (Flush first); threads
    // may write distinct ranges of one file so at once. False for a short write.
    bool WriteAt(int64_t offset, const void* buffer, int length) const;

    int64_t GetPosition() const { return m_position; }
    FILE* GetHandle() const { return m_handle; }
    bool IsReadFailed() const { return m_readFailed; }
    bool IsWriteFailed() const { return m_writeFailed; }

    // The lowest byteCount bytes of value, least significant first; false
    // without writing when byteCount is above 4.
    bool WriteValue(uint32_t value, int byteCount);
    bool WriteInt32(uint32_t value);
    // Brings count up to a multiple of 4 with 0xFF (fill) or 0x00 bytes.
    bool WritePadding4(int count, bool fill);
    // From StartWriteCrc to TakeWriteCrc, the CRC-32 of every byte written
    // (0 when none was started).
    void StartWriteCrc();
    uint32_t TakeWriteCrc();
    void SkipToMultiple(int n);
    void PadToMultiple(int n);

private:
    bool Open(const WString& path, const char* mode, bool& clearedFlag);
    bool CanAdvance(int64_t length) const;

    FILE* m_handle = nullptr;
    int64_t m_position = 0;
    bool m_readFailed = true;
    bool m_writeFailed = true;
    bool m_crcOn = false;
    uint32_t m_crc = 0xFFFFFFFFu;
};

// A file written beside its destination that replaces the destination only
// when every write succeeded. A symbolic link at the destination is followed
// to the file it names, which is the one replaced (the link stays); the new
// file is created exclusively beside that file and takes its permission
// bits. Commit forces the bytes to the disk, renames the new file over the
// destination and forces the folder entry; a file never committed is
// removed, the destination left byte for byte.
class CReplacingFile {
public:
    // Opens a new file beside the destination for writing.
    explicit CReplacingFile(const WString& path);
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    CFile& GetFile() { return m_file; }
    // The new file's path (empty when none could be made) and the file it
    // will replace (the destination with its links followed).
    const WString& GetTemporaryPath() const { return m_temporary; }
    const WString& GetTargetPath() const { return m_target; }
    // Writes out the buffered bytes, forces them to the disk and closes the
    // file, so it can be read back before Commit; true when every write
    // since the open reached the disk.
    bool Sync();
    // Syncs (unless done); when ok and no write failed renames the file over
    // the destination, forces the folder and returns true; otherwise removes it.
    bool Commit(bool ok);

private:
    CFile m_file;
    WString m_target;
    WString m_temporary;
    bool m_synced = false;
    bool m_syncFailed = false;
};

// Writes out the file's buffered bytes and forces them to the disk; false
// when either fails (a full disk). Qt's own close and commit flush too, but
// drop a failure of that flush.
bool FlushToDisk(QFileDevice& file);
// Hands write a new file beside the destination (MakeFileBeside), open for
// writing; when write returns true, forces the file to the disk
// (FlushToDisk) and puts it in the destination's place (ReplaceWithTemp: a
// link followed, the permission bits kept). False, the destination as it
// was and errno telling why, when any step fails.
bool SaveFileThrough(const WString& path, const std::function<bool(QFileDevice&)>& write);
// The path with symbolic links followed (up to 40) as far as they lead, the
// last one possibly to a file that does not exist yet; the path itself
// when it is no link.
WString ResolveLinks(const WString& path);
// Whether the two paths lead to one file: the same text, the same file
// (device and inode) under any name, or, when one does not exist, the same
// canonical path.
bool IsSameFilePath(const WString& first, const WString& second);
// The longest name of a folder entry, in bytes, and the room a name made
// unique keeps for its number ("_" and up to ten digits).
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kUniqueNumberBytes = 11;
// The longest start of name whose UTF-8 form takes at most maxBytes; a
// character of two units is kept or cut whole.
WString NameCutToFit(const WString& name, size_t maxBytes);
// Beside path (its links followed): a new file, created exclusively, named
// from the file's name (cut short so that the name fits a folder entry,
// however long the file's own name) and suffix, with the permission bits of
// the file at path plus the owner's reading and writing; empty when none
// could be made.
WString MakeFileBeside(const WString& path, const WString& suffix);
// The permission bits of the file at from onto the file at to, with the
// owner's reading and writing added when ownerWrites; nothing when there is
// no file at from.
void KeepFileMode(const WString& from, const WString& to, bool ownerWrites);
// Removes the file (the temporary file of a failed save), keeping errno, the
// error of the call that failed, for the caller to report.
void RemoveKeepingError(const WString& path);
// Forces the folder's entries (a rename into it) to the disk; a folder that
// cannot be forced (some file systems refuse) is left to the system's own
// flushing.
void SyncFolder(const WString& folder);

// Copies count bytes at sourceOffset of one open file to destinationOffset of
// another inside the system where it can (copy_file_range), else through a
// buffer, moving neither position nor flags (as ReadAt and WriteAt); threads
// may copy distinct ranges so at once. False for a short copy.
bool CopyFileRange(const CFile& source, int64_t sourceOffset, const CFile& destination, int64_t destinationOffset,
                   int64_t count);
// Copies count bytes from source to destination through the caller's buffer;
// stops at the first failed block, which the files' flags record.
void CopyFileBytes(CFile& destination, CFile& source, void* buffer, int bufferSize, int64_t count);

// An owned malloc block.
class CMemBlock {
public:
    CMemBlock() = default;
    ~CMemBlock();
    CMemBlock(const CMemBlock&) = delete;
    CMemBlock& operator=(const CMemBlock&) = delete;

    // Reads the whole file. False for a missing, empty, unreadable or too
    // large (2 GiB and more) file, or when memory runs out; the previous
    // contents are then kept.
    bool LoadFile(const WString& path);
    // Keeps a copy of size bytes; false (previous contents kept) when size is
    // negative or the copy cannot be allocated. Size 0 leaves an empty block.
    bool Assign(const void* source, int size);

    uint8_t* GetData() const { return m_data; }
    int GetSize() const { return m_size; }

private:
    void Take(uint8_t* data, int size);

    uint8_t* m_data = nullptr;
    int m_size = 0;
};

// The C runtime's fopen for a wide path and a wide mode such as u"rb".
FILE* OpenFile(const WString& path, const WString& mode);
bool FileExists(const WString& path);
bool FolderExists(const WString& path);
// The size in bytes of a regular file; 0 when there is none at the path.
int64_t GetFileLength(const WString& path);
// The size and modification time (nanoseconds since the epoch) of the file
// at path, its links followed; false when it cannot be told.
bool GetFileStamp(const WString& path, int64_t& size, int64_t& modTime);
bool RemoveFile(const WString& path);
// Renames the file, replacing a file already at the new path.
bool RenameFile(const WString& path, const WString& newPath);
// Creates the folder with every missing parent.
bool MakeFolder(const WString& path);
// Removes the folder when it is empty.
bool RemoveFolder(const WString& path);
// Copies into a temporary file beside the destination (MakeFileBeside) and
// renames it over the destination (ReplaceWithTemp: a link followed), so an
// existing destination survives a failed copy, errno telling why. The copy
// takes the permission bits of the destination it replaces, else the source's.
bool CopyFileOverwrite(const WString& source, const WString& destination);
// Reads with the C runtime in blocks of 4,096 bytes into a temporary file
// beside the destination, renamed over it (as CopyFileOverwrite) when every
// block was read and written whole. False, with the destination untouched,
// otherwise and when the destination is the source under any name.
bool CopyFileByStdio(const WString& source, const WString& destination);
// SaveFileSafely (written beside the destination, forced to the disk, read
// back and renamed over it) of the bytes; false for no bytes.
bool SaveFileReplacing(const WString& path, const std::string& bytes);
// True when both files have the same size and bytes.
bool CompareFiles(const WString& first, const WString& second);
// A folder for temporary files that only this user can enter, ending in "/".
WString GetTempFolder();

} // namespace vask
