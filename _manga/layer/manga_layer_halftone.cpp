// The halftone view of 8-bit grey layers: the screen settings and the
// rendering of the 1-bit view and its levels (halftone_view.h).
#include "_manga/layer/manga_layer.h"

#include "_manga/layer/layer_doc.h"
#include "_manga/layer/halftone_view.h"
#include "_manga/layer/reduction_levels.h"

namespace vask {

namespace {

// The resolution the screen is built for without a document.
const int32_t kDefaultDpi = 600;
const int32_t kMinHalftoneLines = 5;

} // namespace

int32_t CMangaLayer::SetHalftone(int32_t type, int32_t lines, bool resetView)
{
    if (!IsKind8())
        return 0;
    m_prop.m_halftoneLine = lines < kMinHalftoneLines ? kMinHalftoneLines : lines;
    m_prop.m_halftoneType = type;
    if (type == 0) {
        m_halftone.Release();
        return 1;
    }
    const int32_t dpi = m_doc != nullptr ? GetLayerDocDpi(*m_doc) : kDefaultDpi;
    m_halftone.Build(type, static_cast<double>(m_prop.m_halftoneLine), dpi);
    if (resetView) {
        m_image1.Resize(m_image8.m_width, m_image8.m_height);
        ResizeMipmapLevels<CImageTile8, CImageTile1>(GetLevels1());
    }
    return 1;
}

void CMangaLayer::RefreshHalftone()
{
    SetHalftone(GetHalftoneType(), GetHalftoneLine(), true);
}

void CMangaLayer::UpdateHalftone()
{
    if (IsKind8())
        RebuildHalftone();
}

TRect CMangaLayer::RebuildHalftone()
{
    m_image1.Clear();
    ClearReductionLevels<CImageTile8>(GetLevels1());
    const TRect bounds = m_image8.GetTileBounds();
    if (IsKind8() && GetHalftoneType() != 0)
        RenderHalftoneRect(bounds.x, bounds.y, bounds.w, bounds.h);
    return bounds;
}

void CMangaLayer::UpdateHalftoneRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (IsKind8() && GetHalftoneType() != 0)
        RenderHalftoneRect(x, y, width, height);
}

TRect CMangaLayer::UpdateHalftoneRect(const TRect& rect)
{
    UpdateHalftoneRect(rect.x, rect.y, rect.w, rect.h);
    return rect;
}

void CMangaLayer::RenderHalftoneRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    RenderHalftoneTiles(m_halftone, m_image1, m_image8, x, y, width, height, GetOfsX(), GetOfsY());
    // The halftone's levels are not the 8-bit kind's own: whatever of those
    // waits may go on waiting.
    if (m_levels1.m_levels[0] != nullptr)
        m_levels1.UpdateRectPixelwise1To8(x, y, width, height);
}

} // namespace vask
