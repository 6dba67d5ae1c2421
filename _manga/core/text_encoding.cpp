/*
 * Converts between the program's UTF-16 strings, Qt strings and UTF-8, and adds small text
 * helpers. The UTF-8 conversions go through QString, so its handling of malformed input applies to
 * them.
 */
#include "_manga/core/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vask {

namespace {

// Changes only the ASCII letters, so the result does not depend on the locale and accented letters
// stay as they are.
WChar LowerUnit(WChar c)
{
    return (c >= u'A' && c <= u'Z') ? WChar(c - u'A' + u'a') : c;
}

WChar UpperUnit(WChar c)
{
    return (c >= u'a' && c <= u'z') ? WChar(c - u'a' + u'A') : c;
}

// Qt sizes are int; longer texts are cut rather than wrapped around.
int QtLength(size_t length)
{
    const size_t limit = static_cast<size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(length < limit ? length : limit);
}

} // namespace

QString ToQString(const WString& text)
{
    // Unit for unit: QString::fromUtf16 would swallow or act on a leading
    // byte-order mark.
    return QString(reinterpret_cast<const QChar*>(text.data()), QtLength(text.size()));
}

WString FromQString(const QString& text)
{
    return WString(reinterpret_cast<const WChar*>(text.utf16()), static_cast<size_t>(text.size()));
}

WString Utf8ToWString(const std::string& text)
{
    return FromQString(QString::fromUtf8(text.data(), QtLength(text.size())));
}

std::string WStringToUtf8(const WString& text)
{
    const QByteArray bytes = ToQString(text).toUtf8();
    // The result ends at the first NUL, even if the text goes on after it.
    return std::string(bytes.constData(), strnlen(bytes.constData(), static_cast<size_t>(bytes.size())));
}

WString GetLower(const WString& text)
{
    WString lower(text);
    MakeLower(lower);
    return lower;
}

void MakeLower(WString& text)
{
    for (WChar& c : text) {
        c = LowerUnit(c);
    }
}

void MakeUpper(WString& text)
{
    for (WChar& c : text) {
        c = UpperUnit(c);
    }
}

std::vector<std::string> SplitString(const char* text, const char* separator)
{
    std::vector<std::string> items;
    if (text == nullptr || *text == '\0') {
        return items;
    }
    const std::string whole(text);
    const std::string sep(separator != nullptr ? separator : "");
    if (sep.empty()) {
        items.push_back(whole);
        return items;
    }
    size_t pos = 0;
    // Empty items between separators are kept, but a separator at the very end adds none: "a,,b,"
    // split at "," gives "a", "" and "b".
    while (pos < whole.size()) {
        const size_t found = whole.find(sep, pos);
        if (found == std::string::npos) {
            items.push_back(whole.substr(pos));
            break;
        }
        items.push_back(whole.substr(pos, found - pos));
        pos = found + sep.size();
    }
    return items;
}

CWideCString::~CWideCString()
{
    std::free(m_data);
}

// Replaces the owned copy with a terminated one. The old buffer is freed only after the new one is
// ready, so a failed allocation returns false and keeps the previous text; pointers to the old
// buffer dangle after a success.
bool CWideCString::Assign(const WString& text)
{
    WChar* copy = static_cast<WChar*>(std::malloc((text.size() + 1) * sizeof(WChar)));
    if (copy == nullptr) {
        return false;
    }
    std::memcpy(copy, text.data(), text.size() * sizeof(WChar));
    copy[text.size()] = 0;
    std::free(m_data);
    m_data = copy;
    return true;
}

} // namespace vask
