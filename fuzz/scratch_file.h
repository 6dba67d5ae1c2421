// A private scratch file for fuzz entries that read from files: created once
// per process in $TMPDIR, else in memory-backed /dev/shm (rewriting a file on
// disk for every input costs more than the reading under test), removed at exit.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "_manga/core/text_encoding.h"

inline void CheckScratch(bool condition)
{
    if (!condition)
        std::abort();
}

inline std::string ScratchFolder()
{
    const char* folder = std::getenv("TMPDIR");
    if (folder && *folder)
        return folder;
    return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

class CScratchFile {
public:
    explicit CScratchFile(const char* stem)
    {
        m_path = ScratchFolder() + "/" + stem + "-XXXXXX";
        const int fd = mkstemp(&m_path[0]);
        CheckScratch(fd >= 0);
        close(fd);
    }
    ~CScratchFile() { std::remove(m_path.c_str()); }

    vask::WString Path() const { return vask::Utf8ToWString(m_path); }

    void Fill(const uint8_t* data, size_t size) const
    {
        FILE* file = std::fopen(m_path.c_str(), "wb");
        CheckScratch(file != nullptr);
        CheckScratch(size == 0 || std::fwrite(data, 1, size, file) == size);
        CheckScratch(std::fclose(file) == 0);
    }

private:
    std::string m_path;
};
