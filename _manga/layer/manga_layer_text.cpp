// Text layers: the layer's bitmap rendered from its text record.
#include "_manga/layer/manga_layer.h"

#include "_manga/layer/layer_doc.h"
#include "_manga/layer/reduction_levels.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kTextDefaultDpi = 600;

} // namespace

int32_t CMangaLayer::GetTextDpi() const
{
    return m_doc != nullptr ? GetLayerDocDpi(*m_doc) : kTextDefaultDpi;
}

// The limit follows the page's size; without a document that of a 1 x 1 page is asked for.
int64_t CMangaLayer::GetTextWorkLimit() const
{
    return m_doc != nullptr ? GetTextPixelLimit(GetLayerDocWidth(*m_doc), GetLayerDocHeight(*m_doc))
                            : GetTextPixelLimit(1, 1);
}

// Renders the text and then renews what depends on the bitmap. If the render fails it returns at
// once, leaving the part record, levels and thumbnail as they were.
bool CMangaLayer::RenderText()
{
    TRect drawn;
    if (!m_text.GetTextObject().Render32(m_image32, GetTextDpi(), GetTextPageRect(), GetTextWorkLimit(), drawn))
        return false;
    // The text counts as partial when the drawn rectangle is not the size of the whole bitmap.
    m_text.m_partial = !drawn.EqualsSize(m_image32.m_width, m_image32.m_height);
    m_text.m_drawnPart = drawn;
    // The order matters: level 0 must point at the new bitmap before the levels are resized to it
    // and refilled from it, and UpdateThumb below draws from those levels.
    GetLevels32().m_levels[0] = &m_image32;
    ResizeMipmapLevels<CImageTile32>(GetLevels32());
    RebuildReductionLevels<CImageTile32>(GetLevels32());
    RenderEffect(nullptr);
    UpdateDraftRect();
    UpdateThumb();
    SetModifiedFlag(true);
    return true;
}

// Draws into dst and leaves the layer's bitmap and part record alone. No page is passed; the
// caller bounds the memory with maxBytes.
bool CMangaLayer::RenderWholeText(CImageTile32& dst, uint64_t maxBytes) const
{
    return m_text.GetTextObject().Render32Whole(dst, GetTextDpi(), GetTextWorkLimit(), maxBytes);
}

// The page as seen from the text bitmap: with the layer at 100 and the text at 20 in it, the page
// starts at -120.
TRect CMangaLayer::GetTextPageRect() const
{
    // Half the maximum leaves room to add an offset to the size without overflow.
    if (m_doc == nullptr)
        return TRect(0, 0, INT32_MAX / 2, INT32_MAX / 2);
    const int64_t x = int64_t(GetOfsX()) + m_text.GetOfsX();
    const int64_t y = int64_t(GetOfsY()) + m_text.GetOfsY();
    // The sum is made in 64 bits and clamped, so neither the negation nor the narrowing can
    // overflow.
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::max<int64_t>(-1000000000, std::min<int64_t>(1000000000, v))); };
    return TRect(clamp(-x), clamp(-y), GetLayerDocWidth(*m_doc), GetLayerDocHeight(*m_doc));
}

bool CMangaLayer::IsTextPartMissing() const
{
    return IsText() && m_text.m_partial &&
           !IsTextPartEnough(m_text.m_drawnPart, GetTextPageRect(), m_image32.m_width, m_image32.m_height);
}

// Renders only when a needed part is missing; false means that this render failed.
bool CMangaLayer::RefreshTextPart()
{
    return !IsTextPartMissing() || RenderText();
}

// Only a check, nothing is drawn. It matters just for a partly drawn text that the move really
// carries along; otherwise the answer is true.
bool CMangaLayer::CanDrawTextMovedBy(int32_t dx, int32_t dy) const
{
    bool layer = false;
    bool mask = false;
    GetEditTargets(layer, mask);
    if (!layer || !IsText() || !m_text.m_partial)
        return true;
    TRect page = GetTextPageRect();
    // Moving the layer right by 10 moves the page left by 10 in bitmap coordinates, hence the
    // minus signs.
    page.Offset(-dx, -dy);
    return IsTextPartEnough(m_text.m_drawnPart, page, m_image32.m_width, m_image32.m_height) ||
           m_text.GetTextObject().CanRender32(GetTextDpi(), page, GetTextWorkLimit());
}

bool CMangaLayer::IsTextSizeDrawable() const
{
    return !IsText() || m_text.GetTextObject().IsSizeDrawable(GetTextDpi());
}

TTextSizeRefusal CMangaLayer::GetTextSizeRefusal() const
{
    return m_text.GetTextObject().GetSizeRefusal(GetName(), GetTextDpi());
}

// Works out the part record from the bitmap's size alone: more pixels than the page's limit means
// partial. Without a document it is taken as whole.
bool CMangaLayer::MarkStoredTextPart(bool samePage)
{
    const int32_t w = m_image32.m_width;
    const int32_t h = m_image32.m_height;
    m_text.m_partial = m_doc != nullptr && w > 0 && h > 0 &&
                       int64_t(w) * h > GetTextPixelLimit(GetLayerDocWidth(*m_doc), GetLayerDocHeight(*m_doc));
    if (!m_text.m_partial) {
        m_text.m_drawnPart = TRect(0, 0, w, h);
        return true;
    }
    // What another page showed says nothing of what this one shows.
    m_text.m_drawnPart = samePage ? GetTextPagePart(GetTextPageRect(), w, h) : TRect();
    // An empty part set above claims nothing as drawn, so the check behind this call decides
    // whether to render again.
    return RefreshTextPart();
}

} // namespace vask
