// Putting rectangles of the working copies back: an abandoned stroke gives
// back the pixels it changed, an abandoned selection stroke the selection
// it changed, and edits bring the selection copy up to date.
#include "_manga/document/manga_doc.h"

#include "_manga/image/blit_clip.h"
#include "_manga/image/reduce2x.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"

namespace vask {

namespace {

// The rectangle of source copied onto the same place of target.
template <class TTile>
void CopyBackRect(TTile& target, const TTile& source, const TRect& rect)
{
    const typename TTile::TContext copy(PAINT_COPY);
    target.BltTRect(copy, rect.x, rect.y, source, rect);
}

} // namespace

bool CMangaDoc::RestoreCurrentLayerRect(const TRect& rect)
{
    CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return false;
    switch (layer->GetKind()) {
    case 5: CopyBackRect(layer->m_image64, m_workingCopy64, rect); break;
    case 4:
    case 9: CopyBackRect(layer->m_image32, m_workingCopy32, rect); break;
    case 3: CopyBackRect(layer->m_image16, m_workingCopy16, rect); break;
    case 2: CopyBackRect(layer->m_image8, m_workingCopy8, rect); break;
    case 1: CopyBackRect(layer->m_image1, m_workingCopy1, rect); break;
    default: return false;
    }
    layer->UpdateCacheRect(rect);
    return true;
}

void CMangaDoc::SyncSelectionCopy(int32_t x, int32_t y, int32_t w, int32_t h)
{
    CSelectMask* selection = GetCurrentSelectMask();
    if (selection == nullptr)
        return;
    const CImageTile8& mask = selection->GetMask();
    if (x == 0 && y == 0 && w == mask.m_width && h == mask.m_height)
        m_selectionCopy.Copy(mask);
    else
        CopyBackRect(m_selectionCopy, mask, TRect(x, y, w, h));
}

int32_t CMangaDoc::RestoreSelectMaskRect(const TRect& rect)
{
    CSelectMask* selection = GetCurrentSelectMask();
    if (selection == nullptr)
        return 0;
    CImageTile8& mask = selection->GetMask();
    CopyBackRect(mask, m_selectionCopy, rect);
    TRect clipped = rect;
    if (selection->GetLevel(1) == nullptr || !ClipRectToSize(mask.m_width, mask.m_height, clipped))
        return 1;
    for (int32_t i = 0; i < CSelectMask::kLevelCount; ++i) {
        TRect cells = clipped;
        cells.AlignOutSquare(2 << i);
        cells.Divide(1 << i);
        ReduceTiledRect8(selection->GetLevel(i + 1), selection->GetLevel(i), cells.x, cells.y, cells.w, cells.h);
    }
    return 1;
}

} // namespace vask
