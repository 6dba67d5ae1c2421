#include "_manga/canvas/manga_view.h"

namespace vask {

// The update pipeline is not built yet: there is nothing to render and
// nothing changes on the display.

void CMangaView::Update()
{
    UpdateWith(TViewUpdate());
}

bool CMangaView::UpdateWith(const TViewUpdate&)
{
    return false;
}

bool CMangaView::UpdateRect(int32_t, int32_t, int32_t, int32_t, const TViewUpdate&)
{
    return false;
}

bool CMangaView::UpdateQuick()
{
    TViewUpdate options;
    options.m_quick = 1;
    options.m_noSmoothing = 1;
    return UpdateWith(options);
}

} // namespace vask
