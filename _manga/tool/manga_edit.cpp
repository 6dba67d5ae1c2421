#include "_manga/tool/manga_edit.h"

#include "_manga/canvas/manga_view.h"

namespace vask {

CMangaDoc* CMangaEdit::GetDoc() const
{
    return m_view != nullptr ? m_view->GetDoc() : nullptr;
}

void CommitLiquify(CMangaEdit*) {}

} // namespace vask
