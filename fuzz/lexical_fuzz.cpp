// Feeds arbitrary text to the text-to-number and colour casts and checks that
// what they produce reads back unchanged.
#include <boost/lexical_cast.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "_manga/core/lexical.h"
#include "_manga/core/text_encoding.h"

namespace {

void Check(bool condition)
{
    // Aborts rather than throws, so the catch clauses in FuzzNumbers cannot swallow a failed
    // check.
    if (!condition) {
        std::abort();
    }
}

void FuzzNumbers(const std::string& text, int decimals)
{
    try {
        const int value = vask::StrToIntDef(text, 7);
        Check(vask::StrToInt(vask::IntToStr(value)) == value);
    } catch (const boost::bad_lexical_cast&) {
    }
    // A try block of its own, so text that throws as an integer is still tried as a double.
    try {
        const double value = vask::StrToDouble(text);
        vask::DoubleToStr(value);
        vask::DoubleToStrFixed(value, decimals);
        const std::string exact = vask::WStringToUtf8(vask::DoubleToWStrExact(value));
        // NaN never equals itself, so the comparison would abort on it; infinities are skipped
        // too.
        if (std::isfinite(value)) {
            Check(vask::StrToDouble(exact) == value);
        }
    } catch (const boost::bad_lexical_cast&) {
    }
}

void FuzzColours(const std::string& text)
{
    const uint32_t color = vask::StrToColor(text);
    Check((color & 0xFF000000u) == 0xFF000000u);
    Check(vask::StrToColor(vask::ColorToStr(color)) == color);
    if (vask::IsHexString(text)) {
        const uint32_t value = vask::ParseHex(text);
        // Eight hex digits hold all 32 bits, so even 0xFFFFFFFF must survive the round trip.
        Check(vask::ParseHex(vask::UIntToHex(value, 8)) == value);
    }
    vask::StrToBool(text, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there is nothing to pick the decimals from, and size - 1 would wrap
    // around.
    if (size == 0) {
        return 0;
    }
    // The first byte picks the decimals (-8..23), the rest is the text.
    const int decimals = static_cast<int>(data[0] % 32) - 8;
    // Built with an explicit length, so embedded zero bytes stay in the text; a one-byte input
    // gives empty text.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    FuzzNumbers(text, decimals);
    FuzzColours(text);
    return 0;
}
