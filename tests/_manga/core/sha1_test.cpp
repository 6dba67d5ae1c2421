/*
 * Feeds SHA-1 known messages and compares the hex digest with published values, with the one-call
 * helper and with the sha1sum tool. The streaming form goes through one context: a reset, then
 * input calls, then the result, which closes the context to more input until the next reset. The
 * one-call forms Sha1Hex and Sha1Digest are checked first against fixed digests, and Sha1Hex then
 * serves as the reference for the later comparisons. The remaining cases pin the status codes and
 * which errors stay with a context.
 */
#include "_manga/core/sha1.h"

#include "_manga/core/lexical.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace vask;

// Takes the context by non-const reference because reading the result finishes the message and
// changes the context. EXPECT is used here since ASSERT needs a function that returns void.
std::string DigestHex(TSha1Context& context)
{
    uint8_t digest[kSha1DigestSize];
    EXPECT_EQ(Sha1Result(&context, digest), SHA1_SUCCESS);
    return BytesToHex(digest, kSha1DigestSize);
}

// The test suite of the reference code: each text fed `repeat` times.
TEST(Sha1Test, ReferenceVectors)
{
    const struct {
        std::string text;
        int repeat;
        const char* digest;
    } cases[] = {
        {"abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // 56 bytes: the length no longer fits the first block, so padding takes a second one.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"a", 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"0123456701234567012345670123456701234567012345670123456701234567", 10,
         "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
    };
    for (const auto& c : cases) {
        TSha1Context context;
        ASSERT_EQ(Sha1Reset(&context), SHA1_SUCCESS);
        // The million one-byte calls carry a partly filled block from call to call. The 64-byte
        // text fills exactly one block each time, so ten calls make 640 bytes and the padding gets
        // a block to itself.
        for (int i = 0; i < c.repeat; ++i)
            ASSERT_EQ(Sha1Input(&context, c.text.data(), c.text.size()), SHA1_SUCCESS);
        EXPECT_EQ(DigestHex(context), c.digest) << c.text;
    }
}

TEST(Sha1Test, DigestOfStrings)
{
    EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // 55 bytes still pad within one block; 64 bytes fill one exactly.
    EXPECT_EQ(Sha1Hex(std::string(55, 'a')), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
    // The marker byte and the 8-byte length must follow the data: 55 + 1 + 8 = 64 fits one block,
    // while 64 data bytes push both into a second.
    EXPECT_EQ(Sha1Hex(std::string(64, 'a')), "0098ba824b5c16427bd7a1122a5a442a25ec644d");

    uint8_t digest[kSha1DigestSize];
    EXPECT_TRUE(Sha1Digest("abc", digest));
    EXPECT_EQ(BytesToHex(digest, kSha1DigestSize), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Sha1Test, ResultCanBeTakenAgainButRefusesMoreInput)
{
    TSha1Context context;
    Sha1Reset(&context);
    Sha1Input(&context, "abc", 3);
    EXPECT_EQ(DigestHex(context), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(DigestHex(context), "a9993e364706816aba3e25717850c26c9cd0d89d");

    // The refused input also spoils the context: Sha1Result, which had just worked twice, now
    // fails with the same code until a reset.
    EXPECT_EQ(Sha1Input(&context, "d", 1), SHA1_STATE_ERROR);
    uint8_t digest[kSha1DigestSize];
    EXPECT_EQ(Sha1Result(&context, digest), SHA1_STATE_ERROR);
    EXPECT_EQ(Sha1Input(&context, "d", 1), SHA1_STATE_ERROR);

    // A reset makes the context usable again.
    Sha1Reset(&context);
    EXPECT_EQ(DigestHex(context), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Sha1Test, NullPointersAndEmptyInput)
{
    TSha1Context context;
    uint8_t digest[kSha1DigestSize];
    EXPECT_EQ(Sha1Reset(nullptr), SHA1_NULL);
    Sha1Reset(&context);
    // A null pointer is accepted only together with length 0. Unlike input after the result, a
    // refused null call leaves no error behind in the context.
    EXPECT_EQ(Sha1Input(&context, nullptr, 0), SHA1_SUCCESS);
    EXPECT_EQ(Sha1Input(&context, nullptr, 4), SHA1_NULL);
    EXPECT_EQ(Sha1Input(nullptr, "abc", 3), SHA1_NULL);
    EXPECT_EQ(Sha1Result(nullptr, digest), SHA1_NULL);
    EXPECT_EQ(Sha1Result(&context, nullptr), SHA1_NULL);
    // None of the refused calls touched the context.
    EXPECT_EQ(DigestHex(context), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Sha1Test, MessageLongerThanTheLengthFieldIsAnError)
{
    TSha1Context context;
    Sha1Reset(&context);
    // The two halves hold the message length in bits, set here to 2^64 - 16. The first byte brings
    // it to 2^64 - 8, which still fits; the second would reach 2^64 and wrap to 0. That overflow
    // is reported as SHA1_NULL and stays for the calls after it.
    context.m_lengthHigh = 0xFFFFFFFFu;
    context.m_lengthLow = 0xFFFFFFF0u;
    EXPECT_EQ(Sha1Input(&context, "a", 1), SHA1_SUCCESS);
    EXPECT_EQ(Sha1Input(&context, "b", 1), SHA1_NULL);
    EXPECT_EQ(Sha1Input(&context, "c", 1), SHA1_NULL);
    uint8_t digest[kSha1DigestSize];
    EXPECT_EQ(Sha1Result(&context, digest), SHA1_NULL);
}

TEST(Sha1Test, PiecesGiveTheDigestOfTheWhole)
{
    std::string message;
    for (int i = 0; i < 1000; ++i)
        message += static_cast<char>((i * 37 + 11) & 255);
    TSha1Context context;
    Sha1Reset(&context);
    // Piece sizes run 1, 4, 13, 40, 24, 73 and so on, between 1 and 97, so some calls end inside a
    // 64-byte block and others cross one. The offset advances by the old piece before the next
    // size is computed, and std::min cuts the last piece at the end.
    for (size_t at = 0, piece = 1; at < message.size(); at += piece, piece = piece * 3 % 97 + 1)
        Sha1Input(&context, message.data() + at, std::min(piece, message.size() - at));
    EXPECT_EQ(DigestHex(context), Sha1Hex(message));
}

TEST(Sha1Test, AgreesWithTheSystemTool)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sha1sum"));
    if (tool.isEmpty())
        GTEST_SKIP() << "sha1sum is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("data.bin")).toStdString();
    // Both go into the command line between single quotes.
    ASSERT_EQ(path.find('\''), std::string::npos);
    ASSERT_EQ(tool.toStdString().find('\''), std::string::npos);

    std::string message;
    // A fixed seed gives the same bytes on each run. The length 100037 is 1563 blocks of 64 and 5
    // bytes more, so the last block is partly filled.
    uint32_t state = 2463534242u;
    for (int i = 0; i < 100037; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        message += static_cast<char>(state >> 24);
    }
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(path, std::ios::binary) << message;

    const std::string command = "'" + tool.toStdString() + "' '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    // The outcome is kept rather than asserted at once, because a failing ASSERT returns from the
    // test and would skip pclose.
    const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    ASSERT_TRUE(read);
    // The tool prints the digest first and the file name after it; 20 bytes make 40 hex digits.
    EXPECT_EQ(std::string(line).substr(0, 40), Sha1Hex(message));
}

} // namespace
