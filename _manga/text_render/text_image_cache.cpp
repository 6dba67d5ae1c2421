/*
 * Looks for a stored mask by linear search, and on a miss draws it with a temporary CFontWin32 and
 * stores it under the next use stamp.
 */
#include "_manga/text_render/text_image_cache.h"

namespace vask {

void CTextImageCache::Draw(const TFontSpec& spec, CImage8& out, const WString& s, bool& hit)
{
    hit = false;
    for (TTextImageEntry& entry : m_entries) {
        if (entry.m_spec == spec && entry.m_text == s) {
            out.Copy(*entry.m_image);
            entry.m_stamp = m_counter++;
            hit = true;
            return;
        }
    }
    // Room is made before the insertion: with capacity 10, a miss at 11 entries drops the lowest
    // stamp and ends at 11 again.
    if (!m_entries.empty() && static_cast<int64_t>(m_entries.size()) > m_capacity) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->m_stamp < oldest->m_stamp)
                oldest = it;
        m_entries.erase(oldest);
    }
    CFontWin32 font(spec);
    font.DrawTextToMask8(out, s);
    TTextImageEntry entry;
    entry.m_spec = spec;
    entry.m_image.reset(new CImage8(out));
    entry.m_text = s;
    entry.m_stamp = m_counter++;
    m_entries.push_back(std::move(entry));
}

} // namespace vask
