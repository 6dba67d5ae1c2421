// The text record of a text layer: the text's parameters and the position
// of the rendered text's top-left corner in the document. The layer renders
// its pixels from it (CMangaLayer::RenderText).
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"
#include "_manga/text_render/text_info.h"

#include <cstdint>

namespace vask {

class CLayerText : public CTextInfo {
public:
    CLayerText() = default;
    CLayerText(const CLayerText&) = default;
    CLayerText& operator=(const CLayerText&) = default;

    CTextInfo& GetTextObject() { return *this; }
    const CTextInfo& GetTextObject() const { return *this; }
    int32_t GetOfsX() const { return m_textOfsX; }
    int32_t GetOfsY() const { return m_textOfsY; }
    void SetOfs(int32_t x, int32_t y)
    {
        m_textOfsX = x;
        m_textOfsY = y;
    }
    void MoveOfs(int32_t dx, int32_t dy) { SetOfs(m_textOfsX + dx, m_textOfsY + dy); }
    // The offsets with the size of image, which holds the rendered text.
    TRect GetTextRect(const CImageTile32& image) const
    {
        return TRect(m_textOfsX, m_textOfsY, image.m_width, image.m_height);
    }

    int32_t m_textOfsX = 0;
    int32_t m_textOfsY = 0;
    // A text far larger than the page has only m_drawnPart of its image
    // drawn (CMangaLayer::RenderText); while m_partial is false all of it is.
    bool m_partial = false;
    TRect m_drawnPart;
};

} // namespace vask
