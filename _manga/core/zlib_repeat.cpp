// A zlib stream of count copies of a unit is: the zlib header; the first
// units deflated and ended on a byte boundary (an empty stored block); one final
// block of matches that copy the bytes from one unit back; the Adler-32 of
// the whole. The matches do not depend on the unit's bytes, so that block
// is deflated once per unit length and count, from a unit of scattered
// bytes, checked on two units and kept for the thread.
#include "_manga/core/zlib_repeat.h"

#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace vask {

namespace {

const int kRepeatLevel = 6;
const int kMaxRepeatedBytes = 1 << 24;
// Matches reach 32 KiB back, less zlib's look-ahead.
const int kMaxUnitBytes = 16384;
const uint8_t kZlibHeader[2] = {0x78, 0x9C};
const int kAdlerSize = 4;
// Units deflated before the matches block: after a single one zlib still
// writes the next unit's first byte as a literal.
const int kLeadUnits = 2;

// A raw deflate stream, reset for every use.
class CRawDeflater {
public:
    CRawDeflater()
    {
        std::memset(&m_stream, 0, sizeof m_stream);
        m_ready = deflateInit2(&m_stream, kRepeatLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~CRawDeflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    CRawDeflater(const CRawDeflater&) = delete;
    CRawDeflater& operator=(const CRawDeflater&) = delete;

    // The bytes deflated after the dictionary (may be empty), ended by flush
    // (Z_SYNC_FLUSH: on a byte boundary; Z_FINISH: the final block).
    bool Deflate(const std::vector<uint8_t>& dictionary, const uint8_t* data, size_t length, int flush,
                 std::vector<uint8_t>& out)
    {
        if (!m_ready || deflateReset(&m_stream) != Z_OK ||
            (!dictionary.empty() &&
             deflateSetDictionary(&m_stream, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK))
            return false;
        out.resize(deflateBound(&m_stream, static_cast<uLong>(length)) + 16);
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = static_cast<uInt>(length);
        m_stream.next_out = out.data();
        m_stream.avail_out = static_cast<uInt>(out.size());
        const int result = deflate(&m_stream, flush);
        out.resize(out.size() - m_stream.avail_out);
        return m_stream.avail_in == 0 && (flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK);
    }

private:
    z_stream m_stream;
    bool m_ready = false;
};

// The Adler-32 of count copies of the unit.
uint32_t RepeatedAdler(const uint8_t* unit, int unitLength, int count)
{
    uLong total = adler32(0L, Z_NULL, 0);
    uLong power = adler32(total, unit, static_cast<uInt>(unitLength));
    z_off_t powerLength = unitLength;
    for (int n = count; n > 0; n >>= 1) {
        if ((n & 1) != 0)
            total = adler32_combine(total, power, powerLength);
        power = adler32_combine(power, power, powerLength);
        powerLength *= 2;
    }
    return static_cast<uint32_t>(total);
}

// The stream of count copies of the unit, the matches block given.
bool StitchStream(CRawDeflater& deflater, const uint8_t* unit, int unitLength, int count,
                  const std::vector<uint8_t>& matches, std::vector<uint8_t>& lead, uint8_t* destination,
                  int& compressedLength, int capacity)
{
    compressedLength = 0;
    std::vector<uint8_t> leadUnits;
    for (int i = 0; i < kLeadUnits; ++i)
        leadUnits.insert(leadUnits.end(), unit, unit + unitLength);
    if (!deflater.Deflate({}, leadUnits.data(), leadUnits.size(), Z_SYNC_FLUSH, lead))
        return false;
    const size_t total = sizeof kZlibHeader + lead.size() + matches.size() + kAdlerSize;
    if (total > static_cast<size_t>(capacity))
        return false;
    uint8_t* out = destination;
    std::memcpy(out, kZlibHeader, sizeof kZlibHeader);
    out += sizeof kZlibHeader;
    std::memcpy(out, lead.data(), lead.size());
    out += lead.size();
    std::memcpy(out, matches.data(), matches.size());
    out += matches.size();
    const uint32_t adler = RepeatedAdler(unit, unitLength, count);
    for (int i = 0; i < kAdlerSize; ++i)
        out[i] = static_cast<uint8_t>(adler >> (24 - 8 * i));
    compressedLength = static_cast<int>(total);
    return true;
}

std::vector<uint8_t> Repeat(const std::vector<uint8_t>& unit, int count)
{
    std::vector<uint8_t> whole;
    whole.reserve(unit.size() * static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        whole.insert(whole.end(), unit.begin(), unit.end());
    return whole;
}

// Scattered bytes, so that the long matches are whole units back.
std::vector<uint8_t> SampleUnit(int unitLength, uint32_t seed)
{
    std::vector<uint8_t> unit(static_cast<size_t>(unitLength));
    uint32_t state = seed;
    for (uint8_t& byte : unit) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return unit;
}

// True when the stream inflates to exactly count copies of the unit.
bool InflatesToRepetition(const uint8_t* stream, int length, const std::vector<uint8_t>& unit, int count)
{
    const std::vector<uint8_t> expected = Repeat(unit, count);
    std::vector<uint8_t> inflated(expected.size() + 1);
    uLongf inflatedLength = static_cast<uLongf>(inflated.size());
    return uncompress(inflated.data(), &inflatedLength, stream, static_cast<uLong>(length)) == Z_OK &&
           inflatedLength == expected.size() && std::memcmp(inflated.data(), expected.data(), expected.size()) == 0;
}

// The matches block of one unit length and count, made on first use.
struct TMatchesBlock {
    int m_unitLength = 0;
    int m_count = 0;
    bool m_usable = false;
    std::vector<uint8_t> m_bytes;
};

bool MakeMatchesBlock(CRawDeflater& deflater, TMatchesBlock& block)
{
    const std::vector<uint8_t> sample = SampleUnit(block.m_unitLength, 0x2545F491u);
    const std::vector<uint8_t> lead = Repeat(sample, kLeadUnits);
    const std::vector<uint8_t> rest = Repeat(sample, block.m_count - kLeadUnits);
    if (!deflater.Deflate(lead, rest.data(), rest.size(), Z_FINISH, block.m_bytes))
        return false;
    // The block must hold matches only: two units of other bytes must come out whole.
    std::vector<uint8_t> leadBytes;
    const int capacity = static_cast<int>(block.m_bytes.size()) + block.m_unitLength * 2 * kLeadUnits + 64;
    std::vector<uint8_t> stream(static_cast<size_t>(capacity));
    for (const uint32_t seed : {0x9E3779B9u, 0x7F4A7C15u}) {
        const std::vector<uint8_t> unit = SampleUnit(block.m_unitLength, seed);
        int length = 0;
        if (!StitchStream(deflater, unit.data(), block.m_unitLength, block.m_count, block.m_bytes, leadBytes,
                          stream.data(), length, capacity) ||
            !InflatesToRepetition(stream.data(), length, unit, block.m_count))
            return false;
    }
    return true;
}

struct TRepeatState {
    CRawDeflater m_deflater;
    std::vector<TMatchesBlock> m_blocks;
    std::vector<uint8_t> m_lead;

    const TMatchesBlock& Find(int unitLength, int count)
    {
        for (const TMatchesBlock& block : m_blocks) {
            if (block.m_unitLength == unitLength && block.m_count == count)
                return block;
        }
        TMatchesBlock block;
        block.m_unitLength = unitLength;
        block.m_count = count;
        block.m_usable = MakeMatchesBlock(m_deflater, block);
        m_blocks.push_back(std::move(block));
        return m_blocks.back();
    }
};

// One state per thread, made on first use; null when it cannot be had.
TRepeatState* ThreadRepeatState()
{
    thread_local std::unique_ptr<TRepeatState> state(new (std::nothrow) TRepeatState());
    return state.get();
}

} // namespace

bool CompressZlibRepeated(const void* unit, int unitLength, int count, void* destination, int& compressedLength,
                          int capacity)
{
    compressedLength = 0;
    if (unitLength < 1 || count <= kLeadUnits || static_cast<int64_t>(unitLength) * count > kMaxRepeatedBytes ||
        unitLength > kMaxUnitBytes || capacity < 0)
        return false;
    TRepeatState* state = ThreadRepeatState();
    if (state == nullptr)
        return false;
    const TMatchesBlock& block = state->Find(unitLength, count);
    return block.m_usable &&
           StitchStream(state->m_deflater, static_cast<const uint8_t*>(unit), unitLength, count, block.m_bytes,
                        state->m_lead, static_cast<uint8_t*>(destination), compressedLength, capacity);
}

} // namespace vask
