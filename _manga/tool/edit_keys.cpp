// The edit context's key handling: the key mode, the key events and the
// selection combine mode.
#include "_manga/tool/manga_edit.h"

namespace vask {

void CMangaEdit::UpdateKeyMode() {}

void CMangaEdit::ResetKeysAndMode()
{
    m_keys.Clear();
    m_keyQuery.Publish();
    UpdateKeyMode();
}

bool CMangaEdit::IsSelectionModifierOnly() const
{
    return m_keyQuery.IsSelectionModifierOnly(GetToolState());
}

int32_t CMangaEdit::GetSelectionCombineMode() const
{
    return 0;
}

void CMangaEdit::DrawCrosshair() {}

} // namespace vask
