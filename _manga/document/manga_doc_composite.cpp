// The composite rows that seed fills over the whole canvas read: rendered in
// bands of 64 rows through the compositor and cached per row.
#include "_manga/document/manga_doc.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/image/blt.h"
#include "_manga/layer/select_mask.h"

#include <cstring>
#include <new>

namespace vask {

namespace {

constexpr int32_t kCompositeBandRows = 64;

} // namespace

uint32_t* CMangaDoc::GetCompositeRow(int32_t y, bool inSelection)
{
    if (y < 0 || y >= m_compositeRowCount)
        return nullptr;
    if (m_compositeRows[y] != nullptr)
        return m_compositeRows[y];
    CImage32 band;
    if (!band.Resize(m_width, kCompositeBandRows))
        return m_fallbackRow;
    TRenderParam param;
    param.m_noHalftone = 1;
    param.m_background = 0;
    param.m_activeLayerOnly = m_showActiveLayerOnly;
    const int32_t first = y / kCompositeBandRows * kCompositeBandRows;
    m_compositor->RenderBand(&band, nullptr, &param, y / kCompositeBandRows, 0);
    if (inSelection) {
        CSelectMask* selection = GetCurrentSelectMask();
        if (selection == nullptr)
            return nullptr;
        TPaintContext32 mark;
        mark.m_op = PAINT_REDUCE_CONTRAST;
        Blt(mark, band, 0, 0, selection->GetMask(), 0, first, m_width, kCompositeBandRows);
    }
    for (int32_t i = 0; i < kCompositeBandRows && first + i < m_compositeRowCount; ++i) {
        if (m_compositeRows[first + i] != nullptr)
            continue;
        uint32_t* row = new (std::nothrow) uint32_t[static_cast<size_t>(m_width)];
        if (row != nullptr)
            std::memcpy(row, band.PixelPtr(0, i), static_cast<size_t>(m_width) * sizeof(uint32_t));
        m_compositeRows[first + i] = row;
    }
    return m_compositeRows[y] != nullptr ? m_compositeRows[y] : m_fallbackRow;
}

} // namespace vask
