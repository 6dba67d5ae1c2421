// SHA-1 message digest with an incremental context: reset, feed bytes, take
// the 20-byte result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vask {

constexpr int kSha1DigestSize = 20;

// Result codes of the context functions.
enum TSha1Result {
    SHA1_SUCCESS = 0,
    SHA1_NULL = 1,        // a null pointer, or a message of 2^64 bits or more
    SHA1_STATE_ERROR = 3  // input after the result was taken
};

struct TSha1Context {
    uint32_t m_intermediateHash[kSha1DigestSize / 4];
    uint32_t m_lengthLow;   // message length in bits
    uint32_t m_lengthHigh;
    int16_t m_blockIndex;   // bytes in m_block
    uint8_t m_block[64];
    bool m_computed;        // the result has been taken
    int m_error;            // 0 while the context is usable
};

int Sha1Reset(TSha1Context* context);
// Adds bytes, digesting each 64-byte block as it fills. Once the result has
// been taken the context refuses more input for good (SHA1_STATE_ERROR).
int Sha1Input(TSha1Context* context, const void* data, size_t length);
// Pads and finishes the message on the first call, then writes the digest.
int Sha1Result(TSha1Context* context, uint8_t digest[kSha1DigestSize]);

// The digest of the whole string.
bool Sha1Digest(const std::string& message, uint8_t digest[kSha1DigestSize]);
// The digest as 40 lower-case hexadecimal digits; empty on failure.
std::string Sha1Hex(const std::string& message);

} // namespace vask
