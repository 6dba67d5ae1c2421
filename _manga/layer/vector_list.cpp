#include "_manga/layer/vector_list.h"

#include "_manga/layer/layer_doc.h"
#include "_manga/image/blt.h"

namespace vask {

TRect CVectorList::GetBounds() const
{
    TRect bounds;
    for (int32_t i = 0; i < m_count; ++i)
        bounds.Include(m_items[i]->GetBoundingRect());
    return bounds;
}

bool CVectorList::HasMovableObject() const
{
    for (int32_t i = 0; i < m_count; ++i) {
        const CVectorObject* object = m_items[i];
        if (IsMarked(i) && object->IsVisible() && object->IsNotComic())
            return true;
    }
    return false;
}

bool CVectorList::HasEditablePathObject() const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (IsMarked(i) && m_items[i]->HasPoints())
            return true;
    }
    return false;
}

bool CVectorList::HasTextObject() const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_items[i]->GetKind() == 8)
            return true;
    }
    return false;
}

int32_t CVectorList::GetSelectedPointsCenter(double& x, double& y) const
{
    int32_t n = 0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (int32_t i = 0; i < m_count; ++i) {
        if (!IsMarked(i) || !m_items[i]->HasPoints())
            continue;
        double cx = 0.0;
        double cy = 0.0;
        m_items[i]->GetCenter(cx, cy);
        sumX += cx;
        sumY += cy;
        ++n;
    }
    x = n > 0 ? sumX / n : 0.0;
    y = n > 0 ? sumY / n : 0.0;
    return n;
}

void CVectorList::MoveAll(int32_t dx, int32_t dy)
{
    for (int32_t i = 0; i < m_count; ++i)
        m_items[i]->Offset(dx, dy);
}

void CVectorList::OffsetAll(int32_t dx, int32_t dy)
{
    for (int32_t i = 0; i < m_count; ++i) {
        m_items[i]->Offset(dx, dy);
        m_items[i]->ResetThumb();
        m_items[i]->RenderThumb();
    }
}

void CVectorList::Render3DAll()
{
    for (int32_t i = 0; i < m_count; ++i)
        m_items[i]->Render3D();
}

int32_t CVectorList::GetInsertIndex() const
{
    int32_t marked = 0;
    int32_t top = -1;
    for (int32_t i = 0; i < m_count; ++i) {
        if (IsMarked(i)) {
            ++marked;
            top = i;
        }
    }
    if (marked >= 2)
        return top + 1;
    return m_count == 0 ? 0 : m_current + 1;
}

void CVectorList::SelectByIndices(const std::vector<int32_t>& indices)
{
    ClearMarks();
    for (int32_t index : indices) {
        if (!IsMarkIndex(index))
            continue;
        SetMarked(index, true);
        Normalize();
    }
    Normalize();
}

TVectorRenderParam CVectorList::GetRenderParam(int32_t index, double sx, double sy, int32_t aaMode, int32_t moveX,
                                               int32_t moveY) const
{
    TVectorRenderParam param;
    param.m_scaleX = sx;
    param.m_scaleY = sy;
    if (IsMarked(index)) {
        param.m_moveX = moveX;
        param.m_moveY = moveY;
    }
    param.m_aaMode = aaMode;
    const CMangaDoc* doc = m_items[index]->m_doc;
    if (doc != nullptr) {
        param.m_frameHighlight = IsLayerDocVectorEditMarked(*doc);
        param.m_highlightVertex = GetLayerDocVectorEditIndex(*doc);
    }
    return param;
}

void CVectorList::Render(int32_t width, int32_t height, CImageTile32& target, int32_t aaMode, int32_t moveX,
                         int32_t moveY)
{
    if (width < 1 || height < 1)
        return;
    const double sx = static_cast<double>(target.m_width) / width;
    const double sy = static_cast<double>(target.m_height) / height;
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_items[i]->IsVisible())
            m_items[i]->RenderWithOutline(target, GetRenderParam(i, sx, sy, aaMode, moveX, moveY), 0);
    }
}

void CVectorList::RenderParallel(int32_t width, int32_t height, CImageTile32& target, int32_t aaMode, int32_t moveX,
                                 int32_t moveY)
{
    if (width < 1 || height < 1)
        return;
    std::vector<TVectorBandItem> bands;
    for (int32_t row = 0; row < target.m_height; row += kBandRows)
        bands.push_back(TVectorBandItem{&target, this, -row, aaMode});
    const double sx = static_cast<double>(target.m_width) / width;
    const double sy = static_cast<double>(target.m_height) / height;
    for (int32_t i = 0; i < m_count; ++i) {
        CVectorObject* object = m_items[i];
        if (object->IsVisible())
            object->BuildOutline(object->m_outline, GetRenderParam(i, sx, sy, aaMode, moveX, moveY));
    }
    RunWorkItemsBatched(bands, 0);
}

void RenderVectorBand(const TVectorBandItem& item, int32_t threadIndex)
{
    CImageTile32& target = *item.m_target;
    CImageTile32 band(target.m_width, CVectorList::kBandRows);
    if (band.m_tiles == nullptr)
        return;
    const CVectorList& list = *item.m_list;
    for (int32_t i = 0; i < list.m_count; ++i) {
        const CVectorObject* object = list.m_items[i];
        if (object->IsVisible())
            object->Render(band, list.GetRenderParam(i, 1.0, 1.0, item.m_aaMode, 0, 0), object->m_outline,
                           item.m_yOffset, threadIndex);
    }
    if (!band.HasContent())
        return;
    TPaintContext32 ctx;
    ctx.m_thread = threadIndex;
    ctx.m_op = PAINT_OR;
    Blt<CImageTile32, CImageTile32>(ctx, target, 0, -item.m_yOffset, band, 0, 0, band.m_width,
                                    CVectorList::kBandRows);
}

} // namespace vask
