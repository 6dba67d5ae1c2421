// Sampling the composite without building the whole image: single points
// composited one row at a time for the colour picker and the fills, and the
// composite rows that seed fills over the whole canvas read, rendered in
// bands of 64 rows through the compositor and cached per row.
#include "_manga/document/manga_doc.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/image/blt.h"
#include "_manga/layer/select_mask.h"
#include "_manga/pixel/blend.h"

#include <cstring>
#include <mutex>
#include <new>

namespace vask {

namespace {

constexpr int32_t kCompositeBandRows = 64;
constexpr uint32_t kPickWhite = 0xFFFFFFFFu;

} // namespace

// ---- single points ----

TRenderParam CMangaDoc::GetPointRenderParam() const
{
    TRenderParam param;
    param.m_noHalftone = 1;
    param.m_activeLayerOnly = m_showActiveLayerOnly;
    return param;
}

uint32_t CMangaDoc::GetCompositePoint(int32_t x, int32_t y, const TRenderParam& param)
{
    CImage32 row;
    if (!row.Resize(m_width, 1))
        return 0;
    m_compositor->RenderBand(&row, nullptr, &param, y, 0);
    return row.GetPixel(x, 0).m_v;
}

uint32_t CMangaDoc::PickCompositeColor(int32_t x, int32_t y, bool forceBlack, bool skipDrafts, bool strict)
{
    if (strict && IsOutside(x, y))
        return 0;
    TRenderParam param = GetPointRenderParam();
    param.SetBackground(*this);
    param.m_forceBlack = forceBlack ? 1 : 0;
    param.m_includeDraft = skipDrafts ? 0 : 1;
    const uint32_t pixel = GetCompositePoint(x, y, param);
    if (strict && (pixel >> 24) == 0)
        return pixel;
    uint32_t onWhite = kPickWhite;
    BlendNormalProtect32(onWhite, pixel, 255);
    return onWhite;
}

uint32_t CMangaDoc::GetCompositePixelOnBackground(int32_t x, int32_t y)
{
    TRenderParam param = GetPointRenderParam();
    param.SetBackground(*this);
    return GetCompositePoint(x, y, param);
}

uint32_t CMangaDoc::GetCompositePixelMono(int32_t x, int32_t y)
{
    TRenderParam param = GetPointRenderParam();
    param.m_background = kPickWhite;
    param.m_forceMono = 1;
    return GetCompositePoint(x, y, param);
}

// ---- cached rows ----

uint32_t* CMangaDoc::GetCompositeRow(int32_t y, bool inSelection)
{
    if (y < 0 || y >= m_compositeRowCount)
        return nullptr;
    // Fill workers ask for rows at the same time: one of them fills a band,
    // on its own thread slot, while the others wait for the cache.
    std::lock_guard<std::mutex> lock(m_compositeRowLock);
    if (m_compositeRows[y] != nullptr)
        return m_compositeRows[y];
    CImage32 band;
    if (!band.Resize(m_width, kCompositeBandRows))
        return m_fallbackRow;
    TRenderParam param = GetPointRenderParam();
    param.m_background = 0;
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
