/*
 * Forwards a whole-view refresh to the view, while both filter preview calls return without doing
 * anything.
 */
#include "_manga/canvas/view_present_seams.h"

#include "_manga/canvas/manga_view.h"

namespace vask {

void UpdateViewAll(CMangaView* view)
{
    // Invalidation comes first so that the update works from content already marked stale.
    view->InvalidateAll();
    view->Update();
}

void StartCurrentLayerPreview(CMangaView*, int32_t) {}

void EndFilterPreview(CMangaView*) {}

} // namespace vask
