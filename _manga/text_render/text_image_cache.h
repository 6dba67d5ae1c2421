// The glyph images of recently drawn strings, keyed by the complete font
// description and the exact string, so that texts drawn again skip the font
// work. Eviction drops the least recently used entry once the cache holds
// more than its capacity, so it keeps at most capacity + 1 entries.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/image/image.h"
#include "_manga/text_render/font_win32.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vask {

struct TTextImageEntry {
    TFontSpec m_spec;
    // 255 = full glyph coverage.
    std::unique_ptr<CImage8> m_image;
    WString m_text;
    // The use counter at the last use.
    uint32_t m_stamp = 0;
};

class CTextImageCache {
public:
    CTextImageCache() = default;
    ~CTextImageCache() { Clear(); }
    CTextImageCache(const CTextImageCache&) = delete;
    CTextImageCache& operator=(const CTextImageCache&) = delete;

    // Drops every entry; the use counter keeps running.
    void Clear() { m_entries.clear(); }
    void SetCapacity(int32_t capacity)
    {
        Clear();
        m_capacity = capacity;
    }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    const TTextImageEntry& GetEntry(int32_t i) const { return m_entries[static_cast<size_t>(i)]; }

    // out becomes the string's glyph coverage in the font (as
    // CFontWin32::DrawTextToMask8 draws it), from the cache (hit) or drawn.
    void Draw(const TFontSpec& spec, CImage8& out, const WString& s, bool& hit);

private:
    std::vector<TTextImageEntry> m_entries;
    uint32_t m_counter = 0;
    int32_t m_capacity = 10;
};

} // namespace vask
