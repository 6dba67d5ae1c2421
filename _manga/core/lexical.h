// Numbers, booleans and colours as text, the reverse casts, and a growable
// byte buffer for writers. Number texts use the "C" locale.
#pragma once

#include <cstdint>
#include <string>

#include "_manga/core/wstring.h"

namespace vask {

std::string IntToStr(int value);
std::string Int64ToStr(int64_t value);
WString IntToWStr(int value);
std::string BoolToStr(bool value);
// true for exactly "true", false for exactly "false", else the default.
bool StrToBool(const std::string& text, bool defaultValue);
bool StrToBool(const std::string& text);

// Two lower-case hexadecimal digits.
std::string ByteToHex(uint8_t value);
std::string BytesToHex(const void* data, int length);
// Upper-case digits, padded with zeros to minDigits (at most 32).
std::string UIntToHex(uint32_t value, int minDigits);
// True when every character is a hexadecimal digit (also for "").
bool IsHexString(const std::string& text);
// The value of a hexadecimal text; only its last eight digits count.
uint32_t ParseHex(const std::string& text);

// Colours are 0xAARRGGBB; their text is "#RRGGBB".
std::string ColorToStr(uint32_t color);
// Opaque colour of "#rrggbb" or "rrggbb"; opaque black for anything else.
uint32_t StrToColor(const std::string& text);

// As the standard stream writes a double: 6 significant digits.
std::string DoubleToStr(double value);
// At most `decimals` decimals; whole values (within 10^-(decimals+1)) without
// a decimal point, exact binary fractions with fewer decimals.
std::string DoubleToStrFixed(double value, int decimals);
// Whole values as IntToStr of the truncated value, others as
// DoubleToStrFixed with 3 decimals (1.25 "1.25", 1.1 "1.100").
std::string DoubleToStrShort(double value);
WString DoubleToWStr(double value, int decimals);
WString DoubleToWStrExact(double value);

// These throw boost::bad_lexical_cast for texts that are not numbers.
int StrToInt(const std::string& text);
int StrToIntDef(const std::string& text, int defaultValue);
// 0 for "".
int64_t StrToInt64(const std::string& text);
// 0 for ""; a result that is not finite ("nan", "inf") is malformed too.
double StrToDouble(const std::string& text);
// The default for "", else as StrToDouble.
double StrToDoubleDef(const std::string& text, double defaultValue);

// A growable byte buffer, always followed by at least one 0 byte. The
// capacity starts at 16 and doubles. Appends that cannot grow the buffer
// return false and leave it unchanged.
class CStringBuffer {
public:
    CStringBuffer();
    ~CStringBuffer();
    CStringBuffer(const CStringBuffer&) = delete;
    CStringBuffer& operator=(const CStringBuffer&) = delete;

    void Clear();
    bool Append(const void* bytes, int count);
    bool AppendString(const char* text);
    bool AppendNewline();
    bool AppendByte(uint8_t value);
    bool AppendInt16(uint16_t value);
    bool AppendInt32(uint32_t value);
    // Big-endian when swap is true, little-endian otherwise.
    bool AppendInt16Swapped(uint16_t value, bool swap);
    bool AppendInt32Swapped(uint32_t value, bool swap);
    // Zero bytes up to a multiple of n, for n = 2 or 4 only.
    bool PadTo(int n);

    uint8_t* GetData() const { return m_data; }
    const char* GetString() const;
    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }

private:
    bool Reserve(int count);

    uint8_t* m_data = nullptr;
    int m_capacity = 0;
    int m_length = 0;
};

} // namespace vask
