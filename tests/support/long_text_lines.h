#pragma once
// A text far larger than a small page: twelve lines of 48-pixel DejaVu Sans
// glyphs (the pinned fonts), each the repeat of a word of 131 pixels.
// kLongLineRepeats make lines of 19650 pixels, just inside the 20000-pixel
// box a text is drawn in; 40 make a normal text whose glyphs stand where
// those of the first 40 repeats of the long one do.
#include "_manga/text_render/text_info.h"

#include <cstdint>

namespace vask {

constexpr int32_t kLongLineRepeats = 150;

inline void AddLongLines(CTextInfo& info, int32_t repeats)
{
    info.SetFont(u"DejaVu Sans", 0);
    info.m_unit = 1;
    info.m_charSize = 48.0;
    for (int line = 0; line < 12; ++line) {
        WString text;
        for (int32_t i = 0; i < repeats; ++i)
            text += line % 2 ? u"Wq\u00e9g " : u"Mx\u65e5 ";
        info.AddLine(text);
    }
}

} // namespace vask
