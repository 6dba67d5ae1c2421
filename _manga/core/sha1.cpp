/*
 * Computes SHA-1 over a context that is fed piece by piece. Sha1Reset must come first, since it
 * sets the starting hash words and clears the error state. Sha1Input then gathers bytes in m_block
 * and folds each full block into m_intermediateHash, and Sha1Result pads the rest and reads the
 * digest out of those words. An error stored in m_error stays until the next reset and makes
 * Sha1Result fail. Sha1Digest and Sha1Hex run the whole sequence on a local context.
 */
#include "_manga/core/sha1.h"

#include "_manga/core/lexical.h"

#include <cstring>

namespace vask {

namespace {

// bits must lie in 1..31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
uint32_t RotateLeft(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

void ProcessBlock(TSha1Context& context)
{
    static const uint32_t kRoundConstants[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
    uint32_t words[80];
    for (int t = 0; t < 16; ++t) {
        const uint8_t* p = context.m_block + 4 * t;
        // Words are read most significant byte first, whatever the machine's byte order. Without
        // the cast a byte would be promoted to int, where 0x80 or more shifted by 24 does not fit.
        words[t] = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                   (static_cast<uint32_t>(p[2]) << 8) | p[3];
    }
    for (int t = 16; t < 80; ++t)
        words[t] = RotateLeft(words[t - 3] ^ words[t - 8] ^ words[t - 14] ^ words[t - 16], 1);

    uint32_t a = context.m_intermediateHash[0];
    uint32_t b = context.m_intermediateHash[1];
    uint32_t c = context.m_intermediateHash[2];
    uint32_t d = context.m_intermediateHash[3];
    uint32_t e = context.m_intermediateHash[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f;
        if (t < 20)
            f = (b & c) | (~b & d);
        else if (t < 40 || t >= 60)
            f = b ^ c ^ d;
        else
            f = (b & c) | (b & d) | (c & d);
        // The sum wraps modulo 2^32, as SHA-1 requires.
        const uint32_t temp = RotateLeft(a, 5) + f + e + words[t] + kRoundConstants[t / 20];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = temp;
    }
    context.m_intermediateHash[0] += a;
    context.m_intermediateHash[1] += b;
    context.m_intermediateHash[2] += c;
    context.m_intermediateHash[3] += d;
    context.m_intermediateHash[4] += e;
    // Sha1Input relies on this to start the next block at offset 0, and PadMessage to lay out its
    // extra one.
    context.m_blockIndex = 0;
}

// Appends 0x80 and zeros, then the 64-bit bit length, taking an extra block
// when the length no longer fits behind the message.
void PadMessage(TSha1Context& context)
{
    context.m_block[context.m_blockIndex++] = 0x80;
    // With 55 bytes waiting the index is 56 here and the length still fits; with 56 it is 57, so 7
    // zeros end this block and the length goes into the next.
    if (context.m_blockIndex > 56) {
        std::memset(context.m_block + context.m_blockIndex, 0, 64 - static_cast<size_t>(context.m_blockIndex));
        ProcessBlock(context);
    }
    std::memset(context.m_block + context.m_blockIndex, 0, 56 - static_cast<size_t>(context.m_blockIndex));
    for (int i = 0; i < 4; ++i) {
        context.m_block[56 + i] = static_cast<uint8_t>(context.m_lengthHigh >> (24 - 8 * i));
        context.m_block[60 + i] = static_cast<uint8_t>(context.m_lengthLow >> (24 - 8 * i));
    }
    ProcessBlock(context);
}

} // namespace

int Sha1Reset(TSha1Context* context)
{
    if (context == nullptr)
        return SHA1_NULL;
    static const uint32_t kInitialHash[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::memcpy(context->m_intermediateHash, kInitialHash, sizeof(kInitialHash));
    context->m_lengthLow = 0;
    context->m_lengthHigh = 0;
    context->m_blockIndex = 0;
    context->m_computed = false;
    context->m_error = SHA1_SUCCESS;
    return SHA1_SUCCESS;
}

int Sha1Input(TSha1Context* context, const void* data, size_t length)
{
    // Tested before the pointers, so an empty piece succeeds even when they are null.
    if (length == 0)
        return SHA1_SUCCESS;
    if (context == nullptr || data == nullptr)
        return SHA1_NULL;
    if (context->m_computed) {
        context->m_error = SHA1_STATE_ERROR;
        return SHA1_STATE_ERROR;
    }
    if (context->m_error != SHA1_SUCCESS)
        return context->m_error;

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length && context->m_error == SHA1_SUCCESS; ++i) {
        context->m_block[context->m_blockIndex++] = bytes[i];
        context->m_lengthLow += 8;
        // The count grows from 0 in steps of 8, so it lands exactly on 0 when it wraps, after 2^29
        // bytes, and carries into the high half.
        if (context->m_lengthLow == 0 && ++context->m_lengthHigh == 0)
            context->m_error = SHA1_NULL;  // the message length no longer fits 64 bits
        if (context->m_blockIndex == 64)
            ProcessBlock(*context);
    }
    return context->m_error;
}

int Sha1Result(TSha1Context* context, uint8_t digest[kSha1DigestSize])
{
    if (context == nullptr || digest == nullptr)
        return SHA1_NULL;
    if (context->m_error != SHA1_SUCCESS)
        return context->m_error;
    if (!context->m_computed) {
        // Padding alters the hash words, so it may run only once; later calls just write the same
        // digest again.
        PadMessage(*context);
        std::memset(context->m_block, 0, sizeof(context->m_block));
        context->m_lengthLow = 0;
        context->m_lengthHigh = 0;
        context->m_computed = true;
    }
    // Digest byte 5, for instance, is word 1 shifted right by 16.
    for (int i = 0; i < kSha1DigestSize; ++i)
        digest[i] = static_cast<uint8_t>(context->m_intermediateHash[i / 4] >> (24 - 8 * (i % 4)));
    return SHA1_SUCCESS;
}

bool Sha1Digest(const std::string& message, uint8_t digest[kSha1DigestSize])
{
    TSha1Context context;
    Sha1Reset(&context);
    // A failure here stays in m_error, so the Sha1Result call below reports it.
    Sha1Input(&context, message.data(), message.size());
    return Sha1Result(&context, digest) == SHA1_SUCCESS;
}

std::string Sha1Hex(const std::string& message)
{
    TSha1Context context;
    uint8_t digest[kSha1DigestSize];
    Sha1Reset(&context);
    if (Sha1Input(&context, message.data(), message.size()) != SHA1_SUCCESS ||
        Sha1Result(&context, digest) != SHA1_SUCCESS)
        return std::string();
    return BytesToHex(digest, kSha1DigestSize);
}

} // namespace vask
