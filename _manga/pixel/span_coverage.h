// Coverage modulation shared by the span painters that honour the paint
// context's texture and radial dab profile.
//
// For destination pixel i of a span the texture sample is the low byte of the
// texture at (spanX + i + textureX, spanY + textureY), wrapped into the
// texture, folded into the coverage by the context's texture mode and
// strength (CombineMaskPixel / CombineMaskPixel16). The profile takes
// r2 = (spanX + i - centre column)^2 + (spanY - centre row)^2: at or beyond
// the integer radius squared the coverage becomes 0, else it is scaled by
// table[(r2 * 4) / integer radius] (Div255 for 8-bit coverage, Div65535 for
// 16-bit coverage). A profile whose integer radius is not positive, or that
// has no table, covers nothing.
#pragma once

#include "_manga/pixel/paint_context.h"

#include <cstdint>

namespace vask {

// The texture and profile fields of one paint context, read once per span.
class CSpanCoverage {
public:
    CSpanCoverage(const TPaintContext1& ctx);
    CSpanCoverage(const TPaintContext8& ctx);
    CSpanCoverage(const TPaintContext16& ctx);
    CSpanCoverage(const TPaintContext32& ctx);
    CSpanCoverage(const TPaintContext64& ctx);

    bool HasTexture() const { return m_texture != nullptr; }
    bool HasProfile() const { return m_profile != nullptr; }
    bool TextureFirst() const { return m_textureFirst; }

    // Texture sample of span pixel i; only meaningful when HasTexture().
    uint8_t TextureSample(int32_t i) const;

    // Each step returns c unchanged when its texture or profile is not set.
    // 8-bit coverage (0..255):
    uint32_t ApplyTexture8(uint32_t c, int32_t i) const { return HasTexture() ? Texture8(c, i) : c; }
    uint32_t ApplyProfile8(uint32_t c, int32_t i) const { return HasProfile() ? Profile8(c, i) : c; }
    // 16-bit coverage (0..65535):
    uint32_t ApplyTexture16(uint32_t c, int32_t i) const { return HasTexture() ? Texture16(c, i) : c; }
    uint32_t ApplyProfile16(uint32_t c, int32_t i) const { return HasProfile() ? Profile16(c, i) : c; }

    // Texture then profile, or profile then texture when the context's
    // texture-first flag is false.
    uint32_t Modulate8(uint32_t c, int32_t i) const;
    uint32_t Modulate16(uint32_t c, int32_t i) const;

private:
    template <class TPixel>
    void Init(const TPaintContext<TPixel>& ctx);
    uint32_t Texture8(uint32_t c, int32_t i) const;
    uint32_t Texture16(uint32_t c, int32_t i) const;
    uint32_t Profile8(uint32_t c, int32_t i) const;
    uint32_t Profile16(uint32_t c, int32_t i) const;
    // Table value of span pixel i, or -1 outside the profile.
    int32_t ProfileValue(int32_t i) const;

    const CImage8* m_texture = nullptr;
    int32_t m_textureMode = 1;
    uint32_t m_textureStrength = 255;
    int32_t m_textureX = 0;
    int32_t m_textureY = 0;
    bool m_textureFirst = true;
    const CDabFalloff* m_profile = nullptr;
    int32_t m_spanX = 0;
    int32_t m_spanY = 0;
};

} // namespace vask
