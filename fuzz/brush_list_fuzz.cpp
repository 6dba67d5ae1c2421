// Writes arbitrary bytes to a private file and reads it as a brush-list
// file. Whatever the bytes, at most kMaxListBrushes brushes come back, every
// group index names a group or is -1, and the active index names a brush or
// is 0.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_list.h"
#include "_manga/core/text_encoding.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// $TMPDIR, else memory-backed /dev/shm.
std::string ListScratchFolder()
{
    const char* folder = std::getenv("TMPDIR");
    if (folder && *folder)
        return folder;
    return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

// A private file created once per process, removed at exit.
class CListScratch {
public:
    CListScratch()
    {
        m_path = ListScratchFolder() + "/qm-brush-list-fuzz-XXXXXX";
        const int fd = mkstemp(&m_path[0]);
        Check(fd >= 0);
        close(fd);
    }
    ~CListScratch() { std::remove(m_path.c_str()); }

    vask::WString Fill(const uint8_t* data, size_t size) const
    {
        FILE* file = std::fopen(m_path.c_str(), "wb");
        Check(file != nullptr);
        Check(size == 0 || std::fwrite(data, 1, size, file) == size);
        Check(std::fclose(file) == 0);
        return vask::Utf8ToWString(m_path);
    }

private:
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CListScratch scratch;
    std::vector<vask::CBrushInfo> brushes(1);
    std::vector<vask::TBrushGroup> groups(2);
    int active = 7;
    int scroll = 0;
    vask::ReadBrushList(scratch.Fill(data, size), brushes, groups, active, scroll);
    Check(brushes.size() <= static_cast<size_t>(vask::kMaxListBrushes));
    for (const vask::CBrushInfo& brush : brushes)
        Check(brush.m_group >= -1 && brush.m_group < static_cast<int>(groups.size()));
    Check(active == 0 || (active > 0 && active < static_cast<int>(brushes.size())));
    return 0;
}
