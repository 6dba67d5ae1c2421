// Base64 text of byte blocks (standard alphabet with "=" padding, no line
// breaks) and a self-test of the pair.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

// 4 * ceil(length / 3) characters; the empty text for length <= 0.
std::string Base64Encode(const void* data, int length);

// Replaces bytes with the decoded text: (length / 4) * 3 bytes, less one for
// each "=" among the last three characters. Characters outside the alphabet
// count as 0 and an incomplete last group of four is dropped. Short texts and
// stray "=" give fewer bytes, never fewer than none. Always true.
bool Base64Decode(const char* text, int length, std::vector<uint8_t>& bytes);

// False (bytes untouched) for texts shorter than 4 characters, else Base64Decode.
bool Base64DecodeChecked(const char* text, int length, std::vector<uint8_t>& bytes);

// Encodes and decodes blocks of 0..255 random bytes from the shared generator;
// false at the first block that does not come back unchanged.
bool TestBase64(int trials);

} // namespace vask
