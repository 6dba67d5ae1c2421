// Decodes arbitrary text as Base64 and checks the size rule, then checks that
// the same bytes survive an encode and decode.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "_manga/core/base64.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);

    std::vector<uint8_t> bytes(3, 0xAB);
    Check(vask::Base64Decode(text, length, bytes));
    Check(bytes.size() <= static_cast<size_t>(length / 4) * 3);

    std::vector<uint8_t> checked;
    Check(vask::Base64DecodeChecked(text, length, checked) == (length >= 4));

    const std::string encoded = vask::Base64Encode(data, length);
    Check(encoded.size() == static_cast<size_t>((length + 2) / 3) * 4);
    std::vector<uint8_t> decoded;
    vask::Base64Decode(encoded.data(), static_cast<int>(encoded.size()), decoded);
    Check(decoded == std::vector<uint8_t>(data, data + size));
    return 0;
}
