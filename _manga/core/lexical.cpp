#include "_manga/core/lexical.h"

#include "_manga/core/maths.h"

#include <boost/lexical_cast.hpp>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

namespace vask {

namespace {

const char kLowerHexDigits[] = "0123456789abcdef";
const char kUpperHexDigits[] = "0123456789ABCDEF";

// Beyond 1,074 decimals the fixed text of any double only gains zeros.
const int kMaxFixedDecimals = 1100;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

WString Widen(const std::string& text)
{
    return WString(text.begin(), text.end());
}

// printf "%.*f", which ignores the locale's decimal point only in "C".
std::string FormatFixed(double value, int decimals)
{
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", decimals, value);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The whole part of a double, also beyond the int range.
std::string WholePartText(double whole)
{
    if (whole >= INT_MIN && whole <= INT_MAX) {
        return IntToStr(static_cast<int>(whole));
    }
    return FormatFixed(whole, 0);
}

// The fewest decimals, below `decimals`, that show x exactly; `decimals` when
// none does. Products are taken in extended precision, so only exact binary
// fractions come out shorter.
int ShortestExactDecimals(double x, int decimals)
{
    long double scale = 1.0L;
    for (int d = 1; d < decimals; ++d) {
        scale *= 10.0L;
        const long double product = static_cast<long double>(x) * scale;
        if (product == std::floor(product)) {
            return d;
        }
    }
    return decimals;
}

} // namespace

std::string IntToStr(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

std::string Int64ToStr(int64_t value)
{
    return std::to_string(value);
}

WString IntToWStr(int value)
{
    return Widen(IntToStr(value));
}

std::string BoolToStr(bool value)
{
    return value ? "true" : "false";
}

bool StrToBool(const std::string& text, bool defaultValue)
{
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return defaultValue;
}

bool StrToBool(const std::string& text)
{
    return StrToBool(text, false);
}

std::string ByteToHex(uint8_t value)
{
    const char digits[2] = {kLowerHexDigits[value >> 4], kLowerHexDigits[value & 15]};
    return std::string(digits, 2);
}

std::string BytesToHex(const void* data, int length)
{
    std::string text;
    if (data == nullptr || length <= 0) {
        return text;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    text.reserve(static_cast<size_t>(length) * 2);
    for (int i = 0; i < length; ++i) {
        text += ByteToHex(bytes[i]);
    }
    return text;
}

std::string UIntToHex(uint32_t value, int minDigits)
{
    const int width = minDigits < 0 ? 0 : (minDigits > 32 ? 32 : minDigits);
    std::string digits;
    do {
        digits.insert(digits.begin(), kUpperHexDigits[value & 15]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    }
    return digits;
}

bool IsHexString(const std::string& text)
{
    for (char c : text) {
        if (HexDigitValue(c) < 0) {
            return false;
        }
    }
    return true;
}

uint32_t ParseHex(const std::string& text)
{
    uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        value = (value << 4) | static_cast<uint32_t>(digit < 0 ? 0 : digit);
    }
    return value;
}

std::string ColorToStr(uint32_t color)
{
    return "#" + UIntToHex((color >> 16) & 255, 2) + UIntToHex((color >> 8) & 255, 2) + UIntToHex(color & 255, 2);
}

uint32_t StrToColor(const std::string& text)
{
    const uint32_t opaque = 0xFF000000u;
    if (text.size() != 6 && text.size() != 7) {
        return opaque;
    }
    const std::string digits = text.substr(text.size() - 6);
    if (!IsHexString(digits)) {
        return opaque;
    }
    return opaque | ParseHex(digits);
}

std::string DoubleToStr(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

std::string DoubleToStrFixed(double value, int decimals)
{
    const int n = decimals > kMaxFixedDecimals ? kMaxFixedDecimals : decimals;
    const double whole = std::trunc(value);
    const long double fraction = static_cast<long double>(value) - static_cast<long double>(whole);
    long double limit = 1.0L;
    for (int i = 0; i <= n; ++i) {
        limit *= 0.1L;
    }
    if (std::fabs(fraction) < limit) {
        return WholePartText(whole);
    }
    const int shown = n <= 1 ? n : ShortestExactDecimals(value, n);
    return FormatFixed(value, shown);
}

std::string DoubleToStrShort(double value)
{
    const double whole = std::trunc(value);
    if (value == whole) {
        return WholePartText(whole);
    }
    return DoubleToStrFixed(value, 3);
}

WString DoubleToWStr(double value, int decimals)
{
    return Widen(DoubleToStrFixed(value, decimals));
}

WString DoubleToWStrExact(double value)
{
    return Widen(boost::lexical_cast<std::string>(value));
}

int StrToInt(const std::string& text)
{
    return StrToIntDef(text, 0);
}

int64_t StrToInt64(const std::string& text)
{
    return text.empty() ? 0 : boost::lexical_cast<int64_t>(text);
}

int StrToIntDef(const std::string& text, int defaultValue)
{
    if (text.empty()) {
        return defaultValue;
    }
    return boost::lexical_cast<int>(text);
}

double StrToDouble(const std::string& text)
{
    return StrToDoubleDef(text, 0.0);
}

double StrToDoubleDef(const std::string& text, double defaultValue)
{
    if (text.empty()) {
        return defaultValue;
    }
    const double value = boost::lexical_cast<double>(text);
    if (!std::isfinite(value)) {
        throw boost::bad_lexical_cast();
    }
    return value;
}

CStringBuffer::CStringBuffer()
{
    Clear();
}

CStringBuffer::~CStringBuffer()
{
    std::free(m_data);
}

void CStringBuffer::Clear()
{
    std::free(m_data);
    m_data = static_cast<uint8_t*>(std::calloc(16, 1));
    m_capacity = m_data != nullptr ? 16 : 0;
    m_length = 0;
}

const char* CStringBuffer::GetString() const
{
    return m_data != nullptr ? reinterpret_cast<const char*>(m_data) : "";
}

bool CStringBuffer::Reserve(int count)
{
    if (count < 0 || count > INT_MAX - 1 - m_length) {
        return false;
    }
    const int needed = m_length + count + 1;
    int capacity = m_capacity > 0 ? m_capacity : 16;
    while (capacity < needed) {
        if (capacity > INT_MAX / 2) {
            return false;
        }
        capacity *= 2;
    }
    if (capacity == m_capacity) {
        return true;
    }
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(m_data, static_cast<size_t>(capacity)));
    if (grown == nullptr) {
        return false;
    }
    std::memset(grown + m_capacity, 0, static_cast<size_t>(capacity - m_capacity));
    m_data = grown;
    m_capacity = capacity;
    return true;
}

bool CStringBuffer::Append(const void* bytes, int count)
{
    if (count == 0) {
        return true;
    }
    if (bytes == nullptr || !Reserve(count)) {
        return false;
    }
    std::memcpy(m_data + m_length, bytes, static_cast<size_t>(count));
    m_length += count;
    return true;
}

bool CStringBuffer::AppendString(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(INT_MAX)) {
        return false;
    }
    return Append(text, static_cast<int>(length));
}

bool CStringBuffer::AppendNewline()
{
    return Append("\r\n", 2);
}

bool CStringBuffer::AppendByte(uint8_t value)
{
    return Append(&value, 1);
}

bool CStringBuffer::AppendInt16(uint16_t value)
{
    return AppendInt16Swapped(value, false);
}

bool CStringBuffer::AppendInt32(uint32_t value)
{
    return AppendInt32Swapped(value, false);
}

bool CStringBuffer::AppendInt16Swapped(uint16_t value, bool swap)
{
    uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return Append(Swap16If(bytes, swap), 2);
}

bool CStringBuffer::AppendInt32Swapped(uint32_t value, bool swap)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Append(Swap32If(bytes, swap), 4);
}

bool CStringBuffer::PadTo(int n)
{
    if (n != 2 && n != 4) {
        return true;
    }
    static const uint8_t zeros[4] = {0, 0, 0, 0};
    const int remainder = m_length % n;
    return remainder == 0 || Append(zeros, n - remainder);
}

} // namespace vask
