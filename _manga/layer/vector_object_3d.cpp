// 3D perspective objects (kind 12): the scene rendered through the camera
// into the object's picture, and the picture drawn on an opaque white card.
#include "_manga/layer/vector_object.h"

#include "_manga/core/maths.h"
#include "_manga/layer/layer_doc.h"

namespace vask {

namespace {

const TPixel32 kCardColour{0xFFFFFFFFu};
// Shadow pixels of this colour are no shadow.
const TPixel32 kShadowKey{0xFFFF0000u};
const uint8_t kShadowOpacity = 16;

} // namespace

void CVectorObject::Render3D()
{
    if (m_prop.m_kind != 12)
        return;
    const int32_t w = m_rect.w;
    const int32_t h = m_rect.h;
    CImage32 picture(w, h);
    CImage32 shadow(w, h);
    picture.Fill(kCardColour);
    shadow.Fill(kShadowKey);
    const CSnapRuler* ruler = m_doc != nullptr ? GetLayerDocSnapRuler(*m_doc) : nullptr;
    m_camera.m_guideMode = ruler != nullptr && ruler->Is3D();
    m_camera.DrawScene(picture, shadow, TRect(0, 0, w, h));
    TPaintContext32 ctx;
    ctx.m_op = PAINT_KEYED;
    ctx.m_opacity = kShadowOpacity;
    ctx.m_keyColor = kShadowKey;
    picture.BltAll(ctx, 0, 0, shadow);
    m_image32.CopyFromImage(picture);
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
    target.BltAll(ctx, x, y, m_image32);
}

} // namespace vask
