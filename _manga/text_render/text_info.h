// The parameter record of one text: its lines, font face and character set,
// style flags, size, spacing, alignment, vertical layout, rotation,
// anti-aliasing, colour and two coloured edges. Text layers, text objects,
// the text dialog and the project file share it. It turns itself into a
// coloured 32-bit image (Render32) or a 1-bit glyph mask (RenderMask).
//
// The rasteriser is not built yet: both renders give a 1 x 1 transparent
// image.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/image/image.h"

#include <cstdint>
#include <vector>

namespace vask {

class CTextInfo {
public:
    CTextInfo() = default;
    CTextInfo(const CTextInfo&) = default;
    // Copies every field, the lines included.
    CTextInfo& operator=(const CTextInfo&) = default;

    void SetFont(const WString& face, int32_t charSet)
    {
        m_fontName = face;
        m_charSet = charSet;
    }
    void AddLine(const WString& text) { m_lines.push_back(text); }
    int32_t GetLineCount() const { return static_cast<int32_t>(m_lines.size()); }

    // Replaces dst with the rendered text at dpi dots per inch.
    void Render32(CImage32& dst, int32_t dpi) const;
    // Replaces dst with the glyph mask at dpi dots per inch.
    void RenderMask(CImage1& dst, int32_t dpi) const;

    WString m_fontName;
    int32_t m_charSet = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_strike = false;
    bool m_under = false;
    // Vertical writing.
    bool m_column = false;
    // Unit of the three sizes: 0 points, 1 pixels.
    int32_t m_unit = 0;
    double m_charSize = 10.0;
    double m_charMargin = 0.0;
    double m_lineMargin = 0.0;
    // 0 start, 1 centre, 2 end.
    int32_t m_align = 0;
    bool m_antiAlias = true;
    // 0xAARRGGBB.
    uint32_t m_color = 0xFF000000u;
    double m_rotRad = 0.0;
    // Inner [0] and outer [1] edge; a width of 0 draws no edge.
    uint32_t m_edgeColor[2] = {0xFFFFFFFFu, 0xFF000000u};
    int32_t m_edgePixel[2] = {0, 0};
    uint64_t m_edgeExtra[2] = {0, 0};
    std::vector<WString> m_lines;
};

} // namespace vask
