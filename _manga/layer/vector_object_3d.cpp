// 3D perspective objects (kind 12): the scene rendered through the camera
// into the object's picture, and the picture drawn on an opaque white card.
#include "_manga/layer/vector_object.h"

#include "_manga/core/maths.h"
#include "_manga/layer/layer_doc.h"

#include <algorithm>
#include <cstdint>

namespace vask {

namespace {

const TPixel32 kCardColour{0xFFFFFFFFu};
// Shadow pixels of this colour are no shadow.
const TPixel32 kShadowKey{0xFFFF0000u};
const uint8_t kShadowOpacity = 16;

// The part of a card at (x, y) of size w x h on a page of the size, in card
// coordinates; empty when none is. In 64 bits: a card read from a file may
// stand anywhere.
TRect PartOnPage(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pageW, int32_t pageH)
{
    const int64_t left = std::max<int64_t>(0, -int64_t{x});
    const int64_t top = std::max<int64_t>(0, -int64_t{y});
    const int64_t right = std::min<int64_t>(w, int64_t{pageW} - x);
    const int64_t bottom = std::min<int64_t>(h, int64_t{pageH} - y);
    if (right <= left || bottom <= top)
        return TRect();
    return TRect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                 static_cast<int32_t>(bottom - top));
}

} // namespace

void CVectorObject::Render3D()
{
    if (m_prop.m_kind != 12)
        return;
    const int32_t w = m_rect.w;
    const int32_t h = m_rect.h;
    m_picturePart = GetPartOnPage();
    const TRect& part = m_picturePart;
    CImage32 picture(part.w, part.h);
    CImage32 shadow(part.w, part.h);
    picture.Fill(kCardColour);
    shadow.Fill(kShadowKey);
    const CSnapRuler* ruler = m_doc != nullptr ? GetLayerDocSnapRuler(*m_doc) : nullptr;
    m_camera.m_guideMode = ruler != nullptr && ruler->Is3D();
    m_camera.DrawScene(picture, shadow, TRect(-part.x, -part.y, w, h));
    // The snap rulers take the vanishing points in card coordinates.
    for (TPointD& point : m_camera.m_vanishingPoints) {
        point.x += part.x;
        point.y += part.y;
    }
    if (part.IsEmpty()) {
        // Off the page: a transparent placeholder over the white card.
        m_image32.Resize(1, 1);
        m_image32.Clear();
        return;
    }
    TPaintContext32 ctx;
    ctx.m_op = PAINT_KEYED;
    ctx.m_opacity = kShadowOpacity;
    ctx.m_keyColor = kShadowKey;
    picture.BltAll(ctx, 0, 0, shadow);
    m_image32.CopyFromImage(picture);
}

TRect CVectorObject::GetPartOnPage() const
{
    return m_doc != nullptr ? PartOnPage(m_rect.x, m_rect.y, m_rect.w, m_rect.h, GetDocWidth(), GetDocHeight())
                            : TRect(0, 0, m_rect.w, m_rect.h);
}

void CVectorObject::RefreshPagePart()
{
    if (m_prop.m_kind == 12 && !(GetPartOnPage() == m_picturePart))
        Render3D();
    else if (m_prop.m_kind == 8)
        RefreshTextPart();
}

void CVectorObject::Composite3D(CImageTile32& target, const TVectorRenderParam& param, int32_t bandY,
                                int32_t contextValue) const
{
    const int32_t x = m_rect.x + TruncToInt32(param.m_offsetX) + TruncToInt32(param.m_scaleX * param.m_moveX);
    const int32_t y =
        m_rect.y + TruncToInt32(param.m_offsetY) + TruncToInt32(param.m_scaleY * param.m_moveY) + bandY;
    target.FillRect(x, y, m_rect.w, m_rect.h, kCardColour);
    TPaintContext32 ctx;
    ctx.m_thread = contextValue;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = m_prop.m_alpha;
    target.BltAll(ctx, x + m_picturePart.x, y + m_picturePart.y, m_image32);
}

} // namespace vask
