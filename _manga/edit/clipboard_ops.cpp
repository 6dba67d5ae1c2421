#include "_manga/edit/clipboard_ops.h"

namespace vask {

void CopySelection(CMangaEdit*)
{
}

uint32_t CutSelection(CMangaEdit*, bool)
{
    return 0;
}

uint32_t Paste(CMangaEdit*)
{
    return 0;
}

} // namespace vask
