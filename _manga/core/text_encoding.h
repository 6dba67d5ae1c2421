// Conversions between UTF-8 byte strings and UTF-16 wide strings, and the
// few string helpers the core shares.
#pragma once

#include <string>
#include <vector>

#include "_manga/core/wstring.h"

class QString;

namespace vask {

// Decodes the whole byte string (embedded 0 bytes become 0 units); bytes that
// are not valid UTF-8 become U+FFFD.
WString Utf8ToWString(const std::string& text);

// Encodes the wide string as UTF-8 and keeps the bytes before the first 0 byte.
std::string WStringToUtf8(const WString& text);

// The wide string's units as a QString, unit for unit, and back.
QString ToQString(const WString& text);
WString FromQString(const QString& text);

// ASCII-only case mapping: 'A'..'Z' <-> 'a'..'z'; every other unit stays.
WString GetLower(const WString& text);
void MakeLower(WString& text);
void MakeUpper(WString& text);

// Splits a zero-terminated text at every occurrence of the separator. A text
// ending in the separator gives no empty last item; an empty text gives no
// items; an empty separator gives the whole text as one item.
std::vector<std::string> SplitString(const char* text, const char* separator);

// A malloc'ed, zero-terminated copy of a wide string's units.
class CWideCString {
public:
    CWideCString() = default;
    ~CWideCString();
    CWideCString(const CWideCString&) = delete;
    CWideCString& operator=(const CWideCString&) = delete;

    // False when the copy cannot be allocated; the old copy is then kept.
    bool Assign(const WString& text);
    const WChar* GetData() const { return m_data; }

private:
    WChar* m_data = nullptr;
};

} // namespace vask
