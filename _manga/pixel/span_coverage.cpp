/*
 * Works out how a texture and a radial profile change the coverage of pixel i of a span, at 8-bit
 * or 16-bit depth. The constructors copy the settings and the span position from the paint
 * context, and Modulate8 and Modulate16 then chain both steps in the order the context asks for.
 */
#include "_manga/pixel/span_coverage.h"

#include "_manga/pixel/dab_falloff.h"
#include "_manga/image/image.h"
#include "_manga/pixel/mask_combine.h"
#include "_manga/pixel/pixel_math.h"

namespace vask {

template <class TPixel>
void CSpanCoverage::Init(const TPaintContext<TPixel>& ctx)
{
    m_texture = ctx.m_texture;
    m_textureMode = ctx.m_textureMode;
    m_textureStrength = static_cast<uint32_t>(ctx.m_textureStrength);
    m_textureX = ctx.m_textureX;
    m_textureY = ctx.m_textureY;
    m_textureFirst = ctx.m_textureFirst;
    m_profile = ctx.m_profile;
    m_spanX = ctx.m_spanX;
    m_spanY = ctx.m_spanY;
}

CSpanCoverage::CSpanCoverage(const TPaintContext1& ctx) { Init(ctx); }
CSpanCoverage::CSpanCoverage(const TPaintContext8& ctx) { Init(ctx); }
CSpanCoverage::CSpanCoverage(const TPaintContext16& ctx) { Init(ctx); }
CSpanCoverage::CSpanCoverage(const TPaintContext32& ctx) { Init(ctx); }
CSpanCoverage::CSpanCoverage(const TPaintContext64& ctx) { Init(ctx); }

uint8_t CSpanCoverage::TextureSample(int32_t i) const
{
    // The lookup depends on m_spanX + i, so a row split into spans keeps its pattern: start 10
    // with i 2 and start 12 with i 0 read the same texel.
    const TPixel8 t = m_texture->GetPixelWrap(m_spanX + i + m_textureX, m_spanY + m_textureY);
    return LowByte(t.m_v);
}

int32_t CSpanCoverage::ProfileValue(int32_t i) const
{
    const int32_t radius = m_profile->m_radiusInt;
    // -1 marks a pixel without a profile value, distinct from a table entry of 0.
    if (radius <= 0 || m_profile->m_table == nullptr)
        return -1;
    // Widened to 64 bits first, so the sum and the squares do not overflow 32 bits.
    const int64_t dx = static_cast<int64_t>(m_spanX) + i - m_profile->m_centerCol;
    const int64_t dy = static_cast<int64_t>(m_spanY) - m_profile->m_centerRow;
    const int64_t r2 = dx * dx + dy * dy;
    if (r2 >= m_profile->m_radiusSq)
        return -1;
    // The index grows with the squared distance, which needs no square root: dx 3, dy 4, radius 10
    // give 25 * 4 / 10 = 10.
    return m_profile->m_table[(r2 * 4) / radius];
}

uint32_t CSpanCoverage::Texture8(uint32_t c, int32_t i) const
{
    int32_t v = static_cast<int32_t>(c);
    CombineMaskPixel(v, TextureSample(i), m_textureMode, m_textureStrength);
    return static_cast<uint32_t>(v);
}

uint32_t CSpanCoverage::Texture16(uint32_t c, int32_t i) const
{
    int32_t v = static_cast<int32_t>(c);
    CombineMaskPixel16(v, TextureSample(i), m_textureMode, m_textureStrength);
    return static_cast<uint32_t>(v);
}

uint32_t CSpanCoverage::Profile8(uint32_t c, int32_t i) const
{
    const int32_t f = ProfileValue(i);
    return f < 0 ? 0 : Div255(c * static_cast<uint32_t>(f));
}

uint32_t CSpanCoverage::Profile16(uint32_t c, int32_t i) const
{
    const int32_t f = ProfileValue(i);
    // Entries count as fractions of 65535 here but of 255 in Profile8, so the table must match the
    // depth.
    return f < 0 ? 0 : Div65535(c * static_cast<uint32_t>(f));
}

uint32_t CSpanCoverage::Modulate8(uint32_t c, int32_t i) const
{
    if (m_textureFirst)
        return ApplyProfile8(ApplyTexture8(c, i), i);
    return ApplyTexture8(ApplyProfile8(c, i), i);
}

uint32_t CSpanCoverage::Modulate16(uint32_t c, int32_t i) const
{
    // The order matters where the texture mode is not a plain multiplication.
    if (m_textureFirst)
        return ApplyProfile16(ApplyTexture16(c, i), i);
    return ApplyTexture16(ApplyProfile16(c, i), i);
}

} // namespace vask
