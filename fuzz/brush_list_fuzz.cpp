// Writes arbitrary bytes to a private file and reads it as a brush-list
// file. Whatever the bytes, at most kMaxListBrushes brushes come back, every
// group index names a group or is -1, and the active index names a brush or
// is 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_list.h"
#include "fuzz/fuzz_scratch_file.h"

using fuzz_support::CScratchFile;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CScratchFile scratch("qm-brush-list-fuzz");
    scratch.Fill(data, size);
    std::vector<vask::CBrushInfo> brushes(1);
    std::vector<vask::TBrushGroup> groups(2);
    int active = 7;
    int scroll = 0;
    vask::ReadBrushList(scratch.Path(), brushes, groups, active, scroll);
    Check(brushes.size() <= static_cast<size_t>(vask::kMaxListBrushes));
    for (const vask::CBrushInfo& brush : brushes)
        Check(brush.m_group >= -1 && brush.m_group < static_cast<int>(groups.size()));
    Check(active == 0 || (active > 0 && active < static_cast<int>(brushes.size())));
    return 0;
}
