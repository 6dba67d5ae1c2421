/*
 * Looks up enum words, keeps a brush outline in step with its SVG text, and resets a tip without
 * losing that outline.
 */
#include "_manga/brush/brush_tip.h"

namespace vask {

namespace {

// Indexed by TBrushTipKind, so the order must follow the enum, and the 4 passed along with it
// below must follow its length.
const char* const kTipKindWords[] = {"empty", "circle", "bmp", "path"};

} // namespace

std::string GetEnumWord(const char* const* words, int count, int32_t value)
{
    return value >= 0 && value < count ? words[value] : "";
}

bool SetEnumFromWord(const char* const* words, int count, const std::string& word, int32_t& value)
{
    for (int i = 0; i < count; ++i) {
        if (word == words[i]) {
            value = i;
            return true;
        }
    }
    return false;
}

const char* const TBrushPath::kDefaultText = "M 0 0 L 10 5 L 0 10 L 3 5 Z";

TBrushPath::TBrushPath() : m_text(kDefaultText) {}

void TBrushPath::SetText(const std::string& text)
{
    // Clear leaves m_rule alone, so the fill rule outlives a change of text.
    Clear();
    m_text = text;
    Parse();
}

void TBrushPath::Parse()
{
    if (m_text.empty())
        return;
    m_parsed = m_shape.SetSvgPath(m_text);
    if (m_parsed)
        m_shape.FitTo(0.0, 0.0, 1.0, 1.0);
}

void TBrushPath::Reparse()
{
    m_parsed = false;
    m_shape.Clear();
    Parse();
}

void TBrushPath::Clear()
{
    m_parsed = false;
    m_text.clear();
    m_shape.Clear();
}

void TBrushTip::Reset()
{
    // The assignment below replaces every member, so the path is carried across it in a copy.
    TBrushPath path = m_path;
    *this = TBrushTip();
    m_path = path;
}

std::string TBrushTip::GetKindName() const
{
    return GetEnumWord(kTipKindWords, 4, m_kind);
}

void TBrushTip::SetKindFromName(const std::string& name)
{
    SetEnumFromWord(kTipKindWords, 4, name, m_kind);
}

} // namespace vask
