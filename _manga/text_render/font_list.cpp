/*
 * Every face enters through Add, which refuses a listed name and appends to both vectors together;
 * that keeps m_names, m_entries and m_count in step, so one index serves them all.
 */
#include "_manga/text_render/font_list.h"

#include <algorithm>

namespace vask {
namespace {

const char32_t kLatinSample[] = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Hiragana, katakana, the long-vowel mark and common ideographs.
const char32_t kJapaneseSample[] = U"\u3042\u3093\u30A2\u30F3\u30FC\u65E5\u672C\u8A9E\u5B57";

} // namespace

void CFontList::Enumerate(bool shiftJisFirst)
{
    m_count = 0;
    m_entries.clear();
    m_names.clear();
    // This pass must come first: a face reported in both keeps this record, and GetCharSet answers
    // from it.
    if (shiftJisFirst)
        AddFaces(FONT_CHARSET_SHIFTJIS);
    AddFaces(FONT_CHARSET_ANSI);
}

void CFontList::AddFaces(int32_t charSet)
{
    for (const TFontFaceRecord& face : EnumerateFontFaces(charSet))
        Add(face.m_family, face);
}

WString CFontList::GetName(int32_t i) const
{
    return i >= 0 && i < m_count ? m_names[static_cast<size_t>(i)] : WString();
}

// The pointer goes into the vector, so a later Add or Enumerate can invalidate it.
const TFontFaceRecord* CFontList::GetEntry(int32_t i) const
{
    return i >= 0 && i < m_count ? &m_entries[static_cast<size_t>(i)] : nullptr;
}

bool CFontList::Find(const WString& name, int32_t& index) const
{
    const auto it = std::find(m_names.begin(), m_names.end(), name);
    index = it == m_names.end() ? -1 : static_cast<int32_t>(it - m_names.begin());
    return index >= 0;
}

int32_t CFontList::GetCharSet(const WString& name) const
{
    int32_t index = -1;
    return Find(name, index) ? m_entries[static_cast<size_t>(index)].m_charSet : 0;
}

bool CFontList::Add(const WString& name, const TFontFaceRecord& record)
{
    int32_t index = -1;
    if (Find(name, index))
        return false;
    m_names.push_back(name);
    m_entries.push_back(record);
    ++m_count;
    return true;
}

int32_t CFontList::GetStartingFace() const
{
    const std::u32string latin(kLatinSample);
    const std::u32string both = latin + kJapaneseSample;
    // A later face with both scripts beats an earlier Latin-only one.
    for (const std::u32string* wanted : {&both, &latin}) {
        for (int32_t i = 0; i < m_count; ++i) {
            const WString& name = m_names[static_cast<size_t>(i)];
            // A leading @ marks the variant of a face for vertical writing on Windows.
            if (!name.empty() && name[0] != u'@' && FaceHasCharacters(name, *wanted))
                return i;
        }
    }
    // Also the result for an empty list, where index 0 has no entry.
    return 0;
}

} // namespace vask
