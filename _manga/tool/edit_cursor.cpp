// The edit context's cursor choice.
#include "_manga/tool/manga_edit.h"

namespace vask {

int32_t CMangaEdit::ChooseCursor()
{
    return 0;
}

bool CMangaEdit::IsPointerOnCanvas() const
{
    return false;
}

int32_t CMangaEdit::GetSelectionValueAtPointer() const
{
    return -1;
}

bool CMangaEdit::IsPointerInSelection() const
{
    return false;
}

bool CMangaEdit::CanDrawOnLayer(bool, int32_t) const
{
    return false;
}

bool CMangaEdit::IsGestureFree() const
{
    return false;
}

} // namespace vask
