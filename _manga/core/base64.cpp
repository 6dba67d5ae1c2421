#include "_manga/core/base64.h"

#include "_manga/core/maths.h"

#include <algorithm>

namespace vask {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0;
}

int DecodedSize(const char* text, int length)
{
    int size = (length / 4) * 3;
    for (int i = std::max(0, length - 3); i < length; ++i) {
        if (text[i] == '=')
            --size;
    }
    return std::max(0, size);
}

} // namespace

std::string Base64Encode(const void* data, int length)
{
    std::string text;
    if (length <= 0 || data == nullptr)
        return text;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    text.reserve(static_cast<size_t>((length + 2) / 3) * 4);
    for (int i = 0; i < length; i += 3) {
        const int available = std::min(3, length - i);
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (available > 1)
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (available > 2)
            group |= bytes[i + 2];
        for (int k = 0; k < 4; ++k) {
            // Sextet k starts at bit 6k of the group; it holds data when that bit is inside it.
            text += 6 * k < 8 * available ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return text;
}

bool Base64Decode(const char* text, int length, std::vector<uint8_t>& bytes)
{
    if (text == nullptr || length < 0)
        length = 0;
    const int size = DecodedSize(text, length);
    bytes.assign(static_cast<size_t>(size), 0);
    // size never exceeds three bytes per whole group of four characters.
    for (int group = 0; 3 * group < size; ++group) {
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k)
            bits = (bits << 6) | static_cast<uint32_t>(SextetValue(text[4 * group + k]));
        for (int b = 0; b < 3 && 3 * group + b < size; ++b)
            bytes[static_cast<size_t>(3 * group + b)] = static_cast<uint8_t>(bits >> (16 - 8 * b));
    }
    return true;
}

bool Base64DecodeChecked(const char* text, int length, std::vector<uint8_t>& bytes)
{
    if (text == nullptr || length < 4)
        return false;
    return Base64Decode(text, length, bytes);
}

bool TestBase64(int trials)
{
    std::vector<uint8_t> data;
    std::vector<uint8_t> decoded;
    for (int trial = 0; trial < trials; ++trial) {
        data.resize(static_cast<size_t>(Rand() % 256));
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(Rand() % 256);
        const std::string text = Base64Encode(data.data(), static_cast<int>(data.size()));
        decoded.clear();
        if (text.size() > 3)
            Base64Decode(text.data(), static_cast<int>(text.size()), decoded);
        if (decoded != data)
            return false;
    }
    return true;
}

} // namespace vask
